#pragma once

class QDateTime;
class QString;
class QWidget;
class RTemplate;
class TFormEdit;

// What the repository's commands need of the window that runs them, which lives in a higher layer and hands itself
// over when it makes the commands. Main thread only.
class RRepositoryCommandsHost
{
public:
    virtual ~RRepositoryCommandsHost() = default;

    // The parent of the repository dialog, and the keyboard focus around it: the dialog does not block, so the
    // focus comes back when it closes.
    virtual QWidget* DialogParent() = 0;
    virtual void SaveFocus() = 0;
    // again: once more after the events now queued, which may move it.
    virtual void ReturnFocus(int again) = 0;
    // Brings the welcome page back once the dialog that was opened from it has gone.
    virtual void ShowWelcomePageLater() = 0;
    // Opens the file as the current document; a read-only one runs no templates or scripts.
    virtual void OpenFile(const QString& fileName, bool readOnly) = 0;
    // The clock of the update checks.
    virtual QDateTime Now() = 0;
    // Templates or scripts were installed: the menus that list them follow.
    virtual void TemplatesInstalled() = 0;
    // Binds the configured template to the document (and runs or shows it, as the record says).
    virtual void LoadTemplate(TFormEdit* window, RTemplate* record) = 0;
};
