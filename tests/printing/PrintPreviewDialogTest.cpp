// The print preview offscreen over documents of one and of several pages.

#include "DocumentFixture.h"
#include "FormPageSetup.h"
#include "FormPrintPreview.h"
#include "HelpViewer.h"
#include "RColor.h"
#include "RTheme.h"
#include "RThemeInstall.h"
#include "RThemedIconPlugin.h"

#include <QApplication>
#include <QPageSize>
#include <QPrinter>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace {

class PrintPreviewDialog : public DocumentFixture
{
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        TFormPageSetup::InitializeOptions();
        *TFormPageSetup::fPrinterFont = TestFont("DejaVu Sans Mono", 10);
        fSavedEdit = gEdit;
        FormPageSetup = new TFormPageSetup;
        TFormPageSetup::AllocatePrinter();
        TFormPageSetup::fPrinter->setPageSize(QPageSize(QPageSize::A4));
        fPreview = std::make_unique<TFormPrintPreview>();
    }
    void TearDown() override
    {
        fPreview.reset();
        delete FormPageSetup;
        gEdit = fSavedEdit;
        TFormPageSetup::InitializeOptions();
        DocumentFixture::TearDown();
    }

    // A hex document of the given number of pages, the preview set up over it.
    void Open(int rowsPerPageMultiple)
    {
        gEdit = OpenDocument(Counting(16));
        ASSERT_EQ(0, fPreview->Setup());
        gEdit = OpenDocument(Counting(16 * FormPageSetup->fLinesPerPage * rowsPerPageMultiple));
        ASSERT_EQ(0, fPreview->Setup());
        ASSERT_EQ(rowsPerPageMultiple, fPreview->fNumPages);
    }

    void Wheel(int dy)
    {
        QWheelEvent event(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, dy), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(fPreview.get(), &event);
    }

    // A press at a point of the widget, as the window system delivers it to the dialog.
    void Press(QWidget* widget, QPoint at)
    {
        QTest::mouseClick(fPreview.get(), Qt::LeftButton, {}, widget->mapTo(fPreview.get(), at));
    }

    void ShowActive()
    {
        fPreview->resize(700, 600);
        fPreview->show();
        fPreview->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(fPreview.get()));
    }

    std::unique_ptr<TFormPrintPreview> fPreview;
    TFormEdit* fSavedEdit = nullptr;
};

TEST_F(PrintPreviewDialog, OnePageDisablesThePageButtons)
{
    Open(1);
    EXPECT_EQ(QStringLiteral("Print Preview"), fPreview->windowTitle());
    for (QToolButton* button :
         {fPreview->ButtonFirstPage, fPreview->ButtonPrevPage, fPreview->ButtonNextPage, fPreview->ButtonLastPage})
        EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
    EXPECT_EQ(QStringLiteral("of 1"), fPreview->LabelPageCount->text());
    EXPECT_EQ(0, fPreview->ScrollBarPage->minimum());
    EXPECT_EQ(0, fPreview->ScrollBarPage->maximum());
    EXPECT_EQ(QStringLiteral("1"), fPreview->EditPage->text());
    EXPECT_TRUE(fPreview->ButtonZoomIn->isEnabled());
    EXPECT_FALSE(fPreview->ButtonZoomOut->isEnabled());
}

TEST_F(PrintPreviewDialog, PageFieldTakesOnlyPagesThatExist)
{
    Open(3);
    const int drawn = FormPageSetup->fPagesDrawn;
    for (const char* typed : {"0", "4", "ab", "-1"}) {
        fPreview->EditPage->setText(QString::fromLatin1(typed));
        emit fPreview->EditPage->textEdited(fPreview->EditPage->text());
        EXPECT_EQ(0, fPreview->fPage) << typed;
    }
    EXPECT_EQ(drawn, FormPageSetup->fPagesDrawn);
    fPreview->EditPage->setText(QStringLiteral("1"));
    emit fPreview->EditPage->textEdited(QStringLiteral("1"));
    EXPECT_EQ(drawn + 1, FormPageSetup->fPagesDrawn) << "the page shown renders again";
    emit fPreview->EditPage->textEdited(QStringLiteral("3"));
    EXPECT_EQ(2, fPreview->fPage);
    EXPECT_EQ(QStringLiteral("of 3"), fPreview->LabelPageCount->text());
}

TEST_F(PrintPreviewDialog, WheelTurnsPagesByNotchesAndStopsAtTheEnds)
{
    Open(5);
    struct Case
    {
        int delta;
        int page;
    };
    const Case cases[] = {{-240, 2}, {-60, 3}, {-1200, 4}, {60, 3}, {240, 1}, {1200, 0}, {0, 0}};
    for (const Case& c : cases) {
        Wheel(c.delta);
        EXPECT_EQ(c.page, fPreview->fPage) << c.delta;
        EXPECT_EQ(c.page, fPreview->ScrollBarPage->value());
    }
}

TEST_F(PrintPreviewDialog, PageButtonsMoveAndHandTheFocusOnAtTheEnds)
{
    Open(3);
    fPreview->show();
    fPreview->ButtonNextPage->click();
    EXPECT_EQ(1, fPreview->fPage);
    fPreview->ButtonNextPage->click();
    EXPECT_EQ(2, fPreview->fPage);
    EXPECT_EQ(fPreview->ButtonPrevPage, fPreview->focusWidget());
    EXPECT_FALSE(fPreview->ButtonNextPage->isEnabled());
    fPreview->ButtonFirstPage->click();
    EXPECT_EQ(0, fPreview->fPage);
    fPreview->ButtonLastPage->click();
    EXPECT_EQ(2, fPreview->fPage);
    fPreview->ButtonPrevPage->click();
    fPreview->ButtonPrevPage->click();
    EXPECT_EQ(0, fPreview->fPage);
    EXPECT_EQ(fPreview->ButtonNextPage, fPreview->focusWidget());
    fPreview->hide();
}

TEST_F(PrintPreviewDialog, ZoomLevelsSwitchTheScrollBarsAndRenderAgainAtTheEnds)
{
    Open(2);
    fPreview->show();
    EXPECT_FALSE(fPreview->ScrollBarPage->isHidden());
    EXPECT_EQ(Qt::ScrollBarAlwaysOff, fPreview->ScrollBox->verticalScrollBarPolicy());
    int drawn = FormPageSetup->fPagesDrawn;
    fPreview->ButtonZoomOut->setEnabled(true);
    fPreview->ButtonZoomOut->click();
    EXPECT_EQ(0, fPreview->fZoom);
    EXPECT_EQ(drawn + 1, FormPageSetup->fPagesDrawn);
    for (int level : {1, 2}) {
        fPreview->ButtonZoomIn->click();
        EXPECT_EQ(level, fPreview->fZoom);
        EXPECT_TRUE(fPreview->ScrollBarPage->isHidden());
        EXPECT_EQ(Qt::ScrollBarAlwaysOn, fPreview->ScrollBox->horizontalScrollBarPolicy());
        EXPECT_EQ(Qt::ScrollBarAlwaysOn, fPreview->ScrollBox->verticalScrollBarPolicy());
    }
    // Level 2 is 150 pixels per inch of paper.
    EXPECT_EQ(int(150.0 / fPreview->fDpiY * fPreview->fFullRect.bottom()), fPreview->PaintBox->height());
    const QSize atTwo = fPreview->PaintBox->size();
    fPreview->resize(fPreview->width() + 50, fPreview->height() + 80);
    EXPECT_EQ(atTwo, fPreview->PaintBox->size()) << "level 2 does not follow the window";
    drawn = FormPageSetup->fPagesDrawn;
    fPreview->ButtonZoomIn->setEnabled(true);
    fPreview->ButtonZoomIn->click();
    EXPECT_EQ(2, fPreview->fZoom);
    EXPECT_EQ(drawn + 1, FormPageSetup->fPagesDrawn);
    fPreview->ButtonZoomOut->click();
    const QSize atOne = fPreview->PaintBox->size();
    fPreview->resize(fPreview->width() + 50, fPreview->height() + 80);
    EXPECT_NE(atOne, fPreview->PaintBox->size()) << "level 1 follows the scroll area's height";
    fPreview->hide();
}

TEST_F(PrintPreviewDialog, ButtonsCloseWithTheirResultsAndTheImageIsFreed)
{
    Open(1);
    struct Case
    {
        QPushButton* button;
        int code;
        int result;
    };
    const Case cases[] = {{fPreview->ButtonPrint, 1, QDialog::Accepted},
                          {fPreview->ButtonPageSetup, 3, QDialog::Accepted},
                          {fPreview->ButtonCancel, 0, QDialog::Rejected}};
    for (const Case& c : cases) {
        ASSERT_EQ(0, fPreview->Setup());
        fPreview->fResult = 0;
        fPreview->show();
        ASSERT_TRUE(fPreview->fPixmap);
        c.button->click();
        EXPECT_EQ(c.result, fPreview->result()) << c.button->objectName().toStdString();
        EXPECT_EQ(c.code, fPreview->fResult);
        EXPECT_FALSE(fPreview->fPixmap) << "the page image lives only while the dialog is open";
    }
}

TEST_F(PrintPreviewDialog, CalculateRectFitsThePageCentredTenPixelsIn)
{
    struct Case
    {
        QRect area;
        int width, height;
        QRect out;
    };
    const Case cases[] = {
        // A tall page in a wide area: centred horizontally.
        {QRect(0, 0, 401, 201), 100, 200, QRect(QPoint(160, 10), QPoint(240, 190))},
        // A wide page in a tall area: centred vertically.
        {QRect(0, 0, 201, 401), 200, 100, QRect(QPoint(10, 160), QPoint(190, 240))},
    };
    for (const Case& c : cases) {
        QRect out;
        fPreview->CalculateRect(c.area, c.width, c.height, out);
        EXPECT_EQ(c.out, out);
    }
}

TEST_F(PrintPreviewDialog, ClicksZoomOnlyOverTheScrollAreaClampedToThePage)
{
    Open(2);
    ShowActive();
    Press(fPreview->FrameTop, QPoint(fPreview->FrameTop->width() - 3, 3));
    Press(fPreview->LineHorizontal, QPoint(fPreview->LineHorizontal->width() / 2, 0));
    EXPECT_EQ(0, fPreview->fZoom) << "the top bar and the line are no place to zoom";

    // A click beside the page zooms on the page's nearest edge: that edge comes to lie under the pointer.
    QRect page;
    fPreview->CalculateRect(QRect(QPoint(), fPreview->PaintBox->size()), fPreview->fFullRect.right(),
                            fPreview->fFullRect.bottom(), page);
    ASSERT_GT(page.left(), 20);
    const int y = page.center().y();
    for (int x : {2, 6}) {
        Press(fPreview->ScrollBox, fPreview->PaintBox->mapTo(fPreview->ScrollBox, QPoint(x, y)));
        ASSERT_EQ(1, fPreview->fZoom);
        QRect zoomed;
        fPreview->CalculateRect(QRect(QPoint(), fPreview->PaintBox->size()), fPreview->fFullRect.right(),
                                fPreview->fFullRect.bottom(), zoomed);
        EXPECT_EQ(zoomed.left(), fPreview->ScrollBox->horizontalScrollBar()->value() + x) << x;
        fPreview->ButtonZoomOut->click();
        ASSERT_EQ(0, fPreview->fZoom);
    }

    Press(fPreview->ScrollBox, QPoint(20, 20));
    Press(fPreview->ScrollBox, QPoint(20, 20));
    EXPECT_EQ(2, fPreview->fZoom);
    Press(fPreview->ScrollBox, QPoint(20, 20));
    EXPECT_EQ(0, fPreview->fZoom) << "a click at the closest level goes back to the whole page";
    EXPECT_FALSE(fPreview->ScrollBarPage->isHidden());
    fPreview->hide();
}

TEST_F(PrintPreviewDialog, CursorsAreTheZoomImagesAndTheTopBarKeepsTheArrow)
{
    Open(1);
    const QImage zoomIn = QPixmap(QStringLiteral(":/Icons/resources/cursor_zoom_in.png")).toImage();
    const QImage zoomOut = QPixmap(QStringLiteral(":/Icons/resources/cursor_zoom_out.png")).toImage();
    ASSERT_FALSE(zoomIn.isNull());
    ASSERT_FALSE(zoomOut.isNull());
    ASSERT_NE(zoomIn, zoomOut);
    for (int level : {0, 1, 2}) {
        const QCursor cursor = fPreview->cursor();
        EXPECT_EQ(Qt::BitmapCursor, cursor.shape()) << level;
        EXPECT_EQ(QPoint(9, 9), cursor.hotSpot()) << level;
        EXPECT_EQ(level == 2 ? zoomOut : zoomIn, cursor.pixmap().toImage()) << level;
        EXPECT_EQ(Qt::ArrowCursor, fPreview->FrameTop->cursor().shape()) << level;
        fPreview->ButtonZoomIn->click();
    }
}

TEST_F(PrintPreviewDialog, EscapeAndTheCloseButtonReject)
{
    Open(1);
    for (bool escape : {true, false}) {
        ASSERT_EQ(0, fPreview->Setup());
        fPreview->fResult = 0;
        ShowActive();
        if (escape)
            QTest::keyClick(fPreview.get(), Qt::Key_Escape);
        else
            fPreview->close();
        EXPECT_FALSE(fPreview->isVisible());
        EXPECT_EQ(QDialog::Rejected, fPreview->result()) << escape;
        EXPECT_EQ(0, fPreview->fResult);
        EXPECT_FALSE(fPreview->fPixmap);
    }
}

TEST_F(PrintPreviewDialog, F1AndHelpShowTheTopic)
{
    Open(1);
    HelpViewer viewer;
    ShowActive();
    QTest::keyClick(fPreview.get(), Qt::Key_F1);
    fPreview->ButtonHelp->click();
    EXPECT_EQ(QStringList(2, HelpViewer::Topic("PrintPreview")), viewer.Commands(2));
    fPreview->hide();
}

// Moving over a zoomed page, with events delivered where the window system would: to the widget under the point.
class PrintPreviewPan : public PrintPreviewDialog
{
protected:
    // The widget a press at the point of the dialog goes to, as the window system finds it.
    QWidget* Under(QPoint inDialog)
    {
        QWidget* child = fPreview->childAt(inDialog);
        return child ? child : fPreview.get();
    }

    // A drag of the mouse from one point of the widget by the offset, through the widget under the start.
    void Drag(QWidget* widget, QPoint from, QPoint by)
    {
        const QPoint start = widget->mapTo(fPreview.get(), from);
        QWidget* target = Under(start);
        const QPoint local = target->mapFrom(fPreview.get(), start);
        auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
            QMouseEvent event(type, QPointF(at), QPointF(target->mapToGlobal(at)), Qt::LeftButton, buttons,
                              Qt::NoModifier);
            QApplication::sendEvent(target, &event);
        };
        send(QEvent::MouseButtonPress, local, Qt::LeftButton);
        for (int step = 1; step <= 4; ++step)
            send(QEvent::MouseMove, local + by * step / 4, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, local + by, Qt::NoButton);
    }

    // A wheel turn over the point of the scroll area's viewport, delivered to the widget under it.
    void WheelOver(QPoint inView, QPoint delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const QPoint at = fPreview->ScrollBox->viewport()->mapTo(fPreview.get(), inView);
        QWidget* target = Under(at);
        const QPoint local = target->mapFrom(fPreview.get(), at);
        QWheelEvent event(QPointF(local), QPointF(target->mapToGlobal(local)), QPoint(), delta, Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &event);
    }

    // The middle of the bar's handle.
    static QPoint Handle(QScrollBar* bar)
    {
        const double span = bar->maximum() - bar->minimum() + bar->pageStep();
        const double at = (bar->value() - bar->minimum() + bar->pageStep() / 2.0) / span;
        return bar->orientation() == Qt::Vertical ? QPoint(bar->width() / 2, int(bar->height() * at))
                                                  : QPoint(int(bar->width() * at), bar->height() / 2);
    }
};

TEST_F(PrintPreviewPan, ScrollBarsDragAndTheWheelMovesOverAZoomedPage)
{
    Open(3);
    ShowActive();
    fPreview->ButtonNextPage->click();
    for (int level : {1, 2}) {
        SCOPED_TRACE(level);
        fPreview->ButtonZoomIn->click();
        ASSERT_EQ(level, fPreview->fZoom);
        QScrollBar* across = fPreview->ScrollBox->horizontalScrollBar();
        QScrollBar* down = fPreview->ScrollBox->verticalScrollBar();
        ASSERT_GT(down->maximum(), 40);
        ASSERT_GT(across->maximum(), 0);
        down->setValue(0);
        across->setValue(0);

        Drag(down, Handle(down), QPoint(0, 30));
        EXPECT_GT(down->value(), 0) << "the vertical bar follows the drag";
        Drag(across, Handle(across), QPoint(30, 0));
        EXPECT_GT(across->value(), 0) << "the horizontal bar follows the drag";
        EXPECT_EQ(level, fPreview->fZoom) << "a press on a bar does not zoom";

        const QPoint middle(fPreview->ScrollBox->viewport()->width() / 2,
                            fPreview->ScrollBox->viewport()->height() / 2);
        const int top = down->value();
        WheelOver(middle, QPoint(0, -120));
        EXPECT_GT(down->value(), top) << "the wheel toward the user moves down the page";
        WheelOver(middle, QPoint(0, 120));
        EXPECT_EQ(top, down->value());
        const int left = across->value();
        WheelOver(middle, QPoint(-120, 0));
        EXPECT_GT(across->value(), left) << "a sideways wheel moves across";
        EXPECT_EQ(1, fPreview->fPage) << "a zoomed page's wheel turns no page";
        EXPECT_EQ(level, fPreview->fZoom);
    }
    fPreview->ButtonZoomOut->click();
    fPreview->ButtonZoomOut->click();
    WheelOver(QPoint(20, 20), QPoint(0, -120));
    EXPECT_EQ(2, fPreview->fPage) << "the whole page's wheel turns pages";
    fPreview->hide();
}

TEST_F(PrintPreviewPan, CtrlWheelZoomsAndPageKeysTurnPagesAtEveryLevel)
{
    Open(3);
    ShowActive();
    const QPoint over(30, 30);
    const struct
    {
        int delta;
        int zoom;
    } zooms[] = {{120, 1}, {120, 2}, {120, 2}, {-120, 1}, {-120, 0}, {-120, 0}};
    for (const auto& z : zooms) {
        WheelOver(over, QPoint(0, z.delta), Qt::ControlModifier);
        EXPECT_EQ(z.zoom, fPreview->fZoom) << z.delta;
        EXPECT_EQ(0, fPreview->fPage) << "Ctrl+wheel turns no page";
        EXPECT_EQ(z.zoom == 0, !fPreview->ScrollBarPage->isHidden());
    }
    for (int level : {0, 1, 2}) {
        SCOPED_TRACE(level);
        while (fPreview->fZoom < level)
            fPreview->ButtonZoomIn->click();
        const struct
        {
            Qt::Key key;
            int page;
        } keys[] = {{Qt::Key_PageDown, 1}, {Qt::Key_PageDown, 2}, {Qt::Key_PageDown, 2},
                    {Qt::Key_PageUp, 1},   {Qt::Key_PageUp, 0},   {Qt::Key_PageUp, 0}};
        for (const auto& k : keys) {
            QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : fPreview.get();
            QTest::keyClick(focus, k.key);
            EXPECT_EQ(k.page, fPreview->fPage) << "focus on " << focus->objectName().toStdString();
        }
        EXPECT_EQ(level, fPreview->fZoom);
    }
    fPreview->hide();
}

// The ink of the icon's image against the look's dialog background: the largest difference of lightness.
int IconContrast(const QIcon& icon, QColor back)
{
    const QImage image = icon.pixmap(QSize(16, 16), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
    int best = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor ink = QColor::fromRgba(image.pixel(x, y));
            const double a = ink.alphaF();
            const QColor seen(int(ink.red() * a + back.red() * (1 - a)), int(ink.green() * a + back.green() * (1 - a)),
                              int(ink.blue() * a + back.blue() * (1 - a)));
            best = std::max(best, std::abs(seen.lightness() - back.lightness()));
        }
    return best;
}

int gDarkLook = 0;

TEST_F(PrintPreviewPan, PageArrowsShowAsClearlyOnADarkLookAsOnALightOne)
{
    RThemedIconPlugin::Install();
    R_SetDarkThemeQuery([] { return gDarkLook; });
    TFormPrintPreview preview;
    std::map<int, std::vector<int>> contrast;
    for (const char* name : {"Bright Sky", "Sunset Sky"}) {
        RTheme look;
        look.ChangeTheme(QLatin1String(name), 1, 1);
        gDarkLook = look.IsDark();
        const QColor back = look.BuildPaletteForDialog().color(QPalette::Window);
        for (QToolButton* button : {preview.ButtonFirstPage, preview.ButtonPrevPage, preview.ButtonNextPage,
                                    preview.ButtonLastPage, preview.ButtonZoomIn, preview.ButtonZoomOut})
            contrast[gDarkLook].push_back(IconContrast(button->icon(), back));
    }
    gDarkLook = 0;
    R_InstallThemeLookups();
    ASSERT_EQ(2u, contrast.size());
    for (size_t i = 0; i < contrast[0].size(); ++i) {
        EXPECT_GT(contrast[0][i], 60) << "button " << i << " on the light look";
        EXPECT_GE(contrast[1][i] * 5, contrast[0][i] * 4) << "button " << i << " on the dark look";
    }
}

} // namespace
