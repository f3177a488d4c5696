// The window list dialog: Window > Windows and its factory.

#include "FormEdit.h"
#include "FormWindowList.h"
#include "FormZyqEd.h"

void TFormZyqEd::RegisterWindowListFactory()
{
    RTemplateCommands::fCreateWindowList = [](QWidget* parent, Qt::WindowFlags flags) -> std::unique_ptr<RWindowList> {
        return std::make_unique<TFormWindowList>(parent, flags);
    };
}

void TFormZyqEd::on_ActionWindowsMoreWindows_triggered()
{
    RWindowList* list = AllocateWindowListDialog();
    if (!list)
        return;
    EnsureFormFileBarHidden();
    list->Setup(0, 0, 0);
    if (list->Exec() != 1)
        return;
    if (TFormEdit* document = list->GetSelectedEdit())
        SelectFile(static_cast<REditPage*>(document), 1);
}
