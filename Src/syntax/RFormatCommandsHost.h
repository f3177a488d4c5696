#pragma once

class QString;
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

    // Hides the floating file bar a toolbar command may have been clicked on.
    virtual void HideFloatingFileBar() = 0;
    // A document took another syntax: the View menu's syntax list (rebuild 1 makes it again, the recent syntaxes
    // first) and the status bar's syntax field follow the active document.
    virtual void SyntaxChanged(int rebuild) = 0;
    // The syntax the View > Syntax menu suggests for the active document's file.
    virtual QString SuggestedSyntax() = 0;
    // Brings an open document to the front, or opens the file as a new one.
    virtual void SelectDocument(TFormEdit* document) = 0;
    virtual void OpenDocument(const QString& fileName) = 0;
    // Shows the text file in the output panel under the title.
    virtual void ShowInOutput(const QString& title, const QString& fileName) = 0;
};
