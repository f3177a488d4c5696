#include "RMainListMenus.h"

#include "FormZyqEd.h"
#include "RList.h"
#include "RStringList.h"

void RMainListMenus::FillList(List list, QMenu* menu, int start, const QStringList& names, int hotkeyKind)
{
    // In the order of List.
    static constexpr TFormZyqEd::MenuSlot kHandlers[] = {
        &TFormZyqEd::On_ActionViewMenuCharSet_triggered,   &TFormZyqEd::On_ActionViewMenuCharSetConvert_triggered,
        &TFormZyqEd::On_ActionViewMenuInterface_triggered, &TFormZyqEd::On_ActionViewMenuNew_triggered,
        &TFormZyqEd::On_ActionViewMenuHighlight_triggered, &TFormZyqEd::On_ActionViewMenuSyntax_triggered,
        &TFormZyqEd::On_ActionMenuTemplate_triggered,      &TFormZyqEd::On_ActionViewThemeOlder_triggered,
    };
    RStringList entries;
    for (const QString& name : names)
        entries.Add(name);
    RList hotkeys;
    if (hotkeyKind >= 0)
        fWindow->MatchHotkeys(&entries, &hotkeys, hotkeyKind);
    // The new-file types are commands, not choices, and carry the new-document icon.
    const bool newFiles = list == kNewFiles;
    TFormZyqEd::FillMenu(menu, start, &entries, fWindow, kHandlers[list], entries.GetCount(),
                         hotkeyKind >= 0 ? &hotkeys : nullptr, false, nullptr, newFiles ? 0 : 1,
                         newFiles ? ":/Icons/resources/new_document_20.png" : nullptr, nullptr, 0);
}

void RMainListMenus::SetEnabled(QAction* action, bool enabled)
{
    fWindow->SetActionEnabled(action, enabled);
}

void RMainListMenus::SetVisible(QAction* action, bool visible)
{
    TFormZyqEd::SetActionVisible(action, visible);
}

void RMainListMenus::SetText(QAction* action, const QString& text)
{
    TFormZyqEd::UpdateActionText(action, text);
}
