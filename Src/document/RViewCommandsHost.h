#pragma once

class TFormEdit;

// What the View menu's editor commands need of the window that runs them, which lives in a higher layer and hands
// itself over when it makes the commands. Main thread only.
class RViewCommandsHost
{
public:
    virtual ~RViewCommandsHost() = default;

    // The status bar fields a command may change.
    enum StatusFields : int
    {
        kStatusAll = 0,
        kStatusPosition = 1,
        kStatusEndian = 2,
        kStatusTabs = 3
    };

    // The document the commands act on; null when none is open.
    virtual TFormEdit* ActiveDocument() = 0;
    // Gives the keyboard focus back to the document after a command that went through a menu.
    virtual void ReturnFocus() = 0;
    // The View menu's checks follow the active document; rebuild 1 makes its lists again.
    virtual void UpdateViewMenu(int rebuild) = 0;
    virtual void UpdateStatus(StatusFields fields) = 0;
};
