#pragma once

#include "RFile.h"

#include <QByteArray>
#include <mutex>
#include <sys/stat.h>
#include <utility>
#include <vector>

// An RFile over a file on disk, through positioned reads and writes on a descriptor (see RFileIO).
//
// The descriptor stays open for the file's life, also across ReleaseHandle: a held descriptor keeps reading
// the bytes the blocks were built over even when another program replaces the file by rename, where reopening
// by name would silently serve another file's bytes under old offsets.
class RFileUnix : public RFile
{
public:
    explicit RFileUnix(int type);
    ~RFileUnix() override;

    QString GetCreateTimeLocalString(const QString& format) override;
    QString GetWriteTimeLocalString(const QString& format) override;
    QString GetAccessTimeLocalString(const QString& format) override;
    // 0, or -1 when the file cannot be opened for reading or is no regular file (a folder, a device, a FIFO).
    int Open(const QString& name, int readOnly) override;
    // The next Open is of a file to read and close again, found in a clean folder (RSaveJournal::FolderIsClean)
    // just before: it leaves out the look for an interrupted save, and when read only, the probe for writing (the
    // file is then not writable).
    void OpenNextToScan() { fScanOpen = true; }
    // The base text, with one more line saying why when the system or the kind of file gave a reason.
    int DisplayOpenError(int code) override;
    // True once after the file under the name changed: modification time (ns), size or inode.
    bool CheckForChange() override;
    Rint64 GetWriteTimestamp() override;
    // Keeps the descriptor (see the class comment) and only notes the release; 0.
    int ReleaseHandle() override;
    // After a release: clears the deleted flag and returns 0; -1 when the descriptor was closed meanwhile, or
    // when the name no longer names a file (the file stays released then). Otherwise 1, nothing to do.
    int GrabHandle() override;
    bool HasValidHandle() override { return fDescriptor.load() >= 0; }
    int ReadDataFromSource(unsigned char* buffer, Rint64 position, Rint64 count, Rint64* got) override;
    int WriteDataToSource(const unsigned char* buffer, Rint64 position, Rint64 count, Rint64* written) override;
    // create: makes or truncates the file read-write (the umask applies; the swap file is made exclusively,
    // 0600, and locked); 0, -99 when it cannot be opened, -104 when it cannot be created.
    int OpenHandle(int forWriting, int create) override;
    int CloseHandle() override;
    // Gives up the descriptor without closing it; the caller closes it.
    int DetachHandle() { return fDescriptor.exchange(-1); }
    void CheckFileTime(int keep) override;
    void ClearFileTime() override;
    // size -1: just after the highest byte written through the descriptor. 0 or -106.
    int SetEndOfFile(Rint64 size) override;
    bool IsGoneFromDisk() override;
    virtual Rint64 GetFileSize();
    // fsync; 0 or -102.
    int SyncSource() override;
    int StatSource(struct stat* info) override;
    // Opens the name anew and takes the new descriptor only when it is the file already held: a file replaced
    // on disk meanwhile must not receive writes meant for the old one. 0, or -99 keeping the old descriptor.
    int ReopenHandle(int forWriting) override;
    // Creates name exclusively (O_EXCL, never through a link) with mode under the umask and takes it as the
    // source; 0, or -104 with errno set.
    int CreateExclusive(const QString& name, int mode);

    int GetHandle() const { return fDescriptor.load(); }
    // A descriptor of its own on the source, for reads that go on after the document's byte lock is let go,
    // whatever becomes of this object meanwhile; the caller closes it. -1 without a descriptor.
    int DuplicateHandle();
    // Whether [position, position + count) lies in a hole of the source, which reads as zeros without a system call.
    // A big source's data extents are looked up once per descriptor, at its first read; writing or truncating
    // through the descriptor fills or moves holes, so the map is then given up until the next descriptor.
    bool InsideHole(Rint64 position, Rint64 count);

private:
    bool fScanOpen = false;
    struct Identity
    {
        dev_t device = 0;
        ino_t inode = 0;
        Rint64 size = -1;
        struct timespec modified = {0, 0};

        bool operator==(const Identity& o) const;
    };

    QString GetTimeString(const QString& format, int which);
    void BuildHoleMap();
    // disable 1: no map until the next descriptor; 0: look the extents up again at the next read.
    void ForgetHoles(int disable);

    std::atomic<int> fDescriptor{-1};
    // Why the last open was refused: the system's error text or the kind of file; empty for a missing file.
    QString fOpenFailReason;
    // Set by ReleaseHandle (main thread), cleared by a grab or a new descriptor. Reads on worker threads grab
    // too, so the name a grab looks for is the one noted at the release, under fReleaseLock, not fName.
    std::atomic<bool> fReleased{false};
    std::mutex fReleaseLock;
    QByteArray fReleasedName;
    time_t fCreated = 0;
    time_t fAccessed = 0;
    time_t fModifiedTime = 0;
    struct timespec fAccessedNs = {0, 0};
    struct timespec fModifiedNs = {0, 0};
    // What the last change check saw under the name; modified 0 means no check is possible yet.
    Identity fLastSeen;
    std::atomic<Rint64> fHighestWritten{0};
    // Guards the hole map: readers of several threads share it.
    std::mutex fHoleLock;
    int fHoleState = 0;     // 0 not looked up yet, 1 ready, -1 not used
    Rint64 fMappedSize = 0; // the source's size when the map was made; beyond it nothing counts as a hole
    std::vector<std::pair<Rint64, Rint64>> fDataExtents; // [start, end), ascending
};
