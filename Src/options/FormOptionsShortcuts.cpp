// The Keyboard page's sub-form and its operations by their names (ROptionsKeyboardPage does the work), the jump to a
// command's shortcut, and the page button the Keyboard, Fonts, Syntax, Scripts and Templates pages share.

#include "FormOptions.h"
#include "RHotkey.h"
#include "RHotkeyLineEdit.h"
#include "RMessages.h"
#include "ROptionsKeyboardPage.h"
#include "ROptionsSubForm.h"
#include "RUtilPath.h"
#include "ui_FormOptionsKeyboard.h"

#include <QTreeWidget>

void TFormOptions::SetupKeyboardPage()
{
    fKeyboardPage = R_BuildSubForm<Ui_FormOptionsKeyboard>(PageKeyboard);
}

ROptionsKeyboardPage& TFormOptions::KeyboardPage() const
{
    return static_cast<ROptionsKeyboardPage&>(*fPages[kPageKeyboard]);
}

void TFormOptions::SelectHotkeyAction(QTreeWidgetItem* item)
{
    KeyboardPage().SelectHotkeyAction(item);
}

QString TFormOptions::CheckDuplicateShortcut(const RHotkey* hotkey)
{
    return KeyboardPage().CheckDuplicateShortcut(hotkey);
}

void TFormOptions::CheckDuplicateShortcut()
{
    KeyboardPage().CheckDuplicateShortcut();
}

int TFormOptions::CheckDuplicateShortcuts()
{
    return KeyboardPage().CheckDuplicateShortcuts();
}

int TFormOptions::CheckHotkeyGroupMatches(const RHotkey* a, const RHotkey* b, const QString& nameB)
{
    return ROptionsKeyboardPage::CheckHotkeyGroupMatches(a, b, nameB);
}

void TFormOptions::MarkTreeItemCustomized(QTreeWidgetItem* item, int customized)
{
    R_MarkTreeItemCustomized(item, customized);
}

void TFormOptions::on_TreeHotkeyActions_currentItemChanged(QTreeWidgetItem* current, QTreeWidgetItem*)
{
    if (!gUpdating)
        SelectHotkeyAction(current);
}

void TFormOptions::on_EditShortcut_textEdited(const QString& text)
{
    KeyboardPage().on_EditShortcut_textEdited(text);
}

void TFormOptions::on_ButtonClearShortcut_clicked()
{
    KeyboardPage().on_ButtonClearShortcut_clicked();
}

void TFormOptions::on_ButtonResetShortcut_clicked()
{
    KeyboardPage().on_ButtonResetShortcut_clicked();
}

void TFormOptions::on_CheckShortcutMultiple_clicked(bool checked)
{
    KeyboardPage().on_CheckShortcutMultiple_clicked(checked);
}

void TFormOptions::HotkeyRenameAction(int kind, const QString& oldName, const QString& newName)
{
    if (RHotkey* hotkey = FindHotkey(kind, oldName))
        hotkey->name = newName;
}

int TFormOptions::ShowShortcut(const QString& category, const QString& caption)
{
    const QString wanted = R_RemoveAmpersand(caption);
    ShowGroup(kPageKeyboard);
    QTreeWidget* tree = fKeyboardPage->TreeHotkeyActions;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* group = tree->topLevelItem(i);
        if (group->text(0) != category)
            continue;
        for (int j = 0; j < group->childCount(); ++j) {
            if (group->child(j)->text(0) == wanted) {
                tree->setCurrentItem(group->child(j));
                fKeyboardPage->EditShortcut->setFocus(Qt::OtherFocusReason);
                return 0;
            }
        }
    }
    R_ShowError(QStringLiteral("Could not locate shortcut for item '") + caption + QStringLiteral("'."));
    return -1;
}

void TFormOptions::on_ButtonMisc_clicked()
{
    if (fCurrentPage == kPageKeyboard) {
        KeyboardPage().ShowHotkeyList();
    } else if (fCurrentPage == kPageFonts) {
        AskResetOldFonts();
    } else if (fCurrentPage == kPageSyntax) {
        // The syntax styles are the colour tree's last rows.
        ShowGroup(kPageColors);
        if (const int count = TreeColors->topLevelItemCount()) {
            QTreeWidgetItem* last = TreeColors->topLevelItem(count - 1);
            while (last->childCount() > 0 && last->isExpanded())
                last = last->child(last->childCount() - 1);
            TreeColors->scrollToItem(last);
        }
    } else if (fCurrentPage == kPageScripts || fCurrentPage == kPageTemplates) {
        const int kind = fCurrentPage == kPageScripts ? kListScript : kListTemplate;
        const int index = GetSelectedItem(kind);
        if (index >= 0)
            ShowShortcut(fCurrentPage == kPageScripts ? QStringLiteral("Scripts") : QStringLiteral("Templates"),
                         GetListItem(kind, index, 0, 0));
    }
}
