#include "RFile.h"

#include "RAssert.h"
#include "RBlock.h"
#include "RCache.h"
#include "RFileViewBase.h"
#include "RList.h"
#include "RMessages.h"
#include "RRangeList.h"
#include "RRecoveryEntry.h"
#include "RRecoveryManager.h"
#include "RUtilCore.h"
#include "RUtilFile.h"
#include "RUtilPath.h"

#include <algorithm>
#include <cstring>

RList* gFileList = nullptr;

namespace {

std::mutex gFileListMutex;
// Slot 0 holds this while there is no swap file, so that no ordinary file ever takes it.
char gPlaceholderTag;

bool IsRealFile(void* item)
{
    return item && item != R_FileListPlaceholder();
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
            const int count = gFileList->GetCount();
            for (int i = 1; i < count && fID < 0; ++i) {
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
        }
    }
    ClearFile();
}

RFile::~RFile()
{
    BeginDestroy();
    {
        std::lock_guard<std::recursive_mutex> lock(fByteLock);
        DestroyBlocks();
    }
    std::lock_guard<std::mutex> lock(gFileListMutex);
    if (gFileList && fID >= 0 && fID < gFileList->GetCount() && gFileList->Get(fID) == this)
        gFileList->Set(fID, fID == 0 ? R_FileListPlaceholder() : nullptr);
}

void RFile::BeginDestroy()
{
    if (fDestroying)
        return;
    fDestroying = true;
    if (fRecoveryEntry && fRecoveryEntry->manager)
        fRecoveryEntry->manager->CloseFile(this);
    // A reused id would otherwise serve this file's bytes to blocks of other files.
    if (fType != kSwapFile)
        UnlinkOthers();
}

void RFile::DestroyBlocks()
{
    RBlock* block = fFirstBlock;
    if (!block)
        return;
    block->previous->next = nullptr;
    while (block) {
        RBlock* following = block->next;
        block->next = block->previous = nullptr;
        delete block;
        block = following;
    }
    fFirstBlock = fFindHint = nullptr;
}

void RFile::UnlinkOthers()
{
    for (RFile* other : GetOpenFiles()) {
        if (other == this)
            continue;
        std::lock_guard<std::recursive_mutex> lock(other->fByteLock);
        RBlock* block = other->fFirstBlock;
        do {
            if (block->sourceID == fID) {
                if (!block->IsLoaded())
                    block = other->AccessBlock(block, block->position);
                block->SetModified();
            }
            block = block->next;
        } while (block != other->fFirstBlock);
    }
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
    fFindHint = fFirstBlock;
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
    block->position = 0;
    block->size = GetSize();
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
    block->position = 0;
    block->size = 0;
    block->next = block->previous = block;
    fFirstBlock = fFindHint = block;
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

void RFile::CreateUID()
{
    fUniqueID = std::make_unique<QUuid>(QUuid::createUuid());
}

bool RFile::HasRecovery() const
{
    return fRecoveryEntry && fRecoveryEntry->active;
}

int RFile::GetRecoveryState() const
{
    return fRecoveryEntry ? fRecoveryEntry->state : 0;
}

RBlock* RFile::FindBlock(Rint64 position)
{
    RBlock* block = fFindHint ? fFindHint : fFirstBlock;
    if (position >= GetSize()) {
        block = fFirstBlock->previous;
    } else {
        while (block->position > position)
            block = block->previous;
        while (position >= block->End())
            block = block->next;
    }
    fFindHint = block;
    return block;
}

RBlock* RFile::AccessBlock(RBlock* block, Rint64 position)
{
    if (block->IsLoaded()) {
        gCache->MoveToTop(block);
        return block;
    }
    if (block->size > RBlock::kPieceSize) {
        const Rint64 offset = (position - block->position) & ~(RBlock::kPieceSize - 1);
        const Rint64 length = std::min(RBlock::kPieceSize, block->size - offset);
        const bool wasFirst = block == fFirstBlock;
        block->Split(block->position + offset, length);
        if (wasFirst && block->position != 0)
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
    RBlock* block = FindBlock(position);
    while (done < count) {
        const Rint64 at = position + done;
        while (at >= block->End())
            block = block->next;
        if (useCache)
            block = AccessBlock(block, at);
        const Rint64 length = std::min(count - done, block->End() - at);
        if (block->IsLoaded()) {
            std::memcpy(buffer + done, block->data.get() + (at - block->position), size_t(length));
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

void RFile::AddView(RFileViewBase* view)
{
    std::lock_guard<std::mutex> lock(fViewsLock);
    fViews.push_back(view);
}

void RFile::RemoveView(RFileViewBase* view)
{
    std::lock_guard<std::mutex> lock(fViewsLock);
    fViews.erase(std::remove(fViews.begin(), fViews.end(), view), fViews.end());
}

std::vector<RFileViewBase*> RFile::GetViews() const
{
    std::lock_guard<std::mutex> lock(fViewsLock);
    return fViews;
}

void RFile::UpdateEditors(int kind, Rint64 position, Rint64 count)
{
    for (RFileViewBase* view : GetViews()) {
        view->SetDirty(true);
        const int toEnd = view->UpdateRanges(kind, position, count);
        if (view->IsQueuedInvalidate())
            view->QueuedInvalidateRange(-1, -1);
        else if (kind != 3 || toEnd == 1)
            view->QueuedInvalidateRange(position, GetSize());
        else
            view->QueuedInvalidateRange(position, position + count);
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
        view->SetCursor(position, 0, -1, select ? 3 : 5, 0);
}

void RFile::SetQueuedInvalidate(bool on)
{
    for (RFileViewBase* view : GetViews())
        view->SetQueuedInvalidate(on);
}

void RFile::CheckQueuedInvalidate()
{
    for (RFileViewBase* view : GetViews())
        view->CheckQueuedInvalidate(false);
}

void RFile::SetModified(uint8_t flag)
{
    const bool changed = fModified != flag;
    fModified = flag;
    if (changed)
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
