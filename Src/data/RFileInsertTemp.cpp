#include "RBlock.h"
#include "RCache.h"
#include "RFile.h"
#include "RFileListener.h"
#include "RMessages.h"
#include "RRangeList.h"
#include "RUndoStack.h"

#include <algorithm>
#include <memory>

Rint64 RFile::SwapOutBytes(Rint64 position, Rint64 count)
{
    std::lock_guard<std::recursive_mutex> lock(fByteLock);
    const Rint64 end = std::min(position + count, GetSize());
    if (position < 0 || position >= end)
        return std::max<Rint64>(position, 0);
    RBlock* block = FindBlock(position);
    Rint64 begin = block->GetPosition();
    // A block that starts before the range may still be written to: it is left for the next call.
    if (begin < position) {
        begin += block->size;
        block = block->next;
    }
    while (begin + block->size <= end && begin < end) {
        if (block->IsMemoryBlock() && block->IsLoaded()) {
            const int result = block->Release();
            if (result < 0)
                return result;
        }
        begin += block->size;
        block = block->next;
        if (block == fFirstBlock)
            break;
    }
    return begin;
}

Rint64 RFile::TakeOverFile(Rint64 position, RFile* other, int undoMode, int skipCheck)
{
    Rint64 count = 0;
    {
        std::lock_guard<std::recursive_mutex> lock(fByteLock);
        if (RefuseEdit())
            return -1;
        if (!skipCheck && !CheckCanInsertBytes(0))
            return -1;
        if (!other || other == this)
            return -1;
        std::lock_guard<std::recursive_mutex> otherLock(other->fByteLock);
        // Emptying other is an edit of it that its history could not undo.
        if (other->fUndoStack || other->AreEditsLockedForOperation(nullptr))
            return -1;
        count = other->GetSize();
        if (count <= 0)
            return -1;
        position = std::clamp<Rint64>(position, 0, GetSize());
        if (undoMode != -1 && fUndoStack)
            fUndoStack->AddUndoInsert(position, count, UndoStatus(undoMode), nullptr, other, -1);

        // Detach other's list; empty pieces are dropped on the way.
        RBlock* head = nullptr;
        RBlock* tail = nullptr;
        RBlock* block = other->fFirstBlock;
        block->previous->next = nullptr;
        other->fBlockIndex.Reset();
        other->fFirstBlock = other->fFindHint = nullptr;
        {
            // The cache finds a block's owner through its file when it releases it.
            std::lock_guard<std::recursive_mutex> cacheLock(gCache->GetLock());
            while (block) {
                RBlock* following = block->next;
                RBlockIndex::Forget(block);
                if (block->size == 0) {
                    block->next = block->previous = nullptr;
                    delete block;
                } else {
                    block->file = this;
                    if (!head) {
                        head = tail = block;
                        block->next = block->previous = block;
                    } else {
                        tail->Insert(block);
                        tail = block;
                    }
                }
                block = following;
            }
        }
        other->ClearFile();
        if (other->fModifiedRanges)
            other->fModifiedRanges->DeleteBytes(0, count);
        LinkChain(position, count, head, tail, undoMode);
    }
    AfterEdit(RFileListener::kEditInsert, position, count, undoMode);
    other->UpdateEditors(RFileListener::kEditDelete, 0, count);
    return count;
}

int RFile::InsertTempFile(RFile* scratch, Rint64 start, Rint64 size, int undoType)
{
    std::unique_ptr<RFile> owned(scratch);
    if (!scratch)
        return -89;
    const Rint64 count = scratch->GetSize();
    if (count != size && !CanInsertBytes()) {
        R_ShowError(count > size
                        ? QStringLiteral("Could not perform conversion since bytes cannot be inserted into the file.")
                        : QStringLiteral("Could not perform conversion since bytes cannot be deleted from the file."));
        return -89;
    }
    if (CheckReadOnly(1))
        return -89;
    // Replacing bytes by as many others leaves a file of fixed size (a drive) its size.
    const int skipCheck = count == size ? 1 : 0;
    bool edited = false;
    if (size > 0) {
        if (DeleteBytes(start, size, 0, skipCheck) <= 0)
            return -89;
        edited = true;
    }
    if (count > 0) {
        Rint64 inserted = -1;
        if (count > 1024) {
            inserted = TakeOverFile(start, scratch, 0, skipCheck);
        } else {
            unsigned char bytes[1024];
            if (scratch->ReadBytes(0, count, bytes, 1) == count)
                inserted = InsertBytes(start, count, bytes, -1, 0, skipCheck);
        }
        if (inserted != count) {
            // Give the deleted bytes back.
            if (edited) {
                MarkUndoEndRecord(-1);
                Undo();
            }
            return -89;
        }
        edited = true;
    }
    if (edited) {
        // A type names an operation of its own family: one that only deleted keeps the delete's name.
        int type = undoType != 0 ? undoType : -1;
        if (type != -1 && fUndoStack && !fUndoStack->CheckTypeValid(type))
            type = -1;
        MarkUndoEndRecord(type);
    }
    return 0;
}
