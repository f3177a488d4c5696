#include "RMenuEntryPopups.h"

#include "RConfig.h"
#include "RMenuEntryContextFilter.h"
#include "RScript.h"
#include "RTemplate.h"
#include "RTemplateCommandsHost.h"

#include <QAction>
#include <QMenu>

void RMenuEntryPopups::Install(QWidget* popupParent, QMenu* templates, QAction* editTemplate, QMenu* scripts,
                               QAction* editScript)
{
    fPopupParent = popupParent;
    fTemplates = {templates, editTemplate, nullptr};
    fScripts = {scripts, editScript, nullptr};
    new RMenuEntryContextFilter(templates, [this](const QPoint& at) { On_MenuTemplatesContextMenu(at); });
    new RMenuEntryContextFilter(scripts, [this](const QPoint& at) { On_MenuScriptsContextMenu(at); });
}

void RMenuEntryPopups::ShowPopup(EntryMenu& menu, const QPoint& position,
                                 const std::function<std::optional<QString>(const QString&)>& fileOfEntry)
{
    if (!menu.source)
        return;
    if (!menu.popup) {
        menu.popup = new QMenu(fPopupParent);
        menu.popup->addAction(menu.edit);
        // The source menu stays open under the pop-up; choosing the entry is the end of both.
        QObject::connect(menu.popup, &QMenu::triggered, menu.source, &QMenu::close);
    }
    // Entries of the configured lists carry the record's name as their tool tip.
    const QAction* entry = menu.source->actionAt(position);
    if (!entry || entry->toolTip().isEmpty() || !gConfig)
        return;
    const std::optional<QString> fileName = fileOfEntry(entry->toolTip());
    if (!fileName)
        return;
    fMenuContextFilename = *fileName;
    menu.popup->popup(menu.source->mapToGlobal(position));
}

void RMenuEntryPopups::On_MenuTemplatesContextMenu(const QPoint& position)
{
    ShowPopup(fTemplates, position, [](const QString& name) {
        const RTemplate* record = gConfig->FindTemplate(name);
        return record ? std::optional(record->GetFullFilename()) : std::nullopt;
    });
}

void RMenuEntryPopups::On_MenuScriptsContextMenu(const QPoint& position)
{
    ShowPopup(fScripts, position, [](const QString& name) {
        const RScript* record = gConfig->FindScript(name);
        return record ? std::optional(record->GetFullFilename()) : std::nullopt;
    });
}

void RMenuEntryPopups::EditMenuContextFile()
{
    if (fMenuContextFilename.isEmpty())
        return;
    if (!fHost.SelectFile(fMenuContextFilename))
        fHost.OpenFileAsFileOpen(fMenuContextFilename);
}
