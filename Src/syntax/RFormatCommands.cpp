#include "RFormatCommands.h"

#include "FormBeautify.h"
#include "FormEdit.h"
#include "RFormat.h"
#include "RFormatCommandsHost.h"

namespace {

bool ShowsText(TFormEdit* document)
{
    return document && document->HasTextInterface();
}

} // namespace

void RFormatCommands::DeleteLeftWord()
{
    if (TFormEdit* document = fHost.ActiveDocument())
        document->EditorDeleteWord(0);
    fHost.ReturnFocus();
}

void RFormatCommands::DeleteRightWord()
{
    if (TFormEdit* document = fHost.ActiveDocument())
        document->EditorDeleteWord(1);
    fHost.ReturnFocus();
}

void RFormatCommands::DeleteLine()
{
    if (TFormEdit* document = fHost.ActiveDocument())
        RFormat::DeleteLines(document);
    fHost.ReturnFocus();
}

void RFormatCommands::DeleteBlankLines()
{
    if (TFormEdit* document = fHost.ActiveDocument())
        RFormat::DeleteBlankLines(document);
    fHost.ReturnFocus();
}

void RFormatCommands::DeleteToEndOfLine()
{
    if (TFormEdit* document = fHost.ActiveDocument())
        RFormat::DeleteToEndOfLine(document);
    fHost.ReturnFocus();
}

void RFormatCommands::Uppercase()
{
    if (TFormEdit* document = fHost.ActiveDocument())
        RFormat::AdjustCase(document, 0);
}

void RFormatCommands::Lowercase()
{
    if (TFormEdit* document = fHost.ActiveDocument())
        RFormat::AdjustCase(document, 1);
}

void RFormatCommands::Capitalize()
{
    if (TFormEdit* document = fHost.ActiveDocument())
        RFormat::AdjustCase(document, 2);
}

void RFormatCommands::Tabify()
{
    if (TFormEdit* document = fHost.ActiveDocument(); ShowsText(document))
        RFormat::Tabify(document, 1);
}

void RFormatCommands::Untabify()
{
    if (TFormEdit* document = fHost.ActiveDocument(); ShowsText(document))
        RFormat::Tabify(document, 0);
}

void RFormatCommands::Comment()
{
    if (TFormEdit* document = fHost.ActiveDocument(); ShowsText(document))
        RFormat::Comment(document, 1);
}

void RFormatCommands::Uncomment()
{
    if (TFormEdit* document = fHost.ActiveDocument(); ShowsText(document))
        RFormat::Comment(document, 0);
}

void RFormatCommands::Indent()
{
    if (TFormEdit* document = fHost.ActiveDocument(); ShowsText(document))
        RFormat::Indent(document, 0, 0);
    fHost.ReturnFocus();
}

void RFormatCommands::Unindent()
{
    if (TFormEdit* document = fHost.ActiveDocument(); ShowsText(document))
        RFormat::Indent(document, 1, 0);
    fHost.ReturnFocus();
}

void RFormatCommands::Trim()
{
    if (TFormEdit* document = fHost.ActiveDocument(); ShowsText(document))
        RFormat::Trim(document);
}

void RFormatCommands::Duplicate()
{
    if (TFormEdit* document = fHost.ActiveDocument())
        RFormat::Duplicate(document);
    fHost.ReturnFocus();
}

void RFormatCommands::MoveLinesUp()
{
    if (TFormEdit* document = fHost.ActiveDocument())
        RFormat::MoveLines(document, 1);
    fHost.ReturnFocus();
}

void RFormatCommands::MoveLinesDown()
{
    if (TFormEdit* document = fHost.ActiveDocument())
        RFormat::MoveLines(document, 0);
    fHost.ReturnFocus();
}

void RFormatCommands::AllocateBeautifyDialog()
{
    if (!FormBeautify)
        FormBeautify = fHost.MakeBeautifyDialog();
}

void RFormatCommands::BeautifyActive(int ask)
{
    if (TFormEdit* document = fHost.ActiveDocument()) {
        AllocateBeautifyDialog();
        if (!ask || !FormBeautify->CheckCancelLargeFiles(document))
            FormBeautify->PerformBeautify(document, 0);
    }
    fHost.ReturnFocus();
}

void RFormatCommands::Beautify()
{
    if (TFormEdit* document = fHost.ActiveDocument()) {
        AllocateBeautifyDialog();
        FormBeautify->Setup(document->GetBeautifyMode(), document);
        if (FormBeautify->exec() == QDialog::Accepted && fHost.ActiveDocument() == document) {
            document->SetBeautifyMode(FormBeautify->fMode);
            if (FormBeautify->fPreviewActive) {
                // The document holds the preview's result already: accepted as it stands.
                FormBeautify->fPreviewActive = 0;
                FormBeautify->ShowResultMessage(FormBeautify->fPreviewResult);
            } else {
                BeautifyActive(0);
            }
        }
    }
    fHost.ReturnFocus();
}

void RFormatCommands::BeautifyAgain()
{
    BeautifyActive(1);
}
