// Colouring by the template's own highlight function, line by line with a state carried from line to line.

#include "FormEdit.h"
#include "RCompile.h"
#include "RConfig.h"
#include "REditZyq.h"
#include "RFile.h"
#include "RLineState.h"
#include "RLinefeeds.h"
#include "RTypeNames.h"
#include "RVariant.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

namespace {

// Lines before a painted window that a warm-up may run through; a state further back is not looked for.
constexpr Rint64 kWarmUpLines = 1000;
// Lines after a painted window whose states a changed end state makes stale.
constexpr Rint64 kStaleLines = 1000;
constexpr int kMinBuffer = 80;

int MaxLineLength()
{
    return gConfig && gConfig->maxLineLength > 0 ? gConfig->maxLineLength : 8096;
}

// Makes value an array of the element type with room for at least count elements, keeping it when it already is.
void EnsureArray(RVariant*& value, int elementType, int count)
{
    const int type = RVariant::kArray + elementType;
    if (value && value->type == type && value->length >= count)
        return;
    delete value;
    value = new RVariant(type);
    value->InitArray(type, std::max(count, kMinBuffer));
}

} // namespace

bool TFormEdit::ApplySyntaxHighlightingToLine(Rint64 line, const uchar* bytes, int count, RTextColor* colors,
                                              int* state, bool record, bool* stateChanged)
{
    REditZyq* editor = GetMainEditor();
    if (!fTemplate || !editor || count < 0)
        return false;
    const bool lineFunction = fTemplate->highlightLineFunction >= 0;
    // The bytes function sees the bytes unchanged, the line function decoded characters.
    const int unit = lineFunction ? std::max(editor->GetBytesPerChar(), 1) : 1;
    const int characters = count / unit;
    EnsureArray(fHighlightText, lineFunction ? kTypeUnsignedShort : 1, characters);
    EnsureArray(fHighlightFore, kTypeSignedInt, characters);
    EnsureArray(fHighlightBack, kTypeSignedInt, characters);
    auto* fore = static_cast<int*>(fHighlightFore->data.p);
    auto* back = static_cast<int*>(fHighlightBack->data.p);

    if (lineFunction) {
        auto* text = static_cast<char16_t*>(fHighlightText->data.p);
        RLineState decoder;
        QChar decoded[2];
        for (int i = 0; i < characters; ++i) {
            const int n = editor->ExtractByte(decoded, &decoder, bytes + Rint64(i) * unit, 1, nullptr, 0);
            // What the character set cannot decode reads as a blank, as it would on screen.
            const bool none = n == 0 || decoded[0] == QChar::ReplacementCharacter;
            text[i] = none ? u' ' : decoded[0].unicode();
        }
    } else {
        std::memcpy(fHighlightText->data.p, bytes, size_t(characters));
    }
    fHighlightText->ForgetTextEnd();
    for (int i = 0; i < characters; ++i) {
        const RTextColor& below = colors ? colors[Rint64(i) * unit] : RTextColor(-1, -1);
        fore[i] = int(below.fore);
        back[i] = int(below.back);
    }

    int newState = state ? *state : 0;
    const int result = fTemplate->ExecuteHighlightRealtime(line, fHighlightText, fHighlightFore, fHighlightBack,
                                                           characters, &newState, this);
    if (result != 0)
        return false;
    if (colors)
        for (int i = 0; i < characters; ++i)
            colors[Rint64(i) * unit] = RTextColor(RColor(fore[i]), RColor(back[i]));
    if (state)
        *state = newState & 0xFFFF;
    if (record && fLinefeeds) {
        int flags = 0;
        int stored = 0;
        if (fLinefeeds->ReadLineFlagsAndRule(line, &flags, &stored)) {
            if ((flags & RLinefeeds::kFlagRuleValid) && stored != (newState & 0xFFFF) && stateChanged)
                *stateChanged = true;
            fLinefeeds->WriteLineFlagsAndRule(line, flags | RLinefeeds::kFlagRuleValid, newState);
        }
    }
    return true;
}

void TFormEdit::ApplySyntaxHighlighting(Rint64 pos, Rint64 size, const uchar* bytes, RTextColor* colors)
{
    // Nothing is called before the run has finished: the function would see half-made variables.
    if (!fTemplate || !fFile || size <= 0 || fTemplate->running.load() || !fTemplate->finished.load())
        return;
    if (fTemplate->highlightLineFunction < 0) {
        if (fTemplate->highlightBytesFunction >= 0)
            ApplySyntaxHighlightingToLine(pos, bytes, int(std::min<Rint64>(size, INT_MAX)), colors, nullptr, false,
                                          nullptr);
        return;
    }
    if (!fLinefeeds)
        return;
    const Rint64 first = fLinefeeds->GetLineNumber(pos);
    if (first < 0)
        return;
    const Rint64 maxLength = MaxLineLength();

    // The nearest line before with a known state, at most kWarmUpLines back.
    Rint64 warmFrom = 0;
    int state = 0;
    for (Rint64 line = first - 1; line >= 0; --line) {
        if (line < first - kWarmUpLines - 1) {
            warmFrom = first - kWarmUpLines;
            break;
        }
        int flags = 0;
        int stored = 0;
        if (fLinefeeds->ReadLineFlagsAndRule(line, &flags, &stored) && (flags & RLinefeeds::kFlagRuleValid)) {
            warmFrom = line + 1;
            state = stored;
            break;
        }
    }

    bool stateChanged = false;
    std::vector<uchar> scratch;
    for (Rint64 line = warmFrom; line < first; ++line) {
        int linefeedWidth = 0;
        const Rint64 start = fLinefeeds->GetLineAddress(line);
        const Rint64 width = fLinefeeds->GetLineWidth(line, &linefeedWidth);
        if (start < 0 || width < 0)
            return;
        const Rint64 length = std::min(std::max<Rint64>(width - linefeedWidth, 0), maxLength);
        scratch.resize(size_t(length));
        if (length > 0 && fFile->ReadBytes(start, length, scratch.data(), 1) != length)
            return;
        if (!ApplySyntaxHighlightingToLine(line, scratch.data(), int(length), nullptr, &state, true, &stateChanged))
            return;
    }

    const Rint64 end = pos + size;
    Rint64 after = first; // the first line not highlighted
    for (Rint64 line = first;; ++line) {
        after = line;
        int linefeedWidth = 0;
        const Rint64 start = fLinefeeds->GetLineAddress(line);
        const Rint64 width = fLinefeeds->GetLineWidth(line, &linefeedWidth);
        if (start < 0 || width < 0 || start > end)
            break;
        after = line + 1;
        const Rint64 lineEnd = start + std::max<Rint64>(width - linefeedWidth, 0);
        const Rint64 from = std::max(start, pos);
        const Rint64 to = std::max(from, std::min({lineEnd, end, from + maxLength}));
        // A line cut by the window's edges says nothing about its end state.
        const bool whole = from == start && std::min(lineEnd, start + maxLength) <= end;
        if (!ApplySyntaxHighlightingToLine(line, bytes + (from - pos), int(to - from), colors + (from - pos), &state,
                                           whole, &stateChanged))
            return;
        if (start == end)
            break;
    }
    // The lines after the window were highlighted from the old state: let them be recomputed when shown.
    if (stateChanged) {
        for (Rint64 next = after; next < after + kStaleLines; ++next) {
            int flags = 0;
            int stored = 0;
            if (!fLinefeeds->ReadLineFlagsAndRule(next, &flags, &stored))
                break;
            fLinefeeds->WriteLineFlagsAndRule(next, flags & ~RLinefeeds::kFlagRuleValid, stored);
        }
    }
}
