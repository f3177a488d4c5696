// Searching the results grid's rows by name, name=value, value or comment. The search walks a private copy of the
// rows in display order, opening rows of the copy as it goes, and hands the found row's chain of ancestors to the
// document; the main thread then opens that chain in the grid.
#include "FormEdit.h"
#include "RCompile.h"
#include "RMessages.h"
#include "RProgress.h"
#include "RTemplateTableModel.h"
#include "RTemplateView.h"
#include "RThread.h"
#include "RVariable.h"

#include <QCoreApplication>
#include <atomic>

namespace {

constexpr int kFindName = 15;
constexpr int kFindValue = 16;
constexpr int kFindComment = 17;
constexpr int kHexFormat = 2;

int LastDescendant(const RVariableViewList* list, int row)
{
    const int level = list->GetRow(row)->GetLevel();
    int end = row + 1;
    while (end < list->GetCount() && list->GetRow(end)->GetLevel() > level)
        ++end;
    return end - 1;
}

// Whole words by Unicode category: a letter of another case next to the match is a boundary too.
bool IsWordBoundary(const QString& cell, int at, const QString& text)
{
    const int n = int(text.size());
    const bool before = at == 0 || cell.at(at - 1).category() != text.at(0).category();
    const bool after = at + n >= cell.size() || cell.at(at + n).category() != text.at(n - 1).category();
    return before && after;
}

} // namespace

// Runs one FindVariable of its grid; the grid waits for it before its rows or its run go away.
class RTemplateView::RSearchThread : public RThread
{
public:
    RSearchThread(RTemplateView* grid, int kind, const QString& text, const RTemplateSearchOptions& options,
                  int direction, int stopAtStart, int countOnly, int incremental, int startRow)
        : grid(grid), kind(kind), text(text), options(options), direction(direction), stopAtStart(stopAtStart),
          countOnly(countOnly), incremental(incremental), startRow(startRow)
    {
    }

    void run() override { result = grid->FindVariable(kind, text, &options, direction, stopAtStart, countOnly); }

    RTemplateView* const grid;
    const int kind;
    const QString text;
    const RTemplateSearchOptions options;
    const int direction;
    const int stopAtStart;
    const int countOnly;
    const int incremental;
    const int startRow;
    // Stored last by the run and read on the main thread once it has ended: the store orders the search's writes
    // before that read where the race checker sees it (the toolkit hands the end signal over out of its sight).
    std::atomic<int> result{-1};
};

void RTemplateView::SearchDeleter::operator()(RSearchThread* thread) const
{
    delete thread;
}

void RTemplateView::ParseMatchString(int kind, const QString& text, QString* name, QString* value)
{
    name->clear();
    value->clear();
    if (kind != kFindName) {
        *value = text;
        return;
    }
    const int equals = text.indexOf(QLatin1Char('='));
    if (equals < 0) {
        *name = text;
        return;
    }
    *name = text.left(equals);
    *value = text.mid(equals + 1);
    // "=" alone names nothing on either side: it is looked for as it stands rather than matching every row.
    if (name->isEmpty() && value->isEmpty())
        *name = text;
}

int RTemplateView::MatchString(RVariableViewList* list, int row, int kind, const QString& text,
                               const RTemplateSearchOptions* options, int* exact)
{
    QString cell;
    if (kind == kFindComment) {
        cell = fCompile->GetVariableViewComment(list, row, fEdit);
    } else if (kind == kFindName) {
        cell = fCompile->GetVariableViewName(list, row, GetDisplayFormat(0) == kFormatNameOnly ? 0 : 1, fEdit, 1);
    } else {
        int format = GetDisplayFormat(1);
        if (format == -1)
            format = kHexFormat;
        cell = fCompile->ReadVariableView(list, row, fEdit, format);
    }
    const Qt::CaseSensitivity sensitivity = options && options->matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    if (exact && cell.compare(text, sensitivity) == 0)
        ++*exact;
    if (cell.isEmpty() || text.isEmpty())
        return cell.isEmpty() ? 0 : 1;
    int from = 0;
    for (;;) {
        const int at = int(cell.indexOf(text, from, sensitivity));
        if (at < 0)
            return 0;
        if (!options || !options->wholeWord || IsWordBoundary(cell, at, text))
            return 1;
        from = at + 1;
    }
}

int RTemplateView::MatchString(RVariableViewList* list, int row, int kind, const QString& name, const QString& value,
                               const RTemplateSearchOptions* options, int* full)
{
    int exact = 0;
    int tested = 0;
    bool matched = true;
    if (kind == kFindComment) {
        if (!value.isEmpty()) {
            ++tested;
            matched = MatchString(list, row, kFindComment, value, options, &exact) != 0;
        }
    } else {
        if (!name.isEmpty()) {
            ++tested;
            matched = MatchString(list, row, kFindName, name, options, &exact) != 0;
        }
        if (matched && !value.isEmpty()) {
            ++tested;
            matched = MatchString(list, row, kFindValue, value, options, &exact) != 0;
        }
    }
    if (full)
        *full = exact == tested ? 1 : 0;
    return matched ? 1 : 0;
}

int RTemplateView::CheckOpenHierarchy(RVariableViewList* list, int row, int* a, int* b, RProgress* progress)
{
    if (fCompile->GetVariableViewOpen(list, row) != 0)
        return 0;
    const int before = list->GetCount();
    fCompile->SetVariableViewOpen(list, row, 1, fViewIndex, 0);
    const int added = list->GetCount() - before;
    if (added <= 0)
        return 0;
    if (a && *a > row)
        *a += added;
    if (b && *b > row)
        *b += added;
    if (progress)
        progress->total.fetch_add(2 * Rint64(added));
    return 1;
}

int RTemplateView::FindVariable(int kind, const QString& text, const RTemplateSearchOptions* options, int direction,
                                int stopAtStart, int countOnly)
{
    if (!fCompile)
        return -1;
    std::lock_guard<std::recursive_mutex> hold(fCompile->viewSearchLock);
    auto* rows = static_cast<RVariableViewList*>(GetVariableViews());
    if (!rows || rows->GetCount() == 0)
        return -1;
    const bool onMainThread = QThread::currentThread() == thread();
    int start = 0;
    if (!countOnly) {
        if (onMainThread)
            start = currentIndex().isValid() ? currentIndex().row() : 0;
        else if (auto* search = dynamic_cast<RSearchThread*>(QThread::currentThread()))
            start = search->startRow;
        start = std::max(start, 0);
    }
    RProgress* progress = RProgress::StartProgress(3 * Rint64(rows->GetCount()), true, onMainThread, !onMainThread);
    progress->CancelEnabled(true);
    auto cancelled = [&] { return progress->cancelState.load() != 0 || fCompile->viewSearchCancel.load() != 0; };

    auto search = std::make_unique<RVariableViewList>();
    for (int i = 0; i < rows->GetCount() && !cancelled(); ++i) {
        const RVariableView* row = rows->GetRow(i);
        search->AddRow(row->variable, row->GetLevel(), row->start, row->size, row->element)->flags = row->flags;
        progress->UpdateProgress(1);
    }
    QString name;
    QString value;
    ParseMatchString(kind, text, &name, &value);

    int found = -1;
    int full = 0;
    int count = 0;
    int wrapped = 0;
    bool startMatched = false;
    if (!cancelled() && start < search->GetCount()) {
        startMatched = MatchString(search.get(), start, kind, name, value, options, &full) != 0;
        if (countOnly && startMatched)
            count = 1;
        else if (!countOnly && stopAtStart && startMatched)
            found = start;
    }
    const bool wrap = options && options->wrap;
    int row = start;
    while (found < 0 && !cancelled() && start < search->GetCount()) {
        if (direction == 1) {
            CheckOpenHierarchy(search.get(), row, &start, nullptr, progress);
            if (++row >= search->GetCount()) {
                if (!wrap || wrapped)
                    break;
                wrapped = 1;
                row = 0;
            }
        } else {
            if (--row < 0) {
                if (!wrap || wrapped)
                    break;
                wrapped = 1;
                row = search->GetCount() - 1;
            }
            // Backwards in display order: into a closed row from its far end.
            while (CheckOpenHierarchy(search.get(), row, &start, nullptr, progress))
                row = LastDescendant(search.get(), row);
        }
        if (row == start)
            break;
        if (MatchString(search.get(), row, kind, name, value, options, &full)) {
            if (countOnly)
                ++count;
            else
                found = row;
        }
        progress->UpdateProgress(1);
    }

    int result = 0;
    if (cancelled())
        result = -90;
    else if (countOnly)
        result = count;
    else if (found >= 0) {
        StoreFoundNode(search.get(), found, full);
        result = wrapped ? 100 : 0;
    } else {
        result = startMatched ? -91 : -1;
    }
    search.reset();
    progress->EndProgress(onMainThread);
    return result;
}

void RTemplateView::StoreFoundNode(RVariableViewList* search, int row, int full)
{
    RVariableViewList chain;
    int level = search->GetRow(row)->GetLevel();
    std::vector<const RVariableView*> rows;
    for (int i = row; i >= 0 && level >= 0; --i) {
        const RVariableView* view = search->GetRow(i);
        if (view->GetLevel() == level) {
            rows.push_back(view);
            --level;
        }
    }
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        chain.AddRow((*it)->variable, (*it)->GetLevel(), (*it)->start, (*it)->size, (*it)->element)->flags =
            (*it)->flags;
    if (fEdit)
        fEdit->SetStoredFoundNode(&chain, full);
}

int RTemplateView::HighlightNode(const RVariableViewList* chain, int open)
{
    auto* list = static_cast<RVariableViewList*>(GetVariableViews());
    if (!list || list->GetCount() == 0)
        return -1;
    if (!chain || chain->GetCount() == 0 || !TryLockRows())
        return 0;
    int entry = 0;
    bool opened = false;
    int found = -1;
    for (int i = 0; i < list->GetCount(); ++i) {
        const RVariableView* row = list->GetRow(i);
        const RVariableView* wanted = chain->GetRow(entry);
        if (row->variable != wanted->variable || row->start != wanted->start || row->size != wanted->size)
            continue;
        if (entry == chain->GetCount() - 1) {
            found = i;
            break;
        }
        if (fCompile->GetVariableViewOpen(list, i) == 0) {
            if (!open)
                break;
            fCompile->SetVariableViewOpen(list, i, 1, fViewIndex, 0);
            opened = true;
        }
        ++entry;
    }
    UnlockRows();
    if (opened)
        Refresh();
    if (found < 0)
        return 0;
    const QModelIndex current = currentIndex();
    setCurrentIndex(fModel->index(found, current.isValid() ? current.column() : 0));
    return 1;
}

int RTemplateView::HighlightFoundNode(TFormEdit* document, int incremental)
{
    RList* list = GetVariableViews();
    int full = 0;
    std::unique_ptr<RVariableViewList> chain = document ? document->GetStoredFoundNode(&full) : nullptr;
    if (!list || list->GetCount() == 0 || !chain)
        return -1;
    const int result = HighlightNode(chain.get(), full || !incremental ? 1 : 0);
    if (!incremental && result != 1)
        R_ShowStatusWarning(tr("Internal error: Node could not be located."));
    document->ClearStoredFoundNode();
    CheckUpdateRanges();
    return result;
}

void RTemplateView::StartSearch(int kind, const QString& text, const RTemplateSearchOptions& options, int direction,
                                int stopAtStart, int countOnly, int incremental)
{
    StopSearch();
    const QModelIndex current = currentIndex();
    fSearch.reset(new RSearchThread(this, kind, text, options, direction, stopAtStart, countOnly, incremental,
                                    current.isValid() ? current.row() : 0));
    RSearchThread* thread = fSearch.get();
    connect(thread, &QThread::finished, this, [this, thread] {
        if (fSearch.get() == thread)
            On_SearchThreadFinished();
    });
    thread->start();
}

void RTemplateView::StopSearch()
{
    if (!fSearch)
        return;
    // Taken out first: the finished signal of a search that is being stopped carries no result.
    std::unique_ptr<RSearchThread, SearchDeleter> stopping = std::move(fSearch);
    disconnect(stopping.get(), nullptr, this, nullptr);
    if (!stopping->isFinished()) {
        if (fCompile)
            fCompile->viewSearchCancel.store(1);
        if (RProgress* progress = stopping->GetProgress())
            progress->cancelState.store(1);
        // A call the search makes on the main thread (a custom function's request) must still be served.
        while (!stopping->wait(10))
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (fCompile)
            fCompile->viewSearchCancel.store(0);
    }
    stopping->wait();
    stopping.reset();
    if (fRowsBlocked) {
        fRowsBlocked = 0;
        Refresh();
    }
}

bool RTemplateView::IsSearching() const
{
    return fSearch && !fSearch->isFinished();
}

void RTemplateView::On_SearchThreadFinished()
{
    std::unique_ptr<RSearchThread, SearchDeleter> done = std::move(fSearch);
    done->wait(); // finished is sent just before the thread ends
    const int result = done->result.load();
    if (!done->countOnly && (result == 0 || result == 100))
        HighlightFoundNode(fEdit, done->incremental);
    if (fRowsBlocked) {
        fRowsBlocked = 0;
        Refresh();
    }
    emit OnSearchFinished(result, done->countOnly, done->incremental);
}
