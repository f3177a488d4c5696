#pragma once

#include "RTypes.h"

#include <QString>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <shared_mutex>

class RFile;
struct REditRecord;
struct RUndoRecord;

// The undo and redo history of one file, and beside it the journal of every edit since the last save.
// A user operation is a run of records: its newest record has status 0 or 1, every older one status 255.
//
// Threads: the lists belong to the thread that edits the file while holding its byte lock. The journal is also
// read by the recovery writer under LockEditStackForRead; every change of it takes the lock for writing, and an
// undo or redo that finds the writer inside sets the contention flag, which tells the writer to stop early.
class RUndoStack
{
public:
    RUndoStack();
    ~RUndoStack();
    RUndoStack(const RUndoStack&) = delete;
    RUndoStack& operator=(const RUndoStack&) = delete;

    void SetFileID(int id) { fFileID = id; }
    int GetFileID() const { return fFileID; }

    // Called before the edit changes any byte. 1, or 0 for an empty range.
    int AddUndoChange(Rint64 position, Rint64 size, int status, const unsigned char* bytes, int fill);
    int AddUndoInsert(Rint64 position, Rint64 size, int status, const unsigned char* bytes, RFile* other, int fill);
    int AddUndoDelete(Rint64 position, Rint64 size, int status);
    // The whole of content as one insert at 0 in the journal only, no undo step: bytes that came without undo (a
    // run's writes to a new document) which a recovery file must still carry.
    void JournalInsert(RFile* content);

    // 1, or 0 when there is nothing to undo or redo.
    int Undo();
    int Redo();

    int SetUndoStatus(int status);
    int SetUndoType(int type);
    bool CheckTypeValid(int type) const;
    static QString GetOpName(int type);
    // 1 insert the saved bytes, 2 delete the range, 3 write the saved bytes back, 0 nothing.
    static int ConvertTypeToOp(int type, bool onUndoList);

    bool IsUndoOverwrite() const;
    bool IsRedoOverwrite() const;
    bool IsUndoBigOperation() const;
    bool IsRedoBigOperation() const;

    void TagUndoStack();
    bool CheckChangedSinceTag() const;
    static int CountRecords(const RUndoRecord* record);
    int CheckStackSize();

    Rint64 BytesToUnlinkFile(int id);
    int UnlinkFile(int id);

    void Clear();
    void ClearEditStack();
    // After a write of the document to its own name that succeeded (one that failed or was cancelled leaves the
    // history as it was): every state the history leads back or forward to now differs from the disk.
    void MarkSaved();

    int GetUndoCount() const { return fUndoCount; }
    int GetRedoCount() const { return fRedoCount; }
    int GetLastUndoType() const { return fLastUndoType; }
    int GetLastRedoType() const { return fLastRedoType; }
    const RUndoRecord* GetUndoList() const { return fUndoList; }
    const RUndoRecord* GetRedoList() const { return fRedoList; }

    // The journal, oldest first through next; walk it only between LockEditStackForRead and UnlockEditStack.
    REditRecord* GetEditStackTail() const;
    REditRecord* GetEditStackHead() const { return fEditStack; }
    Rint64 GetEditRecordCount() const { return fEditRecordCount; }
    uint32_t GetNextSequence() const { return fNextSequence; }
    void LockEditStackForRead();
    void UnlockEditStack() { fEditLock.unlock_shared(); }
    // The recovery writer clears it before it starts and stops early once it is set.
    std::atomic<uint8_t> contention{0};

    // Records above this many bytes of history shared with a file are dropped on unlinking.
    static constexpr Rint64 kUnlinkLimit = 52428800;

private:
    // A file of the given purpose holding a copy of bytes as memory blocks of at most 0x8000 bytes, each entered
    // into the cache so that it can be swapped out.
    static RFile* MakeStore(int type, const unsigned char* bytes, Rint64 size);
    RFile* GetFile() const;
    int AddUndo(int type, Rint64 position, Rint64 size, int status, const unsigned char* bytes, RFile* other, int fill);
    void AddEditRecord(int type, uint32_t sequence, int status, Rint64 position, Rint64 size,
                       const unsigned char* bytes, RFile* other, int fill);
    RUndoRecord* AddRecord(int type, uint32_t sequence, Rint64 position, Rint64 size, int status, bool onUndoList,
                           bool clearRedo);
    // Undo and Redo: applies the group at the head of the undo (or redo) list and moves it to the other list.
    int Replay(bool undo);
    void ApplyRecord(RUndoRecord* record, RFile* file, bool onUndoList, bool last);
    void RemoveNewestEditRecord();
    void LockEditStackForWrite();
    static void DeleteList(RUndoRecord* record);
    // Clears the list, its count and its last type, then deletes the records it held.
    static void EmptyList(RUndoRecord*& list, int& count, int& lastType);
    void DeleteUndoList();
    void DeleteRedoList();
    // Walks a list operation by operation; returns the record before the first operation that passes the limit
    // (null when even the first does), and the kept total in bytes.
    RUndoRecord* FindUnlinkCut(RUndoRecord* list, int id, Rint64* total, bool* cut) const;
    // Whether the list is still the one unfinished operation that the last trim kept whole.
    bool StillOneOpenOperation() const;

    int fFileID = -1;
    int fUndoCount = 0;
    // The record count at which the last trim kept one operation larger than the limit whole, else 0.
    int fKeptWholeAt = 0;
    // The serial of the newest record when the last trim found the list to be one unfinished operation and
    // nothing else, else 0: while that operation goes on, the trim has nothing to cut.
    Ruint64 fOpenWholeSerial = 0;
    int fRedoCount = 0;
    RUndoRecord* fUndoList = nullptr;
    RUndoRecord* fRedoList = nullptr;
    int fLastUndoType = 0;
    int fLastRedoType = 0;
    Ruint64 fTag = 0;
    uint32_t fNextSequence = 0;
    REditRecord* fEditStack = nullptr;
    Rint64 fEditRecordCount = 0;
    std::shared_mutex fEditLock;
    // Writers first: a waiting writer holds it, so that a reader that keeps coming back (the recovery writer
    // retrying a file) cannot starve an undo.
    std::mutex fEditTurnstile;
};
