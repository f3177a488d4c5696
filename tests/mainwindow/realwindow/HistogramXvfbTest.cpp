// The Histogram/Entropy command in the main window on a real X server, driven by keys sent through the X server:
// Ctrl+Shift+T opens the dialog with the type box focused, Enter fills the Histogram dock (a picture of the screen
// is kept in ZYQ_GRAB_DIR and probed at the bars the chart's layout gives) and a click into the entropy graph
// selects the bytes of the block under the mouse.

#include "FormHistogram.h"
#include "FormOutputHistogram.h"
#include "OnXServer.h"
#include "RHistogram.h"
#include "RProgress.h"
#include "RStatusBar.h"
#include "RStatusLabel.h"
#include "RTheme.h"
#include "RealWindow.h"
#include "StatusWindowFixture.h"

#include <QApplication>
#include <QDockWidget>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QTest>

namespace {

using namespace RealWindow;

class HistogramXvfb : public OnXServer<StatusWindowFixture>
{
protected:
    void SetUp() override
    {
        OnXServer::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(ShowActive(fFrame, QSize(1270, 860), QPoint(0, 0)));
        TFormHistogram::fRange = 0;
        TFormHistogram::fType = 1;
        TFormHistogram::fCalculateHistogram = 1;
        TFormHistogram::fCalculateEntropy = 1;
        TFormHistogram::fBlockSize = 512;
        TFormHistogram::fMaxBlocks = 10000000;
    }

    void TearDown() override
    {
        delete FormHistogram;
        OnXServer::TearDown();
    }
};

} // namespace

TEST_F(HistogramXvfb, KeysOpenTheDialogAndFillThePanelWhoseGraphSelectsABlock)
{
    QByteArray bytes;
    for (int i = 0; i < 1024; ++i)
        for (int v = 0; v < 256; ++v)
            bytes.append(char(v));
    TFormEdit* edit = Open(QStringLiteral("every.bin"), bytes, QStringLiteral("&Hex"));
    ASSERT_TRUE(edit);
    edit->GetMainEditor()->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return fFrame->isActiveWindow(); }, 5000));

    QString title;
    bool typeFocused = false;
    WindowDriver driver([] { return FormHistogram; }, PressReturn([&](QWidget*) {
                            title = FormHistogram->windowTitle();
                            typeFocused = FormHistogram->ComboType->hasFocus();
                        }));
    ASSERT_TRUE(XKeys({QStringLiteral("ctrl+shift+t")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return driver.Done(); }, 20000));
    EXPECT_EQ(title, QStringLiteral("Histogram/Entropy"));
    EXPECT_TRUE(typeFocused);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fWindow->DockOutputHistogram->isVisible(); }, 30000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return TFormOutputHistogram::ActiveHistogram() != nullptr; }, 30000));
    TFormOutputHistogram* panel = FormOutputHistogram;
    ASSERT_EQ(panel->GridHistogram->model()->rowCount(), 256);
    EXPECT_EQ(panel->GetHistogramCell(3, 0), QStringLiteral("1024"));
    EXPECT_EQ(panel->GetHistogramCell(4, 0), QStringLiteral("0.391%"));
    EXPECT_EQ(panel->LabelEntropy->text(), QStringLiteral("Entropy: 8.0000 (total)"));

    // A pixel or more per bar and per entropy block, then probe the bars where the chart's layout puts them.
    fWindow->resizeDocks({fWindow->DockOutputHistogram}, {320}, Qt::Vertical);
    panel->chartWidth = 340;
    panel->gridWidth = 140;
    panel->Refresh();
    // The dock takes its new height as the window lays out, on the request the resize posts.
    QCoreApplication::sendPostedEvents();
    const RHistogram* histogram = TFormOutputHistogram::ActiveHistogram();
    RPaintBox* chart = panel->PaintBoxHistogram;
    ASSERT_GT(chart->width(), 300);
    const QImage shot = Shot(QStringLiteral("histogram-panel.png"));
    const QRgb even = gTheme->GetQColor(110).rgb() & 0xFFFFFF;
    const QRgb odd = gTheme->GetQColor(109).rgb() & 0xFFFFFF;
    const QRgb selected = gTheme->GetQColor(111).rgb() & 0xFFFFFF;
    const int current = panel->GetHistogramIndex(panel->GridHistogram->currentIndex().row());
    int probed = 0;
    for (int bucket : {2, 3, 100, 101, 200, 201}) {
        const QRect bar = TFormOutputHistogram::GetBarRect(*histogram, bucket, chart->width(), chart->height());
        ASSERT_FALSE(bar.isEmpty()) << bucket;
        const QPoint centre = chart->mapToGlobal(bar.center());
        const QRgb expected = bucket == current ? selected : bucket % 2 == 0 ? even : odd;
        EXPECT_EQ(shot.pixel(centre) & 0xFFFFFF, expected) << bucket;
        ++probed;
    }
    EXPECT_EQ(probed, 6);

    // A click in the entropy graph selects the 512 bytes of the block under it.
    RPaintBox* graph = panel->PaintBoxEntropy;
    const REntropyBox box = TFormOutputHistogram::EntropyBoxFor(graph->width(), graph->height());
    const double blockWidth = double(box.right - box.left) / histogram->GetNumBlocks();
    const QPoint inside(box.left + 1 + int(blockWidth * 100.5), (box.top + box.bottom) / 2);
    Rint64 start = -1;
    Rint64 count = 0;
    TFormOutputHistogram::GetHighlightAt(*histogram, inside, graph->width(), graph->height(), &start, &count);
    ASSERT_EQ(count, 1) << "blocks wider than a pixel";
    ASSERT_TRUE(XClick(graph->mapToGlobal(inside)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return edit->GetSelSize() == 512; }, 10000)) << edit->GetSelSize();
    EXPECT_EQ(edit->GetSelStart(), start * 512);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Label(RStatusBar::kStatusValue)->text().contains("512"); }, 5000))
        << Label(RStatusBar::kStatusValue)->text().toStdString();
}

TEST_F(HistogramXvfb, WithoutDocumentTheKeysOpenNothing)
{
    fWindow->UpdateMenus(0);
    fWindow->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return fFrame->isActiveWindow(); }, 5000));
    EXPECT_FALSE(fWindow->ActionToolsHistogram->isEnabled());
    ASSERT_TRUE(XKeys({QStringLiteral("ctrl+shift+t")}));
    // The keys come in turn: once the menu Alt+V opens shows, Ctrl+Shift+T has been handled.
    ASSERT_TRUE(XKeys({QStringLiteral("alt+v")}));
    const bool menu =
        QTest::qWaitFor([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; }, 5000);
    EXPECT_EQ(FormHistogram, nullptr);
    ASSERT_TRUE(menu) << "Alt+V opened no menu after Ctrl+Shift+T";
    ASSERT_TRUE(XKeys({QStringLiteral("Escape")}));
    EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }, 5000));
}
