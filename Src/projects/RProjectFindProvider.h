#pragma once

#include "RFindProjectProvider.h"

class RProject;

// Find in files over one open project, or over none. The window installs one over no project at start-up and a
// new one whenever a project opens or closes; Detach is called before its project is deleted, as a run on a find
// thread may still hold the provider.
//
// Threads: the queries from any thread; they read the project on the main thread, which the caller must not block.
// Detach on the main thread. fProject is only touched on the main thread.
class RProjectFindProvider : public RFindProjectProvider
{
public:
    explicit RProjectFindProvider(RProject* project) : fProject(project) {}

    int IsProjectOpen() override;
    // A live folder is given as its folder on disk with its own masks, so each run reads the disk again; a plain
    // folder as itself, asked for in turn.
    int GetRecords(const RProjectRecord* folder, std::vector<RFindProjectEntry>* entries) override;

    void Detach();

    // Main thread: replaces the installed provider by one over the project (none for null), detaching the old one.
    static void Install(RProject* project);

private:
    RProject* fProject;
};
