#pragma once

#include "RList.h"

#include <QString>
#include <cstdint>

// One node of a project tree: a file, a plain folder, a live folder mirroring a directory, or a sub-folder found
// inside a live folder. A record owns its children. Main thread only.
struct RProjectRecord
{
    enum : uint8_t
    {
        kFile = 0,
        kFolder = 1,
        kLiveFolder = 2,
        kLiveSubFolder = 3
    };

    RProjectRecord();
    // Deletes the whole subtree without recursing, so a deep tree cannot exhaust the stack.
    ~RProjectRecord();
    RProjectRecord(const RProjectRecord&) = delete;
    RProjectRecord& operator=(const RProjectRecord&) = delete;

    // The live record with that identity, or null. Identities mix a number drawn once per process with a count, so
    // a value from another process (a drag from a second instance) or from an earlier run names no record here.
    static RProjectRecord* FromId(uint64_t id);
    uint64_t GetId() const;

    bool IsFolder() const { return kind != kFile; }
    bool IsLive() const { return kind == kLiveFolder || kind == kLiveSubFolder; }
    int GetNumChildren() const { return children ? children->GetCount() : 0; }
    RProjectRecord* GetChild(int index) const { return static_cast<RProjectRecord*>(children->Get(index)); }

    uint8_t kind = kFile;
    uint8_t open = 0;
    // Live folders: list the directory's sub-folders too.
    uint8_t includeSubFolders = 1;
    // Live folders: the children mirror the directory; cleared to ask for a new scan.
    uint8_t scanned = 0;
    // A file's absolute path, or a folder's shown name.
    QString name;
    // Null until the first child arrives.
    RList* children = nullptr;
    // Live folders: the absolute directory without trailing slash, and the file masks (empty lists every file).
    QString directory;
    QString filter;

private:
    mutable uint64_t fId = 0;
};
