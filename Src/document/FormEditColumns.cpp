// Column (block) editing: copying, deleting, pasting and typing on the rows of a rectangle. The editor widget knows
// the rectangle's geometry and walks its rows; the document turns each row into edits of the file, joined into one
// undo step. In hex views columns count bytes, in text views they are pixel positions.

#include "FormEdit.h"
#include "RCharSet.h"
#include "RColumnIterator.h"
#include "RConfig.h"
#include "REditZyq.h"
#include "RFile.h"
#include "RLineState.h"
#include "RLinefeeds.h"
#include "RMessages.h"
#include "RProgress.h"
#include "RUndoStack.h"
#include "RUtilCharBuffer.h"

#include <QFontMetricsF>
#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace {

constexpr int kFirstRow = 10;
constexpr int kLastRow = 11;
constexpr int kNextRow = 12;
constexpr int kPreviousRow = 13;
constexpr int kUndoPasteTextColumns = 39;
constexpr int kUndoPasteHexColumns = 40;
constexpr int kUndoDeleteColumns = 41;
constexpr int kUndoEditTextColumns = 43;
constexpr int kUndoEditHexColumns = 44;
constexpr int kCancelled = -90;
// Copied rows are gathered in memory and appended to the target in pieces of this size.
constexpr size_t kColumnCopyPiece = 0x100000;
constexpr Rint64 kColumnReadWindow = 0x100000;
// Rows copied between two looks at the progress report.
constexpr int kRowsPerProgressStep = 256;
constexpr Rint64 kMaxColumnSource = 0x7FFFFFFF;

const RConfigSettings& ColumnSettings()
{
    static const RConfigSettings defaults;
    return gConfig ? static_cast<const RConfigSettings&>(*gConfig) : defaults;
}

// A progress report for the length of a column operation; Esc cancels it.
class ColumnProgress
{
public:
    explicit ColumnProgress(Rint64 total) : fProgress(RProgress::StartProgress(total)) {}
    ~ColumnProgress()
    {
        if (fProgress)
            fProgress->PopProgress();
    }
    ColumnProgress(const ColumnProgress&) = delete;
    ColumnProgress& operator=(const ColumnProgress&) = delete;
    // One more step done; true when the user cancelled.
    bool Step(Rint64 amount)
    {
        if (!fProgress)
            return false;
        fProgress->UpdateProgress(amount);
        return fProgress->ProgressCancelled();
    }

private:
    RProgress* fProgress;
};

// The file's bytes in windows of kColumnReadWindow, for rows read one after the other.
class ColumnWindow
{
public:
    explicit ColumnWindow(RFile* file) : fFile(file) {}

    // count bytes at position, those past the file's end read as zeros; *available says how many are the file's.
    const uchar* Bytes(Rint64 position, int count, Rint64* available)
    {
        count = std::max(count, 0);
        if (Rint64(count) > kColumnReadWindow / 2) {
            // A row too long for the window is read on its own.
            fLong.assign(size_t(count) + kPadding, 0);
            const Rint64 read = count > 0 ? std::max<Rint64>(fFile->ReadBytes(position, count, fLong.data(), 1), 0) : 0;
            if (available)
                *available = read;
            return fLong.data();
        }
        if (fStart < 0 || position < fStart || position + count > fStart + fValid) {
            fBuffer.resize(size_t(kColumnReadWindow) + kPadding);
            fStart = position;
            fValid = std::max<Rint64>(fFile->ReadBytes(position, kColumnReadWindow, fBuffer.data(), 1), 0);
            std::fill(fBuffer.begin() + fValid, fBuffer.end(), uchar(0));
        }
        if (available)
            *available = std::clamp<Rint64>(fStart + fValid - position, 0, count);
        return fBuffer.data() + (position - fStart);
    }

private:
    static constexpr size_t kPadding = 4;
    RFile* fFile;
    std::vector<uchar> fBuffer;
    std::vector<uchar> fLong;
    Rint64 fStart = -1;
    Rint64 fValid = 0;
};

// In a font where every printable ASCII character is as wide as the others, and a single-byte character set that
// reads those bytes as themselves, a row of them is cut by its length alone: the editor measures one row of each
// length and the others take its cut.
class UniformRowCuts
{
public:
    UniformRowCuts(REditZyq* editor, int bytesPerChar) : fEditor(editor)
    {
        // A set of fixed one-byte characters reads each byte alone, whatever came before it.
        const RCharSet* set = editor->GetCharSet();
        if (bytesPerChar != 1 || (set && !set->IsSingleByte()))
            return;
        const QFontMetricsF metrics(editor->font());
        double common = -1;
        for (int value = kFirst; value <= kLast; ++value) {
            const uchar byte = uchar(value);
            RLineState state;
            QChar out[2];
            if (editor->ExtractByte(out, &state, &byte, 1, nullptr, 0) != 1 || out[0] != QChar(char16_t(value)) ||
                state.pendingHighSurrogate != 0)
                return;
            const double advance = metrics.horizontalAdvance(editor->ConvertToPrintableCharacterStr(out, 1, 1));
            if (common >= 0 && advance != common)
                return;
            common = advance;
        }
        fUsable = true;
    }

    // The cut of a row, when its text is printable ASCII; false leaves the row to the editor.
    bool Cut(Rint64 rowStart, int count, const uchar* bytes, int linefeedWidth, RColumnIterator* it, int* start,
             int* length)
    {
        if (!fUsable)
            return false;
        const int text = std::max(0, count - linefeedWidth);
        for (int i = 0; i < text; ++i)
            if (bytes[i] < kFirst || bytes[i] > kLast)
                return false;
        const auto key = std::make_pair(count, linefeedWidth);
        auto found = fCuts.find(key);
        if (found == fCuts.end()) {
            Known known;
            known.extras = *it;
            fEditor->ComputeColumnSelectionBytes(rowStart, count, bytes, it->left, it->width, linefeedWidth,
                                                 &known.start, &known.length, &known.extras, nullptr, 0);
            found = fCuts.emplace(key, known).first;
        }
        const RColumnIterator& extras = found->second.extras;
        it->leftTabInside = extras.leftTabInside;
        it->rightTabInside = extras.rightTabInside;
        it->leftTabWidth = extras.leftTabWidth;
        it->rightTabWidth = extras.rightTabWidth;
        it->padBefore = extras.padBefore;
        it->padAfter = extras.padAfter;
        it->leftTabLead = extras.leftTabLead;
        *start = found->second.start;
        *length = found->second.length;
        return true;
    }

private:
    static constexpr int kFirst = 0x20;
    static constexpr int kLast = 0x7E;

    struct Known
    {
        int start = 0;
        int length = 0;
        RColumnIterator extras;
    };

    REditZyq* fEditor;
    bool fUsable = false;
    std::map<std::pair<int, int>, Known> fCuts;
};

// The next row of a text rectangle and its part in it, as the editor's iterator gives them.
int NextTextRow(REditZyq* editor, RLinefeeds* linefeeds, ColumnWindow& window, UniformRowCuts* uniform,
                RColumnIterator* it, qint64* position, int* length)
{
    if (it->currentSubLine + 1 < linefeeds->GetSubLineCount(it->currentLine)) {
        ++it->currentSubLine;
    } else {
        ++it->currentLine;
        it->currentSubLine = 0;
    }
    if (it->currentLine > it->lastLine || (it->currentLine == it->lastLine && it->currentSubLine > it->lastSubLine))
        return 0;
    const Rint64 rowStart = linefeeds->GetSubLineAddress(it->currentLine, it->currentSubLine);
    int lf = 0;
    const Rint64 rowWidth = linefeeds->GetSubLineWidth(it->currentLine, it->currentSubLine, &lf);
    if (rowStart < 0 || rowWidth < 0)
        return 0;
    const int count = int(std::min<Rint64>(rowWidth, INT_MAX / 4));
    const uchar* bytes = window.Bytes(rowStart, count, nullptr);
    int start = 0;
    int len = 0;
    if (!uniform || !uniform->Cut(rowStart, count, bytes, lf, it, &start, &len))
        editor->ComputeColumnSelectionBytes(rowStart, count, bytes, it->left, it->width, lf, &start, &len, it, nullptr,
                                            0);
    *position = rowStart + start;
    *length = len;
    return 1;
}

} // namespace

int TFormEdit::CalculateClipboardAutoConvertFormat() const
{
    if (!fCurrentEditor || HasTextInterface())
        return -1;
    switch (fCurrentEditor->GetCursorAreaType()) {
    case REditZyq::kAreaHex:
        return 0;
    case REditZyq::kAreaDecimal:
        return 1;
    case REditZyq::kAreaBinary:
        return 2;
    default:
        return -1;
    }
}

std::vector<uchar> TFormEdit::ColumnCharBytes(char character)
{
    uchar bytes[8] = {};
    int length = 0;
    R_ASCIICharToBytes(character, bytes, &length, fCharSetID, GetEndian());
    return std::vector<uchar>(bytes, bytes + std::max(length, 0));
}

std::vector<uchar> TFormEdit::ColumnLinefeedBytes()
{
    uchar bytes[8] = {};
    int length = 0;
    if (RLinefeeds* linefeeds = GetLinefeeds())
        linefeeds->GetLinefeedBytesToInsert(bytes, &length);
    if (length <= 0)
        return ColumnCharBytes('\n');
    return std::vector<uchar>(bytes, bytes + length);
}

int TFormEdit::EditorCopyColumns(RFile* target)
{
    if (!fFile || !fCurrentEditor || !target)
        return -1;
    target->ClearFile();
    const bool text = IsTextMode();
    // Rows past the lines counted so far would be one row over the bytes not yet counted.
    if (RLinefeeds* linefeeds = text ? GetLinefeeds() : nullptr)
        linefeeds->WaitForLinesThrough(GetSelStart() + GetSelSize());
    const std::vector<uchar> linefeed = text ? ColumnLinefeedBytes() : std::vector<uchar>();
    const std::vector<uchar> space = text ? ColumnCharBytes(' ') : std::vector<uchar>();
    std::vector<uchar> gathered;
    Rint64 written = 0;
    const auto flush = [&] {
        if (gathered.empty())
            return true;
        const Rint64 put = target->InsertBytes(written, Rint64(gathered.size()), gathered.data(), 0, -1, 1);
        if (put != Rint64(gathered.size()))
            return false;
        written += put;
        gathered.clear();
        return true;
    };

    RColumnIterator it;
    qint64 position = 0;
    int length = 0;
    int more = fCurrentEditor->IterateColumnSelectionBytes(kFirstRow, &it, &position, &length);
    ColumnProgress progress(std::max<Rint64>(it.lastLine - it.firstLine + 1, 1));
    // Text rows after the first are cut here from bytes read in windows, the way the editor's iterator cuts them.
    RLinefeeds* linefeeds = text ? GetLinefeeds() : nullptr;
    ColumnWindow window(fFile);
    std::unique_ptr<UniformRowCuts> uniform;
    if (linefeeds)
        uniform = std::make_unique<UniformRowCuts>(fCurrentEditor, GetBytesPerChar());
    bool first = true;
    int unreported = 0;
    while (more) {
        if (text && !first)
            gathered.insert(gathered.end(), linefeed.begin(), linefeed.end());
        first = false;
        if (text && it.leftTabWidth > 0) {
            // The cells of a tab the left edge cuts are copied as the spaces they look like.
            for (int i = 0; i < it.leftTabInside; ++i)
                gathered.insert(gathered.end(), space.begin(), space.end());
        }
        if (length > 0) {
            Rint64 available = 0;
            const uchar* bytes = window.Bytes(position, length, &available);
            if (available > 0)
                gathered.insert(gathered.end(), bytes, bytes + available);
        }
        if (gathered.size() >= kColumnCopyPiece && !flush())
            return -1;
        // Esc is looked for every so many rows: each look processes the event queue.
        if (++unreported == kRowsPerProgressStep) {
            if (progress.Step(unreported)) {
                target->ClearFile();
                return kCancelled;
            }
            unreported = 0;
        }
        more = linefeeds ? NextTextRow(fCurrentEditor, linefeeds, window, uniform.get(), &it, &position, &length)
                         : fCurrentEditor->IterateColumnSelectionBytes(kNextRow, &it, &position, &length);
    }
    if (unreported > 0 && progress.Step(unreported)) {
        target->ClearFile();
        return kCancelled;
    }
    if (!flush())
        return -1;
    if (written <= 0)
        R_ShowStatusMessage(QStringLiteral("No bytes were copied to the clipboard."));
    return int(std::min<Rint64>(written, 0x7fffffff));
}

int TFormEdit::EditorDeleteColumns(double startColumn, double width, int markUndo, int afterwards)
{
    if (!fFile || !fCurrentEditor)
        return 0;
    // A column edit changes many rows, and its first change starts a running line count over: the rows after it
    // would be one line again until the count came back to them.
    WaitForLineCount();
    const bool text = IsTextMode();
    const std::vector<uchar> space = text ? ColumnCharBytes(' ') : std::vector<uchar>();
    const int unit = std::max(1, GetBytesPerChar());
    RColumnIterator it;
    qint64 position = 0;
    int length = 0;
    // The rows are the selection's; the columns those asked for.
    int more = fCurrentEditor->IterateColumnSelectionBytes(kLastRow, &it, &position, &length, startColumn, width);
    const Rint64 firstRow = it.firstLine;
    const int firstSubRow = it.firstSubLine;
    ColumnProgress progress(std::max<Rint64>(it.lastLine - it.firstLine + 1, 1));
    Rint64 deleted = 0;
    bool cancelled = false;
    // Bottom-up, so that the rows still to come keep their positions.
    while (more) {
        Rint64 pos = position;
        Rint64 count = length;
        if (text && it.rightTabWidth > 0 && it.rightTabInside > 0) {
            // The tab the right edge cuts: its outside cells become spaces after it, then it goes.
            const Rint64 tabPos = pos + count;
            for (int i = 0; i < it.rightTabWidth - it.rightTabInside; ++i)
                fFile->InsertBytes(tabPos + unit, Rint64(space.size()), space.data(), 0, 0, 1);
            deleted += std::max<Rint64>(fFile->DeleteBytes(tabPos, unit, 0, 1), 0);
        }
        if (count > 0)
            deleted += std::max<Rint64>(fFile->DeleteBytes(pos, count, 0, 1), 0);
        if (text && it.leftTabWidth > 0 && it.leftTabInside > 0 && pos >= unit) {
            // The tab the left edge cuts keeps its outside cells as spaces.
            const Rint64 tabPos = pos - unit;
            for (int i = 0; i < it.leftTabWidth - it.leftTabInside; ++i)
                fFile->InsertBytes(pos, Rint64(space.size()), space.data(), 0, 0, 1);
            deleted += std::max<Rint64>(fFile->DeleteBytes(tabPos, unit, 0, 1), 0);
        }
        if (progress.Step(1)) {
            cancelled = true;
            break;
        }
        more = fCurrentEditor->IterateColumnSelectionBytes(kPreviousRow, &it, &position, &length);
    }
    if (deleted > 0 && markUndo) {
        fFile->MarkUndoEndRecord(kUndoDeleteColumns);
        UpdateMenuEditUndo();
    }
    if (afterwards == 1 || afterwards == 2) {
        const Rint64 topLeft = text ? fCurrentEditor->CalculateColumnInsertionPoint(firstRow, firstSubRow, startColumn,
                                                                                    0, nullptr, 0, nullptr)
                                    : firstRow * std::max(GetDataWidth(), 1) + Rint64(startColumn);
        if (topLeft >= 0)
            SetCursor(topLeft, 0, -1, REditZyq::kScrollMinimal, -1);
        if (afterwards == 2) {
            const Rint64 start = GetSelStart();
            SetSelection(start, GetSelSize(), 0, 2, startColumn, startColumn);
        } else {
            SetSelection(std::max<Rint64>(topLeft, 0), 0, 0, -1, REditZyq::kNoX, REditZyq::kNoX);
        }
    }
    R_ShowStatusMessage(RFile::OpMessage("Deleted", deleted, 0));
    return cancelled ? kCancelled : 0;
}

int TFormEdit::EditorPasteColumns(Rint64 position, Rint64 size, RFile* source, const uchar* bytes, double startColumn,
                                  double width, int fillRows, int finish)
{
    if (!fFile || !fCurrentEditor || size <= 0 || (!source && !bytes))
        return -1;
    // The source is read whole: column pastes are pastes of text a person arranges, not of whole disks.
    std::vector<uchar> data;
    if (source) {
        try {
            data.resize(size_t(std::min<Rint64>(size, kMaxColumnSource)));
        } catch (const std::bad_alloc&) {
            return -400;
        }
        if (source->ReadBytes(0, Rint64(data.size()), data.data(), 1) <= 0)
            return -1;
        bytes = data.data();
        size = Rint64(data.size());
    }
    return IsTextMode() ? PasteTextColumns(position, size, bytes, startColumn, width, fillRows, finish)
                        : PasteHexColumns(position, size, bytes, startColumn, width, fillRows, finish);
}

int TFormEdit::PasteHexColumns(Rint64 position, Rint64 size, const uchar* bytes, double startColumn, double width,
                               int fillRows, int finish)
{
    const Rint64 chunk = Rint64(std::trunc(width));
    const int perLine = std::max(GetDataWidth(), 1);
    if (chunk < 1)
        return -1;
    const Rint64 firstTarget = position / perLine * perLine + Rint64(startColumn);
    Rint64 rows = (size + chunk - 1) / chunk;
    if (fillRows) {
        const Rint64 selStart = GetSelStart();
        const Rint64 selEnd = selStart + GetSelSize();
        rows = std::max<Rint64>(selEnd / perLine - selStart / perLine + 1, 1);
    }
    ColumnProgress progress(fillRows ? rows : size);
    Rint64 written = 0;
    Rint64 lastEnd = firstTarget;
    for (Rint64 row = 0; row < rows; ++row) {
        const Rint64 offset = fillRows ? 0 : row * chunk;
        const Rint64 count = std::min(chunk, size - offset);
        if (count <= 0)
            break;
        const Rint64 target = firstTarget + row * perLine;
        const Rint64 fileSize = fFile->GetSize();
        if (target + count > fileSize && fFile->InsertBytes(fileSize, target + count - fileSize, nullptr, 0, 0, 1) <= 0)
            break;
        if (fFile->ChangeBytes(target, count, bytes + offset, 0, 0) <= 0)
            break;
        written += count;
        lastEnd = target + count;
        if (progress.Step(fillRows ? 1 : count))
            break;
    }
    if (written > 0) {
        fFile->MarkUndoEndRecord(kUndoPasteHexColumns);
        UpdateMenuEditUndo();
    }
    if (finish && written > 0) {
        if (ColumnSettings().fSelectAfterPaste)
            SetSelection(position, lastEnd - position, 0, -1, REditZyq::kNoX, REditZyq::kNoX);
        else
            SetSelection(position, lastEnd - position, 0, 2, startColumn, startColumn + double(chunk));
        SetCursor(position, 0, -1, REditZyq::kScrollMinimal, -1);
        R_ShowStatusMessage(RFile::OpMessage("Insert Columns", written, 0));
    }
    return int(std::min<Rint64>(written, 0x7fffffff));
}

int TFormEdit::PasteTextColumns(Rint64 position, Rint64 size, const uchar* bytes, double startColumn, double width,
                                int fillRows, int finish)
{
    RLinefeeds* linefeeds = GetLinefeeds();
    if (!linefeeds)
        return -1;
    WaitForLineCount();
    // The source's lines, without their line breaks (a CR before an LF goes with it).
    const int unit = std::max(1, GetBytesPerChar());
    const bool big = GetEndian() != 0;
    auto unitValue = [&](Rint64 at) {
        if (unit == 1)
            return int(bytes[at]);
        return big ? (int(bytes[at]) << 8) | bytes[at + 1] : int(bytes[at]) | (int(bytes[at + 1]) << 8);
    };
    std::vector<std::pair<Rint64, Rint64>> lines;
    Rint64 lineStart = 0;
    for (Rint64 at = 0; at + unit <= size; at += unit) {
        if (unitValue(at) != '\n')
            continue;
        Rint64 end = at;
        if (end - unit >= lineStart && unitValue(end - unit) == '\r')
            end -= unit;
        lines.emplace_back(lineStart, end - lineStart);
        lineStart = at + unit;
    }
    if (lineStart < size || lines.empty())
        lines.emplace_back(lineStart, size - lineStart);

    Rint64 line = 0;
    int subLine = 0;
    if (linefeeds->GetSubLineNumber(position, &line, &subLine) < 0)
        return -1;
    Rint64 lastLine = line;
    int lastSubLine = subLine;
    const bool single = fillRows || lines.size() == 1;
    if (single) {
        const Rint64 selEnd = GetSelStart() + GetSelSize();
        if (linefeeds->GetSubLineNumber(std::max(selEnd, position), &lastLine, &lastSubLine) < 0)
            return -1;
    }
    const std::vector<uchar> space = ColumnCharBytes(' ');
    const std::vector<uchar> linefeed = ColumnLinefeedBytes();
    const double charWidth = GetCharWidth() > 0 ? GetCharWidth() : 1.0;

    ColumnProgress progress(Rint64(lines.size()));
    Rint64 written = 0;
    size_t index = 0;
    double widest = 0;
    Rint64 lastRowEnd = position;
    const auto insertSpaces = [&](Rint64 at, int count) {
        for (int i = 0; i < count; ++i)
            written += std::max<Rint64>(
                fFile->InsertBytes(at + Rint64(i) * Rint64(space.size()), Rint64(space.size()), space.data(), 0, 0, 1),
                0);
        return Rint64(std::max(count, 0)) * Rint64(space.size());
    };
    const Rint64 numLines = linefeeds->GetNumLines();
    while (true) {
        const auto& [from, length] = lines[single ? 0 : index];
        RColumnIterator it;
        Rint64 at = fCurrentEditor->CalculateColumnInsertionPoint(line, subLine, startColumn, width, bytes + from,
                                                                  int(length), &it);
        if (at < 0)
            break;
        if (it.leftTabWidth > 0 && it.leftTabInside > 0 && at >= unit) {
            // A tab across the column becomes its spaces, so that the column falls between two of them.
            const Rint64 tabPos = at - unit;
            fFile->DeleteBytes(tabPos, unit, 0, 1);
            insertSpaces(tabPos, it.leftTabWidth);
            at = tabPos + Rint64(it.leftTabWidth - it.leftTabInside) * Rint64(space.size());
        }
        at += insertSpaces(at, it.padBefore);
        if (length > 0)
            written += std::max<Rint64>(fFile->InsertBytes(at, length, bytes + from, 0, 0, 1), 0);
        insertSpaces(at + length, it.padAfter);
        lastRowEnd = at + length;
        widest = std::max(widest, double(length / unit) * charWidth);
        ++index;
        if (progress.Step(1))
            break;
        if (single) {
            if (line > lastLine || (line == lastLine && subLine >= lastSubLine))
                break;
        } else if (index >= lines.size()) {
            break;
        }
        if (subLine + 1 < linefeeds->GetSubLineCount(line)) {
            ++subLine;
        } else if (line + 1 < numLines && linefeeds->GetLineAddress(line + 1) < fFile->GetSize()) {
            ++line;
            subLine = 0;
        } else {
            break;
        }
    }
    // Lines left over go on new lines at the end, indented with spaces up to the column.
    const int indent = std::max(0, int((startColumn - GetSpaceBeforeLine()) / charWidth));
    for (; !single && index < lines.size(); ++index) {
        Rint64 end = fFile->GetSize();
        written += std::max<Rint64>(fFile->InsertBytes(end, Rint64(linefeed.size()), linefeed.data(), 0, 0, 1), 0);
        end += Rint64(linefeed.size());
        end += insertSpaces(end, indent);
        const auto& [from, length] = lines[index];
        if (length > 0)
            written += std::max<Rint64>(fFile->InsertBytes(end, length, bytes + from, 0, 0, 1), 0);
        if (progress.Step(1))
            break;
    }
    if (written > 0) {
        fFile->MarkUndoEndRecord(kUndoPasteTextColumns);
        UpdateMenuEditUndo();
    }
    if (finish && written > 0) {
        const double right = fillRows ? startColumn + widest : startColumn + width;
        SetSelection(position, std::max<Rint64>(lastRowEnd - position, 0), 0, 2, startColumn, right);
        SetCursor(position, 0, -1, REditZyq::kScrollMinimal, -1);
        R_ShowStatusMessage(RFile::OpMessage("Insert Columns", written, 0));
    }
    return int(std::min<Rint64>(written, 0x7fffffff));
}

void TFormEdit::EditorEditColumns(Ruint64 Pos, int SubPos, QChar c, int Type, int& count, bool& Cancel)
{
    count = 1;
    const double left = GetSelColumnStart();
    const double width = GetSelColumnSize();
    const bool text = IsTextMode();
    uchar encoded[16] = {};
    int encodedLength = 0;
    if (text && (!fCurrentEditor->ChangeByte(c, 0, Type, 0, encoded, &encodedLength) || encodedLength <= 0)) {
        Cancel = true;
        return;
    }
    const double cursorColumn = fCurrentEditor->PosToColumn(Rint64(Pos), 0, fCurrentEditor->GetCursorArea());
    const double charWidth = text ? (GetCharWidth() > 0 ? GetCharWidth() : 1.0) : 1.0;
    // A later keystroke continues the rectangle the last column edit left; a first one starts at its left edge.
    const bool later = fColumnTyping && fColumnTypingLeft == left && fColumnTypingWidth == width &&
                       fColumnTypingStart == GetSelStart();
    double column = left;
    bool inserting = false;
    if (width <= 0) {
        inserting = true;
    } else if (!later) {
        inserting = false;
    } else if (text ? std::fabs(cursorColumn - (left + width)) <= charWidth / 2 : cursorColumn >= left + width) {
        column = left + width;
        inserting = true;
    } else {
        column = cursorColumn;
    }

    const Rint64 selStart = GetSelStart();
    const Rint64 selSize = GetSelSize();
    const Rint64 sizeBefore = fFile->GetSize();
    Rint64 written = 0;
    if (text) {
        if (!inserting)
            EditorDeleteColumns(column, charWidth, 0, 0);
        SetSelection(selStart, GetSelSize(), 0, 2, column, column + charWidth);
        written =
            std::max(EditorPasteColumns(Rint64(Pos), encodedLength, nullptr, encoded, column, charWidth, 1, 0), 0);
    } else {
        if (column < left) {
            R_ShowStatusWarning(QStringLiteral("Invalid overwrite column position."));
            Cancel = true;
            return;
        }
        const int perLine = std::max(GetDataWidth(), 1);
        const Rint64 firstRow = selStart / perLine;
        const Rint64 lastRow = (selStart + selSize) / perLine;
        const Rint64 rows = std::max<Rint64>(lastRow - firstRow + 1, 1);
        ColumnProgress progress(rows);
        for (Rint64 row = 0; row < rows; ++row) {
            const Rint64 target = (firstRow + row) * perLine + Rint64(column);
            const Rint64 fileSize = fFile->GetSize();
            if (target >= fileSize && fFile->InsertBytes(fileSize, target + 1 - fileSize, nullptr, 0, 0, 1) <= 0)
                break;
            uchar old = 0;
            fFile->ReadBytes(target, 1, &old, 1);
            uchar changed[16] = {};
            int n = 1;
            if (!fCurrentEditor->ChangeByte(c, SubPos, Type, old, changed, &n) || n <= 0) {
                Cancel = true;
                break;
            }
            if (fFile->ChangeBytes(target, 1, changed, 0, 0) <= 0)
                break;
            ++written;
            if (progress.Step(1))
                break;
        }
    }
    if (written <= 0) {
        Cancel = true;
        return;
    }
    if (text) {
        const std::lock_guard<std::recursive_mutex> lock(fFile->GetByteLock());
        if (RUndoStack* stack = fFile->GetUndoStack())
            stack->SetUndoType(kUndoEditTextColumns);
    } else {
        fFile->MarkUndoEndRecord(kUndoEditHexColumns);
    }
    UpdateMenuEditUndo();
    const double newWidth = inserting ? width + charWidth : width;
    const Rint64 top = text ? fCurrentEditor->CalculateColumnInsertionPoint(selStart >= 0 ? PosToLine(selStart) : 0, 0,
                                                                            column, 0, nullptr, 0, nullptr)
                            : selStart / std::max(GetDataWidth(), 1) * std::max(GetDataWidth(), 1) + Rint64(column);
    const Rint64 end = std::min(fFile->GetSize(), selStart + selSize + (fFile->GetSize() - sizeBefore));
    if (text || inserting)
        SetSelection(selStart, std::max<Rint64>(end - selStart, 0), 0, 2, left, left + newWidth);
    if (top >= 0) {
        fCurrentEditor->SetCursor(top, SubPos, 0, fCurrentEditor->GetCursorArea(), REditZyq::kScrollMinimal, 1);
        if (text || inserting)
            SetSelection(selStart, std::max<Rint64>(end - selStart, 0), 0, 2, left, left + newWidth);
    }
    R_ShowStatusMessage(RFile::OpMessage("Edit Columns", written, 0));
    fColumnTyping = true;
    fColumnTypingLeft = GetSelColumnStart();
    fColumnTypingWidth = GetSelColumnSize();
    fColumnTypingStart = GetSelStart();
    // The widget then steps the cursor past the typed character or digit.
    count = text ? encodedLength : 1;
}

void TFormEdit::SetColumnMode(int on)
{
    if (fColumnMode == on)
        return;
    fColumnMode = on;
    for (REditZyq* editor : {GetMainEditor(), GetSplitEditor()})
        if (editor)
            editor->SetColumnMode(on);
    ApplyFileBar();
}
