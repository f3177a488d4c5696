#pragma once

class QString;
class QWidget;
class RCompile;
class TFormEdit;

// What the Templates and Scripts menus' commands need of the window that runs them, which lives in a higher layer
// and hands itself over when it makes the commands. Kinds are the open road's: 1 script, 2 template. Main thread
// only.
class RTemplateCommandsHost
{
public:
    virtual ~RTemplateCommandsHost() = default;

    // The document the commands act on; null when none is open. Opening a file changes it.
    virtual TFormEdit* ActiveDocument() = 0;
    // The parent of the window list the commands choose from.
    virtual QWidget* DialogParent() = 0;
    // Lets a run paused at a breakpoint go on in the step mode: 1, or 0 when none is paused.
    virtual int ContinuePausedRun(int stepMode) = 0;
    // Queues a run of the source on target (null: a script on nothing): the status of the run's start.
    virtual int Execute(int kind, TFormEdit* target, const QString& sourceName, int stepMode) = 0;
    // The first open document of the file and whether the file is open at all.
    virtual TFormEdit* FindDocument(const QString& fileName) = 0;
    virtual bool IsFileOpen(const QString& fileName) = 0;
    // Makes the document the current one; the second brings the file's open document forward (false when none).
    virtual void SelectDocument(TFormEdit* document) = 0;
    virtual bool SelectFile(const QString& fileName) = 0;
    // Makes the document current and brings the menus, panels and title in line even when it already was.
    virtual void ActivateDocument(TFormEdit* document) = 0;
    // Opens the file as kind; runTemplates lets the templates that choose themselves run on it. Negative failed.
    virtual int OpenFile(bool select, const QString& fileName, int kind, bool runTemplates) = 0;
    // Opens the file as File > Open does: the templates and scripts that choose themselves run on it.
    virtual void OpenFileAsFileOpen(const QString& fileName) = 0;
    // The open dialog for kind (0 any file): 0 when files were opened, else -1.
    virtual int OpenFileDialog(int kind) = 0;
    // A new empty document of kind, made current; null when it could not be made.
    virtual TFormEdit* CreateFile(int kind) = 0;
    // Asks the question with Open, New and Cancel buttons: QMessageBox's role of the button pressed.
    virtual int AskOpenOrNew(const QString& text) = 0;
    // The status bar's syntax field follows a template that replaced the colouring.
    virtual void UpdateStatusBarSyntax() = 0;
    // The finished run of the template the cache keeps for the active template's file, null when there is none.
    virtual RCompile* CachedTemplate(const QString& fileName) = 0;
    // The repository's offer for a file no configured template matched, given its first bytes: 1 when a template
    // it installed was bound, else 0.
    virtual int OfferRepositoryTemplates(TFormEdit* window, const QString& fileName, const unsigned char* bytes,
                                         int count) = 0;
};
