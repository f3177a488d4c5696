#pragma once

#include "RBlockIndex.h"
#include "RTypes.h"

#include <QString>
#include <QUuid>
#include <atomic>
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <vector>

class RAddressMap;
class RBlock;
class RProgress;
class RUndoStack;
class RFileListener;
class RFileViewBase;
class RList;
class RRangeList;
class RSaveJournal;
struct RRecoveryLink;
struct stat;

// One open file: its bytes as a piece table, a circular list of RBlock pieces in position order, each saying
// where its bytes come from. Opening reads nothing; bytes are loaded on demand in pieces of at most 0x4000
// bytes through gCache. Subclasses implement the source (disk file, drive).
//
// Threads: the byte lock (recursive) guards the block list, the size and the find hint; take it before the
// cache's lock, never after. Files are created and destroyed on the main, interpreter and find threads.
// Destroying a file takes the byte lock of every other open file in turn (to unlink them), so destroy one while
// holding no byte lock; only stores of undo and journal data, which nothing reads through, may go inside an edit.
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
    // Saving: forces the bytes written so far onto the medium (0, or -102); the identity of the open source
    // (0, or -1 when it has none); opens the source again, keeping the old handle when the name no longer names
    // the same source (0, or the code of OpenHandle).
    virtual int SyncSource() { return 0; }
    virtual int StatSource(struct stat* info)
    {
        (void)info;
        return -1;
    }
    virtual int ReopenHandle(int forWriting);

    // Saving (RFileSave.cpp), main thread. Results: 0, -90 cancelled, -98 no file object for the target, -101 a
    // source read short, -102 a write or sync failed, -104 the target could not be created or opened for
    // writing, -105 the journal or temporary file could not be made, -106 truncating failed. On failure the
    // target on disk is as it was and the block list still reads the edited bytes.
    //
    // Writes the whole file to path through a sibling file that then replaces it.
    int SaveFile(const QString& path, RProgress* progress);
    // The bytes an in-place save must move aside first: unloaded blocks of this file that are out of place.
    Rint64 BytesForQuickSave();
    // What a save of the whole file writes at most: its size less the holes of its bytes still on disk (counted
    // in whole blocks), for a check of free room.
    Rint64 DataBytesForSave();
    // Saves in place behind a rollback journal (beside the file, else in the temporary folder). The commit
    // phase cannot be cancelled.
    int QuickSave(const QString& tempPath, RProgress* progress);
    // Writes the bytes as opened, whatever the edits.
    int SaveOriginalToFile(const QString& path, RProgress* progress);
    // Rebuilds the block list over the source; with clear also drops the history and the modified marks.
    int ReopenFile(int clear);
    // "name_start_size.ext", or with hex "name_<start>h_<size>h.ext"; the plain name for a size of 0 or less.
    QString GetSaveAsSelectionFilename(Rint64 start, Rint64 size, int hex);

    // Makes the object a new, empty file under name; with openHandle also creates it on disk.
    int Create(const QString& name, int openHandle);
    // Frees every block and leaves one empty block; size 0.
    int ClearFile();
    int CloseFile();
    int Rename(const QString& newName);
    // A document gets its undo stack at construction; other purposes have none until enabled.
    void EnableUndo();
    void DisableUndo();
    // A new document whose bytes came while undo was off: they go into the journal as one insert (no undo step) and
    // an auto-recovery write is asked for, since nothing else could rebuild the document after a crash.
    void JournalNewContent();
    RUndoStack* GetUndoStack() const { return fUndoStack.get(); }
    void ClearEditStack();
    // The undo stack's Undo and Redo under the byte lock, with the views told after it is released. 1 or 0.
    int Undo();
    int Redo();

    // Edits. Undo mode -1 records nothing and leaves the modified marks alone (applying undo records); 1 records
    // a complete user edit; any other value (0) one edit of a larger operation closed by MarkUndoEndRecord.
    // Each returns the count edited, or -1 when refused or out of range (callers test <= 0).
    Rint64 ChangeBytes(Rint64 position, Rint64 count, const unsigned char* bytes, int fill, int undoMode);
    Rint64 InsertBytes(Rint64 position, Rint64 count, const unsigned char* bytes, int fill, int undoMode,
                       int skipCheck = 0);
    // Inserts all of other (count is its size); large files are shared as block descriptions, which links this
    // file to other. The caller keeps owning other.
    Rint64 InsertFromFile(Rint64 position, Rint64 count, RFile* other, int undoMode, int skipCheck = 0);
    Rint64 DeleteBytes(Rint64 position, Rint64 count, int undoMode, int skipCheck = 0);
    // Replaces target's contents by [position, position + count); from 0x4000 bytes on the blocks are shared.
    Rint64 CopyToFile(Rint64 position, Rint64 count, RFile* target, int lock);
    void MarkUndoEndRecord(int type);
    // Inserts all of other by moving its blocks into this file, so that no loaded byte is copied, and leaves
    // other empty. other must have no history and no running operation. The count inserted, or -1 when refused,
    // both files then as they were.
    Rint64 TakeOverFile(Rint64 position, RFile* other, int undoMode, int skipCheck = 0);
    // Replaces [start, start + size) by all bytes of scratch as one undo step of undoType (none for 0) and
    // destroys scratch. More than 1024 bytes are taken over block by block, fewer copied. 0, or -89 when
    // refused (a file of fixed size that would grow or shrink, a read-only file), the file then as it was.
    int InsertTempFile(RFile* scratch, Rint64 start, Rint64 size, int undoType);
    // Writes the bytes that exist only in memory of the blocks lying wholly inside [position, position + count)
    // to the swap file and frees them, as the cache does over its limit: copies of the range (undo, the journal)
    // then share the swapped bytes instead of holding their own. Returns where the first block not wholly inside
    // begins (the caller's next position), or the swap's negative code, the rest then left in memory.
    Rint64 SwapOutBytes(Rint64 position, Rint64 count);

    bool CheckCanInsertDeleteBytes(int insert, int dialog);
    bool CheckCanInsertBytes(int dialog) { return CheckCanInsertDeleteBytes(1, dialog); }
    bool CheckCanDeleteBytes(int dialog) { return CheckCanInsertDeleteBytes(0, dialog); }
    // True when edits are refused now; mode > 0 error box, 0 status warning, < 0 silent.
    bool CheckReadOnly(int mode);
    void SetReadOnly(uint8_t flag);
    // Operations that lock edits while they run: every edit, undo and redo is refused meanwhile.
    enum : int
    {
        kOperationSort = 0,
        kOperationSave = 1
    };
    // A running operation that locks edits; the newest registered is the one reported.
    void LockEditsForOperation(int id);
    void UnlockEditsForOperation(int id);
    bool AreEditsLockedForOperation(int* id);
    static QString GetOperationName(int id);
    // The status text for an edit refused while operation id runs.
    static QString EditLockedText(int id);

    // On file A: A reads bytes through file id. Without an id: some open file reads through this one.
    bool IsFileLinked(int id);
    bool IsFileLinked();
    Rint64 BytesToUnlinkFile(int id);
    Rint64 BytesToUnlinkFile();
    // Makes this file independent of file id: 1, 0 when closing, -1 on failure or cancel.
    int UnlinkFileID(int id, RProgress* progress);
    // Makes every open file independent of this one; 0 or -1.
    int UnlinkFile(int showProgress);
    // Marks in list the source ranges of file id that this file's blocks use.
    void CalculateUsedRanges(RRangeList& list, int id);

    void CreateUID();
    void SetUID(const QUuid& uuid);
    void ClearUID();
    QString GetFilenameWithUID() const;
    static bool ContainsUID(const QString& text);
    static QString ParseUID(const QString& text, QUuid* uuid);

    // -1 empty, 0 text, 1 hex, 2 tagged; endian 0 little / 1 big and character set 4 Unicode / 20 UTF-8 when
    // found, else -1.
    int AutoDetectFileType(int* endian, int* charSet);
    static QString OpMessage(const char* name, Rint64 count, Rint64 lines);
    static QString RangeMessage(const char* label, Rint64 start, Rint64 end);
    static QString CountMessage(Rint64 count);
    static QString DateToString(Rint64 milliseconds);

    // 1 when it changed, 0 when it already was that address.
    int SetStartingAddress(Rint64 address);
    Rint64 LocalToVirtualAddress(Rint64 address) const;
    Rint64 VirtualToLocalAddress(Rint64 address) const;
    RAddressMap* GetAddressMap() const { return fAddressMap.get(); }
    // The file's address map, made empty when it has none.
    RAddressMap* MakeAddressMap();

    void Lock() { fByteLock.lock(); }
    void Unlock() { fByteLock.unlock(); }
    bool TryLock() { return fByteLock.try_lock(); }
    std::recursive_mutex& GetByteLock() { return fByteLock; }

    bool HasRecovery() const;
    int GetRecoveryState() const;
    void SetRecoveryEntry(RRecoveryLink* entry) { fRecoveryEntry = entry; }
    RRecoveryLink* GetRecoveryEntry() const { return fRecoveryEntry; }

    // The block holding position; the last block when position is at or beyond the end. O(log n) in the number
    // of blocks, through the position index. Byte lock held.
    RBlock* FindBlock(Rint64 position);
    // The same, with the offset of the block's first byte in begin (when not null): found through the last block,
    // the offset is known on the way, which spares a reader a second walk up the index.
    RBlock* FindBlock(Rint64 position, Rint64* begin);
    // Indexes the block list again; for code that built or resized blocks of the list by hand. Byte lock held.
    void ReindexBlocks();
    // How often FindBlock found the index out of step with the list and rebuilt it (each time a walk over the
    // whole list): edits keep it in step, so this stays put unless a list was changed by hand.
    static int GetBlockIndexRepairs();
    // For tests and debugging; the engine never calls it. Checks the block list (circular both ways, every block
    // this file's, positions contiguous from 0, sizes adding up to the size, every piece describing its bytes: a
    // memory block loaded, a fill byte in range, a source offset not negative), the position index against it
    // and the modified ranges (sorted, apart, inside the file). Empty when sound, else the first fault found.
    // Takes the byte lock.
    std::string CheckIntegrity();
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

    // Byte changes go to the listeners, in the order they were added; file-level requests go to the views (the
    // file's own affairs to the first view only). A document window is both and registers both in one call.
    void AddListener(RFileListener* listener);
    void RemoveListener(RFileListener* listener);
    std::vector<RFileListener*> GetListeners() const;
    void AddView(RFileViewBase* view);
    void RemoveView(RFileViewBase* view);
    template <class Window>
    requires std::derived_from<Window, RFileViewBase> && std::derived_from<Window, RFileListener>
    void AddView(Window* window)
    {
        AddView(static_cast<RFileViewBase*>(window));
        AddListener(static_cast<RFileListener*>(window));
    }
    template <class Window>
    requires std::derived_from<Window, RFileViewBase> && std::derived_from<Window, RFileListener>
    void RemoveView(Window* window)
    {
        RemoveListener(static_cast<RFileListener*>(window));
        RemoveView(static_cast<RFileViewBase*>(window));
    }
    std::vector<RFileViewBase*> GetViews() const;
    // Tells every listener that bytes changed: kind 1 delete, 2 insert, 3 change. Call without the byte lock held.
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

    // The file behind an id, or null.
    static RFile* GetFileByID(int id);
    // The open files from slot 1 up, skipping empty slots. A snapshot: its pointers dangle once a file goes, so
    // code that touches the files walks them with ForEachOpenFile instead.
    static std::vector<RFile*> GetOpenFiles();
    // Calls visit on every open file from slot 1 up, leaving out the swap file, files being destroyed and, with
    // skipUndoStores, stores of undo data; stops when visit returns false. The next file is looked up in the open
    // list afresh after each visit, so a file that visit (or another thread) destroys is never reached, and the
    // file being visited is held: destroying it waits until its visit ends. visit must not destroy the file it
    // is given.
    static void ForEachOpenFile(const std::function<bool(RFile*)>& visit, bool skipUndoStores = false);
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

    uint8_t IsModified() const { return fModified; }
    uint8_t IsReadOnly() const { return fReadOnly; }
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

private:
    // Between HoldViews and ReleaseViews (byte lock held) what the views should hear is queued, so that they
    // are told after the lock is released.
    struct PendingView
    {
        int what; // 0 UpdateEditors, 1 cursor, 2 selection, 3 titles, 4 endian
        int kind;
        Rint64 a, b;
    };
    void HoldViews() { ++fHoldViews; }
    void ReleaseViews();
    int RunWithViewsHeld(int (RUndoStack::*operation)());
    void NotifyEditors(int kind, Rint64 position, Rint64 count);
    void AfterEdit(int kind, Rint64 position, Rint64 count, int undoMode);
    void NotifyUndoAdded();
    // A complete edit records the modified flag to restore; a part of a larger operation continues it.
    int UndoStatus(int undoMode) const { return undoMode == 1 ? int(fModified) : 255; }
    void CheckBlockIndex();
    void FixFirstBlock();
    // Cuts a loaded block longer than 0x8000 bytes into 0x4000-byte pieces and a last one of at most 0x8000.
    void CarvePieces(RBlock* block);
    // The two halves of ChangeBytes, byte lock held and the range inside the file.
    void WriteRange(Rint64 position, Rint64 count, const unsigned char* bytes);
    void FillRange(Rint64 position, Rint64 count, int fill);
    // Links the detached circular chain head..tail of count bytes in at position and accounts for it as an
    // insert. Byte lock held.
    void LinkChain(Rint64 position, Rint64 count, RBlock* head, RBlock* tail, int undoMode);
    friend class RUndoStack;

    // True (and says why in the status bar) when an edit must be refused now: read-only or an operation runs.
    bool RefuseEdit();

    // Saving helpers (RFileSave.cpp).
    int UnlinkForSave(RProgress* progress);
    int SaveInPlace(const QString& tempPath, RProgress* progress);
    // The in-place save that writes the new contents once into a sibling and renames it over the file; 1 when
    // the file is not one it may replace (the journal's way is taken then), else 0 or a code.
    int SaveByRename(const struct stat& info, RProgress* progress);
    // Blocks that read from the journal read this file again, which holds the old bytes once more.
    void PointBack(RSaveJournal* journal);
    int ReplaceFile(const QString& path, RProgress* progress, bool original);

    std::unique_ptr<RUndoStack> fUndoStack;
    std::unique_ptr<RAddressMap> fAddressMap;
    // The journal of an in-place save that could not roll back; its file stays until the next open applies it,
    // and blocks read through it until then.
    std::unique_ptr<RSaveJournal> fSaveJournal;
    mutable std::shared_mutex fOperationLock;
    std::vector<int> fOperations;
    int fHoldViews = 0;
    std::vector<PendingView> fPendingViews;

protected:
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
    std::atomic<uint8_t> fModified{0};
    uint8_t fReadOnly = 0;
    uint8_t fWritable = 0;
    uint8_t fNew = 0;
    uint8_t fKeepTime = 0;
    uint8_t fClosing = 0;
    std::atomic<uint8_t> fDeleted{0};
    uint8_t fIgnoreChanges = 0;
    RBlock* fFirstBlock = nullptr;
    RBlock* fFindHint = nullptr;
    // The last blocks FindBlock answered with and where they begin, while the index has not changed since: a walk
    // that takes turns between a few places (an archive's end record, its directory and the records it points to)
    // finds them without a walk of the index. Guarded by the byte lock.
    struct FoundPlace
    {
        RBlock* block = nullptr;
        Rint64 begin = 0;
        Ruint64 changes = 0;
    };
    FoundPlace fFoundPlaces[4];
    // The positions of the blocks of the list; guarded by the byte lock.
    RBlockIndex fBlockIndex;
    std::unique_ptr<RRangeList> fModifiedRanges;
    // Guards both lists; neither owns its members.
    mutable std::mutex fViewsLock;
    std::vector<RFileListener*> fListeners;
    std::vector<RFileViewBase*> fViews;
    RRecoveryLink* fRecoveryEntry = nullptr;
    int fAutoRecovery = 1;
    bool fDestroying = false;

private:
    // Guarded by R_FileListLock(): walks visiting the file now, whether its construction is done (walks leave it
    // out before) and whether it is being destroyed (walks then leave it out, and its destruction waits for the
    // visits under way).
    int fVisits = 0;
    bool fReady = false;
    bool fRetiring = false;
    void Retire();
};

// The open files by id. Slot 0 belongs to the swap file and holds a placeholder while there is none.
// Guarded by R_FileListLock(); use RFile::GetFileByID and RFile::GetOpenFiles rather than the list itself.
extern RList* gFileList;
std::mutex& R_FileListLock();
void* R_FileListPlaceholder();
