#include "RThemeCommands.h"

#include "RConfig.h"
#include "RDockHeader.h"
#include "RFloatingDockWidget.h"
#include "RFloatingDockWindow.h"
#include "RFrameCentralWidget.h"
#include "RTabBar.h"
#include "RTableView.h"
#include "RTheme.h"
#include "RThemeCommandsHost.h"
#include "RThemeSlotNames.h"
#include "RTitleBarTabs.h"
#include "RToolBarList.h"
#include "RUtilInterface.h"

#include <QApplication>
#include <QDockWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusBar>
#include <QToolBar>
#include <iterator>

namespace {

// Bits of the theme's rounded set.
constexpr int kRoundedMenus = 4;
constexpr int kTallerTabs = 32;
constexpr int kTallTabHeight = 30;
constexpr int kNormalTabHeight = 24;
// The title bar is this much taller than the tallest tab.
constexpr int kTitleBarExtra = 6;

constexpr auto SetRole = &RThemeCommands::SetPaletteRole;

RFrameCentralWidget* FrameOf(RFloatingDockWidget* floating)
{
    return floating && floating->Window() ? floating->Window()->CentralFrame() : nullptr;
}

} // namespace

void RThemeCommands::SetPaletteRole(QPalette& palette, QPalette::ColorRole role, int slot)
{
    const RColor color = gTheme->GetColor(slot);
    if (color == gColorNone)
        return;
    const QColor q = R_MakeQColor(color);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, role, q);
}

void RThemeCommands::UseBuiltInTheme(int index)
{
    if (index >= 0 && index < int(std::size(kBuiltInThemes)))
        ChangeTheme(QLatin1String(kBuiltInThemes[index]));
    fHost.ReturnFocus();
}

void RThemeCommands::UseCustomTheme()
{
    if (gTheme) {
        const QStringList withCustom = gTheme->GetThemeList(0, 0, 1, 1);
        if (withCustom.size() > gTheme->GetThemeList(0, 0, 1, 0).size())
            ChangeTheme(withCustom.last());
    }
    fHost.ReturnFocus();
}

void RThemeCommands::UseOlderTheme(int index)
{
    const QStringList older = gTheme ? gTheme->GetThemeList(0, 0, 1, 0) : QStringList();
    if (index >= 0 && index < older.size())
        ChangeTheme(older[index]);
    fHost.ReturnFocus();
}

int RThemeCommands::ChangeTheme(const QString& name)
{
    if (!gTheme)
        return 0;
    int reset = 1;
    if (gTheme->IsModified(1)) {
        if (gTheme->fResetOnSwitchNoAsk) {
            reset = gTheme->fResetOnSwitch ? 1 : 0;
        } else {
            int check = 0;
            const int role = fHost.Ask(
                QStringLiteral("Would you like to reset or keep your modified colors when switching themes?"),
                QStringLiteral("Always use this option"), &check, QStringLiteral("&Reset"), QMessageBox::AcceptRole,
                QStringLiteral("&Keep"), QMessageBox::NoRole, QStringLiteral("&Cancel"), QMessageBox::RejectRole);
            if (role != QMessageBox::AcceptRole && role != QMessageBox::NoRole)
                return 0;
            reset = role == QMessageBox::AcceptRole ? 1 : 0;
            if (check) {
                gTheme->fResetOnSwitchNoAsk = 1;
                gTheme->fResetOnSwitch = reset;
            }
        }
    }
    gTheme->ChangeTheme(name, reset, 0);
    ApplyTheme(1);
    fHost.UpdateThemeMenu();
    return 1;
}

QList<QColor> RThemeCommands::BuildTitleBarColors(const RTheme& theme)
{
    using namespace RSlot;
    const RColor back = theme.GetColor(TitleBarBack);
    const auto blend = [&](int hoverSlot, int alphaSlot) {
        const RColor alpha = theme.GetColor(alphaSlot);
        const double factor = alpha == gColorNone ? 1.0 : qBound(0, int(alpha), 255) / 255.0;
        QColor color = R_MakeQColor(R_BlendColor(back, theme.GetColor(hoverSlot), factor));
        color.setAlpha(255);
        return color;
    };
    return {theme.GetQColor(TitleBarBack), theme.GetQColor(TitleBarFore), theme.GetQColor(TitleBarIconsFore),
            // No colour of their own: the buttons show the bar through them (an unset slot would read as white).
            theme.GetColor(TitleBarIconsBack) == gColorNone ? QColor() : theme.GetQColor(TitleBarIconsBack),
            blend(TitleBarIconHoverBack, TitleBarIconHoverBackAlpha),
            blend(TitleBarCloseHoverBack, TitleBarCloseHoverBackAlpha)};
}

QString RThemeCommands::BuildStyleSheet(const QString& selector, int foreSlot, int backSlot)
{
    if (!gTheme)
        return QString();
    const RColor fore = gTheme->GetColor(foreSlot);
    const RColor back = gTheme->GetColor(backSlot);
    if (fore == gColorNone && back == gColorNone)
        return QString();
    QString rule = selector + QStringLiteral(" { ");
    if (fore != gColorNone)
        rule += QStringLiteral("color: ") + R_MakeQColor(fore).name() + QStringLiteral("; ");
    if (back != gColorNone)
        rule += QStringLiteral("background-color: ") + R_MakeQColor(back).name() + QStringLiteral("; ");
    if (gTheme->fRounded & kRoundedMenus)
        rule += QStringLiteral("border-radius: 4px; ");
    rule += QStringLiteral("}\n\n");
    return rule;
}

void RThemeCommands::ApplyTheme(int repaint)
{
    using namespace RSlot;
    if (!gTheme)
        return;
    QMainWindow* window = fHost.MainWindow();
    fHost.ApplyThemeToMenuBar();
    qApp->setPalette(gTheme->BuildPaletteForApplication());

    QPalette palette = window->palette();
    SetRole(palette, QPalette::Window, AppBack);
    window->setPalette(palette);

    const QList<RFloatingDockWidget*> floating = fHost.FloatingWindows();
    for (RFloatingDockWidget* each : floating)
        ApplyThemeToFloatingDockWidget(each);
    ApplyThemeToTitleBar(nullptr);

    QPalette toolPalette = palette;
    SetRole(toolPalette, QPalette::Text, ToolBarFore);
    SetRole(toolPalette, QPalette::ButtonText, ToolBarTextFore);
    const RColor disabled = gTheme->GetColor(ToolBarDisabledTextFore);
    if (disabled != gColorNone)
        toolPalette.setColor(QPalette::Disabled, QPalette::ButtonText, R_MakeQColor(disabled));
    for (QToolBar* bar : fHost.ToolBars())
        bar->setPalette(toolPalette);
    const RToolBarList& layouts = R_ToolBarLayouts();
    for (int i = 0; i < layouts.GetCount(); ++i) {
        if (QToolBar* bar = layouts.Get(i)->toolBar)
            bar->setPalette(toolPalette);
    }
    fHost.ApplyThemeToToolButtons();

    QPalette statusPalette = window->palette();
    SetRole(statusPalette, QPalette::Window, StatusBarBack);
    SetRole(statusPalette, QPalette::WindowText, StatusBarFore);
    SetRole(statusPalette, QPalette::ButtonText, StatusBarFore);
    SetRole(statusPalette, QPalette::Mid, StatusBarLineFore);
    window->statusBar()->setPalette(statusPalette);
    window->statusBar()->setAutoFillBackground(true);

    fHost.ApplyThemeToPanels(repaint);
    if (repaint)
        R_ForceUpdate(window);

    // Every table of every dock, also plain QTableViews.
    const QPalette tablePalette = gTheme->BuildPaletteForTable();
    const bool grid = gTheme->fColors[TableGridLinesFore].load() != gColorNone;
    const QList<QDockWidget*> docks = fHost.Docks();
    for (QDockWidget* dock : docks) {
        for (QTableView* table : dock->findChildren<QTableView*>()) {
            table->setPalette(tablePalette);
            if (auto* own = qobject_cast<RTableView*>(table))
                own->SetShowGrid(grid ? 1 : 0);
            else
                table->setShowGrid(grid);
        }
        if (repaint)
            R_ForceUpdate(dock);
    }
    for (QDockWidget* dock : docks) {
        if (auto* header = qobject_cast<RDockHeader*>(dock->titleBarWidget()))
            header->ApplyColors(QColor());
    }
    if (QWidget* frame = fHost.FrameWindow())
        frame->update();

    const RTextColor find = gTheme->GetFindColor();
    const RTextColor modified = gTheme->GetModifiedColor();
    fHost.RecolourDocuments(fLastFind, !(find == fLastFind), !(modified == fLastModified));
    fLastFind = find;
    fLastModified = modified;

    for (QWidget* bar : fHost.AppBars())
        ApplyThemeToAppBar(bar);
    window->update();
}

void RThemeCommands::ApplyThemeToAppBar(QWidget* bar)
{
    using namespace RSlot;
    if (!bar || !gTheme)
        return;
    QPalette palette = bar->palette();
    SetRole(palette, QPalette::Window, AppBarBack);
    SetRole(palette, QPalette::WindowText, AppBarFore);
    SetRole(palette, QPalette::Mid, AppBarArrowsFore);
    bar->setPalette(palette);
    bar->update();
    bar->setAutoFillBackground(gTheme->GetColor(AppBarBack) != gColorNone);
    fHost.ApplyThemeToBarParts(bar);
}

void RThemeCommands::ApplyThemeToTitleBar(RFloatingDockWidget* floating)
{
    if (!gTheme)
        return;
    const QList<QColor> colors = BuildTitleBarColors(*gTheme);
    const QPalette palette = gTheme->BuildPaletteForTitleBar();
    const auto apply = [&](RFrameCentralWidget* frame) {
        if (frame)
            frame->setTitleBarColors(colors[0], colors[1], colors[2], colors[3], colors[4], colors[5], palette);
    };
    if (floating) {
        apply(FrameOf(floating));
    } else {
        apply(fHost.MainFrame());
        for (RFloatingDockWidget* each : fHost.FloatingWindows())
            apply(FrameOf(each));
    }
    if (QWidget* tabs = fHost.MainTitleBarTabs())
        tabs->update();
}

void RThemeCommands::ApplyThemeToFloatingDockWidget(RFloatingDockWidget* floating)
{
    if (!floating || !gTheme)
        return;
    QWidget* window = floating->Window() ? static_cast<QWidget*>(floating->Window()) : floating;
    QPalette palette = window->palette();
    SetRole(palette, QPalette::Window, RSlot::AppBack);
    SetRole(palette, QPalette::ButtonText, RSlot::AppFore);
    window->setPalette(palette);
    R_ForceUpdate(window);
    if (floating->Window() && floating->Window()->TitleBarTabs())
        floating->Window()->TitleBarTabs()->update();
}

void RThemeCommands::ApplyTitleBarHeight(RFloatingDockWidget* floating)
{
    RTabBar::fDefaultTabHeight = gTheme && (gTheme->fRounded & kTallerTabs) ? kTallTabHeight : kNormalTabHeight;
    QFont font = QApplication::font();
    const int height = RTabBar::ComputeDefaultHeight(fHost.MainWindow()->style(), &font, nullptr) + kTitleBarExtra;
    const auto apply = [height](RFrameCentralWidget* frame) {
        if (frame && frame->titleBarHeight() != height)
            frame->setTitleBarHeight(height);
    };
    if (floating) {
        apply(FrameOf(floating));
        return;
    }
    apply(fHost.MainFrame());
    for (RFloatingDockWidget* each : fHost.FloatingWindows())
        apply(FrameOf(each));
}

void RThemeCommands::ApplyThemeToNewFloatingWindow(RFloatingDockWidget* floating)
{
    ApplyThemeToFloatingDockWidget(floating);
    ApplyThemeToTitleBar(floating);
    ApplyTitleBarHeight(floating);
}

void RThemeCommands::UpdateTitleMask(QWidget* tabBar)
{
    if (!tabBar)
        return;
    QWidget* top = tabBar->window();
    RFrameCentralWidget* frame = nullptr;
    if (top && top == fHost.FrameWindow())
        frame = fHost.MainFrame();
    else if (auto* floating = qobject_cast<RFloatingDockWindow*>(top))
        frame = floating->CentralFrame();
    if (frame)
        frame->updateWindowMask();
}

void RThemeCommands::ApplyFonts()
{
    fHost.ApplyFontsToPanels();
    if (!gConfig)
        return;
    const QFont application = gConfig->fApplicationFont;
    if (application != QApplication::font()) {
        QApplication::setFont(application);
        if (QWidget* frame = fHost.FrameWindow())
            frame->setFont(application);
        fHost.MainWindow()->menuBar()->setFont(application);
        for (RFloatingDockWidget* each : fHost.FloatingWindows()) {
            if (RFloatingDockWindow* window = each->Window())
                window->setFont(application);
        }
    }
    for (QDockWidget* dock : fHost.Docks()) {
        if (auto* header = qobject_cast<RDockHeader*>(dock->titleBarWidget()))
            header->setFont(gConfig->fDockHeaderFont);
    }
}
