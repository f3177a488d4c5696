#pragma once

class QString;
class QWidget;
class TFormEdit;

// What the commands that open the options dialog need of the window that runs them, which lives in a higher layer
// and hands itself over when it makes the commands. Main thread only.
class ROptionsCommandsHost
{
public:
    virtual ~ROptionsCommandsHost() = default;

    // The options dialog at the page (-1 the one shown last), its entry subgroup selected and, when highlighter is
    // not empty, a new highlight rule of that expression and flags started; what the dialog changed is applied when
    // it closes.
    virtual void ShowOptionsPage(int page, const QString& subgroup, const QString& highlighter,
                                 int highlighterFlags) = 0;
    // The document the commands act on; null when none is open.
    virtual TFormEdit* ActiveDocument() = 0;
    // The parent of the commands' own dialogs.
    virtual QWidget* DialogParent() = 0;
    // The highlight rule of that name is on for the active document.
    virtual void SwitchOnHighlight(const QString& name) = 0;
};
