#include "RLabelElide.h"
#include "RLabelHover.h"
#include "RLabelStartup.h"
#include "RLabelTitle.h"
#include "RLineEditPopup.h"
#include "RLineEditSearch.h"
#include "RStatusLabel.h"
#include "RToolButton.h"

#include <QApplication>
#include <QHoverEvent>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
void SendHover(QWidget* w, int x, int y = 5)
{
    QHoverEvent event(QEvent::HoverMove, QPointF(x, y), QPointF(x, y), QPointF(x - 1, y));
    QApplication::sendEvent(w, &event);
}

QImage Grab(QWidget& w)
{
    QImage image(w.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    w.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// ---- status field

struct PressCase
{
    int x;
    bool withMenu;
    bool acts;
};

class ThemedLabelsStatusPress : public ::testing::TestWithParam<PressCase>
{
};

TEST_P(ThemedLabelsStatusPress, OnlyTheActiveAreaReacts)
{
    const PressCase& c = GetParam();
    RStatusLabel label;
    label.resize(100, 20);
    label.fRightInset = 18;
    label.SetAllowHover(1);
    QMenu menu;
    menu.addAction(QStringLiteral("One"));
    if (c.withMenu)
        label.fMenu = &menu;
    QSignalSpy clicked(&label, &RStatusLabel::clicked);
    QSignalSpy aboutToShow(&label, &RStatusLabel::aboutToShow);
    bool shown = false;
    QTimer::singleShot(0, &menu, [&] {
        shown = menu.isVisible();
        if (shown) {
            EXPECT_TRUE(label.fHover);
        }
        menu.close();
    });
    QTest::mousePress(&label, Qt::LeftButton, Qt::NoModifier, QPoint(c.x, 10));
    QApplication::processEvents();
    if (c.withMenu) {
        EXPECT_EQ(aboutToShow.count(), c.acts ? 1 : 0);
        EXPECT_EQ(shown, c.acts);
        EXPECT_FALSE(label.fHover); // closing the menu clears it
    } else {
        EXPECT_EQ(clicked.count(), c.acts ? 1 : 0);
    }
}

INSTANTIATE_TEST_SUITE_P(, ThemedLabelsStatusPress,
                         ::testing::Values(PressCase{81, false, true}, PressCase{82, false, false},
                                           PressCase{81, true, true}, PressCase{82, true, false}),
                         [](const auto& info) {
                             return "X" + std::to_string(info.param.x) + (info.param.withMenu ? "Menu" : "Click");
                         });

TEST(ThemedLabelsStatus, HoverFillsTheActiveAreaWithTheMarker)
{
    RStatusLabel label;
    label.resize(100, 20);
    label.fRightInset = 18;
    label.fShowMenuMarker = true;
    label.SetAllowHover(1);
    SendHover(&label, 82);
    EXPECT_FALSE(label.fHover);
    SendHover(&label, 81);
    ASSERT_TRUE(label.fHover);
    const QImage image = Grab(label);
    const QColor back = R_MakeQColor(label.fHoverBackColor);
    EXPECT_EQ(image.pixelColor(0, 0), back);
    EXPECT_EQ(image.pixelColor(80, 0), back);
    EXPECT_NE(image.pixelColor(81, 0), back);
    EXPECT_EQ(image.pixelColor(81, 0).alpha(), 0);
    // The marker's tip is at (W - 3 - inset, H - 3), its base on the bottom row.
    EXPECT_EQ(image.pixelColor(79, 19), R_MakeQColor(label.fHoverTextColor));
    EXPECT_EQ(image.pixelColor(74, 19), back);
    QEvent leave(QEvent::HoverLeave);
    QApplication::sendEvent(&label, &leave);
    EXPECT_FALSE(label.fHover);
}

TEST(ThemedLabelsStatus, HighlightFillsAllButTheLastRowAndColumn)
{
    RStatusLabel label;
    label.resize(50, 20);
    label.SetHighlight(1);
    const QImage image = Grab(label);
    const QColor back(255, 171, 0);
    EXPECT_EQ(image.pixelColor(48, 18), back);
    EXPECT_EQ(image.pixelColor(49, 18).alpha(), 0);
    EXPECT_EQ(image.pixelColor(48, 19).alpha(), 0);
}

TEST(ThemedLabelsStatus, MenuOpensAboveAndRightAlignedNearTheScreenEdge)
{
    QWidget window;
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    window.setGeometry(screen.left(), screen.top() + 300, screen.width(), 40);
    auto* label = new RStatusLabel(&window);
    window.show();
    const QSize menu(150, 60);
    label->setGeometry(10, 10, 100, 20);
    const QPoint topLeft = label->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(label->MenuPosition(menu), topLeft - QPoint(0, 60));
    label->setGeometry(screen.width() - 110, 10, 100, 20);
    const QPoint nearEdge = label->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(label->MenuPosition(menu), nearEdge + QPoint(100 - 150, -60));
}

TEST(ThemedLabelsStatus, ClickOnTheFieldWhileItsMenuIsOpenClosesIt)
{
    QWidget window;
    window.resize(300, 200);
    auto* label = new RStatusLabel(&window);
    label->setGeometry(20, 150, 100, 20);
    window.show();
    QMenu menu;
    menu.addAction(QStringLiteral("One"));
    label->fMenu = &menu;
    int opened = 0;
    bool stuck = false;
    QTimer::singleShot(0, &menu, [&] {
        ++opened;
        // The press arrives at the open menu (it grabs the mouse) while lying on the field.
        const QPoint global = label->mapToGlobal(QPoint(30, 10));
        QMouseEvent press(QEvent::MouseButtonPress, menu.mapFromGlobal(global), global, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&menu, &press);
        // The menu hides on the next pass; a stuck menu is closed here so the test ends.
        QTimer::singleShot(10000, &menu, [&] {
            stuck = true;
            menu.close();
        });
    });
    QTest::mousePress(label, Qt::LeftButton, Qt::NoModifier, QPoint(30, 10));
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(stuck);
    EXPECT_FALSE(menu.isVisible());
}

// ---- elided, title and hover labels

TEST(ThemedLabelsElide, ToolTipOnlyWhileCut)
{
    RLabelElide label;
    label.show();
    const QString text = QStringLiteral("A rather long file name.txt");
    label.resize(label.fontMetrics().horizontalAdvance(text) + 10, 20);
    label.setText(text);
    EXPECT_EQ(label.toolTip(), QString());
    EXPECT_EQ(label.text(), text);
    label.resize(40, 20);
    EXPECT_EQ(label.toolTip(), text);
    EXPECT_EQ(label.text(), text);
    EXPECT_NE(static_cast<QLabel&>(label).text(), text);
    EXPECT_TRUE(label.updateElidedText());
    EXPECT_EQ(label.minimumSizeHint(), QSize(0, 0));
}

TEST(ThemedLabelsTitle, CentredTextWiderThanTheLabelStartsAtZero)
{
    RLabelTitle label;
    label.setAlignment(Qt::AlignCenter);
    label.resize(100, 20);
    EXPECT_EQ(label.TextX(60), 20);
    EXPECT_EQ(label.TextX(101), 0); // -1 still counts as fitting: 0 either way
    EXPECT_EQ(label.TextX(150), 0);
    label.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    EXPECT_EQ(label.TextX(60), 0);
    // Painted: a title too wide for the label is cut and its first ink is at the left edge.
    label.setAlignment(Qt::AlignCenter);
    label.setText(QString(40, QLatin1Char('W')));
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    label.setPalette(palette);
    const QImage image = Grab(label);
    int firstInk = -1;
    for (int x = 0; x < image.width() && firstInk < 0; ++x)
        for (int y = 0; y < image.height(); ++y)
            if (image.pixelColor(x, y).alpha() > 0) {
                firstInk = x;
                break;
            }
    EXPECT_GE(firstInk, 0);
    EXPECT_LE(firstInk, 2);
}

TEST(ThemedLabelsHover, BackgroundAlphaAndClick)
{
    RLabelHover label;
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    label.setPalette(palette);
    label.resize(80, 20);
    EXPECT_EQ(Grab(label).pixelColor(2, 2).alpha(), 48);
    SendHover(&label, 10);
    EXPECT_EQ(Grab(label).pixelColor(2, 2).alpha(), 72);
    QEvent leave(QEvent::HoverLeave);
    QApplication::sendEvent(&label, &leave);
    EXPECT_EQ(Grab(label).pixelColor(2, 2).alpha(), 48);
    QSignalSpy clicked(&label, &RLabelHover::clicked);
    QTest::mouseRelease(&label, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(label.contentsMargins(), QMargins(20, 2, 20, 2));
}

TEST(ThemedLabelsStartup, PlateFromThreePicturesAndTextFromX13)
{
    RLabelStartup label;
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, QColor(200, 0, 0));
    label.setPalette(palette);
    label.setText(QStringLiteral("Loading"));
    label.resize(120, 24);
    const QImage image = Grab(label);
    const QImage mid = QImage(QStringLiteral(":/Icons/resources/LabelMid.png")).convertToFormat(image.format());
    ASSERT_FALSE(mid.isNull());
    // Tiled middle part: its own pixels at the far right of the middle, where no text reaches.
    EXPECT_EQ(image.pixelColor(105, 12), mid.pixelColor((105 - 10) % mid.width(), 12));
    int firstText = -1;
    for (int x = 0; x < image.width() && firstText < 0; ++x)
        for (int y = 0; y < image.height(); ++y) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() > 0 && c.red() > 2 * c.green() + 40) {
                firstText = x;
                break;
            }
        }
    EXPECT_GE(firstText, 13);
    EXPECT_LE(firstText, 16);
}

// ---- line edits

TEST(ThemedLabelsSearch, TypingTurnsTheButtonIntoCancel)
{
    RLineEditSearch field;
    field.resize(200, field.sizeHint().height());
    EXPECT_EQ(field.searchButton()->toolTip(), "Search");
    QTest::keyClicks(&field, QStringLiteral("abc"));
    EXPECT_EQ(field.searchButton()->toolTip(), "Cancel Search");
    QSignalSpy edited(&field, &QLineEdit::textEdited);
    field.searchButton()->click();
    EXPECT_EQ(field.text(), QString());
    ASSERT_EQ(edited.count(), 1);
    EXPECT_EQ(edited[0][0].toString(), QString());
    EXPECT_EQ(field.searchButton()->toolTip(), "Search");
    EXPECT_FALSE(field.searchButton()->icon().isNull());
}

TEST(ThemedLabelsPopup, ArrowButtonInsideTheRightEdge)
{
    // The measures of a plain line edit, before the button's padding changes them.
    QLineEdit plain;
    const int frame = plain.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &plain);
    const int side = plain.sizeHint().height() - 2 * frame;
    RLineEditPopup field;
    field.resize(200, plain.sizeHint().height());
    field.show();
    const QRect button = field.arrowButton()->geometry();
    EXPECT_EQ(button.right(), 199 - frame);
    EXPECT_EQ(button.width(), side);
    EXPECT_EQ(button.top(), frame);
    EXPECT_EQ(button.bottom(), field.height() - 1 - frame);
    EXPECT_EQ(field.arrowButton()->arrowType(), Qt::UpArrow);
    QSignalSpy pressed(field.arrowButton(), &QAbstractButton::pressed);
    QTest::mousePress(field.arrowButton(), Qt::LeftButton);
    EXPECT_EQ(pressed.count(), 1);
    EXPECT_FALSE(field.arrowButton()->isDown());
}

} // namespace
