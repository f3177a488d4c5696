#pragma once

#include "RProjectRecord.h"
#include "RTypes.h"

#include <QString>
#include <cstdio>
#include <memory>

class RWorkspace;

// The open project: options, the time stamp of its ".zpj" file and a tree of records (files, plain folders, live
// folders and their sub-folders). A parent argument of null means the top level. Read and Write keep the file
// format in RProjectFile.cpp. Main thread only.
class RProject
{
public:
    RProject();
    ~RProject();
    RProject(const RProject&) = delete;
    RProject& operator=(const RProject&) = delete;

    // Queries.
    int GetNumRecords(const RProjectRecord* parent) const;
    // Null when the index is out of range.
    RProjectRecord* GetRecord(int index, const RProjectRecord* parent) const;
    // Index of the first child of that kind named exactly so, searching one level; -1 when none.
    int FindFile(const QString& name, const RProjectRecord* parent, int kind) const;
    // Searches the whole subtree below the parent; the record's index within its own list, or -1.
    int FindRecord(const RProjectRecord* record, const RProjectRecord* parent) const;

    // The folder holding the record; null at the top level or when it is not in the tree.
    RProjectRecord* GetParent(const RProjectRecord* record) const;

    // Adding. A negative or too large index appends.
    RProjectRecord* AddFile(const QString& name, RProjectRecord* parent, int kind, int open, int sorted, int index);
    RProjectRecord* AddFileSorted(const QString& name, RProjectRecord* parent, int kind, int open);
    void AddRecord(RProjectRecord* record);
    void InsertRecord(int index, RProjectRecord* record);
    static void AddChildSorted(RList* list, RProjectRecord* record);
    // A name no child of that kind in the parent has: the name itself, then with 1, 2, ... appended (numbered
    // starts at 1).
    QString GetUniqueName(const QString& name, const RProjectRecord* parent, int kind, int numbered) const;
    // A file dropped onto the tree: 0, or -1 with a status-bar warning when the destination is a live folder.
    int AddRecord(const QString& name, RProjectRecord* dropTarget, int index, RProjectRecord* dropParent);

    // Positive when a sorts before b: folders first, then by name (files by their last path component), by
    // UTF-16 code units.
    static int CompareRecord(const RProjectRecord* a, const RProjectRecord* b);
    // Puts a renamed record back at its sorted place in the parent's list; nothing when it is not there.
    void SortFileRecord(RProjectRecord* parent, RProjectRecord* record);
    // A drag within the tree: 0, or -1 when refused (into a live folder with a warning; into the record's own
    // subtree or onto itself silently).
    int MoveRecord(RProjectRecord* record, RProjectRecord* dropTarget, int index, RProjectRecord* dropParent);
    // Takes the record out wherever it lies below the parent, deleting it with free: 1 when found, else 0.
    int RemoveRecord(RProjectRecord* record, RProjectRecord* parent, int free);
    // Takes the child at the index out (deleting it with free): 0 when the parent has no list, else 1.
    int DeleteRecord(int index, RProjectRecord* parent, int free);
    static void DeleteRecord(RProjectRecord* record);

    // Paths against the project file's folder; drive and process names and a project name without a folder leave
    // them unchanged.
    QString AbsoluteToRelativePath(const QString& path) const;
    QString RelativeToAbsolutePath(const QString& path) const;
    // The form a path is stored in.
    QString ConvertFilePath(const QString& path) const;

    // Live folders.
    void ScanFolderForFiles(RProjectRecord* record);
    static void RestoreOpenNodes(RList* newChildren, RList* oldChildren);
    // Clears the scanned flag of every live folder below the parent.
    void RefreshFolders(RProjectRecord* parent);

    // The project file's time stamp: RecordModifiedTime stores it (0); CheckForChange stores it again and gives 1
    // when it moved.
    int RecordModifiedTime();
    int CheckForChange();

    // The ".zwk" beside the project file.
    QString GetWorkspaceFilename() const;
    RWorkspace* CreateWorkspace();
    RWorkspace* GetWorkspace() const { return fWorkspace.get(); }
    // 0 when the project keeps no workspace, 1 when it was read, -1 when reading failed (the record goes).
    int ReadWorkspace();

    // 0, or -1 when the file could not be written (the old file stays).
    int Write();
    // 0; 203 when the root's end tag was missing (what was read stays); -1 after a warning when the file does
    // not open or holds no project. Meant for a fresh project.
    int Read();

    QString fFilename;
    int fModified = 0;
    // A new project not yet saved under a chosen name.
    int fUntitled = 0;
    // Set when a live folder is added; never cleared.
    int fHasLiveFolders = 0;
    Rint64 fFileTime = 0;
    // 0 ask, 1 reload without asking, 2 ignore.
    int fReloadPolicy = 0;
    int fIncludeWorkspace = 1;
    int fAutoSave = 1;
    // Stored as the inverse "relative_paths".
    int fAbsolutePaths = 0;

private:
    RList* ListOf(const RProjectRecord* parent) const;
    RList* EnsureList(RProjectRecord* parent);
    // The list holding the record somewhere below the parent, with its index there; null when absent.
    RList* FindList(const RProjectRecord* record, const RProjectRecord* parent, int* index) const;
    static bool IsInSubtree(const RProjectRecord* root, const RProjectRecord* record);
    int WriteRecords(FILE* file) const;
    // RelativeToAbsolutePath against a folder given with its trailing slash (empty: unchanged).
    static QString ResolvePath(const QString& path, const QString& folder);

    std::unique_ptr<RList> fRecords;
    std::unique_ptr<RWorkspace> fWorkspace;
};
