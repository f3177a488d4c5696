#include "RCharSet.h"
#include "RCharSetList.h"
#include "RCharSetViewer.h"
#include "RCharSetViewerArea.h"
#include "RCodecs.h"
#include "RSettingsStream.h"
#include "TestFiles.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QHoverEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// Built-in set ids.
constexpr int kAscii = 0;
constexpr int kAnsi = 1;
constexpr int kEbcdic = 3;
constexpr int kUnicode = 4;
constexpr int kUtf8 = 20;
constexpr int kShiftJis = 14;

const QColor kOrange(250, 107, 0);
const QColor kLightGrey(196, 196, 196);

// What the viewer draws as text, in order, with the pen it was drawn in.
struct DrawnText
{
    QString text;
    QColor color;
};

class RecordingEngine : public QPaintEngine
{
public:
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& state) override
    {
        if (state.state() & QPaintEngine::DirtyPen)
            fPen = state.pen();
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawRects(const QRect*, int) override {}
    void drawRects(const QRectF*, int) override {}
    void drawLines(const QLine*, int) override {}
    void drawLines(const QLineF*, int) override {}
    void drawTextItem(const QPointF&, const QTextItem& item) override { fTexts.push_back({item.text(), fPen.color()}); }
    Type type() const override { return QPaintEngine::User; }

    std::vector<DrawnText> fTexts;

private:
    QPen fPen;
};

class RecordingDevice : public QPaintDevice
{
public:
    RecordingDevice(int width, int height) : fWidth(width), fHeight(height) {}
    ~RecordingDevice() override = default;
    QPaintEngine* paintEngine() const override { return &fEngine; }
    std::vector<DrawnText>& Texts() { return fEngine.fTexts; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return fWidth;
        case PdmHeight:
            return fHeight;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(metric);
        }
    }

private:
    int fWidth;
    int fHeight;
    mutable RecordingEngine fEngine;
};

QFont TestFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    // Exact pen colours in the painted image.
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

class CharSetViewerTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        R_InitializeCustomCodecs();
        R_InitializeCharSets();
    }

    void SetUp() override
    {
        fViewer = std::make_unique<RCharSetViewer>();
        fViewer->SetFont(TestFont());
        fViewer->resize(400, 400);
    }

    void TearDown() override
    {
        fViewer.reset();
        RCharSetViewer::fUseCustomFont = 0;
        RCharSetViewer::fCustomFont = QFont();
    }

    static RCharSet* Set(int id) { return RCharSet::LocateCharSet(id, 1); }

    // An ANSI-based custom set whose table sets only the given entries.
    static std::unique_ptr<RCharSet> CustomSet(std::initializer_list<std::pair<int, int>> entries)
    {
        auto set = std::make_unique<RCharSet>();
        set->CreateCustom(Set(kAnsi), 1000);
        for (const auto& [index, value] : entries)
            set->SetTableItem(index, value);
        return set;
    }

    // Labels first (16), then one text per cell (256).
    std::vector<DrawnText> Record()
    {
        RecordingDevice device(fViewer->width(), fViewer->height());
        fViewer->render(&device);
        return device.Texts();
    }

    QImage Paint()
    {
        QImage image(fViewer->size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        fViewer->render(&image);
        return image;
    }

    QRect ItemRect(int cell) const
    {
        QRect rect;
        fViewer->GetItemRect(rect, cell);
        return rect;
    }

    int LabelWidth(int digits) const
    {
        return QFontMetrics(TestFont()).horizontalAdvance(QString(digits, QLatin1Char('0')));
    }

    std::unique_ptr<RCharSetViewer> fViewer;
};

TEST_F(CharSetViewerTest, NothingIsPaintedWithoutASet)
{
    EXPECT_TRUE(Record().empty());
    EXPECT_EQ(fViewer->GetMaxPage(), 0);
    int codePoint = 0;
    EXPECT_TRUE(fViewer->GetCharSetCharacter(0x41, &codePoint).isEmpty());
    EXPECT_EQ(codePoint, -1);
}

struct PageCase
{
    int setId;
    int page;
    int maxPage;
    const char* firstLabel;
    const char* lastLabel;
};

TEST_F(CharSetViewerTest, RowLabelsAndPagesFollowTheKindOfSet)
{
    const PageCase cases[] = {
        {kAscii, 0, 0, "00:", "F0:"},
        {kEbcdic, 5, 0, "00:", "F0:"}, // single-byte: the page is clamped to 0
        {kUnicode, 0, 255, "U+0000:", "U+00F0:"},
        {kUnicode, 0xFF, 255, "U+FF00:", "U+FFF0:"},
        {kShiftJis, 0x81, 255, "8100:", "81F0:"},
        {kUtf8, 0x300, 255, "FF00:", "FFF0:"},
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.firstLabel);
        fViewer->SetCharSet(Set(c.setId));
        fViewer->ScrollX(c.page);
        EXPECT_EQ(fViewer->GetMaxPage(), c.maxPage);
        // Labels always come first; a few cells of some pages draw nothing visible.
        const std::vector<DrawnText> texts = Record();
        ASSERT_GE(texts.size(), 16u);
        EXPECT_EQ(texts[0].text, QLatin1String(c.firstLabel));
        EXPECT_EQ(texts[15].text, QLatin1String(c.lastLabel));
        for (int row = 0; row < 16; ++row)
            EXPECT_EQ(texts[row].text, fViewer->GetRowLabel(row));
    }
    fViewer->SetCharSet(Set(kUnicode));
    fViewer->ScrollX(0);
    EXPECT_EQ(fViewer->GetRowLabel(4), QStringLiteral("U+0040:"));
}

TEST_F(CharSetViewerTest, AsciiShowsDotsForControlCodesAndTheUpperHalf)
{
    fViewer->SetCharSet(Set(kAscii));
    const std::vector<DrawnText> texts = Record();
    ASSERT_EQ(texts.size(), 16u + 256u);
    for (int code = 0; code < 256; ++code) {
        const QString& shown = texts[16 + code].text;
        const bool character = code >= 0x20 && code < 0x7F;
        if (character) {
            EXPECT_EQ(shown, QString(QChar(code))) << code;
        } else {
            EXPECT_EQ(shown, QStringLiteral(".")) << code;
        }
    }
    // The ANSI set shares the codec but not the limit.
    fViewer->SetCharSet(Set(kAnsi));
    EXPECT_EQ(Record()[16 + 0xE9].text, QStringLiteral("\u00E9"));
}

struct CharacterCase
{
    int setId;
    int code;
    int codePoint;
};

TEST_F(CharSetViewerTest, CharacterOfACode)
{
    const CharacterCase cases[] = {
        {kAnsi, 0x41, 0x41},         {kAnsi, 0x80, 0x20AC},       {kEbcdic, 0xC1, 0x41}, {kUnicode, 0x263A, 0x263A},
        {kUnicode, 0xD800, -1},      {kUtf8, 0xC3A9, 0xE9},       {kUtf8, 0xC3, 0xFFFD}, {kUtf8, 0xE282, -1},
        {kShiftJis, 0x8140, 0x3000}, {kShiftJis, 0x82A0, 0x3042}, {kShiftJis, 0x81, -1}, {kShiftJis, 0x41, 0x41},
    };
    for (const CharacterCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.setId << " " << std::hex << c.code);
        fViewer->SetCharSet(Set(c.setId));
        int codePoint = 0;
        const QString text = fViewer->GetCharSetCharacter(c.code, &codePoint);
        EXPECT_EQ(codePoint, c.codePoint);
        if (c.codePoint >= 0) {
            const char32_t expected = char32_t(c.codePoint);
            EXPECT_EQ(text, QString::fromUcs4(&expected, 1));
        }
    }
}

TEST_F(CharSetViewerTest, ShiftJisLeadByteAloneShowsADot)
{
    fViewer->SetCharSet(Set(kShiftJis));
    std::vector<DrawnText> texts = Record();
    ASSERT_EQ(texts.size(), 16u + 256u);
    EXPECT_EQ(texts[16 + 0x81].text, QStringLiteral("."));
    EXPECT_EQ(texts[16 + 0x41].text, QStringLiteral("A"));
    fViewer->ScrollX(0x82);
    texts = Record();
    EXPECT_EQ(texts[16 + 0xA0].text, QStringLiteral("\u3042"));
}

TEST_F(CharSetViewerTest, ToolTipNamesTheCodeExceptForUnicodeSets)
{
    fViewer->SetCharSet(Set(kAnsi));
    EXPECT_EQ(fViewer->GetToolTipText(0x41), QStringLiteral("<font size='+4'>A</font><br>0x41 (65)<br>U+0041"));
    EXPECT_EQ(fViewer->GetToolTipText(0x7F), QStringLiteral("(unprintable)<br>0x7F (127)<br>U+007F"));
    // Markup characters are shown, not interpreted.
    EXPECT_EQ(fViewer->GetToolTipText('<'), QStringLiteral("<font size='+4'>&lt;</font><br>0x3C (60)<br>U+003C"));

    fViewer->SetCharSet(Set(kUnicode));
    fViewer->ScrollX(0x26);
    EXPECT_EQ(fViewer->GetToolTipText(0x3A), QStringLiteral("<font size='+4'>\u263A</font><br>U+263A"));
    EXPECT_FALSE(fViewer->GetToolTipText(0x3A).contains(QStringLiteral("0x")));
}

TEST_F(CharSetViewerTest, HoveringShowsTheToolTipAndFramesTheCell)
{
    RCharSetViewerArea area;
    area.resize(420, 420);
    area.SetFont(TestFont());
    area.SetCharSet(Set(kUnicode));
    area.show();
    area.activateWindow();
    QElapsedTimer timer;
    timer.start();
    while (QApplication::activeWindow() != &area && timer.elapsed() < 3000)
        QApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), &area);

    RCharSetViewer* viewer = area.GetViewer();
    QRect rect;
    viewer->GetItemRect(rect, 0x41);
    const QPointF point = rect.center();
    QHoverEvent hover(QEvent::HoverMove, point, viewer->mapToGlobal(point), QPointF(-1, -1));
    QApplication::sendEvent(viewer, &hover);
    EXPECT_EQ(viewer->GetHover(), 0x41);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("<font size='+4'>A</font><br>U+0041"));
    QImage image(viewer->size(), QImage::Format_RGB32);
    viewer->render(&image);
    EXPECT_EQ(QColor(image.pixel(rect.left() - 1, rect.center().y())), QColor(119, 176, 234));

    QHoverEvent leave(QEvent::HoverLeave, QPointF(-1, -1), QPointF(-1, -1), point);
    QApplication::sendEvent(viewer, &leave);
    EXPECT_EQ(viewer->GetHover(), -1);
    QToolTip::hideText();
}

TEST_F(CharSetViewerTest, CustomEntriesArePaintedInOrange)
{
    const std::unique_ptr<RCharSet> custom = CustomSet({{0x41, 0x41}});
    fViewer->SetCharSet(custom.get());

    const std::vector<DrawnText> texts = Record();
    ASSERT_EQ(texts.size(), 16u + 256u);
    for (int i = 0; i < int(texts.size()); ++i)
        EXPECT_EQ(texts[i].color == kOrange, i == 16 + 0x41) << i;

    const QImage image = Paint();
    const QRect cell = ItemRect(0x41);
    int orangeInside = 0;
    int orangeOutside = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (QColor(image.pixel(x, y)) == kOrange)
                ++(cell.contains(x, y) ? orangeInside : orangeOutside);
    EXPECT_GT(orangeInside, 0);
    EXPECT_EQ(orangeOutside, 0);
}

TEST_F(CharSetViewerTest, SelectingACodePointFramesEveryCellShowingIt)
{
    // Byte 0x10 maps to U+00E9 by the table, byte 0xE9 by the codec.
    const std::unique_ptr<RCharSet> custom = CustomSet({{0x10, 0xE9}});
    fViewer->SetCharSet(custom.get());
    std::vector<int> clicked;
    QObject::connect(fViewer.get(), &RCharSetViewer::CharClicked, [&](int code) { clicked.push_back(code); });

    const QPointF point = ItemRect(0xE9).center();
    QMouseEvent release(QEvent::MouseButtonRelease, point, fViewer->mapToGlobal(point), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(fViewer.get(), &release);
    ASSERT_EQ(int(clicked.size()), 1);
    EXPECT_EQ(clicked[0], 0xE9);
    EXPECT_EQ(fViewer->GetSelected(), 0xE9);
    EXPECT_EQ(fViewer->GetSelectedUCS4(), 0xE9);

    const QImage image = Paint();
    auto framed = [&](int cell) {
        const QRect rect = ItemRect(cell);
        const int y = rect.center().y();
        return QColor(image.pixel(rect.left(), y)) == kLightGrey &&
               QColor(image.pixel(rect.left() - 1, y)) == kLightGrey &&
               QColor(image.pixel(rect.right() + 1, y)) == kLightGrey;
    };
    EXPECT_TRUE(framed(0xE9));
    EXPECT_TRUE(framed(0x10));
    EXPECT_FALSE(framed(0x45));
    EXPECT_FALSE(framed(0xC9));

    // A right click selects nothing.
    QMouseEvent right(QEvent::MouseButtonRelease, ItemRect(0x45).center(), QPointF(), Qt::RightButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(fViewer.get(), &right);
    EXPECT_EQ(int(clicked.size()), 1);
    EXPECT_EQ(fViewer->GetSelected(), 0xE9);
}

TEST_F(CharSetViewerTest, SelectShowsThePageOfTheCode)
{
    fViewer->SetCharSet(Set(kUnicode));
    fViewer->Select(0x263A);
    EXPECT_EQ(fViewer->GetScrollX(), 0x26);
    EXPECT_EQ(fViewer->GetSelected(), 0x3A);
    EXPECT_EQ(fViewer->GetSelectedUCS4(), 0x263A);

    fViewer->SetCharSet(Set(kAnsi));
    EXPECT_EQ(fViewer->GetScrollX(), 0);
    fViewer->Select(0x1E9); // one page only: the cell of page 0
    EXPECT_EQ(fViewer->GetScrollX(), 0);
    EXPECT_EQ(fViewer->GetSelected(), 0xE9);
    EXPECT_EQ(fViewer->GetSelectedUCS4(), 0xE9);

    fViewer->Select(-1);
    EXPECT_EQ(fViewer->GetSelected(), -1);
    EXPECT_EQ(fViewer->GetSelectedUCS4(), -1);
}

struct GeometryCase
{
    const char* name;
    int extraWidth; // widget width beyond the label column
    int height;
    int scrollY;
};

TEST_F(CharSetViewerTest, HitTestAndItemRectsAgree)
{
    const int cellHeight = QFontMetrics(TestFont()).height() + 2;
    const GeometryCase cases[] = {
        {"wide", 600, 400, 0},
        {"exact fit", 16 * cellHeight, 400, 0},
        {"narrow cells", 16 * 9 + 7, 400, 0},
        {"scrolled", 400, 120, 3 * cellHeight + 5},
    };
    for (const GeometryCase& c : cases) {
        SCOPED_TRACE(c.name);
        const int labelWidth = LabelWidth(3);
        fViewer->resize(labelWidth + c.extraWidth, c.height);
        fViewer->SetCharSet(Set(kAnsi));
        fViewer->ScrollY(c.scrollY);

        const int cellWidth = qMin(cellHeight, c.extraWidth / 16);
        EXPECT_EQ(fViewer->GetCellHeight(), cellHeight);
        EXPECT_EQ(fViewer->GetCellWidth(), cellWidth);
        EXPECT_EQ(fViewer->GetLeftMargin(), (c.extraWidth - 16 * cellWidth) / 2);
        EXPECT_EQ(fViewer->GetGridLeft(), fViewer->GetLeftMargin() + labelWidth);
        EXPECT_EQ(fViewer->GetGridRight(), fViewer->GetGridLeft() + 16 * cellWidth);
        EXPECT_EQ(fViewer->GetMaxScrollY(), qMax(0, 16 * cellHeight - c.height + 3));
        EXPECT_EQ(fViewer->GetScrollY(), qMin(c.scrollY, fViewer->GetMaxScrollY()));

        const int left = fViewer->GetGridLeft();
        const int scroll = fViewer->GetScrollY();
        for (int cell = 0; cell < 256; ++cell) {
            QRect rect;
            fViewer->GetItemRect(rect, cell % 16, cell / 16);
            EXPECT_EQ(rect, ItemRect(cell));
            EXPECT_EQ(rect.left(), left + (cell % 16) * cellWidth);
            EXPECT_EQ(rect.right(), left + (cell % 16 + 1) * cellWidth);
            EXPECT_EQ(rect.top(), (cell / 16) * cellHeight + 1 - scroll);
            EXPECT_EQ(rect.bottom(), (cell / 16 + 1) * cellHeight - scroll);
            // The first and last pixel of a cell's own area hit that cell.
            if (rect.top() >= 1) {
                EXPECT_EQ(fViewer->HitTest(rect.left(), rect.top()), cell) << cell;
                EXPECT_EQ(fViewer->HitTest(rect.right() - 1, rect.bottom()), cell) << cell;
            }
        }
        EXPECT_EQ(fViewer->HitTest(left - 1, 5), -1);
        EXPECT_EQ(fViewer->HitTest(fViewer->GetGridRight(), 5), -1);
        EXPECT_EQ(fViewer->HitTest(left, 0), -1);
        EXPECT_EQ(fViewer->HitTest(left, fViewer->GetGridBottom()), -1);
    }
}

TEST_F(CharSetViewerTest, WindowNarrowerThanLabelsPlusSixteenPixels)
{
    const int cellHeight = QFontMetrics(TestFont()).height() + 2;
    for (const int extra : {15, 0, -10}) {
        SCOPED_TRACE(extra);
        fViewer->resize(qMax(0, LabelWidth(5) + extra), 200);
        fViewer->SetCharSet(Set(kShiftJis));
        EXPECT_EQ(fViewer->GetCellWidth(), 0);
        EXPECT_EQ(fViewer->GetCellHeight(), cellHeight);
        EXPECT_EQ(fViewer->GetGridRight(), fViewer->GetGridLeft());
        for (int x = -5; x < fViewer->width() + 5; ++x)
            EXPECT_EQ(fViewer->HitTest(x, 10), -1) << x;
        Paint(); // must not fault
    }
    // One pixel per cell once there is room.
    fViewer->resize(LabelWidth(5) + 16, 200);
    fViewer->SetCharSet(Set(kShiftJis));
    EXPECT_EQ(fViewer->GetCellWidth(), 1);
    EXPECT_EQ(fViewer->HitTest(fViewer->GetGridLeft() + 3, 10), 3);
}

TEST_F(CharSetViewerTest, ScrollingClampsAndWheelMoves)
{
    fViewer->resize(400, 100);
    fViewer->SetCharSet(Set(kUnicode));
    const int maxScroll = fViewer->GetMaxScrollY();
    ASSERT_GT(maxScroll, 0);

    fViewer->ScrollX(300);
    EXPECT_EQ(fViewer->GetScrollX(), 255);
    fViewer->ScrollX(-4);
    EXPECT_EQ(fViewer->GetScrollX(), 0);
    fViewer->ScrollY(maxScroll + 50);
    EXPECT_EQ(fViewer->GetScrollY(), maxScroll);
    fViewer->ScrollY(0);

    int resized = 0;
    QObject::connect(fViewer.get(), &RCharSetViewer::Resize, [&] { ++resized; });
    const QPointF at(50, 50);
    auto wheel = [&](QPoint pixels, QPoint angle) {
        QWheelEvent event(at, fViewer->mapToGlobal(at), pixels, angle, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                          false);
        QApplication::sendEvent(fViewer.get(), &event);
    };
    wheel(QPoint(), QPoint(0, -120));
    EXPECT_EQ(fViewer->GetScrollY(), fViewer->GetCellWidth());
    wheel(QPoint(), QPoint(0, 120));
    EXPECT_EQ(fViewer->GetScrollY(), 0);
    wheel(QPoint(-3, -7), QPoint(0, -120));
    EXPECT_EQ(fViewer->GetScrollX(), 3);
    EXPECT_EQ(fViewer->GetScrollY(), 7);
    EXPECT_EQ(resized, 3);
    wheel(QPoint(), QPoint());
    EXPECT_EQ(resized, 3);
}

TEST_F(CharSetViewerTest, AreaScrollBarsFollowTheSet)
{
    RCharSetViewerArea area;
    area.resize(444, 222);
    area.SetFont(TestFont());
    QScrollBar* bottom = area.findChild<QScrollBar*>(QStringLiteral("ScrollBarBottom"));
    QWidget* frame = area.findChild<QWidget*>(QStringLiteral("FrameBottom"));
    QWidget* position = area.findChild<QWidget*>(QStringLiteral("EditPosition"));
    ASSERT_TRUE(bottom && frame && position);
    EXPECT_TRUE(position->isHidden());

    area.SetCharSet(Set(kAscii));
    EXPECT_TRUE(frame->isHidden());
    EXPECT_EQ(bottom->maximum(), 0);

    area.SetCharSet(Set(kUnicode));
    EXPECT_FALSE(frame->isHidden());
    EXPECT_EQ(bottom->maximum(), 255);
    bottom->setValue(0x81);
    EXPECT_EQ(area.GetScrollX(), 0x81);

    area.Select(0x263A);
    EXPECT_EQ(bottom->value(), 0x26);
    EXPECT_EQ(area.GetSelectedUCS4(), 0x263A);

    std::vector<int> clicked;
    QObject::connect(&area, &RCharSetViewerArea::CharClicked, [&](int code) { clicked.push_back(code); });
    RCharSetViewer* viewer = area.GetViewer();
    QRect rect;
    viewer->GetItemRect(rect, 0x41);
    QMouseEvent release(QEvent::MouseButtonRelease, rect.center(), viewer->mapToGlobal(rect.center()), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewer, &release);
    ASSERT_EQ(int(clicked.size()), 1);
    EXPECT_EQ(clicked[0], 0x2641);
}

TEST_F(CharSetViewerTest, CustomFontIsSharedAndReset)
{
    RCharSetViewer other;
    other.SetFont(TestFont());
    QFont big = TestFont();
    big.setPixelSize(30);
    RCharSetViewer::fCustomFont = big;
    RCharSetViewer::fUseCustomFont = 1;
    EXPECT_EQ(other.GetPaintFont(), big);

    fViewer->SetCharSet(Set(kAnsi));
    EXPECT_EQ(fViewer->GetCellHeight(), QFontMetrics(big).height() + 2);
    // The owner's font waits while the custom font is in use.
    QFont small = TestFont();
    small.setPixelSize(9);
    fViewer->SetFont(small);
    EXPECT_EQ(fViewer->GetCellHeight(), QFontMetrics(big).height() + 2);

    fViewer->ResetFont();
    EXPECT_EQ(RCharSetViewer::fUseCustomFont, 0);
    EXPECT_EQ(RCharSetViewer::fCustomFont, small);
    EXPECT_EQ(fViewer->GetCellHeight(), QFontMetrics(small).height() + 2);
}

struct OptionsCase
{
    const char* name;
    int useCustomFont;
    int version;
    bool read;
};

TEST_F(CharSetViewerTest, OptionsRoundTripFromVersion9009)
{
    const OptionsCase cases[] = {
        {"custom font", 1, 9009, true},
        {"no custom font", 0, 9100, true},
        {"version 9008", 1, 9008, false},
        {"older", 1, 8000, false},
    };
    QFont serif(QStringLiteral("DejaVu Serif"));
    serif.setPointSize(17);
    for (const OptionsCase& c : cases) {
        SCOPED_TRACE(c.name);
        RCharSetViewer::fUseCustomFont = c.useCustomFont;
        RCharSetViewer::fCustomFont = serif;
        MemStream out;
        ASSERT_EQ(RCharSetViewer::WriteOptions(out.f(), c.version), 0);
        const QByteArray bytes = out.Bytes();
        EXPECT_EQ(bytes.size() == 4, c.useCustomFont == 0);

        // Values that a read must replace, or keep when it reads nothing.
        RCharSetViewer::fUseCustomFont = 1 - c.useCustomFont;
        RCharSetViewer::fCustomFont = QFont(QStringLiteral("DejaVu Sans Mono"), 8);
        MemStream in(bytes);
        ASSERT_EQ(RCharSetViewer::ReadOptions(in.f(), c.version), 0);
        if (c.read) {
            EXPECT_EQ(std::ftell(in.f()), long(bytes.size()));
            EXPECT_EQ(RCharSetViewer::fUseCustomFont, c.useCustomFont);
            if (c.useCustomFont) {
                EXPECT_EQ(RCharSetViewer::fCustomFont.family(), serif.family());
                EXPECT_EQ(RCharSetViewer::fCustomFont.pointSize(), 17);
            }
        } else {
            EXPECT_EQ(std::ftell(in.f()), 0L);
            EXPECT_EQ(RCharSetViewer::fUseCustomFont, 1 - c.useCustomFont);
            EXPECT_EQ(RCharSetViewer::fCustomFont.pointSize(), 8);
        }
    }
}

} // namespace
