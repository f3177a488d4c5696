#include "RFile.h"

#include "RAddressMap.h"
#include "RAssert.h"
#include "RBlock.h"
#include "RBlockIndex.h"
#include "RCache.h"
#include "RCopyToFileHook.h"
#include "RDataEngine.h"
#include "REngineIntegrity.h"
#include "RFileListener.h"
#include "RFileViewBase.h"
#include "RList.h"
#include "RMessages.h"
#include "RProgress.h"
#include "RRangeList.h"
#include "RRecoveryHook.h"
#include "RRecoveryLink.h"
#include "RSaveJournal.h"
#include "RUndoStack.h"
#include "RUtilCore.h"
#include "RUtilFile.h"
#include "RUtilPath.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <iterator>

RList* gFileList = nullptr;

namespace {

std::mutex gFileListMutex;
// Signalled when a file's last visit by a walk ends.
std::condition_variable gVisitsEnded;
// No slot below this is free; a new file looks for a free slot from here. Guarded by gFileListMutex.
int gFirstFreeSlot = 1;
std::atomic<int> gBlockIndexRepairs{0};
// Slot 0 holds this while there is no swap file, so that no ordinary file ever takes it.
char gPlaceholderTag;
RCopyToFileHook gCopyToFileHook = nullptr;

bool IsRealFile(void* item)
{
    return item && item != R_FileListPlaceholder();
}

// The views and listeners lists change under their lock; callers walk a copy, so that a callback may add or remove.
template <typename T> void AddLocked(std::mutex& lock, std::vector<T*>& list, T* item)
{
    std::lock_guard<std::mutex> guard(lock);
    list.push_back(item);
}

template <typename T> void RemoveLocked(std::mutex& lock, std::vector<T*>& list, T* item)
{
    std::lock_guard<std::mutex> guard(lock);
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

template <typename T> std::vector<T*> CopyLocked(std::mutex& lock, const std::vector<T*>& list)
{
    std::lock_guard<std::mutex> guard(lock);
    return list;
}

} // namespace

std::mutex& R_FileListLock()
{
    return gFileListMutex;
}

void* R_FileListPlaceholder()
{
    return &gPlaceholderTag;
}

RFile::RFile(int type) : fType(type)
{
    {
        std::lock_guard<std::mutex> lock(gFileListMutex);
        R_ASSERT(gFileList);
        if (type == kSwapFile) {
            if (gFileList->IsEmpty())
                gFileList->Add(this);
            else
                gFileList->Set(0, this);
            fID = 0;
        } else {
            // The first free slot; undo and journal stores can make the list long.
            const int count = gFileList->GetCount();
            for (int i = std::max(gFirstFreeSlot, 1); i < count && fID < 0; ++i) {
                if (!gFileList->Get(i)) {
                    gFileList->Set(i, this);
                    fID = i;
                }
            }
            if (fID < 0) {
                if (gFileList->IsEmpty())
                    gFileList->Add(R_FileListPlaceholder());
                fID = gFileList->GetCount();
                gFileList->Add(this);
            }
            gFirstFreeSlot = fID + 1;
        }
    }
    ClearFile();
    if (type == kDocument)
        EnableUndo();
    std::lock_guard<std::mutex> lock(gFileListMutex);
    fReady = true;
}

RFile::~RFile()
{
    BeginDestroy();
    {
        std::lock_guard<std::recursive_mutex> lock(fByteLock);
        DestroyBlocks();
    }
    std::lock_guard<std::mutex> lock(gFileListMutex);
    if (gFileList && fID >= 0 && fID < gFileList->GetCount() && gFileList->Get(fID) == this) {
        gFileList->Set(fID, fID == 0 ? R_FileListPlaceholder() : nullptr);
        if (fID > 0)
            gFirstFreeSlot = std::min(gFirstFreeSlot, fID);
        // Free slots at the end go, so that walks over the open files do not grow with the most ever open; a new
        // file takes the same id either way.
        int count = gFileList->GetCount();
        while (count > 1 && !gFileList->Get(count - 1))
            gFileList->Delete(--count);
    }
}

void RFile::Retire()
{
    std::unique_lock<std::mutex> lock(gFileListMutex);
    fRetiring = true;
    gVisitsEnded.wait(lock, [this] { return fVisits == 0; });
}

void RFile::BeginDestroy()
{
    if (fDestroying)
        return;
    fDestroying = true;
    // Walks over the open files may be touching this one on another thread; none starts on it from here on.
    Retire();
    if (fRecoveryEntry && fRecoveryEntry->fManager)
        fRecoveryEntry->fManager->CloseFile(this);
    // A reused id would otherwise serve this file's bytes to blocks of other files.
    // The history's data files read through this file: drop them rather than copy their bytes out.
    fUndoStack.reset();
    // Nothing reads through the swap file's id once it goes, nor ever through a store of undo or journal data:
    // a store's blocks are descriptions copied from other files, which keep their sources' ids, or memory
    // blocks; nor through a save's target, which only the save writes. Stores and targets are the files
    // destroyed in the middle of edits and saves, with the editing file's byte lock held, so skipping them also
    // keeps that thread from taking the locks of unrelated files (a lock-order cycle with a thread editing or
    // saving one of those).
    if (fType != kSwapFile && fType != kUndoStore && fType != kEditStore && fType != kSaveTarget)
        UnlinkOthers();
}

void RFile::DestroyBlocks()
{
    RBlock* block = fFirstBlock;
    if (!block)
        return;
    // The whole list goes: forgetting the index is cheaper than taking each block out of it.
    fBlockIndex.Reset();
    block->previous->next = nullptr;
    while (block) {
        RBlock* following = block->next;
        block->next = block->previous = nullptr;
        RBlockIndex::Forget(block);
        delete block;
        block = following;
    }
    fFirstBlock = fFindHint = nullptr;
}

void RFile::UnlinkOthers()
{
    ForEachOpenFile([this](RFile* other) {
        if (other == this)
            return true;
        std::lock_guard<std::recursive_mutex> lock(other->fByteLock);
        RBlock* block = other->fFirstBlock;
        do {
            if (block->sourceID == fID) {
                if (!block->IsLoaded())
                    block = other->AccessBlock(block, block->GetPosition());
                block->SetModified();
            }
            block = block->next;
        } while (block != other->fFirstBlock);
        return true;
    });
}

QString RFile::GetCreateTimeLocalString(const QString&)
{
    return QString();
}

QString RFile::GetWriteTimeLocalString(const QString&)
{
    return QString();
}

QString RFile::GetAccessTimeLocalString(const QString&)
{
    return QString();
}

int RFile::Open(const QString& name, int readOnly)
{
    std::lock_guard<std::recursive_mutex> lock(fByteLock);
    fSizeAtOpen = GetSize();
    fName = name;
    fModified = 0;
    fReadOnly = (readOnly || !fWritable) ? 1 : 0;
    fNew = 0;
    if (!fModifiedRanges)
        fModifiedRanges = std::make_unique<RRangeList>(1);
    CreateBlockStructure(fFirstBlock);
    ReindexBlocks();
    return 0;
}

void RFile::DisplayReadError()
{
    R_ShowError(QStringLiteral("Error reading data from the file. The file might have been changed on disk by another "
                               "process.\n") +
                R_GetLastWindowsErrorMessage());
}

int RFile::DisplayOpenError(int)
{
    QString text = QStringLiteral("A problem occurred loading file '") + fName + QLatin1Char('\'');
    if (!fSecondName.isEmpty())
        text += QStringLiteral(" and '") + fSecondName + QLatin1Char('\'');
    text += QStringLiteral(".\nThe file could not be opened.");
    R_ShowError(text);
    return 0;
}

int RFile::CheckCanWrite(int reopen)
{
    if (reopen)
        CloseHandle();
    if (OpenHandle(1, 0) == 0) {
        fWritable = 1;
        CloseHandle();
    } else {
        fWritable = 0;
    }
    if (reopen)
        OpenHandle(0, 0);
    return fWritable;
}

QString RFile::GetSaveAsFilename()
{
    return R_GetBaseName(fName);
}

void RFile::CreateBlockStructure(RBlock* block)
{
    block->SetSize(GetSize());
    block->sourceID = fID;
    block->sourceOffset = 0;
    block->fillByte = -1;
}

int RFile::Create(const QString& name, int openHandle)
{
    if (GetSize() != 0)
        ClearFile();
    fName = name;
    SetSize(0);
    fSizeAtOpen = 0;
    fModified = 0;
    fReadOnly = 0;
    fWritable = 1;
    fNew = 1;
    CreateUID();
    if (openHandle) {
        const int result = OpenHandle(1, 1);
        CheckFileTime(0);
        return result;
    }
    return 0;
}

int RFile::ClearFile()
{
    std::lock_guard<std::recursive_mutex> lock(fByteLock);
    DestroyBlocks();
    auto* block = new RBlock;
    block->file = this;
    block->size = 0;
    block->next = block->previous = block;
    fFirstBlock = fFindHint = block;
    fBlockIndex.Build(block);
    SetSize(0);
    return 0;
}

int RFile::CloseFile()
{
    return CloseHandle();
}

int RFile::Rename(const QString& newName)
{
    if (fSourceKind != kDiskFile)
        return -2;
    CloseHandle();
    if (!R_RenameFile(fName, newName)) {
        OpenHandle(0, 0);
        return -1;
    }
    fName = newName;
    OpenHandle(0, 0);
    return 0;
}

bool RFile::HasRecovery() const
{
    return fRecoveryEntry && fRecoveryEntry->fHasRecovery;
}

int RFile::GetRecoveryState() const
{
    return fRecoveryEntry ? int(fRecoveryEntry->fState.load()) : 0;
}

RBlock* RFile::FindBlock(Rint64 position)
{
    return FindBlock(position, nullptr);
}

RBlock* RFile::FindBlock(Rint64 position, Rint64* begin)
{
    CheckBlockIndex();
    const Rint64 size = GetSize();
    RBlock* block = nullptr;
    if (position >= size) {
        block = fFirstBlock->previous;
    } else {
        position = std::max<Rint64>(position, 0);
        const Ruint64 changes = fBlockIndex.GetChanges();
        for (size_t i = 0; i < std::size(fFoundPlaces); ++i) {
            const FoundPlace place = fFoundPlaces[i];
            if (place.changes == changes && place.block && position >= place.begin &&
                position < place.begin + place.block->size) {
                // The newest first, so that a place no longer visited is the one given up.
                std::move_backward(fFoundPlaces, fFoundPlaces + i, fFoundPlaces + i + 1);
                fFoundPlaces[0] = place;
                fFindHint = place.block;
                if (begin)
                    *begin = place.begin;
                return place.block;
            }
        }
        Rint64 at = 0;
        // The last block found or the one after it: sequential reading, and an edit that first saves the bytes
        // it is about to change, look up the same place again. Its path to the root is still in the CPU cache.
        if (fFindHint && fFindHint->IsIndexed()) {
            const Rint64 hintBegin = fFindHint->GetPosition();
            const Rint64 hintEnd = hintBegin + fFindHint->size;
            if (position >= hintBegin && position < hintEnd) {
                block = fFindHint;
                at = hintBegin;
            } else if (position >= hintEnd && position < hintEnd + fFindHint->next->size) {
                block = fFindHint->next;
                at = hintEnd;
            }
        }
        if (!block)
            block = fBlockIndex.Find(position, &at);
        fFindHint = block;
        if (block) {
            std::move_backward(fFoundPlaces, fFoundPlaces + std::size(fFoundPlaces) - 1,
                               fFoundPlaces + std::size(fFoundPlaces));
            fFoundPlaces[0] = {block, at, changes};
        }
        if (begin)
            *begin = at;
        return block;
    }
    fFindHint = block;
    if (begin)
        *begin = block ? block->GetPosition() : 0;
    return block;
}

void RFile::ReindexBlocks()
{
    fBlockIndex.Build(fFirstBlock);
    fFindHint = fFirstBlock;
}

void RFile::CheckBlockIndex()
{
    if (fFirstBlock->IsIndexed() && fBlockIndex.GetTotal() == GetSize())
        return;
    // A list built or resized by hand: still correct, but every such repair costs a walk over the whole list.
    ++gBlockIndexRepairs;
    ReindexBlocks();
}

int RFile::GetBlockIndexRepairs()
{
    return gBlockIndexRepairs.load();
}

std::string RFile::CheckIntegrity()
{
    std::lock_guard<std::recursive_mutex> lock(fByteLock);
    if (!fFirstBlock)
        return "the file has no block";
    const bool indexed = fFirstBlock->IsIndexed();
    Rint64 position = 0;
    int index = 0;
    const RBlock* block = fFirstBlock;
    do {
        // Named only when at fault: the check runs after every step of long edit sequences.
        const auto name = [&] { return "block " + std::to_string(index) + " at " + std::to_string(position); };
        if (!block->next || block->next->previous != block)
            return "the list is broken after " + name();
        if (block->file != this)
            return name() + " belongs to another file";
        if (block->size < 0)
            return name() + " has a negative size";
        if (indexed && !block->IsIndexed())
            return name() + " is missing from the position index";
        if (indexed && block->GetPosition() != position)
            return name() + " is indexed at " + std::to_string(block->GetPosition()) + ": pieces overlap or gape";
        if (block->IsMemoryBlock() && block->size > 0 && !block->IsLoaded())
            return name() + " holds memory bytes but has none loaded";
        if (block->sourceID < 0 && block->fillByte > 255)
            return name() + " has fill byte " + std::to_string(block->fillByte);
        if (block->sourceID >= 0 && block->sourceOffset < 0)
            return name() + " has a negative source offset";
        position += block->size;
        ++index;
        block = block->next;
    } while (block != fFirstBlock);
    if (position != GetSize())
        return "the blocks hold " + std::to_string(position) + " bytes, the file " + std::to_string(GetSize());
    if (indexed) {
        std::string fault = fBlockIndex.CheckIntegrity(fFirstBlock);
        if (!fault.empty())
            return "position index: " + fault;
        if (fBlockIndex.GetTotal() != position)
            return "the index counts " + std::to_string(fBlockIndex.GetTotal()) + " bytes";
    }
    return fModifiedRanges ? R_CheckRangeList(*fModifiedRanges, GetSize(), "modified") : std::string();
}

RBlock* RFile::AccessBlock(RBlock* block, Rint64 position)
{
    if (block->IsLoaded()) {
        gCache->MoveToTop(block);
        return block;
    }
    if (block->size > RBlock::kPieceSize) {
        const Rint64 begin = block->GetPosition();
        const Rint64 offset = (position - begin) & ~(RBlock::kPieceSize - 1);
        const Rint64 length = std::min(RBlock::kPieceSize, block->size - offset);
        block->Split(begin + offset, length);
        if (block == fFirstBlock && offset > 0)
            fFirstBlock = block->previous;
    }
    block->Read();
    return block;
}

Rint64 RFile::ReadBytes(Rint64 position, Rint64 count, unsigned char* buffer, int useCache, int, int)
{
    // Always locked: the cache may release blocks of a file that no one holds.
    std::lock_guard<std::recursive_mutex> lock(fByteLock);
    if (position < 0)
        position = 0;
    const Rint64 size = GetSize();
    if (position >= size || count <= 0)
        return 0;
    count = std::min(count, size - position);
    Rint64 result = count;
    Rint64 done = 0;
    Rint64 begin = 0;
    RBlock* block = FindBlock(position, &begin);
    while (done < count) {
        const Rint64 at = position + done;
        while (at >= begin + block->size) {
            begin += block->size;
            block = block->next;
        }
        if (useCache) {
            const bool cut = !block->IsLoaded() && block->size > RBlock::kPieceSize;
            block = AccessBlock(block, at);
            if (cut)
                begin = block->GetPosition();
        }
        const Rint64 length = std::min(count - done, begin + block->size - at);
        if (block->IsLoaded()) {
            std::memcpy(buffer + done, block->data.get() + (at - begin), size_t(length));
        } else if (block->Read(at, length, buffer + done) != 0) {
            result = 0;
        }
        done += length;
    }
    fFindHint = block;
    return result;
}

bool RFile::IsBigFile()
{
    return GetSize() >= gCache->GetMemLimit() / 4;
}

Rint64 RFile::SimpleFind(const char* text)
{
    const Rint64 n = Rint64(std::strlen(text));
    const Rint64 size = GetSize();
    if (n == 0 || size < n)
        return -1;
    const Rint64 window = n + 8096;
    std::unique_ptr<unsigned char[]> buffer(new unsigned char[size_t(window)]);
    // Cached reads would split a big file into thousands of pieces; read big files around the cache.
    const int useCache = IsBigFile() ? 0 : 1;
    Rint64 start = 0;
    for (;;) {
        const Rint64 got = ReadBytes(start, window, buffer.get(), useCache, 0, 1);
        if (got < n)
            return -1;
        const unsigned char* at = buffer.get();
        const unsigned char* last = buffer.get() + (got - n);
        while (at <= last) {
            at = static_cast<const unsigned char*>(std::memchr(at, text[0], size_t(last - at + 1)));
            if (!at)
                break;
            if (std::memcmp(at, text, size_t(n)) == 0)
                return start + (at - buffer.get());
            ++at;
        }
        if (got <= n)
            return -1;
        start += got - n;
        if (start > size - n)
            return -1;
    }
}

void RFile::AddListener(RFileListener* listener)
{
    AddLocked(fViewsLock, fListeners, listener);
}

void RFile::RemoveListener(RFileListener* listener)
{
    RemoveLocked(fViewsLock, fListeners, listener);
}

std::vector<RFileListener*> RFile::GetListeners() const
{
    return CopyLocked(fViewsLock, fListeners);
}

void RFile::AddView(RFileViewBase* view)
{
    AddLocked(fViewsLock, fViews, view);
}

void RFile::RemoveView(RFileViewBase* view)
{
    RemoveLocked(fViewsLock, fViews, view);
}

std::vector<RFileViewBase*> RFile::GetViews() const
{
    return CopyLocked(fViewsLock, fViews);
}

void RFile::UpdateEditors(int kind, Rint64 position, Rint64 count)
{
    for (RFileListener* listener : GetListeners()) {
        listener->SetDirty(true);
        const int toEnd = listener->UpdateRanges(kind, position, count);
        // A queueing listener merges the ranges itself, so it needs the edit's own range too.
        if (kind != RFileListener::kEditChange || toEnd == 1)
            listener->QueuedInvalidateRange(position, GetSize());
        else
            listener->QueuedInvalidateRange(position, position + count);
    }
}

void RFile::UpdateAllTitles()
{
    for (RFileViewBase* view : GetViews())
        view->UpdateTitle();
}

void RFile::UpdateAllInterfaces()
{
    for (RFileViewBase* view : GetViews())
        view->ApplyInterface(0);
}

void RFile::UpdateAllRepositoryIDs()
{
    for (RFileViewBase* view : GetViews())
        view->LocateRepositoryID();
}

void RFile::UpdateAllSelections(Rint64 start, Rint64 size)
{
    for (RFileViewBase* view : GetViews())
        view->SetSelection(start, size, 1, -1, 0);
}

void RFile::UpdateAllCursors(Rint64 position, int select)
{
    for (RFileViewBase* view : GetViews())
        view->SetCursor(position, 0, -1, select ? 3 : 5, -1);
}

void RFile::SetQueuedInvalidate(bool on)
{
    for (RFileListener* listener : GetListeners())
        listener->SetQueuedInvalidate(on);
}

void RFile::CheckQueuedInvalidate()
{
    for (RFileListener* listener : GetListeners())
        listener->CheckQueuedInvalidate(false);
}

void RFile::SetModified(uint8_t flag)
{
    // An edit on a worker thread sets the mark while the main thread reads it for the titles.
    if (fModified.exchange(flag) == flag)
        return;
    {
        std::lock_guard<std::recursive_mutex> lock(fByteLock);
        if (fHoldViews > 0) {
            fPendingViews.push_back({3, 0, 0, 0});
            return;
        }
    }
    UpdateAllTitles();
}

void RFile::SetKeepTime(uint8_t flag)
{
    const bool changed = fKeepTime != flag;
    fKeepTime = flag;
    if (changed)
        UpdateAllTitles();
}

RFile* RFile::GetFileByID(int id)
{
    std::lock_guard<std::mutex> lock(gFileListMutex);
    if (!gFileList || id < 0 || id >= gFileList->GetCount())
        return nullptr;
    void* item = gFileList->Get(id);
    return IsRealFile(item) ? static_cast<RFile*>(item) : nullptr;
}

std::vector<RFile*> RFile::GetOpenFiles()
{
    std::vector<RFile*> files;
    std::lock_guard<std::mutex> lock(gFileListMutex);
    if (!gFileList)
        return files;
    for (int i = 1; i < gFileList->GetCount(); ++i) {
        void* item = gFileList->Get(i);
        if (IsRealFile(item))
            files.push_back(static_cast<RFile*>(item));
    }
    return files;
}

void RFile::ForEachOpenFile(const std::function<bool(RFile*)>& visit, bool skipUndoStores)
{
    int next = 1;
    for (;;) {
        RFile* file = nullptr;
        {
            std::lock_guard<std::mutex> lock(gFileListMutex);
            if (!gFileList)
                return;
            for (; next < gFileList->GetCount() && !file; ++next) {
                void* item = gFileList->Get(next);
                if (!IsRealFile(item))
                    continue;
                RFile* candidate = static_cast<RFile*>(item);
                if (!candidate->fReady || candidate->fRetiring || (skipUndoStores && candidate->fType == kUndoStore))
                    continue;
                file = candidate;
                ++file->fVisits;
            }
        }
        if (!file)
            return;
        const bool more = visit(file);
        {
            std::lock_guard<std::mutex> lock(gFileListMutex);
            if (--file->fVisits == 0 && file->fRetiring)
                gVisitsEnded.notify_all();
        }
        if (!more)
            return;
    }
}

void RFile::CalculateUsedRanges()
{
    std::lock_guard<std::recursive_mutex> lock(fByteLock);
    RBlock* block = fFirstBlock;
    do {
        if (block->sourceID == 0 && block->size > 0)
            gCache->GetUsedRanges().ChangeBytes(block->sourceOffset, block->size, RTextColor(), true);
        block = block->next;
    } while (block != fFirstBlock);
}

int RFile::GetBlockCount() const
{
    int count = 0;
    const RBlock* block = fFirstBlock;
    do {
        ++count;
        block = block->next;
    } while (block != fFirstBlock);
    return count;
}

void RFile::EnableUndo()
{
    if (fUndoStack)
        return;
    fUndoStack = std::make_unique<RUndoStack>();
    fUndoStack->SetFileID(fID);
}

void RFile::DisableUndo()
{
    fUndoStack.reset();
}

void RFile::JournalNewContent()
{
    if (!fNew || !fUndoStack || GetSize() <= 0)
        return;
    fUndoStack->JournalInsert(this);
    const std::vector<RFileViewBase*> views = GetViews();
    if (fAutoRecovery && !views.empty())
        views.front()->TriggerAutoRecovery();
}

void RFile::ClearEditStack()
{
    if (fUndoStack)
        fUndoStack->ClearEditStack();
}

int RFile::Undo()
{
    return RunWithViewsHeld(&RUndoStack::Undo);
}

int RFile::Redo()
{
    return RunWithViewsHeld(&RUndoStack::Redo);
}

// Views hear of the changes once the byte lock is released.
int RFile::RunWithViewsHeld(int (RUndoStack::*operation)())
{
    if (!fUndoStack)
        return 0;
    // Undo and redo change bytes like any edit; a running save would write some of them and not others.
    int id = 0;
    if (AreEditsLockedForOperation(&id)) {
        R_ShowStatusWarning(EditLockedText(id));
        return 0;
    }
    int result;
    {
        std::lock_guard<std::recursive_mutex> lock(fByteLock);
        HoldViews();
        result = (fUndoStack.get()->*operation)();
    }
    ReleaseViews();
    return result;
}

void RFile::ReleaseViews()
{
    std::vector<PendingView> pending;
    {
        std::lock_guard<std::recursive_mutex> lock(fByteLock);
        if (--fHoldViews > 0)
            return;
        pending.swap(fPendingViews);
    }
    // An undo of a long run replays as many edits: the views repaint once for all of them, as they did for the run.
    const bool collect =
        std::count_if(pending.begin(), pending.end(), [](const PendingView& p) { return p.what == 0; }) > 1;
    if (collect)
        SetQueuedInvalidate(true);
    for (const PendingView& p : pending) {
        switch (p.what) {
        case 0:
            UpdateEditors(p.kind, p.a, p.b);
            break;
        case 1:
            UpdateAllCursors(p.a, p.kind);
            break;
        case 2:
            UpdateAllSelections(p.a, p.b);
            break;
        case 3:
            UpdateAllTitles();
            break;
        case 4:
            for (RFileViewBase* view : GetViews()) {
                view->SetEndian(p.kind);
                break;
            }
            break;
        }
    }
    if (collect)
        SetQueuedInvalidate(false);
}

void RFile::NotifyEditors(int kind, Rint64 position, Rint64 count)
{
    {
        std::lock_guard<std::recursive_mutex> lock(fByteLock);
        if (fHoldViews > 0) {
            fPendingViews.push_back({0, kind, position, count});
            return;
        }
    }
    UpdateEditors(kind, position, count);
}

void RFile::AfterEdit(int kind, Rint64 position, Rint64 count, int undoMode)
{
    NotifyEditors(kind, position, count);
    if (undoMode == -1 || !fUndoStack)
        return;
    NotifyUndoAdded();
    if (undoMode == 1) {
        SetModified(1);
        const std::vector<RFileViewBase*> views = GetViews();
        if (!views.empty())
            views.front()->UpdateInspector();
    }
}

void RFile::NotifyUndoAdded()
{
    const std::vector<RFileViewBase*> views = GetViews();
    if (views.empty())
        return;
    views.front()->UpdateMenuEditUndo();
    if (fAutoRecovery)
        views.front()->TriggerAutoRecovery();
}

void RFile::CarvePieces(RBlock* block)
{
    // One pass: splitting piece by piece would move the tail once per piece.
    const Rint64 pieces = (block->size - 2 * RBlock::kPieceSize - 1) / RBlock::kPieceSize + 1;
    const Rint64 front = pieces * RBlock::kPieceSize;
    const Rint64 rest = block->size - front;
    std::lock_guard<std::recursive_mutex> cacheLock(gCache->GetLock());
    const bool inCache = block->IsInCache();
    for (Rint64 i = 0; i < pieces; ++i) {
        auto* piece = new RBlock;
        piece->file = this;
        piece->size = RBlock::kPieceSize;
        piece->AllocateData();
        std::memcpy(piece->data.get(), block->data.get() + i * RBlock::kPieceSize, size_t(RBlock::kPieceSize));
        block->InsertBefore(piece);
        if (inCache)
            gCache->MoveToTop(piece, false);
    }
    std::unique_ptr<unsigned char[]> tail(new unsigned char[size_t(rest)]);
    std::memcpy(tail.get(), block->data.get() + front, size_t(rest));
    block->data = std::move(tail);
    block->SetSize(rest);
}

void RFile::FixFirstBlock()
{
    // Blocks split off the front of the old first block came before it.
    fFirstBlock = fBlockIndex.GetFirst();
}

void RFile::WriteRange(Rint64 position, Rint64 count, const unsigned char* bytes)
{
    const Rint64 end = position + count;
    RBlock* block = FindBlock(position);
    Rint64 begin = block->GetPosition();
    Rint64 at = position;
    while (at < end) {
        while (at >= begin + block->size) {
            begin += block->size;
            block = block->next;
        }
        const bool cut = !block->IsLoaded() && block->size > RBlock::kPieceSize;
        block = AccessBlock(block, at);
        if (cut)
            begin = block->GetPosition();
        const Rint64 n = std::min(end - at, begin + block->size - at);
        std::memcpy(block->data.get() + (at - begin), bytes + (at - position), size_t(n));
        block->SetModified();
        at += n;
    }
    fFindHint = block;
}

void RFile::FillRange(Rint64 position, Rint64 count, int fill)
{
    // Nothing is loaded: a piece the range covers only in part is cut (a loaded one, at most a few pieces long,
    // is set in place), and the covered pieces become one fill block. So a fill costs the pieces it touches,
    // whatever its length.
    const Rint64 end = position + count;
    RBlock* block = FindBlock(position);
    Rint64 begin = block->GetPosition();
    Rint64 at = position;
    RBlock* run = nullptr;
    while (at < end) {
        while (at >= begin + block->size) {
            begin += block->size;
            block = block->next;
        }
        const Rint64 stop = std::min(end, begin + block->size);
        const bool whole = begin == at && stop == begin + block->size;
        if (block->IsLoaded() && !whole) {
            std::memset(block->data.get() + (at - begin), fill, size_t(stop - at));
            block->SetModified();
            run = nullptr;
            at = stop;
            continue;
        }
        if (!whole) {
            block->Split(at, stop - at);
            begin = at;
        }
        gCache->RemoveBlock(block);
        block->FreeData();
        block->sourceID = -1;
        block->sourceOffset = -1;
        block->fillByte = fill;
        if (run) {
            // Joins the run just before it, so it is never the first block.
            const Rint64 joined = block->size;
            delete block;
            run->SetSize(run->size + joined);
            block = run;
            begin = stop - run->size;
        } else {
            run = block;
        }
        at = stop;
    }
    FixFirstBlock();
    fFindHint = block;
}

Rint64 RFile::ChangeBytes(Rint64 position, Rint64 count, const unsigned char* bytes, int fill, int undoMode)
{
    {
        std::lock_guard<std::recursive_mutex> lock(fByteLock);
        if (RefuseEdit())
            return -1;
        if (position < 0)
            position = 0;
        const Rint64 size = GetSize();
        if (position >= size || count <= 0)
            return -1;
        count = std::min(count, size - position);
        if (!bytes && fill < 0)
            fill = 0;
        if (undoMode != -1 && fUndoStack)
            fUndoStack->AddUndoChange(position, count, UndoStatus(undoMode), bytes, bytes ? -1 : fill);

        if (bytes)
            WriteRange(position, count, bytes);
        else
            FillRange(position, count, fill);
        if (undoMode != -1 && fModifiedRanges)
            fModifiedRanges->ChangeBytes(position, count, R_GetModifiedColor(), true);
    }
    AfterEdit(RFileListener::kEditChange, position, count, undoMode);
    return count;
}

Rint64 RFile::InsertBytes(Rint64 position, Rint64 count, const unsigned char* bytes, int fill, int undoMode,
                          int skipCheck)
{
    {
        std::lock_guard<std::recursive_mutex> lock(fByteLock);
        if (RefuseEdit())
            return -1;
        if (!skipCheck && !CheckCanInsertBytes(0))
            return -1;
        position = std::clamp<Rint64>(position, 0, GetSize());
        if (count <= 0)
            return -1;
        if (!bytes && fill < 0)
            fill = 0;
        if (undoMode != -1 && fUndoStack)
            fUndoStack->AddUndoInsert(position, count, UndoStatus(undoMode), bytes, nullptr, bytes ? -1 : fill);

        RBlock* block = FindBlock(position);
        if (!bytes && count > 2 * RBlock::kPieceSize) {
            // A big fill stores nothing: it becomes a block of its own.
            if (block->size != 0)
                block = block->Split(position, 0);
            gCache->RemoveBlock(block);
            block->FreeData();
            block->SetSize(count);
            block->sourceID = -1;
            block->sourceOffset = -1;
            block->fillByte = fill;
            FixFirstBlock();
        } else {
            if (!block->IsLoaded() && block->size > 0) {
                // Loading the piece around the place would cost a read now and, once modified, a swap-out later:
                // the bytes go beside the unloaded bytes instead, as a delete cuts them without loading.
                const Rint64 begin = block->GetPosition();
                RBlock* before = position == begin && position > 0 ? block->previous : nullptr;
                if (before && before->IsMemoryBlock() && before->IsLoaded() &&
                    before->size + count <= 2 * RBlock::kPieceSize) {
                    // Typing on at the same place grows the block the first key made.
                    block = before;
                } else {
                    const Rint64 end = begin + block->size;
                    if (position > begin && position < end)
                        block = block->Split(position, end - position);
                    // An empty memory block at the place, which takes the bytes below.
                    auto* piece = new RBlock;
                    piece->file = this;
                    piece->size = 0;
                    piece->AllocateData();
                    if (position == end)
                        block->Insert(piece);
                    else
                        block->InsertBefore(piece);
                    block = piece;
                    FixFirstBlock();
                }
            }
            block = AccessBlock(block, position);
            const Rint64 offset = position - block->GetPosition();
            const Rint64 oldSize = block->size;
            std::unique_ptr<unsigned char[]> data(new unsigned char[size_t(oldSize + count)]);
            std::memcpy(data.get(), block->data.get(), size_t(offset));
            if (bytes)
                std::memcpy(data.get() + offset, bytes, size_t(count));
            else
                std::memset(data.get() + offset, fill, size_t(count));
            std::memcpy(data.get() + offset + count, block->data.get() + offset, size_t(oldSize - offset));
            block->data = std::move(data);
            block->SetSize(oldSize + count);
            block->SetModified();
            FixFirstBlock();
            if (block->size > 2 * RBlock::kPieceSize) {
                CarvePieces(block);
                FixFirstBlock();
            }
        }
        fFindHint = block->next;
        if (undoMode != -1 && fModifiedRanges) {
            fModifiedRanges->InsertBytes(position, count);
            fModifiedRanges->ChangeBytes(position, count, R_GetModifiedColor(), true);
        }
        SetSize(GetSize() + count);
    }
    AfterEdit(RFileListener::kEditInsert, position, count, undoMode);
    return count;
}

Rint64 RFile::InsertFromFile(Rint64 position, Rint64 count, RFile* other, int undoMode, int skipCheck)
{
    {
        std::lock_guard<std::recursive_mutex> lock(fByteLock);
        if (RefuseEdit())
            return -1;
        if (!skipCheck && !CheckCanInsertBytes(0))
            return -1;
        position = std::clamp<Rint64>(position, 0, GetSize());
        if (count <= 0 || !other)
            return -1;
        std::lock_guard<std::recursive_mutex> otherLock(other->fByteLock);
        count = std::min(count, other->GetSize());
        if (count <= 0)
            return -1;
        if (count < 1024 && other->fFirstBlock->size >= count) {
            unsigned char buffer[1024];
            other->ReadBytes(0, count, buffer, 1);
            return InsertBytes(position, count, buffer, -1, undoMode, skipCheck);
        }
        if (undoMode != -1 && fUndoStack)
            fUndoStack->AddUndoInsert(position, count, UndoStatus(undoMode), nullptr, other, -1);

        // Describe the other file's blocks first, so that inserting a file into itself reads a stable list.
        RBlock* head = nullptr;
        RBlock* tail = nullptr;
        Rint64 covered = 0;
        RBlock* source = other->fFirstBlock;
        do {
            const Rint64 n = std::min(source->size, count - covered);
            if (n > 0) {
                auto* copy = new RBlock;
                copy->file = this;
                source->CopyToBlock(copy, source->GetPosition(), n);
                if (!head) {
                    head = tail = copy;
                    copy->next = copy->previous = copy;
                } else {
                    tail->Insert(copy);
                    tail = copy;
                }
                covered += n;
            }
            source = source->next;
        } while (covered < count && source != other->fFirstBlock);

        LinkChain(position, count, head, tail, undoMode);
    }
    AfterEdit(RFileListener::kEditInsert, position, count, undoMode);
    return count;
}

void RFile::LinkChain(Rint64 position, Rint64 count, RBlock* head, RBlock* tail, int undoMode)
{
    const Rint64 size = GetSize();
    RBlock* block = FindBlock(position);
    RBlock* empty = size == 0 ? fFirstBlock : nullptr;
    const Rint64 begin = block->GetPosition();
    if (position > begin && position < begin + block->size)
        block = block->Split(position, begin + block->size - position);
    // The chain keeps its order: after the last block when appending, else right before the block at the
    // position.
    RBlock* last = position == size && size > 0 ? fFirstBlock->previous : nullptr;
    for (RBlock* piece = head;;) {
        RBlock* following = piece->next;
        if (last) {
            last->Insert(piece);
            last = piece;
        } else {
            block->InsertBefore(piece);
        }
        if (piece == tail)
            break;
        piece = following;
    }
    if (empty)
        delete empty;
    FixFirstBlock();
    fFindHint = fFirstBlock;
    if (undoMode != -1 && fModifiedRanges) {
        fModifiedRanges->InsertBytes(position, count);
        fModifiedRanges->ChangeBytes(position, count, R_GetModifiedColor(), true);
    }
    SetSize(size + count);
}

Rint64 RFile::DeleteBytes(Rint64 position, Rint64 count, int undoMode, int skipCheck)
{
    {
        std::lock_guard<std::recursive_mutex> lock(fByteLock);
        if (RefuseEdit())
            return -1;
        if (!skipCheck && !CheckCanDeleteBytes(0))
            return -1;
        if (position < 0)
            position = 0;
        const Rint64 size = GetSize();
        if (position >= size || count <= 0)
            return -1;
        count = std::min(count, size - position);
        if (undoMode != -1 && fUndoStack)
            fUndoStack->AddUndoDelete(position, count, UndoStatus(undoMode));

        if (position == 0 && count == size) {
            ClearFile();
        } else {
            RBlock* block = FindBlock(position);
            Rint64 offset = position - block->GetPosition();
            // Where the find hint lands: the block before the deleted bytes; null when they start the file.
            RBlock* anchor = offset > 0 ? block : (block == fFirstBlock ? nullptr : block->previous);
            Rint64 remaining = count;
            while (remaining > 0) {
                if (offset > 0) {
                    if (offset + remaining >= block->size) {
                        remaining -= block->size - offset;
                        block->SetSize(offset);
                        block = block->next;
                        offset = 0;
                        continue;
                    }
                    if (block->IsLoaded()) {
                        unsigned char* data = block->data.get();
                        std::memmove(data + offset, data + offset + remaining,
                                     size_t(block->size - offset - remaining));
                        block->SetModified();
                        block->SetSize(block->size - remaining);
                    } else {
                        const bool wasFirst = block == fFirstBlock;
                        block->Split(block->GetPosition() + offset, remaining);
                        if (wasFirst)
                            fFirstBlock = block->previous;
                        anchor = block->previous;
                        delete block;
                    }
                    break;
                }
                if (remaining < block->size) {
                    if (block->IsLoaded()) {
                        unsigned char* data = block->data.get();
                        std::memmove(data, data + remaining, size_t(block->size - remaining));
                        block->SetModified();
                        block->SetSize(block->size - remaining);
                    } else {
                        if (block->sourceID >= 0)
                            block->sourceOffset += remaining;
                        block->SetSize(block->size - remaining);
                    }
                    break;
                }
                remaining -= block->size;
                RBlock* next = block->next;
                if (next == block) {
                    block->SetSize(0);
                    break;
                }
                if (block == fFirstBlock)
                    fFirstBlock = next;
                delete block;
                block = next;
            }
            fFindHint = anchor ? anchor : fFirstBlock;
            SetSize(size - count);
        }
        if (undoMode != -1 && fModifiedRanges)
            fModifiedRanges->DeleteBytes(position, count);
    }
    AfterEdit(RFileListener::kEditDelete, position, count, undoMode);
    return count;
}

void R_SetCopyToFileHook(RCopyToFileHook hook)
{
    gCopyToFileHook = hook;
}

Rint64 RFile::CopyToFile(Rint64 position, Rint64 count, RFile* target, int lock)
{
    std::unique_lock<std::recursive_mutex> ownLock(fByteLock, std::defer_lock);
    if (lock)
        ownLock.lock();
    if (position < 0)
        position = 0;
    std::lock_guard<std::recursive_mutex> targetLock(target->fByteLock);
    // Replacing all of a file that a save is writing would lose the edit as surely as any other change.
    int id = 0;
    if (target->AreEditsLockedForOperation(&id)) {
        R_ShowStatusWarning(EditLockedText(id));
        return -1;
    }
    target->ClearFile();
    const Rint64 size = GetSize();
    if (position >= size || count <= 0)
        return -1;
    count = std::min(count, size - position);
    if (gCopyToFileHook)
        gCopyToFileHook(this, count);
    if (count < RBlock::kPieceSize) {
        RBlock* block = target->fFirstBlock;
        block->SetSize(count);
        block->AllocateData();
        ReadBytes(position, count, block->data.get(), 1);
        target->SetSize(count);
        return count;
    }
    delete target->fFirstBlock;
    target->fFirstBlock = target->fFindHint = nullptr;
    RBlock* head = nullptr;
    RBlock* tail = nullptr;
    const Rint64 end = position + count;
    Rint64 at = position;
    RBlock* block = FindBlock(position);
    Rint64 begin = block->GetPosition();
    while (at < end) {
        while (at >= begin + block->size) {
            begin += block->size;
            block = block->next;
        }
        const Rint64 n = std::min(end, begin + block->size) - at;
        auto* copy = new RBlock;
        copy->file = target;
        // Link first: the cache may release the copy as soon as it enters the ring.
        if (!head) {
            head = tail = copy;
            copy->next = copy->previous = copy;
            target->fFirstBlock = target->fFindHint = head;
        } else {
            tail->Insert(copy);
            tail = copy;
        }
        block->CopyToBlock(copy, at, n);
        at += n;
    }
    target->ReindexBlocks();
    target->SetSize(count);
    return count;
}

void RFile::MarkUndoEndRecord(int type)
{
    if (fUndoStack) {
        std::lock_guard<std::recursive_mutex> lock(fByteLock);
        if (type != -1)
            fUndoStack->SetUndoType(type);
        fUndoStack->SetUndoStatus(fModified);
    }
    const std::vector<RFileViewBase*> views = GetViews();
    if (!views.empty())
        views.front()->UpdateMenuEditUndo();
    SetModified(1);
}

bool RFile::CheckCanInsertDeleteBytes(int insert, int dialog)
{
    QString text;
    if (fSourceKind == kLogicalDrive || fSourceKind == kPhysicalDrive)
        text = insert ? QStringLiteral("Cannot insert bytes into a drive. The drive size is fixed.")
                      : QStringLiteral("Cannot delete bytes from a drive. The drive size is fixed.");
    else if (fSourceKind == kProcess)
        text = insert ? QStringLiteral("Cannot insert bytes into a process.")
                      : QStringLiteral("Cannot delete bytes from a process.");
    else
        return true;
    if (dialog)
        R_ShowError(text);
    else
        R_ShowStatusWarning(text);
    return false;
}

bool RFile::CheckReadOnly(int mode)
{
    QString text;
    int id = 0;
    const bool locked = AreEditsLockedForOperation(&id);
    if (locked)
        text = EditLockedText(id);
    else if (fReadOnly)
        text = QStringLiteral("File is read only.");
    else
        return false;
    // A save is over in moments: no box that would stop it halfway.
    if (mode > 0 && !(locked && id == kOperationSave))
        R_ShowError(text);
    else if (mode > 0)
        R_ShowStatusWarning(text);
    else if (mode == 0)
        R_ShowStatusWarning(text);
    return true;
}

void RFile::SetReadOnly(uint8_t flag)
{
    if (fReadOnly == flag)
        return;
    if (!flag && !fWritable) {
        R_ShowError(QStringLiteral("Cannot switch to write mode for file '") + fName +
                    QStringLiteral("'. File may be marked as read only on disk, file may be on a non-writable media "
                                   "such as a CD, or another program may be accessing this file."));
        return;
    }
    fReadOnly = flag;
    UpdateAllTitles();
}

void RFile::LockEditsForOperation(int id)
{
    std::unique_lock<std::shared_mutex> lock(fOperationLock);
    fOperations.push_back(id);
}

void RFile::UnlockEditsForOperation(int id)
{
    std::unique_lock<std::shared_mutex> lock(fOperationLock);
    for (auto it = fOperations.rbegin(); it != fOperations.rend(); ++it) {
        if (*it == id) {
            fOperations.erase(std::next(it).base());
            return;
        }
    }
}

bool RFile::AreEditsLockedForOperation(int* id)
{
    std::shared_lock<std::shared_mutex> lock(fOperationLock);
    if (fOperations.empty())
        return false;
    if (id)
        *id = fOperations.back();
    return true;
}

QString RFile::GetOperationName(int id)
{
    switch (id) {
    case kOperationSort:
        return QStringLiteral("sort");
    case kOperationSave:
        return QStringLiteral("save");
    default:
        return QStringLiteral("unknown");
    }
}

QString RFile::EditLockedText(int id)
{
    if (id == kOperationSave)
        return QStringLiteral("Could not edit file while it is being saved.");
    return QStringLiteral("Could not edit file while operation %1 is running.").arg(GetOperationName(id));
}

bool RFile::RefuseEdit()
{
    int id = 0;
    if (AreEditsLockedForOperation(&id))
        R_ShowStatusWarning(EditLockedText(id));
    else if (fReadOnly)
        R_ShowStatusWarning(QStringLiteral("File is read only."));
    else
        return false;
    return true;
}

bool RFile::IsFileLinked(int id)
{
    std::lock_guard<std::recursive_mutex> lock(fByteLock);
    if (fClosing || id == fID)
        return false;
    RBlock* block = fFirstBlock;
    do {
        if (block->sourceID == id && !block->IsLoaded())
            return true;
        block = block->next;
    } while (block != fFirstBlock);
    return false;
}

bool RFile::IsFileLinked()
{
    bool linked = false;
    ForEachOpenFile([&](RFile* file) {
        linked = file != this && file->IsFileLinked(fID);
        return !linked;
    });
    return linked;
}

Rint64 RFile::BytesToUnlinkFile(int id)
{
    std::lock_guard<std::recursive_mutex> lock(fByteLock);
    if (fClosing)
        return 0;
    Rint64 total = fUndoStack ? fUndoStack->BytesToUnlinkFile(id) : 0;
    if (id != fID) {
        RBlock* block = fFirstBlock;
        do {
            if (block->sourceID == id)
                total += block->size;
            block = block->next;
        } while (block != fFirstBlock);
    }
    return total;
}

Rint64 RFile::BytesToUnlinkFile()
{
    Rint64 total = 0;
    ForEachOpenFile(
        [&](RFile* file) {
            total += file->BytesToUnlinkFile(fID);
            return true;
        },
        true);
    return total;
}

int RFile::UnlinkFileID(int id, RProgress* progress)
{
    if (fClosing)
        return 0;
    std::lock_guard<std::recursive_mutex> lock(fByteLock);
    if (fUndoStack)
        fUndoStack->UnlinkFile(id);
    if (id == fID)
        return 1;
    RBlock* block = fFirstBlock;
    do {
        if (block->sourceID == id) {
            if (gCache->GetBytesInMemory() + block->size > gCache->GetMemLimit()) {
                if (gCache->AddToSwap(block, progress) < 0)
                    return -1;
            } else {
                block = AccessBlock(block, block->GetPosition());
                if (block->SetModified() != 0)
                    return -1;
                if (progress) {
                    progress->UpdateProgress(block->size);
                    if (progress->ProgressCancelled())
                        return -1;
                }
            }
        }
        block = block->next;
    } while (block != fFirstBlock);
    return 1;
}

int RFile::UnlinkFile(int showProgress)
{
    RProgress* progress = showProgress ? RProgress::StartProgress(BytesToUnlinkFile()) : nullptr;
    int result = 0;
    // Unlinking a file from its own history may drop old records and destroy their stores.
    ForEachOpenFile(
        [&](RFile* file) {
            if (file->UnlinkFileID(fID, progress) != -1)
                return true;
            result = -1;
            return false;
        },
        true);
    // Popped, not ended: a save counts this step in its own progress, which goes on afterwards.
    if (progress)
        progress->PopProgress();
    if (result == 0)
        gCache->CalculateUsedRanges();
    return result;
}

void RFile::CalculateUsedRanges(RRangeList& list, int id)
{
    std::lock_guard<std::recursive_mutex> lock(fByteLock);
    RBlock* block = fFirstBlock;
    do {
        if (block->sourceID == id && block->size > 0)
            list.ChangeBytes(block->sourceOffset, block->size, RTextColor(), true);
        block = block->next;
    } while (block != fFirstBlock);
}

RAddressMap* RFile::MakeAddressMap()
{
    if (!fAddressMap)
        fAddressMap = std::make_unique<RAddressMap>();
    return fAddressMap.get();
}

int RFile::SetStartingAddress(Rint64 address)
{
    if (address == fStartingAddress)
        return 0;
    fAddressMap.reset();
    if (address != 0) {
        fAddressMap = std::make_unique<RAddressMap>();
        fAddressMap->AddRange(0, address);
    }
    fStartingAddress = address;
    return 1;
}

Rint64 RFile::LocalToVirtualAddress(Rint64 address) const
{
    return fAddressMap ? fAddressMap->LocalToVirtualAddress(address) : address;
}

Rint64 RFile::VirtualToLocalAddress(Rint64 address) const
{
    return fAddressMap ? fAddressMap->VirtualToLocalAddress(address) : address;
}
