#pragma once

class QWidget;
class TFormEdit;

// What the Search menu's commands need of the window that runs them, which lives in a higher layer and hands
// itself over when it makes the commands. Main thread only.
class RFindCommandsHost
{
public:
    virtual ~RFindCommandsHost() = default;

    // The document the commands act on; null when none is open.
    virtual TFormEdit* ActiveDocument() = 0;
    // The parent of the bars (the window that shows them) and of the dialogs (its frame; may be null).
    virtual QWidget* BarParent() = 0;
    virtual QWidget* DialogParent() = 0;
    // Shows the bar at the active document's editors, hiding the one shown before; hides the current one.
    virtual void ShowBar(QWidget* bar) = 0;
    virtual void HideBar() = 0;
    // The keyboard focus around a dialog, and the active document's editor taking it after a jump.
    virtual void SaveFocus() = 0;
    virtual void ReturnFocus() = 0;
    virtual void FocusDocument() = 0;
    // Shows and raises the dock of the output panel of that number (RPanelHost's numbers).
    virtual void ShowOutput(int index) = 0;
};
