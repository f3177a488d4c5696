#include "RTabIndent.h"

#include "FormEdit.h"
#include "REditZyq.h"
#include "RFile.h"
#include "RInterface.h"
#include "RLinefeeds.h"

#include <algorithm>

namespace {

// Undo step names of the Tab keys' edits.
enum : int
{
    kUndoInsertTab = 29,
    kUndoOverwriteTab = 30,
    kUndoIndent = 31,
    kUndoUnindentInsert = 32,
    kUndoUnindentDelete = 33,
};

struct Sizes
{
    int tab = 4;
    int indent = 4;
    int spaces = 1;
};

Sizes ProfileSizes(TFormEdit* document, REditZyq* editor)
{
    Sizes sizes;
    if (const RInterface* profile = document->GetInterface()) {
        sizes.tab = profile->fTabSize;
        sizes.indent = profile->fIndentSize;
        sizes.spaces = profile->fInsertSpaces;
    } else {
        sizes.tab = editor->GetTabSize();
    }
    sizes.tab = std::max(1, sizes.tab);
    sizes.indent = std::max(1, sizes.indent);
    return sizes;
}

} // namespace

std::vector<unsigned char> RTabIndent::TabsToInsert(TFormEdit* document, int atLine, int column, int count)
{
    REditZyq* editor = document->GetCurrentEditor();
    const Sizes sizes = ProfileSizes(document, editor);
    int tabs = 0;
    int spaces = 0;
    if (!atLine) {
        // A proportional font has no columns to fill with spaces.
        if (!editor->GetFixedPitch() || (!sizes.spaces && count == sizes.tab))
            tabs = 1;
        else
            spaces = sizes.indent - column % sizes.indent;
    } else if (!sizes.spaces && count == sizes.tab && column % count == 0) {
        tabs = 1;
    } else {
        spaces = count;
    }
    // Encoded once in the document's character set and byte order, then repeated.
    unsigned char unit[8];
    int unitSize = 0;
    if (!editor->CharToBytes(QChar(tabs ? u'\t' : u' '), unit, &unitSize) || unitSize <= 0)
        return {};
    std::vector<unsigned char> text;
    for (int i = 0; i < tabs + spaces; ++i)
        text.insert(text.end(), unit, unit + unitSize);
    return text;
}

int RTabIndent::Indent(TFormEdit* document, int unindent)
{
    RFile* file = document->GetFile();
    REditZyq* editor = document->GetCurrentEditor();
    RLinefeeds* index = document->GetLinefeeds();
    if (!file || !editor || !index || file->CheckReadOnly(0) || !file->CheckCanInsertBytes(0))
        return -1;
    const Sizes sizes = ProfileSizes(document, editor);
    const int step = std::max(1, document->GetBytesPerChar());
    const Rint64 selStart = editor->GetSelStart();
    const Rint64 selSize = editor->GetSelSize();
    const Rint64 cursor = editor->GetCursorPos();
    Rint64 first, last;
    bool atCursor;
    if (selSize > 0) {
        first = index->GetLineNumber(selStart);
        last = index->GetLineNumber(selStart + selSize - 1);
        atCursor = !unindent && index->GetLineNumber(selStart + selSize) == first;
    } else {
        first = last = index->GetLineNumber(cursor);
        atCursor = !unindent;
    }

    if (atCursor) {
        Rint64 line = 0, column = 0;
        int subline = 0;
        double x = 0;
        int shownColumn = 0;
        if (editor->PosToLineCol(cursor, 0, line, subline, column) < 0 ||
            !editor->TextPosToPoint(cursor, line, subline, x, &shownColumn))
            return 1;
        const std::vector<unsigned char> text = TabsToInsert(document, 0, shownColumn, sizes.indent);
        if (text.empty())
            return 1;
        if (document->EditorInsertData(text.data(), int(text.size()), kUndoInsertTab, kUndoOverwriteTab) > 0) {
            const Rint64 at = editor->GetCursorPos();
            document->SetSelection(at, 0, 0, -1, REditZyq::kNoX, REditZyq::kNoX);
        }
        return 1;
    }

    // From the last line up, so the addresses of the lines still to do stay valid.
    unsigned char* buffer = nullptr;
    Rint64 bufferSize = 0;
    Rint64 cursorChange = 0;
    int lastType = 0;
    for (Rint64 line = last; line >= first && line >= 0; --line) {
        Rint64 start = 0, length = 0;
        if (index->ReadLine(line, &start, &length, &buffer, &bufferSize, nullptr) != 0)
            continue;
        const int count = int(std::min<Rint64>(length, 1 << 20));
        int column = 0, offset = 0;
        editor->CalculateFirstNonWhitespaceColumn(buffer, count, column, offset, sizes.tab);
        if (!unindent) {
            const std::vector<unsigned char> text = TabsToInsert(document, 1, column, sizes.indent);
            if (!text.empty() && file->InsertBytes(start + offset, Rint64(text.size()), text.data(), 0, 0) > 0)
                lastType = kUndoIndent;
            continue;
        }
        if (column <= 0)
            continue;
        // Back from the whitespace's end to the first prefix that reaches no further than the target column.
        const int target = std::max(0, column - sizes.indent);
        int keep = offset;
        int reached = column;
        while (keep > 0 && reached > target) {
            keep = std::max(0, keep - step);
            int unusedOffset = 0;
            reached = editor->CalculateFirstNonWhitespaceColumn(buffer, keep, reached, unusedOffset, sizes.tab);
        }
        if (offset > keep && file->DeleteBytes(start + keep, offset - keep, 0) > 0) {
            lastType = kUndoUnindentDelete;
            if (start + keep < cursor)
                cursorChange -= std::min<Rint64>(offset - keep, cursor - (start + keep));
        }
        if (target > reached) {
            const std::vector<unsigned char> text = TabsToInsert(document, 1, reached, target - reached);
            if (!text.empty() && file->InsertBytes(start + keep, Rint64(text.size()), text.data(), 0, 0) > 0) {
                lastType = kUndoUnindentInsert;
                if (start + keep < cursor)
                    cursorChange += Rint64(text.size());
            }
        }
    }
    delete[] buffer;
    if (lastType)
        file->MarkUndoEndRecord(lastType);

    if (selSize <= 0) {
        document->SetCursor(std::max<Rint64>(0, cursor + cursorChange), 0, -1, REditZyq::kScrollMinimalAtOnce, -1);
        return 1;
    }
    const Rint64 from = index->GetLineAddress(first);
    // The width of a line counts its linefeed.
    const Rint64 to = index->GetLineAddress(last) + std::max<Rint64>(0, index->GetLineWidth(last, nullptr));
    document->SetCursor(to, 0, -1, REditZyq::kScrollMinimalAtOnce, -1);
    document->SetSelection(from, to - from, 0, -1, REditZyq::kNoX, REditZyq::kNoX);
    return 1;
}
