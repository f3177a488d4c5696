#include "FormOutputFind.h"

#include "FormEdit.h"
#include "FormOutputFindInFiles.h"
#include "RColor.h"
#include "RConfig.h"
#include "REditZyq.h"
#include "RFile.h"
#include "RFindItemDelegate.h"
#include "RFindPanelHost.h"
#include "RFindRanges.h"
#include "RFindRecord.h"
#include "RFindTableModel.h"
#include "RMessages.h"
#include "RSettings.h"
#include "RSettingsStream.h"
#include "RTheme.h"
#include "RUtilDraw.h"
#include "RUtilNumber.h"
#include "RWindowPlacement.h"

#include <QHeaderView>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <utility>

TFormOutputFind* FormOutputFind = nullptr;

namespace {

// Files up to this version hold no block for the panel; the select-by mode and the wheel flag came later.
constexpr int kLastVersionWithoutBlock = 8003;
constexpr int kLastVersionWithoutSelectBy = 14005;
constexpr int kLastVersionWithoutWheel = 15023;
// A block naming more columns than this is damaged: its widths would run into the next block.
constexpr int kMaxStoredColumns = 16;
constexpr int kColumns = 3;
// The arrow's area at a row's left edge, in viewport pixels.
constexpr int kArrowWidth = 11;

const int kDefaultFormatsFind[3] = {2, 2, -1};
const int kDefaultFormatsFindInFiles[4] = {2, 2, 2, -1};

QString AddressText(Rint64 value, int type)
{
    if (RFindPanelHost* host = R_GetFindPanelHost())
        return host->StatusValueToString(value, type);
    return type == 1 ? R_IntToString(value, 1)
                     : R_IntToString(value, 2, 1, gSettings ? gSettings->hexDisplayFormat : 0);
}

} // namespace

TFormOutputFind::TFormOutputFind(QWidget* parent) : RResultPanel(parent)
{
    setupUi(this);
    FormOutputFind = this;
    R_InitShadowColors(R_MakeRColor(palette().color(QPalette::Window)));
    GridFind->AttachOptions(&fSelectBy, &fWheelSelects);
    fModel = new RFindTableModel(this);
    GridFind->setModel(fModel);
    GridFind->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridFind->setContextMenuPolicy(Qt::CustomContextMenu);
    GridFind->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    fDelegate = new RFindItemDelegate(GridFind, 1);
    GridFind->setItemDelegate(fDelegate);
    // The cells draw the lines themselves; the theme turns them on when it has a grid colour.
    GridFind->fNoGrid = 1;
    GridFind->SetShowGrid(0);
    GridFind->fMouseDownSignals = 1;
    GridFind->fToggleOpenKeys = 1;
    GridFind->setAutoFillBackground(true);

    connect(GridFind, &QWidget::customContextMenuRequested, this,
            &TFormOutputFind::on_GridFind_customContextMenuRequested);
    connect(GridFind->horizontalHeader(), &QWidget::customContextMenuRequested, this,
            &TFormOutputFind::On_Header_customContextMenuRequested);
    connect(GridFind, &RTableView::OnMouseDown, this, &TFormOutputFind::on_GridFind_OnMouseDown);
    connect(GridFind, &RTableView::OnToggleOpen, this, &TFormOutputFind::on_GridFind_OnToggleOpen);
    connect(GridFind, &RTableView::OnFocusIn, this, &TFormOutputFind::On_GridFind_focusIn);
    connect(GridFind, &QAbstractItemView::activated, this, &TFormOutputFind::On_GridFind_activated);
    connect(GridFind->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TFormOutputFind::On_GridFind_currentChanged);
    connect(SplitterFind, &QSplitter::splitterMoved, this, &TFormOutputFind::on_SplitterFind_splitterMoved);
    connect(PaintBoxFind, &RPaintBox::paint, this, &TFormOutputFind::on_PaintBoxFind_paint);

    connect(ActionClear, &QAction::triggered, this, &TFormOutputFind::on_ActionClear_triggered);
    connect(ActionExportCSV, &QAction::triggered, this, &TFormOutputFind::on_ActionExportCSV_triggered);
    connect(ActionImport, &QAction::triggered, this, &TFormOutputFind::on_ActionImport_triggered);
    connect(ActionAllowDocking, &QAction::triggered, this, &TFormOutputFind::on_ActionAllowDocking_triggered);
    connect(ActionExpandAll, &QAction::triggered, this, &TFormOutputFind::on_ActionExpandAll_triggered);
    connect(ActionShrinkAll, &QAction::triggered, this, &TFormOutputFind::on_ActionShrinkAll_triggered);
    connect(ActionDisplayFormatSizeHex, &QAction::triggered, this,
            &TFormOutputFind::on_ActionDisplayFormatSizeHex_triggered);
    connect(ActionDisplayFormatSizeDecimal, &QAction::triggered, this,
            &TFormOutputFind::on_ActionDisplayFormatSizeDecimal_triggered);
    connect(ActionShowSizeColumn, &QAction::triggered, this, &TFormOutputFind::on_ActionShowSizeColumn_triggered);
    QAction* const addressActions[] = {
        ActionDisplayAddressHex,           ActionDisplayAddressDecimal,    ActionDisplayAddressBoth,
        ActionDisplayAddressOctal,         ActionDisplayAddressLineNumber, ActionDisplayAddressSectorHex,
        ActionDisplayAddressSectorDecimal, ActionDisplayAddressShortHex,   ActionDisplayAddressShortDecimal};
    for (int i = 0; i < 9; ++i) {
        const int type = RFindPanels::kAddressTypes[i];
        connect(addressActions[i], &QAction::triggered, this, [this, type] { SetAddressType(type); });
    }
    connect(ActionDeleteLinesWithMatches, &QAction::triggered, this,
            &TFormOutputFind::on_ActionDeleteLinesWithMatches_triggered);
    connect(ActionDeleteLinesWithoutMatches, &QAction::triggered, this,
            &TFormOutputFind::on_ActionDeleteLinesWithoutMatches_triggered);
    connect(ActionBookmarkAllMatches, &QAction::triggered, this,
            &TFormOutputFind::on_ActionBookmarkAllMatches_triggered);
}

TFormOutputFind::~TFormOutputFind()
{
    if (FormOutputFind == this)
        FormOutputFind = nullptr;
}

void TFormOutputFind::Initialize()
{
    R_ApplyHeaderWidths(GridFind->horizontalHeader(), fColumnWidths, width(), kColumns);
    const int sizes[2] = {fSplitterWidth, -1};
    R_ApplySplitterWidths(SplitterFind, sizes, width(), 2);
    GridFind->setColumnHidden(1, !fShowSizeColumn);
    ApplyFonts();
}

void TFormOutputFind::ApplyFonts()
{
    if (gConfig && font() != gConfig->fOutputFont) {
        setFont(gConfig->fOutputFont);
        GridFind->UpdateRowHeight();
    }
}

void TFormOutputFind::ApplyColors()
{
    if (!gTheme)
        return;
    QPalette palette = LabelFind->palette();
    const QColor labels = gTheme->GetQColor(106);
    if (labels.isValid())
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            palette.setColor(group, QPalette::WindowText, labels);
    LabelFind->setPalette(palette);
    GridFind->SetShowGrid(gTheme->GetColor(141) != -1);
}

// ---- Results and rows ----

RFindRanges* TFormOutputFind::GetFindRanges() const
{
    return gEdit ? gEdit->GetFindRanges() : nullptr;
}

RFindRecord* TFormOutputFind::GetCurrentFindRecord() const
{
    RFindRanges* ranges = GetFindRanges();
    const QModelIndex current = GridFind->currentIndex();
    if (!ranges || !current.isValid())
        return nullptr;
    return ranges->GetFindViewRecord(current.row());
}

int TFormOutputFind::GetAddressType() const
{
    return !gEdit || gEdit->HasHexInterface() ? fAddressTypeHex : fAddressTypeText;
}

void TFormOutputFind::RefreshGrid()
{
    const QModelIndex remembered = GridFind->currentIndex();
    fModel->Reset();
    if (remembered.isValid()) {
        ++fUpdating;
        GridFind->setCurrentIndex(fModel->index(remembered.row(), remembered.column()));
        --fUpdating;
    }
    PaintBoxFind->update();
    RFindRanges* ranges = GetFindRanges();
    if (!ranges) {
        LabelFind->setText(QString());
        return;
    }
    QString count = QString::number(ranges->GetTotalFindResults());
    if (ranges->GetTooManyFound())
        count += QLatin1Char('+');
    LabelFind->setText(count);
}

void TFormOutputFind::Refresh()
{
    // A delete-lines walk refreshes once at its end; a refresh per deletion would cost more than the deletion.
    if (fDeferRefresh)
        return;
    RefreshGrid();
    RFindRanges* ranges = GetFindRanges();
    if (RFindPanelHost* host = R_GetFindPanelHost())
        host->RenameDockWidget(parentWidget(), ranges && ranges->fReplaceResults ? QStringLiteral("Replace Results")
                                                                                 : QStringLiteral("Find Results"));
}

void TFormOutputFind::FocusGrid()
{
    GridFind->FocusGrid();
}

void TFormOutputFind::On_GridFind_currentChanged(const QModelIndex& current, const QModelIndex&)
{
    RFindRanges* ranges = GetFindRanges();
    if (fUpdating || !ranges || !current.isValid() || current.row() >= ranges->GetNumFindViews()) {
        PaintBoxFind->update();
        return;
    }
    const int row = current.row();
    if (!ranges->IsFindViewHeader(row) && gEdit) {
        const Rint64 start = ranges->GetFindViewStart(row);
        const Rint64 size = ranges->GetFindViewSize(row);
        if (start >= 0) {
            gEdit->ShowShadowCursor(size == 0);
            gEdit->SetSelection(start, size, 0, 0, REditZyq::kNoX, REditZyq::kNoX);
            gEdit->SetCursor(start, 0, -1, REditZyq::kScrollCentred, -1);
        }
    }
    ranges->UpdateStatusBarWithRow(row);
    PaintBoxFind->update();
}

void TFormOutputFind::On_GridFind_focusIn(Qt::FocusReason)
{
    On_GridFind_currentChanged(GridFind->currentIndex(), QModelIndex());
}

void TFormOutputFind::On_GridFind_activated(const QModelIndex& index)
{
    RFindRanges* ranges = GetFindRanges();
    if (!ranges || !index.isValid() || index.row() >= ranges->GetNumFindViews())
        return;
    if (ranges->IsFindViewHeader(index.row())) {
        ToggleFindResultsOpen(index.row());
        return;
    }
    if (gEdit) {
        gEdit->activateWindow();
        gEdit->FocusEditor();
    }
}

void TFormOutputFind::UpdateFindPosition(Rint64 position)
{
    RFindRanges* ranges = GetFindRanges();
    if (!ranges || ranges->GetNumFindViews() <= 0)
        return;
    const QModelIndex current = GridFind->currentIndex();
    const int row = current.isValid() && current.row() < ranges->GetNumFindViews() ? current.row() : 0;
    const int column = current.isValid() ? current.column() : 0;
    int firstHitRow = 0;
    if (ranges->IsFindViewHeader(row)) {
        if (!ranges->GetFindViewOpen(row))
            return;
        firstHitRow = row + 1;
    } else {
        firstHitRow = row - ranges->GetFindViewRange(row);
    }
    RFindRecord* record = ranges->GetFindViewRecord(row);
    if (!record)
        return;
    const int hit = record->fHits.FindRange(position);
    if (hit < 0 || !record->fHits.IsInRange(position, hit))
        return;
    const int target = firstHitRow + hit;
    if (target == row && current.isValid())
        return;
    ++fUpdating;
    const QModelIndex index = fModel->index(target, column);
    GridFind->setCurrentIndex(index);
    GridFind->scrollTo(index);
    --fUpdating;
    PaintBoxFind->update();
}

void TFormOutputFind::UpdateFindPositionIfVisible(Rint64 position)
{
    if (isVisible() && !visibleRegion().isEmpty())
        UpdateFindPosition(position);
}

void TFormOutputFind::ShowIndexInStatusBar()
{
    RFindRanges* ranges = GetFindRanges();
    if (!ranges || !gEdit || ranges->GetNumFindViews() <= 0)
        return;
    RFindRecord* record = ranges->GetFindViewRecord(0);
    if (!record)
        return;
    const int count = record->fHits.GetCount();
    if (count == 0) {
        RFindRanges::UpdateStatusBarWithIndex(-1, 0);
        return;
    }
    int hit = record->fHits.FindRange(gEdit->GetCursorPos());
    if (hit < 0)
        hit = 0;
    Rint64 hitSize = 0;
    {
        RRangeList::Locker lock(record->fHits);
        hitSize = std::as_const(record->fHits).Get(hit)->size;
    }
    if (hitSize != gEdit->GetSelSize())
        return;
    RFindRanges::UpdateStatusBarWithIndex(hit, count);
}

void TFormOutputFind::SaveFindScrollState()
{
    if (!gEdit)
        return;
    gEdit->fFindScrollX = GridFind->horizontalScrollBar()->value();
    gEdit->fFindScrollY = GridFind->verticalScrollBar()->value();
    const QModelIndex current = GridFind->currentIndex();
    gEdit->fFindRow = current.isValid() ? current.row() : -1;
    gEdit->fFindColumn = current.isValid() ? current.column() : -1;
}

void TFormOutputFind::RestoreFindScrollState()
{
    if (!gEdit)
        return;
    // A document seen for the first time starts without a current row, not with the last document's.
    ++fUpdating;
    if (gEdit->fFindRow != -1 && gEdit->fFindColumn != -1)
        GridFind->setCurrentIndex(fModel->index(gEdit->fFindRow, gEdit->fFindColumn));
    else
        GridFind->setCurrentIndex(QModelIndex());
    --fUpdating;
    GridFind->verticalScrollBar()->setValue(gEdit->fFindScrollY);
    GridFind->horizontalScrollBar()->setValue(gEdit->fFindScrollX);
}

// ---- Opening and closing records ----

void TFormOutputFind::ToggleFindResultsOpen(int row)
{
    RFindRanges* ranges = GetFindRanges();
    if (!ranges || !ranges->CanOpenFindViews() || row < 0 || row >= ranges->GetNumFindViews())
        return;
    const int open = ranges->GetFindViewOpen(row) ? 0 : 1;
    const int header = ranges->GetPreviousHeaderRow(row);
    const int before = ranges->GetNumFindViews();
    ranges->SetFindViewOpen(row, open);
    ranges->BuildFindViews();
    Refresh();
    const int target = header >= 0 ? header : row;
    if (open)
        GridFind->EnsureChildrenVisible(target, ranges->GetNumFindViews() - before);
    GridFind->setFocus();
    GridFind->setCurrentIndex(fModel->index(target, 0));
}

void TFormOutputFind::ExpandRanges(int open)
{
    RFindRanges* ranges = GetFindRanges();
    if (!ranges)
        return;
    const QModelIndex remembered = GridFind->currentIndex();
    for (int i = 0; i < ranges->GetNumRecords(); ++i)
        ranges->GetRecord(i)->fOpen = open;
    ranges->BuildFindViews();
    Refresh();
    GridFind->setFocus();
    if (remembered.isValid() && remembered.row() < ranges->GetNumFindViews())
        GridFind->setCurrentIndex(fModel->index(remembered.row(), remembered.column()));
    else
        GridFind->setCurrentIndex(fModel->index(0, 0));
}

void TFormOutputFind::FindGridMouseDown(const QPoint& point)
{
    const QModelIndex index = GridFind->indexAt(point);
    if (point.x() <= kArrowWidth && index.isValid())
        ToggleFindResultsOpen(index.row());
}

void TFormOutputFind::on_GridFind_OnMouseDown(QPoint point)
{
    FindGridMouseDown(point);
}

void TFormOutputFind::on_GridFind_OnToggleOpen(int open)
{
    RFindRanges* ranges = GetFindRanges();
    const QModelIndex current = GridFind->currentIndex();
    if (!ranges || !current.isValid() || current.row() >= ranges->GetNumFindViews())
        return;
    const int row = current.row();
    if (ranges->IsFindViewHeader(row)) {
        if (ranges->GetFindViewOpen(row) != open)
            ToggleFindResultsOpen(row);
    } else if (!open) {
        GridFind->setCurrentIndex(fModel->index(ranges->GetPreviousHeaderRow(row), current.column()));
    }
}

// ---- Cell texts ----

QString TFormOutputFind::GetFindCell(RFindRanges* ranges, int column, int row, int kind, int fullText)
{
    if (!ranges || row < 0 || row >= ranges->GetNumFindViews())
        return QString();
    if (ranges->IsFindViewHeader(row))
        return column == 0 ? ranges->GetFindViewCaption(row, kind == 2 ? 1 : 0) : QString();
    int sizeFormat = 2;
    if (kind == 2) {
        sizeFormat = FormOutputFindInFiles ? FormOutputFindInFiles->fColumnFormats[2] : kDefaultFormatsFindInFiles[2];
        --column;
    } else {
        sizeFormat = FormOutputFind ? FormOutputFind->fColumnFormats[1] : kDefaultFormatsFind[1];
    }
    switch (column) {
    case -1: {
        const RFindRecord* record = ranges->GetFindViewRecord(row);
        return record ? record->fFileName : QString();
    }
    case 1: {
        const Rint64 size = ranges->GetFindViewSize(row);
        return sizeFormat == 1 ? R_IntToString(size, 1)
                               : R_IntToString(size, 2, 1, gSettings ? gSettings->hexDisplayFormat : 0);
    }
    case 2: {
        QString value = ranges->GetFindViewValue(row);
        // Painted rows are read once and kept; a copy reads without keeping.
        if (value.isEmpty() && kind == 1)
            value = ranges->ReadFindViewValue(row, gEdit, fullText);
        return value;
    }
    case 0: {
        const Rint64 start = ranges->GetFindViewStart(row);
        const QString offset = QStringLiteral(" (") + R_IntToString(start, 1) + QLatin1Char(')');
        if (kind == 1) {
            const int type =
                FormOutputFind ? FormOutputFind->GetAddressType() : (!gEdit || gEdit->HasHexInterface() ? 0 : 4);
            if (type == 4) {
                const Rint64 line = gEdit ? gEdit->PosToLine(start) : 0;
                QString text = QStringLiteral("Line ") + QString::number(line + 1);
                return fullText ? text + offset : text;
            }
            const Rint64 address = gEdit && start >= 0 ? gEdit->LocalToVirtualAddress(start) : start;
            return AddressText(address, type);
        }
        const int type =
            FormOutputFindInFiles ? FormOutputFindInFiles->GetAddressType() : (ranges->fTextMode == 1 ? 4 : 0);
        if (type == 4) {
            const QString line = ranges->GetFindViewLineNumber(row);
            if (line.isEmpty())
                return QStringLiteral("Line not available") + offset;
            const QString text = QStringLiteral("Line ") + line;
            return fullText ? text + offset : text;
        }
        Rint64 address = start;
        RFindPanelHost* host = R_GetFindPanelHost();
        const RFindRecord* record = ranges->GetFindViewRecord(row);
        if (host && record && start >= 0)
            if (RFile* file = host->FindFilePtr(record->fFileName, 0))
                address = file->LocalToVirtualAddress(start);
        return AddressText(address, type);
    }
    default:
        return QString();
    }
}

QVariant TFormOutputFind::GetFindCellEncoded(RFindRanges* ranges, int column, int row, int kind)
{
    if (!ranges || row < 0 || row >= ranges->GetNumFindViews() || ranges->IsFindViewHeader(row))
        return QVariant(0);
    const int valueColumn = kind == 2 ? 3 : 2;
    return QVariant(column == valueColumn && ranges->GetFindViewValueEncoded(row) ? 1 : 0);
}

// ---- The strip ----

void TFormOutputFind::PaintFindRanges(QWidget* widget, QPainter* painter, int kind, int row, RFindRanges* ranges)
{
    if (!widget || !painter || !gTheme)
        return;
    const int w = widget->width() - 1;
    const int h = widget->height() - 1;
    if (w - 2 < 6 || h < 8)
        return;
    auto emptyBar = [&] { R_DrawBar(painter, 4, 4, w - 1, h - 1, gTheme->GetColor(108), gTheme->GetColor(107), 0); };
    if (!ranges || ranges->GetNumFindViews() <= 0) {
        emptyBar();
        return;
    }
    const bool validRow = row >= 0 && row < ranges->GetNumFindViews();
    const int recordIndex = validRow ? ranges->GetFindViewRecordIndex(row) : 0;
    RFindRecord* record = ranges->GetRecord(recordIndex);
    Rint64 total = 0;
    if (kind == 1)
        total = gEdit ? gEdit->GetDataSize() : 0;
    else
        total = record ? record->fFileSize : 0;
    if (!record || total <= 0) {
        emptyBar();
        return;
    }
    R_DrawBar(painter, 4, 4, w - 1, h - 1, gTheme->GetColor(98), gTheme->GetColor(97), 0);

    const Rint64 height = h - 7;
    const RColor itemColor = gTheme->GetColor(99);
    {
        RRangeList::Locker lock(record->fHits);
        const int n = record->fHits.GetCount();
        const int step = n < 200 ? 1 : n / 100;
        Rint64 last = 0;
        for (int i = 0; i < n; i += step) {
            const RRangeRecord* hit = std::as_const(record->fHits).Get(i);
            const Rint64 y2 = (hit->start + hit->size) * height / total;
            if (y2 < last)
                continue;
            const Rint64 y1 = hit->start * height / total;
            last = y2 == y1 ? y2 + 1 : y2;
            R_DrawSection(painter, 5, int(y1 + 5), w - 2, int(last + 5), itemColor);
        }
    }
    if (!validRow || ranges->IsFindViewHeader(row))
        return;
    const Rint64 start = ranges->GetFindViewStart(row);
    const Rint64 size = ranges->GetFindViewSize(row);
    if (start < 0)
        return;
    const int y1 = int(start * height / total);
    int y2 = int((start + size) * height / total);
    if (y2 == y1)
        ++y2;
    R_DrawSection(painter, 5, y1 + 5, w - 2, y2 + 5, gTheme->GetColor(100));
    const RColor marker = gTheme->GetColor(105);
    R_DrawSection(painter, 3, y1 + 4, 4, y1 + 7, marker);
    R_DrawSection(painter, 2, y1 + 3, 3, y1 + 8, marker);
    R_DrawSection(painter, w - 1, y1 + 4, w, y1 + 7, marker);
    R_DrawSection(painter, w, y1 + 3, w + 1, y1 + 8, marker);
}

void TFormOutputFind::on_PaintBoxFind_paint(QWidget* box, QPainter* painter)
{
    const QModelIndex current = GridFind->currentIndex();
    PaintFindRanges(box, painter, 1, current.isValid() ? current.row() : -1, GetFindRanges());
}

void TFormOutputFind::on_SplitterFind_splitterMoved(int, int)
{
    const QList<int> sizes = SplitterFind->sizes();
    if (!sizes.isEmpty())
        fSplitterWidth = sizes.first();
}

// ---- Commands ----

void TFormOutputFind::on_ActionClear_triggered()
{
    if (!gEdit)
        return;
    gEdit->ClearFindRanges();
    gEdit->On_InvalidateAll(1);
    Refresh();
    if (RFindPanelHost* host = R_GetFindPanelHost())
        host->UpdateClearActions();
    R_ShowStatusMessage(QStringLiteral("Cleared find."));
}

void TFormOutputFind::on_ActionExportCSV_triggered()
{
    ExportCSV(QStringLiteral("Find"), GridFind);
}

void TFormOutputFind::on_ActionImport_triggered()
{
    RFindPanelHost* host = R_GetFindPanelHost();
    const QString name = host ? host->GetCSVImportFilename(QStringLiteral("Find.csv")) : QString();
    if (name.isEmpty() || !gEdit)
        return;
    gEdit->CreateFindRanges()->Import(name, gEdit->GetFile(), 0);
    gEdit->On_InvalidateAll(0);
    Refresh();
}

void TFormOutputFind::on_ActionAllowDocking_triggered(bool checked)
{
    SetAllowDocking(checked);
}

void TFormOutputFind::on_ActionDisplayFormatSizeHex_triggered()
{
    fColumnFormats[1] = 2;
    Refresh();
}

void TFormOutputFind::on_ActionDisplayFormatSizeDecimal_triggered()
{
    fColumnFormats[1] = 1;
    Refresh();
}

void TFormOutputFind::on_ActionShowSizeColumn_triggered(bool checked)
{
    fShowSizeColumn = checked ? 1 : 0;
    GridFind->setColumnHidden(1, !checked);
    if (checked && GridFind->columnWidth(1) <= 0)
        GridFind->setColumnWidth(1, 100);
}

void TFormOutputFind::SetAddressType(int type)
{
    if (!gEdit || gEdit->HasHexInterface())
        fAddressTypeHex = type;
    else
        fAddressTypeText = type;
    Refresh();
}

// ---- Menus ----

void TFormOutputFind::CreateContextMenu()
{
    if (fContextMenu)
        return;
    fContextMenu = new QMenu(this);
    fContextMenu->addAction(ActionExpandAll);
    fContextMenu->addAction(ActionShrinkAll);
    fContextMenu->addSeparator();
    GridFind->CreateCopyContextMenu(fContextMenu);
    fContextMenu->addSeparator();
    fContextMenu->addAction(ActionDeleteLinesWithMatches);
    fContextMenu->addAction(ActionDeleteLinesWithoutMatches);
    fContextMenu->addAction(ActionBookmarkAllMatches);
    fContextMenu->addSeparator();
    fContextMenu->addAction(ActionExportCSV);
    fContextMenu->addAction(ActionImport);
    fContextMenu->addSeparator();
    fFormatMenu = fContextMenu->addMenu(QStringLiteral("Column &Display Format"));
    QMenu* address = fFormatMenu->addMenu(QStringLiteral("&Address Column"));
    for (QAction* action :
         {ActionDisplayAddressHex, ActionDisplayAddressDecimal, ActionDisplayAddressBoth, ActionDisplayAddressOctal,
          ActionDisplayAddressLineNumber, ActionDisplayAddressSectorHex, ActionDisplayAddressSectorDecimal,
          ActionDisplayAddressShortHex, ActionDisplayAddressShortDecimal})
        address->addAction(action);
    QMenu* size = fFormatMenu->addMenu(QStringLiteral("&Size Column"));
    size->addAction(ActionDisplayFormatSizeHex);
    size->addAction(ActionDisplayFormatSizeDecimal);
    size->addSeparator();
    size->addAction(ActionShowSizeColumn);
    fFormatMenu->addSeparator();
    QMenu* selectBy = GridFind->CreateSelectByContextMenu();
    selectBy->setParent(fFormatMenu, selectBy->windowFlags());
    fFormatMenu->addMenu(selectBy);
    fContextMenu->addSeparator();
    fContextMenu->addAction(ActionClear);
    fContextMenu->addSeparator();
    fContextMenu->addAction(ActionAllowDocking);
}

void TFormOutputFind::ConfigureContextMenu()
{
    GridFind->ConfigureCopyMenu();
    GridFind->ConfigureSelectByMenu();
    RFindRanges* ranges = GetFindRanges();
    const bool several = ranges && ranges->GetNumRecords() > 1;
    ActionExpandAll->setVisible(several);
    ActionShrinkAll->setVisible(several);
    const bool lines = gEdit && gEdit->IsTextMode();
    ActionDeleteLinesWithMatches->setVisible(lines);
    ActionDeleteLinesWithoutMatches->setVisible(lines);
    const RFindRecord* record = GetCurrentFindRecord();
    const bool hits = record && !record->fHits.IsEmpty();
    for (QAction* action : {ActionDeleteLinesWithMatches, ActionDeleteLinesWithoutMatches, ActionBookmarkAllMatches})
        action->setEnabled(hits);
    ActionDisplayFormatSizeHex->setChecked(fColumnFormats[1] == 2);
    ActionDisplayFormatSizeDecimal->setChecked(fColumnFormats[1] == 1);
    ActionShowSizeColumn->setChecked(fShowSizeColumn != 0);
    const int type = GetAddressType();
    QAction* const addressActions[] = {
        ActionDisplayAddressHex,           ActionDisplayAddressDecimal,    ActionDisplayAddressBoth,
        ActionDisplayAddressOctal,         ActionDisplayAddressLineNumber, ActionDisplayAddressSectorHex,
        ActionDisplayAddressSectorDecimal, ActionDisplayAddressShortHex,   ActionDisplayAddressShortDecimal};
    for (int i = 0; i < 9; ++i)
        addressActions[i]->setChecked(RFindPanels::kAddressTypes[i] == type);
    ActionImport->setVisible(true);
    ActionImport->setEnabled(gEdit != nullptr);
    R_DockUpdateActions(this, ActionAllowDocking, nullptr);
}

void TFormOutputFind::on_GridFind_customContextMenuRequested(const QPoint& point)
{
    CreateContextMenu();
    ConfigureContextMenu();
    GridFind->Popup(fContextMenu, point);
}

void TFormOutputFind::On_Header_customContextMenuRequested(const QPoint& point)
{
    CreateContextMenu();
    ConfigureContextMenu();
    fFormatMenu->exec(GridFind->horizontalHeader()->mapToGlobal(point));
}

// ---- Option blocks ----

int RFindPanels::ReadOptions(FILE* file, int version, int firstVersion, QWidget* panel, const Options* options)
{
    if (version < firstVersion)
        return 0;
    R_DockReadStatus(file, panel, 0, panel == nullptr);
    int splitter = 0;
    int count = 0;
    if (!R_ReadInt(&splitter, file) || !R_ReadInt(&count, file))
        return -1;
    if (count < 0 || count > kMaxStoredColumns)
        return -1;
    int widths[kMaxStoredColumns] = {};
    int formats[kMaxStoredColumns] = {};
    for (int i = 0; i < count; ++i)
        if (!R_ReadInt(&widths[i], file))
            return -1;
    for (int i = 0; i < count; ++i)
        if (!R_ReadInt(&formats[i], file))
            return -1;
    int show = 0;
    int text = 4;
    int hex = 0;
    if (!R_ReadInt(&show, file) || !R_ReadInt(&text, file) || !R_ReadInt(&hex, file))
        return -1;
    int selectBy = options ? *options->selectBy : 0;
    int wheel = options ? *options->wheelSelects : 0;
    if (version > kLastVersionWithoutSelectBy && !R_ReadInt(&selectBy, file))
        return -1;
    if (version > kLastVersionWithoutWheel && !R_ReadInt(&wheel, file))
        return -1;
    if (!options)
        return 0;
    *options->splitterWidth = splitter;
    for (int i = 0; i < std::min(count, options->columns); ++i) {
        options->widths[i] = widths[i];
        options->formats[i] = formats[i];
    }
    *options->showSizeColumn = show ? 1 : 0;
    *options->addressTypeText = text;
    *options->addressTypeHex = hex;
    *options->selectBy = selectBy == 1 ? 1 : 0;
    *options->wheelSelects = wheel == 1 ? 1 : 0;
    return 0;
}

int RFindPanels::WriteOptions(FILE* file, QWidget* panel, const Options& options)
{
    R_DockWriteStatus(file, panel, 0);
    bool ok = R_WriteInt(*options.splitterWidth, file) && R_WriteInt(options.columns, file);
    for (int i = 0; i < options.columns; ++i)
        ok = ok && R_WriteInt(options.widths[i], file);
    for (int i = 0; i < options.columns; ++i)
        ok = ok && R_WriteInt(options.formats[i], file);
    ok = ok && R_WriteInt(*options.showSizeColumn, file) && R_WriteInt(*options.addressTypeText, file) &&
         R_WriteInt(*options.addressTypeHex, file) && R_WriteInt(*options.selectBy, file) &&
         R_WriteInt(*options.wheelSelects, file);
    return ok ? 0 : -1;
}

namespace {

RFindPanels::Options OptionsOf(TFormOutputFind* panel)
{
    return {&panel->fSplitterWidth,  panel->fColumnWidths,     panel->fColumnFormats,   kColumns,
            &panel->fShowSizeColumn, &panel->fAddressTypeText, &panel->fAddressTypeHex, &panel->fSelectBy,
            &panel->fWheelSelects};
}

} // namespace

int TFormOutputFind::ReadOptions(FILE* file, int version, TFormOutputFind* panel)
{
    if (!panel)
        return RFindPanels::ReadOptions(file, version, kLastVersionWithoutBlock + 1, nullptr, nullptr);
    const RFindPanels::Options options = OptionsOf(panel);
    return RFindPanels::ReadOptions(file, version, kLastVersionWithoutBlock + 1, panel, &options);
}

int TFormOutputFind::WriteOptions(FILE* file, int, TFormOutputFind* panel)
{
    if (!panel) {
        // The defaults, so that the block keeps its place for a later run with the panel.
        int splitter = 33, show = 0, text = 4, hex = 0, selectBy = 0, wheel = 0;
        int widths[kColumns] = {100, 100, 600};
        int formats[kColumns] = {2, 2, -1};
        return RFindPanels::WriteOptions(file, nullptr,
                                         {&splitter, widths, formats, kColumns, &show, &text, &hex, &selectBy, &wheel});
    }
    R_SaveHeaderWidths(panel->GridFind->horizontalHeader(), panel->fColumnWidths, kColumns);
    return RFindPanels::WriteOptions(file, panel, OptionsOf(panel));
}
