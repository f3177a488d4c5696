#include "FormOutputFind.h"

#include "FormEdit.h"
#include "FormOutputFindInFiles.h"
#include "REditZyq.h"
#include "RFile.h"
#include "RFindItemDelegate.h"
#include "RFindPanelHost.h"
#include "RFindRanges.h"
#include "RFindRecord.h"
#include "RFindTableModel.h"
#include "RMessages.h"
#include "RSettings.h"
#include "RTheme.h"
#include "RUtilDraw.h"
#include "RUtilNumber.h"

#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <utility>

TFormOutputFind* FormOutputFind = nullptr;

namespace {

// Files up to this version hold no block for the panel.
constexpr int kLastVersionWithoutBlock = 8003;
constexpr int kColumns = 3;

const int kDefaultWidthsFind[3] = {100, 100, 600};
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

TFormOutputFind::TFormOutputFind(QWidget* parent) : RFindPanelBase(parent)
{
    setupUi(this);
    FormOutputFind = this;
    fModel = new RFindTableModel(this);
    GridFind->setModel(fModel);
    fDelegate = new RFindItemDelegate(GridFind, 1);
    GridFind->setItemDelegate(fDelegate);
    GridFind->setAutoFillBackground(true);
    Parts parts(GridFind, SplitterFind, LabelFind, fColumnWidths, fColumnFormats, kColumns, 1);
    TakeActions(parts, *this);
    parts.ownActions = {ActionDeleteLinesWithMatches, ActionDeleteLinesWithoutMatches, ActionBookmarkAllMatches};
    AttachParts(parts);

    connect(GridFind, &RTableView::OnFocusIn, this, &TFormOutputFind::On_GridFind_focusIn);
    connect(GridFind, &QAbstractItemView::activated, this, &TFormOutputFind::On_GridFind_activated);
    connect(GridFind->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TFormOutputFind::On_GridFind_currentChanged);
    connect(PaintBoxFind, &RPaintBox::paint, this, &TFormOutputFind::on_PaintBoxFind_paint);
    connect(ActionClear, &QAction::triggered, this, &TFormOutputFind::on_ActionClear_triggered);
    connect(ActionExportCSV, &QAction::triggered, this, &TFormOutputFind::on_ActionExportCSV_triggered);
    connect(ActionImport, &QAction::triggered, this, &TFormOutputFind::on_ActionImport_triggered);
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

bool TFormOutputFind::UsesTextAddress() const
{
    return gEdit && !gEdit->HasHexInterface();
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

// ---- Menus ----

void TFormOutputFind::ConfigureContextMenu()
{
    ConfigureSharedActions(GetAddressType());
    const bool lines = gEdit && gEdit->IsTextMode();
    ActionDeleteLinesWithMatches->setVisible(lines);
    ActionDeleteLinesWithoutMatches->setVisible(lines);
    const RFindRecord* record = GetCurrentFindRecord();
    const bool hits = record && !record->fHits.IsEmpty();
    for (QAction* action : {ActionDeleteLinesWithMatches, ActionDeleteLinesWithoutMatches, ActionBookmarkAllMatches})
        action->setEnabled(hits);
    ActionImport->setVisible(true);
    ActionImport->setEnabled(gEdit != nullptr);
}

// ---- Option block ----

int TFormOutputFind::ReadOptions(FILE* file, int version, TFormOutputFind* panel)
{
    return ReadBlock(file, version, kLastVersionWithoutBlock + 1, panel);
}

int TFormOutputFind::WriteOptions(FILE* file, int, TFormOutputFind* panel)
{
    return WriteBlock(file, panel, kColumns, kDefaultWidthsFind, kDefaultFormatsFind);
}
