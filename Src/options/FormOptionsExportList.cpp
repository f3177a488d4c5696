#include "FormOptionsExportList.h"

#include "RDialogButtons.h"
#include "RList.h"
#include "RSyntax.h"
#include "RUtilPath.h"
#include "RUtilText.h"
#include "RWindowPlacement.h"

#include <QPushButton>
#include <QShowEvent>

TFormOptionsExportList::TFormOptionsExportList(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setupUi(this);
    R_SetupDialog(this);
    TreeFiles->setIndentation(0);
    // The box's own OK goes: only its clicked signal, through on_ButtonBox_clicked, closes the dialog.
    ButtonAccept = R_ReplaceDialogButtons(this, ButtonBox, QStringLiteral("&Activate"), nullptr, nullptr);
    ButtonClose = ButtonBox->addButton(QStringLiteral("&Close"), QDialogButtonBox::RejectRole);
    connect(ButtonBox, &QDialogButtonBox::clicked, this, &TFormOptionsExportList::on_ButtonBox_clicked);
    connect(TreeFiles, &QTreeWidget::itemClicked, this, &TFormOptionsExportList::on_TreeFiles_itemClicked);
    connect(TreeFiles, &QTreeWidget::itemDoubleClicked, this, &TFormOptionsExportList::on_TreeFiles_itemDoubleClicked);
    R_SetDialogDisplayPosition(this);
}

void TFormOptionsExportList::Setup(int kind, RList* list)
{
    fKind = kind;
    fList = list;
    if (kind == kKindSyntaxHighlighters) {
        setWindowTitle(QStringLiteral("Export Old Syntax Highlighters"));
        LabelMessage->setText(QStringLiteral(
            "Zyq Editor now uses a different format for syntax highlighters which is not compatible with older "
            "versions of Zyq Editor. This dialog allows exporting old syntax highlighters to an XML file so the "
            "information can be extracted and converted to a Binary Template. For more information see 'Syntax "
            "Highlighting' in the help file."));
        ButtonAccept->setText(QStringLiteral("&Export"));
        TreeFiles->setHeaderHidden(true);
    } else {
        setWindowTitle(QString());
        LabelMessage->clear();
        ButtonAccept->setText(QString());
    }
    ButtonClose->show();
    TreeFiles->clear();
    for (int i = 0; list && i < list->GetCount(); ++i) {
        const auto* syntax = static_cast<const RSyntax*>(list->Get(i));
        if (!syntax || !syntax->IsUserOrCustomized())
            continue;
        auto* row = new QTreeWidgetItem(TreeFiles);
        row->setText(0, R_RemoveAmpersand(syntax->fName));
        row->setData(0, Qt::UserRole, i);
    }
    if (TreeFiles->topLevelItemCount() > 0)
        TreeFiles->setCurrentItem(TreeFiles->topLevelItem(0));
    TreeFiles->scrollToTop();
}

void TFormOptionsExportList::AcceptDialog()
{
    accept();
}

void TFormOptionsExportList::on_ButtonBox_clicked(QAbstractButton* button)
{
    if (button == ButtonAccept)
        AcceptDialog();
    else if (button == ButtonClose)
        reject();
}

void TFormOptionsExportList::on_TreeFiles_itemClicked(QTreeWidgetItem*, int) {}

void TFormOptionsExportList::on_TreeFiles_itemDoubleClicked(QTreeWidgetItem*, int) {}

void TFormOptionsExportList::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    TreeFiles->setFocus();
}
