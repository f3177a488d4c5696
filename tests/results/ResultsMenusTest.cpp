// The grids' menus: go-to entries relabelled from the Value cell, the column display format menu's entries and
// checks, the header's menu, and Clear while a run stands in the debugger.

#include "BookmarkTestSupport.h"
#include "FormBookmarks.h"

#include <QHeaderView>
#include <QMenu>

struct GotoMenuCase
{
    const char* what;
    const char* source;
    QByteArray bytes;
    int format;
    bool shown;
    const char* label;
    Rint64 address;
};

class ResultsMenusGoto : public BookmarkFixture, public ::testing::WithParamInterface<GotoMenuCase>
{
};

TEST_P(ResultsMenusGoto, TheValueCellDecidesTheGotoEntries)
{
    const GotoMenuCase& c = GetParam();
    QByteArray bytes = c.bytes;
    bytes.append(QByteArray(8192, '\0'));
    TFormEdit* document = Open(bytes);
    gEdit = document;
    Run(document, c.source);
    RTemplateView* grid = Grid(document);
    grid->SetDisplayFormat(1, c.format, 0);
    grid->setCurrentIndex(grid->model()->index(0, 1));
    grid->ConfigureContextMenu();
    EXPECT_EQ(grid->ActionGotoAddress->isVisible(), c.shown) << Cell(grid, 1, 0).toStdString();
    EXPECT_EQ(grid->ActionGotoSector->isVisible(), c.shown);
    if (!c.shown)
        return;
    EXPECT_EQ(grid->ActionGotoAddress->text(), QStringLiteral("Goto &Address ") + QLatin1String(c.label));
    EXPECT_EQ(grid->ActionGotoSector->text(), QStringLiteral("Goto &Sector ") + QLatin1String(c.label));
    grid->ActionGotoAddress->trigger();
    EXPECT_EQ(document->GetCursorPos(), c.address);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ResultsMenusGoto,
    ::testing::Values(GotoMenuCase{"hex", "int v;", QByteArray("\x00\x10\x00\x00", 4), 2, true, "1000h", 4096},
                      GotoMenuCase{"decimal and hex", "int v;", QByteArray("\xFF\x00\x00\x00", 4), 6, true, "255", 255},
                      GotoMenuCase{"zero", "int v;", QByteArray(4, '\0'), 1, false, "", 0},
                      GotoMenuCase{"negative", "int v;", QByteArray("\xFB\xFF\xFF\xFF", 4), 1, false, "", 0},
                      GotoMenuCase{"string", "char s[4];", QByteArray("abc\0", 4), 0, false, "", 0},
                      GotoMenuCase{"enum name", "enum <int> E { A = 7 }; E e;", QByteArray("\x07\x00\x00\x00", 4), 0,
                                   false, "", 0}),
    [](const auto& info) {
        std::string name = info.param.what;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

using ResultsMenus = BookmarkFixture;

TEST_F(ResultsMenus, TheBookmarksFormatMenuHasNoCommentEntryAndChecksWhatIsShown)
{
    OpenCounting();
    TFormBookmarks panel(nullptr);
    panel.Refresh();
    RTemplateView* grid = panel.GridBookmarks;
    QMenu* menu = grid->CreateFormatContextMenu();
    EXPECT_EQ(menu->title(), QStringLiteral("Column &Display Format"));
    grid->SetDisplayFormat(3, RTemplateView::kHiddenBit, 1);
    grid->ConfigureFormatMenu();
    const QList<QAction*> entries = menu->actions();
    ASSERT_GE(entries.size(), 7);
    EXPECT_EQ(entries[5]->text(), QStringLiteral("Color Column"));
    EXPECT_TRUE(entries[5]->isVisible());
    EXPECT_FALSE(entries[6]->isVisible());
    EXPECT_TRUE(grid->ActionFormatCol1Name->isChecked());
    EXPECT_TRUE(grid->ActionFormatCol2Decimal->isChecked());
    EXPECT_FALSE(grid->ActionFormatCol4Show->isChecked());
    EXPECT_TRUE(grid->ActionFormatCol3Show->isChecked());
    EXPECT_TRUE(grid->ActionStartAddressesGlobal->isChecked());
}

TEST_F(ResultsMenus, TheHeaderOpensTheFormatMenu)
{
    TFormEdit* document = OpenCounting();
    Run(document, "uchar a;");
    RTemplateView* grid = Grid(document);
    grid->show();
    emit grid->horizontalHeader()->customContextMenuRequested(QPoint(4, 4));
    QMenu* menu = grid->CreateFormatContextMenu();
    EXPECT_TRUE(menu->isVisible());
    menu->close();
}

namespace {

class DebuggingLink : public AskLink
{
public:
    RCompile* GetDebugCompile() override { return debugging; }
    RCompile* debugging = nullptr;
};

} // namespace

TEST_F(ResultsMenus, ClearIsGreyedWhileARunStandsInTheDebugger)
{
    TFormEdit* document = OpenCounting();
    RCompile* run = Run(document, "uchar a;");
    DebuggingLink link;
    RTemplateView::SetWindowLink(&link);
    RTemplateView* grid = Grid(document);
    grid->ConfigureContextMenu();
    EXPECT_TRUE(grid->ActionClear->isEnabled());
    link.debugging = run;
    grid->ConfigureContextMenu();
    EXPECT_TRUE(grid->ActionClear->isVisible());
    EXPECT_FALSE(grid->ActionClear->isEnabled());
    RTemplateView::SetWindowLink(&ask);
}
