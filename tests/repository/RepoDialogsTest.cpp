#include "FormRepositoryAsk.h"
#include "FormRepositoryTerms.h"
#include "RHelp.h"
#include "RListUInt64.h"
#include "RepositoryFixture.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

// The help viewer's stand-in: a script that notes every command line it reads.
class FakeHelpViewer
{
public:
    FakeHelpViewer()
    {
        RHelp::Deinitialize();
        const QString script = fDir.filePath("assistant");
        QFile file(script);
        file.open(QIODevice::WriteOnly);
        file.write("#!/bin/sh\ndir=$(dirname \"$0\")\nwhile IFS= read -r line; do printf '%s\\n' \"$line\" >> "
                   "\"$dir/stdin\"; done\n");
        file.close();
        QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QFile collection(fDir.filePath("ZyqEditor.qhc"));
        collection.open(QIODevice::WriteOnly);
        collection.close();
        RHelp::Initialize(fDir.filePath("ZyqEditor.qhc"), script);
    }
    ~FakeHelpViewer() { RHelp::Deinitialize(); }
    // Whether a command naming the topic arrived (a loaded machine starts the script slowly).
    bool Received(const QString& topic) const
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 20000) {
            QFile file(fDir.filePath("stdin"));
            if (file.open(QIODevice::ReadOnly) && QString::fromUtf8(file.readAll()).contains("/" + topic))
                return true;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        return false;
    }

private:
    QTemporaryDir fDir;
};

// Runs act on the dialog of the given class once it is shown, while a modal call runs.
template <typename Dialog> void WhenShown(const std::function<void(Dialog*)>& act)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<Dialog*>(widget); dialog && dialog->isVisible()) {
                timer->stop();
                timer->deleteLater();
                act(dialog);
                return;
            }
        }
    });
    timer->start();
}

} // namespace

using RepoTerms = ::testing::Test;

TEST_F(RepoTerms, KindsAndAnswers)
{
    struct Case
    {
        int kind;
        const char* label;
        const char* heading;
        std::function<void(TFormRepositoryTerms*)> answer;
        int result;
    };
    const Case cases[] = {
        {0, "Please agree to the following terms before installing files from the Zyq Editor Repository:",
         "Zyq Editor Repository Terms of Use - Installing Files",
         [](TFormRepositoryTerms* d) { QTest::keyClick(d, Qt::Key_Return); }, 1},
        {1, "Please agree to the following terms before submitting files to the Zyq Editor Repository:",
         "Zyq Editor Repository Terms of Use - Submitting Files",
         [](TFormRepositoryTerms* d) { QTest::keyClick(d, Qt::Key_Escape); }, 0},
        {0, "Please agree to the following terms before installing files from the Zyq Editor Repository:",
         "Zyq Editor Repository Terms of Use - Installing Files", [](TFormRepositoryTerms* d) { d->close(); }, 0},
    };
    for (const Case& c : cases) {
        QString label;
        QString terms;
        bool agreeFocused = false;
        bool agreeDefault = false;
        QString title;
        WhenShown<TFormRepositoryTerms>([&](TFormRepositoryTerms* d) {
            EXPECT_EQ(FormRepositoryTerms, d);
            label = d->LabelTerms->text();
            terms = d->EditTerms->toPlainText();
            title = d->windowTitle();
            agreeFocused = d->focusWidget() == d->GetAgreeButton();
            agreeDefault = d->GetAgreeButton()->isDefault();
            EXPECT_EQ(d->GetAgreeButton()->text(), "&Agree");
            c.answer(d);
        });
        EXPECT_EQ(TFormRepositoryTerms::AskToAcceptTerms(c.kind, nullptr), c.result) << c.kind;
        EXPECT_EQ(title, "Repository - Terms");
        EXPECT_EQ(label, c.label);
        EXPECT_TRUE(terms.startsWith(c.heading)) << terms.toStdString();
        EXPECT_TRUE(agreeFocused);
        EXPECT_TRUE(agreeDefault);
        EXPECT_EQ(FormRepositoryTerms, nullptr);
    }
}

TEST_F(RepoTerms, HelpShowsTheOptionsTopic)
{
    FakeHelpViewer viewer;
    WhenShown<TFormRepositoryTerms>([](TFormRepositoryTerms* d) {
        // The dialog's own F1 action; an offscreen window is never active, so the key itself would not reach it.
        EXPECT_EQ(d->ActionHelp->shortcut(), QKeySequence(Qt::Key_F1));
        EXPECT_TRUE(d->actions().contains(d->ActionHelp));
        d->ActionHelp->trigger();
        d->reject();
    });
    TFormRepositoryTerms::AskToAcceptTerms(0, nullptr);
    EXPECT_TRUE(viewer.Received("OptionsRepository"));
}

namespace {

class RepoOffer : public RepositoryFixture
{
protected:
    void SetUp() override
    {
        RepositoryFixture::SetUp();
        WriteWorking(
            Rec("template", {{"id", "1"},
                             {"filename", "One.bt"},
                             {"description", "Reads <one> & more"},
                             {"authors", "A <a@b>"},
                             {"version", "1.0"},
                             {"category", "Misc"},
                             {"filemask", "*.one"},
                             {"idbytes", "4D"},
                             {"date", "2026-01-01"}}) +
            Rec("template", {{"id", "2"}, {"filename", "Two.bt"}, {"version", "2.0"}, {"category", "syntax"}}) +
            Rec("template", {{"id", "3"}, {"filename", "Three.bt"}, {"version", "3.0"}, {"category", "Syntax/C"}}));
        fRepository->Read();
        fDialog = std::make_unique<TFormRepositoryAsk>(nullptr, Qt::Dialog);
        fDialog->SetRepository(fRepository.get());
    }
    void TearDown() override
    {
        fDialog.reset();
        RepositoryFixture::TearDown();
    }
    void Show(std::initializer_list<int> ids)
    {
        RListUInt64 list;
        for (int id : ids)
            list.Add(Ruint64(id));
        fDialog->Setup(0, list, "/data/files/sample.one");
    }
    std::unique_ptr<TFormRepositoryAsk> fDialog;
};

} // namespace

TEST_F(RepoOffer, QuestionsFollowTheNumberAndCategoryOfMatches)
{
    struct Case
    {
        std::initializer_list<int> ids;
        const char* question;
        const char* ignore;
    };
    const Case cases[] = {
        {{1},
         "The following template is available in the Zyq Editor Repository and can be used to understand binary data "
         "from the file 'sample.one'. Would you like to install and run this file?",
         "I&gnore"},
        {{1, 2},
         "The following templates are available in the Zyq Editor Repository and can be used to understand binary "
         "data from the file 'sample.one'. Would you like to install and run one of these files?",
         "I&gnore All"},
        {{1, 2, 3},
         "The following templates are available in the Zyq Editor Repository and can be used to provide syntax "
         "highlighting for the file 'sample.one'. Would you like to install and run one of these files?",
         "I&gnore All"},
    };
    for (const Case& c : cases) {
        Show(c.ids);
        EXPECT_EQ(fDialog->LabelAsk->text(), c.question);
        EXPECT_EQ(fDialog->GetIgnoreButton()->text(), c.ignore);
        EXPECT_EQ(fDialog->Tree->topLevelItemCount(), int(c.ids.size()));
    }
    EXPECT_EQ(fDialog->windowTitle(), "Repository - Install");
    EXPECT_TRUE(fDialog->GetInstallButton()->isDefault());
}

TEST_F(RepoOffer, EntriesEscapeEveryField)
{
    Show({1, 2});
    const QString mark = QString::fromLatin1(TFormRepositoryAsk::kCheckMark);
    EXPECT_EQ(fDialog->GetEntryText(0),
              mark + "<font size='+2'>One.bt</font><br><br>Reads &lt;one&gt; &amp; more<ul><li>Authors: A "
                     "&lt;a@b&gt;<li>Version: 1.0<li>Category: Misc<li>File Mask: *.one<li>ID Bytes: 4D<li>Updated: "
                     "2026-01-01</ul>");
    // Neither mask nor ID bytes: neither line; the date line stays, empty.
    EXPECT_EQ(fDialog->GetEntryText(1), "<font size='+2'>Two.bt</font><br><br><ul><li>Authors: <li>Version: "
                                        "2.0<li>Category: syntax<li>Updated: </ul>");
}

TEST_F(RepoOffer, CheckMarkFollowsTheCurrentEntryWithTwoOrMore)
{
    const QString mark = QString::fromLatin1(TFormRepositoryAsk::kCheckMark);
    Show({1});
    EXPECT_FALSE(fDialog->GetEntryText(0).startsWith(mark));
    Show({1, 2, 3});
    EXPECT_TRUE(fDialog->GetEntryText(0).startsWith(mark));
    fDialog->Tree->setCurrentItem(fDialog->Tree->topLevelItem(2));
    EXPECT_FALSE(fDialog->GetEntryText(0).startsWith(mark));
    EXPECT_TRUE(fDialog->GetEntryText(2).startsWith(mark));
    EXPECT_FALSE(fDialog->GetEntryText(2).mid(mark.size()).startsWith(mark));
    EXPECT_EQ(fDialog->GetSelectedRecord(), 3);
}

TEST_F(RepoOffer, AnswersAndHelp)
{
    struct Case
    {
        const char* name;
        std::function<void(TFormRepositoryAsk*)> act;
        int result;
        int selected;
    };
    const Case cases[] = {
        {"Install", [](TFormRepositoryAsk* d) { d->GetInstallButton()->click(); }, 1, 1},
        {"Enter", [](TFormRepositoryAsk* d) { QTest::keyClick(d->Tree, Qt::Key_Return); }, 1, 1},
        {"DoubleClickThird",
         [](TFormRepositoryAsk* d) {
             QTreeWidgetItem* third = d->Tree->topLevelItem(2);
             emit d->Tree->itemDoubleClicked(third, 0);
         },
         1, 3},
        {"Ignore", [](TFormRepositoryAsk* d) { d->GetIgnoreButton()->click(); }, 11, 1},
        {"AskLater", [](TFormRepositoryAsk* d) { d->GetLaterButton()->click(); }, 0, 1},
        {"Escape", [](TFormRepositoryAsk* d) { QTest::keyClick(d, Qt::Key_Escape); }, 0, 1},
    };
    for (const Case& c : cases) {
        Show({1, 2, 3});
        WhenShown<TFormRepositoryAsk>(c.act);
        EXPECT_EQ(fDialog->exec(), c.result) << c.name;
        if (c.result == 1) {
            EXPECT_EQ(fDialog->GetSelectedRecord(), c.selected) << c.name;
        }
    }

    FakeHelpViewer viewer;
    bool stillOpen = false;
    Show({1});
    WhenShown<TFormRepositoryAsk>([&](TFormRepositoryAsk* d) {
        d->GetHelpButton()->click();
        stillOpen = d->isVisible();
        d->reject();
    });
    fDialog->exec();
    EXPECT_TRUE(viewer.Received("RepositoryOpen"));
    EXPECT_TRUE(stillOpen);
}

// The list shows exactly its first two entries.
TEST_F(RepoOffer, HeightShowsTwoEntries)
{
    Show({1, 2, 3});
    int treeHeight = 0;
    int wanted = 0;
    WhenShown<TFormRepositoryAsk>([&](TFormRepositoryAsk* d) {
        QCoreApplication::processEvents();
        treeHeight = d->Tree->height();
        const int width = d->Tree->viewport()->width();
        for (int i = 0; i < 2; ++i) {
            auto* label = qobject_cast<QLabel*>(d->Tree->itemWidget(d->Tree->topLevelItem(i), 0));
            wanted += label->heightForWidth(width);
        }
        d->reject();
    });
    fDialog->exec();
    EXPECT_GT(wanted, 0);
    EXPECT_EQ(treeHeight, wanted + 2);
}
