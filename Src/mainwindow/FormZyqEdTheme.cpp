// The current theme and the configured fonts carried to every part of the window: palettes, toolbars, status bar,
// docks and their tables, dock headers, the title bars of the frame and of the floating windows, the application
// bars and the documents. Also the View > Themes commands.

#include "FormBookmarks.h"
#include "FormEdit.h"
#include "FormExplorer.h"
#include "FormFindBar.h"
#include "FormGotoBar.h"
#include "FormOptions.h"
#include "FormOutput.h"
#include "FormOutputChecksum.h"
#include "FormOutputCompare.h"
#include "FormOutputDisasm.h"
#include "FormOutputFind.h"
#include "FormOutputFindInFiles.h"
#include "FormOutputHistogram.h"
#include "FormOutputProcess.h"
#include "FormOutputProject.h"
#include "FormRepository.h"
#include "FormSelectBar.h"
#include "FormStartup.h"
#include "FormWatches.h"
#include "FormWorkspace.h"
#include "FormZyqEd.h"
#include "FormZyqEdWindow.h"
#include "RBookmark.h"
#include "RConfig.h"
#include "RDockHeader.h"
#include "RFile.h"
#include "RFindRanges.h"
#include "RFloatingDockWidget.h"
#include "RFloatingDockWindow.h"
#include "RFrameCentralWidget.h"
#include "RMainGlobals.h"
#include "RRangeList.h"
#include "RStatusBar.h"
#include "RStatusLabel.h"
#include "RTabBar.h"
#include "RTabWidgetStack.h"
#include "RTableView.h"
#include "RTheme.h"
#include "RThemeSlotNames.h"
#include "RTitleBarTabs.h"
#include "RToolBar.h"
#include "RToolBarList.h"
#include "RUtilInterface.h"

#include <QApplication>
#include <QDockWidget>
#include <QMenuBar>
#include <QStatusBar>

namespace {

// Bits of the theme's rounded set.
constexpr int kRoundedMenus = 4;
constexpr int kTallerTabs = 32;
constexpr int kTallTabHeight = 30;
constexpr int kNormalTabHeight = 24;
// The title bar is this much taller than the tallest tab.
constexpr int kTitleBarExtra = 6;

// Sets the role in every colour group; a slot that resolves to none leaves the role alone.
void SetRole(QPalette& palette, QPalette::ColorRole role, int slot)
{
    const RColor color = gTheme->GetColor(slot);
    if (color == gColorNone)
        return;
    const QColor q = R_MakeQColor(color);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, role, q);
}

QList<QDockWidget*> Docks(const RList& list)
{
    QList<QDockWidget*> docks;
    for (int i = 0; i < list.GetCount(); ++i)
        docks << static_cast<QDockWidget*>(list.Get(i));
    return docks;
}

RFrameCentralWidget* FrameOf(RFloatingDockWidget* floating)
{
    return floating && floating->Window() ? floating->Window()->CentralFrame() : nullptr;
}

} // namespace

QList<QColor> TFormZyqEd::BuildTitleBarColors(const RTheme& theme)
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

QString TFormZyqEd::BuildStyleSheet(const QString& selector, int foreSlot, int backSlot) const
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

void TFormZyqEd::ApplyTheme(int repaint)
{
    using namespace RSlot;
    if (!gTheme)
        return;
    ApplyThemeToMenuBar();
    qApp->setPalette(gTheme->BuildPaletteForApplication());

    QPalette palette = this->palette();
    SetRole(palette, QPalette::Window, AppBack);
    setPalette(palette);

    ApplyThemeToFloatingDockWidgets();
    ApplyThemeToTitleBar(nullptr);
    if (FormStartup)
        FormStartup->ApplyColors(repaint);

    QPalette toolPalette = palette;
    SetRole(toolPalette, QPalette::Text, ToolBarFore);
    SetRole(toolPalette, QPalette::ButtonText, ToolBarTextFore);
    const RColor disabled = gTheme->GetColor(ToolBarDisabledTextFore);
    if (disabled != gColorNone)
        toolPalette.setColor(QPalette::Disabled, QPalette::ButtonText, R_MakeQColor(disabled));
    for (int i = 0; gToolBarList && i < gToolBarList->GetCount(); ++i) {
        if (auto* bar = static_cast<RToolBar*>(gToolBarList->Get(i)))
            bar->setPalette(toolPalette);
    }
    const RToolBarList& layouts = R_ToolBarLayouts();
    for (int i = 0; i < layouts.GetCount(); ++i) {
        if (QToolBar* bar = layouts.Get(i)->toolBar)
            bar->setPalette(toolPalette);
    }
    ApplyThemeToToolButtons();

    QPalette statusPalette = this->palette();
    SetRole(statusPalette, QPalette::Window, StatusBarBack);
    SetRole(statusPalette, QPalette::WindowText, StatusBarFore);
    SetRole(statusPalette, QPalette::ButtonText, StatusBarFore);
    SetRole(statusPalette, QPalette::Mid, StatusBarLineFore);
    statusBar()->setPalette(statusPalette);
    statusBar()->setAutoFillBackground(true);

    QPalette workspace = qApp->palette();
    SetRole(workspace, QPalette::Text, WorkspaceFore);
    SetRole(workspace, QPalette::Base, WorkspaceBack);
    DockWorkspace->setPalette(workspace);
    if (repaint)
        R_ForceUpdate(this);
    SetRole(workspace, QPalette::Text, FunctionsFore);
    SetRole(workspace, QPalette::Base, FunctionsBack);
    SetRole(workspace, QPalette::Window, FunctionsBack);
    DockFunctions->setPalette(workspace);

    QPalette output = qApp->palette();
    SetRole(output, QPalette::Text, OutputFore);
    SetRole(output, QPalette::Base, OutputBack);
    SetRole(output, QPalette::Window, OutputBack);
    for (QDockWidget* dock : {DockOutput, DockOutputFind, DockOutputFindInFiles, DockOutputCompare, DockOutputHistogram,
                              DockOutputChecksum, DockOutputProcess, DockOutputDisasm})
        dock->setPalette(output);
    if (FormOutput)
        FormOutput->ApplyColors();
    if (FormOutputFind)
        FormOutputFind->ApplyColors();
    if (FormOutputFindInFiles)
        FormOutputFindInFiles->ApplyColors();
    if (FormOutputCompare)
        FormOutputCompare->ApplyColors();
    if (FormOutputProcess)
        FormOutputProcess->ApplyColors();
    if (FormExplorer)
        FormExplorer->ApplyColors(qApp->palette());
    if (FormWorkspace)
        FormWorkspace->ApplyColors();
    if (FormOutputProject)
        FormOutputProject->ApplyColors();
    if (FormRepository)
        FormRepository->ApplyColors();
    StartPageCommands()->ApplyThemeToTutorials();

    // Every table of every dock, also plain QTableViews.
    const QPalette tablePalette = gTheme->BuildPaletteForTable();
    const bool grid = gTheme->fColors[TableGridLinesFore].load() != gColorNone;
    const QList<QDockWidget*> docks = Docks(fDockWidgets);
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
    if (FormZyqEdWindow)
        FormZyqEdWindow->update();

    // Hits and modified bytes keep the colours they were made with until the theme's own colours change.
    const RTextColor find = gTheme->GetFindColor();
    const RTextColor modified = gTheme->GetModifiedColor();
    const RTextColor startup = gTheme->GetTextColor(StartupFore, StartupBack);
    const RTextColor lastFind = *fLastThemeColors[0];
    const bool findChanged = !(find == lastFind);
    const bool modifiedChanged = !(modified == *fLastThemeColors[1]);
    for (TFormEdit* document : gEditList) {
        if (findChanged && document->GetFindRanges())
            document->GetFindRanges()->SetAllColors(lastFind, find);
        RFile* file = document->GetFile();
        if (modifiedChanged && file && file->GetModifiedRanges())
            file->GetModifiedRanges()->SetAllColors(modified);
        RBookmark* bookmark = document->GetBookmark();
        if (bookmark && bookmark->GetCompile() && bookmark->SetDefaultColor(gTheme->GetBookmarkColor()))
            document->UpdateBookmarks(1);
        document->BuildTemplateRanges();
        document->ApplyEditorConfig();
        document->On_InvalidateAll(1);
    }

    fStatus->ApplyTheme();
    // The start page takes its colours when it exists (startup pair compared here already).
    *fLastThemeColors[0] = find;
    *fLastThemeColors[1] = modified;
    *fLastThemeColors[2] = startup;

    ApplyThemeToAppBar(FormFindBar);
    ApplyThemeToAppBar(FormGotoBar);
    ApplyThemeToAppBar(FormSelectBar);
    if (FormOptions)
        FormOptions->ApplyTheme();
    update();
}

int TFormZyqEd::ChangeTheme(const QString& name)
{
    if (!gTheme)
        return 0;
    int reset = 1;
    if (gTheme->IsModified(1)) {
        if (gTheme->fResetOnSwitchNoAsk) {
            reset = gTheme->fResetOnSwitch ? 1 : 0;
        } else {
            int check = 0;
            const int role =
                fAsk(QMessageBox::Question,
                     QStringLiteral("Would you like to reset or keep your modified colors when switching themes?"),
                     QStringLiteral("Always use this option"), &check, QStringLiteral("&Reset"),
                     QMessageBox::AcceptRole, QStringLiteral("&Keep"), QMessageBox::NoRole, QStringLiteral("&Cancel"),
                     QMessageBox::RejectRole, QString(), -1);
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
    UpdateMenuViewThemes(0);
    return 1;
}

void TFormZyqEd::on_ActionViewThemeDark1_triggered()
{
    ChangeTheme(QStringLiteral("Sunset Sky"));
    RestoreFocus(1);
}

void TFormZyqEd::on_ActionViewThemeDark2_triggered()
{
    ChangeTheme(QStringLiteral("Starry Sky"));
    RestoreFocus(1);
}

void TFormZyqEd::on_ActionViewThemeLight1_triggered()
{
    ChangeTheme(QStringLiteral("Bright Sky"));
    RestoreFocus(1);
}

void TFormZyqEd::on_ActionViewThemeLight2_triggered()
{
    ChangeTheme(QStringLiteral("Morning Sky"));
    RestoreFocus(1);
}

void TFormZyqEd::on_ActionViewThemeCustom_triggered()
{
    ChangeTheme(ActionViewThemeCustom->text());
    RestoreFocus(1);
}

void TFormZyqEd::On_ActionViewThemeOlder_triggered()
{
    const int index = int(MenuViewThemeOlder->actions().indexOf(qobject_cast<QAction*>(sender())));
    const QStringList older = gTheme ? gTheme->GetThemeList(0, 0, 1, 0) : QStringList();
    if (index >= 0 && index < older.size())
        ChangeTheme(older[index]);
    RestoreFocus(1);
}

void TFormZyqEd::ApplyThemeToAppBar(QWidget* bar)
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
    if (auto* gotoBar = qobject_cast<TFormGotoBar*>(bar))
        gotoBar->ApplyTheme();
    else if (auto* selectBar = qobject_cast<TFormSelectBar*>(bar))
        selectBar->ApplyTheme();
    else if (auto* findBar = qobject_cast<TFormFindBar*>(bar))
        findBar->ApplyTheme();
}

void TFormZyqEd::ApplyThemeToTitleBar(RFloatingDockWidget* floating)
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
        if (FormZyqEdWindow)
            apply(FormZyqEdWindow->CentralFrame());
        for (int i = 0; i < GetNumFloatingDockWidgets(); ++i)
            apply(FrameOf(GetFloatingDockWidget(i)));
    }
    if (FormZyqEdWindow && FormZyqEdWindow->TitleBarTabs())
        FormZyqEdWindow->TitleBarTabs()->update();
}

void TFormZyqEd::ApplyThemeToFloatingDockWidget(RFloatingDockWidget* floating)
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

void TFormZyqEd::ApplyThemeToFloatingDockWidgets()
{
    for (int i = 0; i < GetNumFloatingDockWidgets(); ++i)
        ApplyThemeToFloatingDockWidget(GetFloatingDockWidget(i));
}

void TFormZyqEd::ApplyTitleBarHeight(RFloatingDockWidget* floating)
{
    RTabBar::fDefaultTabHeight = gTheme && (gTheme->fRounded & kTallerTabs) ? kTallTabHeight : kNormalTabHeight;
    QFont font = QApplication::font();
    const int height = RTabBar::ComputeDefaultHeight(style(), &font, nullptr) + kTitleBarExtra;
    const auto apply = [height](RFrameCentralWidget* frame) {
        if (frame && frame->titleBarHeight() != height)
            frame->setTitleBarHeight(height);
    };
    if (floating) {
        apply(FrameOf(floating));
        return;
    }
    if (FormZyqEdWindow)
        apply(FormZyqEdWindow->CentralFrame());
    for (int i = 0; i < GetNumFloatingDockWidgets(); ++i)
        apply(FrameOf(GetFloatingDockWidget(i)));
}

void TFormZyqEd::On_TitleMaskChanged()
{
    auto* widget = qobject_cast<QWidget*>(sender());
    if (!widget)
        return;
    QWidget* top = widget->window();
    RFrameCentralWidget* frame = nullptr;
    if (FormZyqEdWindow && top == FormZyqEdWindow)
        frame = FormZyqEdWindow->CentralFrame();
    else if (auto* floating = qobject_cast<RFloatingDockWindow*>(top))
        frame = floating->CentralFrame();
    if (frame)
        frame->updateWindowMask();
}

int TFormZyqEd::IsTabWidgetStackVisible(RTabWidgetStack* stack) const
{
    if (!stack)
        return 0;
    if (stack == fTabWidgetStack)
        return 1;
    const int index = FindFloatingTabWidgetStack(stack);
    if (index < 0)
        return 0;
    const RFloatingDockWidget* floating = GetFloatingDockWidget(index);
    return floating && floating->Window() && floating->Window()->isVisible() ? 1 : 0;
}

void TFormZyqEd::ApplyFonts()
{
    if (FormExplorer)
        FormExplorer->ApplyFonts(0);
    if (FormWorkspace)
        FormWorkspace->ApplyFonts(0);
    if (FormOutputProject)
        FormOutputProject->ApplyFonts(0);
    if (FormBookmarks)
        FormBookmarks->ApplyFonts();
    if (FormOutput)
        FormOutput->ApplyFonts();
    if (FormOutputFind)
        FormOutputFind->ApplyFonts();
    if (FormOutputFindInFiles)
        FormOutputFindInFiles->ApplyFonts();
    if (FormOutputCompare)
        FormOutputCompare->ApplyFonts();
    if (FormOutputHistogram)
        FormOutputHistogram->ApplyFonts();
    if (FormOutputChecksum)
        FormOutputChecksum->ApplyFonts();
    if (FormOutputProcess)
        FormOutputProcess->ApplyFonts();
    if (FormOutputDisasm)
        FormOutputDisasm->ApplyFonts();
    if (FormWatches)
        FormWatches->ApplyFonts();
    if (!gConfig)
        return;
    const QFont application = gConfig->fApplicationFont;
    if (application != QApplication::font()) {
        QApplication::setFont(application);
        if (FormZyqEdWindow)
            FormZyqEdWindow->setFont(application);
        menuBar()->setFont(application);
        for (int i = 0; i < GetNumFloatingDockWidgets(); ++i) {
            if (RFloatingDockWindow* window = GetFloatingDockWidget(i)->Window())
                window->setFont(application);
        }
    }
    for (QDockWidget* dock : Docks(fDockWidgets)) {
        if (auto* header = qobject_cast<RDockHeader*>(dock->titleBarWidget()))
            header->setFont(gConfig->fDockHeaderFont);
    }
}
