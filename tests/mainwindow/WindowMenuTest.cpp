#include "FormEdit.h"
#include "MenuWindowFixture.h"
#include "REditPage.h"
#include "RFloatingDockWidget.h"
#include "RFloatingDockWindow.h"
#include "RTabWidget.h"
#include "RTabWidgetStack.h"

#include <QIcon>
#include <QImage>
#include <QMenu>

class WindowMenu : public MenuWindowFixture
{
protected:
    // The document entries: between the separator after Reset Docks and More Windows.
    QList<QAction*> DocumentEntries() const
    {
        const QList<QAction*> all = fWindow->MenuWindow->actions();
        const int first = int(all.indexOf(fWindow->ActionWindowsResetDocks)) + 2;
        const int end = int(all.indexOf(fWindow->ActionWindowsMoreWindows));
        return all.mid(first, end - first);
    }
    void ShowWindowMenu() { emit fWindow->MenuWindow->aboutToShow(); }

    std::vector<QAction*> PageEntries() const
    {
        return {fWindow->ActionWindowsPreviousTabGroup,
                fWindow->ActionWindowsHorizontalTabGroup,
                fWindow->ActionWindowsVerticalTabGroup,
                fWindow->ActionWindowsNextTabGroup,
                fWindow->ActionWindowsNextTab,
                fWindow->ActionWindowsPreviousTab,
                fWindow->ActionWindowsMainGroup,
                fWindow->ActionWindowsFloatingTabGroup,
                fWindow->ActionWindowsFloatingTabGroupNew,
                fWindow->ActionWindowsMergeAll,
                fWindow->ActionWindowsMoreWindows};
    }
    std::vector<QAction*> DocumentOnlyEntries() const
    {
        return {fWindow->ActionWindowsDuplicateWindow, fWindow->ActionWindowsSplitWindow,
                fWindow->ActionWindowsSynchronize, fWindow->ActionWindowsSynchronizeTemplate};
    }
    // A hidden action reads as disabled; its own enabled state shows once it is visible.
    static bool Enabled(QAction* action)
    {
        const bool visible = action->isVisible();
        action->setVisible(true);
        const bool enabled = action->isEnabled();
        action->setVisible(visible);
        return enabled;
    }
    static bool SameIcon(const QIcon& icon, const QString& resource)
    {
        return icon.pixmap(20, 20).toImage() == QIcon(resource).pixmap(20, 20).toImage();
    }
};

TEST_F(WindowMenu, ListsNineDocumentsMostRecentFirst)
{
    for (int i = 0; i < 12; ++i)
        ASSERT_NE(OpenAs(QStringLiteral("d%1&x.bin").arg(i), Counting(4), QStringLiteral("&Hex")), nullptr);
    ShowWindowMenu();
    const QList<QAction*> entries = DocumentEntries();
    ASSERT_EQ(entries.size(), 9);
    // The last opened is active: first and the only one checked.
    EXPECT_EQ(entries[0]->toolTip(), gEdit->GetCaption());
    EXPECT_TRUE(entries[0]->isChecked());
    for (int i = 1; i < 9; ++i)
        EXPECT_FALSE(entries[i]->isChecked()) << i;
    for (int i = 0; i < 9; ++i) {
        EXPECT_TRUE(entries[i]->text().startsWith(QStringLiteral("&%1 ").arg(i + 1))) << i;
        EXPECT_TRUE(entries[i]->text().contains(QStringLiteral("&&x.bin"))) << entries[i]->text().toStdString();
        EXPECT_TRUE(entries[i]->toolTip().contains(QStringLiteral("d%1&x.bin").arg(11 - i)))
            << entries[i]->toolTip().toStdString();
    }
    // Choosing an entry selects its document and moves it to the front.
    const QString third = entries[2]->toolTip();
    // Opening twice leaves one set.
    ShowWindowMenu();
    EXPECT_EQ(DocumentEntries().size(), 9);

    fWindow->on_MenuWindow_triggered(DocumentEntries()[2]);
    EXPECT_EQ(gEdit->GetCaption(), third);
    ShowWindowMenu();
    EXPECT_EQ(DocumentEntries()[0]->toolTip(), third);
}

TEST_F(WindowMenu, OneGroupOneTabHidesTheGroupMoves)
{
    // The floating window the start-up made holds no group with tabs.
    ASSERT_NE(OpenHex(), nullptr);
    fWindow->MainTabGroups()->UpdateMenuWindows(0);
    for (QAction* action : {fWindow->ActionWindowsPreviousTabGroup, fWindow->ActionWindowsNextTabGroup,
                            fWindow->ActionWindowsHorizontalTabGroup, fWindow->ActionWindowsVerticalTabGroup,
                            fWindow->ActionWindowsMainGroup})
        EXPECT_FALSE(action->isVisible()) << action->objectName().toStdString();
    EXPECT_TRUE(fWindow->ActionWindowsFloatingTabGroup->isVisible());
    // A second tab allows splitting.
    ASSERT_NE(OpenText(), nullptr);
    EXPECT_TRUE(fWindow->ActionWindowsHorizontalTabGroup->isVisible());
    EXPECT_TRUE(fWindow->ActionWindowsVerticalTabGroup->isVisible());
}

TEST_F(WindowMenu, EntriesNeedAPageOrADocument)
{
    fWindow->MainTabGroups()->UpdateMenuWindows(0);
    for (QAction* action : PageEntries())
        EXPECT_FALSE(Enabled(action)) << action->objectName().toStdString();
    for (QAction* action : DocumentOnlyEntries())
        EXPECT_FALSE(Enabled(action)) << action->objectName().toStdString();

    ASSERT_NE(OpenHex(), nullptr);
    for (QAction* action : PageEntries())
        EXPECT_TRUE(Enabled(action)) << action->objectName().toStdString();
    for (QAction* action : DocumentOnlyEntries())
        EXPECT_TRUE(Enabled(action)) << action->objectName().toStdString();

    // A page that is not a document, as the start page is.
    REditPage start;
    start.SetCaption(QStringLiteral("Start Page"));
    fWindow->InsertEditWindow(fWindow->fTabWidgetStack, &start, true, 0, -1);
    ASSERT_EQ(gEditPage, &start);
    ASSERT_EQ(gEdit, nullptr);
    for (QAction* action : PageEntries())
        EXPECT_TRUE(Enabled(action)) << action->objectName().toStdString();
    for (QAction* action : DocumentOnlyEntries())
        EXPECT_FALSE(Enabled(action)) << action->objectName().toStdString();
    if (RTabWidget* group = start.GetTabWidget())
        group->removeTab(group->indexOf(&start));
    fWindow->SelectFile(nullptr, 0);
}

TEST_F(WindowMenu, GroupIconsFollowTheStackOnce)
{
    ASSERT_NE(OpenHex(), nullptr);
    fWindow->MainTabGroups()->UpdateMenuWindows(0);
    ASSERT_TRUE(fWindow->fTabWidgetStack->IsTabsHorizontal());
    const qint64 before = fWindow->ActionWindowsNextTabGroup->icon().cacheKey();
    fWindow->fTabWidgetStack->SetTabsHorizontal(0);
    fWindow->MainTabGroups()->UpdateMenuWindows(0);
    EXPECT_TRUE(
        SameIcon(fWindow->ActionWindowsNextTabGroup->icon(), QStringLiteral(":/Icons/resources/vertical_next_20.png")));
    EXPECT_TRUE(SameIcon(fWindow->ActionWindowsPreviousTabGroup->icon(),
                         QStringLiteral(":/Icons/resources/vertical_previous_20.png")));
    const qint64 swapped = fWindow->ActionWindowsNextTabGroup->icon().cacheKey();
    EXPECT_NE(swapped, before);
    fWindow->MainTabGroups()->UpdateMenuWindows(0);
    EXPECT_EQ(fWindow->ActionWindowsNextTabGroup->icon().cacheKey(), swapped);
    fWindow->fTabWidgetStack->SetTabsHorizontal(1);
    fWindow->MainTabGroups()->UpdateMenuWindows(0);
    EXPECT_TRUE(SameIcon(fWindow->ActionWindowsNextTabGroup->icon(),
                         QStringLiteral(":/Icons/resources/horizontal_next_20.png")));
}

TEST_F(WindowMenu, FloatingWindowsListedWithTheirVisibility)
{
    // Without any floating window: the start-up's first one goes.
    while (fWindow->MainTabGroups()->GetNumFloatingDockWidgets() > 0) {
        delete fWindow->MainTabGroups()->GetFloatingDockWidget(0)->Window();
        fWindow->MainTabGroups()->fFloatingDockWidgets.Delete(0);
    }
    emit fWindow->MenuViewFloatingTabs->aboutToShow();
    EXPECT_EQ(Texts(fWindow->MenuViewFloatingTabs),
              (QStringList{QStringLiteral("Show/Hide All Floating Tab &Groups"), QStringLiteral("-")}));

    RFloatingDockWidget* floating = fWindow->MainTabGroups()->AddFloatingDockWidget(-1, -1, -1, -1);
    floating->Window()->setWindowTitle(QStringLiteral("Float One"));
    floating->Window()->hide();
    emit fWindow->MenuViewFloatingTabs->aboutToShow();
    const QList<QAction*> entries = fWindow->MenuViewFloatingTabs->actions();
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[2]->text(), QStringLiteral("Float One"));
    EXPECT_TRUE(entries[2]->isCheckable());
    EXPECT_FALSE(entries[2]->isChecked());
    // The entry shows and hides its window.
    EXPECT_TRUE(entries[2]->isEnabled());
    floating->Window()->show();
    emit fWindow->MenuViewFloatingTabs->aboutToShow();
    EXPECT_TRUE(fWindow->MenuViewFloatingTabs->actions()[2]->isChecked());
    EXPECT_EQ(fWindow->MenuViewFloatingTabs->actions().size(), 3);
}
