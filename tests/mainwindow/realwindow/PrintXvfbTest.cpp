// File > Print Preview, Page Setup and Print in the main window on a real X server, driven by keys sent through
// the X server: the preview's page is probed in a grabbed picture at the rectangle the preview computes for it, the
// page setup refuses a bad footer code, and on a machine without a printer the job says why there is no dialog.

#include "FormPageSetup.h"
#include "FormPrintPreview.h"
#include "GrabProbe.h"
#include "RProgress.h"
#include "RealWindow.h"
#include "StatusWindowFixture.h"

#include <QGuiApplication>
#include <QImage>
#include <QMessageBox>
#include <QTest>
#include <functional>

namespace {

using namespace RealWindow;

class PrintXvfb : public StatusWindowFixture
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server (run through ctest, which starts one)";
        StatusWindowFixture::SetUp();
        fProgress.emplace();
        ASSERT_TRUE(ShowActive(fFrame, QSize(1200, 860), QPoint(0, 0)));
    }
    void TearDown() override
    {
        StatusWindowFixture::TearDown();
        fProgress.reset();
    }
    std::optional<StartUpProgress> fProgress;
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
    QTest::qWait(200);
    QWidget* editorFocus = QApplication::focusWidget();

    QString previewFocus, countLabel, pageAfterNext, setupFocus, error, fieldFocus, printError;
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
            shot = Shot(QStringLiteral("print-preview.png"));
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
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box)
                return false;
            printError = box->text();
            return XKeys({QStringLiteral("Return")});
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
    EXPECT_EQ(QStringLiteral("Error: The Print dialog could not be displayed because it appears no printer drivers are "
                             "currently installed."),
              printError);
    // No window manager gives the main window the activation back: ask for it, then read where the focus went.
    fFrame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(fFrame));
    QTest::qWait(200);
    EXPECT_EQ(editorFocus, QApplication::focusWidget());

    // Ctrl+P goes straight to the same message.
    QString direct;
    ModalSteps again({[&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box)
            return false;
        direct = box->text();
        return XKeys({QStringLiteral("Return")});
    }});
    ASSERT_TRUE(XKeys({QStringLiteral("ctrl+p")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return again.done == 1 && !QApplication::activeModalWidget(); }, 30000));
    EXPECT_EQ(printError, direct);
    // No window manager gives the main window the activation back: ask for it, then read where the focus went.
    fFrame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(fFrame));
    QTest::qWait(200);
    EXPECT_EQ(editorFocus, QApplication::focusWidget());
}

} // namespace
