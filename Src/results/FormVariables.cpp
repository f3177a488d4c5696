#include "FormVariables.h"

#include "FormEdit.h"
#include "RCompile.h"
#include "RConfig.h"
#include "RDocumentLink.h"
#include "RResultsPanelLink.h"
#include "RSettingsStream.h"
#include "RTemplateView.h"
#include "RWindowPlacement.h"

#include <QDockWidget>
#include <QMenu>

TFormVariables* FormVariables = nullptr;

namespace {

// Records up to this version hold nothing for the panel; later ones changed the defaults as noted below.
constexpr int kVariablesFirstRecord = 8013;
constexpr int kVariablesNameFormatResetBelow = 14002;
constexpr int kVariablesColorWidthResetBelow = 14011;
constexpr int kVariablesSelectByFrom = 14004;
constexpr int kVariablesWheelFrom = 15024;
constexpr int kVariablesColorWidth = 62;
constexpr int kVariablesColorColumn = 5;

const int kDefaultWidths[RTemplatePanel::kColumns] = {210, 120, 80, 80, 95, 62, 210};
const int kDefaultFormats[RTemplatePanel::kColumns] = {10001, 0, 2, 2, 0, -1, -1};

// The open document a run works on, or null.
TFormEdit* RunDocument(const RCompile* run)
{
    if (!run || !run->targetDocument)
        return nullptr;
    for (TFormEdit* document : gEditList)
        if (static_cast<RDocumentLink*>(document) == run->targetDocument)
            return document;
    return nullptr;
}

} // namespace

TFormVariables::TFormVariables(QWidget* parent, Qt::WindowFlags flags)
    : RTemplatePanel(parent, flags, kDefaultWidths, kDefaultFormats, &RConfig::fTemplateResultsFont)
{
    setupUi(this);
    AttachGrid(GridVariables);
    connect(GridVariables, &QWidget::customContextMenuRequested, this,
            &TFormVariables::on_GridVariables_customContextMenuRequested);
    connect(GridVariables, &RTemplateView::OnFocus, this, &TFormVariables::On_GridVariables_Focused);
    connect(ActionAllowDocking, &QAction::triggered, this, &TFormVariables::on_ActionAllowDocking_triggered);
    FormVariables = this;
}

TFormVariables::~TFormVariables()
{
    if (FormVariables == this)
        FormVariables = nullptr;
}

void TFormVariables::ChooseRun(TFormEdit** document, RCompile** run)
{
    *document = nullptr;
    *run = nullptr;
    TFormEdit* active = gEdit;
    if (!active)
        return;
    if (active->IsScript()) {
        *run = active->GetScript();
        *document = RunDocument(*run);
    } else if (active->IsTemplate()) {
        *document = active->GetFileTarget();
        *run = *document ? (*document)->GetTemplate() : nullptr;
    } else {
        *document = active;
        *run = active->GetTemplate() ? active->GetTemplate() : active->GetScript();
    }
}

void TFormVariables::Refresh()
{
    TFormEdit* document = nullptr;
    RCompile* run = nullptr;
    ChooseRun(&document, &run);
    if (GridVariables->GetEdit() == document && GridVariables->GetCompile() == run)
        GridVariables->Refresh();
    else
        GridVariables->Attach(document, run, 0);
}

RList* TFormVariables::GetVariableList() const
{
    return gEdit ? GridVariables->GetVariableViews() : nullptr;
}

int TFormVariables::JumpToTemplateVariable(Rint64 position, int subPos, int focus)
{
    return GridVariables->JumpToTemplateVariable(position, subPos, focus);
}

int TFormVariables::JumpToTemplateRow(int row, Rint64 position, int focus, int acceptLocal)
{
    return GridVariables->JumpToTemplateRow(row, position, focus, acceptLocal);
}

void TFormVariables::RecordTemplateResultsAtLastLine()
{
    GridVariables->RecordIsAtLastLine();
}

void TFormVariables::RestoreTemplateResultsAtLastLine()
{
    GridVariables->RestoreIsAtLastLine();
}

TFormEdit* TFormVariables::PlaceDocument()
{
    TFormEdit* active = gEdit;
    if (active && active->IsTemplate())
        return active->GetFileTarget();
    return active;
}

void TFormVariables::SaveInspectorVariablesScrollState()
{
    if (TFormEdit* document = PlaceDocument()) {
        TFormEdit::RBookmarksPanelState& state = document->fVariablesPanelState;
        SaveGridPlace(GridVariables, state.scrollX, state.scrollY, state.row, state.column);
    }
}

void TFormVariables::RestoreInspectorVariablesScrollState()
{
    if (TFormEdit* document = PlaceDocument()) {
        const TFormEdit::RBookmarksPanelState& state = document->fVariablesPanelState;
        RestoreGridPlace(GridVariables, state.scrollX, state.scrollY, state.row, state.column);
    }
}

int TFormVariables::DetermineWhichTemplateGrid(int show)
{
    TFormEdit* active = gEdit;
    if (active) {
        TFormEdit* target = active->IsTemplate() ? active->GetFileTarget() : nullptr;
        if (active->IsTemplateVisible(0) || (target && target->IsTemplateVisible(0)))
            return kDocumentGrid;
    }
    if (isVisible()) {
        if (show) {
            if (auto* dock = qobject_cast<QDockWidget*>(parentWidget()))
                dock->raise();
            raise();
        }
        return kPanelGrid;
    }
    const int place = gConfig && gConfig->fTemplateGridFocus ? kDocumentGrid : kPanelGrid;
    if (!show)
        return place;
    RResultsPanelLink* link = R_GetResultsPanelLink();
    if (place == kPanelGrid) {
        if (link)
            link->ToggleInspectorDock();
        if (auto* dock = qobject_cast<QDockWidget*>(parentWidget())) {
            dock->show();
            dock->raise();
        }
        return kPanelGrid;
    }
    if (link && active && !active->IsTemplateVisible(0))
        link->ShowTemplateResultsPanel();
    return kDocumentGrid;
}

void TFormVariables::On_GridVariables_Focused(Qt::FocusReason)
{
    if (gConfig)
        gConfig->fTemplateGridFocus = 0;
}

void TFormVariables::on_ActionAllowDocking_triggered(bool checked)
{
    SetAllowDocking(checked);
}

// ---- Context menu ----

void TFormVariables::CreateContextMenu()
{
    fContextMenu = new QMenu(this);
    GridVariables->CreateVariablesContextMenu(fContextMenu);
    fContextMenu->addAction(GridVariables->ActionShowLocalVariables);
    fContextMenu->addSeparator();
    fContextMenu->addAction(GridVariables->ActionClear);
    fContextMenu->addSeparator();
    fContextMenu->addAction(ActionAllowDocking);
}

void TFormVariables::ConfigureContextMenu()
{
    GridVariables->ConfigureContextMenu();
    R_DockUpdateActions(this, ActionAllowDocking, nullptr);
}

void TFormVariables::on_GridVariables_customContextMenuRequested(const QPoint& point)
{
    if (!fContextMenu)
        CreateContextMenu();
    ConfigureContextMenu();
    GridVariables->Popup(fContextMenu, point);
}

// ---- Options ----

int TFormVariables::WriteOptions(FILE* file, int, TFormVariables* panel)
{
    return WriteRecord(file, panel, kDefaultWidths, kDefaultFormats);
}

int TFormVariables::ReadOptions(FILE* file, int version, TFormVariables* panel)
{
    if (version < kVariablesFirstRecord)
        return 0;
    RecordValues values = LoadValues(panel, kDefaultWidths, kDefaultFormats);
    bool ok = ReadGridColumns(file, panel, kColumns, values.widths, values.formats) &&
              R_ReadInt(&values.startAddresses, file);
    if (ok && version >= kVariablesSelectByFrom)
        ok = R_ReadInt(&values.selectByCells, file) != 0;
    if (ok && version >= kVariablesWheelFrom)
        ok = R_ReadInt(&values.wheel, file) != 0;
    if (version < kVariablesNameFormatResetBelow)
        values.formats[0] = RTemplateView::kFormatNameOnly;
    if (version < kVariablesColorWidthResetBelow)
        values.widths[kVariablesColorColumn] = kVariablesColorWidth;
    StoreValues(panel, values, ok);
    return ok ? 0 : -1;
}
