#include "FormRepositoryDelete.h"
#include "HelpViewer.h"
#include "RepoDialogFixture.h"

#include <QDate>
#include <QJsonArray>
#include <QTest>
#include <QTimer>

namespace {

class RepoDeleteForm : public RepoDialogFixture
{
protected:
    void SetUp() override
    {
        RepoDialogFixture::SetUp();
        Load(Version("template", 1, "ZIP.bt", "1.0", "Archive", "2026-01-01", "a") +
             Version("template", 2, "ZIP.bt", "1.1", "Archive", "2026-01-02", "b") +
             Version("template", 3, "ZIP.bt", "1.2", "Archive", "2026-01-03", "c") +
             "<delete><id>4</id><filename>ZIP.bt</filename><version>1.1</version></delete>\n" +
             Version("script", 5, "ZIP.bt", "2.0", "Text", "2026-01-05", "s") +
             Version("template", 6, "zip.bt", "9.0", "Archive", "2026-01-06", "other case") +
             Version("template", 7, "ZIP.bt", "1.3", "Archive", "2026-01-07", "d"));
    }
    void TearDown() override
    {
        delete FormRepositoryDelete;
        FormRepositoryDelete = nullptr;
        RepoDialogFixture::TearDown();
    }
    TFormRepositoryDelete* Form()
    {
        if (!FormRepositoryDelete)
            FormRepositoryDelete = new TFormRepositoryDelete(nullptr, Qt::Dialog);
        return FormRepositoryDelete;
    }
    static QStringList Versions(TFormRepositoryDelete* form)
    {
        QStringList versions;
        for (int i = 0; i < form->ComboVersion->count(); ++i)
            versions << form->ComboVersion->itemText(i);
        return versions;
    }
};

} // namespace

TEST_F(RepoDeleteForm, SetupListsEveryPublishedVersionNewestFirst)
{
    TFormRepositoryDelete* form = Form();
    form->Setup(0, "ZIP.bt");
    EXPECT_EQ(form->windowTitle(), "Repository - Delete");
    EXPECT_EQ(form->LabelInfo->text(), "Use this form to request deletion of the file 'ZIP.bt' from the repository:");
    // Withdrawn 1.1 left out, the script of the same name kept, another case of the name not.
    EXPECT_EQ(Versions(form), (QStringList{"All", "1.3", "2.0", "1.2", "1.0"}));
    EXPECT_EQ(form->ComboVersion->currentIndex(), 0);
}

TEST_F(RepoDeleteForm, SubmitChecksInOrderAndBuildsTheList)
{
    TFormRepositoryDelete* form = Form();
    form->Setup(0, "ZIP.bt");
    form->EditAuthor->clear();
    form->EditReason->clear();
    form->EditEmail->clear();
    struct Step
    {
        std::function<void()> fill;
        QString message;
        QWidget* focus;
    };
    const Step steps[] = {
        {[] {}, "Error: Please enter either your name or your initials.", form->EditAuthor},
        {[form] { form->EditAuthor->setText("J. Doe & Co"); }, "Error: Please enter the reason for this deletion.",
         form->EditReason},
        {[form] { form->EditReason->setPlainText("Broken <header>"); },
         "Error: Please enter a valid e-mail address. This address will not be published and will only be used to "
         "send you a message if there is a problem with your submission.",
         form->EditEmail},
    };
    form->show();
    for (const Step& step : steps) {
        step.fill();
        fBoxes.texts.clear();
        form->Submit();
        EXPECT_EQ(fBoxes.texts, QStringList{step.message});
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(QApplication::focusWidget() == step.focus || form->focusWidget() == step.focus, true)
            << step.message.toStdString();
    }
    form->EditEmail->setText("j@x.org");
    form->ComboVersion->setEditText("0.9beta");
    fBoxes.texts.clear();
    form->Submit();
    EXPECT_TRUE(fBoxes.texts.isEmpty());
    EXPECT_EQ(form->result(), QDialog::Accepted);
    const QStringList& fields = form->GetFields();
    ASSERT_EQ(fields.size(), 18);
    for (int i = 0; i < 18; ++i) {
        const QString expected = i == 0    ? "ZIP.bt"
                                 : i == 2  ? "0.9beta"
                                 : i == 12 ? "1"
                                 : i == 15 ? QDate::currentDate().toString("yyyy-MM-dd")
                                 : i == 16 ? "J. Doe &amp; Co"
                                 : i == 17 ? "Broken &lt;header&gt;"
                                           : QString();
        EXPECT_EQ(fields[i], expected) << i;
    }
    // Remembered for the next form, and for the submit dialog.
    EXPECT_EQ(fConfig->fSubmitAuthor, "J. Doe & Co");
    EXPECT_EQ(fConfig->fSubmitEmail, "j@x.org");
    delete FormRepositoryDelete;
    FormRepositoryDelete = nullptr;
    EXPECT_EQ(Form()->EditAuthor->text(), "J. Doe & Co");
    EXPECT_EQ(Form()->EditEmail->text(), "j@x.org");
}

TEST_F(RepoDeleteForm, DialogDeleteCommandSendsTheRequest)
{
    fConfig->fSubmitAuthor = "ann";
    fConfig->fSubmitEmail = "ann@x.org";
    fServer.Answer("submit.php", "<success>Noted");
    TFormRepository* d = Open(0);
    bool sawTopic = false;
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, &sawTopic] {
        if (FormRepositoryDelete && FormRepositoryDelete->isVisible()) {
            timer->stop();
            timer->deleteLater();
            sawTopic = FormRepositoryDelete->ActionHelp->shortcut() == QKeySequence(Qt::Key_F1);
            FormRepositoryDelete->EditReason->setPlainText("Obsolete");
            FormRepositoryDelete->Submit();
        }
    });
    timer->start();
    d->ActionDelete->trigger();
    EXPECT_TRUE(sawTopic);
    EXPECT_EQ(fBoxes.texts, QStringList{"Noted"});
    const QList<QJsonObject> log = fServer.Log();
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log[0].value("path").toString(), "/submit.php");
    const QJsonArray parts = log[0].value("parts").toArray();
    EXPECT_EQ(parts[0].toObject().value("name").toString(), "Type");
    EXPECT_EQ(parts[0].toObject().value("text").toString(), "3");

    // No record behind the shown id.
    fBoxes.texts.clear();
    d->ShowRecord(0, 99);
    d->ActionDelete->trigger();
    EXPECT_EQ(fBoxes.texts, QStringList{"Error: Could not locate repository ID '99'."});
}

TEST_F(RepoDeleteForm, HelpTopicsOfTheTwoDialogs)
{
    HelpViewer viewer;
    TFormRepository* d = Open(0);
    EXPECT_EQ(d->ActionHelp->shortcut(), QKeySequence(Qt::Key_F1));
    EXPECT_TRUE(d->actions().contains(d->ActionHelp));
    d->ActionHelp->trigger();
    TFormRepositoryDelete* form = Form();
    EXPECT_EQ(form->ActionHelp->shortcut(), QKeySequence(Qt::Key_F1));
    EXPECT_TRUE(form->actions().contains(form->ActionHelp));
    form->ActionHelp->trigger();
    const QStringList commands = viewer.Commands(2);
    EXPECT_TRUE(commands.contains(HelpViewer::Topic("RepositoryDialog"))) << commands.join('|').toStdString();
    EXPECT_TRUE(commands.contains(HelpViewer::Topic("RepositoryMenu"))) << commands.join('|').toStdString();
}
