#include "MessagesTestSupport.h"
#include "RWorkspace.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QRect>
#include <gtest/gtest.h>

namespace {

QString F(const char* text)
{
    return QString::fromUtf8(text);
}

// The bytes the writer gives for a file line, as the format prints them.
QByteArray FileLine(bool selected, bool active, const char* numbers, const char* extra, const char* name)
{
    return QByteArray("   <file selected=\"") + (selected ? "true" : "false") + "\" active=\"" +
           (active ? "true" : "false") + "\" " + numbers + extra + ">\n    \"" + name + "\"\n   </file>\n";
}

constexpr const char* kPlainNumbers = "readonly=\"false\" scrollX=\"0\" scrollY=\"0\" cursorPos=\"0\" selStart=\"0\" "
                                      "selSize=\"0\" selColumnStart=\"-1\" selColumnSize=\"-1\"";

void AddPlain(RWorkspace& workspace, int active, const QString& name, int stack, int group)
{
    workspace.AddFile(active, name, stack, group, 0, 0, 0, 0, 0, 0, -1.0, -1.0, 0, {}, {}, {}, {}, {});
}

class WorkspaceFileTest : public ::testing::Test
{
protected:
    QString Name(const char* name) const { return fDir.Path(F(name)); }

    // Writes the workspace to name and reads it back into fRead: ReadXML's result.
    int RoundTrip(RWorkspace& workspace, const char* name = "w.zwk")
    {
        workspace.SetWorkspaceFilename(Name(name));
        EXPECT_EQ(workspace.WriteXML(), 0);
        fRead.SetWorkspaceFilename(Name(name));
        return fRead.ReadXML(0);
    }

    TestDir fDir;
    RWorkspace fRead;
};

} // namespace

TEST_F(WorkspaceFileTest, MainGroupOfTwoAndAFloatingGroupOfOneGiveTheExactLines)
{
    RWorkspace workspace;
    workspace.AddTabStack(true, QRect(), true);
    workspace.AddTabGroup(0, 611);
    workspace.AddTabStack(false, QRect(QPoint(30, 40), QPoint(529, 339)), true);
    workspace.AddTabGroup(1, 298);
    workspace.AddFile(0, F("/d/a.bin"), 0, 0, 1, 16, 2, 0x40, 0x40, 4, -1.0, -1.0, 0x100, F("/s/x.1sc"), {}, {}, {},
                      {});
    workspace.AddFile(1, F("/d/b b.txt"), 0, 0, 0, 0, 0, 7, 3, 9, 1.5, 2.25, 0, {}, F("/t/y.bt"), {}, F("Plain"),
                      F("3,4"));
    AddPlain(workspace, 1, F("/d/c.bin"), 1, 0);
    workspace.SetSelectedFile(1);

    const QByteArray expected =
        QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<_zyqeditor_workspace version=\"1.0\">\n") +
        " <window layoutHorizontal=\"true\">\n  <tabgroup size=\"611\">\n" +
        FileLine(false, false,
                 "readonly=\"true\" scrollX=\"16\" scrollY=\"2\" cursorPos=\"64\" selStart=\"64\" selSize=\"4\" "
                 "selColumnStart=\"-1\" selColumnSize=\"-1\"",
                 " startingAddress=\"256\" script=\"/s/x.1sc\"", "/d/a.bin") +
        FileLine(true, true,
                 "readonly=\"false\" scrollX=\"0\" scrollY=\"0\" cursorPos=\"7\" selStart=\"3\" selSize=\"9\" "
                 "selColumnStart=\"1.5\" selColumnSize=\"2.25\"",
                 " template=\"/t/y.bt\" syntax=\"Plain\" highlights=\"3,4\"", "/d/b b.txt") +
        "  </tabgroup>\n </window>\n" +
        " <window layoutHorizontal=\"false\" x=\"30\" y=\"40\" width=\"500\" height=\"300\" visible=\"true\">\n" +
        "  <tabgroup size=\"298\">\n" + FileLine(false, true, kPlainNumbers, "", "/d/c.bin") +
        "  </tabgroup>\n </window>\n</_zyqeditor_workspace>\n";

    ASSERT_EQ(RoundTrip(workspace), 0);
    EXPECT_EQ(ReadAll(Name("w.zwk")), expected);
    EXPECT_FALSE(QFile::exists(Name("w.zwk.tmp")));

    EXPECT_EQ(fRead.GetSelectedFile(), 1);
    ASSERT_EQ(fRead.GetNumFiles(), 3);
    ASSERT_EQ(fRead.GetNumStacks(), 2);
    const RWorkspaceStackEntry floating = fRead.GetStack(1);
    EXPECT_EQ(QRect(floating.x, floating.y, floating.width, floating.height), QRect(30, 40, 500, 300));
    EXPECT_TRUE(floating.visible);
    EXPECT_TRUE(fRead.GetStack(0).horizontal);
    EXPECT_EQ(fRead.GetStack(0).groupSizes, QList<int>{611});
    const RWorkspaceFile& a = *fRead.GetFile(0);
    EXPECT_EQ(a.readOnly, 1);
    EXPECT_EQ(a.cursor, 0x40);
    EXPECT_EQ(a.selectionSize, 4);
    EXPECT_EQ(a.columnSize, -1.0);
    EXPECT_EQ(a.startAddress, 0x100);
    EXPECT_EQ(a.script, F("/s/x.1sc"));
    const RWorkspaceFile& b = *fRead.GetFile(1);
    EXPECT_EQ(b.fileName, F("/d/b b.txt"));
    EXPECT_TRUE(b.active);
    EXPECT_EQ(b.columnStart, 1.5);
    EXPECT_EQ(b.columnSize, 2.25);
    EXPECT_EQ(b.startAddress, 0);
    EXPECT_EQ(b.syntax, F("Plain"));
    EXPECT_EQ(b.highlights, F("3,4"));
    EXPECT_EQ(fRead.GetFileTabStack(2), 1);
    EXPECT_EQ(fRead.GetFileTabGroup(2), 0);
}

TEST_F(WorkspaceFileTest, NamesAndValuesWithMarkupCharactersSurvive)
{
    const QStringList names{F("/d/a<b>.bin"), F("/d/x&y.bin"), F("/d/&lt;lit&amp;.bin"), F("/d/q\"uote\".bin"),
                            F("  /d/ spaced .bin ")};
    RWorkspace workspace;
    workspace.AddTabStack(true, QRect(), true);
    workspace.AddTabGroup(0, 100);
    for (const QString& name : names)
        workspace.AddFile(0, name, 0, 0, 0, 0, 0, 0, 0, 0, -1.0, -1.0, 0, F("/s/a\"b>.1sc"), F("/t/<t>.bt"),
                          F("/d/x&y.bin"), F("C \"q\""), {});
    ASSERT_EQ(RoundTrip(workspace), 0);
    ASSERT_EQ(fRead.GetNumFiles(), names.size());
    for (int i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(i);
        // Blank space around the quoted name is ignored, inside the quotes it stays.
        EXPECT_EQ(fRead.GetFileName(i), names[i]);
        EXPECT_EQ(fRead.GetFile(i)->script, F("/s/a\"b>.1sc"));
        EXPECT_EQ(fRead.GetFile(i)->templateName, F("/t/<t>.bt"));
        EXPECT_EQ(fRead.GetFile(i)->target, F("/d/x&y.bin"));
        EXPECT_EQ(fRead.GetFile(i)->syntax, F("C \"q\""));
    }
}

TEST_F(WorkspaceFileTest, ReadingHandWrittenFiles)
{
    struct
    {
        const char* label;
        const char* body; // inside the root
        int files;
        const char* firstName;
        Rint64 firstScroll;
        int selected;
    } const cases[] = {
        {"BlankSpaceAroundTheQuotedName",
         "<window><tabgroup size=\"1\"><file scrollX=\"5\">\n\t  \"/d/n a\"  \n</file></tabgroup></window>", 1,
         "/d/n a", 5, -1},
        {"NumbersOutOfRangeReadAsZero",
         "<window x=\"99999999999\"><tabgroup size=\"99999999999\"><file scrollX=\"99999999999999999999\">\"/d/a\""
         "</file></tabgroup></window>",
         1, "/d/a", 0, -1},
        {"FileOutsideAGroupIsDropped",
         "<file>\"/d/lost\"</file><window><file>\"/d/lost2\"</file><tabgroup size=\"1\"><file selected=\"true\">"
         "\"/d/kept\"</file></tabgroup></window>",
         1, "/d/kept", 0, 0},
        {"SelectedMarksTheEntry",
         "<window><tabgroup><file>\"/d/a\"</file><file selected=\"true\">\"/d/b\"</file><file selected=\"True\">"
         "\"/d/c\"</file></tabgroup></window>",
         3, "/d/a", 0, 1},
        {"EmptyTextAddsNothing", "<window><tabgroup><file></file></tabgroup></window>", 0, "", 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const QString name = fDir.Write(F("h.zwk"), QByteArray("<?xml version=\"1.0\"?>\n<_zyqeditor_workspace>") +
                                                        c.body + "</_zyqeditor_workspace>\n");
        RWorkspace workspace;
        workspace.SetWorkspaceFilename(name);
        ASSERT_EQ(workspace.ReadXML(0), 0);
        ASSERT_EQ(workspace.GetNumFiles(), c.files);
        EXPECT_EQ(workspace.GetSelectedFile(), c.selected);
        if (c.files > 0) {
            EXPECT_EQ(workspace.GetFileName(0), F(c.firstName));
            EXPECT_EQ(workspace.GetFileScrollX(0), c.firstScroll);
            // Column values missing from the line read as 0.
            EXPECT_EQ(workspace.GetFile(0)->columnSize, 0.0);
        }
    }
    RWorkspace ranges;
    ranges.SetWorkspaceFilename(fDir.Write(F("r.zwk"), "<_zyqeditor_workspace><window x=\"99999999999\" y=\"-5\">"
                                                       "</window></_zyqeditor_workspace>"));
    ASSERT_EQ(ranges.ReadXML(0), 0);
    EXPECT_EQ(ranges.GetStack(0).x, 0);
    EXPECT_EQ(ranges.GetStack(0).y, -5);
}

TEST_F(WorkspaceFileTest, ReadResultsAndTheirMessages)
{
    FakeMainWindow window;
    R_SetMainWindowLink(&window);
    struct
    {
        const char* label;
        const char* file; // null: missing
        int showDialogs;
        int result;
        const char* message; // %1 the file name
    } const cases[] = {
        {"Complete", "<_zyqeditor_workspace></_zyqeditor_workspace>", 1, 0, nullptr},
        {"MissingRootEnd", "<_zyqeditor_workspace><window>", 1, 203, nullptr},
        {"MissingFileWithDialogs", nullptr, 1, -1, "Warning: Could not open workspace file %1"},
        {"MissingFileInStatusBar", nullptr, 0, -1, "Could not open workspace file %1"},
        {"NoRootWithDialogs", "<project></project>", 1, -1, "Warning: File '%1' does not contain a valid workspace."},
        {"NoRootInStatusBar", "", 0, -1, "File '%1' does not contain a valid workspace."},
        {"RootDeeperThanTheTop", "<a><_zyqeditor_workspace></_zyqeditor_workspace></a>", 0, -1,
         "File '%1' does not contain a valid workspace."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        window.calls.clear();
        const QString name = c.file ? fDir.Write(F("m.zwk"), c.file) : Name("missing.zwk");
        RWorkspace workspace;
        workspace.SetWorkspaceFilename(name);
        BoxCloser closer;
        EXPECT_EQ(workspace.ReadXML(c.showDialogs), c.result);
        QStringList boxes, warnings;
        for (const SeenBox& box : closer.seen)
            boxes << box.text;
        for (const FakeMainWindow::Call& call : window.calls)
            if (call.what == QLatin1String("warning"))
                warnings << call.text;
        const QStringList expected = c.message ? QStringList{F(c.message).arg(name)} : QStringList{};
        EXPECT_EQ(c.showDialogs ? boxes : warnings, expected);
        EXPECT_EQ(c.showDialogs ? warnings : boxes, QStringList{});
    }
    R_SetMainWindowLink(nullptr);
}

TEST_F(WorkspaceFileTest, AFailedWriteLeavesTheOldFile)
{
    const QString name = fDir.Write(F("old.zwk"), "old contents");
    // A folder in the place of the file written beside the target: no write gets through, not even as root.
    ASSERT_TRUE(QDir().mkdir(name + F(".tmp")));
    RWorkspace workspace;
    workspace.AddTabStack(true, QRect(), true);
    workspace.SetWorkspaceFilename(name);
    EXPECT_EQ(workspace.WriteXML(), -1);
    EXPECT_EQ(ReadAll(name), QByteArray("old contents"));
}

TEST_F(WorkspaceFileTest, OutOfOrderEntryEndsTheFiles)
{
    RWorkspace workspace;
    workspace.AddTabStack(true, QRect(), true);
    workspace.AddTabGroup(0, 1);
    workspace.AddTabGroup(0, 1);
    AddPlain(workspace, 0, F("/d/g1"), 0, 1);
    AddPlain(workspace, 0, F("/d/g0"), 0, 0);
    AddPlain(workspace, 0, F("/d/g1b"), 0, 1);
    ASSERT_EQ(RoundTrip(workspace), 0);
    ASSERT_EQ(fRead.GetNumFiles(), 1);
    EXPECT_EQ(fRead.GetFileName(0), F("/d/g1"));
}

TEST_F(WorkspaceFileTest, DeepNestingAndLongTextRead)
{
    QByteArray deep = "<_zyqeditor_workspace>";
    for (int i = 0; i < 100000; ++i)
        deep += "<window>";
    RWorkspace nested;
    nested.SetWorkspaceFilename(fDir.Write(F("deep.zwk"), deep));
    EXPECT_EQ(nested.ReadXML(0), 203);
    EXPECT_EQ(nested.GetNumStacks(), 100000);

    RWorkspace text;
    text.SetWorkspaceFilename(fDir.Write(F("text.zwk"), "<_zyqeditor_workspace><window><tabgroup><file>\"" +
                                                            QByteArray(10 * 1024 * 1024, 'n') +
                                                            "\"</file></tabgroup></window></_zyqeditor_workspace>"));
    ASSERT_EQ(text.ReadXML(0), 0);
    ASSERT_EQ(text.GetNumFiles(), 1);
    EXPECT_EQ(text.GetFileName(0).size(), 10 * 1024 * 1024);
}
