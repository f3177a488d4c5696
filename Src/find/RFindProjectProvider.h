#pragma once

#include <QString>
#include <memory>
#include <vector>

// A node of the open project. Its type belongs to the project subsystem above this layer: find in files only holds
// the pointer and hands it back to the provider.
struct RProjectRecord;

// One entry of a project folder as find in files walks it: a file, a folder of the project (walked by asking for
// its records in turn), or a folder on disk searched with its own masks and sub-folder flag.
struct RFindProjectEntry
{
    enum Kind : int
    {
        kFile = 0,
        kFolder = 1,
        kDirectory = 2
    };
    int kind = kFile;
    // A file's path, or a folder on disk without its trailing separator.
    QString path;
    QString masks = QStringLiteral("*");
    int subdirectories = 1;
    // A folder of the project: what to ask for next.
    const RProjectRecord* folder = nullptr;
};

// The open project as find in files sees it. The project subsystem installs one at start-up and replaces it
// whenever a project opens or closes.
//
// Threads: callable from any thread. An implementation reads the project on the main thread, so a caller holds no
// lock the main thread may need.
class RFindProjectProvider
{
public:
    virtual ~RFindProjectProvider() = default;
    virtual int IsProjectOpen() = 0;
    // The entries of a folder (the project's top level for null), in the project's order: 0, or -1 when no
    // project is open or the folder has left it meanwhile.
    virtual int GetRecords(const RProjectRecord* folder, std::vector<RFindProjectEntry>* entries) = 0;
};

// Null uninstalls. A run that asked for the provider keeps it alive until it is done with it.
void R_SetFindProjectProvider(std::shared_ptr<RFindProjectProvider> provider);
std::shared_ptr<RFindProjectProvider> R_GetFindProjectProvider();
