#include "RApplication.h"
#include "RTheme.h"
#include "RThemeSlotNames.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGuiApplication>

using namespace RSlot;

namespace {

// A default-constructed palette: the application's colours with no role marked as set.
QPalette DefaultPalette()
{
    return QPalette();
}

void SetAll(QPalette& palette, QPalette::ColorRole role, const QColor& color)
{
    palette.setColor(QPalette::All, role, color);
}

} // namespace

QPalette RTheme::BuildPaletteForApplication() const
{
    if (fNative & kNativeDialogs) {
        QPalette palette = RApplication::GetStartupPalette();
        const QColor link = palette.color(QPalette::Link);
        SetAll(palette, QPalette::Link, link);
        SetAll(palette, QPalette::LinkVisited, link);
        return palette;
    }
    QPalette palette = DefaultPalette();
    SetAll(palette, QPalette::WindowText, GetQColor(DialogFore));
    SetAll(palette, QPalette::Window, GetQColor(DialogBack));
    SetAll(palette, QPalette::Text, GetQColor(DialogEntryFieldFore));
    SetAll(palette, QPalette::Base, GetQColor(DialogEntryFieldBack));
    SetAll(palette, QPalette::ToolTipBase, GetQColor(DialogToolTipBack));
    SetAll(palette, QPalette::ToolTipText, GetQColor(DialogToolTipFore));
    SetAll(palette, QPalette::ButtonText, GetQColor(DialogButtonFore));
    SetAll(palette, QPalette::Button, GetQColor(DialogButtonBack));
    SetAll(palette, QPalette::Highlight, GetQColor(DialogHighlightBack));
    SetAll(palette, QPalette::HighlightedText, GetQColor(DialogHighlightFore));
    SetAll(palette, QPalette::Link, GetQColor(DialogLinkFore));
    SetAll(palette, QPalette::LinkVisited, GetQColor(DialogLinkFore));
    SetAll(palette, QPalette::AlternateBase, QColor(128, 128, 128));
    SetAll(palette, QPalette::BrightText, QColor(192, 192, 192));
    const RColor lines = GetColor(DialogLinesFore);
    SetAll(palette, QPalette::Light, R_MakeQColor(R_ScaleColor(lines, 1.5)));
    SetAll(palette, QPalette::Midlight, R_MakeQColor(R_ScaleColor(lines, 1.25)));
    SetAll(palette, QPalette::Mid, GetQColor(DialogLinesFore));
    SetAll(palette, QPalette::Dark, R_MakeQColor(R_ScaleColor(lines, 0.7)));
    SetAll(palette, QPalette::Shadow, QColor(0, 0, 0));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText,
                     MakeDisabledColor(GetQColor(DialogButtonFore), DialogBack, DialogDisabledTextForeAlpha));
    palette.setColor(QPalette::Disabled, QPalette::Text,
                     MakeDisabledColor(GetQColor(DialogEntryFieldFore), DialogBack, DialogDisabledTextForeAlpha));
    palette.setColor(QPalette::Disabled, QPalette::WindowText,
                     MakeDisabledColor(GetQColor(DialogFore), DialogBack, DialogDisabledTextForeAlpha));
    return palette;
}

QPalette RTheme::BuildPaletteForMenus() const
{
    if (fNative & kNativeMenus) {
        const QPalette start = RApplication::GetStartupPalette();
        QPalette palette = start;
        SetAll(palette, QPalette::Window, start.color(QPalette::Window));
        SetAll(palette, QPalette::Base, start.color(QPalette::Base));
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            const QColor text = start.color(group, QPalette::Text);
            palette.setColor(group, QPalette::Text, text);
            palette.setColor(group, QPalette::ButtonText, text);
        }
        SetAll(palette, QPalette::Link, start.color(QPalette::Link));
        SetAll(palette, QPalette::LinkVisited, start.color(QPalette::Link));
        return palette;
    }
    QPalette palette = DefaultPalette();
    SetAll(palette, QPalette::WindowText, GetQColor(MenuFore));
    SetAll(palette, QPalette::Window, GetQColor(MenuBack));
    SetAll(palette, QPalette::Text, GetQColor(MenuFore));
    SetAll(palette, QPalette::Base, GetQColor(MenuBack));
    SetAll(palette, QPalette::ToolTipBase, GetQColor(MenuBack));
    SetAll(palette, QPalette::ToolTipText, GetQColor(MenuFore));
    SetAll(palette, QPalette::ButtonText, GetQColor(MenuFore));
    SetAll(palette, QPalette::Button, GetQColor(MenuBack));
    SetAll(palette, QPalette::Highlight, GetQColor(MenuItemHighlightedBack));
    SetAll(palette, QPalette::HighlightedText, GetQColor(MenuItemHighlightedFore));
    return palette;
}

QPalette RTheme::BuildPaletteForDialog() const
{
    QPalette palette = DefaultPalette();
    SetAll(palette, QPalette::WindowText, GetQColor(AppFore));
    SetAll(palette, QPalette::Base, GetQColor(AppBack));
    SetAll(palette, QPalette::Window, GetQColor(AppBack));
    return palette;
}

QPalette RTheme::BuildPaletteForTable() const
{
    QPalette palette = QGuiApplication::palette();
    SetAll(palette, QPalette::Text, GetQColor(TableFore));
    SetAll(palette, QPalette::Base, GetQColor(TableBack));
    SetAll(palette, QPalette::Window, GetQColor(TableBack));
    SetAll(palette, QPalette::AlternateBase, GetQColor(TableAlternatingRowsBack));
    if (fColors[TableSelectedRowFore].load(std::memory_order_relaxed) != gColorNone)
        SetAll(palette, QPalette::HighlightedText, GetQColor(TableSelectedRowFore));
    if (fColors[TableSelectedRowBack].load(std::memory_order_relaxed) != gColorNone)
        SetAll(palette, QPalette::Highlight, GetQColor(TableSelectedRowBack));
    if (fColors[TableInactiveSelectedRowBack].load(std::memory_order_relaxed) != gColorNone)
        palette.setColor(QPalette::Inactive, QPalette::Highlight, GetQColor(TableInactiveSelectedRowBack));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText, GetQColor(TableInactiveSelectedRowFore));
    return palette;
}

QPalette RTheme::BuildPaletteForTableHeader() const
{
    QPalette palette = DefaultPalette();
    SetAll(palette, QPalette::Text, GetQColor(TableHeaderFore));
    SetAll(palette, QPalette::Base, GetQColor(TableHeaderBack));
    SetAll(palette, QPalette::Window, GetQColor(TableHeaderBack));
    SetAll(palette, QPalette::Light, GetQColor(TableHeaderOutlineFore));
    SetAll(palette, QPalette::Mid, GetQColor(TableHeaderHighlightBack));
    return palette;
}

QPalette RTheme::BuildPaletteForTitleBar() const
{
    QPalette palette = DefaultPalette();
    SetAll(palette, QPalette::WindowText, GetQColor(TitleBarFore));
    SetAll(palette, QPalette::Window, GetQColor(TitleBarBack));
    SetAll(palette, QPalette::Text, GetQColor(TitleBarFore));
    SetAll(palette, QPalette::Base, GetQColor(TitleBarBack));
    const QColor disabled =
        MakeDisabledColor(GetQColor(TitleBarDisabledTextFore), TitleBarBack, TitleBarDisabledTextForeAlpha);
    palette.setColor(QPalette::Disabled, QPalette::Text, disabled);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, disabled);
    return palette;
}

void RTheme::SetPaletteForCombo(QComboBox* combo) const
{
    if (!combo || !combo->view())
        return;
    QPalette palette = BuildPaletteForDialog();
    SetAll(palette, QPalette::Text, GetQColor(AppFore));
    combo->view()->setPalette(palette);
}
