#pragma once

#include <QString>

class QWidget;
class RFile;

// What installing and updating need of the main window, which registers itself (RRepository::SetFrame): the
// document that has a file open, reloading or closing it, and the repository ids the open documents show.
// Main thread only.
class RRepositoryFrame
{
public:
    virtual ~RRepositoryFrame() = default;
    // The file object of the document that has path open, else null.
    virtual RFile* FindFilePtr(const QString& path) = 0;
    // Reloads the document from disk without asking.
    virtual void ReloadFile(RFile* file) = 0;
    // Closes every view of the document without asking.
    virtual void CloseFile(RFile* file) = 0;
    // Each open document looks its repository id up again.
    virtual void UpdateAllRepositoryIDs() = 0;
    // The parent of the repository's dialogs.
    virtual QWidget* GetDialogParent() = 0;
};
