#include "RBlock.h"

#include "RCache.h"
#include "RFile.h"
#include "RMessages.h"
#include "RProgress.h"

#include <algorithm>
#include <cstring>

RBlock::~RBlock()
{
    if (fIndex)
        fIndex->Remove(this);
    if (previous && previous != this)
        previous->next = next;
    if (next && next != this)
        next->previous = previous;
    next = previous = nullptr;
    Clear();
}

void RBlock::Clear()
{
    // The ring pointers are the cache's: only it may look at them, under its lock.
    if (gCache)
        gCache->RemoveBlock(this);
    data.reset();
    sourceID = -1;
    sourceOffset = -1;
    fillByte = -1;
    SetSize(0);
}

void RBlock::SetSize(Rint64 newSize)
{
    if (IsLoaded() && gCache) {
        std::lock_guard<std::recursive_mutex> lock(gCache->GetLock());
        if (IsInCache())
            gCache->AdjustBytes(newSize - size, this);
        size = newSize;
    } else {
        size = newSize;
    }
    if (fIndex)
        RBlockIndex::Resized(this);
}

void RBlock::AllocateData()
{
    if (data)
        return;
    data.reset(new unsigned char[size_t(std::max<Rint64>(size, 1))]);
    if (size <= 0)
        data[0] = 0;
}

RBlock* RBlock::Split(Rint64 start, Rint64 count)
{
    const Rint64 begin = GetPosition();
    if (start > begin) {
        const Rint64 front = start - begin;
        auto* block = new RBlock;
        block->file = file;
        block->size = front;
        block->sourceID = sourceID;
        block->sourceOffset = sourceOffset;
        block->fillByte = fillByte;
        if (sourceOffset >= 0)
            sourceOffset += front;
        if (IsLoaded()) {
            block->AllocateData();
            std::memcpy(block->data.get(), data.get(), size_t(front));
            std::memmove(data.get(), data.get() + front, size_t(size - front));
            std::lock_guard<std::recursive_mutex> lock(gCache->GetLock());
            size -= front;
            if (IsInCache()) {
                // The front bytes stay counted, now under the front block: nothing is released here, since
                // this block's bytes are still being moved.
                gCache->AdjustBytes(-front, this);
                gCache->EnterPiece(block, this);
            }
        } else {
            size -= front;
        }
        // Indexing the front part recounts the bytes from it up to the root, past this block's new size.
        InsertBefore(block);
    }
    if (size > count) {
        const Rint64 tailSize = size - count;
        auto* block = new RBlock;
        block->file = file;
        block->size = tailSize;
        block->sourceID = sourceID;
        block->sourceOffset = sourceOffset >= 0 ? sourceOffset + count : -1;
        block->fillByte = fillByte;
        if (IsLoaded()) {
            block->AllocateData();
            std::memcpy(block->data.get(), data.get() + count, size_t(tailSize));
            std::lock_guard<std::recursive_mutex> lock(gCache->GetLock());
            size = count;
            if (IsInCache()) {
                gCache->AdjustBytes(-tailSize, this);
                gCache->EnterPiece(block, this);
            }
        } else {
            size = count;
        }
        Insert(block);
    }
    return this;
}

void RBlock::Insert(RBlock* block)
{
    block->previous = this;
    block->next = next;
    next->previous = block;
    next = block;
    if (fIndex)
        fIndex->InsertAfter(this, block);
}

void RBlock::InsertBefore(RBlock* block)
{
    block->next = this;
    block->previous = previous;
    previous->next = block;
    previous = block;
    if (fIndex)
        fIndex->InsertBefore(this, block);
}

void RBlock::CopyToBlock(RBlock* target, Rint64 start, Rint64 count)
{
    const Rint64 offset = start - GetPosition();
    target->size = count;
    if (target->fIndex)
        RBlockIndex::Resized(target);
    target->sourceID = sourceID;
    if (sourceID < 0) {
        target->fillByte = fillByte;
        target->sourceOffset = -1;
        if (fillByte < 0) {
            target->data.reset();
            target->AllocateData();
            std::memcpy(target->data.get(), data.get() + offset, size_t(count));
            gCache->MoveToTop(target);
        }
    } else {
        target->sourceOffset = sourceOffset + offset;
    }
}

int RBlock::Read()
{
    if (size > kMaxLoadSize) {
        R_ShowError(QStringLiteral("Internal Error: Read block size"));
        return -101;
    }
    if (size == 0) {
        AllocateData();
        gCache->EnterRead(this);
        return 0;
    }
    if (sourceID >= 0) {
        AllocateData();
        RFile* source = RFile::GetFileByID(sourceID);
        int result = -101;
        if (source) {
            source->GrabHandle();
            result = source->ReadDataFromSource(data.get(), sourceOffset, size, nullptr);
        } else {
            std::memset(data.get(), 0, size_t(size));
        }
        // A drive or a process is slow to read, or may give other bytes the next time.
        if (result == 0 && source->GetSourceKind() == RFile::kDiskFile)
            gCache->EnterRead(this);
        else if (result == 0)
            gCache->MoveToTop(this);
        return result;
    }
    if (fillByte >= 0) {
        AllocateData();
        std::memset(data.get(), fillByte, size_t(size));
        gCache->EnterRead(this);
        return 0;
    }
    R_ShowError(QStringLiteral("Internal Error: Read block"));
    return -101;
}

int RBlock::Read(Rint64 start, Rint64 count, unsigned char* buffer)
{
    if (sourceID < 0) {
        if (fillByte < 0) {
            R_ShowError(QStringLiteral("Internal Error: Read block"));
            return -101;
        }
        std::memset(buffer, fillByte, size_t(count));
        return 0;
    }
    RFile* source = RFile::GetFileByID(sourceID);
    if (!source) {
        std::memset(buffer, 0, size_t(count));
        return -101;
    }
    source->GrabHandle();
    return source->ReadDataFromSource(buffer, sourceOffset + (start - GetPosition()), count, nullptr);
}

int RBlock::Write(Rint64 start, RFile* target, RProgress* progress)
{
    if (IsLoaded()) {
        const int result = target->WriteDataToSource(data.get(), start, size, nullptr);
        if (result != 0)
            return result;
        if (progress)
            progress->UpdateProgress(size);
        return 0;
    }
    if (size == 0)
        return 0;
    unsigned char* buffer = GetTempBuffer();
    RFile* source = sourceID >= 0 ? RFile::GetFileByID(sourceID) : nullptr;
    if (sourceID >= 0 && !source)
        return -101;
    if (source)
        source->GrabHandle();
    Rint64 offset = sourceOffset;
    for (Rint64 done = 0; done < size;) {
        const Rint64 chunk = std::min(kPieceSize, size - done);
        if (source) {
            const int result = source->ReadDataFromSource(buffer, offset, chunk, nullptr);
            if (result != 0)
                return result;
        } else if (fillByte >= 0) {
            std::memset(buffer, fillByte, size_t(chunk));
        } else {
            return -101;
        }
        const int result = target->WriteDataToSource(buffer, start + done, chunk, nullptr);
        if (result != 0)
            return result;
        if (progress) {
            progress->UpdateProgress(chunk);
            if (progress->ProgressCancelled())
                return -90;
        }
        done += chunk;
        offset += chunk;
    }
    return 0;
}

int RBlock::Release()
{
    if (!IsLoaded())
        return 0;
    if (sourceID < 0) {
        const unsigned char first = data[0];
        // Every byte equals the one before it.
        const bool oneValue = size <= 1 || std::memcmp(data.get(), data.get() + 1, size_t(size - 1)) == 0;
        if (oneValue) {
            // A lone fill block of size 0 has nothing to describe; its byte is as good as any.
            fillByte = first;
        } else if (fillByte < 0) {
            const int result = gCache->AddToSwap(this, nullptr);
            if (result < 0)
                return result;
        }
    }
    gCache->RemoveBlock(this);
    data.reset();
    return 0;
}

int RBlock::SetModified()
{
    if (!IsLoaded()) {
        const int result = Read();
        if (result != 0)
            return result;
    }
    sourceID = -1;
    sourceOffset = -1;
    fillByte = -1;
    gCache->Keep(this);
    return 0;
}

unsigned char* RBlock::GetTempBuffer()
{
    // Per thread: saving, unlinking and the find thread stream through it at the same time.
    thread_local std::unique_ptr<unsigned char[]> buffer(new unsigned char[size_t(kPieceSize)]);
    return buffer.get();
}
