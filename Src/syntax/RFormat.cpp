#include "RFormat.h"

#include "FormEdit.h"
#include "RBlock.h"
#include "RCaseChanger.h"
#include "RCharSet.h"
#include "REditZyq.h"
#include "RFile.h"
#include "RFileFactory.h"
#include "RFormatLink.h"
#include "RInterface.h"
#include "RLineState.h"
#include "RLinefeeds.h"
#include "RMessages.h"
#include "RProgress.h"
#include "RSyntax.h"
#include "RSyntaxList.h"
#include "RUtilCharBuffer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

enum : int
{
    kUndoInsertTab = 29,
    kUndoOverwriteTab = 30,
    kUndoIndent = 31,
    kUndoUnindentInsert = 32,
    kUndoUnindentDelete = 33,
    kUndoInsertComments = 45,
    kUndoDeleteComments = 46,
    kUndoTabify = 50,
    kUndoUntabify = 51,
};

constexpr int kCancelled = -90;
constexpr int kCharSetEbcdic = 3;
constexpr int kCharSetUnicode = 4;
// The first non-whitespace character is sought no further into a line; a longer indentation is not one.
constexpr int kIndentScanLimit = 1 << 20;

struct Sizes
{
    int tab = 4;
    int indent = 4;
    int spaces = 0;
};

Sizes ProfileSizes(TFormEdit* document, REditZyq* editor)
{
    Sizes sizes;
    if (const RInterface* profile = document->GetInterface()) {
        sizes.tab = profile->fTabSize;
        sizes.indent = profile->fIndentSize;
        sizes.spaces = profile->fInsertSpaces;
    } else if (editor) {
        sizes.tab = editor->GetTabSize();
    }
    sizes.tab = std::max(1, sizes.tab);
    sizes.indent = std::max(1, sizes.indent);
    return sizes;
}

// The Tab keys' entry into the formatter.
class FormatLink : public RFormatLink
{
public:
    int Indent(TFormEdit* document, int backwards, int tabKey) override
    {
        return RFormat::Indent(document, backwards, tabKey);
    }
};

// One line's bytes, read whole into a buffer that lives as long as the command.
struct LineReader
{
    TFormEdit* document;
    unsigned char* buffer = nullptr;
    int capacity = 0;
    Rint64 start = 0;
    int length = 0;
    int linefeed = 0;

    explicit LineReader(TFormEdit* d) : document(d) {}
    ~LineReader() { delete[] buffer; }
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;
    bool Read(Rint64 line) { return document->ReadLine(line, &start, &length, &buffer, &capacity, &linefeed) == 0; }
};

// The document's state at a command's start, clipped to the data.
struct Frame
{
    TFormEdit* document;
    RFile* file;
    REditZyq* editor;
    RLinefeeds* index;
    Rint64 selStart = 0;
    Rint64 selSize = 0;
    Rint64 cursor = 0;

    explicit Frame(TFormEdit* d)
        : document(d), file(d ? d->GetFile() : nullptr), editor(d ? d->GetCurrentEditor() : nullptr),
          index(d ? d->GetLinefeeds() : nullptr)
    {
        if (!file || !editor)
            return;
        const Rint64 size = file->GetSize();
        selStart = std::clamp<Rint64>(editor->GetSelStart(), 0, size);
        selSize = std::clamp<Rint64>(editor->GetSelSize(), 0, size - selStart);
        cursor = std::clamp<Rint64>(editor->GetCursorPos(), 0, size);
        // While a big file's lines are still being counted, the index's last line stands for every byte not yet
        // scanned, and the command's first edit starts the count over: the lines it reads and places afterwards
        // would be one line again. It waits for the count.
        if (index)
            index->WaitForScan();
    }
    bool Valid() const { return file && editor; }
    bool Text() const { return Valid() && index; }
    // The lines the selection touches, else the cursor's (or every line).
    void LineRange(bool allWithoutSelection, Rint64& first, Rint64& last) const
    {
        if (selSize > 0) {
            first = index->GetLineNumber(selStart);
            last = index->GetLineNumber(selStart + selSize - 1);
        } else if (allWithoutSelection) {
            first = 0;
            last = index->GetNumLines() - 1;
        } else {
            first = last = index->GetLineNumber(cursor);
        }
    }
    Rint64 LineEnd(Rint64 line) const
    {
        return index->GetLineAddress(line) + std::max<Rint64>(0, index->GetLineWidth(line, nullptr));
    }
    void PlaceCursor(Rint64 position) const
    {
        document->SetCursor(std::clamp<Rint64>(position, 0, file->GetSize()), 0, -1, REditZyq::kScrollMinimal, -1);
    }
    void Select(Rint64 start, Rint64 size) const
    {
        document->SetSelection(start, size, 0, -1, REditZyq::kNoX, REditZyq::kNoX);
    }
};

// A long run pushes a progress that Esc may cancel; popped on every way out.
class Progress
{
public:
    explicit Progress(Rint64 total) : fProgress(RProgress::StartProgress(std::max<Rint64>(total, 1)))
    {
        if (fProgress)
            fProgress->CancelEnabled(true);
    }
    ~Progress()
    {
        if (fProgress)
            fProgress->PopProgress();
    }
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;
    // False once cancelled.
    bool Step(Rint64 amount = 1)
    {
        if (!fProgress)
            return true;
        fProgress->UpdateProgress(amount);
        return fProgress->cancelState.load() != 1;
    }

private:
    RProgress* fProgress;
};

// The views repaint once for a whole run of edits.
class QueuedRepaint
{
public:
    explicit QueuedRepaint(RFile* file) : fFile(file) { fFile->SetQueuedInvalidate(true); }
    ~QueuedRepaint()
    {
        fFile->SetQueuedInvalidate(false);
        fFile->CheckQueuedInvalidate();
    }
    QueuedRepaint(const QueuedRepaint&) = delete;
    QueuedRepaint& operator=(const QueuedRepaint&) = delete;

private:
    RFile* fFile;
};

std::vector<unsigned char> Encode(TFormEdit* document, const QString& text)
{
    int length = 0;
    char* bytes = R_QStringToCString(text, document->GetCharSetID(), document->GetEndian(), &length, 1);
    std::vector<unsigned char> out;
    if (bytes) {
        out.assign(bytes, bytes + std::max(0, length));
        delete[] bytes;
    }
    return out;
}

} // namespace

RFormatLink* RFormat::Link()
{
    static FormatLink link;
    return &link;
}

QString RFormat::SyntaxName(int syntaxID)
{
    const RSyntax* syntax = R_SyntaxList().FindSyntax(syntaxID);
    return syntax ? syntax->fName : QString();
}

int* RFormat::SyntaxBeautifyMode(int syntaxID)
{
    RSyntax* syntax = R_SyntaxList().FindSyntax(syntaxID);
    return syntax ? &syntax->fBeautifyMode : nullptr;
}

// ---- Closing step ----

void RFormat::FinishFormat(TFormEdit* document, int undoType, Rint64 sizeChange, Rint64 lines, Rint64 selSize)
{
    const Frame frame(document);
    if (!frame.Valid())
        return;
    if (undoType)
        frame.file->MarkUndoEndRecord(undoType);
    if (sizeChange == 0)
        return;
    if (selSize > 0) {
        const Rint64 start = frame.editor->GetSelStart();
        if (start < frame.editor->GetCursorPos())
            frame.PlaceCursor(frame.editor->GetCursorPos() + sizeChange);
        frame.Select(start, std::max<Rint64>(0, selSize + sizeChange));
    } else {
        document->SetCursor(frame.editor->GetCursorPos(), frame.editor->GetCursorSubPos(), -1, REditZyq::kScrollMinimal,
                            -1);
    }
    if (sizeChange < 0)
        R_ShowStatusMessage(RFile::OpMessage("Deleted", -sizeChange, lines), 0);
    else
        R_ShowStatusMessage(RFile::OpMessage("Inserted", sizeChange, lines), 0);
}

// ---- Indentation ----

unsigned char* RFormat::GetTabsToInsert(TFormEdit* document, int mode, Rint64 position, Rint64 line, int subline,
                                        int column, int count, int* length)
{
    REditZyq* editor = document->GetCurrentEditor();
    if (length)
        *length = 0;
    if (!editor)
        return nullptr;
    if (column < 0) {
        double x = 0;
        if (!editor->TextPosToPoint(position, line, subline, x, &column))
            return nullptr;
    }
    const Sizes sizes = ProfileSizes(document, editor);
    int tabs = 0;
    int spaces = 0;
    if (mode == 0) {
        // A proportional font has no columns to fill with spaces.
        if (!editor->GetFixedPitch())
            tabs = 1;
        else if (sizes.spaces)
            spaces = sizes.indent - column % sizes.indent;
        else if (count == sizes.tab)
            tabs = 1;
        else
            spaces = sizes.indent - column % sizes.indent;
    } else if (!sizes.spaces && count == sizes.tab && column % count == 0) {
        tabs = 1;
    } else {
        spaces = count;
    }
    const int count8 = tabs + spaces;
    std::vector<unsigned char> ascii(size_t(std::max(count8, 1)), tabs ? '\t' : ' ');
    const int charSet = document->GetCharSetID();
    const int width = charSet == kCharSetUnicode ? 2 : 1;
    const int total = count8 * width;
    auto* text = new unsigned char[size_t(std::max(total, 1))];
    if (charSet == kCharSetUnicode)
        R_ConvertASCIIToUNICODE(ascii.data(), text, count8, document->GetEndian(), charSet);
    else if (charSet == kCharSetEbcdic)
        R_ConvertASCIIToEBCDIC(ascii.data(), text, count8);
    else
        std::memcpy(text, ascii.data(), size_t(count8));
    if (length)
        *length = total;
    return text;
}

int RFormat::Indent(TFormEdit* document, int unindent, int tabKey)
{
    const Frame frame(document);
    if (!frame.Text() || frame.file->CheckReadOnly(0) || !frame.file->CheckCanInsertBytes(0))
        return -1;
    RFile* file = frame.file;
    RLinefeeds* index = frame.index;
    REditZyq* editor = frame.editor;
    const Sizes sizes = ProfileSizes(document, editor);
    const int step = std::max(1, document->GetBytesPerChar());
    Rint64 first, last;
    frame.LineRange(false, first, last);
    const bool atCursor =
        !unindent && tabKey && (frame.selSize <= 0 || index->GetLineNumber(frame.selStart + frame.selSize) == first);

    if (atCursor) {
        Rint64 line = 0, column = 0;
        int subline = 0;
        if (editor->PosToLineCol(frame.cursor, 0, line, subline, column) < 0)
            return 1;
        int length = 0;
        std::unique_ptr<unsigned char[]> text(
            GetTabsToInsert(document, 0, frame.cursor, line, subline, -1, sizes.indent, &length));
        if (!text || length <= 0)
            return 1;
        if (document->EditorInsertData(text.get(), length, kUndoInsertTab, kUndoOverwriteTab) > 0)
            frame.Select(editor->GetCursorPos(), 0);
        return 1;
    }

    // From the last line up, so the addresses of the lines still to do stay valid.
    LineReader reader(document);
    Rint64 cursorChange = 0;
    int lastType = 0;
    {
        const QueuedRepaint repaint(file);
        for (Rint64 line = last; line >= first && line >= 0; --line) {
            if (!reader.Read(line))
                continue;
            const Rint64 start = reader.start;
            const int count = std::min(reader.length, kIndentScanLimit);
            int column = 0, offset = 0;
            editor->CalculateFirstNonWhitespaceColumn(reader.buffer, count, column, offset, sizes.tab);
            if (!unindent) {
                int length = 0;
                std::unique_ptr<unsigned char[]> text(
                    GetTabsToInsert(document, 1, start + offset, line, 0, column, sizes.indent, &length));
                if (text && length > 0 && file->InsertBytes(start + offset, length, text.get(), 0, 0) > 0)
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
                reached = 0;
                editor->CalculateFirstNonWhitespaceColumn(reader.buffer, keep, reached, unusedOffset, sizes.tab);
            }
            if (offset > keep && file->DeleteBytes(start + keep, offset - keep, 0) > 0) {
                lastType = kUndoUnindentDelete;
                if (start + keep < frame.cursor)
                    cursorChange -= std::min<Rint64>(offset - keep, frame.cursor - (start + keep));
            }
            if (target > reached) {
                int length = 0;
                std::unique_ptr<unsigned char[]> text(
                    GetTabsToInsert(document, 1, start + keep, line, 0, reached, target - reached, &length));
                if (text && length > 0 && file->InsertBytes(start + keep, length, text.get(), 0, 0) > 0) {
                    lastType = kUndoUnindentInsert;
                    if (start + keep < frame.cursor)
                        cursorChange += length;
                }
            }
        }
    }
    if (lastType)
        file->MarkUndoEndRecord(lastType);

    if (frame.selSize <= 0) {
        frame.PlaceCursor(frame.cursor + cursorChange);
        return 1;
    }
    const Rint64 from = index->GetLineAddress(first);
    const Rint64 to = frame.LineEnd(last);
    frame.PlaceCursor(to);
    frame.Select(from, to - from);
    return 1;
}

// ---- Lines in bulk ----

namespace {

// How a line's bytes decode, as far as blanks, tabs and columns go. Sets of one byte a character, and UTF-8, are
// read byte by byte; every other set one character at a time through the editor.
struct ByteClasses
{
    enum Mode : int
    {
        kByCharacter,
        kSingleByte,
        kUtf8
    };
    enum Kind : unsigned char
    {
        kOther,
        kBlank,
        kTab
    };
    Mode mode = kByCharacter;
    unsigned char kind[256] = {};
    // 0 for a byte that decodes to nothing by itself (it travels with the next character).
    unsigned char advance[256] = {};
};

constexpr int kCharSetUtf8Mark = 3;

ByteClasses ClassifyBytes(TFormEdit* document, REditZyq* editor)
{
    ByteClasses classes;
    if (document->GetBytesPerChar() > 1)
        return classes;
    const RCharSet* set = editor->GetCharSet();
    if (set && set->fBOMType == kCharSetUtf8Mark && set->fUnitSize == 1 && !set->fUsesMap) {
        for (int b = 0; b < 256; ++b) {
            classes.kind[b] = b == ' ' ? ByteClasses::kBlank : b == '\t' ? ByteClasses::kTab : ByteClasses::kOther;
            classes.advance[b] = (b & 0xC0) != 0x80 ? 1 : 0;
        }
        classes.mode = ByteClasses::kUtf8;
        return classes;
    }
    if (set && !set->IsSingleByte())
        return classes;
    // Such a set decodes each byte alone, whatever came before.
    for (int b = 0; b < 256; ++b) {
        RLineState state;
        QChar units[2];
        const unsigned char byte = static_cast<unsigned char>(b);
        const int n = editor->ExtractByte(units, &state, &byte, 1, nullptr, 0);
        classes.advance[b] = n > 0 ? 1 : 0;
        classes.kind[b] = n == 1 && units[0] == u' '    ? ByteClasses::kBlank
                          : n == 1 && units[0] == u'\t' ? ByteClasses::kTab
                                                        : ByteClasses::kOther;
    }
    classes.mode = ByteClasses::kSingleByte;
    return classes;
}

// Well-formed UTF-8 that the decoder takes character for character: no byte-order mark where a line starts (it
// would be taken for a header) and no noncharacter.
bool IsPlainUtf8(const unsigned char* bytes, Rint64 count)
{
    Rint64 i = 0;
    if (count >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
        return false;
    while (i < count) {
        const unsigned char b = bytes[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        int length = 0;
        char32_t c = 0;
        if (b >= 0xC2 && b <= 0xDF) {
            length = 2;
            c = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3;
            c = b & 0x0F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
            c = b & 0x07;
        } else {
            return false;
        }
        if (i + length > count)
            return false;
        for (int k = 1; k < length; ++k) {
            if ((bytes[i + k] & 0xC0) != 0x80)
                return false;
            c = (c << 6) | (bytes[i + k] & 0x3F);
        }
        const char32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
        if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF) || (c >= 0xFDD0 && c <= 0xFDEF) ||
            (c & 0xFFFE) == 0xFFFE)
            return false;
        i += length;
    }
    return true;
}

// Whether the classes hold for this line's bytes; otherwise it goes character by character.
bool BytesDecodeAlone(const ByteClasses& classes, const unsigned char* bytes, Rint64 count)
{
    if (classes.mode == ByteClasses::kSingleByte)
        return true;
    return classes.mode == ByteClasses::kUtf8 && IsPlainUtf8(bytes, count);
}

// The byte form of REditZyq::CalculateTabifiedLine, for lines whose bytes decode alone; the same output and count.
int TabifyBytes(const ByteClasses& classes, int toTabs, const unsigned char* in, Rint64 count, unsigned char fill,
                int tabSize, std::vector<unsigned char>& out, std::vector<Rint64>& runOffsets)
{
    tabSize = std::max(1, tabSize);
    out.resize(size_t(count) * size_t(toTabs ? 1 : tabSize) + 16);
    unsigned char* to = out.data();
    Rint64 written = 0;
    int replacements = 0;
    Rint64 column = 0;
    runOffsets.clear();
    for (Rint64 i = 0; i < count; ++i) {
        const unsigned char b = in[i];
        const unsigned char kind = classes.kind[b];
        if (kind == ByteClasses::kTab) {
            const int span = int(tabSize - column % tabSize);
            column += span;
            runOffsets.clear();
            if (!toTabs) {
                std::memset(to + written, fill, size_t(span));
                written += span;
                ++replacements;
                continue;
            }
        } else if (kind == ByteClasses::kBlank) {
            column += 1;
            if (toTabs) {
                runOffsets.push_back(written);
                if (runOffsets.size() >= 2 && column % tabSize == 0) {
                    const int replaced = std::min<int>(int(runOffsets.size()), tabSize);
                    written = runOffsets[runOffsets.size() - size_t(replaced)];
                    to[written++] = fill;
                    replacements += replaced;
                    runOffsets.clear();
                    continue;
                }
            }
        } else if (classes.advance[b]) {
            column += 1;
            runOffsets.clear();
        }
        to[written++] = b;
    }
    out.resize(size_t(written));
    return replacements;
}

// Lines from the last up, their bytes read a window at a time. A line longer than the window comes without them.
class LinesUpwards
{
public:
    static constexpr Rint64 kWindow = Rint64(1) << 20;

    LinesUpwards(RFile* file, RLinefeeds* index, Rint64 first, Rint64 last)
        : fFile(file), fIndex(index), fFirst(std::max<Rint64>(first, 0)), fLine(last + 1),
          fFloor(fIndex->GetLineAddress(fFirst)), fWindow(size_t(kWindow))
    {
    }

    // The next line up; false past the first or when its bytes cannot be read.
    bool Next()
    {
        if (--fLine < fFirst)
            return false;
        start = fIndex->GetLineAddress(fLine);
        const Rint64 width = fIndex->GetLineWidth(fLine, &linefeed);
        if (start < 0 || width < 0)
            return false;
        linefeed = int(std::clamp<Rint64>(linefeed, 0, width));
        length = width - linefeed;
        const Rint64 end = start + width;
        if (start < fWindowStart || end > fWindowEnd) {
            if (width > kWindow) {
                bytes = nullptr;
                return true;
            }
            fWindowEnd = end;
            fWindowStart = std::max(fFloor, end - kWindow);
            const Rint64 n = fWindowEnd - fWindowStart;
            if (fFile->ReadBytes(fWindowStart, n, fWindow.data(), 0) != n) {
                fWindowStart = fWindowEnd = 0;
                return false;
            }
        }
        bytes = fWindow.data() + (start - fWindowStart);
        return true;
    }

    Rint64 Line() const { return fLine; }

    Rint64 start = 0;
    Rint64 length = 0;
    int linefeed = 0;
    const unsigned char* bytes = nullptr;

private:
    RFile* fFile;
    RLinefeeds* fIndex;
    Rint64 fFirst;
    Rint64 fLine;
    Rint64 fFloor;
    std::vector<unsigned char> fWindow;
    Rint64 fWindowStart = 0;
    Rint64 fWindowEnd = 0;
};

// A command's new text in a scratch file whose finished pieces go to the swap as they are written, so that the
// memory of one is used again by the next: the new text of a whole file would otherwise be held in memory up to
// the cache limit. Written at its end, or at its start by a command that gathers its lines from the last one up.
class SwappedScratch
{
public:
    bool Open()
    {
        fFile.reset(RFileFactory::NewFile(RFile::kTemporary, RFile::kDiskFile));
        fFrom = 0;
        return fFile != nullptr;
    }

    bool Append(const unsigned char* bytes, Rint64 count)
    {
        if (count <= 0)
            return true;
        if (fFile->InsertBytes(fFile->GetSize(), count, bytes, 0, 0) != count)
            return false;
        // The block that the next bytes extend stays for the next call.
        if (fFrom >= 0)
            fFrom = fFile->SwapOutBytes(fFrom, fFile->GetSize() - fFrom);
        return true;
    }

    bool Prepend(const unsigned char* bytes, Rint64 count)
    {
        if (count <= 0)
            return true;
        // The insert reads the first block back to put the bytes before its own: it goes out again with them.
        const Rint64 reread = fFile->GetFirstBlock()->size;
        if (fFile->InsertBytes(0, count, bytes, 0, 0) != count)
            return false;
        if (fFrom >= 0)
            fFrom = fFile->SwapOutBytes(0, count + reread) < 0 ? -1 : 0;
        return true;
    }

    RFile* Get() const { return fFile.get(); }
    RFile* Release() { return fFile.release(); }
    void Reset() { fFile.reset(); }

private:
    std::unique_ptr<RFile> fFile;
    Rint64 fFrom = 0; // where the appended bytes still in memory begin; negative once the swap failed
};

// The new bytes of a stretch of lines, gathered from its end back to its start, which then replace the stretch in
// one delete and one insert of the command's undo group: a million changed lines are two edits, not a million.
// Unchanged lines inside a stretch are carried along; a long run of them ends the stretch.
class StretchUpwards
{
public:
    static constexpr size_t kRoom = size_t(4) << 20;

    explicit StretchUpwards(RFile* file) : fFile(file), fBuffer(kRoom), fHead(kRoom) {}

    // A line that stays as it is.
    bool Keep(const LinesUpwards& line)
    {
        if (!fOpen)
            return true;
        const Rint64 need = line.length + line.linefeed;
        if (!line.bytes || need > Rint64(fHead))
            return Close();
        Prepend(line.bytes + line.length, line.linefeed);
        Prepend(line.bytes, line.length);
        fPending += need;
        return true;
    }

    // A line (its bytes in the window) whose text becomes count bytes.
    bool Change(const LinesUpwards& line, const unsigned char* text, Rint64 count)
    {
        if (!fOpen) {
            if (!fScratch.Open())
                return false;
            fOpen = true;
            fEnd = line.start + line.length;
        } else if (!Put(line.bytes + line.length, line.linefeed)) {
            return false;
        }
        if (!Put(text, count))
            return false;
        fPending = 0;
        fStart = line.start;
        return true;
    }

    // Replaces the stretch gathered so far; false when the file refused (see Undone).
    bool Close()
    {
        if (!fOpen)
            return true;
        fOpen = false;
        // The unchanged lines below the lowest change stay out.
        fHead += size_t(fPending);
        fPending = 0;
        if (!Flush()) {
            fScratch.Reset();
            return false;
        }
        const Rint64 old = fEnd - fStart;
        const Rint64 count = fScratch.Get()->GetSize();
        if (old > 0 && fFile->DeleteBytes(fStart, old, 0) != old) {
            fScratch.Reset();
            return false;
        }
        if (count > 0 && fFile->TakeOverFile(fStart, fScratch.Get(), 0, 1) != count)
            return Fail();
        fScratch.Reset();
        fSizeChange += count - old;
        return true;
    }

    Rint64 SizeChange() const { return fSizeChange; }
    bool Undone() const { return fUndone; }

private:
    void Prepend(const unsigned char* bytes, Rint64 count)
    {
        fHead -= size_t(count);
        std::memcpy(fBuffer.data() + fHead, bytes, size_t(count));
    }

    // Prepends, first moving what the buffer holds to the scratch file when there is no room.
    bool Put(const unsigned char* bytes, Rint64 count)
    {
        if (count <= 0)
            return true;
        if (count > Rint64(fHead) && !Flush())
            return false;
        if (count > Rint64(fHead))
            return fScratch.Prepend(bytes, count);
        Prepend(bytes, count);
        return true;
    }

    bool Flush()
    {
        if (!fScratch.Prepend(fBuffer.data() + fHead, Rint64(kRoom - fHead)))
            return false;
        fHead = kRoom;
        return true;
    }

    // The stretch is deleted but its new bytes are not in: the command's edits so far are undone, as one.
    bool Fail()
    {
        fScratch.Reset();
        fUndone = true;
        fFile->MarkUndoEndRecord(-1);
        fFile->Undo();
        return false;
    }

    RFile* fFile;
    SwappedScratch fScratch;
    std::vector<unsigned char> fBuffer;
    size_t fHead;
    bool fOpen = false;
    bool fUndone = false;
    Rint64 fStart = 0;
    Rint64 fEnd = 0;
    Rint64 fPending = 0;
    Rint64 fSizeChange = 0;
};

// Where the blanks and tabs that end a line start, looking back from its end only as far as they go. -1 when the
// bytes before them leave it to the character-by-character search.
Rint64 TrailingWhitespace(const ByteClasses& classes, RFile* file, Rint64 start, Rint64 length,
                          const unsigned char* bytes)
{
    unsigned char piece[4096];
    Rint64 at = length;
    int before = -1; // the byte before the run, -1 at the line's start
    while (at > 0) {
        const unsigned char* view = bytes;
        Rint64 base = 0;
        if (!bytes) {
            base = std::max<Rint64>(0, at - Rint64(sizeof piece));
            if (file->ReadBytes(start + base, at - base, piece, 1) != at - base)
                return -1;
            view = piece;
        }
        while (at > base && classes.kind[view[at - 1 - base]] != ByteClasses::kOther &&
               classes.advance[view[at - 1 - base]])
            --at;
        if (at > base) {
            before = view[at - 1 - base];
            break;
        }
        if (bytes)
            break;
    }
    if (before < 0)
        return at;
    // After a whole character the decoder starts afresh; after part of one, or a byte that decodes to nothing,
    // what the blanks are depends on the bytes before.
    if (classes.mode == ByteClasses::kUtf8 ? before >= 0x80 : !classes.advance[before])
        return -1;
    return at;
}

} // namespace

// ---- Tabify ----

int RFormat::Tabify(TFormEdit* document, int tabify)
{
    const Frame frame(document);
    if (!frame.Text() || frame.file->CheckReadOnly(0) || !frame.file->CheckCanInsertDeleteBytes(tabify ? 0 : 1, 0))
        return -1;
    RFile* file = frame.file;
    const Sizes sizes = ProfileSizes(document, frame.editor);
    Rint64 first, last;
    frame.LineRange(true, first, last);
    ByteClasses classes = ClassifyBytes(document, frame.editor);
    unsigned char fill[8];
    int fillLength = 0;
    if (!frame.editor->CharToBytes(QChar(tabify ? u'\t' : u' '), fill, &fillLength) || fillLength != 1 ||
        classes.kind[fill[0]] != (tabify ? ByteClasses::kTab : ByteClasses::kBlank))
        classes.mode = ByteClasses::kByCharacter;
    Rint64 total = 0;
    {
        Progress progress(last - first + 1);
        const QueuedRepaint repaint(file);
        LinesUpwards lines(file, frame.index, first, last);
        StretchUpwards stretch(file);
        LineReader reader(document);
        std::vector<unsigned char> work;
        std::vector<Rint64> runOffsets;
        bool ok = true;
        while (ok && progress.Step() && lines.Next()) {
            if (lines.length <= 0) {
                ok = stretch.Keep(lines);
                continue;
            }
            if (lines.bytes) {
                int count = 0;
                if (BytesDecodeAlone(classes, lines.bytes, lines.length)) {
                    count =
                        TabifyBytes(classes, tabify, lines.bytes, lines.length, fill[0], sizes.tab, work, runOffsets);
                } else {
                    const size_t need = size_t(lines.length) * size_t(tabify ? 1 : sizes.tab) + 16;
                    if (work.size() < need)
                        work.resize(need);
                    int outLength = 0;
                    count = frame.editor->CalculateTabifiedLine(tabify, lines.bytes, int(lines.length), work.data(),
                                                                outLength, sizes.tab);
                    work.resize(size_t(std::max(outLength, 0)));
                }
                if (count <= 0) {
                    ok = stretch.Keep(lines);
                    continue;
                }
                ok = stretch.Change(lines, work.data(), Rint64(work.size()));
                total += count;
                continue;
            }
            // A line longer than the window is read whole and edited on its own.
            if (!stretch.Close() || !reader.Read(lines.Line()) || reader.length <= 0)
                break;
            int count = 0;
            int outLength = 0;
            if (BytesDecodeAlone(classes, reader.buffer, reader.length)) {
                count =
                    TabifyBytes(classes, tabify, reader.buffer, reader.length, fill[0], sizes.tab, work, runOffsets);
                outLength = int(work.size());
            } else {
                const size_t need = size_t(reader.length) * size_t(tabify ? 1 : sizes.tab) + 16;
                if (work.size() < need)
                    work.resize(need);
                count = frame.editor->CalculateTabifiedLine(tabify, reader.buffer, reader.length, work.data(),
                                                            outLength, sizes.tab);
            }
            if (count <= 0 || file->DeleteBytes(reader.start, reader.length, 0) <= 0)
                continue;
            file->InsertBytes(reader.start, outLength, work.data(), 0, 0);
            total += count;
        }
        stretch.Close();
        if (stretch.Undone())
            return -1;
    }
    if (total > 0)
        FinishFormat(document, tabify ? kUndoTabify : kUndoUntabify, 0, 0, 0);
    if (frame.selSize > 0) {
        const Rint64 from = frame.index->GetLineAddress(first);
        const Rint64 to = frame.LineEnd(last);
        frame.PlaceCursor(frame.cursor == frame.selStart ? from : to);
        frame.Select(from, to - from);
    } else {
        frame.PlaceCursor(frame.cursor);
    }
    if (total > 0)
        R_ShowStatusMessage(QStringLiteral("Converted %1 %2")
                                .arg(total)
                                .arg(tabify ? QStringLiteral("spaces to tabs.") : QStringLiteral("tabs to spaces.")),
                            0);
    else
        R_ShowStatusMessage(tabify ? QStringLiteral("No spaces were converted to tabs.")
                                   : QStringLiteral("No tabs were converted to spaces."),
                            0);
    return 0;
}

// ---- Comments ----

int RFormat::Comment(TFormEdit* document, int comment)
{
    const Frame frame(document);
    if (!frame.Text() || frame.file->CheckReadOnly(0) || !frame.file->CheckCanInsertDeleteBytes(comment ? 1 : 0, 0))
        return -1;
    RFile* file = frame.file;
    const Sizes sizes = ProfileSizes(document, frame.editor);
    QString lineStr, startStr, endStr;
    document->GetCommentStrs(lineStr, startStr, endStr);
    const std::vector<unsigned char> lc = Encode(document, lineStr);
    const std::vector<unsigned char> bs = Encode(document, startStr);
    const std::vector<unsigned char> be = Encode(document, endStr);
    Rint64 first, last;
    frame.LineRange(false, first, last);
    Progress progress(2 * (last - first + 1));
    LineReader reader(document);
    Rint64 sizeChange = 0;
    int lastType = 0;
    bool cancelled = false;

    // The block range: the selection, else the cursor's line without its linefeed.
    Rint64 r0 = frame.selStart;
    Rint64 r1 = frame.selStart + frame.selSize;
    if (frame.selSize <= 0) {
        if (reader.Read(first)) {
            r0 = reader.start;
            r1 = reader.start + reader.length;
        }
    }

    if (comment) {
        bool block = lc.empty();
        if (!block && frame.selSize > 0 && reader.Read(first)) {
            int column = 0, offset = 0;
            frame.editor->CalculateFirstNonWhitespaceColumn(reader.buffer, std::min(reader.length, kIndentScanLimit),
                                                            column, offset, sizes.tab);
            block = offset < frame.selStart - reader.start;
        }
        if (block) {
            if (bs.empty() || be.empty()) {
                R_ShowStatusWarning(QStringLiteral(
                    "Could not determine comment characters to insert from the current syntax highlighting."));
                return 0;
            }
            const QueuedRepaint repaint(file);
            if (file->InsertBytes(r0, Rint64(bs.size()), bs.data(), 0, 0) > 0) {
                sizeChange += Rint64(bs.size());
                if (file->InsertBytes(r1 + Rint64(bs.size()), Rint64(be.size()), be.data(), 0, 0) > 0)
                    sizeChange += Rint64(be.size());
                lastType = kUndoInsertComments;
            }
        } else {
            // The common column: the least indentation of the lines that are not blank.
            int commentColumn = -1;
            for (Rint64 line = first; line <= last; ++line) {
                if (!progress.Step())
                    return kCancelled;
                if (!reader.Read(line))
                    continue;
                int column = 0, offset = 0, found = 0;
                frame.editor->CalculateFirstNonWhitespaceColumn(
                    reader.buffer, std::min(reader.length, kIndentScanLimit), column, offset, sizes.tab, &found);
                if (found && (commentColumn < 0 || column < commentColumn))
                    commentColumn = column;
            }
            commentColumn = std::max(commentColumn, 0);
            const QueuedRepaint repaint(file);
            for (Rint64 line = last; line >= first; --line) {
                if (!progress.Step()) {
                    cancelled = true;
                    break;
                }
                if (!reader.Read(line))
                    continue;
                const int at = frame.editor->CalculatePositionFromColumn(
                    reader.buffer, std::min(reader.length, kIndentScanLimit), commentColumn, sizes.tab);
                if (at < 0)
                    continue;
                if (file->InsertBytes(reader.start + at, Rint64(lc.size()), lc.data(), 0, 0) > 0) {
                    sizeChange += Rint64(lc.size());
                    lastType = kUndoInsertComments;
                }
            }
        }
    } else {
        const QueuedRepaint repaint(file);
        if (!lc.empty()) {
            for (Rint64 line = last; line >= first; --line) {
                if (!progress.Step()) {
                    cancelled = true;
                    break;
                }
                if (!reader.Read(line))
                    continue;
                int column = 0, offset = 0;
                frame.editor->CalculateFirstNonWhitespaceColumn(
                    reader.buffer, std::min(reader.length, kIndentScanLimit), column, offset, sizes.tab);
                if (reader.length - offset >= int(lc.size()) &&
                    std::memcmp(reader.buffer + offset, lc.data(), lc.size()) == 0 &&
                    file->DeleteBytes(reader.start + offset, Rint64(lc.size()), 0) > 0) {
                    sizeChange -= Rint64(lc.size());
                    lastType = kUndoDeleteComments;
                }
            }
        }
        if (!lastType && !cancelled && !bs.empty() && !be.empty()) {
            const Rint64 low = r0 - Rint64(bs.size());
            Rint64 startAt = -1, endAt = -1;
            for (Rint64 line = first; line <= last; ++line) {
                if (!reader.Read(line))
                    continue;
                auto findIn = [&](const std::vector<unsigned char>& what) -> Rint64 {
                    const unsigned char* begin = reader.buffer;
                    const unsigned char* end = reader.buffer + reader.length;
                    for (const unsigned char* it = begin;; ++it) {
                        it = std::search(it, end, what.begin(), what.end());
                        if (it == end)
                            return -1;
                        const Rint64 at = reader.start + (it - begin);
                        if (at >= low && at <= r1)
                            return at;
                    }
                };
                if (startAt < 0)
                    startAt = findIn(bs);
                if (const Rint64 at = findIn(be); at >= 0)
                    endAt = at;
            }
            if (startAt >= 0 && endAt >= 0 && startAt + Rint64(bs.size()) <= endAt &&
                file->DeleteBytes(endAt, Rint64(be.size()), 0) > 0) {
                sizeChange -= Rint64(be.size());
                if (file->DeleteBytes(startAt, Rint64(bs.size()), 0) > 0)
                    sizeChange -= Rint64(bs.size());
                lastType = kUndoDeleteComments;
            }
        }
        if (!lastType)
            R_ShowStatusWarning(QStringLiteral("No comments could be found to delete."));
    }
    FinishFormat(document, lastType, sizeChange, 0, frame.selSize);
    return 0;
}

// ---- Case ----

namespace {

enum : int
{
    kUndoTrim = 47,
    kUndoChangeCase = 49,
    kUndoDeleteBlankLines = 52,
    kUndoDuplicate = 55,
    kUndoMoveUp = 56,
    kUndoMoveDown = 57,
};

} // namespace

int RFormat::AdjustCase(TFormEdit* document, int mode)
{
    const Frame frame(document);
    if (!frame.Valid())
        return -1;
    if (frame.selSize <= 0) {
        R_ShowStatusWarning(QStringLiteral("Please make a selection before running this command."));
        return -1;
    }
    RFile* file = frame.file;
    if (file->CheckReadOnly(0))
        return -1;
    const RCharSet* charSet = RCharSet::LocateCharSet(document->GetCharSetID(), 0);
    if (!charSet)
        return -1;
    const int bigEndian = document->GetEndian();
    const int unit = std::max(1, document->GetBytesPerChar());
    R_ShowStatusMessage(QStringLiteral("Changing case..."), 0);

    // Created empty and grown with the output, so a large selection never asks for twice its room first.
    SwappedScratch scratch;
    if (!scratch.Open())
        return -1;
    RCaseChanger changer(charSet, bigEndian, unit, mode);
    std::vector<unsigned char> chunk(kCaseChunk);
    std::vector<unsigned char> output;
    // Written a megabyte at a time: each write of the scratch file is an edit with its own cost.
    constexpr size_t kWriteSize = size_t(1) << 20;
    output.reserve(kWriteSize + 4 * kCaseChunk);
    Rint64 written = 0;
    auto write = [&](bool all) {
        if (!all && output.size() < kWriteSize)
            return true;
        if (!scratch.Append(output.data(), Rint64(output.size()))) {
            R_ShowStatusWarning(QStringLiteral("Could not write to temporary file."));
            return false;
        }
        written += Rint64(output.size());
        output.clear();
        return true;
    };
    {
        Progress progress(frame.selSize);
        for (Rint64 done = 0; done < frame.selSize;) {
            const Rint64 want = std::min<Rint64>(kCaseChunk, frame.selSize - done);
            const Rint64 got = file->ReadBytes(frame.selStart + done, want, chunk.data(), 0);
            // The rest of the selection would be lost with the replacement.
            if (got <= 0)
                return -1;
            changer.Feed(chunk.data(), got, output);
            if (!write(false))
                return -1;
            done += got;
            if (!progress.Step(got))
                return kCancelled;
        }
    }
    // Bytes of a sequence the selection cut off stay as they were.
    changer.Finish(output);
    if (!write(true))
        return -1;
    const Rint64 modified = changer.Modified();
    if (modified == 0) {
        R_ShowStatusMessage(QStringLiteral("No characters modified."), 0);
        return 0;
    }
    R_ShowStatusMessage(RFile::OpMessage("Modified", modified, 0), 0);
    if (document->InsertTempFile(scratch.Release(), frame.selStart, frame.selSize, kUndoChangeCase, 0) != 0)
        return -1;
    frame.Select(frame.selStart, written);
    return 0;
}

// ---- Trim and blank lines ----

int RFormat::Trim(TFormEdit* document)
{
    const Frame frame(document);
    if (!frame.Text() || frame.file->CheckReadOnly(0) || !frame.file->CheckCanDeleteBytes(0))
        return -1;
    Rint64 first, last;
    frame.LineRange(true, first, last);
    const int unit = std::max(1, document->GetBytesPerChar());
    const ByteClasses classes = ClassifyBytes(document, frame.editor);
    Rint64 trimmed = 0;
    Rint64 sizeChange = 0;
    {
        Progress progress(last - first + 1);
        const QueuedRepaint repaint(frame.file);
        LinesUpwards lines(frame.file, frame.index, first, last);
        StretchUpwards stretch(frame.file);
        LineReader reader(document);
        bool ok = true;
        while (ok && progress.Step() && lines.Next()) {
            // A line ending in part of a character ends in no whitespace.
            if (lines.length <= 0 || lines.length % unit != 0) {
                ok = stretch.Keep(lines);
                continue;
            }
            Rint64 at = classes.mode == ByteClasses::kByCharacter
                            ? -1
                            : TrailingWhitespace(classes, frame.file, lines.start, lines.length, lines.bytes);
            if (at < 0) {
                if (lines.bytes) {
                    at = frame.editor->CalculateLastWhitespacePosition(lines.bytes, int(lines.length), 0);
                } else {
                    if (!stretch.Close())
                        break;
                    at = reader.Read(lines.Line()) && reader.length > 0
                             ? frame.editor->CalculateLastWhitespacePosition(reader.buffer, reader.length, 0)
                             : -1;
                }
            }
            if (at < 0 || at >= lines.length) {
                ok = stretch.Keep(lines);
                continue;
            }
            ++trimmed;
            if (lines.bytes) {
                ok = stretch.Change(lines, lines.bytes, at);
                continue;
            }
            // A line longer than the window loses its end on its own.
            if (!stretch.Close())
                break;
            if (frame.file->DeleteBytes(lines.start + at, lines.length - at, 0) > 0)
                sizeChange -= lines.length - at;
            else
                --trimmed;
        }
        stretch.Close();
        if (stretch.Undone())
            return -1;
        sizeChange += stretch.SizeChange();
    }
    if (sizeChange != 0)
        FinishFormat(document, kUndoTrim, sizeChange, trimmed, frame.selSize);
    else
        R_ShowStatusMessage(QStringLiteral("No trailing whitespace found to delete."), 0);
    return 0;
}

int RFormat::DeleteBlankLines(TFormEdit* document)
{
    const Frame frame(document);
    if (!frame.Text() || frame.file->CheckReadOnly(0) || !frame.file->CheckCanDeleteBytes(0))
        return -1;
    Rint64 first, last;
    frame.LineRange(true, first, last);
    const Sizes sizes = ProfileSizes(document, frame.editor);
    Rint64 deleted = 0;
    Rint64 sizeChange = 0;
    bool reselect = false;
    {
        Progress progress(last - first + 1);
        const QueuedRepaint repaint(frame.file);
        LineReader reader(document);
        for (Rint64 line = last; line >= first && line >= 0; --line) {
            if (!progress.Step())
                break;
            if (!reader.Read(line))
                continue;
            int column = 0, offset = 0, found = 0;
            frame.editor->CalculateFirstNonWhitespaceColumn(reader.buffer, reader.length, column, offset, sizes.tab,
                                                            &found);
            if (found)
                continue;
            const Rint64 width = Rint64(reader.length) + reader.linefeed;
            if (width <= 0 || frame.file->DeleteBytes(reader.start, width, 0) <= 0)
                continue;
            ++deleted;
            sizeChange -= width;
            if (frame.selSize > 0 && reader.start < frame.selStart)
                reselect = true;
        }
    }
    if (!deleted) {
        R_ShowStatusMessage(QStringLiteral("No blank lines found to delete."), 0);
        return 0;
    }
    if (!reselect) {
        FinishFormat(document, kUndoDeleteBlankLines, sizeChange, deleted, frame.selSize);
        return 0;
    }
    FinishFormat(document, kUndoDeleteBlankLines, sizeChange, deleted, 0);
    const Rint64 from = frame.index->GetLineAddress(first);
    const Rint64 to = frame.LineEnd(std::max(first, last - deleted));
    frame.PlaceCursor(frame.cursor == frame.selStart + frame.selSize ? to : from);
    frame.Select(from, std::max<Rint64>(0, to - from));
    return 0;
}

// ---- Deleting ----

int RFormat::DeleteLines(TFormEdit* document)
{
    const Frame frame(document);
    if (!frame.Valid() || !document->HasTextInterface() || !frame.index)
        return -1;
    if (frame.file->CheckReadOnly(0) || !frame.file->CheckCanDeleteBytes(0))
        return -1;
    RLinefeeds* index = frame.index;
    const Rint64 s = frame.selSize > 0 ? frame.selStart : frame.cursor;
    Rint64 e = frame.selSize > 0 ? frame.selStart + frame.selSize : frame.cursor;
    const Rint64 l0 = index->GetLineStart(s);
    Rint64 lines = index->GetLineNumber(e) - index->GetLineNumber(l0);
    auto pastLineEnd = [&](Rint64 at) -> Rint64 {
        Rint64 linefeed = 0;
        int width = 0;
        if (index->GetEndOfLine(at, &linefeed, &width) <= 0 || linefeed < 0)
            return -1;
        return linefeed + width;
    };
    if (index->GetLineStart(e) == e) {
        if (e == l0) {
            const Rint64 end = pastLineEnd(e);
            if (end > e) {
                e = end;
                ++lines;
            }
        }
    } else if (const Rint64 end = pastLineEnd(e); end > e) {
        e = end;
        ++lines;
    }
    if (l0 < 0 || l0 >= e) {
        R_ShowStatusMessage(QStringLiteral("Could not delete current line."), 0);
        return -1;
    }
    frame.PlaceCursor(l0);
    frame.Select(l0, 0);
    if (frame.file->DeleteBytes(l0, e - l0, 1) <= 0) {
        R_ShowStatusMessage(QStringLiteral("Could not delete current line."), 0);
        return -1;
    }
    R_ShowStatusMessage(RFile::OpMessage("Deleted", e - l0, lines), 0);
    return 0;
}

int RFormat::DeleteToEndOfLine(TFormEdit* document)
{
    const Frame frame(document);
    if (!frame.Text() || frame.file->CheckReadOnly(0) || !frame.file->CheckCanDeleteBytes(0))
        return -1;
    const Rint64 line = frame.index->GetLineNumber(frame.cursor);
    if (line < 0)
        return -1;
    int linefeed = 0;
    const Rint64 width = frame.index->GetLineWidth(line, &linefeed);
    const Rint64 count = frame.index->GetLineAddress(line) + width - linefeed - frame.cursor;
    if (count <= 0) {
        R_ShowStatusMessage(QStringLiteral("No characters to delete."), 0);
        return 0;
    }
    if (frame.file->DeleteBytes(frame.cursor, count, 1) <= 0)
        return -1;
    if (frame.selSize > 0 && frame.cursor < frame.selStart + frame.selSize && count < frame.selSize)
        frame.Select(frame.selStart, frame.selSize - count);
    frame.PlaceCursor(frame.cursor);
    R_ShowStatusMessage(RFile::OpMessage("Deleted", count, 0), 0);
    return 0;
}

// ---- Duplicate and move ----

namespace {

// Copies count bytes from 'from' to 'to', through a temporary file for a large block.
bool CopyBlock(RFile* file, Rint64 from, Rint64 count, Rint64 to)
{
    if (count > RFormat::kMemoryBlockLimit) {
        std::unique_ptr<RFile> scratch(RFileFactory::NewFile(RFile::kTemporary, RFile::kDiskFile));
        if (!scratch || file->CopyToFile(from, count, scratch.get(), 1) != count)
            return false;
        return file->InsertFromFile(to, count, scratch.get(), 0) == count;
    }
    std::vector<unsigned char> bytes(static_cast<size_t>(count));
    if (file->ReadBytes(from, count, bytes.data(), 1) != count)
        return false;
    return file->InsertBytes(to, count, bytes.data(), 0, 0) == count;
}

// Takes count bytes out at 'from' and puts them in at 'to' (an address after the removal); the insertion comes
// last so that the group carries the command's name.
bool MoveBlock(RFile* file, Rint64 from, Rint64 count, Rint64 to)
{
    if (count > RFormat::kMemoryBlockLimit) {
        std::unique_ptr<RFile> scratch(RFileFactory::NewFile(RFile::kTemporary, RFile::kDiskFile));
        if (!scratch || file->CopyToFile(from, count, scratch.get(), 1) != count ||
            file->DeleteBytes(from, count, 0) != count)
            return false;
        return file->InsertFromFile(to, count, scratch.get(), 0) == count;
    }
    std::vector<unsigned char> bytes(static_cast<size_t>(count));
    if (file->ReadBytes(from, count, bytes.data(), 1) != count || file->DeleteBytes(from, count, 0) != count)
        return false;
    return file->InsertBytes(to, count, bytes.data(), 0, 0) == count;
}

} // namespace

int RFormat::Duplicate(TFormEdit* document)
{
    const Frame frame(document);
    if (!frame.Valid() || frame.file->CheckReadOnly(0) || !frame.file->CheckCanInsertDeleteBytes(1, 0))
        return -1;
    Rint64 start = frame.selStart;
    Rint64 size = frame.selSize;
    if (size <= 0) {
        start = document->PosToStartOfLine(frame.cursor);
        size = document->PosToEndOfLine(frame.cursor) - start;
    }
    if (size <= 0)
        return 0;
    if (!CopyBlock(frame.file, start, size, start + size))
        return -1;
    frame.file->MarkUndoEndRecord(kUndoDuplicate);
    frame.PlaceCursor(frame.cursor + size);
    if (frame.selSize > 0)
        frame.Select(start + size, size);
    R_ShowStatusMessage(RFile::OpMessage("Duplicated", size, 0), 0);
    return 0;
}

int RFormat::MoveLines(TFormEdit* document, int up)
{
    const Frame frame(document);
    if (!frame.Valid() || frame.file->CheckReadOnly(0) || !frame.file->CheckCanInsertDeleteBytes(1, 0))
        return -1;
    const Rint64 size = frame.file->GetSize();
    const Rint64 s = frame.selSize > 0 ? frame.selStart : frame.cursor;
    const Rint64 e = frame.selSize > 0 ? frame.selStart + frame.selSize : frame.cursor;
    const Rint64 b0 = document->PosToStartOfLine(s);
    const Rint64 eStart = document->PosToStartOfLine(e);
    const Rint64 b1 = (eStart == e && e > b0) ? e : document->PosToEndOfLine(e);
    Rint64 n0 = -1, n1 = -1;
    if (up) {
        if (b0 > 0) {
            n0 = document->PosToStartOfLine(b0 - 1);
            n1 = b0;
        }
    } else if (b1 < size) {
        n0 = b1;
        n1 = document->PosToEndOfLine(b1);
    }
    const Rint64 k = n1 - n0;
    if (n0 < 0 || b0 < 0 || k <= 0) {
        R_ShowStatusMessage(QString(), 0);
        return -1;
    }
    const QueuedRepaint repaint(frame.file);
    // Up: the line above goes below the block; down: the line below goes above it.
    if (!(up ? MoveBlock(frame.file, n0, k, b1 - k) : MoveBlock(frame.file, n0, k, b0)))
        return -1;
    frame.file->MarkUndoEndRecord(up ? kUndoMoveUp : kUndoMoveDown);
    const Rint64 shift = up ? -k : k;
    frame.PlaceCursor(frame.cursor + shift);
    if (frame.selSize > 0)
        frame.Select(frame.selStart + shift, frame.selSize);
    R_ShowStatusMessage(up ? QStringLiteral("Moved lines up") : QStringLiteral("Moved lines down"), 0);
    return 0;
}
