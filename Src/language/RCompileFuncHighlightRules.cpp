#include "RBuiltinText.h"
#include "RCompile.h"
#include "RHighlightArgs.h"
#include "RHighlightText.h"
#include "RList.h"
#include "RVariable.h"

using namespace rbuiltin;
using namespace rhighlight;

// Each rule either applies at the position (colours what it recognised, moves the position, may change the state,
// returns 1) or returns 0 and changes nothing.

namespace {

constexpr int kText = RCompile::kArgVariable | RVariant::kWString;
constexpr int kIntVariable = RCompile::kArgVariable | kInt;
constexpr int kColors = RCompile::kArgVariable | kColorArray;

void AddDefaultFlags(RList* args, int count)
{
    if (args->GetCount() == count - 1)
        args->Add(new RVariant(kInt, 0));
}

int& IntOf(RList* args, int index)
{
    return Arg(args, index)->data.var->value->data.i;
}

} // namespace

RVariant RCompile::HighlightCheckCommentRule(_node* node, RList* args)
{
    AddDefaultFlags(args, 8);
    static const int types[8] = {kText, kInt, RVariant::kWString, kIntVariable, kColors, kColors, kInt, kInt};
    CheckArguments(node, args, types, 8, -1, -1, -1, -1, -1, 0);
    const Text text = TextArg(args, 0, 1);
    const int p = IntOf(args, 3);
    if (MatchString(text, UnitsArg(args, 2), p, Arg(args, 7)->data.i) <= 0)
        return RVariant(kInt, 0);
    ApplyStyle(ColorsArg(args, 4), ColorsArg(args, 5), p, text.count - p, Arg(args, 6)->data.i);
    IntOf(args, 3) = text.count;
    UpdateVariable(node, Arg(args, 3)->data.var, 0);
    return RVariant(kInt, 1);
}

RVariant RCompile::HighlightCheckSingleLineRule(_node* node, RList* args)
{
    AddDefaultFlags(args, 9);
    static const int types[9] = {kText, kInt, RVariant::kWString, RVariant::kWString, kIntVariable, kColors, kColors,
                                 kInt,  kInt};
    CheckArguments(node, args, types, 9, -1, -1, -1, -1, -1, 0);
    const Text text = TextArg(args, 0, 1);
    const int flags = Arg(args, 8)->data.i;
    const int p = IntOf(args, 4);
    const int m = MatchString(text, UnitsArg(args, 2), p, flags);
    if (m <= 0)
        return RVariant(kInt, 0);
    int length = 0;
    const int e = FindString(text, UnitsArg(args, 3), p + m, &length, flags);
    const int end = e >= 0 ? e + length : text.count;
    ApplyStyle(ColorsArg(args, 5), ColorsArg(args, 6), p, end - p, Arg(args, 7)->data.i);
    IntOf(args, 4) = end;
    UpdateVariable(node, Arg(args, 4)->data.var, 0);
    return RVariant(kInt, 1);
}

RVariant RCompile::HighlightCheckMultiLineRule(_node* node, RList* args)
{
    AddDefaultFlags(args, 12);
    static const int types[12] = {
        kText, kInt, RVariant::kWString, RVariant::kWString, kIntVariable, kIntVariable, kInt, kInt, kColors, kColors,
        kInt,  kInt};
    CheckArguments(node, args, types, 12, -1, -1, -1, -1, -1, 0);
    const Text text = TextArg(args, 0, 1);
    const int flags = Arg(args, 11)->data.i;
    const int p = IntOf(args, 4);
    const int state = IntOf(args, 5);
    const int outside = Arg(args, 6)->data.i;
    const int inside = Arg(args, 7)->data.i;
    const Colors fore = ColorsArg(args, 8);
    const Colors back = ColorsArg(args, 9);
    const int style = Arg(args, 10)->data.i;

    int q = p;
    if (state == outside) {
        const int m = MatchString(text, UnitsArg(args, 2), p, flags);
        if (m <= 0) {
            if (state != inside)
                return RVariant(kInt, 0);
        } else {
            ApplyStyle(fore, back, p, m, style);
            q = p + m;
        }
    } else if (state != inside) {
        return RVariant(kInt, 0);
    }
    int length = 0;
    const int e = FindString(text, UnitsArg(args, 3), q, &length, flags);
    int position = 0;
    int newState = outside;
    if (e >= 0) {
        ApplyStyle(fore, back, q, e + length - q, style);
        position = e + length;
    } else {
        ApplyStyle(fore, back, q, text.count - q, style);
        position = text.count;
        // A C string goes on past the line only after a backslash at its end.
        if (flags & kCString)
            newState = text.count > 0 && text.units[text.count - 1] == u'\\' ? inside : outside;
        else
            newState = inside;
    }
    IntOf(args, 4) = position;
    IntOf(args, 5) = newState;
    UpdateVariable(node, Arg(args, 4)->data.var, 0);
    UpdateVariable(node, Arg(args, 5)->data.var, 0);
    return RVariant(kInt, 1);
}

RVariant RCompile::HighlightCheckTagRule(_node* node, RList* args)
{
    AddDefaultFlags(args, 13);
    static const int types[13] = {kText,
                                  kInt,
                                  RVariant::kWString,
                                  RVariant::kWString,
                                  kIntVariable,
                                  kIntVariable,
                                  kInt,
                                  kInt,
                                  kColors,
                                  kColors,
                                  kInt,
                                  kIntVariable,
                                  kInt};
    CheckArguments(node, args, types, 13, -1, -1, -1, -1, -1, 0);
    const Text text = TextArg(args, 0, 1);
    const int flags = Arg(args, 12)->data.i;
    const int p = IntOf(args, 4);
    const int state = IntOf(args, 5);
    const int outside = Arg(args, 6)->data.i;
    const int inside = Arg(args, 7)->data.i;
    int m = 0;
    if (state == outside)
        m = MatchString(text, UnitsArg(args, 2), p, flags);
    else if (state == inside)
        m = MatchString(text, UnitsArg(args, 3), p, flags);
    if (m <= 0)
        return RVariant(kInt, 0);
    ApplyStyle(ColorsArg(args, 8), ColorsArg(args, 9), p, m, Arg(args, 10)->data.i);
    IntOf(args, 4) = p + m;
    IntOf(args, 5) = state == outside ? inside : outside;
    UpdateVariable(node, Arg(args, 4)->data.var, 0);
    UpdateVariable(node, Arg(args, 5)->data.var, 0);
    if (state == outside) {
        IntOf(args, 11) = 0;
        UpdateVariable(node, Arg(args, 11)->data.var, 0);
    }
    return RVariant(kInt, 1);
}

RVariant RCompile::HighlightCheckTagTokenRule(_node* node, RList* args)
{
    // The flags are accepted and not used.
    AddDefaultFlags(args, 10);
    static const int types[10] = {kText, kInt, kIntVariable, kColors, kColors, kInt, kInt, kInt, kIntVariable, kInt};
    CheckArguments(node, args, types, 10, -1, -1, -1, -1, -1, 0);
    const Text text = TextArg(args, 0, 1);
    const int p = IntOf(args, 2);
    if (p < 0 || p >= text.count)
        return RVariant(kInt, 0);
    const int end = NextToken(text, p, 0);
    int style = Arg(args, 5)->data.i;
    if (CharClass(text.units[p]) == 0) {
        style = Arg(args, 7)->data.i;
        if (IntOf(args, 8) == 0) {
            style = Arg(args, 6)->data.i;
            IntOf(args, 8) = 1;
            UpdateVariable(node, Arg(args, 8)->data.var, 0);
        }
    }
    ApplyStyle(ColorsArg(args, 3), ColorsArg(args, 4), p, end - p, style);
    IntOf(args, 2) = end;
    UpdateVariable(node, Arg(args, 2)->data.var, 0);
    return RVariant(kInt, 1);
}

RVariant RCompile::HighlightCheckKeywordRule(_node* node, RList* args)
{
    AddDefaultFlags(args, 8);
    static const int types[8] = {kText, kInt, kArgStruct, kIntVariable, kColors, kColors, kInt, kInt};
    CheckArguments(node, args, types, 8, -1, -1, -1, -1, -1, 0);
    const Text text = TextArg(args, 0, 1);
    const int p = IntOf(args, 3);
    const int k = MatchKeyword(Arg(args, 2)->data.var, text, p, Arg(args, 7)->data.i);
    if (k <= 0)
        return RVariant(kInt, 0);
    ApplyStyle(ColorsArg(args, 4), ColorsArg(args, 5), p, k, Arg(args, 6)->data.i);
    IntOf(args, 3) = p + k;
    UpdateVariable(node, Arg(args, 3)->data.var, 0);
    return RVariant(kInt, 1);
}
