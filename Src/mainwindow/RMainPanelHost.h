#pragma once

#include "RFindBarHost.h"
#include "RFindPanelHost.h"
#include "ROutputPanelHost.h"
#include "RPanelHost.h"
#include "RResultsPanelLink.h"

class TFormZyqEd;

// The main window as the result panels, the find panels, tool dialogs and the Output panel reach it: each call forwards
// to the window's own operation. Registered by the window for its lifetime. Main thread only.
class RMainPanelHost : public RPanelHost,
                       public ROutputPanelHost,
                       public RFindPanelHost,
                       public RFindBarHost,
                       public RResultsPanelLink
{
public:
    explicit RMainPanelHost(TFormZyqEd* window);
    ~RMainPanelHost() override;

    void DoHideSubWindow(QWidget* panel) override;
    int ExportCSVFromTable(const QString& baseName, RTableView* table) override;
    int ExportXMLFromTable(const QString& baseName, RTableView* table) override;
    QString GetCSVImportFilename(const QString& defaultName) override;
    QString GetTextExportFilename(const QString& defaultName) override;
    void On_ShowOutput(int index) override;

    RFile* FindFilePtr(const QString& fileName, int purpose) override;
    int SelectFile(REditPage* page, int force) override;
    void SelectFile(TFormEdit* document) override;
    int OpenFile(const QString& fileName) override;
    void RenameDockWidget(QWidget* widget, const QString& text) override;
    void UpdateClearActions() override;
    void ClearFindInFileRanges(int index) override;
    QString StatusValueToString(Rint64 value, int format) override;
    TFormAddBookmark* AllocateBookmarkDialog() override;
    RFind* GetFindObject() override;
    void RunFindCommand() override;
    void SetHighlightStatusBar(int highlight) override;
    QString GetActionToolTip(const QString& actionName) override;
    QList<QAction*> GetFindAllMenuActions() override;
    int OpenSourceFile(const QString& fileName, int kind) override;
    int IsDebugEnabled() const override;
    int AskWithCheck(QMessageBox::Icon icon, const QString& text, const QString& checkText, int* checked,
                     const QString& button1, int role1, const QString& button2, int role2) override;

    void ToggleInspectorDock() override;
    void ShowTemplateResultsPanel() override;
    bool IsPreparingRun() override;
    RCompileConnect* GetCompileConnect() override;
    bool CanShowOptions() override { return true; }
    void ShowOptions(int page) override;

private:
    TFormZyqEd* fWindow;
};
