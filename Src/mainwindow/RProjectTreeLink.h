#pragma once

class RProject;
struct RProjectRecord;

// A panel that shows the open project as a tree (the workspace panel and the project output panel register one
// each with the main window). Main thread only.
class RProjectTreeLink
{
public:
    virtual ~RProjectTreeLink() = default;

    // Rebuilds the whole tree; project is null when none is open.
    virtual void UpdateProject(RProject* project) = 0;
    // Refreshes the node of one record.
    virtual void UpdateProjectNode(RProjectRecord* record) = 0;
};
