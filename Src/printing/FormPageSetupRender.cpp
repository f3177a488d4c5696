// Pages of the active document: the body, header and footer of a sheet, which rows go on which page, and the
// print job that sends them to the printer.

#include "FormEdit.h"
#include "FormPageSetup.h"
#include "RFile.h"
#include "RMessages.h"
#include "RPrintColors.h"
#include "RPrintHost.h"
#include "RPrintOutputFile.h"
#include "RProgress.h"
#include "RTheme.h"
#include "RUtilPath.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrintEngine>
#include <QPrinter>
#include <algorithm>
#include <cmath>

namespace {

// A resolution times a margin in twips, in device pixels; a product outside 32 bits is clamped, not wrapped.
int TwipsToPixels(int dpi, int twips)
{
    return int(std::trunc(double(dpi) * double(twips) / 1440.0));
}

} // namespace

void TFormPageSetup::CalculateRects(QRect& body, QRect& header, QRect& footer)
{
    body.setLeft(std::max(TwipsToPixels(fDpiX, fMarginLeft), fPaintRect.left()));
    body.setTop(std::max(TwipsToPixels(fDpiY, fMarginTop), fPaintRect.top()));
    body.setRight(std::min(fFullRect.right() - TwipsToPixels(fDpiX, fMarginRight), fPaintRect.right()));
    body.setBottom(std::min(fFullRect.bottom() - TwipsToPixels(fDpiY, fMarginBottom), fPaintRect.bottom()));
    header = QRect(QPoint(body.left(), fPaintRect.top()), QPoint(body.right(), body.top() - 1));
    footer = QRect(QPoint(body.left(), body.bottom()), QPoint(body.right(), fPaintRect.bottom() - 1));
}

void TFormPageSetup::RenderPageBegin()
{
    GetPrinterParameters();
    QRect body, header, footer;
    CalculateRects(body, header, footer);
    fRunFont = std::make_unique<QFont>(fPrinterFont ? *fPrinterFont : QFont());
    if (gEdit) {
        if (RFile* file = gEdit->GetFile())
            file->GrabHandle();
        const int width = std::max(0, body.right() - body.left() + 1);
        gEdit->PrintBegin(fRunFont.get(), fWidth, width);
        // A hex row is printed whole: the font shrinks until the row fits, as no part of a row may be left out.
        for (int tries = 0; tries < 4 && !gEdit->IsTextMode(); ++tries) {
            const int needed = gEdit->GetHexRowWidth();
            if (needed <= width || needed <= 0 || width <= 0)
                break;
            const double points = fRunFont->pointSizeF() > 0 ? fRunFont->pointSizeF() : fRunFont->pixelSize() * 0.75;
            fRunFont->setPointSizeF(std::max(1.0, std::floor(points * width / needed * 10.0) / 10.0));
            gEdit->PrintBegin(fRunFont.get(), fWidth, width);
        }
        gEdit->SetPrintColorMap(RPrintColors::ForPaper(gTheme));
    }
    fLastPage = -1;
}

void TFormPageSetup::RenderPageEnd()
{
    if (gEdit) {
        gEdit->SetPrintColorMap({});
        gEdit->PrintEnd();
    }
    fRunFont.reset();
}

QFont TFormPageSetup::PrintFont() const
{
    if (fRunFont)
        return *fRunFont;
    return fPrinterFont ? *fPrinterFont : QFont();
}

int TFormPageSetup::RenderPage(QPainter* painter, int page, Rint64 start, Rint64 size, int countOnly)
{
    if (!gEdit || !painter)
        return -1;
    if (start == -1 || size == -1) {
        start = 0;
        size = gEdit->GetDataSize();
    }
    Rint64 firstLine = std::max<Rint64>(0, gEdit->PosToLine(start));

    GetPrinterParameters();
    QRect body, header, footer;
    CalculateRects(body, header, footer);
    painter->setFont(PrintFont());
    fLineHeight = QFontMetrics(painter->font(), painter->device()).height();
    if (fLineHeight <= 0)
        return -1;
    fLinesPerPage = std::max(0, int(std::floor(double(body.bottom() - body.top()) / fLineHeight)));

    Rint64 rows = gEdit->GetNumRows(1);
    if (rows < 0)
        return -1;
    const Rint64 firstRow = firstLine > 0 ? gEdit->LineToRow(firstLine, 0) : 0;
    rows -= firstRow;
    if (fLinesPerPage == 0)
        return -1;
    int pages = int(std::min<Rint64>((rows + fLinesPerPage - 1) / fLinesPerPage, INT_MAX));
    if (pages <= 0)
        pages = 1;
    if (countOnly)
        return pages;

    RenderHeader(painter, header, page, pages);
    RenderFooter(painter, footer, page, pages);

    Rint64 line = 0;
    int subLine = 0;
    // A page past the last row (a typed range beyond the count) keeps its header and footer and an empty body.
    bool found = Rint64(page) * fLinesPerPage < rows;
    if (found && fLastPage == -1) {
        const Rint64 row = firstRow + Rint64(page) * fLinesPerPage;
        found = gEdit->RowToLine(row, line, subLine) != 0 && line >= 0;
    } else if (found) {
        gEdit->CalculateLineOffset(int(std::clamp<Rint64>(Rint64(page - fLastPage) * fLinesPerPage, INT_MIN, INT_MAX)),
                                   fLastLine, fLastSubLine, line, subLine);
    }
    // A page with no rows is no place to move from.
    if (found) {
        RenderText(painter, body, line, subLine, start + size);
        fLastPage = page;
        fLastLine = line;
        fLastSubLine = subLine;
    }
    ++fPagesDrawn;
    return pages;
}

void TFormPageSetup::RenderText(QPainter* painter, const QRect& body, Rint64 line, int subLine, Rint64 end)
{
    for (int i = 0; i < fLinesPerPage; ++i) {
        const int top = body.top() + i * fLineHeight;
        const QRect row(QPoint(body.left(), top), QPoint(body.right(), top + fLineHeight - 1));
        gEdit->PrintLine(painter, row, line, subLine, end);
        gEdit->CalculateLineOffset(1, line, subLine, line, subLine);
    }
}

void TFormPageSetup::ShowPrintDialog()
{
    if (!gEdit)
        return;
    AllocatePrinter();
    // The dialog takes the file it offers from the printer when it is made: the document's name with .pdf, beside
    // it, when the output is a PDF file (always so without a printer).
    if (RFile* file = gEdit->GetFile()) {
        fPrinter->setDocName(R_GetBaseName(file->GetName()));
        if (fPrinter->outputFormat() == QPrinter::PdfFormat)
            fPrinter->setOutputFileName(RPrintOutputFile::DefaultName(file->GetName()));
    }
    QWidget* parent = fHost ? fHost->Window() : nullptr;
    QPrintDialog dialog(fPrinter, parent);
    GetPrinterParameters();
    QPixmap sheet(std::max(1, fFullRect.width()), std::max(1, fFullRect.height()));
    QPainter counter(&sheet);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, gEdit->GetSelSize() > 0);
    // Counted in the print layout, as the job prints: the dialog's page range is the job's.
    RenderPageBegin();
    const int count = RenderPage(&counter, 0, -1, -1, 1);
    RenderPageEnd();
    if (count < 0)
        return;
    dialog.setMinMax(1, count);
    dialog.setFromTo(1, count);
    // Without a printer the dialog prints to a PDF file, which Qt can always make; only a printer that can make
    // no output of any kind is refused.
    const bool pdf = fPrinter->outputFormat() == QPrinter::PdfFormat;
    if (!fPrinter->isValid() || (!pdf && fPrinter->outputFormat() != QPrinter::NativeFormat)) {
        R_ShowError(QStringLiteral("The Print dialog could not be displayed because it appears no printer drivers "
                                   "are currently installed."));
        return;
    }
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (!fPrinter->isValid()) {
        R_ShowError(QStringLiteral("No valid printer selected."));
        return;
    }
    Rint64 start = 0;
    Rint64 size = gEdit->GetDataSize();
    if (dialog.printRange() == QAbstractPrintDialog::Selection) {
        start = gEdit->GetSelStart();
        size = gEdit->GetSelSize();
    }
    int first = -1;
    int last = -1;
    if (dialog.printRange() == QAbstractPrintDialog::PageRange) {
        first = dialog.fromPage() - 1;
        last = dialog.toPage() - 1;
    }
    PrintJob(fPrinter, first, last, start, size);
}

int TFormPageSetup::PrintJob(QPrinter* printer, int first, int last, Rint64 start, Rint64 size)
{
    if (!gEdit || !printer)
        return -1;
    GetPrinterParameters();
    if (first < 0) {
        QPixmap sheet(std::max(1, fFullRect.width()), std::max(1, fFullRect.height()));
        QPainter counter(&sheet);
        RenderPageBegin();
        last = RenderPage(&counter, 0, start, size, 1) - 1;
        RenderPageEnd();
        if (last < 0)
            return -1;
        first = 0;
    }
    RPrintOutputFile output(printer);
    if (!output.Begin()) {
        R_ShowError(output.Error());
        return -1;
    }

    // The program makes the copies itself, so that collation works on every printer.
    QPrintEngine* engine = printer->printEngine();
    const bool collate = engine->property(QPrintEngine::PPK_CollateCopies).toBool();
    const int copies = std::max(1, engine->property(QPrintEngine::PPK_CopyCount).toInt());
    engine->setProperty(QPrintEngine::PPK_CopyCount, 1);
    RFile* file = gEdit->GetFile();
    engine->setProperty(QPrintEngine::PPK_DocumentName,
                        QStringLiteral("Zyq Editor - ") + (file ? R_GetBaseName(file->GetName()) : QString()));
    // A long job over a big file must not push the block cache's working set out.
    if (file && file->IsBigFile())
        gEdit->SetReadThroughCache(0);

    int sent = 0;
    {
        QPainter painter;
        if (!painter.begin(printer)) {
            gEdit->SetReadThroughCache(1);
            engine->setProperty(QPrintEngine::PPK_CopyCount, copies);
            output.Finish(true);
            R_ShowError(QStringLiteral("The print job could not be started."));
            return -1;
        }
        RProgress* progress = RProgress::StartProgress(Rint64(last - first + 1) * copies, true, true, false);
        RenderPageBegin();
        bool cancelled = progress->ProgressCancelled();
        const int passes = collate ? copies : 1;
        const int repeats = collate ? 1 : copies;
        for (int pass = 0; pass < passes && !cancelled; ++pass) {
            for (int page = first; page <= last && !cancelled; ++page) {
                for (int repeat = 0; repeat < repeats && !cancelled; ++repeat) {
                    if (sent > 0)
                        printer->newPage();
                    RenderPage(&painter, page, start, size, 0);
                    ++sent;
                    progress->UpdateProgress(1);
                    cancelled = progress->ProgressCancelled();
                }
            }
        }
        fJobAborted = cancelled ? 1 : 0;
        if (cancelled)
            printer->abort();
        gEdit->SetReadThroughCache(1);
        RenderPageEnd();
        painter.end();
        progress->PopProgress(true);
    }
    engine->setProperty(QPrintEngine::PPK_CopyCount, copies);
    if (!output.Finish(fJobAborted != 0)) {
        R_ShowError(output.Error());
        return -1;
    }
    return sent;
}
