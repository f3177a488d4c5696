#include "RPrintColors.h"

#include "RTheme.h"

#include <QString>
#include <memory>

namespace {

int Luminance(RColor c)
{
    return (299 * (c & 0xFF) + 587 * ((c >> 8) & 0xFF) + 114 * ((c >> 16) & 0xFF)) / 1000;
}

} // namespace

QString RPrintColors::LightTwin(const QString& darkName)
{
    static const struct
    {
        const char* dark;
        const char* light;
    } twins[] = {{"Sunset Sky", "Bright Sky"},
                 {"Starry Sky", "Morning Sky"},
                 {"Evening Sky", "Blue Sky"},
                 {"Midnight", "Classic"}};
    for (const auto& twin : twins)
        if (darkName == QLatin1String(twin.dark))
            return QLatin1String(twin.light);
    return QStringLiteral("Bright Sky");
}

std::function<RColor(RColor, bool)> RPrintColors::ForPaper(const RTheme* look)
{
    if (!look || !look->IsDark())
        return {};
    const QString base = look->fName.startsWith(QLatin1String("Custom")) ? look->fCustomBase : look->fName;
    RTheme light;
    light.ChangeTheme(LightTwin(base), 1, 1);
    auto colors = std::make_shared<RPrintColors>();
    // Slots hold text and cell colours alike; the first slot of a colour names what it becomes.
    for (int slot = 0; slot < RTheme::kSlotCount; ++slot) {
        const RColor dark = look->GetColor(slot);
        const RColor paper = light.GetColor(slot);
        if (dark >= 0 && paper >= 0) {
            colors->fFore.emplace(dark, paper);
            colors->fBack.emplace(dark, paper);
        }
    }
    // Styles say which of their colours is the text's: those come first.
    for (const auto& style : look->fStyles) {
        const RSyntaxStyle* twin = light.FindSyntaxStyle(style->fName);
        const RTextColor paper = twin ? twin->fColor : style->fLightColor;
        if (style->fColor.fore >= 0 && paper.fore >= 0)
            colors->fFore[style->fColor.fore] = paper.fore;
        if (style->fColor.back >= 0 && paper.back >= 0)
            colors->fBack[style->fColor.back] = paper.back;
    }
    return [colors](RColor color, bool background) { return colors->Map(color, background); };
}

RColor RPrintColors::Map(RColor color, bool background) const
{
    if (color < 0)
        return color;
    const auto& table = background ? fBack : fFore;
    const auto found = table.find(color);
    const RColor paper = found != table.end() ? found->second : color;
    // Whatever the look made of it, text stays dark and cells stay light on white paper.
    if (!background && Luminance(paper) > 150)
        return R_ScaleColor(paper, 0.45);
    if (background && Luminance(paper) < 50)
        return R_BlendColor(paper, 0xFFFFFF, 0.75);
    return paper;
}
