#include "FormOutputChecksum.h"

#include "FormEdit.h"
#include "RChecksum.h"
#include "RChecksumItemDelegate.h"
#include "RChecksumTableModel.h"
#include "RColor.h"
#include "RConfig.h"
#include "RGridPanel.h"
#include "RMessages.h"
#include "RSettingsStream.h"
#include "RUtilDraw.h"
#include "RWindowPlacement.h"

#include <QHeaderView>
#include <QMenu>
#include <algorithm>
#include <array>
#include <iterator>

TFormOutputChecksum* FormOutputChecksum = nullptr;

namespace {

// Files up to this version hold no block for the panel.
constexpr int kLastVersionWithoutBlock = 8005;
constexpr int kColumns = 2;
constexpr int kEmptyRows = 20;

std::array<RFormatColumnActions, 1> FormatColumns(const TFormOutputChecksum* panel)
{
    return {{{"&Checksum/Digest Column", panel->ActionDisplayFormatHex, panel->ActionDisplayFormatDecimal}}};
}

} // namespace

TFormOutputChecksum::TFormOutputChecksum(QWidget* parent) : RResultPanel(parent)
{
    setupUi(this);
    R_InitShadowColors(R_MakeRColor(palette().color(QPalette::Base)));
    GridChecksum->AttachOptions(&selectBy, &wheelSelects);
    fModel = new RChecksumTableModel(this);
    GridChecksum->setModel(fModel);
    GridChecksum->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridChecksum->setItemDelegate(new RChecksumItemDelegate(GridChecksum));
    GridChecksum->setContextMenuPolicy(Qt::CustomContextMenu);
    GridChecksum->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(GridChecksum, &QWidget::customContextMenuRequested, this,
            &TFormOutputChecksum::on_GridChecksum_customContextMenuRequested);
    connect(GridChecksum->horizontalHeader(), &QWidget::customContextMenuRequested, this,
            &TFormOutputChecksum::On_Header_customContextMenuRequested);
    connect(ActionChecksumPrecision8, &QAction::triggered, this,
            &TFormOutputChecksum::on_ActionChecksumPrecision8_triggered);
    connect(ActionChecksumPrecision16, &QAction::triggered, this,
            &TFormOutputChecksum::on_ActionChecksumPrecision16_triggered);
    connect(ActionChecksumPrecision32, &QAction::triggered, this,
            &TFormOutputChecksum::on_ActionChecksumPrecision32_triggered);
    connect(ActionChecksumPrecision64, &QAction::triggered, this,
            &TFormOutputChecksum::on_ActionChecksumPrecision64_triggered);
    connect(ActionDisplayFormatHex, &QAction::triggered, this,
            &TFormOutputChecksum::on_ActionDisplayFormatHex_triggered);
    connect(ActionDisplayFormatDecimal, &QAction::triggered, this,
            &TFormOutputChecksum::on_ActionDisplayFormatDecimal_triggered);
    connect(ActionAllowDocking, &QAction::triggered, this, &TFormOutputChecksum::on_ActionAllowDocking_triggered);
    connect(ActionExportCSV, &QAction::triggered, this, &TFormOutputChecksum::on_ActionExportCSV_triggered);
    connect(ActionClear, &QAction::triggered, this, &TFormOutputChecksum::on_ActionClear_triggered);
}

TFormOutputChecksum::~TFormOutputChecksum()
{
    if (FormOutputChecksum == this)
        FormOutputChecksum = nullptr;
}

void TFormOutputChecksum::Initialize()
{
    R_ApplyHeaderWidths(GridChecksum->horizontalHeader(), columnWidths, width(), kColumns);
    GridChecksum->updateGeometry();
    ApplyFonts();
}

void TFormOutputChecksum::ApplyFonts()
{
    if (gConfig && font() != gConfig->fOutputFont)
        setFont(gConfig->fOutputFont);
    GridChecksum->UpdateRowHeight();
}

void TFormOutputChecksum::Refresh()
{
    fModel->Reset();
    // The longest digests (SHA-512: 128 digits) are wider than the stored column: widen it to show them whole,
    // never narrow what the user made wider.
    const int stored = GridChecksum->columnWidth(1);
    GridChecksum->resizeColumnToContents(1);
    if (GridChecksum->columnWidth(1) < stored)
        GridChecksum->setColumnWidth(1, stored);
}

void TFormOutputChecksum::FocusGrid()
{
    GridChecksum->FocusGrid();
}

const RChecksum* TFormOutputChecksum::ActiveChecksum()
{
    // The factory makes every document's pass from the engine of this layer.
    return gEdit ? dynamic_cast<const RChecksum*>(gEdit->GetChecksum()) : nullptr;
}

int TFormOutputChecksum::GetRowCount() const
{
    const RChecksum* checksum = ActiveChecksum();
    return checksum ? checksum->GetNumResults() : kEmptyRows;
}

QString TFormOutputChecksum::GetChecksumCell(int column, int row) const
{
    const RChecksum* checksum = ActiveChecksum();
    const RChecksumResult* result = checksum ? checksum->GetResult(row) : nullptr;
    if (!result)
        return QString();
    if (column == 0) {
        QString name = QString::fromLatin1(RChecksumAlgorithm::Get(result->algorithm).name);
        const bool custom = (result->algorithm == kAlgorithmCRC16 && checksum->GetCustomCRC16()) ||
                            (result->algorithm == kAlgorithmCRC16CCITT && checksum->GetCustomCRC16CCITT()) ||
                            (result->algorithm == kAlgorithmCRC32 && checksum->GetCustomCRC32());
        if (custom)
            name += QStringLiteral(" (custom)");
        return name;
    }
    const int index = precision >= 0 && precision < result->count ? precision : 0;
    const char* text = columnFormats[1] == 1 ? result->decimal[index].get() : result->hex[index].get();
    return text ? QString::fromLatin1(text) : QString();
}

void TFormOutputChecksum::SetPrecision(int value)
{
    precision = value;
    Refresh();
}

void TFormOutputChecksum::on_ActionDisplayFormatHex_triggered()
{
    columnFormats[1] = 2;
    Refresh();
}

void TFormOutputChecksum::on_ActionDisplayFormatDecimal_triggered()
{
    columnFormats[1] = 1;
    Refresh();
}

void TFormOutputChecksum::on_ActionAllowDocking_triggered(bool checked)
{
    SetAllowDocking(checked);
}

void TFormOutputChecksum::on_ActionExportCSV_triggered()
{
    ExportCSV(QStringLiteral("Checksum"), GridChecksum);
}

void TFormOutputChecksum::on_ActionClear_triggered()
{
    if (!gEdit)
        return;
    gEdit->ClearChecksum();
    Refresh();
    R_ShowStatusMessage(QStringLiteral("Cleared checksum."));
}

// ---- Menus ----

void TFormOutputChecksum::CreateContextMenu()
{
    if (contextMenu)
        return;
    contextMenu = new QMenu(this);
    contextMenu->addAction(ActionExpandAll);
    contextMenu->addAction(ActionShrinkAll);
    contextMenu->addSeparator();
    displayFormatMenu = RGridPanel::AddGridEntries(contextMenu, GridChecksum, ActionExportCSV, FormatColumns(this));
    precisionMenu = contextMenu->addMenu(QStringLiteral("Checksum &Precision"));
    precisionMenu->addAction(ActionChecksumPrecision8);
    precisionMenu->addAction(ActionChecksumPrecision16);
    precisionMenu->addAction(ActionChecksumPrecision32);
    precisionMenu->addAction(ActionChecksumPrecision64);
    RGridPanel::AddClosingEntries(contextMenu, ActionClear, ActionAllowDocking);
}

void TFormOutputChecksum::ConfigureContextMenu()
{
    // The digest is the one column with a format.
    RGridPanel::ConfigureEntries(this, GridChecksum, FormatColumns(this), columnFormats + 1, ActionAllowDocking);
    ActionExpandAll->setVisible(false);
    ActionShrinkAll->setVisible(false);
    ActionChecksumPrecision8->setChecked(precision == 3);
    ActionChecksumPrecision16->setChecked(precision == 2);
    ActionChecksumPrecision32->setChecked(precision == 1);
    ActionChecksumPrecision64->setChecked(precision == 0);
}

void TFormOutputChecksum::on_GridChecksum_customContextMenuRequested(const QPoint& point)
{
    CreateContextMenu();
    ConfigureContextMenu();
    GridChecksum->Popup(contextMenu, point);
}

void TFormOutputChecksum::On_Header_customContextMenuRequested(const QPoint& point)
{
    CreateContextMenu();
    ConfigureContextMenu();
    RGridPanel::PopupUnderHeader(GridChecksum, displayFormatMenu, point);
}

// ---- Option block ----

int TFormOutputChecksum::ReadOptions(FILE* file, int version, TFormOutputChecksum* panel)
{
    if (version <= kLastVersionWithoutBlock)
        return 0;
    R_DockReadStatus(file, panel, 0, panel == nullptr);
    int widths[kColumns] = {210, 450};
    int formats[kColumns] = {-1, 2};
    if (panel) {
        std::copy(std::begin(panel->columnWidths), std::end(panel->columnWidths), widths);
        std::copy(std::begin(panel->columnFormats), std::end(panel->columnFormats), formats);
    }
    int readPrecision = 0;
    int readSelectBy = panel ? panel->selectBy : 0;
    int readWheel = panel ? panel->wheelSelects : 0;
    // The writer always writes two columns.
    if (!R_ReadInt(&readPrecision, file) || !RGridPanel::ReadColumnLists(file, kColumns, widths, formats) ||
        !RGridPanel::ReadSelectFlags(file, version, &readSelectBy, &readWheel))
        return -1;
    if (!panel)
        return 0;
    panel->precision = readPrecision >= 0 && readPrecision <= 3 ? readPrecision : 0;
    std::copy(std::begin(widths), std::end(widths), panel->columnWidths);
    // Only the digest column has a format the panel can show.
    panel->columnFormats[0] = formats[0];
    panel->columnFormats[1] = formats[1] == 1 ? 1 : 2;
    panel->selectBy = readSelectBy;
    panel->wheelSelects = readWheel;
    return 0;
}

int TFormOutputChecksum::WriteOptions(FILE* file, int, TFormOutputChecksum* panel)
{
    static const int kDefaultWidths[kColumns] = {210, 450};
    static const int kDefaultFormats[kColumns] = {-1, 2};
    TFormOutputChecksum* source = panel;
    if (panel)
        R_SaveHeaderWidths(panel->GridChecksum->horizontalHeader(), panel->columnWidths, kColumns);
    R_DockWriteStatus(file, panel, 0);
    const int precisionValue = source ? source->precision : 0;
    const int* widths = source ? source->columnWidths : kDefaultWidths;
    const int* formats = source ? source->columnFormats : kDefaultFormats;
    const bool ok =
        R_WriteInt(precisionValue, file) && RGridPanel::WriteColumnLists(file, kColumns, widths, formats) &&
        RGridPanel::WriteSelectFlags(file, source ? source->selectBy : 0, source ? source->wheelSelects : 0);
    return ok ? 0 : -1;
}
