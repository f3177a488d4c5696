// Key presses: the editor hotkeys move the cursor, extend the selection, scroll by a row, delete and start new
// lines; any other printable key is typed into the document.

#include "REditZyq.h"
#include "RLinefeeds.h"

#include <QAction>
#include <QKeyEvent>
#include <algorithm>

namespace {

// Keypad and group-switch bits are dropped, so keypad keys match the shortcuts of the main keys.
constexpr int kKeyMask = int(0x9FFFFFFF);

} // namespace

int REditZyq::KeyStep()
{
    // The text view edits characters of the document's set; UTF-16 text moves in whole code units.
    if (fLayout.fTextMode)
        return fLayout.fBytesPerChar == 2 ? 2 : 1;
    return IsEditingUnicode(-1) ? 2 : 1;
}

int REditZyq::KeyCharsPerByte() const
{
    return std::max(1, TypeToSize(GetCursorAreaType()));
}

void REditZyq::keyPressEvent(QKeyEvent* event)
{
    const int bytesPerLine = fLayout.fBytesPerLine;
    const QKeySequence pressed(
        QKeyCombination::fromCombined((event->key() | int(event->modifiers().toInt())) & kKeyMask));
    event->ignore();
    if (!fActive)
        return;

    const Qt::KeyboardModifiers mods = event->modifiers();
    // A Shift move keeps a column selection a column selection; otherwise the column-mode setting decides.
    const int mode = (mods & Qt::ShiftModifier) && HasColumnSelection() ? 1 : 0;
    int extend = 0;

    struct Pair
    {
        QAction* move;
        QAction* select;
        KeyMove kind;
    };
    const Pair moves[] = {
        {fActionEditorMoveToNextWord, fActionEditorSelectToNextWord, KeyMove::NextWord},
        {fActionEditorMoveToPreviousWord, fActionEditorSelectToPreviousWord, KeyMove::PreviousWord},
        {fActionEditorMoveToStartOfDoc, fActionEditorSelectToStartOfDoc, KeyMove::StartOfDoc},
        {fActionEditorMoveToEndOfDoc, fActionEditorSelectToEndOfDoc, KeyMove::EndOfDoc},
        {fActionEditorMoveToStartOfLine, fActionEditorSelectToStartOfLine, KeyMove::StartOfLine},
        {fActionEditorMoveToEndOfLine, fActionEditorSelectToEndOfLine, KeyMove::EndOfLine},
        {fActionEditorMoveToNextChar, fActionEditorSelectToNextChar, KeyMove::NextChar},
        {fActionEditorMoveToPreviousChar, fActionEditorSelectToPreviousChar, KeyMove::PreviousChar},
        {fActionEditorMoveToNextLine, fActionEditorSelectToNextLine, KeyMove::NextLine},
        {fActionEditorMoveToPreviousLine, fActionEditorSelectToPreviousLine, KeyMove::PreviousLine},
        {fActionEditorMoveToPreviousPage, fActionEditorSelectToPreviousPage, KeyMove::PreviousPage},
        {fActionEditorMoveToNextPage, fActionEditorSelectToNextPage, KeyMove::NextPage},
    };

    bool handled = false;
    if (MatchShortcut(pressed, fActionEditorScrollLineUp, nullptr, nullptr)) {
        ScrollY(-1, 0, 0, 1, 0);
        handled = true;
    } else if (MatchShortcut(pressed, fActionEditorScrollLineDown, nullptr, nullptr)) {
        ScrollY(1, 0, 0, 1, 0);
        handled = true;
    }
    for (const Pair& pair : moves) {
        if (handled)
            break;
        if (MatchShortcut(pressed, pair.move, pair.select, &extend)) {
            MoveCursorByKey(pair.kind, extend, mode);
            handled = true;
        }
    }
    if (!handled) {
        if (MatchShortcut(pressed, fActionEditorDeleteCurrent, nullptr, nullptr)) {
            // The document deletes the selection, or what lies at the cursor.
            if (fCursorPos <= fLayout.fDataSize)
                emit OnDelete(1, 0);
            handled = true;
        } else if (MatchShortcut(pressed, fActionEditorDeletePrevious, nullptr, nullptr)) {
            DeletePreviousByKey();
            handled = true;
        } else if (fLayout.fTextMode && MatchShortcut(pressed, fActionEditorNewLine, nullptr, nullptr)) {
            QChar c(u'\n');
            int count = 1;
            if (ProcessEdit(c, event->key(), count)) {
                // The document wrote the linefeed and any indentation, and said whether it indented.
                const int afterIndent = fAfterIndent;
                SetCursor(fCursorPos + count, 0, 0, fCursorArea, 1, 1);
                fAfterIndent = afterIndent;
            }
            handled = c.isNull();
        } else {
            handled = TypeKey(event);
        }
    }
    if (handled)
        event->accept();
    // Escape belongs to the parent, such as a find bar.
    if (event->key() == Qt::Key_Escape)
        event->ignore();
    if (fLayout.fBytesPerLine != bytesPerLine)
        ScrollToCursor(1);
}

bool REditZyq::TypeKey(QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods = event->modifiers();
    // Ctrl combinations are commands; Ctrl with Alt is AltGr, which types.
    if ((mods & Qt::ControlModifier) && !(mods & Qt::AltModifier))
        return false;
    const QString text = event->text();
    if (text.isEmpty() || !text.at(0).isPrint())
        return false;
    QChar c = text.at(0);
    int count = 1;
    if (ProcessEdit(c, event->key(), count)) {
        if (fCursorSubPos < KeyCharsPerByte() - 1)
            SetCursor(fCursorPos, fCursorSubPos + 1, 0, fCursorArea, 1, 1);
        else
            SetCursor(fCursorPos + count, 0, 0, fCursorArea, 1, 1);
    }
    return c.isNull();
}

void REditZyq::DeletePreviousByKey()
{
    const int step = KeyStep();
    const int cpc = KeyCharsPerByte();
    auto stepBack = [&] {
        if (fCursorSubPos > 0)
            SetCursor(fCursorPos, fCursorSubPos - 1, 0, fCursorArea, 1, 1);
        else
            SetCursor(fCursorPos - step, cpc - 1, 0, fCursorArea, 1, 1);
        if (fCursorPos < fLayout.fDataSize)
            emit OnDelete(1, 0);
    };
    if (fCursorPos > 0) {
        if (fLayout.fTextMode && fAfterIndent && fLayout.fLinefeeds) {
            const Rint64 lineStart = fLayout.fLinefeeds->GetLineStart(fCursorPos);
            if (lineStart >= 0 && lineStart < fCursorPos) {
                // The document removes one indentation step; further Backspaces keep unindenting.
                emit OnDelete(1, 1);
                fAfterIndent = 1;
                return;
            }
        }
        stepBack();
    } else if (fCursorSubPos > 0) {
        stepBack();
    } else if (fSelSize > 0 && fLayout.fDataSize > 0) {
        emit OnDelete(1, 0);
    }
}

void REditZyq::MoveCursorByKey(KeyMove move, int extend, int mode)
{
    const Rint64 oldPos = fCursorPos;
    const Rint64 rowsBefore = fLayout.fNumRows;
    const int bytesPerLine = fLayout.fBytesPerLine;
    const bool page = move == KeyMove::PreviousPage || move == KeyMove::NextPage;
    Rint64 topLine = 0;
    int topSubLine = 0;
    if (page)
        GetScrollYTarget(topLine, topSubLine);

    KeyTarget target;
    target.pos = fCursorPos;
    target.adjustFrom = oldPos;
    switch (move) {
    case KeyMove::StartOfDoc:
        target.pos = 0;
        break;
    case KeyMove::EndOfDoc:
        target.pos = fLayout.fDataSize;
        break;
    default:
        if (!(fLayout.fTextMode ? TextKeyTarget(move, extend, target) : HexKeyTarget(move, extend, target)))
            return;
        break;
    }

    // The place these jumps leave is recorded too, so that Go Back returns to it even when it was never a jump
    // target itself (the start of a file just opened).
    const bool jump = page || move == KeyMove::StartOfDoc || move == KeyMove::EndOfDoc;
    if (jump)
        emit OnPushNavigationHistory(0);
    if (!target.dropSelection)
        SetCursor(target.pos, target.charIndex, target.rowEnd, fCursorArea, target.scrollMode, target.rememberX);
    if (move == KeyMove::StartOfDoc) {
        emit OnPushNavigationHistory(6);
    } else if (move == KeyMove::EndOfDoc) {
        emit OnPushNavigationHistory(7);
        if (fLayout.fNumRows != rowsBefore)
            ScrollToCursor(1);
    } else if (page) {
        emit OnPushNavigationHistory(move == KeyMove::PreviousPage ? 4 : 5);
        if (fLayout.fTextMode || fLayout.fBytesPerLine == bytesPerLine) {
            const int rows = int(fLayout.fNumRows);
            long long line = 0;
            int subline = 0;
            CalculateLineOffset(move == KeyMove::PreviousPage ? -rows : rows, topLine, topSubLine, line, subline);
            if (line < 0) {
                line = 0;
                subline = 0;
            }
            AnimatedScrollY(line, subline, 0, 0);
        }
    }
    if (!target.dropSelection)
        AdjustSelection(target.adjustFrom, fCursorPos, extend != 0, mode);
}

bool REditZyq::HexKeyTarget(KeyMove move, int extend, KeyTarget& t)
{
    const Rint64 pos = fCursorPos;
    const int sub = fCursorSubPos;
    const int step = KeyStep();
    const int cpc = KeyCharsPerByte();
    const int bpl = std::max(1, fLayout.fBytesPerLine);
    const Rint64 r = pos % bpl;
    switch (move) {
    case KeyMove::NextWord:
        if (cpc == 1 || fLayout.fGroupBy <= 1)
            t.pos = pos + step;
        else
            t.pos = pos / fLayout.fGroupBy * fLayout.fGroupBy + fLayout.fGroupBy;
        return true;
    case KeyMove::PreviousWord:
        if (cpc == 1 || fLayout.fGroupBy <= 1) {
            t.pos = sub > 0 ? pos : pos - step;
        } else {
            const Rint64 a = pos / fLayout.fGroupBy * fLayout.fGroupBy;
            t.pos = a < pos || sub > 0 ? a : pos - fLayout.fGroupBy;
        }
        return true;
    case KeyMove::StartOfLine:
        if (r == 0)
            return false;
        t.pos = pos - r;
        return true;
    case KeyMove::EndOfLine:
        if (r == bpl - step)
            return false;
        t.pos = pos - r + bpl - (extend ? 0 : step);
        return true;
    case KeyMove::NextChar:
        if (fSelSize > 0 && !extend) {
            DropSelectionAt(fSelStart + fSelSize, 0);
            t.dropSelection = true;
        } else if (!extend && sub < cpc - 1) {
            t.charIndex = sub + 1;
        } else {
            t.pos = pos + step;
        }
        return true;
    case KeyMove::PreviousChar:
        if (fSelSize > 0 && !extend) {
            DropSelectionAt(fSelStart, 0);
            t.dropSelection = true;
        } else if (extend) {
            if (sub > 0)
                t.adjustFrom = pos + 1; // the byte under the cursor becomes selected
            else
                t.pos = pos - step;
        } else if (sub > 0) {
            t.charIndex = sub - 1;
        } else {
            t.pos = pos - step;
            t.charIndex = cpc - 1;
        }
        return true;
    case KeyMove::NextLine:
        if (pos >= fLayout.fDataSize / bpl * bpl)
            return false;
        t.pos = pos + bpl;
        t.charIndex = extend ? 0 : sub;
        t.scrollMode = kScrollMinimalAtOnce;
        return true;
    case KeyMove::PreviousLine:
        if (pos < bpl)
            return false;
        t.pos = pos - bpl;
        t.charIndex = extend ? 0 : sub;
        t.scrollMode = kScrollMinimalAtOnce;
        return true;
    case KeyMove::PreviousPage:
    case KeyMove::NextPage: {
        const Rint64 delta = fLayout.fNumRows * bpl;
        t.pos = move == KeyMove::NextPage ? pos + delta : pos - delta;
        t.charIndex = extend ? 0 : sub;
        return true;
    }
    default:
        return false;
    }
}

bool REditZyq::TextKeyTarget(KeyMove move, int extend, KeyTarget& t)
{
    if (!fLayout.fLinefeeds)
        return false;
    const Rint64 pos = fCursorPos;
    const Rint64 line = fCursorLine;
    const int subline = fCursorSubLine;
    Rint64 rowStart = -1, rowWidth = -1;
    int rowLinefeed = 0;
    fLayout.GetSubLine(line, subline, rowStart, rowWidth, rowLinefeed);
    const Rint64 rowEnd = rowStart + rowWidth; // past the linefeed, if any

    auto atRemembered = [&](int rows, int scrollMode) {
        long long toLine = 0;
        int toSub = 0;
        const int left = CalculateLineOffset(rows, line, subline, toLine, toSub);
        if (std::abs(rows) == 1 && left != 0)
            return false;
        Rint64 found = 0;
        int foundRowEnd = 0;
        if (!TextPointToPos(int(fRememberX), toLine, toSub, found, nullptr, &foundRowEnd))
            return false;
        t.pos = found;
        t.rowEnd = foundRowEnd;
        t.scrollMode = scrollMode;
        t.rememberX = 0;
        return true;
    };

    switch (move) {
    case KeyMove::NextWord:
        t.pos = ScanTextLineNextChar(pos, 1);
        return true;
    case KeyMove::PreviousWord:
        t.pos = ScanTextLineNextChar(pos, -1);
        return true;
    case KeyMove::StartOfLine: {
        if (rowStart < 0)
            return false;
        const Rint64 firstNonBlank = ScanTextLineForSpaces(line, subline);
        if (!fOptions.fHomeKeyOption && pos != firstNonBlank)
            t.pos = firstNonBlank;
        else if (pos == rowStart && subline > 0)
            t.pos = fLayout.fLinefeeds->GetLineAddress(line); // a continuation row: on to the start of its line
        else
            t.pos = rowStart;
        return true;
    }
    case KeyMove::EndOfLine: {
        if (rowStart < 0)
            return false;
        if (rowLinefeed > 0) {
            t.pos = rowEnd - rowLinefeed;
            return true;
        }
        if (pos != rowEnd) {
            t.pos = rowEnd;
            t.rowEnd = 1;
            return true;
        }
        // Already at the end of a wrapped row: the end of the whole line.
        int lineLinefeed = 0;
        const Rint64 lineEnd =
            fLayout.fLinefeeds->GetLineAddress(line) + fLayout.fLinefeeds->GetLineWidth(line, &lineLinefeed);
        t.pos = lineEnd - lineLinefeed;
        t.rowEnd = lineLinefeed > 0 ? 0 : 1;
        return true;
    }
    case KeyMove::NextChar: {
        if (fSelSize > 0 && !extend) {
            const Rint64 end = fSelStart + fSelSize;
            DropSelectionAt(end, pos == end ? fCursorRowEnd : 0);
            t.dropSelection = true;
            return true;
        }
        if (rowStart >= 0 && rowLinefeed == 0 && pos == rowEnd) {
            // Shown at the end of a wrapped row: the same place, now at the start of the next row.
            t.charIndex = fCursorSubPos;
            t.rowEnd = 0;
            return true;
        }
        Rint64 start = 0, length = 0;
        if (!GetCharBounds(pos, start, length) || length <= 0)
            return false;
        t.pos = start + length;
        t.rowEnd = rowLinefeed == 0 && t.pos == rowEnd ? 1 : 0;
        return true;
    }
    case KeyMove::PreviousChar: {
        if (fSelSize > 0 && !extend) {
            DropSelectionAt(fSelStart, 0);
            t.dropSelection = true;
            return true;
        }
        Rint64 start = 0, length = 0;
        if (pos != rowStart) {
            if (!GetCharBounds(pos - KeyStep(), start, length))
                return false;
            t.pos = start;
            return true;
        }
        long long prevLine = 0;
        int prevSub = 0;
        if (CalculateLineOffset(-1, line, subline, prevLine, prevSub) != 0)
            return false;
        Rint64 prevStart = -1, prevWidth = -1;
        int prevLinefeed = 0;
        fLayout.GetSubLine(prevLine, prevSub, prevStart, prevWidth, prevLinefeed);
        if (prevStart < 0) {
            t.pos = 0;
            return true;
        }
        const Rint64 prevEnd = prevStart + prevWidth;
        if (prevLinefeed > 0) {
            t.pos = prevEnd - prevLinefeed;
        } else if (fCursorRowEnd) {
            // The last character of the wrapped row, found whole so a multi-byte character is not split.
            t.pos = GetCharBounds(prevEnd - std::max(1, fLayout.fBytesPerChar), start, length)
                        ? start
                        : prevEnd - fLayout.fBytesPerChar;
        } else {
            t.pos = pos;
            t.rowEnd = 1;
        }
        return true;
    }
    case KeyMove::NextLine:
        return atRemembered(1, 3);
    case KeyMove::PreviousLine:
        return atRemembered(-1, 3);
    case KeyMove::PreviousPage:
        return atRemembered(-int(fLayout.fNumRows), 1);
    case KeyMove::NextPage:
        return atRemembered(int(fLayout.fNumRows), 1);
    default:
        return false;
    }
}

void REditZyq::DropSelectionAt(Rint64 pos, int rowEnd)
{
    SetSelection(0, 0, 1, -1);
    SetCursor(pos, 0, rowEnd, fCursorArea, 1, 1);
}
