#pragma once

#include "RDriveCommandsHost.h"

class TFormZyqEd;

// The main window as the Open Drive command sees it: the drive opens as one of its documents, and its exit is the
// one an elevated restart goes through.
class RMainDriveHost : public RDriveCommandsHost
{
public:
    explicit RMainDriveHost(TFormZyqEd* window) : fWindow(window) {}

    QWidget* DialogParent() override;
    void SaveFocus() override;
    void RestoreFocus() override;
    int OpenDrive(const QString& name, bool readOnly) override;
    bool RestartElevated() override;

private:
    TFormZyqEd* fWindow;
};
