#pragma once

#include "ui_FormPrintPreview.h"

#include <QDialog>
#include <QRect>
#include <memory>

class QPixmap;
class TFormPrintPreview;

// The one print preview; made on first use, kept to the end.
extern TFormPrintPreview* FormPrintPreview;

// The pages of the active document one at a time, as they print: the page renderer draws the current page into an
// image at the printer's resolution, and the dialog only scales that image. Three zoom levels: the whole page, a
// size between, and 150 pixels per inch of paper. The wheel turns pages at the whole-page level and moves over the
// page when zoomed, with Ctrl it zooms; the scroll bars of a zoomed page drag as any do.
//
// Main thread only.
class TFormPrintPreview : public QDialog, private Ui_FormPrintPreview
{
    Q_OBJECT

public:
    explicit TFormPrintPreview(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~TFormPrintPreview() override;

    // Prepares one run at page 1 and the whole-page level; -1 when the page renderer failed (show nothing then).
    int Setup();
    // Fits a page of width × height into area, centred, 10 pixels inside.
    void CalculateRect(const QRect& area, int width, int height, QRect& out) const;

    int fResult = 0; // 1 print, 3 page setup
    int fPage = 0;
    int fNumPages = 0;
    int fZoom = 0;
    std::unique_ptr<QPixmap> fPixmap;
    int fDpiY = 0;
    QRect fFullRect;

    // For tests: the widgets of the form.
    using Ui_FormPrintPreview::ButtonCancel;
    using Ui_FormPrintPreview::ButtonFirstPage;
    using Ui_FormPrintPreview::ButtonHelp;
    using Ui_FormPrintPreview::ButtonLastPage;
    using Ui_FormPrintPreview::ButtonNextPage;
    using Ui_FormPrintPreview::ButtonPageSetup;
    using Ui_FormPrintPreview::ButtonPrevPage;
    using Ui_FormPrintPreview::ButtonPrint;
    using Ui_FormPrintPreview::ButtonZoomIn;
    using Ui_FormPrintPreview::ButtonZoomOut;
    using Ui_FormPrintPreview::EditPage;
    using Ui_FormPrintPreview::FrameTop;
    using Ui_FormPrintPreview::LabelPageCount;
    using Ui_FormPrintPreview::LineHorizontal;
    using Ui_FormPrintPreview::PaintBox;
    using Ui_FormPrintPreview::ScrollBarPage;
    using Ui_FormPrintPreview::ScrollBox;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Page Up and Page Down turn pages wherever the focus is in the dialog.
    void keyPressEvent(QKeyEvent* event) override;
    // Presses and wheel turns over the page come here from the scroll area's viewport; its scroll bars keep theirs.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void on_ButtonPrint_clicked(bool);
    void on_ButtonPageSetup_clicked(bool);
    void on_ButtonCancel_clicked(bool);
    void on_ButtonFirstPage_clicked(bool);
    void on_ButtonPrevPage_clicked(bool);
    void on_ButtonNextPage_clicked(bool);
    void on_ButtonLastPage_clicked(bool);
    void on_EditPage_textEdited(const QString& text);
    void on_ScrollBarPage_valueChanged(int value);
    void on_ButtonZoomIn_clicked(bool);
    void on_ButtonZoomOut_clicked(bool);
    void on_ButtonHelp_clicked(bool);
    void on_ActionHelp_triggered();
    void on_PaintBox_paint(QWidget* widget, QPainter* p);
    void On_finished(int result);

    void GetPrinterParameters();
    void RedrawPage();
    void DrawScaled(QPainter* painter, const QPixmap* pixmap, const QRect& area, int width, int height);
    void UpdateControls();
    void GotoPage(int page, int force);
    void Zoom(int level, int x, int y);
};
