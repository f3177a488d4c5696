// A highlight rule in a text document of the program itself on a virtual X server: View > Highlighting > "&Edit
// Highlights...", "&New", the method "Regular Expression / Find Expression" and the expression "[0-9]+", OK; the
// rule's key switches it on in the C file and the highlight thread marks the digits on screen, and only them. The
// digits' cells come from the twin's editor; the Tab presses between the dialog's fields from a dialog built in
// this process over the same configuration.

#include "FormOptions.h"
#include "GrabProbe.h"
#include "OptionsProgramUnderX.h"
#include "REditZyq.h"
#include "RHotkey.h"

#include <QComboBox>
#include <QKeySequence>
#include <QPushButton>

namespace {

using namespace realwindow;

// The key the test gives the new rule's menu entry; xdotool presses it as ctrl+alt+shift+F8.
const QKeySequence kRuleKey(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_F8);

// Digits at known columns of the first three lines, letters around them.
const QByteArray kText("int a = 12345;\nint bcdef;\nint c = 678;\n");

class FoldHighlightXvfbRules : public OptionsProgramUnderX
{
protected:
    void WriteConfiguration()
    {
        const std::unique_ptr<TFormZyqEdWindow> frame = UseSandboxConfiguration();
        auto* hotkey = new RHotkey;
        hotkey->name = QStringLiteral("Highlight1");
        hotkey->type = 1;
        hotkey->keys = kRuleKey.toString(QKeySequence::NativeText);
        gConfig->fHotkeys.Add(hotkey);
        gConfig->Write();

        const std::unique_ptr<TFormOptions> measured = MeasuringDialog();
        TFormOptions& dialog = *measured;
        dialog.ShowGroup(TFormOptions::kPageHighlights);
        fOkPlace = OkPlace(dialog);
        fToRuleNew = TabsBetween(&dialog, dialog.ButtonOK, dialog.ButtonHighlightNew);
        // The fields as they are once a rule exists.
        dialog.ButtonHighlightNew->click();
        fToMethod = TabsBetween(&dialog, dialog.ButtonHighlightNew, dialog.ComboHighlightMethod);
        fToRanges = TabsBetween(&dialog, dialog.ComboHighlightMethod, dialog.EditHighlightRanges);
        fMethodCount = dialog.ComboHighlightMethod->count();
        dialog.hide();
        for (int count : {fToRuleNew, fToMethod, fToRanges})
            ASSERT_GT(count, 0);
        ASSERT_EQ(dialog.ComboHighlightMethod->itemText(fMethodCount - 1),
                  QStringLiteral("Regular Expression / Find Expression"));
    }

    void Tabs(int count) { Keys(fDisplay, QStringList(count, QStringLiteral("Tab"))); }

    // A character's cell of the twin's text view on the program's screen, inset.
    QRect Cell(const ProgramTwin& twin, const REditZyq* editor, int line, int column) const
    {
        const double width = editor->GetCharWidth();
        const int x = editor->GetAddressWidth() + int(editor->GetTextLeftMargin() + column * width);
        const QRect local(x, editor->RowToPixel(line), int(width), editor->GetRowHeight());
        return twin.OnScreen(editor, local).adjusted(1, 1, -1, -1);
    }

    QRect fOkPlace; // the OK button in the dialog
    int fToRuleNew = -1;
    int fToMethod = -1;
    int fToRanges = -1;
    int fMethodCount = 0;
};

} // namespace

TEST_F(FoldHighlightXvfbRules, ARegularExpressionRuleMarksTheDigitsOnScreen)
{
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    WriteConfiguration();
    ASSERT_FALSE(HasFatalFailure());
    ProgramTwin twin;
    StartBesideTwin(twin, QStringLiteral("numbers.c"), kText);
    ASSERT_FALSE(HasFatalFailure());
    const REditZyq* editor = gEdit->GetMainEditor();
    ASSERT_TRUE(editor);
    // The cursor and its line's tint on the last, empty line.
    Keys(fDisplay, {QStringLiteral("ctrl+End")});

    // (line, column, a digit)
    const struct
    {
        int line;
        int column;
        bool digit;
    } cells[] = {{0, 0, false},  {0, 4, false}, {0, 8, true},  {0, 10, true}, {0, 12, true},
                 {0, 13, false}, {1, 5, false}, {1, 8, false}, {2, 8, true},  {2, 10, true}};
    // The picture before counts once the tint has moved: the first line plain as the second, the last tinted.
    QImage before;
    ASSERT_TRUE(WaitFor(
        [&] {
            before = Grab(QStringLiteral("highlight-rule-before.png"));
            if (before.isNull())
                return false;
            const QRgb plain = GrabProbe::Background(before, Cell(twin, editor, 1, 5));
            return GrabProbe::Background(before, Cell(twin, editor, 0, 0)) == plain &&
                   GrabProbe::Background(before, Cell(twin, editor, 3, 0)) != plain;
        },
        kStepMs))
        << "Ctrl+End did not move the cursor's line to the end";

    // View > Highlighting > Edit Highlights: a new rule of the last method, the expression, OK.
    Focus(fDisplay);
    const QString dialog =
        NewWindowAfterMenu(fDisplay, {QStringLiteral("alt+v"), QStringLiteral("h"), QStringLiteral("e")});
    ASSERT_FALSE(dialog.isEmpty()) << "View > Highlighting > Edit Highlights showed no dialog: " << ProgramReport();
    ASSERT_TRUE(WaitForOkFocus(dialog, fOkPlace, QStringLiteral("highlight-rule-options.png")));
    Tabs(fToRuleNew);
    Keys(fDisplay, {QStringLiteral("space")});
    Tabs(fToMethod);
    Keys(fDisplay, {QStringLiteral("End")});
    Tabs(fToRanges);
    Keys(fDisplay, {QStringLiteral("ctrl+a")});
    ASSERT_EQ(Tool(QStringLiteral("xdotool"),
                   {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), QStringLiteral("--"),
                    QStringLiteral("[0-9]+")},
                   fDisplay),
              QString());
    Keys(fDisplay, {QStringLiteral("Return")});
    ASSERT_TRUE(WaitFor([&] { return !VisibleWindows(fDisplay).contains(dialog); }, kStepMs)) << "OK did not close";

    // Its key switches the rule on: the digits' cells take a new background, the letters' keep theirs.
    Focus(fDisplay);
    Keys(fDisplay, {QStringLiteral("ctrl+alt+shift+F8")});
    const QRect first = Cell(twin, editor, 0, 8);
    QImage marked;
    EXPECT_TRUE(WaitFor(
        [&] {
            marked = Grab(QStringLiteral("highlight-rule-marked.png"));
            return !marked.isNull() && GrabProbe::Background(marked, first) != GrabProbe::Background(before, first);
        },
        kStepMs))
        << "the first digit is not marked";
    const QRgb mark = GrabProbe::Background(marked, first);
    // A new rule has no colours of its own: the thread's, green on blue.
    EXPECT_EQ(mark, qRgb(0, 0, 255) & 0xFFFFFF);
    for (const auto& c : cells) {
        const QRect cell = Cell(twin, editor, c.line, c.column);
        if (c.digit)
            EXPECT_EQ(GrabProbe::Background(marked, cell), mark) << "line " << c.line << " column " << c.column;
        else
            EXPECT_EQ(GrabProbe::Background(marked, cell), GrabProbe::Background(before, cell))
                << "line " << c.line << " column " << c.column;
    }

    fOut += fProgram.readAllStandardOutput();
    EXPECT_FALSE(fOut.contains("Warning:")) << fOut.toStdString();
    fProgram.terminate();
    fProgram.waitForFinished(kStepMs);
}
