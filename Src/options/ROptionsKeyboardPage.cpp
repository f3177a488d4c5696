#include "ROptionsKeyboardPage.h"

#include "FormOptions.h"
#include "RConfig.h"
#include "RHotkey.h"
#include "ROptionsHost.h"

#include <QKeySequence>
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

} // namespace

void ROptionsKeyboardPage::ClearTree()
{
    TFormOptions& d = fDialog;
    d.SelectHotkeyAction(nullptr);
    TFormOptions::SaveTreeState(d.TreeHotkeyActions, d.fHotkeyTreeState);
    d.TreeHotkeyActions->clear();
}

void ROptionsKeyboardPage::Load(const RConfig& config)
{
    ClearTree();
    RConfig::CopyHotkeys(fDialog.fHotkeys, config.fHotkeys);
}

void ROptionsKeyboardPage::AddChecks(std::vector<ROptionsCheck>& checks)
{
    TFormOptions& d = fDialog;
    ROptionsCheck keys;
    keys.order = kKeyTextCheckOrder;
    keys.page = TFormOptions::kPageKeyboard;
    keys.passes = [&d] { return FirstInvalid(d.fHotkeys) == nullptr; };
    keys.fail = [&d] {
        const RHotkey* hotkey = FirstInvalid(d.fHotkeys);
        return QStringLiteral("Invalidate shortcut '") + (hotkey ? hotkey->keys : QString()) + QStringLiteral("'.");
    };
    checks.push_back(keys);

    // The question is its own message: a cancelled answer fails without a further one.
    ROptionsCheck conflicts;
    conflicts.order = kConflictCheckOrder;
    conflicts.page = -1;
    conflicts.passes = [&d] { return d.CheckDuplicateShortcuts() >= 0; };
    checks.push_back(conflicts);
}

void ROptionsKeyboardPage::Store(RConfig& config)
{
    RConfig::CopyHotkeys(config.fHotkeys, fDialog.fHotkeys);
    if (ROptionsHost* host = TFormOptions::GetHost())
        host->ApplyHotkeys();
    config.RemoveDeletedHotkeys();
}

void ROptionsKeyboardPage::Reset()
{
    TFormOptions& d = fDialog;
    ClearTree();
    RConfig::CreateDefaultHotkeys(d.fHotkeys);
    if (d.fCurrentPage == TFormOptions::kPageKeyboard)
        d.ShowGroup(TFormOptions::kPageKeyboard);
}
