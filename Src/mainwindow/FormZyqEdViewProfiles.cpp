// View menu: which display profile, character set, highlight rules and syntax the active document shows itself
// with, chosen from the menu's lists, and pushing a changed profile to every document that uses it.

#include "FormEdit.h"
#include "FormZyqEd.h"
#include "RCharSet.h"
#include "RConfig.h"
#include "RInterface.h"
#include "RMainGlobals.h"
#include "RMessages.h"
#include "RSyntax.h"
#include "RSyntaxList.h"
#include "RUtilPath.h"

#include <QAction>

namespace {

// The name of the list entry that sent the signal; empty when the sender is no action.
QString SenderText(QObject* sender)
{
    auto* action = qobject_cast<QAction*>(sender);
    return action ? action->text() : QString();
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

void TFormZyqEd::On_ActionViewMenuInterface_triggered()
{
    const QString name = SenderText(sender());
    if (name.isEmpty())
        return;
    fViewCommands->UseProfile(name);
    RestoreFocus(1);
}

void TFormZyqEd::On_ActionViewMenuCharSet_triggered()
{
    const QString name = SenderText(sender());
    if (name.isEmpty() || !gConfig)
        return;
    fViewCommands->SetCharSet(gConfig->FindCharSet(name));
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
    if (ToolsCommands()->ConvertFile(document, 0, document->GetDataSize(), document->GetCharSet(), endian, target,
                                     endian, 0, 32, -1) > 0)
        ShowStatusMessage(QStringLiteral("Converted character set to %1.").arg(R_RemoveAmpersand(target->fName)), 0);
    RestoreFocus(1);
}

void TFormZyqEd::On_ActionViewMenuHighlight_triggered()
{
    const QString name = SenderText(sender());
    if (!name.isEmpty())
        fViewCommands->ToggleHighlight(name);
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
    FormatCommands()->RefreshSyntax(fileName);
}
