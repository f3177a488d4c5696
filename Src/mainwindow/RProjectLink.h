#pragma once

#include <QString>

// What the main window's title reads of the current project until the project subsystem implements it. Main
// thread only.
class RProjectLink
{
public:
    virtual ~RProjectLink() = default;

    // The project file's full name.
    virtual QString GetFilename() const = 0;
    virtual bool IsModified() const = 0;
};
