#include "HelpViewer.h"
#include "RCustomRecentTreeModel.h"
#include "RRepositoryItemDelegate.h"
#include "RRepositoryListModel.h"
#include "RSettingsStream.h"
#include "RTheme.h"
#include "StartPageFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QSplitter>
#include <QTest>
#include <cstdio>

namespace {

// A stream over the ints, as the configuration file holds them.
FILE* IntStream(const std::vector<int>& values)
{
    FILE* file = std::tmpfile();
    for (int value : values)
        R_WriteInt(value, file);
    std::rewind(file);
    return file;
}

struct StartupStatics
{
    int recent, lower, news, repository, tips, column, colour, text;
};

StartupStatics ReadStatics()
{
    return {TFormStartup::fRecentSectionHeight,     TFormStartup::fLowerSectionHeight, TFormStartup::fNewsSectionHeight,
            TFormStartup::fRepositorySectionHeight, TFormStartup::fTipsSectionHeight,  TFormStartup::fFileColumnWidth,
            TFormStartup::fStartupPageColor,        TFormStartup::fTextColor};
}

void ResetStatics()
{
    TFormStartup::fRecentSectionHeight = 265;
    TFormStartup::fLowerSectionHeight = 140;
    TFormStartup::fNewsSectionHeight = 300;
    TFormStartup::fRepositorySectionHeight = 300;
    TFormStartup::fTipsSectionHeight = 300;
    TFormStartup::fFileColumnWidth = 200;
    TFormStartup::fStartupPageColor = 0xB8FF;
    TFormStartup::fTextColor = 0;
}

} // namespace

class StartPage : public StartPageFixture
{
protected:
    void TearDown() override
    {
        ResetStatics();
        StartPageFixture::TearDown();
    }
};

TEST_F(StartPage, TipsWrapBothWaysAndTheStoredIndexPicksTheNextOne)
{
    const struct
    {
        int stored;
        int shown;
    } cases[] = {{-1, 0}, {0, 1}, {35, 36}, {36, 0}, {1000, 0}, {-7, 36}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        fPage.reset();
        fConfig->fLastTip = c.stored;
        TFormStartup* page = Page();
        EXPECT_EQ(fConfig->fLastTip, c.shown);
        EXPECT_STREQ(page->GetTipTopic(), TFormStartup::gTips[c.shown].topic);
        const QString text = page->EditTips->toPlainText();
        EXPECT_TRUE(text.endsWith(QStringLiteral("(More Info)"))) << text.toStdString();
    }
    fConfig->fLastTip = 0;
    fPage.reset();
    TFormStartup* page = Page();
    ASSERT_EQ(fConfig->fLastTip, 1);
    page->ShowTip(0);
    page->ButtonPrevious->click();
    EXPECT_EQ(fConfig->fLastTip, 36);
    page->ButtonNext->click();
    EXPECT_EQ(fConfig->fLastTip, 0);
    // The tip's rich text: its own entities decoded, the link in the text colour.
    page->ShowTip(7);
    EXPECT_TRUE(page->EditTips->toPlainText().contains(QStringLiteral("(0x1000 + 512) << 2")));
    EXPECT_TRUE(page->EditTips->toHtml().contains(QStringLiteral("href=\"tip\"")));
}

TEST_F(StartPage, AnyLinkOfTheTipShowsItsTopic)
{
    HelpViewer viewer;
    TFormStartup* page = Page();
    page->ShowTip(28);
    emit page->EditTips->anchorClicked(QUrl(QStringLiteral("https://elsewhere.example/")));
    EXPECT_EQ(viewer.Commands(1).value(0), HelpViewer::Topic("Histograms"));
}

TEST_F(StartPage, RecentModelListsThePathsOrOnePlaceholder)
{
    TFormStartup* page = Page();
    RCustomRecentTreeModel* model = page->GetRecentModel();
    ASSERT_EQ(model->rowCount(), 1);
    const QModelIndex none = model->index(0, 0);
    EXPECT_EQ(none.data(Qt::DisplayRole).toString(), QStringLiteral("(none available)"));
    EXPECT_FALSE(none.data(Qt::DecorationRole).isValid());
    EXPECT_FALSE(none.data(Qt::ToolTipRole).isValid());
    EXPECT_EQ(model->flags(none), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    EXPECT_EQ(model->rowCount(none), 0);

    const QString a = Path(QStringLiteral("a.bin"));
    const QString b = Path(QStringLiteral("b.txt"));
    WriteAll(a, "a");
    WriteAll(b, "b");
    fConfig->fRecentFiles.Add(a);
    fConfig->fRecentFiles.Add(b);
    page->ShowRecentFiles();
    ASSERT_EQ(model->rowCount(), 2);
    EXPECT_EQ(model->index(0, 0).data(Qt::DisplayRole).toString(), b);
    EXPECT_EQ(model->index(1, 0).data(Qt::EditRole).toString(), a);
    EXPECT_TRUE(model->index(0, 0).data(Qt::ToolTipRole).isValid());
    EXPECT_FALSE(model->index(2, 0).data(Qt::DisplayRole).isValid());
    EXPECT_FALSE(model->headerData(0, Qt::Horizontal, Qt::DisplayRole).isValid());
    EXPECT_EQ(page->TreeRecent->fSplitPosition, 200);
}

TEST_F(StartPage, RecentMenuCopiesRemovesAndClears)
{
    const QString a = Path(QStringLiteral("a.bin"));
    fConfig->fRecentFiles.Add(a);
    TFormStartup* page = Page();
    page->resize(800, 600);
    page->show();
    QApplication::processEvents();
    const QRect row = page->TreeRecent->visualRect(page->GetRecentModel()->index(0, 0));
    ASSERT_TRUE(row.isValid());

    EXPECT_EQ(page->RecentMenuActions(QPoint(5, page->TreeRecent->viewport()->height() - 2)),
              QList<QAction*>{page->ActionRecentClear});
    const QList<QAction*> onRow{page->ActionRecentCopy, nullptr, page->ActionRecentRemove, page->ActionRecentClear};
    EXPECT_EQ(page->RecentMenuActions(row.center()), onRow);
    page->ActionRecentCopy->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), a);
    page->ActionRecentRemove->trigger();
    EXPECT_EQ(fConfig->fRecentFiles.GetCount(), 0);
    EXPECT_EQ(fHost.calls, QStringList{QStringLiteral("UpdateRecentFiles")});

    // The placeholder row offers the same; removing it finds nothing and refreshes nothing.
    fHost.calls.clear();
    page->ShowRecentFiles();
    EXPECT_EQ(page->RecentMenuActions(row.center()), onRow);
    page->ActionRecentRemove->trigger();
    EXPECT_TRUE(fHost.calls.isEmpty());
    page->ActionRecentClear->trigger();
    EXPECT_EQ(fHost.calls, QStringList{QStringLiteral("ClearRecentFiles")});
}

TEST_F(StartPage, ClickingAFileAsksForItAndThePlaceholderForNothing)
{
    TFormStartup* page = Page();
    page->resize(800, 600);
    page->show();
    QApplication::processEvents();
    emit page->TreeRecent->leftClicked(page->GetRecentModel()->index(0, 0));
    EXPECT_TRUE(fHost.calls.isEmpty());
    const QString gone = Path(QStringLiteral("gone.bin"));
    fConfig->fRecentFiles.Add(gone);
    page->ShowRecentFiles();
    page->TreeRecent->setCurrentIndex(page->GetRecentModel()->index(0, 0));
    emit page->TreeRecent->activated(page->GetRecentModel()->index(0, 0));
    EXPECT_EQ(fHost.calls, QStringList{QStringLiteral("ShowFile ") + gone});
    EXPECT_TRUE(page->TreeRecent->selectionModel()->selectedIndexes().isEmpty());
    EXPECT_EQ(fConfig->fRecentFiles.GetCount(), 1);
}

TEST_F(StartPage, OptionsStoreTheirSettingsAndShowTheirFrames)
{
    TFormStartup* page = Page();
    page->Setup();
    page->resize(900, 700);
    page->show();
    QApplication::processEvents();
    const QList<QAction*> menu = page->GetOptionsMenu()->actions();
    ASSERT_EQ(menu.size(), 8);
    EXPECT_EQ(menu[0], page->ActionShowRecent);
    EXPECT_TRUE(menu[4]->isSeparator());
    EXPECT_EQ(menu[5], page->ActionShowStartupAllClosed);
    EXPECT_TRUE(menu[6]->isSeparator());
    EXPECT_EQ(menu[7], page->ActionColorChange);
    EXPECT_EQ(page->ButtonOptions->menu(), page->GetOptionsMenu());

    const struct
    {
        QAction* action;
        int RConfig::*setting;
        QFrame* frame;
    } cases[] = {{page->ActionShowRecent, &RConfig::fStartPageRecent, page->FrameRecent},
                 {page->ActionShowNews, &RConfig::fStartPageNews, page->FrameNews},
                 {page->ActionShowRepository, &RConfig::fStartPageRepository, page->FrameRepository},
                 {page->ActionShowTips, &RConfig::fStartPageTips, page->FrameTips}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action->text().toStdString());
        EXPECT_TRUE(c.action->isChecked());
        c.action->trigger();
        EXPECT_EQ(fConfig.get()->*c.setting, 0);
        EXPECT_TRUE(c.frame->isHidden());
        c.action->trigger();
        EXPECT_EQ(fConfig.get()->*c.setting, 1);
        EXPECT_FALSE(c.frame->isHidden());
    }
    page->ActionShowStartupAllClosed->trigger();
    EXPECT_EQ(fConfig->fStartPageAllClosed, 0);

    // A pane dragged to nothing comes back, at 250 pixels where the splitter has the room.
    QList<int> sizes = page->SplitterHorizontal->sizes();
    sizes[1] = 0;
    page->SplitterHorizontal->setSizes(sizes);
    page->ActionShowRepository->trigger();
    page->ActionShowRepository->trigger();
    EXPECT_GT(page->SplitterHorizontal->sizes().value(1), 0);
    QSplitter splitter;
    for (int i = 0; i < 3; ++i)
        splitter.addWidget(new QWidget);
    splitter.resize(450 + 2 * splitter.handleWidth(), 100);
    splitter.show();
    QApplication::processEvents();
    splitter.setSizes({100, 0, 350});
    ASSERT_EQ(splitter.sizes(), (QList<int>{100, 0, 350}));
    // The splitter scales what it is given to its width: the pane is asked for 250 beside the 100 and 350.
    TFormStartup::EnsureSplitterShow(&splitter, 1);
    const QList<int> after = splitter.sizes();
    EXPECT_NEAR(after[1] * 100.0 / after[0], 250, 10);
    EXPECT_NEAR(after[2] * 100.0 / after[0], 350, 10);
    TFormStartup::EnsureSplitterShow(&splitter, 3);
    EXPECT_EQ(splitter.sizes(), after);

    page->ActionColorChange->trigger();
    EXPECT_EQ(fHost.calls, QStringList{QStringLiteral("ShowOptions 6")});
}

TEST_F(StartPage, StartupActionComboListsTheActionsInIndexOrder)
{
    TFormStartup* page = Page();
    const QStringList entries{QStringLiteral("Show this page and restore open files"), QStringLiteral("Show this page"),
                              QStringLiteral("Restore open files"), QStringLiteral("Create new file"),
                              QStringLiteral("Display empty interface")};
    ASSERT_EQ(page->ComboStartupAction->count(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(page->ComboStartupAction->itemText(i), entries[i]);
    const struct
    {
        int code;
        int index;
    } cases[] = {{0, 1}, {1, 3}, {2, 4}, {3, 2}, {4, 0}, {9, -1}, {-1, -1}};
    for (const auto& c : cases) {
        fConfig->fStartupAction = c.code;
        page->Setup();
        EXPECT_EQ(page->ComboStartupAction->currentIndex(), c.index) << c.code;
        EXPECT_EQ(fConfig->fStartupAction, c.code);
    }
    page->ComboStartupAction->setCurrentIndex(3);
    EXPECT_EQ(fConfig->fStartupAction, 1);
}

TEST_F(StartPage, OptionBlockIsReadByItsVersionAndWrittenWhole)
{
    const int values[] = {11, 12, 13, 14, 15, 16, 17, 18};
    const struct
    {
        int version;
        int count;
        StartupStatics expected;
    } cases[] = {
        {17, 0, {265, 140, 300, 300, 300, 200, 0xB8FF, 0}}, {18, 3, {11, 140, 12, 300, 13, 200, 0xB8FF, 0}},
        {60, 4, {11, 14, 12, 300, 13, 200, 0xB8FF, 0}},     {61, 5, {11, 14, 12, 300, 13, 200, 0xB8FF, 0}},
        {68, 6, {11, 15, 12, 13, 14, 200, 0xB8FF, 0}},      {81, 6, {11, 15, 12, 13, 14, 200, 16, 0}},
        {8016, 7, {11, 15, 12, 13, 14, 200, 16, 17}},       {8017, 8, {11, 15, 12, 13, 14, 18, 16, 17}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        ResetStatics();
        FILE* file = IntStream(std::vector<int>(values, values + 8));
        EXPECT_EQ(TFormStartup::ReadOptions(file, c.version), 0);
        EXPECT_EQ(std::ftell(file), long(c.count) * 4);
        const StartupStatics got = ReadStatics();
        EXPECT_EQ(std::memcmp(&got, &c.expected, sizeof got), 0)
            << got.recent << " " << got.lower << " " << got.news << " " << got.repository << " " << got.tips << " "
            << got.column << " " << got.colour << " " << got.text;
        std::fclose(file);
    }
    // A record cut short fails instead of reading past it.
    ResetStatics();
    FILE* cut = IntStream({1, 2});
    EXPECT_LT(TFormStartup::ReadOptions(cut, 8017), 0);
    std::fclose(cut);

    // Before the page was shown the values read are written back; afterwards the page's sizes.
    ResetStatics();
    TFormStartup::fRecentSectionHeight = 321;
    TFormStartup* page = Page();
    const auto written = [] {
        FILE* file = std::tmpfile();
        EXPECT_EQ(TFormStartup::WriteOptions(file, RConfig::kVersion), 0);
        std::vector<int> ints;
        std::rewind(file);
        int value = 0;
        while (R_ReadInt(&value, file))
            ints.push_back(value);
        std::fclose(file);
        return ints;
    };
    EXPECT_EQ(written(), (std::vector<int>{321, 300, 300, 300, 140, 0xB8FF, 0, 200}));
    page->resize(900, 700);
    page->show();
    QApplication::processEvents();
    page->TreeRecent->fSplitPosition = 150;
    const std::vector<int> shown = written();
    ASSERT_EQ(shown.size(), 8u);
    EXPECT_EQ(shown[0], page->SplitterVertical->sizes()[0]);
    EXPECT_EQ(shown[7], 150);
}

TEST_F(StartPage, PaintsTheBandAndTheBackgroundInTheThemeColours)
{
    RTheme theme;
    RTheme* saved = gTheme;
    gTheme = &theme;
    TFormStartup* page = Page();
    page->resize(600, 400);
    QImage image(page->size(), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    page->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    const QColor back = theme.GetQColor(49);
    const QColor fade = theme.GetQColor(50);
    EXPECT_EQ(image.pixelColor(300, 0), back);
    EXPECT_EQ(image.pixelColor(300, 300), back);
    const QColor middle = image.pixelColor(300, 30);
    EXPECT_NEAR(middle.red(), (back.red() + fade.red()) / 2, 6);
    EXPECT_NEAR(middle.blue(), (back.blue() + fade.blue()) / 2, 6);
    EXPECT_NEAR(image.pixelColor(300, 60).green(), fade.green(), 6);
    EXPECT_EQ(page->ScrollArea->palette().color(QPalette::Window), back);
    const QPalette tree = page->TreeRecent->palette();
    EXPECT_EQ(tree.color(QPalette::Base), back);
    EXPECT_EQ(tree.color(QPalette::Text), theme.GetQColor(48));
    EXPECT_EQ(tree.color(QPalette::Mid), theme.GetQColor(115));
    EXPECT_EQ(tree.color(QPalette::Light), theme.GetQColor(118));
    EXPECT_TRUE(page->EditTips->toHtml().contains(theme.GetQColor(48).name(), Qt::CaseInsensitive));
    fPage.reset();
    gTheme = saved;
}

class StartPageNews : public StartPageFixture
{
};

TEST_F(StartPageNews, ItemsAreFilteredByTheRunningVersion)
{
    const QString none = QStringLiteral("17.0.0");
    const struct
    {
        const char* label;
        QString news;
        QStringList titles;
        QString newest;
    } cases[] = {
        {"WrongHead", QStringLiteral("<ZyqNews >\n<item>A</item>\n"), {}, none},
        {"SingleLine", QStringLiteral("<ZyqEditorNews revision=\"1\"><item>A</item>"), {}, none},
        {"Limits",
         News({QStringLiteral("<item minVersion=\"17\" maxVersion=\"17\">Shown</item>"),
               QStringLiteral("<item minVersion=\"17.0.2\">Newer</item>"),
               QStringLiteral("<item maxVersion=\"16.9\">Older</item>"),
               QStringLiteral("<item minVersion=\"17.x\">Loose</item>"),
               QStringLiteral("<item minVersion=\"17.0.1\" maxVersion=\"17.0.1\">Exact</item>")}),
         {QStringLiteral("Shown"), QStringLiteral("Loose"), QStringLiteral("Exact")},
         none},
        {"TitleStopsAtMarkup",
         News({QStringLiteral("<item link=\"a\">Big <b>news</b></item>")}),
         {QStringLiteral("Big ")},
         none},
        {"TwoVersions",
         News({QStringLiteral("<newversion>18.0.0"), QStringLiteral("<newversion>18.1</newversion>"),
               QStringLiteral("<newversion>19.0</newversion>")}),
         {},
         QStringLiteral("18.1")},
        {"CarriageReturns",
         QStringLiteral("<ZyqEditorNews revision=\"1\">\r\n  <item bold=\"1\">Bold</item>\r\n"
                        "<newversion>18.0.0</newversion>\r\n"),
         {QStringLiteral("Bold")},
         QStringLiteral("18.0.0")},
        {"ValuePastClose",
         News({QStringLiteral("<item minVersion=\"99>\">Open</item>")}),
         {QStringLiteral("\">Open")},
         none},
        {"NotAnItem",
         News({QStringLiteral("<item>Bare</item>"), QStringLiteral("<items x=\"1\">S</items>")}),
         {},
         none},
        {"UnbalancedQuote",
         News({QStringLiteral("<item maxVersion=\"1>Quote</item>")}),
         {QStringLiteral("Quote")},
         none},
        {"NameInsideValue",
         News({QStringLiteral("<item link=\"minVersion=\" minVersion=\"99\">Inner</item>")}),
         {QStringLiteral("Inner")},
         none},
        {"InvalidUtf8",
         QString::fromUtf8("<ZyqEditorNews r=\"1\">\n<item x=\"\">\xff\xfe ok</item>\n"),
         {QStringLiteral("\uFFFD\uFFFD ok")},
         none},
    };
    TFormStartup* page = Page();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        fConfig->fNews = c.news;
        fConfig->fNewestVersion = none;
        page->ShowNews();
        QStringList titles;
        for (const QString& line : page->EditNews->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            titles << line.mid(2);
        // No item to show: the panel says so instead of staying blank.
        if (c.titles.isEmpty()) {
            EXPECT_EQ(page->EditNews->toPlainText(), QStringLiteral("There is no news at this time."));
        } else {
            EXPECT_EQ(titles, c.titles);
        }
        TFormStartup::ExtractNewVersion();
        EXPECT_EQ(fConfig->fNewestVersion, c.newest);
    }
    // The item's rich text: the bold title inside its link, both in the text colour.
    const QString html = TFormStartup::BuildNews(News({QStringLiteral("<item link=\"-7\" bold=\"y\">T</item>")}),
                                                 QStringLiteral("#123456"));
    EXPECT_EQ(html, QStringLiteral("<font color='#123456'>-</font> <a style=\"text-decoration:none;\" href=\"-7\">"
                                   "<font color='#123456'><b>T</b></font></a><br>\n"));
}

TEST_F(StartPageNews, AHugeNewsTextIsReadWhole)
{
    QString news = QStringLiteral("<ZyqEditorNews revision=\"1\">\n");
    const QString item = QStringLiteral("<item maxVersion=\"16\">hidden item of some length</item>\n");
    while (news.size() < 10 * 1024 * 1024)
        news += item;
    news += QStringLiteral("<item link=\"x\">last</item>\n<newversion>18.2</newversion>\n");
    EXPECT_EQ(TFormStartup::BuildNews(news, QStringLiteral("#000000")).count(QStringLiteral("<a ")), 1);
    fConfig->fNews = news;
    EXPECT_TRUE(TFormStartup::ExtractNewVersion());
    EXPECT_EQ(fConfig->fNewestVersion, QStringLiteral("18.2"));
}

TEST_F(StartPageNews, LinksRunCommandsTopicsOrPagesOfTheMakerOnly)
{
    HelpViewer viewer;
    BrowserRecorder browser;
    TFormStartup* page = Page();
    const struct
    {
        const char* link;
        const char* call;
    } commands[] = {{"-tutorial", "ShowTutorial 0"},
                    {"-tutorialwriting", "ShowTutorial 1"},
                    {"-tutorialrepository", "ShowTutorial 2"},
                    {"-repositorydialog", "ShowRepositoryDialog 0 -1 0"},
                    {"-choosetheme", "ShowOptions 6"}};
    for (const auto& c : commands) {
        fHost.calls.clear();
        page->on_EditNews_anchorClicked(QUrl(QString::fromLatin1(c.link)));
        EXPECT_EQ(fHost.calls, QStringList{QString::fromLatin1(c.call)}) << c.link;
    }
    for (const char* link : {"-1400", "-1500", "-7", "-x"})
        page->on_EditNews_anchorClicked(QUrl(QString::fromLatin1(link)));
    EXPECT_EQ(viewer.Commands(4), (QStringList{HelpViewer::Topic("WhatsNew"), HelpViewer::Topic("PreviousVersions"),
                                               HelpViewer::Topic("Introduction"), HelpViewer::Topic("Introduction")}));

    const struct
    {
        const char* link;
        const char* opened;
    } pages[] = {{"news/article.html", "https://maker.example/news/article.html"},
                 {"https://elsewhere.example/x", "https://maker.example/x"},
                 {"//elsewhere.example/x", "https://maker.example/x"},
                 {"a%20b", "https://maker.example/a%20b"}};
    for (const auto& c : pages) {
        browser.opened.clear();
        page->on_EditNews_anchorClicked(QUrl(QString::fromLatin1(c.link)));
        ASSERT_EQ(browser.opened.size(), 1u) << c.link;
        EXPECT_EQ(browser.opened[0], QUrl(QString::fromLatin1(c.opened))) << c.link;
        EXPECT_EQ(browser.opened[0].host(), QStringLiteral("maker.example"));
    }
    // A path that would leave the maker's host opens nothing.
    EXPECT_TRUE(TFormStartup::NewsLinkAddress(QStringLiteral("@elsewhere.example"))
                    .startsWith(QStringLiteral("https://maker.example/")));
}

TEST_F(StartPageNews, RepositoryListShowsTheNewestHundredAndMoreInfo)
{
    TFormStartup* page = Page();
    RRepositoryListModel* model = page->GetRepositoryModel();
    gRepository = nullptr;
    EXPECT_EQ(model->rowCount(), 0);
    gRepository = fRepository.get();
    ASSERT_EQ(fRepository->GetNumChangeRecords(), 0);
    EXPECT_EQ(model->rowCount(), 1);
    EXPECT_EQ(model->index(0, 0).data().toString(), QStringLiteral("(More Info...)"));

    QByteArray xml;
    for (int id = 1; id <= 250; ++id)
        xml += Rec(id % 2 ? "template" : "script", {{"id", QString::number(id)},
                                                    {"filename", QStringLiteral("F%1.bt").arg(id)},
                                                    {"version", QStringLiteral("1.%1").arg(id)},
                                                    {"date", QStringLiteral("2026-02-03")}});
    WriteWorking(xml);
    ASSERT_EQ(fRepository->Read(), 0);
    ASSERT_EQ(fRepository->GetNumChangeRecords(), 250);
    page->UpdateRepositoryNews();
    ASSERT_EQ(model->rowCount(), 101);
    EXPECT_EQ(model->columnCount(), 1);
    const QString top = model->index(0, 0).data().toString();
    EXPECT_TRUE(top.startsWith(QStringLiteral("2026-02-03: F250.bt v1.250"))) << top.toStdString();
    EXPECT_EQ(model->index(1, 0).data().toString(),
              QStringLiteral("2026-02-03: F249.bt v1.249 (") +
                  RRepository::GetChangeRecordOp(fRepository->GetChangeRecord(248)) + QLatin1Char(')'));
    EXPECT_TRUE(model->index(99, 0).data().toString().contains(QStringLiteral("F151.bt")));
    EXPECT_EQ(model->index(100, 0).data().toString(), QStringLiteral("(More Info...)"));
    EXPECT_FALSE(model->index(0, 0).data(Qt::ToolTipRole).isValid());

    page->on_ListRepository_activated(model->index(0, 0));
    page->on_ListRepository_activated(model->index(100, 0));
    EXPECT_EQ(fHost.calls, (QStringList{QStringLiteral("ShowRepositoryDialog -1 250 0"),
                                        QStringLiteral("ShowRepositoryDialog -3 -1 0")}));
}

TEST_F(StartPageNews, DelegateHidesTheSelectionWhileTheWindowIsInactive)
{
    TFormStartup* page = Page();
    RRepositoryItemDelegate delegate(nullptr);
    QStyleOptionViewItem option;
    option.initFrom(page->ListRepository);
    option.widget = page->ListRepository;
    option.state |= QStyle::State_Selected;
    ASSERT_FALSE(page->ListRepository->isActiveWindow());
    EXPECT_FALSE(delegate.PrepareOption(option, page->GetRepositoryModel()->index(0, 0)).state &
                 QStyle::State_Selected);
}
