#include "FormRepositoryTerms.h"
#include "RepoDialogFixture.h"

#include <QDir>
#include <QTest>
#include <QTimer>
#include <utility>

namespace {

class RepoDialogStatus : public RepoDialogFixture
{
protected:
    void SetUp() override
    {
        RepoDialogFixture::SetUp();
        Load(Version("template", 1, "BMP.bt", "1.0", "Image", "2026-01-01", "bmp") +
             Version("template", 2, "GIF.bt", "1.0", "Image", "2026-01-02", "gif"));
        // Update Now through the engine against the fixture, counting as the main window does.
        fHost.update = [this](int force) {
            fConfig->fLatestRecord = fRepository->GetLatestID();
            return fRepository->UpdateRepository(force);
        };
        fHost.newRecords = [this] {
            const int lastSeen = fConfig->fLatestRecord;
            int count = 0;
            for (int i = fRepository->GetNumChangeRecords() - 1;
                 i >= 0 && fRepository->GetChangeRecord(i)->id > lastSeen; --i)
                ++count;
            fConfig->fPreviousLatestRecord = lastSeen;
            fConfig->fLatestRecord = fRepository->GetLatestID();
            return count;
        };
    }
    static QAbstractButton* ButtonNamed(QDialogButtonBox* box, const QString& text)
    {
        for (QAbstractButton* button : box->buttons())
            if (button->text() == text)
                return button;
        return nullptr;
    }
    // The whole text in one edit, as a paste gives it (typed key by key, "400" passes "4" and "40" first).
    static void Paste(QLineEdit* edit, const QString& text)
    {
        edit->setText(text);
        emit edit->textEdited(text);
    }
};

} // namespace

TEST_F(RepoDialogStatus, IntervalFieldStoresOnlyValidDaysAtOnce)
{
    fConfig->fRepositoryDays = 5;
    TFormRepository* d = Open(-2);
    EXPECT_EQ(d->EditRepositoryDays->text(), "5");
    struct Case
    {
        const char* text;
        int stored;
    };
    const Case cases[] = {{"12", 12}, {"400", 12}, {"0", 12}, {"abc", 12}, {"0x10", 16}, {"365", 365}};
    QTest::keyClicks(d->EditRepositoryDays, "\b12");
    EXPECT_EQ(fConfig->fRepositoryDays, 12);
    for (const Case& c : cases) {
        Paste(d->EditRepositoryDays, c.text);
        EXPECT_EQ(fConfig->fRepositoryDays, c.stored) << c.text;
    }
}

TEST_F(RepoDialogStatus, CloseRefusesAnIntervalOutsideOneToAYear)
{
    struct Case
    {
        QString text;
        bool closes;
        int stored;
    };
    const Case cases[] = {
        {"0", false, 3},    {"366", false, 3},  {"abc", false, 3}, {"-5", false, 3}, {QString(25, '9'), false, 3},
        {"365", true, 365}, {"0x10", true, 16},
    };
    for (const Case& c : cases) {
        fConfig->fRepositoryDays = 3;
        fBoxes.texts.clear();
        TFormRepository* d = Open(0);
        d->show();
        d->EditRepositoryDays->setText(c.text);
        ButtonNamed(d->ButtonBox, "&Close")->click();
        EXPECT_EQ(d->isVisible(), !c.closes) << c.text.toStdString();
        EXPECT_EQ(fConfig->fRepositoryDays, c.stored) << c.text.toStdString();
        if (!c.closes) {
            EXPECT_EQ(fBoxes.texts,
                      QStringList{"Error: Number of days between updates must be an integer between 1 and 365."});
            EXPECT_EQ(d->TabsRepository->currentIndex(), 2);
            EXPECT_EQ(d->windowTitle(), "Repository - Status");
        }
        fDialog.reset();
    }
}

TEST_F(RepoDialogStatus, CloseStoresTheSettingsAndEscapeOnlyHides)
{
    fConfig->fShowRepositoryDialog = 1;
    fConfig->fRepositoryAskInstall = 1;
    TFormRepository* d = Open(-2);
    d->show();
    d->CheckHistoryShowDialog->setChecked(false);
    d->EditRepositoryDays->setText("44"); // not through the edit handler
    int closed = 0;
    QObject::connect(d, &TFormRepository::closed, [&closed] { ++closed; });
    QTest::keyClick(d, Qt::Key_Escape);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(fConfig->fShowRepositoryDialog, 1);
    EXPECT_EQ(fConfig->fRepositoryDays, 3);

    d->show();
    d->CheckHistoryShowDialog->setChecked(false);
    d->CheckRepositoryUpdates->setChecked(false);
    d->EditRepositoryDays->setText("44");
    EXPECT_EQ(d->CloseDialog(0), 0);
    EXPECT_EQ(closed, 2);
    EXPECT_EQ(fConfig->fShowRepositoryDialog, 0);
    EXPECT_EQ(fConfig->fRepositoryDays, 44);
    EXPECT_EQ(fConfig->fCheckRepository, 0);
}

TEST_F(RepoDialogStatus, AskToInstallDrivesTheCardsBox)
{
    TFormRepository* d = Open(0);
    d->show();
    EXPECT_TRUE(d->CheckAskToInstall->isVisible());
    EXPECT_TRUE(d->CheckAskToInstall->isChecked());
    EXPECT_TRUE(d->CheckAskToInstall->isEnabled());
    // The card's box ignores and un-ignores the shown record.
    d->CheckAskToInstall->click();
    EXPECT_GE(fConfig->FindRepositoryIgnore("BMP.bt"), 0);
    EXPECT_TRUE(fRepository->FindChangeRecord(1, 0)->flags & RChangeRecord::kIgnored);
    d->CheckAskToInstall->click();
    EXPECT_LT(fConfig->FindRepositoryIgnore("BMP.bt"), 0);
    // The Status page's box switches it off for every record.
    d->CheckRepositoryAskToInstall->click();
    EXPECT_EQ(fConfig->fRepositoryAskInstall, 0);
    EXPECT_FALSE(d->CheckAskToInstall->isEnabled());
    d->CheckRepositoryAskToInstall->click();
    EXPECT_EQ(fConfig->fRepositoryAskInstall, 1);
    EXPECT_TRUE(d->CheckAskToInstall->isEnabled());
    // Installed: no box.
    InstallEntry("BMP.bt", 1, "bmp");
    d->ShowRecord(0, 1);
    EXPECT_FALSE(d->CheckAskToInstall->isVisible());
}

TEST_F(RepoDialogStatus, TermsLinksCheckOnlyWhenAccepted)
{
    fConfig->fRepositoryTermsUse = 0;
    fConfig->fRepositoryTermsUpload = 0;
    TFormRepository* d = Open(-2);
    for (bool agree : {false, true}) {
        for (QLabel* link : {d->LabelRepositoryTermsUse, d->LabelRepositoryTermsUpload}) {
            QTimer* timer = new QTimer;
            timer->setInterval(10);
            QObject::connect(timer, &QTimer::timeout, [timer, agree] {
                if (FormRepositoryTerms && FormRepositoryTerms->isVisible()) {
                    timer->stop();
                    timer->deleteLater();
                    agree ? FormRepositoryTerms->accept() : FormRepositoryTerms->reject();
                }
            });
            timer->start();
            emit link->linkActivated("terms");
        }
        EXPECT_EQ(d->CheckRepositoryTermsUse->isChecked(), agree);
        EXPECT_EQ(d->CheckRepositoryTermsUpload->isChecked(), agree);
        // Set from code, the boxes reach the settings when the dialog closes.
        EXPECT_EQ(fConfig->fRepositoryTermsUse, 0);
    }
    d->CloseDialog(0);
    EXPECT_EQ(fConfig->fRepositoryTermsUse, 1);
    EXPECT_EQ(fConfig->fRepositoryTermsUpload, 1);
}

TEST_F(RepoDialogStatus, TermsBoxesSitBesideTheirLabelsAtAnyWidth)
{
    TFormRepository* d = Open(-2);
    for (int width : {700, 1200}) {
        d->resize(width, d->height());
        d->GroupRepositoryTerms->layout()->activate();
        for (auto [box, label] : {std::pair{d->CheckRepositoryTermsUse, d->LabelRepositoryTermsUse},
                                  std::pair{d->CheckRepositoryTermsUpload, d->LabelRepositoryTermsUpload}}) {
            const QWidget* group = d->GroupRepositoryTerms;
            const int gap =
                label->mapTo(group, QPoint(0, 0)).x() - (box->mapTo(group, QPoint(0, 0)).x() + box->sizeHint().width());
            EXPECT_LE(gap, 12) << width << " " << label->objectName().toStdString();
        }
    }
    d->CloseDialog(0);
}

TEST_F(RepoDialogStatus, UpdateNowCountsTheNewRecordsAndShowsThemBold)
{
    TFormRepository* d = Open(-2);
    EXPECT_EQ(d->LabelRepositoryUpdatesDate->text(), "(never)");
    fServer.Answer("update.php", "<update></update>\n"
                                 "<template><id>3</id><filename>A.bt</filename><version>1.0</version></template>\n"
                                 "<template><id>4</id><filename>B.bt</filename><version>1.0</version></template>\n"
                                 "<script><id>5</id><filename>C.zsc</filename><version>1.0</version></script>\n");
    bool disabledMeanwhile = false;
    fHost.update = [this, d, &disabledMeanwhile](int force) {
        disabledMeanwhile = !d->ButtonRepositoryUpdateNow->isEnabled();
        fConfig->fLatestRecord = fRepository->GetLatestID();
        return fRepository->UpdateRepository(force);
    };
    fBoxes.SetAnswers({"&View"});
    d->ButtonRepositoryUpdateNow->click();
    EXPECT_EQ(fHost.forced, QList<int>{1});
    EXPECT_TRUE(disabledMeanwhile);
    EXPECT_TRUE(d->ButtonRepositoryUpdateNow->isEnabled());
    EXPECT_EQ(fBoxes.texts,
              QStringList{"The repository has been updated with 3 new records. Would you like to view them now?"});
    EXPECT_EQ(d->TabsRepository->currentIndex(), 3);
    int bold = 0;
    for (int i = 0; i < d->TreeHistory->topLevelItemCount(); ++i)
        bold += d->TreeHistory->topLevelItem(i)->font(0).bold() ? 1 : 0;
    EXPECT_EQ(bold, 3);
    EXPECT_FALSE(d->LabelHistoryRecent->isHidden());
    EXPECT_NE(d->LabelRepositoryUpdatesDate->text(), "(never)");
    EXPECT_EQ(d->LabelRecentDate->text(), " (ID 5)");
    EXPECT_TRUE(TFormRepository::LocateTreeItemByText(d->TreeTemplates, 0, "A.bt").isValid());

    fBoxes.texts.clear();
    fServer.Answer("update.php", "<none>");
    d->ButtonRepositoryUpdateNow->click();
    EXPECT_EQ(fBoxes.texts, QStringList{"The repository is up to date. No new records were downloaded."});
}

TEST_F(RepoDialogStatus, ResetRemovesTheWorkingDatabase)
{
    fConfig->fLastRepositoryUpdate = QDateTime::currentDateTime();
    fConfig->fLatestRecord = 2;
    TFormRepository* d = Open(-2);
    EXPECT_NE(d->LabelRepositoryUpdatesDate->text(), "(never)");
    const QString working = fRepository->GetRepositoryChangeFile(1);
    fBoxes.SetAnswers({"&Cancel"});
    d->ActionResetRepository->trigger();
    EXPECT_TRUE(QFile::exists(working));
    fBoxes.SetAnswers({"&Reset"});
    fBoxes.texts.clear();
    d->ActionResetRepository->trigger();
    EXPECT_EQ(fBoxes.texts, QStringList{"Are you sure you wish to reset the repository?"});
    EXPECT_FALSE(QFile::exists(working));
    EXPECT_EQ(d->LabelRepositoryUpdatesDate->text(), "(never)");
    EXPECT_EQ(fConfig->fLatestRecord, -1);
    EXPECT_EQ(fRepository->GetNumChangeRecords(), 0); // no shipped database in this sandbox
    EXPECT_EQ(d->TreeTemplates->model()->rowCount(), 0);
    EXPECT_EQ(d->TabsRepository->currentIndex(), 2);

    // Without a working database nothing happens after the question.
    fBoxes.texts.clear();
    fBoxes.SetAnswers({"&Reset"});
    d->ActionResetRepository->trigger();
    EXPECT_EQ(fBoxes.texts, QStringList{"Are you sure you wish to reset the repository?"});

    // A working database that cannot go.
    ASSERT_TRUE(QDir().mkpath(working));
    fBoxes.texts.clear();
    fBoxes.SetAnswers({"&Reset"});
    d->ActionResetRepository->trigger();
    EXPECT_EQ(fBoxes.texts,
              (QStringList{"Are you sure you wish to reset the repository?",
                           "Error: Could not delete file '" + working + "'. The repository could not be reset."}));
}
