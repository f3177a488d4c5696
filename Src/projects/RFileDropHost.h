#pragma once

class QString;
class RFloatingDockWidget;

// What files dropped from outside need of the window they land on, which lives in a higher layer and hands itself
// over when it makes the drop handler. Main thread only.
class RFileDropHost
{
public:
    virtual ~RFileDropHost() = default;
    // A project or workspace file opens as such.
    virtual int OpenProject(const QString& name) = 0;
    // Imports the file when the drop settings ask for its kind: false when they do not.
    virtual bool ImportOnDrop(const QString& name) = 0;
    // Opens the file as a document: into the floating window's first group, or where the main window places it
    // for null.
    virtual void OpenDropped(const QString& name, RFloatingDockWidget* floating) = 0;
    virtual void BringToFront() = 0;
};
