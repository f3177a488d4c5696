// Decoding bytes into characters with the document's character set, and the per-row decoder states of hex mode.

#include "RCharSet.h"
#include "REditZyq.h"

#include <algorithm>
#include <cstring>

const QChar REditZyq::textBlankChar = QChar(RRowLayout::kTextBlank);
const QChar REditZyq::hexBlankChar = QChar(RRowLayout::kHexBlank);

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
    if (set == fLayout.fCharSet)
        return;
    fLayout.fCharSet = set;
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
    if (!sameWidth)
        return fLayout.ExtractByte(out, state, bytes, textMode, display);
    const int result = fLayout.DecodeChar(out, state, bytes, display);
    if (result == 0)
        return 0;
    if (!fLayout.IsPrintable(out, result, textMode)) {
        out[0] = textMode ? textBlankChar : hexBlankChar;
        *sameWidth = fLayout.fFixedPitch;
        return 1;
    }
    // Two units are one character only as a surrogate pair.
    const char32_t codePoint = result == 1 ? out[0].unicode()
                               : out[0].isHighSurrogate() && out[1].isLowSurrogate()
                                   ? QChar::surrogateToUcs4(out[0].unicode(), out[1].unicode())
                                   : 0;
    if (codePoint < 128) {
        *sameWidth = fLayout.fFixedPitch;
    } else {
        const int width = int(CharPixels(codePoint, out, result) - fTrailingSpace);
        *sameWidth = width == fLayout.fCharWidth ? 1 : 0;
        if (width > fLayout.fCharWidth && width > fMinCharWidth)
            SetMinCharWidth(width);
        if (width > fWidestChar)
            fWidestChar = width;
        if (QChar::direction(codePoint) == QChar::DirR || codePoint == 0xAD)
            *sameWidth = 0;
    }
    return result;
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
