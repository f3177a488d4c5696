#include "RDialogMnemonicGuard.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QKeySequence>
#include <algorithm>

namespace {

// Keys a dialog's mnemonics use: Alt, maybe with Shift, and a letter or a digit.
bool IsMnemonicKey(const QKeySequence& sequence)
{
    if (sequence.count() != 1)
        return false;
    const QKeyCombination combination = sequence[0];
    const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers() & ~Qt::ShiftModifier;
    const Qt::Key key = combination.key();
    return modifiers == Qt::AltModifier &&
           ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9));
}

bool TakesMnemonics(const QAction* action)
{
    if (action->shortcutContext() != Qt::ApplicationShortcut)
        return false;
    const QList<QKeySequence> shortcuts = action->shortcuts();
    return std::any_of(shortcuts.begin(), shortcuts.end(), IsMnemonicKey);
}

} // namespace

RDialogMnemonicGuard::RDialogMnemonicGuard(QWidget* mainWindow) : QObject(mainWindow), fMainWindow(mainWindow)
{
    qApp->installEventFilter(this);
}

RDialogMnemonicGuard::~RDialogMnemonicGuard()
{
    Restore();
}

bool RDialogMnemonicGuard::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::WindowActivate || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (!widget->isWindow())
        return false;
    Restore();
    const auto* dialog = qobject_cast<const QDialog*>(widget);
    if (dialog && !dialog->isModal() && fMainWindow && widget != fMainWindow->window())
        Yield();
    return false;
}

void RDialogMnemonicGuard::Yield()
{
    for (QAction* action : fMainWindow->findChildren<QAction*>()) {
        if (TakesMnemonics(action)) {
            action->setShortcutContext(Qt::WindowShortcut);
            fYielded.append(action);
        }
    }
}

void RDialogMnemonicGuard::Restore()
{
    for (const QPointer<QAction>& action : fYielded) {
        if (action)
            action->setShortcutContext(Qt::ApplicationShortcut);
    }
    fYielded.clear();
}
