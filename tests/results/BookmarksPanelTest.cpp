// The Bookmarks panel: its menu for the current row, removing through a member row, the CSV export and import,
// the per-document scroll state and its options record.

#include "BookmarkTestSupport.h"
#include "FormBookmarks.h"
#include "RPanelHost.h"
#include "RSettingsStream.h"
#include "TestFiles.h"

#include <QFile>
#include <QScrollBar>

namespace {

// The main window as the panel reaches it: the export writes to a chosen file, the import answers a chosen name.
class BookmarksPanelHost : public RPanelHost
{
public:
    void DoHideSubWindow(QWidget*) override {}
    int ExportCSVFromTable(const QString& baseName, RTableView* table) override
    {
        proposed << baseName;
        return exportTo.isEmpty() ? -90 : table->ExportCSV(exportTo);
    }
    int ExportXMLFromTable(const QString& baseName, RTableView* table) override
    {
        proposed << baseName;
        return exportTo.isEmpty() ? -90 : table->ExportXML(exportTo);
    }
    QString GetCSVImportFilename(const QString& defaultName) override
    {
        proposed << defaultName;
        return importFrom;
    }
    QString GetTextExportFilename(const QString&) override { return QString(); }
    void On_ShowOutput(int) override {}
    void RenameDockWidget(QWidget*, const QString&) override {}

    QString exportTo, importFrom;
    QStringList proposed;
};

QStringList ReadLines(const QString& name)
{
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

} // namespace

class BookmarksPanel : public BookmarkFixture
{
protected:
    void SetUp() override
    {
        BookmarkFixture::SetUp();
        panel = std::make_unique<TFormBookmarks>(nullptr);
        panel->resize(285, 140);
        R_SetPanelHost(&host);
    }
    void TearDown() override
    {
        R_SetPanelHost(nullptr);
        panel.reset();
        BookmarkFixture::TearDown();
    }

    RTemplateView* GridOf() const { return panel->GridBookmarks; }

    TestDir dir;
    BookmarksPanelHost host;
    std::unique_ptr<TFormBookmarks> panel;
};

TEST_F(BookmarksPanel, TheMenuOffersAddWithoutBookmarksAndEditAndRemoveWithThem)
{
    TFormEdit* document = OpenCounting();
    panel->Refresh();
    panel->ConfigureContextMenu();
    EXPECT_TRUE(panel->ActionAddBookmark->isVisible());
    EXPECT_FALSE(panel->ActionEditBookmark->isVisible());
    EXPECT_FALSE(panel->ActionRemoveBookmark->isVisible());
    EXPECT_TRUE(panel->ActionClearAllBookmarks->isVisible());

    ASSERT_EQ(Add(document, 8, "a", "int"), 0);
    panel->Refresh();
    GridOf()->setCurrentIndex(QModelIndex());
    panel->ConfigureContextMenu();
    EXPECT_FALSE(panel->ActionAddBookmark->isVisible());
    EXPECT_TRUE(panel->ActionEditBookmark->isVisible());
    EXPECT_TRUE(panel->ActionRemoveBookmark->isVisible());
    // No current cell: Remove has no row to act on.
    panel->ActionRemoveBookmark->trigger();
    EXPECT_EQ(Starts(document), std::vector<Rint64>{8});
}

TEST_F(BookmarksPanel, RemovingThroughAMemberRowRemovesTheWholeBookmark)
{
    TFormEdit* document = OpenCounting();
    RCompile* run = Run(document, "struct PAIR { uchar a; uchar b; }; PAIR p;");
    ASSERT_EQ(dialog->AddBookmark(document, 16, QStringLiteral("s"), run->FindType("PAIR", 1), -1, 0, -1, 0, 0), 0);
    ASSERT_EQ(Add(document, 40, "after", "int"), 0);
    panel->Refresh();
    GridOf()->ToggleVariableViewOpen(0, 1, 0);
    ASSERT_EQ(GridOf()->GetRowCount(), 4);
    GridOf()->setCurrentIndex(GridOf()->model()->index(2, 0));
    panel->ActionRemoveBookmark->trigger();
    EXPECT_EQ(Starts(document), std::vector<Rint64>{40});
    EXPECT_EQ(LastStatus(), QStringLiteral("Removed bookmark 's'."));
}

TEST_F(BookmarksPanel, ExportWritesPlainNamesAndTheNameColumnKeepsItsFormat)
{
    TFormEdit* document = OpenCounting();
    ASSERT_EQ(Add(document, 0, "", "char"), 0);
    ASSERT_EQ(Add(document, 0x20, "hdr", "char", 16), 0);
    panel->fDisplayFormats[0] = RTemplateView::kFormatTypeAndName;
    panel->Refresh();
    host.exportTo = dir.Path(QStringLiteral("b.csv"));
    panel->ActionExportCSV->trigger();
    EXPECT_EQ(host.proposed, QStringList{QStringLiteral("Bookmarks")});
    const QStringList lines = ReadLines(host.exportTo);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("Name,Value,Start,Size,Type,Color"));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("hdr[16],"))) << lines[2].toStdString();
    EXPECT_EQ(panel->fDisplayFormats[0], RTemplateView::kFormatTypeAndName);
    EXPECT_TRUE(GridOf()->GetData(0, 1).toString().contains(QStringLiteral("char")))
        << GridOf()->GetData(0, 1).toString().toStdString();

    // Back in: remove one, import both; the covering one is redefined, the other added again.
    ASSERT_EQ(dialog->RemoveBookmark(document, 1), 0);
    host.importFrom = host.exportTo;
    panel->ActionImport->trigger();
    EXPECT_EQ(LastStatus(), QStringLiteral("Imported 2 bookmarks."));
    EXPECT_EQ(Starts(document), (std::vector<Rint64>{0, 0x20}));
    EXPECT_EQ(GridOf()->GetRowCount(), 2);
    EXPECT_EQ(At(document, 1)->name, "hdr");
    EXPECT_EQ(At(document, 1)->size, 16);
}

TEST_F(BookmarksPanel, ImportWithoutADocumentAsksForOne)
{
    BookmarkBoxAnswers answers;
    answers.Press(QStringLiteral("&OK"));
    panel->ActionImport->trigger();
    ASSERT_EQ(answers.texts.size(), 1);
    EXPECT_TRUE(answers.texts[0].contains(QStringLiteral("Please select a file before importing bookmarks.")));
    EXPECT_TRUE(host.proposed.isEmpty());
}

TEST_F(BookmarksPanel, EachDocumentGetsItsRowAndScrollBack)
{
    TFormEdit* a = OpenCounting();
    TFormEdit* b = Open(QByteArray(256, 'b'));
    for (int i = 0; i < 30; ++i) {
        ASSERT_EQ(Add(a, i * 4, "n", "int"), 0);
    }
    gEdit = b;
    ASSERT_EQ(Add(b, 0, "m", "int"), 0);
    panel->show();

    gEdit = a;
    panel->Refresh();
    GridOf()->setCurrentIndex(GridOf()->model()->index(5, 1));
    GridOf()->verticalScrollBar()->setValue(3);
    const int scrolled = GridOf()->verticalScrollBar()->value();
    panel->SaveInspectorVariablesScrollState();
    gEdit = b;
    panel->Refresh();
    panel->RestoreInspectorVariablesScrollState();
    GridOf()->setCurrentIndex(GridOf()->model()->index(0, 0));
    panel->SaveInspectorVariablesScrollState();
    gEdit = a;
    panel->Refresh();
    panel->RestoreInspectorVariablesScrollState();
    EXPECT_EQ(GridOf()->currentIndex().row(), 5);
    EXPECT_EQ(GridOf()->currentIndex().column(), 1);
    EXPECT_EQ(GridOf()->verticalScrollBar()->value(), scrolled);
}

TEST_F(BookmarksPanel, TheOptionsRecordFollowsItsVersion)
{
    const QString name = dir.Path(QStringLiteral("panel.bin"));
    panel->fStartAddressesType = 2;
    panel->fSelectByCells = 1;
    panel->fDisplayFormats[0] = RTemplateView::kFormatTypeAndName;
    panel->fColWidths[5] = 99;
    FILE* f = std::fopen(QFile::encodeName(name).constData(), "wb");
    ASSERT_TRUE(f);
    ASSERT_EQ(TFormBookmarks::WriteOptions(f, 17013, panel.get()), 0);
    std::fclose(f);

    const struct
    {
        int version;
        int nameFormat, colorWidth, startMode, selectByCells;
    } cases[] = {{14001, RTemplateView::kFormatNameOnly, 62, 2, 0},
                 {14003, RTemplateView::kFormatTypeAndName, 62, 2, 0},
                 {14004, RTemplateView::kFormatTypeAndName, 62, 2, 1},
                 {17013, RTemplateView::kFormatTypeAndName, 99, 2, 1}};
    for (const auto& c : cases) {
        TFormBookmarks fresh(nullptr);
        f = std::fopen(QFile::encodeName(name).constData(), "rb");
        ASSERT_TRUE(f);
        EXPECT_EQ(TFormBookmarks::ReadOptions(f, c.version, &fresh), 0) << c.version;
        std::fclose(f);
        EXPECT_EQ(fresh.fDisplayFormats[0], c.nameFormat) << c.version;
        EXPECT_EQ(fresh.fColWidths[5], c.colorWidth) << c.version;
        EXPECT_EQ(fresh.fStartAddressesType, c.startMode) << c.version;
        EXPECT_EQ(fresh.fSelectByCells, c.selectByCells) << c.version;
    }
    FormBookmarks = panel.get();
}
