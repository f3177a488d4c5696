#include "PaintProbe.h"
#include "RHighlight.h"
#include "RTheme.h"

#include <vector>

namespace {

// A hex view of the byte values 0..255 whose document colours them with one byte rule, as the document does per
// painted area.
class OverlaysPixels : public PaintView
{
protected:
    void SetUp() override
    {
        PaintView::SetUp();
        fSavedTheme = gTheme;
        fTheme = std::make_unique<RTheme>();
        gTheme = fTheme.get();
        fTheme->SetColor(27, 0x0000a0);
        fTheme->SetColor(28, 0x20c020);
        fRule.fName = QStringLiteral("&Control Characters");
        fRule.AddRecord(QStringLiteral("0..31,127"), RTextColor(gColorNone, gColorNone));

        QByteArray bytes(256, 0);
        for (int i = 0; i < 256; ++i)
            bytes[i] = char(i);
        OpenHex(bytes);
        fEditor->SetHighlightLine(false);
        fEditor->SetHighlightByte(false);
        QObject::connect(fEditor.get(), &REditZyq::OnGetHexData,
                         [this](Ruint64 at, int width, uchar* data, RColor* fore, RColor* back) {
                             std::vector<RTextColor> colors(static_cast<size_t>(width));
                             for (int i = 0; i < width; ++i)
                                 colors[size_t(i)] = RTextColor(fore[i], back[i]);
                             fRule.ColorArea(Rint64(at), width, data, colors.data(), 1, 1, 0);
                             for (int i = 0; i < width; ++i) {
                                 fore[i] = colors[size_t(i)].fore;
                                 back[i] = colors[size_t(i)].back;
                             }
                         });
    }

    void TearDown() override
    {
        PaintView::TearDown();
        gTheme = fSavedTheme;
        fTheme.reset();
    }

    RHighlight fRule;
    std::unique_ptr<RTheme> fTheme;
    RTheme* fSavedTheme = nullptr;
};

TEST_F(OverlaysPixels, ControlCharactersInTheThemePair)
{
    const int perLine = fEditor->GetDataWidth();
    ASSERT_GE(fEditor->GetNumRows(), 256 / perLine);
    const QImage image = Paint();
    int coloured = 0;
    for (int b = 0; b < 256; ++b) {
        const bool control = b < 32 || b == 127;
        const QColor at = image.pixelColor(Cell(b / perLine, b % perLine));
        if (control) {
            EXPECT_EQ(at, Q(0x20c020)) << "byte " << b;
        } else {
            EXPECT_NE(at, Q(0x20c020)) << "byte " << b;
        }
        coloured += at == Q(0x20c020);
    }
    EXPECT_EQ(coloured, 33);
}

TEST_F(OverlaysPixels, OccurrencesFilledByTheWorkerCarryTheOutline)
{
    fEditor->SetAutoHighlightForeColor(0xc00000);
    fEditor->SetSelection(64, 4, 0, -1);
    // What the worker leaves: two occurrences, colour none of their own.
    fEditor->GetAutoHighlightRanges().AddRange(84, 4, RTextColor(-1, -1));
    fEditor->GetAutoHighlightRanges().AddRange(200, 4, RTextColor(-1, -1));
    const int perLine = fEditor->GetDataWidth();
    const QImage image = Paint();
    for (int b : {84, 87, 200, 203})
        EXPECT_EQ(image.pixelColor(Cell(b / perLine, b % perLine)), Q(0xc00000)) << "byte " << b;
    for (int b : {83, 88, 199, 204})
        EXPECT_NE(image.pixelColor(Cell(b / perLine, b % perLine)), Q(0xc00000)) << "byte " << b;
}

} // namespace
