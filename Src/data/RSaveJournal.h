#pragma once

#include "RTypes.h"

#include <QString>
#include <memory>
#include <sys/stat.h>
#include <vector>

class RFile;
class RFileUnix;
class RProgress;

// The rollback journal of an in-place save: the file's size before the save and its old bytes in every range
// the save overwrites, cuts off or moves. It is durable (synced, with its folder) before the first byte of the
// file is overwritten and is removed only after the new bytes and the new size are synced, so a save that dies
// anywhere leaves either the new file or a journal that turns the file back into the old one. Its name follows
// from the file's identity (device and inode), so that opening the file finds a leftover journal and applies it
// before anything is read (Recover).
//
// While a save runs the journal is also an open file object that the blocks moved out of place read from.
// Main thread.
class RSaveJournal
{
public:
    // [offset, offset + length) of the file as it was.
    struct Range
    {
        Rint64 offset;
        Rint64 length;
    };

    ~RSaveJournal();
    RSaveJournal(const RSaveJournal&) = delete;
    RSaveJournal& operator=(const RSaveJournal&) = delete;

    // Makes the journal file of target (open, with identity info) for ranges within originalSize: beside the
    // file when its folder has room, else in tempFolder (when given) or the fallback folder. 0, or -105 when it
    // fits nowhere or cannot be created.
    static int Create(RFile* target, const struct stat& info, Rint64 originalSize, Rint64 newSize,
                      std::vector<Range> ranges, const QString& tempFolder, std::unique_ptr<RSaveJournal>* journal);
    // Copies the ranges from target, syncs the journal and its folder, then seals it. 0, -90 cancelled, -101 a
    // read of target came up short, -105 the journal could not be written.
    int Fill(RFile* target, RProgress* progress);
    // Where the old byte at offset lies in the journal file; -1 when no range holds it.
    Rint64 JournalOffset(Rint64 offset) const;
    // The old offset of the byte at offset in the journal file (the inverse of JournalOffset); -1 outside.
    Rint64 OriginalOffset(Rint64 journalOffset) const;
    // The journal as a source for blocks.
    RFile* GetFile() const;
    // Writes the journalled bytes inside [from, to) back into target, restores the old size and syncs. 0, or
    // the code of the failing read, write, truncation or sync.
    int RollBack(RFile* target, Rint64 from, Rint64 to);
    // Deletes the journal file and syncs its folder. 0 once the name is gone (a failed folder sync only risks
    // an unneeded roll-back after a power cut), -1 when it could not be deleted.
    int Remove();
    const QString& GetName() const { return fName; }

    // Applies a sealed journal left for file's source by a save that did not finish and removes unsealed or
    // stale ones, and a stale sibling file of an interrupted full save. The file has its name and no handle;
    // it is left without one. 0 nothing applied, 1 applied, -1 a journal exists that cannot be applied now
    // (it is kept, so that a later open can).
    static int Recover(RFile* file);

    // The sibling file through which a full save replaces path (a resolved, real file name).
    static QString SiblingName(const QString& path);
    // Creates the sibling of path for target exclusively and locks it while the save runs; one left behind
    // by a save that died is taken over. 0, or -104.
    static int CreateSibling(RFileUnix* target, const QString& path, int mode);

    // The folder for journals that do not fit beside their file; empty restores the system's temporary folder.
    static void SetFallbackFolder(const QString& folder);
    static QString GetFallbackFolder();
    // fsync of a folder, so that names created, renamed or deleted in it last; 0 or -1.
    static int SyncFolder(const QString& folder);

    // The calling thread's scratch buffer of kCopyChunk bytes for saving, kept for the thread's life.
    static unsigned char* GetCopyBuffer();
    // Copies length bytes of from's source at fromOffset into target's source at targetOffset, in runs through the
    // copy buffer: 0, the code of the failed read or write, or -90 once the progress (if any) is cancelled.
    static int CopySource(RFile* from, Rint64 fromOffset, RFile* target, Rint64 targetOffset, Rint64 length,
                          RProgress* progress = nullptr);

    static constexpr Rint64 kCopyChunk = Rint64(1) << 20;
    static constexpr int kHeaderSize = 64;
    static constexpr int kRecordHeaderSize = 16;

private:
    RSaveJournal();
    static QStringList Names(RFile* file, const struct stat& info);
    static int RecoverOne(RFile* file, const struct stat& info, const QString& name);
    // Reads the header and the record table; 1 sealed and intact, 0 not sealed, -1 damaged.
    int Load(const struct stat& info);
    void Place();
    int WriteHeader(int state);
    Ruint64 Checksum() const;

    QString fName;
    QString fFolder;
    std::unique_ptr<RFileUnix> fFile;
    std::vector<Range> fRanges;
    std::vector<Rint64> fDataOffsets; // where each range's bytes lie in the journal
    Ruint64 fDevice = 0;
    Ruint64 fInode = 0;
    Rint64 fOriginalSize = 0;
    Rint64 fNewSize = 0;
    Rint64 fFileSize = 0; // of the journal
};
