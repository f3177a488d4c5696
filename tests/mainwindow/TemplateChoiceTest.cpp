#include "ExecuteFixture.h"
#include "RConfig.h"
#include "RTemplate.h"

#include <ostream>
#include <vector>

namespace {

struct Record
{
    const char* name;
    const char* mask;
    const char* idBytes;
    int checkIDBytes;
};

} // namespace

class TemplateChoiceFixture : public ExecuteFixture
{
protected:
    // Appends a record whose source is a template of its own name in the scratch folder.
    RTemplate* AddRecord(const Record& r, int runOnLoad, int showEditor)
    {
        auto* record = new RTemplate;
        record->fName = QString::fromUtf8(r.name);
        record->fFileMask = QString::fromUtf8(r.mask);
        record->fIDBytes = QString::fromUtf8(r.idBytes);
        record->fCheckIDBytes = r.checkIDBytes;
        record->fFilename = Source(record->fName + QStringLiteral(".bt"), "uchar first;\n");
        record->fRunOnLoad = runOnLoad;
        record->fShowEditorOnLoad = showEditor;
        gConfig->fTemplates.Add(record);
        return record;
    }
};

// ---- Which record a file gets ----

struct MatchCase
{
    const char* name;
    std::vector<Record> records;
    const char* file;
    QByteArray bytes;
    const char* expected; // the record's name, or empty for none
};

std::ostream& operator<<(std::ostream& out, const MatchCase& c)
{
    return out << c.name;
}

class TemplateChoice : public TemplateChoiceFixture, public ::testing::WithParamInterface<MatchCase>
{
};

TEST_P(TemplateChoice, BindsTheMatchingRecord)
{
    const MatchCase& c = GetParam();
    for (const Record& r : c.records)
        AddRecord(r, 0, 0);
    TFormEdit* data = Open(QString::fromUtf8(c.file), c.bytes);
    ASSERT_NE(data, nullptr);
    const QString expected =
        *c.expected ? fDir.Path(QString::fromUtf8(c.expected) + QStringLiteral(".bt")) : QString();
    EXPECT_EQ(data->GetActiveTemplate(), expected);
    // Bound only: neither record runs on load.
    EXPECT_FALSE(fWindow->IsCompileQueued());
}

const Record kBitmap{"Bitmap", "*.bin", "42 4D", 1};
const Record kAnyBin{"AnyBin", "*.bin", "", 1};

INSTANTIATE_TEST_SUITE_P(
    TemplateChoiceRecords, TemplateChoice,
    ::testing::Values(
        MatchCase{"IdBytesMiss", {kBitmap, kAnyBin}, "a.bin", QByteArray(16, '\0'), "AnyBin"},
        MatchCase{"IdBytesHit", {kBitmap, kAnyBin}, "a.bin", QByteArray("BM") + QByteArray(14, '\0'), "Bitmap"},
        MatchCase{"EmptyFileSkipsIdBytes", {kBitmap, kAnyBin}, "a.bin", QByteArray(), "AnyBin"},
        MatchCase{"EmptyFileCheckOff", {{"Loose", "*.bin", "42 4D", 0}, kAnyBin}, "a.bin", QByteArray(), "Loose"},
        MatchCase{"WholeShortFile",
                  {{"Tail", "*.bin", "[+99] 63", 1}, kAnyBin},
                  "a.bin",
                  QByteArray(99, '\0') + "c",
                  "Tail"},
        MatchCase{"FullNameBeatsBaseName",
                  {{"BaseOnly", "x.bin", "", 1}, {"Full", "*x.bin", "", 1}},
                  "x.bin",
                  QByteArray(4, '\0'),
                  "Full"},
        MatchCase{"EarlierFullNameWins",
                  {{"First", "*.bin", "", 1}, {"Second", "*x.bin", "", 1}},
                  "x.bin",
                  QByteArray(4, '\0'),
                  "First"},
        MatchCase{"NoMatch", {kBitmap}, "a.dat", QByteArray(4, '\0'), ""}));

// ---- What a bound record does on open ----

class TemplateChoiceLoad : public TemplateChoiceFixture
{
};

TEST_F(TemplateChoiceLoad, RunOnLoadRunsTheTemplate)
{
    AddRecord(kAnyBin, 1, 0);
    TFormEdit* data = Open("a.bin", Counting(8));
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(VariableNames(data->GetTemplate()), QStringList{"first"});
    EXPECT_EQ(fWindow->GetLastTemplateName(), fDir.Path("AnyBin.bt"));
}

TEST_F(TemplateChoiceLoad, ShowEditorOnlyOpensTheSource)
{
    AddRecord(kAnyBin, 0, 1);
    TFormEdit* data = Open("a.bin", Counting(8));
    ASSERT_NE(data, nullptr);
    EXPECT_FALSE(fWindow->IsCompileQueued());
    EXPECT_EQ(data->GetTemplate(), nullptr);
    EXPECT_EQ(data->GetActiveTemplate(), fDir.Path("AnyBin.bt"));
    EXPECT_NE(fWindow->FindFilePtr(fDir.Path("AnyBin.bt"), 0), nullptr);
    EXPECT_TRUE(Output().isEmpty());
}

TEST_F(TemplateChoiceLoad, SafeModeRunsNothingOnOpen)
{
    AddRecord(kAnyBin, 1, 0);
    gSafeMode = true;
    TFormEdit* data = Open("a.bin", Counting(8));
    gSafeMode = false;
    EXPECT_FALSE(fWindow->IsCompileQueued());
    EXPECT_TRUE(data->GetActiveTemplate().isEmpty());
}

TEST_F(TemplateChoiceLoad, RenameFollowsExactNamesOnly)
{
    TFormEdit* exact = Open("a.bin", Counting(8));
    TFormEdit* otherCase = Open("b.bin", Counting(8));
    const QString oldName = fDir.Path("t.bt");
    const QString upper = fDir.Path("T.bt");
    const QString newName = fDir.Path("u.bt");
    exact->SetActiveTemplate(oldName);
    exact->SetActiveScript(oldName);
    otherCase->SetActiveTemplate(upper);
    otherCase->SetActiveScript(upper);

    fWindow->UpdateActiveScriptTemplate(oldName, newName);
    EXPECT_EQ(exact->GetActiveTemplate(), newName);
    EXPECT_EQ(exact->GetActiveScript(), newName);
    EXPECT_EQ(otherCase->GetActiveTemplate(), upper);
    EXPECT_EQ(otherCase->GetActiveScript(), upper);
}
