// "-compare:": how the value is read, what reaches the compare dialog's engine, and what the user is told.

#include "FormCompare.h"
#include "OpenWindowFixture.h"

#include <ostream>
#include <tuple>
#include <vector>

namespace {

// Every parameter of one comparison.
struct Comparison
{
    int type;
    QString fileA;
    QString fileB;
    Rint64 startA, sizeA, startB, sizeB;
    int lookahead, matchLength, quickMatch;
    int matchCase, synchronize, synchronizeTemplate;
    Rint64 maxOutputRows;

    auto Tie() const
    {
        return std::tie(type, fileA, fileB, startA, sizeA, startB, sizeB, lookahead, matchLength, quickMatch,
                        matchCase, synchronize, synchronizeTemplate, maxOutputRows);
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

// The defaults of a first start: binary, whole files, the dialog's remembered tuning, case matched, no scrolling.
Comparison Defaults(const char* fileA = "one.bin", const char* fileB = "two.bin")
{
    return {1, QString::fromUtf8(fileA), QString::fromUtf8(fileB), 0, -1, 0, -1, 10000, 8, 512, 1, 0, 0, 0};
}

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

struct SpecCase
{
    const char* argument;
    // Empty when the comparison runs.
    const char* usage;
    Comparison expected;

    friend void PrintTo(const SpecCase& c, std::ostream* os) { *os << c.argument; }
};

class CommandLineOptionsCompare : public CompareFixture, public ::testing::WithParamInterface<SpecCase>
{
};

TEST_P(CommandLineOptionsCompare, ReadsFilesAndOptionsOrShowsUsage)
{
    const SpecCase& c = GetParam();
    CloseBoxes();
    const QString usage = QString::fromUtf8(c.usage);
    EXPECT_EQ(fWindow->ProcessCommandLine(QString::fromUtf8(c.argument)), usage.isEmpty() ? 0 : -1);
    if (usage.isEmpty()) {
        EXPECT_TRUE(BoxTexts().isEmpty());
        EXPECT_EQ(CompareDouble::fRuns, std::vector<Comparison>{c.expected});
    } else {
        EXPECT_EQ(BoxTexts(),
                  QStringList{usage + QStringLiteral("\nWould you like to view the manual for the -compare option?\n")});
        EXPECT_TRUE(CompareDouble::fRuns.empty());
    }
}

Comparison With(Comparison c, const std::function<void(Comparison&)>& change)
{
    change(c);
    return c;
}

const char* const kNoSeparator = "No double-colon ('::') found separating the files to compare.";

INSTANTIATE_TEST_SUITE_P(
    , CommandLineOptionsCompare,
    ::testing::Values(
        SpecCase{"-compare:one.bin::two.bin", "", Defaults()},
        SpecCase{"-COMPARE::one.bin::two.bin", "", Defaults()},
        SpecCase{"-compare:one.bin::two.bin::", "", Defaults()},
        SpecCase{"-compare:/d/a:b::c:d", "", Defaults("/d/a:b", "c:d")},
        SpecCase{R"(-compare:one.bin::two.bin::\b\sa100\za16)", "", With(Defaults(), [](Comparison& c) {
                     c.type = 2;
                     c.startA = 100;
                     c.sizeA = 16;
                 })},
        SpecCase{R"(-compare:one.bin::two.bin::\i\e\t)", "", With(Defaults(), [](Comparison& c) {
                     c.matchCase = 0;
                     c.synchronize = 1;
                     c.synchronizeTemplate = 1;
                 })},
        SpecCase{R"(-compare:one.bin::two.bin::\x0x20\n4\q1000\sb5\zb16h)", "", With(Defaults(), [](Comparison& c) {
                     c.lookahead = 32;
                     c.matchLength = 4;
                     c.quickMatch = 1000;
                     c.startB = 5;
                     c.sizeB = 22;
                 })},
        SpecCase{R"(-compare:one.bin::two.bin::b)",
                 R"(Expecting character '\' in options but found character 'b' instead.)", {}},
        SpecCase{R"(-compare:one.bin::two.bin::\bx)",
                 R"(Expecting character '\' in options but found character 'x' instead.)", {}},
        SpecCase{R"(-compare:one.bin::two.bin::\k)",
                 R"(Incorrect character 'k' found after '\'. See below for list of valid characters.)", {}},
        SpecCase{R"(-compare:one.bin::two.bin::\B)",
                 R"(Incorrect character 'B' found after '\'. See below for list of valid characters.)", {}},
        SpecCase{R"(-compare:one.bin::two.bin::\sc1)",
                 R"(Incorrect character 's' found after '\'. See below for list of valid characters.)", {}},
        SpecCase{R"(-compare:one.bin::two.bin::\x)", "Invalid number after compare option 'x'.", {}},
        SpecCase{R"(-compare:one.bin::two.bin::\n\b)", "Invalid number after compare option 'n'.", {}},
        SpecCase{R"(-compare:one.bin::two.bin::\za-1)", "Invalid number after compare option 'za'.", {}},
        SpecCase{R"(-compare:one.bin::two.bin::\q4294967296)", "Invalid number after compare option 'q'.", {}},
        SpecCase{"-compare:one.bin:two.bin", kNoSeparator, {}},
        SpecCase{"-compare", "Invalid command line comparison.", {}},
        SpecCase{"-compare:", "Invalid command line comparison.", {}}));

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
    Comparison expected = Defaults("a", "b");
    expected.lookahead = 64;
    expected.matchLength = 3;
    expected.quickMatch = 0;
    expected.maxOutputRows = 5000000000LL;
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
