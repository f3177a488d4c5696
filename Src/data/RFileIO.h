#pragma once

#include "RTypes.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/types.h>

// The system calls behind disk sources and the swap file, in one replaceable object so that tests can count
// reads or make writes fail (a disk that fills up, a file that cannot be opened). Each call behaves like the
// POSIX call of the same name: -1 with errno set on failure. Any thread may call; an installed object must be
// safe for concurrent calls.
class RFileIO
{
public:
    virtual ~RFileIO() = default;

    virtual int Open(const char* path, int flags, int mode);
    virtual int Close(int fd);
    virtual Rint64 PRead(int fd, void* buffer, Rint64 count, Rint64 offset);
    virtual Rint64 PWrite(int fd, const void* buffer, Rint64 count, Rint64 offset);
    virtual int FSync(int fd);
    virtual int FTruncate(int fd, Rint64 size);
    // fallocate with FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE: the range reads as zeros and, where the file
    // system can, holds no blocks. EOPNOTSUPP where it cannot.
    virtual int PunchHole(int fd, Rint64 offset, Rint64 length);
    // lseek; sparse sources ask with SEEK_DATA and SEEK_HOLE where their holes are.
    virtual Rint64 LSeek(int fd, Rint64 offset, int whence);
    virtual int Rename(const char* from, const char* to);
    virtual int FStat(int fd, struct stat* info);
    virtual int Stat(const char* path, struct stat* info);
    virtual int Unlink(const char* path);
    virtual int FChmod(int fd, mode_t mode);
    virtual int Chmod(const char* path, mode_t mode);
    virtual int FChown(int fd, uid_t owner, gid_t group);
    virtual int FUTimens(int fd, const struct timespec times[2]);
    virtual int StatVFS(const char* path, struct statvfs* info);
    // Like copy_file_range: count bytes from one file to another inside the kernel; the bytes moved or -1.
    virtual Rint64 CopyFileRange(int from, Rint64 fromOffset, int to, Rint64 toOffset, Rint64 count);
    // Extended attributes (ACLs among them), like flistxattr, fgetxattr and fsetxattr.
    virtual Rint64 FListXattr(int fd, char* names, Rint64 size);
    virtual Rint64 FGetXattr(int fd, const char* name, void* value, Rint64 size);
    virtual int FSetXattr(int fd, const char* name, const void* value, Rint64 size);

    // Points that saving passes, in order, so that a test can stop the process there. Does nothing here.
    enum
    {
        kSaveJournalSealed = 1, // in place: the journal is durable, nothing overwritten yet
        kSaveMidWrite,          // half of the new bytes written (in place or into the sibling file)
        kSaveInPlaceWritten,    // in place: every byte written and synced, the journal not yet removed
        kSaveBeforeRename,      // the sibling file is complete and synced
        kSaveAfterRename        // the sibling file has replaced the target, its folder not yet synced
    };
    virtual void Reached(int point) { (void)point; }
};

// Whole transfers through the object in use: they retry after EINTR and go on after short counts until count
// bytes moved or the call gives no more. They return the bytes moved; when that is short, error (if given) holds
// the errno, EIO for an end without one, or EBADF for a negative descriptor.
Rint64 R_PReadFully(int fd, void* buffer, Rint64 count, Rint64 offset, int* error = nullptr);
Rint64 R_PWriteFully(int fd, const void* buffer, Rint64 count, Rint64 offset, int* error = nullptr);

// The object in use; never null. Installing null restores the plain system calls. The caller keeps ownership
// and must keep the object alive until it is replaced.
RFileIO* R_GetFileIO();
void R_SetFileIO(RFileIO* io);
