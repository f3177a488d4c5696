#include "RBuiltinText.h"
#include "RCompile.h"
#include "RCompileConnect.h"
#include "RDocumentLink.h"
#include "RList.h"
#include "RMainThreadCall.h"
#include "RQuickList.h"
#include "RVariable.h"

#include <algorithm>

using namespace rbuiltin;

namespace {

constexpr int kBookmarkDefaultBackground = 0xFFFFC4;

RVariant* BookmarkArg(RList* args, int index)
{
    return static_cast<RVariant*>(args->Get(index));
}

// The readers of one bookmark: the index argument names it, read runs on the main thread while the bookmark still
// exists, and the result stays fallback otherwise.
template <typename Result, typename Read>
Result ReadBookmark(RCompile& self, _node* node, RList* args, Result fallback, Read read)
{
    self.CheckFile(node);
    self.CheckArguments(node, args, nullptr, 1, kInt, -1, -1, -1, -1, 0);
    Result result = fallback;
    const int index = BookmarkArg(args, 0)->data.i;
    RMainThreadCall::Run(nullptr, [&] {
        if (const RVariable* bookmark = self.DoLocateBookmark(index))
            result = read(*bookmark);
    });
    return result;
}

} // namespace

RVariable* RCompile::DoLocateBookmark(int index) const
{
    if (!targetDocument || index < 0)
        return nullptr;
    // The target may have closed since the run started.
    const std::vector<RDocumentLink*> open = R_GetOpenDocuments();
    if (std::find(open.begin(), open.end(), targetDocument) == open.end())
        return nullptr;
    const RCompile* bookmarks = targetDocument->GetBookmarkCompile();
    return bookmarks ? bookmarks->GetVariable(index) : nullptr;
}

RVariant RCompile::AddBookmark(_node* node, RList* args)
{
    CheckFile(node);
    const int count = args->GetCount();
    if (count == 3)
        args->Add(new RVariant(kInt64, -1));
    if (count <= 4)
        args->Add(new RVariant(kInt, -1));
    if (count <= 5)
        args->Add(new RVariant(kInt, kBookmarkDefaultBackground));
    if (count <= 6)
        args->Add(new RVariant(kInt, 0));
    static const int types[] = {kInt64, RVariant::kString, RVariant::kString, kInt64, kInt, kInt, kInt};
    CheckArguments(node, args, types, 7, -1, -1, -1, -1, -1, 0);
    Rint64 position = 0;
    if (__builtin_add_overflow(offsetStart, BookmarkArg(args, 0)->data.q, &position))
        return RVariant(kInt, -1);
    const QString name = BookmarkArg(args, 1)->ToQStringFromUTF8();
    const QByteArray typeName = TextBytes(*BookmarkArg(args, 2));
    int type = FindBaseType(typeName.constData());
    RCompile* templ = targetDocument ? targetDocument->GetTemplateCompile() : nullptr;
    if (type == -1 && templ)
        type = templ->FindType(typeName.constData(), 1);
    if (type == -1)
        RuntimeError(node,
                     "Type name '%s' could not be located. The type must exist in a template that has been run on the "
                     "target file.",
                     typeName.constData());
    int status = -1;
    if (connect && targetDocument) {
        emit connect->onAddBookmark(targetDocument, position, name, type, BookmarkArg(args, 3)->data.q,
                                    bigEndian ? 1 : 0, BookmarkArg(args, 4)->data.i, BookmarkArg(args, 5)->data.i,
                                    BookmarkArg(args, 6)->data.i != 0 ? 1 : 0, &status);
        connect->WaitForSlot();
    }
    return RVariant(kInt, status);
}

RVariant RCompile::RemoveBookmark(_node* node, RList* args)
{
    CheckFile(node);
    CheckArguments(node, args, nullptr, 1, kInt, -1, -1, -1, -1, 0);
    int status = -1;
    if (connect && targetDocument) {
        emit connect->onRemoveBookmark(targetDocument, BookmarkArg(args, 0)->data.i, &status);
        connect->WaitForSlot();
    }
    return RVariant(kInt, status);
}

RVariant RCompile::GetNumBookmarks(_node* node, RList* args)
{
    CheckFile(node);
    CheckArguments(node, args, nullptr, 0, -1, -1, -1, -1, -1, 0);
    int count = 0;
    RMainThreadCall::Run(nullptr, [&] {
        const std::vector<RDocumentLink*> open = R_GetOpenDocuments();
        if (!targetDocument || std::find(open.begin(), open.end(), targetDocument) == open.end())
            return;
        if (const RCompile* bookmarks = targetDocument->GetBookmarkCompile())
            count = bookmarks->GetNumVariables();
    });
    return RVariant(kInt, count);
}

RVariant RCompile::GetBookmarkPos(_node* node, RList* args)
{
    return RVariant(kInt64, ReadBookmark(*this, node, args, Rint64(-1),
                                         [this](const RVariable& bookmark) { return bookmark.start - offsetStart; }));
}

RVariant RCompile::GetBookmarkName(_node* node, RList* args)
{
    return MakeString(ReadBookmark(*this, node, args, QByteArray(),
                                   [](const RVariable& bookmark) { return QByteArray::fromStdString(bookmark.name); }));
}

RVariant RCompile::GetBookmarkType(_node* node, RList* args)
{
    return MakeString(ReadBookmark(*this, node, args, QByteArray(), [this](const RVariable& bookmark) {
        return targetDocument->GetBookmarkCompile()->GetVariableTypeName(&bookmark).toUtf8();
    }));
}

RVariant RCompile::GetBookmarkArraySize(_node* node, RList* args)
{
    return RVariant(kInt, int(ReadBookmark(*this, node, args, Rint64(-1),
                                           [](const RVariable& bookmark) { return Rint64(bookmark.count); })));
}

RVariant RCompile::GetBookmarkForeColor(_node* node, RList* args)
{
    return RVariant(
        kInt, ReadBookmark(*this, node, args, -1, [](const RVariable& bookmark) { return int(bookmark.color.fore); }));
}

RVariant RCompile::GetBookmarkBackColor(_node* node, RList* args)
{
    return RVariant(
        kInt, ReadBookmark(*this, node, args, -1, [](const RVariable& bookmark) { return int(bookmark.color.back); }));
}

RVariant RCompile::GetBookmarkMoveWithCursor(_node* node, RList* args)
{
    return RVariant(kInt, ReadBookmark(*this, node, args, 0, [](const RVariable& bookmark) {
                        return (bookmark.flags & FLAG_MOVE_WITH_CURSOR) ? 1 : 0;
                    }));
}
