#include "FormEdit.h"
#include "FormZyqEd.h"
#include "RConfig.h"
#include "REditZyq.h"
#include "RMenuEntryContextFilter.h"
#include "RScript.h"
#include "RTemplate.h"

#include <QMenu>
#include <optional>

void TFormZyqEd::on_ActionViewRefresh_triggered()
{
    // Kept for the user's shortcuts and toolbars that name it; the window repaints itself.
}

void TFormZyqEd::on_MenuView_aboutToShow()
{
    // A mini map switched off through a document's own options pop-up changes no menu.
    UpdateMenuView(0);
}

void TFormZyqEd::TemplateChangeOffset()
{
    on_ActionTemplateChangeOffset_triggered();
}

void TFormZyqEd::TemplateClearOffset()
{
    on_ActionTemplateClearOffset_triggered();
}

void TFormZyqEd::ShowMenuEntryPopup(QMenu* source, QAction* edit, QMenu*& popup, const QPoint& position,
                                    const std::function<std::optional<QString>(const QString&)>& fileOfEntry)
{
    if (!popup) {
        popup = new QMenu(this);
        popup->addAction(edit);
        // The source menu stays open under the pop-up; choosing the entry is the end of both.
        connect(popup, &QMenu::triggered, source, &QMenu::close);
    }
    // Entries of the configured lists carry the record's name as their tool tip.
    const QAction* entry = source->actionAt(position);
    if (!entry || entry->toolTip().isEmpty() || !gConfig)
        return;
    const std::optional<QString> fileName = fileOfEntry(entry->toolTip());
    if (!fileName)
        return;
    fMenuContextFilename = *fileName;
    popup->popup(source->mapToGlobal(position));
}

void TFormZyqEd::On_MenuTemplatesContextMenu(const QPoint& position)
{
    ShowMenuEntryPopup(MenuTemplates, ActionMenuTemplateEdit, fMenuTemplatesPopup, position, [](const QString& name) {
        const RTemplate* record = gConfig->FindTemplate(name);
        return record ? std::optional(record->GetFullFilename()) : std::nullopt;
    });
}

void TFormZyqEd::On_MenuScriptsContextMenu(const QPoint& position)
{
    ShowMenuEntryPopup(MenuScripts, ActionMenuScriptEdit, fMenuScriptsPopup, position, [](const QString& name) {
        const RScript* record = gConfig->FindScript(name);
        return record ? std::optional(record->GetFullFilename()) : std::nullopt;
    });
}

void TFormZyqEd::ConnectMenuEntryPopups()
{
    new RMenuEntryContextFilter(MenuTemplates, [this](const QPoint& at) { On_MenuTemplatesContextMenu(at); });
    new RMenuEntryContextFilter(MenuScripts, [this](const QPoint& at) { On_MenuScriptsContextMenu(at); });
}

void TFormZyqEd::EditMenuContextFile()
{
    if (fMenuContextFilename.isEmpty())
        return;
    if (!SelectFile(fMenuContextFilename))
        OpenFile(true, fMenuContextFilename);
}

void TFormZyqEd::on_ActionMenuScriptEdit_triggered()
{
    EditMenuContextFile();
}

void TFormZyqEd::on_ActionMenuTemplateEdit_triggered()
{
    EditMenuContextFile();
}
