#include "ExecuteFixture.h"
#include "RConfig.h"
#include "RRepository.h"
#include "RTemplate.h"

#include <QFile>
#include <functional>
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
    const QString expected = *c.expected ? fDir.Path(QString::fromUtf8(c.expected) + QStringLiteral(".bt")) : QString();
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
        MatchCase{
            "WholeShortFile", {{"Tail", "*.bin", "[+99] 63", 1}, kAnyBin}, "a.bin", QByteArray(99, '\0') + "c", "Tail"},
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
    // Nothing ran: the panel holds no more than its greeting.
    EXPECT_FALSE(Output().contains(QStringLiteral("Executing"))) << Output().toStdString();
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

// ---- The repository's offer when no configured template matches ----

namespace {

// A catalogue holding one template for "*.bin" files; its dialogs answer as the test says.
class FakeRepository : public RRepository
{
public:
    QList<Record> MatchFilename(int type, const QString& fileName, const unsigned char*, int count) override
    {
        ++matchCalls;
        lastCount = count;
        if (type != 0 || !fileName.endsWith(QStringLiteral(".bin")))
            return {};
        return {Record{1, 0, QStringLiteral("Bin"), QStringLiteral("*.bin"), {}},
                Record{2, 0, QStringLiteral("Bin2"), QStringLiteral("*.bin"), {}}};
    }
    int Install(const Record& record) override
    {
        installed << record.name;
        if (installResult == 0 && install)
            install();
        return installResult;
    }
    void Ignore(const Record& record, int ignore) override
    {
        if (ignore)
            ignored << record.name;
    }
    int AskToInstall(int, const QString&, const QList<Record>& matches, Record* selected) override
    {
        *selected = matches.value(1);
        return askAnswer;
    }
    int AskToAcceptTerms(int installing) override
    {
        ++termsAsked;
        return installing ? termsAnswer : 0;
    }
    void RefreshDialog() override { ++dialogRefreshes; }

    int askAnswer = 0;
    int termsAnswer = 0;
    int installResult = 0;
    std::function<void()> install; // what a successful install adds to the configuration
    int matchCalls = 0;
    int lastCount = -1;
    int termsAsked = 0;
    int dialogRefreshes = 0;
    QStringList installed;
    QStringList ignored;
};

struct OfferCase
{
    const char* name;
    int askAnswer;
    int termsBefore;
    int termsAnswer;
    int installResult;
    const char* installed; // the record asked to install, or empty
    bool bound;            // the installed template became the document's
    int termsAfter;
    QStringList ignored;
};

std::ostream& operator<<(std::ostream& out, const OfferCase& c)
{
    return out << c.name;
}

} // namespace

class TemplateChoiceOffer : public TemplateChoiceFixture, public ::testing::WithParamInterface<OfferCase>
{
protected:
    void SetUp() override
    {
        TemplateChoiceFixture::SetUp();
        // An install writes the configuration; the suite's later cases must not read it.
        QFile saved(ConfigName());
        hadConfig = saved.open(QIODevice::ReadOnly);
        if (hadConfig)
            savedConfig = saved.readAll();
        repository.install = [this] { AddRecord(kAnyBin, 0, 0); };
        fWindow->SetRepository(&repository);
    }
    void TearDown() override
    {
        if (fWindow) {
            fWindow->SetRepository(nullptr);
        }
        const QString config = ConfigName();
        TemplateChoiceFixture::TearDown();
        QFile file(config);
        if (!hadConfig) {
            file.remove();
        } else if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            file.write(savedConfig);
        }
    }

    bool hadConfig = false;
    QByteArray savedConfig;
    FakeRepository repository;

    // Whether the Templates menu lists an entry of that name.
    bool TemplatesMenuLists(const QString& name) const
    {
        for (const QAction* action : fWindow->MenuTemplates->actions())
            if (action->toolTip() == name)
                return true;
        return false;
    }
};

TEST_P(TemplateChoiceOffer, AnswersDecideWhatHappens)
{
    const OfferCase& c = GetParam();
    repository.askAnswer = c.askAnswer;
    repository.termsAnswer = c.termsAnswer;
    repository.installResult = c.installResult;
    gConfig->fRepositoryTermsUse = c.termsBefore;

    TFormEdit* data = Open("a.bin", Counting(100));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(repository.matchCalls, 1);
    EXPECT_EQ(repository.lastCount, 100);
    EXPECT_EQ(repository.installed, *c.installed ? QStringList{QString::fromUtf8(c.installed)} : QStringList());
    EXPECT_EQ(data->GetActiveTemplate(), c.bound ? fDir.Path("AnyBin.bt") : QString());
    EXPECT_EQ(gConfig->fRepositoryTermsUse, c.termsAfter);
    EXPECT_EQ(repository.ignored, c.ignored);
    // Only an install that succeeded rebuilds the template menu, which then lists the new record.
    const bool rebuilt = *c.installed && c.installResult == 0;
    EXPECT_EQ(TemplatesMenuLists(QStringLiteral("AnyBin")), rebuilt);
    EXPECT_EQ(repository.dialogRefreshes, rebuilt ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(TemplateChoiceOffers, TemplateChoiceOffer,
                         ::testing::Values(OfferCase{"InstallWithTermsAccepted", 1, 1, 0, 0, "Bin2", true, 1, {}},
                                           OfferCase{"InstallAcceptingTerms", 1, 0, 1, 0, "Bin2", true, 1, {}},
                                           OfferCase{"InstallRefusingTerms", 1, 0, 0, 0, "", false, 0, {}},
                                           OfferCase{"InstallFails", 1, 1, 0, -1, "Bin2", false, 1, {}},
                                           OfferCase{"IgnoreEveryMatch", 11, 0, 0, 0, "", false, 0, {"Bin", "Bin2"}},
                                           OfferCase{"AskLater", 0, 0, 0, 0, "", false, 0, {}}));

// Where the offer is never made: the option off, a document with a syntax, a configured template that matched.
TEST_F(TemplateChoiceOffer, NoOfferWhenNotAsked)
{
    repository.askAnswer = 1;
    gConfig->fRepositoryTermsUse = 1;

    gConfig->fRepositoryAskInstall = 0;
    TFormEdit* off = Open("a.bin", Counting(8));
    EXPECT_EQ(repository.matchCalls, 0);
    gConfig->fRepositoryAskInstall = 1;

    off->SetSyntaxID(1, 0);
    EXPECT_EQ(fWindow->LoadTemplateForFile(off, off->GetFilename()), 0);
    EXPECT_EQ(repository.matchCalls, 0);

    AddRecord(kBitmap, 0, 0);
    TFormEdit* configured = Open("b.bin", QByteArray("BM") + QByteArray(6, '\0'));
    EXPECT_EQ(configured->GetActiveTemplate(), fDir.Path("Bitmap.bt"));
    EXPECT_EQ(repository.matchCalls, 0);
    EXPECT_TRUE(repository.installed.isEmpty());
}

// The menus and file bars that follow runs hear of each start and end: the stop entry comes and goes, and the
// lists are not rebuilt by a run.
TEST_F(TemplateChoiceOffer, RunsUpdateTheirMenus)
{
    fWindow->ForgetActionsWithoutHandler();
    TFormEdit* data = Open("s.bin", Counting(16));
    // The texts the stop entry takes from here on, each once.
    const QString idle = fWindow->ActionDebugStop->text();
    QStringList stopTexts;
    QObject::connect(fWindow->ActionDebugStop, &QAction::changed, fWindow, [&] {
        if (fWindow->ActionDebugStop->text() != (stopTexts.isEmpty() ? idle : stopTexts.last()))
            stopTexts << fWindow->ActionDebugStop->text();
    });
    // An entry put into the list part by hand: a rebuild of the list would take it away.
    auto* planted = new QAction(QStringLiteral("planted"), fWindow);
    fWindow->MenuTemplates->insertAction(fWindow->MenuTemplates->actions()[5], planted);
    ASSERT_EQ(Queue(2, data, Source("t.bt", "while (true) { }\n")), 0);
    ASSERT_TRUE(WaitRunning(fWindow->GetCompileThread()->compile));
    QCoreApplication::processEvents();
    EXPECT_EQ(fWindow->MenuTemplates->actions().value(4), fWindow->ActionDebugStop);
    EXPECT_FALSE(fWindow->ActionTemplateRun->isEnabled());
    fWindow->ForceStopExecute();
    ASSERT_TRUE(WaitIdle());
    EXPECT_FALSE(fWindow->MenuTemplates->actions().contains(fWindow->ActionDebugStop));
    EXPECT_TRUE(fWindow->ActionTemplateRun->isEnabled());
    EXPECT_EQ(stopTexts, (QStringList{"&Stop Template", "&Stop Script/Template"}));
    // The entry added by hand survives: no run rebuilt the list.
    EXPECT_TRUE(fWindow->MenuTemplates->actions().contains(planted));
}
