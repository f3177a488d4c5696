#include "RMainEditHost.h"

#include "FormEdit.h"
#include "FormSelectBar.h"
#include "FormZyqEd.h"
#include "FormZyqEdWindow.h"
#include "RMainGlobals.h"
#include "RStatusBar.h"
#include "RUtilText.h"

#include <QAction>
#include <QDateTime>

TFormEdit* RMainEditHost::ActiveDocument()
{
    return gEdit;
}

QWidget* RMainEditHost::DialogParent()
{
    return FormZyqEdWindow;
}

void RMainEditHost::SaveFocus()
{
    fWindow->SaveFocus();
}

void RMainEditHost::ReturnFocus()
{
    fWindow->RestoreFocus(1);
}

void RMainEditHost::CheckViews(TFormEdit* document)
{
    fWindow->CheckValidInterface(document);
}

void RMainEditHost::FollowUndo(TFormEdit* document)
{
    fWindow->CheckValidInterface(document);
    fWindow->UpdateInspector(document, document->GetEndian());
    fWindow->RefreshResultsPanels();
}

void RMainEditHost::UpdateUndoMenu()
{
    fWindow->UpdateMenuEditUndo();
}

void RMainEditHost::UpdateMenu()
{
    fWindow->UpdateMenuEdit();
}

void RMainEditHost::ShowStatus(const QString& text)
{
    fWindow->ShowStatusMessage(text, 0);
}

QDateTime RMainEditHost::Now()
{
    return TFormZyqEd::fInsertClock ? TFormZyqEd::fInsertClock() : R_GetLocalTime();
}

RClipboard* RMainEditHost::Clipboards()
{
    return fWindow->GetClipboard();
}

void RMainEditHost::SetClipboardIndex(int index)
{
    fWindow->SetClipboardIndex(index);
}

QString RMainEditHost::SizeText()
{
    return RStatusBar::GetStatusBarSizeText();
}

QString RMainEditHost::PositionText()
{
    QString prefix;
    return RStatusBar::GetStatusBarPositionText(prefix);
}

int RMainEditHost::InsertMode(int hex)
{
    return fWindow->GetInsertMode(hex);
}

void RMainEditHost::SetInsertMode(int mode, int hex)
{
    fWindow->SetInsertMode(mode, hex);
}

void RMainEditHost::InsertFile(int overwrite)
{
    fWindow->ImportExportCommands()->InsertFile(overwrite);
}

void RMainEditHost::ShowProperties(TFormEdit* document)
{
    fWindow->ShowFileProperties(document);
}

void RMainEditHost::ActivateKey(const QString& key)
{
    fWindow->ActivateAction(key);
}

void RMainEditHost::ShowSelectBar()
{
    TFormSelectBar* bar = fWindow->AllocateSelectBar();
    bar->ApplyTheme();
    fWindow->ShowAppBar(bar);
    bar->Setup();
}

void RMainEditHost::SetColumnModeChecked(bool on)
{
    fWindow->ActionSelectColumnMode->setChecked(on);
}
