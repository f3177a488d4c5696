#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>

class QWidget;
class RFileBarPopups;
class RScript;
class RTemplate;
class RTemplateCommandsHost;
class RWindowList;
class TFormEdit;

// The Templates and Scripts menus' commands and the binding of templates and scripts to documents: running them
// (a source runs on its run target), the run-template dialog, opening, making and editing sources, the configured
// entries and the toolbars' choosers. The window's command slots forward here (tools/catalogue/commands.tsv).
// Kinds are 1 script, 2 template. Main thread only.
class RTemplateCommands
{
public:
    explicit RTemplateCommands(RTemplateCommandsHost& host);
    ~RTemplateCommands();

    // Run Template and Run Script; fromSource runs a source document on its run target. The status of the run's
    // start, -90 when the user cancelled a dialog, -1 when nothing ran or a paused run went on; RunTemplate also
    // gives -1 after it ran the current document's active template.
    int RunTemplate(int fromSource, int stepMode);
    int RunScript(int fromSource, int stepMode);
    void RunTemplateSource() { RunTemplate(1, 0); }
    void RunScriptSource() { RunScript(1, 0); }
    // Runs the current document's active template on it: the status of the run's start, -1 without one.
    int ExecuteActiveTemplate(int stepMode);
    // Asks for the current document's template (with offset and size limit; changeMode shows the stored ones): 0,
    // or -90 when cancelled.
    int ShowRunTemplateDialog(int withOffset, int changeMode);
    // The run-template dialog's commands: its negative result, else that of ExecuteActiveTemplate.
    int RunTemplateWithDialog(int withOffset, int changeMode);
    void RunFromList() { RunTemplateWithDialog(0, 0); }
    void RunAtOffset();
    void ChangeOffset() { RunTemplateWithDialog(1, 1); }
    // Runs the active template from the document's start again, without a size limit.
    void ClearOffset();

    // Open File and Run: the file chosen becomes the run target of the current source, which then runs.
    void OpenFileAndRun(int kind);
    // Open, New and Edit of a source; the source is bound to the document that was current.
    void OpenSource(int kind);
    void NewSource(int kind);
    void EditSource(int kind);
    // Brings a source forward, opening it when needed; select binds it to the document that was current. 0.
    int ShowSourceDocument(const QString& fileName, int select, int kind);
    int ShowTemplate(const QString& fileName, int select) { return ShowSourceDocument(fileName, select, 2); }
    int ShowScript(const QString& fileName, int select) { return ShowSourceDocument(fileName, select, 1); }

    // Binding by a configured record's display name: the menu entries and toolbar buttons.
    void ActivateTemplate(const QString& name, int chosen);
    void ActivateScript(const QString& name);
    // Binds a source document to target (it becomes the source's run target).
    void ActivateTemplate(TFormEdit* target, TFormEdit* templateWindow, const QString& fileName, int chosen);
    void ActivateScript(TFormEdit* target, TFormEdit* scriptWindow, const QString& fileName, int chosen);
    // Binds a source document to the document current before it opened (to that document's own run target when
    // it is a source itself).
    void AdvancedActivateTemplate(TFormEdit* before, TFormEdit* source, int chosen);
    void AdvancedActivateScript(TFormEdit* before, TFormEdit* source, int chosen);
    // Binds (and runs or shows, as the record says) a configured record to a document: 0, -1 for a record
    // without a file.
    int LoadTemplate(TFormEdit* window, RTemplate* record, int select, int chosen);
    int LoadScript(TFormEdit* window, RScript* record, int select);
    // What a document just opened matches: the configured template for its name and first bytes, the XML one for
    // tagged text without a syntax, the Zyq one for the calculator, else what the repository offers (when the
    // settings ask and the document has no syntax). 1 when a template was bound, else 0.
    int LoadTemplateForFile(TFormEdit* window, const QString& fileName);
    // The configured script for the name: 1 when one was bound, else 0.
    int LoadScriptForFile(TFormEdit* window, const QString& fileName);
    // After a rename: every document's active template and script named exactly old name new.
    void UpdateActiveScriptTemplate(const QString& oldName, const QString& newName);
    int HaveTemplateToRun() const;
    int HaveScriptToRun() const;
    QString GetLastTemplateName() const { return fLastTemplateName; }
    QString GetLastScriptName() const { return fLastScriptName; }

    // The toolbars' chooser buttons open the file bar's lists under the button.
    void ChooseTemplate(QWidget* button);
    void ChooseScript(QWidget* button);
    // Hides the floating file-bar list before a command opens a dialog of its own.
    void EnsureFormFileBarHidden();

    // The window list shared by these commands and Window List, made on first use by its factory; null (every
    // choice then counts as cancelled) while no factory is registered.
    RWindowList* AllocateWindowListDialog();
    // Window > Windows: the document chosen from the list becomes the active one.
    void ShowWindowList();
    static std::function<std::unique_ptr<RWindowList>(QWidget* parent, Qt::WindowFlags flags)> fCreateWindowList;
    // The file bar's lists that the choosers open: the commands' own; tests put their own in.
    RFileBarPopups* fFileBarPopups = nullptr;

private:
    // The window list asked in mode: the list when the user accepted it, else null.
    RWindowList* ChooseFromList(int mode, int withOffset = 0, int changeMode = 0);
    // The user picks a source's run target (null: a file not open) from the list in mode, which the source then
    // keeps: false when cancelled.
    bool ChooseRunTarget(TFormEdit* source, int mode, TFormEdit*& target);
    // The document a source current before stands for: the file it runs on (null without one); any other
    // document stands for itself.
    TFormEdit* RunTargetOf(TFormEdit* before);
    // Opens a source in an editor, or brings its open document forward.
    void ShowSource(const QString& fileName, int kind, int select);

    RTemplateCommandsHost& fHost;
    std::unique_ptr<RWindowList> fWindowList;
    std::unique_ptr<RFileBarPopups> fOwnFileBarPopups;
    QString fLastTemplateName;
    QString fLastScriptName;
};
