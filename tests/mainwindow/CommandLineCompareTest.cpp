// "-compare:": how the value is read, what reaches the compare dialog's engine, and what the user is told.

#include "FormCompare.h"
#include "OpenWindowFixture.h"

#include <ostream>
#include <tuple>
#include <vector>

namespace {

// Every parameter of one comparison; the defaults are those of a first start: binary, whole files, the dialog's
// remembered tuning, case matched, no scrolling.
struct Comparison
{
    int type = 1;
    QString fileA = QStringLiteral("one.bin");
    QString fileB = QStringLiteral("two.bin");
    Rint64 startA = 0, sizeA = -1, startB = 0, sizeB = -1;
    int lookahead = 10000, matchLength = 8, quickMatch = 512;
    int matchCase = 1, synchronize = 0, synchronizeTemplate = 0;
    Rint64 maxOutputRows = 0;

    auto Tie() const
    {
        return std::tie(type, fileA, fileB, startA, sizeA, startB, sizeB, lookahead, matchLength, quickMatch, matchCase,
                        synchronize, synchronizeTemplate, maxOutputRows);
    }
    bool operator==(const Comparison& o) const { return Tie() == o.Tie(); }
    friend void PrintTo(const Comparison& c, std::ostream* os)
    {
        *os << c.type << " '" << c.fileA.toStdString() << "' '" << c.fileB.toStdString() << "' A " << c.startA << "+"
            << c.sizeA << " B " << c.startB << "+" << c.sizeB << " x" << c.lookahead << " n" << c.matchLength << " q"
            << c.quickMatch << " case " << c.matchCase << " sync " << c.synchronize << "/" << c.synchronizeTemplate
            << " rows " << c.maxOutputRows;
    }
};

class CompareDouble : public TFormCompare
{
public:
    explicit CompareDouble(QWidget* parent) : TFormCompare(parent) { fParents.push_back(parent); }
    void PerformComparison(int type, const QString& fileA, const QString& fileB, Rint64 startA, Rint64 sizeA,
                           Rint64 startB, Rint64 sizeB, int lookahead, int matchLength, int quickMatch, int matchCase,
                           int synchronize, int synchronizeTemplate, Rint64 maxOutputRows) override
    {
        fRuns.push_back({type, fileA, fileB, startA, sizeA, startB, sizeB, lookahead, matchLength, quickMatch,
                         matchCase, synchronize, synchronizeTemplate, maxOutputRows});
    }

    static inline std::vector<Comparison> fRuns;
    static inline std::vector<QWidget*> fParents;
};

class CompareFixture : public OpenWindowFixture
{
protected:
    void SetUp() override
    {
        OpenWindowFixture::SetUp();
        CompareDouble::fRuns.clear();
        CompareDouble::fParents.clear();
        TFormCompare::fFactory = [](QWidget* parent) { return new CompareDouble(parent); };
    }
    void TearDown() override
    {
        TFormCompare::fFactory = nullptr;
        TFormCompare::fLookahead = QStringLiteral("10000");
        TFormCompare::fMatchLength = QStringLiteral("8");
        TFormCompare::fQuickMatch = QStringLiteral("512");
        TFormCompare::fMaxOutputRows.clear();
        OpenWindowFixture::TearDown();
    }
};

struct RunCase
{
    const char* argument;
    Comparison expected;

    friend void PrintTo(const RunCase& c, std::ostream* os) { *os << c.argument; }
};

class CommandLineOptionsCompare : public CompareFixture, public ::testing::WithParamInterface<RunCase>
{
};

TEST_P(CommandLineOptionsCompare, HandsFilesAndOptionsToTheComparison)
{
    const RunCase& c = GetParam();
    CloseBoxes();
    EXPECT_EQ(fWindow->ProcessCommandLine(QString::fromUtf8(c.argument)), 0);
    EXPECT_TRUE(BoxTexts().isEmpty());
    EXPECT_EQ(CompareDouble::fRuns, std::vector<Comparison>{c.expected});
}

INSTANTIATE_TEST_SUITE_P(
    , CommandLineOptionsCompare,
    ::testing::Values(
        RunCase{"-compare:one.bin::two.bin", {}}, RunCase{"-COMPARE::one.bin::two.bin", {}},
        RunCase{"-compare:one.bin::two.bin::", {}},
        RunCase{"-compare:/d/a:b::c:d", {.fileA = QStringLiteral("/d/a:b"), .fileB = QStringLiteral("c:d")}},
        RunCase{R"(-compare:one.bin::two.bin::\b\sa100\za16)", {.type = 2, .startA = 100, .sizeA = 16}},
        RunCase{R"(-compare:one.bin::two.bin::\i\e\t)", {.matchCase = 0, .synchronize = 1, .synchronizeTemplate = 1}},
        RunCase{R"(-compare:one.bin::two.bin::\x0x20\n4\q1000\sb5\zb16h)",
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
    EXPECT_EQ(fWindow->ProcessCommandLine(QString::fromUtf8(c.argument)), -1);
    EXPECT_EQ(BoxTexts(),
              QStringList{QString::fromUtf8(c.message) +
                          QStringLiteral("\nWould you like to view the manual for the -compare option?\n")});
    EXPECT_TRUE(CompareDouble::fRuns.empty());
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

    // Not a number, or too big for 32 bits, reads as 0; the row limit is 64-bit.
    TFormCompare::fLookahead = QStringLiteral("0x40");
    TFormCompare::fMatchLength = QStringLiteral("eight");
    TFormCompare::fQuickMatch = QStringLiteral("4294967296");
    TFormCompare::fMaxOutputRows = QStringLiteral("5000000000");
    CloseBoxes();
    EXPECT_EQ(fWindow->ProcessCommandLine(QStringLiteral(R"(-compare:a::b::\n3)")), 0);
    const Comparison expected{.fileA = QStringLiteral("a"),
                              .fileB = QStringLiteral("b"),
                              .lookahead = 64,
                              .matchLength = 3,
                              .quickMatch = 0,
                              .maxOutputRows = 5000000000LL};
    EXPECT_EQ(CompareDouble::fRuns, std::vector<Comparison>{expected});
}

TEST_F(CommandLineOptionsCompareRun, TheDialogIsMadeOnceAsAChildOfTheFrameWindow)
{
    CloseBoxes();
    EXPECT_EQ(fWindow->ProcessCommandLine(QStringLiteral("-compare:a::b")), 0);
    EXPECT_EQ(fWindow->ProcessCommandLine(QStringLiteral("-compare:c::d")), 0);
    EXPECT_EQ(CompareDouble::fParents, std::vector<QWidget*>{fFrame});
    ASSERT_TRUE(FormCompare);
    EXPECT_EQ(FormCompare->parentWidget(), fFrame);
    EXPECT_TRUE(FormCompare->isHidden());
    EXPECT_EQ(CompareDouble::fRuns.size(), 2u);
    delete FormCompare;
    EXPECT_EQ(FormCompare, nullptr);
}

TEST_F(CommandLineOptionsCompareRun, WithoutACompareEngineNothingRuns)
{
    TFormCompare::fFactory = nullptr;
    CloseBoxes();
    EXPECT_EQ(fWindow->ProcessCommandLine(QStringLiteral("-compare:a::b")), -1);
    EXPECT_EQ(FormCompare, nullptr);
    EXPECT_TRUE(BoxTexts().isEmpty());
}

} // namespace
