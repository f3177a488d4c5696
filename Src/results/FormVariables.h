#pragma once

#include "RTemplatePanel.h"
#include "RTypes.h"
#include "ui_FormVariables.h"

#include <cstdio>

class QMenu;
class RCompile;
class TFormEdit;
class TFormVariables;

// The Variables panel, null until its dock is built.
extern TFormVariables* FormVariables;

// "Variables": the variables of the active document's run in a results grid (its own row list, view index 0): the
// template results, or the script's variables when there are none, or, while a template or script source is
// active, the results of the document it runs on. It keeps its own column options, saved with the configuration,
// remembers its place per document, and tells the find bar and the jump command which grid the results are in.
// Main thread only.
class TFormVariables : public RTemplatePanel, public Ui_FormVariables
{
    Q_OBJECT

public:
    // Where the active document's template results are searched and jumped in.
    enum
    {
        kPanelGrid = 0,
        kDocumentGrid = 1
    };

    explicit TFormVariables(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~TFormVariables() override;

    void Refresh() override;
    RList* GetVariableList() const;
    RTemplateView* GetGrid() const { return GridVariables; }
    // The document and the run the panel is to show now (either may be null).
    static void ChooseRun(TFormEdit** document, RCompile** run);

    // kDocumentGrid or kPanelGrid; with show, that place is shown and raised.
    virtual int DetermineWhichTemplateGrid(int show);
    // Selects the variable at the position (and sub-position) in the panel; with focus the grid takes the focus.
    virtual int JumpToTemplateVariable(Rint64 position, int subPos, int focus);
    int JumpToTemplateRow(int row, Rint64 position, int focus, int acceptLocal);
    void RecordTemplateResultsAtLastLine();
    void RestoreTemplateResultsAtLastLine();
    void SaveInspectorVariablesScrollState();
    void RestoreInspectorVariablesScrollState();

    // The options record; the reader also consumes a record when there is no panel (null) to apply it to.
    static int ReadOptions(FILE* file, int version, TFormVariables* panel);
    static int WriteOptions(FILE* file, int version, TFormVariables* panel);

    QMenu* GetContextMenu() const { return fContextMenu; }
    void CreateContextMenu();
    void ConfigureContextMenu();

    // Handlers, joined by typed connections in the constructor.
    void On_GridVariables_Focused(Qt::FocusReason reason);
    void on_ActionAllowDocking_triggered(bool checked);
    void on_GridVariables_customContextMenuRequested(const QPoint& point);

private:
    // The document whose place in the panel is kept: a template source's target, else the active document.
    static TFormEdit* PlaceDocument();

    QMenu* fContextMenu = nullptr;
};
