#pragma once

#include "RCompileWindowLink.h"

class TFormZyqEd;

// The bridge's window requests as the main window answers them: files, processes and projects through the window's
// own operations, bookmarks through the Search room, runs through the run engine, the debugger's through its
// commands, the clipboard commands on the document itself. The window owns one and registers it with the bridge's
// receivers and the results grids. Main thread only.
class RMainBridgeLink : public RCompileWindowLink
{
public:
    explicit RMainBridgeLink(TFormZyqEd* window) : fWindow(window) {}

    QWidget* GetDialogParent() override;
    int OpenFile(bool select, const QString& fileName, bool readOnly, int fileKind, bool runTemplates, bool runScripts,
                 RProcess* process, int groupIndex, int duplicateMode, int revertMode, int showErrors,
                 RDocumentLink** edit) override;
    int SaveFile(TFormEdit* edit, const QString& fileName, int mode, bool force, Rint64 start, Rint64 size) override;
    TFormEdit* CreateFileWithInterface(const QString& interfaceName, int flags) override;
    void CloseFileRequest(TFormEdit* page, bool ask, bool force, bool update) override;
    void EditorCopy(TFormEdit* edit, int mode) override;
    void EditorCut(TFormEdit* edit, int mode) override;
    void EditorPaste(TFormEdit* edit, int mode, int flags) override;
    int OpenProcess(int flags, const QString& name, int processId, const QString& text, bool a, bool b, bool c, int d,
                    int e, int f, int g, int h, RDocumentLink** edit) override;
    int ImportFile(const QString& fileName, int format, int flags, RDocumentLink** edit) override;
    int AddBookmark(TFormEdit* edit, Rint64 position, const QString& name, int typeIndex, Rint64 arraySize,
                    int bigEndian, int foreground, int background, int moveWithCursor) override;
    int RemoveBookmark(TFormEdit* edit, int index) override;
    RCompile* GetDebugCompile() override;
    int Execute(int runType, TFormEdit* edit, const QString& fileName, int step, const QString& arguments,
                int clearOutput, int* returnValue) override;
    int ChangeFileInterface(TFormEdit* edit, const QString& interfaceName, int clearLineIndex, int checkBOM) override;
    void SetClipboardIndex(int index) override;
    int InsertFile(TFormEdit* edit, const QString& fileName, Rint64 position, int force) override;
    void UpdateMenuEdit() override;
    int ProjectOpen(const QString& fileName) override;
    int ProjectClose(int ask) override;
    void ApplyStartingAddress() override;
    int ExportFile(int format, const QString& fileName, RFile* file, TFormEdit* edit, Rint64 start, Rint64 size,
                   Rint64 address, int bytesPerRow, int writeWords, int hexSpaces, int hexLinefeeds) override;
    int MessageBoxWithCheck(int icon, const QString& text, const QString& checkText, int* checked,
                            const QString& button1, int role1, const QString& button2, int role2,
                            const QString& button3, int role3, const QString& button4, int role4) override;
    void On_BreakpointHit(const QString& fileName, int line) override;
    void On_GotoLine(int line, const QString& fileName, int kind, int checkModified, int reason) override;

private:
    TFormZyqEd* fWindow;
};
