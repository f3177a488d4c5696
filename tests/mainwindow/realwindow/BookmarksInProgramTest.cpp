// The program under a virtual X server: a bookmark toggled and one added through the dialog, stepping to it, the
// bookmark file written at exit and read back at the next start, and the Bookmarks panel shown from the View menu:
// its rows, exported to CSV, one removed and imported again, all cleared, and the Find menu's bookmark entries with
// and without a document.
//
// The panel's rows and the menu's entries are probed at rectangles of the program's twin (ProgramTwin.h): the same
// main window built in this process, on a screen of the program's size.

#include "FormBookmarks.h"
#include "GrabProbe.h"
#include "PanelsProgramFixture.h"
#include "RBookmark.h"
#include "RCompile.h"
#include "RConfig.h"
#include "RTemplateView.h"
#include "RVariable.h"
#include "TwinCaughtUp.h"

#include <QDirIterator>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QMenu>
#include <QTest>
#include <algorithm>
#include <functional>

namespace {

using namespace realwindow;
using GrabProbe::Contrast;

class BookmarksInProgram : public PanelsProgramFixture
{
protected:
    QString Start(const QString& display, const QString& name)
    {
        fOut.clear();
        return PanelsProgramFixture::Start(display, {name}, name);
    }

    // The bookmark file the program wrote into the sandbox, or empty.
    QString BookmarkFile() const
    {
        QDirIterator it(fSandbox.path(), {QStringLiteral("Bookmark*.zbk")}, QDir::Files, QDirIterator::Subdirectories);
        return it.hasNext() ? it.next() : QString();
    }

    // Closes the documents first, so that the next start opens its file from the command line rather than with
    // the layout this one leaves.
    void Exit(const QString& display)
    {
        Focus(display);
        Keys(display, {QStringLiteral("ctrl+alt+w"), QStringLiteral("alt+f"), QStringLiteral("x")});
        ASSERT_TRUE(fProgram.waitForFinished(kStartMs)) << "the program did not exit from File > Exit";
    }

    // The program takes its input in turn: the keys after the press reach the grid it gave the keyboard.
    void Click(const QString& display, const QPoint& point)
    {
        ASSERT_EQ(Tool(QStringLiteral("xdotool"),
                       {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(point.x()),
                        QString::number(point.y()), QStringLiteral("click"), QStringLiteral("1")},
                       display),
                  QString());
    }

    // Waits for the window to go, then gives the main window the keyboard again.
    void Closed(const QString& display, const QString& window)
    {
        EXPECT_TRUE(WaitFor([&] { return !VisibleWindows(display).contains(window); }, kStepMs));
        Focus(display);
        EXPECT_TRUE(WaitForKeyboard(display, fWindowId)) << "the main window did not get the keyboard back";
    }

    // A press at the point of the panel's grid gives it the keyboard; Shift+F10 then opens its context menu.
    void OpenPanelMenu(const QString& display, const QPoint& point)
    {
        QString menu;
        // A press just after a dialog closed may reach the window before it takes presses again: one more try.
        for (int attempt = 0; attempt < 2 && menu.isEmpty(); ++attempt) {
            Focus(display);
            Click(display, point);
            menu = NewWindowAfter(display, {QStringLiteral("shift+F10")});
        }
        QString windows;
        if (menu.isEmpty()) {
            Shot(display, QStringLiteral("bookmarks-no-menu.png"));
            for (const QString& id : VisibleWindows(display))
                windows += id + QLatin1Char('=') + WindowName(display, id) + QLatin1Char(' ');
        }
        ASSERT_FALSE(menu.isEmpty()) << "the panel's context menu did not open; windows: " << windows.toStdString();
    }

    // Answers the file dialog that the keys bring with the path.
    void AnswerFileDialog(const QString& display, const QStringList& keys, const QString& path)
    {
        const QString dialog = NewWindowAfter(display, keys);
        ASSERT_FALSE(dialog.isEmpty()) << "no file dialog came";
        Tool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), dialog}, display);
        ASSERT_TRUE(WaitForKeyboard(display, dialog)) << "the file dialog never had the keyboard";
        EnterPath(display, dialog, path);
        Closed(display, dialog);
    }

    // Export CS&V of the panel's context menu to the path.
    void ExportPanel(const QString& display, const QPoint& point, const QString& path)
    {
        ASSERT_NO_FATAL_FAILURE(OpenPanelMenu(display, point));
        AnswerFileDialog(display, {QStringLiteral("v")}, path);
    }

    // The twin with the Bookmarks panel shown, on a document of its own.
    void StartTwin()
    {
        const QString folder = fSandbox.filePath(QStringLiteral("twin"));
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile file(folder + QStringLiteral("/s.bin"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Counting(256));
        file.close();
        fTwin.Start(folder, {QStringLiteral("s.bin")});
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        fTwin.Window()->on_ActionViewBookmarks_triggered(true);
        ASSERT_TRUE(ProgramTwin::WaitFor([] { return FormBookmarks && FormBookmarks->isVisible(); }))
            << "the twin's Bookmarks panel did not show";
        ASSERT_TRUE(TwinCaughtUp());
        QCoreApplication::sendPostedEvents();
    }

    RTemplateView* TwinGrid() const { return FormBookmarks->GridBookmarks; }

    // The Name cell of a row of the panel's grid (rows all have the default height), inset; the narrow panel shows
    // the first columns only.
    QRect NameCell(int row) const
    {
        const QHeaderView* header = TwinGrid()->horizontalHeader();
        const int height = TwinGrid()->verticalHeader()->defaultSectionSize();
        const QRect local(header->sectionViewportPosition(0), row * height, header->sectionSize(0), height);
        return fTwin.OnScreen(TwinGrid()->viewport(), local).adjusted(2, 2, -2, -2);
    }

    // A point of the grid a few rows below its last one, where a press sets no current row (the twin's panel may
    // be taller than the program's: its rows are where the program's are, its bottom is not).
    QPoint BelowRows() const { return NameCell(5).center(); }
};

// The lines of a CSV file the program wrote; empty when there is none.
QList<QByteArray> CsvLines(const QString& path)
{
    QList<QByteArray> lines;
    for (const QByteArray& line : ReadFile(path).split('\n'))
        if (!line.trimmed().isEmpty())
            lines << line.trimmed();
    return lines;
}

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
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "the twin needs an X server (run through ctest, which starts one)";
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
    const QImage toggled =
        ShotWhen(display, QStringLiteral("bookmarks-toggled.png"), [&](const QImage& shot) { return shot != plain; });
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
    const QImage restarted = ShotWhen(display, QStringLiteral("bookmarks-restarted.png"),
                                      [&](const QImage& shot) { return WideDifferences(plain, shot) >= 10; });
    EXPECT_GE(WideDifferences(plain, restarted), 10) << "the stored bookmarks are not painted";
    // View > Inspector Windows > Bookmarks lists both, at the rows of the twin's panel.
    ASSERT_NO_FATAL_FAILURE(StartTwin());
    ASSERT_TRUE(fTwin.Place(fWindowId, display)) << "the twin's window is not the program's size";
    const auto rowsWithText = [&](const QImage& shot) {
        int rows = 0;
        while (rows < 4 && Contrast(shot, NameCell(rows)) > 150)
            ++rows;
        return rows;
    };
    const auto panelRows = [&](const QString& name, int expected) {
        return rowsWithText(
            ShotWhen(display, name, [&](const QImage& shot) { return rowsWithText(shot) == expected; }));
    };
    Focus(display);
    Keys(display, {QStringLiteral("alt+v"), QStringLiteral("i"), QStringLiteral("b")});
    EXPECT_EQ(panelRows(QStringLiteral("bookmarks-panel.png"), 2), 2);

    // Export CS&V from the panel's context menu: the header and one line per bookmark.
    const QString exported = Work(QStringLiteral("b.csv"));
    ASSERT_NO_FATAL_FAILURE(ExportPanel(display, BelowRows(), exported));
    // The file is written once the dialog has closed, a moment after the keys: its lines are awaited.
    QList<QByteArray> lines;
    WaitFor(
        [&] {
            lines = CsvLines(exported);
            return lines.size() >= 3;
        },
        kStepMs);
    ASSERT_EQ(lines.size(), 3) << ReadFile(exported).toStdString();
    EXPECT_EQ(lines[0], QByteArray("Name,Value,Start,Size,Type,Color"));
    EXPECT_TRUE(lines[1].contains(",char,")) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith("hdr[16],")) << lines[2].toStdString();

    // Remove Bookmark on hdr's row leaves one row; Import of b.csv brings it back.
    ASSERT_NO_FATAL_FAILURE(OpenPanelMenu(display, NameCell(1).center()));
    Keys(display, {QStringLiteral("r")});
    EXPECT_EQ(panelRows(QStringLiteral("bookmarks-removed.png"), 1), 1);
    ASSERT_NO_FATAL_FAILURE(OpenPanelMenu(display, BelowRows()));
    AnswerFileDialog(display, {QStringLiteral("i")}, exported);
    EXPECT_EQ(panelRows(QStringLiteral("bookmarks-imported.png"), 2), 2);

    // Find > Clear All Bookmarks (Ctrl+Shift+F2) asks first; C&lear empties the panel.
    Focus(display);
    const QString question = NewWindowAfter(display, {QStringLiteral("ctrl+shift+F2")});
    ASSERT_FALSE(question.isEmpty()) << "Clear All asked nothing";
    Tool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), question}, display);
    Keys(display, {QStringLiteral("alt+l")});
    Closed(display, question);
    EXPECT_EQ(panelRows(QStringLiteral("bookmarks-cleared.png"), 0), 0);

    // The Find menu's five bookmark entries: drawn enabled with a document, in the disabled ink without one.
    TFormZyqEd* twin = fTwin.Window();
    const auto entryInks = [&](const QString& name) {
        Focus(display);
        const QString popup = OpenMenu(display, QStringLiteral("alt+d"));
        std::vector<int> inks;
        if (popup.isEmpty())
            return inks;
        const QPoint origin = ProgramTwin::WindowOrigin(popup, display);
        twin->MenuFind->popup(QPoint(0, 0));
        if (!QTest::qWaitForWindowExposed(twin->MenuFind, kStepMs))
            return inks;
        std::vector<QRect> words;
        for (QAction* action :
             {twin->ActionSearchAddBookmark, twin->ActionSearchToggleBookmark, twin->ActionSearchNextBookmark,
              twin->ActionSearchPreviousBookmark, twin->ActionSearchClearAllBookmarks}) {
            const QRect entry = twin->MenuFind->actionGeometry(action).translated(origin);
            // The entry's words, past its icon and short of its key.
            words.push_back(entry.adjusted(entry.height() + 8, 0, -entry.width() / 2, 0));
        }
        twin->MenuFind->hide();
        // Drawn at all, in either ink: the judging is the caller's.
        const QImage shot = ShotWhen(display, name, [&](const QImage& image) {
            return std::all_of(words.begin(), words.end(), [&](const QRect& r) { return Contrast(image, r) > 60; });
        });
        Keys(display, {QStringLiteral("Escape")});
        for (const QRect& r : words)
            inks.push_back(Contrast(shot, r));
        return inks;
    };
    const std::vector<int> enabled = entryInks(QStringLiteral("bookmarks-find-menu.png"));
    Keys(display, {QStringLiteral("ctrl+w")});
    ASSERT_TRUE(WaitFor([&] { return Title(display) == QStringLiteral("Zyq Editor"); }, kStepMs))
        << Title(display).toStdString();
    const std::vector<int> disabled = entryInks(QStringLiteral("bookmarks-find-menu-no-document.png"));
    ASSERT_EQ(enabled.size(), 5u);
    ASSERT_EQ(disabled.size(), 5u);
    for (size_t i = 0; i < enabled.size(); ++i) {
        EXPECT_GT(enabled[i], 300) << "entry " << i << " is not drawn enabled with a document";
        EXPECT_LT(disabled[i] * 10, enabled[i] * 8) << "entry " << i << " is not in the disabled ink";
    }
    ASSERT_NO_FATAL_FAILURE(Exit(display));
}

} // namespace
