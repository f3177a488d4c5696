#include "RMainRunHost.h"

#include "FormEdit.h"
#include "FormOutput.h"
#include "FormZyqEd.h"
#include "RAppGlobals.h"
#include "RMainGlobals.h"

#include <cstdio>

RCompileWindowLink* RMainRunHost::WindowLink()
{
    return fWindow->BridgeLink();
}

ROutputPanelLink* RMainRunHost::OutputPanel()
{
    return FormOutput;
}

RFile* RMainRunHost::FindOpenFile(const QString& fileName)
{
    return fWindow->FindFilePtr(fileName, 0);
}

void RMainRunHost::SelectDocument(TFormEdit* document)
{
    if (document)
        fWindow->SelectFile(static_cast<REditPage*>(document), 0);
    else
        fWindow->SelectFirstVisibleWindow(nullptr, nullptr, -1);
}

void RMainRunHost::CheckInterface(TFormEdit* document)
{
    fWindow->MainDocumentNew()->CheckValidInterface(document);
}

void RMainRunHost::SaveFocus()
{
    fWindow->SaveFocus();
}

int RMainRunHost::IsDebugEnabled()
{
    return fWindow->fDebugEnabled;
}

QString RMainRunHost::StopKeyText()
{
    return fWindow->ActionDebugStop->shortcut().toString(QKeySequence::NativeText);
}

void RMainRunHost::UpdateRunMenus()
{
    fWindow->UpdateMenuDebug(0);
    fWindow->UpdateMenuScripts(0);
    fWindow->UpdateMenuTemplates(0);
    fWindow->UpdateAllFloatingFileBars();
}

void RMainRunHost::RefreshResultsPanels()
{
    fWindow->MainDocks()->Panels().RefreshResultsPanels();
}

void RMainRunHost::ReportFailedRun()
{
    fWindow->CommandLine()->ReportFailedRunWithoutWindow();
}

void RMainRunHost::QueueDrained()
{
    // With -debug the end of the queued runs is a line on stdout, as the end of start-up is.
    if (gDebug) {
        std::fputs("Runs Finished\n", stdout);
        std::fflush(stdout);
    }
    if (gNoInterface && gCommandLineProcessed)
        fWindow->MainExit()->TerminateApplication();
    fWindow->RestoreFocus(1);
}

void RMainRunHost::EndProgram(bool ask)
{
    if (!ask || fWindow->MainExit()->PrepareToExit())
        fWindow->MainExit()->TerminateApplication();
}
