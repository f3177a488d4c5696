// The window list dialog (Window > Windows and its factory) and Help > Topics.

#include "FormEdit.h"
#include "FormFunctions.h"
#include "FormWindowList.h"
#include "FormZyqEd.h"
#include "RHelp.h"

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
