#pragma once

#include "RTypes.h"

#include <QString>

class QWidget;
class RCompile;
class RDocumentLink;
class RFile;
class RProcess;
class TFormEdit;

// What the bridge asks of the main window: files, processes, projects, bookmarks, runs, menus, and the documents'
// clipboard commands. The main window registers an object of its own with the bridge's receiver. Statuses are those of
// the main window's operations; an operation the window does not carry out answers -1 (or no document). Main thread
// only.
class RCompileWindowLink
{
public:
    virtual ~RCompileWindowLink() = default;

    // The parent of the dialogs the requests show.
    virtual QWidget* GetDialogParent() { return nullptr; }

    // The values in the open road's order: select, name, read-only, file kind, run templates, run scripts,
    // process, group index, duplicate mode, revert mode, show errors.
    virtual int OpenFile(bool /*select*/, const QString& /*fileName*/, bool /*readOnly*/, int /*fileKind*/,
                         bool /*runTemplates*/, bool /*runScripts*/, RProcess* /*process*/, int /*groupIndex*/,
                         int /*duplicateMode*/, int /*revertMode*/, int /*showErrors*/, RDocumentLink** /*edit*/)
    {
        return -1;
    }
    virtual int SaveFile(TFormEdit* /*edit*/, const QString& /*fileName*/, int /*mode*/, bool /*force*/,
                         Rint64 /*start*/, Rint64 /*size*/)
    {
        return -1;
    }
    // The document made, or null.
    virtual TFormEdit* CreateFileWithInterface(const QString& /*interfaceName*/, int /*flags*/) { return nullptr; }
    virtual void CloseFileRequest(TFormEdit* /*page*/, bool /*ask*/, bool /*force*/, bool /*update*/) {}
    virtual void EditorCopy(TFormEdit* /*edit*/, int /*mode*/) {}
    virtual void EditorCut(TFormEdit* /*edit*/, int /*mode*/) {}
    virtual void EditorPaste(TFormEdit* /*edit*/, int /*mode*/, int /*flags*/) {}
    virtual int OpenProcess(int /*flags*/, const QString& /*name*/, int /*processId*/, const QString& /*text*/,
                            bool /*a*/, bool /*b*/, bool /*c*/, int /*d*/, int /*e*/, int /*f*/, int /*g*/, int /*h*/,
                            RDocumentLink** /*edit*/)
    {
        return -1;
    }
    virtual int ImportFile(const QString& /*fileName*/, int /*format*/, int /*flags*/, RDocumentLink** /*edit*/)
    {
        return -1;
    }
    virtual int AddBookmark(TFormEdit* /*edit*/, Rint64 /*position*/, const QString& /*name*/, int /*typeIndex*/,
                            Rint64 /*arraySize*/, int /*bigEndian*/, int /*foreground*/, int /*background*/,
                            int /*moveWithCursor*/)
    {
        return -1;
    }
    virtual int RemoveBookmark(TFormEdit* /*edit*/, int /*index*/) { return -1; }
    // The run the debugger holds, paused or running to its next stop; null while none is.
    virtual RCompile* GetDebugCompile() { return nullptr; }
    // Runs at once; returnValue receives the run's return value.
    virtual int Execute(int /*runType*/, TFormEdit* /*edit*/, const QString& /*fileName*/, int /*step*/,
                        const QString& /*arguments*/, int /*clearOutput*/, int* /*returnValue*/)
    {
        return -1;
    }
    virtual int ChangeFileInterface(TFormEdit* /*edit*/, const QString& /*interfaceName*/, int /*a*/, int /*b*/)
    {
        return -1;
    }
    virtual void SetClipboardIndex(int /*index*/) {}
    virtual int InsertFile(TFormEdit* /*edit*/, const QString& /*fileName*/, Rint64 /*position*/, int /*force*/)
    {
        return -1;
    }
    // The Edit menu follows a read-only or keep-file-time change a script made.
    virtual void UpdateMenuEdit() = 0;
    virtual int ProjectOpen(const QString& /*fileName*/) { return -1; }
    virtual int ProjectClose(int /*ask*/) { return -1; }
    virtual void ApplyStartingAddress() {}
    virtual int ExportFile(int /*format*/, const QString& /*fileName*/, RFile* /*file*/, TFormEdit* /*edit*/,
                           Rint64 /*start*/, Rint64 /*size*/, Rint64 /*address*/, int /*a*/, int /*b*/, int /*c*/,
                           int /*d*/)
    {
        return -1;
    }
    // The ask dialog with a check box; checked receives its state. The role of the clicked button, -1 for none.
    virtual int MessageBoxWithCheck(int /*icon*/, const QString& /*text*/, const QString& /*checkText*/,
                                    int* /*checked*/, const QString& /*button1*/, int /*role1*/,
                                    const QString& /*button2*/, int /*role2*/, const QString& /*button3*/,
                                    int /*role3*/, const QString& /*button4*/, int /*role4*/)
    {
        return -1;
    }
    virtual void On_BreakpointHit(const QString& /*fileName*/, int /*line*/) {}
    virtual void On_GotoLine(int /*line*/, const QString& /*fileName*/, int /*runKind*/, int /*a*/, int /*b*/) {}
};
