#include "RDockHeader.h"
#include "RToolButton.h"
#include "ThemeFixture.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QSignalSpy>
#include <QStyle>

namespace {
const QColor kBack(20, 90, 160);
const QColor kHighlight(200, 60, 30);
const QColor kFore(250, 250, 10);

// A theme with the dock-header slots set, no native parts, and DejaVu Sans so text widths are stable.
class DockHeaderFixture : public ThemeFixture
{
protected:
    void SetUp() override
    {
        ThemeFixture::SetUp();
        fSavedFont = QApplication::font();
        QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
        theme().fNative = 0;
        theme().SetColor(7, R_MakeRColor(kBack));
        theme().SetColor(144, R_MakeRColor(kHighlight));
        theme().SetColor(6, R_MakeRColor(kFore));
        theme().SetColor(143, R_MakeRColor(kFore));
    }
    void TearDown() override
    {
        QApplication::setFont(fSavedFont);
        ThemeFixture::TearDown();
    }
    static QImage Grab(QWidget& w)
    {
        QImage image(w.size(), QImage::Format_ARGB32);
        image.fill(Qt::magenta);
        w.render(&image);
        return image;
    }
    static int Left(QWidget* w) { return w->geometry().left(); }
    static int Right(QWidget* w) { return w->geometry().right(); }

    QFont fSavedFont;
};

TEST_F(DockHeaderFixture, DockPanelButtonsSitAtTheRightEdge)
{
    RDockHeader header(nullptr, 1);
    header.resize(200, 20);
    header.show();
    EXPECT_EQ(Left(header.closeButton()), 184);
    EXPECT_EQ(Right(header.closeButton()), 199);
    EXPECT_EQ(Left(header.menuButton()), 168);
    EXPECT_EQ(Right(header.menuButton()), 183);
    EXPECT_EQ(header.closeButton()->height(), 20);
    EXPECT_EQ(header.closeButton()->toolTip(), "Hide All");
    EXPECT_EQ(header.sizeHint(), QSize(10, header.fontMetrics().height() + 5));
}

struct DocumentLayoutCase
{
    const char* name;
    bool offsetMenu;
    int menuLeft; // -1: hidden
    int refreshLeft;
};

class DockHeaderDocument : public DockHeaderFixture, public ::testing::WithParamInterface<DocumentLayoutCase>
{
};

TEST_P(DockHeaderDocument, ButtonsFollowTheTitle)
{
    const DocumentLayoutCase& c = GetParam();
    RDockHeader header(nullptr, 0);
    // A title exactly 90 pixels wide, from a mix of wide and narrow letters.
    QString title;
    for (int wide = 0; wide < 20 && title.isEmpty(); ++wide)
        for (int narrow = 0; narrow < 40; ++narrow) {
            const QString candidate = QString(wide, QLatin1Char('m')) + QString(narrow, QLatin1Char('i'));
            if (header.fontMetrics().horizontalAdvance(candidate) == 90) {
                title = candidate;
                break;
            }
        }
    ASSERT_FALSE(title.isEmpty());
    header.setText(title);
    header.resize(400, 20);
    header.SetShowOffsetMenu(c.offsetMenu);
    header.SetShowRefreshButton(1);
    if (c.menuLeft < 0) {
        EXPECT_TRUE(header.menuButton()->isHidden());
    } else {
        EXPECT_EQ(Left(header.menuButton()), c.menuLeft);
        EXPECT_EQ(Right(header.menuButton()), c.menuLeft + 15);
    }
    EXPECT_EQ(Left(header.refreshButton()), c.refreshLeft);
    EXPECT_EQ(Right(header.refreshButton()), c.refreshLeft + 15);
    EXPECT_FALSE(header.refreshButton()->isHidden());
    EXPECT_EQ(header.refreshButton()->toolTip(), "Refresh (Run Template)");
}

INSTANTIATE_TEST_SUITE_P(, DockHeaderDocument,
                         ::testing::Values(DocumentLayoutCase{"WithOffsetMenu", true, 97, 113},
                                           DocumentLayoutCase{"WithoutOffsetMenu", false, -1, 97}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RefreshIconCase
{
    int value; // brightness of slot 7
    bool dark;
};

class DockHeaderRefreshIcon : public DockHeaderFixture, public ::testing::WithParamInterface<RefreshIconCase>
{
};

TEST_P(DockHeaderRefreshIcon, DarkIconOnDarkBackgrounds)
{
    const RefreshIconCase& c = GetParam();
    theme().SetColor(7, R_MakeRColor(QColor::fromHsv(0, 0, c.value)));
    RDockHeader header(nullptr, 0);
    header.resize(300, 20);
    header.SetShowRefreshButton(1);
    EXPECT_EQ(header.fDarkRefreshIcon, c.dark);
    // The dark-background icon is the light one.
    const QImage icon = header.refreshButton()->icon().pixmap(10, 10).toImage();
    ASSERT_FALSE(icon.isNull());
    int lightest = 0;
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x)
            if (icon.pixelColor(x, y).alpha() == 255)
                lightest = std::max(lightest, icon.pixelColor(x, y).value());
    EXPECT_EQ(lightest > 127, c.dark);
}

INSTANTIATE_TEST_SUITE_P(, DockHeaderRefreshIcon,
                         ::testing::Values(RefreshIconCase{127, true}, RefreshIconCase{128, false}),
                         [](const auto& info) { return "Value" + std::to_string(info.param.value); });

TEST_F(DockHeaderFixture, HoverFillsAllButTheBottomRow)
{
    RDockHeader header(nullptr, 1);
    header.resize(200, 20);
    QImage image = Grab(header);
    EXPECT_EQ(image.pixelColor(60, 5), kBack);
    header.SetMouseOver(1);
    image = Grab(header);
    EXPECT_EQ(image.pixelColor(60, 0), kHighlight);
    EXPECT_EQ(image.pixelColor(60, 18), kHighlight);
    EXPECT_EQ(image.pixelColor(60, 19), kBack);
}

TEST_F(DockHeaderFixture, NativeHeaderLeavesFillToTheStyle)
{
    theme().fNative = 4;
    RDockHeader header(nullptr, 1);
    header.resize(200, 20);
    EXPECT_TRUE(header.fNativeHeader);
    EXPECT_EQ(header.closeButton()->showX, 0);
    const QImage closeIcon = header.closeButton()->icon().pixmap(16, 16).toImage();
    const QImage expected =
        header.style()->standardIcon(QStyle::SP_TitleBarCloseButton, nullptr, &header).pixmap(16, 16).toImage();
    EXPECT_FALSE(closeIcon.isNull());
    EXPECT_EQ(closeIcon, expected);
    for (int over = 0; over < 2; ++over) {
        header.SetMouseOver(over);
        const QImage image = Grab(header);
        for (int y = 0; y < 20; ++y) {
            EXPECT_NE(image.pixelColor(60, y), kBack) << y;
            EXPECT_NE(image.pixelColor(60, y), kHighlight) << y;
        }
    }
    // Back to the painted look: the cross returns.
    theme().fNative = 0;
    header.ApplyColors(QColor());
    EXPECT_EQ(header.closeButton()->showX, 1);
    EXPECT_TRUE(header.closeButton()->icon().isNull());
}

struct MenuCase
{
    int dockPanel;
    int entry; // index among the menu's non-separator actions
    const char* text;
    const char* signal;
};

class DockHeaderMenu : public DockHeaderFixture, public ::testing::WithParamInterface<MenuCase>
{
};

TEST_P(DockHeaderMenu, EntriesEmitTheirSignals)
{
    const MenuCase& c = GetParam();
    RDockHeader header(nullptr, c.dockPanel);
    QSignalSpy spy(&header, c.signal);
    QList<QAction*> entries;
    for (QAction* action : header.headerMenu()->actions())
        if (!action->isSeparator())
            entries << action;
    ASSERT_LT(c.entry, entries.size());
    EXPECT_EQ(entries[c.entry]->text(), c.text);
    entries[c.entry]->trigger();
    EXPECT_EQ(spy.count(), 1);
}

INSTANTIATE_TEST_SUITE_P(, DockHeaderMenu,
                         ::testing::Values(MenuCase{1, 0, "Hide", SIGNAL(hideClicked())},
                                           MenuCase{1, 1, "Float", SIGNAL(floatClicked())},
                                           MenuCase{1, 2, "Reset All Docking", SIGNAL(resetClicked())},
                                           MenuCase{0, 0, "&Change Offset...", SIGNAL(changeOffsetClicked())},
                                           MenuCase{0, 1, "C&lear Offset", SIGNAL(clearOffsetClicked())}),
                         [](const auto& info) {
                             return std::string(info.param.dockPanel ? "Panel" : "Document") +
                                    std::to_string(info.param.entry);
                         });

TEST_F(DockHeaderFixture, ButtonReleasesEmit)
{
    RDockHeader header(nullptr, 0);
    header.resize(300, 20);
    header.SetShowRefreshButton(1);
    QSignalSpy close(&header, &RDockHeader::closeButtonClicked);
    QSignalSpy refresh(&header, &RDockHeader::refreshButtonClicked);
    emit header.closeButton()->released();
    emit header.refreshButton()->released();
    EXPECT_EQ(close.count(), 1);
    EXPECT_EQ(refresh.count(), 1);
}

} // namespace
