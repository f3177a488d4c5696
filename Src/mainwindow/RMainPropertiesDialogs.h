#pragma once

#include "RPropertiesDialogs.h"

class RMainWindowLink;

// The properties dialogs of the drives layer behind Edit > Properties: the file, logical drive and physical drive
// dialogs, each made on first use over the main frame window and kept. A process has no dialog yet and shows
// nothing. Main thread only.
class RMainPropertiesDialogs : public RPropertiesDialogs
{
public:
    explicit RMainPropertiesDialogs(RMainWindowLink* window) : fWindow(window) {}
    int ShowProperties(RFile* file, QWidget* parent) override;

private:
    RMainWindowLink* fWindow;
};
