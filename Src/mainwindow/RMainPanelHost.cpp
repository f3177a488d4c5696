#include "RMainPanelHost.h"

#include "FormEdit.h"
#include "FormOutput.h"
#include "FormZyqEd.h"
#include "RCompileThread.h"
#include "RCompileWindowLink.h"
#include "RFind.h"
#include "RImportExportFiles.h"
#include "RResultRelays.h"
#include "RStatusBar.h"

#include <QAction>

RMainPanelHost::RMainPanelHost(TFormZyqEd* window) : fWindow(window)
{
    R_SetPanelHost(this);
    R_SetFindPanelHost(this);
    R_SetFindBarHost(this);
    TFormOutput::SetHost(this);
    R_SetResultsPanelLink(this);
}

RMainPanelHost::~RMainPanelHost()
{
    if (R_GetPanelHost() == this)
        R_SetPanelHost(nullptr);
    if (R_GetFindPanelHost() == this)
        R_SetFindPanelHost(nullptr);
    if (R_GetFindBarHost() == this)
        R_SetFindBarHost(nullptr);
    if (TFormOutput::GetHost() == this)
        TFormOutput::SetHost(nullptr);
    if (R_GetResultsPanelLink() == this)
        R_SetResultsPanelLink(nullptr);
}

void RMainPanelHost::ToggleInspectorDock()
{
    fWindow->on_ActionViewInspector_triggered(fWindow->ActionViewInspector->isChecked());
}

void RMainPanelHost::ShowTemplateResultsPanel()
{
    fWindow->on_ActionViewTemplate_triggered();
}

bool RMainPanelHost::IsPreparingRun()
{
    const RRunEngine* engine = fWindow->RunEngine();
    return engine && engine->IsCompiling() != 0;
}

RCompileConnect* RMainPanelHost::GetCompileConnect()
{
    RRunEngine* engine = fWindow->RunEngine();
    if (!engine)
        return nullptr;
    engine->CreateCompileThread();
    return engine->GetCompileThread()->GetConnect();
}

void RMainPanelHost::DoHideSubWindow(QWidget* panel)
{
    fWindow->DoHideSubWindow(panel);
}

int RMainPanelHost::ExportCSVFromTable(const QString& baseName, RTableView* table)
{
    return fWindow->ImportExportCommands()->Files()->ExportCSVFromTable(baseName, table);
}

int RMainPanelHost::ExportXMLFromTable(const QString& baseName, RTableView* table)
{
    return fWindow->ImportExportCommands()->Files()->ExportXMLFromTable(baseName, table);
}

QString RMainPanelHost::GetCSVImportFilename(const QString& defaultName)
{
    return fWindow->ImportExportCommands()->Files()->Ask(RImportExportFiles::kCSVImport, defaultName);
}

QString RMainPanelHost::GetTextExportFilename(const QString& defaultName)
{
    return fWindow->ImportExportCommands()->Files()->Ask(RImportExportFiles::kTextExport, defaultName);
}

void RMainPanelHost::On_ShowOutput(int index)
{
    fWindow->ResultRelays()->On_ShowOutput(index);
}

RFile* RMainPanelHost::FindFilePtr(const QString& fileName, int purpose)
{
    return fWindow->FindFilePtr(fileName, purpose);
}

int RMainPanelHost::SelectFile(REditPage* page, int force)
{
    return fWindow->SelectFile(page, force);
}

int RMainPanelHost::OpenSourceFile(const QString& fileName, int kind)
{
    const int result = fWindow->MainDocumentOpen()->OpenFile(true, fileName, nullptr, false, kind, true, false, nullptr,
                                                             -1, -1, -1, -1, 1, -1, nullptr, 0, 1, 0);
    return result < 0 ? -1 : 0;
}

int RMainPanelHost::IsDebugEnabled() const
{
    return fWindow->IsDebugEnabled();
}

int RMainPanelHost::AskWithCheck(QMessageBox::Icon icon, const QString& text, const QString& checkText, int* checked,
                                 const QString& button1, int role1, const QString& button2, int role2)
{
    return fWindow->BridgeLink()->MessageBoxWithCheck(int(icon), text, checkText, checked, button1, role1, button2,
                                                      role2, QString(), -1, QString(), -1);
}

void RMainPanelHost::SelectFile(TFormEdit* document)
{
    fWindow->SelectFile(document, 1);
}

int RMainPanelHost::OpenFile(const QString& fileName)
{
    return fWindow->MainDocumentOpen()->OpenFile(true, fileName, nullptr, false, 0, true, false, nullptr, -1, -1, -1,
                                                 -1, 1, -1, nullptr, 0, 1, 0);
}

void RMainPanelHost::RenameDockWidget(QWidget* widget, const QString& text)
{
    fWindow->MainDocks()->RenameDockWidget(widget, text);
}

void RMainPanelHost::UpdateClearActions()
{
    fWindow->UpdateClearActions();
}

void RMainPanelHost::ClearFindInFileRanges(int index)
{
    fWindow->ResultRelays()->ClearFindInFileRanges(index);
}

QString RMainPanelHost::StatusValueToString(Rint64 value, int format)
{
    char buffer[256] = {};
    RStatusBar::StatusValueToString(buffer, value, format, 0);
    return QString::fromLatin1(buffer);
}

TFormAddBookmark* RMainPanelHost::AllocateBookmarkDialog()
{
    return fWindow->FindCommands()->BookmarkDialog();
}

RFind* RMainPanelHost::GetFindObject()
{
    return fWindow->FindCommands()->FindObject();
}

void RMainPanelHost::RunFindCommand()
{
    fWindow->on_ActionSearchFind_triggered();
}

void RMainPanelHost::SetHighlightStatusBar(int highlight)
{
    fWindow->Status()->SetHighlightStatusBar(highlight);
}

QString RMainPanelHost::GetActionToolTip(const QString& actionName)
{
    const QAction* action = fWindow->findChild<QAction*>(actionName);
    return action ? action->toolTip() : QString();
}

QList<QAction*> RMainPanelHost::GetFindAllMenuActions()
{
    return {fWindow->ActionViewHighlightAdd, fWindow->ActionSearchCount};
}

void RMainPanelHost::ShowOptions(int page)
{
    fWindow->ShowOptions(page);
}
