#include "RMainThemeHost.h"

#include "FormBookmarks.h"
#include "FormEdit.h"
#include "FormExplorer.h"
#include "FormFindBar.h"
#include "FormGotoBar.h"
#include "FormOptions.h"
#include "FormOutput.h"
#include "FormOutputChecksum.h"
#include "FormOutputCompare.h"
#include "FormOutputDisasm.h"
#include "FormOutputFind.h"
#include "FormOutputFindInFiles.h"
#include "FormOutputHistogram.h"
#include "FormOutputProcess.h"
#include "FormOutputProject.h"
#include "FormRepository.h"
#include "FormSelectBar.h"
#include "FormStartup.h"
#include "FormWatches.h"
#include "FormWorkspace.h"
#include "FormZyqEd.h"
#include "FormZyqEdWindow.h"
#include "RBookmark.h"
#include "RFile.h"
#include "RFindRanges.h"
#include "RMainGlobals.h"
#include "RRangeList.h"
#include "RStartPageCommands.h"
#include "RStatusBar.h"
#include "RTheme.h"
#include "RThemeCommands.h"
#include "RThemeMenuList.h"
#include "RThemeSlotNames.h"
#include "RTitleBarTabs.h"
#include "RToolBar.h"

#include <QApplication>
#include <QDockWidget>

QMainWindow* RMainThemeHost::MainWindow()
{
    return fWindow;
}

QWidget* RMainThemeHost::FrameWindow()
{
    return FormZyqEdWindow;
}

RFrameCentralWidget* RMainThemeHost::MainFrame()
{
    return FormZyqEdWindow ? FormZyqEdWindow->CentralFrame() : nullptr;
}

QWidget* RMainThemeHost::MainTitleBarTabs()
{
    return FormZyqEdWindow ? FormZyqEdWindow->TitleBarTabs() : nullptr;
}

QList<RFloatingDockWidget*> RMainThemeHost::FloatingWindows()
{
    QList<RFloatingDockWidget*> windows;
    for (int i = 0; i < fWindow->MainTabGroups()->GetNumFloatingDockWidgets(); ++i)
        windows << fWindow->MainTabGroups()->GetFloatingDockWidget(i);
    return windows;
}

QList<QDockWidget*> RMainThemeHost::Docks()
{
    QList<QDockWidget*> docks;
    for (int i = 0; i < fWindow->MainDocks()->GetNumDockWidgets(); ++i)
        docks << fWindow->MainDocks()->GetDockWidget(i);
    return docks;
}

QList<QToolBar*> RMainThemeHost::ToolBars()
{
    QList<QToolBar*> bars;
    for (int i = 0; gToolBarList && i < gToolBarList->GetCount(); ++i) {
        if (auto* bar = static_cast<RToolBar*>(gToolBarList->Get(i)))
            bars << bar;
    }
    return bars;
}

QList<QWidget*> RMainThemeHost::AppBars()
{
    QList<QWidget*> bars;
    for (QWidget* bar :
         {static_cast<QWidget*>(FormFindBar), static_cast<QWidget*>(FormGotoBar), static_cast<QWidget*>(FormSelectBar)})
        if (bar)
            bars << bar;
    return bars;
}

int RMainThemeHost::Ask(const QString& text, const QString& checkText, int* check, const QString& label1, int role1,
                        const QString& label2, int role2, const QString& label3, int role3)
{
    return RMainDocumentOpen::fAsk(QMessageBox::Question, text, checkText, check, label1, role1, label2, role2, label3,
                                   role3, QString(), -1);
}

void RMainThemeHost::ReturnFocus()
{
    fWindow->RestoreFocus(1);
}

void RMainThemeHost::UpdateThemeMenu()
{
    fWindow->ThemeMenuList()->Update(0);
}

void RMainThemeHost::ApplyThemeToMenuBar()
{
    fWindow->ApplyThemeToMenuBar();
}

void RMainThemeHost::ApplyThemeToToolButtons()
{
    fWindow->ApplyThemeToToolButtons();
}

void RMainThemeHost::ApplyThemeToPanels(int repaint)
{
    using namespace RSlot;
    constexpr auto SetRole = &RThemeCommands::SetPaletteRole;
    if (FormStartup)
        FormStartup->ApplyColors(repaint);
    QPalette workspace = qApp->palette();
    SetRole(workspace, QPalette::Text, WorkspaceFore);
    SetRole(workspace, QPalette::Base, WorkspaceBack);
    fWindow->DockWorkspace->setPalette(workspace);
    SetRole(workspace, QPalette::Text, FunctionsFore);
    SetRole(workspace, QPalette::Base, FunctionsBack);
    SetRole(workspace, QPalette::Window, FunctionsBack);
    fWindow->DockFunctions->setPalette(workspace);

    QPalette output = qApp->palette();
    SetRole(output, QPalette::Text, OutputFore);
    SetRole(output, QPalette::Base, OutputBack);
    SetRole(output, QPalette::Window, OutputBack);
    for (QDockWidget* dock : {fWindow->DockOutput, fWindow->DockOutputFind, fWindow->DockOutputFindInFiles,
                              fWindow->DockOutputCompare, fWindow->DockOutputHistogram, fWindow->DockOutputChecksum,
                              fWindow->DockOutputProcess, fWindow->DockOutputDisasm})
        dock->setPalette(output);
    if (FormOutput)
        FormOutput->ApplyColors();
    if (FormOutputFind)
        FormOutputFind->ApplyColors();
    if (FormOutputFindInFiles)
        FormOutputFindInFiles->ApplyColors();
    if (FormOutputCompare)
        FormOutputCompare->ApplyColors();
    if (FormOutputProcess)
        FormOutputProcess->ApplyColors();
    if (FormExplorer)
        FormExplorer->ApplyColors(qApp->palette());
    if (FormWorkspace)
        FormWorkspace->ApplyColors();
    if (FormOutputProject)
        FormOutputProject->ApplyColors();
    if (FormRepository)
        FormRepository->ApplyColors();
    fWindow->StartPageCommands()->ApplyThemeToTutorials();
    fWindow->Status()->ApplyTheme();
    if (FormOptions)
        FormOptions->ApplyTheme();
}

void RMainThemeHost::ApplyThemeToBarParts(QWidget* bar)
{
    if (auto* gotoBar = qobject_cast<TFormGotoBar*>(bar))
        gotoBar->ApplyTheme();
    else if (auto* selectBar = qobject_cast<TFormSelectBar*>(bar))
        selectBar->ApplyTheme();
    else if (auto* findBar = qobject_cast<TFormFindBar*>(bar))
        findBar->ApplyTheme();
}

void RMainThemeHost::RecolourDocuments(const RTextColor& oldFind, bool findChanged, bool modifiedChanged)
{
    const RTextColor find = gTheme->GetFindColor();
    const RTextColor modified = gTheme->GetModifiedColor();
    for (TFormEdit* document : gEditList) {
        if (findChanged && document->GetFindRanges())
            document->GetFindRanges()->SetAllColors(oldFind, find);
        RFile* file = document->GetFile();
        if (modifiedChanged && file && file->GetModifiedRanges())
            file->GetModifiedRanges()->SetAllColors(modified);
        RBookmark* bookmark = document->GetBookmark();
        if (bookmark && bookmark->GetCompile() && bookmark->SetDefaultColor(gTheme->GetBookmarkColor()))
            document->UpdateBookmarks(1);
        document->BuildTemplateRanges();
        document->ApplyEditorConfig();
        document->On_InvalidateAll(1);
    }
}

void RMainThemeHost::ApplyFontsToPanels()
{
    if (FormExplorer)
        FormExplorer->ApplyFonts(0);
    if (FormWorkspace)
        FormWorkspace->ApplyFonts(0);
    if (FormOutputProject)
        FormOutputProject->ApplyFonts(0);
    if (FormBookmarks)
        FormBookmarks->ApplyFonts();
    if (FormOutput)
        FormOutput->ApplyFonts();
    if (FormOutputFind)
        FormOutputFind->ApplyFonts();
    if (FormOutputFindInFiles)
        FormOutputFindInFiles->ApplyFonts();
    if (FormOutputCompare)
        FormOutputCompare->ApplyFonts();
    if (FormOutputHistogram)
        FormOutputHistogram->ApplyFonts();
    if (FormOutputChecksum)
        FormOutputChecksum->ApplyFonts();
    if (FormOutputProcess)
        FormOutputProcess->ApplyFonts();
    if (FormOutputDisasm)
        FormOutputDisasm->ApplyFonts();
    if (FormWatches)
        FormWatches->ApplyFonts();
}
