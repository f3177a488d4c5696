#include "FormEdit.h"
#include "RDocumentFrameLink.h"
#include "RFile.h"
#include "RFileViewBase.h"
#include "RMainThreadCall.h"
#include "RMessages.h"
#include "RProgress.h"
#include "RUndoStack.h"

#include <QThread>
#include <vector>

namespace {

// Script steps by the kind of their newest record, in the order they are tried: change, insert, delete.
constexpr int kScriptTypes[] = {21, 20, 22};

// While an overwrite step is undone or redone, bookmarks stay put in every view of the file: the view that holds
// the file's bookmarks need not be the one that runs the command.
class KeepBookmarks
{
public:
    KeepBookmarks(RFile* file, bool keep) : fViews(keep ? file->GetViews() : std::vector<RFileViewBase*>()) { Set(1); }
    ~KeepBookmarks() { Set(0); }
    KeepBookmarks(const KeepBookmarks&) = delete;
    KeepBookmarks& operator=(const KeepBookmarks&) = delete;

private:
    void Set(int keep)
    {
        for (RFileViewBase* view : fViews)
            if (auto* document = dynamic_cast<TFormEdit*>(view))
                document->SetKeepBookmarks(keep);
    }

    std::vector<RFileViewBase*> fViews;
};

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
    int done = 0;
    {
        const KeepBookmarks keep(fFile, stack->IsUndoOverwrite());
        done = fFile->Undo();
    }
    if (done) {
        UpdateMenuEditUndo();
        TriggerAutoRecovery();
        R_ShowStatusMessage(QStringLiteral("Undo operation '") + name + QStringLiteral("'"));
    }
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
    int done = 0;
    {
        const KeepBookmarks keep(fFile, stack->IsRedoOverwrite());
        done = fFile->Redo();
    }
    if (done) {
        UpdateMenuEditUndo();
        TriggerAutoRecovery();
        R_ShowStatusMessage(QStringLiteral("Redo operation '") + name + QStringLiteral("'"));
    }
    progress->PopProgress();
}

void TFormEdit::UpdateMenuEditUndo()
{
    // The file calls this from whichever thread edits it; the menu belongs to the main thread.
    RDocumentFrameLink* link = R_GetDocumentFrameLink();
    if (!RMainThreadCall::InMainThread() && !(link && link->QueuesMenuEditUndo())) {
        RMainThreadCall::Post(this, [this] { UpdateMenuEditUndo(); });
        return;
    }
    if (link)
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
