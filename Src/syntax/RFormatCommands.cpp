#include "RFormatCommands.h"

#include "FormBeautify.h"
#include "FormEdit.h"
#include "RConfig.h"
#include "RDocumentSyntax.h"
#include "RFile.h"
#include "RFormat.h"
#include "RFormatCommandsHost.h"
#include "RMessages.h"
#include "RStandardPaths.h"
#include "RSyntax.h"
#include "RSyntaxList.h"
#include "RUtilFile.h"
#include "RUtilPath.h"

namespace {

bool ShowsText(TFormEdit* document)
{
    return document && document->HasTextInterface();
}

QString ResolvedDefinition(const RSyntax* syntax)
{
    QString name;
    if (R_ExpandEnv(syntax->fSyntaxFile, &name) != 0)
        return QString();
    return name;
}

// The syntax the document is shown with, or null.
RSyntax* DocumentSyntax(TFormEdit* document)
{
    return document ? R_SyntaxList().FindSyntax(document->GetSyntaxID()) : nullptr;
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

// ---- View > Syntax ----

void RFormatCommands::ActivateSyntax(TFormEdit* document, const QString& name, int chosen)
{
    if (!document)
        return;
    if (name.isEmpty()) {
        document->SetSyntaxID(0, chosen);
        document->SetSyntaxTemplate(QString());
        document->SetActiveTemplate(QString());
        document->ClearTemplate();
        fHost.SyntaxChanged(0);
        return;
    }
    if (RSyntax* syntax = R_SyntaxList().FindSyntaxForEntry(name)) {
        document->SetSyntaxID(syntax->fID, chosen);
        document->SetSyntaxTemplate(QString());
        R_SyntaxList().MoveSyntaxToRecentTop(syntax);
        // A language without a shipped grammar says so now rather than staying plain without a word.
        syntax->InstallSyntax();
    }
    fHost.SyntaxChanged(1);
}

void RFormatCommands::ClearSyntax()
{
    ActivateSyntax(QString(), 1);
    fHost.ReturnFocus();
}

void RFormatCommands::UseSuggestedSyntax()
{
    ActivateSyntax(fHost.SuggestedSyntax(), 1);
    fHost.ReturnFocus();
}

void RFormatCommands::RefreshSyntax(const QString& fileName)
{
    QString name = fileName;
    if (name.isEmpty()) {
        TFormEdit* document = fHost.ActiveDocument();
        if (!document || !document->GetFile())
            return;
        name = document->GetFile()->GetName();
    }
    RSyntax* found = nullptr;
    for (RSyntax* syntax : R_SyntaxList().Items()) {
        const QString definition = ResolvedDefinition(syntax);
        if (!definition.isEmpty() && definition == name) {
            found = syntax;
            break;
        }
    }
    if (!found) {
        R_ShowStatusWarning(QStringLiteral("Error. No syntax installed that uses the file '%1'.").arg(name));
        return;
    }
    R_ShowStatusMessage(QStringLiteral("Refreshed syntax '%1' with syntax file '%2'.")
                            .arg(R_RemoveAmpersand(found->fName), R_GetBaseName(name)));
    found->SetNeedRebuild(1);
    for (int i = 0; i < gEditList.size(); ++i)
        if (gEditList[i]->GetSyntaxID() == found->fID)
            gEditList[i]->On_InvalidateAll(0);
}

void RFormatCommands::RefreshActiveSyntax()
{
    fHost.HideFloatingFileBar();
    TFormEdit* document = fHost.ActiveDocument();
    if (!document || !document->GetFile())
        return;
    const QString fileName = document->GetFile()->GetName();
    if (fileName.endsWith(QLatin1String(".syntaxzyq"))) {
        RefreshSyntax(fileName);
        return;
    }
    if (RSyntax* syntax = DocumentSyntax(document)) {
        RefreshSyntax(ResolvedDefinition(syntax));
        return;
    }
    R_ShowStatusWarning(
        QStringLiteral("Syntax could not be refreshed. The current file is not assigned a tree-sitter syntax."));
}

void RFormatCommands::EditSyntaxFile()
{
    fHost.HideFloatingFileBar();
    RSyntax* syntax = DocumentSyntax(fHost.ActiveDocument());
    if (!syntax)
        return;
    QString fileName;
    if (R_ExpandEnv(syntax->fSyntaxFile, &fileName) != 0)
        return;
    for (TFormEdit* document : std::as_const(gEditList))
        if (document->GetFile() && document->GetFile()->GetName() == fileName) {
            fHost.SelectDocument(document);
            return;
        }
    fHost.OpenDocument(fileName);
    fHost.ReturnFocus();
}

void RFormatCommands::PrintSyntaxTree()
{
    fHost.HideFloatingFileBar();
    TFormEdit* document = fHost.ActiveDocument();
    if (!document || !gConfig)
        return;
    RSyntax* syntax = DocumentSyntax(document);
    if (!syntax) {
        R_ShowError(QStringLiteral("Could not output syntax tree. Select a syntax for the file."));
        return;
    }
    // A name in the temporary folder (the overload that takes a file name gives none for an empty one).
    const QString temp = gConfig->GetTempFile(Rint64(0));
    const Rint64 size = document->GetSelSize();
    const Rint64 start = size > 0 ? document->GetSelStart() : 0;
    RDocumentSyntax* tree = document->GetSyntaxTree();
    if (!tree || tree->PrintTree(temp, start, size > 0 ? size : 0) != 0)
        R_ShowError(QStringLiteral("Could not print syntax tree."));
    fHost.ShowInOutput(QStringLiteral("Syntax Tree %1:").arg(R_RemoveAmpersand(syntax->fName)), temp);
    R_DeleteFile(temp);
}
