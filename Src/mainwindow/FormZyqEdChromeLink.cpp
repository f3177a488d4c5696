#include "FormEdit.h"
#include "FormFileBarList.h"
#include "FormFunctions.h"
#include "FormWindowList.h"
#include "FormZyqEd.h"
#include "RHelp.h"
#include "RInterface.h"
#include "RNavigationCommands.h"
#include "RSyntax.h"
#include "RSyntaxList.h"
#include "RUtilPath.h"

#include <QAction>

void TFormZyqEd::JumpToNavigationItem(const QString& value)
{
    NavigationCommands()->JumpToItem(value);
}

int TFormZyqEd::GetRunState()
{
    if (IsCompileStopped())
        return 2;
    return IsCompileRunning() ? 1 : 0;
}

int TFormZyqEd::SaveDocument(TFormEdit* document)
{
    return SaveFile(document, kSave, 0, 0);
}

bool TFormZyqEd::CloseDocument(TFormEdit* document)
{
    return CloseFile(document, true, true, true) > 0;
}

QString TFormZyqEd::GetSyntaxName(int id) const
{
    const RSyntax* syntax = R_SyntaxList().FindSyntax(id);
    return syntax ? R_RemoveAmpersand(syntax->fName) : QString();
}

QAction* TFormZyqEd::FindAction(const QString& objectName)
{
    return findChild<QAction*>(objectName, Qt::FindDirectChildrenOnly);
}

void TFormZyqEd::InstallChromeHooks()
{
    R_SetDocumentChromeLink(this);
    // The list's command buttons, by mode, left to right.
    TFormFileBarList::fButtonAction = [this](int mode, int button, int flag) -> QAction* {
        static const char* const kActions[5][6] = {
            {"ActionViewInterfacesToggleHex", "ActionViewWordWrap", "ActionViewEndianToggle",
             "ActionViewInterfacesEdit", nullptr, nullptr},
            {"ActionScriptNew", "ActionScriptOpen", "ActionScriptEdit", "ActionScriptEditList",
             "ActionScriptRepository", nullptr},
            {"ActionTemplateNew", "ActionTemplateOpen", "ActionTemplateEdit", "ActionTemplateEditList",
             "ActionTemplateRepository", "ActionTemplateRunOffset"},
            {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
            {"ActionViewSyntaxEdit", "ActionViewSyntaxRun", "ActionViewSyntaxTree", nullptr, nullptr, nullptr},
        };
        if (mode == 3 && button == 0)
            return FindAction(flag ? QStringLiteral("ActionFileOpenRunScript")
                                   : QStringLiteral("ActionFileOpenRunTemplate"));
        if (mode < 0 || mode > 4 || button < 0 || button > 5 || !kActions[mode][button])
            return nullptr;
        return FindAction(QString::fromLatin1(kActions[mode][button]));
    };
}

void TFormZyqEd::RegisterWindowListFactory()
{
    RTemplateCommands::fCreateWindowList = [](QWidget* parent, Qt::WindowFlags flags) -> std::unique_ptr<RWindowList> {
        return std::make_unique<TFormWindowList>(parent, flags);
    };
}

void TFormZyqEd::on_ActionWindowsMoreWindows_triggered()
{
    RWindowList* list = TemplateCommands()->AllocateWindowListDialog();
    if (!list)
        return;
    TemplateCommands()->EnsureFormFileBarHidden();
    list->Setup(0, 0, 0);
    if (list->Exec() != 1)
        return;
    if (TFormEdit* document = list->GetSelectedEdit())
        SelectFile(static_cast<REditPage*>(document), 1);
}

void TFormZyqEd::on_ActionHelpTopics_triggered()
{
    if (gEdit && gEdit->ContextSensitiveHelp())
        return;
    if (FormFunctions && FormFunctions->ContextSensitiveHelp())
        return;
    RHelp::ShowContents();
}

void TFormZyqEd::ApplyInterface(RInterface* profile)
{
    fViewCommands->ApplyProfileToDocuments(profile, 1);
}

void TFormZyqEd::ResizeAllMiniMaps(RInterface* profile)
{
    for (int i = 0; i < gEditList.size(); ++i)
        if (!profile || gEditList[i]->GetInterface() == profile)
            gEditList[i]->ResizeMiniMaps();
}

void TFormZyqEd::ActivateSyntax(TFormEdit* document, const QString& name, int chosen)
{
    fFormatCommands->ActivateSyntax(document, name, chosen);
}

void TFormZyqEd::RefreshSyntax(const QString& fileName)
{
    fFormatCommands->RefreshSyntax(fileName);
}
