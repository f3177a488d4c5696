// The column ruler: ticks and labels probed at the columns and cells the editor's layout puts them, the cursor and
// hover marks, the tool tip's text and the hover column's limits.

#include "PaintProbe.h"
#include "RRuler.h"

#include <QCoreApplication>
#include <QHoverEvent>
#include <cmath>

namespace {

constexpr RColor kBack = 0xFFFFFF;
constexpr RColor kText = 0x000000;
constexpr RColor kLine = 0xFF0000;
constexpr RColor kMarker = 0x00C000;

class RulerView : public PaintView
{
protected:
    void SetUp() override
    {
        PaintView::SetUp();
        *gSettings = RSettings();
        fRuler = std::make_unique<RRuler>();
        QFont font = TestFont();
        fRuler->SetRulerFont(&font);
        fRuler->SetRulerColor(kBack);
        fRuler->SetRulerTextColor(kText);
        fRuler->SetRulerLineColor(kLine);
        fRuler->SetRulerMarkerColor(kMarker);
        fRuler->SetEditor(fEditor.get());
        fRuler->resize(fEditor->width(), fRuler->height());
        fEditor->SetRuler(fRuler.get());
    }

    void TearDown() override
    {
        fRuler.reset();
        PaintView::TearDown();
    }

    void Resize(int width)
    {
        fEditor->resize(width, fEditor->height());
        fEditor->ResizeControl();
        fRuler->resize(width, fRuler->height());
    }

    QImage Render()
    {
        QImage image(fRuler->size(), QImage::Format_RGB32);
        image.fill(Qt::magenta);
        fRuler->render(&image);
        return image;
    }

    // The labels as drawn, in order, with their horizontal centres.
    std::vector<std::pair<QString, double>> Labels()
    {
        TextProbe probe(fRuler->size());
        QPainter painter(&probe);
        painter.setFont(fRuler->font());
        const QRect rect(0, 0, fRuler->width(), fRuler->height() - 1);
        const double x0 = fEditor->GetAddressWidth() - double(fEditor->GetScrollX());
        fRuler->DrawRulerTicks(&painter, x0, fEditor->GetCharsPerByteLeft(), fEditor->GetXPositions(0), rect);
        const QFontMetricsF metrics(fRuler->font());
        std::vector<std::pair<QString, double>> labels;
        for (const auto& run : probe.Runs())
            labels.push_back({run.text, run.at.x() + metrics.horizontalAdvance(run.text) / 2});
        return labels;
    }

    // x of a text column as the editor lays it out.
    double ColumnX(int c) const
    {
        return fEditor->GetAddressWidth() - double(fEditor->GetScrollX()) + fEditor->GetTextLeftMargin() +
               c * fEditor->GetCharWidth();
    }
    // x of a hex cell's centre in the left area.
    double CellCentre(int c) const
    {
        const int s = fEditor->GetCharsPerByteLeft();
        return fEditor->GetAddressWidth() + s * fEditor->GetCharWidthForSize(s) / 2 + fEditor->GetXPositions(0)[c];
    }
    // The bottom row that ticks stand on (the row above the border line).
    int Bottom() const { return fRuler->height() - 2; }

    void OpenTextLines()
    {
        QByteArray text;
        for (int i = 0; i < 20; ++i)
            text += QByteArray(120, 'x') + '\n';
        OpenText(text);
    }

    std::unique_ptr<RRuler> fRuler;
};

QColor At(const QImage& image, int x, int y)
{
    return image.pixelColor(x, y);
}

// The height of the tick at x: text-coloured pixels upwards from the bottom row, less one (a lone dot is height 0).
int TickHeight(const QImage& image, int x, int bottom)
{
    int h = -1;
    for (int y = bottom; y >= 0 && At(image, x, y) == Q(kText); --y)
        ++h;
    return h;
}

using ColumnRulerText = RulerView;

TEST_F(ColumnRulerText, LabelsInHexUnitsSitOverEvery16thColumnWithHalfTicks)
{
    OpenTextLines();
    ASSERT_EQ(fRuler->height(), QFontMetrics(fRuler->font()).ascent() + 4);
    const auto labels = Labels();
    ASSERT_GE(labels.size(), 3u);
    const char* expected[] = {"0h", "10h", "20h"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(labels[size_t(i)].first, QString::fromLatin1(expected[i]));
        EXPECT_NEAR(labels[size_t(i)].second, ColumnX(16 * i), 1.0) << expected[i];
    }
    const QImage image = Render();
    for (int c : {8, 24, 40})
        EXPECT_EQ(TickHeight(image, int(ColumnX(c)), Bottom()), 2) << "column " << c;
    for (int c : {3, 12, 17})
        EXPECT_EQ(TickHeight(image, int(ColumnX(c)), Bottom()), 0) << "column " << c;
    // The border line: ruler colour under the address column, line colour from there on.
    EXPECT_EQ(At(image, fEditor->GetAddressWidth() / 2, fRuler->height() - 1), Q(kBack));
    EXPECT_EQ(At(image, fRuler->width() - 2, fRuler->height() - 1), Q(kLine));
}

TEST_F(ColumnRulerText, LabelsFollowTheHexDisplayOptions)
{
    OpenTextLines();
    gSettings->hexDisplayFormat = 1;
    gSettings->lowercaseHex = 1;
    Resize(1800);
    const auto labels = Labels();
    ASSERT_GE(labels.size(), 12u);
    EXPECT_EQ(labels[1].first, QStringLiteral("0x10"));
    EXPECT_EQ(labels[10].first, QStringLiteral("0xa0"));
}

TEST_F(ColumnRulerText, TicksWithoutLabelsInDecimalUnits)
{
    OpenTextLines();
    fRuler->SetRulerShowLabels(0);
    fRuler->SetRulerUnits(1);
    ASSERT_EQ(fRuler->height(), 5);
    EXPECT_TRUE(Labels().empty());
    const QImage image = Render();
    struct Case
    {
        int column, height;
    } cases[] = {{10, 2}, {20, 2}, {5, 1}, {15, 1}, {7, 0}, {80, 2}, {70, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(TickHeight(image, int(ColumnX(c.column)), Bottom()), c.height) << "column " << c.column;
    // Column 80 has a second line beside it; column 70 does not.
    EXPECT_EQ(TickHeight(image, int(ColumnX(80)) + 1, Bottom()), 2);
    EXPECT_LT(TickHeight(image, int(ColumnX(70)) + 1, Bottom()), 2);
}

TEST_F(ColumnRulerText, FlatTicksHangFromTheTop)
{
    OpenTextLines();
    fRuler->SetRulerShowLabels(0);
    fRuler->SetRulerUnits(1);
    fRuler->SetRulerFlat(1);
    const QImage image = Render();
    const int x10 = int(ColumnX(10)), x5 = int(ColumnX(5));
    for (int y = 1; y <= 3; ++y)
        EXPECT_EQ(At(image, x10, y), Q(kText)) << y;
    EXPECT_EQ(At(image, x5, 2), Q(kText));
    EXPECT_EQ(At(image, x5, 3), Q(kBack));
}

TEST_F(ColumnRulerText, CursorArrowAndHoverMark)
{
    OpenTextLines();
    fRuler->SetRulerShowArrows(1);
    fEditor->SetCursor(5, 0, 0, 0, 0, 1);
    const int cx = int(fEditor->GetAddressWidth() + fEditor->GetCursorX());
    QImage image = Render();
    EXPECT_EQ(At(image, cx, 0), Q(kMarker));
    EXPECT_EQ(At(image, cx, 1), Q(kMarker));

    fRuler->SetRulerShowLabels(0);
    fRuler->UpdateHoverPos(QPoint(int(ColumnX(30)) + 1, 2));
    ASSERT_EQ(fRuler->GetHoverColumn(), 30);
    image = Render();
    const int h = fRuler->height();
    EXPECT_EQ(At(image, cx, h - 3), Q(kMarker));
    // The V's point sits at the bottom, its arms reach the top.
    EXPECT_EQ(At(image, int(ColumnX(30)), h - 2), Q(kMarker));
    EXPECT_EQ(At(image, int(ColumnX(30)) - 2, 0), Q(kMarker));
}

TEST_F(ColumnRulerText, HoverColumnIsTheNearestColumnAndNoneLeftOfTheText)
{
    OpenTextLines();
    const double w = fEditor->GetCharWidth();
    fRuler->UpdateHoverPos(QPoint(int(ColumnX(12) + w * 0.4), 1));
    EXPECT_EQ(fRuler->GetHoverColumn(), 12);
    fRuler->UpdateHoverPos(QPoint(int(ColumnX(12) + w * 0.6) + 1, 1));
    EXPECT_EQ(fRuler->GetHoverColumn(), 13);
    fRuler->UpdateHoverPos(QPoint(0, 1));
    EXPECT_EQ(fRuler->GetHoverColumn(), -1);
}

using ColumnRulerHex = RulerView;

class ColumnRulerHexDigits : public RulerView, public ::testing::WithParamInterface<int>
{
};

TEST_P(ColumnRulerHexDigits, OneDigitPerCellAtSixteenPerLine)
{
    OpenHex(QByteArray(256, 'a'));
    gSettings->lowercaseHex = GetParam();
    fEditor->SetDataWidth(16);
    const auto labels = Labels();
    ASSERT_EQ(labels.size(), 16u);
    const QString digits = GetParam() ? QStringLiteral("0123456789abcdef") : QStringLiteral("0123456789ABCDEF");
    const QFontMetricsF metrics(fRuler->font());
    for (int c = 0; c < 16; ++c) {
        EXPECT_EQ(labels[size_t(c)].first, digits.mid(c, 1));
        // Over the cell's first digit, as the editor draws the byte's high nibble.
        const double left = labels[size_t(c)].second - metrics.horizontalAdvance(digits.mid(c, 1)) / 2;
        EXPECT_NEAR(left, fEditor->GetAddressWidth() + fEditor->GetXPositions(0)[c] + fEditor->GetHexDigitWidth() / 2,
                    1.0)
            << c;
    }
}

INSTANTIATE_TEST_SUITE_P(ColumnRuler, ColumnRulerHexDigits, ::testing::Values(0, 1));

TEST_F(ColumnRulerHex, TwoDigitLabelsOverEverySecondCellAtSixtyFourPerLine)
{
    OpenHex(QByteArray(1024, 'a'));
    Resize(2600);
    fEditor->SetDataWidth(64);
    const auto labels = Labels();
    ASSERT_EQ(labels.size(), 32u);
    const int s = fEditor->GetCharsPerByteLeft();
    for (int i = 0; i < 32; ++i) {
        EXPECT_EQ(labels[size_t(i)].first, QString::asprintf("%02X", 2 * i));
        EXPECT_NEAR(labels[size_t(i)].second, CellCentre(2 * i), 1.0) << i;
    }
    EXPECT_EQ(s, 2);
}

TEST_F(ColumnRulerHex, TicksAtCellCentresWithoutLabels)
{
    OpenHex(QByteArray(256, 'a'));
    fEditor->SetDataWidth(16);
    fRuler->SetRulerShowLabels(0);
    ASSERT_EQ(fRuler->height(), 5);
    const QImage image = Render();
    // Hex units: major every 8 cells, half every 4.
    const int expected[16] = {2, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0};
    for (int c = 0; c < 16; ++c)
        EXPECT_EQ(TickHeight(image, int(CellCentre(c)), Bottom()), expected[c]) << "cell " << c;
}

TEST_F(ColumnRulerHex, CursorTriangleOverTheCursorCell)
{
    OpenHex(QByteArray(256, 'a'));
    fEditor->SetDataWidth(16);
    fRuler->SetRulerShowArrows(1);
    fEditor->SetCursor(16 * 3 + 5, 0, 0, 0, 0, 1);
    ASSERT_EQ(fRuler->GetCursorColumn(), 5);
    const QImage image = Render();
    EXPECT_EQ(At(image, int(CellCentre(5)), 0), Q(kMarker));
    EXPECT_NE(At(image, int(CellCentre(4)), 0), Q(kMarker));
}

TEST_F(ColumnRulerHex, HoverColumnStaysInsideTheLine)
{
    OpenHex(QByteArray(256, 'a'));
    fEditor->SetDataWidth(16);
    struct Case
    {
        int x, column;
    } cases[] = {{int(CellCentre(6)), 6},
                 {int(CellCentre(12)) + 1, 12},
                 {0, 0},
                 {-500, 0},
                 {fEditor->width() - 1, 15},
                 {int(fEditor->GetAddressWidth() + fEditor->GetXPositions(1)[9]) + 2, 9}};
    for (const Case& c : cases) {
        fRuler->UpdateHoverPos(QPoint(c.x, 2));
        EXPECT_EQ(fRuler->GetHoverColumn(), c.column) << "x " << c.x;
    }
}

struct ToolTipCase
{
    int units;
    int hover; // -1: none
    const char* text;
};

class ColumnRulerToolTip : public RulerView, public ::testing::WithParamInterface<ToolTipCase>
{
};

TEST_P(ColumnRulerToolTip, NamesTheHoverAndTheCursorColumn)
{
    OpenHex(QByteArray(256, 'a'));
    fEditor->SetDataWidth(16);
    fEditor->SetCursor(16 + 3, 0, 0, 0, 0, 1);
    fRuler->SetRulerUnits(GetParam().units);
    if (GetParam().hover >= 0)
        fRuler->UpdateHoverPos(QPoint(int(CellCentre(GetParam().hover)), 2));
    EXPECT_EQ(fRuler->GetToolTipText(), QString::fromLatin1(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(ColumnRuler, ColumnRulerToolTip,
                         ::testing::Values(ToolTipCase{1, 12, "Ruler: 12\nCurrent: 3"},
                                           ToolTipCase{0, 12, "Ruler: Ch\nCurrent: 3h"},
                                           ToolTipCase{1, -1, "Current: 3"}, ToolTipCase{0, -1, "Current: 3h"}));

TEST_F(ColumnRulerHex, HoverEventsSetAndClearTheColumn)
{
    OpenHex(QByteArray(256, 'a'));
    fEditor->SetDataWidth(16);
    const QPointF at(CellCentre(7), 2);
    QHoverEvent move(QEvent::HoverMove, at, at, QPointF(-1, -1));
    QCoreApplication::sendEvent(fRuler.get(), &move);
    EXPECT_EQ(fRuler->GetHoverColumn(), 7);
    QHoverEvent leave(QEvent::HoverLeave, QPointF(-1, -1), QPointF(-1, -1), at);
    QCoreApplication::sendEvent(fRuler.get(), &leave);
    EXPECT_EQ(fRuler->GetHoverColumn(), -1);
}

TEST_F(ColumnRulerHex, WithoutAnEditorOnlyTheBackgroundAndLine)
{
    fRuler->SetEditor(nullptr);
    const QImage image = Render();
    EXPECT_EQ(At(image, 100, 1), Q(kBack));
    EXPECT_EQ(At(image, 100, fRuler->height() - 1), Q(kLine));
}

} // namespace
