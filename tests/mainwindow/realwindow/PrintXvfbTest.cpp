// File > Print Preview, Page Setup and Print in the main window on a real X server, driven by keys sent through
// the X server: the preview's page is probed in a grabbed picture at the rectangle the preview computes for it, the
// page setup refuses a bad footer code, and on a machine without a printer the print dialog prints to a PDF file,
// which poppler's tools read back.

#include "FormPageSetup.h"
#include "FormPrintPreview.h"
#include "GrabProbe.h"
#include "OnXServer.h"
#include "PdfText.h"
#include "RealWindow.h"
#include "StatusWindowFixture.h"

#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTest>
#include <optional>

namespace {

using RealWindow::ModalSteps;
using RealWindow::XKeys;

class PrintXvfb : public RealWindow::OnXServer<StatusWindowFixture>
{
protected:
    void SetUp() override
    {
        OnXServer::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(RealWindow::ShowActive(fFrame, QSize(1200, 860), QPoint(0, 0)));
    }
};

TEST_F(PrintXvfb, MenuStatesWithoutADocument)
{
    fWindow->UpdateMenus(0);
    for (QAction* action : {fWindow->ActionFilePrint, fWindow->ActionFilePrintPreview, fWindow->ActionFilePageSetup})
        EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
}

TEST_F(PrintXvfb, PreviewPageSetupAndPrintByKeys)
{
    QByteArray text;
    for (int i = 0; i < 300; ++i)
        text += "Line " + QByteArray::number(i) + " of the printed text\n";
    TFormEdit* edit = Open(QStringLiteral("lines.txt"), text, QStringLiteral("&Text"));
    ASSERT_TRUE(edit);
    fWindow->UpdateMenus(0);
    for (QAction* action : {fWindow->ActionFilePrint, fWindow->ActionFilePrintPreview, fWindow->ActionFilePageSetup}) {
        EXPECT_TRUE(action->isEnabled()) << action->objectName().toStdString();
        EXPECT_TRUE(fWindow->MenuFile->actions().contains(action));
    }
    EXPECT_EQ(QStringLiteral("&Print..."), fWindow->ActionFilePrint->text());
    EXPECT_EQ(QStringLiteral("Print Previe&w..."), fWindow->ActionFilePrintPreview->text());
    EXPECT_EQ(QStringLiteral("Pa&ge Setup..."), fWindow->ActionFilePageSetup->text());
    edit->GetCurrentEditor()->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == edit->GetCurrentEditor(); }, 60000));
    QWidget* editorFocus = QApplication::focusWidget();

    QString previewFocus, countLabel, pageAfterNext, setupFocus, error, fieldFocus, offeredName;
    int counted = -1;
    QImage shot;
    QRect page;
    ModalSteps driver({
        [&](QWidget* modal) {
            auto* preview = qobject_cast<TFormPrintPreview*>(modal);
            if (!preview)
                return false;
            previewFocus = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
            countLabel = preview->LabelPageCount->text();
            QPixmap sheet(preview->fFullRect.size());
            QPainter painter(&sheet);
            counted = FormPageSetup->RenderPage(&painter, 0, -1, -1, 1);
            shot = RealWindow::Shot(QStringLiteral("print-preview.png"));
            QRect t;
            preview->CalculateRect(QRect(0, 0, preview->PaintBox->width(), preview->PaintBox->height()),
                                   preview->fFullRect.right(), preview->fFullRect.bottom(), t);
            page = QRect(preview->PaintBox->mapToGlobal(t.topLeft()), t.size());
            preview->ButtonNextPage->click();
            pageAfterNext = preview->EditPage->text();
            return XKeys({QStringLiteral("alt+g")});
        },
        [&](QWidget* modal) {
            auto* setup = qobject_cast<TFormPageSetup*>(modal);
            if (!setup)
                return false;
            setupFocus = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
            setup->EditFooterCenter->setFocus();
            return XKeys({QStringLiteral("percent"), QStringLiteral("x"), QStringLiteral("Return")});
        },
        [&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box)
                return false;
            error = box->text();
            return XKeys({QStringLiteral("Return")});
        },
        [&](QWidget* modal) {
            auto* setup = qobject_cast<TFormPageSetup*>(modal);
            if (!setup)
                return false;
            fieldFocus = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
            setup->EditFooterCenter->clear();
            return XKeys({QStringLiteral("alt+r")});
        },
        [&](QWidget* modal) {
            auto* dialog = qobject_cast<QPrintDialog*>(modal);
            if (!dialog)
                return false;
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
            offeredName = name ? name->text() : QStringLiteral("no file name field");
            return XKeys({QStringLiteral("Escape")});
        },
    });
    ASSERT_TRUE(XKeys({QStringLiteral("ctrl+shift+p")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return driver.done == 5 && !QApplication::activeModalWidget(); }, 60000))
        << driver.done;

    EXPECT_EQ(QStringLiteral("ButtonPrint"), previewFocus);
    ASSERT_GT(counted, 1);
    EXPECT_EQ(QStringLiteral("of %1").arg(counted), countLabel);
    EXPECT_EQ(QStringLiteral("2"), pageAfterNext);
    ASSERT_FALSE(shot.isNull());
    ASSERT_TRUE(shot.rect().contains(page.adjusted(-3, -3, 3, 3)));
    EXPECT_EQ(QColor(Qt::white).rgb() & 0xFFFFFF, shot.pixel(page.center()) & 0xFFFFFF);
    // The dark-grey border two pixels outside the page, one pixel outside each edge.
    const QRgb grey = QColor(Qt::darkGray).rgb() & 0xFFFFFF;
    EXPECT_EQ(grey, shot.pixel(page.center().x(), page.top() - 2) & 0xFFFFFF);
    EXPECT_EQ(grey, shot.pixel(page.center().x(), page.bottom() + 2) & 0xFFFFFF);
    EXPECT_EQ(grey, shot.pixel(page.left() - 2, page.center().y()) & 0xFFFFFF);
    EXPECT_EQ(grey, shot.pixel(page.right() + 2, page.center().y()) & 0xFFFFFF);
    // The first body row has ink where the text begins.
    QRect body, header, footer;
    FormPageSetup->GetPrinterParameters();
    FormPageSetup->CalculateRects(body, header, footer);
    const double scale = double(page.width()) / FormPageSetup->fFullRect.width();
    const QRect firstRow(page.left() + int(body.left() * scale), page.top() + int(body.top() * scale),
                         int(body.width() * scale / 3), std::max(2, int(FormPageSetup->fLineHeight * scale)));
    EXPECT_TRUE(GrabProbe::Ink(shot, firstRow, QColor(Qt::white).rgb(), 80) > 0);

    EXPECT_EQ(QStringLiteral("ButtonOk"), setupFocus);
    EXPECT_EQ(QStringLiteral("Error: Footer center contains invalid character codes."), error);
    EXPECT_EQ(QStringLiteral("EditFooterCenter"), fieldFocus);
    // No printer here: the dialog offers a PDF file named after the document, beside it; Cancel writes nothing.
    const QString pdf = QFileInfo(edit->GetFile()->GetName()).absolutePath() + QStringLiteral("/lines.pdf");
    EXPECT_EQ(pdf, offeredName);
    EXPECT_FALSE(QFileInfo::exists(pdf));
    // No window manager gives the main window the activation back: ask for it, then read where the focus went.
    fFrame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(fFrame));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == editorFocus; }, 60000))
        << "the focus went to "
        << (QApplication::focusWidget() ? qPrintable(QApplication::focusWidget()->objectName()) : "nothing");
}

// Runs one of poppler's tools, which the build's dependencies install.
QString PrintPoppler(const QString& tool, const QStringList& arguments)
{
    if (QStandardPaths::findExecutable(tool).isEmpty())
        return tool + QStringLiteral(" is missing: install poppler-utils (scripts/install-deps.sh)");
    return PdfPlainText(QString::fromUtf8(RealWindow::ToolOutput(tool, arguments)));
}

TEST_F(PrintXvfb, CtrlPPrintsTheChosenPagesToAPdfFile)
{
    QByteArray hex(64 * 1024, '\0');
    for (int i = 0; i < hex.size(); ++i)
        hex[i] = char(i * 7 + i / 256);
    QByteArray text;
    for (int i = 0; i < 400; ++i)
        text += "Line " + QByteArray::number(i).rightJustified(3, '0') + " of the printed text\n";
    struct Case
    {
        const char* name;
        QString file;
        const QByteArray* bytes;
        QString profile;
        bool selection; // prints the selection (lines 100 to 129) instead of pages 2 to 3
    };
    const Case cases[] = {
        {"hex", QStringLiteral("dump.bin"), &hex, QStringLiteral("&Hex"), false},
        {"text", QStringLiteral("notes.txt"), &text, QStringLiteral("&Text"), false},
        {"selection", QStringLiteral("part.txt"), &text, QStringLiteral("&Text"), true},
    };
    const Rint64 lineLength = 29; // "Line 000 of the printed text\n"
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TFormEdit* edit = Open(c.file, *c.bytes, c.profile);
        ASSERT_TRUE(edit);
        if (c.selection)
            edit->SetSelection(100 * lineLength, 30 * lineLength, 0, 0, 0);
        edit->GetCurrentEditor()->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == edit->GetCurrentEditor(); }));
        const QString pdf = QFileInfo(edit->GetFile()->GetName()).absolutePath() + QLatin1Char('/') +
                            QFileInfo(c.file).completeBaseName() + QStringLiteral(".pdf");
        QString offeredName;
        bool selectionOffered = false;
        ModalSteps driver({[&](QWidget* modal) {
            auto* dialog = qobject_cast<QPrintDialog*>(modal);
            if (!dialog)
                return false;
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
            auto* range = dialog->findChild<QRadioButton*>(QStringLiteral("printRange"));
            auto* selection = dialog->findChild<QRadioButton*>(QStringLiteral("printSelection"));
            auto* from = dialog->findChild<QSpinBox*>(QStringLiteral("from"));
            auto* to = dialog->findChild<QSpinBox*>(QStringLiteral("to"));
            if (!name || !range || !selection || !from || !to)
                return XKeys({QStringLiteral("Escape")});
            offeredName = name->text();
            selectionOffered = !selection->isHidden() && selection->isEnabled();
            if (c.selection) {
                selection->click();
            } else {
                range->click();
                to->setValue(3);
                from->setValue(2);
            }
            return XKeys({QStringLiteral("Return")});
        }});
        ASSERT_TRUE(XKeys({QStringLiteral("ctrl+p")}));
        ASSERT_TRUE(QTest::qWaitFor([&] { return driver.done == 1 && !QApplication::activeModalWidget(); }, 60000));
        EXPECT_EQ(pdf, offeredName);
        EXPECT_EQ(c.selection, selectionOffered);
        ASSERT_TRUE(QFileInfo::exists(pdf));

        const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                                                  .match(PrintPoppler(QStringLiteral("pdfinfo"), {pdf}));
        const QString first = PrintPoppler(QStringLiteral("pdftotext"),
                                           {QStringLiteral("-layout"), QStringLiteral("-f"), QStringLiteral("1"),
                                            QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")});
        // The first row the page shows, in the print layout: page 2's, or the selection's first line.
        edit->PrintBegin(TFormPageSetup::fPrinterFont, TFormPageSetup::fWidth, 0);
        REditZyq* editor = edit->GetCurrentEditor();
        const Rint64 line = c.selection ? 100 : FormPageSetup->fLinesPerPage;
        const Rint64 pos = c.profile == QLatin1String("&Hex") ? line * editor->GetDataWidth() : line * lineLength;
        char address[64], bytes[512];
        edit->AddressToString(line, -1, address);
        edit->AreaToString(pos, c.profile == QLatin1String("&Hex") ? editor->GetDataWidth() : int(lineLength) - 1,
                           c.profile == QLatin1String("&Hex") ? 0 : 1, 0, bytes, sizeof bytes, nullptr);
        edit->PrintEnd();
        const QString row =
            QString::fromLatin1(address).trimmed() + QLatin1Char(' ') + QString::fromLatin1(bytes).simplified();
        EXPECT_TRUE(first.simplified().contains(row)) << row.toStdString() << "\n" << first.toStdString();
        // pdftotext's layout may split a long path where its letters' widths leave a gap.
        const QRegularExpression blanks(QStringLiteral("\\s"));
        EXPECT_TRUE(QString(first).remove(blanks).contains(QString(edit->GetFile()->GetName()).remove(blanks)))
            << "the header's %F\n"
            << first.toStdString();
        if (c.selection) {
            ASSERT_TRUE(pages.hasMatch());
            EXPECT_FALSE(first.contains(QStringLiteral("Line 099")));
            EXPECT_FALSE(first.contains(QStringLiteral("Line 130")));
        } else {
            ASSERT_TRUE(pages.hasMatch());
            EXPECT_EQ(2, pages.captured(1).toInt());
            EXPECT_TRUE(first.contains(QStringLiteral("Page 2 of"))) << first.toStdString();
        }
        fFrame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(fFrame));
    }
}

} // namespace
