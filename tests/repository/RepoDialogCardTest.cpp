#include "FormRepositoryAsk.h"
#include "FormRepositoryTerms.h"
#include "RListUInt64.h"
#include "RepoDialogFixture.h"

#include <QMenu>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>

namespace {

class RepoDialogCard : public RepoDialogFixture
{
protected:
    QStringList VersionTexts(QTreeWidget* tree, int column)
    {
        QStringList texts;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            texts << tree->topLevelItem(i)->text(column);
        return texts;
    }
    QMenu* RowMenu(QTreeWidget* tree, int row)
    {
        auto* button = qobject_cast<QToolButton*>(tree->itemWidget(tree->topLevelItem(row), 0));
        return button ? button->menu() : nullptr;
    }
    static QStringList MenuTexts(QMenu* menu)
    {
        QStringList texts;
        for (QAction* action : menu->actions())
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
        return texts;
    }
};

} // namespace

TEST_F(RepoDialogCard, CardTextAsBuilt)
{
    Load(Version(
             "template", 1, "ZIP.bt", "1.0", "Archive", "2026-01-02", "zip1",
             {{"description", "Zip archive"}, {"authors", "A. Author"}, {"filemask", "*.zip"}, {"idbytes", "50,4B"}}) +
         Version(
             "template", 2, "ZIP.bt", "1.1", "Archive", "2026-01-04", "zip2",
             {{"description", "Zip archive"}, {"authors", "A. Author"}, {"filemask", "*.zip"}, {"idbytes", "50,4B"}}) +
         Version("template", 3, "Bare.bt", "1.0", "Misc", "2026-01-03", "bare",
                 {{"description", "Plain"}, {"authors", "B"}}) +
         Version("script", 4, "Tidy.zsc", "1.0", "Text", "2026-01-05", "tidy",
                 {{"description", "Tidies"}, {"authors", "C"}}));
    const QString zip = "<font size='+3'>ZIP.bt</font><br><br>Zip archive<ul><li>Authors: A. Author<li>Category: "
                        "Archive<li>File Mask: *.zip<li>ID Bytes: 50,4B<li>Updated: 2026-01-04</ul>";
    const QString bare =
        "<font size='+3'>Bare.bt</font><br><br>Plain<ul><li>Authors: B<li>Category: Misc<li>Updated: 2026-01-03</ul>";
    const QString tidy = "<img src=\":/Icons/resources/script_20.png\" /> <font size='+3'>Tidy.zsc</font><br><br>"
                         "Tidies<ul><li>Authors: C<li>Category: Text<li>Updated: 2026-01-05</ul>";
    const auto record = [this](int id) { return fRepository->FindChangeRecord(id, 0); };
    EXPECT_EQ(TFormRepository::BuildCardText(0, record(2)), "<img src=\":/Icons/resources/template_20.png\" /> " + zip);
    EXPECT_EQ(TFormRepository::BuildCardText(0, record(3)),
              "<img src=\":/Icons/resources/template_20.png\" /> " + bare);
    EXPECT_EQ(TFormRepository::BuildCardText(1, record(4)), tidy);
    InstallEntry("ZIP.bt", 1, "zip1");
    EXPECT_EQ(TFormRepository::BuildCardText(0, record(2)),
              "<img src=\":/Icons/resources/template_repository_20.png\" /> " + zip +
                  "Status: Installed, Update Available<br>");
    InstallEntry("Bare.bt", 3, "bare");
    EXPECT_EQ(TFormRepository::BuildCardText(0, record(3)),
              "<img src=\":/Icons/resources/template_repository_20.png\" /> " + bare + "Status: Installed<br>");
}

TEST_F(RepoDialogCard, MarkupInAnyFieldShowsAsText)
{
    const QString hostile = "<b>x</b> & <img src=q>";
    Load(Version("template", 1, "A&<b>.bt", "1.0", hostile, hostile, "a",
                 {{"description", hostile}, {"authors", hostile}, {"filemask", hostile}, {"idbytes", hostile}}));
    TFormRepository* d = Open();
    const QString shown = d->LabelTemplate->toPlainText();
    EXPECT_EQ(shown.count(hostile), 6) << shown.toStdString(); // description, authors, category, mask, bytes, date
    EXPECT_TRUE(shown.contains("A&<b>.bt"));
    EXPECT_FALSE(d->LabelTemplate->toHtml().contains("<b>x"));
}

TEST_F(RepoDialogCard, VersionRowsNewestFirstWithTheirMenus)
{
    Load(Version("template", 1, "ZIP.bt", "1.0", "Archive", "2026-01-01", "v1",
                 {{"changeauthor", "ann"}, {"comment", "first"}}) +
         Version("template", 2, "ZIP.bt", "1.1", "Archive", "2026-01-02", "v2",
                 {{"changeauthor", "bob"}, {"comment", "second"}, {"requiresversion", "3.0"}}) +
         Version("template", 3, "ZIP.bt", "1.2", "Archive", "2026-01-03", "v3") +
         "<delete><id>4</id><filename>ZIP.bt</filename><version>1.2</version></delete>\n" +
         Version("template", 5, "ZIP.bt", "1.3", "Archive", "2026-01-05", "v5") +
         Version("template", 6, "One.bt", "1.0", "Misc", "2026-01-06", "one"));
    InstallEntry("ZIP.bt", 2, "v2");
    TFormRepository* d = Open();
    d->TreeTemplates->setCurrentIndex(TFormRepository::LocateTreeItemByText(d->TreeTemplates, 0, "ZIP.bt"));
    QTreeWidget* versions = d->TreeTemplateVersions;
    QStringList headers;
    for (int c = 0; c < versions->columnCount(); ++c)
        headers << versions->headerItem()->text(c);
    EXPECT_EQ(headers,
              (QStringList{"Action", "Version", "Date", "Change Author", "Comment", "Requires Version", "ID"}));
    // The withdrawn 1.2 is left out; the installed older version is marked.
    EXPECT_EQ(VersionTexts(versions, 1), (QStringList{"1.3", "1.1 (Installed)", "1.0"}));
    EXPECT_EQ(VersionTexts(versions, 6), (QStringList{"5", "2", "1"}));
    EXPECT_EQ(versions->topLevelItem(1)->text(2), "2026-01-02");
    EXPECT_EQ(versions->topLevelItem(1)->text(3), "bob");
    EXPECT_EQ(versions->topLevelItem(1)->text(4), "second");
    EXPECT_EQ(versions->topLevelItem(1)->text(5), "3.0");
    const QStringList withPrevious = {"&Install", "-", "&Diff...", "Diff with &Previous Version..."};
    EXPECT_EQ(MenuTexts(RowMenu(versions, 0)), withPrevious);
    EXPECT_EQ(MenuTexts(RowMenu(versions, 1)), withPrevious);
    EXPECT_EQ(MenuTexts(RowMenu(versions, 2)), (QStringList{"&Install", "-", "&Diff..."}));
    EXPECT_TRUE(d->ButtonTemplateUninstall->isVisible() || !d->isVisible());
    EXPECT_FALSE(d->ButtonTemplateUpdate->isHidden());

    d->TreeTemplates->setCurrentIndex(TFormRepository::LocateTreeItemByText(d->TreeTemplates, 0, "One.bt"));
    ASSERT_EQ(versions->topLevelItemCount(), 1);
    EXPECT_EQ(MenuTexts(RowMenu(versions, 0)), (QStringList{"&Install", "-", "&Diff..."}));
}

TEST_F(RepoDialogCard, HistoryListsEveryRecordNewestFirst)
{
    Load(Version("template", 1, "ZIP.bt", "1.0", "Archive", "2026-01-01", "v1", {{"description", "Zip desc"}}) +
         Version("template", 2, "ZIP.bt", "1.1", "Archive", "2026-01-02", "v2",
                 {{"description", "Zip desc"}, {"updatesversion", "1.0"}, {"comment", "Fixed"}}) +
         Version("script", 3, "Tidy.ZSC", "1.0", "Text", "2026-01-03", "s", {{"description", "Tidy desc"}}) +
         "<comment><id>4</id><filename>UP.BT</filename><description>About</description><comment>Note</comment>"
         "</comment>\n"
         "<delete><id>5</id><filename>Old.bt</filename><version>1.0</version><comment>Gone</comment></delete>\n" +
         Version("template", 6, "Data.txt", "1.0", "Misc", "2026-01-06", "t", {{"description", "Other"}}));
    struct Case
    {
        int recentFrom;
        QList<bool> bold; // newest first
        bool label;
    };
    const Case cases[] = {
        {0, {false, false, false, false, false, false}, false},
        {-1, {false, false, false, false, false, false}, false},
        {3, {true, true, true, false, false, false}, true},
        {6, {false, false, false, false, false, false}, false},
    };
    for (const Case& c : cases) {
        fConfig->fPreviousLatestRecord = c.recentFrom;
        TFormRepository* d = Open(-3);
        QTreeWidget* history = d->TreeHistory;
        ASSERT_EQ(history->topLevelItemCount(), 6);
        EXPECT_EQ(VersionTexts(history, 6), (QStringList{"6", "5", "4", "3", "2", "1"}));
        EXPECT_EQ(VersionTexts(history, 1),
                  (QStringList{"Data.txt", "Old.bt", "UP.BT", "Tidy.ZSC", "ZIP.bt", "ZIP.bt"}));
        EXPECT_EQ(VersionTexts(history, 2), (QStringList{"New", "Delete", "Comment", "New", "Update", "New"}));
        // The comment for updates and deletions, else the description.
        EXPECT_EQ(VersionTexts(history, 4), (QStringList{"Other", "Gone", "About", "Tidy desc", "Fixed", "Zip desc"}));
        // Icons by extension, any case.
        EXPECT_TRUE(history->topLevelItem(0)->icon(1).isNull());
        EXPECT_FALSE(history->topLevelItem(2)->icon(1).isNull()); // UP.BT
        EXPECT_FALSE(history->topLevelItem(3)->icon(1).isNull()); // Tidy.ZSC
        for (int i = 0; i < 6; ++i)
            for (int column = 0; column < 7; ++column)
                EXPECT_EQ(history->topLevelItem(i)->font(column).bold(), c.bold[i]) << c.recentFrom << " row " << i;
        EXPECT_EQ(!d->LabelHistoryRecent->isHidden(), c.label) << c.recentFrom;
        EXPECT_EQ(d->windowTitle(), "Repository - History");
        fDialog.reset();
    }
}

TEST_F(RepoDialogCard, OpeningOnARecordFindsItsPage)
{
    Load(Version("template", 1, "BMP.bt", "1.0", "Image", "2026-01-01", "b", {{"description", "Bitmap"}}) +
         Version("template", 2, "PNG.bt", "1.0", "Image", "2026-01-02", "p", {{"description", "Portable"}}) +
         Version("script", 3, "Tidy.zsc", "1.0", "Text", "2026-01-03", "s") +
         "<comment><id>4</id><filename>PNG.bt</filename><comment>Note</comment></comment>\n"
         "<delete><id>5</id><filename>Old.bt</filename><version>All</version></delete>\n");
    InstallEntry("PNG.bt", 2, "p");
    TFormRepository* d = Open();
    // Hidden by the find text: the text goes.
    QTest::keyClicks(d->EditTemplateFind, "bitmap");
    d->Setup(-1, fRepository->FindChangeRecord(2, 0), 1);
    EXPECT_TRUE(d->EditTemplateFind->text().isEmpty());
    EXPECT_EQ(CurrentText(d->TreeTemplates), "PNG.bt");
    EXPECT_EQ(d->TabsRepository->currentIndex(), 0);
    // Hidden by Show: back to "All".
    d->ComboTemplateShow->setCurrentIndex(1);
    d->Setup(-1, fRepository->FindChangeRecord(1, 0), 1);
    EXPECT_EQ(d->ComboTemplateShow->currentIndex(), 0);
    EXPECT_EQ(CurrentText(d->TreeTemplates), "BMP.bt");
    // Comment and delete records: History with their row current.
    for (int id : {4, 5}) {
        d->Setup(-1, fRepository->FindChangeRecord(id, 0), 1);
        EXPECT_EQ(d->TabsRepository->currentIndex(), 3) << id;
        ASSERT_NE(d->TreeHistory->currentItem(), nullptr);
        EXPECT_EQ(d->TreeHistory->currentItem()->text(6), QString::number(id));
    }
    // A script's History row opens the Scripts page on it, without re-reading the settings.
    d->EditRepositoryDays->setText("77");
    QTreeWidgetItem* scriptRow = TFormRepository::LocateTreeItemByText(d->TreeHistory, 1, "Tidy.zsc");
    emit d->TreeHistory->itemActivated(scriptRow, 0);
    EXPECT_EQ(d->TabsRepository->currentIndex(), 1);
    EXPECT_EQ(d->windowTitle(), "Repository - Scripts");
    EXPECT_EQ(CurrentText(d->TreeScripts), "Tidy.zsc");
    EXPECT_EQ(d->EditRepositoryDays->text(), "77");
    // A row whose ID is not a number does nothing.
    auto* odd = new QTreeWidgetItem(d->TreeHistory);
    odd->setText(6, "x1");
    emit d->TreeHistory->itemActivated(odd, 0);
    EXPECT_EQ(d->TabsRepository->currentIndex(), 1);
}

TEST_F(RepoDialogCard, InstallUpdateAndInstallAnOlderVersion)
{
    Load(Version("template", 1, "BMP.bt", "1.0", "Image", "2026-01-01", "bmp old") +
         Version("template", 2, "BMP.bt", "1.1", "Image", "2026-01-02", "bmp new") +
         Version("template", 3, "GIF.bt", "1.0", "Image", "2026-01-03", "gif"));
    TFormRepository* d = Open();
    d->TreeTemplates->setCurrentIndex(TFormRepository::LocateTreeItemByText(d->TreeTemplates, 0, "BMP.bt"));
    EXPECT_FALSE(d->ButtonTemplateInstall->isHidden());
    d->ButtonTemplateInstall->click();
    EXPECT_EQ(ReadAll(Installed("BMP.bt")), "bmp new");
    EXPECT_TRUE(d->LabelTemplate->toPlainText().contains("Status: Installed"));
    EXPECT_FALSE(d->LabelTemplate->toPlainText().contains("Update Available"));
    EXPECT_EQ(IconOf(d->TreeTemplates->currentIndex()), Icon(RChangeRecord::kInstalled));
    EXPECT_EQ(fHost.templateMenus, 1);
    EXPECT_TRUE(d->ButtonTemplateInstall->isHidden());
    EXPECT_FALSE(d->ButtonTemplateUninstall->isHidden());

    // The older version from its row's menu.
    QTreeWidget* versions = d->TreeTemplateVersions;
    auto* button = qobject_cast<QToolButton*>(versions->itemWidget(versions->topLevelItem(1), 0));
    // Opening the row's menu names the row the version commands act on.
    emit button->menu()->aboutToShow();
    d->ActionInstallVersion->trigger();
    EXPECT_EQ(ReadAll(Installed("BMP.bt")), "bmp old");
    EXPECT_EQ(VersionTexts(versions, 1), (QStringList{"1.1", "1.0 (Installed)"}));
    EXPECT_FALSE(d->ButtonTemplateUpdate->isHidden());
    EXPECT_TRUE(d->LabelTemplate->toPlainText().contains("Status: Installed, Update Available"));
    EXPECT_EQ(IconOf(d->TreeTemplates->currentIndex()),
              Icon(RChangeRecord::kInstalled | RChangeRecord::kUpdateAvailable));

    d->ButtonTemplateUpdate->click();
    EXPECT_EQ(ReadAll(Installed("BMP.bt")), "bmp new");
    EXPECT_TRUE(d->ButtonTemplateUpdate->isHidden());
}

TEST_F(RepoDialogCard, InstallAsksTheTermsFirst)
{
    Load(Version("template", 1, "BMP.bt", "1.0", "Image", "2026-01-01", "bmp"));
    fConfig->fRepositoryTermsUse = 0;
    TFormRepository* d = Open();
    struct Case
    {
        bool agree;
        QByteArray installed;
    };
    for (const Case& c : {Case{false, QByteArray()}, Case{true, "bmp"}}) {
        bool asked = false;
        QTimer* timer = new QTimer;
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, [&asked, timer, c] {
            if (FormRepositoryTerms && FormRepositoryTerms->isVisible()) {
                asked = true;
                timer->stop();
                timer->deleteLater();
                c.agree ? FormRepositoryTerms->accept() : FormRepositoryTerms->reject();
            }
        });
        timer->start();
        d->ButtonTemplateInstall->click();
        EXPECT_TRUE(asked);
        EXPECT_EQ(ReadAll(Installed("BMP.bt")), c.installed);
        EXPECT_EQ(d->CheckRepositoryTermsUse->isChecked(), c.agree);
        EXPECT_EQ(fConfig->fRepositoryTermsUse, c.agree ? 1 : 0);
    }
}

TEST_F(RepoDialogCard, TheOfferShowsANameWithMarkupAsText)
{
    Load(Version("template", 1, "A&<b>x<i>.bt", "1.0", "Misc", "2026-01-01", "a", {{"filemask", "*.one"}}));
    TFormRepositoryAsk ask(nullptr, Qt::Dialog);
    ask.SetRepository(fRepository.get());
    RListUInt64 ids;
    ids.Add(1);
    ask.Setup(0, ids, "/data/sample.one");
    QTextDocument shown;
    shown.setHtml(ask.GetEntryText(0));
    EXPECT_TRUE(shown.toPlainText().contains("A&<b>x<i>.bt")) << ask.GetEntryText(0).toStdString();
}
