// The Format menu: each command hands the active document to the text formatter or to one of its own edits, which
// report in the status bar themselves. Commands that only make sense on text do nothing in a hex view.

#include "FormAsk.h"
#include "FormBeautify.h"
#include "FormEdit.h"
#include "FormZyqEd.h"
#include "FormZyqEdWindow.h"
#include "RFormat.h"
#include "RMainGlobals.h"

namespace {

bool ShowsText(TFormEdit* document)
{
    return document && document->HasTextInterface();
}

} // namespace

void TFormZyqEd::on_ActionFormatDeleteLeftWord_triggered()
{
    if (gEdit)
        gEdit->EditorDeleteWord(0);
    RestoreFocus(1);
}

void TFormZyqEd::on_ActionFormatDeleteRightWord_triggered()
{
    if (gEdit)
        gEdit->EditorDeleteWord(1);
    RestoreFocus(1);
}

void TFormZyqEd::on_ActionFormatDeleteLine_triggered()
{
    if (gEdit)
        RFormat::DeleteLines(gEdit);
    RestoreFocus(1);
}

void TFormZyqEd::on_ActionFormatDeleteBlankLines_triggered()
{
    if (gEdit)
        RFormat::DeleteBlankLines(gEdit);
    RestoreFocus(1);
}

void TFormZyqEd::on_ActionFormatDeleteToEndOfLine_triggered()
{
    if (gEdit)
        RFormat::DeleteToEndOfLine(gEdit);
    RestoreFocus(1);
}

void TFormZyqEd::on_ActionFormatUppercase_triggered()
{
    if (gEdit)
        RFormat::AdjustCase(gEdit, 0);
}

void TFormZyqEd::on_ActionFormatLowercase_triggered()
{
    if (gEdit)
        RFormat::AdjustCase(gEdit, 1);
}

void TFormZyqEd::on_ActionFormatCapitalize_triggered()
{
    if (gEdit)
        RFormat::AdjustCase(gEdit, 2);
}

void TFormZyqEd::on_ActionFormatTabify_triggered()
{
    if (ShowsText(gEdit))
        RFormat::Tabify(gEdit, 1);
}

void TFormZyqEd::on_ActionFormatUntabify_triggered()
{
    if (ShowsText(gEdit))
        RFormat::Tabify(gEdit, 0);
}

void TFormZyqEd::on_ActionFormatComment_triggered()
{
    if (ShowsText(gEdit))
        RFormat::Comment(gEdit, 1);
}

void TFormZyqEd::on_ActionFormatUncomment_triggered()
{
    if (ShowsText(gEdit))
        RFormat::Comment(gEdit, 0);
}

void TFormZyqEd::on_ActionFormatIndent_triggered()
{
    if (ShowsText(gEdit))
        RFormat::Indent(gEdit, 0, 0);
    RestoreFocus(1);
}

void TFormZyqEd::on_ActionFormatUnindent_triggered()
{
    if (ShowsText(gEdit))
        RFormat::Indent(gEdit, 1, 0);
    RestoreFocus(1);
}

void TFormZyqEd::on_ActionFormatTrim_triggered()
{
    if (ShowsText(gEdit))
        RFormat::Trim(gEdit);
}

void TFormZyqEd::on_ActionFormatDuplicate_triggered()
{
    if (gEdit)
        RFormat::Duplicate(gEdit);
    RestoreFocus(1);
}

void TFormZyqEd::on_ActionFormatMoveLinesUp_triggered()
{
    if (gEdit)
        RFormat::MoveLines(gEdit, 1);
    RestoreFocus(1);
}

void TFormZyqEd::on_ActionFormatMoveLinesDown_triggered()
{
    if (gEdit)
        RFormat::MoveLines(gEdit, 0);
    RestoreFocus(1);
}

void TFormZyqEd::AllocateBeautifyDialog()
{
    if (FormBeautify)
        return;
    FormBeautify = new TFormBeautify(FormZyqEdWindow, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                                          Qt::WindowCloseButtonHint);
    TFormBeautify::fAsk = [](QMessageBox::Icon icon, const QString& text, const QString& checkText, int* check,
                             const QString& label1, int role1, const QString& label2, int role2) {
        return TFormAsk::MessageBox(icon, text, checkText, check, label1, role1, label2, role2);
    };
}

void TFormZyqEd::BeautifyAgain(int flag)
{
    if (gEdit) {
        AllocateBeautifyDialog();
        if (flag != 1 || !FormBeautify->CheckCancelLargeFiles(gEdit))
            FormBeautify->PerformBeautify(gEdit, 0);
    }
    RestoreFocus(1);
}

void TFormZyqEd::on_ActionFormatBeautify_triggered()
{
    if (TFormEdit* document = gEdit) {
        AllocateBeautifyDialog();
        FormBeautify->Setup(document->GetBeautifyMode(), document);
        if (FormBeautify->exec() == QDialog::Accepted && gEdit == document) {
            document->SetBeautifyMode(FormBeautify->fMode);
            if (FormBeautify->fPreviewActive) {
                // The document holds the preview's result already: accepted as it stands.
                FormBeautify->fPreviewActive = 0;
                FormBeautify->ShowResultMessage(FormBeautify->fPreviewResult);
            } else {
                BeautifyAgain(0);
            }
        }
    }
    RestoreFocus(1);
}

void TFormZyqEd::on_ActionFormatBeautifyAgain_triggered()
{
    BeautifyAgain(1);
}
