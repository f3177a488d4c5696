#pragma once

#include "RProjectRecord.h"

#include <memory>

// The open project as find in files sees it. The project subsystem sits above the find layer and installs a
// provider at start-up; until one is installed no project is open.
//
// Threads: GetOpenProject is called on find threads; the snapshot it returns stays valid however the project
// changes afterwards.
class RFindProjectProvider
{
public:
    virtual ~RFindProjectProvider() = default;
    // The project's top level (a folder record whose children are the project's entries); null when none is open.
    virtual std::shared_ptr<const RProjectRecord> GetOpenProject() = 0;
};

// Null uninstalls. The provider is not owned.
void R_SetFindProjectProvider(RFindProjectProvider* provider);
RFindProjectProvider* R_GetFindProjectProvider();
