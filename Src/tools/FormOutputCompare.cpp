#include "FormOutputCompare.h"

#include "FormEdit.h"
#include "RCompare.h"
#include "RCompareHost.h"
#include "RCompareItemDelegate.h"
#include "RCompareTableModel.h"
#include "RConfig.h"
#include "REditZyq.h"
#include "RFile.h"
#include "RFileFactory.h"
#include "RGridPanel.h"
#include "RMessages.h"
#include "RSettings.h"
#include "RSettingsStream.h"
#include "RTheme.h"
#include "RUtilDraw.h"
#include "RUtilInterface.h"
#include "RUtilNumber.h"
#include "RWindowPlacement.h"

#include <QHeaderView>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <array>
#include <iterator>
#include <memory>

TFormOutputCompare* FormOutputCompare = nullptr;

namespace {

// Files up to this version hold no block for the panel.
constexpr int kLastVersionWithoutBlock = 8008;
constexpr int kColumns = 5;
constexpr int kDefaultSort = 1;

// The four address and size columns, each shown in hex or decimal.
std::array<RFormatColumnActions, 4> FormatColumns(const TFormOutputCompare* panel)
{
    return {{{"&Address A Column", panel->ActionAddressAHex, panel->ActionAddressADecimal},
             {"&Size A Column", panel->ActionSizeAHex, panel->ActionSizeADecimal},
             {"Address &B Column", panel->ActionAddressBHex, panel->ActionAddressBDecimal},
             {"Si&ze B Column", panel->ActionSizeBHex, panel->ActionSizeBDecimal}}};
}

// Theme slots of the overview bar.
enum : int
{
    kGraphLine = 97,
    kGraphFill = 98,
    kLabels = 106,
    kEmptyBorder = 107,
    kEmptyFill = 108,
    kDifference = 112,
    kOnlyIn = 113,
    kSelected = 114,
    kDockText = 73
};
// The undo names of a merge that copied bytes and of one that only deleted.
constexpr int kUndoMergeCopy = 53;
constexpr int kUndoMergeDelete = 54;

int KindSlot(int kind)
{
    return kind == RCompareRecord::kMatch ? kGraphFill : kind == RCompareRecord::kDifference ? kDifference : kOnlyIn;
}

RColor ThemeColor(int slot)
{
    return gTheme ? gTheme->GetColor(slot) : RColor(0);
}

QColor ThemeQColor(int slot)
{
    return gTheme ? gTheme->GetQColor(slot) : QColor(Qt::gray);
}

// The comparison's sort mode behind a column: none for the address columns (record order).
int SortModeOfColumn(int column)
{
    return column == 0   ? RCompare::kSortByKind
           : column == 2 ? RCompare::kSortBySizeA
           : column == 4 ? RCompare::kSortBySizeB
                         : 0;
}

const char* const kKindNames[4] = {"Match", "Difference", "Only in A", "Only in B"};

} // namespace

TFormOutputCompare::TFormOutputCompare(QWidget* parent) : RResultPanel(parent)
{
    setupUi(this);
    GridCompare->AttachOptions(&selectBy, &wheelSelects);
    fModel = new RCompareTableModel(this);
    GridCompare->setModel(fModel);
    GridCompare->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridCompare->setItemDelegate(new RCompareItemDelegate(GridCompare, this));
    GridCompare->setContextMenuPolicy(Qt::CustomContextMenu);
    QHeaderView* header = GridCompare->horizontalHeader();
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    header->setSortIndicator(-1, Qt::AscendingOrder);
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    PaintBoxCompareTitle->setMinimumHeight(fontMetrics().height() + 2);

    connect(GridCompare->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TFormOutputCompare::On_GridCompare_currentChanged);
    connect(GridCompare, &QAbstractItemView::activated, this, &TFormOutputCompare::On_GridCompare_activated);
    connect(header, &QHeaderView::sortIndicatorChanged, this, &TFormOutputCompare::On_GridCompare_Refresh);
    connect(GridCompare, &QWidget::customContextMenuRequested, this,
            &TFormOutputCompare::on_GridCompare_customContextMenuRequested);
    connect(header, &QWidget::customContextMenuRequested, this,
            &TFormOutputCompare::On_Header_customContextMenuRequested);
    connect(PaintBoxCompare, &RPaintBox::paint, this, &TFormOutputCompare::on_PaintBoxCompare_paint);
    connect(PaintBoxCompareTitle, &RPaintBox::paint, this, &TFormOutputCompare::on_PaintBoxCompareTitle_paint);
    connect(SplitterCompare, &QSplitter::splitterMoved, this, &TFormOutputCompare::on_SplitterCompare_splitterMoved);
    connect(ActionExportCSV, &QAction::triggered, this, &TFormOutputCompare::on_ActionExportCSV_triggered);
    connect(ActionClear, &QAction::triggered, this, &TFormOutputCompare::on_ActionClear_triggered);
    connect(ActionAllowDocking, &QAction::triggered, this, &TFormOutputCompare::on_ActionAllowDocking_triggered);
    const std::pair<QAction*, std::pair<int, int>> formats[] = {
        {ActionAddressAHex, {1, 2}},  {ActionAddressADecimal, {1, 1}}, {ActionSizeAHex, {2, 2}},
        {ActionSizeADecimal, {2, 1}}, {ActionAddressBHex, {3, 2}},     {ActionAddressBDecimal, {3, 1}},
        {ActionSizeBHex, {4, 2}},     {ActionSizeBDecimal, {4, 1}}};
    for (const auto& [action, choice] : formats) {
        const auto [column, format] = choice;
        connect(action, &QAction::triggered, this, [this, column, format] { SetColumnFormat(column, format); });
    }
}

TFormOutputCompare::~TFormOutputCompare()
{
    if (FormOutputCompare == this)
        FormOutputCompare = nullptr;
}

void TFormOutputCompare::SetCompareActions(QAction* next, QAction* previous, QAction* mergeLeft, QAction* mergeRight)
{
    QToolButton* buttons[4] = {ButtonNext, ButtonPrevious, ButtonMergeLeft, ButtonMergeRight};
    QAction* actions[4] = {next, previous, mergeLeft, mergeRight};
    for (int i = 0; i < 4; ++i) {
        fCompareActions[i] = actions[i];
        if (!actions[i])
            continue;
        buttons[i]->setDefaultAction(actions[i]);
        GridCompare->addAction(actions[i]);
    }
}

void TFormOutputCompare::Initialize()
{
    R_ApplyHeaderWidths(GridCompare->horizontalHeader(), columnWidths, width(), kColumns);
    R_ApplySplitterWidths(SplitterCompare, std::array<int, 2>{splitterWidth, -1}.data(), SplitterCompare->width(), 2);
    R_ApplyTableSorting(GridCompare, sortState);
    ApplyFonts();
    ApplyColors();
}

void TFormOutputCompare::ApplyFonts()
{
    if (gConfig && font() != gConfig->fOutputFont)
        setFont(gConfig->fOutputFont);
    GridCompare->UpdateRowHeight();
    PaintBoxCompareTitle->setMinimumHeight(fontMetrics().height() + 2);
}

void TFormOutputCompare::ApplyColors()
{
    QPalette palette = LabelCompareCount->palette();
    palette.setColor(QPalette::WindowText, ThemeQColor(kLabels));
    LabelCompareCount->setPalette(palette);
    PaintBoxCompare->update();
    PaintBoxCompareTitle->update();
}

RCompare* TFormOutputCompare::ActiveCompare()
{
    // The factory makes every document's comparison from the engine of this layer.
    return gEdit ? dynamic_cast<RCompare*>(gEdit->GetCompare()) : nullptr;
}

void TFormOutputCompare::Refresh()
{
    fModel->Reset();
    PaintBoxCompare->update();
    PaintBoxCompareTitle->update();
    const RCompare* compare = ActiveCompare();
    const int count = compare ? compare->GetNumRecords() : 0;
    LabelCompareCount->setText(count > 0 ? QString::number(count) : QString());
}

void TFormOutputCompare::FocusGrid()
{
    GridCompare->FocusGrid();
}

int TFormOutputCompare::GetRowCount() const
{
    const RCompare* compare = ActiveCompare();
    const int count = compare ? compare->GetNumRecords() : 0;
    return count > 0 ? count : 1;
}

int TFormOutputCompare::GetCompareIndex(int index, int inverse) const
{
    RCompare* compare = ActiveCompare();
    const int count = compare ? compare->GetNumRecords() : 0;
    if (index < 0 || index >= count)
        return -1;
    const QHeaderView* header = GridCompare->horizontalHeader();
    const int mode = SortModeOfColumn(header->sortIndicatorSection());
    const bool descending = header->sortIndicatorSection() >= 0 && header->sortIndicatorOrder() == Qt::DescendingOrder;
    if (!inverse) {
        const int position = descending ? count - 1 - index : index;
        return mode ? compare->GetSortedRow(mode, position, 0) : position;
    }
    const int position = mode ? compare->GetSortedRow(mode, index, 1) : index;
    return descending ? count - 1 - position : position;
}

int TFormOutputCompare::GetRowKind(int row) const
{
    const RCompare* compare = ActiveCompare();
    const int record = GetCompareIndex(row, 0);
    return record < 0 ? -1 : compare->GetRecord(record)->kind;
}

QString TFormOutputCompare::GetCompareCell(int column, int row) const
{
    const RCompare* compare = ActiveCompare();
    const int record = GetCompareIndex(row, 0);
    if (record < 0)
        return QString();
    const RCompareRecord& r = *compare->GetRecord(record);
    if (column == 0)
        return QString::fromLatin1(kKindNames[std::clamp(r.kind, 0, 3)]);
    const int side = column <= 2 ? 0 : 1;
    if ((side == 0 && r.kind == RCompareRecord::kOnlyInB) || (side == 1 && r.kind == RCompareRecord::kOnlyInA))
        return QString();
    Rint64 value = r.Size(side);
    if (column == 1 || column == 3) {
        const TFormEdit* document = compare->GetDocument(side);
        value = document ? document->LocalToVirtualAddress(r.Start(side)) : r.Start(side);
    }
    return columnFormats[column] == 1 ? R_IntToString(value, 1)
                                      : R_IntToString(value, 2, 1, gSettings ? gSettings->hexDisplayFormat : 0);
}

void TFormOutputCompare::SelectRecordInDocuments(int record)
{
    RCompare* compare = ActiveCompare();
    if (!compare || record < 0 || record >= compare->GetNumRecords() || fReentry)
        return;
    fReentry = true;
    RCompareHost* host = R_GetCompareHost();
    const int synchronize = host ? host->GetSynchronize() : 0;
    if (host && synchronize)
        host->SetSynchronizeQuietly(0);
    const RCompareRecord r = *compare->GetRecord(record);
    for (int side = 0; side < 2; ++side)
        if (TFormEdit* document = compare->GetDocument(side)) {
            document->SetSelection(r.Start(side), r.Size(side), 0, 0, REditZyq::kNoX, REditZyq::kNoX);
            document->SetCursor(r.Start(side), 0, -1, REditZyq::kScrollCentred, -1);
        }
    if (host && synchronize)
        host->SetSynchronizeQuietly(synchronize);
    fReentry = false;
}

void TFormOutputCompare::On_GridCompare_currentChanged(const QModelIndex& current, const QModelIndex&)
{
    if (current.isValid())
        SelectRecordInDocuments(GetCompareIndex(current.row(), 0));
    PaintBoxCompare->update();
}

void TFormOutputCompare::On_GridCompare_activated(const QModelIndex& index)
{
    RCompare* compare = ActiveCompare();
    if (!compare || !index.isValid())
        return;
    TFormEdit* document = compare->GetDocument(index.column() <= 2 ? 0 : 1);
    if (RCompareHost* host = R_GetCompareHost(); host && document)
        host->SelectDocument(document);
}

void TFormOutputCompare::On_GridCompare_Refresh()
{
    Refresh();
}

void TFormOutputCompare::SetCurrentRow(int row, bool focus)
{
    const QModelIndex current = GridCompare->currentIndex();
    const QModelIndex index = fModel->index(row, current.isValid() ? current.column() : 0);
    if (focus)
        GridCompare->setFocus();
    GridCompare->setCurrentIndex(index);
    GridCompare->scrollTo(index);
}

void TFormOutputCompare::NextDifference(int direction)
{
    RCompare* compare = ActiveCompare();
    const int count = compare ? compare->GetNumRecords() : 0;
    if (count == 0)
        return;
    const QModelIndex current = GridCompare->currentIndex();
    int row = current.isValid() ? current.row() + direction : direction > 0 ? 0 : count - 1;
    for (; row >= 0 && row < count; row += direction) {
        const int record = GetCompareIndex(row, 0);
        if (record >= 0 && compare->GetRecord(record)->kind != RCompareRecord::kMatch) {
            SetCurrentRow(row, true);
            R_ShowStatusMessage(direction > 0 ? QStringLiteral("Selected next difference.")
                                              : QStringLiteral("Selected previous difference."));
            return;
        }
    }
    R_ShowStatusMessage(QStringLiteral("No more differences found."));
}

void TFormOutputCompare::MergeDifference(int side)
{
    RCompare* compare = ActiveCompare();
    if (!compare)
        return;
    TFormEdit* documents[2] = {compare->GetDocument(0), compare->GetDocument(1)};
    if (!documents[0] || !documents[1]) {
        R_ShowStatusWarning(QStringLiteral("Could not apply edit since one file was closed."));
        return;
    }
    const QModelIndex current = GridCompare->currentIndex();
    const int record = current.isValid() ? GetCompareIndex(current.row(), 0) : -1;
    if (record < 0)
        return;
    const RCompareRecord r = *compare->GetRecord(record);
    if (r.kind == RCompareRecord::kMatch) {
        R_ShowStatusMessage(QStringLiteral("No edit was applied since a match was selected."));
        return;
    }
    const int source = 1 - side;
    const Rint64 destinationStart = r.Start(side);
    const Rint64 destinationSize = r.Size(side);
    const Rint64 sourceStart = r.Start(source);
    const Rint64 sourceSize = r.Size(source);
    if (destinationSize <= 0 && sourceSize <= 0)
        return;
    RFile* destination = documents[side]->GetFile();
    RFile* from = documents[source]->GetFile();
    if (!destination || !from || destination->CheckReadOnly(0))
        return;
    if (destinationSize != sourceSize && !destination->CheckCanInsertBytes(0))
        return;

    // The scratch file goes to the destination, which keeps it as long as its blocks refer to it.
    std::unique_ptr<RFile> scratch(RFileFactory::NewFile(RFile::kTemporary, RFile::kDiskFile));
    if (sourceSize > 0 && from->CopyToFile(sourceStart, sourceSize, scratch.get(), 1) != sourceSize)
        return;
    const int undoType = sourceSize > 0 ? kUndoMergeCopy : kUndoMergeDelete;
    // A refused edit leaves the bytes as they were; the record must then stay what it is.
    if (destination->InsertTempFile(scratch.release(), destinationStart, destinationSize, undoType) != 0)
        return;
    R_ShowStatusMessage(sourceSize > 0 ? RFile::OpMessage("Merged", sourceSize, -1)
                                       : RFile::OpMessage("Deleted", destinationSize, -1));

    documents[side]->SetSelection(destinationStart, sourceSize, 0, 0, REditZyq::kNoX, REditZyq::kNoX);
    documents[side]->SetCursor(destinationStart, 0, -1, REditZyq::kScrollCentred, -1);
    if (sourceSize > 0)
        compare->MarkMatch(destinationStart, sourceSize, side);
    for (TFormEdit* document : documents)
        emit document->onInvalidateAll(1);
    Refresh();
    if (RCompareHost* host = R_GetCompareHost())
        host->UpdateClearActions();
    UpdateComparePosition(destinationStart);
}

void TFormOutputCompare::UpdateComparePosition(Rint64 position)
{
    RCompare* compare = ActiveCompare();
    if (fReentry || !compare || compare->GetNumRecords() == 0)
        return;
    const int side = compare->GetDocument(0) == gEdit ? 0 : compare->GetDocument(1) == gEdit ? 1 : -1;
    if (side < 0)
        return;
    const int record = compare->FindRange(position, side, 0);
    const int row = record < 0 ? -1 : GetCompareIndex(record, 1);
    if (row < 0 || row == GridCompare->currentIndex().row())
        return;
    fReentry = true;
    SetCurrentRow(row, false);
    fReentry = false;
}

void TFormOutputCompare::UpdateComparePositionIfVisible(Rint64 position)
{
    if (isVisible() && !visibleRegion().isEmpty())
        UpdateComparePosition(position);
}

void TFormOutputCompare::SaveCompareScrollState()
{
    RCompare* compare = ActiveCompare();
    if (!compare)
        return;
    const QModelIndex current = GridCompare->currentIndex();
    compare->viewState.scrollH = GridCompare->horizontalScrollBar()->value();
    compare->viewState.scrollV = GridCompare->verticalScrollBar()->value();
    compare->viewState.row = current.isValid() ? current.row() : -1;
    compare->viewState.column = current.isValid() ? current.column() : -1;
}

void TFormOutputCompare::RestoreCompareScrollState()
{
    RCompare* compare = ActiveCompare();
    if (!compare)
        return;
    const RCompare::ViewState state = compare->viewState;
    if (state.row >= 0 && state.column >= 0 && state.row < GetRowCount()) {
        fReentry = true;
        GridCompare->setCurrentIndex(fModel->index(state.row, state.column));
        fReentry = false;
    }
    GridCompare->horizontalScrollBar()->setValue(state.scrollH);
    GridCompare->verticalScrollBar()->setValue(state.scrollV);
}

// ---- Painting ----

namespace {

// Fills a section of a bar in its colour with a graph line under its bottom edge.
void DrawCompareSection(QPainter* painter, int left, int top, int right, int bottom, int slot)
{
    if (bottom < top)
        return;
    painter->fillRect(QRect(QPoint(left, top), QPoint(right, bottom)), ThemeQColor(slot));
    painter->setPen(ThemeQColor(kGraphLine));
    painter->drawLine(left, bottom, right, bottom);
}

} // namespace

void TFormOutputCompare::on_PaintBoxCompare_paint(QWidget* box, QPainter* painter)
{
    const int w = box->width() - 1;
    const int H = box->height() - 1;
    const int m = (w + 1) / 2;
    const bool wide = m > 11 && m + 7 < w - 2;
    if (wide && H < 8)
        return;
    const RCompare* compare = ActiveCompare();
    if (!wide || !compare || compare->GetNumRecords() == 0) {
        const int bottom = H - 1;
        R_DrawBar(painter, 4, 4, m - 5, bottom, ThemeColor(kEmptyFill), ThemeColor(kEmptyBorder), 0);
        R_DrawBar(painter, m + 6, 4, w - 1, bottom, ThemeColor(kEmptyFill), ThemeColor(kEmptyBorder), 0);
        return;
    }
    const Rint64 h = H - 7;
    const Rint64 sizes[2] = {compare->GetCompareSize(0), compare->GetCompareSize(1)};
    const Rint64 longer = std::max<Rint64>(std::max(sizes[0], sizes[1]), 1);
    const int heights[2] = {int(h * sizes[0] / longer), int(h * sizes[1] / longer)};
    const int lefts[2] = {4, m + 6};
    const int rights[2] = {m - 5, w - 1};
    for (int side = 0; side < 2; ++side)
        R_DrawBar(painter, lefts[side], 4, rights[side], 4 + heights[side], ThemeColor(kGraphFill),
                  ThemeColor(kGraphLine), 0);

    // A position of a side as a y of its bar.
    auto scaled = [&](int side, Rint64 offset) {
        return sizes[side] > 0 ? 4 + int(Rint64(heights[side]) * offset / sizes[side]) : 4;
    };
    auto endOf = [&](const RCompareRecord& r, int side) {
        return r.Start(side) + r.Size(side) - compare->GetCompareStart(side);
    };
    const std::vector<RCompareRecord>& records = compare->GetRecords();
    const int sectionLefts[2] = {5, m + 7};
    const int sectionRights[2] = {m - 6, w - 2};
    for (int side = 0; side < 2; ++side) {
        if (heights[side] <= 0)
            continue;
        const int skipped = side == 0 ? RCompareRecord::kOnlyInB : RCompareRecord::kOnlyInA;
        int previous = 4;
        auto at = records.begin();
        // One section per pixel row at most: the first record whose end reaches past the previous section is
        // found by its end, so a million records paint like a thousand.
        while (at != records.end()) {
            const Rint64 least = ((Rint64(previous) - 3) * sizes[side] + heights[side] - 1) / heights[side];
            at = std::partition_point(at, records.end(),
                                      [&](const RCompareRecord& r) { return endOf(r, side) < least; });
            while (at != records.end() && at->kind == skipped)
                ++at;
            if (at == records.end())
                break;
            const int end = scaled(side, endOf(*at, side));
            if (end > previous) {
                DrawCompareSection(painter, sectionLefts[side], previous + 1, sectionRights[side], end,
                                   KindSlot(at->kind));
                previous = end;
                if (side == 0 && (at->kind == RCompareRecord::kMatch || at->kind == RCompareRecord::kDifference)) {
                    painter->setPen(ThemeQColor(kGraphLine));
                    painter->drawLine(m - 5, scaled(0, at->startA + at->sizeA / 2 - compare->GetCompareStart(0)), m + 5,
                                      scaled(1, at->startB + at->sizeB / 2 - compare->GetCompareStart(1)));
                }
            }
            ++at;
        }
    }
    const QModelIndex current = GridCompare->currentIndex();
    const int record = current.isValid() ? GetCompareIndex(current.row(), 0) : -1;
    if (record >= 0) {
        const RCompareRecord& r = records[size_t(record)];
        for (int side = 0; side < 2; ++side) {
            if (r.kind == (side == 0 ? RCompareRecord::kOnlyInB : RCompareRecord::kOnlyInA))
                continue;
            const int top = scaled(side, r.Start(side) - compare->GetCompareStart(side));
            const int bottom =
                std::max(scaled(side, r.Start(side) + r.Size(side) - compare->GetCompareStart(side)), top + 1);
            R_DrawBar(painter, lefts[side], top, rights[side], bottom, ThemeColor(KindSlot(r.kind)),
                      ThemeColor(kSelected), 0);
        }
    }
}

void TFormOutputCompare::on_PaintBoxCompareTitle_paint(QWidget* box, QPainter* painter)
{
    const RCompare* compare = ActiveCompare();
    if (!compare)
        return;
    const int width = box->width();
    const int m = width / 2;
    const QFontMetrics metrics(font());
    painter->setPen(ThemeQColor(kDockText));
    const QRect full(0, 0, width, box->height());
    painter->drawText(full, Qt::AlignCenter, QStringLiteral("vs."));
    const int room = std::max(m - 10, 0);
    painter->drawText(QRect(0, 0, room, box->height()), Qt::AlignCenter,
                      R_ShortenFilename(compare->GetFileName(0), font(), room));
    painter->drawText(QRect(m + 10, 0, std::max(width - m - 10, 0), box->height()), Qt::AlignCenter,
                      R_ShortenFilename(compare->GetFileName(1), font(), room));
}

void TFormOutputCompare::on_SplitterCompare_splitterMoved(int, int)
{
    const QList<int> sizes = SplitterCompare->sizes();
    if (!sizes.isEmpty())
        splitterWidth = sizes.front();
}

void TFormOutputCompare::SetColumnFormat(int column, int format)
{
    if (column <= 0 || column >= kColumns)
        return;
    columnFormats[column] = format;
    Refresh();
}

void TFormOutputCompare::on_ActionExportCSV_triggered()
{
    ExportCSV(QStringLiteral("Compare"), GridCompare);
}

void TFormOutputCompare::on_ActionClear_triggered()
{
    if (!gEdit)
        return;
    gEdit->ClearCompareRanges();
    emit gEdit->onInvalidateAll(1);
    Refresh();
    if (RCompareHost* host = R_GetCompareHost())
        host->UpdateClearActions();
    R_ShowStatusMessage(QStringLiteral("Cleared compare."));
}

void TFormOutputCompare::on_ActionAllowDocking_triggered(bool checked)
{
    SetAllowDocking(checked);
}

// ---- Menus ----

void TFormOutputCompare::CreateContextMenu()
{
    if (contextMenu)
        return;
    contextMenu = new QMenu(this);
    for (QAction* action : fCompareActions)
        if (action)
            contextMenu->addAction(action);
    contextMenu->addSeparator();
    displayFormatMenu = RGridPanel::AddGridEntries(contextMenu, GridCompare, ActionExportCSV, FormatColumns(this));
    RGridPanel::AddClosingEntries(contextMenu, ActionClear, ActionAllowDocking);
}

void TFormOutputCompare::ConfigureContextMenu()
{
    // The result column has no format.
    RGridPanel::ConfigureEntries(this, GridCompare, FormatColumns(this), columnFormats + 1, ActionAllowDocking);
}

void TFormOutputCompare::on_GridCompare_customContextMenuRequested(const QPoint& point)
{
    CreateContextMenu();
    ConfigureContextMenu();
    GridCompare->Popup(contextMenu, point);
}

void TFormOutputCompare::On_Header_customContextMenuRequested(const QPoint& point)
{
    CreateContextMenu();
    ConfigureContextMenu();
    RGridPanel::PopupUnderHeader(GridCompare, displayFormatMenu, point);
}

// ---- Option block ----

int TFormOutputCompare::ReadOptions(FILE* file, int version, TFormOutputCompare* panel)
{
    if (version <= kLastVersionWithoutBlock)
        return 0;
    R_DockReadStatus(file, panel, 0, panel == nullptr);
    int splitter = 100;
    int widths[kColumns] = {100, 100, 100, 100, 100};
    int formats[kColumns] = {-1, 2, 2, 2, 2};
    if (panel) {
        std::copy(std::begin(panel->columnWidths), std::end(panel->columnWidths), widths);
        std::copy(std::begin(panel->columnFormats), std::end(panel->columnFormats), formats);
    }
    int sort = kDefaultSort;
    int readSelectBy = panel ? panel->selectBy : 0;
    int readWheel = panel ? panel->wheelSelects : 0;
    // The writer writes five columns.
    if (!R_ReadInt(&splitter, file) || !RGridPanel::ReadColumnLists(file, kColumns, widths, formats) ||
        !R_ReadInt(&sort, file) || !RGridPanel::ReadSelectFlags(file, version, &readSelectBy, &readWheel))
        return -1;
    if (!panel)
        return 0;
    panel->splitterWidth = splitter;
    std::copy(std::begin(widths), std::end(widths), panel->columnWidths);
    panel->columnFormats[0] = -1;
    for (int i = 1; i < kColumns; ++i)
        panel->columnFormats[i] = formats[i] == 1 ? 1 : 2;
    panel->sortState = sort;
    panel->selectBy = readSelectBy;
    panel->wheelSelects = readWheel;
    return 0;
}

int TFormOutputCompare::WriteOptions(FILE* file, int, TFormOutputCompare* panel)
{
    static const int kDefaultWidths[kColumns] = {100, 100, 100, 100, 100};
    static const int kDefaultFormats[kColumns] = {-1, 2, 2, 2, 2};
    if (panel) {
        R_SaveHeaderWidths(panel->GridCompare->horizontalHeader(), panel->columnWidths, kColumns);
        R_SaveTableSorting(panel->GridCompare, &panel->sortState);
    }
    R_DockWriteStatus(file, panel, 0);
    const int* widths = panel ? panel->columnWidths : kDefaultWidths;
    const int* formats = panel ? panel->columnFormats : kDefaultFormats;
    const bool ok = R_WriteInt(panel ? panel->splitterWidth : 100, file) &&
                    RGridPanel::WriteColumnLists(file, kColumns, widths, formats) &&
                    R_WriteInt(panel ? panel->sortState : kDefaultSort, file) &&
                    RGridPanel::WriteSelectFlags(file, panel ? panel->selectBy : 0, panel ? panel->wheelSelects : 0);
    return ok ? 0 : -1;
}
