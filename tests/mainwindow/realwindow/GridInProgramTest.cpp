// The program on a virtual X server with a template's results, driven by keys and the mouse: Ctrl+J from the hex
// view moves into the results grid and selects the variable's bytes, the grid's keys open, close and edit rows,
// each edit reaches the file on Ctrl+S and leaves with Ctrl+Z, a press on a tree mark opens and closes a row
// without moving the hex view's selection, and Ctrl+J in a document without results changes nothing. A structure
// type's read function shows each element's own bytes once its array is open.
//
// The program's pictures are probed at rectangles from its window's geometry and a twin: the same main window
// built in this process, on this process's own virtual screen of the same size, started the way the program
// starts with the same files, whose editor and grid give the cells' places. The twin is first compared with the
// program where both show the same thing, so that a twin that lays out differently fails loudly.

#include "GrabProbe.h"
#include "ProgramTwin.h"
#include "REditZyq.h"
#include "RTableView.h"
#include "RTemplateGrid.h"
#include "RTheme.h"
#include "TwinCaughtUp.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QMap>
#include <QMenu>
#include <QStatusBar>
#include <QStyleHints>
#include <QTest>
#include <algorithm>
#include <iterator>

namespace {

using namespace realwindow;
using GrabProbe::Background;
using GrabProbe::Contrast;
using GrabProbe::Differs;
using GrabProbe::Mismatches;

constexpr int kHdrRow = 0;
constexpr int kStartColumn = 2;

// Rows of the two pictures, outside the band [skipTop, skipBottom], that differ across more than a quarter of
// their width: something the size of a panel or a dialog came or went.
int WideDifferences(const QImage& a, const QImage& b, int skipTop, int skipBottom)
{
    int rows = 0;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y) {
        if (y >= skipTop && y <= skipBottom)
            continue;
        int differ = 0;
        for (int x = 0; x < std::min(a.width(), b.width()); ++x)
            differ += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
        rows += differ > a.width() / 4 ? 1 : 0;
    }
    return rows;
}

// How many pixels of the rectangle differ between the two pictures.
int Differing(const QImage& a, const QImage& b, const QRect& r)
{
    int changed = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            changed += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    return changed;
}

class GridInProgram : public ProgramUnderX
{
protected:
    // The twin with the program's command line run in folder, once its template has filled the grid.
    void StartTwin(const QString& folder, const QStringList& arguments)
    {
        fTwin.Start(folder, arguments);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        fEdit = gEdit;
        ASSERT_TRUE(fEdit && fEdit->GetGrid());
        ASSERT_TRUE(QTest::qWaitFor([&] { return Grid()->model() && Grid()->model()->rowCount() >= 2; }, kStartMs))
            << "the twin's template did not run";
        ASSERT_TRUE(TwinCaughtUp());
        QCoreApplication::sendPostedEvents();
    }

    RTableView* Grid() const { return fEdit->GetGrid()->GetView(); }
    REditZyq* Editor() const { return fEdit->GetMainEditor(); }

    QRect OnScreen(const QWidget* widget, const QRect& local) const { return fTwin.OnScreen(widget, local); }

    // A byte's hex cell in row 0 of the hex view, inset so that the probe stays inside it.
    QRect Cell(int byte) const { return fTwin.HexCell(Editor(), byte); }

    // A grid cell of the row (rows all have the first row's height), inset.
    QRect GridCell(int row, int column) const
    {
        const QRect first = Grid()->visualRect(Grid()->model()->index(0, column));
        return OnScreen(Grid()->viewport(), first.translated(0, row * Grid()->rowHeight(0))).adjusted(2, 2, -2, -2);
    }

    // The tree mark of a row, where the grid takes a press as opening or closing.
    QRect TreeMark(int row, int level) const
    {
        const QRect cell = Grid()->visualRect(Grid()->model()->index(0, 0)).translated(0, row * Grid()->rowHeight(0));
        return OnScreen(Grid()->viewport(), QRect(cell.left() + 16 * level, cell.top(), 16, cell.height()));
    }

    // Whether the row's Start cell holds text: only rows of the list have it.
    bool RowHasText(const QImage& shot, int row) const { return Contrast(shot, GridCell(row, kStartColumn)) > 150; }

    QRgb Selection() const { return R_MakeQColor(Editor()->GetSelectBackColor()).rgb() & 0xFFFFFF; }

    // The hex cells of the bytes that show the selection colour, of bytes 0 to 15.
    QList<int> SelectedBytes(const QImage& shot) const
    {
        QList<int> bytes;
        for (int byte = 0; byte < 16; ++byte)
            if (!Differs(Background(shot, Cell(byte)), Selection(), 8))
                bytes << byte;
        return bytes;
    }

    // The row of the grid drawn as the current one, of the first count rows; -1 when none or several are.
    int CurrentRow(const QImage& shot, int count) const
    {
        const QRgb current = Grid()->palette().color(QPalette::Active, QPalette::Highlight).rgb() & 0xFFFFFF;
        int found = -1;
        for (int row = 0; row < count; ++row)
            if (!Differs(Background(shot, GridCell(row, kStartColumn)), current, 8)) {
                if (found >= 0)
                    return -1;
                found = row;
            }
        return found;
    }

    QImage Shot(const QString& name) { return ProgramUnderX::Shot(fDisplay, name); }

    QImage ShotWhen(const QString& name, const std::function<bool(const QImage&)>& shows)
    {
        return ShotUntil([&] { return Shot(name); }, shows);
    }

    // A press at the point, the pointer moved off afterwards. The program takes its input in turn; a step that
    // needs the press's effect waits for it. Two presses at one place soon after each other are a double click.
    void Press(const QPoint& point)
    {
        ASSERT_EQ(Tool(QStringLiteral("xdotool"),
                       {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(point.x()),
                        QString::number(point.y()), QStringLiteral("click"), QStringLiteral("1"),
                        QStringLiteral("mousemove"), QStringLiteral("0"), QStringLiteral("0")},
                       fDisplay),
                  QString());
    }

    ProgramTwin fTwin;
    TFormEdit* fEdit = nullptr;
    QString fDisplay;
};

TEST_F(GridInProgram, JumpEditOpenRowsByKeysAndMarksAndJumpWithoutResults)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "the twin needs an X server (run through ctest, which starts one)";
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    const QByteArray original = Counting(16);
    const QByteArray header("struct HDR { uchar magic[4]; uint count; } hdr; uchar data[8];\n");
    const QString twinFolder = fSandbox.filePath(QStringLiteral("twin"));
    ASSERT_TRUE(QDir().mkpath(twinFolder));
    for (const QString& folder : {Work(QString()), twinFolder + QLatin1Char('/')}) {
        QFile file(folder + QStringLiteral("s.bin"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(original);
        QFile script(folder + QStringLiteral("hdr.bt"));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(header);
    }
    const QString data = Work(QStringLiteral("s.bin"));
    const QString other = Work(QStringLiteral("t.bin"));
    {
        QFile file(other);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(original);
    }
    const QStringList arguments{QStringLiteral("s.bin"), QStringLiteral("-template:hdr.bt")};

    fDisplay = StartServer();
    ASSERT_FALSE(fDisplay.isEmpty()) << "Xvfb did not report its display";
    StartProgram(fDisplay, QStringList{QStringLiteral("-debug")} + arguments);
    StartTwin(twinFolder, arguments);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(WaitForOutput("Finished Startup", kStartMs))
        << fOut.toStdString() << fProgram.readAllStandardError().toStdString();
    const QString title = QStringLiteral("Zyq Editor - ") + data;
    ASSERT_TRUE(WaitFor([&] { return FindWindow(fDisplay, title); }, kStartMs));
    ASSERT_EQ(
        Tool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), fWindowId}, fDisplay),
        QString());
    ASSERT_TRUE(fTwin.Place(fWindowId, fDisplay)) << "the twin's window is not the program's size";

    // Ten nibbles right puts the cursor on byte 5, inside count; Ctrl+J opens hdr with count current, gives the
    // grid the focus and selects count's bytes in the hex view.
    QStringList keys;
    for (int i = 0; i < 10; ++i)
        keys << QStringLiteral("Right");
    keys << QStringLiteral("ctrl+j");
    Keys(fDisplay, keys);
    const QImage jump = ShotWhen(QStringLiteral("grid-in-program-jump.png"), [&](const QImage& shot) {
        return SelectedBytes(shot) == QList<int>{4, 5, 6, 7} && CurrentRow(shot, 4) == 2;
    });
    ASSERT_FALSE(jump.isNull());

    // The twin lays out as the program: unselected hex cells and the grid's header are the same pixels.
    const QImage twin = fTwin.Frame()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (int byte : {0x0A, 0x0C, 0x0E}) {
        const QRect cell = Cell(byte);
        EXPECT_LE(Mismatches(jump, cell, twin, cell.topLeft() - fTwin.Origin()), cell.width() * cell.height() / 20)
            << "hex cell of byte " << byte << " differs from the twin's";
    }
    const QRect header0 =
        OnScreen(Grid()->horizontalHeader(),
                 QRect(Grid()->horizontalHeader()->sectionViewportPosition(0), 0,
                       Grid()->horizontalHeader()->sectionSize(0), Grid()->horizontalHeader()->height()));
    EXPECT_LE(Mismatches(jump, header0, twin, header0.topLeft() - fTwin.Origin()),
              header0.width() * header0.height() / 20)
        << "the grid's Name header differs from the twin's";

    EXPECT_EQ(SelectedBytes(jump), (QList<int>{4, 5, 6, 7}));
    // hdr open: hdr, magic[4], count, data[8]; count alone is drawn as the grid's current row.
    EXPECT_EQ(CurrentRow(jump, 4), 2);

    // Return edits count's value.
    Keys(fDisplay, {QStringLiteral("Return"), QStringLiteral("ctrl+a"), QStringLiteral("0"), QStringLiteral("x"),
                    QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                    QStringLiteral("Return"), QStringLiteral("ctrl+s")});
    QByteArray edited = original;
    edited.replace(4, 4, QByteArray::fromHex("34120000"));
    EXPECT_TRUE(WaitFor([&] { return ReadFile(data) == edited; }, kStepMs)) << ReadFile(data).toHex().data();

    Keys(fDisplay, {QStringLiteral("ctrl+z"), QStringLiteral("ctrl+s")});
    EXPECT_TRUE(WaitFor([&] { return ReadFile(data) == original; }, kStepMs)) << ReadFile(data).toHex().data();

    // Left climbs from count to hdr, Left closes hdr, Down reaches data, Right opens it, Down its first element.
    Keys(fDisplay, {QStringLiteral("Left"), QStringLiteral("Left"), QStringLiteral("Down"), QStringLiteral("Right"),
                    QStringLiteral("Down"), QStringLiteral("Return"), QStringLiteral("ctrl+a"), QStringLiteral("2"),
                    QStringLiteral("5"), QStringLiteral("5"), QStringLiteral("Return"), QStringLiteral("ctrl+s")});
    edited = original;
    edited[8] = char(0xFF);
    EXPECT_TRUE(WaitFor([&] { return ReadFile(data) == edited; }, kStepMs)) << ReadFile(data).toHex().data();

    // hdr closed, data open: hdr, data[8], data[0] current, which selects byte 8.
    const QImage closed = ShotWhen(QStringLiteral("grid-in-program-edited.png"), [&](const QImage& shot) {
        return SelectedBytes(shot) == QList<int>{8} && CurrentRow(shot, 6) == 2;
    });
    EXPECT_EQ(SelectedBytes(closed), QList<int>{8});
    EXPECT_EQ(CurrentRow(closed, 6), 2);

    // A press on hdr's tree mark opens it (ten rows become thirteen) and a second press closes it; the hex view's
    // selection stays on byte 8 throughout.
    EXPECT_TRUE(RowHasText(closed, 9));
    EXPECT_FALSE(RowHasText(closed, 10));
    const QRect mark = TreeMark(kHdrRow, 0);
    // The second press lies further from the first than a double click may (a few pixels), inside the same mark.
    ASSERT_GT(mark.width(), 2 * (QGuiApplication::styleHints()->mouseDoubleClickDistance() + 1));
    const int aside = QGuiApplication::styleHints()->mouseDoubleClickDistance() / 2 + 1;
    Press(mark.center() - QPoint(aside, 0));
    const QImage opened = ShotWhen(QStringLiteral("grid-in-program-mark-opened.png"),
                                   [&](const QImage& shot) { return RowHasText(shot, 10); });
    EXPECT_TRUE(RowHasText(opened, 10));
    EXPECT_EQ(SelectedBytes(opened), QList<int>{8});
    Press(mark.center() + QPoint(aside, 0));
    const QImage reclosed = ShotWhen(QStringLiteral("grid-in-program-mark-closed.png"),
                                     [&](const QImage& shot) { return !RowHasText(shot, 10); });
    EXPECT_TRUE(RowHasText(reclosed, 9));
    EXPECT_FALSE(RowHasText(reclosed, 10));
    EXPECT_EQ(SelectedBytes(reclosed), QList<int>{8});
    EXPECT_EQ(ReadFile(data), edited);

    // A second document, without template results, from the open dialog.
    const QString dialog = NewWindowAfter(fDisplay, {QStringLiteral("ctrl+o")});
    ASSERT_FALSE(dialog.isEmpty()) << "no open dialog came";
    // Without a window manager nothing hands the new window the keyboard.
    Tool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), dialog}, fDisplay);
    ASSERT_EQ(Tool(QStringLiteral("xdotool"),
                   {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("50"), other}, fDisplay),
              QString());
    Keys(fDisplay, {QStringLiteral("Return")});
    const QString otherTitle = QStringLiteral("Zyq Editor - ") + other;
    ASSERT_TRUE(WaitFor([&] { return Title(fDisplay) == otherTitle; }, kStepMs)) << Title(fDisplay).toStdString();
    Tool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), fWindowId}, fDisplay);

    // Find > Jump To Template Variable is drawn as enabled as Goto in the menu that Alt+D opens.
    TFormZyqEd* twinWindow = fTwin.Window();
    twinWindow->MenuFind->popup(QPoint(0, 0));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(twinWindow->MenuFind, kStepMs));
    const QRect twinJump = twinWindow->MenuFind->actionGeometry(twinWindow->ActionSearchJumpToTemplateVariable);
    const QRect twinGoto = twinWindow->MenuFind->actionGeometry(twinWindow->ActionSearchGoto);
    twinWindow->MenuFind->hide();
    ASSERT_TRUE(twinJump.isValid() && twinGoto.isValid());
    const QString menu = OpenMenu(fDisplay, QStringLiteral("alt+d"));
    ASSERT_FALSE(menu.isEmpty()) << "the Find menu did not open";
    const QPoint menuOrigin = ProgramTwin::WindowOrigin(menu, fDisplay);
    const QRect jumpEntry = twinJump.translated(menuOrigin);
    const QRect gotoEntry = twinGoto.translated(menuOrigin);
    // The entry's words, past its icon and short of its key: the disabled ink has a third of the enabled contrast.
    const auto words = [](const QRect& entry) { return entry.adjusted(entry.height() + 8, 0, -entry.width() / 2, 0); };
    // Judged once the menu is painted: Goto's words drawn.
    const QImage menuShot = ShotWhen(QStringLiteral("grid-in-program-find-menu.png"),
                                     [&](const QImage& shot) { return Contrast(shot, words(gotoEntry)) > 300; });
    Keys(fDisplay, {QStringLiteral("Escape")});
    const int gotoInk = Contrast(menuShot, words(gotoEntry));
    EXPECT_GT(gotoInk, 300);
    EXPECT_GE(Contrast(menuShot, words(jumpEntry)) * 10, gotoInk * 9) << "the entry is drawn in the disabled ink";

    // A press on byte 2 of its hex view puts the cursor there. Ctrl+J then brings no panel and no dialog, and
    // the hex view keeps the keyboard with the cursor on byte 2, where the next two digits land.
    ASSERT_TRUE(WindowGone(fDisplay, menu));
    const QRect second = Cell(2).adjusted(-1, -1, 1, 1);
    // Where the menu was, byte 2 is drawn again as the twin draws a plain cell before the press.
    const QRect plain = Cell(2);
    const auto plainCell = [&](const QImage& shot) {
        return Mismatches(shot, plain, twin, plain.topLeft() - fTwin.Origin()) <= plain.width() * plain.height() / 20;
    };
    const QImage menuClosed = ShotWhen(QStringLiteral("grid-in-program-no-results-start.png"), plainCell);
    ASSERT_TRUE(plainCell(menuClosed)) << "byte 2 is not drawn again after the menu closed";
    Press(Cell(2).center());
    const QImage before = ShotWhen(QStringLiteral("grid-in-program-no-results-before.png"),
                                   [&](const QImage& shot) { return Differing(menuClosed, shot, second) > 0; });
    ASSERT_GT(Differing(menuClosed, before, second), 0) << "the program does not show the cursor on byte 2";
    const QStringList windows = VisibleWindows(fDisplay);
    Keys(fDisplay, {QStringLiteral("ctrl+j")});
    // The status bar is left out: the command says there why it did nothing, which tells that it ran.
    const QRect status = OnScreen(twinWindow->statusBar(), twinWindow->statusBar()->rect());
    const QImage after = ShotWhen(QStringLiteral("grid-in-program-no-results-after.png"),
                                  [&](const QImage& shot) { return Differing(before, shot, status) > 0; });
    ASSERT_GT(Differing(before, after, status), 0) << "Ctrl+J said nothing in the status bar";
    EXPECT_EQ(VisibleWindows(fDisplay), windows);
    EXPECT_EQ(WideDifferences(before, after, status.top(), status.bottom()), 0);
    EXPECT_EQ(Title(fDisplay), otherTitle);
    Keys(fDisplay, {QStringLiteral("4"), QStringLiteral("2"), QStringLiteral("ctrl+s")});
    QByteArray typed = original;
    typed[2] = char(0x42);
    EXPECT_TRUE(WaitFor([&] { return ReadFile(other) == typed; }, kStepMs)) << ReadFile(other).toHex().data();
    EXPECT_EQ(ReadFile(data), edited);

    fProgram.terminate();
    fProgram.waitForFinished(kStepMs);
}

// A structure type with a read function, alone and as the elements of an array: once Ctrl+J has opened the
// array at its first element, each row shows its own bytes through the function, in the twin's grid and in the
// program's picture, and no row shows an error.
TEST_F(GridInProgram, ReadFunctionsOfArrayElementsShowTheirOwnBytes)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "the twin needs an X server (run through ctest, which starts one)";
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    const QByteArray rgb("typedef struct { uchar r; uchar g; uchar b; } RGBT <read=ReadRGB>;\n"
                         "string ReadRGB(RGBT &c) { return Str(\"#%02X%02X%02X\", c.r, c.g, c.b); }\n"
                         "RGBT single;\nRGBT arr[2];\n");
    const QString twinFolder = fSandbox.filePath(QStringLiteral("twin"));
    ASSERT_TRUE(QDir().mkpath(twinFolder));
    for (const QString& folder : {Work(QString()), twinFolder + QLatin1Char('/')}) {
        QFile file(folder + QStringLiteral("s.bin"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Counting(16));
        QFile script(folder + QStringLiteral("rgb.bt"));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(rgb);
    }
    const QStringList arguments{QStringLiteral("s.bin"), QStringLiteral("-template:rgb.bt")};
    fDisplay = StartServer();
    ASSERT_FALSE(fDisplay.isEmpty()) << "Xvfb did not report its display";
    StartProgram(fDisplay, QStringList{QStringLiteral("-debug")} + arguments);
    StartTwin(twinFolder, arguments);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(WaitForOutput("Finished Startup", kStartMs))
        << fOut.toStdString() << fProgram.readAllStandardError().toStdString();
    ASSERT_TRUE(
        WaitFor([&] { return FindWindow(fDisplay, QStringLiteral("Zyq Editor - ") + Work(QStringLiteral("s.bin"))); },
                kStartMs));
    ASSERT_EQ(
        Tool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), fWindowId}, fDisplay),
        QString());
    ASSERT_TRUE(fTwin.Place(fWindowId, fDisplay)) << "the twin's window is not the program's size";

    // Six nibbles right is byte 3, arr[0].r; the twin gets the same cursor and the same command.
    QStringList keys;
    for (int i = 0; i < 6; ++i)
        keys << QStringLiteral("Right");
    keys << QStringLiteral("ctrl+j");
    Keys(fDisplay, keys);
    fEdit->SetCursor(3, 0, -1, REditZyq::kScrollMinimal, -1);
    fTwin.Window()->ActionSearchJumpToTemplateVariable->trigger();
    ASSERT_TRUE(TwinCaughtUp());
    QCoreApplication::sendPostedEvents();
    const QImage twin = fTwin.Frame()->grab().toImage().convertToFormat(QImage::Format_RGB32);

    const QAbstractItemModel* model = Grid()->model();
    int valueColumn = -1;
    for (int column = 0; column < model->columnCount(); ++column)
        if (model->headerData(column, Qt::Horizontal).toString() == QLatin1String("Value"))
            valueColumn = column;
    ASSERT_GE(valueColumn, 0);
    QMap<QString, int> rows;
    QStringList seen;
    for (int row = 0; row < model->rowCount(); ++row) {
        const QString name = model->index(row, 0).data().toString().trimmed();
        const QString value = model->index(row, valueColumn).data().toString();
        rows[name] = row;
        seen << name + QLatin1Char('=') + value;
        EXPECT_FALSE(value.contains(QLatin1String("error"))) << name.toStdString() << ": " << value.toStdString();
    }
    struct
    {
        const char* name;
        const char* text;
    } const expected[] = {{"single", "#000102"}, {"arr[0]", "#030405"}, {"arr[1]", "#060708"}};
    for (const auto& e : expected)
        ASSERT_TRUE(rows.contains(QLatin1String(e.name)))
            << e.name << ": " << seen.join(QStringLiteral(", ")).toStdString();

    // The program draws each text where the twin does, and as the twin draws it outside the current row.
    const auto drawn = [&](const QImage& shot, int row) {
        const QRect cell = GridCell(row, valueColumn);
        return Contrast(shot, cell) > 150;
    };
    const auto alike = [&](const QImage& shot, int row) {
        const QRect cell = GridCell(row, valueColumn);
        return row == Grid()->currentIndex().row() ||
               Mismatches(shot, cell, twin, cell.topLeft() - fTwin.Origin()) <= cell.width() * cell.height() / 20;
    };
    const QImage shot = ShotWhen(QStringLiteral("grid-in-program-read-functions.png"), [&](const QImage& image) {
        return std::all_of(std::begin(expected), std::end(expected), [&](const auto& e) {
            const int row = rows[QLatin1String(e.name)];
            return drawn(image, row) && alike(image, row);
        });
    });
    ASSERT_FALSE(shot.isNull());
    for (const auto& e : expected) {
        SCOPED_TRACE(e.name);
        const int row = rows[QLatin1String(e.name)];
        EXPECT_EQ(model->index(row, valueColumn).data().toString(), QLatin1String(e.text));
        EXPECT_TRUE(drawn(shot, row)) << "no text in the program's Value cell";
        EXPECT_TRUE(alike(shot, row)) << "the program's Value cell differs from the twin's";
    }

    fProgram.terminate();
    fProgram.waitForFinished(kStepMs);
}

} // namespace
