#pragma once

#include "RTemplatePanel.h"
#include "RTypes.h"
#include "ui_FormWatches.h"

#include <cstdio>
#include <memory>

class QMenu;
class RCompile;
class TFormEdit;
class TFormWatches;

// The Watch panel, null until its dock is built.
extern TFormWatches* FormWatches;

// "Watch": the user's watch expressions, each a top-level variable of the panel's own watch compile, evaluated
// against the run stopped in the debugger and shown in a results grid in watch mode (top-level names editable, an
// empty row after the last watch takes a new one). Without a stopped run every watch reads "(debug not active)".
//
// Main thread only. The stopped run is read only while its interpreter thread waits in its break: the main window
// gives it with SetDebugCompile when a break is reported and takes it back (null) before the run goes on, and
// nothing is evaluated against a run that is not waiting.
class TFormWatches : public RTemplatePanel, public Ui_FormWatches
{
    Q_OBJECT

public:
    explicit TFormWatches(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~TFormWatches() override;

    // The stopped run (null: none). Recompiles the watches against it.
    void SetDebugCompile(RCompile* compile);
    RCompile* GetDebugCompile() const { return fDebugCompile; }
    // With flag set the expressions are parsed again; then they are evaluated and the rows rebuilt.
    void Recompile(int flag);
    void Refresh() override;
    RCompile* GetWatchCompile() const { return fWatchCompile.get(); }
    RTemplateView* GetGrid() const { return GridWatches; }
    // The open document a run works on, or null.
    static TFormEdit* RunDocument(const RCompile* run);

    // The options record; the reader also consumes a record when there is no panel (null) to apply it to.
    static int ReadOptions(FILE* file, int version, TFormWatches* panel);
    static int WriteOptions(FILE* file, int version, TFormWatches* panel);

    QMenu* GetContextMenu() const { return fContextMenu; }
    void CreateContextMenu();
    void ConfigureContextMenu();

    // Handlers, joined by typed connections in the constructor. A row's name changed to text: the empty row adds a
    // watch, a top-level watch is renamed or (empty text) deleted; member rows change nothing.
    void On_TemplateVariableNameChanged(int row, const QString& text);
    void On_TemplateVariableDeleted(int row);
    void On_WatchAdded(const QString& text);
    // Another call-stack frame was chosen: the watches see its locals now.
    void On_CallStackActivated();
    void on_ActionAddWatch_triggered();
    void on_ActionRemoveWatch_triggered();
    void on_ActionClearAllWatches_triggered();
    void on_ActionExportCSV_triggered();
    void on_ActionExportXML_triggered();
    void on_ActionAllowDocking_triggered(bool checked);
    void on_GridWatches_customContextMenuRequested(const QPoint& point);

    int fShowLocalVariables = 1;

private:
    // The run to evaluate against: the debug compile while its thread waits in a break, else null.
    RCompile* StoppedRun() const;
    int ShownRowCount() const;

    std::unique_ptr<RCompile> fWatchCompile;
    RCompile* fDebugCompile = nullptr;
    QMenu* fContextMenu = nullptr;
};
