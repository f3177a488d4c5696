// One display row painted in the print layout: the document's colours on white, the address column on white, the
// separator strip, swapped groups, a text row past its byte-order mark and a row at the end position.

#include "EditorViewFixture.h"
#include "RColor.h"

#include <QImage>
#include <QPainter>

namespace {

constexpr RColor kPrintRed = 0x0000FF; // 0xBBGGRR

class EditorPrintLine : public EditorView
{
protected:
    // The row painted into a white image as wide as the editor.
    QImage Row(Rint64 line, int subline, Rint64 end)
    {
        QImage image(800, fEditor->GetLayout().fRowHeight, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        fEditor->PrintLine(&painter, image.rect(), line, subline, end);
        return image;
    }
    // The middle of byte i's cell in the left area, in image coordinates.
    QPoint Cell(int i) const
    {
        const RRowLayout& layout = fEditor->GetLayout();
        const int x = layout.fAddressWidth + int((layout.fXLeft[size_t(i)] + layout.fXLeft[size_t(i) + 1]) / 2);
        return QPoint(x, layout.fRowHeight / 2);
    }
    static bool Dark(QRgb pixel) { return qGray(pixel) < 100; }
    static int DarkCount(const QImage& image, const QRect& r)
    {
        int dark = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                dark += Dark(image.pixel(x, y));
        return dark;
    }
    QFont fFont = TestFont();
};

TEST_F(EditorPrintLine, ColouredBytesPrintTheirBackgroundAndTheRestIsWhite)
{
    QByteArray bytes(64, 'A');
    OpenHex(bytes);
    // A template's colours: bytes 0x10 to 0x1F on red.
    QObject::connect(fEditor.get(), &REditZyq::OnGetHexData, [](Ruint64 pos, int width, uchar*, RColor*, RColor* back) {
        for (int i = 0; i < width; ++i)
            if (pos + i >= 0x10 && pos + i < 0x20)
                back[i] = kPrintRed;
    });
    fEditor->PrintBegin(&fFont, 16, 0);
    const QImage plain = Row(0, 0, 64);
    const QImage red = Row(1, 0, 64);
    fEditor->PrintEnd();
    const QPoint cell = Cell(3);
    // A cell's corner, away from its digits.
    const QPoint corner(int(fEditor->GetLayout().fAddressWidth + fEditor->GetLayout().fXLeft[3]) + 1, 1);
    EXPECT_EQ(QColor(Qt::white).rgb(), plain.pixel(corner));
    EXPECT_EQ(QColor(255, 0, 0).rgb(), red.pixel(corner));
    EXPECT_GT(DarkCount(plain, QRect(cell.x() - 4, 0, 8, plain.height())), 0) << "black text";
    // The address column is white and carries its text.
    const QRect address(0, 0, fEditor->GetLayout().fAddressWidth - 1, plain.height());
    EXPECT_EQ(QColor(Qt::white).rgb(), plain.pixel(1, 1));
    EXPECT_GT(DarkCount(red, address), 0);
}

TEST_F(EditorPrintLine, SeparatorPrintsItsLightGreyStrip)
{
    OpenHex(QByteArray(32, 'B'));
    fEditor->PrintBegin(&fFont, 16, 0);
    const QImage row = Row(0, 0, 32);
    const RRowLayout& layout = fEditor->GetLayout();
    const int x = layout.fAddressWidth + layout.fLeftAreaWidth + layout.fSeparatorSpacing;
    ASSERT_GT(layout.fSeparatorWidth, 0);
    EXPECT_EQ(R_MakeQColor(gColorLightGray).rgb(), row.pixel(x + layout.fSeparatorWidth / 2, 2));
    fEditor->PrintEnd();
}

TEST_F(EditorPrintLine, RowAtOrPastTheEndPrintsBlankAndTheEndCutsARow)
{
    QByteArray bytes(48, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(0xF0);
    OpenHex(bytes);
    fEditor->PrintBegin(&fFont, 16, 0);
    const QImage atEnd = Row(1, 0, 16);
    const QImage cut = Row(1, 0, 20);
    fEditor->PrintEnd();
    EXPECT_EQ(0, DarkCount(atEnd, atEnd.rect())) << "blank, address included";
    const QPoint first = Cell(0);
    const QPoint fifth = Cell(4);
    EXPECT_GT(DarkCount(cut, QRect(first.x() - 4, 0, 8, cut.height())), 0);
    EXPECT_EQ(0, DarkCount(cut, QRect(fifth.x() - 4, 0, 8, cut.height()))) << "nothing from the end on";
}

TEST_F(EditorPrintLine, TextRowStartsPastTheByteOrderMark)
{
    OpenText(QByteArray("\xEF\xBB\xBFXYZ\nnext\n"));
    fEditor->GetLayout().fBOMSize = 3;
    fEditor->PrintBegin(&fFont, 16, 0);
    const QImage withMark = Row(0, 0, 100);
    fEditor->GetLayout().fBOMSize = 0;
    const QImage rawMark = Row(0, 0, 100);
    fEditor->PrintEnd();
    EXPECT_NE(withMark, rawMark) << "the mark's bytes are not printed as characters";
}

} // namespace
