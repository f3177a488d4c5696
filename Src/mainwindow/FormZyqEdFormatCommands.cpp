// The Format menu: each command hands the active document to the text formatter or to one of its own edits, which
// report in the status bar themselves. Commands that only make sense on text do nothing in a hex view.

#include "FormEdit.h"
#include "FormZyqEd.h"
#include "RFormat.h"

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
