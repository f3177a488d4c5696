// The window's status calls of the frame links, handed to its status bar. Calls that come before the status bar is
// made, or after it is gone, do nothing.

#include "FormZyqEd.h"
#include "RStatusBar.h"

void TFormZyqEd::UpdateStatusBarSize()
{
    if (fStatus)
        fStatus->UpdateStatusBarSize();
}

void TFormZyqEd::UpdateStatusBarPosition()
{
    if (fStatus)
        fStatus->UpdateStatusBarPosition();
}

void TFormZyqEd::UpdateStatusBarEndian()
{
    if (fStatus)
        fStatus->UpdateStatusBarEndian();
}

void TFormZyqEd::UpdateStatusBarCharSet()
{
    if (fStatus)
        fStatus->UpdateStatusBarCharSet();
}

void TFormZyqEd::UpdateStatusBarValue()
{
    if (fStatus)
        fStatus->UpdateStatusBarValue();
}

void TFormZyqEd::UpdateStatusBarInterface()
{
    if (fStatus)
        fStatus->UpdateStatusBarInterface();
}

void TFormZyqEd::UpdateStatusBarSyntax()
{
    if (fStatus)
        fStatus->UpdateStatusBarSyntax();
}

void TFormZyqEd::UpdateStatusBarLinefeeds()
{
    if (fStatus)
        fStatus->UpdateStatusBarLinefeeds();
}

void TFormZyqEd::UpdateStatusBarTabs()
{
    if (fStatus)
        fStatus->UpdateStatusBarTabs();
}

void TFormZyqEd::UpdateStatusBarInsert()
{
    if (fStatus)
        fStatus->UpdateStatusBarInsert();
}

void TFormZyqEd::ShowStatusMessage(const QString& text, int hold)
{
    if (fStatus)
        fStatus->ShowStatusMessage(text, hold);
}

void TFormZyqEd::ShowStatusWarning(const QString& text, int holdMs, int respectHold)
{
    if (fStatus)
        fStatus->ShowStatusWarning(text, holdMs, respectHold);
}

void TFormZyqEd::ShowStatusOverride(const QString& text)
{
    if (fStatus)
        fStatus->ShowStatusOverride(text);
}

void TFormZyqEd::ReplaceStatusMessage(const QString& text, int hold)
{
    if (fStatus)
        fStatus->ReplaceStatusMessage(text, hold);
}

void TFormZyqEd::ClearStatusMessage()
{
    if (fStatus)
        fStatus->ClearStatusMessage();
}

QString TFormZyqEd::GetStatusMessage()
{
    return fStatus ? fStatus->GetStatusMessage() : QString();
}

bool TFormZyqEd::GetHighlightStatusBar()
{
    return fStatus && fStatus->GetHighlightStatusBar();
}

bool TFormZyqEd::IsProgressVisible()
{
    return fStatus && fStatus->IsProgressVisible();
}

void TFormZyqEd::On_UpdateProgressBar()
{
    if (fStatus)
        fStatus->On_UpdateProgressBar();
}

void TFormZyqEd::On_RecoveryStateChanged()
{
    if (fStatus)
        fStatus->UpdateStatusBarRecovery();
}
