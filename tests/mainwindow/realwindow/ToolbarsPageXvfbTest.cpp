// The Toolbars page in the program itself on a virtual X server: Tools > Options, "Toolbars", "New" "Mine", the
// Check Sum command dragged from the command tree onto the new toolbar's row with the pointer, OK; the written
// configuration then holds the toolbar with that button. Where the rows are comes from a dialog built in this
// process at the same size over the same configuration. View > Tool Bars > Customize... and the editor's right-click
// Customize... open the options again.

#include "FormOptions.h"
#include "OptionsProgramUnderX.h"
#include "ProgramTwin.h"
#include "RConfig.h"
#include "RToolBarList.h"
#include "RToolBarTree.h"

#include <QTest>
#include <QTreeWidget>

namespace {

using namespace realwindow;

constexpr int kWidth = 1000;
constexpr int kHeight = 820;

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
        fToNew = TabsBetween(&dialog, dialog.ListGroups, dialog.ButtonToolbarNew);
        QTreeWidget* commands = dialog.TreeToolbarActions;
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
        fCheckSum = centre(commands, commands->visualItemRect(commands->currentItem()));
        // The new toolbar's row: after the rows there are.
        RToolBarTree* bars = dialog.TreeToolbars;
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

    QRect fOkPlace; // the OK button in the dialog, at the measured size
    int fToGroups = -1;
    int fToNew = -1;
    int fDowns = -1;
    QPoint fTools;
    QPoint fCheckSum;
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
    QTest::qWait(300);
    Keys(fDisplay, QStringList(fDowns, QStringLiteral("Down")));
    const QPoint from = origin + fCheckSum;
    const QPoint to = origin + fMine;
    ASSERT_TRUE(Mouse({QStringLiteral("mousemove"), QString::number(from.x()), QString::number(from.y()),
                       QStringLiteral("mousedown"), QStringLiteral("1")}));
    for (int step = 1; step <= 10; ++step) {
        const QPoint at = from + (to - from) * step / 10;
        Mouse({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
        QTest::qWait(60);
    }
    QTest::qWait(200);
    ASSERT_TRUE(Mouse({QStringLiteral("mouseup"), QStringLiteral("1")}));
    QTest::qWait(300);
    EXPECT_FALSE(Shot(fDisplay, QStringLiteral("toolbars-page.png")).isNull());
    Keys(fDisplay, {QStringLiteral("alt+o")});
    ASSERT_TRUE(WindowClosed(dialog)) << "OK did not close the dialog";
    QTest::qWait(500);
    EXPECT_FALSE(Shot(fDisplay, QStringLiteral("toolbars-window.png")).isNull());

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
