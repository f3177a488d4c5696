// Pages of a document laid out and printed through QPrinter into a PDF file, read back with poppler's tools.

#include "BoxAnswerer.h"
#include "DocumentFixture.h"
#include "FormPageSetup.h"
#include "PdfText.h"
#include "RCache.h"
#include "RColor.h"
#include "RFileFactory.h"
#include "RInterface.h"
#include "RPrintOutputFile.h"
#include "RProgress.h"
#include "RTheme.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPrintEngine>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

// Runs one of poppler's tools; the test fails by the package's name when it is missing.
QString Poppler(const QString& tool, const QStringList& arguments)
{
    if (QStandardPaths::findExecutable(tool).isEmpty()) {
        ADD_FAILURE() << tool.toStdString() << " is missing: install poppler-utils (scripts/install-deps.sh)";
        return QString();
    }
    QProcess process;
    process.start(tool, arguments);
    process.waitForFinished(60000);
    return PdfPlainText(QString::fromUtf8(process.readAllStandardOutput()));
}

int PdfPages(const QString& pdf)
{
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(Poppler(QStringLiteral("pdfinfo"), {pdf}));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

QString PdfPageText(const QString& pdf, int page)
{
    return Poppler(QStringLiteral("pdftotext"),
                   {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                    QString::number(page), pdf, QStringLiteral("-")});
}

// The footer number of each page of the PDF ("Page k of n").
std::vector<QString> Footers(const QString& pdf)
{
    std::vector<QString> footers;
    const int pages = PdfPages(pdf);
    for (int page = 1; page <= pages; ++page) {
        const QRegularExpressionMatch match =
            QRegularExpression(QStringLiteral("Page (\\d+ of \\d+)")).match(PdfPageText(pdf, page));
        footers.push_back(match.hasMatch() ? match.captured(1) : QStringLiteral("none"));
    }
    return footers;
}

// Page 1 of the PDF as pixels at the printer's resolution (96 dpi: QPrinter::ScreenResolution under the test
// screen), so that the page's layout rectangles address it directly.
QImage PdfPageImage(const QString& pdf, int dpi)
{
    const QString prefix = pdf + QStringLiteral(".page1");
    Poppler(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                                         QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                         QStringLiteral("1"), QStringLiteral("-singlefile"), pdf, prefix});
    return QImage(prefix + QStringLiteral(".png"));
}

// The words of page 1 with their boxes in pixels at the resolution.
struct Word
{
    QRectF box;
    QString text;
};
std::vector<Word> PdfWords(const QString& pdf, int dpi)
{
    const QString html =
        Poppler(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                                              QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")});
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    std::vector<Word> words;
    const double scale = dpi / 72.0;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        words.push_back({QRectF(QPointF(m.captured(1).toDouble() * scale, m.captured(2).toDouble() * scale),
                                QPointF(m.captured(3).toDouble() * scale, m.captured(4).toDouble() * scale)),
                         m.captured(5)});
    }
    return words;
}

bool Near(QRgb pixel, QColor colour, int tolerance = 24)
{
    return std::abs(qRed(pixel) - colour.red()) <= tolerance && std::abs(qGreen(pixel) - colour.green()) <= tolerance &&
           std::abs(qBlue(pixel) - colour.blue()) <= tolerance;
}

class PrintJobPdf : public DocumentFixture
{
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        TFormPageSetup::InitializeOptions();
        *TFormPageSetup::fPrinterFont = TestFont("DejaVu Sans Mono", 10);
        fSavedEdit = gEdit;
        fSetup = std::make_unique<TFormPageSetup>();
        TFormPageSetup::AllocatePrinter();
        fPrinter = TFormPageSetup::fPrinter;
        fPrinter->setOutputFormat(QPrinter::PdfFormat);
        fPrinter->setPageSize(QPageSize(QPageSize::A4));
        fPrinter->setPageOrientation(QPageLayout::Portrait);
        fPrinter->setCopyCount(1);
        fPrinter->setCollateCopies(true);
        fPdf = fDir.Path(QStringLiteral("job.pdf"));
        fPrinter->setOutputFileName(fPdf);
    }
    void TearDown() override
    {
        gEdit = fSavedEdit;
        fSetup.reset();
        TFormPageSetup::InitializeOptions();
        DocumentFixture::TearDown();
    }

    TFormEdit* Hex(const QByteArray& bytes)
    {
        gEdit = OpenDocument(bytes);
        return gEdit;
    }

    TFormEdit* Text(const QByteArray& bytes, int wrap = 0, int charSet = 1)
    {
        fProfile = std::make_unique<RInterface>();
        fProfile->fTextMode = 1;
        fProfile->fCharSetID = charSet;
        fProfile->fID = 1;
        fProfile->fUseDefaultFont = 0;
        fProfile->fFont = TestFont();
        gEdit = OpenDocument(bytes, 1);
        gEdit->SetInterface(fProfile.get(), 1);
        gEdit->ApplyInterface(0);
        if (wrap)
            gEdit->SetWordWrap(1);
        return gEdit;
    }

    int CountPages(Rint64 start = -1, Rint64 size = -1)
    {
        fSetup->GetPrinterParameters();
        QPixmap sheet(fSetup->fFullRect.size());
        QPainter painter(&sheet);
        fSetup->RenderPageBegin();
        const int pages = fSetup->RenderPage(&painter, 0, start, size, 1);
        fSetup->RenderPageEnd();
        return pages;
    }

    static QByteArray Lines(int count, int width = 20)
    {
        QByteArray text;
        for (int i = 0; i < count; ++i) {
            QByteArray line = "line" + QByteArray::number(i).rightJustified(4, '0') + " ";
            while (line.size() < width)
                line += char('a' + line.size() % 26);
            text += line + "\n";
        }
        return text;
    }

    // The page's body and the editor's row layout in the print layout, as the job computes them.
    QRect Body()
    {
        fSetup->GetPrinterParameters();
        QRect body, header, footer;
        fSetup->CalculateRects(body, header, footer);
        return body;
    }
    RRowLayout PrintLayout(const QRect& body)
    {
        gEdit->PrintBegin(TFormPageSetup::fPrinterFont, TFormPageSetup::fWidth, body.width());
        const RRowLayout layout = gEdit->GetCurrentEditor()->GetLayout();
        gEdit->PrintEnd();
        return layout;
    }

    std::unique_ptr<TFormPageSetup> fSetup;
    std::unique_ptr<RInterface> fProfile;
    QPrinter* fPrinter = nullptr;
    QString fPdf;
    TFormEdit* fSavedEdit = nullptr;
};

TEST_F(PrintJobPdf, HexDocumentPrintsTheCountedPagesWithRowsHeaderAndFooter)
{
    TFormEdit* document = Hex(Counting(200 * 16));
    const int counted = CountPages();
    ASSERT_GT(counted, 1);
    EXPECT_EQ(counted, fSetup->PrintJob(fPrinter, -1, -1, 0, document->GetDataSize()));
    ASSERT_EQ(counted, PdfPages(fPdf));

    const QString page1 = PdfPageText(fPdf, 1);
    EXPECT_TRUE(page1.contains(document->GetFile()->GetName())) << page1.toStdString();
    EXPECT_TRUE(page1.contains(QStringLiteral("Page 1 of %1").arg(counted)));
    // Every row of page 1 shows its hex and character areas as the editor renders them for export.
    document->PrintBegin(TFormPageSetup::fPrinterFont, TFormPageSetup::fWidth, 0);
    for (int row : {0, 1, fSetup->fLinesPerPage - 1}) {
        char hex[256], chars[256];
        document->AreaToString(row * 16, 16, 0, 0, hex, sizeof hex, nullptr);
        document->AreaToString(row * 16, 16, 1, 0, chars, sizeof chars, nullptr);
        const QString hexText = QString::fromLatin1(hex).simplified();
        EXPECT_TRUE(page1.simplified().contains(hexText)) << "row " << row << ": " << hexText.toStdString();
    }
    document->PrintEnd();
    EXPECT_FALSE(PdfPageText(fPdf, 1).contains(QStringLiteral("Page 2 of")));
}

TEST_F(PrintJobPdf, TemplateColoursPrintInTheirCellsOnWhiteWithTheSeparatorStrip)
{
    TFormEdit* document = Hex(Counting(64));
    constexpr RColor kRed = 0x0000FF; // 0xBBGGRR
    QObject::connect(document->GetCurrentEditor(), &REditZyq::OnGetHexData,
                     [](Ruint64 pos, int width, uchar*, RColor*, RColor* back) {
                         for (int i = 0; i < width; ++i)
                             if (pos + i >= 0x10 && pos + i < 0x20)
                                 back[i] = kRed;
                     });
    ASSERT_EQ(1, fSetup->PrintJob(fPrinter, -1, -1, 0, document->GetDataSize()));
    const int dpi = fPrinter->logicalDpiY();
    const QImage page = PdfPageImage(fPdf, dpi);
    ASSERT_FALSE(page.isNull());
    // The sheet's width in pixels is rounded either way.
    ASSERT_LE(std::abs(fSetup->fFullRect.width() - page.width()), 1);
    ASSERT_LE(std::abs(fSetup->fFullRect.height() - page.height()), 1);

    const QRect body = Body();
    const RRowLayout layout = PrintLayout(body);
    const int rowHeight = fSetup->fLineHeight;
    ASSERT_GT(rowHeight, 4);
    // A point of a cell in the gap after its digits, half way down the row; rows 0 and 2 plain, row 1 red.
    auto corner = [&](int row, int byte) {
        return QPoint(body.left() + layout.fAddressWidth + int(layout.fXLeft[size_t(byte) + 1]) - 3,
                      body.top() + row * rowHeight + rowHeight / 2);
    };
    for (int byte : {0, 3, 14}) {
        EXPECT_TRUE(Near(page.pixel(corner(1, byte)), QColor(255, 0, 0))) << "red byte " << byte;
        EXPECT_TRUE(Near(page.pixel(corner(0, byte)), Qt::white)) << "plain byte " << byte;
        EXPECT_TRUE(Near(page.pixel(corner(2, byte)), Qt::white)) << "plain byte " << byte;
    }
    // The text of a red cell is black.
    const int cellLeft = body.left() + layout.fAddressWidth + int(layout.fXLeft[3]);
    const int cellRight = body.left() + layout.fAddressWidth + int(layout.fXLeft[4]);
    int dark = 0;
    for (int y = body.top() + rowHeight; y < body.top() + 2 * rowHeight; ++y)
        for (int x = cellLeft; x < cellRight; ++x)
            dark += qGray(page.pixel(x, y)) < 80;
    EXPECT_GT(dark, 0);
    // The address column stays white on the red row.
    EXPECT_TRUE(Near(page.pixel(body.left() + 1, body.top() + rowHeight + 1), Qt::white));
    ASSERT_GT(layout.fSeparatorWidth, 0);
    const int strip = body.left() + layout.fAddressWidth + layout.fLeftAreaWidth + layout.fSeparatorSpacing +
                      layout.fSeparatorWidth / 2;
    EXPECT_TRUE(Near(page.pixel(strip, body.top() + rowHeight / 2), R_MakeQColor(gColorLightGray), 8));
}

TEST_F(PrintJobPdf, SwappedGroupsPrintTheirBytesSwapped)
{
    QByteArray bytes(64, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i);
    TFormEdit* document = Hex(bytes);
    REditZyq* editor = document->GetCurrentEditor();
    editor->SetGroupBy(4);
    editor->SetSwapLittleHexBytes(1);
    ASSERT_EQ(1, fSetup->PrintJob(fPrinter, -1, -1, 0, document->GetDataSize()));
    QString page = PdfPageText(fPdf, 1);
    page.remove(QRegularExpression(QStringLiteral("\\s")));
    EXPECT_TRUE(page.contains(QStringLiteral("0302010007060504"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("1312111017161514"))) << page.toStdString();
    EXPECT_FALSE(page.contains(QStringLiteral("1011121314151617"))) << page.toStdString();
}

TEST_F(PrintJobPdf, PreviewImageAndPrintedPageHaveTheSameRows)
{
    Text(Lines(300));
    ASSERT_GT(fSetup->PrintJob(fPrinter, 0, 0, 0, gEdit->GetDataSize()), 0);
    const int dpi = fPrinter->logicalDpiY();
    // The page as the preview renders it.
    fSetup->GetPrinterParameters();
    QImage preview(fSetup->fFullRect.size(), QImage::Format_RGB32);
    preview.fill(Qt::white);
    {
        QPainter painter(&preview);
        fSetup->RenderPageBegin();
        ASSERT_GT(fSetup->RenderPage(&painter, 0, -1, -1, 0), 0);
        fSetup->RenderPageEnd();
    }
    const QRect body = Body();
    const int rowHeight = fSetup->fLineHeight;
    const int rows = fSetup->fLinesPerPage;
    ASSERT_GT(rows, 10);
    // Row i's text in the PDF, by the band its box's centre falls in.
    std::vector<QString> printed(static_cast<size_t>(rows));
    std::vector<double> left(static_cast<size_t>(rows), 1e9);
    for (const Word& w : PdfWords(fPdf, dpi)) {
        const double y = w.box.center().y();
        if (y < body.top() || y >= body.top() + rows * rowHeight)
            continue;
        const size_t row = size_t((y - body.top()) / rowHeight);
        printed[row] += w.text;
        left[row] = std::min(left[row], w.box.left());
    }
    for (int row = 0; row < rows; ++row) {
        EXPECT_TRUE(printed[size_t(row)].contains(QStringLiteral("line%1").arg(row, 4, 10, QLatin1Char('0'))))
            << "row " << row << ": " << printed[size_t(row)].toStdString();
        // The preview has ink in the same band, starting where the printed text starts.
        const int top = body.top() + row * rowHeight;
        int firstInk = -1;
        for (int x = body.left(); x <= body.right() && firstInk < 0; ++x)
            for (int y = top; y < top + rowHeight && firstInk < 0; ++y)
                if (qGray(preview.pixel(x, y)) < 128)
                    firstInk = x;
        ASSERT_GE(firstInk, 0) << "row " << row;
        EXPECT_NEAR(left[size_t(row)], firstInk, 3.0) << "row " << row;
    }
}

TEST_F(PrintJobPdf, StoredValuesOutOfRangePrintAndPreviewWithinThePrintableArea)
{
    // The configuration block's values are taken as they are; the page and the editor keep their own bounds.
    struct Case
    {
        const char* name;
        int margin;
        int width;
    };
    const Case cases[] = {{"negative margins", -20000, 16},
                          {"no bytes per row", 1440, 0},
                          {"huge bytes per row", 1440, 100000},
                          {"margins past the sheet", 1 << 30, 16}};
    for (const Case& c : cases) {
        TFormEdit* document = Hex(Counting(4096));
        const int screenWidth = document->GetCurrentEditor()->GetDataWidth();
        TFormPageSetup::fMarginTop = TFormPageSetup::fMarginRight = c.margin;
        TFormPageSetup::fMarginBottom = TFormPageSetup::fMarginLeft = c.margin;
        TFormPageSetup::fWidth = c.width;
        const QRect body = Body();
        EXPECT_GE(body.left(), fSetup->fPaintRect.left()) << c.name;
        EXPECT_GE(body.top(), fSetup->fPaintRect.top()) << c.name;
        EXPECT_LE(body.right(), fSetup->fPaintRect.right()) << c.name;
        EXPECT_LE(body.bottom(), fSetup->fPaintRect.bottom()) << c.name;
        document->PrintBegin(TFormPageSetup::fPrinterFont, c.width, std::max(0, body.width()));
        const int printWidth = document->GetCurrentEditor()->GetDataWidth();
        document->PrintEnd();
        EXPECT_GT(printWidth, 0) << c.name;
        // The preview's rendering and the job: a page count or -1, never a crash.
        QImage sheet(fSetup->fFullRect.size(), QImage::Format_RGB32);
        QPainter painter(&sheet);
        fSetup->RenderPageBegin();
        const int pages = fSetup->RenderPage(&painter, 0, -1, -1, 0);
        fSetup->RenderPageEnd();
        painter.end();
        const int sent = fSetup->PrintJob(fPrinter, -1, -1, 0, document->GetDataSize());
        EXPECT_EQ(pages, sent) << c.name;
        if (sent > 0) {
            EXPECT_EQ(sent, PdfPages(fPdf)) << c.name;
        }
        EXPECT_EQ(screenWidth, document->GetCurrentEditor()->GetDataWidth()) << c.name;
    }
}

TEST_F(PrintJobPdf, InvalidCodesFromTheFilePrintNothingInTheirPlaceAndNoTopMarginNoHeader)
{
    TFormEdit* document = Hex(Counting(256));
    TFormPageSetup::fHeaderLeft = QStringLiteral("left %x");
    TFormPageSetup::fHeaderCenter = QStringLiteral("centre");
    TFormPageSetup::fFooterLeft = QStringLiteral("100%");
    ASSERT_EQ(1, fSetup->PrintJob(fPrinter, -1, -1, 0, document->GetDataSize()));
    QString page = PdfPageText(fPdf, 1);
    EXPECT_TRUE(page.contains(QStringLiteral("centre"))) << page.toStdString();
    EXPECT_FALSE(page.contains(QStringLiteral("left"))) << page.toStdString();
    EXPECT_FALSE(page.contains(QStringLiteral("100"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("Page 1 of 1"))) << page.toStdString();

    // An empty top margin field stores 0: the header goes, the body and footer stay.
    TFormPageSetup::fHeaderLeft = QStringLiteral("%F");
    TFormPageSetup::fMarginTop = TFormPageSetup::TextToTwips(QString());
    ASSERT_EQ(0, TFormPageSetup::fMarginTop);
    ASSERT_EQ(1, fSetup->PrintJob(fPrinter, -1, -1, 0, document->GetDataSize()));
    page = PdfPageText(fPdf, 1);
    EXPECT_FALSE(page.contains(QStringLiteral("centre"))) << page.toStdString();
    EXPECT_FALSE(page.contains(document->GetFile()->GetName())) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("Page 1 of 1"))) << page.toStdString();
}

TEST_F(PrintJobPdf, CopiesRepeatCollatedOrInPlaceAndTheCopyCountComesBack)
{
    Hex(Counting(16));
    // Three pages: a body of a handful of rows.
    TFormPageSetup::fMarginBottom = 1440 * 9;
    const int pages = CountPages();
    ASSERT_GE(pages, 1);
    Hex(Counting(16 * fSetup->fLinesPerPage * 3));
    ASSERT_EQ(3, CountPages());
    struct Case
    {
        bool collate;
        std::vector<QString> footers;
    };
    const Case cases[] = {
        {true, {"1 of 3", "2 of 3", "3 of 3", "1 of 3", "2 of 3", "3 of 3"}},
        {false, {"1 of 3", "1 of 3", "2 of 3", "2 of 3", "3 of 3", "3 of 3"}},
    };
    for (const Case& c : cases) {
        fPrinter->setCopyCount(2);
        fPrinter->setCollateCopies(c.collate);
        const int drawn = fSetup->fPagesDrawn;
        Rint64 steps = -1;
        QMetaObject::Connection watch = QObject::connect(gEdit->GetCurrentEditor(), &REditZyq::OnGetHexData, [&] {
            if (gProgressMain)
                steps = gProgressMain->total;
        });
        EXPECT_EQ(6, fSetup->PrintJob(fPrinter, 0, 2, 0, gEdit->GetDataSize()));
        QObject::disconnect(watch);
        EXPECT_EQ(6, fSetup->fPagesDrawn - drawn);
        EXPECT_EQ(6, steps) << "one progress step a page";
        EXPECT_EQ(2, fPrinter->copyCount());
        EXPECT_EQ(c.footers, Footers(fPdf)) << (c.collate ? "collated" : "in place");
    }
}

TEST_F(PrintJobPdf, SelectionPrintsFromItsFirstLineAndNothingFromItsEnd)
{
    TFormEdit* document = Text(Lines(100));
    const Rint64 lineLength = 21;
    const Rint64 start = 40 * lineLength + 7;
    const Rint64 end = 45 * lineLength + 3;
    EXPECT_GT(fSetup->PrintJob(fPrinter, -1, -1, start, end - start), 0);
    const QString page1 = PdfPageText(fPdf, 1);
    EXPECT_TRUE(page1.contains(QStringLiteral("line0040 jklmnopqrst"))) << page1.toStdString();
    EXPECT_FALSE(page1.contains(QStringLiteral("line0039")));
    EXPECT_TRUE(page1.contains(QStringLiteral("line0044")));
    // Line 45 shows only its first three bytes.
    EXPECT_TRUE(page1.contains(QStringLiteral("lin"))) << page1.toStdString();
    EXPECT_FALSE(page1.contains(QStringLiteral("line0045")));
    EXPECT_FALSE(page1.contains(QStringLiteral("line0046")));
    (void)document;
}

TEST_F(PrintJobPdf, PageRangePrintsItsPagesNumberedInTheWholeDocument)
{
    Text(Lines(400));
    const int pages = CountPages();
    ASSERT_GE(pages, 3);
    EXPECT_EQ(2, fSetup->PrintJob(fPrinter, 1, 2, 0, gEdit->GetDataSize()));
    EXPECT_EQ((std::vector<QString>{QStringLiteral("2 of %1").arg(pages), QStringLiteral("3 of %1").arg(pages)}),
              Footers(fPdf));
    // Page 2 begins with the first row after page 1's.
    const QString page2 = PdfPageText(fPdf, 1);
    EXPECT_TRUE(page2.contains(QStringLiteral("line%1").arg(fSetup->fLinesPerPage, 4, 10, QLatin1Char('0'))))
        << page2.toStdString();
}

TEST_F(PrintJobPdf, RangeBeyondTheCountPrintsHeaderAndFooterOverAnEmptyBody)
{
    for (int wrap : {0, 1}) {
        Text(Lines(30), wrap);
        ASSERT_EQ(1, CountPages());
        EXPECT_EQ(5, fSetup->PrintJob(fPrinter, 4, 8, 0, gEdit->GetDataSize()));
        ASSERT_EQ(5, PdfPages(fPdf));
        const QString page = PdfPageText(fPdf, 1);
        EXPECT_TRUE(page.contains(QStringLiteral("Page 5 of 1"))) << page.toStdString();
        EXPECT_FALSE(page.contains(QStringLiteral("line00"))) << "wrap " << wrap;
    }
}

TEST_F(PrintJobPdf, CancelOnPageTwoStopsAbortsAndRestoresTheScreenLayout)
{
    TFormEdit* document = Hex(Counting(16 * 60 * 5));
    REditZyq* editor = document->GetCurrentEditor();
    const QFont screenFont = editor->font();
    const int bytesPerLine = editor->GetDataWidth();
    const RColor background = editor->GetBackgroundColor();
    ASSERT_GE(CountPages(), 3);
    fPrinter->setCopyCount(2);
    // The progress is cancelled while page 2 is drawn, as Esc would.
    QMetaObject::Connection cancel = QObject::connect(editor, &REditZyq::OnGetHexData, [this] {
        if (fSetup->fLastPage == 0 && gProgressMain)
            gProgressMain->cancelState = 1;
    });
    const int drawn = fSetup->fPagesDrawn;
    const int sent = fSetup->PrintJob(fPrinter, -1, -1, 0, document->GetDataSize());
    QObject::disconnect(cancel);
    EXPECT_EQ(2, sent);
    EXPECT_EQ(2, fSetup->fPagesDrawn - drawn);
    EXPECT_EQ(1, fSetup->fJobAborted);
    EXPECT_FALSE(QFile::exists(fPdf)) << "the partial file is removed";
    EXPECT_EQ(screenFont, editor->font());
    EXPECT_EQ(bytesPerLine, editor->GetDataWidth());
    EXPECT_EQ(background, editor->GetBackgroundColor());
    EXPECT_EQ(0, editor->GetPrintingLines());
    EXPECT_EQ(1, document->GetReadThroughCache());
    EXPECT_EQ(2, fPrinter->copyCount());
}

TEST_F(PrintJobPdf, SmallTopMarginClampsToThePrintableAreaAndATallFontFails)
{
    Hex(Counting(64));
    TFormPageSetup::fMarginTop = 10;
    fSetup->GetPrinterParameters();
    QRect body, header, footer;
    fSetup->fPaintRect.setTop(20);
    fSetup->CalculateRects(body, header, footer);
    EXPECT_EQ(20, body.top());
    EXPECT_TRUE(header.height() <= 0) << header.height();

    // A hex row shrinks its font to the body's width; a text row keeps the font it was given.
    TFormPageSetup::fMarginTop = 1440;
    Text(Lines(10));
    *TFormPageSetup::fPrinterFont = TestFont("DejaVu Sans Mono", 900);
    EXPECT_EQ(-1, CountPages());
    EXPECT_EQ(-1, fSetup->PrintJob(fPrinter, -1, -1, 0, gEdit->GetDataSize()));
}

TEST_F(PrintJobPdf, WrappedTextPrintsItsRowsInOrderToTheDocumentsEnd)
{
    Text(Lines(60, 400), 1);
    const int pages = CountPages();
    ASSERT_GT(pages, 1);
    ASSERT_EQ(pages, fSetup->PrintJob(fPrinter, -1, -1, 0, gEdit->GetDataSize()));
    QString all;
    for (int page = 1; page <= pages; ++page)
        all += PdfPageText(fPdf, page);
    int last = -1;
    for (int line = 0; line < 60; ++line) {
        const int at = all.indexOf(QStringLiteral("line%1").arg(line, 4, 10, QLatin1Char('0')));
        EXPECT_GT(at, last) << "line " << line;
        last = at;
    }
    EXPECT_TRUE(PdfPageText(fPdf, pages).contains(QStringLiteral("line0059")));
}

TEST_F(PrintJobPdf, BigFilePrintsPastTheBlockCacheAndASmallOneThroughIt)
{
    const Rint64 savedLimit = gCache->GetMemLimit();
    // A file of a quarter of the cache's limit or more is big.
    gCache->SetMemLimit(4 * 4096);
    for (auto [size, during] : {std::pair{4096, 0}, std::pair{1024, 1}}) {
        TFormEdit* document = Hex(Counting(size));
        ASSERT_EQ(during == 0, document->GetFile()->IsBigFile());
        int seenDuring = -1;
        QMetaObject::Connection watch = QObject::connect(document->GetCurrentEditor(), &REditZyq::OnGetHexData,
                                                         [&] { seenDuring = document->GetReadThroughCache(); });
        EXPECT_EQ(1, fSetup->PrintJob(fPrinter, 0, 0, 0, document->GetDataSize()));
        QObject::disconnect(watch);
        EXPECT_EQ(during, seenDuring) << size;
        EXPECT_EQ(1, document->GetReadThroughCache()) << size;
    }
    gCache->SetMemLimit(savedLimit);
}

TEST_F(PrintJobPdf, BigFilePagesEnterNothingIntoTheBlockCache)
{
    // Pages near the end of a sparse file, over real bytes. The same pages of a file under the threshold go through
    // the cache, which shows the count sees what enters it.
    const Rint64 savedLimit = gCache->GetMemLimit();
    struct RestoreLimit
    {
        Rint64 limit;
        ~RestoreLimit() { gCache->SetMemLimit(limit); }
    } restore{savedLimit};
    const Rint64 size = (std::max<Rint64>(savedLimit / 4, 1 << 20) + (1 << 20)) / 4096 * 4096;
    const Rint64 at = size - 4096;
    QByteArray data(4096, '\0');
    for (int i = 0; i < data.size(); ++i)
        data[i] = char('A' + i % 26);
    struct Case
    {
        const char* name;
        Rint64 limit;
        bool big;
    };
    const Case cases[] = {{"big", savedLimit, true}, {"small", size * 8, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = fDir.Path(QStringLiteral("sparse-%1.bin").arg(QLatin1String(c.name)));
        {
            QFile sparse(path);
            ASSERT_TRUE(sparse.open(QIODevice::WriteOnly));
            ASSERT_TRUE(sparse.resize(size));
            ASSERT_TRUE(sparse.seek(at));
            ASSERT_EQ(data.size(), sparse.write(data));
        }
        gCache->SetMemLimit(c.limit);
        fFiles.emplace_back(RFileFactory::NewFile(RFile::kDocument, RFile::kDiskFile));
        RFile* file = fFiles.back().get();
        ASSERT_EQ(0, file->Open(path, 0));
        gEdit = Attach(file);
        ASSERT_EQ(c.big, file->IsBigFile());

        const Rint64 cached = gCache->GetBytesInMemory();
        const int sent = fSetup->PrintJob(fPrinter, 0, 1, at, data.size());
        const Rint64 entered = gCache->GetBytesInMemory() - cached;
        ASSERT_EQ(2, sent);
        if (c.big)
            EXPECT_EQ(0, entered);
        else
            EXPECT_GT(entered, 0);
        EXPECT_EQ(1, gEdit->GetReadThroughCache());
        QString page = PdfPageText(fPdf, 1);
        page.remove(QRegularExpression(QStringLiteral("\\s")));
        EXPECT_TRUE(page.contains(QStringLiteral("ABCDEFGHIJKLMNOP"))) << page.toStdString();
    }
}

TEST_F(PrintJobPdf, Utf16TextPrintsItsFirstRowWithoutTheByteOrderMark)
{
    const QByteArray text("X\0Y\0Z\0\n\0n\0e\0x\0t\0\n\0", 18);
    constexpr RColor kRed = 0x0000FF; // 0xBBGGRR
    // The first body row of page 1 as pdftoppm draws it. The decoder drops a leading mark, so only its bytes'
    // colour would show it: a template colours the mark red.
    auto firstRow = [&](const QByteArray& bytes, int mark) {
        TFormEdit* document = Text(bytes, 0, 4);
        EXPECT_EQ(mark, document->GetBOMSize());
        QObject::connect(document->GetCurrentEditor(), &REditZyq::OnGetHexData,
                         [mark](Ruint64 pos, int width, uchar*, RColor*, RColor* back) {
                             for (int i = 0; i < width; ++i)
                                 if (pos + i < Ruint64(mark))
                                     back[i] = kRed;
                         });
        EXPECT_EQ(1, fSetup->PrintJob(fPrinter, 0, 0, 0, document->GetDataSize()));
        const QImage page = PdfPageImage(fPdf, fPrinter->logicalDpiY());
        const QRect body = Body();
        return page.copy(QRect(body.left(), body.top(), body.width(), fSetup->fLineHeight));
    };
    const QImage marked = firstRow(QByteArray("\xFF\xFE", 2) + text, 2);
    const QImage plain = firstRow(text, 0);
    ASSERT_FALSE(plain.isNull());
    ASSERT_EQ(plain.size(), marked.size());
    int dark = 0, red = 0, differ = 0;
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x) {
            dark += qGray(plain.pixel(x, y)) < 128;
            red += Near(marked.pixel(x, y), QColor(255, 0, 0));
            differ += plain.pixel(x, y) != marked.pixel(x, y);
        }
    ASSERT_GT(dark, 0) << "the row has text";
    EXPECT_EQ(0, red) << "the mark's colour printed";
    EXPECT_EQ(0, differ) << "pixels differ from the row without a mark";
}

// The job into a PDF file, as the print dialog leaves the printer when no printer is installed.
class PrintToPdf : public PrintJobPdf
{
protected:
    // The names in the folder, hidden ones (the job's temporary file) included.
    static QStringList Entries(const QString& folder)
    {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }
};

TEST_F(PrintToPdf, DefaultNameIsTheDocumentsNameWithPdfInItsFolder)
{
    const struct
    {
        QString document;
        QString pdf;
    } cases[] = {
        {QStringLiteral("/data/dump/image.bin"), QStringLiteral("/data/dump/image.pdf")},
        {QStringLiteral("/data/archive.tar.gz"), QStringLiteral("/data/archive.tar.pdf")},
        {QStringLiteral("/data/README"), QStringLiteral("/data/README.pdf")},
        {QStringLiteral("/data/.profile"), QStringLiteral("/data/.profile.pdf")},
        {QStringLiteral("Untitled1"), QDir::homePath() + QStringLiteral("/Untitled1.pdf")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.pdf, RPrintOutputFile::DefaultName(c.document)) << c.document.toStdString();
}

TEST_F(PrintToPdf, FinishedJobReplacesTheFileAndACancelledOneLeavesItAsItWas)
{
    TFormEdit* document = Hex(Counting(16 * 60 * 5));
    ASSERT_GE(CountPages(), 3);
    const QString folder = QFileInfo(fPdf).absolutePath();
    for (bool old : {false, true}) {
        SCOPED_TRACE(old ? "over an old file" : "no file before");
        QFile::remove(fPdf);
        if (old) {
            QFile file(fPdf);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("old contents");
        }
        const QStringList before = Entries(folder);
        // Cancelled while page 2 is drawn, as Esc in the progress would.
        QMetaObject::Connection cancel =
            QObject::connect(document->GetCurrentEditor(), &REditZyq::OnGetHexData, [this] {
                if (fSetup->fLastPage == 0 && gProgressMain)
                    gProgressMain->cancelState = 1;
            });
        EXPECT_EQ(2, fSetup->PrintJob(fPrinter, -1, -1, 0, document->GetDataSize()));
        QObject::disconnect(cancel);
        EXPECT_EQ(before, Entries(folder)) << "no partial or temporary file";
        if (old) {
            QFile file(fPdf);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(QByteArray("old contents"), file.readAll());
        }
        EXPECT_EQ(fPdf, fPrinter->outputFileName());

        EXPECT_EQ(2, fSetup->PrintJob(fPrinter, 1, 2, 0, document->GetDataSize()));
        EXPECT_EQ(2, PdfPages(fPdf));
        EXPECT_TRUE(PdfPageText(fPdf, 1).contains(QStringLiteral("Page 2 of")));
        QStringList after = Entries(folder);
        after.removeAll(QFileInfo(fPdf).fileName());
        QStringList expected = before;
        expected.removeAll(QFileInfo(fPdf).fileName());
        EXPECT_EQ(expected, after) << "the temporary file took the name";
        EXPECT_TRUE(QFileInfo(fPdf).permissions() & QFileDevice::ReadOther) << "an ordinary file's mode";
    }
}

TEST_F(PrintToPdf, UnwritableFolderOrFullDiskShowsWhyAndLeavesNoFileAndTheDocumentAsItWas)
{
    const QByteArray bytes = Counting(16 * 60 * 5);
    TFormEdit* document = Hex(bytes);
    const QString plainFile = fDir.Write(QStringLiteral("plain"), "x");
    // A folder inside the sandbox, so that the folder listed around it is the test's own.
    const QString folderTarget = fDir.Path(QStringLiteral("folder"));
    ASSERT_TRUE(QDir().mkpath(folderTarget));
    struct Case
    {
        const char* name;
        QString pdf;
        Rint64 sizeLimit; // bytes a file may grow to, as a full disk would allow; -1 for no limit
        const char* reason;
    };
    const Case cases[] = {
        {"missing folder", fDir.Path(QStringLiteral("no/such/folder/out.pdf")), -1, "Cannot write"},
        {"a file for a folder", plainFile + QStringLiteral("/out.pdf"), -1, "Cannot write"},
        {"a folder no one may write", QStringLiteral("/proc/out.pdf"), -1, "Cannot write"},
        {"a folder for the file", folderTarget, -1, "is a folder"},
        {"full disk", fDir.Path(QStringLiteral("full.pdf")), 4096, "disk full"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = QFileInfo(c.pdf).absolutePath();
        const QStringList before = Entries(folder);
        fPrinter->setOutputFileName(c.pdf);
        BoxAnswerer boxes;
        int sent = 0;
        if (c.sizeLimit >= 0) {
            rlimit saved{};
            ASSERT_EQ(0, getrlimit(RLIMIT_FSIZE, &saved));
            rlimit limited = saved;
            limited.rlim_cur = rlim_t(c.sizeLimit);
            // A write past the limit fails with EFBIG instead of ending the process.
            const auto savedSignal = std::signal(SIGXFSZ, SIG_IGN);
            ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &limited));
            sent = fSetup->PrintJob(fPrinter, -1, -1, 0, document->GetDataSize());
            setrlimit(RLIMIT_FSIZE, &saved);
            std::signal(SIGXFSZ, savedSignal);
        } else {
            sent = fSetup->PrintJob(fPrinter, -1, -1, 0, document->GetDataSize());
        }
        EXPECT_EQ(-1, sent);
        ASSERT_EQ(1, boxes.texts.size());
        EXPECT_TRUE(boxes.texts[0].startsWith(QStringLiteral("Error: "))) << boxes.texts[0].toStdString();
        EXPECT_TRUE(boxes.texts[0].contains(QLatin1String(c.reason))) << boxes.texts[0].toStdString();
        EXPECT_TRUE(boxes.texts[0].contains(QDir::toNativeSeparators(c.pdf))) << boxes.texts[0].toStdString();
        EXPECT_EQ(before, Entries(folder)) << "no partial file";
        EXPECT_EQ(c.pdf, fPrinter->outputFileName());
        EXPECT_EQ(1, document->GetReadThroughCache());
        EXPECT_EQ(0, document->GetCurrentEditor()->GetPrintingLines());
        EXPECT_EQ(1, fPrinter->copyCount());
        EXPECT_FALSE(document->GetFile()->IsModified());
        EXPECT_EQ(bytes, ReadAll(document->GetFile()->GetName()));
    }
    // Room again: the printer prints as before the failures.
    fPrinter->setOutputFileName(fPdf);
    const int pages = fSetup->PrintJob(fPrinter, -1, -1, 0, document->GetDataSize());
    EXPECT_GT(pages, 1);
    EXPECT_EQ(pages, PdfPages(fPdf));
}

TEST_F(PrintToPdf, DefaultPageSetupPrintsAHexRowWholeAndNoTextPastTheMargin)
{
    // The default setup at the program's font size, A4: a full 16-byte row is wider than the body at that size.
    *TFormPageSetup::fPrinterFont = TestFont("DejaVu Sans Mono", 12);
    QByteArray bytes(16 * 8, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char('A' + i % 26);
    QByteArray longLines;
    for (int i = 0; i < 8; ++i)
        longLines += "start" + QByteArray::number(i) + " " + QByteArray(300, char('a' + i)) + " end\n";
    struct Case
    {
        const char* name;
        bool text;
        QByteArray bytes;
    };
    const Case cases[] = {{"hex", false, bytes}, {"text without wrap", true, longLines}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TFormEdit* document = c.text ? Text(c.bytes) : Hex(c.bytes);
        ASSERT_EQ(1, fSetup->PrintJob(fPrinter, -1, -1, 0, document->GetDataSize()));
        const QRect body = Body();
        const int dpi = fPrinter->logicalDpiY();
        const std::vector<Word> words = PdfWords(fPdf, dpi);
        ASSERT_FALSE(words.empty());
        for (const Word& w : words)
            EXPECT_LE(w.box.right(), body.right() + 2.0) << w.text.toStdString() << " ends past the margin";
        QString page = PdfPageText(fPdf, 1).simplified();
        if (c.text) {
            for (int i = 0; i < 8; ++i)
                EXPECT_TRUE(page.contains(QStringLiteral("start%1 ").arg(i))) << page.toStdString();
            EXPECT_FALSE(page.contains(QStringLiteral(" end"))) << "the end of a long line is left out";
        } else {
            // Every row whole: its bytes and all sixteen characters.
            page.remove(QLatin1Char(' '));
            for (int row = 0; row < 8; ++row) {
                QByteArray chars = bytes.mid(row * 16, 16);
                EXPECT_TRUE(page.contains(QString::fromLatin1(chars))) << row << ": " << page.toStdString();
                EXPECT_TRUE(page.contains(QString::fromLatin1(chars.toHex().toUpper())));
            }
        }
        // No ink right of the body in the rows' band, where the old rows ran to the paper's edge.
        const QImage image = PdfPageImage(fPdf, dpi);
        ASSERT_FALSE(image.isNull());
        int ink = 0;
        for (int y = body.top(); y < body.top() + 8 * fSetup->fLineHeight; ++y)
            for (int x = body.right() + 3; x < image.width(); ++x)
                ink += qGray(image.pixel(x, y)) < 160;
        EXPECT_EQ(0, ink);
    }
}

TEST_F(PrintToPdf, DarkLookPrintsWithTheLightLooksColours)
{
    RTheme* fixtureLook = gTheme;
    RTheme dark;
    dark.ChangeTheme(QStringLiteral("Sunset Sky"), 1, 1);
    RTheme light;
    light.ChangeTheme(QStringLiteral("Bright Sky"), 1, 1);
    ASSERT_TRUE(dark.IsDark());
    ASSERT_FALSE(light.IsDark());
    gTheme = &dark;
    const RColor darkFore = dark.GetStyleForeColor(1, nullptr);
    const RColor darkBack = dark.GetStyleBackColor(1, nullptr);
    const RColor paperBack = light.GetStyleBackColor(1, nullptr);
    ASSERT_GE(darkBack, 0);
    ASSERT_GE(paperBack, 0);
    ASSERT_NE(darkBack, paperBack);
    TFormEdit* document = Hex(Counting(64));
    // Bytes 0x10 to 0x1F in template style 1, as the dark look paints it.
    QObject::connect(document->GetCurrentEditor(), &REditZyq::OnGetHexData,
                     [=](Ruint64 pos, int width, uchar*, RColor* fore, RColor* back) {
                         for (int i = 0; i < width; ++i)
                             if (pos + i >= 0x10 && pos + i < 0x20) {
                                 fore[i] = darkFore;
                                 back[i] = darkBack;
                             }
                     });
    const int sent = fSetup->PrintJob(fPrinter, -1, -1, 0, document->GetDataSize());
    gTheme = fixtureLook;
    ASSERT_EQ(1, sent);
    const QImage page = PdfPageImage(fPdf, fPrinter->logicalDpiY());
    ASSERT_FALSE(page.isNull());
    const QRect body = Body();
    gTheme = &dark;
    const RRowLayout layout = PrintLayout(body);
    gTheme = fixtureLook;
    const int rowHeight = fSetup->fLineHeight;
    const int x = body.left() + layout.fAddressWidth + int(layout.fXLeft[2]) - 3;
    EXPECT_TRUE(Near(page.pixel(x, body.top() + rowHeight + rowHeight / 2), R_MakeQColor(paperBack), 10))
        << "the light look's cell colour";
    EXPECT_TRUE(Near(page.pixel(x, body.top() + rowHeight / 2), Qt::white)) << "plain cells stay white";
    // The text of every row, the address column's included, is dark on the light cells.
    for (int row : {0, 1}) {
        int darkInk = 0;
        for (int y = body.top() + row * rowHeight; y < body.top() + (row + 1) * rowHeight; ++y)
            for (int px = body.left(); px < body.left() + layout.fAddressWidth + int(layout.fXLeft[4]); ++px)
                darkInk += qGray(page.pixel(px, y)) < 100;
        EXPECT_GT(darkInk, 20) << "row " << row;
    }
}

} // namespace
