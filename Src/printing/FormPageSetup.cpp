// The page setup dialog and the three print commands that chain it, the preview and the job.

#include "FormPageSetup.h"

#include "FormEdit.h"
#include "FormPrintPreview.h"
#include "RFontDialog.h"
#include "RHelp.h"
#include "RMessages.h"
#include "RPrintHost.h"
#include "RUtilInterface.h"
#include "RUtilText.h"
#include "RWindowPlacement.h"

#include <QFocusEvent>
#include <QMenu>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPrinter>

TFormPageSetup* FormPageSetup = nullptr;
RPrintHost* TFormPageSetup::fHost = nullptr;

namespace {

struct InsertCode
{
    const char* name;
    const char* text;
    const char* code;
};

// The insert menu's entries, in menu order; each inserts its code.
constexpr InsertCode kInsertCodes[] = {
    {"ActionInsertFileName", "&File Name (%f)", "%f"},
    {"ActionInsertFullPath", "F&ull Path (%F)", "%F"},
    {"ActionInsertCurrentPage", "&Current Page (%p)", "%p"},
    {"ActionInsertTotalPages", "&Total Pages (%P)", "%P"},
    {"ActionInsertFileTimeAM", "File Time - &AM/PM (%t)", "%t"},
    {"ActionInsertFileTime24", "File Time - &24 Hours (%T)", "%T"},
    {"ActionInsertFileDateS", "File &Date - Short (%d)", "%d"},
    {"ActionInsertFileDateL", "File Date - &Long (%D)", "%D"},
    {"ActionInsertCurrentTimeAM", "Current Ti&me - AM/PM (%ct)", "%ct"},
    {"ActionInsertCurrentTime24", "Current Time - 2&4 Hour (%cT)", "%cT"},
    {"ActionInsertCurrentDateS", "Current Date - &Short (%cd)", "%cd"},
    {"ActionInsertCurrentDateL", "Cu&rrent Date - Long (%cD)", "%cD"},
};

// The status tip that marks a header or footer field as a target of the insert menu.
const QString kCodeTarget = QStringLiteral("1");

} // namespace

TFormPageSetup::TFormPageSetup(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setupUi(this);
    addAction(ActionHelp);
    R_SetDialogDisplayPosition(this);
    R_SetupDialog(this);
    fMenuInsert = new QMenu(this);
    for (const InsertCode& entry : kInsertCodes) {
        QAction* action = fMenuInsert->addAction(QString::fromUtf8(entry.text));
        action->setObjectName(QString::fromUtf8(entry.name));
        action->setStatusTip(QString::fromUtf8(entry.code));
    }
    ButtonInsert->setMenu(fMenuInsert);
    for (QWidget* field : {static_cast<QWidget*>(EditHeaderLeft), static_cast<QWidget*>(EditHeaderCenter),
                           static_cast<QWidget*>(EditHeaderRight), static_cast<QWidget*>(EditFooterLeft),
                           static_cast<QWidget*>(EditFooterCenter), static_cast<QWidget*>(EditFooterRight),
                           static_cast<QWidget*>(EditMarginTop), static_cast<QWidget*>(EditMarginRight),
                           static_cast<QWidget*>(EditMarginBottom), static_cast<QWidget*>(EditMarginLeft)})
        field->installEventFilter(this);
    // The default footer reads whole, from its start, and the row labels are not cut.
    const int codesWidth = EditFooterRight->fontMetrics().horizontalAdvance(QStringLiteral("Page %p of %P")) + 12;
    for (QLineEdit* field :
         {EditHeaderLeft, EditHeaderCenter, EditHeaderRight, EditFooterLeft, EditFooterCenter, EditFooterRight})
        field->setMinimumWidth(codesWidth);
    for (QLabel* label : {LabelHeader, LabelFooter})
        label->setMinimumWidth(label->sizeHint().width());
    connect(fMenuInsert, &QMenu::triggered, this, &TFormPageSetup::On_MenuInsert_triggered);
    connect(ButtonOk, &QPushButton::clicked, this, &TFormPageSetup::on_ButtonOk_clicked);
    connect(ButtonPrint, &QPushButton::clicked, this, &TFormPageSetup::on_ButtonPrint_clicked);
    connect(ButtonPrintPreview, &QPushButton::clicked, this, &TFormPageSetup::on_ButtonPrintPreview_clicked);
    connect(ButtonCancel, &QPushButton::clicked, this, &TFormPageSetup::on_ButtonCancel_clicked);
    connect(ButtonHelp, &QPushButton::clicked, this, &TFormPageSetup::on_ButtonHelp_clicked);
    connect(ActionHelp, &QAction::triggered, this, &TFormPageSetup::on_ActionHelp_triggered);
    connect(ButtonFont, &QPushButton::clicked, this, &TFormPageSetup::on_ButtonFont_clicked);
    connect(ButtonPrinterSetup, &QPushButton::clicked, this, &TFormPageSetup::on_ButtonPrinterSetup_clicked);
    connect(RadioInches, &QRadioButton::clicked, this, &TFormPageSetup::on_RadioInches_clicked);
    connect(RadioCm, &QRadioButton::clicked, this, &TFormPageSetup::on_RadioCm_clicked);
}

TFormPageSetup::~TFormPageSetup()
{
    delete fPrinterFont;
    fPrinterFont = nullptr;
    if (::FormPageSetup == this)
        ::FormPageSetup = nullptr;
}

void TFormPageSetup::Setup()
{
    ShowPrinterFont();
    SpinWidth->setValue(fWidth);
    EditHeaderLeft->setText(fHeaderLeft);
    EditHeaderCenter->setText(fHeaderCenter);
    EditHeaderRight->setText(fHeaderRight);
    EditFooterLeft->setText(fFooterLeft);
    EditFooterCenter->setText(fFooterCenter);
    EditFooterRight->setText(fFooterRight);
    for (QLineEdit* field :
         {EditHeaderLeft, EditHeaderCenter, EditHeaderRight, EditFooterLeft, EditFooterCenter, EditFooterRight})
        field->setCursorPosition(0);
    EditMarginTop->setText(TwipsToText(fMarginTop));
    EditMarginRight->setText(TwipsToText(fMarginRight));
    EditMarginBottom->setText(TwipsToText(fMarginBottom));
    EditMarginLeft->setText(TwipsToText(fMarginLeft));
    RadioInches->setChecked(fUnits == 0);
    RadioCm->setChecked(fUnits == 1);
    CheckHeaderLine->setChecked(fShowHeaderLine != 0);
    CheckFooterLine->setChecked(fShowFooterLine != 0);
    R_FixPalettes(this);
}

void TFormPageSetup::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    ButtonOk->setFocus();
}

bool TFormPageSetup::eventFilter(QObject* object, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && object)
        fLastFocus = qobject_cast<QWidget*>(object);
    return QDialog::eventFilter(object, event);
}

void TFormPageSetup::On_MenuInsert_triggered(QAction* action)
{
    auto* edit = qobject_cast<QLineEdit*>(fLastFocus);
    if (!edit || edit->statusTip() != kCodeTarget)
        return;
    edit->insert(action->statusTip());
    edit->setFocus();
}

void TFormPageSetup::on_ButtonFont_clicked()
{
    bool ok = false;
    const QFont chosen =
        RFontDialog::getFont(&ok, fPrinterFont ? *fPrinterFont : font(), this, QStringLiteral("Change Printer Font"));
    if (!ok)
        return;
    if (fPrinterFont)
        *fPrinterFont = chosen;
    else
        fPrinterFont = new QFont(chosen);
    ShowPrinterFont();
}

void TFormPageSetup::ShowPrinterFont()
{
    if (fPrinterFont)
        ButtonFont->setText(RFontDialog::Installed(*fPrinterFont).family() + u' ' +
                            QString::number(fPrinterFont->pointSize()));
}

void TFormPageSetup::SetUnits(int units)
{
    QLineEdit* const fields[] = {EditMarginTop, EditMarginRight, EditMarginBottom, EditMarginLeft};
    int twips[4];
    for (int i = 0; i < 4; ++i) {
        // A field that is no number becomes 0.
        twips[i] = TextToTwips(fields[i]->text());
        if (twips[i] == -1)
            twips[i] = 0;
    }
    fUnits = units;
    for (int i = 0; i < 4; ++i)
        fields[i]->setText(TwipsToText(twips[i]));
}

void TFormPageSetup::on_RadioInches_clicked()
{
    SetUnits(0);
}

void TFormPageSetup::on_RadioCm_clicked()
{
    SetUnits(1);
}

void TFormPageSetup::on_ButtonPrinterSetup_clicked()
{
    AllocatePrinter();
    // The toolkit's dialog takes its fields from the printer when it is made, so the margins go there first.
    QPageLayout layout = fPrinter->pageLayout();
    layout.setUnits(QPageLayout::Inch);
    layout.setMargins(
        QMarginsF(fMarginLeft / 1440.0, fMarginTop / 1440.0, fMarginRight / 1440.0, fMarginBottom / 1440.0));
    fPrinter->setPageLayout(layout);
    QPageSetupDialog dialog(fPrinter, fHost ? fHost->Window() : this);
    dialog.setWindowTitle(QStringLiteral("Print Setup"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    fOrientation = GetPrinterOrientation();
    const QMarginsF margins = fPrinter->pageLayout().margins(QPageLayout::Inch);
    fMarginLeft = int(margins.left() * 1440);
    fMarginTop = int(margins.top() * 1440);
    fMarginRight = int(margins.right() * 1440);
    fMarginBottom = int(margins.bottom() * 1440);
    Setup();
}

bool TFormPageSetup::ValidateInput()
{
    struct TextField
    {
        QLineEdit* edit;
        const char* message;
    };
    const TextField texts[] = {
        {EditHeaderLeft, "Header left contains invalid character codes."},
        {EditHeaderCenter, "Header center contains invalid character codes."},
        {EditHeaderRight, "Header right contains invalid character codes."},
        {EditFooterLeft, "Footer left contains invalid character codes."},
        {EditFooterCenter, "Footer center contains invalid character codes."},
        {EditFooterRight, "Footer right contains invalid character codes."},
    };
    for (const TextField& field : texts) {
        int error = 0;
        ParseHeaderOrFooter(field.edit->text(), 0, 0, &error);
        if (error < 0) {
            R_ShowError(QString::fromUtf8(field.message));
            field.edit->setFocus();
            return false;
        }
    }
    const TextField margins[] = {
        {EditMarginTop, "Margin top contains invalid value."},
        {EditMarginRight, "Margin right contains invalid value."},
        {EditMarginBottom, "Margin bottom contains invalid value."},
        {EditMarginLeft, "Margin left contains invalid value."},
    };
    int twips[4];
    for (int i = 0; i < 4; ++i) {
        twips[i] = TextToTwips(margins[i].edit->text());
        if (twips[i] == -1) {
            R_ShowError(QString::fromUtf8(margins[i].message));
            margins[i].edit->setFocus();
            return false;
        }
    }
    fWidth = SpinWidth->value();
    fHeaderLeft = EditHeaderLeft->text();
    fHeaderCenter = EditHeaderCenter->text();
    fHeaderRight = EditHeaderRight->text();
    fFooterLeft = EditFooterLeft->text();
    fFooterCenter = EditFooterCenter->text();
    fFooterRight = EditFooterRight->text();
    fMarginTop = twips[0];
    fMarginRight = twips[1];
    fMarginBottom = twips[2];
    fMarginLeft = twips[3];
    fShowHeaderLine = CheckHeaderLine->isChecked() ? 1 : 0;
    fShowFooterLine = CheckFooterLine->isChecked() ? 1 : 0;
    return true;
}

void TFormPageSetup::Accept(int result)
{
    if (!ValidateInput())
        return;
    fResult = result;
    accept();
}

void TFormPageSetup::on_ButtonOk_clicked()
{
    Accept(0);
}

void TFormPageSetup::on_ButtonPrint_clicked()
{
    Accept(1);
}

void TFormPageSetup::on_ButtonPrintPreview_clicked()
{
    Accept(2);
}

void TFormPageSetup::on_ButtonCancel_clicked()
{
    reject();
}

void TFormPageSetup::on_ButtonHelp_clicked()
{
    RHelp::ShowTopic("PageSetup", nullptr);
}

void TFormPageSetup::on_ActionHelp_triggered()
{
    RHelp::ShowTopic("PageSetup", nullptr);
}

void TFormPageSetup::AllocatePageSetupDialog()
{
    if (!::FormPageSetup)
        ::FormPageSetup =
            new TFormPageSetup(fHost ? fHost->Window() : nullptr,
                               Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    AllocatePrinter();
}

void TFormPageSetup::ShowPageSetupDialog()
{
    AllocatePageSetupDialog();
    ::FormPageSetup->Setup();
    if (::FormPageSetup->exec() != QDialog::Accepted)
        return;
    if (::FormPageSetup->fResult == 1)
        ::FormPageSetup->ShowPrintDialog();
    else if (::FormPageSetup->fResult == 2)
        ShowPrintPreviewDialog();
}

void TFormPageSetup::ShowPrintPreviewDialog()
{
    AllocatePageSetupDialog();
    if (!FormPrintPreview)
        FormPrintPreview =
            new TFormPrintPreview(fHost ? fHost->Window() : nullptr,
                                  Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    if (fHost)
        FormPrintPreview->setGeometry(fHost->WindowGeometry());
    if (FormPrintPreview->Setup() < 0)
        return;
    if (FormPrintPreview->exec() == QDialog::Accepted) {
        if (FormPrintPreview->fResult == 1)
            ::FormPageSetup->ShowPrintDialog();
        else if (FormPrintPreview->fResult == 3)
            ShowPageSetupDialog();
    }
    if (fHost)
        fHost->FixCursor();
}
