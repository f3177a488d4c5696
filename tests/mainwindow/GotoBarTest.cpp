#include "FormFloatingList.h"
#include "FormGotoBar.h"
#include "FormGotoBarOptions.h"
#include "RLinefeeds.h"
#include "RSettingsStream.h"
#include "RToolButton.h"
#include "StatusWindowFixture.h"

#include <QAction>
#include <QTest>
#include <atomic>
#include <cstdio>
#include <memory>
#include <thread>

namespace {

class GotoBar : public StatusWindowFixture
{
protected:
    void SetUp() override
    {
        StatusWindowFixture::SetUp();
        std::copy(std::begin(TFormGotoBar::fGotoType), std::end(TFormGotoBar::fGotoType), fTypes);
        std::copy(std::begin(TFormGotoBar::fFormat), std::end(TFormGotoBar::fFormat), fFormats);
        fHide = TFormGotoBar::fHideAfterGoto;
        fFocus = TFormGotoBar::fFocusAfterGoto;
        gConfig->fGotoHistory.Clear();
        fWindow->window()->show();
    }
    void TearDown() override
    {
        std::copy(std::begin(fTypes), std::end(fTypes), TFormGotoBar::fGotoType);
        std::copy(std::begin(fFormats), std::end(fFormats), TFormGotoBar::fFormat);
        TFormGotoBar::fHideAfterGoto = fHide;
        TFormGotoBar::fFocusAfterGoto = fFocus;
        gConfig->fBarsAbove = 0;
        StatusWindowFixture::TearDown();
    }

    TFormGotoBar* ShowBar()
    {
        fWindow->ActionSearchGoto->trigger();
        return FormGotoBar;
    }
    QString Canonical(const QString& field)
    {
        FormGotoBar->EditGoto->setText(field);
        return FormGotoBar->GetGotoAddress();
    }

    int fTypes[2] = {};
    int fFormats[2] = {};
    int fHide = 1;
    int fFocus = 1;
};

TEST_F(GotoBar, CanonicalFormFollowsTheDocumentsTypeAndFormat)
{
    ASSERT_TRUE(OpenHex());
    ASSERT_TRUE(ShowBar());
    EXPECT_EQ(FormGotoBar->GetDocKind(), TFormGotoBar::kHexKind);
    EXPECT_EQ(FormGotoBar->ButtonType->text(), QStringLiteral("Byte:"));
    EXPECT_EQ(FormGotoBar->ButtonFormat->text(), QStringLiteral("Hex"));
    const std::pair<const char*, const char*> hexCases[] = {
        {"1F0", "1F0h,b"},  {"+20", "+20h,b"}, {"0x20", "0x20,b"}, {"10", "10h,b"},
        {"0X10", "0X10,b"}, {"10h", "10h,b"},  {"5,l", "5h,l"},    {"3|4,l", "3h|4,l"},
    };
    for (const auto& [field, canonical] : hexCases)
        EXPECT_EQ(Canonical(QString::fromLatin1(field)), QString::fromLatin1(canonical)) << field;

    ASSERT_TRUE(Open(QStringLiteral("a.txt"), QByteArray("one\ntwo\n"), QStringLiteral("&Text")));
    ASSERT_TRUE(ShowBar());
    EXPECT_EQ(FormGotoBar->GetDocKind(), TFormGotoBar::kTextKind);
    EXPECT_EQ(FormGotoBar->ButtonType->text(), QStringLiteral("Line:"));
    EXPECT_EQ(FormGotoBar->ButtonFormat->text(), QStringLiteral("Decimal"));
    const std::pair<const char*, const char*> textCases[] = {
        {"120|5", "120|5,l"}, {"<1", "<1,l"}, {"10h", "10h,l"}, {"7,b", "7,b"}};
    for (const auto& [field, canonical] : textCases)
        EXPECT_EQ(Canonical(QString::fromLatin1(field)), QString::fromLatin1(canonical)) << field;
}

TEST_F(GotoBar, TheRowIsLaidOutInOrderWithHelpAtTheRightEnd)
{
    ASSERT_TRUE(OpenHex());
    TFormGotoBar* bar = ShowBar();
    ASSERT_TRUE(bar);
    bar->resize(900, bar->height());
    bar->Layout();
    const int h = bar->fontMetrics().height();
    EXPECT_EQ(bar->height(), h + 12);
    QWidget* order[] = {bar->ButtonClose,      bar->LabelGoto,    bar->ButtonType,   bar->EditGoto,
                        bar->ButtonGotoAction, bar->ButtonFormat, bar->ButtonOptions};
    for (size_t i = 1; i < std::size(order); ++i)
        EXPECT_EQ(order[i]->x(), order[i - 1]->geometry().right() + 2) << i;
    EXPECT_EQ(bar->LabelGoto->width(), bar->LabelGoto->fontMetrics().horizontalAdvance(QStringLiteral("Goto")) + 12);
    EXPECT_EQ(bar->ButtonType->width(), bar->ButtonType->fontMetrics().horizontalAdvance(QStringLiteral("Byte:")) + 32);
    EXPECT_EQ(bar->ButtonClose->width(), 21);
    EXPECT_EQ(bar->ButtonHelp->geometry().right(), bar->width() - 1);
    EXPECT_GE(bar->EditGoto->width(), 120);
}

TEST_F(GotoBar, TypeAndFormatListsSetTheKindsChoice)
{
    ASSERT_TRUE(OpenHex());
    TFormGotoBar* bar = ShowBar();
    ASSERT_TRUE(bar);
    bar->on_ButtonType_pressed();
    ASSERT_TRUE(FormFloatingList && FormFloatingList->isVisible());
    QStringList texts;
    for (int i = 0; i < FormFloatingList->ListInspector->count(); ++i)
        texts << FormFloatingList->ListInspector->item(i)->text();
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Byte (b)"), QStringLiteral("Line (l)"), QStringLiteral("Sector (s)"),
                                  QStringLiteral("Short (w)")}));
    EXPECT_EQ(FormFloatingList->ListInspector->currentRow(), 0);
    EXPECT_EQ(bar->ButtonType->pressed, 1);
    FormFloatingList->SelectItem(FormFloatingList->ListInspector->item(2));
    FormFloatingList->HideWindow();
    EXPECT_EQ(TFormGotoBar::fGotoType[TFormGotoBar::kHexKind], TFormGotoBar::kSector);
    EXPECT_EQ(bar->ButtonType->text(), QStringLiteral("Sector:"));
    EXPECT_EQ(bar->ButtonType->pressed, 0);

    bar->EditGoto->setText(QStringLiteral("12"));
    bar->on_ButtonFormat_pressed();
    FormFloatingList->SelectItem(FormFloatingList->ListInspector->item(0));
    EXPECT_EQ(TFormGotoBar::fFormat[TFormGotoBar::kHexKind], TFormGotoBar::kDecimal);
    EXPECT_EQ(bar->ButtonFormat->text(), QStringLiteral("Decimal"));
    EXPECT_EQ(bar->EditGoto->text(), QStringLiteral("12"));
}

TEST_F(GotoBar, HistoryOffersEntriesOfTheCurrentTypeInTheCurrentFormat)
{
    ASSERT_TRUE(OpenHex());
    TFormGotoBar* bar = ShowBar();
    ASSERT_TRUE(bar);
    // Most recent last in this list.
    for (const char* entry : {"32,b", "5,l", "abc,b", "+0x40,b", "<16,b", "100"})
        gConfig->fGotoHistory.Add(QString::fromLatin1(entry));
    EXPECT_EQ(bar->GetHistoryList(),
              (QStringList{QStringLiteral("<10"), QStringLiteral("+40"), QStringLiteral("abc"), QStringLiteral("20")}));

    // Up and Down from -1 both bring the newest; Down walks to older entries, Up back.
    bar->SelectHistory(-1);
    EXPECT_EQ(bar->EditGoto->text(), QStringLiteral("<10"));
    bar->SelectHistory(1);
    bar->SelectHistory(1);
    EXPECT_EQ(bar->EditGoto->text(), QStringLiteral("abc"));
    bar->SelectHistory(-1);
    EXPECT_EQ(bar->EditGoto->text(), QStringLiteral("+40"));
    QTest::keyClick(bar->EditGoto, Qt::Key_Down);
    EXPECT_EQ(bar->EditGoto->text(), QStringLiteral("abc"));

    // A type change resets that kind's position: the next step shows the newest entry of the new type.
    bar->On_ListType_selected(QStringLiteral("Line (l)"), 1);
    EXPECT_EQ(bar->GetHistoryIndex(TFormGotoBar::kHexKind), -1);
    bar->SelectHistory(1);
    EXPECT_EQ(bar->EditGoto->text(), QStringLiteral("5"));
}

TEST_F(GotoBar, DirectionPopupRewritesTheMarkAndSetsTheAfterGotoChoices)
{
    ASSERT_TRUE(OpenHex());
    TFormGotoBar* bar = ShowBar();
    ASSERT_TRUE(bar);
    const struct
    {
        const char* field;
        QRadioButton* TFormGotoBarOptions::*radio;
        const char* result;
    } cases[] = {
        {"-10", &TFormGotoBarOptions::RadioFromCurrent, "-10"}, {"-10", &TFormGotoBarOptions::RadioFromEnd, "<10"},
        {"-10", &TFormGotoBarOptions::RadioFromStart, "10"},    {"<10", &TFormGotoBarOptions::RadioFromCurrent, "+10"},
        {"10", &TFormGotoBarOptions::RadioFromEnd, "<10"},      {"", &TFormGotoBarOptions::RadioFromCurrent, "+"},
    };
    for (const auto& c : cases) {
        bar->EditGoto->setText(QString::fromLatin1(c.field));
        bar->on_ButtonOptions_pressed();
        ASSERT_TRUE(FormGotoBarOptions && FormGotoBarOptions->isVisible());
        EXPECT_EQ(bar->ButtonOptions->pressed, 1);
        (FormGotoBarOptions->*c.radio)->click();
        EXPECT_EQ(bar->EditGoto->text(), QString::fromLatin1(c.result)) << c.field;
        EXPECT_FALSE(FormGotoBarOptions->isVisible());
        EXPECT_EQ(bar->ButtonOptions->pressed, 0);
    }

    // An empty field opens with From Beginning; the check boxes act at once and leave the pop-up open.
    bar->EditGoto->clear();
    bar->on_ButtonOptions_pressed();
    EXPECT_TRUE(FormGotoBarOptions->RadioFromStart->isChecked());
    TFormGotoBar::fHideAfterGoto = 1;
    FormGotoBarOptions->CheckHideAfterGoto->click();
    EXPECT_EQ(TFormGotoBar::fHideAfterGoto, 0);
    EXPECT_TRUE(FormGotoBarOptions->isVisible());
    FormGotoBarOptions->hide();

    bar->EditGoto->setText(QStringLiteral("20"));
    QTest::keyClick(bar->EditGoto, Qt::Key_Return);
    EXPECT_EQ(gEdit->GetCursorPos(), 0x20);
    EXPECT_TRUE(bar->isVisible());
}

TEST_F(GotoBar, ConfirmingMovesAndHidesOrKeepsTheBarWithItsText)
{
    TFormEdit* edit = OpenHex();
    ASSERT_TRUE(edit);
    TFormGotoBar* bar = ShowBar();
    ASSERT_TRUE(bar);
    TFormGotoBar::fHideAfterGoto = 1;
    bar->EditGoto->setText(QStringLiteral("12G"));
    QTest::keyClick(bar->EditGoto, Qt::Key_Return);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->EditGoto->text(), QStringLiteral("12G"));
    EXPECT_EQ(Status(), QStringLiteral("Invalid address '12Gh'"));
    EXPECT_EQ(edit->GetCursorPos(), 0);

    bar->EditGoto->setText(QStringLiteral("F0"));
    bar->on_ButtonGotoAction_clicked(false);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(edit->GetCursorPos(), 0xF0);

    // An empty field does nothing.
    ShowBar();
    bar->EditGoto->clear();
    QTest::keyClick(bar->EditGoto, Qt::Key_Return);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(edit->GetCursorPos(), 0xF0);
}

// A line number is checked against the whole count of a big file, not against the lines counted so far.
TEST_F(GotoBar, ALineNumberWaitsForTheCountOfABigFilesLines)
{
    constexpr int kLines = 1 << 20;
    QByteArray bytes;
    bytes.reserve(kLines * 5);
    for (int i = 0; i < kLines; ++i)
        bytes += "line\n";
    TFormEdit* edit = Open(QStringLiteral("big.txt"), bytes, QStringLiteral("&Text"));
    ASSERT_TRUE(edit);
    // The count started again and held after its first piece: the lines past it are one last line until it goes on.
    auto* held = new RLinefeeds(edit->GetFile(), edit->GetCharSetID(), 0, 0);
    held->HoldScanAt(0);
    held->ScanInBackground([] {}, 0);
    edit->SetLinefeeds(held);
    ASSERT_LT(edit->GetNumLines(), kLines);

    std::atomic<bool> returned{false};
    std::thread release([&] {
        while (!held->IsWaitedFor() && !returned.load())
            std::this_thread::yield();
        held->HoldScanAt(-1);
    });
    TFormGotoBar* bar = ShowBar();
    ASSERT_TRUE(bar);
    const int result = bar->GotoAddress(QString::number(kLines - 8), TFormGotoBar::kLine, true);
    returned = true;
    release.join();
    held->WaitForScan();
    EXPECT_EQ(result, 0) << Status().toStdString();
    EXPECT_EQ(edit->GetCursorLine(), kLines - 9);
}

TEST_F(GotoBar, EscapeHidesAndAltNLivesOnlyWhileTheBarShows)
{
    ASSERT_TRUE(OpenHex());
    TFormGotoBar* bar = ShowBar();
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->GetOptionsAction()->isEnabled());
    EXPECT_EQ(bar->GetOptionsAction()->shortcut(), QKeySequence(Qt::ALT | Qt::Key_N));
    QTest::keyClick(bar->EditGoto, Qt::Key_Escape);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_FALSE(bar->GetOptionsAction()->isEnabled());
}

TEST_F(GotoBar, IdleTimeHidesTheBarUnlessItIsInUse)
{
    ASSERT_TRUE(OpenHex());
    TFormGotoBar* bar = ShowBar();
    ASSERT_TRUE(bar);
    gConfig->fAutoHideBars = 1;
    gConfig->fAutoHideDelay = 30;

    gEdit->FocusEditor();
    ASSERT_FALSE(bar->isAncestorOf(QApplication::focusWidget()));
    for (int i = 0; i < 29; ++i)
        bar->On_Timer_timeout();
    EXPECT_TRUE(bar->isVisible());
    bar->On_Timer_timeout();
    EXPECT_FALSE(bar->isVisible());

    // An open list keeps the bar however long it stays open.
    ShowBar();
    gEdit->FocusEditor();
    bar->on_ButtonType_pressed();
    for (int i = 0; i < 40; ++i)
        bar->On_Timer_timeout();
    EXPECT_TRUE(bar->isVisible());
    FormFloatingList->HideWindow();
}

TEST_F(GotoBar, WithTheBarsAboveListsAndPopupOpenDownward)
{
    ASSERT_TRUE(OpenHex());
    gConfig->fBarsAbove = 1;
    TFormGotoBar* bar = ShowBar();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->GetPopupUp(), 0);
    for (RToolButton* button : {bar->ButtonType, bar->ButtonFormat, bar->ButtonOptions, bar->EditGoto->arrowButton()})
        EXPECT_EQ(button->arrowType(), Qt::DownArrow);
    bar->on_ButtonType_pressed();
    ASSERT_TRUE(FormFloatingList);
    EXPECT_EQ(FormFloatingList->GetMode(), TFormFloatingList::kBelow);
    FormFloatingList->HideWindow();
    // The layout settles the bar's place first.
    QApplication::processEvents();
    bar->on_ButtonOptions_pressed();
    const QRect button(bar->ButtonOptions->mapToGlobal(QPoint(0, 0)), bar->ButtonOptions->size());
    // Just below the button (the pop-up's own frame may shift it by a pixel or two).
    EXPECT_GT(FormGotoBarOptions->geometry().top(), button.bottom() - 2);
    EXPECT_LT(FormGotoBarOptions->geometry().top(), button.bottom() + 4);
    FormGotoBarOptions->hide();

    gConfig->fBarsAbove = 0;
    ShowBar();
    EXPECT_EQ(bar->GetPopupUp(), 1);
    EXPECT_EQ(bar->ButtonType->arrowType(), Qt::UpArrow);
}

TEST(GotoBarOptions, TheSettingsRecordRoundTripsAndRefusesDamage)
{
    struct Saved
    {
        int types[2], formats[2], hide, focus;
    } saved{{TFormGotoBar::fGotoType[0], TFormGotoBar::fGotoType[1]},
            {TFormGotoBar::fFormat[0], TFormGotoBar::fFormat[1]},
            TFormGotoBar::fHideAfterGoto,
            TFormGotoBar::fFocusAfterGoto};
    auto reset = [] {
        TFormGotoBar::fGotoType[0] = TFormGotoBar::kLine;
        TFormGotoBar::fGotoType[1] = TFormGotoBar::kByte;
        TFormGotoBar::fFormat[0] = TFormGotoBar::kDecimal;
        TFormGotoBar::fFormat[1] = TFormGotoBar::kHex;
        TFormGotoBar::fHideAfterGoto = 1;
        TFormGotoBar::fFocusAfterGoto = 1;
    };
    auto read = [](std::initializer_list<int> values, int version) {
        std::unique_ptr<FILE, int (*)(FILE*)> f(std::tmpfile(), &std::fclose);
        for (int value : values)
            R_WriteInt(value, f.get());
        std::rewind(f.get());
        return TFormGotoBar::ReadOptions(f.get(), version);
    };

    // Written and read back.
    reset();
    TFormGotoBar::fGotoType[0] = TFormGotoBar::kSector;
    TFormGotoBar::fFormat[1] = TFormGotoBar::kDecimal;
    TFormGotoBar::fHideAfterGoto = 0;
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::tmpfile(), &std::fclose);
    ASSERT_EQ(TFormGotoBar::WriteOptions(f.get(), 17013), 0);
    EXPECT_EQ(std::ftell(f.get()), 6 * 4);
    std::rewind(f.get());
    reset();
    ASSERT_EQ(TFormGotoBar::ReadOptions(f.get(), 17013), 0);
    EXPECT_EQ(TFormGotoBar::fGotoType[0], TFormGotoBar::kSector);
    EXPECT_EQ(TFormGotoBar::fFormat[1], TFormGotoBar::kDecimal);
    EXPECT_EQ(TFormGotoBar::fHideAfterGoto, 0);

    // Too old: nothing read. Before 16025 the after-goto flags keep their defaults.
    reset();
    EXPECT_EQ(read({2, 3, 1, 2, 0, 0}, 21), 0);
    EXPECT_EQ(TFormGotoBar::fGotoType[0], TFormGotoBar::kLine);
    reset();
    EXPECT_EQ(read({2, 3, 1, 2, 0, 0}, 16024), 0);
    EXPECT_EQ(TFormGotoBar::fFormat[0], TFormGotoBar::kHex);
    EXPECT_EQ(TFormGotoBar::fGotoType[1], TFormGotoBar::kSector);
    EXPECT_EQ(TFormGotoBar::fHideAfterGoto, 1);

    // Types and formats out of range keep the defaults.
    reset();
    EXPECT_EQ(read({0, 9, 7, -1, 0, 1}, 17013), 0);
    EXPECT_EQ(TFormGotoBar::fFormat[0], TFormGotoBar::kDecimal);
    EXPECT_EQ(TFormGotoBar::fGotoType[0], TFormGotoBar::kLine);
    EXPECT_EQ(TFormGotoBar::fFormat[1], TFormGotoBar::kHex);
    EXPECT_EQ(TFormGotoBar::fGotoType[1], TFormGotoBar::kByte);
    EXPECT_EQ(TFormGotoBar::fHideAfterGoto, 0);

    // A record cut short is an error.
    EXPECT_EQ(read({1, 1}, 17013), -1);

    std::copy(std::begin(saved.types), std::end(saved.types), TFormGotoBar::fGotoType);
    std::copy(std::begin(saved.formats), std::end(saved.formats), TFormGotoBar::fFormat);
    TFormGotoBar::fHideAfterGoto = saved.hide;
    TFormGotoBar::fFocusAfterGoto = saved.focus;
}

} // namespace
