#pragma once

class TFormBeautify;
class TFormEdit;

// What the Format commands need of the window that runs them, which lives in a higher layer and hands itself over
// when it makes the commands. Main thread only.
class RFormatCommandsHost
{
public:
    virtual ~RFormatCommandsHost() = default;

    // The document the commands act on; null when none is open.
    virtual TFormEdit* ActiveDocument() = 0;
    // Gives the keyboard focus back to the document after a command that went through a menu.
    virtual void ReturnFocus() = 0;
    // Makes the beautify dialog, which belongs to the window and asks through its message boxes.
    virtual TFormBeautify* MakeBeautifyDialog() = 0;
};
