// A user toolbar, the user's editor menu and the File toolbar's drop-down button in the program under a virtual X
// server. The configuration is made in the program's twin and written where the program reads its own; the twin,
// which lays its toolbars out from the same configuration, gives the buttons' places on the program's screen.

#include "PanelsProgramFixture.h"
#include "RCustomMenu.h"
#include "REditZyq.h"
#include "RScript.h"
#include "RToolBarInfo.h"
#include "RToolBarList.h"

#include <QToolBar>
#include <QToolButton>

namespace {

using namespace realwindow;

class MenusToolbarsXvfb : public PanelsProgramFixture
{
protected:
    // The user's editor menu (Select All, a separator, a Tools sub-menu holding Delete), the toolbar "Mine" (Save
    // and the script Poke) and the script itself, written for the program and applied in the twin.
    void Configure()
    {
        auto* script = new RScript;
        script->name = QStringLiteral("Poke");
        script->fileName = Work(QStringLiteral("poke.zsc"));
        gConfig->AddScriptInOrder(script);

        RCustomMenu& menu = *gConfig->fCustomMenus.at(0);
        ASSERT_EQ(menu.name, QLatin1String(RCustomMenu::kEditorMenuName));
        menu.SetIsCustomized(1);
        menu.records.clear();
        menu.InsertAction(0, QStringLiteral("ActionSelectAll"), nullptr, nullptr);
        menu.InsertAction(1, QStringLiteral("Separator"), nullptr, nullptr);
        RCustomMenuRecord* tools = menu.InsertAction(2, QStringLiteral("SubmenuTools"), nullptr, nullptr);
        ASSERT_TRUE(tools);
        menu.InsertAction(0, QStringLiteral("ActionEditDelete"), tools, nullptr);

        auto mine = std::make_unique<RToolBarInfo>();
        mine->name = QStringLiteral("Mine");
        mine->isBuiltIn = 0;
        mine->InsertAction(0, QStringLiteral("ActionFileSave"));
        mine->InsertAction(1, QStringLiteral("ScriptPoke"));
        R_ToolBarLayouts().Add(std::move(mine));

        TFormZyqEd* twin = fTwin.Window();
        twin->CreateCustomToolbars();
        twin->ApplyToolbars(1);
        twin->ApplyCustomMenus(1);
        ASSERT_TRUE(TwinCaughtUp());
        QCoreApplication::sendPostedEvents();

        // The configuration lies in the same folder under each sandbox's data folder.
        const QString twinConfig = gConfig->fConfigFilename;
        const QString twinData = qEnvironmentVariable("XDG_DATA_HOME");
        ASSERT_TRUE(!twinData.isEmpty() && twinConfig.startsWith(twinData)) << twinConfig.toStdString();
        const QString programConfig = fSandbox.filePath(QStringLiteral("data")) + twinConfig.mid(twinData.size());
        ASSERT_TRUE(QDir().mkpath(QFileInfo(programConfig).path()));
        gConfig->fConfigFilename = programConfig;
        gConfig->fFirstRun = 0;
        gConfig->Write();
        gConfig->fConfigFilename = twinConfig;
        ASSERT_TRUE(QFileInfo::exists(programConfig));
    }

    QToolBar* TwinToolBar(const QString& name) const { return fTwin.Window()->findChild<QToolBar*>(name); }

    QRect OnScreen(const QWidget* widget) const { return fTwin.OnScreen(widget, widget->rect()); }

    void RightClick(const QString& display, const QPoint& point)
    {
        ASSERT_TRUE(ClickAt(display, point, 3)) << "xdotool did not click at " << point.x() << "," << point.y();
    }

    void Save(const QString& display)
    {
        Focus(display);
        Keys(display, {QStringLiteral("ctrl+s")});
    }
};

TEST_F(MenusToolbarsXvfb, UserToolbarUserEditorMenuAndTheFileDropDown)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "the twin needs an X server (run through ctest, which starts one)";
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    ASSERT_NO_FATAL_FAILURE(WriteFile(QStringLiteral("a.bin"), Counting(256)));
    ASSERT_NO_FATAL_FAILURE(WriteFile(QStringLiteral("b.bin"), Counting(256)));
    ASSERT_NO_FATAL_FAILURE(WriteFile(QStringLiteral("poke.zsc"), QByteArray("WriteUByte(1, 0x99);\n")));
    ASSERT_NO_FATAL_FAILURE(StartTwin({QStringLiteral("a.bin"), QStringLiteral("b.bin")}));
    ASSERT_NO_FATAL_FAILURE(Configure());
    QToolBar* twinMine = TwinToolBar(QStringLiteral("ToolbarCustomMine"));
    ASSERT_TRUE(twinMine && twinMine->isVisible());
    auto* twinPoke = twinMine->findChild<QToolButton*>(QStringLiteral("ScriptPoke"));
    ASSERT_TRUE(twinPoke && twinPoke->isVisible());
    auto* twinNew = fTwin.Window()->ToolBarFile->findChild<QToolButton*>(QStringLiteral("ButtonFileNew"));
    ASSERT_TRUE(twinNew && twinNew->isVisible());
    EXPECT_EQ(twinNew->popupMode(), QToolButton::MenuButtonPopup) << "the first File button has a drop-down arrow";

    const QString display = StartServer();
    ASSERT_FALSE(display.isEmpty()) << "Xvfb did not report its display";
    ASSERT_FALSE(Start(display, {QStringLiteral("a.bin"), QStringLiteral("b.bin")}, QStringLiteral("b.bin")).isEmpty());
    ASSERT_TRUE(fTwin.Place(fWindowId, display)) << "the program's window has the twin's size";

    // The toolbar's Poke button runs the script on b.bin.
    const QRect poke = OnScreen(twinPoke);
    // The window may be placed before its toolbars are painted.
    const QImage first = ShotUntil([&] { return Shot(display, QStringLiteral("menus-toolbars-xvfb-start.png")); },
                                   [&](const QImage& s) { return Ink(s, poke.adjusted(2, 2, -2, -2)) > 0; });
    ASSERT_GT(Ink(first, poke.adjusted(2, 2, -2, -2)), 0) << "the program shows the Poke button where the twin does";
    Click(display, poke.center());
    // The script runs on a thread of its own: saved once the program shows the poked byte.
    const QRect poked = fTwin.HexCell(gEdit->GetMainEditor(), 1);
    const QImage pokedShot = ShotWhen(display, QStringLiteral("menus-toolbars-xvfb-poked.png"),
                                      [&](const QImage& shot) { return Changed(first, shot, poked) > 0; });
    ASSERT_GT(Changed(first, pokedShot, poked), 0) << "the program does not show b.bin's poked byte";
    Save(display);
    ASSERT_TRUE(WaitFor([&] { return ReadFile(Work(QStringLiteral("b.bin"))).at(1) == char(0x99); }, kStepMs));

    // On a.bin the editor's menu is the user's: Select All, a separator and the Tools sub-menu.
    Focus(display);
    Keys(display, {QStringLiteral("ctrl+Tab")});
    ASSERT_TRUE(WaitFor([&] { return Title(display) == QStringLiteral("Zyq Editor - ") + Work("a.bin"); }, kStepMs));
    const QRect editor = OnScreen(gEdit->GetCurrentEditor());
    QStringList before = VisibleWindows(display);
    RightClick(display, editor.center());
    const QString popup = NewWindowSince(display, before);
    ASSERT_FALSE(popup.isEmpty()) << "no menu after the right click";
    QSize size;
    ProgramTwin::WindowOrigin(popup, display, &size);
    EXPECT_LT(size.height(), 100) << "two entries and a separator";
    Shot(display, QStringLiteral("menus-toolbars-xvfb-editor-menu.png"));
    Keys(display, {QStringLiteral("a")});
    // Select All from the user's menu selects the whole file.
    ASSERT_TRUE(WaitFor([&] { return !VisibleWindows(display).contains(popup); }, kStepMs));
    EXPECT_GT(Changed(first, Shot(display, QStringLiteral("menus-toolbars-xvfb-selected.png")), editor), 0);

    // A second right click at the same place opens the menu again; its Tools > Delete empties the file.
    before = VisibleWindows(display);
    RightClick(display, editor.center());
    const QString second = NewWindowSince(display, before);
    ASSERT_FALSE(second.isEmpty()) << "no menu after the second right click at the same place";
    Keys(display, {QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Right")});
    ASSERT_FALSE(NewWindowSince(display, before + QStringList{second}).isEmpty()) << "the Tools sub-menu did not open";
    Shot(display, QStringLiteral("menus-toolbars-xvfb-tools.png"));
    Keys(display, {QStringLiteral("Return")});
    ASSERT_TRUE(WaitFor([&] { return !VisibleWindows(display).contains(second); }, kStepMs));
    Save(display);
    EXPECT_TRUE(WaitFor([&] { return ReadFile(Work(QStringLiteral("a.bin"))).isEmpty(); }, kStepMs))
        << "a.bin keeps " << ReadFile(Work(QStringLiteral("a.bin"))).size() << " bytes";

    // The main part of the File toolbar's first button makes a new document.
    const QRect newButton = OnScreen(twinNew);
    Click(display, QPoint(newButton.left() + 8, newButton.center().y()));
    EXPECT_TRUE(WaitFor([&] { return !Title(display).endsWith(QLatin1String("a.bin")); }, kStepMs))
        << "no new document";

    // View > Tool Bars > Mine (after the fifteen built-in toolbars) hides the toolbar, and shows it again.
    const QRect band = OnScreen(twinMine).adjusted(2, 2, -2, -2);
    const QImage shown = Shot(display, QStringLiteral("menus-toolbars-xvfb-mine-shown.png"));
    const QStringList toggle = {QStringLiteral("alt+v"), QStringLiteral("b")};
    QStringList down;
    for (int i = 0; i < 15; ++i)
        down << QStringLiteral("Down");
    Focus(display);
    Keys(display, toggle + down + QStringList{QStringLiteral("Return")});
    QImage hidden;
    EXPECT_TRUE(WaitFor(
        [&] {
            hidden = Shot(display, QStringLiteral("menus-toolbars-xvfb-mine-hidden.png"));
            return Changed(shown, hidden, band) > band.width() * band.height() / 20;
        },
        kStepMs))
        << "the toolbar's band did not change";
    Focus(display);
    Keys(display, toggle + down + QStringList{QStringLiteral("Return")});
    EXPECT_TRUE(WaitFor(
        [&] {
            const QImage again = Shot(display, QStringLiteral("menus-toolbars-xvfb-mine-again.png"));
            return Changed(shown, again, poke) == 0;
        },
        kStepMs))
        << "the toolbar did not come back";
}

} // namespace
