#include "RBuiltinText.h"
#include "RCompile.h"
#include "RHighlightArgs.h"
#include "RHighlightText.h"
#include "RList.h"
#include "RMainThreadCall.h"
#include "RQuickList.h"
#include "RResultBuilder.h"
#include "RSyntaxStyleLink.h"
#include "RVariable.h"

#include <algorithm>
#include <memory>
#include <vector>

using namespace rbuiltin;
using namespace rhighlight;

namespace rhighlight {

RVariant* Arg(RList* args, int index)
{
    return static_cast<RVariant*>(args->Get(index));
}

Text TextArg(RList* args, int index, int countIndex)
{
    const RVariant* value = Arg(args, index)->data.var->value;
    Text text;
    if (value->length > 0) {
        text.units = static_cast<const char16_t*>(value->data.p);
        text.count = std::clamp(Arg(args, countIndex)->data.i, 0, value->length);
    }
    return text;
}

Units UnitsArg(RList* args, int index)
{
    const RVariant& value = *Arg(args, index);
    return Units{UnitData(value), UnitLength(value)};
}

Colors ColorsArg(RList* args, int index)
{
    RVariant* value = Arg(args, index)->data.var->value;
    if (value->length <= 0)
        return Colors{};
    return Colors{static_cast<int*>(value->data.p), value->length};
}

RTextColor StyleColor(int style)
{
    // The style list belongs to the main thread; painting calls come from there and cost no hop.
    RTextColor color(gColorNone, gColorNone);
    RMainThreadCall::Run(nullptr, [&color, style] { color = R_GetSyntaxStyleColor(style); });
    return color;
}

void ApplyStyle(const Colors& fore, const Colors& back, Rint64 start, Rint64 count, int style)
{
    if (count <= 0)
        return;
    const RTextColor color = StyleColor(style);
    ApplyColor(fore, back, start, count, color.fore, color.back);
}

int MatchKeyword(const RVariable* list, const Text& text, int position, int flags)
{
    if (position < 0 || position >= text.count || !list || !list->children)
        return 0;
    const RQuickList* members = list->children;
    const int memberCount = members->GetCount();
    if (memberCount <= kFirstKeywordMember)
        return 0;
    const auto* flagsMember = static_cast<const RVariable*>(members->Get(0));
    const auto* mapMember = static_cast<const RVariable*>(members->Get(1));
    const RVariant* map = mapMember ? mapMember->value : nullptr;
    if (!map || map->type != RVariant::kArray + kUShort || map->length < kKeywordMapSize)
        return 0;
    const char16_t unit = text.units[position];
    const int slot = unit > 0xFF ? 0 : unit;
    const int named = static_cast<const unsigned short*>(map->data.p)[slot];
    // A script may overwrite the map like any member: a slot past the last keyword names none.
    if (named == kNoKeyword || named < kFirstKeywordMember || named >= memberCount)
        return 0;
    if (flagsMember && flagsMember->value)
        flags |= flagsMember->value->data.i;
    const bool ignoreCase = (flags & kIgnoreCase) != 0;
    const char16_t first = ignoreCase ? ToUpperUnit(unit) : unit;
    for (int index = named; index >= kFirstKeywordMember; --index) {
        const auto* member = static_cast<const RVariable*>(members->Get(index));
        const RVariant* keyword = member ? member->value : nullptr;
        if (!keyword || keyword->type != RVariant::kWString)
            continue;
        const Units units{UnitData(*keyword), std::min(UnitLength(*keyword), keyword->length)};
        if (units.length <= 0)
            continue;
        if (units.units[0] != first)
            return 0;
        int i = 1;
        for (; i < units.length && position + i < text.count; ++i) {
            const char16_t t = ignoreCase ? ToUpperUnit(text.units[position + i]) : text.units[position + i];
            if (t != units.units[i])
                break;
        }
        if (i < units.length)
            continue;
        const int end = position + units.length;
        if ((flags & kWholeWord) && end < text.count) {
            const int last = CharClass(text.units[end - 1]);
            const int next = CharClass(text.units[end]);
            const bool bothWord = last <= 1 && next <= 1;
            const bool bothSpace = last == 2 && next == 2;
            if (bothWord || bothSpace)
                continue;
        }
        return units.length;
    }
    return 0;
}

} // namespace rhighlight

RVariant RCompile::HighlightMatchString(_node* node, RList* args)
{
    if (args->GetCount() == 4)
        args->Add(new RVariant(kInt, 0));
    CheckArguments(node, args, nullptr, 5, kArgVariable | RVariant::kWString, kInt, RVariant::kWString, kInt, kInt, 0);
    return RVariant(kInt,
                    MatchString(TextArg(args, 0, 1), UnitsArg(args, 2), Arg(args, 3)->data.i, Arg(args, 4)->data.i));
}

RVariant RCompile::HighlightFindString(_node* node, RList* args)
{
    if (args->GetCount() == 5)
        args->Add(new RVariant(kInt, 0));
    static const int types[6] = {
        kArgVariable | RVariant::kWString, kInt, RVariant::kWString, kInt, kArgVariable | kInt, kInt};
    CheckArguments(node, args, types, 6, -1, -1, -1, -1, -1, 0);
    int length = 0;
    const int found =
        FindString(TextArg(args, 0, 1), UnitsArg(args, 2), Arg(args, 3)->data.i, &length, Arg(args, 5)->data.i);
    if (found >= 0) {
        RVariable* variable = Arg(args, 4)->data.var;
        variable->value->CastQuad(length);
        UpdateVariable(node, variable, 0);
    }
    return RVariant(kInt, found);
}

RVariant RCompile::HighlightGetNextToken(_node* node, RList* args)
{
    if (args->GetCount() == 3)
        args->Add(new RVariant(kInt, 1));
    CheckArguments(node, args, nullptr, 4, kArgVariable | RVariant::kWString, kInt, kInt, kInt, -1, 0);
    return RVariant(kInt, NextToken(TextArg(args, 0, 1), Arg(args, 2)->data.i, Arg(args, 3)->data.i));
}

RVariant RCompile::HighlightBuildKeywordList(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, -1, kInt, -1, -1, -1, -1, 0);
    const int flags = Arg(args, 0)->data.i;
    const bool ignoreCase = (flags & kIgnoreCase) != 0;
    std::vector<QString> keywords;
    for (int i = 1; i < args->GetCount(); ++i) {
        const RVariant& value = *Arg(args, i);
        QString keyword;
        if (value.IsWString())
            keyword = WideText(value);
        else if (value.IsString())
            keyword = QString::fromUtf8(TextBytes(value));
        else
            RuntimeError(node, "For function '%s', argument %d was an incompatible type.", "HighlightBuildKeywordList",
                         i + 1);
        keywords.push_back(ignoreCase ? keyword.toUpper() : keyword);
    }
    std::stable_sort(keywords.begin(), keywords.end(), [](const QString& a, const QString& b) {
        return std::lexicographical_compare(a.utf16(), a.utf16() + a.size(), b.utf16(), b.utf16() + b.size());
    });

    RResultBuilder result(this, "TKeywordList", "__");
    RVariable* list = result.Root();
    result.Add(list, "flags", "int", new RVariant(kInt, flags), -1, 0);
    auto* map = new RVariant();
    map->InitArray(RVariant::kArray + kUShort, kKeywordMapSize);
    auto* mapSlots = static_cast<unsigned short*>(map->data.p);
    std::fill(mapSlots, mapSlots + kKeywordMapSize, kNoKeyword);
    for (size_t i = 0; i < keywords.size(); ++i) {
        const QString& keyword = keywords[i];
        // A slot holds a 16-bit member index: keywords past that reach stay in the list unmatched.
        if (keyword.isEmpty() || i + kFirstKeywordMember >= kNoKeyword)
            continue;
        const unsigned short member = static_cast<unsigned short>(i + kFirstKeywordMember);
        auto slotOf = [](char16_t unit) { return unit > 0xFF ? 0 : int(unit); };
        const char16_t first = keyword.at(0).unicode();
        mapSlots[slotOf(first)] = member;
        if (ignoreCase)
            mapSlots[slotOf(QChar(first).toLower().unicode())] = member;
    }
    result.Add(list, "map", "ushort", map, kKeywordMapSize, 0);
    const bool several = keywords.size() > 1;
    for (size_t i = 0; i < keywords.size(); ++i) {
        auto* value = new RVariant(MakeWString(keywords[i]));
        RVariable* member = result.Add(list, "keyword", "wchar_t", value, value->length, FLAG_WIDE);
        member->duplicate = several ? int(i) : -1;
    }
    return result.Release();
}

RVariant RCompile::HighlightMatchKeyword(_node* node, RList* args)
{
    if (args->GetCount() == 4)
        args->Add(new RVariant(kInt, 0));
    CheckArguments(node, args, nullptr, 5, kArgStruct, kArgVariable | RVariant::kWString, kInt, kInt, kInt, 0);
    return RVariant(
        kInt, MatchKeyword(Arg(args, 0)->data.var, TextArg(args, 1, 2), Arg(args, 3)->data.i, Arg(args, 4)->data.i));
}

RVariant RCompile::HighlightApplyColor(_node* node, RList* args)
{
    if (args->GetCount() == 5)
        args->Add(new RVariant(kInt, -1));
    static const int types[6] = {kArgVariable | kColorArray, kArgVariable | kColorArray, kInt, kInt, kInt, kInt};
    CheckArguments(node, args, types, 6, -1, -1, -1, -1, -1, 0);
    ApplyColor(ColorsArg(args, 0), ColorsArg(args, 1), Arg(args, 2)->data.i, Arg(args, 3)->data.i, Arg(args, 4)->data.i,
               Arg(args, 5)->data.i);
    return RVariant(kInt, 0);
}

RVariant RCompile::HighlightApplyStyle(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, 5, kArgVariable | kColorArray, kArgVariable | kColorArray, kInt, kInt, kInt, 0);
    ApplyStyle(ColorsArg(args, 0), ColorsArg(args, 1), Arg(args, 2)->data.i, Arg(args, 3)->data.i,
               Arg(args, 4)->data.i);
    return RVariant(kInt, 0);
}

RVariant RCompile::HighlightColorPattern(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, -1, kInt64, kInt64, kArgVariable | kColorArray, kArgVariable | kColorArray,
                   kInt, 0);
    const int received = args->GetCount();
    if (received < 5)
        RuntimeError(node, "Function '%s' requires at least %d arguments but only %d were received.",
                     "HighlightColorPattern", 5, received);
    struct Run
    {
        Rint64 size;
        RColor fore;
        RColor back;
    };
    std::vector<Run> runs;
    Rint64 total = 0;
    auto intAt = [&](int index) -> Rint64 {
        if (index >= received)
            return gColorNone;
        RVariant value(kInt64);
        if (value.Cast(Arg(args, index), kInt64) < 0)
            RuntimeError(node, "For function '%s', argument %d was an incompatible type.", "HighlightColorPattern",
                         index + 1);
        return value.data.q;
    };
    for (int i = 5; i < received; i += 3) {
        const Run run{intAt(i), RColor(intAt(i + 1)), RColor(intAt(i + 2))};
        total += run.size;
        runs.push_back(run);
    }
    if (runs.empty() || total <= 0)
        return RVariant(kInt, 0);
    const Colors fore = ColorsArg(args, 2);
    const Colors back = ColorsArg(args, 3);
    const Rint64 limit = std::min<Rint64>(Arg(args, 1)->data.q, Arg(args, 4)->data.i);
    // A negative start keeps the pattern's phase: only its remainder by one period matters.
    Rint64 p = Arg(args, 0)->data.q;
    if (p < 0)
        p %= total;
    for (size_t run = 0; p < limit; run = (run + 1) % runs.size()) {
        const Rint64 q = p + runs[run].size;
        if (runs[run].fore != gColorNone || runs[run].back != gColorNone) {
            const Rint64 from = std::max<Rint64>(p, 0);
            const Rint64 to = std::min(q, limit);
            if (to > from)
                ApplyColor(fore, back, from, to - from, runs[run].fore, runs[run].back);
        }
        p = q;
    }
    return RVariant(kInt, 0);
}

RVariant RCompile::HighlightGetStyleForeColor(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, 1, kInt, -1, -1, -1, -1, 0);
    return RVariant(kInt, StyleColor(Arg(args, 0)->data.i).fore);
}

RVariant RCompile::HighlightGetStyleBackColor(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, 1, kInt, -1, -1, -1, -1, 0);
    return RVariant(kInt, StyleColor(Arg(args, 0)->data.i).back);
}

RVariant RCompile::HighlightFindStyle(_node* node, RList* args)
{
    while (args->GetCount() >= 1 && args->GetCount() < 5)
        args->Add(new RVariant(kInt, -1));
    CheckArguments(node, args, nullptr, 5, RVariant::kString, kInt, kInt, kInt, kInt, 0);
    const QString given = QString::fromUtf8(TextBytes(*Arg(args, 0)));
    QString working = given;
    if (working.startsWith(QLatin1String("code-")))
        working.remove(0, 5);
    if (working == QLatin1String("data-type"))
        working = QStringLiteral("type");
    working.replace(QLatin1Char('-'), QLatin1Char('.'));
    const RTextColor light(Arg(args, 1)->data.i, Arg(args, 2)->data.i);
    const RTextColor dark(Arg(args, 3)->data.i, Arg(args, 4)->data.i);
    int index = -1;
    // Adding changes the theme's list, which only the main thread touches.
    RMainThreadCall::Run(nullptr, [&] {
        index = R_FindSyntaxStyle(working);
        if (index < 0)
            index = R_FindSyntaxStyle(given);
        if (index < 0)
            index = R_AddSyntaxStyle(given, light, dark);
    });
    return RVariant(kInt, index);
}

RVariant RCompile::HighlightAllowInstanceSharing(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, 1, kInt, -1, -1, -1, -1, 0);
    instanceSharing = Arg(args, 0)->data.i > 0 ? 1 : 0;
    return RVariant(kInt, 0);
}
