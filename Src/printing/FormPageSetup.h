#pragma once

#include "RTypes.h"
#include "ui_FormPageSetup.h"

#include <QDateTime>
#include <QDialog>
#include <QRect>
#include <QString>
#include <cstdio>
#include <functional>
#include <memory>

class QFont;
class QMenu;
class QPainter;
class QPrinter;
class RPrintHost;
class TFormPageSetup;

// The one page setup dialog; it also holds the page rendering state. Made on first use, kept to the end.
extern TFormPageSetup* FormPageSetup;

// The page setup of the whole process (class-wide settings, read and written as one configuration block), the
// header and footer codes, the page layout of the active document (gEdit) and the print job, and the dialog that
// edits the settings. Its parts live in files of their own: FormPageSetupOptions.cpp (settings, option block,
// printer), FormPageSetupCodes.cpp (header and footer), FormPageSetupRender.cpp (pages and the job) and
// FormPageSetup.cpp (the dialog and the commands).
//
// Main thread only.
class TFormPageSetup : public QDialog, public Ui::FormPageSetup
{
    Q_OBJECT

public:
    explicit TFormPageSetup(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~TFormPageSetup() override;

    // Settings; margins in twips (1/1440 inch) from the edge of the sheet.
    static QPrinter* fPrinter;
    static QFont* fPrinterFont;
    static int fWidth;
    static QString fHeaderLeft, fHeaderCenter, fHeaderRight;
    static QString fFooterLeft, fFooterCenter, fFooterRight;
    static int fMarginTop, fMarginRight, fMarginBottom, fMarginLeft;
    static int fUnits; // 0 inches, 1 centimetres
    static int fOrientation;
    static int fShowHeaderLine, fShowFooterLine;

    static void InitializeOptions();
    static int ReadOptions(FILE* file, int version);
    static int WriteOptions(FILE* file, int version);
    static QString TwipsToText(int twips);
    static int TextToTwips(const QString& text);
    static void AllocatePrinter();
    static int GetPrinterOrientation();
    static void SetPrinterOrientation(int orientation);
    void GetPrinterParameters();

    // The window dialogs centre on, its geometry and its cursor repair; installed by the main window.
    static void SetHost(RPrintHost* host) { fHost = host; }
    static RPrintHost* GetHost() { return fHost; }
    // The clock "now" codes read; null restores the system's. For tests.
    using NowSource = std::function<QDateTime()>;
    static void SetNowSource(NowSource now);

    // Header and footer codes.
    QString ParseHeaderOrFooter(const QString& text, int page, int pages, int* error = nullptr);
    void RenderHeader(QPainter* painter, const QRect& rect, int page, int pages);
    void RenderFooter(QPainter* painter, const QRect& rect, int page, int pages);

    // Pages of the active document.
    void CalculateRects(QRect& body, QRect& header, QRect& footer);
    void RenderPageBegin();
    int RenderPage(QPainter* painter, int page, Rint64 start, Rint64 size, int countOnly);
    void RenderText(QPainter* painter, const QRect& body, Rint64 line, int subLine, Rint64 end);
    void RenderPageEnd();
    // The print command: the toolkit's print dialog, then PrintJob.
    void ShowPrintDialog();
    // The job on an open printer: pages first to last (first -1: every page of the byte range), each copy and
    // collation as the printer's engine says. A PDF file is written whole or not at all (RPrintOutputFile).
    // Returns the pages sent, -1 when nothing could be counted or the output could not be made (with a message).
    int PrintJob(QPrinter* printer, int first, int last, Rint64 start, Rint64 size);

    // The commands.
    static void AllocatePageSetupDialog();
    static void ShowPageSetupDialog();
    static void ShowPrintPreviewDialog();

    // The dialog.
    void Setup();
    bool ValidateInput();
    void SetUnits(int units);

    int fResult = 0; // 0 OK, 1 Print, 2 Print Preview
    QWidget* fLastFocus = nullptr;
    QMenu* fMenuInsert = nullptr;

    // The printer font as the current rendering run prints with it: scaled down so that a full hex row fits the
    // body's width.
    QFont PrintFont() const;
    int fDpiX = 0, fDpiY = 0;
    QRect fFullRect, fPaintRect;
    int fLineHeight = 0;
    int fLinesPerPage = 0;
    int fLastPage = -1;
    Rint64 fLastLine = 0;
    int fLastSubLine = 0;
    // Pages RenderPage drew since start-up, and whether the last job was aborted (a PDF printer cannot abort, so
    // the printer's own state does not tell); the job's tests read them.
    int fPagesDrawn = 0;
    int fJobAborted = 0;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void on_ButtonOk_clicked();
    void on_ButtonPrint_clicked();
    void on_ButtonPrintPreview_clicked();
    void on_ButtonCancel_clicked();
    void on_ButtonHelp_clicked();
    void on_ActionHelp_triggered();
    void on_ButtonFont_clicked();
    // Names the family that draws the printer font, which is not always the configured one.
    void ShowPrinterFont();
    void on_ButtonPrinterSetup_clicked();
    void on_RadioInches_clicked();
    void on_RadioCm_clicked();
    void On_MenuInsert_triggered(QAction* action);
    void Accept(int result);
    // The option block in one pass, so that its reader and writer cannot drift apart.
    static int StreamOptions(FILE* file, int version, bool reading);
    // The three texts of a header or footer, aligned by vertical, and the separator line when showLine.
    void RenderBand(QPainter* painter, const QRect& text, const QString* texts, int vertical, int page, int pages,
                    int showLine, const QLine& line);

    std::unique_ptr<QFont> fRunFont; // set between RenderPageBegin and RenderPageEnd
    static RPrintHost* fHost;
    static NowSource fNow;
};
