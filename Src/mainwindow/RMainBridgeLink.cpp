#include "RMainBridgeLink.h"

#include "FormAddBookmark.h"
#include "FormEdit.h"
#include "FormZyqEd.h"
#include "FormZyqEdWindow.h"
#include "RFile.h"
#include "RMainGlobals.h"

QWidget* RMainBridgeLink::GetDialogParent()
{
    return FormZyqEdWindow ? static_cast<QWidget*>(FormZyqEdWindow) : fWindow;
}

int RMainBridgeLink::OpenFile(bool select, const QString& fileName, bool readOnly, int fileKind, bool runTemplates,
                              bool runScripts, RProcess* process, int groupIndex, int duplicateMode, int revertMode,
                              int showErrors, RDocumentLink** edit)
{
    TFormEdit* opened = nullptr;
    const int status = fWindow->MainDocumentOpen()->OpenFile(
        select, fileName, nullptr, readOnly, fileKind, runTemplates, runScripts, process, -1, groupIndex, duplicateMode,
        revertMode, showErrors, 0, &opened, 0, 1, 0);
    if (edit)
        *edit = status >= 0 ? opened : nullptr;
    return status;
}

int RMainBridgeLink::SaveFile(TFormEdit* edit, const QString& fileName, int mode, bool force, Rint64 start, Rint64 size)
{
    Q_UNUSED(force);
    RFile* file = edit->GetFile();
    if (!file)
        return -1;
    // No name, or the file's own: a plain save.
    if (fileName.isEmpty() || fileName == file->GetName())
        return fWindow->MainSaveClose()->SaveFile(edit, file->GetName(), RMainSaveClose::kSave, start, size);
    const int kind =
        mode == RMainSaveClose::kSaveCopy || mode == RMainSaveClose::kSaveSelection ? mode : RMainSaveClose::kSaveAs;
    return fWindow->MainSaveClose()->SaveFile(edit, fileName, kind, start, size);
}

TFormEdit* RMainBridgeLink::CreateFileWithInterface(const QString& interfaceName, int flags)
{
    // An empty or unknown profile name keeps the default profile: the new document is made all the same.
    const TFormEdit* before = gEdit;
    fWindow->MainDocumentNew()->CreateFileWithInterface(interfaceName, flags != 0);
    return gEdit != before ? gEdit : nullptr;
}

void RMainBridgeLink::CloseFileRequest(TFormEdit* page, bool ask, bool force, bool update)
{
    fWindow->MainSaveClose()->CloseFile(static_cast<REditPage*>(page), true, ask && !force, update);
}

void RMainBridgeLink::EditorCopy(TFormEdit* edit, int mode)
{
    edit->EditorCopy(mode);
}

void RMainBridgeLink::EditorCut(TFormEdit* edit, int mode)
{
    edit->EditorCut(mode);
}

void RMainBridgeLink::EditorPaste(TFormEdit* edit, int mode, int flags)
{
    edit->EditorPaste(mode, flags, QString(), -1, 0);
    fWindow->MainDocumentNew()->CheckValidInterface(edit);
}

int RMainBridgeLink::OpenProcess(int flags, const QString& name, int processId, const QString& text, bool a, bool b,
                                 bool c, int d, int e, int f, int g, int h, RDocumentLink** edit)
{
    TFormEdit* opened = nullptr;
    const int status =
        fWindow->MainDocumentOpen()->OpenProcess(true, name, processId, text, a, b, c, d, e, f, g, h, flags, &opened);
    if (edit)
        *edit = status >= 0 ? opened : nullptr;
    return status;
}

int RMainBridgeLink::ImportFile(const QString& fileName, int format, int flags, RDocumentLink** edit)
{
    return fWindow->ImportFile(fileName, format, flags, edit);
}

int RMainBridgeLink::AddBookmark(TFormEdit* edit, Rint64 position, const QString& name, int typeIndex, Rint64 arraySize,
                                 int bigEndian, int foreground, int background, int moveWithCursor)
{
    return fWindow->FindCommands()->BookmarkDialog()->AddBookmark(edit, position, name, typeIndex, arraySize, bigEndian,
                                                                  foreground, background, moveWithCursor);
}

int RMainBridgeLink::RemoveBookmark(TFormEdit* edit, int index)
{
    return fWindow->FindCommands()->BookmarkDialog()->RemoveBookmark(edit, index);
}

RCompile* RMainBridgeLink::GetDebugCompile()
{
    return fWindow->DebugCommands()->GetDebugCompile(0);
}

int RMainBridgeLink::Execute(int runType, TFormEdit* edit, const QString& fileName, int step, const QString& arguments,
                             int clearOutput, int* returnValue)
{
    // A template asked for without a document runs on the active one.
    TFormEdit* target = edit || runType != 2 ? edit : gEdit;
    return fWindow->RunEngine()->Execute(runType, target, fileName, step, arguments, clearOutput, returnValue, 0, -1,
                                         -1, 0);
}

int RMainBridgeLink::ChangeFileInterface(TFormEdit* edit, const QString& interfaceName, int clearLineIndex,
                                         int checkBOM)
{
    return fWindow->MainDocumentNew()->ChangeFileInterface(edit, interfaceName, clearLineIndex, checkBOM);
}

void RMainBridgeLink::SetClipboardIndex(int index)
{
    fWindow->SetClipboardIndex(index);
}

int RMainBridgeLink::InsertFile(TFormEdit* edit, const QString& fileName, Rint64 position, int force)
{
    return fWindow->InsertFile(edit, fileName, position, force);
}

void RMainBridgeLink::UpdateMenuEdit()
{
    fWindow->UpdateMenuEdit();
}

int RMainBridgeLink::ProjectOpen(const QString& fileName)
{
    return fWindow->ProjectOpen(fileName);
}

int RMainBridgeLink::ProjectClose(int ask)
{
    return fWindow->ProjectClose(ask);
}

void RMainBridgeLink::ApplyStartingAddress()
{
    fWindow->ApplyStartingAddress();
}

int RMainBridgeLink::ExportFile(int format, const QString& fileName, RFile* file, TFormEdit* edit, Rint64 start,
                                Rint64 size, Rint64 address, int bytesPerRow, int writeWords, int hexSpaces,
                                int hexLinefeeds)
{
    return fWindow->ExportFile(format, fileName, file, edit, start, size, address, bytesPerRow, writeWords, hexSpaces,
                               hexLinefeeds);
}

int RMainBridgeLink::MessageBoxWithCheck(int icon, const QString& text, const QString& checkText, int* checked,
                                         const QString& button1, int role1, const QString& button2, int role2,
                                         const QString& button3, int role3, const QString& button4, int role4)
{
    int check = checked ? *checked : 0;
    const int role = RMainDocumentOpen::fAsk(QMessageBox::Icon(icon), text, checkText, &check, button1, role1, button2,
                                             role2, button3, role3, button4, role4);
    if (checked)
        *checked = check;
    return role;
}

void RMainBridgeLink::On_BreakpointHit(const QString& fileName, int line)
{
    fWindow->DebugCommands()->On_BreakpointHit(fileName, line);
}

void RMainBridgeLink::On_GotoLine(int line, const QString& fileName, int kind, int checkModified, int reason)
{
    fWindow->DebugCommands()->On_GotoLine(line, fileName, kind, checkModified, reason);
}
