#include "FormFloatingList.h"
#include "RToolButton.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Records what the list hands back.
class Receiver : public QObject
{
public:
    void OnSelected(const QString& text, int index) { got << QStringLiteral("%1@%2").arg(text).arg(index); }
    QStringList got;
};

class FloatingList : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fOwner = std::make_unique<QWidget>();
        fOwner->setGeometry(100, 100, 800, 600);
        fOwner->show();
        fList = TFormFloatingList::GetWindow(fOwner.get());
    }
    void TearDown() override
    {
        delete FormFloatingList;
        fOwner.reset();
    }

    static QStringList Items(int count, const QString& stem = QStringLiteral("item"))
    {
        QStringList items;
        for (int i = 0; i < count; ++i)
            items << QStringLiteral("%1 %2").arg(stem).arg(i);
        return items;
    }

    void Show(const QRect& anchor, int mode, const QStringList& items, const QString& current = {},
              RToolButton* button = nullptr, const QStringList& flags = {})
    {
        fList->Display(anchor, mode, button, current, items, &fReceiver, &Receiver::OnSelected, flags);
    }

    std::unique_ptr<QWidget> fOwner;
    TFormFloatingList* fList = nullptr;
    Receiver fReceiver;
};

TEST_F(FloatingList, ThirtyItemsShowEighteenRowsAndRoomForTheScrollBar)
{
    const QRect anchor(200, 300, 50, 20);
    Show(anchor, TFormFloatingList::kBelow, Items(30));
    ASSERT_TRUE(fList->isVisible());
    EXPECT_EQ(fList->GetVisibleRows(), 18);
    const int row = fList->ListInspector->sizeHintForRow(0);
    EXPECT_EQ(fList->height(), row * 18 + 8);
    EXPECT_TRUE(fList->ListInspector->verticalScrollBar()->maximum() > 0);
    // The widest text plus 32 for the scroll bar.
    const int widest = fList->ListInspector->fontMetrics().horizontalAdvance(QStringLiteral("item 29"));
    EXPECT_EQ(fList->width(), std::max(anchor.width(), widest + 32));

    // Without a scroll bar the widest text plus 18.
    const QStringList five = Items(5);
    Show(anchor, TFormFloatingList::kBelow, five);
    EXPECT_EQ(fList->GetVisibleRows(), 5);
    int widestOfFive = 0;
    for (const QString& item : five)
        widestOfFive = std::max(widestOfFive, fList->ListInspector->fontMetrics().horizontalAdvance(item));
    EXPECT_EQ(fList->width(), std::max(anchor.width(), widestOfFive + 18));
}

TEST_F(FloatingList, WidthIsTheAnchorsOrTheTextsCappedAtThreeHundred)
{
    Show(QRect(100, 200, 400, 20), TFormFloatingList::kBelow, Items(3));
    EXPECT_EQ(fList->width(), 400);

    QString wide(1, QLatin1Char('W'));
    while (fList->ListInspector->fontMetrics().horizontalAdvance(wide) < 500)
        wide += QLatin1Char('W');
    Show(QRect(100, 200, 100, 20), TFormFloatingList::kBelow, {wide, QStringLiteral("x")});
    EXPECT_EQ(fList->width(), 300);
}

TEST_F(FloatingList, TheCurrentTextSelectsItsRowElseTheFirst)
{
    const QStringList items = Items(5);
    Show(QRect(100, 200, 100, 20), TFormFloatingList::kBelow, items, items[2]);
    EXPECT_EQ(fList->ListInspector->currentRow(), 2);
    Show(QRect(100, 200, 100, 20), TFormFloatingList::kBelow, items, QStringLiteral("ITEM 2"));
    EXPECT_EQ(fList->ListInspector->currentRow(), 0);
}

TEST_F(FloatingList, OnlyTheLastCallerHearsTheChoice)
{
    Receiver first;
    fList->Display(QRect(100, 200, 100, 20), TFormFloatingList::kBelow, nullptr, QString(), Items(3), &first,
                   &Receiver::OnSelected);
    Show(QRect(100, 200, 100, 20), TFormFloatingList::kBelow, Items(3));
    fList->SelectItem(fList->ListInspector->item(1));
    EXPECT_TRUE(first.got.isEmpty());
    EXPECT_EQ(fReceiver.got, QStringList{QStringLiteral("item 1@1")});

    // Enter on a row chooses it and closes the list.
    fReceiver.got.clear();
    fList->ListInspector->setCurrentRow(2);
    QTest::keyClick(fList->ListInspector, Qt::Key_Return);
    EXPECT_EQ(fReceiver.got, QStringList{QStringLiteral("item 2@2")});
    EXPECT_FALSE(fList->isVisible());
}

TEST_F(FloatingList, EachModePlacesTheListAgainstTheAnchor)
{
    const QRect anchor(400, 500, 120, 22);
    Show(anchor, TFormFloatingList::kAbove, Items(4));
    EXPECT_EQ(fList->geometry().left(), anchor.left());
    EXPECT_EQ(fList->geometry().bottom() + 2, anchor.top());

    Show(anchor, TFormFloatingList::kBelowRight, Items(4));
    EXPECT_EQ(fList->geometry().right(), anchor.right() - 1);
    EXPECT_EQ(fList->geometry().top(), anchor.top());

    Show(anchor, TFormFloatingList::kBelow, Items(4));
    EXPECT_EQ(fList->geometry().left(), anchor.left());
    EXPECT_EQ(fList->geometry().top(), anchor.bottom() + 1);

    // Above an anchor at the screen's top the list is kept on the screen.
    Show(QRect(400, 10, 120, 22), TFormFloatingList::kAbove, Items(4));
    EXPECT_GE(fList->geometry().top(), 0);
}

TEST_F(FloatingList, FlagModeKeepsTheChecksAndTellsTheCallerOnHiding)
{
    const QStringList items{QStringLiteral("READ 1"), QStringLiteral("WRITE 2"), QStringLiteral("EXEC 4")};
    const QStringList flags{QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("1")};
    Show(QRect(100, 200, 100, 20), TFormFloatingList::kBelow, items, QString(), nullptr, flags);
    EXPECT_EQ(fList->GetCheckMode(), 1);
    EXPECT_TRUE(fList->ListInspector->selectedItems().isEmpty());
    // A click toggles a box and leaves the list open.
    fList->on_ListInspector_itemClicked(fList->ListInspector->item(1));
    EXPECT_TRUE(fList->isVisible());

    fList->HideWindow();
    EXPECT_EQ(fReceiver.got, QStringList{QStringLiteral("@0")});
    EXPECT_EQ(fList->ComputeSelectedFlags(), flags);
    EXPECT_EQ(fList->ComputeEnumList(), QStringLiteral("READ|EXEC"));

    fList->ListInspector->item(1)->setCheckState(Qt::Checked);
    EXPECT_EQ(fList->ComputeEnumList(), QStringLiteral("READ|WRITE|EXEC"));
    for (int i = 0; i < 3; ++i)
        fList->ListInspector->item(i)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(fList->ComputeEnumList(), QString());
}

TEST_F(FloatingList, PressingTheButtonOfTheOpenListClosesItAndReleasesTheButton)
{
    RToolButton button(fOwner.get());
    button.setGeometry(10, 10, 60, 20);
    button.show();
    const QRect anchor(button.mapToGlobal(QPoint(0, 0)), button.size());
    Show(anchor, TFormFloatingList::kBelow, Items(3), QString(), &button);
    EXPECT_EQ(button.pressed, 1);

    const QPoint global = button.mapToGlobal(QPoint(5, 5));
    QMouseEvent press(QEvent::MouseButtonPress, fList->mapFromGlobal(global), global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(fList, &press);
    QTRY_VERIFY(!fList->isVisible());
    EXPECT_EQ(button.pressed, 0);
    EXPECT_EQ(fList->GetToolButton(), nullptr);
}

TEST_F(FloatingList, NoItemsChangeNothing)
{
    Show(QRect(100, 200, 100, 20), TFormFloatingList::kBelow, Items(3), QStringLiteral("item 1"));
    Show(QRect(300, 400, 100, 20), TFormFloatingList::kAbove, {});
    EXPECT_EQ(fList->ListInspector->count(), 3);
    EXPECT_EQ(fList->GetMode(), TFormFloatingList::kBelow);
    EXPECT_EQ(fList->ListInspector->currentRow(), 1);
}

} // namespace
