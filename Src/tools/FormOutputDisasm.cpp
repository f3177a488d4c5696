#include "FormOutputDisasm.h"

#include "FormEdit.h"
#include "RCompile.h"
#include "RConfig.h"
#include "RMessages.h"
#include "RPanelHost.h"
#include "RSettingsStream.h"
#include "RWindowPlacement.h"

#include <QMenu>
#include <QScrollBar>

TFormOutputDisasm* FormOutputDisasm = nullptr;

namespace {

// Records up to this version hold nothing for the panel; later ones changed the defaults as noted below.
constexpr int kDisasmNoRecordUpTo = 12006;
constexpr int kDisasmNameFormatResetUpTo = 14001;
constexpr int kDisasmSixthWidthResetUpTo = 14009;
constexpr int kDisasmSelectByFrom = 14004;
constexpr int kDisasmWheelFrom = 15024;
constexpr int kDisasmWheelResetUpTo = 16013;
constexpr int kSixthColumn = 5;
constexpr int kSixthWidth = 62;

const int kDefaultWidths[RTemplatePanel::kColumns] = {120, 300, 80, 80, 95, 62, 62};
const int kDefaultFormats[RTemplatePanel::kColumns] = {10001, 1, 2, 2, 0, -1, -1};

} // namespace

TFormOutputDisasm::TFormOutputDisasm(QWidget* parent, Qt::WindowFlags flags)
    : RTemplatePanel(parent, flags, kDefaultWidths, kDefaultFormats, &RConfig::fOutputFont)
{
    setupUi(this);
    FormOutputDisasm = this;
    AttachGrid(GridDisasm);
    connect(GridDisasm, &QWidget::customContextMenuRequested, this,
            &TFormOutputDisasm::on_GridDisasm_customContextMenuRequested);
    connect(ActionExportCSV, &QAction::triggered, this, &TFormOutputDisasm::on_ActionExportCSV_triggered);
    connect(ActionExportXML, &QAction::triggered, this, &TFormOutputDisasm::on_ActionExportXML_triggered);
    connect(ActionClear, &QAction::triggered, this, &TFormOutputDisasm::on_ActionClear_triggered);
    connect(ActionAllowDocking, &QAction::triggered, this, &TFormOutputDisasm::on_ActionAllowDocking_triggered);
}

TFormOutputDisasm::~TFormOutputDisasm()
{
    delete fContextMenu;
    if (FormOutputDisasm == this)
        FormOutputDisasm = nullptr;
}

void TFormOutputDisasm::Refresh()
{
    TFormEdit* document = gEdit;
    RCompile* results = document ? document->GetDisasmResults() : nullptr;
    if (GridDisasm->GetEdit() == document && GridDisasm->GetCompile() == results)
        GridDisasm->Refresh();
    else
        GridDisasm->Attach(document, results, 0);
}

void TFormOutputDisasm::SaveInspectorVariablesScrollState()
{
    if (!gEdit)
        return;
    TFormEdit::RBookmarksPanelState& state = gEdit->fDisasmPanelState;
    SaveGridPlace(GridDisasm, state.scrollX, state.scrollY, state.row, state.column);
}

void TFormOutputDisasm::RestoreInspectorVariablesScrollState()
{
    if (!gEdit)
        return;
    const TFormEdit::RBookmarksPanelState& state = gEdit->fDisasmPanelState;
    RestoreGridPlace(GridDisasm, state.scrollX, state.scrollY, state.row, state.column);
}

// ---- Context menu and commands ----

void TFormOutputDisasm::CreateContextMenu()
{
    if (fContextMenu)
        return;
    fContextMenu = new QMenu();
    GridDisasm->CreateCopyContextMenu(fContextMenu);
    fContextMenu->addSeparator();
    fContextMenu->addActions({ActionExportCSV, ActionExportXML});
    fContextMenu->addSeparator();
    fContextMenu->addMenu(GridDisasm->CreateFormatContextMenu());
    fContextMenu->addSeparator();
    fContextMenu->addAction(ActionClear);
    fContextMenu->addSeparator();
    fContextMenu->addAction(ActionAllowDocking);
}

void TFormOutputDisasm::ConfigureContextMenu()
{
    GridDisasm->ConfigureContextMenu();
    R_DockUpdateActions(this, ActionAllowDocking, nullptr);
}

void TFormOutputDisasm::on_GridDisasm_customContextMenuRequested(const QPoint& point)
{
    CreateContextMenu();
    ConfigureContextMenu();
    GridDisasm->Popup(fContextMenu, point);
}

void TFormOutputDisasm::on_ActionExportCSV_triggered(bool)
{
    ExportNamesCSV(QStringLiteral("Disasm"));
}

void TFormOutputDisasm::on_ActionExportXML_triggered(bool)
{
    if (RPanelHost* host = R_GetPanelHost())
        host->ExportXMLFromTable(QStringLiteral("Disasm"), GridDisasm);
}

void TFormOutputDisasm::on_ActionClear_triggered(bool)
{
    if (!gEdit)
        return;
    gEdit->ClearDisasmResults();
    Refresh();
    RestoreInspectorVariablesScrollState();
    R_ShowStatusMessage(tr("Cleared disassembler."));
}

void TFormOutputDisasm::on_ActionAllowDocking_triggered(bool checked)
{
    SetAllowDocking(checked);
}

// ---- Options ----

int TFormOutputDisasm::WriteOptions(FILE* file, int, TFormOutputDisasm* panel)
{
    return WriteRecord(file, panel, kDefaultWidths, kDefaultFormats);
}

int TFormOutputDisasm::ReadOptions(FILE* file, int version, TFormOutputDisasm* panel)
{
    static constexpr RecordVersions kVersions = {kDisasmNoRecordUpTo,
                                                 kDisasmNameFormatResetUpTo,
                                                 kDisasmSixthWidthResetUpTo,
                                                 kDisasmSelectByFrom,
                                                 kDisasmWheelFrom,
                                                 kDisasmWheelResetUpTo,
                                                 kSixthColumn,
                                                 kSixthWidth,
                                                 true};
    return ReadRecord(file, version, panel, kVersions, kDefaultWidths, kDefaultFormats);
}
