#pragma once

class QWidget;
class TFormEdit;
class TFormFindBar;
class TFormGotoBar;

// What the find and go-to commands need of the window that runs them, which lives in a higher layer and hands
// itself over when it makes the commands. Main thread only.
class RFindCommandsHost
{
public:
    virtual ~RFindCommandsHost() = default;

    // The document the commands act on; null when none is open.
    virtual TFormEdit* ActiveDocument() = 0;
    // The window's bars, made on first use; null while none is registered.
    virtual TFormFindBar* FindBar() = 0;
    virtual TFormGotoBar* GotoBar() = 0;
    // Shows the bar at the active document's editors, hiding the one shown before; hides the current one.
    virtual void ShowBar(QWidget* bar) = 0;
    virtual void HideBar() = 0;
};
