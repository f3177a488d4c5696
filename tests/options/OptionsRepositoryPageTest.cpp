#include "FormRepositoryTerms.h"
#include "OptionsEntryPagesSupport.h"

#include <QTextBrowser>

namespace {

class OptionsRepositoryPage : public EntryPagesFixture
{
protected:
    // Activates a terms link and answers the terms dialog; returns the kind's introduction the dialog showed.
    QString AnswerTerms(QLabel* label, bool agree)
    {
        QString shown;
        QTimer::singleShot(0, [&] { Answer(agree, shown); });
        emit label->linkActivated(QStringLiteral("terms"));
        return shown;
    }

private:
    void Answer(bool agree, QString& shown)
    {
        if (!FormRepositoryTerms || !FormRepositoryTerms->isVisible()) {
            QTimer::singleShot(1, [this, agree, &shown] { Answer(agree, shown); });
            return;
        }
        shown = FormRepositoryTerms->LabelTerms->text();
        if (agree)
            FormRepositoryTerms->GetAgreeButton()->click();
        else
            FormRepositoryTerms->reject();
    }
};

} // namespace

TEST_F(OptionsRepositoryPage, TheSettingsLoadAndGoBackOnOK)
{
    fConfig->fCheckRepository = 0;
    fConfig->fRepositoryDays = 12;
    fConfig->fRepositoryAskInstall = 0;
    fConfig->fRepositoryTermsUse = 1;
    fConfig->fRepositoryTermsUpload = 0;
    Open(TFormOptions::kPageRepository);
    TFormOptions& d = *fDialog;
    EXPECT_FALSE(d.CheckRepositoryUpdates->isChecked());
    EXPECT_EQ(d.EditRepositoryDays->text(), QStringLiteral("12"));
    EXPECT_FALSE(d.EditRepositoryDays->isEnabled());
    EXPECT_FALSE(d.CheckRepositoryAskToInstall->isChecked());
    EXPECT_TRUE(d.CheckRepositoryTermsUse->isChecked());
    EXPECT_FALSE(d.CheckRepositoryTermsUpload->isChecked());

    // The field follows its box at once and keeps its text.
    d.CheckRepositoryUpdates->click();
    EXPECT_TRUE(d.EditRepositoryDays->isEnabled());
    d.CheckRepositoryUpdates->click();
    EXPECT_FALSE(d.EditRepositoryDays->isEnabled());
    EXPECT_EQ(d.EditRepositoryDays->text(), QStringLiteral("12"));
    d.CheckRepositoryUpdates->click();
    d.EditRepositoryDays->setText(QStringLiteral("30"));
    d.CheckRepositoryAskToInstall->setChecked(true);
    d.CheckRepositoryTermsUpload->setChecked(true);
    PressOK();
    EXPECT_EQ(fConfig->fCheckRepository, 1);
    EXPECT_EQ(fConfig->fRepositoryDays, 30);
    EXPECT_EQ(fConfig->fRepositoryAskInstall, 1);
    EXPECT_EQ(fConfig->fRepositoryTermsUse, 1);
    EXPECT_EQ(fConfig->fRepositoryTermsUpload, 1);
}

TEST_F(OptionsRepositoryPage, DaysOutsideOneTo365AreRefusedEvenWhileTheCheckIsOff)
{
    const struct
    {
        const char* days;
        bool check;
        bool passes;
    } cases[] = {{"1", true, true}, {"365", true, true}, {"0", true, false},  {"366", true, false},
                 {"", true, false}, {"-3", true, false}, {"x7", true, false}, {"0", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.days);
        fConfig->fRepositoryDays = 3;
        Open(TFormOptions::kPageGeneral);
        TFormOptions& d = *fDialog;
        d.setResult(QDialog::Rejected);
        d.CheckRepositoryUpdates->setChecked(c.check);
        d.EditRepositoryDays->setText(QLatin1String(c.days));
        BoxCloser closer;
        PressOK();
        if (c.passes) {
            EXPECT_TRUE(closer.seen.empty());
            EXPECT_EQ(fConfig->fRepositoryDays, QByteArray(c.days).toInt());
            continue;
        }
        ASSERT_EQ(closer.seen.size(), 1u);
        EXPECT_EQ(closer.seen[0].text,
                  QStringLiteral("Error: Number of days between updates must be an integer between 1 and 365."));
        EXPECT_EQ(d.StackOptions->currentIndex(), int(TFormOptions::kPageRepository));
        EXPECT_NE(d.result(), QDialog::Accepted);
        EXPECT_EQ(fConfig->fRepositoryDays, 3);
    }
}

TEST_F(OptionsRepositoryPage, CheckStatusAsksUnderItsOwnFlagAndClosesWithTheRequest)
{
    Open(TFormOptions::kPageRepository);
    TFormOptions& d = *fDialog;
    d.EditRepositoryDays->setText(QStringLiteral("9"));
    fHost.answer = QMessageBox::RejectRole;
    d.ButtonRepositoryStatus->click();
    EXPECT_EQ(fHost.questions.size(), 1);
    EXPECT_EQ(d.fRepositoryRequest, 0) << "Cancel leaves everything";
    EXPECT_NE(d.result(), QDialog::Accepted);

    fHost.answer = QMessageBox::AcceptRole;
    fHost.tick = 1;
    d.ButtonRepositoryStatus->click();
    EXPECT_EQ(fHost.questions.last(), QStringLiteral("This operation will close the Options dialog and save any "
                                                     "changes.\nAre you sure you want to continue?"));
    EXPECT_EQ(d.fRepositoryRequest, 1);
    EXPECT_EQ(d.fRepositoryRecord, -1) << "the main window shows the dialog without a record";
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(fConfig->fRepositoryDays, 9) << "the changes were applied";
    EXPECT_EQ(fConfig->fAskRepositoryStatus, 0);
    EXPECT_EQ(fConfig->fAskRepositoryRecord, 1);
    EXPECT_EQ(fConfig->fAskEditDataFile, 1);
    EXPECT_EQ(fConfig->fAskEditInspector, 1);

    // Not asked again; the next opening starts without a request.
    Open(TFormOptions::kPageRepository);
    EXPECT_EQ(d.fRepositoryRequest, 0);
    d.ButtonRepositoryStatus->click();
    EXPECT_EQ(fHost.questions.size(), 2);
    EXPECT_EQ(d.fRepositoryRequest, 1);
}

TEST_F(OptionsRepositoryPage, TermsLinksAskTheirKindAndTickOnlyOnAcceptance)
{
    Open(TFormOptions::kPageRepository);
    TFormOptions& d = *fDialog;
    const struct
    {
        QLabel* label;
        QCheckBox* box;
        const char* asked;
    } rows[] = {
        {d.LabelRepositoryTermsUse, d.CheckRepositoryTermsUse, "installing files from"},
        {d.LabelRepositoryTermsUpload, d.CheckRepositoryTermsUpload, "submitting files to"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.asked);
        EXPECT_TRUE(row.label->text().contains(QStringLiteral("<a href=\"terms\">Terms</a>")));
        row.box->setChecked(false);
        EXPECT_TRUE(AnswerTerms(row.label, false).contains(QLatin1String(row.asked)));
        EXPECT_FALSE(row.box->isChecked());
        EXPECT_TRUE(AnswerTerms(row.label, true).contains(QLatin1String(row.asked)));
        EXPECT_TRUE(row.box->isChecked());
        // A refusal of a ticked box leaves it ticked.
        AnswerTerms(row.label, false);
        EXPECT_TRUE(row.box->isChecked());
    }
    EXPECT_EQ(FormRepositoryTerms, nullptr);
    EXPECT_EQ(fConfig->fRepositoryTermsUse, 0) << "only OK stores the boxes";
    PressOK();
    EXPECT_EQ(fConfig->fRepositoryTermsUse, 1);
    EXPECT_EQ(fConfig->fRepositoryTermsUpload, 1);
}

TEST_F(OptionsRepositoryPage, ResetGivesTheDefaults)
{
    fConfig->fCheckRepository = 0;
    fConfig->fRepositoryDays = 40;
    fConfig->fRepositoryTermsUse = 1;
    Open(TFormOptions::kPageRepository);
    TFormOptions& d = *fDialog;
    d.ResetOptions(TFormOptions::kPageRepository);
    EXPECT_TRUE(d.CheckRepositoryUpdates->isChecked());
    EXPECT_TRUE(d.EditRepositoryDays->isEnabled());
    EXPECT_EQ(d.EditRepositoryDays->text(), QStringLiteral("3"));
    EXPECT_TRUE(d.CheckRepositoryAskToInstall->isChecked());
    EXPECT_FALSE(d.CheckRepositoryTermsUse->isChecked());
    EXPECT_FALSE(d.CheckRepositoryTermsUpload->isChecked());
}
