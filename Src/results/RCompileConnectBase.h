#pragma once

#include "RTypes.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QDialog;
class QWidget;
class RCompileConnect;
class RCompileWindowLink;
class RDocumentLink;
class RFile;
class ROutputPanelLink;
class RProcess;
class TFormEdit;

// The receiving side of the interpreter's bridge: one slot per request, each run on the main thread, each ending
// with the bridge's SlotFinished (except the not-waited requests 24 and 39, and request 1 when cancelled). A
// request that names a document or file no longer open does nothing but finish. Main-window and output-panel
// requests go through the registered links; without one they answer their failure values.
class RCompileConnectBase : public QObject
{
    Q_OBJECT

public:
    explicit RCompileConnectBase(QObject* parent = nullptr);

    RCompileConnect* connect = nullptr; // the bridge whose SlotFinished the slots call

    void SetWindowLink(RCompileWindowLink* link) { window = link; }
    void SetOutputPanel(ROutputPanelLink* link) { panel = link; }
    RCompileWindowLink* GetWindowLink() const { return window; }
    ROutputPanelLink* GetOutputPanel() const { return panel; }

    // Runs a dialog modally and gives its result; tests replace it to answer without a modal loop (null: exec).
    using DialogRunner = std::function<int(QDialog*)>;
    static void SetDialogRunner(DialogRunner runner);
    // Chooses a directory; tests replace it (null: the platform's chooser, directories only).
    using DirectoryChooser = std::function<QString(QWidget* parent, const QString& caption, const QString& dir)>;
    static void SetDirectoryChooser(DirectoryChooser chooser);

    // Shows the input dialog (made on first use) with the texts; true when accepted.
    bool DoShowInputDialog(const QString& caption, const QString& prompt, const QString& defaultText);

    // The open document for a link, or null when it is closed; and whether a file belongs to an open document.
    static TFormEdit* FindOpenDocument(RDocumentLink* link);
    static bool IsFileOpen(RFile* file);

public slots:
    void On_ShowErrorLine(int fileIndex, int scriptMode, const QString& fileName, int cancelled, int finalRequest,
                          int line, int column, int reserved, int* result, int outputStart);
    void On_MessageBox(int icon, const QString& text, const QString& button1, int role1, const QString& button2,
                       int role2, const QString& button3, int role3, const QString& button4, int role4,
                       const QString& title, int* result);
    void On_MessageBoxWithCheck(int icon, const QString& text, const QString& checkText, int* checked,
                                const QString& button1, int role1, const QString& button2, int role2,
                                const QString& button3, int role3, const QString& button4, int role4,
                                const QString& title, int* result);
    void On_InputNumber(const QString& caption, const QString& prompt, const QString& defaultText, Rint64* value,
                        int* result);
    void On_InputFloat(const QString& caption, const QString& prompt, const QString& defaultText, double* value,
                       int* result);
    void On_InputString(const QString& caption, const QString& prompt, const QString& defaultText, QString* value,
                        int* result);
    void On_InputDirectory(const QString& caption, const QString& directory, QString* result);
    void On_InputRadio(const QString& caption, const QString& prompt, const QStringList& choices, int defaultChoice,
                       int* result);
    void On_InputOpenFileName(const QString& caption, const QString& directory, const QString& filter, QString* result);
    void On_InputOpenFileNames(const QString& caption, const QString& directory, const QString& filter,
                               QStringList* result);
    void On_InputSaveFileName(const QString& caption, const QString& directory, const QString& filter, QString* result);
    void On_OutputPanelClear();
    void On_OutputPanelCopy();
    void On_OutputPanelSave(const QString& fileName, int* result);
    void On_OpenFile(bool showErrors, QString fileName, RDocumentLink** edit, int* result, bool readOnly, int flags,
                     bool addRecent, bool activate, RProcess* process, int a, int b, int c, int d);
    void On_SaveFile(RDocumentLink* edit, const QString& fileName, int mode, bool force, qint64 start, qint64 size,
                     int* result);
    void On_CreateFileWithInterface(const QString& interfaceName, int flags, RDocumentLink** edit);
    void On_CloseFile(RDocumentLink* page, bool ask, bool force, bool update);
    void On_EditorCopy(RDocumentLink* edit, int mode);
    void On_EditorCut(RDocumentLink* edit, int mode);
    void On_EditorPaste(RDocumentLink* edit, int mode, int flags);
    void On_OpenProcess(int flags, const QString& name, RDocumentLink** edit, int processId, const QString& text,
                        bool a, bool b, bool c, int d, int e, int f, int g, int h, int* result);
    void On_ImportFile(const QString& fileName, int format, int flags, int* result, RDocumentLink** edit);
    void On_SetCursor(RDocumentLink* edit, qint64 position, int subPos);
    void On_SetSelection(RDocumentLink* edit, qint64 start, qint64 size);
    void On_AddBookmark(RDocumentLink* edit, qint64 position, QString name, int typeIndex, qint64 arraySize,
                        int bigEndian, int foreground, int background, int moveWithCursor, int* result);
    void On_RemoveBookmark(RDocumentLink* edit, int index, int* result);
    void On_Execute(int runType, RDocumentLink* edit, const QString& fileName, int step, const QString& arguments,
                    int clearOutput, int* returnValue, int* result);
    void On_ChangeFileInterface(RDocumentLink* edit, const QString& interfaceName, int a, int b, int* result);
    void On_ChangeCharSet(RDocumentLink* edit, int charSetId, int* result);
    void On_SetClipboardIndex(int index);
    void On_InsertFile(RDocumentLink* edit, const QString& fileName, qint64 position, int force, int* result);
    void On_SetReadOnly(RFile* file, int readOnly);
    void On_SetKeepTime(RFile* file, int keepTime);
    void On_SetBytesPerLine(RDocumentLink* edit, int bytesPerLine);
    void On_ProjectOpen(const QString& fileName, int* result);
    void On_ProjectClose(int* result);
    void On_SetStartingAddress(RDocumentLink* edit, qint64 address);
    void On_HelpTopic(const QString& topic, const QString& anchor);
    void On_ExportFile(int format, const QString& fileName, RFile* file, RDocumentLink* edit, qint64 start, qint64 size,
                       qint64 address, int a, int b, int* result, int c, int d);
    // Always posted: handed on to the window and the output panel.
    void On_Breakpoint(const QString& fileName, int line);
    void On_GotoLine(int line, const QString& fileName, int runKind, int a, int b);
    void On_LogOutput(const QString& text, int show, int html, int scriptMode, int runStart);
    void On_FlushOutput();
    // Opens every row of the document's results grid.
    void On_ExpandAll(RDocumentLink* edit);

private:
    void Finish();
    QWidget* DialogParent() const;
    static int RunDialog(QDialog* dialog);

    RCompileWindowLink* window = nullptr; // borrowed
    ROutputPanelLink* panel = nullptr;    // borrowed
};
