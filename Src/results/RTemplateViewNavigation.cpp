// Moving through the results grid: opening and closing rows, following the current row in the document, jumps by
// position, address and definition, and keeping the last row current while results grow.
#include "FormEdit.h"
#include "RCompile.h"
#include "RCompileWindowLink.h"
#include "RFile.h"
#include "RMessages.h"
#include "RProgress.h"
#include "RSettings.h"
#include "RTemplateTableModel.h"
#include "RTemplateView.h"
#include "RToolButton.h"
#include "RVariable.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMessageBox>
#include <QScrollBar>

namespace {

constexpr int kValueColumn = 1;
constexpr int kNavTemplateRow = 10;
constexpr int kNavBookmarkRow = 8;
constexpr int kNavLocalRow = 11;
constexpr int kNavGotoAddress = 9;
constexpr int kMaxLevelReached = -401;
constexpr double kNoX = -1000000.0;

RCompileWindowLink* gGridWindowLink = nullptr;

bool Covers(const RVariableView* row, Rint64 position)
{
    return row->start <= position && position < row->start + row->size;
}

} // namespace

void RTemplateView::SetWindowLink(RCompileWindowLink* link)
{
    gGridWindowLink = link;
}

RCompileWindowLink* RTemplateView::GetWindowLink()
{
    return gGridWindowLink;
}

void RTemplateView::ConnectNavigation()
{
    connect(this, &QAbstractItemView::activated, this, &RTemplateView::On_Activated);
    connect(this, &QAbstractItemView::clicked, this, &RTemplateView::On_Clicked);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, &RTemplateView::On_SectionResized);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &RTemplateView::On_SliderMoved);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &RTemplateView::On_SliderMoved);
    connect(ActionExpandAllChildren, &QAction::triggered, this, [this] {
        const QModelIndex current = currentIndex();
        ExpandAll(current.isValid() ? current.row() : 0, current.isValid() ? current.column() : 0);
    });
    connect(ActionExpandAllNodes, &QAction::triggered, this, [this] { ExpandAll(); });
    connect(ActionGotoAddress, &QAction::triggered, this, [this] { GotoAddress(0); });
    connect(ActionGotoSector, &QAction::triggered, this, [this] { GotoAddress(1); });
    connect(ActionGotoDefinition, &QAction::triggered, this, [this] { GotoDefinition(0); });
    connect(ActionGotoTypeDefinition, &QAction::triggered, this, [this] { GotoDefinition(1); });
}

void RTemplateView::ToggleVariableViewOpen(int row, int mode, int column)
{
    auto* list = static_cast<RVariableViewList*>(GetVariableViews());
    if (!list || !fCompile || row < 0 || row >= list->GetCount() || !TryLockRows())
        return;
    const int state = fCompile->GetVariableViewOpen(list, row);
    if (state == -1) {
        UnlockRows();
        return;
    }
    const bool open = mode != 0 && (state == 0 || mode == 1);
    if (open && state == 0) {
        const Rint64 count = fCompile->CalculateVariableViewOpenCount(list, row);
        if (count > kExpandWarningCount && gSettings->showCompileWarnings &&
            gSettings->GetShowCompileWarningType(kExpandWarningBit) && gGridWindowLink) {
            int check = 0;
            UnlockRows();
            const int role = gGridWindowLink->MessageBoxWithCheck(
                int(QMessageBox::Warning),
                tr("Warning: Expanding this node may use a significant amount of time and memory. Are you sure you "
                   "want to continue?"),
                tr("Do not show this message again"), &check, tr("C&ontinue"), QMessageBox::AcceptRole, tr("&Cancel"),
                QMessageBox::RejectRole, QString(), -1, QString(), -1);
            if (role != QMessageBox::AcceptRole) {
                setFocus(Qt::OtherFocusReason);
                return;
            }
            if (check)
                gSettings->SetShowCompileWarningType(kExpandWarningBit, 0);
            // The box ran an event loop: the rows may have changed meanwhile.
            list = static_cast<RVariableViewList*>(GetVariableViews());
            if (!list || row >= list->GetCount() || !TryLockRows())
                return;
        }
    }
    const int before = list->GetCount();
    const int result = fCompile->SetVariableViewOpen(list, row, open ? 1 : 0, fViewIndex, 0);
    if (result == kMaxLevelReached)
        R_ShowStatusWarning(tr("Could not open node. Maximum hierarchy level reached."));
    int added = list->GetCount() - before;
    if (open && added > 0) {
        fCompile->ExpandVariableViewsIfOpenFlagSet(list, row + 1, row + 1 + added, fViewIndex, nullptr);
        added = list->GetCount() - before;
    }
    UnlockRows();
    Refresh();
    if (open && added > 0)
        EnsureChildrenVisible(row, added);
    setFocus(Qt::OtherFocusReason);
    if (row < fModel->rowCount() && column >= 0 && column < fModel->columnCount())
        setCurrentIndex(fModel->index(row, column));
    CheckUpdateRanges();
}

void RTemplateView::On_Activated(const QModelIndex& index)
{
    RList* list = GetVariableViews();
    if (!list || index.column() != 0 || index.row() < 0 || index.row() >= list->GetCount())
        return;
    fBusy = 1;
    ToggleVariableViewOpen(index.row(), -1, 0);
    fBusy = 0;
}

void RTemplateView::On_Clicked(const QModelIndex&)
{
    // Clicking the current cell again selects its bytes again.
    const QModelIndex current = currentIndex();
    emit selectionModel()->currentChanged(current, current);
}

void RTemplateView::On_CurrentChanged(const QModelIndex& current, const QModelIndex&)
{
    if (!hasFocus() || !fEdit || fNoFollow)
        return;
    auto* list = static_cast<RVariableViewList*>(GetVariableViews());
    if (list && current.isValid() && current.row() < list->GetCount() && TryLockRows()) {
        const int row = current.row();
        if (!fIsWatch && fCompile && (fCompile->scriptMode == 0 || fIsBookmarks)) {
            if (fCompile->GetVariableViewLocal(list, row)) {
                const Rint64 cursor = fEdit->GetCursorPos();
                fEdit->SetSelection(cursor, 0, 1, -1, kNoX, kNoX);
                fEdit->PushNavigationHistory(kNavLocalRow);
            } else {
                const RVariableView* view = list->GetRow(row);
                const Rint64 start = view->start;
                const Rint64 size = view->size;
                fBusy = 1;
                fEdit->ShowShadowCursor(size == 0 ? 1 : 0);
                fEdit->SetSelection(start, size, 1, -1, kNoX, kNoX);
                fEdit->SetCursor(start, 0, -1, 2, fIsBookmarks ? kNavBookmarkRow : kNavTemplateRow);
                fBusy = 0;
            }
        }
        if (current.column() == kValueColumn && fCompile && fCompile->GetVariableViewEditable(list, row)) {
            const int isEnum = fCompile->GetVariableViewEnum(list, row);
            UnlockRows();
            SetupEditor(current, isEnum ? 1 : 0);
            return;
        }
        UnlockRows();
    }
    SetupEditor(current, 0);
}

void RTemplateView::keyPressEvent(QKeyEvent* event)
{
    RList* list = GetVariableViews();
    const QModelIndex current = currentIndex();
    if (!list || !current.isValid() || current.row() >= list->GetCount()) {
        RTableView::keyPressEvent(event);
        return;
    }
    const int row = current.row();
    const int column = current.column();
    const bool alt = (event->modifiers() & Qt::AltModifier) != 0;
    const bool ctrl = (event->modifiers() & Qt::ControlModifier) != 0;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        const int tested = SelectsCells() ? column : kValueColumn;
        if (IsEditable(tested, row)) {
            // A row-selecting grid edits the value whichever cell of the row is current.
            if (tested != column && edit(fModel->index(row, tested), EditKeyPressed, event))
                return;
            break;
        }
        On_Activated(current);
        return;
    }
    case Qt::Key_Delete:
        emit OnDeleteRow(row);
        break;
    case Qt::Key_Left: {
        if (alt || (SelectsCells() && !ctrl && column != 0))
            break;
        const int state = GetRowOpen(row);
        if (state == 1) {
            ToggleVariableViewOpen(row, 0, 0);
            return;
        }
        const int level = GetRowLevel(row);
        if (level == 0)
            return;
        for (int i = row - 1; i >= 0; --i)
            if (GetRowLevel(i) == level - 1) {
                setCurrentIndex(fModel->index(i, column));
                break;
            }
        return;
    }
    case Qt::Key_Right:
        if (alt || (SelectsCells() && !ctrl && column != fModel->columnCount() - 1))
            break;
        ToggleVariableViewOpen(row, 1, column);
        return;
    default:
        break;
    }
    RTableView::keyPressEvent(event);
}

void RTemplateView::mousePressEvent(QMouseEvent* event)
{
    emit OnFocus(Qt::MouseFocusReason);
    if (state() != QAbstractItemView::NoState && state() != QAbstractItemView::EditingState) {
        event->ignore();
        return;
    }
    RList* list = GetVariableViews();
    if (list) {
        const QPoint point = event->position().toPoint();
        const QModelIndex index = indexAt(point);
        if (index.isValid() && index.column() == 0 && index.row() < list->GetCount()) {
            const QRect cell = visualRect(index);
            const QRect box(cell.left() + 16 * GetRowLevel(index.row()), cell.top(), 16, cell.height());
            if (box.contains(point)) {
                // Opening by the mark is no move: the document keeps its selection.
                fNoFollow = 1;
                ToggleVariableViewOpen(index.row(), -1, 0);
                fNoFollow = 0;
                return;
            }
        }
    }
    QAbstractItemView::mousePressEvent(event);
}

void RTemplateView::focusInEvent(QFocusEvent* event)
{
    emit OnFocus(event->reason());
    // The document keeps track of which of its views has the focus.
    emit OnFocusIn(event->reason());
    const QModelIndex current = currentIndex();
    if (current.isValid())
        InvalidateRow(current.row());
}

void RTemplateView::On_SectionResized(int section, int, int newSize)
{
    if (fColWidths && section >= 0 && section < kColumnCount && section < fColumnCount && newSize != 0)
        fColWidths[section] = newSize;
    if (fEditorShown == 1)
        SetupEditor(currentIndex(), 1);
}

void RTemplateView::On_SliderMoved(int)
{
    if (fEditorShown == 1)
        SetupEditor(currentIndex(), 1);
}

void RTemplateView::ExpandAll(int row, int column)
{
    auto* list = static_cast<RVariableViewList*>(GetVariableViews());
    if (!list)
        return;
    if (row >= 0 && row < list->GetCount() && GetRowOpen(row) != -1 && TryLockRows()) {
        RProgress* progress = RProgress::StartProgress(-1);
        progress->CancelEnabled(true);
        fCompile->ExpandVariableViews(list, row, fViewIndex, progress);
        progress->EndProgress();
        UnlockRows();
        Refresh();
    }
    setFocus(Qt::OtherFocusReason);
    if (row >= 0 && row < fModel->rowCount() && column >= 0 && column < fModel->columnCount())
        setCurrentIndex(fModel->index(row, column));
}

void RTemplateView::ExpandAll()
{
    auto* list = static_cast<RVariableViewList*>(GetVariableViews());
    if (!list || !TryLockRows())
        return;
    RProgress* progress = RProgress::StartProgress(-1);
    progress->CancelEnabled(true);
    fCompile->ExpandAllVariableViews(list, fViewIndex, progress);
    progress->EndProgress();
    UnlockRows();
    Refresh();
    setFocus(Qt::OtherFocusReason);
    if (fModel->rowCount() > 0 && fModel->columnCount() > 0)
        setCurrentIndex(fModel->index(0, 0));
}

int RTemplateView::GotoAddress(int kind)
{
    if (!fEdit || !fFile)
        return -1;
    const Rint64 size = fFile->GetSize();
    Rint64 target = fGotoAddress;
    if (kind == 1) {
        target = fGotoAddress * fEdit->GetSectorSize();
        if (target > size) {
            R_ShowStatusWarning(tr("Sector out of range."));
            return -1;
        }
    } else if (target > size) {
        R_ShowStatusWarning(tr("Byte address out of range."));
        return -1;
    }
    fEdit->FocusEditor();
    fBusy = 1;
    fEdit->SetSelection(target, 0, 1, -1, kNoX, kNoX);
    fEdit->SetCursor(target, 0, -1, 2, kNavGotoAddress);
    fBusy = 0;
    R_ShowStatusMessage(
        QString::asprintf("Jumped to address %lld [%llXh]", (long long)target, (unsigned long long)target));
    return 0;
}

int RTemplateView::GotoDefinition(int kind)
{
    auto* list = static_cast<RVariableViewList*>(GetVariableViews());
    const QModelIndex current = currentIndex();
    if (!fCompile || !list || !current.isValid() || current.row() >= list->GetCount())
        return 0;
    return fCompile->GotoVariableViewDefinition(list, current.row(), kind);
}

int RTemplateView::JumpToTemplateVariable(Rint64 position, int, int focus)
{
    auto* list = static_cast<RVariableViewList*>(GetVariableViews());
    if (!list || !fCompile || !TryLockRows())
        return -1;
    int found = -1;
    // The top-level step goes through the run's position index; the walk below it is the same as from the first
    // row, which would give the first top-level row that covers the position.
    int first = 0;
    int end = list->GetCount();
    RVariableViewList* path = fCompile->CreateFindViews();
    fCompile->FindVariableAtPos(position, path);
    if (path->GetCount() > 0) {
        const int top = FindTopLevelRow(list, path->GetRow(0));
        if (top >= 0) {
            first = top;
            end = top + 1;
            while (end < list->GetCount() && list->GetRow(end)->GetLevel() > 0)
                ++end;
        }
    }
    int wanted = 0;
    const int rowsBefore = list->GetCount();
    for (int i = first; i < end && i < list->GetCount(); ++i) {
        const RVariableView* row = list->GetRow(i);
        if (!Covers(row, position) || row->GetLevel() < wanted)
            continue;
        found = i;
        wanted = row->GetLevel() + 1;
        if (fCompile->GetVariableViewOpen(list, i) == 0) {
            const int before = list->GetCount();
            fCompile->SetVariableViewOpen(list, i, 1, fViewIndex, 0);
            end += list->GetCount() - before;
        }
    }
    UnlockRows();
    if (found < 0 && path->GetCount() > 0 && HighlightNode(path, 1) == 1)
        found = currentIndex().row();
    if (found < 0) {
        R_ShowStatusWarning(QString::asprintf("No template variable found at position %lld [%llXh].",
                                              (long long)position, (unsigned long long)position));
        return -1;
    }
    const QString name = fCompile->GetVariableViewName(list, found, 1, nullptr, 0);
    const int column = currentIndex().isValid() ? currentIndex().column() : 0;
    // A reset costs a pass over the rows in the toolkit's header: only when rows were opened.
    if (list->GetCount() != rowsBefore)
        Refresh();
    R_ShowStatusMessage(QStringLiteral("Template variable %1 found at position %2 [%3h].")
                            .arg(name)
                            .arg(position)
                            .arg(QString::number(quint64(position), 16).toUpper()));
    if (focus)
        setFocus(Qt::OtherFocusReason);
    if (found < fModel->rowCount())
        setCurrentIndex(fModel->index(found, column));
    return 0;
}

int RTemplateView::FindTopLevelRow(RVariableViewList* list, const RVariableView* top)
{
    // Level-0 rows by variable, built again whenever a remembered place turns out stale (rows opened or closed
    // above it, a rebuild).
    auto check = [&](int index) {
        if (index < 0 || index >= list->GetCount())
            return false;
        const RVariableView* row = list->GetRow(index);
        return row->GetLevel() == 0 && row->variable == top->variable && row->start == top->start;
    };
    auto it = fTopLevelRows.find(top->variable);
    if (fTopLevelList == list && it != fTopLevelRows.end() && check(it->second))
        return it->second;
    fTopLevelRows.clear();
    fTopLevelList = list;
    for (int i = 0; i < list->GetCount(); ++i) {
        const RVariableView* row = list->GetRow(i);
        if (row->GetLevel() == 0)
            fTopLevelRows.emplace(row->variable, i);
    }
    it = fTopLevelRows.find(top->variable);
    return it != fTopLevelRows.end() && check(it->second) ? it->second : -1;
}

int RTemplateView::JumpToTemplateRow(int row, Rint64 position, int focus, int acceptLocal)
{
    auto* list = static_cast<RVariableViewList*>(GetVariableViews());
    const bool inList = list && row >= 0 && row < list->GetCount();
    if (inList) {
        const RVariableView* view = list->GetRow(row);
        if (view->start == position || position == -1 ||
            (acceptLocal && fCompile && fCompile->GetVariableViewLocal(list, row))) {
            if (focus)
                setFocus(Qt::OtherFocusReason);
            const QModelIndex current = currentIndex();
            setCurrentIndex(fModel->index(row, current.isValid() ? current.column() : 0));
            return 1;
        }
    }
    if (!inList && position == -1)
        return -1;
    return JumpToTemplateVariable(position, 0, focus);
}

void RTemplateView::RecordIsAtLastLine()
{
    const QModelIndex current = currentIndex();
    const int rows = fModel->rowCount();
    fAtLastLine = current.isValid() && rows > 0 && current.row() == rows - 1 ? 1 : 0;
}

void RTemplateView::RestoreIsAtLastLine()
{
    const int rows = fModel->rowCount();
    if (!fAtLastLine || rows <= 0)
        return;
    const QModelIndex current = currentIndex();
    setCurrentIndex(fModel->index(rows - 1, current.isValid() ? current.column() : 0));
}
