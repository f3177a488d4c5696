#include "RListMenuWriter.h"
#include "RThemeCommands.h"
#include "RThemeCommandsHost.h"
#include "RThemeMenuList.h"
#include "ThemeFixture.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <iterator>
#include <vector>

namespace {

// A window without panels, documents or frame that counts what the theme commands asked of it.
class FakeThemeHost : public RThemeCommandsHost
{
public:
    QMainWindow* MainWindow() override { return &fWindow; }
    QWidget* FrameWindow() override { return nullptr; }
    RFrameCentralWidget* MainFrame() override { return nullptr; }
    QWidget* MainTitleBarTabs() override { return nullptr; }
    QList<RFloatingDockWidget*> FloatingWindows() override { return {}; }
    QList<QDockWidget*> Docks() override { return {}; }
    QList<QToolBar*> ToolBars() override { return {}; }
    QList<QWidget*> AppBars() override { return {}; }
    int Ask(const QString&, const QString&, int*, const QString&, int, const QString&, int, const QString&,
            int) override
    {
        ++fQuestions;
        return QMessageBox::RejectRole;
    }
    void ReturnFocus() override { ++fFocusReturns; }
    void UpdateThemeMenu() override { ++fMenuUpdates; }
    void ApplyThemeToMenuBar() override {}
    void ApplyThemeToToolButtons() override {}
    void ApplyThemeToPanels(int) override { ++fApplies; }
    void ApplyThemeToBarParts(QWidget*) override {}
    void RecolourDocuments(const RTextColor&, bool, bool) override {}
    void ApplyFontsToPanels() override {}

    QMainWindow fWindow;
    int fQuestions = 0, fFocusReturns = 0, fMenuUpdates = 0, fApplies = 0;
};

// Makes one checkable entry per name in place of the range, as the window's lists do, and records the lists.
class FakeListWriter : public RListMenuWriter
{
public:
    void FillList(List list, QMenu* menu, int start, const QStringList& names, int) override
    {
        fFilled << list;
        for (QAction* action : R_ListEntries(menu, start))
            menu->removeAction(action);
        for (const QString& name : names)
            menu->addAction(name)->setCheckable(true);
    }
    void SetEnabled(QAction* action, bool enabled) override { action->setEnabled(enabled); }
    void SetVisible(QAction* action, bool visible) override { action->setVisible(visible); }
    void SetText(QAction* action, const QString& text) override { action->setText(text); }

    QList<List> fFilled;
};

class ThemeCommandsRoom : public ThemeFixture
{
protected:
    void SetUp() override
    {
        ThemeFixture::SetUp();
        for (QAction*& action : fBuiltIn)
            action = fOwner.addAction(QString());
        fCustom = fOwner.addAction(QString());
        fList = std::make_unique<RThemeMenuList>(fWriter, fBuiltIn, fCustom, &fOlder);
    }

    // The built-in entries that are checked, by their place.
    std::vector<int> CheckedBuiltIns() const
    {
        std::vector<int> checked;
        for (int i = 0; i < int(fBuiltIn.size()); ++i)
            if (fBuiltIn[i]->isChecked())
                checked.push_back(i);
        return checked;
    }

    FakeThemeHost fHost;
    RThemeCommands fCommands{fHost};
    FakeListWriter fWriter;
    QMenu fOwner;
    QMenu fOlder;
    RThemeMenuList::BuiltIn fBuiltIn{};
    QAction* fCustom = nullptr;
    std::unique_ptr<RThemeMenuList> fList;
};

} // namespace

TEST_F(ThemeCommandsRoom, EachBuiltInEntrySwitchesToItsThemeAndIsTheOneChecked)
{
    for (int i = 0; i < int(std::size(RThemeCommands::kBuiltInThemes)); ++i) {
        fCommands.UseBuiltInTheme(i);
        EXPECT_EQ(theme().fName, QLatin1String(RThemeCommands::kBuiltInThemes[i]));
        fList->Update(0);
        EXPECT_EQ(CheckedBuiltIns(), std::vector<int>{i}) << i;
        EXPECT_EQ(fHost.fFocusReturns, i + 1);
    }
    EXPECT_EQ(fHost.fMenuUpdates, int(std::size(RThemeCommands::kBuiltInThemes)));
    EXPECT_EQ(fHost.fQuestions, 0);
}

TEST_F(ThemeCommandsRoom, AnEntryOffItsListChangesNothingButGivesTheFocusBack)
{
    fCommands.UseBuiltInTheme(1);
    const QString before = theme().fName;
    const int applies = fHost.fApplies;
    const int olderCount = int(theme().GetThemeList(0, 0, 1, 0).size());
    const struct
    {
        const char* name;
        void (RThemeCommands::*command)(int);
        int index;
    } cases[] = {
        {"built-in before the first", &RThemeCommands::UseBuiltInTheme, -1},
        {"built-in after the last", &RThemeCommands::UseBuiltInTheme, int(std::size(RThemeCommands::kBuiltInThemes))},
        {"older, no entry sent it", &RThemeCommands::UseOlderTheme, -1},
        {"older after the last", &RThemeCommands::UseOlderTheme, olderCount},
    };
    for (const auto& c : cases) {
        const int returns = fHost.fFocusReturns;
        (fCommands.*c.command)(c.index);
        EXPECT_EQ(theme().fName, before) << c.name;
        EXPECT_EQ(fHost.fApplies, applies) << c.name;
        EXPECT_EQ(fHost.fFocusReturns, returns + 1) << c.name;
    }
}

TEST_F(ThemeCommandsRoom, TheOlderListIsFilledOnRebuildAndTheCustomEntryShowsOnlyWithTheUsersTheme)
{
    theme().fCustomName.clear();
    fList->Update(1);
    EXPECT_EQ(fWriter.fFilled, QList<RListMenuWriter::List>{RListMenuWriter::kOlderThemes});
    EXPECT_EQ(fOlder.actions().size(), theme().GetThemeList(0, 0, 1, 0).size());
    EXPECT_FALSE(fCustom->isVisible());
    const int applies = fHost.fApplies;
    fCommands.UseCustomTheme();
    EXPECT_EQ(fHost.fApplies, applies);

    theme().fCustomName = QStringLiteral("Ocean");
    fList->Update(0);
    EXPECT_EQ(fWriter.fFilled.size(), 1);
    EXPECT_TRUE(fCustom->isVisible());
    EXPECT_EQ(fCustom->text(), QStringLiteral("Custom (Ocean)"));
    fCommands.UseCustomTheme();
    EXPECT_EQ(fHost.fApplies, applies + 1);
}
