#include "FormOutputProcess.h"

#include "FormEdit.h"
#include "FormOpenProcess.h"
#include "RColor.h"
#include "RConfig.h"
#include "RConfigBlocks.h"
#include "RFileProcess.h"
#include "RGridPanel.h"
#include "RProcess.h"
#include "RProcessItemDelegate.h"
#include "RProcessTableModel.h"
#include "RSettings.h"
#include "RSettingsStream.h"
#include "RTheme.h"
#include "RUtilDraw.h"
#include "RUtilNumber.h"
#include "RWindowPlacement.h"

#include <QDockWidget>
#include <QHeaderView>
#include <QMenu>
#include <QPainter>
#include <algorithm>
#include <array>
#include <iterator>

TFormOutputProcess* FormOutputProcess = nullptr;

namespace {

// Files up to this version hold no block for the panel.
constexpr int kLastVersionWithoutBlock = 8006;
constexpr int kColumns = 7;
constexpr int kDefaultWidths[kColumns] = {89, 72, 72, 148, 68, 51, 148};
constexpr int kDefaultFormats[kColumns] = {2, 2, 2, -1, -1, -1, -1};

RColor SlotValue(int slot)
{
    return gTheme ? gTheme->GetColor(slot) : RColor(0);
}

QColor SlotColor(int slot)
{
    return gTheme ? gTheme->GetQColor(slot) : QColor(Qt::black);
}

int HexForm()
{
    return gSettings ? gSettings->hexDisplayFormat : 0;
}

// The heap address, heap size and local start columns, each shown in hex or decimal.
std::array<RFormatColumnActions, 3> FormatColumns(const TFormOutputProcess* panel)
{
    return {{{"Heap &Address Column", panel->ActionDisplayFormatCol1Hex, panel->ActionDisplayFormatCol1Decimal},
             {"Heap &Size Column", panel->ActionDisplayFormatCol2Hex, panel->ActionDisplayFormatCol2Decimal},
             {"&Local Start Column", panel->ActionDisplayFormatCol3Hex, panel->ActionDisplayFormatCol3Decimal}}};
}

Rint64 ScaleTo(Ruint64 position, Ruint64 scale, Ruint64 total)
{
    return Rint64((static_cast<unsigned __int128>(position) * scale) / total);
}

} // namespace

TFormOutputProcess::TFormOutputProcess(QWidget* parent) : RResultPanel(parent)
{
    setupUi(this);
    R_InitShadowColors(R_MakeRColor(palette().color(QPalette::Window)));
    GridProcess->AttachOptions(&selectBy, &wheelSelects);
    fModel = new RProcessTableModel(this);
    GridProcess->setModel(fModel);
    GridProcess->setItemDelegate(new RProcessItemDelegate(GridProcess, this));
    GridProcess->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridProcess->setContextMenuPolicy(Qt::CustomContextMenu);
    GridProcess->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(GridProcess->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TFormOutputProcess::On_GridProcess_currentChanged);
    connect(GridProcess, &QAbstractItemView::activated, this, &TFormOutputProcess::On_GridProcess_activated);
    connect(GridProcess, &RTableView::OnFocusIn, this, &TFormOutputProcess::On_GridProcess_focusIn);
    connect(GridProcess, &QWidget::customContextMenuRequested, this,
            &TFormOutputProcess::on_GridProcess_customContextMenuRequested);
    connect(GridProcess->horizontalHeader(), &QWidget::customContextMenuRequested, this,
            &TFormOutputProcess::On_Header_customContextMenuRequested);
    connect(PaintBoxProcess, &RPaintBox::paint, this, &TFormOutputProcess::on_PaintBoxProcess_paint);
    connect(SplitterProcess, &QSplitter::splitterMoved, this, &TFormOutputProcess::on_SplitterProcess_splitterMoved);
    connect(ActionAllowDocking, &QAction::triggered, this, &TFormOutputProcess::on_ActionAllowDocking_triggered);
    connect(ActionExportCSV, &QAction::triggered, this, &TFormOutputProcess::on_ActionExportCSV_triggered);
    const std::pair<QAction*, std::pair<int, int>> formats[] = {
        {ActionDisplayFormatCol1Hex, {0, 2}}, {ActionDisplayFormatCol1Decimal, {0, 1}},
        {ActionDisplayFormatCol2Hex, {1, 2}}, {ActionDisplayFormatCol2Decimal, {1, 1}},
        {ActionDisplayFormatCol3Hex, {2, 2}}, {ActionDisplayFormatCol3Decimal, {2, 1}}};
    for (const auto& [action, format] : formats)
        connect(action, &QAction::triggered, this,
                [this, column = format.first, value = format.second]() { SetColumnFormat(column, value); });
    LabelProcess->setText(QString());
}

TFormOutputProcess::~TFormOutputProcess()
{
    if (FormOutputProcess == this)
        FormOutputProcess = nullptr;
}

void TFormOutputProcess::Initialize()
{
    R_ApplyHeaderWidths(GridProcess->horizontalHeader(), columnWidths, width(), kColumns);
    const int sizes[2] = {barWidth, -1};
    R_ApplySplitterWidths(SplitterProcess, sizes, width(), 2);
    GridProcess->updateGeometry();
    ApplyFonts();
}

void TFormOutputProcess::ApplyFonts()
{
    if (gConfig && font() != gConfig->fOutputFont)
        setFont(gConfig->fOutputFont);
    GridProcess->UpdateRowHeight();
}

void TFormOutputProcess::ApplyColors()
{
    QPalette palette = LabelProcess->palette();
    const QColor color = SlotColor(106);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::WindowText, color);
    LabelProcess->setPalette(palette);
}

RProcess* TFormOutputProcess::GetCurrentProcess() const
{
    auto* file = gEdit ? dynamic_cast<RFileProcess*>(gEdit->GetFile()) : nullptr;
    return file ? file->GetProcess() : nullptr;
}

void TFormOutputProcess::Refresh()
{
    fModel->Reset();
    PaintBoxProcess->update();
    const RProcess* process = GetCurrentProcess();
    LabelProcess->setText(process && process->GetNumHeaps() > 0 ? QString::number(process->GetNumHeaps()) : QString());
}

void TFormOutputProcess::FocusGrid()
{
    GridProcess->FocusGrid();
}

QString TFormOutputProcess::GetProcessCell(int column, int row) const
{
    const RProcess* process = GetCurrentProcess();
    if (!process || row < 0 || row >= process->GetNumHeaps() || column < 0 || column >= kColumns)
        return QString();
    const RProcessHeap* heap = process->GetHeap(row);
    char text[RProcess::kInfoSize];
    const bool decimal = columnFormats[column] == 1;
    switch (column) {
    case 0:
        if (decimal)
            return QString::number(heap->startAddress);
        RProcess::AddressToString(heap->startAddress, text);
        return QString::fromLatin1(text);
    case 1: {
        if (decimal)
            return QString::number(heap->size);
        QString hex = QString::number(heap->size, 16).toUpper();
        R_AddHexDisplayFormat(hex, HexForm());
        return hex;
    }
    case 2: {
        if (decimal)
            return QString::number(heap->localStart);
        QString hex = QStringLiteral("%1").arg(Ruint64(heap->localStart), 8, 16, QLatin1Char('0')).toUpper();
        R_AddHexDisplayFormat(hex, HexForm());
        return hex;
    }
    case 3:
        RProcess::GetHeapFlagInfo(heap, text);
        return QString::fromLatin1(text);
    case 4:
        RProcess::GetHeapStateInfo(heap, text);
        return QString::fromLatin1(text);
    case 5:
        RProcess::GetHeapTypeInfo(heap, text);
        return QString::fromLatin1(text);
    default: {
        QString module;
        process->GetHeapModuleInfo(heap, module);
        return module;
    }
    }
}

void TFormOutputProcess::UpdateProcessPositionIfVisible(Rint64 position)
{
    if (!gEdit || !gEdit->GetFile() || gEdit->GetFile()->GetSourceKind() != RFile::kProcess)
        return;
    if (!isVisible() || visibleRegion().isEmpty())
        return;
    UpdateProcessPosition(position);
}

void TFormOutputProcess::UpdateProcessPosition(Rint64 position)
{
    const RProcess* process = GetCurrentProcess();
    if (!gEdit || moving || !process || process->GetNumHeaps() == 0)
        return;
    const int heap = process->FindHeap(position);
    const QModelIndex current = GridProcess->currentIndex();
    if (heap < 0 || (current.isValid() && current.row() == heap))
        return;
    moving = 1;
    const QModelIndex target = fModel->index(heap, current.isValid() ? current.column() : 0);
    GridProcess->setCurrentIndex(target);
    GridProcess->scrollTo(target);
    moving = 0;
}

void TFormOutputProcess::SelectCurrentHeap(int row)
{
    RProcess* process = GetCurrentProcess();
    if (process && gEdit && row >= 0 && row < process->GetNumHeaps() && !moving) {
        const RProcessHeap* heap = process->GetHeap(row);
        moving = 1;
        gEdit->SetSelection(heap->localStart, Rint64(heap->size), 1, -1, -1000000.0, -1000000.0);
        gEdit->SetCursor(heap->localStart, 0, -1, 2, 0);
        moving = 0;
    }
    PaintBoxProcess->update();
}

void TFormOutputProcess::On_GridProcess_currentChanged(const QModelIndex& current, const QModelIndex&)
{
    SelectCurrentHeap(current.isValid() ? current.row() : -1);
}

void TFormOutputProcess::On_GridProcess_activated(const QModelIndex&)
{
    const RProcess* process = GetCurrentProcess();
    if (!gEdit || !process || process->GetNumHeaps() == 0)
        return;
    gEdit->activateWindow();
    gEdit->FocusEditor();
}

void TFormOutputProcess::On_GridProcess_focusIn()
{
    const QModelIndex current = GridProcess->currentIndex();
    SelectCurrentHeap(current.isValid() ? current.row() : -1);
}

void TFormOutputProcess::PaintHeapBar(QPainter* painter, int width, int height)
{
    if (width <= 8 || height <= 8)
        return;
    const RProcess* process = GetCurrentProcess();
    if (!process || process->GetNumHeaps() == 0 || process->GetViewSize() == 0) {
        R_DrawBar(painter, 4, 4, width - 3, height - 3, SlotValue(108), SlotValue(107), 0);
        return;
    }
    R_DrawBar(painter, 4, 4, width - 3, height - 3, SlotValue(98), SlotValue(97), 0);
    painter->setPen(QPen(SlotColor(97), 1));
    const Ruint64 scale = Ruint64(height - 8);
    const Ruint64 total = Ruint64(process->GetViewSize());
    Rint64 next = 0;
    for (int i = 0; i < process->GetNumHeaps(); ++i) {
        const RProcessHeap* heap = process->GetHeap(i);
        const Rint64 end = ScaleTo(Ruint64(heap->localStart) + heap->size, scale, total);
        if (end < next)
            continue;
        TFormOpenProcess::DrawProcessSection(painter, 5, int(next) + 5, width - 3, int(end) + 5, heap->flags, 0);
        next = end + 1;
    }
    const QModelIndex current = GridProcess->currentIndex();
    if (current.isValid() && current.row() < process->GetNumHeaps()) {
        const RProcessHeap* heap = process->GetHeap(current.row());
        const Rint64 top = ScaleTo(Ruint64(heap->localStart), scale, total);
        Rint64 bottom = ScaleTo(Ruint64(heap->localStart) + heap->size, scale, total);
        if (bottom == top)
            ++bottom;
        painter->setBrush(SlotColor(103));
        painter->setPen(QPen(SlotColor(104), 1));
        painter->drawRect(4, int(top) + 4, width - 8, int(bottom - top));
        painter->setBrush(Qt::NoBrush);
    }
}

void TFormOutputProcess::on_PaintBoxProcess_paint(QWidget* box, QPainter* painter)
{
    PaintHeapBar(painter, box->width(), box->height());
}

void TFormOutputProcess::on_SplitterProcess_splitterMoved(int, int)
{
    int sizes[2] = {0, 0};
    R_SaveSplitterWidths(SplitterProcess, sizes, 2);
    barWidth = sizes[0];
}

void TFormOutputProcess::SetColumnFormat(int column, int format)
{
    columnFormats[column] = format;
    Refresh();
}

void TFormOutputProcess::on_ActionAllowDocking_triggered(bool checked)
{
    SetAllowDocking(checked);
}

void TFormOutputProcess::on_ActionExportCSV_triggered()
{
    ExportCSV(QStringLiteral("Process"), GridProcess);
}

void TFormOutputProcess::CreateContextMenu()
{
    if (contextMenu)
        return;
    contextMenu = new QMenu(this);
    displayFormatMenu = RGridPanel::AddGridEntries(contextMenu, GridProcess, ActionExportCSV, FormatColumns(this));
    RGridPanel::AddClosingEntries(contextMenu, nullptr, ActionAllowDocking);
}

void TFormOutputProcess::ConfigureContextMenu()
{
    RGridPanel::ConfigureEntries(this, GridProcess, FormatColumns(this), columnFormats, ActionAllowDocking);
}

void TFormOutputProcess::on_GridProcess_customContextMenuRequested(const QPoint& point)
{
    CreateContextMenu();
    ConfigureContextMenu();
    GridProcess->Popup(contextMenu, point);
}

void TFormOutputProcess::On_Header_customContextMenuRequested(const QPoint& point)
{
    CreateContextMenu();
    ConfigureContextMenu();
    RGridPanel::PopupUnderHeader(GridProcess, displayFormatMenu, point);
}

int TFormOutputProcess::ReadOptions(FILE* file, int version, TFormOutputProcess* panel)
{
    if (version <= kLastVersionWithoutBlock)
        return 0;
    R_DockReadStatus(file, panel, 0, panel == nullptr);
    int readBar = 0;
    int widths[kColumns];
    int formats[kColumns];
    std::copy(std::begin(kDefaultWidths), std::end(kDefaultWidths), widths);
    std::copy(std::begin(kDefaultFormats), std::end(kDefaultFormats), formats);
    int readSelectBy = panel ? panel->selectBy : 0;
    int readWheel = panel ? panel->wheelSelects : 0;
    if (!R_ReadInt(&readBar, file) || !RGridPanel::ReadColumnLists(file, kColumns, widths, formats) ||
        !RGridPanel::ReadSelectFlags(file, version, &readSelectBy, &readWheel))
        return -1;
    if (!panel)
        return 0;
    panel->barWidth = readBar;
    std::copy(std::begin(widths), std::end(widths), panel->columnWidths);
    for (int i = 0; i < 3; ++i)
        panel->columnFormats[i] = formats[i] == 1 ? 1 : 2;
    panel->selectBy = readSelectBy;
    panel->wheelSelects = readWheel;
    return 0;
}

int TFormOutputProcess::WriteOptions(FILE* file, int, TFormOutputProcess* panel)
{
    if (panel)
        R_SaveHeaderWidths(panel->GridProcess->horizontalHeader(), panel->columnWidths, kColumns);
    R_DockWriteStatus(file, panel, 0);
    const int* widths = panel ? panel->columnWidths : kDefaultWidths;
    const int* formats = panel ? panel->columnFormats : kDefaultFormats;
    const bool ok = R_WriteInt(panel ? panel->barWidth : 33, file) &&
                    RGridPanel::WriteColumnLists(file, kColumns, widths, formats) &&
                    RGridPanel::WriteSelectFlags(file, panel ? panel->selectBy : 0, panel ? panel->wheelSelects : 0);
    return ok ? 0 : -1;
}

void TFormOutputProcess::CreateInDock(QDockWidget* dock, RConfig& config)
{
    FormOutputProcess = new TFormOutputProcess(dock);
    dock->setWidget(FormOutputProcess);
    config.RegisterBlock(RConfigBlock::FormOutputProcess, R_PanelBlock(FormOutputProcess));
    TFormOpenProcess::RegisterOptions(config);
}
