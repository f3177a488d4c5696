// The page setup dialog offscreen: its form, the units, the checks in field order and the insert-code menu.

#include "FormPageSetup.h"
#include "HelpViewer.h"
#include "MessagesTestSupport.h"
#include "RFontDialog.h"

#include <QDoubleSpinBox>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QFontDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Acts on the next modal window of the kind once it is up; seen tells it came.
template <class Dialog> class WhenModal
{
public:
    explicit WhenModal(std::function<void(Dialog*)> act) : fAct(std::move(act)) { Arm(); }
    bool seen = false;

private:
    void Arm()
    {
        QTimer::singleShot(10, &fContext, [this] {
            auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return Arm();
            seen = true;
            fAct(dialog);
        });
    }
    std::function<void(Dialog*)> fAct;
    QObject fContext;
};

class PageSetupDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TFormPageSetup::InitializeOptions();
        fDialog = std::make_unique<TFormPageSetup>();
        fDialog->Setup();
    }
    void TearDown() override
    {
        fDialog.reset();
        TFormPageSetup::SetPrinterOrientation(0);
        TFormPageSetup::InitializeOptions();
    }

    QStringList Margins() const
    {
        return {fDialog->EditMarginTop->text(), fDialog->EditMarginRight->text(), fDialog->EditMarginBottom->text(),
                fDialog->EditMarginLeft->text()};
    }

    // Presses OK and returns the error boxes it showed.
    QStringList PressOk()
    {
        BoxCloser closer;
        fDialog->ButtonOk->click();
        QStringList texts;
        for (const SeenBox& box : closer.seen)
            texts << box.text;
        return texts;
    }

    static void Focus(QWidget* field)
    {
        QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
        QApplication::sendEvent(field, &in);
    }

    std::unique_ptr<TFormPageSetup> fDialog;
};

TEST_F(PageSetupDialog, FormHasItsTitleSizeAndTabOrder)
{
    EXPECT_EQ(QStringLiteral("Page Setup"), fDialog->windowTitle());
    EXPECT_EQ(QSize(531, 288), fDialog->size());
    const QStringList order = {"ButtonFont",      "SpinWidth",          "EditHeaderLeft",   "EditHeaderCenter",
                               "EditHeaderRight", "CheckHeaderLine",    "EditFooterLeft",   "EditFooterCenter",
                               "EditFooterRight", "CheckFooterLine",    "ButtonInsert",     "EditMarginTop",
                               "EditMarginLeft",  "EditMarginRight",    "EditMarginBottom", "RadioInches",
                               "RadioCm",         "ButtonOk",           "ButtonCancel",     "ButtonPrinterSetup",
                               "ButtonHelp",      "ButtonPrintPreview", "ButtonPrint"};
    QStringList chain;
    QWidget* w = fDialog->ButtonFont;
    do {
        if (order.contains(w->objectName()))
            chain << w->objectName();
        w = w->nextInFocusChain();
    } while (w != fDialog->ButtonFont && chain.size() < 40);
    EXPECT_EQ(order, chain);
    // The button names the family that draws the printer font; the stored choice stays.
    const QString family = RFontDialog::Installed(QFont(QStringLiteral("Droid Sans Mono"), 12)).family();
    EXPECT_TRUE(QFontDatabase::families().contains(family)) << family.toStdString();
    EXPECT_EQ(family + QStringLiteral(" 12"), fDialog->ButtonFont->text());
    EXPECT_EQ(QStringLiteral("Droid Sans Mono"), TFormPageSetup::fPrinterFont->family());
    EXPECT_TRUE(fDialog->ButtonOk->isDefault());
}

TEST_F(PageSetupDialog, TheDefaultFooterShowsWholeFromItsStart)
{
    fDialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fDialog.get()));
    QLineEdit* footer = fDialog->EditFooterRight;
    EXPECT_EQ(QStringLiteral("Page %p of %P"), footer->text());
    // A field narrower than its text, with the caret at the end, showed only the tail, its first letter cut.
    EXPECT_EQ(0, footer->cursorPosition());
    EXPECT_GE(footer->width(), footer->fontMetrics().horizontalAdvance(footer->text()));
    for (QLabel* label : {fDialog->LabelHeader, fDialog->LabelFooter})
        EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()))
            << label->objectName().toStdString();
}

TEST_F(PageSetupDialog, UnitsConvertTheFieldsBothWays)
{
    EXPECT_EQ((QStringList{"1.00", "0.75", "1.00", "0.75"}), Margins());
    EXPECT_TRUE(fDialog->RadioInches->isChecked());
    fDialog->RadioCm->click();
    EXPECT_EQ(1, TFormPageSetup::fUnits);
    EXPECT_EQ((QStringList{"2.54", "1.90", "2.54", "1.90"}), Margins());
    fDialog->RadioInches->click();
    EXPECT_EQ((QStringList{"1.00", "0.75", "1.00", "0.75"}), Margins());
    // A field that is no number becomes 0 when the unit changes.
    fDialog->EditMarginTop->setText(QStringLiteral("abc"));
    fDialog->RadioCm->click();
    EXPECT_EQ(QStringLiteral("0.00"), fDialog->EditMarginTop->text());
}

TEST_F(PageSetupDialog, ChecksRunInFieldOrderOneMessageAtATimeAndStoreNothing)
{
    fDialog->EditFooterCenter->setText(QStringLiteral("%x"));
    fDialog->EditMarginTop->setText(QStringLiteral("abc"));
    fDialog->SpinWidth->setValue(32);
    EXPECT_EQ(QStringList{"Error: Footer center contains invalid character codes."}, PressOk());
    EXPECT_EQ(fDialog->EditFooterCenter, fDialog->focusWidget());
    fDialog->EditFooterCenter->setText(QStringLiteral("%p"));
    EXPECT_EQ(QStringList{"Error: Margin top contains invalid value."}, PressOk());
    EXPECT_EQ(fDialog->EditMarginTop, fDialog->focusWidget());
    EXPECT_EQ(16, TFormPageSetup::fWidth);
    EXPECT_TRUE(TFormPageSetup::fFooterCenter.isEmpty());
    EXPECT_EQ(QDialog::Rejected, fDialog->result());

    // Each field's own message.
    struct Case
    {
        QLineEdit* field;
        const char* value;
        const char* message;
    };
    const Case cases[] = {
        {fDialog->EditHeaderLeft, "%", "Header left contains invalid character codes."},
        {fDialog->EditHeaderCenter, "%c", "Header center contains invalid character codes."},
        {fDialog->EditHeaderRight, "%cx", "Header right contains invalid character codes."},
        {fDialog->EditFooterLeft, "a%", "Footer left contains invalid character codes."},
        {fDialog->EditFooterRight, "%q", "Footer right contains invalid character codes."},
        {fDialog->EditMarginRight, "1,5", "Margin right contains invalid value."},
        {fDialog->EditMarginBottom, "1e12", "Margin bottom contains invalid value."},
        {fDialog->EditMarginLeft, "x", "Margin left contains invalid value."},
    };
    fDialog->Setup();
    for (const Case& c : cases) {
        const QString kept = c.field->text();
        c.field->setText(QString::fromLatin1(c.value));
        EXPECT_EQ(QStringList{QStringLiteral("Error: ") + QString::fromLatin1(c.message)}, PressOk()) << c.value;
        EXPECT_EQ(c.field, fDialog->focusWidget()) << c.message;
        c.field->setText(kept);
    }
}

TEST_F(PageSetupDialog, ValidFieldsAreStoredAsTypedAndAnEmptyMarginIsZero)
{
    fDialog->EditHeaderCenter->setText(QStringLiteral("%f - %cd"));
    fDialog->EditMarginTop->setText(QString());
    fDialog->EditMarginLeft->setText(QStringLiteral("-0.5"));
    fDialog->CheckFooterLine->setChecked(true);
    fDialog->SpinWidth->setValue(8);
    EXPECT_TRUE(PressOk().isEmpty());
    EXPECT_EQ(QDialog::Accepted, fDialog->result());
    EXPECT_EQ(0, fDialog->fResult);
    EXPECT_EQ(QStringLiteral("%f - %cd"), TFormPageSetup::fHeaderCenter);
    EXPECT_EQ(0, TFormPageSetup::fMarginTop);
    EXPECT_EQ(-720, TFormPageSetup::fMarginLeft);
    EXPECT_EQ(1, TFormPageSetup::fShowFooterLine);
    EXPECT_EQ(8, TFormPageSetup::fWidth);
}

TEST_F(PageSetupDialog, PrintAndPreviewWithAnInvalidFieldOnlyShowTheError)
{
    for (QPushButton* button : {fDialog->ButtonPrint, fDialog->ButtonPrintPreview}) {
        fDialog->setResult(0);
        fDialog->fResult = 0;
        fDialog->EditMarginTop->setText(QStringLiteral("abc"));
        BoxCloser closer;
        button->click();
        ASSERT_EQ(1u, closer.seen.size());
        EXPECT_EQ(QDialog::Rejected, fDialog->result());
        EXPECT_EQ(0, fDialog->fResult);
        fDialog->EditMarginTop->setText(QStringLiteral("1"));
        button->click();
        EXPECT_EQ(button == fDialog->ButtonPrint ? 1 : 2, fDialog->fResult);
    }
}

TEST_F(PageSetupDialog, InsertMenuOffersTheCodesAndInsertsOnlyIntoTextFields)
{
    const QStringList texts = {"&File Name (%f)",
                               "F&ull Path (%F)",
                               "&Current Page (%p)",
                               "&Total Pages (%P)",
                               "File Time - &AM/PM (%t)",
                               "File Time - &24 Hours (%T)",
                               "File &Date - Short (%d)",
                               "File Date - &Long (%D)",
                               "Current Ti&me - AM/PM (%ct)",
                               "Current Time - 2&4 Hour (%cT)",
                               "Current Date - &Short (%cd)",
                               "Cu&rrent Date - Long (%cD)"};
    QStringList shown;
    QAction* currentPage = nullptr;
    for (QAction* action : fDialog->fMenuInsert->actions()) {
        shown << action->text();
        if (action->statusTip() == QStringLiteral("%p"))
            currentPage = action;
    }
    EXPECT_EQ(texts, shown);
    EXPECT_EQ(fDialog->fMenuInsert, fDialog->ButtonInsert->menu());
    ASSERT_TRUE(currentPage);

    currentPage->trigger();
    EXPECT_EQ(QStringLiteral("1.00"), fDialog->EditMarginTop->text()) << "no field had the focus";
    Focus(fDialog->EditMarginTop);
    currentPage->trigger();
    EXPECT_EQ(QStringLiteral("1.00"), fDialog->EditMarginTop->text());

    fDialog->EditHeaderCenter->setText(QStringLiteral("abcdef"));
    fDialog->EditHeaderCenter->setSelection(2, 2);
    Focus(fDialog->EditHeaderCenter);
    currentPage->trigger();
    EXPECT_EQ(QStringLiteral("ab%pef"), fDialog->EditHeaderCenter->text());
}

TEST_F(PageSetupDialog, ChosenPrinterFontStaysAfterCancelAndACancelledChoiceChangesNothing)
{
    const QFont chosen(QStringLiteral("DejaVu Sans"), 14);
    *TFormPageSetup::fPrinterFont = QFont(QStringLiteral("DejaVu Sans Mono"), 10);
    fDialog->Setup();
    {
        QString title;
        WhenModal<QFontDialog> answer([&](QFontDialog* dialog) {
            title = dialog->windowTitle();
            EXPECT_EQ(QStringLiteral("DejaVu Sans Mono"), dialog->currentFont().family());
            dialog->setCurrentFont(chosen);
            dialog->accept();
        });
        fDialog->ButtonFont->click();
        ASSERT_TRUE(answer.seen);
        EXPECT_EQ(QStringLiteral("Change Printer Font"), title);
    }
    EXPECT_EQ(QStringLiteral("DejaVu Sans 14"), fDialog->ButtonFont->text());
    {
        WhenModal<QFontDialog> answer([](QFontDialog* dialog) {
            dialog->setCurrentFont(QFont(QStringLiteral("DejaVu Serif"), 30));
            dialog->reject();
        });
        fDialog->ButtonFont->click();
        ASSERT_TRUE(answer.seen);
    }
    EXPECT_EQ(QStringLiteral("DejaVu Sans 14"), fDialog->ButtonFont->text());
    fDialog->ButtonCancel->click();
    EXPECT_EQ(QDialog::Rejected, fDialog->result());
    EXPECT_EQ(chosen.family(), TFormPageSetup::fPrinterFont->family());
    EXPECT_EQ(14, TFormPageSetup::fPrinterFont->pointSize());
}

TEST_F(PageSetupDialog, PrintSetupShowsTheStoredMarginsAndKeepsWhatItAcceptsPastCancel)
{
    TFormPageSetup::fMarginLeft = 720;
    TFormPageSetup::fMarginTop = 1440;
    TFormPageSetup::fMarginRight = 1080;
    TFormPageSetup::fMarginBottom = 2160;
    fDialog->Setup();
    QString title;
    QMarginsF shown;
    QList<double> fields;
    WhenModal<QPageSetupDialog> answer([&](QPageSetupDialog* dialog) {
        title = dialog->windowTitle();
        shown = TFormPageSetup::fPrinter->pageLayout().margins(QPageLayout::Inch);
        // The dialog's own fields, in its unit.
        for (const char* name : {"leftMargin", "topMargin", "rightMargin", "bottomMargin"})
            if (auto* spin = dialog->findChild<QDoubleSpinBox*>(QLatin1String(name)))
                fields << spin->value();
        if (auto* landscape = dialog->findChild<QRadioButton*>(QStringLiteral("landscape")))
            landscape->click();
        dialog->accept();
    });
    fDialog->ButtonPrinterSetup->click();
    ASSERT_TRUE(answer.seen);
    EXPECT_EQ(QStringLiteral("Print Setup"), title);
    EXPECT_DOUBLE_EQ(0.5, shown.left());
    EXPECT_DOUBLE_EQ(1.0, shown.top());
    EXPECT_DOUBLE_EQ(0.75, shown.right());
    EXPECT_DOUBLE_EQ(1.5, shown.bottom());
    ASSERT_EQ(4, fields.size());
    // Whatever unit the dialog picked, the fields keep the proportions 2 : 4 : 3 : 6.
    EXPECT_NEAR(fields[1], 2 * fields[0], 0.02);
    EXPECT_NEAR(fields[2], 1.5 * fields[0], 0.02);
    EXPECT_NEAR(fields[3], 3 * fields[0], 0.02);

    fDialog->ButtonCancel->click();
    EXPECT_EQ(1, TFormPageSetup::fOrientation);
    // Back from the toolkit's units, truncated: at most a twip lost.
    EXPECT_NEAR(720, TFormPageSetup::fMarginLeft, 1);
    EXPECT_NEAR(1440, TFormPageSetup::fMarginTop, 1);
    EXPECT_NEAR(1080, TFormPageSetup::fMarginRight, 1);
    EXPECT_NEAR(2160, TFormPageSetup::fMarginBottom, 1);
    EXPECT_EQ(TFormPageSetup::TwipsToText(TFormPageSetup::fMarginLeft), fDialog->EditMarginLeft->text());
}

TEST_F(PageSetupDialog, MarginFieldsTakeNumbersAndRefuseTheRestWithoutStoring)
{
    struct Case
    {
        const char* typed;
        int twips; // -1: refused
    };
    const Case cases[] = {{"abc", -1}, {"1,5", -1}, {"1e12", -1}, {"-0.5", -720}, {"", 0}, {"0.755", 1087}};
    QLineEdit* const fields[] = {fDialog->EditMarginTop, fDialog->EditMarginRight, fDialog->EditMarginBottom,
                                 fDialog->EditMarginLeft};
    int* const stored[] = {&TFormPageSetup::fMarginTop, &TFormPageSetup::fMarginRight, &TFormPageSetup::fMarginBottom,
                           &TFormPageSetup::fMarginLeft};
    for (int f = 0; f < 4; ++f) {
        for (const Case& c : cases) {
            TFormPageSetup::InitializeOptions();
            fDialog->Setup();
            const int before = *stored[f];
            fields[f]->setText(QString::fromLatin1(c.typed));
            const QStringList errors = PressOk();
            if (c.twips == -1) {
                EXPECT_EQ(1, errors.size()) << f << " " << c.typed;
                EXPECT_EQ(before, *stored[f]) << f << " " << c.typed;
                EXPECT_EQ(fields[f], fDialog->focusWidget()) << f << " " << c.typed;
            } else {
                EXPECT_TRUE(errors.isEmpty()) << f << " " << c.typed;
                EXPECT_EQ(c.twips, *stored[f]) << f << " " << c.typed;
            }
        }
    }
}

TEST_F(PageSetupDialog, F1AndHelpShowTheTopic)
{
    HelpViewer viewer;
    fDialog->show();
    fDialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(fDialog.get()));
    QTest::keyClick(fDialog.get(), Qt::Key_F1);
    fDialog->ButtonHelp->click();
    EXPECT_EQ(QStringList(2, HelpViewer::Topic("PageSetup")), viewer.Commands(2));
    fDialog->hide();
}

} // namespace
