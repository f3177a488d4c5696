#include "FormOutputHistogram.h"

#include "FormEdit.h"
#include "RColor.h"
#include "RConfig.h"
#include "RGridPanel.h"
#include "RHistogram.h"
#include "RHistogramItemDelegate.h"
#include "RHistogramTableModel.h"
#include "RMessages.h"
#include "RPanelHost.h"
#include "RSettingsStream.h"
#include "RTheme.h"
#include "RUtilDraw.h"
#include "RUtilNumber.h"
#include "RWindowPlacement.h"

#include <QHeaderView>
#include <QMenu>
#include <QPainter>
#include <QToolTip>
#include <algorithm>
#include <cmath>

TFormOutputHistogram* FormOutputHistogram = nullptr;

namespace {

// Files up to this version hold no block for the panel; later fields came with later versions.
constexpr int kLastVersionWithoutBlock = 8007;
constexpr int kFirstVersionWithGridWidth = 16011;

// Theme slots of the graphs.
constexpr int kSlotGraphFore = 97;
constexpr int kSlotGraphBack = 98;
constexpr int kSlotLabels = 106;
constexpr int kSlotEmpty = 107;
constexpr int kSlotItem = 109;
constexpr int kSlotAltItem = 110;
constexpr int kSlotSelected = 111;
constexpr int kSlotHighlight = 322;

// Left margin of both plots, room for the scale's texts.
constexpr int kPlotLeft = 35;
// The full height of the entropy graph stands for this many bits.
constexpr double kEntropyScale = 0.125;

QColor SlotColor(int slot)
{
    return gTheme ? gTheme->GetQColor(slot) : QColor(Qt::black);
}

RColor SlotValue(int slot)
{
    return gTheme ? gTheme->GetColor(slot) : RColor(0);
}

void SetPen(QPainter* painter, int slot)
{
    painter->setPen(QPen(SlotColor(slot), 1));
}

void FillInclusive(QPainter* painter, int x1, int y1, int x2, int y2, const QColor& color)
{
    if (x2 < x1 || y2 < y1)
        return;
    painter->fillRect(QRect(QPoint(x1, y1), QPoint(x2, y2)), color);
}

QString AddressText(Rint64 position)
{
    if (!gEdit)
        return QString();
    char text[64] = {};
    gEdit->AddressToString(-1, position, text);
    QString result = QString::fromLatin1(text).trimmed();
    if (result.endsWith(QLatin1Char(':')))
        result.chop(1);
    return result;
}

double EntropyBlockWidth(const REntropyBox& box, const RHistogram& histogram)
{
    return double(box.right - box.left) / double(std::max(histogram.GetNumBlocks(), 1));
}

} // namespace

TFormOutputHistogram::TFormOutputHistogram(QWidget* parent) : RResultPanel(parent)
{
    setupUi(this);
    R_InitShadowColors(R_MakeRColor(palette().color(QPalette::Window)));
    GridHistogram->AttachOptions(&selectBy, &wheelSelects);
    fModel = new RHistogramTableModel(this);
    GridHistogram->setModel(fModel);
    GridHistogram->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridHistogram->setItemDelegate(new RHistogramItemDelegate(GridHistogram));
    GridHistogram->setContextMenuPolicy(Qt::CustomContextMenu);
    QHeaderView* header = GridHistogram->horizontalHeader();
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    header->setSortIndicator(0, Qt::AscendingOrder);
    connect(header, &QHeaderView::sortIndicatorChanged, this, &TFormOutputHistogram::On_GridHistogram_Refresh);
    connect(GridHistogram->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TFormOutputHistogram::On_GridHistogram_currentChanged);
    connect(header, &QWidget::customContextMenuRequested, this,
            &TFormOutputHistogram::On_Header_customContextMenuRequested);
    connect(GridHistogram, &QWidget::customContextMenuRequested, this,
            &TFormOutputHistogram::on_GridHistogram_customContextMenuRequested);
    connect(PaintBoxHistogram, &RPaintBox::paint, this, &TFormOutputHistogram::on_PaintBoxHistogram_paint);
    connect(PaintBoxEntropy, &RPaintBox::paint, this, &TFormOutputHistogram::on_PaintBoxEntropy_paint);
    connect(PaintBoxEntropy, &RPaintBox::hover, this, &TFormOutputHistogram::on_PaintBoxEntropy_hover);
    connect(PaintBoxEntropy, &RPaintBox::mousePress, this, &TFormOutputHistogram::on_PaintBoxEntropy_mousePress);
    connect(SplitterHistogram, &QSplitter::splitterMoved, this,
            &TFormOutputHistogram::on_SplitterHistogram_splitterMoved);
    connect(ActionAllowDocking, &QAction::triggered, this, &TFormOutputHistogram::on_ActionAllowDocking_triggered);
    connect(ActionExportCSV, &QAction::triggered, this, &TFormOutputHistogram::on_ActionExportCSV_triggered);
    connect(ActionClear, &QAction::triggered, this, &TFormOutputHistogram::on_ActionClear_triggered);
}

TFormOutputHistogram::~TFormOutputHistogram()
{
    if (FormOutputHistogram == this)
        FormOutputHistogram = nullptr;
}

void TFormOutputHistogram::Initialize()
{
    R_ApplyHeaderWidths(GridHistogram->horizontalHeader(), columnWidths, width(), kColumns);
    ApplySplitterWidths();
    R_ApplyTableSorting(GridHistogram, sorting);
    GridHistogram->updateGeometry();
    ApplyFonts();
}

void TFormOutputHistogram::ApplyFonts()
{
    if (gConfig && font() != gConfig->fOutputFont)
        setFont(gConfig->fOutputFont);
    GridHistogram->UpdateRowHeight();
}

void TFormOutputHistogram::Refresh()
{
    On_GridHistogram_Refresh();
}

void TFormOutputHistogram::On_GridHistogram_Refresh()
{
    fModel->Reset();
    PaintBoxHistogram->update();
    PaintBoxEntropy->update();
    const RHistogram* histogram = ActiveHistogram();
    QString label = QStringLiteral("Entropy");
    if (histogram && histogram->GetNumBlocks() > 0)
        label += QStringLiteral(": %1 (total)").arg(histogram->GetTotalEntropy(), 0, 'f', 4);
    LabelEntropy->setText(label);
    histogramShown = histogram ? (histogram->GetCalculateHistogram() ? 1 : 0) : 1;
    entropyShown = histogram ? (histogram->GetCalculateEntropy() ? 1 : 0) : 1;
    if (RPanelHost* host = R_GetPanelHost())
        host->RenameDockWidget(parentWidget(), !histogramShown && entropyShown ? QStringLiteral("Entropy")
                                                                               : QStringLiteral("Histogram"));
    ApplySplitterWidths();
}

void TFormOutputHistogram::ApplySplitterWidths()
{
    int sizes[3] = {0, -1, 0};
    if (histogramShown && entropyShown) {
        sizes[0] = chartWidth;
        sizes[1] = gridWidth;
        sizes[2] = -1;
        // Room for the entropy pane when the remembered widths take the whole panel.
        if (chartWidth + gridWidth > width() - 1 && gridWidth > 200) {
            sizes[1] = gridWidth - 200;
            sizes[2] = 200;
        }
    } else if (histogramShown) {
        sizes[0] = chartWidth;
    } else if (entropyShown) {
        sizes[1] = 0;
        sizes[2] = -1;
    }
    PaintBoxHistogram->setVisible(histogramShown != 0);
    GridHistogram->setVisible(histogramShown != 0 || !entropyShown);
    PanelEntropy->setVisible(entropyShown != 0);
    R_ApplySplitterWidths(SplitterHistogram, sizes, width(), 3);
}

void TFormOutputHistogram::on_SplitterHistogram_splitterMoved(int, int)
{
    int sizes[3] = {0, 0, 0};
    R_SaveSplitterWidths(SplitterHistogram, sizes, 3);
    if (histogramShown)
        chartWidth = sizes[0];
    if (histogramShown && entropyShown)
        gridWidth = sizes[1];
}

void TFormOutputHistogram::FocusGrid()
{
    GridHistogram->FocusGrid();
}

const RHistogram* TFormOutputHistogram::ActiveHistogram()
{
    // The factory makes every document's results from the engine of this layer.
    return gEdit ? dynamic_cast<const RHistogram*>(gEdit->GetHistogram()) : nullptr;
}

int TFormOutputHistogram::GetRowCount() const
{
    const RHistogram* histogram = ActiveHistogram();
    return histogram ? histogram->GetNumBuckets() : 1;
}

int TFormOutputHistogram::GetHistogramIndex(int row) const
{
    const RHistogram* histogram = ActiveHistogram();
    if (!histogram || row < 0 || row >= histogram->GetNumBuckets())
        return -1;
    const QHeaderView* header = GridHistogram->horizontalHeader();
    if (header->sortIndicatorOrder() == Qt::DescendingOrder)
        row = histogram->GetNumBuckets() - 1 - row;
    const int section = header->sortIndicatorSection();
    return section == 3 || section == 4 ? histogram->GetOrder(row) : row;
}

QString TFormOutputHistogram::GetHistogramCell(int column, int row) const
{
    const RHistogram* histogram = ActiveHistogram();
    if (!histogram || histogram->GetNumElements() <= 0)
        return QString();
    const int bucket = GetHistogramIndex(row);
    if (bucket < 0)
        return QString();
    switch (column) {
    case 0:
    case 1:
    case 2:
        return histogram->GetBucketStr(bucket, column);
    case 3:
        return R_IntToString(histogram->GetCount(bucket), 1);
    case 4:
        return QString::asprintf("%3.3f%%",
                                 double(histogram->GetCount(bucket)) / double(histogram->GetNumElements()) * 100.0);
    default:
        return QString();
    }
}

void TFormOutputHistogram::On_GridHistogram_currentChanged()
{
    PaintBoxHistogram->update();
}

// ---- Geometry ----

REntropyBox TFormOutputHistogram::EntropyBoxFor(int width, int height)
{
    const int w = width - 1;
    const int h = height - 1;
    REntropyBox box;
    box.left = kPlotLeft;
    box.top = 11;
    box.right = w - 9;
    box.bottom = h - 17;
    box.frameRight = w - 7;
    box.frameTop = 6;
    return box;
}

void TFormOutputHistogram::GetEntropyBox(int* left, int* top, int* right, int* bottom, int* frameRight,
                                         int* frameTop) const
{
    const REntropyBox box = EntropyBoxFor(PaintBoxEntropy->width(), PaintBoxEntropy->height());
    *left = box.left;
    *top = box.top;
    *right = box.right;
    *bottom = box.bottom;
    *frameRight = box.frameRight;
    *frameTop = box.frameTop;
}

QRect TFormOutputHistogram::GetBarRect(const RHistogram& histogram, int bucket, int width, int height)
{
    const int w = width - 1;
    const int h = height - 1;
    if (w - 9 <= kPlotLeft || h - 17 <= 11 || bucket < 0 || bucket >= histogram.GetNumBuckets() ||
        histogram.GetNumElements() <= 0 || histogram.GetChartTop() <= 0.0)
        return QRect();
    const Rint64 count = histogram.GetCount(bucket);
    if (count <= 0)
        return QRect();
    const double barWidth = double(w - 44) / histogram.GetNumBuckets();
    const double scale = 100.0 / double(histogram.GetNumElements()) / histogram.GetChartTop() * (h - 28);
    const int x1 = int(bucket * barWidth + 36);
    const int x2 = std::max(x1, int((bucket + 1) * barWidth + 35));
    const int y1 = int((h - 17) - count * scale);
    return QRect(QPoint(x1, y1), QPoint(x2, h - 18));
}

bool TFormOutputHistogram::ShowsAddress(int position, int span)
{
    return position == 0 || (position == 1 && span > 200) || (position == 2 && span > 100);
}

double TFormOutputHistogram::BlockX(const REntropyBox& box, double blockWidth, Rint64 block)
{
    return box.left + 1 + double(block) * blockWidth;
}

void TFormOutputHistogram::GetHighlightAt(const RHistogram& histogram, QPoint point, int width, int height,
                                          Rint64* start, Rint64* count)
{
    *start = -1;
    *count = 0;
    const REntropyBox box = EntropyBoxFor(width, height);
    const Rint64 blocks = histogram.GetNumBlocks();
    if (point == QPoint(0, 0) || blocks < 1 || point.x() < box.left || point.x() > box.right + 1 ||
        point.y() < box.top || point.y() > box.bottom)
        return;
    const double blockWidth = EntropyBlockWidth(box, histogram);
    double position = (point.x() - box.left - 1) / blockWidth;
    if (position >= double(blocks))
        position = double(blocks - 1);
    if (position < 0)
        return;
    const Rint64 hovered = Rint64(position);
    const auto column = [&](Rint64 block) { return int(BlockX(box, blockWidth, block)); };
    const int hoveredColumn = column(hovered);
    Rint64 first = hovered;
    while (first > 0 && column(first - 1) == hoveredColumn)
        --first;
    Rint64 last = hovered;
    while (last + 1 < blocks && column(last + 1) == hoveredColumn)
        ++last;
    *start = first;
    *count = last - first + 1;
}

// ---- Painting ----

void TFormOutputHistogram::on_PaintBoxHistogram_paint(QWidget* box, QPainter* painter)
{
    const int w = box->width() - 1;
    const int h = box->height() - 1;
    if (w - 9 <= kPlotLeft || h - 17 <= 11)
        return;
    const RHistogram* histogram = ActiveHistogram();
    if (!histogram || histogram->GetNumElements() <= 0) {
        SetPen(painter, kSlotEmpty);
        painter->drawLine(kPlotLeft, 6, kPlotLeft, h - 17);
        painter->drawLine(kPlotLeft, h - 17, w - 7, h - 17);
        return;
    }
    R_DrawBar(painter, kPlotLeft, 6, w - 7, h - 16, SlotValue(kSlotGraphBack), SlotValue(kSlotGraphFore), 0);
    SetPen(painter, kSlotLabels);
    const double top = histogram->GetChartTop();
    const double step = histogram->GetChartStep();
    if (top > 0.0 && step > 0.0) {
        for (double p = 0.0; p <= top; p += step) {
            const int y = int((h - 17) - p / top * (h - 28));
            painter->drawText(QRect(QPoint(5, y - 10), QPoint(31, y + 10)), Qt::AlignRight | Qt::AlignVCenter,
                              QStringLiteral("%1%").arg(int(p)));
            painter->drawLine(33, y, 35, y);
        }
    }
    const QRect axis(QPoint(kPlotLeft, h - 15), QPoint(w - 9, h + 8));
    for (int i = 0; i < 3; ++i) {
        const int x = int(kPlotLeft + i * 0.5 * (w - 44));
        QString text;
        int alignment = Qt::AlignTop;
        if (i == 0) {
            text = histogram->GetMinText();
            alignment |= Qt::AlignLeft;
        } else if (i == 1) {
            if (!histogram->IsSimpleHistogram())
                continue;
            text = QStringLiteral("128");
            alignment |= Qt::AlignHCenter;
        } else {
            text = histogram->GetMaxText();
            alignment |= Qt::AlignRight;
        }
        painter->drawText(axis, alignment | Qt::TextSingleLine, text);
        painter->drawLine(x, h - 17, x, h - 14);
    }
    const QColor even = SlotColor(kSlotAltItem);
    const QColor odd = SlotColor(kSlotItem);
    for (int b = 0; b < histogram->GetNumBuckets(); ++b) {
        const QRect bar = GetBarRect(*histogram, b, box->width(), box->height());
        if (!bar.isEmpty())
            painter->fillRect(bar, b % 2 == 0 ? even : odd);
    }
    const int current = GetHistogramIndex(GridHistogram->currentIndex().row());
    const QRect selected = GetBarRect(*histogram, current, box->width(), box->height());
    if (!selected.isEmpty())
        painter->fillRect(selected, SlotColor(kSlotSelected));
}

void TFormOutputHistogram::on_PaintBoxEntropy_paint(QWidget* widget, QPainter* painter)
{
    const REntropyBox box = EntropyBoxFor(widget->width(), widget->height());
    if (!(box.left < box.right && box.top < box.bottom))
        return;
    const RHistogram* histogram = ActiveHistogram();
    if (!histogram || histogram->GetNumBlocks() < 1) {
        SetPen(painter, kSlotEmpty);
        painter->drawLine(box.left, 6, box.left, box.bottom);
        painter->drawLine(box.left, box.bottom, box.frameRight, box.bottom);
        return;
    }
    R_DrawBar(painter, box.left, 6, box.frameRight, box.bottom + 1, SlotValue(kSlotGraphBack),
              SlotValue(kSlotGraphFore), 0);
    SetPen(painter, kSlotLabels);
    for (int v = 0; v <= 8; v += 2) {
        const int y = int(box.bottom - v * kEntropyScale * (box.bottom - box.top));
        painter->drawText(QRect(QPoint(box.left - 30, y - 10), QPoint(box.left - 4, y + 10)),
                          Qt::AlignRight | Qt::AlignVCenter, QString::asprintf("%.1f", double(v)));
        painter->drawLine(box.left - 2, y, box.left, y);
    }
    const QRect axis(QPoint(box.left, box.bottom + 2), QPoint(box.right, box.bottom + 25));
    const int span = box.right - box.left;
    for (int i = 0; i < 3; ++i) {
        const int x = int(box.left + i * 0.5 * span);
        if (ShowsAddress(i, span)) {
            const Rint64 position = histogram->GetRangeStart() + Rint64(i * 0.5 * histogram->GetRangeSize());
            const int alignment = i == 0 ? Qt::AlignLeft : i == 1 ? Qt::AlignHCenter : Qt::AlignRight;
            painter->drawText(axis, alignment | Qt::AlignTop | Qt::TextSingleLine, AddressText(position));
        }
        painter->drawLine(x, box.bottom, x, box.bottom + 3);
    }

    const Rint64 blocks = histogram->GetNumBlocks();
    const double blockWidth = EntropyBlockWidth(box, *histogram);
    const double scale = (box.bottom - box.top) * kEntropyScale;
    const auto highlighted = [this](Rint64 block) {
        return highlightStart != -1 && block >= highlightStart && block < highlightStart + highlightCount;
    };
    if (highlightStart != -1 && SlotValue(kSlotHighlight) != RColor(-1)) {
        const int x1 = int(BlockX(box, blockWidth, highlightStart));
        const int x2 = int(BlockX(box, blockWidth, highlightStart + highlightCount));
        FillInclusive(painter, x1, box.frameTop + 1, x2 - 1, box.bottom - 1, SlotColor(kSlotHighlight));
    }
    const QColor item = SlotColor(kSlotItem);
    const QColor selected = SlotColor(kSlotSelected);
    if (blocks < 4 * Rint64(span)) {
        // Few blocks: a step line, one level per block.
        for (Rint64 j = 0; j < blocks; ++j) {
            const double y = box.bottom - histogram->GetBlockEntropy(int(j)) * scale;
            const double x1 = BlockX(box, blockWidth, j);
            const double x2 = BlockX(box, blockWidth, j + 1);
            painter->setPen(QPen(highlighted(j) ? selected : item, 1));
            painter->drawLine(QLineF(x1, y, x2, y));
            if (j + 1 < blocks) {
                const double next = box.bottom - histogram->GetBlockEntropy(int(j + 1)) * scale;
                painter->setPen(QPen(item, 1));
                painter->drawLine(QLineF(x2, y, x2, next));
            }
        }
        return;
    }
    // Many blocks: one bar a pixel wide per column, from the smallest to the largest entropy drawn in it.
    int column = int(BlockX(box, blockWidth, 0));
    double smallest = 0.0;
    double largest = 0.0;
    bool any = false;
    for (Rint64 j = 0; j < blocks; ++j) {
        const double value = histogram->GetBlockEntropy(int(j));
        smallest = any ? std::min(smallest, value) : value;
        largest = any ? std::max(largest, value) : value;
        any = true;
        const int next = int(BlockX(box, blockWidth, j + 1));
        if (j + 1 < blocks && next <= column)
            continue;
        const int yTop = int(box.bottom - largest * scale);
        const int yBottom = int(box.bottom - smallest * scale) - (smallest != largest ? 1 : 0);
        FillInclusive(painter, column, yTop, column, std::max(yTop, yBottom), highlighted(j) ? selected : item);
        any = false;
        column = next;
    }
}

// ---- Mouse ----

void TFormOutputHistogram::on_PaintBoxEntropy_hover(QPoint point)
{
    Rint64 start = -1;
    Rint64 count = 0;
    const RHistogram* histogram = ActiveHistogram();
    if (histogram)
        GetHighlightAt(*histogram, point, PaintBoxEntropy->width(), PaintBoxEntropy->height(), &start, &count);
    if (start == highlightStart)
        return;
    highlightStart = start;
    highlightCount = count;
    PaintBoxEntropy->update();
    if (start == -1) {
        fToolTip.clear();
        QToolTip::showText(QPoint(), QString());
        return;
    }
    float smallest = histogram->GetBlockEntropy(int(start));
    float largest = smallest;
    for (Rint64 j = start; j < start + count && j < histogram->GetNumBlocks(); ++j) {
        smallest = std::min(smallest, histogram->GetBlockEntropy(int(j)));
        largest = std::max(largest, histogram->GetBlockEntropy(int(j)));
    }
    QString entropy = QString::number(smallest, 'f', 4);
    if (smallest != largest)
        entropy += QStringLiteral(" - ") + QString::number(largest, 'f', 4);
    const Rint64 address = histogram->GetRangeStart() + start * histogram->GetBlockSizeBytes();
    fToolTip = QStringLiteral("Entropy: ") + entropy + QStringLiteral("\nAddress: ") + AddressText(address) +
               QStringLiteral("\nBlock Size: ") + QString::number(histogram->GetBlockSize()) +
               QStringLiteral("\nBlocks Highlighted: ") + QString::number(count) + QStringLiteral("\nTotal Blocks: ") +
               QString::number(histogram->GetNumBlocks());
    QToolTip::showText(PaintBoxEntropy->mapToGlobal(point) - QPoint(45, 150), fToolTip, nullptr, QRect(), -1);
}

void TFormOutputHistogram::on_PaintBoxEntropy_mousePress(QPoint)
{
    const RHistogram* histogram = ActiveHistogram();
    if (!gEdit || !histogram || highlightStart == -1)
        return;
    const Rint64 start = histogram->GetRangeStart() + highlightStart * histogram->GetBlockSizeBytes();
    const Rint64 size = Rint64(histogram->GetBlockSizeBytes()) * highlightCount;
    gEdit->SetSelection(start, size, 1, -1, -1000000.0, -1000000.0);
    gEdit->SetCursor(start, 0, -1, 2, 0);
}

// ---- Actions and menus ----

void TFormOutputHistogram::on_ActionExportCSV_triggered()
{
    ExportCSV(QStringLiteral("Histogram"), GridHistogram);
}

void TFormOutputHistogram::on_ActionClear_triggered()
{
    if (!gEdit)
        return;
    gEdit->ClearHistogram();
    Refresh();
    R_ShowStatusMessage(QStringLiteral("Cleared histogram."));
}

void TFormOutputHistogram::on_ActionAllowDocking_triggered(bool checked)
{
    SetAllowDocking(checked);
}

void TFormOutputHistogram::CreateContextMenu()
{
    if (contextMenu)
        return;
    contextMenu = new QMenu(this);
    // No column of the histogram has a display format; the submenu holds only the select-by choice.
    displayFormatMenu = RGridPanel::AddGridEntries(contextMenu, GridHistogram, ActionExportCSV, {});
    RGridPanel::AddClosingEntries(contextMenu, ActionClear, ActionAllowDocking);
}

void TFormOutputHistogram::ConfigureContextMenu()
{
    RGridPanel::ConfigureEntries(this, GridHistogram, {}, nullptr, ActionAllowDocking);
}

void TFormOutputHistogram::on_GridHistogram_customContextMenuRequested(const QPoint& point)
{
    CreateContextMenu();
    ConfigureContextMenu();
    GridHistogram->Popup(contextMenu, point);
}

void TFormOutputHistogram::On_Header_customContextMenuRequested(const QPoint& point)
{
    CreateContextMenu();
    ConfigureContextMenu();
    RGridPanel::PopupUnderHeader(GridHistogram, displayFormatMenu, point);
}

// ---- Option block ----

int TFormOutputHistogram::ReadOptions(FILE* file, int version, TFormOutputHistogram* panel)
{
    if (version <= kLastVersionWithoutBlock)
        return 0;
    R_DockReadStatus(file, panel, 0, panel == nullptr);
    int chart = panel ? panel->chartWidth : 200;
    int grid = panel ? panel->gridWidth : 500;
    if (!R_ReadInt(&chart, file))
        return -1;
    if (version >= kFirstVersionWithGridWidth && !R_ReadInt(&grid, file))
        return -1;
    int widths[kColumns] = {100, 100, 100, 100, 100};
    if (panel)
        std::copy(std::begin(panel->columnWidths), std::end(panel->columnWidths), widths);
    int readSorting = panel ? panel->sorting : 0;
    int readSelectBy = panel ? panel->selectBy : 0;
    int readWheel = panel ? panel->wheelSelects : 0;
    if (!RGridPanel::ReadColumnLists(file, kColumns, widths, nullptr) || !R_ReadInt(&readSorting, file) ||
        !RGridPanel::ReadSelectFlags(file, version, &readSelectBy, &readWheel))
        return -1;
    if (!panel)
        return 0;
    panel->chartWidth = chart;
    panel->gridWidth = grid;
    std::copy(std::begin(widths), std::end(widths), panel->columnWidths);
    panel->sorting = readSorting;
    panel->selectBy = readSelectBy;
    panel->wheelSelects = readWheel;
    return 0;
}

int TFormOutputHistogram::WriteOptions(FILE* file, int, TFormOutputHistogram* panel)
{
    static const int kDefaultWidths[kColumns] = {100, 100, 100, 100, 100};
    if (panel) {
        R_SaveHeaderWidths(panel->GridHistogram->horizontalHeader(), panel->columnWidths, kColumns);
        R_SaveTableSorting(panel->GridHistogram, &panel->sorting);
    }
    R_DockWriteStatus(file, panel, 0);
    const int* widths = panel ? panel->columnWidths : kDefaultWidths;
    const bool ok =
        R_WriteInt(panel ? panel->chartWidth : 200, file) && R_WriteInt(panel ? panel->gridWidth : 500, file) &&
        RGridPanel::WriteColumnLists(file, kColumns, widths, nullptr) && R_WriteInt(panel ? panel->sorting : 0, file) &&
        RGridPanel::WriteSelectFlags(file, panel ? panel->selectBy : 0, panel ? panel->wheelSelects : 0);
    return ok ? 0 : -1;
}
