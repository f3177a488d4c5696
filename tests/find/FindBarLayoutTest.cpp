// The find bar's rows and pixel layout per mode, its buttons' texts, the drag lines' limits, the menu of Find All,
// the theme colours and the settings of each configuration version.

#include "FindBarFixture.h"
#include "RSettingsStream.h"
#include "RThemeSlotNames.h"

#include <QMenu>
#include <QTemporaryFile>

namespace {

using FindBarLayout = FindBarFixture;

struct ModeCase
{
    int mode;
    bool replaceRow, filesRow;
    bool next, findAll, findAllInFiles;
};

const ModeCase kModeCases[] = {
    {0, false, false, true, true, false},
    {1, true, false, true, false, false},
    {2, false, true, false, true, true},
    {3, true, true, false, false, false},
};

TEST_F(FindBarLayout, EachModeShowsItsRowsAndButtons)
{
    OpenActive("some text");
    const int h = fBar->fontMetrics().height();
    for (const ModeCase& c : kModeCases) {
        SCOPED_TRACE(c.mode);
        fBar->Setup(c.mode);
        EXPECT_EQ(fBar->FrameReplace->isVisibleTo(fBar), c.replaceRow);
        EXPECT_EQ(fBar->FrameFiles->isVisibleTo(fBar), c.filesRow);
        const int rows = 1 + (c.replaceRow ? 1 : 0) + (c.filesRow ? 1 : 0);
        EXPECT_EQ(fBar->maximumHeight(), rows * (h + 10) + 1);
        EXPECT_EQ(fBar->minimumHeight(), rows * (h + 10) + 1);
        EXPECT_EQ(fBar->ButtonFindNext->isVisibleTo(fBar), c.next);
        EXPECT_EQ(fBar->ButtonFindPrevious->isVisibleTo(fBar), c.next);
        EXPECT_EQ(fBar->ButtonFindAll->isVisibleTo(fBar), c.findAll);
        EXPECT_FALSE(fBar->ButtonUnlockRange->isVisibleTo(fBar));
        EXPECT_FALSE(fBar->ButtonCancel->isVisibleTo(fBar));
        if (c.findAll) {
            EXPECT_EQ(fBar->ButtonFindAll->text(),
                      c.findAllInFiles ? QStringLiteral("Find in Files") : QStringLiteral("&All"));
        }
        if (c.replaceRow) {
            // The rows line up: label, type button and the Options / Replace All column.
            EXPECT_EQ(fBar->LabelFind->width(), fBar->LabelReplace->width());
            EXPECT_EQ(fBar->ButtonFindType->width(), fBar->ButtonReplaceType->width());
            EXPECT_EQ(fBar->ButtonOptions->width(), fBar->ButtonReplaceAll->width());
            EXPECT_EQ(fBar->EditFindValue->x(), fBar->EditReplaceValue->x());
        }
        // Every row fills the bar's width; the help button keeps to the right edge.
        EXPECT_EQ(fBar->ButtonFindHelp->geometry().right(), fBar->width() - 2);
    }
}

TEST_F(FindBarLayout, UnlockShowsOnlyWithALockedRangeAndTemplateTypesEmptyFindAll)
{
    TFormEdit* edit = OpenActive("0123456789");
    fBar->Setup(0);
    EXPECT_FALSE(fBar->ButtonUnlockRange->isVisibleTo(fBar));
    edit->SetLockedFindSpan(2, 4);
    edit->SetLockedFindRange(1);
    fBar->Layout();
    EXPECT_TRUE(fBar->ButtonUnlockRange->isVisibleTo(fBar));
    fBar->on_ButtonUnlockRange_clicked();
    EXPECT_FALSE(edit->GetLockedFindRange());
    EXPECT_FALSE(fBar->ButtonUnlockRange->isVisibleTo(fBar));

    TFormFindBar::fFindType[fBar->GetFindGroup()] = TFormFindBar::kFirstTemplateType;
    fBar->Layout();
    EXPECT_EQ(fBar->ButtonFindAll->text(), QString());
}

TEST_F(FindBarLayout, DragLinesClampTheFieldsAndOptionLettersShow)
{
    OpenActive("x");
    fBar->Setup(2);
    TFormFindBar* bar = fBar;
    const struct
    {
        std::function<void(int)> drag;
        int* width;
    } lines[] = {{[bar](int d) { bar->On_LineFind_resize(d); }, &TFormFindBar::fEditWidth},
                 {[bar](int d) { bar->On_LineFindIn_resize(d); }, &TFormFindBar::fFindInWidth},
                 {[bar](int d) { bar->On_LineFileTypes_resize(d); }, &TFormFindBar::fFileTypesWidth}};
    for (const auto& line : lines) {
        line.drag(-5000);
        EXPECT_EQ(*line.width, 30);
        line.drag(5000);
        EXPECT_EQ(*line.width, 800);
    }
    EXPECT_EQ(fBar->EditFindIn->width(), 800);
    TFormFindBar::fEditWidth = 100;
    TFormFindBar::fFindInWidth = 200;
    TFormFindBar::fFileTypesWidth = 70;

    const struct
    {
        int matchCase, wholeWord, method;
        const char* text;
    } options[] = {
        {0, 0, 0, "Optio&ns"}, {1, 0, 0, "Optio&ns (C)"}, {1, 1, 2, "Optio&ns (CWR)"}, {0, 1, 1, "Optio&ns (W)"}};
    for (const auto& o : options) {
        TFormFindBar::fOptions.fMatchCase = o.matchCase;
        TFormFindBar::fOptions.fWholeWord = o.wholeWord;
        TFormFindBar::fOptions.fMethod = o.method;
        fBar->UpdateOptionsButton();
        EXPECT_EQ(fBar->ButtonOptions->text(), QLatin1String(o.text));
    }
}

TEST_F(FindBarLayout, SetupFillsTheFieldsAndClosingFollowsTheModes)
{
    // Without a document: the files rows, and closing the files row hides the bar.
    fBar->show();
    fBar->Setup(2);
    EXPECT_EQ(fBar->GetFindGroup(), TFormFindBar::kGroupNoDocument);
    EXPECT_EQ(fBar->EditFindIn->text(), QStringLiteral("(enter a directory)"));
    EXPECT_EQ(fBar->EditFileTypes->text(), QStringLiteral("*"));
    EXPECT_EQ(fBar->ButtonFindNext->toolTip(), QStringLiteral("tip of ActionSearchFindNext"));
    fBar->on_ButtonFilesClose_clicked();
    EXPECT_TRUE(fBar->isHidden());

    // Text and hex documents have their own types.
    OpenActive("hello");
    fBar->Setup(0);
    EXPECT_EQ(fBar->ButtonFindType->text(), QStringLiteral("Text:"));
    OpenActive("hello", 0);
    fBar->Setup(0);
    EXPECT_EQ(fBar->ButtonFindType->text(), QStringLiteral("Hex Bytes:"));

    const struct
    {
        int mode;
        bool replaceRow; // the close button of the replace row, else of the files row (or the find row in mode 0)
        int after;       // -1 hidden
    } closes[] = {{1, true, 0}, {3, true, 2}, {2, false, 0}, {3, false, 1}, {0, false, -1}};
    for (const auto& c : closes) {
        fBar->show();
        fBar->Setup(c.mode);
        if (c.replaceRow)
            fBar->on_ButtonReplaceClose_clicked();
        else if (c.mode == 0)
            fBar->on_ButtonFindClose_clicked();
        else
            fBar->on_ButtonFilesClose_clicked();
        if (c.after < 0) {
            EXPECT_TRUE(fBar->isHidden());
        } else {
            EXPECT_EQ(fBar->GetMode(), c.after) << c.mode;
        }
    }
}

TEST_F(FindBarLayout, SwitchingBetweenHexAndTextHidesTheBar)
{
    TFormEdit* text = OpenActive("text");
    TFormEdit* hex = OpenActive("hex", 0);
    fBar->show();
    fBar->Setup(0);
    gEdit = text;
    fBar->CheckIfHideNeeded();
    EXPECT_TRUE(fBar->isHidden());
    gEdit = hex;
    fBar->show();
    fBar->Setup(0);
    fBar->CheckIfHideNeeded();
    EXPECT_FALSE(fBar->isHidden());
}

TEST_F(FindBarLayout, ShortcutsLiveOnlyWhileShownAndTheFindAllMenuToggles)
{
    OpenActive("x");
    fBar->hide();
    for (QAction* action : {fBar->GetOptionsAction(), fBar->GetFindAllAction(), fBar->GetReplaceAllAction()})
        EXPECT_FALSE(action->isEnabled());
    fBar->show();
    fBar->Setup(0);
    for (QAction* action : {fBar->GetOptionsAction(), fBar->GetFindAllAction(), fBar->GetReplaceAllAction()})
        EXPECT_TRUE(action->isEnabled());

    EXPECT_EQ(fBar->GetFindAllMenu()->actions(), (QList<QAction*>{&fHost.highlightAdd, &fHost.count}));
    fBar->on_ButtonFindAll_popup();
    EXPECT_TRUE(fBar->GetFindAllMenu()->isVisible());
    fBar->on_ButtonFindAll_popup();
    EXPECT_FALSE(fBar->GetFindAllMenu()->isVisible());
}

TEST_F(FindBarLayout, IdleTimeHidesTheBarUnlessItIsInUse)
{
    OpenActive("x");
    fConfig.fAutoHideDelay = 3;
    fConfig.fAutoHideBars = 1;
    fBar->show();
    fBar->Setup(0);
    // The focus inside the bar keeps it.
    fBar->EditFindValue->setFocus();
    if (fBar->HasFocus()) {
        for (int i = 0; i < 5; ++i)
            fBar->On_Timer_timeout();
        EXPECT_FALSE(fBar->isHidden());
    }
    fBar->EditFindValue->clearFocus();
    fHolder.setFocus();
    for (int i = 0; i < 3 && !fBar->isHidden(); ++i)
        fBar->On_Timer_timeout();
    EXPECT_TRUE(fBar->isHidden());
}

TEST_F(FindBarLayout, ThemeColoursTheLineArrowsAndPreviews)
{
    fBar->ApplyTheme();
    EXPECT_EQ(fBar->LineBar->palette().color(QPalette::WindowText), gTheme->GetQColor(RSlot::AppBarLineFore));
    EXPECT_EQ(fBar->EditFindValue->arrowButton()->palette().color(QPalette::Mid),
              gTheme->GetQColor(RSlot::AppBarArrowsFore));
    EXPECT_EQ(fBar->EditFindHexBytes->palette().color(QPalette::Text), gTheme->GetQColor(RSlot::AppBarInfoTextFore));
}

// ---- Settings ----

struct VersionCase
{
    int version;
    int expectedEditWidth; // -1: nothing read
    bool typesRead;
};

const VersionCase kVersionCases[] = {
    {23, -1, false}, {24, 116, false}, {54, 116, false}, {55, 116, true},
    {60, 116, true}, {86, 116, true},  {87, 100, true},  {200, 100, true},
};

TEST_F(FindBarLayout, SettingsAreReadByVersion)
{
    for (const VersionCase& c : kVersionCases) {
        SCOPED_TRACE(c.version);
        QTemporaryFile temp;
        ASSERT_TRUE(temp.open());
        FILE* file = fdopen(dup(temp.handle()), "w+b");
        ASSERT_TRUE(file);
        if (c.version < TFormFindBar::kTypesFrom) {
            for (int i = 0; i < 8; ++i)
                R_WriteInt(0, file);
        } else {
            for (int group = 0; group < 4; ++group) {
                R_WriteInt(9, file);
                R_WriteInt(7, file);
            }
        }
        for (int width : {100, 200, 70, 1})
            R_WriteInt(width, file);
        TFormFindBar::fOptions.WriteOptions(file, c.version);
        fseek(file, 0, SEEK_SET);

        TFormFindBar::fEditWidth = 55;
        TFormFindBar::fFindType[0] = 0;
        EXPECT_EQ(TFormFindBar::ReadOptions(file, c.version), 0);
        EXPECT_EQ(TFormFindBar::fEditWidth, c.expectedEditWidth < 0 ? 55 : c.expectedEditWidth);
        EXPECT_EQ(TFormFindBar::fFindType[0], c.typesRead ? 9 : 0);
        fclose(file);
    }
    TFormFindBar::fEditWidth = 100;
    TFormFindBar::fFindInWidth = 200;
    TFormFindBar::fFileTypesWidth = 70;
    TFormFindBar::fOptionsExpanded = 0;
}

TEST_F(FindBarLayout, DamagedSettingsAreClampedOrReset)
{
    QTemporaryFile temp;
    ASSERT_TRUE(temp.open());
    FILE* file = fdopen(dup(temp.handle()), "w+b");
    ASSERT_TRUE(file);
    for (int group = 0; group < 4; ++group) {
        R_WriteInt(99, file);
        R_WriteInt(16, file);
    }
    for (int width : {5, 100000, 70, 0})
        R_WriteInt(width, file);
    TFormFindBar::fOptions.WriteOptions(file, 100);
    fseek(file, 0, SEEK_SET);
    TFormFindBar::fFindType[1] = 1;
    TFormFindBar::fReplaceType[1] = 1;
    EXPECT_EQ(TFormFindBar::ReadOptions(file, 100), 0);
    EXPECT_EQ(TFormFindBar::fFindType[1], 1);
    EXPECT_EQ(TFormFindBar::fReplaceType[1], 1);
    EXPECT_EQ(TFormFindBar::fEditWidth, 30);
    EXPECT_EQ(TFormFindBar::fFindInWidth, 800);
    fclose(file);
    TFormFindBar::fEditWidth = 100;
    TFormFindBar::fFindInWidth = 200;
}

} // namespace
