// The Keyboard page: a shortcut per command and per list entry, edited on the working records, with the live
// "in use by" warning and the conflict question on OK.

#include "FormHotkeyList.h"
#include "FormOptions.h"
#include "RConfig.h"
#include "RHotkey.h"
#include "RHotkeyLineEdit.h"
#include "RMessages.h"
#include "ROptionsHost.h"
#include "RUtilPath.h"
#include "ui_FormOptionsKeyboard.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace {

RHotkey* RecordOf(const QTreeWidgetItem* item)
{
    return item ? reinterpret_cast<RHotkey*>(quintptr(item->data(0, Qt::UserRole).toLongLong())) : nullptr;
}

QString NoneIfEmpty(const QString& text)
{
    return text.isEmpty() ? QStringLiteral("(none)") : text;
}

// Among every descendant, as menus and editors keep some of their actions below the window.
QAction* FindAction(const QString& name)
{
    const QWidget* window = TFormOptions::CommandWindow();
    return window && !name.isEmpty() ? window->findChild<QAction*>(name) : nullptr;
}

QList<QAction*> CommandActions()
{
    QList<QAction*> result;
    if (const QWidget* window = TFormOptions::CommandWindow()) {
        for (QObject* child : window->children()) {
            auto* action = qobject_cast<QAction*>(child);
            if (action && action->statusTip() != u"1")
                result.append(action);
        }
    }
    return result;
}

QString ShortcutWithContext(const QString& text, const QString& name)
{
    const QAction* action = FindAction(name);
    const QString tip = action ? action->statusTip() : QString();
    return tip.startsWith(u'(') ? text + u' ' + tip : text;
}

class RUpdating
{
public:
    RUpdating() : fOld(gUpdating) { gUpdating = 1; }
    ~RUpdating() { gUpdating = fOld; }
    RUpdating(const RUpdating&) = delete;
    RUpdating& operator=(const RUpdating&) = delete;

private:
    int fOld;
};

} // namespace

void TFormOptions::SetupKeyboardPage()
{
    fKeyboardPage = std::make_unique<Ui_FormOptionsKeyboard>();
    auto* content = new QWidget(PageKeyboard);
    fKeyboardPage->setupUi(content);
    auto* layout = new QVBoxLayout(PageKeyboard);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    Ui_FormOptionsKeyboard& ui = *fKeyboardPage;
    TreeHotkeyActions = ui.TreeHotkeyActions;
    GroupShortcut = ui.GroupShortcut;
    EditShortcut = ui.EditShortcut;
    ButtonClearShortcut = ui.ButtonClearShortcut;
    EditOriginal = ui.EditOriginal;
    ButtonResetShortcut = ui.ButtonResetShortcut;
    LabelShortcutWarning = ui.LabelShortcutWarning;
    LabelShortWarningDetails = ui.LabelShortWarningDetails;
    CheckShortcutMultiple = ui.CheckShortcutMultiple;

    TreeHotkeyActions->setIndentation(20);
    TreeHotkeyActions->header()->resizeSection(0, 225);
    GroupShortcut->setEnabled(false);
    LabelShortcutWarning->hide();
    LabelShortWarningDetails->hide();

    connect(TreeHotkeyActions, &QTreeWidget::currentItemChanged, this,
            &TFormOptions::on_TreeHotkeyActions_currentItemChanged);
    connect(EditShortcut, &QLineEdit::textEdited, this, &TFormOptions::on_EditShortcut_textEdited);
    connect(ButtonClearShortcut, &QPushButton::clicked, this, &TFormOptions::on_ButtonClearShortcut_clicked);
    connect(ButtonResetShortcut, &QPushButton::clicked, this, &TFormOptions::on_ButtonResetShortcut_clicked);
    connect(CheckShortcutMultiple, &QCheckBox::clicked, this, &TFormOptions::on_CheckShortcutMultiple_clicked);
}

void TFormOptions::SelectHotkeyAction(QTreeWidgetItem* item)
{
    RUpdating updating;
    if (!item || !item->parent()) {
        GroupShortcut->setEnabled(false);
        EditOriginal->clear();
        EditShortcut->clear();
        CheckShortcutMultiple->setChecked(false);
        EditShortcut->SetAllowMore(0);
        return;
    }
    if (!item->isSelected())
        item->setSelected(true);
    GroupShortcut->setEnabled(true);
    const RHotkey* hotkey = RecordOf(item);
    if (!hotkey || hotkey->deleted) {
        const QString text = item->data(0, Qt::UserRole + 2).toString();
        EditOriginal->setText(NoneIfEmpty(text));
        EditShortcut->setText(text);
        ButtonResetShortcut->setEnabled(false);
    } else {
        EditOriginal->setText(NoneIfEmpty(hotkey->defaultKeys));
        EditShortcut->setText(hotkey->keys);
        ButtonResetShortcut->setEnabled(true);
    }
    if (RHotkey::SeparateKeyList(EditShortcut->text()).size() > 1)
        CheckShortcutMultiple->setChecked(true);
    EditShortcut->SetAllowMore(CheckShortcutMultiple->isChecked() ? 1 : 0);
    CheckDuplicateShortcut();
}

void TFormOptions::on_TreeHotkeyActions_currentItemChanged(QTreeWidgetItem* current, QTreeWidgetItem*)
{
    if (!gUpdating)
        SelectHotkeyAction(current);
}

void TFormOptions::on_EditShortcut_textEdited(const QString& text)
{
    QTreeWidgetItem* item = TreeHotkeyActions->currentItem();
    if (!item || !item->parent() || gUpdating)
        return;
    RHotkey* hotkey = RecordOf(item);
    const int kind = item->data(0, Qt::UserRole + 1).toInt();
    QString name = item->data(0, Qt::WhatsThisRole).toString();
    if (kind != -1)
        name = RConfig::IdentifySpecialAction(name);
    if (name.isEmpty())
        return;
    if (hotkey) {
        hotkey->keys = text;
        hotkey->deleted = 0;
    } else {
        hotkey = new RHotkey;
        hotkey->name = name;
        hotkey->type = kind;
        const QString original = EditOriginal->text();
        hotkey->defaultKeys = original == u"(none)" ? QString() : original;
        hotkey->keys = text;
        fHotkeys.Add(hotkey);
        item->setData(0, Qt::UserRole, QVariant::fromValue(qint64(reinterpret_cast<quintptr>(hotkey))));
    }
    CheckDuplicateShortcut();
    ButtonResetShortcut->setEnabled(true);
    item->setData(0, Qt::UserRole + 2, text);
    item->setText(1, ShortcutWithContext(text, hotkey->name));
    MarkTreeItemCustomized(item, 1);
}

void TFormOptions::on_ButtonClearShortcut_clicked()
{
    QTreeWidgetItem* item = TreeHotkeyActions->currentItem();
    if (!item)
        return;
    const RHotkey* hotkey = RecordOf(item);
    if (hotkey && hotkey->defaultKeys.isEmpty()) {
        on_ButtonResetShortcut_clicked();
    } else {
        EditShortcut->clear();
        on_EditShortcut_textEdited(QString());
    }
    EditShortcut->setFocus(Qt::OtherFocusReason);
}

void TFormOptions::on_ButtonResetShortcut_clicked()
{
    QTreeWidgetItem* item = TreeHotkeyActions->currentItem();
    if (!item)
        return;
    RUpdating updating;
    RHotkey* hotkey = RecordOf(item);
    if (!hotkey)
        return;
    hotkey->deleted = 1;
    EditShortcut->setText(hotkey->defaultKeys);
    item->setData(0, Qt::UserRole + 2, hotkey->defaultKeys);
    item->setText(1, ShortcutWithContext(hotkey->defaultKeys, hotkey->name));
    ButtonResetShortcut->setEnabled(false);
    MarkTreeItemCustomized(item, 0);
    CheckDuplicateShortcut();
}

void TFormOptions::on_CheckShortcutMultiple_clicked(bool checked)
{
    EditShortcut->SetAllowMore(checked ? 1 : 0);
}

int TFormOptions::CheckHotkeyGroupMatches(const RHotkey* a, const RHotkey* b, const QString& nameB)
{
    const QAction* first = a ? FindAction(a->name) : nullptr;
    const QAction* second = FindAction(b ? b->name : nameB);
    if (!first || !second)
        return -1;
    return first->statusTip() == second->statusTip() ? 1 : 0;
}

QString TFormOptions::CheckDuplicateShortcut(const RHotkey* hotkey)
{
    if (!hotkey || hotkey->keys.isEmpty() || hotkey->deleted)
        return QString();
    const QList<QAction*> actions = CommandActions();
    for (const QString& key : RHotkey::SeparateKeyList(hotkey->keys)) {
        for (QAction* action : actions) {
            const QString name = action->objectName();
            if (name == hotkey->name)
                continue;
            const RHotkey* other = FindHotkey(-1, name);
            if (RHotkey::ExtractActionShortcuts(action, other).contains(key) &&
                CheckHotkeyGroupMatches(hotkey, other, name) != 0)
                return RHotkey::ExtractActionGroup(action) + QStringLiteral(" > ") + R_RemoveAmpersand(action->text());
        }
        for (int i = 0; i < fHotkeys.GetCount(); ++i) {
            const auto* other = static_cast<const RHotkey*>(fHotkeys.Get(i));
            if (!other || other == hotkey || other->deleted || other->type == -1)
                continue;
            if (RHotkey::SeparateKeyList(other->keys).contains(key) &&
                CheckHotkeyGroupMatches(hotkey, other, QString()) != 0)
                return RHotkey::ExtractHotkeyGroup(other) + QStringLiteral(" > ") + R_RemoveAmpersand(other->name);
        }
    }
    return QString();
}

void TFormOptions::CheckDuplicateShortcut()
{
    const QTreeWidgetItem* item = TreeHotkeyActions->currentItem();
    const QString conflict = CheckDuplicateShortcut(RecordOf(item));
    LabelShortcutWarning->setVisible(!conflict.isEmpty());
    LabelShortWarningDetails->setVisible(!conflict.isEmpty());
    if (!conflict.isEmpty())
        LabelShortWarningDetails->setText(QStringLiteral("in use by '") + conflict + u'\'');
}

int TFormOptions::CheckDuplicateShortcuts()
{
    if (!gConfig || !gConfig->fAskDuplicateShortcuts || fHotkeys.GetCount() == 0)
        return 0;
    for (int i = 0; i < fHotkeys.GetCount(); ++i) {
        const auto* hotkey = static_cast<const RHotkey*>(fHotkeys.Get(i));
        if (!hotkey || hotkey->keys.isEmpty() || hotkey->deleted)
            continue;
        const QString conflict = CheckDuplicateShortcut(hotkey);
        const QAction* action = conflict.isEmpty() ? nullptr : FindAction(hotkey->name);
        if (!action)
            continue;
        int check = 0;
        const QString text = QStringLiteral("Warning: Shortcut for action '") + RHotkey::ExtractActionGroup(action) +
                             QStringLiteral(" > ") + R_RemoveAmpersand(action->text()) +
                             QStringLiteral("' conflicts with action '") + conflict +
                             QStringLiteral("'. Unexpected results may occur. Are you sure you want to continue?");
        const int answer = GetHost()
                               ? GetHost()->AskWithCheckBox(QMessageBox::Question, text,
                                                            QStringLiteral("Do not show this message again"), &check,
                                                            QStringLiteral("C&ontinue"), QMessageBox::AcceptRole,
                                                            QStringLiteral("&Cancel"), QMessageBox::RejectRole)
                               : int(QMessageBox::AcceptRole);
        if (answer == QMessageBox::RejectRole)
            return -1;
        gConfig->fAskDuplicateShortcuts = check ? 0 : 1;
        return 0;
    }
    return 0;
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
    for (int i = 0; i < TreeHotkeyActions->topLevelItemCount(); ++i) {
        QTreeWidgetItem* group = TreeHotkeyActions->topLevelItem(i);
        if (group->text(0) != category)
            continue;
        for (int j = 0; j < group->childCount(); ++j) {
            if (group->child(j)->text(0) == wanted) {
                TreeHotkeyActions->setCurrentItem(group->child(j));
                EditShortcut->setFocus(Qt::OtherFocusReason);
                return 0;
            }
        }
    }
    R_ShowError(QStringLiteral("Could not locate shortcut for item '") + caption + QStringLiteral("'."));
    return -1;
}

void TFormOptions::ShowHotkeyList()
{
    TFormHotkeyList* list = TFormHotkeyList::Instance(CommandWindow());
    list->Setup(fHotkeys, 0);
    list->exec();
}

void TFormOptions::on_ButtonMisc_clicked()
{
    if (fCurrentPage == kPageKeyboard) {
        ShowHotkeyList();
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
