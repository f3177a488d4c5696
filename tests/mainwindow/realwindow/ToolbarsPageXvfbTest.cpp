// The Toolbars page in the program itself on a virtual X server: Tools > Options, "Toolbars", "New" "Mine", the
// Check Sum command dragged from the command tree onto the new toolbar's row with the pointer, OK; the window then
// shows the toolbar with that button. Where the rows are comes from a dialog built in this process at the same size
// over the same configuration; each step waits for the picture to show what it brings. View > Tool Bars > Customize...
// and the editor's right-click Customize... open the options again.

#include "FormOptions.h"
#include "GrabProbe.h"
#include "OptionsProgramUnderX.h"
#include "ProgramTwin.h"
#include "RConfig.h"
#include "RToolBarList.h"
#include "RToolBarTree.h"
#include "ui_FormOptionsToolbars.h"

#include <QTest>
#include <QTreeWidget>
#include <algorithm>
#include <vector>

namespace {

using namespace realwindow;

constexpr int kWidth = 1000;
constexpr int kHeight = 820;
constexpr int kIcon = 16; // a toolbar button's icon

class ToolbarsPageXvfb : public OptionsProgramUnderX
{
protected:
    void WriteConfiguration()
    {
        const std::unique_ptr<TFormZyqEdWindow> frame = UseSandboxConfiguration();
        gConfig->Write();
        const std::unique_ptr<TFormOptions> measured = MeasuringDialog(QSize(kWidth, kHeight));
        TFormOptions& dialog = *measured;
        fOkPlace = OkPlace(dialog);
        fToGroups = TabsBetween(&dialog, dialog.ButtonOK, dialog.ListGroups);
        dialog.ShowGroup(TFormOptions::kPageToolbars);
        fToNew = TabsBetween(&dialog, dialog.ListGroups, dialog.fToolbarsPage->ButtonToolbarNew);
        QTreeWidget* commands = dialog.fToolbarsPage->TreeToolbarActions;
        QTreeWidgetItem* tools = nullptr;
        for (int i = 0; i < commands->topLevelItemCount(); ++i)
            if (commands->topLevelItem(i)->text(0) == u"Tools")
                tools = commands->topLevelItem(i);
        ASSERT_TRUE(tools);
        const auto centre = [&](QAbstractItemView* view, const QRect& rect) {
            return view->viewport()->mapTo(&dialog, rect.center());
        };
        fTools = centre(commands, commands->visualItemRect(tools));
        // The double click opens the category and makes it current; Down presses then scroll to the command.
        commands->setCurrentItem(tools);
        tools->setExpanded(true);
        commands->setFocus(Qt::OtherFocusReason);
        for (int n = 0; n < 100 && fDowns < 0; ++n) {
            if (commands->currentItem()->data(0, Qt::WhatsThisRole).toString() == u"ActionToolsCheckSum")
                fDowns = n;
            else
                QTest::keyClick(commands, Qt::Key_Down);
        }
        QApplication::processEvents();
        const QRect row = commands->visualItemRect(commands->currentItem());
        fCheckSum = centre(commands, row);
        fCheckSumRow = QRect(commands->viewport()->mapTo(&dialog, row.topLeft()), row.size());
        // The new toolbar's row: after the rows there are.
        RToolBarTree* bars = dialog.fToolbarsPage->TreeToolbars;
        const int rows = bars->model()->rowCount();
        const QRect last = bars->visualRect(bars->model()->index(rows - 1, 0));
        fMine = bars->viewport()->mapTo(&dialog, QPoint(last.left() + bars->textWidth + 10, last.bottom() + 18));
        dialog.hide();
        for (int count : {fToGroups, fToNew, fDowns})
            ASSERT_GT(count, 0);
        ASSERT_FALSE(fCheckSum.isNull());
        ASSERT_LT(fCheckSum.y(), commands->viewport()->mapTo(&dialog, commands->viewport()->rect().bottomLeft()).y());
    }

    bool Mouse(const QStringList& arguments) { return RunTool(QStringLiteral("xdotool"), arguments, fDisplay); }

    // Whether the row is drawn as the current one: its top line, above the text, mostly in the selection's blue.
    static bool Selected(const QImage& shot, const QRect& row)
    {
        const auto marked = [](QRgb p) { return qBlue(p) > 120 && qBlue(p) - qRed(p) > 60; };
        const QRect line = QRect(row.left(), row.top() + 1, row.width(), 1).intersected(shot.rect());
        int count = 0;
        for (int x = line.left(); x <= line.right(); ++x)
            count += marked(shot.pixel(x, line.top())) ? 1 : 0;
        return !line.isEmpty() && count > line.width() / 2;
    }

    // Where the new toolbar's first button goes, about the place measured in its row.
    static QRect Around(const QPoint& place) { return QRect(place - QPoint(4, kIcon / 2), QSize(kIcon * 2, kIcon)); }

    static bool Light(QRgb p) { return std::min(qRed(p), qGreen(p)) > 150; }

    static int Count(const QImage& shot, const QRect& r, bool (*counted)(QRgb))
    {
        const QRect inside = r.intersected(shot.rect());
        int count = 0;
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x)
                count += counted(shot.pixel(x, y)) ? 1 : 0;
        return count;
    }

    // Whether a button's icon shows at the place in the new toolbar's row: light strokes, where the empty row has
    // only its dark preview box on the row's background or its selection's blue.
    static bool ButtonAt(const QImage& shot, const QPoint& place) { return Count(shot, Around(place), &Light) > kIcon; }

    // Whether a drag over the row marks the place as where the command would go: a red bar up the row, which shows
    // above and below the drag's picture.
    static bool DropMarked(const QImage& shot, const QPoint& place)
    {
        const auto red = [](QRgb p) { return qRed(p) > 180 && qGreen(p) < 80 && qBlue(p) < 80; };
        return Count(shot, QRect(place - QPoint(8, 2 * kIcon), QSize(kIcon, 4 * kIcon)), red) > 3;
    }

    // Where the icon's light strokes (icon, a picture of the icon's place) show in the rectangle of the shot, with
    // no more light about them; a null point when nowhere.
    static QPoint Find(const QImage& shot, const QRect& r, const QImage& icon)
    {
        std::vector<QPoint> strokes;
        for (int y = 0; y < icon.height(); ++y)
            for (int x = 0; x < icon.width(); ++x)
                if (Light(icon.pixel(x, y)))
                    strokes.emplace_back(x, y);
        if (strokes.size() <= size_t(kIcon))
            return {};
        const QRect inside = r.intersected(shot.rect().adjusted(0, 0, -icon.width(), -icon.height()));
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x) {
                size_t hits = 0;
                for (const QPoint& at : strokes)
                    hits += Light(shot.pixel(x + at.x(), y + at.y())) ? 1 : 0;
                if (hits * 10 >= strokes.size() * 9 &&
                    size_t(Count(shot, QRect(QPoint(x, y), icon.size()), &Light)) * 10 <= strokes.size() * 12)
                    return QPoint(x, y);
            }
        return {};
    }

    QRect fOkPlace; // the OK button in the dialog, at the measured size
    int fToGroups = -1;
    int fToNew = -1;
    int fDowns = -1;
    QPoint fTools;
    QPoint fCheckSum;
    QRect fCheckSumRow; // the Check Sum row once the Down presses reached it
    QPoint fMine;
};

} // namespace

TEST_F(ToolbarsPageXvfb, ANewToolbarTakesACommandDraggedOntoIt)
{
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    WriteConfiguration();
    ASSERT_FALSE(HasFatalFailure());

    ProgramTwin twin;
    StartBesideTwin(twin, QStringLiteral("bars.txt"), QByteArray("abc\n"));
    ASSERT_FALSE(HasFatalFailure());

    Focus(fDisplay);
    const QString dialog = NewWindowAfterMenu(fDisplay, {QStringLiteral("alt+t"), QStringLiteral("o")});
    ASSERT_FALSE(dialog.isEmpty()) << ProgramReport();
    ASSERT_TRUE(WaitForKeyboard(fDisplay, dialog));
    ASSERT_EQ(Tool(QStringLiteral("xdotool"),
                   {QStringLiteral("windowsize"), QStringLiteral("--sync"), dialog, QString::number(kWidth),
                    QString::number(kHeight)},
                   fDisplay),
              QString());
    ASSERT_EQ(Tool(QStringLiteral("xdotool"),
                   {QStringLiteral("windowmove"), QStringLiteral("--sync"), dialog, QStringLiteral("100"),
                    QStringLiteral("100")},
                   fDisplay),
              QString());
    // At the measured size, OK shows the focus where the measured dialog has it.
    ASSERT_TRUE(WaitForOkFocus(dialog, fOkPlace, QStringLiteral("toolbars-opened.png")));
    PressTabs(fToGroups);
    Keys(fDisplay, QStringList(TFormOptions::kPageToolbars, QStringLiteral("Down")));
    PressTabs(fToNew);
    const QString ask = NewWindowAfter(fDisplay, {QStringLiteral("space")});
    ASSERT_FALSE(ask.isEmpty()) << "New asked for no name";
    ASSERT_TRUE(WaitForKeyboard(fDisplay, ask));
    Tool(QStringLiteral("xdotool"),
         {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), QStringLiteral("Mine")}, fDisplay);
    Keys(fDisplay, {QStringLiteral("Return")});
    ASSERT_TRUE(WindowClosed(ask));

    const QPoint origin = Geometry(fDisplay, dialog).topLeft();
    ASSERT_TRUE(ClickAt(fDisplay, origin + fTools, 1, 2)) << "the Tools category did not open";
    Keys(fDisplay, QStringList(fDowns, QStringLiteral("Down")));
    // The drag starts where the measured dialog has the Check Sum row: once the program draws it current there, the
    // category is open and the presses have all arrived.
    const QRect checkSumRow = fCheckSumRow.translated(origin);
    ASSERT_TRUE(Selected(ShotUntil([&] { return Grab(QStringLiteral("toolbars-checksum.png")); },
                                   [&](const QImage& shot) { return Selected(shot, checkSumRow); }),
                         checkSumRow))
        << "the Check Sum row is not current where the measured dialog has it";
    const QPoint from = origin + fCheckSum;
    const QPoint to = origin + fMine;
    ASSERT_FALSE(ButtonAt(Grab(QStringLiteral("toolbars-empty.png")), to)) << "the new toolbar has a button already";
    ASSERT_TRUE(Mouse({QStringLiteral("mousemove"), QString::number(from.x()), QString::number(from.y()),
                       QStringLiteral("mousedown"), QStringLiteral("1")}));
    // The first step is past the drag distance and starts the drag; the X server hands the program the steps after
    // it and the release in order, so that the drag takes them all once it runs.
    for (int step = 1; step <= 10; ++step) {
        const QPoint at = from + (to - from) * step / 10;
        ASSERT_TRUE(Mouse({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())}));
    }
    EXPECT_TRUE(DropMarked(ShotUntil([&] { return Grab(QStringLiteral("toolbars-drag.png")); },
                                     [&](const QImage& shot) { return DropMarked(shot, to); }),
                           to))
        << "the drag never came over the new toolbar";
    ASSERT_TRUE(Mouse({QStringLiteral("mouseup"), QStringLiteral("1")}));
    // The mark goes with the drop, and with it the drag's picture, which was taken away before the row was drawn
    // again.
    const QImage dropped = ShotUntil([&] { return Grab(QStringLiteral("toolbars-page.png")); },
                                     [&](const QImage& shot) { return !DropMarked(shot, to) && ButtonAt(shot, to); });
    ASSERT_TRUE(!DropMarked(dropped, to) && ButtonAt(dropped, to)) << "the new toolbar took no button";
    const QImage icon = dropped.copy(Around(to));
    Keys(fDisplay, {QStringLiteral("alt+o")});
    ASSERT_TRUE(WindowClosed(dialog)) << "OK did not close the dialog";
    // The window shows the new toolbar with the button in the toolbars' rows at its top left.
    const QRect bars = QRect(Geometry(fDisplay).topLeft(), QSize(300, 200));
    const QImage window = ShotUntil([&] { return Grab(QStringLiteral("toolbars-window.png")); },
                                    [&](const QImage& shot) { return !Find(shot, bars, icon).isNull(); });
    EXPECT_FALSE(Find(window, bars, icon).isNull()) << "the window shows no button of the new toolbar";

    // View > Tool Bars > Customize... (the submenu's last entry) opens the options again.
    Focus(fDisplay);
    const QString again = NewWindowAfter(
        fDisplay, {QStringLiteral("alt+v"), QStringLiteral("b"), QStringLiteral("Up"), QStringLiteral("Return")});
    ASSERT_FALSE(again.isEmpty()) << "Customize... opened no options dialog";
    ASSERT_TRUE(WaitForKeyboard(fDisplay, again));
    EXPECT_FALSE(Shot(fDisplay, QStringLiteral("toolbars-customize.png")).isNull());
    Keys(fDisplay, {QStringLiteral("Escape")});
    EXPECT_TRUE(WindowClosed(again));

    // The editor's right-click menu: its last entry, Customize..., opens the options on the Menus page.
    Focus(fDisplay);
    const QStringList shown = VisibleWindows(fDisplay);
    ASSERT_TRUE(ClickAt(fDisplay, Geometry(fDisplay).center(), 3));
    const QString popup = NewWindowSince(fDisplay, shown);
    ASSERT_FALSE(popup.isEmpty()) << "the editor's right-click menu did not open";
    const QString menus = NewWindowAfter(fDisplay, {QStringLiteral("Up"), QStringLiteral("Return")});
    ASSERT_FALSE(menus.isEmpty()) << "the right-click menu's Customize... opened no options dialog";
    ASSERT_TRUE(WaitForKeyboard(fDisplay, menus));
    EXPECT_FALSE(Shot(fDisplay, QStringLiteral("menus-customize.png")).isNull());
    Keys(fDisplay, {QStringLiteral("Escape")});
    EXPECT_TRUE(WindowClosed(menus));

    fOut += fProgram.readAllStandardOutput();
    EXPECT_FALSE(fOut.contains("Warning:")) << fOut.toStdString();
    EXPECT_EQ(fProgram.state(), QProcess::Running) << ProgramReport();
    fProgram.terminate();
    fProgram.waitForFinished(kStepMs);
}
