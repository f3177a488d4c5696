#pragma once

#include "RTypes.h"

#include <QString>
#include <QUuid>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class RBlock;
class RFileViewBase;
class RList;
class RRangeList;
struct RRecoveryEntry;

// One open file: its bytes as a piece table, a circular list of RBlock pieces in position order, each saying
// where its bytes come from. Opening reads nothing; bytes are loaded on demand in pieces of at most 0x4000
// bytes through gCache. Subclasses implement the source (disk file, drive).
//
// Threads: the byte lock (recursive) guards the block list, the size and the find hint; take it before the
// cache's lock, never after. Files are created and destroyed on the main, interpreter and find threads.
// Views are told of changes on the editing thread after the byte lock is released.
class RFile
{
public:
    // Purpose codes.
    enum
    {
        kDocument = 0,
        kClipboard = 1,
        kUndoStore = 2,
        kTemporary = 3,
        kSaveTarget = 4,
        kEditStore = 5,
        kSwapFile = 99
    };
    // Source kinds.
    enum
    {
        kDiskFile = 0,
        kLogicalDrive = 1,
        kPhysicalDrive = 2,
        kProcess = 3
    };

    explicit RFile(int type);
    virtual ~RFile();
    RFile(const RFile&) = delete;
    RFile& operator=(const RFile&) = delete;

    virtual QString GetCreateTimeLocalString(const QString& format);
    virtual QString GetWriteTimeLocalString(const QString& format);
    virtual QString GetAccessTimeLocalString(const QString& format);
    virtual int LockVolume() { return 0; }
    virtual int UnlockVolume() { return 0; }
    virtual int GetLastLockVolumeFailed() { return 0; }
    // Base version: the subclass has opened the source and set the size; builds one block over it.
    virtual int Open(const QString& name, int readOnly);
    virtual bool CheckForChange() { return false; }
    virtual void DisplayReadError();
    virtual int DisplayOpenError(int code);
    virtual int CheckCanWrite(int reopen);
    virtual Rint64 GetWriteTimestamp() { return 0; }
    virtual int ReleaseHandle() { return 0; }
    virtual int GrabHandle() { return 0; }
    virtual bool HasValidHandle() = 0;
    virtual QString GetSaveAsFilename();
    virtual void CreateBlockStructure(RBlock* block);
    virtual Rint64 MapLocalToPhysical(Rint64 position) { return position; }
    // 0 when all count bytes moved, else -101 (read) / -102 (write); the count moved goes to got / written.
    // A failed read leaves zeros in the whole buffer.
    virtual int ReadDataFromSource(unsigned char* buffer, Rint64 position, Rint64 count, Rint64* got) = 0;
    virtual int WriteDataToSource(const unsigned char* buffer, Rint64 position, Rint64 count, Rint64* written) = 0;
    virtual int OpenHandle(int forWriting, int create) = 0;
    virtual int CloseHandle() { return 0; }
    virtual void CheckFileTime(int keep) { (void)keep; }
    virtual void ClearFileTime() {}
    virtual int SetEndOfFile(Rint64 size)
    {
        (void)size;
        return 0;
    }
    // True when the source is gone: deleted, or replaced by another file under the name.
    virtual bool IsGoneFromDisk() { return false; }

    // Makes the object a new, empty file under name; with openHandle also creates it on disk.
    int Create(const QString& name, int openHandle);
    // Frees every block and leaves one empty block; size 0.
    int ClearFile();
    int CloseFile();
    int Rename(const QString& newName);
    void EnableUndo() {}
    void DisableUndo() {}
    void CreateUID();

    void Lock() { fByteLock.lock(); }
    void Unlock() { fByteLock.unlock(); }
    bool TryLock() { return fByteLock.try_lock(); }
    std::recursive_mutex& GetByteLock() { return fByteLock; }

    bool HasRecovery() const;
    int GetRecoveryState() const;
    void SetRecoveryEntry(RRecoveryEntry* entry) { fRecoveryEntry = entry; }
    RRecoveryEntry* GetRecoveryEntry() const { return fRecoveryEntry; }

    // The block holding position; the last block when position is at or beyond the end. Byte lock held.
    RBlock* FindBlock(Rint64 position);
    // Makes the aligned 0x4000-byte piece of block that holds position a block of its own, loads it and returns
    // it. Byte lock held.
    RBlock* AccessBlock(RBlock* block, Rint64 position);
    // Copies up to count bytes at position into buffer; the number copied, 0 on failure. Always takes the byte
    // lock (the flag is kept for callers); unused is ignored.
    Rint64 ReadBytes(Rint64 position, Rint64 count, unsigned char* buffer, int useCache, int unused = 0, int lock = 1);
    // True when the file is at least a quarter of the cache's limit: read it with useCache off.
    bool IsBigFile();
    bool CanInsertBytes() const { return fSourceKind == kDiskFile; }
    // Position of the first occurrence of text's bytes, -1 when none.
    Rint64 SimpleFind(const char* text);

    void AddView(RFileViewBase* view);
    void RemoveView(RFileViewBase* view);
    std::vector<RFileViewBase*> GetViews() const;
    // kind 1 delete, 2 insert, 3 change. Call without the byte lock held.
    void UpdateEditors(int kind, Rint64 position, Rint64 count);
    void UpdateAllTitles();
    void UpdateAllInterfaces();
    void UpdateAllRepositoryIDs();
    void UpdateAllSelections(Rint64 start, Rint64 size);
    void UpdateAllCursors(Rint64 position, int select);
    void SetQueuedInvalidate(bool on);
    void CheckQueuedInvalidate();
    void SetModified(uint8_t flag);
    void SetKeepTime(uint8_t flag);

    // Walks over all open files start here: slot 1 up, skipping empty slots. The file behind an id, or null.
    static RFile* GetFileByID(int id);
    static std::vector<RFile*> GetOpenFiles();
    // Marks [sourceOffset, +size) of every block whose source is the swap file in the cache's used ranges.
    void CalculateUsedRanges();

    const QString& GetName() const { return fName; }
    void SetName(const QString& name) { fName = name; }
    const QString& GetSecondName() const { return fSecondName; }
    void SetSecondName(const QString& name) { fSecondName = name; }
    int GetType() const { return fType; }
    int GetSourceKind() const { return fSourceKind; }
    int GetID() const { return fID; }
    int GetSectorSize() const { return fSectorSize; }
    Rint64 GetSize() const { return fSize.load(std::memory_order_relaxed); }
    Rint64 GetSizeAtOpen() const { return fSizeAtOpen; }
    RBlock* GetFirstBlock() const { return fFirstBlock; }
    int GetBlockCount() const;
    RRangeList* GetModifiedRanges() const { return fModifiedRanges.get(); }
    const QUuid* GetUniqueID() const { return fUniqueID.get(); }
    Rint64 GetStartingAddress() const { return fStartingAddress; }
    void SetStartingAddress(Rint64 address) { fStartingAddress = address; }

    uint8_t IsModified() const { return fModified; }
    uint8_t IsReadOnly() const { return fReadOnly; }
    void SetReadOnly(uint8_t flag) { fReadOnly = flag; }
    uint8_t IsWritable() const { return fWritable; }
    uint8_t IsNew() const { return fNew; }
    void SetNew(uint8_t flag) { fNew = flag; }
    uint8_t GetKeepTime() const { return fKeepTime; }
    uint8_t IsClosing() const { return fClosing; }
    void SetClosing(uint8_t flag) { fClosing = flag; }
    // The main window found the file gone from disk (or chose to ignore that); cleared by a successful grab.
    uint8_t IsDeleted() const { return fDeleted.load(); }
    void SetDeleted(uint8_t flag) { fDeleted = flag; }
    // 0 ask, 1 reload, 2 ignore changes on disk.
    uint8_t GetIgnoreChanges() const { return fIgnoreChanges; }
    void SetIgnoreChanges(uint8_t mode) { fIgnoreChanges = mode; }
    int GetAutoRecovery() const { return fAutoRecovery; }
    void SetAutoRecovery(int value) { fAutoRecovery = value; }

protected:
    void SetSize(Rint64 size) { fSize.store(size, std::memory_order_relaxed); }
    // The first step of destruction, while the source can still be read: tells the recovery manager and
    // unlinks other files. The most derived destructor calls it before it closes its source.
    void BeginDestroy();
    void DestroyBlocks();
    // Turns every block of another file that reads through this one into memory (or swap) bytes.
    void UnlinkOthers();

    QString fName;
    const int fType;
    int fSourceKind = kDiskFile;
    int fID = -1;
    int fSectorSize = 0;
    std::atomic<Rint64> fSize{0};
    Rint64 fSizeAtOpen = 0;
    std::recursive_mutex fByteLock;
    Rint64 fStartingAddress = 0;
    QString fSecondName;
    std::unique_ptr<QUuid> fUniqueID;
    uint8_t fModified = 0;
    uint8_t fReadOnly = 0;
    uint8_t fWritable = 0;
    uint8_t fNew = 0;
    uint8_t fKeepTime = 0;
    uint8_t fClosing = 0;
    std::atomic<uint8_t> fDeleted{0};
    uint8_t fIgnoreChanges = 0;
    RBlock* fFirstBlock = nullptr;
    RBlock* fFindHint = nullptr;
    std::unique_ptr<RRangeList> fModifiedRanges;
    mutable std::mutex fViewsLock;
    std::vector<RFileViewBase*> fViews; // not owned
    RRecoveryEntry* fRecoveryEntry = nullptr;
    int fAutoRecovery = 1;
    bool fDestroying = false;
};

// The open files by id. Slot 0 belongs to the swap file and holds a placeholder while there is none.
// Guarded by R_FileListLock(); use RFile::GetFileByID and RFile::GetOpenFiles rather than the list itself.
extern RList* gFileList;
std::mutex& R_FileListLock();
void* R_FileListPlaceholder();
