#include "FormPasteSpecial.h"

#include "RClipboard.h"
#include "RDialogButtons.h"
#include "RDocumentFrameLink.h"
#include "RHelp.h"
#include "RMessages.h"
#include "RWindowPlacement.h"

#include <QPushButton>

TFormPasteSpecial* FormPasteSpecial = nullptr;

TFormPasteSpecial::TFormPasteSpecial(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setupUi(this);
    addAction(ActionHelp);
    R_SetDialogDisplayPosition(this);
    // Paste checks for a row first: only On_PasteSelected accepts.
    fButtonPaste = R_ReplaceDialogButtons(this, ButtonBox, QStringLiteral("&Paste"), &fButtonCancel, &fButtonHelp);
    connect(ButtonBox, &QDialogButtonBox::clicked, this, &TFormPasteSpecial::on_ButtonBox_clicked);
    connect(ListSpecial, &QListWidget::activated, this, &TFormPasteSpecial::On_PasteSelected);
    connect(ActionHelp, &QAction::triggered, this, &TFormPasteSpecial::on_ActionHelp_triggered);
}

TFormPasteSpecial::~TFormPasteSpecial()
{
    if (FormPasteSpecial == this)
        FormPasteSpecial = nullptr;
}

int TFormPasteSpecial::BuildList()
{
    ListSpecial->clear();
    fFormatIds.clear();
    RDocumentFrameLink* link = R_GetDocumentFrameLink();
    RClipboard* clipboard = link ? link->GetClipboard() : nullptr;
    if (!clipboard)
        return 0;
    // The clipboard's format names are its identifiers: the MIME types on offer, in its order.
    const QStringList names = clipboard->ListAvailableFormats(clipboard->GetCurrentSlot());
    ListSpecial->addItems(names);
    fFormatIds = names;
    if (!names.isEmpty())
        ListSpecial->setCurrentRow(0);
    return int(names.size());
}

void TFormPasteSpecial::On_PasteSelected()
{
    const int row = ListSpecial->currentRow();
    if (row < 0 || row >= fFormatIds.size()) {
        R_ShowError(QStringLiteral("Please select a type from the list."));
        return;
    }
    fChosen = fFormatIds[row];
    accept();
}

void TFormPasteSpecial::on_ButtonBox_clicked(QAbstractButton* button)
{
    if (button == fButtonPaste)
        On_PasteSelected();
    else if (button == fButtonCancel)
        reject();
    else if (button == fButtonHelp)
        on_ActionHelp_triggered();
}

void TFormPasteSpecial::on_ActionHelp_triggered()
{
    RHelp::ShowTopic("PasteSpecial", nullptr);
}
