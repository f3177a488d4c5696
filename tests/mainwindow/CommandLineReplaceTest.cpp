// "-replace:": how the value is read, what reaches the find engine, and what the user is told.

#include "FormEdit.h"
#include "RFile.h"
#include "RHelp.h"
#include "SaveWindowFixture.h"

#include <QDeadlineTimer>
#include <QThread>
#include <ostream>
#include <vector>

namespace {

QByteArray Contents(TFormEdit* document)
{
    RFile* file = document->GetFile();
    QByteArray bytes(int(file->GetSize()), '\0');
    file->ReadBytes(0, file->GetSize(), reinterpret_cast<unsigned char*>(bytes.data()), 1);
    return bytes;
}

class ReplaceFixture : public SaveWindowFixture
{
protected:
    void TearDown() override
    {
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
    // Set when the replace runs: the document before and after, and the text the status line names.
    const char* before;
    const char* after;
    const char* find;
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
    const QByteArray before = c.before ? QByteArray(c.before) : QByteArray("abc");
    TFormEdit* window = Open(fDir.Write(QStringLiteral("d.txt"), before));
    ASSERT_TRUE(window);
    CloseBoxes();
    const QString statusBefore = Status();

    EXPECT_EQ(fWindow->CommandLine()->Process(QString::fromUtf8(c.argument)), c.status);

    if (c.usage) {
        EXPECT_EQ(Contents(window), before);
        ASSERT_EQ(fCloser->seen.size(), 1u);
        EXPECT_EQ(fCloser->seen[0].text, UsageText(c.usage));
        EXPECT_EQ(Status(), statusBefore);
        return;
    }
    EXPECT_TRUE(BoxTexts().isEmpty());
    EXPECT_EQ(Contents(window), QByteArray(c.after));
    EXPECT_EQ(Status(), QStringLiteral("Replaced ") + QString::number(c.status) + QStringLiteral(" occurrences of '") +
                            QString::fromUtf8(c.find) + QStringLiteral("'."));
    // One undo takes the whole replace back.
    EXPECT_EQ(window->GetFile()->Undo(), 1);
    EXPECT_EQ(Contents(window), before);
}

constexpr const char* kNoColon = "No colon found separating find and replace values.";
constexpr const char* kBadEscape = "Incorrect character found after '\\'.";
constexpr const char* kInvalid = "Invalid command line replacement.";

INSTANTIATE_TEST_SUITE_P(
    , CommandLineOptionsReplace,
    ::testing::Values(SpecCase{"plain", "-replace:abc:xyz", 3, "abc-ABC-abc", "xyz-xyz-xyz", "abc", nullptr},
                      SpecCase{"match_case", R"(-replace:abc:xyz\m)", 2, "abc-ABC-abc", "xyz-ABC-xyz", "abc", nullptr},
                      SpecCase{"escaped_colon", R"(-replace:a\:b:c)", 2, "a:b a:b", "c c", "a:b", nullptr},
                      SpecCase{"last_colon_separates", "-replace:a:b:c", 1, "xa:by", "xcy", "a:b", nullptr},
                      SpecCase{"double_quotes", R"(-replace:\'x\':y)", 1, "\"x\" x", "y x", "\"x\"", nullptr},
                      SpecCase{"backslash_and_empty_replace", R"(-replace:a\\b:)", 2, "a\\b!a\\b", "!", "a\\b",
                               nullptr},
                      SpecCase{"regex_word", R"(-REPLACE:\w\ra.c:z)", 2, "abc axcd a-c", "z axcd z", "a.c", nullptr},
                      SpecCase{"regex_group", R"(-replace:\r([0-9]+)-([0-9]+):$2-$1)", 1, "x 12-345 y", "x 345-12 y",
                               "([0-9]+)-([0-9]+)", nullptr},
                      SpecCase{"wildcards_case", R"(-replace:a?c\*:b\m)", 2, "abcAbcaxc", "bAbcb", "a?c", nullptr},
                      SpecCase{"unknown_escape", R"(-replace:x\y)", -3, nullptr, nullptr, nullptr, kBadEscape},
                      SpecCase{"upper_case_option", R"(-replace:a\M:b)", -3, nullptr, nullptr, nullptr, kBadEscape},
                      SpecCase{"trailing_backslash", R"(-replace:ab:c\)", -3, nullptr, nullptr, nullptr, kBadEscape},
                      SpecCase{"no_colon", "-replace:xy", -2, nullptr, nullptr, nullptr, kNoColon},
                      SpecCase{"only_escaped_colon", R"(-replace:a\:b)", -2, nullptr, nullptr, nullptr, kNoColon},
                      SpecCase{"bare_option", "-replace", -1, nullptr, nullptr, nullptr, kInvalid},
                      SpecCase{"empty_value", "-replace:", -1, nullptr, nullptr, nullptr, kInvalid}));

class CommandLineOptionsReplaceRun : public ReplaceFixture
{
};

TEST_F(CommandLineOptionsReplaceRun, EveryDocumentIsReplacedOnceAndNoMessage)
{
    TFormEdit* a = Open(fDir.Write(QStringLiteral("a.txt"), "ab AB ab"));
    TFormEdit* b = Open(fDir.Write(QStringLiteral("b.txt"), "xab"));
    ASSERT_TRUE(a && b);
    // A second view of a, made current: the file is still replaced once.
    TFormEdit* second = fWindow->CreateEditWindow(a->GetFile(), true);
    ASSERT_TRUE(second);
    ASSERT_EQ(gEdit, second);
    CloseBoxes();
    const QString statusBefore = Status();

    EXPECT_EQ(fWindow->CommandLine()->Process(QStringLiteral(R"(-replace:ab:cde\a\m)")), 0);

    EXPECT_EQ(Contents(a), QByteArray("cde AB cde"));
    EXPECT_EQ(Contents(b), QByteArray("xcde"));
    EXPECT_EQ(Status(), statusBefore);
    EXPECT_TRUE(BoxTexts().isEmpty());
}

TEST_F(CommandLineOptionsReplaceRun, NoMatchReplacesNothingAndSaysZero)
{
    TFormEdit* a = Open(fDir.Write(QStringLiteral("a.txt"), "abc"));
    ASSERT_TRUE(a);
    CloseBoxes();
    EXPECT_EQ(fWindow->CommandLine()->Process(QStringLiteral("-replace:zz:y")), 0);
    EXPECT_EQ(Contents(a), QByteArray("abc"));
    EXPECT_EQ(Status(), QStringLiteral("Replaced 0 occurrences of 'zz'."));
}

TEST_F(CommandLineOptionsReplaceRun, ARefusedReplaceGivesMinusFourAndStopsTheLoop)
{
    TFormEdit* a = Open(fDir.Write(QStringLiteral("a.txt"), "ab"));
    TFormEdit* b = Open(fDir.Write(QStringLiteral("b.txt"), "ab"));
    ASSERT_TRUE(a && b);
    a->GetFile()->SetReadOnly(1);
    CloseBoxes();
    const QString statusBefore = Status();
    EXPECT_EQ(fWindow->CommandLine()->Process(QStringLiteral(R"(-replace:ab:c\a)")), -4);
    EXPECT_EQ(Contents(a), QByteArray("ab"));
    EXPECT_EQ(Contents(b), QByteArray("ab"));
    EXPECT_EQ(Status(), statusBefore);
    EXPECT_EQ(fWindow->CommandLine()->Process(QStringLiteral("-replace:(:c\\r")), -4);
}

TEST_F(CommandLineOptionsReplaceRun, ARegularExpressionTheLibraryGivesUpOnIsReportedNotCounted)
{
    TFormEdit* a = Open(fDir.Write(QStringLiteral("a.txt"), QByteArray(1 << 16, 'a')));
    ASSERT_TRUE(a);
    CloseBoxes();
    EXPECT_EQ(fWindow->CommandLine()->Process(QStringLiteral(R"(-replace:(a+)+[^a]:x\r)")), -4);
    EXPECT_TRUE(Status().startsWith(QStringLiteral("Regular expression search stopped (")));
}

TEST_F(CommandLineOptionsReplaceRun, WithoutADocumentSaysSo)
{
    CloseBoxes();
    EXPECT_EQ(fWindow->CommandLine()->Process(QStringLiteral("-replace:abc:xyz")), -1);
    EXPECT_EQ(BoxTexts(), QStringList{QStringLiteral("Error: Could not do replace since no file is currently open.")});
}

TEST_F(CommandLineOptionsReplaceRun, NoWarningsShowsNoUsageQuestion)
{
    ASSERT_TRUE(Open(fDir.Write(QStringLiteral("a.bin"), Counting(16))));
    CloseBoxes();
    EXPECT_EQ(fWindow->CommandLine()->Process(QStringLiteral("-nowarnings")), 0);
    EXPECT_EQ(fWindow->CommandLine()->Process(QStringLiteral("-replace:xy")), -2);
    EXPECT_EQ(fWindow->CommandLine()->Process(QStringLiteral("-compare:a.bin")), -1);
    EXPECT_TRUE(BoxTexts().isEmpty());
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
    RHelp::Initialize(dir.Write(QStringLiteral("ZyqEditor.qhc"), "collection"), viewer);
    ASSERT_TRUE(Open(fDir.Write(QStringLiteral("a.bin"), Counting(16))));
    CloseBoxes(Press(QStringLiteral("&View Help")));

    EXPECT_LT(fWindow->CommandLine()->Process(QLatin1String(c.argument)), 0);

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
