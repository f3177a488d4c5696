#pragma once

#include "RRepositoryFrame.h"

class TFormZyqEd;

// The main window as the repository sees it while installing: the documents that have its files open.
class RMainRepositoryFrame : public RRepositoryFrame
{
public:
    explicit RMainRepositoryFrame(TFormZyqEd* window) : fWindow(window) {}

    RFile* FindFilePtr(const QString& path) override;
    void ReloadFile(RFile* file) override;
    void CloseFile(RFile* file) override;
    void UpdateAllRepositoryIDs() override;
    QWidget* GetDialogParent() override;

private:
    TFormZyqEd* fWindow;
};
