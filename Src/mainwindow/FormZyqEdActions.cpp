#include "FormZyqEd.h"

#include <QAction>
#include <QByteArray>
#include <QMetaObject>

namespace {

// connectSlotsByName joins triggered(bool) to a slot that takes the flag or nothing.
bool HasTriggeredSlot(const QMetaObject& handlers, const QString& name)
{
    const QByteArray slot = "on_" + name.toLatin1() + "_triggered";
    return handlers.indexOfSlot(slot + "()") >= 0 || handlers.indexOfSlot(slot + "(bool)") >= 0;
}

} // namespace

QList<QAction*> TFormZyqEd::FindActionsWithoutHandler(const QObject* window, const QMetaObject& handlers)
{
    QList<QAction*> missing;
    for (QAction* action : window->findChildren<QAction*>(Qt::FindDirectChildrenOnly)) {
        const QString name = action->objectName();
        if (name.isEmpty() || action->property("noSlot").toBool())
            continue;
        if (!HasTriggeredSlot(handlers, name))
            missing.append(action);
    }
    return missing;
}

void TFormZyqEd::DisableActionsWithoutHandler()
{
    // A disabled entry shows the command is coming; an enabled one that does nothing would look broken.
    fActionsWithoutHandler.clear();
    for (QAction* action : FindActionsWithoutHandler(this, TFormZyqEd::staticMetaObject)) {
        action->setEnabled(false);
        fActionsWithoutHandler.insert(action);
    }
}

void TFormZyqEd::SetActionEnabled(QAction* action, bool enabled)
{
    if (!action)
        return;
    action->setEnabled(enabled && !fActionsWithoutHandler.contains(action));
}
