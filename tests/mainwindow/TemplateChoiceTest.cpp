#include "BoxAnswerer.h"
#include "ExecuteFixture.h"
#include "FormRepositoryAsk.h"
#include "FormRepositoryTerms.h"
#include "HttpFixture.h"
#include "RConfig.h"
#include "RRepository.h"
#include "RTemplate.h"

#include <QCryptographicHash>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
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
    EXPECT_EQ(fWindow->TemplateCommands()->GetLastTemplateName(), fDir.Path("AnyBin.bt"));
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

    fWindow->TemplateCommands()->UpdateActiveScriptTemplate(oldName, newName);
    EXPECT_EQ(exact->GetActiveTemplate(), newName);
    EXPECT_EQ(exact->GetActiveScript(), newName);
    EXPECT_EQ(otherCase->GetActiveTemplate(), upper);
    EXPECT_EQ(otherCase->GetActiveScript(), upper);
}

// ---- The repository's offer when no configured template matches ----

namespace {

// What the user does in the offer and in the terms question, and what the server serves.
enum class Choice
{
    InstallSecond,
    Ignore,
    Later
};

struct OfferCase
{
    const char* name;
    Choice choice;
    int termsBefore;
    bool agree;     // the answer to the terms question, when it is asked
    bool altered;   // the server's bytes do not match the catalogue
    bool installed; // Bin2.bt lies in the template repository folder and is bound to the document
    int termsAfter;
    int termsAsked;
    QList<QString> ignored;
};

std::ostream& operator<<(std::ostream& out, const OfferCase& c)
{
    return out << c.name;
}

const QByteArray kBinSource = "uchar first;\n";

// Runs act on the first visible dialog of the class, whenever one is shown, as long as the object lives.
template <typename Dialog> class WhenShown
{
public:
    explicit WhenShown(std::function<void(Dialog*)> act) : fAct(std::move(act))
    {
        fTimer.setInterval(10);
        QObject::connect(&fTimer, &QTimer::timeout, [this] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (auto* dialog = qobject_cast<Dialog*>(widget); dialog && dialog->isVisible()) {
                    // The offer's dialog is kept between questions: each showing is acted on once.
                    if (!fActed) {
                        fActed = true;
                        ++shown;
                        QObject::connect(
                            dialog, &QDialog::finished, &fTimer, [this] { fActed = false; }, Qt::SingleShotConnection);
                        fAct(dialog);
                    }
                    return;
                }
            }
        });
        fTimer.start();
    }
    int shown = 0;

private:
    std::function<void(Dialog*)> fAct;
    QTimer fTimer;
    bool fActed = false;
};

} // namespace

// The program's own repository over a catalogue of two "*.bin" templates, served by a fixture server.
class TemplateChoiceOffer : public TemplateChoiceFixture, public ::testing::WithParamInterface<OfferCase>
{
protected:
    void SetUp() override
    {
        TemplateChoiceFixture::SetUp();
        ASSERT_TRUE(fServer.Started());
        // An install writes the configuration; the suite's later cases must not read it.
        QFile saved(ConfigName());
        hadConfig = saved.open(QIODevice::ReadOnly);
        if (hadConfig)
            savedConfig = saved.readAll();
        gConfig->repositoryAddress = fServer.Url();
        ASSERT_NE(gRepository, nullptr);
        EXPECT_EQ(fWindow->RepositoryCommands()->GetOffer(), gRepository);
        const QString sha1 =
            QString::fromLatin1(QCryptographicHash::hash(kBinSource, QCryptographicHash::Sha1).toHex());
        QByteArray db;
        for (const char* name : {"Bin", "Bin2"}) {
            db += QStringLiteral("<template><id>%1</id><filename>%2.bt</filename><version>1.0</version>"
                                 "<filemask>*.bin</filemask><hash>%3</hash></template>\n")
                      .arg(db.isEmpty() ? 1 : 2)
                      .arg(QLatin1String(name), sha1)
                      .toUtf8();
            fServer.Serve(QStringLiteral("%1.v1.0.bt").arg(QLatin1String(name)), kBinSource);
        }
        database = gRepository->GetRepositoryChangeFile(1);
        QDir().mkpath(QFileInfo(database).absolutePath());
        QFile file(database);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(db);
        file.close();
        gRepository->Read();
    }
    void TearDown() override
    {
        QFile::remove(database);
        QFile::remove(gConfig->GetTemplateReposDir(1) + QStringLiteral("Bin2.bt"));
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
    QString database;
    HttpFixture fServer;

    // Whether the Templates menu lists an entry of that name.
    bool TemplatesMenuLists(const QString& name) const
    {
        for (const QAction* action : fWindow->MenuTemplates->actions())
            if (action->toolTip() == name || action->text() == name)
                return true;
        return false;
    }
};

TEST_P(TemplateChoiceOffer, AnswersDecideWhatHappens)
{
    const OfferCase& c = GetParam();
    gConfig->fRepositoryTermsUse = c.termsBefore;
    if (c.altered)
        fServer.Serve(QStringLiteral("Bin2.v1.0.bt"), "altered");
    WhenShown<TFormRepositoryAsk> offer([&](TFormRepositoryAsk* d) {
        if (c.choice == Choice::InstallSecond) {
            d->Tree->setCurrentItem(d->Tree->topLevelItem(1));
            d->GetInstallButton()->click();
        } else if (c.choice == Choice::Ignore) {
            d->GetIgnoreButton()->click();
        } else {
            d->GetLaterButton()->click();
        }
    });
    WhenShown<TFormRepositoryTerms> terms([&](TFormRepositoryTerms* d) {
        if (c.agree)
            d->accept();
        else
            d->reject();
    });
    BoxAnswerer boxes;

    TFormEdit* data = Open("a.bin", Counting(100));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(offer.shown, 1);
    EXPECT_EQ(terms.shown, c.termsAsked);
    const QString installed = gConfig->GetTemplateReposDir(1) + QStringLiteral("Bin2.bt");
    EXPECT_EQ(QFile::exists(installed), c.installed);
    EXPECT_EQ(data->GetActiveTemplate(), c.installed ? installed : QString());
    EXPECT_EQ(gConfig->fRepositoryTermsUse, c.termsAfter);
    EXPECT_EQ(gConfig->fRepositoryIgnore, c.ignored);
    EXPECT_EQ(TemplatesMenuLists(QStringLiteral("Bin2")), c.installed);
    EXPECT_EQ(boxes.texts.size(), c.altered ? 1 : 0);
    // The next such file: an installed or ignored template is not offered again, a later answer is.
    Open("b.bin", Counting(10));
    EXPECT_EQ(offer.shown, c.choice == Choice::Later || (c.choice == Choice::InstallSecond && !c.installed) ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    TemplateChoiceOffers, TemplateChoiceOffer,
    ::testing::Values(
        OfferCase{"InstallWithTermsAccepted", Choice::InstallSecond, 1, false, false, true, 1, 0, {}},
        OfferCase{"InstallAcceptingTerms", Choice::InstallSecond, 0, true, false, true, 1, 1, {}},
        OfferCase{"InstallRefusingTerms", Choice::InstallSecond, 0, false, false, false, 0, 1, {}},
        OfferCase{"AlteredDownloadInstallsNothing", Choice::InstallSecond, 1, false, true, false, 1, 0, {}},
        OfferCase{"IgnoreEveryMatch", Choice::Ignore, 0, false, false, false, 0, 0, {"Bin.bt", "Bin2.bt"}},
        OfferCase{"AskLater", Choice::Later, 0, false, false, false, 0, 0, {}}));

// Where the offer is never made: the option off, a document with a syntax, a configured template that matched.
TEST_F(TemplateChoiceOffer, NoOfferWhenNotAsked)
{
    WhenShown<TFormRepositoryAsk> offer([](TFormRepositoryAsk* d) { d->reject(); });
    gConfig->fRepositoryAskInstall = 0;
    TFormEdit* off = Open("a.bin", Counting(8));
    gConfig->fRepositoryAskInstall = 1;

    off->SetSyntaxID(1, 0);
    EXPECT_EQ(fWindow->TemplateCommands()->LoadTemplateForFile(off, off->GetFilename()), 0);

    AddRecord(kBitmap, 0, 0);
    TFormEdit* configured = Open("b.bin", QByteArray("BM") + QByteArray(6, '\0'));
    EXPECT_EQ(configured->GetActiveTemplate(), fDir.Path("Bitmap.bt"));
    EXPECT_EQ(offer.shown, 0);
    EXPECT_TRUE(fServer.Log().isEmpty());
}

// The menus and file bars that follow runs hear of each start and end: the stop entry comes and goes, and the
// lists are not rebuilt by a run.
TEST_F(TemplateChoiceOffer, RunsUpdateTheirMenus)
{
    WhenShown<TFormRepositoryAsk> offer([](TFormRepositoryAsk* d) { d->reject(); });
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
    fWindow->RunEngine()->ForceStopExecute();
    ASSERT_TRUE(WaitIdle());
    EXPECT_FALSE(fWindow->MenuTemplates->actions().contains(fWindow->ActionDebugStop));
    EXPECT_TRUE(fWindow->ActionTemplateRun->isEnabled());
    EXPECT_EQ(stopTexts, (QStringList{"&Stop Template", "&Stop Script/Template"}));
    // The entry added by hand survives: no run rebuilt the list.
    EXPECT_TRUE(fWindow->MenuTemplates->actions().contains(planted));
}
