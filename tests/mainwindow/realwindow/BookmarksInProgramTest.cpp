// The program under a virtual X server: a bookmark toggled and one added through the dialog, stepping to it, the
// bookmark file written at exit and read back at the next start, and the Bookmarks panel shown from the View menu.

#include "ProgramUnderX.h"
#include "RBookmark.h"
#include "RCompile.h"
#include "RConfig.h"
#include "RVariable.h"

#include <QDirIterator>
#include <QImage>

namespace {

using namespace realwindow;

class BookmarksInProgram : public ProgramUnderX
{
protected:
    QString Start(const QString& display, const QString& name)
    {
        fOut.clear();
        StartProgram(display, {QStringLiteral("-debug"), name});
        if (!WaitForOutput("Finished Startup", kStartMs)) {
            ADD_FAILURE() << fOut.toStdString() << fProgram.readAllStandardError().toStdString();
            return {};
        }
        const QString title = QStringLiteral("Zyq Editor - ") + Work(name);
        if (!WaitFor([&] { return FindWindow(display, title); }, kStartMs)) {
            ADD_FAILURE() << "no window titled " << title.toStdString();
            return {};
        }
        Focus(display);
        return title;
    }

    // No window manager: the main window takes the keyboard only when told.
    void Focus(const QString& display)
    {
        Tool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), fWindowId}, display);
    }

    QImage Shot(const QString& display, const QString& name)
    {
        const QString path = GrabDir() + QLatin1Char('/') + name;
        QFile::remove(path);
        Tool(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), path}, display);
        return QImage(path).convertToFormat(QImage::Format_RGB32);
    }

    QString WindowName(const QString& display, const QString& id)
    {
        return Tool(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), id}, display);
    }

    // The bookmark file the program wrote into the sandbox, or empty.
    QString BookmarkFile() const
    {
        QDirIterator it(fSandbox.path(), {QStringLiteral("Bookmark*.zbk")}, QDir::Files, QDirIterator::Subdirectories);
        return it.hasNext() ? it.next() : QString();
    }

    void Exit(const QString& display)
    {
        Focus(display);
        Keys(display, {QStringLiteral("alt+f"), QStringLiteral("x")});
        ASSERT_TRUE(fProgram.waitForFinished(kStartMs)) << "the program did not exit from File > Exit";
    }
};

// Rows of the two images that differ in more than a quarter of their width.
int WideDifferences(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return 0;
    int rows = 0;
    for (int y = 0; y < a.height(); ++y) {
        int differ = 0;
        for (int x = 0; x < a.width(); ++x)
            differ += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
        rows += differ > a.width() / 4 ? 1 : 0;
    }
    return rows;
}

TEST_F(BookmarksInProgram, AddedBookmarksComeBackAfterARestart)
{
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    const QString data = Work(QStringLiteral("s.bin"));
    {
        QFile file(data);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Counting(256));
    }
    const QString display = StartServer();
    ASSERT_FALSE(display.isEmpty()) << "Xvfb did not report its display";
    ASSERT_FALSE(Start(display, QStringLiteral("s.bin")).isEmpty());

    const QImage plain = Shot(display, QStringLiteral("bookmarks-plain.png"));
    Keys(display, {QStringLiteral("ctrl+F2")});
    QThread::msleep(500);
    const QImage toggled = Shot(display, QStringLiteral("bookmarks-toggled.png"));
    EXPECT_NE(plain, toggled) << "the toggled bookmark is not painted";

    // Two rows down, to the row's end: 16 bytes at 0x20; Ctrl+B names them.
    Keys(display, {QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("shift+End")});
    const QString add = NewWindowAfter(display, {QStringLiteral("ctrl+b")});
    ASSERT_FALSE(add.isEmpty()) << "no dialog came";
    EXPECT_EQ(WindowName(display, add), QStringLiteral("Add Bookmark"));
    Tool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), add}, display);
    Keys(display, {QStringLiteral("h"), QStringLiteral("d"), QStringLiteral("r"), QStringLiteral("Return")});
    EXPECT_TRUE(WaitFor([&] { return !VisibleWindows(display).contains(add); }, kStepMs));
    Focus(display);
    const QString edit = NewWindowAfter(display, {QStringLiteral("ctrl+b")});
    ASSERT_FALSE(edit.isEmpty()) << "no dialog came";
    EXPECT_EQ(WindowName(display, edit), QStringLiteral("Edit Bookmark"));
    Tool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), edit}, display);
    Keys(display, {QStringLiteral("Escape")});
    EXPECT_TRUE(WaitFor([&] { return !VisibleWindows(display).contains(edit); }, kStepMs));
    Focus(display);
    Keys(display, {QStringLiteral("ctrl+Home"), QStringLiteral("F2")});
    QThread::msleep(500);
    Shot(display, QStringLiteral("bookmarks-next.png"));

    ASSERT_NO_FATAL_FAILURE(Exit(display));
    const QString file = BookmarkFile();
    ASSERT_FALSE(file.isEmpty()) << "no bookmark file was written";
    const QByteArray bytes = ReadFile(file);
    ASSERT_GE(bytes.size(), 12);
    EXPECT_EQ(bytes.left(4), QByteArray("%ZBK"));
    EXPECT_EQ(bytes[4], 6);
    {
        RConfig config;
        config.fBookmarkFilename = file;
        int version = 0;
        ASSERT_TRUE(config.ReadBookmarks(version));
        ASSERT_EQ(config.GetNumBookmarks(), 1);
        RBookmark* set = config.FindBookmark(data);
        ASSERT_TRUE(set) << "the set is named with the file's path";
        RCompile* marks = config.ReadBookmark(set);
        ASSERT_TRUE(marks);
        ASSERT_EQ(marks->GetNumVariables(), 2);
        EXPECT_EQ(marks->GetVariable(0)->start, 0);
        EXPECT_EQ(marks->GetVariable(0)->size, 1);
        EXPECT_EQ(marks->GetVariableTypeName(marks->GetVariable(0)), QStringLiteral("char"));
        EXPECT_EQ(marks->GetVariable(1)->name, "hdr");
        EXPECT_EQ(marks->GetVariable(1)->start, 0x20);
        EXPECT_EQ(marks->GetVariable(1)->size, 16);
        EXPECT_EQ(marks->GetVariable(1)->count, 16);
    }

    // Back after a restart: the bookmarks are painted again, against the picture taken before there were any.
    ASSERT_FALSE(Start(display, QStringLiteral("s.bin")).isEmpty());
    QThread::msleep(500);
    const QImage restarted = Shot(display, QStringLiteral("bookmarks-restarted.png"));
    EXPECT_GE(WideDifferences(plain, restarted), 10) << "the stored bookmarks are not painted";
    // View > Inspector Windows > Bookmarks; its picture is kept.
    Keys(display, {QStringLiteral("alt+v"), QStringLiteral("i"), QStringLiteral("b")});
    QThread::msleep(800);
    Shot(display, QStringLiteral("bookmarks-panel.png"));
    Keys(display, {QStringLiteral("Escape"), QStringLiteral("Escape"), QStringLiteral("Escape")});
    ASSERT_NO_FATAL_FAILURE(Exit(display));
}

} // namespace
