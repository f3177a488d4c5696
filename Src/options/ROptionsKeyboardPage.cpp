#include "ROptionsKeyboardPage.h"

#include "FormHotkeyList.h"
#include "RConfig.h"
#include "RHotkey.h"
#include "RHotkeyLineEdit.h"
#include "ROptionsCopies.h"
#include "ROptionsHost.h"
#include "ROptionsPageIndex.h"
#include "RTreeWidgetState.h"
#include "RUtilPath.h"
#include "ui_FormOptionsKeyboard.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// Among the dialog's checks: the key texts, then the conflict question.
constexpr int kKeyTextCheckOrder = 33;
constexpr int kConflictCheckOrder = 34;

// A name Qt does not know ("Ctrl+Foo") gives an unknown key rather than an empty sequence: both fail.
bool Parses(const QString& keys)
{
    const QKeySequence sequence = QKeySequence::fromString(keys, QKeySequence::NativeText);
    if (sequence.isEmpty())
        return false;
    for (int i = 0; i < sequence.count(); ++i)
        if (sequence[i].key() == Qt::Key_unknown)
            return false;
    return true;
}

const RHotkey* FirstInvalid(const RList& hotkeys)
{
    for (int i = 0; i < hotkeys.GetCount(); ++i) {
        const auto* hotkey = static_cast<const RHotkey*>(hotkeys.Get(i));
        if (hotkey && !hotkey->deleted && !hotkey->keys.isEmpty() && !Parses(hotkey->keys))
            return hotkey;
    }
    return nullptr;
}

QWidget* CommandWindow()
{
    ROptionsHost* host = ROptionsHost::Installed();
    return host ? host->CommandWindow() : nullptr;
}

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
    const QWidget* window = CommandWindow();
    return window && !name.isEmpty() ? window->findChild<QAction*>(name) : nullptr;
}

QList<QAction*> CommandActions()
{
    QList<QAction*> result;
    if (const QWidget* window = CommandWindow()) {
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

} // namespace

ROptionsKeyboardPage::ROptionsKeyboardPage(Ui_FormOptionsKeyboard& form, ROptionsCopies& copies)
    : fForm(form), fCopies(copies)
{
    fForm.TreeHotkeyActions->setIndentation(20);
    fForm.TreeHotkeyActions->header()->resizeSection(0, 225);
    fForm.GroupShortcut->setEnabled(false);
    fForm.LabelShortcutWarning->hide();
    fForm.LabelShortWarningDetails->hide();

    connect(fForm.TreeHotkeyActions, &QTreeWidget::currentItemChanged, this, &ROptionsKeyboardPage::CurrentItemChanged);
    connect(fForm.EditShortcut, &QLineEdit::textEdited, this, &ROptionsKeyboardPage::on_EditShortcut_textEdited);
    connect(fForm.ButtonClearShortcut, &QPushButton::clicked, this,
            &ROptionsKeyboardPage::on_ButtonClearShortcut_clicked);
    connect(fForm.ButtonResetShortcut, &QPushButton::clicked, this,
            &ROptionsKeyboardPage::on_ButtonResetShortcut_clicked);
    connect(fForm.CheckShortcutMultiple, &QCheckBox::clicked, this,
            &ROptionsKeyboardPage::on_CheckShortcutMultiple_clicked);
}

void ROptionsKeyboardPage::CurrentItemChanged(QTreeWidgetItem* current)
{
    if (!gUpdating)
        SelectHotkeyAction(current);
}

void ROptionsKeyboardPage::ClearTree()
{
    SelectHotkeyAction(nullptr);
    fCopies.fHotkeyTreeState.Save(fForm.TreeHotkeyActions);
    fForm.TreeHotkeyActions->clear();
}

void ROptionsKeyboardPage::Load(const RConfig& config)
{
    ClearTree();
    RConfig::CopyHotkeys(fCopies.fHotkeys, config.fHotkeys);
}

void ROptionsKeyboardPage::AddChecks(std::vector<ROptionsCheck>& checks)
{
    const RList& hotkeys = fCopies.fHotkeys;
    ROptionsCheck keys;
    keys.order = kKeyTextCheckOrder;
    keys.page = ROptionsPageIndex::kPageKeyboard;
    keys.passes = [&hotkeys] { return FirstInvalid(hotkeys) == nullptr; };
    keys.fail = [&hotkeys] {
        const RHotkey* hotkey = FirstInvalid(hotkeys);
        return QStringLiteral("Invalidate shortcut '") + (hotkey ? hotkey->keys : QString()) + QStringLiteral("'.");
    };
    checks.push_back(keys);

    // The question is its own message: a cancelled answer fails without a further one.
    ROptionsCheck conflicts;
    conflicts.order = kConflictCheckOrder;
    conflicts.page = -1;
    conflicts.passes = [this] { return CheckDuplicateShortcuts() >= 0; };
    checks.push_back(conflicts);
}

void ROptionsKeyboardPage::Store(RConfig& config)
{
    RConfig::CopyHotkeys(config.fHotkeys, fCopies.fHotkeys);
    if (ROptionsHost* host = ROptionsHost::Installed())
        host->ApplyHotkeys();
    config.RemoveDeletedHotkeys();
}

void ROptionsKeyboardPage::Reset()
{
    ClearTree();
    RConfig::CreateDefaultHotkeys(fCopies.fHotkeys);
}

void ROptionsKeyboardPage::SelectHotkeyAction(QTreeWidgetItem* item)
{
    ROptionsUpdatingScope updating;
    if (!item || !item->parent()) {
        fForm.GroupShortcut->setEnabled(false);
        fForm.EditOriginal->clear();
        fForm.EditShortcut->clear();
        fForm.CheckShortcutMultiple->setChecked(false);
        fForm.EditShortcut->SetAllowMore(0);
        return;
    }
    if (!item->isSelected())
        item->setSelected(true);
    fForm.GroupShortcut->setEnabled(true);
    const RHotkey* hotkey = RecordOf(item);
    if (!hotkey || hotkey->deleted) {
        const QString text = item->data(0, Qt::UserRole + 2).toString();
        fForm.EditOriginal->setText(NoneIfEmpty(text));
        fForm.EditShortcut->setText(text);
        fForm.ButtonResetShortcut->setEnabled(false);
    } else {
        fForm.EditOriginal->setText(NoneIfEmpty(hotkey->defaultKeys));
        fForm.EditShortcut->setText(hotkey->keys);
        fForm.ButtonResetShortcut->setEnabled(true);
    }
    if (RHotkey::SeparateKeyList(fForm.EditShortcut->text()).size() > 1)
        fForm.CheckShortcutMultiple->setChecked(true);
    fForm.EditShortcut->SetAllowMore(fForm.CheckShortcutMultiple->isChecked() ? 1 : 0);
    CheckDuplicateShortcut();
}

void ROptionsKeyboardPage::on_EditShortcut_textEdited(const QString& text)
{
    QTreeWidgetItem* item = fForm.TreeHotkeyActions->currentItem();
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
        const QString original = fForm.EditOriginal->text();
        hotkey->defaultKeys = original == u"(none)" ? QString() : original;
        hotkey->keys = text;
        fCopies.fHotkeys.Add(hotkey);
        item->setData(0, Qt::UserRole, QVariant::fromValue(qint64(reinterpret_cast<quintptr>(hotkey))));
    }
    CheckDuplicateShortcut();
    fForm.ButtonResetShortcut->setEnabled(true);
    item->setData(0, Qt::UserRole + 2, text);
    item->setText(1, ShortcutWithContext(text, hotkey->name));
    R_MarkTreeItemCustomized(item, 1);
}

void ROptionsKeyboardPage::on_ButtonClearShortcut_clicked()
{
    QTreeWidgetItem* item = fForm.TreeHotkeyActions->currentItem();
    if (!item)
        return;
    const RHotkey* hotkey = RecordOf(item);
    if (hotkey && hotkey->defaultKeys.isEmpty()) {
        on_ButtonResetShortcut_clicked();
    } else {
        fForm.EditShortcut->clear();
        on_EditShortcut_textEdited(QString());
    }
    fForm.EditShortcut->setFocus(Qt::OtherFocusReason);
}

void ROptionsKeyboardPage::on_ButtonResetShortcut_clicked()
{
    QTreeWidgetItem* item = fForm.TreeHotkeyActions->currentItem();
    if (!item)
        return;
    ROptionsUpdatingScope updating;
    RHotkey* hotkey = RecordOf(item);
    if (!hotkey)
        return;
    hotkey->deleted = 1;
    fForm.EditShortcut->setText(hotkey->defaultKeys);
    item->setData(0, Qt::UserRole + 2, hotkey->defaultKeys);
    item->setText(1, ShortcutWithContext(hotkey->defaultKeys, hotkey->name));
    fForm.ButtonResetShortcut->setEnabled(false);
    R_MarkTreeItemCustomized(item, 0);
    CheckDuplicateShortcut();
}

void ROptionsKeyboardPage::on_CheckShortcutMultiple_clicked(bool checked)
{
    fForm.EditShortcut->SetAllowMore(checked ? 1 : 0);
}

int ROptionsKeyboardPage::CheckHotkeyGroupMatches(const RHotkey* a, const RHotkey* b, const QString& nameB)
{
    const QAction* first = a ? FindAction(a->name) : nullptr;
    const QAction* second = FindAction(b ? b->name : nameB);
    if (!first || !second)
        return -1;
    return first->statusTip() == second->statusTip() ? 1 : 0;
}

QString ROptionsKeyboardPage::CheckDuplicateShortcut(const RHotkey* hotkey) const
{
    if (!hotkey || hotkey->keys.isEmpty() || hotkey->deleted)
        return QString();
    const QList<QAction*> actions = CommandActions();
    for (const QString& key : RHotkey::SeparateKeyList(hotkey->keys)) {
        for (QAction* action : actions) {
            const QString name = action->objectName();
            if (name == hotkey->name)
                continue;
            const RHotkey* other = RConfig::FindHotkey(fCopies.fHotkeys, name, -1);
            if (RHotkey::ExtractActionShortcuts(action, other).contains(key) &&
                CheckHotkeyGroupMatches(hotkey, other, name) != 0)
                return RHotkey::ExtractActionGroup(action) + QStringLiteral(" > ") + R_RemoveAmpersand(action->text());
        }
        for (int i = 0; i < fCopies.fHotkeys.GetCount(); ++i) {
            const auto* other = static_cast<const RHotkey*>(fCopies.fHotkeys.Get(i));
            if (!other || other == hotkey || other->deleted || other->type == -1)
                continue;
            if (RHotkey::SeparateKeyList(other->keys).contains(key) &&
                CheckHotkeyGroupMatches(hotkey, other, QString()) != 0)
                return RHotkey::ExtractHotkeyGroup(other) + QStringLiteral(" > ") + R_RemoveAmpersand(other->name);
        }
    }
    return QString();
}

void ROptionsKeyboardPage::CheckDuplicateShortcut()
{
    const QTreeWidgetItem* item = fForm.TreeHotkeyActions->currentItem();
    const QString conflict = CheckDuplicateShortcut(RecordOf(item));
    fForm.LabelShortcutWarning->setVisible(!conflict.isEmpty());
    fForm.LabelShortWarningDetails->setVisible(!conflict.isEmpty());
    if (!conflict.isEmpty())
        fForm.LabelShortWarningDetails->setText(QStringLiteral("in use by '") + conflict + u'\'');
}

int ROptionsKeyboardPage::CheckDuplicateShortcuts()
{
    if (!gConfig || !gConfig->fAskDuplicateShortcuts || fCopies.fHotkeys.GetCount() == 0)
        return 0;
    for (int i = 0; i < fCopies.fHotkeys.GetCount(); ++i) {
        const auto* hotkey = static_cast<const RHotkey*>(fCopies.fHotkeys.Get(i));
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
        ROptionsHost* host = ROptionsHost::Installed();
        const int answer =
            host ? host->AskWithCheckBox(QMessageBox::Question, text, QStringLiteral("Do not show this message again"),
                                         &check, QStringLiteral("C&ontinue"), QMessageBox::AcceptRole,
                                         QStringLiteral("&Cancel"), QMessageBox::RejectRole)
                 : int(QMessageBox::AcceptRole);
        if (answer == QMessageBox::RejectRole)
            return -1;
        gConfig->fAskDuplicateShortcuts = check ? 0 : 1;
        return 0;
    }
    return 0;
}

void ROptionsKeyboardPage::ShowHotkeyList()
{
    TFormHotkeyList* list = TFormHotkeyList::Instance(CommandWindow());
    list->Setup(fCopies.fHotkeys, 0);
    list->exec();
}
