// The Character Sets page beyond the list machinery: the flags of a custom set, remapping single characters of
// it in the symbol chooser, and making the Edit As and documents follow a custom set's new ID on OK.

#include "FormEdit.h"
#include "FormInsertSymbol.h"
#include "FormOptions.h"
#include "RCharSet.h"
#include "RCharSetViewer.h"
#include "RConfig.h"
#include "RInterface.h"
#include "RMessages.h"
#include "RUtilPath.h"

#include <QListWidget>

void TFormOptions::on_ListCharSets_currentRowChanged(int row)
{
    DoListSelectItem(row);
}

void TFormOptions::on_ButtonCharSetNew_clicked()
{
    DoListNewItem();
}

void TFormOptions::on_ButtonCharSetDelete_clicked()
{
    DoListDeleteItem();
}

void TFormOptions::on_ButtonCharSetMoveUp_clicked()
{
    DoListMoveItemUp();
}

void TFormOptions::on_ButtonCharSetMoveDown_clicked()
{
    DoListMoveItemDown();
}

void TFormOptions::on_EditCharSetName_textEdited(const QString& text)
{
    DoListNameChanged(EditCharSetName, text);
}

void TFormOptions::on_CheckCharSetLimit128_clicked()
{
    if (!fSelectedCharSet)
        return;
    fSelectedCharSet->fLimit128 = CheckCharSetLimit128->isChecked() ? 1 : 0;
    CharSetViewer->update();
    CharSetViewer->GetViewer()->update();
}

void TFormOptions::on_ComboCharSetEncoding_currentIndexChanged(int index)
{
    Q_UNUSED(index);
    if (gUpdating || !fSelectedCharSet || fSelectedCharSet->fGroup != 2)
        return;
    fSelectedCharSet->SetEncoding(ComboCharSetEncoding->currentText());
    CharSetViewer->SetCharSet(fSelectedCharSet);
}

void TFormOptions::on_CharSetViewer_CharClicked(int code)
{
    RCharSet* set = fSelectedCharSet;
    if (!set)
        return;
    if (!set->IsSingleByte()) {
        R_ShowError(
            QStringLiteral("Cannot currently customize this character set. Only simple characters may be customized."));
        return;
    }
    if (set->fGroup != 2) {
        const int role = R_MessageBox(
            QMessageBox::Warning,
            QStringLiteral("Would you like to make a copy of the current character set in order to customize it?"),
            QStringLiteral("&Copy"), QMessageBox::AcceptRole, QStringLiteral("&Cancel"), QMessageBox::RejectRole);
        if (role != QMessageBox::AcceptRole)
            return;
        const QString base = R_RemoveAmpersand(set->fName) + QStringLiteral("Cust");
        DoListNewItem();
        const QString name = GetUniqueName(kListCharSet, base);
        EditCharSetName->setText(name);
        DoListNameChanged(EditCharSetName, name);
        set = fSelectedCharSet;
        if (!set || set->fGroup != 2)
            return;
        // The copy shows the clicked byte selected again.
        CharSetViewer->Select(code & 0xFF);
    }

    if (!FormInsertSymbol)
        FormInsertSymbol =
            new TFormInsertSymbol(parentWidget() ? parentWidget() : this,
                                  Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // The Fonts page's working font stands in once that page is built; until then the stored one.
    FormInsertSymbol->Setup(TFormInsertSymbol::kModeChange, gConfig->fHexFont, &fCharSets);
    FormInsertSymbol->SetSelected(-1);
    FormInsertSymbol->SetSelectedUCS4(set->CalculateUCS4(code & 0xFF));
    CharSetViewer->SetSelectedUCS4(-1);
    if (FormInsertSymbol->exec() != QDialog::Accepted)
        return;
    const int byte = CharSetViewer->GetSelected();
    if (byte < 0 || byte > 255)
        return;
    if (FormInsertSymbol->fReset) {
        set->SetTableItem(byte, -1);
        set->CheckEmptyTable();
    } else {
        set->SetTableItem(byte, FormInsertSymbol->GetSelectedUCS4());
    }
    CharSetViewer->SetCharSet(set);
}
