// The room commands' table (tools/catalogue/commands.tsv): the build's generator writes slots, joins and the
// test-only commands from it and refuses a faulty table, and a test-only row reaches its menu and its room's function.

#include "BuildPaths.h"
#include "CatalogueTable.h"
#include "MainWindowFixture.h"
#include "RFormatCommands.h"
#include "TestFiles.h"

#include <QFile>
#include <QProcess>

// Written by the build from the table's test-only rows (FormZyqEdTestCommands.cpp).
void InstallTestCommands(TFormZyqEd& window);

namespace {

const char kHeader[] = "action\thandler\tfunction\tflags\tmenu\ttext\n";

struct Generated
{
    int exitCode = -1;
    QString errors;
    QByteArray slotsHeader, joinsSource, testsSource;
};

// Runs the generator on the table for both parts, as the build does; with a catalogue, checked against it.
Generated Generate(const TestDir& dir, const QByteArray& table, const QByteArray& catalogue = QByteArray())
{
    Generated out;
    const QString path = dir.Write(QStringLiteral("commands.tsv"), table);
    const QString script = CatalogueSourceDir() + QStringLiteral("/tools/catalogue/make_commands.cmake");
    QStringList arguments{QStringLiteral("-DTABLE=") + path, QStringLiteral("-DOUT=") + dir.Path(QString())};
    if (!catalogue.isEmpty())
        arguments << QStringLiteral("-DCATALOGUE=") + dir.Write(QStringLiteral("catalogue.tsv"), catalogue);
    for (const char* part : {"program", "test"}) {
        QProcess process;
        process.start(QString::fromUtf8(buildpaths::CMakeProgram()),
                      QStringList(arguments)
                          << QStringLiteral("-DPART=") + QLatin1String(part) << QStringLiteral("-P") << script);
        if (!process.waitForFinished(-1))
            return out;
        out.exitCode = process.exitCode();
        // CMake wraps its messages: one line of single blanks reads the same at any width.
        out.errors += QString::fromUtf8(process.readAllStandardError()).simplified();
        if (out.exitCode != 0)
            break;
    }
    const auto read = [&](const char* name) {
        QFile file(dir.Path(QLatin1String(name)));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    out.slotsHeader = read("FormZyqEdRoomSlots.h");
    out.joinsSource = read("FormZyqEdRoomJoins.cpp");
    out.testsSource = read("FormZyqEdTestCommands.cpp");
    return out;
}

} // namespace

TEST(RoomCommandTable, RowsBecomeForwardersJoinsAndTestCommands)
{
    TestDir dir;
    const Generated out = Generate(dir, QByteArray("# a comment\n\n") + kHeader +
                                            "ActionFormatA\tRFormatCommands\tDoA\t\t\t\n"
                                            "ActionFindB\tRFindCommands\tDoB\t\t\t\n"
                                            "ActionFindC\tRFindCommands\tDoC(-3)\t\t\t\n"
                                            "ActionFormatN\tRFormatCommands\tDoN\t\tMenuFormat\t&New Line\n"
                                            "ActionFormatT\tRFormatCommands\tProbe\ttest\tMenuFormat\t&T\n");
    ASSERT_EQ(out.exitCode, 0) << out.errors.toStdString();
    // One handler per room, each header once, and only the program rows as slots.
    EXPECT_EQ(out.slotsHeader.count("#include \"RFormatCommands.h\""), 1);
    EXPECT_TRUE(out.slotsHeader.contains("#include \"RFindCommands.h\""));
    EXPECT_TRUE(out.slotsHeader.contains("void on_ActionFormatA_triggered() { fFormatCommands->DoA(); }"));
    EXPECT_TRUE(out.slotsHeader.contains("void on_ActionFindB_triggered() { fFindCommands->DoB(); }"));
    EXPECT_TRUE(out.slotsHeader.contains("void on_ActionFindC_triggered() { fFindCommands->DoC(-3); }"));
    EXPECT_TRUE(out.slotsHeader.contains("std::unique_ptr<RFindCommands> fFindCommands;"));
    EXPECT_FALSE(out.slotsHeader.contains("ActionFormatT"));
    EXPECT_TRUE(out.joinsSource.contains("join(ActionFindB, &TFormZyqEd::on_ActionFindB_triggered);"));
    EXPECT_FALSE(out.joinsSource.contains("ActionFormatT"));
    // A row with its own menu is the whole command: a slot, and an action the program makes in that menu.
    EXPECT_TRUE(out.slotsHeader.contains("void on_ActionFormatN_triggered() { fFormatCommands->DoN(); }"));
    EXPECT_TRUE(out.joinsSource.contains(
        "join(AddTableAction(QStringLiteral(\"ActionFormatN\"), QStringLiteral(\"&New Line\"), MenuFormat),"));
    EXPECT_FALSE(out.testsSource.contains("ActionFormatN"));
    // The test row's action is made the same way, in the tests alone, and calls its function.
    EXPECT_TRUE(
        out.testsSource.contains("window.AddTableAction(QStringLiteral(\"ActionFormatT\"), QStringLiteral(\"&T\"),"));
    EXPECT_TRUE(out.testsSource.contains("window.MenuFormat);"));
    EXPECT_TRUE(out.testsSource.contains("window.FormatCommands()->Probe();"));
    EXPECT_FALSE(out.testsSource.contains("ActionFormatA"));
}

// Commands that differ by a number share one function; a checkable command's slot passes its check state on, after
// the number when the row gives both.
TEST(RoomCommandTable, AFunctionsArgumentReachesTheSlot)
{
    TestDir dir;
    const Generated out = Generate(dir, QByteArray(kHeader) + "ActionViewA\tRViewCommands\tSetWidth(16)\t\t\t\n"
                                                              "ActionViewB\tRViewCommands\tSetArea(-1)\t\t\t\n"
                                                              "ActionViewC\tRViewCommands\tSetShown(checked)\t\t\t\n"
                                                              "ActionViewD\tRViewCommands\tToggle(7,checked)\t\t\t\n");
    ASSERT_EQ(out.exitCode, 0) << out.errors.toStdString();
    EXPECT_TRUE(out.slotsHeader.contains("void on_ActionViewA_triggered() { fViewCommands->SetWidth(16); }"));
    EXPECT_TRUE(out.slotsHeader.contains("void on_ActionViewB_triggered() { fViewCommands->SetArea(-1); }"));
    EXPECT_TRUE(
        out.slotsHeader.contains("void on_ActionViewC_triggered(bool checked) { fViewCommands->SetShown(checked); }"));
    EXPECT_TRUE(
        out.slotsHeader.contains("void on_ActionViewD_triggered(bool checked) { fViewCommands->Toggle(7, checked); }"));
    EXPECT_TRUE(out.joinsSource.contains("join(ActionViewC, &TFormZyqEd::on_ActionViewC_triggered);"));
    EXPECT_TRUE(out.joinsSource.contains("join(ActionViewD, &TFormZyqEd::on_ActionViewD_triggered);"));
}

TEST(RoomCommandTable, AFaultyRowStopsTheBuildAtItsLine)
{
    const struct
    {
        const char* row;
        const char* message;
    } cases[] = {
        {"ActionFormatA\tRFormatCommands\tDoA\t\t\n", "5 columns, expected 6"},
        {"ActionFormatA\tRFormatCommands\tDoA\tchecked\t\t\n", "unknown flags 'checked'"},
        {"ActionFormatA\tRFormatCommands\tDoA\t\tMenuFormat\t\n", "a row names both its menu and text, or neither"},
        {"ActionFormatA\tRFormatCommands\tDoA\t\t\t&A\n", "a row names both its menu and text, or neither"},
        {"ActionFormatA\tRFormatCommands\tDoA\t\tMenu Format\t&A\n", "a row names both its menu and text, or neither"},
        {"ActionFormatA\tRFormatCommands\tProbe\ttest\t\t&A\n", "a test row names its menu and text"},
        {"ActionFormatA\tFormatCommands\tDoA\t\t\t\n", "is not a room class"},
        {"ActionFormatA\tRFormatCommands\tDo A\t\t\t\n", "'Do A' is not a name"},
        {"ActionFormatA\tRFormatCommands\tDoA(1)()\t\t\t\n", "'DoA(1)()' is not a name"},
        {"ActionFormatA\tRFormatCommands\tDoA(1\t\t\t\n", "'DoA(1' is not a name"},
        {"ActionFormatA\tRFormatCommands\tDoA\t\t\t&A;B\n", "no ';'"},
        {"ActionFormatZ\tRFormatCommands\tDoZ\t\t\t\n", "ActionFormatZ repeated"},
        {"ActionFormatA\tRFormatCommands\tDoA(x)\t\t\t\n", "argument 'x' is neither a whole number nor checked"},
        {"ActionFormatA\tRFormatCommands\tDoA(1.5)\t\t\t\n", "argument '1.5' is neither"},
        {"ActionFormatA\tRFormatCommands\tDoA()\t\t\t\n", "argument '' is neither"},
        {"ActionFormatA\tRFormatCommands\tDoA(checked,1)\t\t\t\n", "argument 'checked,1' is neither"},
        {"ActionFormatA\tRFormatCommands\tDoA(1,2)\t\t\t\n", "argument '1,2' is neither"},
        {"ActionFormatA\tRFormatCommands\tDoA(1,)\t\t\t\n", "argument '1,' is neither"},
        {"ActionFormatA\tRFormatCommands\tDo A(1)\t\t\t\n", "'Do A' is not a name"},
        {"ActionFormatA\tRFormatCommands\tProbe(1)\ttest\tMenuFormat\t&A\n", "a test row's function takes no argument"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        TestDir dir;
        // A good row first, so that the faulty one is the table's third line.
        const Generated out =
            Generate(dir, QByteArray(kHeader) + "ActionFormatZ\tRFormatCommands\tDoZ\t\t\t\n" + c.row);
        EXPECT_NE(out.exitCode, 0);
        EXPECT_TRUE(out.errors.contains(QStringLiteral("commands.tsv:3:"))) << out.errors.toStdString();
        EXPECT_TRUE(out.errors.contains(QLatin1String(c.message))) << out.errors.toStdString();
        EXPECT_TRUE(out.slotsHeader.isEmpty() && out.joinsSource.isEmpty()) << "a faulty table writes nothing";
    }
}

// With the catalogue, an action comes from exactly one of the two tables: a command in neither would not build, one
// in both would be made twice.
TEST(RoomCommandTable, AnActionComesFromTheCatalogueOrItsOwnRowNeverBoth)
{
    const QByteArray catalogue = "# actions\naction\tActionFormatA\tFormZyqEd\t&A\t\t\t\t\t\t\t\n"
                                 "item\tActionFormatA\tMenuFormat\t\t\t\t\t\t\t\t\n";
    const struct
    {
        const char* row;
        const char* message; // empty: the table builds
    } cases[] = {
        {"ActionFormatA\tRFormatCommands\tDoA\t\t\t\n", ""},
        {"ActionFormatN\tRFormatCommands\tDoN\t\tMenuFormat\t&N\n", ""},
        {"ActionFormatA\tRFormatCommands\tDoA\t\tMenuFormat\t&A\n",
         "ActionFormatA has a catalogue row: its menu and text come from there"},
        {"ActionFormatN\tRFormatCommands\tDoN\t\t\t\n", "ActionFormatN has no catalogue row: name its menu and text"},
        {"ActionFormatA\tRFormatCommands\tProbe\ttest\tMenuFormat\t&A\n",
         "ActionFormatA has a catalogue row: a test row makes its own action"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        TestDir dir;
        const Generated out = Generate(dir, QByteArray(kHeader) + c.row, catalogue);
        if (*c.message) {
            EXPECT_NE(out.exitCode, 0);
            EXPECT_TRUE(out.errors.contains(QLatin1String(c.message))) << out.errors.toStdString();
        } else {
            EXPECT_EQ(out.exitCode, 0) << out.errors.toStdString();
        }
    }
}

using RoomCommands = MainWindowFixture;

TEST_F(RoomCommands, ATestOnlyRowReachesItsMenuAndItsRoomsFunction)
{
    Build();
    ASSERT_TRUE(fWindow->FormatCommands());
    EXPECT_FALSE(fWindow->findChild<QAction*>(QStringLiteral("ActionFormatProbe")))
        << "the program's window never has it";
    InstallTestCommands(*fWindow);
    QAction* probe = nullptr;
    for (QAction* action : fWindow->MenuFormat->actions()) {
        if (action->objectName() == QLatin1String("ActionFormatProbe"))
            probe = action;
    }
    ASSERT_TRUE(probe) << "not in the Format menu";
    EXPECT_EQ(probe->text(), QLatin1String("&Probe"));
    EXPECT_EQ(probe->parent(), fWindow) << "the window's own actions are the ones keys and command lists reach";
    EXPECT_TRUE(probe->isEnabled());
    const int before = fWindow->FormatCommands()->ProbeCalls();
    probe->trigger();
    EXPECT_EQ(fWindow->FormatCommands()->ProbeCalls(), before + 1);
}
