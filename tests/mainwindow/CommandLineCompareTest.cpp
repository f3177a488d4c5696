// "-compare:": how the value is read, what reaches the compare dialog's engine, and what the user is told.

#include "FormCompare.h"
#include "OpenWindowFixture.h"
#include "RCompare.h"

#include <QFile>
#include <QFileInfo>
#include <ostream>
#include <tuple>
#include <vector>

namespace {

// What one comparison was run with, read back from the engine the active document holds: binary, whole files, the
// dialog's remembered tuning, case matched, no scrolling unless the case says so.
struct Comparison
{
    int type = 1;
    QString fileA = QStringLiteral("one.bin");
    QString fileB = QStringLiteral("two.bin");
    Rint64 startA = 0, sizeA = 256, startB = 0, sizeB = 256;
    Rint64 lookahead = 10000, matchLength = 8, quickMatch = 512;
    int ignoreCase = 0, synchronize = 0, synchronizeTemplate = 0;
    int maxRecords = 1000000;

    auto Tie() const
    {
        return std::tie(type, fileA, fileB, startA, sizeA, startB, sizeB, lookahead, matchLength, quickMatch,
                        ignoreCase, synchronize, synchronizeTemplate, maxRecords);
    }
    bool operator==(const Comparison& o) const { return Tie() == o.Tie(); }
    friend void PrintTo(const Comparison& c, std::ostream* os)
    {
        *os << c.type << " '" << c.fileA.toStdString() << "' '" << c.fileB.toStdString() << "' A " << c.startA << "+"
            << c.sizeA << " B " << c.startB << "+" << c.sizeB << " x" << c.lookahead << " n" << c.matchLength << " q"
            << c.quickMatch << " ignore case " << c.ignoreCase << " sync " << c.synchronize << "/"
            << c.synchronizeTemplate << " rows " << c.maxRecords;
    }
};

class CompareFixture : public OpenWindowFixture
{
protected:
    void SetUp() override
    {
        OpenWindowFixture::SetUp();
        // The scrolling notice is a box of its own, tested with the dialog.
        TFormCompare::fSynchronizeNotices = 2;
    }
    void TearDown() override
    {
        delete FormCompare;
        TFormCompare::fLookahead = QStringLiteral("10000");
        TFormCompare::fMatchLength = QStringLiteral("8");
        TFormCompare::fQuickMatch = QStringLiteral("512");
        TFormCompare::fMaxOutputRows.clear();
        TFormCompare::fSynchronizeNotices = 0;
        OpenWindowFixture::TearDown();
    }
    // The argument with A and B standing for two files of 256 bytes in the scratch folder.
    QString Argument(const char* text, const char* nameA = "one.bin", const char* nameB = "two.bin")
    {
        QByteArray bytes(256, 0);
        for (int i = 0; i < bytes.size(); ++i)
            bytes[i] = char(i * 7);
        // Written once: the files may be open by then.
        if (fPathA.isEmpty()) {
            fPathA = fDir.Write(QString::fromLatin1(nameA), bytes);
            fPathB = fDir.Write(QString::fromLatin1(nameB), bytes);
        }
        QString argument = QString::fromUtf8(text);
        argument.replace(QStringLiteral("%A"), fPathA);
        argument.replace(QStringLiteral("%B"), fPathB);
        return argument;
    }
    // The comparison the active document shows, with the file names as given to Argument; none gives type -1.
    Comparison Ran() const
    {
        const auto* compare = gEdit ? dynamic_cast<const RCompare*>(gEdit->GetCompare()) : nullptr;
        if (!compare || !compare->GetDocument(0))
            return {.type = -1};
        auto shortName = [](const QString& path) { return QFileInfo(path).fileName(); };
        return {compare->GetType(),
                shortName(compare->GetFileName(0)),
                shortName(compare->GetFileName(1)),
                compare->GetCompareStart(0),
                compare->GetCompareSize(0),
                compare->GetCompareStart(1),
                compare->GetCompareSize(1),
                compare->GetLookahead(),
                compare->GetMinMatchLength(),
                compare->GetQuickMatch(),
                compare->GetIgnoreCase(),
                fWindow->fSynchronize,
                fWindow->fSynchronizeTemplate,
                compare->GetMaxRecords()};
    }

    QString fPathA;
    QString fPathB;
};

struct RunCase
{
    const char* argument;
    Comparison expected;
    const char* nameA = "one.bin";
    const char* nameB = "two.bin";

    friend void PrintTo(const RunCase& c, std::ostream* os) { *os << c.argument; }
};

class CommandLineOptionsCompare : public CompareFixture, public ::testing::WithParamInterface<RunCase>
{
};

TEST_P(CommandLineOptionsCompare, ComparesTheFilesThroughTheDialogWithTheOptions)
{
    const RunCase& c = GetParam();
    CloseBoxes();
    EXPECT_EQ(fWindow->CommandLine()->Process(Argument(c.argument, c.nameA, c.nameB)), 0);
    EXPECT_TRUE(BoxTexts().isEmpty()) << BoxTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Ran(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    , CommandLineOptionsCompare,
    ::testing::Values(
        RunCase{"-compare:%A::%B", {}}, RunCase{"-COMPARE::%A::%B", {}}, RunCase{"-compare:%A::%B::", {}},
        RunCase{"-compare:%A::%B", {.fileA = QStringLiteral("a:b"), .fileB = QStringLiteral("c:d")}, "a:b", "c:d"},
        RunCase{R"(-compare:%A::%B::\b\sa100\za16)", {.type = 2, .startA = 100, .sizeA = 16}},
        RunCase{R"(-compare:%A::%B::\i\e\t)", {.ignoreCase = 1, .synchronize = 1, .synchronizeTemplate = 1}},
        RunCase{R"(-compare:%A::%B::\x0x20\n4\q1000\sb5\zb16h)",
                {.startB = 5, .sizeB = 22, .lookahead = 32, .matchLength = 4, .quickMatch = 1000}}));

struct RefusedCase
{
    const char* argument;
    const char* message;

    friend void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.argument; }
};

class CommandLineOptionsCompareUsage : public CompareFixture, public ::testing::WithParamInterface<RefusedCase>
{
};

TEST_P(CommandLineOptionsCompareUsage, ShowsTheUsageQuestionAndComparesNothing)
{
    const RefusedCase& c = GetParam();
    CloseBoxes();
    EXPECT_EQ(fWindow->CommandLine()->Process(QString::fromUtf8(c.argument)), -1);
    EXPECT_EQ(BoxTexts(),
              QStringList{QString::fromUtf8(c.message) +
                          QStringLiteral("\nWould you like to view the manual for the -compare option?\n")});
    EXPECT_EQ(Ran().type, -1);
}

INSTANTIATE_TEST_SUITE_P(
    , CommandLineOptionsCompareUsage,
    ::testing::Values(
        RefusedCase{R"(-compare:a::b::b)", R"(Expecting character '\' in options but found character 'b' instead.)"},
        RefusedCase{R"(-compare:a::b::\bx)", R"(Expecting character '\' in options but found character 'x' instead.)"},
        RefusedCase{R"(-compare:a::b::\k)",
                    R"(Incorrect character 'k' found after '\'. See below for list of valid characters.)"},
        RefusedCase{R"(-compare:a::b::\B)",
                    R"(Incorrect character 'B' found after '\'. See below for list of valid characters.)"},
        RefusedCase{R"(-compare:a::b::\sc1)",
                    R"(Incorrect character 's' found after '\'. See below for list of valid characters.)"},
        RefusedCase{R"(-compare:a::b::\x)", "Invalid number after compare option 'x'."},
        RefusedCase{R"(-compare:a::b::\n\b)", "Invalid number after compare option 'n'."},
        RefusedCase{R"(-compare:a::b::\za-1)", "Invalid number after compare option 'za'."},
        RefusedCase{R"(-compare:a::b::\q4294967296)", "Invalid number after compare option 'q'."},
        RefusedCase{"-compare:a:b", "No double-colon ('::') found separating the files to compare."},
        RefusedCase{"-compare", "Invalid command line comparison."},
        RefusedCase{"-compare:", "Invalid command line comparison."}));

class CommandLineOptionsCompareRun : public CompareFixture
{
};

TEST_F(CommandLineOptionsCompareRun, TuningComesFromTheDialogsRememberedValues)
{
    EXPECT_EQ(TFormCompare::GetDefaultLookahead(), 10000);
    EXPECT_EQ(TFormCompare::GetDefaultMatchLength(), 8);
    EXPECT_EQ(TFormCompare::GetDefaultQuickMatch(), 512);
    EXPECT_EQ(TFormCompare::GetDefaultMaxOutputRows(), 0);
    EXPECT_EQ(TFormCompare::fCompareType, 1);
    EXPECT_EQ(TFormCompare::fIgnoreWhitespace, 1);
    EXPECT_EQ(TFormCompare::fMatchCase, 1);

    // Not a number, or too big for 32 bits, reads as 0 (a quick match of 0 turns it off); the row limit is 64-bit
    // and the engine keeps its low 32 bits.
    TFormCompare::fLookahead = QStringLiteral("0x40");
    TFormCompare::fMatchLength = QStringLiteral("eight");
    TFormCompare::fQuickMatch = QStringLiteral("4294967296");
    TFormCompare::fMaxOutputRows = QStringLiteral("5000000000");
    CloseBoxes();
    EXPECT_EQ(fWindow->CommandLine()->Process(Argument(R"(-compare:%A::%B::\n3)")), 0);
    const Comparison expected{.lookahead = 64,
                              .matchLength = 3,
                              .quickMatch = RCompare::kQuickMatchOff,
                              .maxRecords = int(5000000000LL & 0xFFFFFFFF)};
    EXPECT_EQ(Ran(), expected);
}

TEST_F(CommandLineOptionsCompareRun, TheRealDialogIsMadeOnceAsAChildOfTheFrameWindow)
{
    CloseBoxes();
    EXPECT_EQ(fWindow->CommandLine()->Process(Argument("-compare:%A::%B")), 0);
    TFormCompare* first = FormCompare;
    ASSERT_TRUE(first);
    EXPECT_EQ(fWindow->CommandLine()->Process(Argument("-compare:%B::%A")), 0);
    EXPECT_EQ(FormCompare, first);
    EXPECT_EQ(FormCompare->parentWidget(), fFrame);
    EXPECT_TRUE(FormCompare->isHidden());
    EXPECT_EQ(Ran().fileA, QStringLiteral("two.bin"));
    delete FormCompare;
    EXPECT_EQ(FormCompare, nullptr);
}

TEST_F(CommandLineOptionsCompareRun, AFileThatCannotBeOpenedComparesNothing)
{
    CloseBoxes();
    const QString argument = Argument("-compare:%A::%B");
    ASSERT_TRUE(QFile::remove(fPathB));
    EXPECT_EQ(fWindow->CommandLine()->Process(argument), 0);
    EXPECT_EQ(Ran().type, -1);
}

} // namespace
