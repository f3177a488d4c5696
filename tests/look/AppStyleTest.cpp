#include "AppStyleFixture.h"
#include "RStyleOptionTab.h"
#include "RStyleOptionToolButton.h"
#include "RTabBar.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QStyleOption>
#include <QTableView>
#include <QToolButton>

namespace {

class AppStyle : public AppStyleFixture
{
};

// ---- Themed headers ----

struct HeaderRuleCase
{
    int native;
    const char* styleSheet;
    int expected;
};

class AppStyleHeaderRule : public AppStyleFixture, public ::testing::WithParamInterface<HeaderRuleCase>
{
};

TEST_P(AppStyleHeaderRule, FollowsTheDialogAndHeaderBits)
{
    const HeaderRuleCase& c = GetParam();
    theme().fNative = c.native;
    QWidget widget;
    widget.setStyleSheet(QString::fromLatin1(c.styleSheet));
    EXPECT_EQ(RStyle::UseThemedHeaders(&widget), c.expected);
    EXPECT_EQ(RStyle::UseThemedHeaders(nullptr), 0);
}

INSTANTIATE_TEST_SUITE_P(, AppStyleHeaderRule,
                         ::testing::Values(HeaderRuleCase{0, "", 1}, HeaderRuleCase{64, "", 1},
                                           HeaderRuleCase{64, "QWidget { color: red }", 1}, HeaderRuleCase{512, "", 0},
                                           HeaderRuleCase{512, "QWidget { color: red }", 1},
                                           HeaderRuleCase{512 | 64, "QWidget { color: red }", 0}));

TEST_F(AppStyle, NoThemeMeansNoThemedHeaders)
{
    QWidget widget;
    RTheme* saved = gTheme;
    gTheme = nullptr;
    EXPECT_EQ(RStyle::UseThemedHeaders(&widget), 0);
    gTheme = saved;
}

// ---- Frames ----

TEST_F(AppStyle, TableFocusFrameIsOnePixelInSlot142)
{
    QTableView table;
    QStyleOptionFocusRect option;
    option.rect = QRect(2, 2, 12, 10);
    option.state = QStyle::State_HasFocus | QStyle::State_Enabled;
    const QImage image = Paint(
        QSize(20, 20), [&](QPainter& p) { fStyle->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &p, &table); });
    const QColor frame = Colour(142);
    for (QPoint pt : {QPoint(2, 2), QPoint(13, 2), QPoint(2, 11), QPoint(13, 11), QPoint(7, 2), QPoint(2, 6),
                      QPoint(13, 6), QPoint(7, 11)})
        EXPECT_EQ(Pixel(image, pt.x(), pt.y()), frame) << pt.x() << "," << pt.y();
    for (QPoint pt : {QPoint(3, 3), QPoint(7, 6), QPoint(12, 10), QPoint(1, 1), QPoint(14, 12)})
        EXPECT_EQ(Pixel(image, pt.x(), pt.y()), QColor(Qt::white)) << pt.x() << "," << pt.y();

    option.state = QStyle::State_Enabled;
    const QImage unfocused = Paint(
        QSize(20, 20), [&](QPainter& p) { fStyle->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &p, &table); });
    QImage white(20, 20, QImage::Format_RGB32);
    white.fill(Qt::white);
    EXPECT_EQ(unfocused, white);
}

TEST_F(AppStyle, OtherFocusFramesAreTheBase)
{
    QWidget plain;
    QTableView table;
    QStyleOptionFocusRect option;
    option.rect = QRect(2, 2, 12, 10);
    option.state = QStyle::State_HasFocus | QStyle::State_Enabled;
    const auto draw = [&](const QStyle* style, const QWidget* widget) {
        return Paint(QSize(20, 20),
                     [&](QPainter& p) { style->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &p, widget); });
    };
    EXPECT_EQ(draw(fStyle.get(), &plain), draw(fBase.get(), &plain));
    theme().SetColor(142, -1);
    EXPECT_EQ(draw(fStyle.get(), &table), draw(fBase.get(), &table));
}

TEST_F(AppStyle, StatusBarItemIsOneLineOnItsRightEdgeInMid)
{
    QStyleOption option;
    option.rect = QRect(1, 1, 10, 8);
    option.palette.setColor(QPalette::Mid, QColor(10, 200, 30));
    const QImage image = Paint(QSize(20, 20), [&](QPainter& p) {
        fStyle->drawPrimitive(QStyle::PE_FrameStatusBarItem, &option, &p, nullptr);
    });
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            const bool line = x == 10 && y >= 1 && y <= 8;
            EXPECT_EQ(Pixel(image, x, y), line ? QColor(10, 200, 30) : QColor(Qt::white)) << x << "," << y;
        }
    }
}

struct LineEditCase
{
    const char* styleSheet;
    QStyle::PrimitiveElement baseElement;
};

class AppStyleLineEdit : public AppStyleFixture, public ::testing::WithParamInterface<LineEditCase>
{
};

TEST_P(AppStyleLineEdit, StyleSheetStartingWithSGetsThePlainFrame)
{
    QWidget edit;
    edit.setStyleSheet(QString::fromLatin1(GetParam().styleSheet));
    QStyleOptionFrame option;
    option.rect = QRect(0, 0, 40, 20);
    option.lineWidth = 1;
    option.state = QStyle::State_Enabled | QStyle::State_Sunken;
    const QImage ours =
        Paint(QSize(40, 20), [&](QPainter& p) { fStyle->drawPrimitive(QStyle::PE_FrameLineEdit, &option, &p, &edit); });
    const QImage base = Paint(QSize(40, 20), [&](QPainter& p) {
        fStyle->baseStyle()->drawPrimitive(GetParam().baseElement, &option, &p, &edit);
    });
    EXPECT_EQ(ours, base);
}

INSTANTIATE_TEST_SUITE_P(, AppStyleLineEdit,
                         ::testing::Values(LineEditCase{"SearchField { border: 0 }", QStyle::PE_Frame},
                                           LineEditCase{"QLineEdit { border: 0 }", QStyle::PE_FrameLineEdit},
                                           LineEditCase{"", QStyle::PE_FrameLineEdit}));

// ---- Tool-button panels ----

struct PanelCase
{
    QStyle::State state;
    int fillSlot;
};

class AppStylePanel : public AppStyleFixture, public ::testing::WithParamInterface<PanelCase>
{
};

TEST_P(AppStylePanel, StatePicksTheFillSlot)
{
    QStyleOption option;
    option.rect = QRect(0, 0, 24, 20);
    option.state = GetParam().state | QStyle::State_Enabled;
    const QImage image = Paint(
        QSize(24, 20), [&](QPainter& p) { fStyle->drawPrimitive(QStyle::PE_PanelButtonTool, &option, &p, nullptr); });
    EXPECT_EQ(Pixel(image, 12, 10), Colour(GetParam().fillSlot));
    const QImage finer = Paint(
        QSize(24, 20), [&](QPainter& p) { fUnix->drawPrimitive(QStyle::PE_PanelButtonTool, &option, &p, nullptr); });
    EXPECT_EQ(Pixel(finer, 12, 10), Colour(GetParam().fillSlot));
    // Inset and rounded: the outer corner stays untouched.
    EXPECT_EQ(Pixel(image, 0, 0), QColor(Qt::white));

    // Unset fill slot: nothing, although the fall-back chain would give a colour.
    theme().SetColor(GetParam().fillSlot, -1);
    ASSERT_TRUE(gTheme->GetQColor(GetParam().fillSlot).isValid());
    for (QStyle* style : {static_cast<QStyle*>(fStyle.get()), static_cast<QStyle*>(fUnix.get())}) {
        const QImage none = Paint(QSize(24, 20), [&](QPainter& p) {
            style->drawPrimitive(QStyle::PE_PanelButtonTool, &option, &p, nullptr);
        });
        EXPECT_EQ(Pixel(none, 12, 10), QColor(Qt::white));
    }
}

INSTANTIATE_TEST_SUITE_P(, AppStylePanel,
                         ::testing::Values(PanelCase{QStyle::State_Raised, 147}, PanelCase{QStyle::State_Sunken, 149},
                                           PanelCase{QStyle::State_On, 151},
                                           PanelCase{QStyle::State_On | QStyle::State_Sunken, 151}));

TEST_F(AppStyle, NativeToolButtonsKeepTheBasePanelButOurArrows)
{
    theme().fNative = 128;
    QToolButton button;
    QStyleOptionToolButton option;
    option.rect = QRect(0, 0, 24, 20);
    option.state = QStyle::State_Enabled | QStyle::State_Raised | QStyle::State_MouseOver;
    option.palette.setColor(QPalette::Text, QColor(255, 0, 0));
    option.palette.setColor(QPalette::ButtonText, QColor(0, 255, 0));
    option.palette.setColor(QPalette::WindowText, QColor(0, 255, 0));
    for (QStyle* style : {static_cast<QStyle*>(fStyle.get()), static_cast<QStyle*>(fUnix.get())}) {
        const QImage ours = Paint(QSize(24, 20), [&](QPainter& p) {
            style->drawPrimitive(QStyle::PE_PanelButtonTool, &option, &p, &button);
        });
        const QImage base = Paint(QSize(24, 20), [&](QPainter& p) {
            fStyle->baseStyle()->drawPrimitive(QStyle::PE_PanelButtonTool, &option, &p, &button);
        });
        EXPECT_EQ(ours, base);

        // The arrow and the drop-down part draw the tab bar's arrow, in the palette's Text colour.
        for (QStyle::PrimitiveElement element : {QStyle::PE_IndicatorArrowDown, QStyle::PE_IndicatorButtonDropDown}) {
            const QImage arrow =
                Paint(QSize(24, 20), [&](QPainter& p) { style->drawPrimitive(element, &option, &p, &button); });
            int red = 0, green = 0;
            for (int y = 0; y < 20; ++y) {
                for (int x = 0; x < 24; ++x) {
                    const QColor c = Pixel(arrow, x, y);
                    red += c.red() > 200 && c.green() < 60 ? 1 : 0;
                    green += c.green() > 200 && c.red() < 60 ? 1 : 0;
                }
            }
            EXPECT_GT(red, 0) << element;
            EXPECT_EQ(green, 0) << element;
        }
    }
}

TEST_F(AppStyle, TabPiecesGoThroughTheTabBarPainting)
{
    QWidget window;
    RTabBar bar(&window);
    bar.addTab(QStringLiteral("First"));
    bar.addTab(QStringLiteral("Second"));
    bar.resize(300, 30);
    for (int index : {0, 1}) {
        RStyleOptionTab option;
        bar.initStyleOption(&option, index);
        for (QStyle::ControlElement element : {QStyle::CE_TabBarTabShape, QStyle::CE_TabBarTabLabel}) {
            const QSize size = option.rect.size() + QSize(option.rect.left(), 0);
            const QImage viaStyle = Paint(size, [&](QPainter& p) { fStyle->drawControl(element, &option, &p, &bar); });
            const QImage direct = Paint(size, [&](QPainter& p) {
                if (element == QStyle::CE_TabBarTabShape)
                    RTabBar::DrawTabBarShape(&option, &p, &bar, fStyle.get());
                else
                    RTabBar::DrawTabBarLabel(&option, &p, &bar, fStyle.get());
            });
            EXPECT_EQ(viaStyle, direct) << index << " " << element;
        }
    }
}

// ---- Headers ----

struct LabelCase
{
    int width;
    bool leftAligned;
};

class AppStyleHeaderLabel : public AppStyleFixture, public ::testing::WithParamInterface<LabelCase>
{
};

TEST_P(AppStyleHeaderLabel, WideLabelsAreLeftAlignedNarrowOnesCentred)
{
    QWidget header;
    QStyleOptionHeader option;
    option.rect = QRect(0, 0, GetParam().width, 20);
    option.text = QStringLiteral("Name");
    option.state = QStyle::State_Enabled;
    option.fontMetrics = QFontMetrics(QApplication::font());
    RecordingDevice device(GetParam().width, 20);
    {
        QPainter p(&device);
        fStyle->drawControl(QStyle::CE_HeaderLabel, &option, &p, &header);
    }
    const auto texts = device.OfKind(RecordedOp::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, QStringLiteral("Name"));
    EXPECT_EQ(texts[0].pen, Colour(137));
    if (GetParam().leftAligned) {
        EXPECT_NEAR(texts[0].bounds.left(), 20, 1);
    } else {
        const double centre = texts[0].bounds.left() + texts[0].bounds.width() / 2;
        EXPECT_NEAR(centre, GetParam().width / 2.0, 1.5);
    }
}

INSTANTIATE_TEST_SUITE_P(, AppStyleHeaderLabel,
                         ::testing::Values(LabelCase{120, false}, LabelCase{500, false}, LabelCase{501, true},
                                           LabelCase{800, true}));

TEST_F(AppStyle, PressedHeaderSectionIsInNormalWeightOthersBold)
{
    QWidget header;
    for (bool pressed : {false, true}) {
        QStyleOptionHeader option;
        option.rect = QRect(0, 0, 100, 20);
        option.text = QStringLiteral("Size");
        option.state = QStyle::State_Enabled | (pressed ? QStyle::State_Sunken : QStyle::State_None);
        RecordingDevice device(100, 20);
        {
            QPainter p(&device);
            fStyle->drawControl(QStyle::CE_HeaderLabel, &option, &p, &header);
        }
        const auto texts = device.OfKind(RecordedOp::Text);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].font.weight(), pressed ? QFont::Normal : QFont::Bold) << pressed;
    }
}

struct SectionCase
{
    QStyleOptionHeader::SectionPosition position;
    int rounded;
    bool leftRound;
    bool rightRound;
};

class AppStyleHeaderSection : public AppStyleFixture, public ::testing::WithParamInterface<SectionCase>
{
};

TEST_P(AppStyleHeaderSection, OnlyOuterTopCornersAreRound)
{
    const SectionCase& c = GetParam();
    theme().fRounded = c.rounded;
    QWidget header;
    QStyleOptionHeader option;
    option.rect = QRect(0, 0, 40, 20);
    option.position = c.position;
    option.state = QStyle::State_Enabled;
    const QImage image =
        Paint(QSize(40, 20), [&](QPainter& p) { fStyle->drawControl(QStyle::CE_HeaderSection, &option, &p, &header); });
    const QColor section = Colour(138);
    EXPECT_EQ(Pixel(image, 0, 0) != section, c.leftRound);
    EXPECT_EQ(Pixel(image, 38, 0) != section, c.rightRound);
    // Bottom corners are square, and the outline shows along the right and bottom edges.
    EXPECT_EQ(Pixel(image, 0, 18), section);
    EXPECT_EQ(Pixel(image, 38, 18), section);
    EXPECT_EQ(Pixel(image, 39, 10), Colour(139));
    EXPECT_EQ(Pixel(image, 20, 19), Colour(139));
    EXPECT_EQ(Pixel(image, 20, 8), section);
}

INSTANTIATE_TEST_SUITE_P(, AppStyleHeaderSection,
                         ::testing::Values(SectionCase{QStyleOptionHeader::Beginning, 2, true, false},
                                           SectionCase{QStyleOptionHeader::End, 2, false, true},
                                           SectionCase{QStyleOptionHeader::OnlyOneSection, 2, true, true},
                                           SectionCase{QStyleOptionHeader::Middle, 2, false, false},
                                           SectionCase{QStyleOptionHeader::Beginning, 0, false, false},
                                           SectionCase{QStyleOptionHeader::OnlyOneSection, 0, false, false}));

TEST_F(AppStyle, HoveredSectionUsesTheHighlightSlot)
{
    QWidget header;
    QStyleOptionHeader option;
    option.rect = QRect(0, 0, 40, 20);
    option.position = QStyleOptionHeader::Middle;
    option.state = QStyle::State_Enabled | QStyle::State_MouseOver;
    const QImage image =
        Paint(QSize(40, 20), [&](QPainter& p) { fStyle->drawControl(QStyle::CE_HeaderSection, &option, &p, &header); });
    EXPECT_EQ(Pixel(image, 20, 8), Colour(140));
}

struct ChevronCase
{
    QStyleOptionHeader::SortIndicator indicator;
    std::vector<QLineF> lines;
};

class AppStyleChevron : public AppStyleFixture, public ::testing::WithParamInterface<ChevronCase>
{
};

TEST_P(AppStyleChevron, PointsAsTheSortOrderSays)
{
    QWidget header;
    QStyleOptionHeader option;
    option.rect = QRect(0, 0, 21, 10);
    option.sortIndicator = GetParam().indicator;
    RecordingDevice device(21, 10);
    {
        QPainter p(&device);
        fStyle->drawPrimitive(QStyle::PE_IndicatorHeaderArrow, &option, &p, &header);
    }
    const auto lines = device.OfKind(RecordedOp::Line);
    ASSERT_EQ(lines.size(), GetParam().lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].line, GetParam().lines[i]) << i;
        EXPECT_EQ(lines[i].pen, Colour(137));
    }
}

// Centre x 10, bottom 9.
INSTANTIATE_TEST_SUITE_P(
    , AppStyleChevron,
    ::testing::Values(ChevronCase{QStyleOptionHeader::SortUp, {QLineF(7, 6, 10, 9), QLineF(10, 9, 13, 6)}},
                      ChevronCase{QStyleOptionHeader::SortDown, {QLineF(7, 9, 10, 6), QLineF(10, 6, 13, 9)}},
                      ChevronCase{QStyleOptionHeader::None, {}}));

TEST_F(AppStyle, EmptyHeaderAreaOfATableIsTheTableBack)
{
    QTableView table;
    QHeaderView* header = table.horizontalHeader();
    QStyleOption option;
    option.rect = QRect(0, 0, 30, 20);
    const QImage inTable = Paint(
        QSize(30, 20), [&](QPainter& p) { fStyle->drawControl(QStyle::CE_HeaderEmptyArea, &option, &p, header); });
    EXPECT_EQ(Pixel(inTable, 0, 0), Colour(84));
    EXPECT_EQ(Pixel(inTable, 29, 19), Colour(84));

    QHeaderView alone(Qt::Horizontal);
    const QImage outside = Paint(
        QSize(30, 20), [&](QPainter& p) { fStyle->drawControl(QStyle::CE_HeaderEmptyArea, &option, &p, &alone); });
    EXPECT_EQ(Pixel(outside, 10, 0), Colour(139));
    EXPECT_EQ(Pixel(outside, 29, 10), Colour(139));
    EXPECT_EQ(Pixel(outside, 0, 10), Colour(138));
    EXPECT_EQ(Pixel(outside, 28, 18), Colour(138));
}

// ---- Group boxes ----

TEST_F(AppStyle, GroupBoxPanelStartsBelowTheTitleOrAtTheFrameTop)
{
    for (bool titled : {false, true}) {
        QGroupBox box;
        box.resize(120, 80);
        QStyleOptionGroupBox option;
        option.initFrom(&box);
        option.rect = box.rect();
        option.text = titled ? QStringLiteral("Title") : QString();
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        option.lineWidth = 1;
        const QRect frame = fStyle->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, &box);
        const QRect label = fStyle->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &box);
        const QImage image = Paint(
            QSize(120, 80), [&](QPainter& p) { fStyle->drawComplexControl(QStyle::CC_GroupBox, &option, &p, &box); });
        const QColor panel = Colour(321);
        const int top = titled ? label.bottom() + 1 : frame.top();
        EXPECT_EQ(Pixel(image, 60, top + 1), panel) << titled;
        EXPECT_EQ(Pixel(image, 60, frame.bottom() - 1), panel) << titled;
        if (top > 0) {
            EXPECT_NE(Pixel(image, 100, top - 1), panel) << titled;
        }
    }
}

// ---- Hints, rectangles, icons, polish ----

TEST_F(AppStyle, HintsRectanglesAndIcons)
{
    QStyleOption option;
    option.rect = QRect(3, 4, 50, 18);
    EXPECT_EQ(QRgb(fStyle->styleHint(QStyle::SH_Table_GridLineColor, &option, nullptr)), Colour(141).rgb());
    SetSlot(141, QColor(1, 2, 3, 10));
    EXPECT_EQ(QRgb(fStyle->styleHint(QStyle::SH_Table_GridLineColor, &option, nullptr)), qRgb(1, 2, 3));
    EXPECT_EQ(fStyle->subElementRect(QStyle::SE_ItemViewItemFocusRect, &option, nullptr), option.rect);

    const QIcon icon = fStyle->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    const QList<QSize> sizes = icon.availableSizes();
    EXPECT_EQ(sizes, (QList<QSize>{QSize(8, 8), QSize(16, 16), QSize(32, 32)}));
    EXPECT_FALSE(icon.pixmap(16).isNull());
}

TEST_F(AppStyle, TabBarScrollButtonsGetTheDialogButtonPalette)
{
    for (const char* name : {"ScrollLeftButton", "ScrollRightButton", "OtherButton"}) {
        QToolButton button;
        button.setObjectName(QString::fromLatin1(name));
        const QPalette before = button.palette();
        fStyle->polish(&button);
        const QPalette after = button.palette();
        if (qstrcmp(name, "OtherButton") == 0) {
            EXPECT_EQ(after.color(QPalette::Active, QPalette::Text), before.color(QPalette::Active, QPalette::Text));
            continue;
        }
        EXPECT_EQ(after.color(QPalette::Active, QPalette::Text), Colour(206)) << name;
        EXPECT_EQ(after.color(QPalette::Inactive, QPalette::Text), Colour(206)) << name;
        EXPECT_EQ(after.color(QPalette::Active, QPalette::Button), Colour(207)) << name;
        EXPECT_EQ(after.color(QPalette::Disabled, QPalette::Button), Colour(207)) << name;
        EXPECT_EQ(after.color(QPalette::Disabled, QPalette::Text), gTheme->MakeDisabledColor(Colour(206), 196, 219))
            << name;
    }
}

} // namespace

namespace {

struct MenuArrowCase
{
    int menuArrowUp;
    QStyle::PrimitiveElement arrow;
};

class AppStyleToolButtonMenu : public AppStyleFixture, public ::testing::WithParamInterface<MenuArrowCase>
{
};

TEST_P(AppStyleToolButtonMenu, MenuPartArrowFollowsTheExtendedOption)
{
    QToolButton button;
    RStyleOptionToolButton option;
    option.initFrom(&button);
    option.rect = QRect(0, 0, 40, 24);
    option.state = QStyle::State_Enabled;
    option.features = QStyleOptionToolButton::MenuButtonPopup;
    option.subControls = QStyle::SC_ToolButton | QStyle::SC_ToolButtonMenu;
    option.toolButtonStyle = Qt::ToolButtonTextOnly;
    option.fMenuArrowUp = GetParam().menuArrowUp;
    option.palette.setColor(QPalette::Text, QColor(255, 0, 0));
    const QRect menu = fStyle->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButtonMenu, &button);
    ASSERT_TRUE(menu.isValid());
    const QImage whole = Paint(
        QSize(40, 24), [&](QPainter& p) { fStyle->drawComplexControl(QStyle::CC_ToolButton, &option, &p, &button); });
    QStyleOptionToolButton arrowOption = option;
    arrowOption.rect = menu;
    const QImage expected = Paint(QSize(40, 24), [&](QPainter& p) {
        RTabBar::DrawTabBarArrow(GetParam().arrow, &arrowOption, &p, &button, fStyle.get());
    });
    EXPECT_EQ(whole.copy(menu), expected.copy(menu));
    EXPECT_NE(expected.copy(menu), Paint(menu.size(), [](QPainter&) {}));
}

INSTANTIATE_TEST_SUITE_P(, AppStyleToolButtonMenu,
                         ::testing::Values(MenuArrowCase{0, QStyle::PE_IndicatorArrowDown},
                                           MenuArrowCase{1, QStyle::PE_IndicatorArrowUp}));

} // namespace
