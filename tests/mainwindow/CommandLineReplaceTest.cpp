// "-replace:": how the value is read, what reaches the find engine, and what the user is told.

#include "FormEdit.h"
#include "RFind.h"
#include "RHelp.h"
#include "SaveWindowFixture.h"

#include <QDeadlineTimer>
#include <QThread>
#include <ostream>
#include <vector>

namespace {

// What the command line handed the find engine for one document.
struct ReplaceCall
{
    TFormEdit* document = nullptr;
    QString find;
    QString replace;
    bool hadBytes = false;
    int searchMode = 0;
    int matchCase = 0;
    int matchWholeWord = 0;
    int padWithZeros = 0;
    int endian = -1;
    int charSet = -1;
};

// Records every prepared replace and answers with the results the test chose.
class FindDouble : public RFind
{
public:
    int StartReplace(TFormEdit* document, const RFindOptions& options, const QString& findText,
                     const QByteArray* findBytes, const QString& replaceText, const QByteArray* replaceBytes,
                     int endian, int charSet) override
    {
        fCalls.push_back({document, findText, replaceText, findBytes || replaceBytes, options.fMethod,
                          options.fMatchCase, options.fWholeWord, options.fPadWithZeros, endian, charSet});
        return fStartResult;
    }
    Rint64 ReplaceAll(RFindRanges*, Rint64* found, Rint64* replaced) override
    {
        ++fReplaceAlls;
        if (fCount >= 0) {
            *found = fCount;
            *replaced = fCount;
        }
        return fCount;
    }
    QString GetLastFindText() const override { return QString(); }
    QString GetLastReplaceText() const override { return QString(); }

    static inline std::vector<ReplaceCall> fCalls;
    static inline int fReplaceAlls = 0;
    static inline int fStartResult = 0;
    static inline Rint64 fCount = 3;
};

class ReplaceFixture : public SaveWindowFixture
{
protected:
    void SetUp() override
    {
        SaveWindowFixture::SetUp();
        FindDouble::fCalls.clear();
        FindDouble::fReplaceAlls = 0;
        FindDouble::fStartResult = 0;
        FindDouble::fCount = 3;
        RFind::SetFactory([] { return std::make_unique<FindDouble>(); });
    }
    void TearDown() override
    {
        RFind::SetFactory(nullptr);
        gSuppressErrors = false;
        SaveWindowFixture::TearDown();
    }

    static QString UsageText(const char* firstLine)
    {
        return QLatin1String(firstLine) +
               QStringLiteral("\nWould you like to view the manual for the -replace option?\n");
    }
};

struct SpecCase
{
    const char* name;
    const char* argument;
    int status;
    // Set when the engine is reached.
    const char* find;
    const char* replace;
    int searchMode;
    int matchCase;
    int matchWholeWord;
    int padWithZeros;
    // Set when the usage question is shown instead.
    const char* usage;

    friend void PrintTo(const SpecCase& c, std::ostream* os) { *os << c.name; }
};

class CommandLineOptionsReplace : public ReplaceFixture, public ::testing::WithParamInterface<SpecCase>
{
};

TEST_P(CommandLineOptionsReplace, ReadsFindReplaceAndOptionsOrShowsUsage)
{
    const SpecCase& c = GetParam();
    TFormEdit* window = Open(fDir.Write(QStringLiteral("d.bin"), Counting(64)));
    ASSERT_TRUE(window);
    CloseBoxes();
    const QString statusBefore = Status();

    EXPECT_EQ(fWindow->ProcessCommandLine(QString::fromUtf8(c.argument)), c.status);

    if (c.usage) {
        EXPECT_TRUE(FindDouble::fCalls.empty());
        ASSERT_EQ(fCloser->seen.size(), 1u);
        EXPECT_EQ(fCloser->seen[0].text, UsageText(c.usage));
        EXPECT_EQ(Status(), statusBefore);
        return;
    }
    EXPECT_TRUE(BoxTexts().isEmpty());
    ASSERT_EQ(FindDouble::fCalls.size(), 1u);
    const ReplaceCall& call = FindDouble::fCalls[0];
    EXPECT_EQ(call.document, window);
    EXPECT_EQ(call.find, QString::fromUtf8(c.find));
    EXPECT_EQ(call.replace, QString::fromUtf8(c.replace));
    EXPECT_FALSE(call.hadBytes);
    EXPECT_EQ(call.searchMode, c.searchMode);
    EXPECT_EQ(call.matchCase, c.matchCase);
    EXPECT_EQ(call.matchWholeWord, c.matchWholeWord);
    EXPECT_EQ(call.padWithZeros, c.padWithZeros);
    EXPECT_EQ(call.endian, window->GetEndian());
    EXPECT_EQ(call.charSet, window->GetCharSetID());
    EXPECT_EQ(FindDouble::fReplaceAlls, 1);
    EXPECT_EQ(Status(),
              QStringLiteral("Replaced 3 occurrences of '") + QString::fromUtf8(c.find) + QStringLiteral("'."));
}

constexpr const char* kNoColon = "No colon found separating find and replace values.";
constexpr const char* kBadEscape = "Incorrect character found after '\\'.";
constexpr const char* kInvalid = "Invalid command line replacement.";

INSTANTIATE_TEST_SUITE_P(
    , CommandLineOptionsReplace,
    ::testing::Values(SpecCase{"plain", "-replace:abc:xyz", 3, "abc", "xyz", 0, 0, 0, 0, nullptr},
                      SpecCase{"escaped_colon", R"(-replace:a\:b:c)", 3, "a:b", "c", 0, 0, 0, 0, nullptr},
                      SpecCase{"last_colon_separates", "-replace:a:b:c", 3, "a:b", "c", 0, 0, 0, 0, nullptr},
                      SpecCase{"double_quotes", R"(-replace:\'x\':y)", 3, "\"x\"", "y", 0, 0, 0, 0, nullptr},
                      SpecCase{"backslash_and_empty_replace", R"(-replace:a\\b:)", 3, "a\\b", "", 0, 0, 0, 0, nullptr},
                      SpecCase{"regex_word_pad", R"(-REPLACE:\w\p\ra.c:z)", 3, "a.c", "z", 2, 0, 1, 1, nullptr},
                      SpecCase{"wildcards_case", R"(-replace:a*\*:b\m)", 3, "a*", "b", 1, 1, 0, 0, nullptr},
                      SpecCase{"unknown_escape", R"(-replace:x\y)", -3, nullptr, nullptr, 0, 0, 0, 0, kBadEscape},
                      SpecCase{"upper_case_option", R"(-replace:a\M:b)", -3, nullptr, nullptr, 0, 0, 0, 0, kBadEscape},
                      SpecCase{"trailing_backslash", R"(-replace:ab:c\)", -3, nullptr, nullptr, 0, 0, 0, 0, kBadEscape},
                      SpecCase{"no_colon", "-replace:xy", -2, nullptr, nullptr, 0, 0, 0, 0, kNoColon},
                      SpecCase{"only_escaped_colon", R"(-replace:a\:b)", -2, nullptr, nullptr, 0, 0, 0, 0, kNoColon},
                      SpecCase{"bare_option", "-replace", -1, nullptr, nullptr, 0, 0, 0, 0, kInvalid},
                      SpecCase{"empty_value", "-replace:", -1, nullptr, nullptr, 0, 0, 0, 0, kInvalid}));

class CommandLineOptionsReplaceRun : public ReplaceFixture
{
};

TEST_F(CommandLineOptionsReplaceRun, EveryDocumentGetsOneReplaceOnItsFirstViewAndNoMessage)
{
    TFormEdit* a = Open(fDir.Write(QStringLiteral("a.bin"), Counting(16)));
    TFormEdit* b = Open(fDir.Write(QStringLiteral("b.bin"), Counting(16)));
    ASSERT_TRUE(a && b);
    // A second view of a, made current: the replace still goes through the file's first view, once.
    TFormEdit* second = fWindow->CreateEditWindow(a->GetFile(), true);
    ASSERT_TRUE(second);
    ASSERT_EQ(gEdit, second);
    CloseBoxes();
    const QString statusBefore = Status();

    EXPECT_EQ(fWindow->ProcessCommandLine(QStringLiteral(R"(-replace:ab:cd\a\m)")), 0);

    ASSERT_EQ(FindDouble::fCalls.size(), 2u);
    EXPECT_EQ(FindDouble::fCalls[0].document, a);
    EXPECT_EQ(FindDouble::fCalls[1].document, b);
    for (const ReplaceCall& call : FindDouble::fCalls) {
        EXPECT_EQ(call.find, QStringLiteral("ab"));
        EXPECT_EQ(call.replace, QStringLiteral("cd"));
        EXPECT_EQ(call.matchCase, 1);
    }
    EXPECT_EQ(FindDouble::fReplaceAlls, 2);
    EXPECT_EQ(Status(), statusBefore);
    EXPECT_TRUE(BoxTexts().isEmpty());
}

struct FailureCase
{
    const char* name;
    const char* argument;
    int startResult;
    Rint64 count;
    // Replaces prepared before the loop stopped.
    size_t calls;

    friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }
};

class CommandLineOptionsReplaceFailure : public ReplaceFixture, public ::testing::WithParamInterface<FailureCase>
{
};

TEST_P(CommandLineOptionsReplaceFailure, EngineFailureGivesMinusFourWithoutAMessage)
{
    const FailureCase& c = GetParam();
    ASSERT_TRUE(Open(fDir.Write(QStringLiteral("a.bin"), Counting(16))));
    ASSERT_TRUE(Open(fDir.Write(QStringLiteral("b.bin"), Counting(16))));
    FindDouble::fStartResult = c.startResult;
    FindDouble::fCount = c.count;
    CloseBoxes();
    const QString statusBefore = Status();

    EXPECT_EQ(fWindow->ProcessCommandLine(QLatin1String(c.argument)), -4);
    EXPECT_EQ(FindDouble::fCalls.size(), c.calls);
    EXPECT_EQ(Status(), statusBefore);
    EXPECT_TRUE(BoxTexts().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(, CommandLineOptionsReplaceFailure,
                         ::testing::Values(FailureCase{"prepare_fails", "-replace:a:b", -2, 3, 1},
                                           FailureCase{"replace_fails", "-replace:a:b", 0, -1, 1},
                                           FailureCase{"first_document_stops_the_loop", R"(-replace:a:b\a)", 0, -5,
                                                       1}));

TEST_F(CommandLineOptionsReplaceRun, WithoutADocumentSaysSo)
{
    CloseBoxes();
    EXPECT_EQ(fWindow->ProcessCommandLine(QStringLiteral("-replace:abc:xyz")), -1);
    EXPECT_EQ(BoxTexts(), QStringList{QStringLiteral("Error: Could not do replace since no file is currently open.")});
    EXPECT_TRUE(FindDouble::fCalls.empty());
}

TEST_F(CommandLineOptionsReplaceRun, WithoutAFindEngineNothingHappens)
{
    RFind::SetFactory(nullptr);
    ASSERT_TRUE(Open(fDir.Write(QStringLiteral("a.bin"), Counting(16))));
    CloseBoxes();
    EXPECT_EQ(fWindow->ProcessCommandLine(QStringLiteral("-replace:abc:xyz")), -1);
    EXPECT_TRUE(BoxTexts().isEmpty());
}

TEST_F(CommandLineOptionsReplaceRun, NoWarningsShowsNoUsageQuestion)
{
    ASSERT_TRUE(Open(fDir.Write(QStringLiteral("a.bin"), Counting(16))));
    CloseBoxes();
    EXPECT_EQ(fWindow->ProcessCommandLine(QStringLiteral("-nowarnings")), 0);
    EXPECT_EQ(fWindow->ProcessCommandLine(QStringLiteral("-replace:xy")), -2);
    EXPECT_EQ(fWindow->ProcessCommandLine(QStringLiteral("-compare:a.bin")), -1);
    EXPECT_TRUE(BoxTexts().isEmpty());
    EXPECT_TRUE(FindDouble::fCalls.empty());
}

struct UsageCase
{
    const char* name;
    const char* argument;
    const char* helpID;

    friend void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.name; }
};

class CommandLineOptionsUsage : public ReplaceFixture, public ::testing::WithParamInterface<UsageCase>
{
};

// The usage question is a question with two buttons; its accepting button opens the option's manual entry.
TEST_P(CommandLineOptionsUsage, ViewHelpOpensTheOptionsManualEntry)
{
    const UsageCase& c = GetParam();
    TestDir dir;
    const QString viewer = dir.Write(QStringLiteral("assistant"), R"(#!/bin/sh
dir=$(dirname "$0")
while IFS= read -r line; do printf '%s\n' "$line" >> "$dir/stdin"; done
)");
    QFile::setPermissions(viewer, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    RHelp::Initialize(dir.Path(QStringLiteral("ZyqEditor.qhc")), viewer);
    ASSERT_TRUE(Open(fDir.Write(QStringLiteral("a.bin"), Counting(16))));
    CloseBoxes(Press(QStringLiteral("&View Help")));

    EXPECT_LT(fWindow->ProcessCommandLine(QLatin1String(c.argument)), 0);

    ASSERT_EQ(fCloser->seen.size(), 1u);
    EXPECT_EQ(fCloser->seen[0].icon, QMessageBox::Question);
    EXPECT_EQ(fCloser->seen[0].buttons, (QStringList{QStringLiteral("&View Help"), QStringLiteral("&Cancel")}));
    QDeadlineTimer deadline(10000);
    QByteArray lines;
    while (!lines.contains('\n') && !deadline.hasExpired()) {
        QThread::msleep(5);
        lines = ReadAll(dir.Path(QStringLiteral("stdin")));
    }
    RHelp::Deinitialize();
    EXPECT_EQ(lines, QByteArray("activateIdentifier ZyqEditor::") + c.helpID + "\n");
}

INSTANTIATE_TEST_SUITE_P(, CommandLineOptionsUsage,
                         ::testing::Values(UsageCase{"replace", "-replace:xy", "CommandLine::replace"},
                                           UsageCase{"compare", "-compare:a.bin", "CommandLine::compare"}));

} // namespace
