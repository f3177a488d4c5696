// The hex layout of an editor in a real X window: the window is mapped and resized by the X server (xdotool), the
// screen is grabbed, and the pixels are probed at rectangles computed from the layout the widget reports. Until
// the widget paints its rows itself, a probe subclass paints every cell the layout placed.

#include "EditorFixture.h"
#include "EventWait.h"
#include "RealWindow.h"

#include <QGuiApplication>
#include <QImage>
#include <QMainWindow>
#include <QPainter>
#include <cmath>
#include <functional>

namespace {

const QColor kAddress(0, 0, 255);
const QColor kLeftCell(0, 160, 0);
const QColor kRightCell(255, 0, 0);
const QColor kEmpty(255, 255, 255);

class ProbeEditor : public REditZyq
{
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        ++paints;
        QPainter painter(this);
        painter.fillRect(rect(), kEmpty);
        painter.fillRect(QRect(0, 0, GetAddressWidth(), height()), kAddress);
        const int rows = std::min<Rint64>(GetNumRows(), 3);
        const double digits = GetCharWidthForArea(0) * GetCharsPerByteLeft();
        const double chars = GetCharWidthForArea(1) * GetCharsPerByteRight();
        for (int row = 0; row < rows; ++row) {
            const double top = row * GetRowHeight() + 1;
            const double h = GetRowHeight() - 2;
            for (int i = 0; i < GetDataWidth(); ++i) {
                painter.fillRect(QRectF(GetAddressWidth() + GetXPositions(0)[i], top, digits, h), kLeftCell);
                painter.fillRect(QRectF(GetAddressWidth() + GetXPositions(1)[i], top, chars, h), kRightCell);
            }
        }
    }
};

class HexLayoutRealWindow : public EditorFixture
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server (run through ctest, which starts one)";
        EditorFixture::SetUp();
        fProbe = new ProbeEditor;
        QFont font = TestFont();
        fProbe->SetEditorFont(&font);
        fProbe->SetCharSetID(kAnsi);
        fProbe->SetDataSize(0x10000, 1);
        fProbe->SetGroupBy(4);
        fWindow.setCentralWidget(fProbe);
        ASSERT_TRUE(RealWindow::ShowActive(&fWindow, QSize(1000, 400), QPoint(40, 40)));
        ASSERT_TRUE(WaitFor([&] { return fProbe->paints > 0; }));
    }

    // The editor's pixels as the X server shows them, kept in the grab folder.
    QImage Grab(const char* name)
    {
        return RealWindow::WidgetShot(fProbe, QLatin1String(name) + QStringLiteral(".png"));
    }

    // Every cell of the first row, the gaps between groups and the address column, at their computed places.
    void ProbeLayout(const QImage& image)
    {
        const int y = fProbe->GetRowHeight() / 2;
        const int address = fProbe->GetAddressWidth();
        EXPECT_EQ(image.pixelColor(address / 2, y), kAddress);
        const double w = fProbe->GetHexDigitWidth();
        const double s = fProbe->GetSpaceWidth();
        for (int i = 0; i < fProbe->GetDataWidth(); ++i) {
            const double left = address + fProbe->GetXPositions(0)[i];
            EXPECT_EQ(image.pixelColor(int(left + w), y), kLeftCell) << "hex cell " << i;
            const double right = address + fProbe->GetXPositions(1)[i];
            EXPECT_EQ(image.pixelColor(int(right + fProbe->GetCharWidth() / 2), y), kRightCell) << "char " << i;
            if (i % 4 == 3 && i + 1 < fProbe->GetDataWidth()) {
                EXPECT_EQ(image.pixelColor(int(left + 2 * w + s / 2), y), kEmpty) << "gap after " << i;
            }
        }
        const int end = address + fProbe->GetContentWidth();
        if (fProbe->GetSpareWidth() > 4) {
            EXPECT_EQ(image.pixelColor(end + fProbe->GetSpareWidth() / 2, y), kEmpty);
        }
    }

    QMainWindow fWindow;
    ProbeEditor* fProbe = nullptr; // owned by the window
};

TEST_F(HexLayoutRealWindow, CellsSitWhereTheLayoutPlacesThem)
{
    ASSERT_EQ(fProbe->GetDataWidth(), 16);
    ProbeLayout(Grab("hex-16"));
}

TEST_F(HexLayoutRealWindow, ResizeByTheXServerRefitsBytesPerLine)
{
    fProbe->SetAutoWidth(true);
    const int wide = fProbe->GetDataWidth();
    int resizes = 0;
    QObject::connect(fProbe, &REditZyq::OnResize, [&] { ++resizes; });
    ASSERT_TRUE(RealWindow::XResize(&fWindow, QSize(620, 400)));
    ASSERT_TRUE(WaitFor([&] { return fWindow.width() == 620; }));
    EXPECT_GT(resizes, 0);
    const int narrow = fProbe->GetDataWidth();
    EXPECT_LT(narrow, wide);
    EXPECT_EQ(narrow % 4, 0);
    EXPECT_LE(fProbe->GetAddressWidth() + fProbe->GetContentWidth(), fProbe->width());
    ProbeLayout(Grab("hex-narrow"));
}

} // namespace
