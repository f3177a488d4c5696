#include "RBuiltinText.h"
#include "RColor.h"
#include "RCompile.h"
#include "RList.h"
#include "RMainThreadCall.h"
#include "RSettings.h"

using namespace rbuiltin;

namespace {

RVariant* Arg(RList* args, int index)
{
    return static_cast<RVariant*>(args->Get(index));
}

// Styles from 1 to 99 may be chosen; the theme has colours for 1 to 20 only.
constexpr int kLastStyle = 99;
constexpr int kLastThemeStyle = 20;

RColor ForeOf(RColor color)
{
    return R_IsStyledColor(color) ? R_LookupStyleForeColor(R_ExtractStyle(color), nullptr) : color;
}

RColor BackOf(RColor color)
{
    return R_IsStyledColor(color) ? R_LookupStyleBackColor(R_ExtractStyle(color), nullptr) : color;
}

} // namespace

RVariant RCompile::SetColor(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, 2, kInt, kInt, -1, -1, -1, 0);
    color = RTextColor(Arg(args, 0)->data.i, Arg(args, 1)->data.i);
    return RVariant(kInt, 0);
}

RVariant RCompile::SetForeColor(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, 1, kInt, -1, -1, -1, -1, 0);
    color.fore = Arg(args, 0)->data.i;
    return RVariant(kInt, 0);
}

RVariant RCompile::SetBackColor(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, 1, kInt, -1, -1, -1, -1, 0);
    color.back = Arg(args, 0)->data.i;
    return RVariant(kInt, 0);
}

RVariant RCompile::GetForeColor(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, 0, -1, -1, -1, -1, -1, 0);
    return RVariant(kInt, ForeOf(color.fore));
}

RVariant RCompile::GetBackColor(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, 0, -1, -1, -1, -1, -1, 0);
    return RVariant(kInt, BackOf(color.back));
}

RVariant RCompile::SetStyle(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, 1, kInt, -1, -1, -1, -1, 0);
    const int style = Arg(args, 0)->data.i;
    if (style <= 0 || style > kLastStyle) {
        color = RTextColor(gColorNone, gColorNone);
        return RVariant(kInt, -1);
    }
    const RColor styled = R_MakeStyledColor(style);
    color = RTextColor(styled, styled);
    return RVariant(kInt, 0);
}

RVariant RCompile::GetStyle(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, 0, -1, -1, -1, -1, -1, 0);
    // Only the background names a style: a styled foreground over a plain background is no style.
    return RVariant(kInt, R_IsStyledColor(color.back) ? R_ExtractStyle(color.back) : -1);
}

RVariant RCompile::GetStyleForeColor(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, 1, kInt, -1, -1, -1, -1, 0);
    const int style = Arg(args, 0)->data.i;
    if (style < 1 || style > kLastThemeStyle)
        return RVariant(kInt, gColorNone);
    return RVariant(kInt, R_LookupStyleForeColor(style, nullptr));
}

RVariant RCompile::GetStyleBackColor(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, 1, kInt, -1, -1, -1, -1, 0);
    const int style = Arg(args, 0)->data.i;
    if (style < 1 || style > kLastThemeStyle)
        return RVariant(kInt, gColorNone);
    return RVariant(kInt, R_LookupStyleBackColor(style, nullptr));
}

RVariant RCompile::ThemeIsDark(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, 0, -1, -1, -1, -1, -1, 0);
    return RVariant(kInt, R_IsDarkTheme() ? 1 : 0);
}

RVariant RCompile::ThemeAutoScaleColors(_node* node, RList* args)
{
    if (args->GetCount() == 1) {
        RVariant* scale = new RVariant(kFloat);
        scale->data.f = 0.5f;
        args->Add(scale);
    }
    CheckArguments(node, args, nullptr, 2, kInt, kFloat, -1, -1, -1, 0);
    if (Arg(args, 0)->data.i != 0)
        colorScale = Arg(args, 1)->data.f < 0 ? 0.0f : Arg(args, 1)->data.f;
    else
        colorScale = 1.0f;
    return RVariant(kInt, 0);
}

RVariant RCompile::GetMouseWheelScrollSpeed(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, 0, -1, -1, -1, -1, -1, 0);
    int lines = 0;
    RMainThreadCall::Run(nullptr, [&lines] { lines = gSettings->GetMouseWheelLines(); });
    return RVariant(kInt, lines);
}

RVariant RCompile::SetMouseWheelScrollSpeed(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, 1, kInt, -1, -1, -1, -1, 0);
    const int lines = Arg(args, 0)->data.i;
    // Open editors keep their speed until their profile is applied again.
    if (lines > 0)
        RMainThreadCall::Run(nullptr, [lines] { gSettings->SetMouseWheelLines(lines); });
    return RVariant(kInt, 0);
}
