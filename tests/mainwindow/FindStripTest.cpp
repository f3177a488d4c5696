// The position strip of both result panels, painted into an image and probed along its middle column.

#include "FindPanelsFixture.h"
#include "RTheme.h"

#include <QImage>
#include <QPainter>

namespace {

class FindStrip : public FindPanelsFixture
{
protected:
    static constexpr QRgb kUnpainted = 0xFF123456;

    // Paints the strip of a widget of that size and returns what it drew.
    static QImage Paint(QSize size, int kind, int row, RFindRanges* ranges)
    {
        QWidget widget;
        widget.resize(size);
        QImage image(size, QImage::Format_ARGB32);
        image.fill(kUnpainted);
        QPainter painter(&image);
        TFormOutputFind::PaintFindRanges(&widget, &painter, kind, row, ranges);
        return image;
    }

    static QRgb Slot(int slot) { return gTheme->GetQColor(slot).rgb() | 0xFF000000; }

    // Runs of the colour down the column.
    static int Runs(const QImage& image, int x, QRgb color)
    {
        int runs = 0;
        bool inside = false;
        for (int y = 0; y < image.height(); ++y) {
            const bool hit = (image.pixel(x, y) | 0xFF000000) == color;
            runs += hit && !inside;
            inside = hit;
        }
        return runs;
    }

    // The first row of the column in the colour, -1 when none.
    static int FirstRow(const QImage& image, int x, QRgb color)
    {
        for (int y = 0; y < image.height(); ++y)
            if ((image.pixel(x, y) | 0xFF000000) == color)
                return y;
        return -1;
    }

    // A record of count one-byte hits ten bytes apart in a file of ten times as many bytes.
    static RFindRanges* Spaced(RFindRanges* ranges, int count, const QString& file = QStringLiteral("f.bin"))
    {
        Hits hits;
        for (int i = 0; i < count; ++i)
            hits.push_back({i * 10, 1});
        AddRecord(ranges, QStringLiteral("x"), hits, file, Rint64(count) * 10);
        return ranges;
    }
};

TEST_F(FindStrip, SmallStripsAndMissingResults)
{
    RFindRanges ranges;
    Spaced(&ranges, 5);
    for (QSize size : {QSize(8, 300), QSize(33, 8)}) {
        const QImage image = Paint(size, 2, 1, &ranges);
        EXPECT_EQ(image.pixel(size.width() / 2, size.height() / 2), kUnpainted) << size.width() << "x" << size.height();
    }
    RFindRanges empty;
    const struct
    {
        const char* what;
        int kind;
        RFindRanges* ranges;
    } cases[] = {{"no list", 2, nullptr}, {"an empty list", 2, &empty}, {"no document", 1, &ranges}};
    for (const auto& c : cases) {
        const QImage image = Paint(QSize(33, 300), c.kind, 0, c.ranges);
        EXPECT_EQ(image.pixel(16, 150) | 0xFF000000, Slot(108)) << c.what;
        EXPECT_EQ(image.pixel(4, 150) | 0xFF000000, Slot(107)) << c.what;
    }
    TFormEdit* edit = Open(QStringLiteral("empty.bin"), QByteArray(), QStringLiteral("&Hex"));
    ASSERT_TRUE(edit);
    EXPECT_EQ(Paint(QSize(33, 300), 1, 0, &ranges).pixel(16, 150) | 0xFF000000, Slot(108)) << "an empty document";
}

TEST_F(FindStrip, AboutAHundredHitsAreVisited)
{
    const struct
    {
        int hits, marks;
    } cases[] = {{150, 150}, {199, 199}, {350, 117}, {1000, 100}};
    for (const auto& c : cases) {
        RFindRanges ranges;
        Spaced(&ranges, c.hits);
        const QImage image = Paint(QSize(33, 3000), 2, 0, &ranges);
        EXPECT_EQ(Runs(image, 16, Slot(99)), c.marks) << c.hits << " hits";
        EXPECT_EQ(Runs(image, 16, Slot(100)), 0) << "a header row selects no hit";
    }
}

TEST_F(FindStrip, TheCurrentHitIsMarkedAtBothEdges)
{
    RFindRanges ranges;
    // A zero-length hit at the middle of a 1000-byte file.
    AddRecord(&ranges, QStringLiteral("x"), {{100, 10}, {500, 0}}, QStringLiteral("f.bin"), 1000);
    const QImage image = Paint(QSize(33, 1007 + 1), 2, 2, &ranges);
    // h is 1000: byte 500 maps to 500, drawn 5 lower, one pixel high.
    const int y = 500 + 5;
    EXPECT_EQ(image.pixel(16, y) | 0xFF000000, Slot(100));
    EXPECT_NE(image.pixel(16, y + 1) | 0xFF000000, Slot(100));
    EXPECT_EQ(image.pixel(2, y - 2) | 0xFF000000, Slot(105));
    EXPECT_EQ(image.pixel(3, y) | 0xFF000000, Slot(105));
    EXPECT_EQ(image.pixel(32, y - 2) | 0xFF000000, Slot(105));
    EXPECT_EQ(image.pixel(31, y) | 0xFF000000, Slot(105));
    // The unselected hit keeps the plain mark.
    EXPECT_EQ(image.pixel(16, 100 + 5) | 0xFF000000, Slot(99));
}

TEST_F(FindStrip, FindInFilesScalesByEachFilesSize)
{
    RFindRanges ranges;
    AddRecord(&ranges, QStringLiteral("x"), {{250, 1}}, QStringLiteral("small.bin"), 1000);
    AddRecord(&ranges, QStringLiteral("x"), {{250, 1}}, QStringLiteral("large.bin"), 2000);
    const QImage small = Paint(QSize(33, 1008), 2, 1, &ranges);
    const QImage large = Paint(QSize(33, 1008), 2, 3, &ranges);
    EXPECT_EQ(FirstRow(small, 16, Slot(100)), 250 + 5);
    EXPECT_EQ(FirstRow(large, 16, Slot(100)), 125 + 5);
}

TEST_F(FindStrip, FindResultsScalesByTheDocument)
{
    TFormEdit* edit = Open(QStringLiteral("d.bin"), QByteArray(4000, 'x'), QStringLiteral("&Hex"));
    ASSERT_TRUE(edit);
    AddRecord(edit->CreateFindRanges(), QStringLiteral("x"), {{1000, 4}});
    const QImage image = Paint(QSize(33, 1008), 1, 1, edit->GetFindRanges());
    EXPECT_EQ(FirstRow(image, 16, Slot(100)), 250 + 5);
}

} // namespace
