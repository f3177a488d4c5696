#include "OptionsFixture.h"

#include <QHeaderView>
#include <QListWidget>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTreeWidget>
#include <algorithm>
#include <array>

namespace {

const char* const kPageTexts[] = {"General",
                                  "Editor",
                                  "    Text Editor",
                                  "    Hex Editor",
                                  "    Opening Files/Tabs",
                                  "    Edit As",
                                  "Theme/Colors",
                                  "Fonts",
                                  "Character Sets",
                                  "Backups",
                                  "Directories",
                                  "    File Dialogs",
                                  "Shortcuts",
                                  "Programs",
                                  "Highlights",
                                  "Syntax",
                                  "Compiling",
                                  "    Scripts",
                                  "    Templates",
                                  "    Repository",
                                  "    Permissions",
                                  "Import/Export",
                                  "Workspace",
                                  "Inspector/Tables",
                                  "Toolbars",
                                  "Menus",
                                  "Cache"};
const char* const kPageWidgets[] = {
    "PageGeneral",   "PageEditor",     "PageTextEditor",    "PageHexEditor", "PageOpeningFiles", "PageInterfaces",
    "PageColors",    "PageFonts",      "PageCharacterSets", "PageBackups",   "PageDirectories",  "PageFileDialogs",
    "PageKeyboard",  "PagePrograms",   "PageHighlights",    "PageSyntax",    "PageCompiling",    "PageScripts",
    "PageTemplates", "PageRepository", "PagePermissions",   "PageImporting", "PageWorkspace",    "PageInspector",
    "PageToolsbars", "PageMenus",      "PageCache"};

using OptionsFrame = OptionsFixture;

} // namespace

TEST_F(OptionsFrame, ListsTheTwentySevenPagesInOrderAndShowsEachWithItsTrimmedTitle)
{
    ASSERT_EQ(fDialog->ListGroups->count(), TFormOptions::kNumPages);
    ASSERT_EQ(fDialog->StackOptions->count(), TFormOptions::kNumPages);
    EXPECT_EQ(fDialog->windowTitle(), QStringLiteral("Options"));
    for (int page = 0; page < TFormOptions::kNumPages; ++page) {
        SCOPED_TRACE(page);
        EXPECT_EQ(fDialog->ListGroups->item(page)->text(), QLatin1String(kPageTexts[page]));
        fDialog->ListGroups->setCurrentRow(page);
        EXPECT_EQ(fDialog->fCurrentPage, page);
        EXPECT_EQ(fDialog->StackOptions->currentWidget()->objectName(), QLatin1String(kPageWidgets[page]));
        EXPECT_EQ(fDialog->LabelTitle->text(), QString::fromLatin1(kPageTexts[page]).trimmed());
    }
}

TEST_F(OptionsFrame, NoRowChangesNothing)
{
    fDialog->ShowGroup(3);
    fDialog->ListGroups->setCurrentRow(-1);
    EXPECT_EQ(fDialog->fCurrentPage, 3);
    EXPECT_EQ(fDialog->StackOptions->currentIndex(), 3);
    EXPECT_EQ(fDialog->LabelTitle->text(), QStringLiteral("Hex Editor"));
}

namespace {

struct BottomRowCase
{
    int page;
    const char* import; // null: hidden
    const char* export_;
    const char* misc; // null: hidden
    bool resetMenu;
};

const BottomRowCase kBottomRows[] = {
    {0, "Import...", "Export...", nullptr, true},
    {1, nullptr, nullptr, nullptr, false},
    {3, nullptr, nullptr, nullptr, false},
    {6, "Import...", "Export...", nullptr, false},
    {7, nullptr, nullptr, " Set Old Editor Fonts... ", false},
    {8, "Import...", "Export...", nullptr, false},
    {12, nullptr, nullptr, " List Shortcuts... ", false},
    {13, nullptr, nullptr, nullptr, false},
    {15, nullptr, nullptr, " Styles... ", false},
    {17, "Import List...", "Export List...", " Set Shortcut ", false},
    {18, "Import List...", "Export List...", " Set Shortcut ", false},
    {26, nullptr, nullptr, nullptr, false},
};

} // namespace

TEST_F(OptionsFrame, BottomRowFollowsThePage)
{
    // From pages that show every button to pages that hide them and back, so that nothing stays from before.
    for (int pass = 0; pass < 2; ++pass) {
        for (const BottomRowCase& c : kBottomRows) {
            SCOPED_TRACE(c.page);
            fDialog->ShowGroup(c.page);
            EXPECT_EQ(!fDialog->ButtonImport->isHidden(), c.import != nullptr);
            EXPECT_EQ(!fDialog->ButtonExport->isHidden(), c.export_ != nullptr);
            if (c.import) {
                EXPECT_EQ(fDialog->ButtonImport->text(), QLatin1String(c.import));
                EXPECT_EQ(fDialog->ButtonExport->text(), QLatin1String(c.export_));
            }
            EXPECT_EQ(!fDialog->ButtonMisc->isHidden(), c.misc != nullptr);
            if (c.misc) {
                EXPECT_EQ(fDialog->ButtonMisc->text(), QLatin1String(c.misc));
            }
            EXPECT_EQ(fDialog->ButtonReset->menu() == &fDialog->fResetMenu, c.resetMenu);
            if (!c.resetMenu) {
                EXPECT_EQ(fDialog->ButtonReset->menu(), nullptr);
            }
        }
    }
    QStringList resetTexts;
    for (const QAction* action : fDialog->fResetMenu.actions())
        resetTexts << action->text();
    EXPECT_EQ(resetTexts, QStringList({QStringLiteral("Reset '&General' Options"), QStringLiteral("&Reset All Options"),
                                       QStringLiteral("Reset &Application (requires restart)")}));
}

TEST_F(OptionsFrame, ButtonsAreOkCancelHelpWithOkDefaultAndFocusedOnShow)
{
    QStringList texts;
    for (const QAbstractButton* button : fDialog->ButtonBox->buttons())
        texts << button->text();
    EXPECT_EQ(texts.size(), 3);
    EXPECT_TRUE(texts.contains(QStringLiteral("&OK")) && texts.contains(QStringLiteral("&Cancel")) &&
                texts.contains(QStringLiteral("&Help")));
    EXPECT_TRUE(fDialog->ButtonOK->isDefault());
    EXPECT_TRUE(fDialog->windowFlags().testFlag(Qt::WindowCloseButtonHint));

    fDialog->Setup();
    fDialog->ShowGroup(3);
    fDialog->EditHistorySize->setFocus();
    fDialog->show();
    QApplication::setActiveWindow(fDialog.get());
    EXPECT_EQ(fDialog->focusWidget(), fDialog->ButtonOK);
    EXPECT_TRUE(fDialog->CheckExplorerMenu->isHidden());
    fDialog->hide();
}

TEST_F(OptionsFrame, SetupShowsThePageShownLastOrGeneralTheFirstTime)
{
    fDialog->Setup();
    EXPECT_EQ(fDialog->fCurrentPage, 0);
    EXPECT_EQ(fDialog->LabelTitle->text(), QStringLiteral("General"));
    fDialog->ShowGroup(14);
    fDialog->Setup();
    EXPECT_EQ(fDialog->fCurrentPage, 14);
    EXPECT_EQ(fDialog->StackOptions->currentIndex(), 14);
}

TEST_F(OptionsFrame, HelpShowsTheTopicOfThePageShown)
{
    RecordingHelpViewer viewer;
    fDialog->show();
    fDialog->ShowGroup(0);
    fDialog->ButtonHelp->click();
    fDialog->ListGroups->setCurrentRow(3);
    QApplication::setActiveWindow(fDialog.get());
    QTest::keyClick(fDialog->ListGroups, Qt::Key_F1);
    fDialog->ShowGroup(12);
    fDialog->ActionHelp->trigger();
    fDialog->ShowGroup(5);
    fDialog->ButtonHelp->click();
    fDialog->hide();
    EXPECT_EQ(viewer.Topics(4), QStringList({QStringLiteral("OptionsGeneral"), QStringLiteral("OptionsHexEditor"),
                                             QStringLiteral("OptionsKeyboard"), QStringLiteral("OptionsInterfaces")}));
}

// The dialog's remembered layout.
using OptionsFrameLayout = OptionsFixture;

namespace {

struct LayoutReadCase
{
    int version;
    // The ten values read from a block whose fields are 1 to 10 with a fifth column width of 90.
    std::array<int, 10> expected;
};

const LayoutReadCase kLayoutReads[] = {
    {69, {0, 0, 140, -1, 200, 60, 60, 60, 60, 120}}, {70, {901, 702, 3, 4, 200, 60, 60, 60, 60, 120}},
    {87, {901, 702, 3, 4, 5, 6, 7, 8, 60, 10}},      {15010, {901, 702, 3, 4, 5, 6, 7, 8, 60, 10}},
    {15011, {901, 702, 3, 4, 5, 6, 7, 8, 90, 10}},   {RConfig::kVersion, {901, 702, 3, 4, 5, 6, 7, 8, 90, 10}},
};

std::array<int, 10> Values(const TFormOptionsOptions& o)
{
    return {o.fWidth,           o.fHeight,          o.fSplitterWidths[0], o.fSplitterWidths[1], o.fColumnWidths[0],
            o.fColumnWidths[1], o.fColumnWidths[2], o.fColumnWidths[3],   o.fColumnWidths[4],   o.fColumnWidths[5]};
}

} // namespace

TEST_F(OptionsFrameLayout, ReadsTheFieldsItsVersionHolds)
{
    TFormOptionsOptions written;
    written.fWidth = 901;
    written.fHeight = 702;
    written.fSplitterWidths[0] = 3;
    written.fSplitterWidths[1] = 4;
    for (int i = 0; i < 6; ++i)
        written.fColumnWidths[i] = 5 + i;
    written.fColumnWidths[4] = 90;
    MemStream out;
    ASSERT_EQ(written.WriteOptions(out.f(), RConfig::kVersion), 0);
    const QByteArray bytes = out.Bytes();
    EXPECT_EQ(bytes.size(), 40);

    for (const LayoutReadCase& c : kLayoutReads) {
        SCOPED_TRACE(c.version);
        // A version without the column widths reads only the first 16 bytes.
        const qsizetype length = c.version >= 87 ? 40 : c.version >= 70 ? 16 : 0;
        MemStream in(bytes.left(length));
        TFormOptionsOptions read;
        EXPECT_EQ(read.ReadOptions(in.f(), c.version), 0);
        EXPECT_EQ(Values(read), c.expected);
    }
    MemStream cut(bytes.left(10));
    TFormOptionsOptions read;
    EXPECT_EQ(read.ReadOptions(cut.f(), RConfig::kVersion), -1);
}

TEST_F(OptionsFrameLayout, ColumnWidthsAreKeptOnlyAfterTheColourPageWasShown)
{
    TFormOptions::fOptions.fColumnWidths[0] = 250;
    fDialog->Setup();
    fDialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fDialog.get()));
    fDialog->TreeColors->header()->resizeSection(0, 111);
    fDialog->StoreOptions();
    EXPECT_EQ(TFormOptions::fOptions.fColumnWidths[0], 250);

    fDialog->ShowGroup(TFormOptions::kPageColors);
    fDialog->TreeColors->header()->resizeSection(0, 111);
    fDialog->StoreOptions();
    EXPECT_EQ(TFormOptions::fOptions.fColumnWidths[0], 111);
    fDialog->hide();
}

TEST_F(OptionsFrameLayout, TheLayoutIsAppliedOnTheFirstShowOnly)
{
    // Widths the page list can take: it is never narrower than its longest page name.
    const int least = fDialog->ListGroups->minimumWidth();
    TFormOptions::fOptions.fSplitterWidths[0] = least + 40;
    fDialog->Setup();
    fDialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fDialog.get()));
    EXPECT_EQ(fDialog->Splitter->sizes().value(0), least + 40);
    fDialog->hide();

    fDialog->Splitter->setSizes({least + 10, fDialog->Splitter->width() - least - 10});
    TFormOptions::fOptions.fSplitterWidths[0] = least + 60;
    fDialog->show();
    EXPECT_EQ(fDialog->Splitter->sizes().value(0), least + 10);
    fDialog->hide();
}

TEST_F(OptionsFrameLayout, ThePageListShowsItsLongestNameWhole)
{
    // A remembered or dragged width narrower than the names ("Opening Files/T...") is taken up to them.
    TFormOptions::fOptions.fSplitterWidths[0] = 60;
    fDialog->Setup();
    fDialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fDialog.get()));
    fDialog->Splitter->setSizes({40, fDialog->Splitter->width() - 40});
    QListWidget* list = fDialog->ListGroups;
    int widest = 0;
    for (int i = 0; i < list->count(); ++i)
        widest = std::max(widest, list->fontMetrics().horizontalAdvance(list->item(i)->text()));
    EXPECT_GE(list->viewport()->width(), widest);
    fDialog->hide();
}

TEST_F(OptionsFrameLayout, SizeTravelsThroughTheConfigurationToTheNextStart)
{
    fDialog->Setup();
    fDialog->resize(900, 700);
    fDialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fDialog.get()));
    fDialog->hide();
    fConfig->Write();

    // The next start: a fresh store reads the file, and the dialog is made again.
    fDialog.reset();
    TFormOptions::fOptions = TFormOptionsOptions();
    auto next = MakeConfig();
    TFormOptions::RegisterOptions(*next);
    ASSERT_TRUE(next->ReadBack());
    EXPECT_EQ(TFormOptions::fOptions.fWidth, 900);
    EXPECT_EQ(TFormOptions::fOptions.fHeight, 700);
    TFormOptions again(nullptr, Qt::WindowTitleHint);
    EXPECT_EQ(again.size(), QSize(900, 700));
}

TEST(OptionsTreeState, SavesAndRestoresExpansionCurrentItemAndScroll)
{
    QTreeWidget tree;
    tree.resize(200, 80);
    for (const char* top : {"File", "Edit", "View", "Edit", "Tools"}) {
        auto* item = new QTreeWidgetItem(&tree, {QLatin1String(top)});
        for (int i = 0; i < 8; ++i)
            new QTreeWidgetItem(item, {QLatin1String(top) + QString::number(i)});
    }
    RTreeWidgetState state;
    // A state never saved restores nothing.
    tree.topLevelItem(0)->setExpanded(true);
    TFormOptions::RestoreTreeState(&tree, state);
    EXPECT_EQ(tree.currentItem(), nullptr);

    tree.topLevelItem(1)->setExpanded(true); // "Edit", a text two items share
    tree.topLevelItem(4)->setExpanded(true);
    tree.show();
    tree.setCurrentItem(tree.topLevelItem(4)->child(5));
    tree.verticalScrollBar()->setValue(3);
    TFormOptions::SaveTreeState(&tree, state);
    EXPECT_EQ(state.fSaved, 1);
    EXPECT_EQ(state.fExpanded, QStringList({QStringLiteral("File"), QStringLiteral("Edit"), QStringLiteral("Tools")}));
    EXPECT_EQ(state.fCurrent, QStringLiteral("Tools5"));
    EXPECT_EQ(state.fScrollPosition, 3);

    // Rebuilt: everything closed, nothing current.
    tree.collapseAll();
    tree.setCurrentItem(nullptr);
    tree.verticalScrollBar()->setValue(0);
    TFormOptions::RestoreTreeState(&tree, state);
    EXPECT_TRUE(tree.topLevelItem(0)->isExpanded());
    EXPECT_FALSE(tree.topLevelItem(1)->isExpanded());
    EXPECT_FALSE(tree.topLevelItem(3)->isExpanded());
    EXPECT_TRUE(tree.topLevelItem(4)->isExpanded());
    EXPECT_EQ(tree.currentItem(), tree.topLevelItem(4)->child(5));
    EXPECT_EQ(tree.verticalScrollBar()->value(), 3);

    // An empty tree keeps the saved state.
    QTreeWidget empty;
    TFormOptions::SaveTreeState(&empty, state);
    EXPECT_EQ(state.fCurrent, QStringLiteral("Tools5"));
}
