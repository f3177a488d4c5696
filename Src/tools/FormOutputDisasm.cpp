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

// The panel's column options, or a scratch set with the defaults when there is no panel.
struct DisasmOptions
{
    int widths[TFormOutputDisasm::kColumns] = {120, 300, 80, 80, 95, 62, 62};
    int formats[TFormOutputDisasm::kColumns] = {10001, 1, 2, 2, 0, -1, -1};
    int startAddresses = 0;
    int selectByCells = 0;
    int wheel = 0;
};

} // namespace

TFormOutputDisasm::TFormOutputDisasm(QWidget* parent, Qt::WindowFlags flags) : RResultPanel(parent)
{
    setWindowFlags(windowFlags() | flags);
    setupUi(this);
    FormOutputDisasm = this;
    GridDisasm->AttachOptions(kColumns, fColWidths, fDisplayFormats, &fStartAddressesType, &fSelectByCells,
                              &fMouseWheelSelects);
    GridDisasm->setContextMenuPolicy(Qt::CustomContextMenu);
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

void TFormOutputDisasm::Initialize()
{
    ApplyFonts();
    GridDisasm->SetColWidths(kColumns);
}

void TFormOutputDisasm::ApplyFonts()
{
    if (gConfig && font() != gConfig->fOutputFont) {
        setFont(gConfig->fOutputFont);
        GridDisasm->UpdateRowHeight();
    }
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

void TFormOutputDisasm::showEvent(QShowEvent* event)
{
    RResultPanel::showEvent(event);
    Refresh();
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
    // Plain names go to the file whatever the column shows.
    const int format = fDisplayFormats[0];
    fDisplayFormats[0] = RTemplateView::kFormatNameOnly;
    ExportCSV(QStringLiteral("Disasm"), GridDisasm);
    fDisplayFormats[0] = format;
    GridDisasm->Refresh();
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
    DisasmOptions defaults;
    const int* widths = panel ? panel->fColWidths : defaults.widths;
    const int* formats = panel ? panel->fDisplayFormats : defaults.formats;
    const bool ok = WriteGridOptions(file, panel, kColumns, widths, formats, panel ? panel->fStartAddressesType : 0,
                                     panel ? panel->fSelectByCells : 0, panel ? panel->fMouseWheelSelects : 0);
    return ok ? 0 : -1;
}

int TFormOutputDisasm::ReadOptions(FILE* file, int version, TFormOutputDisasm* panel)
{
    if (version <= kDisasmNoRecordUpTo)
        return 0;
    DisasmOptions scratch;
    int* widths = panel ? panel->fColWidths : scratch.widths;
    int* formats = panel ? panel->fDisplayFormats : scratch.formats;
    int* startAddresses = panel ? &panel->fStartAddressesType : &scratch.startAddresses;
    int* selectByCells = panel ? &panel->fSelectByCells : &scratch.selectByCells;
    int* wheel = panel ? &panel->fMouseWheelSelects : &scratch.wheel;
    if (!ReadGridColumns(file, panel, kColumns, widths, formats))
        return -1;
    bool ok = true;
    if (version <= kDisasmNameFormatResetUpTo) {
        formats[0] = RTemplateView::kFormatNameOnly;
        widths[kSixthColumn] = kSixthWidth;
        ok = R_ReadInt(startAddresses, file);
    } else if (version <= kDisasmSixthWidthResetUpTo) {
        widths[kSixthColumn] = kSixthWidth;
        ok = R_ReadInt(startAddresses, file);
        if (ok && version >= kDisasmSelectByFrom)
            ok = R_ReadInt(selectByCells, file);
    } else {
        ok = R_ReadInt(startAddresses, file) && R_ReadInt(selectByCells, file);
        if (ok && version >= kDisasmWheelFrom)
            ok = R_ReadInt(wheel, file);
    }
    if (version <= kDisasmWheelResetUpTo)
        *wheel = 0;
    if (panel) {
        panel->GridDisasm->SetColWidths(kColumns);
        if (panel->isVisible())
            panel->Refresh();
    }
    return ok ? 0 : -1;
}
