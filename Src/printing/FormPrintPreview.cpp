#include "FormPrintPreview.h"

#include "FormPageSetup.h"
#include "RHelp.h"
#include "RUtilText.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QScrollBar>
#include <QWheelEvent>
#include <cmath>

TFormPrintPreview* FormPrintPreview = nullptr;

namespace {

// Set while a zoom step lets pending events run: the page box must not paint with a half-updated size.
int gZooming = 0;

constexpr int kWheelNotch = 120;
constexpr double kZoomedDpi = 150.0;

} // namespace

TFormPrintPreview::TFormPrintPreview(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setupUi(this);
    addAction(ActionHelp);
    ScrollBox->setWidget(PaintBox);
    // The page box lets presses through to the viewport, whose filter hands them and the wheel to the dialog; the
    // scroll bars stay the user's to drag, and the area takes no focus, so that Page Up and Down turn pages.
    PaintBox->setAttribute(Qt::WA_TransparentForMouseEvents);
    ScrollBox->viewport()->installEventFilter(this);
    ScrollBox->setFocusPolicy(Qt::NoFocus);
    R_SetupDialog(this);
    connect(this, &QDialog::finished, this, &TFormPrintPreview::On_finished);
    connect(ButtonPrint, &QPushButton::clicked, this, &TFormPrintPreview::on_ButtonPrint_clicked);
    connect(ButtonPageSetup, &QPushButton::clicked, this, &TFormPrintPreview::on_ButtonPageSetup_clicked);
    connect(ButtonCancel, &QPushButton::clicked, this, &TFormPrintPreview::on_ButtonCancel_clicked);
    connect(ButtonFirstPage, &QToolButton::clicked, this, &TFormPrintPreview::on_ButtonFirstPage_clicked);
    connect(ButtonPrevPage, &QToolButton::clicked, this, &TFormPrintPreview::on_ButtonPrevPage_clicked);
    connect(ButtonNextPage, &QToolButton::clicked, this, &TFormPrintPreview::on_ButtonNextPage_clicked);
    connect(ButtonLastPage, &QToolButton::clicked, this, &TFormPrintPreview::on_ButtonLastPage_clicked);
    connect(EditPage, &QLineEdit::textEdited, this, &TFormPrintPreview::on_EditPage_textEdited);
    connect(ScrollBarPage, &QScrollBar::valueChanged, this, &TFormPrintPreview::on_ScrollBarPage_valueChanged);
    connect(ButtonZoomIn, &QToolButton::clicked, this, &TFormPrintPreview::on_ButtonZoomIn_clicked);
    connect(ButtonZoomOut, &QToolButton::clicked, this, &TFormPrintPreview::on_ButtonZoomOut_clicked);
    connect(ButtonHelp, &QPushButton::clicked, this, &TFormPrintPreview::on_ButtonHelp_clicked);
    connect(ActionHelp, &QAction::triggered, this, &TFormPrintPreview::on_ActionHelp_triggered);
    connect(PaintBox, &RPaintBox::paint, this, &TFormPrintPreview::on_PaintBox_paint);
}

TFormPrintPreview::~TFormPrintPreview()
{
    if (FormPrintPreview == this)
        FormPrintPreview = nullptr;
}

int TFormPrintPreview::Setup()
{
    fPage = 0;
    fNumPages = 1;
    GetPrinterParameters();
    RedrawPage();
    if (fNumPages < 0)
        return -1;
    UpdateControls();
    Zoom(0, -1, 0);
    return 0;
}

void TFormPrintPreview::GetPrinterParameters()
{
    TFormPageSetup::AllocatePrinter();
    QPrinter* printer = TFormPageSetup::fPrinter;
    fDpiY = printer->logicalDpiY();
    fFullRect = printer->pageLayout().fullRectPixels(printer->resolution());
    fFullRect.moveTo(0, 0);
}

void TFormPrintPreview::RedrawPage()
{
    if (!FormPageSetup || fFullRect.isEmpty())
        return;
    if (!fPixmap)
        fPixmap = std::make_unique<QPixmap>(fFullRect.width(), fFullRect.height());
    {
        QPainter painter(fPixmap.get());
        painter.fillRect(fFullRect, Qt::white);
        FormPageSetup->RenderPageBegin();
        fNumPages = FormPageSetup->RenderPage(&painter, fPage, -1, -1, 0);
        FormPageSetup->RenderPageEnd();
    }
    if (fNumPages >= 0)
        PaintBox->update();
}

void TFormPrintPreview::CalculateRect(const QRect& area, int width, int height, QRect& out) const
{
    const double ratio = height > 0 ? double(width) / height : 1.0;
    const int c = area.right() - area.left();
    const int d = area.bottom() - area.top();
    if (d > 0 && ratio > double(c) / d) {
        const int h = int(std::floor(c / ratio + 0.5));
        const int y0 = area.top() + (d - h) / 2;
        out = QRect(QPoint(area.left() + 10, y0 + 10), QPoint(area.left() + c - 10, y0 + h - 10));
    } else {
        const int w = int(std::floor(ratio * d + 0.5));
        const int x0 = area.left() + (c - w) / 2;
        out = QRect(QPoint(x0 + 10, area.top() + 10), QPoint(x0 + w - 10, area.top() + d - 10));
    }
}

void TFormPrintPreview::DrawScaled(QPainter* painter, const QPixmap* pixmap, const QRect& area, int width, int height)
{
    if (!painter || !pixmap || width <= 0 || height <= 0)
        return;
    QRect t;
    CalculateRect(area, width, height, t);
    painter->fillRect(t, Qt::white);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawPixmap(QRectF(t.left(), t.top(), t.right() - t.left() + 1, t.bottom() - t.top() + 1), *pixmap,
                        QRectF(fFullRect.left(), fFullRect.top(), fFullRect.width(), fFullRect.height()));
    painter->setPen(QPen(Qt::darkGray, 2));
    painter->drawLine(t.left() - 2, t.top() - 2, t.right() + 2, t.top() - 2);
    painter->drawLine(t.left() - 2, t.bottom() + 2, t.right() + 2, t.bottom() + 2);
    painter->drawLine(t.left() - 2, t.top() - 2, t.left() - 2, t.bottom() + 2);
    painter->drawLine(t.right() + 2, t.top() - 2, t.right() + 2, t.bottom() + 2);
    painter->setPen(QPen(Qt::lightGray, 2));
    painter->drawLine(t.left() + 4, t.bottom() + 4, t.right() + 4, t.bottom() + 4);
    painter->drawLine(t.right() + 4, t.top() + 4, t.right() + 4, t.bottom() + 4);
}

void TFormPrintPreview::on_PaintBox_paint(QWidget* widget, QPainter* p)
{
    if (gZooming)
        return;
    DrawScaled(p, fPixmap.get(), QRect(0, 0, widget->width(), widget->height()), fFullRect.right(), fFullRect.bottom());
}

void TFormPrintPreview::UpdateControls()
{
    ButtonNextPage->setEnabled(fPage < fNumPages - 1);
    ButtonLastPage->setEnabled(fPage < fNumPages - 1);
    ButtonPrevPage->setEnabled(fPage > 0);
    ButtonFirstPage->setEnabled(fPage > 0);
    ButtonZoomIn->setEnabled(fZoom <= 1);
    ButtonZoomOut->setEnabled(fZoom > 0);
    EditPage->setText(QString::number(fPage + 1));
    LabelPageCount->setText(QStringLiteral("of %1").arg(fNumPages));
    {
        const QSignalBlocker blocker(ScrollBarPage);
        ScrollBarPage->setValue(fPage);
        ScrollBarPage->setMaximum(std::max(0, fNumPages - 1));
        ScrollBarPage->setValue(fPage);
    }
    ScrollBarPage->setPageStep(1);
    ScrollBarPage->setSingleStep(1);
}

void TFormPrintPreview::GotoPage(int page, int force)
{
    if (page < 0)
        page = 0;
    if (page >= fNumPages)
        page = fNumPages - 1;
    if (page == fPage && !force)
        return;
    fPage = page;
    RedrawPage();
    UpdateControls();
}

void TFormPrintPreview::Zoom(int level, int x, int y)
{
    static const QCursor zoomIn(QPixmap(QStringLiteral(":/Icons/resources/cursor_zoom_in.png")), 9, 9);
    static const QCursor zoomOut(QPixmap(QStringLiteral(":/Icons/resources/cursor_zoom_out.png")), 9, 9);
    setCursor(level >= 2 ? zoomOut : zoomIn);
    FrameTop->setCursor(Qt::ArrowCursor);
    gZooming = 1;
    fZoom = level;

    double fx = 0.0, fy = 0.0;
    const bool clicked = x != -1;
    if (clicked) {
        QRect t;
        CalculateRect(QRect(0, 0, PaintBox->width(), PaintBox->height()), fFullRect.right(), fFullRect.bottom(), t);
        fx = std::clamp(double(x - t.left()) / std::max(1, t.right() - t.left()), 0.0, 1.0);
        fy = std::clamp(double(y - t.top()) / std::max(1, t.bottom() - t.top()), 0.0, 1.0);
        x -= ScrollBox->horizontalScrollBar()->value();
        y -= ScrollBox->verticalScrollBar()->value();
    }
    if (level == 0) {
        ScrollBarPage->show();
        ScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        ScrollBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        PaintBox->resize(ScrollBox->width() - 2, ScrollBox->height() - 2);
    } else {
        ScrollBarPage->hide();
        ScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        ScrollBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        const double b = std::max(1, fFullRect.bottom());
        const double v = level == 1 ? (ScrollBox->height() / b + kZoomedDpi / std::max(1, fDpiY)) * 0.5
                                    : kZoomedDpi / std::max(1, fDpiY);
        PaintBox->resize(int(v * fFullRect.right()), int(v * fFullRect.bottom()));
    }
    if (clicked) {
        QRect t;
        CalculateRect(QRect(0, 0, PaintBox->width(), PaintBox->height()), fFullRect.right(), fFullRect.bottom(), t);
        ScrollBox->horizontalScrollBar()->setValue(t.left() + int((t.right() - t.left()) * fx) - x);
        ScrollBox->verticalScrollBar()->setValue(t.top() + int((t.bottom() - t.top()) * fy) - y);
    }
    QApplication::processEvents();
    gZooming = 0;
    PaintBox->update();
}

void TFormPrintPreview::mousePressEvent(QMouseEvent* event)
{
    const QPoint global = event->globalPosition().toPoint();
    const QPoint inBox = PaintBox->mapFromGlobal(global);
    const QPoint inScroll = ScrollBox->mapFromGlobal(global);
    if (!QRect(0, 0, ScrollBox->width(), ScrollBox->height()).contains(inScroll))
        return;
    if (fZoom <= 1)
        Zoom(fZoom + 1, inBox.x(), inBox.y());
    else
        Zoom(0, -1, 0);
    UpdateControls();
}

void TFormPrintPreview::wheelEvent(QWheelEvent* event)
{
    const int dy = event->angleDelta().y();
    if (event->modifiers() & Qt::ControlModifier) {
        // Ctrl+wheel zooms about the pointer, as a click does, away from the user zooming out.
        if (dy == 0)
            return;
        const QPoint inBox = PaintBox->mapFromGlobal(event->globalPosition().toPoint());
        if (dy > 0 && fZoom <= 1)
            Zoom(fZoom + 1, inBox.x(), inBox.y());
        else if (dy < 0 && fZoom > 0)
            Zoom(fZoom - 1, inBox.x(), inBox.y());
        UpdateControls();
        return;
    }
    if (fZoom > 0) {
        // A zoomed page is moved over, as any scrolled view; a sideways wheel (or Shift) moves across it.
        QScrollBar* bar = event->angleDelta().x() != 0 || (event->modifiers() & Qt::ShiftModifier)
                              ? ScrollBox->horizontalScrollBar()
                              : ScrollBox->verticalScrollBar();
        const int delta = event->angleDelta().x() != 0 ? event->angleDelta().x() : dy;
        const int lines = std::max(1, QApplication::wheelScrollLines());
        const int step = int(std::lround(double(delta) / kWheelNotch * lines * bar->singleStep()));
        bar->setValue(bar->value() - (step != 0 ? step : (delta > 0 ? 1 : -1)));
        return;
    }
    if (dy == 0)
        return;
    int steps = dy / kWheelNotch;
    if (steps == 0)
        steps = dy > 0 ? 1 : -1;
    GotoPage(fPage - steps, 0);
}

void TFormPrintPreview::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown) {
        GotoPage(fPage + (event->key() == Qt::Key_PageDown ? 1 : -1), 0);
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TFormPrintPreview::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ScrollBox->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            mousePressEvent(static_cast<QMouseEvent*>(event));
            return true;
        }
        if (event->type() == QEvent::Wheel) {
            wheelEvent(static_cast<QWheelEvent*>(event));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFormPrintPreview::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    if (fZoom != 0)
        Zoom(fZoom, -1, 0);
    else
        PaintBox->resize(ScrollBox->width() - 2, ScrollBox->height() - 2);
}

void TFormPrintPreview::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    ButtonPrint->setFocus();
}

void TFormPrintPreview::on_ButtonPrint_clicked(bool)
{
    fResult = 1;
    accept();
}

void TFormPrintPreview::on_ButtonPageSetup_clicked(bool)
{
    fResult = 3;
    accept();
}

void TFormPrintPreview::on_ButtonCancel_clicked(bool)
{
    reject();
}

void TFormPrintPreview::on_ButtonFirstPage_clicked(bool)
{
    GotoPage(0, 0);
}

void TFormPrintPreview::on_ButtonPrevPage_clicked(bool)
{
    GotoPage(fPage - 1, 0);
    if (fPage == 0)
        ButtonNextPage->setFocus();
}

void TFormPrintPreview::on_ButtonNextPage_clicked(bool)
{
    GotoPage(fPage + 1, 0);
    if (fPage == fNumPages - 1)
        ButtonPrevPage->setFocus();
}

void TFormPrintPreview::on_ButtonLastPage_clicked(bool)
{
    GotoPage(fNumPages - 1, 0);
}

void TFormPrintPreview::on_EditPage_textEdited(const QString& text)
{
    const int n = text.toInt();
    if (n >= 1 && n <= fNumPages)
        GotoPage(n - 1, 1);
}

void TFormPrintPreview::on_ScrollBarPage_valueChanged(int value)
{
    GotoPage(value, 0);
}

void TFormPrintPreview::on_ButtonZoomIn_clicked(bool)
{
    if (fZoom <= 1)
        Zoom(fZoom + 1, -1, 0);
    RedrawPage();
    UpdateControls();
}

void TFormPrintPreview::on_ButtonZoomOut_clicked(bool)
{
    if (fZoom > 0)
        Zoom(fZoom - 1, -1, 0);
    RedrawPage();
    UpdateControls();
}

void TFormPrintPreview::on_ButtonHelp_clicked(bool)
{
    RHelp::ShowTopic("PrintPreview", nullptr);
}

void TFormPrintPreview::on_ActionHelp_triggered()
{
    RHelp::ShowTopic("PrintPreview", nullptr);
}

void TFormPrintPreview::On_finished(int)
{
    fPixmap.reset();
}
