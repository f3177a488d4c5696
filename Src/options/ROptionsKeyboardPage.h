#pragma once

#include "ROptionsPage.h"

#include <QObject>
#include <QString>

class QTreeWidgetItem;
class RHotkey;
class Ui_FormOptionsKeyboard;
struct ROptionsCopies;

// The Keyboard (shortcuts) page: a shortcut per command and per list entry, edited on the working records, with the
// live "in use by" warning, the checks and the conflict question on OK, and the write-back to the commands. The
// command tree itself is filled by the dialog's command-tree machinery, which the Toolbars and Menus pages share.
// Main thread only.
class ROptionsKeyboardPage : public QObject, public ROptionsPage
{
    Q_OBJECT

public:
    // Joins the sub-form's widgets.
    ROptionsKeyboardPage(Ui_FormOptionsKeyboard& form, ROptionsCopies& copies);

    void Load(const RConfig& config) override;
    void AddChecks(std::vector<ROptionsCheck>& checks) override;
    void Store(RConfig& config) override;
    // The built-in records; the tree is emptied and filled again when the page is shown.
    void Reset() override;

    // Shows a tree item's shortcut in the fields; null or a category empties and disables them.
    void SelectHotkeyAction(QTreeWidgetItem* item);
    // The conflict with another holder of one of the record's keys: "group > caption"; empty for none.
    QString CheckDuplicateShortcut(const RHotkey* hotkey) const;
    // The live warning for the current item.
    void CheckDuplicateShortcut();
    // The check on OK: -1 when the user cancelled at the conflict question.
    int CheckDuplicateShortcuts();
    // -1 when either command is not found; 1 when their contexts (status tips) are equal, else 0.
    static int CheckHotkeyGroupMatches(const RHotkey* a, const RHotkey* b, const QString& nameB);
    // The page's " List Shortcuts... " button: the list of the working records.
    void ShowHotkeyList();

    void on_EditShortcut_textEdited(const QString& text);
    void on_ButtonClearShortcut_clicked();
    void on_ButtonResetShortcut_clicked();
    void on_CheckShortcutMultiple_clicked(bool checked);

private:
    // Empties the tree before its records change, so that no item outlives its record.
    void ClearTree();
    void CurrentItemChanged(QTreeWidgetItem* current);

    Ui_FormOptionsKeyboard& fForm;
    ROptionsCopies& fCopies;
};
