#include "RTextAdvanceCache.h"

#include <QApplication>
#include <QFontMetricsF>
#include <cmath>
#include <gtest/gtest.h>

namespace {

QFont StatusFont(int pixels)
{
    QFont font = QApplication::font();
    font.setPixelSize(pixels);
    return font;
}

// Texts of the kind the status fields show, and kerned capitals: the estimate stays within the tolerance of the
// shaped advance.
TEST(TextAdvanceCache, EstimatesAgreeWithShaping)
{
    const char* const texts[] = {
        "",      "Pos: 65536 [10000h]", "Val: 219 DBh", "Sel: 3 lines, 2 cols", "AVAVAV To Wa", "LYT'A.V,W",
        "0x4D2", "1|000h 617.5w"};
    RTextAdvanceCache cache;
    for (const int pixels : {11, 13, 19}) {
        const QFont font = StatusFont(pixels);
        const QFontMetricsF metrics(font);
        for (const char* text : texts) {
            SCOPED_TRACE(testing::Message() << pixels << " px: " << text);
            const QString string = QString::fromLatin1(text);
            qreal width = -1;
            ASSERT_TRUE(cache.Estimate(font, string, width));
            EXPECT_LE(std::abs(width - metrics.horizontalAdvance(string)), RTextAdvanceCache::kTolerance);
        }
    }
}

// Ligatures, characters past ASCII and long texts are left to shaping.
TEST(TextAdvanceCache, RefusesWhatPairsCannotTell)
{
    RTextAdvanceCache cache;
    const QFont font = StatusFont(13);
    const QString refused[] = {QStringLiteral("Size: 4d2fh"), QStringLiteral("caf\u00E9"), QStringLiteral("tab\there"),
                               QString(65, QLatin1Char('0'))};
    for (const QString& text : refused) {
        qreal width = -1;
        EXPECT_FALSE(cache.Estimate(font, text, width)) << text.toStdString();
    }
    qreal width = -1;
    EXPECT_TRUE(cache.Estimate(font, QString(64, QLatin1Char('0')), width));
}

// A new font measures afresh rather than keeping the advances of the last one.
TEST(TextAdvanceCache, FollowsTheFont)
{
    RTextAdvanceCache cache;
    const QString text = QStringLiteral("Pos: 1234 [4D2h]");
    qreal small = 0;
    qreal large = 0;
    qreal again = 0;
    ASSERT_TRUE(cache.Estimate(StatusFont(10), text, small));
    ASSERT_TRUE(cache.Estimate(StatusFont(20), text, large));
    ASSERT_TRUE(cache.Estimate(StatusFont(10), text, again));
    EXPECT_GT(large, small * 1.5);
    EXPECT_EQ(again, small);
    EXPECT_LE(std::abs(large - QFontMetricsF(StatusFont(20)).horizontalAdvance(text)), RTextAdvanceCache::kTolerance);
}

} // namespace
