#pragma once

#include "RTypes.h"

#include <QString>
#include <QStringList>
#include <cstdio>

class RList;
class RProgress;

// File and folder helpers. Names are handed to the system in UTF-8. Every function reports failure through its
// result only (no messages, no exceptions), keeps no state and may be called from any thread.
//
// The _Wait variants retry an operation that may meet a file held by another process: at most `tries` attempts
// with a yield between them (callers pass 500); 0 or fewer tries fail without trying.

// Opening and testing.
FILE* R_FOpen(const QString& name, const char* mode); // fopen; "x" in the mode creates exclusively
FILE* R_FOpen_Wait(const QString& name, const char* mode, int tries);
Rint64 R_GetFileSize(const QString& name); // -1 when it cannot be opened or sized
// True when the file (or folder) can be opened for reading. Never blocks, not even on a FIFO.
bool R_FileExists(const QString& name);
// R_FileExists, or a name that the file factory opens as a drive or a process (see R_SetFileSourceHook).
bool R_ExtendedFileExists(const QString& name);
bool R_CompareFiles(const QString& name1, const QString& name2); // same length and bytes; false when one is missing
Rint64 R_GetFileModifiedTime(const QString& name);               // seconds since 1970 UTC; 0 when unknown
Ruint64 R_DiskFree(const QString& path); // bytes an ordinary user may still write; ~0 when unknown
bool R_IsSymbolicLink(const QString& path);

// The data engine's classifier of names: 0 disk file, 1 logical drive, 2 physical drive, 3 process. The engine
// registers it at start-up; until then (or after null is passed) every name is a disk file.
using RFileSourceHook = int (*)(const QString& name);
void R_SetFileSourceHook(RFileSourceHook hook);

// Deleting, copying, renaming and folders.
bool R_DeleteFile(const QString& name); // false when it does not exist or cannot be removed
bool R_DeleteFile_Wait(const QString& name, int tries);
// Copies through a temporary file beside the target that then replaces it, so the old target survives a failed
// copy. With keepExisting set, an existing target is left alone and the result is false. Copying a file onto
// itself is refused (false).
bool R_CopyFile(const QString& source, const QString& target, int keepExisting);
// Readable and writable by the owner alone: files that hold what the user searched for or opened.
bool R_MakeOwnerOnly(FILE* file);
bool R_MakeOwnerOnly(const QString& name);
bool R_RenameFile(const QString& oldName, const QString& newName); // fails when newName exists
// With replace set an existing newName is replaced atomically; without, an existing newName makes every try fail.
bool R_RenameFile_Wait(const QString& oldName, const QString& newName, int replace, int tries);
bool R_MakeDir(const QString& path); // with every missing parent; true when it already exists
bool R_ForceDirectories(const QString& path);

// Permissions in the program's layout: owner read/write/execute 0x10/0x20/0x40, group 0x100/0x200/0x400,
// others 0x1000/0x2000/0x4000. Get gives -1 when the status cannot be read; Set replaces only the nine
// permission bits (set-user-id, set-group-id and sticky stay).
int R_GetFileAttributesUnix(const QString& name);
bool R_SetFileAttributesUnix(const QString& name, int attributes);
// Windows attributes do not exist here: -1 and 0, nothing changed.
int R_GetFileAttributesWin(const QString& name);
int R_SetFileAttributesWin(const QString& name, int attributes);

// Text files.
// True when a stored line (line feed included, read in pieces of at most 1023 bytes) equals the text exactly.
bool R_FileContainsLine(const QString& name, const char* line);
int R_FileAppendText(const QString& name, const char* text); // 0; -1 when it cannot be opened or written
// Copies source to target line by line, replacing each line that starts with prefix and (when suffix is not
// empty) is longer than suffix and ends with it by replacement, or dropping it when replacement is null; with no
// such line the replacement is appended. A missing source appends the replacement to the target. The target is
// written beside itself and renamed into place, so source and target may be the same file. 0, or -1 when the
// target cannot be written.
int R_FileReplaceText(const QString& target, const QString& source, const char* prefix, const char* suffix,
                      const char* replacement);

// Listing and naming.
// The plain files of the pattern's folder whose names match its last part ("*", "?" and [sets], any case), then,
// with includeFolders, every sub-folder (unfiltered): bare names in the order the system lists them, hidden
// entries left out. types, when given, is emptied and gets (void*)0 per file and (void*)1 per folder. Not
// recursive. progress is not used; count, when given, is set to 0.
QStringList R_ScanDirectory(const QString& pattern, int includeFolders, int unused = 0, RList* types = nullptr,
                            RProgress* progress = nullptr, int* count = nullptr);
// The first of 100 candidates (from first on) that does not exist: the pattern with its "%1" placeholder replaced by
// the number, or followed by it when there is no "%". Empty when all exist. Another process may take the name
// before the caller does: create it with R_FOpen(name, "wbx") and try again on failure.
QString R_GetUniqueLocalFilename(const QString& pattern, int first);
