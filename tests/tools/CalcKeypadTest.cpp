// The calculator keypad on a real text document: tokens typed at the cursor or over the selection, Backspace and
// Clear through the document's undo, Run and "=" asking the document to run, and the Run button's label.

#include "ChromeFixture.h"
#include "RCalculator.h"
#include "RCalculatorKeypad.h"
#include "REditZyq.h"
#include "RUndoStack.h"

#include <QToolButton>
#include <ostream>
#include <string>
#include <vector>

namespace {

QByteArray Text(TFormEdit* document)
{
    RFile* file = document->GetFile();
    QByteArray bytes(int(file->GetSize()), '\0');
    if (!bytes.isEmpty())
        file->ReadBytes(0, file->GetSize(), reinterpret_cast<unsigned char*>(bytes.data()), 0);
    return bytes;
}

int UndoCount(TFormEdit* document)
{
    return document->GetFile()->GetUndoStack()->GetUndoCount();
}

} // namespace

class CalcKeypad : public ChromeFixture
{
protected:
    TFormEdit* OpenCalculator(const QByteArray& bytes, Rint64 cursor)
    {
        TFormEdit* document = Open(kText, QStringLiteral("calc.txt"), bytes);
        gEdit = document;
        fKeypad = new RCalculator(document); // the document deletes its children
        document->SetCursor(cursor, 0, -1, REditZyq::kScrollMinimal, -1);
        return document;
    }

    QToolButton* Button(const char* name) { return fKeypad->findChild<QToolButton*>(QString::fromLatin1(name)); }

    void Press(const std::vector<const char*>& names)
    {
        for (const char* name : names) {
            QToolButton* button = Button(name);
            ASSERT_NE(button, nullptr) << name;
            button->click();
        }
    }

    RCalculator* fKeypad = nullptr;
};

struct TokenCase
{
    const char* name;
    QByteArray start;
    Rint64 selStart;
    Rint64 selSize; // 0: the cursor at selStart
    std::vector<const char*> buttons;
    QByteArray text;
    Rint64 cursor;
};

// Names the case in test listings, which must not change from one run to the next.
void PrintTo(const TokenCase& c, std::ostream* os)
{
    *os << c.name;
}

class CalcKeypadTokens : public CalcKeypad, public ::testing::WithParamInterface<TokenCase>
{
};

TEST_P(CalcKeypadTokens, TypeAtTheCursorOrOverTheSelectionAndLeaveTheCursorAfterWithNothingSelected)
{
    const TokenCase& c = GetParam();
    TFormEdit* document = OpenCalculator(c.start, c.selStart);
    if (c.selSize > 0)
        document->SetSelection(c.selStart, c.selSize, 1, -1, -1000000);
    Press(c.buttons);
    EXPECT_EQ(Text(document), c.text);
    EXPECT_EQ(document->GetCursorPos(), c.cursor);
    EXPECT_EQ(document->GetSelSize(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CalcKeypadTokens,
    ::testing::Values(
        TokenCase{"DigitOperatorFunction", "", 0, 0, {"Button7", "ButtonPlus", "ButtonSqrt"}, "7+Sqrt(", 7},
        TokenCase{"OverTheSelection", "12+3", 0, 2, {"Button5"}, "5+3", 1},
        TokenCase{"AndTypesOneAmpersand", "", 0, 0, {"ButtonAnd"}, "&", 1},
        TokenCase{
            "HexAndBrackets", "", 0, 0, {"ButtonLeftBracket", "ButtonF", "ButtonH", "ButtonRightBracket"}, "(Fh)", 4},
        TokenCase{"ShiftsAndPeriodInTheMiddle",
                  "12",
                  1,
                  0,
                  {"ButtonShiftLeft", "ButtonPeriod", "ButtonShiftRight"},
                  "1<<.>>2",
                  6},
        TokenCase{"BackspaceAtTheEnd", "1+2", 3, 0, {"ButtonBackspace"}, "1+", 2},
        TokenCase{"BackspaceAtTheStartChangesNothing", "1+2", 0, 0, {"ButtonBackspace"}, "1+2", 0}),
    [](const ::testing::TestParamInfo<TokenCase>& info) { return std::string(info.param.name); });

TEST_F(CalcKeypad, ClearOnAnEmptyDocumentAddsNoUndoStep)
{
    TFormEdit* document = OpenCalculator("", 0);
    const int before = UndoCount(document);
    Press({"ButtonClear"});
    EXPECT_EQ(Text(document), QByteArray());
    EXPECT_EQ(UndoCount(document), before);
}

TEST_F(CalcKeypad, ClearRemovesExpressionsAndResultsInOneUndoStepWithTheCursorAtZero)
{
    const QByteArray full = "1+2\n<<< Result = 3 [3h]\n4*5";
    TFormEdit* document = OpenCalculator(full, 5);
    const int before = UndoCount(document);
    Press({"ButtonClear"});
    EXPECT_EQ(Text(document), QByteArray());
    EXPECT_EQ(document->GetCursorPos(), 0);
    EXPECT_EQ(UndoCount(document), before + 1);
    document->GetFile()->Undo();
    EXPECT_EQ(Text(document), full);
}

TEST_F(CalcKeypad, RunAndEqualsRunTheDocumentAndTypeNothing)
{
    TFormEdit* document = OpenCalculator("7+2", 3);
    Press({"ButtonRun", "ButtonEqual"});
    EXPECT_EQ(Text(document), QByteArray("7+2"));
    ASSERT_EQ(fChrome.calculatorRuns.size(), 2u);
    for (const ChromeDouble::CalculatorRun& run : fChrome.calculatorRuns) {
        EXPECT_EQ(run.document, document);
        EXPECT_EQ(run.firstLine, 0);
    }
}

TEST_F(CalcKeypad, RunButtonShowsTheCalculatorCommandsKey)
{
    OpenCalculator("", 0);
    const struct
    {
        QKeySequence key;
        const char* label;
    } cases[] = {{QKeySequence(), "Run"},
                 {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), "Run (Ctrl+Shift+C)"},
                 {QKeySequence(Qt::Key_F8), "Run (F8)"}};
    for (const auto& c : cases) {
        fKeypad->ShowShortcut(c.key);
        EXPECT_EQ(Button("ButtonRun")->text(), QString::fromLatin1(c.label));
    }
}

TEST_F(CalcKeypad, DocumentMakesItsKeypadOnceThroughTheInstalledFactory)
{
    RCalculator::InstallFactory();
    TFormEdit* document = Open(kText, QStringLiteral("calc.txt"), QByteArray());
    document->SetIsCalculator(1);
    auto* keypad = qobject_cast<RCalculator*>(document->GetCalculatorKeypad());
    ASSERT_NE(keypad, nullptr);
    EXPECT_EQ(keypad->parent(), document->ScrollAreaBottom);
    // The double offers no calculator command, so no key.
    EXPECT_EQ(keypad->ButtonRun->text(), QStringLiteral("Run"));
    document->SetIsCalculator(1);
    EXPECT_EQ(document->GetCalculatorKeypad(), keypad);
    EXPECT_EQ(document->findChildren<RCalculator*>().size(), 1);
    EXPECT_TRUE(document->IsCalculator());
    RCalculatorKeypad::SetFactory(nullptr);
}
