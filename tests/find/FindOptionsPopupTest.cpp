// The find options pop-up over the find bar: which controls each mode and type shows, the choices that act at
// once, the write-back on every way of closing with its refused values, the lock button and the placement.

#include "FindBarFixture.h"
#include "FormFindBarOptions.h"
#include "RToolButton.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>

namespace {

class FindOptionsPopup : public FindBarFixture
{
protected:
    void SetUp() override
    {
        FindBarFixture::SetUp();
        fSavedExpanded = TFormFindBar::fOptionsExpanded;
        // Low enough on the screen that the pop-up fits above or below the bar without being moved back.
        fHolder.move(100, 450);
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        TFormFindBar::fOptionsExpanded = fSavedExpanded;
        FindBarFixture::TearDown();
    }

    // The bar in a mode with a find type, then its Options button pressed.
    TFormFindBarOptions* Open(int mode, int type = 0)
    {
        fBar->show();
        fBar->Setup(mode);
        TFormFindBar::fFindType[fBar->GetFindGroup()] = type;
        fBar->on_ButtonOptions_pressed();
        EXPECT_TRUE(FormFindBarOptions && FormFindBarOptions->isVisible());
        return FormFindBarOptions;
    }

    QStringList Warnings() const
    {
        QStringList list;
        for (const auto& call : fMain.calls)
            if (call.what == QLatin1String("warning"))
                list << call.text;
        return list;
    }

    int fSavedExpanded = 0;
};

struct ContentsCase
{
    int mode;
    int type;
    bool findAll, multipleRanges, showReplacements, pad, listFiles, subdirectories, symbolicLinks, floatGroup;
};

const ContentsCase kContents[] = {
    {0, 0, true, true, false, false, false, false, false, false},
    {1, 0, false, false, true, true, false, false, false, false},
    {2, 0, false, false, false, false, true, true, true, false},
    {3, 0, false, false, false, true, true, true, true, false},
    {0, 13, true, true, false, false, false, false, false, true},
    {1, 14, false, false, true, true, false, false, false, true},
    {0, 9, true, true, false, false, false, false, false, false},
};

TEST_F(FindOptionsPopup, EachModeAndTypeShowsItsControls)
{
    OpenActive("some text");
    for (const ContentsCase& c : kContents) {
        SCOPED_TRACE(QStringLiteral("mode %1 type %2").arg(c.mode).arg(c.type).toStdString());
        TFormFindBarOptions* p = Open(c.mode, c.type);
        EXPECT_EQ(p->CheckFindAllOccurances->isVisibleTo(p), c.findAll);
        EXPECT_EQ(p->CheckMultipleRanges->isVisibleTo(p), c.multipleRanges);
        EXPECT_EQ(p->CheckShowAllReplacements->isVisibleTo(p), c.showReplacements);
        EXPECT_EQ(p->CheckPadWithZeros->isVisibleTo(p), c.pad);
        EXPECT_EQ(p->CheckListAllFiles->isVisibleTo(p), c.listFiles);
        EXPECT_EQ(p->CheckSubdirectories->isVisibleTo(p), c.subdirectories);
        EXPECT_EQ(p->CheckSymbolicLinks->isVisibleTo(p), c.symbolicLinks);
        EXPECT_EQ(p->GroupFloat->isVisibleTo(p), c.floatGroup);
        for (QWidget* always : {static_cast<QWidget*>(p->CheckMatchCase), static_cast<QWidget*>(p->CheckWholeWord),
                                static_cast<QWidget*>(p->GroupDirection), static_cast<QWidget*>(p->GroupRange),
                                static_cast<QWidget*>(p->GroupAdvancedOptions)})
            EXPECT_TRUE(always->isVisibleTo(p)) << always->objectName().toStdString();
        EXPECT_TRUE(p->CheckRegularExpressions->isEnabled());
        EXPECT_TRUE(p->GroupRange->isEnabled());
        p->HideWindow();
    }
}

TEST_F(FindOptionsPopup, ATemplateTypeDisablesWhatOnlyBytesUseButCheckedBoxesKeepTheirFields)
{
    OpenActive("some text");
    struct Case
    {
        int customColor, limit;
    };
    for (const Case c : {Case{0, 0}, Case{1, 1}}) {
        SCOPED_TRACE(c.customColor);
        TFormFindBar::fOptions.fCustomColor = c.customColor;
        TFormFindBar::fOptions.fLimitOccurrences = c.limit;
        TFormFindBarOptions* p = Open(0, 16);
        for (QWidget* off :
             {static_cast<QWidget*>(p->CheckRegularExpressions), static_cast<QWidget*>(p->CheckWildcardSearch),
              static_cast<QWidget*>(p->CheckFindAllOccurances), static_cast<QWidget*>(p->CheckMultipleRanges),
              static_cast<QWidget*>(p->GroupRange), static_cast<QWidget*>(p->CheckCustomColor),
              static_cast<QWidget*>(p->CheckLimitOccurrences), static_cast<QWidget*>(p->EditWildcardLength)})
            EXPECT_FALSE(off->isEnabled()) << off->objectName().toStdString();
        EXPECT_TRUE(p->CheckMatchCase->isEnabled());
        EXPECT_EQ(p->ColorCustomFore->isEnabled(), c.customColor != 0);
        EXPECT_EQ(p->ColorCustomBack->isEnabled(), c.customColor != 0);
        EXPECT_EQ(p->EditLimitOccurrences->isEnabled(), c.limit != 0);
        p->HideWindow();
    }
}

TEST_F(FindOptionsPopup, HiddenBoxesKeepTheirFieldsAndTheFocusOrderIsFixed)
{
    OpenActive("some text");
    TFormFindBar::fOptions.fPadWithZeros = 1;
    TFormFindBar::fOptions.fShowAllReplacements = 0;
    TFormFindBar::fOptions.fListAllFiles = 1;
    TFormFindBarOptions* p = Open(0);
    p->CheckPadWithZeros->setChecked(false);
    p->CheckShowAllReplacements->setChecked(true);
    p->CheckListAllFiles->setChecked(false);
    p->HideWindow();
    EXPECT_EQ(TFormFindBar::fOptions.fPadWithZeros, 1);
    EXPECT_EQ(TFormFindBar::fOptions.fShowAllReplacements, 0);
    EXPECT_EQ(TFormFindBar::fOptions.fListAllFiles, 1);

    const QStringList wanted = {"ButtonClose",
                                "CheckFindAllOccurances",
                                "CheckShowAllReplacements",
                                "CheckPadWithZeros",
                                "CheckMatchCase",
                                "CheckWholeWord",
                                "CheckRegularExpressions",
                                "CheckWildcardSearch",
                                "CheckMultipleRanges",
                                "CheckListAllFiles",
                                "CheckSubdirectories",
                                "RadioUp",
                                "RadioDown",
                                "ButtonLockRange",
                                "EditTolerance",
                                "CheckIncremental",
                                "CheckAllowWrapping",
                                "CheckAllowTypeSpecifiers",
                                "CheckHideAfterSearch",
                                "CheckQuickFindNext",
                                "CheckSymbolicLinks",
                                "CheckCustomColor",
                                "ColorCustomFore",
                                "ColorCustomBack",
                                "CheckLimitOccurrences",
                                "EditLimitOccurrences",
                                "EditWildcardLength"};
    QStringList order;
    QWidget* w = p->ButtonClose;
    do {
        if (wanted.contains(w->objectName()))
            order << w->objectName();
        w = w->nextInFocusChain();
    } while (w && w != p->ButtonClose);
    EXPECT_EQ(order, wanted);
}

TEST_F(FindOptionsPopup, LettersAndPreviewsFollowAtOnce)
{
    OpenActive("some text");
    TFormFindBar::fOptions = RFindOptions(1);
    TFormFindBarOptions* p = Open(0);
    p->CheckMatchCase->click();
    EXPECT_EQ(fBar->ButtonOptions->text(), QStringLiteral("Optio&ns (C)"));
    EXPECT_EQ(TFormFindBar::fOptions.fMatchCase, 1);

    // The two methods exclude each other; unchecking the other box runs none of its handler.
    p->CheckWildcardSearch->click();
    EXPECT_EQ(TFormFindBar::fOptions.fMethod, RFindOptions::kMethodWildcards);
    p->CheckRegularExpressions->click();
    EXPECT_FALSE(p->CheckWildcardSearch->isChecked());
    EXPECT_EQ(TFormFindBar::fOptions.fMethod, RFindOptions::kMethodRegex);
    EXPECT_EQ(fBar->ButtonOptions->text(), QStringLiteral("Optio&ns (CR)"));
    p->CheckWildcardSearch->click();
    EXPECT_FALSE(p->CheckRegularExpressions->isChecked());
    EXPECT_EQ(TFormFindBar::fOptions.fMethod, RFindOptions::kMethodWildcards);
    EXPECT_EQ(fBar->ButtonOptions->text(), QStringLiteral("Optio&ns (C)"));
    p->CheckWildcardSearch->click();
    p->HideWindow();

    // Type specifiers change what the find value's preview reads.
    TFormFindBar::fOptions.fTypeSpecifiers = 0;
    Type(QStringLiteral("100,i32"));
    const QString plain = fBar->EditFindHexBytes->text();
    p = Open(0);
    p->CheckAllowTypeSpecifiers->click();
    EXPECT_EQ(fBar->EditFindHexBytes->text(), QStringLiteral("64 00 00 00"));
    EXPECT_NE(plain, fBar->EditFindHexBytes->text());
    p->HideWindow();

    // Zero padding of the replacement's preview.
    TFormFindBar::fOptions.fPadWithZeros = 0;
    fBar->Setup(1);
    Type(QStringLiteral("x"), fBar->EditReplaceValue);
    Type(QStringLiteral("abcd"));
    fBar->RefreshHexBytes();
    EXPECT_EQ(fBar->EditReplaceHexBytes->text(), QStringLiteral("78"));
    p = Open(1);
    p->CheckPadWithZeros->click();
    EXPECT_EQ(fBar->EditReplaceHexBytes->text(), QStringLiteral("78 00 00 00"));

    // A colour picked is stored at once as the pair.
    p->CheckCustomColor->click();
    p->ColorCustomFore->SetColor(0x0000ff, 1);
    p->ColorCustomBack->SetColor(0x00ff00, 1);
    EXPECT_EQ(TFormFindBar::fOptions.fColor, RTextColor(0x0000ff, 0x00ff00));
    p->HideWindow();
}

enum class Closing
{
    Escape,
    Return,
    CloseButton,
    Hidden,
    OptionsButtonAgain
};

TEST_F(FindOptionsPopup, EveryWayOfClosingWritesTheControlsBack)
{
    OpenActive("some text");
    for (Closing way :
         {Closing::Escape, Closing::Return, Closing::CloseButton, Closing::Hidden, Closing::OptionsButtonAgain}) {
        SCOPED_TRACE(int(way));
        TFormFindBar::fOptions = RFindOptions(1);
        TFormFindBarOptions* p = Open(0);
        EXPECT_TRUE(fBar->ButtonOptions->pressed);
        p->CheckWholeWord->setChecked(true);
        p->RadioUp->setChecked(true);
        p->CheckAllowWrapping->setChecked(false);
        p->CheckMultipleRanges->setChecked(true);
        p->EditWildcardLength->setText(QStringLiteral("7"));
        p->EditLimitOccurrences->setText(QStringLiteral("250"));
        switch (way) {
        case Closing::Escape:
            QTest::keyClick(p, Qt::Key_Escape);
            break;
        case Closing::Return:
            QTest::keyClick(p, Qt::Key_Return);
            break;
        case Closing::CloseButton:
            p->ButtonClose->click();
            break;
        case Closing::Hidden:
            p->hide();
            break;
        case Closing::OptionsButtonAgain: {
            const QPoint global = fBar->ButtonOptions->mapToGlobal(QPoint(3, 3));
            QMouseEvent press(QEvent::MouseButtonPress, p->mapFromGlobal(global), global, Qt::LeftButton,
                              Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(p, &press);
            QCoreApplication::processEvents();
            break;
        }
        }
        EXPECT_FALSE(p->isVisible());
        EXPECT_FALSE(fBar->ButtonOptions->pressed);
        const RFindOptions& o = TFormFindBar::fOptions;
        EXPECT_EQ(o.fWholeWord, 1);
        EXPECT_EQ(o.fDirection, 0);
        EXPECT_EQ(o.fWrap, 0);
        EXPECT_EQ(o.fMultipleRanges, 1);
        EXPECT_EQ(o.fMaxWildcardLength, QStringLiteral("7"));
        EXPECT_EQ(o.fMaxOccurrences, 250);
        EXPECT_TRUE(Warnings().isEmpty()) << Warnings().join('|').toStdString();
    }
}

struct RefusedCase
{
    int type;
    const char* tolerance;
    const char* wildcard;
    const char* limit;
    QStringList warnings;
    const char* keptWildcard;
    Rint64 keptLimit;
};

TEST_F(FindOptionsPopup, BadNumbersAreRefusedOneByOneAndTheRestIsTaken)
{
    OpenActive("some text");
    const RefusedCase cases[] = {
        {13, "", "5", "9", {"Invalid tolerance value ''."}, "5", 9},
        {13, "abc", "5", "9", {"Invalid tolerance value 'abc'."}, "5", 9},
        {14, "-1", "5", "9", {"Invalid tolerance value '-1'."}, "5", 9},
        {13, "0.5", "5", "9", {}, "5", 9},
        {0, "abc", "5", "9", {}, "5", 9},
        {0, ".01", "0", "9", {"Invalid maximum wildcard length '0'."}, "24", 9},
        {0, ".01", "-3", "9", {"Invalid maximum wildcard length '-3'."}, "24", 9},
        {0, ".01", "x", "9", {"Invalid maximum wildcard length 'x'."}, "24", 9},
        {0, ".01", "5", "0", {"Invalid limit find occurrences value '0'."}, "5", 10000000},
        {0, ".01", "5", "3000000000", {"Invalid limit find occurrences value '3000000000'."}, "5", 10000000},
        {13,
         "",
         "0",
         "0",
         {"Invalid tolerance value ''.", "Invalid maximum wildcard length '0'.",
          "Invalid limit find occurrences value '0'."},
         "24",
         10000000},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.tolerance, c.wildcard, c.limit).toStdString());
        TFormFindBar::fOptions = RFindOptions(1);
        fMain.calls.clear();
        TFormFindBarOptions* p = Open(0, c.type);
        p->EditTolerance->setText(QString::fromLatin1(c.tolerance));
        p->EditWildcardLength->setText(QString::fromLatin1(c.wildcard));
        p->EditLimitOccurrences->setText(QString::fromLatin1(c.limit));
        p->CheckMatchCase->setChecked(true);
        p->HideWindow();
        EXPECT_EQ(Warnings(), c.warnings);
        const RFindOptions& o = TFormFindBar::fOptions;
        EXPECT_EQ(o.fTolerance, QString::fromLatin1(c.tolerance));
        EXPECT_EQ(o.fMaxWildcardLength, QString::fromLatin1(c.keptWildcard));
        EXPECT_EQ(o.fMaxOccurrences, c.keptLimit);
        EXPECT_EQ(o.fMatchCase, 1);
    }
}

TEST_F(FindOptionsPopup, TheLockButtonLocksTheSearchToTheSelection)
{
    struct Case
    {
        int mode;
        bool document;
        Rint64 selection;
        bool enabled;
    };
    const Case cases[] = {{2, true, 4, false}, {3, true, 4, false}, {0, false, 0, false},
                          {0, true, 0, false}, {1, true, 4, true},  {0, true, 4, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("mode %1 sel %2").arg(c.mode).arg(c.selection).toStdString());
        gEdit = nullptr;
        if (c.document) {
            TFormEdit* edit = OpenActive("abc abc abc abc abc");
            edit->SetSelection(4, c.selection, 0, -1, REditZyq::kNoX, REditZyq::kNoX);
        }
        TFormFindBarOptions* p = Open(c.mode);
        EXPECT_EQ(p->ButtonLockRange->text(), QStringLiteral("Lock to\nSelection"));
        EXPECT_FALSE(p->ButtonLockRange->icon().pixmap(16).isNull()) << "the padlock image is in the resources";
        EXPECT_EQ(p->ButtonLockRange->isEnabled(), c.enabled);
        p->HideWindow();
    }

    TFormEdit* edit = OpenActive("abc abc abc abc abc");
    edit->SetSelection(4, 7, 0, -1, REditZyq::kNoX, REditZyq::kNoX);
    TFormFindBarOptions* p = Open(0);
    const QImage locked = p->ButtonLockRange->icon().pixmap(16).toImage();
    p->ButtonLockRange->click();
    EXPECT_EQ(edit->GetLockedFindRange(), 1);
    EXPECT_EQ(edit->GetLockedFindStart(), 4);
    EXPECT_EQ(edit->GetLockedFindSize(), 7);
    EXPECT_EQ(p->ButtonLockRange->text(), QStringLiteral("Unlock\nSelection"));
    const QImage unlocked = p->ButtonLockRange->icon().pixmap(16).toImage();
    EXPECT_FALSE(unlocked.isNull());
    EXPECT_NE(unlocked, locked) << "the open padlock";
    EXPECT_TRUE(fBar->ButtonUnlockRange->isVisibleTo(fBar));
    p->HideWindow();

    // A search now finds only what lies inside the range.
    Type(QStringLiteral("abc"));
    fBar->On_ButtonFindAll_clicked();
    ASSERT_TRUE(Finish(edit));
    RFindRecord* record = edit->GetFindRanges()->GetRecord(0);
    ASSERT_TRUE(record);
    ASSERT_EQ(record->fHits.GetCount(), 2);
    EXPECT_EQ(record->fHits.Get(0)->start, 4);
    EXPECT_EQ(record->fHits.Get(1)->start, 8);

    p = Open(0);
    p->ButtonLockRange->click();
    EXPECT_EQ(edit->GetLockedFindRange(), 0);
    EXPECT_FALSE(fBar->ButtonUnlockRange->isVisibleTo(fBar));
    p->HideWindow();
}

TEST_F(FindOptionsPopup, ItHangsUnderOrSitsOnTheOptionsButtonAndKeepsAdvancedOpen)
{
    OpenActive("some text");
    for (int above : {1, 0}) {
        SCOPED_TRACE(above);
        fConfig.fBarsAbove = above;
        TFormFindBar::fOptionsExpanded = 1;
        TFormFindBarOptions* p = Open(0);
        ASSERT_TRUE(QTest::qWaitFor([p] { return !p->IsRelayoutPending(); })); // the pop-up's own second layout
        const QRect button(fBar->ButtonOptions->mapToGlobal(QPoint(0, 0)), fBar->ButtonOptions->size());
        EXPECT_EQ(p->x(), button.left());
        if (above)
            EXPECT_EQ(p->y(), button.bottom() + 1);
        else
            EXPECT_EQ(p->geometry().bottom() + 1, button.top());
        EXPECT_TRUE(p->GroupAdvancedOptions->expanded);
        const int openHeight = p->height();

        p->GroupAdvancedOptions->SetExpanded(0);
        ASSERT_TRUE(QTest::qWaitFor([p] { return !p->GroupAdvancedOptions->relayoutTimer.isActive(); }));
        EXPECT_LT(p->height(), openHeight);
        if (above)
            EXPECT_EQ(p->y(), button.bottom() + 1);
        else
            EXPECT_EQ(p->geometry().bottom() + 1, button.top());
        p->HideWindow();
        EXPECT_EQ(TFormFindBar::fOptionsExpanded, 0);
        p = Open(0);
        EXPECT_FALSE(p->GroupAdvancedOptions->expanded);
        p->HideWindow();
    }
}

} // namespace
