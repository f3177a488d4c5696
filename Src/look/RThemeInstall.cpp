#include "RThemeInstall.h"

#include "RConfig.h"
#include "RDataEngine.h"
#include "RSyntaxStyleLink.h"
#include "RTheme.h"
#include "RThemeColorNames.h"

#include <QApplication>

namespace {

constexpr int kLastVersionWithOldThemes = 15024;

RTextColor CurrentModifiedColor()
{
    return gTheme ? gTheme->GetModifiedColor() : RTextColor(gColorNone, gColorNone);
}

QString CurrentColorName(int index)
{
    if (!gTheme || index < 0 || index >= RTheme::kSlotCount)
        return QString();
    const RColor color = gTheme->GetColor(index);
    if (color == gColorNone)
        return QString();
    return R_MakeQColor(color).name();
}

int CurrentIsDark()
{
    return gTheme ? gTheme->IsDark() : 0;
}

int SyntaxStyleCount()
{
    return gTheme ? int(gTheme->fStyles.size()) : 0;
}

RTextColor SyntaxStyleColors(int index)
{
    if (!gTheme || index < 0 || index >= int(gTheme->fStyles.size()))
        return RTextColor(gColorNone, gColorNone);
    return gTheme->fStyles[size_t(index)]->fColor;
}

int FindSyntaxStyleIndex(const QString& name)
{
    return gTheme ? gTheme->FindSyntaxStyleIndex(name) : -1;
}

// Added as the templates' own styles: kept at the end of the list, in the variant the theme uses.
int AddTemplateSyntaxStyle(const QString& name, const RTextColor& light, const RTextColor& dark)
{
    if (!gTheme)
        return -1;
    const RTextColor& current = gTheme->IsDark() ? dark : light;
    return gTheme->AddSyntaxStyle(name, current, 0, 0, 1, &light, &dark);
}

bool IsOldStyleName(const QString& name)
{
    return name == QLatin1String("none");
}

} // namespace

void R_InstallThemeLookups()
{
    R_SetStyleColorLookups(RTheme::CurrentStyleFore, RTheme::CurrentStyleBack);
    R_SetDarkThemeQuery(CurrentIsDark);
    R_SetModifiedColorLookup(CurrentModifiedColor);
    R_SetThemeColorNameHook(CurrentColorName);
    RSyntaxStyleHooks styles;
    styles.count = SyntaxStyleCount;
    styles.colors = SyntaxStyleColors;
    styles.find = FindSyntaxStyleIndex;
    styles.add = AddTemplateSyntaxStyle;
    R_SetSyntaxStyleHooks(styles);
}

void R_RemoveThemeLookups()
{
    R_SetStyleColorLookups(nullptr, nullptr);
    R_SetDarkThemeQuery(nullptr);
    R_SetModifiedColorLookup(nullptr);
    R_SetThemeColorNameHook(nullptr);
    R_SetSyntaxStyleHooks(RSyntaxStyleHooks());
}

void R_RegisterThemeConfig(RConfig& config)
{
    config.RegisterBlock(RConfigBlock::Theme,
                         {[](FILE* f, int version) { return gTheme ? gTheme->Read(f, version) : 0; },
                          [](FILE* f, int version) { return gTheme ? gTheme->WriteVersion(f, version) : 0; }});

    // Files 53 to 8001 kept the syntax styles as a list of their own; each joins the theme's unless it is there.
    RConfigListHandler styles;
    styles.clear = [] {};
    styles.count = [] { return gTheme ? int(gTheme->fStyles.size()) : 0; };
    styles.read = [](FILE* f, int version) {
        RSyntaxStyle style;
        if (style.Read(f, version) < 0)
            return -1;
        if (gTheme && !IsOldStyleName(style.fName) && !gTheme->FindSyntaxStyle(style.fName))
            gTheme->AddSyntaxStyle(style.fName, style.fColor, style.fBold, style.fModified, style.fCustom,
                                   &style.fLightColor, &style.fDarkColor);
        return 0;
    };
    styles.write = [](FILE* f, int index, int version) { return gTheme->fStyles[size_t(index)]->Write(f, version); };
    styles.minRecordBytes = RSyntaxStyle::MinRecordBytes(53);
    config.RegisterList(RConfigList::SyntaxStyles, styles);

    config.fResetColors = [](const QList<int>& chosen) {
        if (!gTheme)
            return;
        RTheme base;
        base.ChangeTheme(gTheme->IsCustomTheme() ? gTheme->fCustomBase : gTheme->fName, 1, 0);
        for (int slot : chosen) {
            if (slot < 0 || slot >= RTheme::kSlotCount)
                continue;
            gTheme->SetColor(slot, RColor(base.fColors[slot].load()));
            gTheme->SetModified(slot, 0);
        }
    };

    config.RegisterHook(RConfigHook::ApplyTheme, [](int version) {
        if (!gTheme)
            return;
        if (version <= kLastVersionWithOldThemes)
            gTheme->ChangeTheme(gTheme->IsDark() ? QStringLiteral("Sunset Sky") : QStringLiteral("Bright Sky"), 1, 0);
        if (qobject_cast<QApplication*>(QCoreApplication::instance()))
            QApplication::setPalette(gTheme->BuildPaletteForApplication());
    });
}
