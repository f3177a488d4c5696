#include "RTableView.h"

#include "RMessages.h"
#include "RProgress.h"
#include "RSettingsStream.h"
#include "RTheme.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCursor>
#include <QFile>
#include <QHeaderView>
#include <QHoverEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionViewItem>
#include <QWheelEvent>
#include <cstdlib>
#include <vector>

RTableView::FindStringDecoder RTableView::fDecodeFindString = nullptr;

namespace {
constexpr int kHoverSlot = 119; // TableHighlightedRowBack

// Pushes on the calling thread's progress when one exists (tools and tests may run without).
class ScopedProgress
{
public:
    ScopedProgress(bool wanted, Rint64 total) : fProgress(wanted ? RProgress::FindProgress() : nullptr)
    {
        if (fProgress)
            fProgress->PushProgress(total, true, true, false);
    }
    ~ScopedProgress()
    {
        if (fProgress)
            fProgress->PopProgress();
    }
    void Step()
    {
        if (fProgress)
            fProgress->UpdateProgress(1);
    }
    bool Cancelled() { return fProgress && fProgress->ProgressCancelled(); }

private:
    RProgress* fProgress;
};
} // namespace

RTableView::RTableView(QWidget* parent) : QTableView(parent)
{
    UpdateRowHeight();
    verticalHeader()->hide();
    setAlternatingRowColors(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    horizontalScrollBar()->setSingleStep(10);
    setFrameShape(QFrame::NoFrame);
    setTabKeyNavigation(false);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setStyleSheet(QStringLiteral(" "));
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover, true);

    auto make = [this](const char* name, const QString& text, bool checkable = false) {
        auto* action = new QAction(text, this);
        action->setObjectName(QLatin1String(name));
        action->setCheckable(checkable);
        return action;
    };
    ActionSelectByCells = make("ActionSelectByCells", tr("&Cells"), true);
    ActionSelectByRows = make("ActionSelectByRows", tr("&Rows"), true);
    ActionMouseWheelSelects = make("ActionMouseWheelSelects", tr("&Mouse Wheel Changes Selection"), true);
    ActionCopy = make("ActionCopy", tr("&Copy Row"));
    ActionCopy->setShortcut(QKeySequence(QStringLiteral("Ctrl+C")));
    ActionCopy->setShortcutContext(Qt::WidgetShortcut);
    addAction(ActionCopy);
    ActionCopyRow = make("ActionCopyRow", tr("Copy &Row"));
    ActionCopyColumn = make("ActionCopyColumn", tr("Co&py Column"));
    ActionCopyTable = make("ActionCopyTable", tr("Copy &All"));
    for (int k = 0; k < 7; ++k)
        ActionCopyCol[k] = make(QStringLiteral("ActionCopyCol%1").arg(k + 1).toLatin1().constData(), tr("Copy "));

    connect(ActionCopy, &QAction::triggered, this, &RTableView::on_ActionCopy_triggered);
    connect(ActionCopyRow, &QAction::triggered, this, &RTableView::on_ActionCopyRow_triggered);
    connect(ActionCopyColumn, &QAction::triggered, this, &RTableView::on_ActionCopyColumn_triggered);
    connect(ActionCopyTable, &QAction::triggered, this, &RTableView::on_ActionCopyTable_triggered);
    void (RTableView::*const copyColumn[7])() = {
        &RTableView::on_ActionCopyCol1_triggered, &RTableView::on_ActionCopyCol2_triggered,
        &RTableView::on_ActionCopyCol3_triggered, &RTableView::on_ActionCopyCol4_triggered,
        &RTableView::on_ActionCopyCol5_triggered, &RTableView::on_ActionCopyCol6_triggered,
        &RTableView::on_ActionCopyCol7_triggered};
    for (int k = 0; k < 7; ++k)
        connect(ActionCopyCol[k], &QAction::triggered, this, copyColumn[k]);
    connect(ActionSelectByCells, &QAction::triggered, this, &RTableView::on_ActionSelectByCells_triggered);
    connect(ActionSelectByRows, &QAction::triggered, this, &RTableView::on_ActionSelectByRows_triggered);
    connect(ActionMouseWheelSelects, &QAction::triggered, this, &RTableView::on_ActionMouseWheelSelects_triggered);
}

void RTableView::UpdateRowHeight()
{
    const int height = QFontMetrics(font()).height() + 4;
    if (height != verticalHeader()->defaultSectionSize()) {
        verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        verticalHeader()->setDefaultSectionSize(height);
    }
}

void RTableView::SetExpandLastColumn(bool)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    horizontalHeader()->setStretchLastSection(true);
}

void RTableView::SetShowGrid(int show)
{
    fShowGrid = show;
    setShowGrid(show && !fNoGrid);
}

void RTableView::AttachOptions(int* selectBy, int* wheelSelects)
{
    fSelectByOption = selectBy;
    fWheelSelectsOption = wheelSelects;
}

bool RTableView::ReadWidthsAndFormats(FILE* f, int* widths, int* formats, int n, int m)
{
    if (n <= 0)
        return true;
    // The count comes from the file: it must fit in what is left of it.
    const long here = std::ftell(f);
    if (here < 0 || std::fseek(f, 0, SEEK_END) != 0)
        return false;
    const long end = std::ftell(f);
    std::fseek(f, here, SEEK_SET);
    if (end < here || Rint64(n) * 8 > Rint64(end - here))
        return false;
    auto readBlock = [&](int* values) {
        for (int i = 0; i < n; ++i) {
            int value = 0;
            if (!R_ReadInt(&value, f))
                return false;
            // An older record lacks column 4: its values from 4 on belong one column further right.
            const int column = (n < m && i >= 4) ? i + 1 : i;
            if (column < m)
                values[column] = value;
        }
        return true;
    };
    return readBlock(widths) && readBlock(formats);
}

void RTableView::CreateCopyContextMenu(QMenu* menu)
{
    menu->addAction(ActionCopy);
    QMenu* sub = menu->addMenu(tr("&Copy"));
    for (QAction* action : ActionCopyCol)
        sub->addAction(action);
    sub->addSeparator();
    sub->addAction(ActionCopyRow);
    sub->addAction(ActionCopyColumn);
    sub->addAction(ActionCopyTable);
}

QMenu* RTableView::CreateSelectByContextMenu()
{
    auto* menu = new QMenu(tr("Select &by"));
    menu->addAction(ActionSelectByRows);
    menu->addAction(ActionSelectByCells);
    menu->addSeparator();
    menu->addAction(ActionMouseWheelSelects);
    return menu;
}

void RTableView::ConfigureCopyMenu()
{
    ActionCopy->setText(SelectsCells() ? tr("&Copy Cell") : tr("&Copy Row"));
    QAbstractItemModel* m = model();
    if (!m)
        return;
    const int columns = m->columnCount();
    for (int k = 0; k < 7; ++k) {
        ActionCopyCol[k]->setText(tr("Copy ") + m->headerData(k, Qt::Horizontal, Qt::DisplayRole).toString());
        ActionCopyCol[k]->setVisible(columns > k);
    }
}

void RTableView::ConfigureSelectByMenu()
{
    ActionSelectByRows->setChecked(!fSelectByOption || *fSelectByOption == 0);
    ActionSelectByCells->setChecked(fSelectByOption && *fSelectByOption == 1);
    ActionMouseWheelSelects->setChecked(WheelSelects());
}

void RTableView::Popup(QMenu* menu, const QPoint& pos)
{
    menu->popup(mapToGlobal(pos + QPoint(0, horizontalHeader()->height())));
}

void RTableView::on_ActionSelectByCells_triggered()
{
    if (fSelectByOption)
        *fSelectByOption = 1;
    viewport()->update();
}

void RTableView::on_ActionSelectByRows_triggered()
{
    if (fSelectByOption)
        *fSelectByOption = 0;
    viewport()->update();
}

void RTableView::on_ActionMouseWheelSelects_triggered(bool checked)
{
    if (fWheelSelectsOption)
        *fWheelSelectsOption = checked ? 1 : 0;
    viewport()->update();
}

int RTableView::on_ActionCopy_triggered()
{
    return SelectsCells() ? CopyCell() : CopyRow();
}

void RTableView::on_ActionCopyRow_triggered()
{
    CopyRow();
}
void RTableView::on_ActionCopyColumn_triggered()
{
    CopyColumn();
}
void RTableView::on_ActionCopyTable_triggered()
{
    CopyTable();
}
void RTableView::on_ActionCopyCol1_triggered()
{
    CopyColumn(0);
}
void RTableView::on_ActionCopyCol2_triggered()
{
    CopyColumn(1);
}
void RTableView::on_ActionCopyCol3_triggered()
{
    CopyColumn(2);
}
void RTableView::on_ActionCopyCol4_triggered()
{
    CopyColumn(3);
}
void RTableView::on_ActionCopyCol5_triggered()
{
    CopyColumn(4);
}
void RTableView::on_ActionCopyCol6_triggered()
{
    CopyColumn(5);
}
void RTableView::on_ActionCopyCol7_triggered()
{
    CopyColumn(6);
}

int RTableView::CopyCell()
{
    return CopyCurrentCell();
}

int RTableView::CopyCurrentCell()
{
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return 0;
    return CopyRange(current.row(), current.column(), 1, 1);
}

int RTableView::CopyRow()
{
    const QModelIndex current = currentIndex();
    if (!current.isValid() || !model())
        return 0;
    return CopyRange(current.row(), 0, 1, model()->columnCount());
}

int RTableView::CopyColumn()
{
    const QModelIndex current = currentIndex();
    if (!current.isValid() || !model())
        return 0;
    return CopyRange(0, current.column(), model()->rowCount(), 1);
}

int RTableView::CopyColumn(int column)
{
    const QModelIndex current = currentIndex();
    if (!current.isValid() || !model() || column < 0 || column >= model()->columnCount())
        return 0;
    return CopyRange(current.row(), column, 1, 1);
}

int RTableView::CopyTable()
{
    if (!model())
        return 0;
    return CopyRange(0, 0, model()->rowCount(), model()->columnCount());
}

int RTableView::CopyRange(int firstRow, int firstColumn, int rowCount, int columnCount)
{
    const QString text = ReadDataRange(firstRow, firstColumn, rowCount, columnCount, QLatin1Char('\t'), true, false);
    activateWindow();
    setFocus();
    if (text.isEmpty())
        return 0;
    QGuiApplication::clipboard()->setText(text);
    return 1;
}

QString RTableView::ReadDataRange(int firstRow, int firstColumn, int rowCount, int columnCount, QChar separator,
                                  bool withProgress, bool useExportRole) const
{
    const QAbstractItemModel* m = model();
    if (!m || rowCount < 1 || columnCount < 1)
        return QString();
    ScopedProgress progress(withProgress, rowCount);
    // Built in blocks of bounded size and joined once, so a large table is copied a single time instead of with
    // every growth of one ever larger string.
    constexpr qsizetype kBlock = 1 << 13;
    std::vector<QString> blocks;
    QString block;
    if (rowCount > 64)
        block.reserve(kBlock + 256);
    qsizetype total = 0;
    for (int row = firstRow; row < firstRow + rowCount; ++row) {
        for (int column = firstColumn; column < firstColumn + columnCount; ++column) {
            const QModelIndex index = m->index(row, column);
            QString cell;
            if (useExportRole)
                cell = index.data(kExportRole).toString();
            if (cell.isEmpty())
                cell = index.data(Qt::DisplayRole).toString();
            if (fDecodeFindString && index.data(kFindStringRole).toInt() == 1)
                cell = fDecodeFindString(cell);
            // A line break or a quote would break a CSV row for every reader; a copy keeps them as they are.
            const bool quote =
                cell.contains(separator) || (separator == QLatin1Char(',') &&
                                             (cell.contains(QLatin1Char('"')) || cell.contains(QLatin1Char('\n')) ||
                                              cell.contains(QLatin1Char('\r'))));
            if (quote)
                block += EncodeCSVString(cell);
            else
                block += cell;
            if (column + 1 < firstColumn + columnCount)
                block += separator;
            else if (rowCount != 1)
                block += QLatin1String("\r\n");
        }
        if (block.size() >= kBlock) {
            total += block.size();
            blocks.push_back(std::move(block));
            block = QString();
            block.reserve(kBlock + 256);
        }
        progress.Step();
    }
    if (blocks.empty())
        return block;
    QString text;
    text.reserve(total + block.size());
    for (const QString& full : blocks)
        text += full;
    text += block;
    return text;
}

QString RTableView::EncodeCSVString(const QString& text)
{
    QString inner = text;
    inner.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

int RTableView::ExportCSV(const QString& fileName)
{
    QAbstractItemModel* m = model();
    if (!m || m->rowCount() == 0) {
        R_ShowWarning(tr("No data was exported."));
        return 0;
    }
    const QString failure = tr("Could not write to file '") + fileName + tr("'.");
    // Unbuffered, in chunks of our own: a full disk shows at the write that hits it, not at a late flush.
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        R_ShowError(failure);
        return 0;
    }
    const int rows = m->rowCount();
    const int columns = m->columnCount();
    QStringList headers;
    for (int column = 0; column < columns; ++column)
        headers << m->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    QByteArray chunk = (headers.join(QLatin1Char(',')) + QLatin1String("\r\n")).toLocal8Bit();
    auto writeChunk = [&file, &chunk] {
        const bool written = file.write(chunk) == chunk.size();
        chunk.truncate(0); // keeps the room for the next chunk
        return written;
    };
    bool ok = true;
    {
        ScopedProgress progress(true, rows);
        for (int row = 0; ok && row < rows && !progress.Cancelled(); ++row) {
            chunk += ReadDataRange(row, 0, 1, columns, QLatin1Char(','), false, true).toUtf8();
            chunk += "\r\n";
            if (chunk.size() >= (1 << 16))
                ok = writeChunk();
            progress.Step();
        }
    }
    ok = ok && writeChunk();
    file.close();
    if (!ok || file.error() != QFileDevice::NoError) {
        R_ShowError(failure);
        return 0;
    }
    return 1;
}

int RTableView::ExportXML(const QString&)
{
    return -1;
}

void RTableView::EnsureRowVisible(int row)
{
    const int rowHeight = verticalHeader()->defaultSectionSize();
    if (rowHeight <= 0)
        return;
    const int first = verticalScrollBar()->value();
    const int fit = viewport()->height() / rowHeight;
    if (row < first)
        verticalScrollBar()->setValue(row);
    else if (row >= first + fit)
        verticalScrollBar()->setValue(row + 1 - fit);
}

void RTableView::EnsureChildrenVisible(int row, int count)
{
    const int rowHeight = verticalHeader()->defaultSectionSize();
    if (rowHeight <= 0 || !model())
        return;
    const int first = verticalScrollBar()->value();
    const int fit = viewport()->height() / rowHeight;
    if (row + count < fit + first)
        return;
    const int target = count < fit ? row + count - fit + 1 : row;
    scrollTo(model()->index(target, 0), QAbstractItemView::PositionAtTop);
}

void RTableView::FocusGrid()
{
    if (!currentIndex().isValid() && model() && model()->rowCount() > 0)
        setCurrentIndex(model()->index(0, 0));
    activateWindow();
    setFocus();
}

bool RTableView::HoverTracking() const
{
    // The slot's own value: an unset slot turns the highlight off even where the fall-back chain has a colour.
    return !SelectsCells() && gTheme && gTheme->fColors[kHoverSlot].load(std::memory_order_relaxed) != -1;
}

void RTableView::SetHoverRow(int row)
{
    if (row == fHoverRow)
        return;
    const int old = fHoverRow;
    fHoverRow = row;
    InvalidateRow(row);
    InvalidateRow(old);
}

void RTableView::InvalidateRow(int row)
{
    if (row < 0)
        return;
    viewport()->update(QRect(0, rowViewportPosition(row), viewport()->width(), rowHeight(row)));
}

bool RTableView::DrawHoveredRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (fHoverRow == -1 || index.row() != fHoverRow || !HoverTracking())
        return false;
    if (currentIndex().isValid() && currentIndex().row() == fHoverRow)
        return false;
    painter->fillRect(option.rect, gTheme->GetQColor(kHoverSlot));
    return true;
}

void RTableView::UpdateHoverFromCursor()
{
    if (!HoverTracking()) {
        SetHoverRow(-1);
        return;
    }
    const QPoint pos = viewport()->mapFromGlobal(QCursor::pos());
    SetHoverRow(viewport()->rect().contains(pos) ? rowAt(pos.y()) : -1);
}

bool RTableView::viewportEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::HoverLeave:
        SetHoverRow(-1);
        break;
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
        if (HoverTracking()) {
            const QPoint pos = static_cast<QHoverEvent*>(event)->position().toPoint();
            SetHoverRow(rowAt(pos.y()));
        } else {
            SetHoverRow(-1);
        }
        break;
    default:
        break;
    }
    return QTableView::viewportEvent(event);
}

bool RTableView::event(QEvent* event)
{
    // The window's Edit > Copy has Ctrl+C too; two shortcuts on one key trigger neither, so the table takes the key.
    if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
        event->accept();
        return true;
    }
    return QTableView::event(event);
}

void RTableView::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy)) {
        on_ActionCopy_triggered();
        event->accept();
        return;
    }
    const int key = event->key();
    // Shift+F10 opens the context menu as the Menu key does, at the current cell (the toolkit maps only the Menu
    // key on this platform).
    if (key == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        const QRect cell = visualRect(currentIndex());
        const QPoint at = viewport()->mapTo(this, cell.isValid() ? cell.center() : QPoint(0, 0));
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, mapToGlobal(at), event->modifiers());
        QCoreApplication::sendEvent(this, &menu);
        event->accept();
        return;
    }
    QAbstractItemModel* m = model();
    if ((key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) && m &&
        !(state() == QAbstractItemView::EditingState && !hasFocus())) {
        const QModelIndex current = currentIndex();
        const QModelIndex target = !current.isValid() ? QModelIndex()
                                   : SelectsCells()   ? current
                                                      : m->index(current.row(), fCheckColumn);
        if (target.isValid() && (m->flags(target) & Qt::ItemIsUserCheckable)) {
            const int state = target.data(Qt::CheckStateRole).toInt();
            m->setData(target, state == Qt::Checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
            event->ignore();
            return;
        }
        if (target.isValid())
            edit(target, QAbstractItemView::EditKeyPressed, event);
        QTableView::keyPressEvent(event);
        return;
    }
    if ((key == Qt::Key_Left || key == Qt::Key_Right) && fToggleOpenKeys && !SelectsCells()) {
        emit OnToggleOpen(key == Qt::Key_Right ? 1 : 0);
        event->ignore();
        return;
    }
    QTableView::keyPressEvent(event);
}

QModelIndex RTableView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex current = currentIndex();
    if (!SelectsCells() && current.isValid() && model() && model()->rowCount() > 0) {
        if (action == MoveHome)
            return model()->index(0, current.column());
        if (action == MoveEnd)
            return model()->index(model()->rowCount() - 1, current.column());
    }
    return QTableView::moveCursor(action, modifiers);
}

int RTableView::TakeWheelSteps(int delta, int* rest)
{
    // A turn the other way drops what was collected.
    if ((*rest < 0 && delta > 0) || (*rest > 0 && delta < 0))
        *rest = 0;
    else
        delta += *rest;
    if (std::abs(delta) >= 120) {
        *rest = delta % 120;
        return delta / 120;
    }
    *rest = delta;
    return 0;
}

void RTableView::wheelEvent(QWheelEvent* event)
{
    QAbstractItemModel* m = model();
    if (WheelSelects() && m) {
        const QModelIndex current = currentIndex();
        const int r = current.isValid() ? current.row() : 0;
        const int c = current.isValid() ? current.column() : 0;
        const int rows = m->rowCount();
        const int columns = m->columnCount();
        const QPoint delta = event->angleDelta();
        auto moveTo = [&](int row, int column) {
            if (!hasFocus())
                setFocus();
            const bool autoScroll = hasAutoScroll();
            setAutoScroll(false);
            setCurrentIndex(m->index(row, column));
            setAutoScroll(autoScroll);
        };
        if (delta.y() != 0) {
            const int steps = TakeWheelSteps(delta.y(), &fWheelRestY);
            const int row = steps != 0 ? std::clamp(r - steps, 0, std::max(rows - 1, 0)) : r;
            const bool allowed = steps != 0 || r < rows;
            if (c < columns && allowed && rows > 0) {
                moveTo(row, c);
                EnsureRowVisible(row);
            }
        } else if (delta.x() != 0) {
            const int steps = TakeWheelSteps(delta.x(), &fWheelRestX);
            const int column = steps != 0 ? std::clamp(c - steps, 0, std::max(columns - 1, 0)) : c;
            if (r < rows && columns > 0)
                moveTo(r, column);
        }
        event->accept();
    } else {
        QTableView::wheelEvent(event);
    }
    UpdateHoverFromCursor();
}

void RTableView::focusInEvent(QFocusEvent* event)
{
    emit OnFocusIn(event->reason());
    const QModelIndex current = currentIndex();
    if (current.isValid() && model() && model()->columnCount() > 0)
        InvalidateRow(current.row());
}

bool RTableView::focusNextPrevChild(bool next)
{
    if (fTabPressSignals) {
        emit OnTabPress(next ? 0 : 1);
        return true;
    }
    return QTableView::focusNextPrevChild(next);
}

void RTableView::mousePressEvent(QMouseEvent* event)
{
    if (fMouseDownSignals)
        emit OnMouseDown(event->position().toPoint());
    QTableView::mousePressEvent(event);
}
