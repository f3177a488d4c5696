#pragma once

class QWidget;
class RCharSet;
class TFormEdit;

// What the Tools menu's commands need of the window that runs them, which lives in a higher layer and hands itself
// over when it makes the commands. Main thread only.
class RToolsCommandsHost
{
public:
    virtual ~RToolsCommandsHost() = default;

    // The document the commands act on; null when none is open.
    virtual TFormEdit* ActiveDocument() = 0;
    // The parent of the tools' dialogs, and the keyboard focus around them.
    virtual QWidget* DialogParent() = 0;
    virtual void SaveFocus() = 0;
    virtual void ReturnFocus() = 0;
    // The Tools menu's states follow a command that changed them (a sort that started).
    virtual void UpdateMenu() = 0;
    // Shows the dock of the output panel of that number (RPanelHost's numbers), or refreshes the panel when it is
    // visible.
    virtual void ShowOutput(int index) = 0;
    virtual void RefreshOutput(int index) = 0;
    // The open calculator document (null when none is open), a new one made the active document (false when it
    // could not be made), and another document made the active one.
    virtual TFormEdit* FindCalculator() = 0;
    virtual bool NewCalculatorDocument() = 0;
    virtual void SelectDocument(TFormEdit* document) = 0;
    // The Tools menu's check of the base converter: whether the window should be shown.
    virtual bool BaseConverterChecked() = 0;
    // A whole document converted into another character set and byte order (-1 keeps its order) shows its bytes
    // in them, and the menus follow; the status bar follows a conversion.
    virtual void ShowInCharSet(TFormEdit* document, RCharSet* set, int endian) = 0;
    virtual void UpdateStatusBar() = 0;
};
