// The program under a virtual X server: View > Inspector Windows > Inspector shows the inspector's rows for the
// bytes at the cursor; a value typed into a row is written to the file by Ctrl+S, an out-of-range one is not, and
// moving the cursor repaints the rows.
//
// The rows are probed at rectangles of the program's twin (ProgramTwin.h): the same main window built in this
// process, on a screen of the program's size.

#include "PanelsProgramFixture.h"

namespace {

using namespace realwindow;

class PanelsInProgram : public PanelsProgramFixture
{
};

TEST_F(PanelsInProgram, TheInspectorWritesTypedValuesAndFollowsTheCursor)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "the twin needs an X server (run through ctest, which starts one)";
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    const QString data = Work(QStringLiteral("s.bin"));
    ASSERT_NO_FATAL_FAILURE(WriteFile(QStringLiteral("s.bin"), kData));
    const QString display = StartServer();
    ASSERT_FALSE(display.isEmpty()) << "Xvfb did not report its display";
    ASSERT_FALSE(Start(display, {QStringLiteral("s.bin")}, QStringLiteral("s.bin")).isEmpty());
    ASSERT_NO_FATAL_FAILURE(StartTwin());
    ASSERT_TRUE(fTwin.Place(fWindowId, display)) << "the twin's window is not the program's size";
    const QRect unsignedInt = Cell("Unsigned Int", 1);
    const QRect unsignedByte = Cell("Unsigned Byte", 1);
    const QRect signedByteName = Cell("Signed Byte", 0);
    ASSERT_TRUE(gEdit);
    const QWidget* twinEditor = gEdit->ScrollArea->Editor;
    const QRect editor = fTwin.OnScreen(twinEditor, twinEditor->rect());

    // The Inspector is in front after the first start: the View command hides it and shows it again.
    const QImage shown = ShotWhen(display, QStringLiteral("panels-inspector.png"), [&](const QImage& shot) {
        return Ink(shot, signedByteName) > 5 && Ink(shot, unsignedByte) > 5;
    });
    ASSERT_GT(Ink(shown, signedByteName), 5) << "the program shows no Inspector rows where the twin has them";
    Keys(display, {QStringLiteral("alt+v"), QStringLiteral("i"), QStringLiteral("i")});
    const QImage hidden = ShotWhen(display, QStringLiteral("panels-inspector-hidden.png"),
                                   [&](const QImage& shot) { return Changed(shown, shot, signedByteName) > 10; });
    EXPECT_GT(Changed(shown, hidden, signedByteName), 10) << "View > Inspector did not hide the panel";
    Focus(display);
    Keys(display, {QStringLiteral("alt+v"), QStringLiteral("i"), QStringLiteral("i")});
    const QImage again = ShotWhen(display, QStringLiteral("panels-inspector-again.png"),
                                  [&](const QImage& shot) { return Changed(shown, shot, signedByteName) == 0; });
    EXPECT_EQ(Changed(shown, again, signedByteName), 0) << "View > Inspector did not show the panel again";

    // A double click edits the value; Return applies it and Ctrl+S writes it.
    ASSERT_NO_FATAL_FAILURE(Click(display, unsignedInt.center(), 2));
    Keys(display, {QStringLiteral("ctrl+a")});
    Type(display, QStringLiteral("305419896"));
    Keys(display, {QStringLiteral("Return"), QStringLiteral("ctrl+s")});
    EXPECT_TRUE(WaitFor([&] { return ReadFile(data).left(4) == QByteArray("\x78\x56\x34\x12", 4); }, kStepMs))
        << ReadFile(data).toHex().toStdString();
    Shot(display, QStringLiteral("panels-inspector-edited.png"));

    // 300 does not fit a byte: nothing changes on disk.
    ASSERT_NO_FATAL_FAILURE(Click(display, unsignedByte.center(), 2));
    Keys(display, {QStringLiteral("ctrl+a")});
    Type(display, QStringLiteral("300"));
    Keys(display, {QStringLiteral("Return"), QStringLiteral("ctrl+s")});
    // The program takes keys in turn: once a menu opened after them shows, the save has been done.
    const QString menu = OpenMenu(display, QStringLiteral("alt+v"));
    ASSERT_FALSE(menu.isEmpty());
    Keys(display, {QStringLiteral("Escape")});
    ASSERT_TRUE(WindowGone(display, menu));
    QByteArray expected = kData;
    expected.replace(0, 4, QByteArray("\x78\x56\x34\x12", 4));
    EXPECT_EQ(ReadFile(data).toHex(), expected.toHex());

    // The cursor moves in the editor: the byte row shows the next byte.
    const QImage before = Shot(display, QStringLiteral("panels-inspector-before-move.png"));
    Focus(display);
    ASSERT_NO_FATAL_FAILURE(Click(display, editor.center()));
    Keys(display, {QStringLiteral("ctrl+Home"), QStringLiteral("Right"), QStringLiteral("Right")});
    const QImage after = ShotWhen(display, QStringLiteral("panels-inspector-after-move.png"),
                                  [&](const QImage& shot) { return Changed(before, shot, unsignedByte) > 10; });
    EXPECT_GT(Changed(before, after, unsignedByte), 10) << "the Unsigned Byte row did not follow the cursor";
}

// The template's results in the Variables panel: a press on a row selects its bytes in the editor. Then the
// Functions panel on the script: ReadUInt under I/O inserts its call at the cursor, which Ctrl+S writes.
TEST_F(PanelsInProgram, VariablesSelectBytesAndFunctionsInsertCalls)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "the twin needs an X server (run through ctest, which starts one)";
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    ASSERT_NO_FATAL_FAILURE(WriteFile(QStringLiteral("s.bin"), kData));
    ASSERT_NO_FATAL_FAILURE(WriteFile(QStringLiteral("f.zsc"), QByteArray("\n")));
    ASSERT_NO_FATAL_FAILURE(WriteFile(QStringLiteral("hdr.bt"),
                                      QByteArray("struct HDR { uchar magic[3]; uchar zero; } hdr;\nuchar ff;\n")));
    const QStringList arguments{QStringLiteral("f.zsc"), QStringLiteral("s.bin"), QStringLiteral("-template:hdr.bt")};
    const QString display = StartServer();
    ASSERT_FALSE(display.isEmpty()) << "Xvfb did not report its display";
    ASSERT_FALSE(Start(display, arguments, QStringLiteral("s.bin")).isEmpty());
    ASSERT_NO_FATAL_FAILURE(StartTwin(arguments));
    ASSERT_TRUE(fTwin.Place(fWindowId, display)) << "the twin's window is not the program's size";
    ASSERT_TRUE(gEdit);
    const QWidget* twinEditor = gEdit->ScrollArea->Editor;
    const QRect editor = fTwin.OnScreen(twinEditor, twinEditor->rect());

    // View > Inspector Windows > Variables: the rows hdr and ff.
    Focus(display);
    Keys(display, {QStringLiteral("alt+v"), QStringLiteral("i"), QStringLiteral("v")});
    fTwin.Window()->on_ActionViewVariables_triggered(false);
    ASSERT_TRUE(ProgramTwin::WaitFor([] { return FormVariables && FormVariables->isVisible(); }));
    RTemplateView* grid = FormVariables->GetGrid();
    ASSERT_TRUE(ProgramTwin::WaitFor([&] { return grid->model()->rowCount() >= 2; }));
    ASSERT_GE(grid->model()->rowCount(), 2);
    ASSERT_TRUE(grid->GetData(0, 0).toString().contains(QStringLiteral("hdr")))
        << grid->GetData(0, 0).toString().toStdString();
    const QRect hdrName = OnScreen(grid, grid->model()->index(0, 0));
    const QRect ffName = OnScreen(grid, grid->model()->index(1, 0));
    const QImage listed = ShotWhen(display, QStringLiteral("panels-variables.png"),
                                   [&](const QImage& shot) { return Ink(shot, hdrName) > 5 && Ink(shot, ffName) > 5; });
    EXPECT_GT(Ink(listed, hdrName), 5) << "no name drawn in the hdr row";
    EXPECT_GT(Ink(listed, ffName), 5) << "no name drawn in the ff row";

    // A press on ff selects its one byte: the editor repaints.
    ASSERT_NO_FATAL_FAILURE(Click(display, ffName.center()));
    const QImage selected = ShotWhen(display, QStringLiteral("panels-variables-selected.png"),
                                     [&](const QImage& shot) { return Changed(listed, shot, editor) > 10; });
    EXPECT_GT(Changed(listed, selected, editor), 10) << "the row's bytes were not selected";

    // The script document, and View > Inspector Windows > Functions.
    Focus(display);
    Keys(display, {QStringLiteral("ctrl+Tab")});
    EXPECT_TRUE(WaitFor([&] { return Title(display).endsWith(QStringLiteral("f.zsc")); }, kStepMs))
        << Title(display).toStdString();
    Keys(display, {QStringLiteral("alt+v"), QStringLiteral("i"), QStringLiteral("f")});
    fTwin.Window()->on_ActionViewFunctions_triggered(false);
    ASSERT_TRUE(ProgramTwin::WaitFor([] { return FormFunctions && FormFunctions->isVisible(); }));
    ASSERT_TRUE(ProgramTwin::WaitFor([] { return FormFunctions->TreeFunctions->topLevelItemCount() == 6; }));
    QTreeWidget* tree = FormFunctions->TreeFunctions;
    QTreeWidgetItem* io = tree->topLevelItem(1);
    int readUInt = -1;
    for (int i = 0; i < io->childCount() && readUInt < 0; ++i)
        if (io->child(i)->text(0) == QLatin1String("ReadUInt"))
            readUInt = i;
    ASSERT_GE(readUInt, 0);
    const QRect ioRow = fTwin.OnScreen(tree->viewport(), tree->visualItemRect(io)).adjusted(2, 2, -2, -2);
    const QImage functions = ShotWhen(display, QStringLiteral("panels-functions.png"),
                                      [&](const QImage& shot) { return Ink(shot, ioRow) > 5; });
    ASSERT_GT(Ink(functions, ioRow), 5) << "the program shows no Functions panel where the twin has it";
    // ReadUInt's row once I/O is open and it is current, from the twin's tree opened and scrolled alike.
    tree->setCurrentItem(io->child(readUInt));
    ASSERT_TRUE(TwinCaughtUp());
    const QRect readUIntRow = OnScreen(tree, tree->indexFromItem(io->child(readUInt)));
    ASSERT_FALSE(readUIntRow.isEmpty());

    // A press on I/O, Right opens it, Down to ReadUInt (its row takes the selection's ground), and Return inserts
    // the call.
    ASSERT_NO_FATAL_FAILURE(Click(display, ioRow.center()));
    Keys(display, {QStringLiteral("Right")});
    for (int i = 0; i <= readUInt; ++i)
        Keys(display, {QStringLiteral("Down")});
    const auto onReadUInt = [&](const QImage& shot) {
        return GrabProbe::Differs(GrabProbe::Background(shot, readUIntRow),
                                  GrabProbe::Background(functions, readUIntRow), 8);
    };
    const QImage current = ShotWhen(display, QStringLiteral("panels-functions-readuint.png"), onReadUInt);
    ASSERT_TRUE(onReadUInt(current)) << "ReadUInt's row is not selected (see panels-functions-readuint.png)";
    Keys(display, {QStringLiteral("Return")});
    const QImage inserted = ShotWhen(display, QStringLiteral("panels-functions-inserted.png"),
                                     [&](const QImage& shot) { return Changed(current, shot, editor) > 10; });
    EXPECT_GT(Changed(current, inserted, editor), 10) << "Return on ReadUInt wrote nothing into the script";
    Keys(display, {QStringLiteral("ctrl+s")});
    EXPECT_TRUE(WaitFor([&] { return ReadFile(Work(QStringLiteral("f.zsc"))).startsWith("ReadUInt("); }, kStepMs))
        << ReadFile(Work(QStringLiteral("f.zsc"))).toStdString();
}

} // namespace
