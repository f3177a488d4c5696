// The bookmark operations of TFormAddBookmark: finding, adding, redefining, ordering, removing and stepping through
// the bookmarks of a document, and moving the ones that follow the cursor.

#include "FormAddBookmark.h"
#include "FormEdit.h"
#include "RCompile.h"
#include "RDocumentFrameLink.h"
#include "REditZyq.h"
#include "RMessages.h"
#include "RQuickList.h"
#include "RTheme.h"
#include "RTypeNames.h"
#include "RTypedef.h"
#include "RVariable.h"

#include <QMessageBox>
#include <algorithm>
#include <limits>

namespace {

constexpr int kStructureKind = 200;
constexpr int kNavigationToBookmark = 8;
constexpr int kLayoutForBookmark = 3;

RTextColor BookmarkThemeColor()
{
    return gTheme ? gTheme->GetBookmarkColor() : RTextColor{-1, 0xFFFFC4};
}

RVariable* At(RQuickList* list, int index)
{
    return static_cast<RVariable*>(list->Get(index));
}

// Past the last byte a bookmark covers for the find rule: a zero-size bookmark covers its start alone.
Rint64 CoverEnd(const RVariable* bookmark)
{
    const Rint64 size = bookmark->size > 0 ? bookmark->size : 1;
    Rint64 end = 0;
    return __builtin_add_overflow(bookmark->start, size, &end) ? std::numeric_limits<Rint64>::max() : end;
}

bool Covers(const RVariable* bookmark, Rint64 position)
{
    return bookmark->start <= position && position < CoverEnd(bookmark);
}

} // namespace

RQuickList* TFormAddBookmark::GetBookmarkList(TFormEdit* document)
{
    RCompile* bookmarks = document ? document->GetBookmarks() : nullptr;
    return bookmarks ? bookmarks->variables.get() : nullptr;
}

int TFormAddBookmark::IsFloating(const RVariable* variable)
{
    return (variable->flags & FLAG_MOVE_WITH_CURSOR) ? 1 : 0;
}

int TFormAddBookmark::NeedsExecuting(const RTypedef* type)
{
    return type && type->baseType == kStructureKind ? 1 : 0;
}

int TFormAddBookmark::NeedsExecuting(const RVariable* variable)
{
    return (variable->flags & FLAG_STRUCT) ? 1 : 0;
}

void TFormAddBookmark::OffsetVariable(RVariable* variable, Rint64 delta)
{
    variable->start = Rint64(Ruint64(variable->start) + Ruint64(delta));
    if (variable->children && !variable->IsReference())
        for (int i = 0; i < variable->children->GetCount(); ++i)
            OffsetVariable(At(variable->children, i), delta);
}

Rint64 TFormAddBookmark::BookmarkSize(int type, Rint64 arraySize)
{
    if (type < 0 || type >= kBaseTypeCount)
        return 0;
    const int kind = gBaseTypedefs[type].baseType;
    if (kind < 0 || kind >= kTypeCount)
        return 0;
    const Rint64 unit = gTypeSizes[kind];
    if (arraySize == -1)
        return unit;
    Rint64 size = 0;
    if (__builtin_mul_overflow(unit, arraySize, &size) || size < 0)
        return 0;
    return size;
}

RVariable* TFormAddBookmark::FindBookmark(TFormEdit* document, Rint64 position, int* index)
{
    if (index)
        *index = -1;
    RQuickList* list = GetBookmarkList(document);
    if (!list)
        return nullptr;
    const int count = list->GetCount();
    if (document != fBulkDocument) {
        for (int i = count - 1; i >= 0; --i) {
            RVariable* bookmark = At(list, i);
            if (bookmark->start <= position && Covers(bookmark, position)) {
                if (index)
                    *index = i;
                return bookmark;
            }
        }
        return nullptr;
    }
    // The same answer as the walk: floating bookmarks come last and win, then the fixed one of the highest index.
    if (!fBulkIndexValid)
        RebuildBulkIndex();
    const int fixed = int(fBulkStarts.size());
    for (int i = count - 1; i >= fixed; --i)
        if (Covers(At(list, i), position)) {
            if (index)
                *index = i;
            return At(list, i);
        }
    int j = int(std::upper_bound(fBulkStarts.begin(), fBulkStarts.end(), position) - fBulkStarts.begin()) - 1;
    if (j < 0 || fBulkMaxEnds[size_t(j)] <= position)
        return nullptr;
    while (fBulkEnds[size_t(j)] <= position)
        --j;
    if (index)
        *index = j;
    return At(list, j);
}

void TFormAddBookmark::RebuildBulkIndex()
{
    fBulkStarts.clear();
    fBulkEnds.clear();
    fBulkMaxEnds.clear();
    RQuickList* list = GetBookmarkList(fBulkDocument);
    for (int i = 0; list && i < list->GetCount() && !IsFloating(At(list, i)); ++i) {
        const RVariable* bookmark = At(list, i);
        fBulkStarts.push_back(bookmark->start);
        fBulkEnds.push_back(CoverEnd(bookmark));
        fBulkMaxEnds.push_back(fBulkMaxEnds.empty() ? fBulkEnds.back()
                                                    : std::max(fBulkMaxEnds.back(), fBulkEnds.back()));
    }
    fBulkIndexValid = true;
}

void TFormAddBookmark::BeginBulkAdd(TFormEdit* document)
{
    fBulkDocument = document;
    fBulkIndexValid = false;
}

void TFormAddBookmark::EndBulkAdd()
{
    TFormEdit* document = fBulkDocument;
    fBulkDocument = nullptr;
    fBulkIndexValid = false;
    fBulkStarts.clear();
    fBulkEnds.clear();
    fBulkMaxEnds.clear();
    if (!document || !document->GetBookmarks())
        return;
    UpdateInspector(document, 1, 0);
    UpdateColors(document);
}

void TFormAddBookmark::UpdateOrderForBookmark(TFormEdit* document, RVariable* bookmark, int index)
{
    RQuickList* list = GetBookmarkList(document);
    if (!list || index < 0 || index >= list->GetCount() || At(list, index) != bookmark)
        return;
    void** items = list->Items();
    const int last = list->GetCount() - 1;
    if (IsFloating(bookmark)) {
        while (index < last && !IsFloating(At(list, index + 1))) {
            std::swap(items[index], items[index + 1]);
            ++index;
        }
    } else {
        while (index > 0) {
            const RVariable* previous = At(list, index - 1);
            if (!(bookmark->start < previous->start || IsFloating(previous)))
                break;
            std::swap(items[index], items[index - 1]);
            --index;
        }
    }
    document->GetBookmarks()->InvalidateFindIndex();
}

int TFormAddBookmark::RemoveOldUserVariables(TFormEdit* document)
{
    RCompile* bookmarks = document->GetBookmarks();
    if (!bookmarks)
        return 0;
    bool any = false;
    for (int i = 0; i < bookmarks->GetNumVariables() && !any; ++i)
        any = bookmarks->GetVariable(i)->typeId >= kFirstUserTypeCode;
    if (!any)
        return 0;
    const int role = R_MessageBox(
        QMessageBox::Question,
        tr("This file contains bookmarks defined using types from a different template. Before this bookmark can be "
           "created or edited, the previous bookmarks must be deleted. Are you sure you want to delete the "
           "bookmarks?"),
        tr("&Delete"), QMessageBox::AcceptRole, tr("&Cancel"), QMessageBox::RejectRole);
    if (role != QMessageBox::AcceptRole)
        return -1;
    for (int i = bookmarks->GetNumVariables() - 1; i >= 0; --i)
        if (bookmarks->GetVariable(i)->typeId >= kFirstUserTypeCode)
            bookmarks->DeleteVariable(i);
    fBulkIndexValid = false;
    return 0;
}

int TFormAddBookmark::AdoptTemplateTypes(TFormEdit* document)
{
    RCompile* bookmarks = document->CreateBookmarks();
    RCompile* templ = document->GetTemplate();
    if (!bookmarks)
        return -1;
    // Without template results the bookmarks keep the types they have.
    if (!templ || bookmarks->CompareTypes(templ))
        return 0;
    if (RemoveOldUserVariables(document) < 0)
        return -1;
    bookmarks->CopyTypes(templ, 1);
    return 0;
}

RVariable* TFormAddBookmark::PlaceBookmark(TFormEdit* document, Rint64 start, const QString& name, int* index,
                                           bool* redefined)
{
    RVariable* bookmark = FindBookmark(document, start, index);
    *redefined = bookmark != nullptr;
    const std::string utf8 = name.toStdString();
    RCompile* bookmarks = document->CreateBookmarks();
    if (!bookmarks)
        return nullptr;
    if (!bookmarks->variables)
        bookmarks->variables = std::make_unique<RQuickList>();
    RQuickList* list = bookmarks->variables.get();
    // Bookmarks are found by position, never by name, so they go into the list without a name index entry: the
    // index would cost each add a walk over every alike name ("m12", "m21", ...) sharing its bucket.
    if (bookmark && list->Remove(bookmark->name.c_str(), *index)) {
        // A name index entry points at the name's characters: the entry went out while the name changes.
        bookmark->name = utf8;
        list->Add(bookmark->name.c_str(), bookmark, false);
        const int last = list->GetCount() - 1;
        void** items = list->Items();
        for (int i = last; i > *index; --i)
            std::swap(items[i], items[i - 1]);
    } else if (bookmark) {
        bookmark->name = utf8;
    } else {
        bookmark = new RVariable();
        bookmark->name = utf8;
        list->Add(bookmark);
        *index = list->GetCount() - 1;
    }
    bookmarks->InvalidateFindIndex();
    return bookmark;
}

void TFormAddBookmark::DefineBookmark(TFormEdit* document, RVariable* bookmark, int type, Rint64 arraySize,
                                      Rint64 start, Rint64 size, int bigEndian, RTextColor color, int moveWithCursor)
{
    RCompile* bookmarks = document->GetBookmarks();
    const RTypedef* definition = bookmarks->GetTypedef(type);
    bookmark->typeId = static_cast<unsigned short>(type);
    bookmark->flags = bigEndian ? FLAG_BIG_ENDIAN : 0;
    bookmark->count = arraySize;
    bookmark->start = start;
    bookmark->size = size;
    bookmark->color = color;
    if (NeedsExecuting(definition)) {
        if (RCompile* templ = document->GetTemplate())
            templ->ExecuteVariable(bookmark, document, kLayoutForBookmark);
        RCompile::ClearAllTypeFlags(bookmark, FLAG_READ_FUNC | FLAG_WRITE_FUNC);
    } else if (definition) {
        bookmark->flags |= definition->flags;
    }
    if (moveWithCursor)
        bookmark->flags |= FLAG_MOVE_WITH_CURSOR;
    else
        bookmark->flags &= ~FLAG_MOVE_WITH_CURSOR;
}

int TFormAddBookmark::AddBookmark(TFormEdit* document, Rint64 start, const QString& name, int type, Rint64 arraySize,
                                  int bigEndian, int foreground, int background, int moveWithCursor)
{
    if (!document)
        return -1;
    const bool userType = type >= kUserTypeBase;
    if (!userType && (type < 0 || type >= kBaseTypeCount))
        return -1;
    // A structure is laid out by the template run; without one there is nothing to give it members.
    if (!userType && NeedsExecuting(&gBaseTypedefs[type]) && !document->GetTemplate())
        return -1;
    if (!document->CreateBookmarks())
        return -1;
    if (userType && AdoptTemplateTypes(document) < 0)
        return -1;
    const RTypedef* definition = document->GetBookmarks()->GetTypedef(type);
    if (!definition)
        return -1;
    if (NeedsExecuting(definition) && !document->GetTemplate())
        return -1;
    int index = -1;
    bool redefined = false;
    RVariable* bookmark = PlaceBookmark(document, start, name, &index, &redefined);
    if (!bookmark)
        return -1;
    const Rint64 size =
        NeedsExecuting(definition)
            ? 0
            : BookmarkSize(type < kBaseTypeCount ? type : RCompile::FindTypedefFromBaseType(definition->baseType),
                           arraySize);
    DefineBookmark(document, bookmark, type, arraySize, start, size, bigEndian, RTextColor(foreground, background),
                   moveWithCursor);
    UpdateOrderForBookmark(document, bookmark, index);
    if (document == fBulkDocument) {
        RQuickList* list = GetBookmarkList(document);
        const bool appended = !redefined && !IsFloating(bookmark) && fBulkIndexValid &&
                              int(fBulkStarts.size()) < list->GetCount() &&
                              At(list, int(fBulkStarts.size())) == bookmark;
        if (appended) {
            fBulkStarts.push_back(bookmark->start);
            fBulkEnds.push_back(CoverEnd(bookmark));
            fBulkMaxEnds.push_back(fBulkMaxEnds.empty() ? fBulkEnds.back()
                                                        : std::max(fBulkMaxEnds.back(), fBulkEnds.back()));
        } else if (!IsFloating(bookmark) || redefined) {
            fBulkIndexValid = false;
        }
        return 0;
    }
    UpdateInspector(document, 1, 0);
    UpdateColors(document);
    return 0;
}

RVariable* TFormAddBookmark::AddSimpleBookmark(Rint64 start, Rint64 size)
{
    TFormEdit* document = gEdit;
    if (!document)
        return nullptr;
    int index = -1;
    bool redefined = false;
    RVariable* bookmark = PlaceBookmark(document, start, QString(), &index, &redefined);
    if (!bookmark)
        return nullptr;
    // Shown exactly so: no name and no full stop.
    R_ShowStatusMessage(redefined ? tr("Edited bookmark") : tr("Added bookmark"), 0);
    bookmark->typeId = 0;
    bookmark->flags = 0;
    bookmark->count = size > 1 ? size : -1;
    bookmark->start = start;
    bookmark->size = size > 0 ? size : 1;
    bookmark->color = BookmarkThemeColor();
    UpdateOrderForBookmark(document, bookmark, index);
    UpdateInspector(document, 1, 0);
    UpdateColors(document);
    return bookmark;
}

int TFormAddBookmark::RemoveBookmark(TFormEdit* document, int index)
{
    RCompile* bookmarks = document ? document->GetBookmarks() : nullptr;
    if (!bookmarks || index < 0 || index >= bookmarks->GetNumVariables())
        return -1;
    bookmarks->SaveOpenNodes(0);
    bookmarks->DeleteVariable(index);
    if (bookmarks->GetNumVariables() > 0) {
        bookmarks->BuildVariableViews(0, 1, 0, 0);
        bookmarks->ClearOpenNodes();
    } else {
        document->ClearBookmarks();
    }
    fBulkIndexValid = false;
    if (document->IsActiveDocument())
        if (RDocumentFrameLink* link = R_GetDocumentFrameLink())
            link->RefreshBookmarks();
    UpdateColors(document);
    return 0;
}

int TFormAddBookmark::RemoveBookmark(Rint64 position)
{
    TFormEdit* document = gEdit;
    int index = -1;
    RVariable* bookmark = document ? FindBookmark(document, position, &index) : nullptr;
    if (!bookmark)
        return 0;
    ShowBookmarkMessage(tr("Removed bookmark"), bookmark, false);
    RCompile* bookmarks = document->GetBookmarks();
    bookmarks->SaveOpenNodes(0);
    bookmarks->DeleteVariable(index);
    fBulkIndexValid = false;
    if (bookmarks->GetNumVariables() == 0)
        document->ClearBookmarks();
    UpdateInspector(document, 1, 1);
    UpdateColors(document);
    return 1;
}

void TFormAddBookmark::GotoBookmark(int next)
{
    TFormEdit* document = gEdit;
    RQuickList* list = GetBookmarkList(document);
    if (!list || list->GetCount() == 0) {
        R_ShowStatusWarning(tr("No bookmarks exist."), -1, 0);
        return;
    }
    const Rint64 cursor = document->GetCursorPos();
    const int count = list->GetCount();
    RVariable* found = nullptr;
    bool wrapped = false;
    if (next == 1) {
        for (int i = 0; i < count && !found; ++i)
            if (At(list, i)->start > cursor && !IsFloating(At(list, i)))
                found = At(list, i);
        if (!found) {
            found = At(list, 0);
            wrapped = true;
        }
    } else {
        for (int i = count - 1; i >= 0 && !found; --i)
            if (At(list, i)->start < cursor && !IsFloating(At(list, i)))
                found = At(list, i);
        if (!found) {
            wrapped = true;
            for (int i = count - 1; i >= 1 && !found; --i)
                if (!IsFloating(At(list, i)))
                    found = At(list, i);
            if (!found)
                found = At(list, 0);
        }
    }
    document->SetSelection(found->start, found->size, 0, 0, REditZyq::kNoX, REditZyq::kNoX);
    document->SetCursor(found->start, 0, -1, REditZyq::kScrollCentred, kNavigationToBookmark);
    if (wrapped)
        ShowBookmarkMessage(tr("Search wrapped to bookmark"), found, true);
    else
        ShowBookmarkMessage(tr("Found bookmark"), found, false);
    if (fSelectBookmarkRow)
        fSelectBookmarkRow(document, found);
}

void TFormAddBookmark::UpdateFloatingBookmarks()
{
    TFormEdit* document = gEdit;
    RQuickList* list = GetBookmarkList(document);
    if (!list)
        return;
    const Rint64 cursor = document->GetCursorPos();
    RCompile* bookmarks = document->GetBookmarks();
    RCompile* templ = document->GetTemplate();
    bool moved = false;
    for (int i = list->GetCount() - 1; i >= 0; --i) {
        RVariable* bookmark = At(list, i);
        if (!IsFloating(bookmark))
            break;
        if (bookmark->start == cursor)
            continue;
        if (templ && NeedsExecuting(bookmark) && bookmarks->CompareTypes(templ)) {
            bookmark->start = cursor;
            templ->ExecuteVariable(bookmark, document, kLayoutForBookmark);
        } else {
            OffsetVariable(bookmark, cursor - bookmark->start);
        }
        moved = true;
    }
    if (moved) {
        UpdateColors(document);
        UpdateInspector(document, 1, 0);
    }
}

void TFormAddBookmark::ShowBookmarkMessage(const QString& text, const RVariable* bookmark, bool warning)
{
    const QString message =
        bookmark && !bookmark->name.empty()
            ? text + QStringLiteral(" '") + QString::fromStdString(bookmark->name) + QStringLiteral("'.")
            : text + QStringLiteral(".");
    if (warning)
        R_ShowStatusWarning(message, 0, 0);
    else
        R_ShowStatusMessage(message, 0);
}

void TFormAddBookmark::UpdateInspector(TFormEdit* document, int rebuild, int openRowsSaved)
{
    RCompile* bookmarks = document ? document->GetBookmarks() : nullptr;
    if (bookmarks && rebuild) {
        if (!openRowsSaved)
            bookmarks->SaveOpenNodes(0);
        bookmarks->BuildVariableViews(0, 1, 0, 0);
        bookmarks->ClearOpenNodes();
    }
    if (document && document->IsActiveDocument())
        if (RDocumentFrameLink* link = R_GetDocumentFrameLink())
            link->RefreshBookmarks();
}

void TFormAddBookmark::UpdateColors(TFormEdit* document)
{
    document->BuildBookmarkRanges();
    document->SetDirty(true);
    emit document->onInvalidateAll(1);
}
