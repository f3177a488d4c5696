#include "RFindCommands.h"

#include "FormEdit.h"
#include "FormFindBar.h"
#include "FormGotoBar.h"
#include "FormOutputFind.h"
#include "RFile.h"
#include "RFindCommandsHost.h"
#include "RMessages.h"

bool RFindCommands::RefusesReplace()
{
    TFormEdit* document = fHost.ActiveDocument();
    if (!document->GetFile() || !document->GetFile()->IsReadOnly())
        return false;
    fHost.HideBar();
    R_ShowError(QStringLiteral("Replace not allowed. File is read only."));
    return true;
}

void RFindCommands::ShowFindBar(int mode)
{
    const bool inFiles = mode == TFormFindBar::kFindInFiles || mode == TFormFindBar::kReplaceInFiles;
    if (!fHost.ActiveDocument() && !inFiles)
        return;
    if (mode == TFormFindBar::kReplace && RefusesReplace())
        return;
    TFormFindBar* bar = fHost.FindBar();
    if (!bar)
        return;
    fHost.ShowBar(bar);
    bar->Setup(mode);
}

void RFindCommands::ReplaceAgain(int forward)
{
    if (!fHost.ActiveDocument() || RefusesReplace())
        return;
    TFormFindBar* bar = fHost.FindBar();
    if (!bar)
        return;
    if (bar->isHidden() && !bar->GetReplaceExecuted()) {
        ShowFindBar(TFormFindBar::kReplace);
        return;
    }
    bar->PerformReplace(0, forward);
}

template <typename Step> void RFindCommands::FindWith(Step step)
{
    if (!fHost.ActiveDocument())
        return;
    if (TFormFindBar* bar = fHost.FindBar())
        step(bar);
}

void RFindCommands::Find()
{
    ShowFindBar(TFormFindBar::kFind);
}

void RFindCommands::Replace()
{
    ShowFindBar(TFormFindBar::kReplace);
}

void RFindCommands::FindInFiles()
{
    ShowFindBar(TFormFindBar::kFindInFiles);
}

void RFindCommands::ReplaceInFiles()
{
    ShowFindBar(TFormFindBar::kReplaceInFiles);
}

void RFindCommands::FindNext()
{
    FindWith([](TFormFindBar* bar) { bar->FindNext(1); });
}

void RFindCommands::FindPrevious()
{
    FindWith([](TFormFindBar* bar) { bar->FindNext(0); });
}

void RFindCommands::ReplaceNext()
{
    ReplaceAgain(1);
}

void RFindCommands::ReplacePrevious()
{
    ReplaceAgain(0);
}

void RFindCommands::Count()
{
    FindWith([](TFormFindBar* bar) { bar->Count(); });
}

void RFindCommands::ClearFindResults()
{
    if (fHost.ActiveDocument() && FormOutputFind)
        FormOutputFind->on_ActionClear_triggered();
}

void RFindCommands::Goto()
{
    if (!fHost.ActiveDocument())
        return;
    TFormGotoBar* bar = fHost.GotoBar();
    if (!bar)
        return;
    fHost.ShowBar(bar);
    bar->Setup();
}

void RFindCommands::GotoAgain()
{
    if (!fHost.ActiveDocument())
        return;
    TFormGotoBar* bar = fHost.GotoBar();
    if (!bar || bar->GetLastGotoText().isEmpty()) {
        Goto();
        return;
    }
    bar->GotoAddress(bar->GetLastGotoText(), TFormGotoBar::kCurrentType, false);
}
