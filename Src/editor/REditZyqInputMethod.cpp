// Input methods: the composition (preedit) lives in the document as real bytes while it is typed, and the
// widget removes, restores or replaces them with every update of the input method.

#include "RAppGlobals.h"
#include "RCharSet.h"
#include "REditZyq.h"
#include "RLineState.h"
#include "RLinefeeds.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QVariant>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kPlainSelection = -1;

} // namespace

void REditZyq::SetAllowIMEs(int on)
{
    if (fAllowIMEs == on)
        return;
    // A composition must not outlive the option: its bytes would stay in the document with nobody to remove them.
    if (!on && fPreeditLength > 0)
        CancelPreedit();
    fAllowIMEs = on;
    setAttribute(Qt::WA_InputMethodEnabled, on != 0);
}

QByteArray REditZyq::EncodeInputMethodText(const QString& text) const
{
    if (text.isEmpty())
        return {};
    if (fLayout.fCharSet)
        return fLayout.fCharSet->FromUnicode(fLayout.fEndian, text.constData(), int(text.size()), nullptr);
    QByteArray bytes;
    for (const QChar c : text) {
        if (c.unicode() > 0xFF)
            return {};
        bytes.append(char(c.unicode()));
    }
    return bytes;
}

bool REditZyq::InputMethodRemove(Rint64 pos, Rint64 size, int undo)
{
    bool cancel = false;
    emit OnInputMethodEditRemove(pos, size, undo, cancel);
    return !cancel;
}

bool REditZyq::InputMethodInsert(Rint64 pos, QByteArray& bytes, int undo)
{
    bool cancel = false;
    emit OnInputMethodEditInsert(pos, reinterpret_cast<uchar*>(bytes.data()), int(bytes.size()), undo, cancel);
    return !cancel;
}

void REditZyq::MoveCursorEmptySelection(Rint64 pos, int area)
{
    SetCursor(pos, 0, 0, area, 1, 1);
    SetSelection(fCursorPos, 0, 0, kPlainSelection);
}

void REditZyq::KeepCursorBeforePreedit(Rint64 start, int area)
{
    // The document shifts a cursor at the insertion point behind the new bytes, and an empty selection there
    // grows over them; a composition is neither passed nor selected, and a selection would be deleted next time.
    if (fCursorPos != start)
        SetCursor(start, 0, 0, area, 1, 1);
    if (fSelSize != 0 || fSelStart != start)
        SetSelection(start, 0, 0, kPlainSelection);
}

void REditZyq::CancelPreedit()
{
    if (fPreeditLength <= 0)
        return;
    const Rint64 start = fPreeditStart;
    if (!InputMethodRemove(start, fPreeditLength, 1))
        return;
    fPreeditLength = 0;
    if (!fOverwrittenBytes.isEmpty())
        InputMethodInsert(start, fOverwrittenBytes, 0);
    fOverwrittenBytes.clear();
    MoveCursorEmptySelection(start, fCursorArea);
}

void REditZyq::inputMethodEvent(QInputMethodEvent* event)
{
    if (!fAllowIMEs) {
        event->ignore();
        return;
    }
    const QString preedit = event->preeditString();
    const QString commit = event->commitString();
    if (gDebug) {
        std::printf("ime: '%s' '%s' %d %d %d\n", preedit.toUtf8().constData(), commit.toUtf8().constData(),
                    event->replacementStart(), event->replacementLength(), hasFocus() ? 1 : 0);
        std::fflush(stdout);
    }

    // The numeric areas take the composed character as a typed key.
    if (GetCursorAreaType() != 1) {
        QChar c;
        if (!commit.isEmpty())
            c = commit.front();
        else if (!preedit.isEmpty())
            c = preedit.back();
        if (!c.isNull()) {
            const QChar upper = c.toUpper();
            QKeyEvent key(QEvent::KeyPress, upper.unicode() <= 0xFF ? int(upper.unicode()) : 0, Qt::NoModifier,
                          QString(c), false, 1);
            keyPressEvent(&key);
        }
        event->ignore();
        return;
    }

    const bool composing = !preedit.isEmpty() || !commit.isEmpty();
    if (fSelSize > 0 && composing) {
        const Rint64 start = fSelStart;
        if (!InputMethodRemove(start, fSelSize, 0)) {
            event->ignore();
            return;
        }
        MoveCursorEmptySelection(start, fCursorArea);
    }

    if (fPreeditLength > 0) {
        const Rint64 start = fPreeditStart;
        if (!InputMethodRemove(start, fPreeditLength, composing ? 0 : 1)) {
            event->ignore();
            return;
        }
        if (!fOverwrittenBytes.isEmpty()) {
            InputMethodInsert(start, fOverwrittenBytes, 0);
            fOverwrittenBytes.clear();
        }
        fPreeditLength = 0;
        MoveCursorEmptySelection(start, fCursorArea);
    }

    if (event->replacementLength() > 0) {
        Rint64 rangeStart = event->replacementStart();
        int rangeLength = event->replacementLength();
        CalcInputMethodString(nullptr, nullptr, nullptr, &rangeStart, &rangeLength);
        if (rangeStart >= 0 && rangeLength > 0) {
            if (!InputMethodRemove(rangeStart, rangeLength, 0)) {
                event->ignore();
                return;
            }
            MoveCursorEmptySelection(rangeStart, fCursorArea);
        }
    }

    if (!commit.isEmpty()) {
        QByteArray bytes = EncodeInputMethodText(commit);
        if (!bytes.isEmpty()) {
            const Rint64 at = fCursorPos;
            CalcInputMethodOverwrite(at, commit);
            if (!InputMethodInsert(at, bytes, 1)) {
                event->ignore();
                return;
            }
            // The committed text replaced them for good.
            fOverwrittenBytes.clear();
            MoveCursorEmptySelection(at + bytes.size(), fCursorArea);
            fPreeditStart = fCursorPos;
        }
    }

    if (!preedit.isEmpty()) {
        fPreeditBytes = EncodeInputMethodText(preedit);
        if (!fPreeditBytes.isEmpty()) {
            const Rint64 at = fCursorPos;
            CalcInputMethodOverwrite(at, preedit);
            if (!InputMethodInsert(at, fPreeditBytes, 0)) {
                event->ignore();
                return;
            }
            fPreeditStart = at;
            fPreeditLength = fPreeditBytes.size();
            fPreeditText = preedit;
            KeepCursorBeforePreedit(at, fCursorArea);
        }
    }

    for (const QInputMethodEvent::Attribute& a : event->attributes()) {
        // Without a composition in the document the attribute has nothing to point into.
        if (a.type != QInputMethodEvent::Cursor || fPreeditLength <= 0)
            continue;
        const int p = a.start;
        Rint64 target;
        if (p == preedit.size())
            target = fPreeditStart + fPreeditLength;
        else if (p < 1)
            target = fPreeditStart;
        else if (p < preedit.size())
            target = fPreeditStart + EncodeInputMethodText(preedit.left(p)).size();
        else
            continue;
        SetCursor(target, 0, 0, fCursorArea, 1, 1);
    }
    event->accept();
}

void REditZyq::CalcInputMethodOverwrite(Rint64 pos, const QString& text)
{
    if (fOptions.fInsertMode || text.isEmpty()) {
        fOverwrittenBytes.clear();
        return;
    }
    const Rint64 n = text.size();
    const Rint64 size = std::min<Rint64>(8 * n, fLayout.fDataSize - pos);
    if (size <= 0)
        return;
    std::vector<unsigned char> bytes(size_t(size) + 4, 0);
    emit OnGetHexData(Ruint64(pos), int(size), bytes.data(), nullptr, nullptr);
    RLineState state;
    const int unit = std::max(1, fLayout.fBytesPerChar);
    Rint64 units = 0;
    Rint64 count = 0;
    for (Rint64 i = 0; i + unit <= size && units < n; i += unit) {
        QChar out[2];
        const int got = ExtractByte(out, &state, bytes.data() + i, fLayout.fTextMode, nullptr, 0);
        if (got > 0) {
            units += got;
            count = i + unit;
        }
    }
    if (count <= 0)
        return;
    fOverwrittenBytes = QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(count));
    if (!InputMethodRemove(pos, count, 0))
        fOverwrittenBytes.clear();
}

QString REditZyq::CalcInputMethodString(int* cursorChars, int* selStartChars, int* selLengthChars, Rint64* rangeStart,
                                        int* rangeLength)
{
    Rint64 rowStart = 0;
    Rint64 count = 0;
    RLineState state;
    bool found = false;
    if (fLayout.fTextMode) {
        if (fLayout.fLinefeeds && fCursorLine < GetNumLines()) {
            Rint64 width = 0;
            int linefeed = 0;
            if (fLayout.GetSubLine(fCursorLine, fCursorSubLine, rowStart, width, linefeed)) {
                count = width - linefeed;
                if (rowStart == 0 && fLayout.fBOMSize > 0) {
                    rowStart = std::min<Rint64>(fLayout.fBOMSize, count);
                    count -= rowStart;
                }
                found = true;
            }
        }
    } else {
        rowStart = fCursorLine * fLayout.fBytesPerLine;
        count = std::clamp<Rint64>(fLayout.fDataSize - rowStart, 0, fLayout.fBytesPerLine);
        GetLineState(fCursorLine, &state);
        found = true;
    }
    count = std::clamp<Rint64>(count, 0, 1 << 20);

    QString text;
    // Where each UTF-16 unit's character begins, in bytes from the row start; one entry more for the end.
    std::vector<Rint64> starts;
    if (found && count > 0) {
        std::vector<unsigned char> bytes(size_t(count) + 4, 0);
        emit OnGetHexData(Ruint64(rowStart), int(count), bytes.data(), nullptr, nullptr);
        const int unit = std::max(1, fLayout.fBytesPerChar);
        Rint64 charStart = 0;
        for (Rint64 i = 0; i + unit <= count; i += unit) {
            QChar out[2];
            const int got = ExtractByte(out, &state, bytes.data() + i, fLayout.fTextMode, nullptr, 0);
            for (int k = 0; k < got; ++k) {
                text.append(out[k]);
                starts.push_back(charStart);
            }
            // A high surrogate alone starts a character that its low half completes.
            if (got > 0 && !out[got - 1].isHighSurrogate())
                charStart = i + unit;
        }
        starts.push_back(charStart);
    } else {
        starts.push_back(0);
    }

    const int length = int(text.size());
    auto charsBefore = [&](Rint64 pos) {
        const Rint64 offset = pos - rowStart;
        int n = 0;
        while (n < length && starts[size_t(n)] < offset)
            ++n;
        return n;
    };
    const int before = charsBefore(fCursorPos);
    if (cursorChars)
        *cursorChars = before;
    if (fSelSize > 0 && selStartChars) {
        *selStartChars = charsBefore(fSelStart);
        if (selLengthChars)
            *selLengthChars = charsBefore(fSelStart + fSelSize) - *selStartChars;
    }
    if (rangeStart) {
        const Rint64 first = before + *rangeStart;
        const Rint64 end = first + (rangeLength ? *rangeLength : 0);
        if (first < 0 || first >= length || end > length || end < first) {
            *rangeStart = -1;
            if (rangeLength)
                *rangeLength = 0;
        } else {
            *rangeStart = rowStart + starts[size_t(first)];
            if (rangeLength)
                *rangeLength = int(starts[size_t(end)] - starts[size_t(first)]);
        }
    }
    return text;
}

QVariant REditZyq::inputMethodQuery(Qt::InputMethodQuery query) const
{
    // The answers read the document through signals, which are not const.
    auto* self = const_cast<REditZyq*>(this);
    switch (query) {
    case Qt::ImEnabled:
        // Qt takes this answer over the widget attribute; both follow the option.
        return fAllowIMEs != 0;
    case Qt::ImCursorRectangle: {
        QRect rect;
        return self->GetCursorRect(rect) ? rect : QRect();
    }
    case Qt::ImFont:
        return font();
    case Qt::ImCursorPosition: {
        int before = 0;
        self->CalcInputMethodString(&before, nullptr, nullptr, nullptr, nullptr);
        return before;
    }
    case Qt::ImSurroundingText:
        return self->CalcInputMethodString(nullptr, nullptr, nullptr, nullptr, nullptr);
    case Qt::ImCurrentSelection: {
        if (fSelSize <= 0)
            return QString();
        int start = 0, length = 0;
        const QString text = self->CalcInputMethodString(nullptr, &start, &length, nullptr, nullptr);
        return text.mid(start, length);
    }
    default:
        return {};
    }
}

void REditZyq::MovePreeditString(Rint64 position, int area)
{
    if (fPreeditLength <= 0 || (position == fCursorPos && fCursorSubPos == 0 && area == fCursorArea))
        return;
    const Rint64 start = fPreeditStart;
    const Rint64 end = start + fPreeditLength;
    if (position >= start && position < end) {
        SetCursor(start, 0, 0, area, 1, 1);
        return;
    }
    if (!InputMethodRemove(start, fPreeditLength, 0))
        return;
    // Where the position lies once the composition is gone and the bytes it overwrote are back.
    if (position > start)
        position += fOverwrittenBytes.size() - fPreeditLength;
    if (!fOverwrittenBytes.isEmpty()) {
        InputMethodInsert(start, fOverwrittenBytes, 0);
        fOverwrittenBytes.clear();
    }
    fPreeditLength = 0;
    SetCursor(position, 0, 0, area, 1, 1);
    const Rint64 at = fCursorPos;
    CalcInputMethodOverwrite(at, fPreeditText);
    fPreeditStart = at;
    if (InputMethodInsert(at, fPreeditBytes, 0)) {
        fPreeditLength = fPreeditBytes.size();
        KeepCursorBeforePreedit(at, area);
    } else if (!fOverwrittenBytes.isEmpty()) {
        InputMethodInsert(at, fOverwrittenBytes, 0);
        fOverwrittenBytes.clear();
    }
}

void REditZyq::ApplyIMEColoring(Rint64 pos, int count, const unsigned char*, RColor* fore, RColor* back)
{
    if (fPreeditLength <= 0)
        return;
    const Rint64 from = std::max(pos, fPreeditStart);
    const Rint64 to = std::min(pos + count, fPreeditStart + fPreeditLength);
    for (Rint64 p = from; p < to; ++p) {
        if (back && fIMEBackColor != -1)
            back[p - pos] = fIMEBackColor;
        if (fore && fIMEForeColor != -1)
            fore[p - pos] = fIMEForeColor;
    }
}
