#include "RTheme.h"

namespace {

constexpr RColor N = -1;

RTextColor Fore(RColor c)
{
    return RTextColor(c, N);
}

// The built-in styles in the order a theme creates them. Each row: the pair in dark themes (variant A, other),
// and in light themes (variant A, other, "Classic").
struct StyleRowValues
{
    const char* name;
    int bold;
    RColor darkA;
    RColor darkB;
    RColor lightA;
    RColor lightB;
    RColor lightClassic;
};

const StyleRowValues kStyles[] = {
    {"comment", 0, 0x4392D8, 0x4392D8, 0x808080, 0x969696, 0x808080},
    {"keyword", 0, 0xFF75BA, 0x6D46F0, 0x008000, 0x933AFF, 0x008000},
    {"string", 0, 0xECC990, 0xECC990, 0x0000FF, 0xC7C700, 0x0000FF},
    {"type", 0, 0xFF9933, 0xFF9933, 0xBF5F00, 0xBF5F00, 0xFF0000},
    {"type.definition", 1, 0xFF9933, 0xFF9933, 0xBF5F00, 0xBF5F00, 0xFF0000},
    {"operator", 0, 0xFFCC99, 0xFFCC99, 0x3999BF, 0x3999BF, 0x3999BF},
    {"constant", 0, 0xA6CF6C, 0xA6CF6C, 0x4E5ACC, 0x4E5ACC, 0x4E5ACC},
    {"number", 0, 0x7BDA40, 0x7BDA40, 0x8000FF, 0x8000FF, 0x8000FF},
    {"function", 0, 0x50D8D6, 0x50D8D6, 0x1190FF, 0x1190FF, 0x1190FF},
    {"function.definition", 1, 0x50D8D6, 0x50D8D6, 0x1190FF, 0x1190FF, 0x1190FF},
    {"variable", 0, N, N, N, N, N},
    {"field", 0, N, N, N, N, N},
    {"attribute", 0, 0x7CBE45, 0x7CBE45, 0x8DC74B, 0x8DC74B, 0x8DC74B},
    {"property", 0, 0xB0CF85, 0xB0CF85, 0xFF99CC, 0xFF99CC, 0xFF99CC},
    {"calculator.result", 0, 0xEAEAEA, 0xEAEAEA, 0x000000, 0x000000, 0x000000},
    {"tag.comment", 0, 0x808080, 0x808080, 0x808080, 0x808080, 0x808080},
    {"tag.base", 0, 0xFF9933, 0xFF9933, 0xBF5F00, 0xBF5F00, 0xFF0000},
    {"tag.name", 0, 0xFF9933, 0xFF9933, 0xBF5F00, 0xBF5F00, 0xFF0000},
    {"tag.attribute", 0, 0x4392D8, 0x4392D8, 0xFF8000, 0xFF8000, 0xFF8000},
    {"tag.string", 0, 0x2AD4D4, 0x2AD4D4, 0x0000FF, 0x0000FF, 0x0000FF},
    {"tag.data", 0, 0xFFCC99, 0xFFCC99, 0x008000, 0x008000, 0x008000},
    {"tag.code", 0, 0xFFCC99, 0xFFCC99, 0x008000, 0x008000, 0x008000},
    {"tag.php", 0, 0xFFCC99, 0xFFCC99, 0x000080, 0x000080, 0x000080},
    {"tag.error", 0, 0xE2D737, 0xE2D737, 0xC7C700, 0xC7C700, 0xC7C700},
    {"injection", 0, N, N, N, N, N},
};

int TrailingAddedStart(const RSyntaxStyleList& list)
{
    int index = int(list.size());
    while (index > 0 && list[size_t(index - 1)]->fCustom)
        --index;
    return index;
}

} // namespace

const char* const RTheme::kOldStyleNames[13] = {
    "code-comment", "code-keyword",  "code-data-type", "code-string", "calculator-result", "tag-comment", "tag-base",
    "tag-name",     "tag-attribute", "tag-string",     "tag-data",    "tag-code",          "tag-php"};

int RTheme::AddSyntaxStyle(const QString& name, const RTextColor& color, int bold, int modified, int added,
                           const RTextColor* light, const RTextColor* dark)
{
    auto style = std::make_unique<RSyntaxStyle>();
    style->fName = name;
    style->fColor = color;
    style->fBold = bold;
    style->fModified = modified;
    style->fCustom = added;
    if (added) {
        if (light)
            style->fLightColor = style->fDefaultLightColor = *light;
        if (dark)
            style->fDarkColor = style->fDefaultDarkColor = *dark;
        style->SwitchColor(IsDark());
        fStyles.push_back(std::move(style));
        return int(fStyles.size()) - 1;
    }
    const int index = TrailingAddedStart(fStyles);
    fStyles.insert(fStyles.begin() + index, std::move(style));
    return index;
}

void RTheme::CreateStyle(const QString& name, const RTextColor& color, int bold, int reset, int added,
                         const RTextColor* light, const RTextColor* dark)
{
    RSyntaxStyle* style = FindSyntaxStyle(name);
    if (!style) {
        AddSyntaxStyle(name, color, bold, 0, added, light, dark);
        return;
    }
    if (reset || !style->fModified) {
        style->fColor = color;
        style->fBold = bold;
        if (light)
            style->fLightColor = style->fDefaultLightColor = *light;
        if (dark)
            style->fDarkColor = style->fDefaultDarkColor = *dark;
        if (reset)
            style->fModified = 0;
    }
    style->SwitchColor(IsDark());
}

void RTheme::CreateStyles(int dark, int classic, int reset, int variantA)
{
    for (const StyleRowValues& row : kStyles) {
        RColor fore;
        if (dark)
            fore = variantA ? row.darkA : row.darkB;
        else
            fore = classic ? row.lightClassic : (variantA ? row.lightA : row.lightB);
        RTextColor pair = Fore(fore);
        if (QLatin1String(row.name) == QLatin1String("calculator.result"))
            pair.back = dark ? 0x575757 : 0xE0E0E0;
        CreateStyle(QLatin1String(row.name), pair, row.bold, reset, 0, nullptr, nullptr);
    }
}

RSyntaxStyle* RTheme::FindSyntaxStyle(const QString& name) const
{
    return FindSyntaxStyle(fStyles, name);
}

RSyntaxStyle* RTheme::FindSyntaxStyle(const RSyntaxStyleList& list, const QString& name)
{
    for (const auto& style : list) {
        if (style->fName == name)
            return style.get();
    }
    return nullptr;
}

int RTheme::FindSyntaxStyleIndex(const QString& name) const
{
    for (size_t i = 0; i < fStyles.size(); ++i) {
        if (fStyles[i]->fName == name)
            return int(i);
    }
    return -1;
}

RSyntaxStyle* RTheme::FindAlternateSyntaxStyle(const QString& oldName) const
{
    QString name = oldName;
    if (name.startsWith(QLatin1String("code-")))
        name.remove(0, 5);
    if (name == QLatin1String("data-type"))
        name = QStringLiteral("type");
    name.replace(QLatin1Char('-'), QLatin1Char('.'));
    return FindSyntaxStyle(name);
}

void RTheme::ResolveSyntaxStyle(RSyntaxStyle& style, const RSyntaxStyleList& list, int version)
{
    if (style.fModified || style.fCustom)
        return;
    // Copying the whole style would give a theme read into a fresh object that object's colours, not the file's.
    const RSyntaxStyle* same = FindSyntaxStyle(list, style.fName);
    if (!same)
        return;
    if (version < RSyntaxStyle::kFirstVersionWithPairs) {
        style.fLightColor = same->fLightColor;
        style.fDarkColor = same->fDarkColor;
        style.fDefaultLightColor = same->fDefaultLightColor;
        style.fDefaultDarkColor = same->fDefaultDarkColor;
    }
    if (version < RSyntaxStyle::kFirstVersionWithBold)
        style.fBold = same->fBold;
}

int RTheme::DeleteSyntaxStyle(const QString& name)
{
    const int index = FindSyntaxStyleIndex(name);
    if (index < 0)
        return -1;
    fStyles.erase(fStyles.begin() + index);
    return 0;
}

void RTheme::DeleteOldSyntaxStyles()
{
    for (const char* name : kOldStyleNames)
        DeleteSyntaxStyle(QLatin1String(name));
}

void RTheme::CopySyntaxStyles(RSyntaxStyleList& target, const RSyntaxStyleList& source)
{
    RSyntaxStyleList copy;
    copy.reserve(source.size());
    for (const auto& style : source)
        copy.emplace_back(style->Copy());
    target.swap(copy);
}

int RTheme::CompareSyntaxStyles(const RSyntaxStyleList& first, const RSyntaxStyleList& second)
{
    if (first.size() != second.size())
        return 0;
    for (size_t i = 0; i < first.size(); ++i) {
        if (!first[i]->Compare(*second[i]))
            return 0;
    }
    return 1;
}

int RTheme::IsStylesModified(int skipAdded) const
{
    for (const auto& style : fStyles) {
        if (style->fModified && !(skipAdded && style->fCustom))
            return 1;
    }
    return 0;
}
