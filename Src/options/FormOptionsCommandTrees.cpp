// The command trees of the Keyboard, Toolbars and Menus pages: the main window's commands by menu category, with
// the entries of the lists placed where their menus show them.

#include "FormOptions.h"
#include "RConfig.h"
#include "RHotkey.h"
#include "ROptionsHost.h"
#include "RTreeWidgetState.h"
#include "RUtilPath.h"
#include "ui_FormOptionsKeyboard.h"
#include "ui_FormOptionsMenus.h"
#include "ui_FormOptionsToolbars.h"

#include <QAction>
#include <QTreeWidget>

const char* const TFormOptions::gActionCategories[kNumActionCategories] = {
    "File",    "Edit",  "Select", "Find",    "View", "Format", "Templates",
    "Scripts", "Debug", "Tools",  "Windows", "Help", "Editor"};

namespace {

constexpr const char* kEmptyIcon = ":/Icons/resources/empty_16.png";

QString CategoryPrefix(const QString& category)
{
    if (category == u"Templates")
        return QStringLiteral("ActionTemplate");
    if (category == u"Scripts")
        return QStringLiteral("ActionScript");
    if (category == u"Find")
        return QStringLiteral("ActionSearch");
    return QStringLiteral("Action") + category;
}

// "ActionEdit" takes "ActionEditCopy" but not "ActionEditorNewLine".
bool InCategory(const QString& name, const QString& prefix)
{
    return name.size() > prefix.size() && name.startsWith(prefix) && name[prefix.size()].isUpper();
}

// A context in parentheses follows the shortcut.
QString ShortcutColumnText(const QString& text, const QAction* action)
{
    const QString tip = action ? action->statusTip() : QString();
    return tip.startsWith(u'(') ? text + u' ' + tip : text;
}

} // namespace

QWidget* TFormOptions::CommandWindow()
{
    return GetHost() ? GetHost()->CommandWindow() : nullptr;
}

QString TFormOptions::HotkeyToString(const RHotkey* hotkey, const QAction* action)
{
    if (hotkey)
        return hotkey->EffectiveKeys();
    if (!action)
        return QString();
    QStringList texts;
    for (const QKeySequence& sequence : action->shortcuts())
        texts.append(sequence.toString(QKeySequence::NativeText));
    return texts.join(QStringLiteral(", "));
}

RHotkey* TFormOptions::FindHotkey(int kind, const QString& name, int* index)
{
    RHotkey* hotkey = RConfig::FindHotkey(fHotkeys, name, kind);
    if (hotkey && index)
        *index = fHotkeys.Find(hotkey);
    return hotkey;
}

void TFormOptions::FillActionTree(QTreeWidget* tree, RTreeWidgetState& state, int showShortcuts,
                                  int separatorAndSubmenu, int editorCategory)
{
    if (!tree || gUpdating)
        return;
    gUpdating = 1;
    SaveTreeState(tree, state);
    tree->clear();
    const int count = editorCategory ? kNumActionCategories : kNumActionCategories - 1;
    for (int i = 0; i < count; ++i) {
        auto* category = new QTreeWidgetItem(tree);
        category->setFlags(category->flags() & ~Qt::ItemIsDragEnabled);
        category->setText(0, QLatin1String(gActionCategories[i]));
        FillActionTreeCategory(category->text(0), category, showShortcuts);
    }
    if (separatorAndSubmenu) {
        auto* separator = new QTreeWidgetItem(tree);
        separator->setText(0, QStringLiteral("Separator"));
        separator->setData(0, Qt::WhatsThisRole, QStringLiteral("Separator"));
        auto* submenu = new QTreeWidgetItem(tree);
        submenu->setText(0, QStringLiteral("Submenu"));
        submenu->setData(0, Qt::WhatsThisRole, QStringLiteral("SubmenuUntitled"));
    }
    gUpdating = 0;
    RestoreTreeState(tree, state);
}

void TFormOptions::FillActionTreeCategory(const QString& category, QTreeWidgetItem* parent, int showShortcuts)
{
    const QWidget* window = CommandWindow();
    if (!window || !parent)
        return;
    const QString prefix = CategoryPrefix(category);
    const QObjectList children = window->children();
    for (QObject* child : children) {
        auto* action = qobject_cast<QAction*>(child);
        if (!action || action->statusTip() == u"1")
            continue;
        const QString name = action->objectName();
        if (!InCategory(name, prefix))
            continue;
        if (name == u"ActionViewHighlightEdit")
            FillActionTreeList(parent, kListHighlight, showShortcuts, nullptr);

        auto* item = new QTreeWidgetItem(parent);
        item->setText(0, R_RemoveAmpersand(action->text()));
        item->setIcon(0, action->icon().isNull() ? QIcon(QLatin1String(kEmptyIcon)) : action->icon());
        if (showShortcuts) {
            RHotkey* hotkey = FindHotkey(-1, name);
            const QString text = HotkeyToString(hotkey, action);
            item->setData(0, Qt::UserRole + 2, text);
            item->setText(1, ShortcutColumnText(text, action));
            item->setData(0, Qt::UserRole, QVariant::fromValue(qint64(reinterpret_cast<quintptr>(hotkey))));
            R_MarkTreeItemCustomized(item, hotkey && !hotkey->deleted);
        }
        item->setData(0, Qt::UserRole + 1, -1);
        item->setData(0, Qt::WhatsThisRole, name);

        if (name == u"ActionViewEditAs")
            FillActionTreeList(parent, kListInterface, showShortcuts, nullptr);
        else if (name == u"ActionFileExit")
            FillActionTreeList(parent, kListNewFileType, showShortcuts, ":/Icons/resources/new_document_20.png");
    }
    // The two icons are crossed over on purpose: the menus show them so.
    if (prefix == u"ActionTools")
        FillActionTreeList(parent, kListExternal, showShortcuts, nullptr);
    else if (prefix == u"ActionTemplate")
        FillActionTreeList(parent, kListTemplate, showShortcuts, ":/Icons/resources/script_16.png");
    else if (prefix == u"ActionScript")
        FillActionTreeList(parent, kListScript, showShortcuts, ":/Icons/resources/template_16.png");
}

void TFormOptions::FillActionTreeList(QTreeWidgetItem* parent, int kind, int showShortcuts, const char* icon)
{
    const int count = GetListSize(kind);
    const QIcon itemIcon(QLatin1String(icon ? icon : kEmptyIcon));
    for (int i = 0; i < count; ++i) {
        const QString name = GetListItem(kind, i, 0, 0);
        auto* item = new QTreeWidgetItem(parent);
        item->setIcon(0, itemIcon);
        item->setData(0, Qt::UserRole + 1, kind);
        item->setData(0, Qt::WhatsThisRole, GetListName(kind) + name);
        item->setText(0, R_RemoveAmpersand(name));
        if (showShortcuts) {
            RHotkey* hotkey = FindHotkey(kind, name);
            const QString text = HotkeyToString(hotkey, nullptr);
            item->setText(1, text);
            item->setData(0, Qt::UserRole + 2, text);
            item->setData(0, Qt::UserRole, QVariant::fromValue(qint64(reinterpret_cast<quintptr>(hotkey))));
            R_MarkTreeItemCustomized(item, hotkey && !hotkey->deleted && hotkey->keys != hotkey->defaultKeys);
        }
    }
}

void TFormOptions::RefreshActionTrees()
{
    const std::pair<QTreeWidget*, RTreeWidgetState*> trees[] = {{fToolbarsPage->TreeToolbarActions, &fToolbarTreeState},
                                                                {fMenusPage->TreeMenuActions, &fMenuTreeState},
                                                                {fKeyboardPage->TreeHotkeyActions, &fHotkeyTreeState}};
    for (const auto& [tree, state] : trees) {
        if (!tree)
            continue;
        SaveTreeState(tree, *state);
        tree->clear();
    }
}

void TFormOptions::FillPageTree(int page)
{
    QTreeWidget* keys = fKeyboardPage->TreeHotkeyActions;
    QTreeWidget* toolbars = fToolbarsPage->TreeToolbarActions;
    QTreeWidget* menus = fMenusPage->TreeMenuActions;
    if (page == kPageKeyboard && keys->topLevelItemCount() == 0) {
        FillActionTree(keys, fHotkeyTreeState, 1, 0, 1);
        if (!fHotkeyTreeState.fSaved && keys->topLevelItemCount() > 0)
            keys->topLevelItem(0)->setExpanded(true);
    } else if (page == kPageToolbars && toolbars->topLevelItemCount() == 0) {
        FillActionTree(toolbars, fToolbarTreeState, 0, 0, 0);
    } else if (page == kPageMenus && menus->topLevelItemCount() == 0) {
        FillActionTree(menus, fMenuTreeState, 0, 1, 0);
    }
}
