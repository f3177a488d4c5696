#include "RColor.h"
#include "RUtilDraw.h"

#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QSet>
#include <climits>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

const QRgb kBackground = qRgb(0x12, 0x34, 0x56);

QImage Canvas(int size)
{
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(kBackground);
    return image;
}

QRgb Rgb(RColor value)
{
    return R_MakeQColor(value).rgb();
}

// The painted pixels, moved so that the smallest x and y are 0: shapes compare whatever their position.
QSet<QPoint> Shape(const QImage& image)
{
    QSet<QPoint> points;
    int minX = image.width();
    int minY = image.height();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != kBackground) {
                points.insert(QPoint(x, y));
                minX = qMin(minX, x);
                minY = qMin(minY, y);
            }
        }
    }
    QSet<QPoint> moved;
    for (const QPoint& p : points)
        moved.insert(p - QPoint(minX, minY));
    return moved;
}

// Clockwise on screen by quarter turns.
QSet<QPoint> Turn(const QSet<QPoint>& shape, int quarters)
{
    QSet<QPoint> turned;
    int minX = INT_MAX;
    int minY = INT_MAX;
    for (QPoint p : shape) {
        for (int i = 0; i < quarters; ++i)
            p = QPoint(-p.y(), p.x());
        turned.insert(p);
        minX = qMin(minX, p.x());
        minY = qMin(minY, p.y());
    }
    QSet<QPoint> moved;
    for (const QPoint& p : turned)
        moved.insert(p - QPoint(minX, minY));
    return moved;
}

QImage Arrow(QStyle::PrimitiveElement direction, int bar, int offset, int length, int solid = 0)
{
    QImage image = Canvas(40);
    QPainter painter(&image);
    EXPECT_EQ(R_DrawArrow(&painter, direction, QRect(4, 4, 32, 32), Qt::white, bar, offset, length, solid), 0);
    return image;
}

QSize Extent(const QSet<QPoint>& shape)
{
    QSize size;
    for (const QPoint& p : shape)
        size = size.expandedTo(QSize(p.x() + 1, p.y() + 1));
    return size;
}

// Whether the pixels of one column (or row) lie strictly between the outermost ones of another.
bool Narrower(const QSet<QPoint>& shape, bool column, int inner, int outer)
{
    int lo[2] = {INT_MAX, INT_MAX};
    int hi[2] = {INT_MIN, INT_MIN};
    for (const QPoint& p : shape) {
        const int line = column ? p.x() : p.y();
        const int along = column ? p.y() : p.x();
        for (int i = 0; i < 2; ++i) {
            if (line == (i ? outer : inner)) {
                lo[i] = qMin(lo[i], along);
                hi[i] = qMax(hi[i], along);
            }
        }
    }
    return lo[0] != INT_MAX && lo[1] != INT_MAX && lo[0] > lo[1] && hi[0] < hi[1];
}

int Count(const QSet<QPoint>& shape, bool column, int at)
{
    int n = 0;
    for (const QPoint& p : shape)
        n += (column ? p.x() : p.y()) == at ? 1 : 0;
    return n;
}

} // namespace

TEST(DrawingBar, OutlineFillAndShadowColumns)
{
    const RColor base = 0x80C0F0;
    const RColor border = 0x0000FF;
    const RColor fill = 0x00FF00;
    R_InitShadowColors(base);
    EXPECT_EQ(R_GetShadowDarkColor(), R_ScaleColor(base, 0.75));
    EXPECT_EQ(R_GetShadowLightColor(), R_ScaleColor(base, 0.9));

    struct Case
    {
        RColor fill;
        int shadow;
    };
    for (const Case c : {Case{fill, 1}, Case{fill, 0}, Case{RColor(0xFFFFFFFF), 1}}) {
        SCOPED_TRACE(testing::Message() << "fill " << c.fill << " shadow " << c.shadow);
        QImage image = Canvas(32);
        {
            QPainter painter(&image);
            R_DrawBar(&painter, 10, 10, 20, 20, c.fill, border, c.shadow);
        }
        const QRgb inside = c.fill == gColorNone ? kBackground : Rgb(c.fill);
        const QRgb dark = c.shadow ? Rgb(R_GetShadowDarkColor()) : kBackground;
        const QRgb light = c.shadow ? Rgb(R_GetShadowLightColor()) : kBackground;
        // Across the middle row and down the middle column the bar looks the same.
        for (bool across : {true, false}) {
            auto at = [&](int i) { return across ? image.pixel(i, 15) : image.pixel(15, i); };
            EXPECT_EQ(at(9), kBackground);
            EXPECT_EQ(at(10), Rgb(border));
            for (int i = 11; i <= 18; ++i)
                EXPECT_EQ(at(i), inside) << i;
            EXPECT_EQ(at(19), Rgb(border));
            EXPECT_EQ(at(20), dark);
            EXPECT_EQ(at(21), light);
            EXPECT_EQ(at(22), kBackground);
        }
        // The shadow starts one and two pixels below the top, as if the light came from the upper left.
        EXPECT_EQ(image.pixel(20, 10), kBackground);
        EXPECT_EQ(image.pixel(20, 11), dark);
        EXPECT_EQ(image.pixel(21, 11), kBackground);
        EXPECT_EQ(image.pixel(21, 12), light);
        EXPECT_EQ(image.pixel(10, 20), kBackground);
        EXPECT_EQ(image.pixel(11, 20), dark);
    }
}

TEST(DrawingBar, SectionAndPaletteRoles)
{
    QImage image = Canvas(16);
    {
        QPainter painter(&image);
        R_DrawSection(&painter, 2, 3, 6, 5, 0x0000FF);
        // A palette role as a pen colour is resolved first.
        R_SetPenColor(&painter, -2);
        painter.drawPoint(10, 10);
    }
    EXPECT_EQ(Shape(image).size(), 4 * 2 + 1);
    EXPECT_EQ(image.pixel(2, 3), qRgb(0xFF, 0, 0));
    EXPECT_EQ(image.pixel(5, 4), qRgb(0xFF, 0, 0));
    EXPECT_EQ(image.pixel(6, 4), kBackground);
    EXPECT_EQ(image.pixel(5, 5), kBackground);
    EXPECT_EQ(image.pixel(10, 10), Rgb(R_MapPaletteColor(-2)));
}

TEST(DrawingArrow, DirectionsAreQuarterTurnsOfOneGlyph)
{
    struct Case
    {
        int offset;
        int length;
    };
    for (const Case c : {Case{0, 1}, Case{-1, 1}, Case{0, 3}, Case{1, 2}}) {
        SCOPED_TRACE(testing::Message() << "offset " << c.offset << " length " << c.length);
        const QSet<QPoint> left = Shape(Arrow(QStyle::PE_IndicatorArrowLeft, 0, c.offset, c.length));
        const QSet<QPoint> up = Shape(Arrow(QStyle::PE_IndicatorArrowUp, 0, c.offset, c.length));
        ASSERT_GT(left.size(), 8);
        // The tip is the narrow end: the first column pointing left, the first row pointing up.
        const QSize leftSize = Extent(left);
        const QSize upSize = Extent(up);
        EXPECT_TRUE(Narrower(left, true, 0, leftSize.width() - 1));
        EXPECT_TRUE(Narrower(up, false, 0, upSize.height() - 1));

        EXPECT_EQ(Shape(Arrow(QStyle::PE_IndicatorArrowRight, 0, c.offset, c.length)), Turn(left, 2));
        EXPECT_EQ(Shape(Arrow(QStyle::PE_IndicatorArrowDown, 0, c.offset, c.length)), Turn(up, 2));
        // Up and down are evened out to an odd width, so that their tip sits on one pixel column: a quarter turn
        // of the left glyph give or take that pixel.
        EXPECT_EQ(upSize.width() % 2, 1);
        EXPECT_LE(std::abs(upSize.width() - leftSize.height()), 1);
        EXPECT_LE(std::abs(upSize.height() - leftSize.width()), 1);
    }
}

TEST(DrawingArrow, BarLiesOppositeTheTip)
{
    struct Case
    {
        QStyle::PrimitiveElement direction;
        bool column; // the bar runs down a column (left and right arrows) or along a row
        bool atMax;  // it is the last column or row, not the first
    };
    const Case cases[] = {
        {QStyle::PE_IndicatorArrowLeft, true, true},
        {QStyle::PE_IndicatorArrowRight, true, false},
        {QStyle::PE_IndicatorArrowUp, false, true},
        {QStyle::PE_IndicatorArrowDown, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "direction " << int(c.direction));
        const QSet<QPoint> plain = Shape(Arrow(c.direction, 0, 0, 1));
        const QSet<QPoint> barred = Shape(Arrow(c.direction, 1, 0, 1));
        int last = 0;
        for (const QPoint& p : barred)
            last = qMax(last, c.column ? p.x() : p.y());
        const int line = c.atMax ? last : 0;
        EXPECT_EQ(Count(barred, c.column, line), 9);
        EXPECT_EQ(barred.size(), plain.size() + 9);
    }
}

TEST(DrawingArrow, SolidTrianglePointsTheSameWay)
{
    const QImage left = Arrow(QStyle::PE_IndicatorArrowLeft, 0, 0, 1, 1);
    const QImage right = Arrow(QStyle::PE_IndicatorArrowRight, 0, 0, 1, 1);
    const QSet<QPoint> l = Shape(left);
    const QSet<QPoint> r = Shape(right);
    ASSERT_GT(l.size(), 10);
    EXPECT_TRUE(Narrower(l, true, 0, Extent(l).width() - 1));
    EXPECT_TRUE(Narrower(r, true, Extent(r).width() - 1, 0));

    // The scroll-bar form is the bar-less chevron of length 1 with offset -1, or 0 for a solid second arrow.
    for (int solid : {0, 1}) {
        for (int second : {0, 1}) {
            QImage drawn = Canvas(40);
            {
                QPainter painter(&drawn);
                R_DrawScrollBarArrow(&painter, QStyle::PE_IndicatorArrowDown, QRect(4, 4, 32, 32), Qt::white, solid,
                                     second);
            }
            EXPECT_EQ(drawn, Arrow(QStyle::PE_IndicatorArrowDown, 0, solid && second ? 0 : -1, 1, solid))
                << solid << second;
        }
    }
}

TEST(DrawingX, CrossStaysInsideItsRectangle)
{
    for (int half = 2; half <= 5; ++half) {
        SCOPED_TRACE(testing::Message() << "half size " << half);
        QImage image = Canvas(48);
        {
            QPainter painter(&image);
            painter.translate(3, 2);
            R_DrawX(&painter, QRect(13, 14, 16, 16), Qt::white, half);
            // The caller's own transformation comes back.
            EXPECT_EQ(painter.worldTransform(), QTransform::fromTranslate(3, 2));
        }
        int painted = 0;
        int quadrants[2][2] = {};
        for (int y = 0; y < 48; ++y) {
            for (int x = 0; x < 48; ++x) {
                if (image.pixel(x, y) == kBackground)
                    continue;
                ++painted;
                EXPECT_TRUE(x >= 16 && x < 32 && y >= 16 && y < 32) << x << "," << y;
                quadrants[x < 24][y < 24]++;
            }
        }
        EXPECT_GT(painted, 4 * half);
        // Two diagonal strokes reach all four corners of the cross.
        for (auto& row : quadrants) {
            EXPECT_GT(row[0], 0);
            EXPECT_GT(row[1], 0);
        }
    }
}
