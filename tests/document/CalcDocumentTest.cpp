// Calculator documents: which lines are results, which block a run evaluates and which old results it removes
// first, the result line appended after a run, and copying the last result.

#include "ChromeFixture.h"
#include "RCompile.h"
#include "RFile.h"
#include "RTypeNames.h"
#include "RUndoStack.h"
#include "RVariant.h"

#include <QClipboard>
#include <QGuiApplication>
#include <ostream>
#include <string>

namespace {

QByteArray Text(TFormEdit* document)
{
    RFile* file = document->GetFile();
    QByteArray bytes(int(file->GetSize()), '\0');
    if (!bytes.isEmpty())
        file->ReadBytes(0, file->GetSize(), reinterpret_cast<unsigned char*>(bytes.data()), 0);
    return bytes;
}

} // namespace

class CalcDocument : public ChromeFixture
{
protected:
    TFormEdit* OpenCalculator(const QByteArray& bytes, const QString& name = QStringLiteral("Calculator"))
    {
        TFormEdit* document = Open(kText, name, bytes);
        document->SetIsCalculator(1);
        gEdit = document;
        return document;
    }
};

TEST_F(CalcDocument, ResultLinesStartWithThreeAnglesAndHaveMoreThanTwoBytes)
{
    const QByteArray text = "<<<\n<< x\n<<< Result = 3\n<<\nx <<<\n\n<<<<\n";
    TFormEdit* document = OpenCalculator(text);
    const bool expected[] = {true, false, true, false, false, false, true, false};
    for (int line = 0; line < 8; ++line) {
        EXPECT_EQ(document->IsCalculatorLineAResult(line), expected[line]) << line;
    }
    EXPECT_FALSE(document->IsCalculatorLineAResult(-1));
    EXPECT_FALSE(document->IsCalculatorLineAResult(99));
}

struct BlockCase
{
    const char* name;
    QByteArray text;
    Rint64 firstLine;
    QByteArray afterRemoval;
};

// Names the case in test listings, which must not change from one run to the next.
void PrintTo(const BlockCase& c, std::ostream* os)
{
    *os << c.name;
}

class CalcDocumentBlocks : public CalcDocument, public ::testing::WithParamInterface<BlockCase>
{
};

TEST_P(CalcDocumentBlocks, RunEvaluatesTheLastBlockAfterRemovingItsOldResults)
{
    const BlockCase& c = GetParam();
    TFormEdit* document = OpenCalculator(c.text);
    const int undoBefore = document->GetFile()->GetUndoStack()->GetUndoCount();
    document->ExecuteCalculator();
    EXPECT_EQ(Text(document), c.afterRemoval);
    EXPECT_EQ(document->GetFile()->GetUndoStack()->GetUndoCount(), undoBefore + (c.afterRemoval != c.text ? 1 : 0));
    ASSERT_EQ(fChrome.calculatorRuns.size(), 1u);
    EXPECT_EQ(fChrome.calculatorRuns[0].document, document);
    EXPECT_EQ(fChrome.calculatorRuns[0].firstLine, c.firstLine);
    EXPECT_EQ(fChrome.calculatorRuns[0].targetName, QString());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CalcDocumentBlocks,
    ::testing::Values(BlockCase{"OneExpression", "7+2", 0, "7+2"},
                      BlockCase{"SecondResultReplaced", "1+2\n<<< Result = 3 [3h]\n4*5\n<<< Result = 20 [14h]\n", 2,
                                "1+2\n<<< Result = 3 [3h]\n4*5\n"},
                      BlockCase{"BlockOfSeveralLines", "1+2\n<<< Result = 3 [3h]\nint a = 4;\na*5\n", 2,
                                "1+2\n<<< Result = 3 [3h]\nint a = 4;\na*5\n"},
                      BlockCase{"TrailingEmptyLinesAndResults", "5\n\n<<< Result = 5 [5h]\n\n", 0, "5\n\n"},
                      BlockCase{"EmptyDocument", "", 0, ""}),
    [](const ::testing::TestParamInfo<BlockCase>& info) { return std::string(info.param.name); });

TEST_F(CalcDocument, RunUsesTheRunTargetAndAReadOnlyCalculatorRunsNothing)
{
    TFormEdit* target = Open(kHex, QStringLiteral("data.bin"));
    TFormEdit* document = OpenCalculator("1+1");
    document->SetFileTarget(target);
    document->ExecuteCalculator();
    ASSERT_EQ(fChrome.calculatorRuns.size(), 1u);
    EXPECT_EQ(fChrome.calculatorRuns[0].targetName, target->GetFilename());

    document->GetFile()->SetReadOnly(1);
    document->ExecuteCalculator();
    EXPECT_EQ(fChrome.calculatorRuns.size(), 1u);
}

TEST_F(CalcDocument, ResultLineFollowsTheRunsReturnValue)
{
    const struct
    {
        QByteArray text;
        bool returned;
        QByteArray after;
    } cases[] = {
        // The document's own line break goes first when the last line holds text.
        {"1\n7+2", true, "1\n7+2\n<<< Result = 9 [9h]\n"},
        {"7+2\n", true, "7+2\n<<< Result = 9 [9h]\n"},
        {"1\r\nPrintf(\"x\");", false, "1\r\nPrintf(\"x\");\r\n<<< Finished (use 'return' to output a result)\n"},
    };
    for (const auto& c : cases) {
        TFormEdit* document = OpenCalculator(c.text, QStringLiteral("Calc%1").arg(fDocuments.size()));
        RCompile* run = document->CreateScript();
        run->returnValue.reset();
        if (c.returned)
            run->returnValue = std::make_unique<RVariant>(kTypeSignedInt, 9LL);
        document->ShowCalculatorResult();
        EXPECT_EQ(Text(document), c.after);
        EXPECT_EQ(document->GetCursorPos(), Rint64(c.after.size()));
    }
}

TEST_F(CalcDocument, CopyPutsTheLastResultOnTheClipboardOnlyAfterOne)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(QStringLiteral("before"));
    TFormEdit* document = OpenCalculator("7+2");
    document->CopyLastCalculation();
    EXPECT_EQ(clipboard->text(), QStringLiteral("before"));

    // A run that returned nothing keeps no result to copy.
    document->CreateScript()->returnValue.reset();
    document->ShowCalculatorResult();
    document->CopyLastCalculation();
    EXPECT_EQ(clipboard->text(), QStringLiteral("before"));

    document->CreateScript()->returnValue = std::make_unique<RVariant>(kTypeSignedInt, 9LL);
    document->ShowCalculatorResult();
    document->CopyLastCalculation();
    EXPECT_EQ(clipboard->text(), QStringLiteral("9"));
}

TEST_F(CalcDocument, BecomingACalculatorHidesTheResultsAndShowsTheLowerPanelOnce)
{
    TFormEdit* document = Open(kText, QStringLiteral("Calculator"));
    EXPECT_FALSE(document->IsCalculator());
    document->SetIsCalculator(0);
    EXPECT_FALSE(document->IsCalculator());
    document->SetIsCalculator(1);
    EXPECT_TRUE(document->IsCalculator());
    EXPECT_FALSE(document->DockHeader->isVisibleTo(document));
    EXPECT_FALSE(document->GridAuto->isVisibleTo(document));
    EXPECT_TRUE(document->ScrollAreaBottom->isVisibleTo(document));
}
