#include "RTheme.h"
#include "RepoDialogFixture.h"

#include <QMenu>
#include <QTest>
#include <QTimer>

namespace {

// Six templates in three categories, one without a category, an update of ZIP.bt, and two scripts.
class RepoDialogTrees : public RepoDialogFixture
{
protected:
    void SetUp() override
    {
        RepoDialogFixture::SetUp();
        Load(Version("template", 1, "BMP.bt", "1.0", "Image", "2026-01-05", "bmp",
                     {{"description", "Bitmap image"}, {"filemask", "*.bmp"}}) +
             Version("template", 2, "PNG.bt", "1.0", "Image", "2026-01-03", "png",
                     {{"description", "Portable Network Graphics"}, {"filemask", "*.png"}}) +
             Version("template", 3, "GIF.bt", "1.0", "Image", "2026-01-08", "gif",
                     {{"description", "Graphics interchange"}, {"filemask", "*.gif"}}) +
             Version("template", 4, "ZIP.bt", "1.0", "Archive", "2026-01-02", "zip1",
                     {{"description", "Zip archive"}, {"filemask", "*.zip;*.jar"}}) +
             Version("template", 5, "RAR.bt", "1.0", "Archive", "2026-01-09", "rar",
                     {{"description", "Roshal archive"}, {"filemask", "*.rar"}}) +
             Version("template", 6, "MP4.bt", "1.0", "Video", "2026-01-04", "mp4",
                     {{"description", "MPEG-4 video"}, {"filemask", "*.mp4"}}) +
             Version("template", 7, "Loose.bt", "1.0", "", "2026-01-01", "loose",
                     {{"description", "No category"}, {"filemask", "*.lse"}}) +
             Version("template", 8, "ZIP.bt", "1.1", "Archive", "2026-01-10", "zip2",
                     {{"description", "Zip archive"}, {"filemask", "*.zip;*.jar"}, {"updatesversion", "1.0"}}) +
             Version("script", 9, "Tidy.zsc", "1.0", "Text", "2026-01-06", "tidy") +
             Version("script", 10, "Count.zsc", "1.0", "Text", "2026-01-07", "count"));
    }
};

struct ShowCase
{
    int show;
    QStringList rows;
};

} // namespace

TEST_F(RepoDialogTrees, ShowFiltersByInstalledState)
{
    InstallEntry("BMP.bt", 1, "bmp");
    InstallEntry("ZIP.bt", 4, "zip1"); // the older version: an update is available
    TFormRepository* d = Open();
    d->ComboTemplateSort->setCurrentIndex(1);
    const ShowCase cases[] = {
        {0, {"BMP.bt", "GIF.bt", "Loose.bt", "MP4.bt", "PNG.bt", "RAR.bt", "ZIP.bt"}},
        {1, {"BMP.bt", "ZIP.bt"}},
        {2, {"GIF.bt", "Loose.bt", "MP4.bt", "PNG.bt", "RAR.bt"}},
        {3, {"ZIP.bt"}},
    };
    for (const ShowCase& c : cases) {
        d->ComboTemplateShow->setCurrentIndex(c.show);
        EXPECT_EQ(Rows(d->TreeTemplates), c.rows) << c.show;
    }
    // Row icons by state, one row of each.
    d->ComboTemplateShow->setCurrentIndex(0);
    const auto icon = [d](const QString& name) {
        return IconOf(TFormRepository::LocateTreeItemByText(d->TreeTemplates, 0, name));
    };
    EXPECT_EQ(icon("GIF.bt"), Icon(0));
    EXPECT_EQ(icon("BMP.bt"), Icon(RChangeRecord::kInstalled));
    EXPECT_EQ(icon("ZIP.bt"), Icon(RChangeRecord::kInstalled | RChangeRecord::kUpdateAvailable));
    // Three pictures, each from its resource.
    for (uint32_t flags : {0u, uint32_t(RChangeRecord::kInstalled),
                           uint32_t(RChangeRecord::kInstalled | RChangeRecord::kUpdateAvailable)})
        EXPECT_FALSE(TFormRepository::RowIcon(flags).pixmap(16, 16).isNull()) << flags;
    EXPECT_NE(Icon(0), Icon(RChangeRecord::kInstalled));
}

TEST_F(RepoDialogTrees, SortChoices)
{
    TFormRepository* d = Open();
    struct Case
    {
        int sort;
        QStringList rows; // with category rows
        QStringList categories;
    };
    const Case cases[] = {
        {0,
         {"Loose.bt", "Archive", "RAR.bt", "ZIP.bt", "Image", "BMP.bt", "GIF.bt", "PNG.bt", "Video", "MP4.bt"},
         {"Archive", "Image", "Video"}},
        {1, {"BMP.bt", "GIF.bt", "Loose.bt", "MP4.bt", "PNG.bt", "RAR.bt", "ZIP.bt"}, {}},
        {2, {"ZIP.bt", "RAR.bt", "GIF.bt", "BMP.bt", "MP4.bt", "PNG.bt", "Loose.bt"}, {}},
    };
    for (const Case& c : cases) {
        d->ComboTemplateSort->setCurrentIndex(c.sort);
        EXPECT_EQ(Rows(d->TreeTemplates, true), c.rows) << c.sort;
        QStringList categories;
        for (const QModelIndex& row : TopLevel(d->TreeTemplates)) {
            const bool italic = row.data(Qt::FontRole).value<QFont>().italic();
            if (TFormRepository::GetRepositoryIDFromItem(row) == 0) {
                categories << row.data().toString();
                EXPECT_TRUE(italic);
                EXPECT_TRUE(d->TreeTemplates->isExpanded(row));
            } else {
                EXPECT_FALSE(italic);
            }
        }
        EXPECT_EQ(categories, c.categories) << c.sort;
    }
}

TEST_F(RepoDialogTrees, CategoryColoursFollowTheNativeLook)
{
    RTheme theme;
    RTheme* saved = gTheme;
    gTheme = &theme;
    theme.SetColor(225, 0x112233);
    theme.SetColor(226, 0x445566);
    TFormRepository* d = Open();
    struct Case
    {
        int native;
        QColor text;
        QColor back;
    };
    const Case cases[] = {{RTheme::kNativeDialogs, Qt::black, QColor(235, 235, 235)},
                          {0, theme.GetQColor(225), theme.GetQColor(226)}};
    for (const Case& c : cases) {
        theme.fNative = c.native;
        d->ApplyColors();
        // Every top-level row, the loose record before the first category row too.
        const QList<QModelIndex> rows = TopLevel(d->TreeTemplates);
        ASSERT_EQ(rows.size(), 4);
        for (const QModelIndex& row : rows) {
            EXPECT_EQ(row.data(Qt::ForegroundRole).value<QBrush>().color(), c.text)
                << row.data().toString().toStdString();
            EXPECT_EQ(row.data(Qt::BackgroundRole).value<QBrush>().color(), c.back)
                << row.data().toString().toStdString();
        }
        // Record rows under a category keep the view's colours.
        const QModelIndex child = TFormRepository::LocateTreeItemByText(d->TreeTemplates, 0, "BMP.bt");
        EXPECT_FALSE(child.data(Qt::BackgroundRole).isValid());
    }
    gTheme = saved;
}

TEST_F(RepoDialogTrees, FindTextIgnoresCaseInNameDescriptionAndMask)
{
    TFormRepository* d = Open();
    d->ComboTemplateSort->setCurrentIndex(1);
    struct Case
    {
        const char* find;
        QStringList rows;
    };
    const Case cases[] = {
        {"bmp", {"BMP.bt"}},               // file name and mask
        {"NETWORK", {"PNG.bt"}},           // description
        {"*.JAR", {"ZIP.bt"}},             // mask only
        {"archive", {"RAR.bt", "ZIP.bt"}}, // description of two
        {"", Rows(d->TreeTemplates)},      // everything again
        {"nothing like it", {}},           // no record
    };
    for (const Case& c : cases) {
        d->EditTemplateFind->setText(QString());
        QTest::keyClicks(d->EditTemplateFind, c.find);
        if (!*c.find)
            emit d->EditTemplateFind->textEdited(QString());
        EXPECT_EQ(Rows(d->TreeTemplates), c.rows) << c.find;
    }
    // The empty result leaves no card and no buttons.
    EXPECT_EQ(d->TreeTemplates->model()->rowCount(), 0);
    EXPECT_TRUE(d->LabelTemplate->toPlainText().isEmpty());
    EXPECT_TRUE(d->ButtonTemplateInstall->isHidden());
    EXPECT_TRUE(d->ButtonTemplateUninstall->isHidden());
    EXPECT_TRUE(d->ButtonTemplateUpdate->isHidden());
    EXPECT_EQ(d->GetCurrentID(), 0);
}

TEST_F(RepoDialogTrees, SortChangeKeepsTheShownRecord)
{
    TFormRepository* d = Open();
    d->TreeTemplates->setCurrentIndex(TFormRepository::LocateTreeItemByText(d->TreeTemplates, 0, "PNG.bt"));
    EXPECT_EQ(d->GetCurrentID(), 2);
    d->ComboTemplateSort->setCurrentIndex(2);
    EXPECT_EQ(CurrentText(d->TreeTemplates), "PNG.bt");
    EXPECT_EQ(d->GetCurrentID(), 2);

    // A category row shows an empty card with id 0; the next refill then starts at the first row.
    d->ComboTemplateSort->setCurrentIndex(0);
    d->TreeTemplates->setCurrentIndex(TFormRepository::LocateTreeItemByText(d->TreeTemplates, 0, "Image"));
    EXPECT_EQ(d->GetCurrentID(), 0);
    EXPECT_TRUE(d->LabelTemplate->toPlainText().isEmpty());
    d->ComboTemplateSort->setCurrentIndex(2);
    EXPECT_EQ(CurrentText(d->TreeTemplates), "ZIP.bt");
}

TEST_F(RepoDialogTrees, UninstallingUnderInstalledHandsTheSelectionOn)
{
    struct Case
    {
        int sort;
        const char* uninstall;
        const char* then;
    };
    const Case cases[] = {
        {0, "BMP.bt", "GIF.bt"}, // the next row of its category
        {0, "PNG.bt", "GIF.bt"}, // the last of its category: the previous row
        {0, "MP4.bt", "BMP.bt"}, // alone in its category: the first row
        {1, "GIF.bt", "BMP.bt"}, // no categories: the first row
    };
    for (const Case& c : cases) {
        fDialog.reset();
        while (fConfig->fTemplates.GetCount() > 0)
            fConfig->RemoveTemplate(static_cast<RTemplate*>(fConfig->fTemplates.Get(0)));
        for (const auto& [name, id] : {std::pair{"BMP.bt", 1}, {"PNG.bt", 2}, {"GIF.bt", 3}, {"MP4.bt", 6}})
            InstallEntry(name, id, "x");
        TFormRepository* d = Open();
        d->ComboTemplateSort->setCurrentIndex(c.sort);
        d->ComboTemplateShow->setCurrentIndex(1);
        d->TreeTemplates->setCurrentIndex(TFormRepository::LocateTreeItemByText(d->TreeTemplates, 0, c.uninstall));
        fBoxes.SetAnswers({"&Delete"});
        d->ButtonTemplateUninstall->click();
        EXPECT_FALSE(TFormRepository::LocateTreeItemByText(d->TreeTemplates, 0, c.uninstall).isValid()) << c.uninstall;
        EXPECT_EQ(CurrentText(d->TreeTemplates), c.then) << c.uninstall;
    }
}

TEST_F(RepoDialogTrees, RememberedSortDuringConstructionFillsNothing)
{
    TFormRepository::fOptions.fTemplateSort = 2;
    TFormRepository::fOptions.fScriptSort = 1;
    TFormRepository* d = Dialog();
    EXPECT_EQ(d->ComboTemplateSort->currentIndex(), 2);
    EXPECT_EQ(d->ComboScriptSort->currentIndex(), 1);
    EXPECT_EQ(d->TreeTemplates->model()->rowCount(), 0);
    EXPECT_EQ(d->TreeScripts->model()->rowCount(), 0);
    d->Setup(0, nullptr, 1);
    EXPECT_EQ(Rows(d->TreeTemplates).value(0), "ZIP.bt");
    EXPECT_EQ(Rows(d->TreeScripts), (QStringList{"Count.zsc", "Tidy.zsc"}));
}

TEST_F(RepoDialogTrees, ContextMenuFollowsTheRecordState)
{
    InstallEntry("BMP.bt", 1, "bmp");
    InstallEntry("ZIP.bt", 4, "zip1");
    TFormRepository* d = Open();
    d->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
    const auto popup = [d](const QPoint& point) -> QStringList {
        d->ShowContextMenu(d->TreeTemplates, point);
        QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QStringList visible;
        if (!menu)
            return visible;
        for (QAction* action : menu->actions())
            if (action->isVisible())
                visible << action->text();
        menu->hide();
        return visible;
    };
    const auto at = [d](const char* name) {
        return d->TreeTemplates->visualRect(TFormRepository::LocateTreeItemByText(d->TreeTemplates, 0, name)).center();
    };
    EXPECT_EQ(popup(at("GIF.bt")), QStringList{"&Install"});
    EXPECT_EQ(popup(at("BMP.bt")), QStringList{"&Uninstall"});
    EXPECT_EQ(popup(at("ZIP.bt")), (QStringList{"&Uninstall", "U&pdate"}));
    // No menu on a category row or below the last row, and the shown record stays.
    const int shown = d->GetCurrentID();
    EXPECT_TRUE(popup(at("Image")).isEmpty());
    EXPECT_TRUE(popup(QPoint(5, d->TreeTemplates->viewport()->height() - 2)).isEmpty());
    EXPECT_EQ(d->GetCurrentID(), shown);
}

TEST_F(RepoDialogTrees, RowsOutliveARereadOfTheDatabase)
{
    TFormRepository* d = Open();
    d->ComboTemplateSort->setCurrentIndex(1);
    // The records go and come back from the file (an update does this while the tree shows its rows): each row
    // names the record of its id now, or nothing once the id is gone.
    Load(Version("template", 1, "BMP2.bt", "1.0", "Image", "2026-01-05", "bmp"));
    const QModelIndex first = d->TreeTemplates->model()->index(0, 0);
    EXPECT_EQ(TFormRepository::GetRepositoryIDFromItem(first), 1);
    EXPECT_EQ(first.data().toString(), "BMP2.bt");
    EXPECT_EQ(d->TreeTemplates->model()->index(1, 0).data().toString(), "");
    d->FillTemplateTree();
    EXPECT_EQ(Rows(d->TreeTemplates), QStringList{"BMP2.bt"});
}
