#pragma once

#include "RTypes.h"

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <memory>
#include <set>
#include <sys/stat.h>
#include <vector>

class RFile;
class RFileUnix;
class RProgress;

// The rollback journal of an in-place save: the file's size before the save and its old bytes in every range
// the save overwrites, cuts off or moves. It is durable (synced, with its folder) before the first byte of the
// file is overwritten and is removed only after the new bytes and the new size are synced, so a save that dies
// anywhere leaves either the new file or a journal that turns the file back into the old one. Its name follows
// from the file's folder and identity (device and inode), so that opening the file finds a leftover journal and
// applies it before anything is read (Recover).
//
// A journal is applied only to the file whose save it belongs to: it records the file's path, device and
// inode, and for every stretch of its ranges a hash of the new bytes the save writes there, so that at recovery
// each stretch must hold either its old bytes (from the journal) or exactly those new bytes. The stretches are
// cut at every 512-byte sector of the file and where a write starts or ends: a kill leaves whole writes, but a
// power cut can leave a page with only some of its sectors new, and each sector of it is still old or new.
// Journals that are damaged, inconsistent or not this file's are set aside under another name and never
// applied; the few newest set-aside ones of a file are kept for the user.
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
    // A stretch the save writes: length bytes of the file's position (in the block list) go to target.
    struct Write
    {
        Rint64 position;
        Rint64 target;
        Rint64 length;
    };

    ~RSaveJournal();
    RSaveJournal(const RSaveJournal&) = delete;
    RSaveJournal& operator=(const RSaveJournal&) = delete;

    // Makes the journal file of target (open, with identity info) for ranges within originalSize (sorted,
    // apart) and the writes the save will make (sorted by target, apart): beside the file when its folder has
    // room, else in tempFolder (when given) or the fallback folder. 0, or -105 when it fits nowhere or cannot be
    // created.
    static int Create(RFile* target, const struct stat& info, Rint64 originalSize, Rint64 newSize,
                      std::vector<Range> ranges, const std::vector<Write>& writes, const QString& tempFolder,
                      std::unique_ptr<RSaveJournal>* journal);
    // Hashes the new bytes of the writes (read through target's block list) and copies the ranges' old bytes
    // from target's source, syncs the journal and its folder, then seals it. 0, -90 cancelled, -101 a read of
    // target came up short, -105 the journal could not be written.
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

    // Applies a sealed journal left for file's source by a save that did not finish, removes unsealed ones
    // (the save had not touched the file yet) and a stale sibling file of an interrupted full save. A journal
    // that is damaged, inconsistent or made for another file is renamed with kAsideSuffix and the status bar
    // says so; the file stays as it is. The file has its name and no handle; it is left without one. 0 nothing
    // applied, 1 applied, -1 a journal of this file's save exists that cannot be applied now (it is kept, so
    // that a later open can).
    static int Recover(RFile* file);

    // For a walk over many files: whether the listing of folder leaves Recover nothing to find for a file named
    // in it. False when a journal or sibling file lies there or the folder cannot be listed; links (when given)
    // gets the names that are links, whose leftovers lie beside their targets instead.
    static bool FolderIsClean(const QString& folder, std::set<QByteArray>* links);
    // Whether the fallback folder holds no journal at all.
    static bool FallbackIsClean();

    // The sibling file through which a full save replaces path (a resolved, real file name).
    static QString SiblingName(const QString& path);
    // Creates the sibling of path for target exclusively and locks it while the save runs; one left behind
    // by a save that died is taken over. 0, or -104.
    static int CreateSibling(RFileUnix* target, const QString& path, int mode);

    // The folder for journals that do not fit beside their file; empty restores the system's temporary folder.
    static void SetFallbackFolder(const QString& folder);
    static QString GetFallbackFolder();
    // At start-up: removes journals of the fallback folder, set aside or not, that are older than kStaleDays and
    // belong to no file (no file has the path and identity they record), and that no running save holds. Journals
    // beside files are never touched here. Returns the number removed.
    static int RemoveStale();
    // fsync of a folder, so that names created, renamed or deleted in it last; 0 or -1.
    static int SyncFolder(const QString& folder);

    // The calling thread's scratch buffer of kCopyChunk bytes for saving, kept for the thread's life.
    static unsigned char* GetCopyBuffer();
    // Copies length bytes of from's source at fromOffset into target's source at targetOffset, in runs through the
    // copy buffer that end on multiples of kProgressSlice in target: 0, the code of the failed read or write, or -90
    // once the progress (if any) is cancelled.
    static int CopySource(RFile* from, Rint64 fromOffset, RFile* target, Rint64 targetOffset, Rint64 length,
                          RProgress* progress = nullptr);

    // Where the data of fd at or after offset, before end, begins and ends; a hole up to end gives end twice. A
    // file system that cannot tell holes gives all of [offset, end) as data.
    static void NextData(int fd, Rint64 offset, Rint64 end, Rint64* dataStart, Rint64* dataEnd);
    // The bytes of [offset, offset + length) of fd that lie in data extents, each extent widened to whole 4 KiB
    // blocks and one more on each side, so never less than a copy of them writes; length when holes cannot be
    // told.
    static Rint64 DataBytes(int fd, Rint64 offset, Rint64 length);

    // The first piece of a long write or copy runs up to the next multiple of this in its target.
    static Rint64 ChunkEnd(Rint64 target, Rint64 end)
    {
        return std::min(end, (target / kProgressSlice + 1) * kProgressSlice);
    }
    // The hash recorded for new bytes.
    static Ruint64 Hash(const unsigned char* bytes, Rint64 count);

    static constexpr Rint64 kCopyChunk = Rint64(1) << 20;
    // The most a save writes through a buffer between two looks at its progress, so that on a slow disk the bar
    // still comes in time and a Cancel is taken soon.
    static constexpr Rint64 kProgressSlice = Rint64(256) << 10;
    static constexpr Rint64 kStretch = 512;
    static constexpr int kHeaderSize = 64;
    static constexpr int kRecordHeaderSize = 16;
    static constexpr char kAsideSuffix[] = ".aside";
    // Set-aside journals kept per journal name, the newest ones; older ones go when another is set aside.
    static constexpr int kAsideKept = 3;
    static constexpr int kStaleDays = 30;

private:
    // Part of a range: written with new bytes (hash), left as it is, or cut off by a smaller new size.
    enum
    {
        kStretchWritten = 1,
        kStretchKept = 2,
        kStretchCut = 3
    };
    struct Stretch
    {
        Rint64 length;
        int kind;
        Ruint64 hash;
    };
    enum class Verdict
    {
        kApply,
        kForeign
    };

    RSaveJournal();
    static QStringList Names(RFile* file, const struct stat& info);
    // The same with the file's real path given.
    static QStringList Names(RFile* file, const struct stat& info, const QString& path);
    static QString PathOf(RFile* file);
    static int RecoverOne(RFile* file, const struct stat& info, const QString& name, bool beside);
    // Reads the header and the tables and checks that they agree with each other and with the journal's own
    // size; 1 sealed and consistent, 0 never sealed (the header is still zeros), -1 damaged or inconsistent.
    int Load();
    // Whether the journal belongs to the interrupted save of file (open for reading, identity info).
    Verdict Judge(RFile* file, const struct stat& info, bool beside);
    // Every stretch below currentSize holds its old bytes or, for a written one, its new bytes; without stretches
    // (the first layout, which has no hashes) every journalled byte below currentSize must be old.
    bool StretchesMatch(RFile* file, Rint64 currentSize);
    // Whether a set-aside or leftover journal records a file that still exists with its identity.
    bool BelongsToAFile();
    // Renames the journal out of the way and tells the user; why is the reason for the status bar.
    void SetAside(RFile* file, const QString& why);
    void MakeStretches(const std::vector<Write>& writes);
    void Place();
    int WriteHeader(int state);
    Ruint64 Checksum() const;

    QString fName;
    QString fFolder;
    std::unique_ptr<RFileUnix> fFile;
    int fVersion = 2;
    QByteArray fPath; // the file's resolved name
    std::vector<Range> fRanges;
    std::vector<Stretch> fStretches;  // tiling the ranges in order
    std::vector<Write> fWrites;       // only while a save fills the journal
    std::vector<Rint64> fDataOffsets; // where each range's bytes lie in the journal
    Ruint64 fDevice = 0;
    Ruint64 fInode = 0;
    Rint64 fOriginalSize = 0;
    Rint64 fNewSize = 0;
    Rint64 fDataStart = kHeaderSize; // of the first range record
    Rint64 fFileSize = 0;            // of the journal
};
