#include "FormEdit.h"
#include "RDocumentFrameLink.h"
#include "RFile.h"
#include "RMainThreadCall.h"
#include "RMessages.h"
#include "RProgress.h"
#include "RUndoStack.h"

#include <QThread>

namespace {

// Script steps by the kind of their newest record, in the order they are tried: change, insert, delete.
constexpr int kScriptTypes[] = {21, 20, 22};

} // namespace

void TFormEdit::EditorUndo()
{
    if (!fFile || fFile->CheckReadOnly(0))
        return;
    RUndoStack* stack = fFile->GetUndoStack();
    if (!stack || !stack->GetUndoList())
        return;
    const QString name = RUndoStack::GetOpName(stack->GetLastUndoType());
    RProgress* progress = RProgress::StartProgress(-1, true, stack->IsUndoBigOperation());
    R_ShowStatusMessage(QStringLiteral("Undoing operation '") + name + QStringLiteral("..."));
    if (stack->IsUndoOverwrite())
        fKeepBookmarks = 1;
    if (fFile->Undo()) {
        UpdateMenuEditUndo();
        TriggerAutoRecovery();
        R_ShowStatusMessage(QStringLiteral("Undo operation '") + name + QStringLiteral("'"));
    }
    fKeepBookmarks = 0;
    progress->PopProgress();
}

void TFormEdit::EditorRedo()
{
    if (!fFile || fFile->CheckReadOnly(0))
        return;
    RUndoStack* stack = fFile->GetUndoStack();
    if (!stack || !stack->GetRedoList())
        return;
    const QString name = RUndoStack::GetOpName(stack->GetLastRedoType());
    RProgress* progress = RProgress::StartProgress(-1, true, stack->IsRedoBigOperation());
    R_ShowStatusMessage(QStringLiteral("Redoing operation '") + name + QStringLiteral("..."));
    if (stack->IsRedoOverwrite())
        fKeepBookmarks = 1;
    if (fFile->Redo()) {
        UpdateMenuEditUndo();
        TriggerAutoRecovery();
        R_ShowStatusMessage(QStringLiteral("Redo operation '") + name + QStringLiteral("'"));
    }
    fKeepBookmarks = 0;
    progress->PopProgress();
}

void TFormEdit::UpdateMenuEditUndo()
{
    // The file calls this from whichever thread edits it; the menu belongs to the main thread.
    if (!RMainThreadCall::InMainThread()) {
        RMainThreadCall::Post(this, [this] { UpdateMenuEditUndo(); });
        return;
    }
    if (RDocumentFrameLink* link = R_GetDocumentFrameLink())
        link->UpdateMenuEditUndo();
}

void TFormEdit::TagUndoStack()
{
    if (fFile && fFile->GetUndoStack())
        fFile->GetUndoStack()->TagUndoStack();
}

void TFormEdit::SaveUndoStatus()
{
    fSavedUndoPosition = R_GetUndoPosition(fFile);
}

void TFormEdit::CheckUndoStatus(int type)
{
    if (!fFile)
        return;
    RUndoStack* stack = fFile->GetUndoStack();
    if (stack && R_GetUndoPosition(fFile) != fSavedUndoPosition) {
        if (type == -1) {
            for (int candidate : kScriptTypes)
                if (stack->CheckTypeValid(candidate)) {
                    type = candidate;
                    break;
                }
        }
        // Names the step, closes the run's chain of records with the file's status, refreshes the undo commands
        // through the file's first view and marks the file modified.
        fFile->MarkUndoEndRecord(type);
        R_ShowStatusMessage(QStringLiteral("File was modified by script."));
    }
    SaveUndoStatus();
}
