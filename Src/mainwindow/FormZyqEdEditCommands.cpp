// The Edit menu's state and the window's side of its commands (REditCommands does their work): the undo and redo
// texts, the clipboard slot and its check marks, the insert modes.

#include "FormEdit.h"
#include "FormZyqEd.h"
#include "RClipboard.h"
#include "RFile.h"
#include "RMainGlobals.h"
#include "RStatusBar.h"
#include "RUndoStack.h"

#include <QThread>
#include <mutex>

std::function<QDateTime()> TFormZyqEd::fInsertClock;

void TFormZyqEd::UpdateMenuEditUndo()
{
    // A script's edits arrive here on the interpreter thread: the widgets are left to the queued slot.
    if (QThread::currentThread() != thread()) {
        emit onEditorUpdate();
        return;
    }
    RFile* file = gFile;
    if (!file || !file->GetUndoStack()) {
        SetActionEnabled(ActionEditUndo, false);
        SetActionEnabled(ActionEditRedo, false);
        return;
    }
    // The lists belong to whichever thread edits under the byte lock; a run holding it now refreshes later.
    std::unique_lock<std::recursive_mutex> lock(file->GetByteLock(), std::try_to_lock);
    if (!lock.owns_lock()) {
        QMetaObject::invokeMethod(this, &TFormZyqEd::On_EditorUpdate, Qt::QueuedConnection);
        return;
    }
    const RUndoStack* stack = file->GetUndoStack();
    const int undoType = stack->GetUndoList() ? stack->GetLastUndoType() : 0;
    const int redoType = stack->GetRedoList() ? stack->GetLastRedoType() : 0;
    const bool canUndo = stack->GetUndoList() != nullptr;
    const bool canRedo = stack->GetRedoList() != nullptr;
    lock.unlock();

    SetActionEnabled(ActionEditUndo, canUndo);
    SetActionEnabled(ActionEditRedo, canRedo);
    auto show = [](QAction* action, int type, int& shown, const QString& textStart, const QString& tipStart) {
        if (type == shown)
            return;
        shown = type;
        const QString name = RUndoStack::GetOpName(type);
        action->setText(textStart + name);
        action->setToolTip(tipStart + name + QStringLiteral(" (") +
                           action->shortcut().toString(QKeySequence::PortableText) + QLatin1Char(')'));
    };
    show(ActionEditUndo, undoType, fLastUndoType, QStringLiteral("&Undo "), QStringLiteral("Undo "));
    show(ActionEditRedo, redoType, fLastRedoType, QStringLiteral("&Redo "), QStringLiteral("Redo "));
}

void TFormZyqEd::SetClipboardIndex(int index)
{
    if (index < 0 || index > 9)
        return;
    if (fClipboard)
        fClipboard->SetCurrentSlot(index);
    fClipboardIndex = index;
    fStatus->UpdateStatusBarClipboard();
    // Paste follows the slot too.
    UpdateMenuEdit();
    RestoreFocus(1);
}

void TFormZyqEd::UpdateMenuEditClipboards()
{
    QAction* const actions[] = {ActionEditClipboardWindows, ActionEditClipboard1, ActionEditClipboard2,
                                ActionEditClipboard3,       ActionEditClipboard4, ActionEditClipboard5,
                                ActionEditClipboard6,       ActionEditClipboard7, ActionEditClipboard8,
                                ActionEditClipboard9};
    for (int i = 0; i < 10; ++i)
        actions[i]->setChecked(i == fClipboardIndex);
}

void TFormZyqEd::SetInsertMode(int mode, int hex)
{
    int& stored = hex ? fHexInsertMode : fTextInsertMode;
    if (stored == mode)
        return;
    stored = mode;
    UpdateStatusBarInsert();
    for (TFormEdit* document : gEditList)
        if (document != gEdit)
            document->ApplyCursorSize();
    if (gEdit)
        gEdit->ApplyCursorSize();
}
