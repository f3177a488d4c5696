#include "FormEdit.h"
#include "FormZyqEdWindow.h"
#include "MenuWindowFixture.h"
#include "RConfig.h"
#include "RDockHeader.h"
#include "RFindRanges.h"
#include "RFloatingDockWidget.h"
#include "RFloatingDockWindow.h"
#include "RFrameCentralWidget.h"
#include "RTableView.h"
#include "RTheme.h"
#include "RThemeMenuList.h"
#include "RThemeSlotNames.h"

#include <QApplication>
#include <QDockWidget>
#include <QMenuBar>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QVBoxLayout>
#include <cstdio>

using namespace RSlot;

class WindowTheme : public MenuWindowFixture
{
protected:
    void SetUp() override
    {
        fFont = QApplication::font();
        fPalette = QApplication::palette();
        MenuWindowFixture::SetUp();
        gTheme->ChangeTheme(QStringLiteral("Starry Sky"), 1, 0);
        // The colours last applied are the theme's own from here on.
        fWindow->ThemeCommands()->ApplyTheme(0);
    }
    // The process's font and palette are the application's: a later test's window would lay out in the ones set
    // here (a larger font overflows its menu bar).
    void TearDown() override
    {
        MenuWindowFixture::TearDown();
        QApplication::setFont(fFont);
        QApplication::setPalette(fPalette);
    }
    QFont fFont;
    QPalette fPalette;

    // The slot and every slot its look-up falls back to hold none.
    static void SetNone(int slot)
    {
        for (int s = slot, guard = 0; s >= 0 && guard < RTheme::kSlotCount; s = RTheme::fChain[s], ++guard)
            gTheme->SetColor(s, gColorNone);
    }
    static QColor Rgb(RColor value) { return R_MakeQColor(value); }
};

struct StyleSheetCase
{
    const char* name;
    RColor fore; // -1: none along the whole chain
    RColor back;
    int rounded;
    const char* expected;
};

class WindowThemeStyleSheet : public WindowTheme, public ::testing::WithParamInterface<StyleSheetCase>
{
};

TEST_P(WindowThemeStyleSheet, BuildsOneRuleFromTheTwoSlots)
{
    const StyleSheetCase& c = GetParam();
    SetNone(MenuBarFore);
    SetNone(MenuBarBack);
    if (c.fore != gColorNone)
        gTheme->SetColor(MenuBarFore, c.fore);
    if (c.back != gColorNone)
        gTheme->SetColor(MenuBarBack, c.back);
    gTheme->SetRounded(4, c.rounded);
    EXPECT_EQ(RThemeCommands::BuildStyleSheet(QStringLiteral("QMenuBar"), MenuBarFore, MenuBarBack),
              QString::fromUtf8(c.expected));
}

// Colours are red in the low byte.
INSTANTIATE_TEST_SUITE_P(
    WindowThemeCases, WindowThemeStyleSheet,
    ::testing::Values(StyleSheetCase{"BothNone", gColorNone, gColorNone, 0, ""},
                      StyleSheetCase{"BothNoneRounded", gColorNone, gColorNone, 1, ""},
                      StyleSheetCase{"BackOnly", gColorNone, 0x563412, 0,
                                     "QMenuBar { background-color: #123456; }\n\n"},
                      StyleSheetCase{"ForeOnly", 0x0000FF, gColorNone, 0, "QMenuBar { color: #ff0000; }\n\n"},
                      StyleSheetCase{"BothRounded", 0xABCDEF, 0x010203, 1,
                                     "QMenuBar { color: #efcdab; background-color: #030201; "
                                     "border-radius: 4px; }\n\n"}),
    [](const ::testing::TestParamInfo<StyleSheetCase>& info) { return std::string(info.param.name); });

TEST_F(WindowTheme, FindHitsInTheOldFindColourTakeTheNewOneOthersKeepTheirs)
{
    TFormEdit* document = OpenHex();
    ASSERT_TRUE(document);
    RFindRanges* ranges = document->CreateFindRanges();
    ASSERT_EQ(ranges->AddFindRecord(0, document->GetFilename(), QStringLiteral("x"), 256, 0, QString(), 1, 0, 0, 0), 0);
    ranges->SetCurrentRecord(0);
    const RTextColor oldFind = gTheme->GetFindColor();
    const RTextColor scripted(0x0000FF, 0x00FF00);
    ASSERT_EQ(ranges->AddRange(0, 1, oldFind), 0);
    ASSERT_EQ(ranges->AddRange(4, 1, scripted), 0);
    const RTextColor oldModified = gTheme->GetModifiedColor();

    ASSERT_EQ(fWindow->ThemeCommands()->ChangeTheme(QStringLiteral("Bright Sky")), 1);
    const RTextColor newFind = gTheme->GetFindColor();
    ASSERT_FALSE(newFind == oldFind);
    const RFindRecord* record = ranges->GetRecord(0);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->fHits.Get(0)->color, newFind);
    EXPECT_EQ(record->fHits.Get(1)->color, scripted);
    EXPECT_FALSE(gTheme->GetModifiedColor() == oldModified);
}

struct QuestionCase
{
    const char* name;
    bool modified;
    int answer; // the role the question returns
    bool tick;
    int asked;
    int result;
    bool switched;
    bool reset; // the modified colour went
};

class WindowThemeQuestion : public WindowTheme, public ::testing::WithParamInterface<QuestionCase>
{
};

TEST_P(WindowThemeQuestion, AsksOnlyAboutModifiedColours)
{
    const QuestionCase& c = GetParam();
    constexpr RColor kMine = 0x123456;
    if (c.modified) {
        gTheme->SetColor(EditorBack, kMine);
        gTheme->SetModified(EditorBack, 1);
    }
    fWindow->ThemeMenuList()->Update(1);
    fAnswer = c.answer;
    fTickCheck = c.tick;

    EXPECT_EQ(fWindow->ThemeCommands()->ChangeTheme(QStringLiteral("Bright Sky")), c.result);
    ASSERT_EQ(int(fQuestions.size()), c.asked);
    if (c.asked) {
        EXPECT_EQ(fQuestions[0].text,
                  QStringLiteral("Would you like to reset or keep your modified colors when switching themes?"));
        EXPECT_EQ(fQuestions[0].buttons,
                  (QStringList{QStringLiteral("&Reset"), QStringLiteral("&Keep"), QStringLiteral("&Cancel")}));
    }
    EXPECT_EQ(gTheme->fName, c.switched ? QStringLiteral("Bright Sky") : QStringLiteral("Starry Sky"));
    EXPECT_EQ(fWindow->ActionViewThemeLight1->isChecked(), c.switched);
    EXPECT_EQ(fWindow->ActionViewThemeDark2->isChecked(), !c.switched);
    if (c.modified) {
        EXPECT_EQ(gTheme->GetColor(EditorBack) == kMine, !c.reset) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    WindowThemeCases, WindowThemeQuestion,
    ::testing::Values(QuestionCase{"NothingModified", false, QMessageBox::RejectRole, false, 0, 1, true, true},
                      QuestionCase{"Reset", true, QMessageBox::AcceptRole, false, 1, 1, true, true},
                      QuestionCase{"Keep", true, QMessageBox::NoRole, false, 1, 1, true, false},
                      QuestionCase{"Cancel", true, QMessageBox::RejectRole, false, 1, 0, false, false},
                      QuestionCase{"CancelTicked", true, QMessageBox::RejectRole, true, 1, 0, false, false}),
    [](const ::testing::TestParamInfo<QuestionCase>& info) { return std::string(info.param.name); });

TEST_F(WindowTheme, TickedAnswerHoldsForLaterChangesAlsoAfterARestart)
{
    const auto modify = [] {
        gTheme->SetColor(EditorBack, 0x123456);
        gTheme->SetModified(EditorBack, 1);
    };
    modify();
    fAnswer = QMessageBox::NoRole;
    fTickCheck = true;
    ASSERT_EQ(fWindow->ThemeCommands()->ChangeTheme(QStringLiteral("Bright Sky")), 1);
    ASSERT_EQ(fQuestions.size(), 1u);

    // The answer travels with the theme record, as at the next start.
    std::FILE* file = std::tmpfile();
    ASSERT_TRUE(file);
    ASSERT_EQ(gTheme->Write(file), 0);
    gTheme->fResetOnSwitchNoAsk = 0;
    gTheme->fResetOnSwitch = 1;
    std::rewind(file);
    ASSERT_EQ(gTheme->Read(file, 17013), 0);
    std::fclose(file);

    fAnswer = QMessageBox::RejectRole;
    fTickCheck = false;
    modify();
    ASSERT_EQ(fWindow->ThemeCommands()->ChangeTheme(QStringLiteral("Starry Sky")), 1);
    EXPECT_EQ(fQuestions.size(), 1u);
    // Kept, as answered the first time.
    EXPECT_EQ(gTheme->GetColor(EditorBack), 0x123456);
}

TEST_F(WindowTheme, UnknownOlderThemeActionChangesNothing)
{
    fWindow->ThemeMenuList()->Update(1);
    QAction foreign(QStringLiteral("Bright Sky"));
    QObject::connect(&foreign, &QAction::triggered, fWindow, &TFormZyqEd::On_ActionViewThemeOlder_triggered);
    const RColor before = gTheme->GetColor(AppBack);
    foreign.trigger();
    EXPECT_EQ(gTheme->fName, QStringLiteral("Starry Sky"));
    EXPECT_EQ(gTheme->GetColor(AppBack), before);
    EXPECT_TRUE(fQuestions.empty());

    // An entry of the submenu switches to its theme.
    const QList<QAction*> older = fWindow->MenuViewThemeOlder->actions();
    const QStringList names = gTheme->GetThemeList(0, 0, 1, 0);
    ASSERT_FALSE(older.isEmpty());
    ASSERT_EQ(older.size(), names.size());
    older.last()->trigger();
    EXPECT_EQ(gTheme->fName, names.last());
}

TEST_F(WindowTheme, GridLinesFollowTheSlotInEveryTableOfEveryDock)
{
    // A plain QTableView and an own table, deep inside a dock.
    auto* panel = new QWidget;
    auto* layout = new QVBoxLayout(panel);
    auto* plain = new QTableView;
    auto* own = new RTableView(nullptr);
    layout->addWidget(plain);
    layout->addWidget(own);
    fWindow->DockWatches->setWidget(panel);

    for (RColor grid : {gColorNone, RColor(0x808080), gColorNone}) {
        gTheme->SetColor(TableGridLinesFore, grid);
        fWindow->ThemeCommands()->ApplyTheme(1);
        EXPECT_EQ(plain->showGrid(), grid != gColorNone);
        EXPECT_EQ(own->showGrid(), grid != gColorNone);
    }
}

TEST_F(WindowTheme, TallerTabsMakeTheTitleBarsTaller)
{
    fWindow->MainTabGroups()->AddFloatingDockWidget(-1, -1, -1, -1);
    const struct
    {
        int taller;
        int atLeast;
    } cases[] = {{1, 36}, {0, 30}, {1, 36}};
    for (const auto& c : cases) {
        gTheme->SetRounded(32, c.taller);
        fWindow->ThemeCommands()->ApplyTitleBarHeight(nullptr);
        EXPECT_GE(fFrame->CentralFrame()->titleBarHeight(), c.atLeast) << c.taller;
        for (int i = 0; i < fWindow->MainTabGroups()->GetNumFloatingDockWidgets(); ++i)
            EXPECT_EQ(fWindow->MainTabGroups()->GetFloatingDockWidget(i)->Window()->CentralFrame()->titleBarHeight(),
                      fFrame->CentralFrame()->titleBarHeight());
    }
}

TEST_F(WindowTheme, TitleBarColoursGoInTheirOrderWithBlendedHovers)
{
    fWindow->MainTabGroups()->AddFloatingDockWidget(-1, -1, -1, -1);
    gTheme->SetColor(TitleBarBack, 0x000010);
    gTheme->SetColor(TitleBarFore, 0x000020);
    gTheme->SetColor(TitleBarIconsFore, 0x000030);
    gTheme->SetColor(TitleBarIconsBack, 0x000040);
    gTheme->SetColor(TitleBarIconHoverBack, 0x0000F0);
    gTheme->SetColor(TitleBarCloseHoverBack, 0x00F000);
    // Full opacity gives the hover colour, none the background.
    gTheme->SetColor(TitleBarIconHoverBackAlpha, 255);
    gTheme->SetColor(TitleBarCloseHoverBackAlpha, 0);
    fWindow->ThemeCommands()->ApplyThemeToTitleBar(nullptr);
    const QList<QColor> expected = {Rgb(0x000010), Rgb(0x000020), Rgb(0x000030),
                                    Rgb(0x000040), Rgb(0x0000F0), Rgb(0x000010)};
    EXPECT_EQ(fFrame->CentralFrame()->TitleBarColors(), expected);
    EXPECT_EQ(fWindow->MainTabGroups()->GetFloatingDockWidget(0)->Window()->CentralFrame()->TitleBarColors(), expected);
}

TEST_F(WindowTheme, SwitchingReachesStatusBarFloatingWindowsAndTitleBars)
{
    fWindow->MainTabGroups()->AddFloatingDockWidget(-1, -1, -1, -1);
    RFloatingDockWindow* floating = fWindow->MainTabGroups()->GetFloatingDockWidget(0)->Window();
    for (const char* name : {"Bright Sky", "Starry Sky"}) {
        ASSERT_EQ(fWindow->ThemeCommands()->ChangeTheme(QString::fromUtf8(name)), 1);
        EXPECT_EQ(fWindow->statusBar()->palette().color(QPalette::Window), gTheme->GetQColor(StatusBarBack)) << name;
        EXPECT_TRUE(fWindow->statusBar()->autoFillBackground());
        EXPECT_EQ(fWindow->palette().color(QPalette::Window), gTheme->GetQColor(AppBack));
        EXPECT_EQ(floating->palette().color(QPalette::Window), gTheme->GetQColor(AppBack));
        EXPECT_EQ(fFrame->CentralFrame()->TitleBarColors().value(0), gTheme->GetQColor(TitleBarBack));
        EXPECT_EQ(floating->CentralFrame()->TitleBarColors().value(0), gTheme->GetQColor(TitleBarBack));
    }
    EXPECT_NE(gTheme->IsDark(), RTheme::IsThemeDark(QStringLiteral("Bright Sky")));
}

TEST_F(WindowTheme, FontsReachTheFrameMenuBarFloatingFramesAndDockHeaders)
{
    fWindow->MainTabGroups()->AddFloatingDockWidget(-1, -1, -1, -1);
    auto* header = new RDockHeader(fWindow, 1);
    fWindow->DockOutput->setTitleBarWidget(header);
    QFont application = QApplication::font();
    application.setPointSize(application.pointSize() + 5);
    QFont dockHeader = application;
    dockHeader.setPointSize(application.pointSize() + 3);
    gConfig->fApplicationFont = application;
    gConfig->fDockHeaderFont = dockHeader;

    fWindow->ThemeCommands()->ApplyFonts();
    EXPECT_EQ(QApplication::font(), application);
    EXPECT_EQ(fFrame->font(), application);
    EXPECT_EQ(fWindow->menuBar()->font(), application);
    EXPECT_EQ(fWindow->MainTabGroups()->GetFloatingDockWidget(0)->Window()->font(), application);
    EXPECT_EQ(header->font(), dockHeader);
}

TEST_F(WindowTheme, StartUpAppliesThemeAndFonts)
{
    QFont application = QApplication::font();
    application.setPointSize(application.pointSize() + 4);
    gConfig->fApplicationFont = application;
    gTheme->ChangeTheme(QStringLiteral("Bright Sky"), 1, 0);
    fWindow->InitializeApplication();
    EXPECT_EQ(fWindow->statusBar()->palette().color(QPalette::Window), gTheme->GetQColor(StatusBarBack));
    EXPECT_EQ(QApplication::font(), application);
    EXPECT_EQ(fFrame->CentralFrame()->TitleBarColors().value(0), gTheme->GetQColor(TitleBarBack));
}
