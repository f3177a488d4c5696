// Decoding bytes into characters with the document's character set, and the per-row decoder states of hex mode.

#include "RCharSet.h"
#include "REditZyq.h"
#include "RListInt.h"

#include <QFontMetrics>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <cstring>

const QChar REditZyq::textBlankChar = QChar(char16_t(0x25A1));
const QChar REditZyq::hexBlankChar = QChar(char16_t(0x002E));

namespace {

void ZeroLineState(RLineState* state)
{
    state->pendingHighSurrogate = 0;
    state->converterState.clear();
    state->converterState.clearFn = nullptr;
    state->converterState.flags = QStringConverterBase::Flag::Default;
    state->converterState.internalState = 0;
    state->converterState.remainingChars = 0;
    state->converterState.invalidChars = 0;
    std::memset(state->converterState.state_data, 0, sizeof state->converterState.state_data);
}

} // namespace

void REditZyq::SetCharSet(RCharSet* set)
{
    if (set == fCharSet)
        return;
    fCharSet = set;
    fLayout.fBytesPerChar = set ? std::max(1, set->GetUnitSize()) : 1;
    fMinCharWidth = 0.0;
    fWidestChar = 0.0;
    fKeepLineStates = set && !set->IsSingleByte() ? 1 : 0;
    if (!fLayout.fTextMode)
        SetNumLineStates(int(fLayout.fNumRows) + 2);
    ResizeColumns();
    SetDataWidth(fLayout.fBytesPerLine);
    Repaint();
}

void REditZyq::SetCharSetID(int id)
{
    SetCharSet(RCharSet::LocateCharSet(id, 0));
}

int REditZyq::IsEditingUnicode(int area)
{
    if (area < 0)
        area = fCursorArea;
    const int charsPerByte = area == 0 ? fLayout.fCharsPerByteLeft : fLayout.fCharsPerByteRight;
    return fLayout.fBytesPerChar == 2 && charsPerByte == 1 ? 1 : 0;
}

int REditZyq::ExtractByte(QChar* out, RLineState* state, const unsigned char* bytes, int textMode, int* sameWidth,
                          int display)
{
    QString decoded;
    if (fCharSet)
        decoded = fCharSet->ToUnicode(fEndian, reinterpret_cast<const char*>(bytes), fLayout.fBytesPerChar,
                                      &state->converterState);
    else
        decoded = QString(QChar(char16_t(bytes[0])));
    if (decoded.isEmpty())
        return 0;

    int result;
    char32_t codePoint;
    if (decoded.size() == 1) {
        const QChar u = decoded[0];
        out[0] = u;
        codePoint = u.unicode();
        if (u.isLowSurrogate() && state->pendingHighSurrogate && display) {
            out[0] = QChar(char16_t(state->pendingHighSurrogate));
            out[1] = u;
            codePoint = QChar::surrogateToUcs4(char16_t(state->pendingHighSurrogate), u.unicode());
            state->pendingHighSurrogate = 0;
            result = 2;
        } else if (u.isHighSurrogate()) {
            state->pendingHighSurrogate = u.unicode();
            result = 1;
        } else {
            state->pendingHighSurrogate = 0;
            result = 1;
        }
    } else {
        out[0] = decoded[0];
        out[1] = decoded[1];
        codePoint = out[0].isHighSurrogate() && out[1].isLowSurrogate()
                        ? QChar::surrogateToUcs4(out[0].unicode(), out[1].unicode())
                        : 0;
        state->pendingHighSurrogate = 0;
        result = 2;
    }
    if (!display && !sameWidth)
        return result;

    if (!IsPrintable(out, result, textMode)) {
        out[0] = textMode ? textBlankChar : hexBlankChar;
        if (sameWidth)
            *sameWidth = fFixedPitch;
        return 1;
    }
    if (sameWidth) {
        if (codePoint < 128) {
            *sameWidth = fFixedPitch;
        } else {
            const int width = int(QFontMetrics(font()).horizontalAdvance(QString(out, result)) - fTrailingSpace);
            *sameWidth = width == fLayout.fCharWidth ? 1 : 0;
            if (width > fLayout.fCharWidth && width > fMinCharWidth)
                SetMinCharWidth(width);
            if (width > fWidestChar)
                fWidestChar = width;
            if (QChar::direction(codePoint) == QChar::DirR || codePoint == 0xAD)
                *sameWidth = 0;
        }
    }
    return result;
}

QString REditZyq::ExtractLine(const unsigned char* bytes, int count, int* map, int* index, RListInt* boundaries,
                              int wordBoundaries)
{
    RLineState state;
    QString text;
    const int unit = fLayout.fBytesPerChar;
    const int wanted = index ? *index : 0;
    int charStart = 0;
    int offset = 0;
    QChar units[2];
    while (offset < count) {
        unsigned char padded[4] = {0, 0, 0, 0};
        const unsigned char* at = bytes + offset;
        if (offset + unit > count) {
            // A partial unit at the end reads as if zero-filled, never past the caller's bytes.
            std::memcpy(padded, at, size_t(count - offset));
            at = padded;
        }
        const int n = ExtractByte(units, &state, at, 1, nullptr, 0);
        offset += unit;
        if (n == 0)
            continue;
        if (index && wanted >= charStart)
            *index = int(text.size());
        for (int k = 0; k < n; ++k) {
            map[text.size()] = charStart;
            text.append(units[k]);
        }
        charStart = offset;
    }
    map[text.size()] = offset;
    if (boundaries) {
        boundaries->Clear();
        boundaries->SetCapacity(int(text.size()) + 1);
        QTextBoundaryFinder finder(wordBoundaries ? QTextBoundaryFinder::Word : QTextBoundaryFinder::Grapheme, text);
        for (qsizetype p = finder.toNextBoundary(); p >= 0; p = finder.toNextBoundary())
            boundaries->Add(int(p));
    }
    return text;
}

void REditZyq::ClearLineStates()
{
    fLineStates.clear();
    fNumLineStates = 0;
    fFirstStateLine = 0;
}

void REditZyq::SetNumLineStates(int count)
{
    if (!fKeepLineStates) {
        if (!fLineStates.empty())
            ClearLineStates();
        return;
    }
    if (int(fLineStates.size()) < count)
        fLineStates.resize(size_t(count));
    fNumLineStates = count;
}

void REditZyq::CopyLineState(const RLineState* from, RLineState* to)
{
    if (from == to)
        return;
    to->pendingHighSurrogate = from->pendingHighSurrogate;
    QStringConverterBase::State& target = to->converterState;
    const QStringConverterBase::State& source = from->converterState;
    target.clear();
    target.clearFn = nullptr;
    target.flags = source.flags;
    target.internalState = source.internalState;
    target.remainingChars = source.remainingChars;
    target.invalidChars = source.invalidChars;
    // A state with a clear function owns a converter object that only its owner may free; sharing the pointer
    // would free it twice. Such a copy starts its converter afresh.
    if (source.clearFn)
        std::memset(target.state_data, 0, sizeof target.state_data);
    else
        std::memcpy(target.state_data, source.state_data, sizeof target.state_data);
}

RLineState* REditZyq::LineStateAt(int index)
{
    std::unique_ptr<RLineState>& entry = fLineStates[size_t(index)];
    if (!entry)
        entry = std::make_unique<RLineState>();
    return entry.get();
}

int REditZyq::GetLineState(Rint64 line, RLineState* state)
{
    if (fNumLineStates <= 0 || line < fFirstStateLine || line >= fFirstStateLine + fNumLineStates)
        return 0;
    if (const RLineState* entry = fLineStates[size_t(line - fFirstStateLine)].get())
        CopyLineState(entry, state);
    return 1;
}

void REditZyq::SetLineState(Rint64 line, const RLineState* state)
{
    if (fNumLineStates <= 0 || line < fFirstStateLine || line >= fFirstStateLine + fNumLineStates)
        return;
    CopyLineState(state, LineStateAt(int(line - fFirstStateLine)));
}

void REditZyq::ScrollLineStates(Rint64 firstLine)
{
    if (firstLine < 0)
        firstLine = 0;
    const Rint64 d = firstLine - fFirstStateLine;
    const int count = fNumLineStates;
    if (d > 0) {
        for (int i = 0; i < count; ++i) {
            const Rint64 from = i + d;
            RLineState* target = LineStateAt(i);
            if (from < count && fLineStates[size_t(from)])
                CopyLineState(fLineStates[size_t(from)].get(), target);
            else
                ZeroLineState(target);
        }
    } else if (d < 0) {
        for (int i = count - 1; i >= 0; --i) {
            const Rint64 from = i + d;
            RLineState* target = LineStateAt(i);
            if (from >= 0 && fLineStates[size_t(from)])
                CopyLineState(fLineStates[size_t(from)].get(), target);
            else
                ZeroLineState(target);
        }
    }
    fFirstStateLine = firstLine;
}
