// The repository's offer for a file no configured template matched, over an offer and a host that record what is
// asked of them: which answers install or ignore, that refused terms install nothing, and that a run without a
// window is never asked.

#include "RAppGlobals.h"
#include "RConfig.h"
#include "RRepositoryCommands.h"
#include "RRepositoryCommandsHost.h"
#include "RRepositoryOffer.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <utility>

namespace {

class RecordingOffer : public RRepositoryOffer
{
public:
    QList<Record> MatchFilename(int, const QString&, const unsigned char*, int) override { return fMatches; }
    int Install(const Record& record) override
    {
        fInstalled << record.id;
        return fInstallResult;
    }
    void Ignore(const Record& record, int ignore) override
    {
        if (ignore)
            fIgnored << record.id;
    }
    int AskToInstall(int, const QString&, const QList<Record>& matches, Record* selected) override
    {
        ++fQuestions;
        *selected = matches.last();
        return fAnswer;
    }
    int AskToAcceptTerms(int) override { return fAcceptTerms; }
    void RefreshDialog() override { ++fRefreshes; }

    QList<Record> fMatches;
    int fAnswer = 0;
    int fAcceptTerms = 0;
    int fInstallResult = 0;
    int fQuestions = 0;
    int fRefreshes = 0;
    QList<int> fInstalled;
    QList<int> fIgnored;
};

class RecordingRepositoryHost : public RRepositoryCommandsHost
{
public:
    QWidget* DialogParent() override { return nullptr; }
    void SaveFocus() override { ++fFocusSaved; }
    void ReturnFocus(int) override { ++fFocusReturned; }
    void ShowWelcomePageLater() override {}
    void OpenFile(const QString&, bool) override {}
    QDateTime Now() override { return {}; }
    void TemplatesInstalled() override { ++fMenuRebuilds; }
    void LoadTemplate(TFormEdit*, RTemplate*) override { ++fBound; }

    int fFocusSaved = 0;
    int fFocusReturned = 0;
    int fMenuRebuilds = 0;
    int fBound = 0;
};

RRepositoryOffer::Record Match(int id)
{
    RRepositoryOffer::Record record;
    record.id = id;
    record.name = QStringLiteral("T%1").arg(id);
    return record;
}

class RepositoryOfferCommands : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fDir.isValid());
        fConfig = std::make_unique<RConfig>();
        fConfig->fConfigFilename = fDir.filePath(QStringLiteral("ZyqEditor170.cfg"));
        fConfig->MakeSettings();
        fSavedConfig = std::exchange(gConfig, fConfig.get());
        fSavedNoInterface = std::exchange(gNoInterface, false);
    }
    void TearDown() override
    {
        gNoInterface = fSavedNoInterface;
        gConfig = fSavedConfig;
    }

    QTemporaryDir fDir;
    std::unique_ptr<RConfig> fConfig;
    RConfig* fSavedConfig = nullptr;
    bool fSavedNoInterface = false;
};

} // namespace

TEST_F(RepositoryOfferCommands, TheAnswerDecidesWhatIsInstalledOrIgnored)
{
    const struct
    {
        const char* name;
        int matches, answer, termsUse, acceptTerms, installResult;
        QList<int> installed, ignored;
        int termsUseAfter, menuRebuilds, focusReturned;
    } cases[] = {
        {"nothing matches", 0, 1, 1, 0, 0, {}, {}, 1, 0, 0},
        {"ask me later", 2, 0, 1, 0, 0, {}, {}, 1, 0, 1},
        // Every record of the offer, so that none of them comes back.
        {"ignore", 2, 11, 1, 0, 0, {}, {1, 2}, 1, 0, 1},
        {"install", 2, 1, 1, 0, 0, {2}, {}, 1, 1, 1},
        {"install, terms accepted first", 1, 1, 0, 1, 0, {1}, {}, 1, 1, 1},
        // The terms dialog keeps the focus it took.
        {"install, terms refused", 1, 1, 0, 0, 0, {}, {}, 0, 0, 0},
        {"install failed", 1, 1, 1, 0, -1, {1}, {}, 1, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingRepositoryHost host;
        RRepositoryCommands commands(host);
        RecordingOffer offer;
        for (int i = 1; i <= c.matches; ++i)
            offer.fMatches << Match(i);
        offer.fAnswer = c.answer;
        offer.fAcceptTerms = c.acceptTerms;
        offer.fInstallResult = c.installResult;
        gConfig->fRepositoryTermsUse = c.termsUse;
        commands.SetOffer(&offer);
        const unsigned char bytes[] = {0x50, 0x4b};
        // No configured template matches the file even after an install: nothing is bound.
        EXPECT_EQ(commands.OfferTemplates(nullptr, fDir.filePath(QStringLiteral("a.zyqp")), bytes, 2), 0);
        EXPECT_EQ(offer.fQuestions, c.matches ? 1 : 0);
        EXPECT_EQ(offer.fInstalled, c.installed);
        EXPECT_EQ(offer.fIgnored, c.ignored);
        EXPECT_EQ(gConfig->fRepositoryTermsUse, c.termsUseAfter);
        EXPECT_EQ(host.fMenuRebuilds, c.menuRebuilds);
        EXPECT_EQ(offer.fRefreshes, c.menuRebuilds);
        EXPECT_EQ(host.fFocusSaved, c.matches ? 1 : 0);
        EXPECT_EQ(host.fFocusReturned, c.focusReturned);
        EXPECT_EQ(host.fBound, 0);
    }
}

TEST_F(RepositoryOfferCommands, NothingIsOfferedWithoutAWindowOrAnOffer)
{
    RecordingRepositoryHost host;
    RRepositoryCommands commands(host);
    const unsigned char bytes[] = {0};
    EXPECT_EQ(commands.OfferTemplates(nullptr, QStringLiteral("a.zyqp"), bytes, 1), 0) << "no offer set";

    RecordingOffer offer;
    offer.fMatches << Match(1);
    offer.fAnswer = 1;
    commands.SetOffer(&offer);
    gNoInterface = true;
    EXPECT_EQ(commands.OfferTemplates(nullptr, QStringLiteral("a.zyqp"), bytes, 1), 0);
    EXPECT_EQ(offer.fQuestions, 0) << "a batch run would wait on the question for ever";
    EXPECT_EQ(host.fFocusSaved, 0);
}
