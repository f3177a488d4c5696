// View menu: which display profile, character set, highlight rules and syntax the active document shows itself
// with, its mini map and template results, and pushing a changed profile to every document that uses it.

#include "FormEdit.h"
#include "FormOutput.h"
#include "FormZyqEd.h"
#include "FormZyqEdWindow.h"
#include "RCharSet.h"
#include "RConfig.h"
#include "RDocumentSyntax.h"
#include "RFile.h"
#include "RHighlight.h"
#include "RInterface.h"
#include "RMainGlobals.h"
#include "RMessages.h"
#include "RStandardPaths.h"
#include "RSyntax.h"
#include "RSyntaxList.h"
#include "RUtilFile.h"
#include "RUtilPath.h"

#include <QAction>

namespace {

// The name of the list entry that sent the signal; empty when the sender is no action.
QString SenderText(QObject* sender)
{
    auto* action = qobject_cast<QAction*>(sender);
    return action ? action->text() : QString();
}

QString ResolvedDefinition(const RSyntax* syntax)
{
    QString name;
    if (R_ExpandEnv(syntax->fSyntaxFile, &name) != 0)
        return QString();
    return name;
}

} // namespace

void TFormZyqEd::ApplyInterface(RInterface* profile)
{
    ApplyInterface(profile, 1);
}

void TFormZyqEd::ApplyInterface(RInterface* profile, int invalidate)
{
    // By index, counting again each pass: applying may run events that open or close documents.
    for (int i = 0; i < gEditList.size(); ++i) {
        TFormEdit* document = gEditList[i];
        if (profile && document->GetInterface() != profile)
            continue;
        document->ApplyInterface(invalidate);
        CheckValidInterface(document);
    }
    UpdateStatusBarInterface();
    UpdateMenuView(0);
}

void TFormZyqEd::ResizeAllMiniMaps(RInterface* profile)
{
    for (int i = 0; i < gEditList.size(); ++i)
        if (!profile || gEditList[i]->GetInterface() == profile)
            gEditList[i]->ResizeMiniMaps();
}

void TFormZyqEd::ActivateInterface(const QString& name)
{
    RInterface* profile = gConfig && gEdit ? gConfig->FindInterface(name) : nullptr;
    if (!profile)
        return;
    gEdit->SetInterface(profile, 0);
    gEdit->ApplyInterface(0);
    CheckValidInterface(gEdit);
    UpdateMenuView(0);
    UpdateMenuFormat();
}

void TFormZyqEd::On_ActionViewMenuInterface_triggered()
{
    const QString name = SenderText(sender());
    if (name.isEmpty())
        return;
    ActivateInterface(name);
    RestoreFocus(1);
}

void TFormZyqEd::ViewSetCharSet(RCharSet* set)
{
    if (!set || !gEdit || !gEdit->GetInterface() || !gConfig)
        return;
    if (gEdit->GetUseDefaultCharSet()) {
        gEdit->GetInterface()->fCharSetID = set->GetID();
        ApplyInterface(gEdit->GetInterface(), 1);
    } else {
        gEdit->SetCharSet(set);
        gEdit->ApplyInterface(1);
        UpdateMenuView(0);
    }
    gConfig->MoveCharSetToRecentTop(set);
    UpdateMenuViewCharSets(1);
    UpdateStatusBarCharSet();
    RestoreFocus(1);
}

void TFormZyqEd::On_ActionViewMenuCharSet_triggered()
{
    const QString name = SenderText(sender());
    if (name.isEmpty() || !gConfig)
        return;
    ViewSetCharSet(gConfig->FindCharSet(name));
}

void TFormZyqEd::On_ActionViewMenuCharSetConvert_triggered()
{
    TFormEdit* document = gEdit;
    if (!document || !document->GetCharSet() || !gConfig)
        return;
    static const QString kPrefix = QStringLiteral("Convert to ");
    const QString text = SenderText(sender());
    if (!text.startsWith(kPrefix))
        return;
    RCharSet* target = gConfig->FindCharSet(text.mid(kPrefix.size()));
    if (!target)
        return;
    // Unmappable characters become spaces; linefeeds and byte-order marks stay as they are.
    const int endian = document->GetEndian();
    if (ConvertFile(document, 0, document->GetDataSize(), document->GetCharSet(), endian, target, endian, 0, 32, -1) >
        0)
        ShowStatusMessage(QStringLiteral("Converted character set to %1.").arg(R_RemoveAmpersand(target->fName)), 0);
    RestoreFocus(1);
}

void TFormZyqEd::ActivateHighlight(const QString& name)
{
    RInterface* profile = gEdit ? gEdit->GetInterface() : nullptr;
    RHighlight* rule = profile && gConfig ? gConfig->FindHighlight(name) : nullptr;
    if (!rule)
        return;
    const bool inProfile = profile->FindHighlight(rule->fID) != -1;
    const bool inFile = gEdit->FindFileHighlight(rule->fID) != -1;
    const bool on = rule->fScope == 1 ? inProfile : inFile;
    if (on) {
        // Off takes the rule out of both lists, whatever its scope.
        profile->RemoveHighlight(rule->fID);
        gEdit->RemoveFileHighlight(rule->fID);
    } else if (rule->fScope == 1) {
        profile->AddHighlight(rule->fID);
    } else {
        gEdit->AddFileHighlight(rule->fID);
    }
    ApplyInterface(profile, 0);
    UpdateMenuViewHighlights(0);
    UpdateClearActions();
}

void TFormZyqEd::On_ActionViewMenuHighlight_triggered()
{
    const QString name = SenderText(sender());
    if (!name.isEmpty())
        ActivateHighlight(name);
}

RSyntax* TFormZyqEd::FindSyntax(const QString& name) const
{
    if (name.isEmpty())
        return nullptr;
    for (RSyntax* syntax : R_SyntaxList().Items())
        if (syntax->fName == name)
            return syntax;
    const QString plain = R_RemoveAmpersand(name);
    for (RSyntax* syntax : R_SyntaxList().Items())
        if (R_RemoveAmpersand(syntax->fName) == plain)
            return syntax;
    return nullptr;
}

RSyntax* TFormZyqEd::FindSyntax(int id) const
{
    return R_SyntaxList().FindSyntax(id);
}

void TFormZyqEd::ActivateSyntax(const QString& name, int chosen)
{
    ActivateSyntax(gEdit, name, chosen);
}

void TFormZyqEd::ActivateSyntax(TFormEdit* document, const QString& name, int chosen)
{
    if (!document)
        return;
    if (name.isEmpty()) {
        document->SetSyntaxID(0, chosen);
        document->SetSyntaxTemplate(QString());
        document->SetActiveTemplate(QString());
        document->ClearTemplate();
        UpdateMenuViewSyntax(0);
        UpdateStatusBarSyntax();
        return;
    }
    if (RSyntax* syntax = FindSyntax(name)) {
        document->SetSyntaxID(syntax->fID, chosen);
        document->SetSyntaxTemplate(QString());
        R_SyntaxList().MoveSyntaxToRecentTop(syntax);
        // A language without a shipped grammar says so now rather than staying plain without a word.
        syntax->InstallSyntax();
    }
    UpdateMenuViewSyntax(1);
    UpdateStatusBarSyntax();
}

void TFormZyqEd::on_ActionViewSyntaxNone_triggered()
{
    ActivateSyntax(QString(), 1);
    RestoreFocus(1);
}

void TFormZyqEd::on_ActionViewSyntaxCurrent_triggered()
{
    ActivateSyntax(ActionViewSyntaxCurrent->text(), 1);
    RestoreFocus(1);
}

void TFormZyqEd::On_ActionViewMenuSyntax_triggered()
{
    const QString name = SenderText(sender());
    if (name.isEmpty())
        return;
    ActivateSyntax(name, 1);
    RestoreFocus(1);
}

void TFormZyqEd::RefreshSyntax(const QString& fileName)
{
    QString name = fileName;
    if (name.isEmpty()) {
        if (!gEdit || !gEdit->GetFile())
            return;
        name = gEdit->GetFile()->GetName();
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

void TFormZyqEd::on_ActionViewSyntaxRun_triggered()
{
    EnsureFormFileBarHidden();
    if (!gEdit || !gEdit->GetFile())
        return;
    const QString fileName = gEdit->GetFile()->GetName();
    if (fileName.endsWith(QLatin1String(".syntaxzyq"))) {
        RefreshSyntax(fileName);
        return;
    }
    if (RSyntax* syntax = FindSyntax(gEdit->GetSyntaxID())) {
        RefreshSyntax(ResolvedDefinition(syntax));
        return;
    }
    R_ShowStatusWarning(
        QStringLiteral("Syntax could not be refreshed. The current file is not assigned a tree-sitter syntax."));
}

void TFormZyqEd::on_ActionViewSyntaxEdit_triggered()
{
    EnsureFormFileBarHidden();
    RSyntax* syntax = gEdit ? FindSyntax(gEdit->GetSyntaxID()) : nullptr;
    if (!syntax)
        return;
    QString fileName;
    if (R_ExpandEnv(syntax->fSyntaxFile, &fileName) != 0)
        return;
    for (TFormEdit* document : std::as_const(gEditList))
        if (document->GetFile() && document->GetFile()->GetName() == fileName) {
            SelectFile(document);
            return;
        }
    OpenFile(true, fileName);
    RestoreFocus(1);
}

void TFormZyqEd::on_ActionViewSyntaxTree_triggered()
{
    EnsureFormFileBarHidden();
    if (!gEdit || !gConfig)
        return;
    RSyntax* syntax = FindSyntax(gEdit->GetSyntaxID());
    if (!syntax) {
        R_ShowError(QStringLiteral("Could not output syntax tree. Select a syntax for the file."));
        return;
    }
    // A name in the temporary folder (the overload that takes a file name gives none for an empty one).
    const QString temp = gConfig->GetTempFile(Rint64(0));
    const Rint64 size = gEdit->GetSelSize();
    const Rint64 start = size > 0 ? gEdit->GetSelStart() : 0;
    RDocumentSyntax* tree = gEdit->GetSyntaxTree();
    if (!tree || tree->PrintTree(temp, start, size > 0 ? size : 0) != 0)
        R_ShowError(QStringLiteral("Could not print syntax tree."));
    if (FormOutput)
        FormOutput->PrintFile(QStringLiteral("Syntax Tree %1:").arg(R_RemoveAmpersand(syntax->fName)), temp);
    R_DeleteFile(temp);
}
