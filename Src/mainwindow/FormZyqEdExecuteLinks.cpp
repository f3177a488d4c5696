#include "FormEdit.h"
#include "FormZyqEd.h"
#include "FormZyqEdWindow.h"
#include "RFile.h"
#include "RMainGlobals.h"

// The bridge's window requests, each carried out by the window's own operation.

QWidget* TFormZyqEd::GetDialogParent()
{
    return FormZyqEdWindow ? static_cast<QWidget*>(FormZyqEdWindow) : this;
}

int TFormZyqEd::OpenFile(bool select, const QString& fileName, bool readOnly, int fileKind, bool runTemplates,
                         bool runScripts, RProcess* process, int groupIndex, int duplicateMode, int revertMode,
                         int showErrors, RDocumentLink** edit)
{
    TFormEdit* opened = nullptr;
    const int status = OpenFile(select, fileName, nullptr, readOnly, fileKind, runTemplates, runScripts, process, -1,
                                groupIndex, duplicateMode, revertMode, showErrors, 0, &opened, 0, 1, 0);
    if (edit)
        *edit = status >= 0 ? opened : nullptr;
    return status;
}

int TFormZyqEd::SaveFile(TFormEdit* edit, const QString& fileName, int mode, bool force, Rint64 start, Rint64 size)
{
    Q_UNUSED(force);
    RFile* file = edit->GetFile();
    if (!file)
        return -1;
    // No name, or the file's own: a plain save.
    if (fileName.isEmpty() || fileName == file->GetName())
        return SaveFile(edit, file->GetName(), kSave, start, size);
    const int kind = mode == kSaveCopy || mode == kSaveSelection ? mode : kSaveAs;
    return SaveFile(edit, fileName, kind, start, size);
}

TFormEdit* TFormZyqEd::CreateFileWithInterface(const QString& interfaceName, int flags)
{
    // An empty or unknown profile name keeps the default profile: the new document is made all the same.
    const TFormEdit* before = gEdit;
    CreateFileWithInterface(interfaceName, flags != 0);
    return gEdit != before ? gEdit : nullptr;
}

void TFormZyqEd::CloseFileRequest(TFormEdit* page, bool ask, bool force, bool update)
{
    CloseFile(static_cast<REditPage*>(page), true, ask && !force, update);
}

int TFormZyqEd::OpenProcess(int flags, const QString& name, int processId, const QString& text, bool a, bool b, bool c,
                            int d, int e, int f, int g, int h, RDocumentLink** edit)
{
    TFormEdit* opened = nullptr;
    const int status = OpenProcess(true, name, processId, text, a, b, c, d, e, f, g, h, flags, &opened);
    if (edit)
        *edit = status >= 0 ? opened : nullptr;
    return status;
}

int TFormZyqEd::Execute(int runType, TFormEdit* edit, const QString& fileName, int step, const QString& arguments,
                        int clearOutput, int* returnValue)
{
    // A template asked for without a document runs on the active one.
    TFormEdit* target = edit || runType != 2 ? edit : gEdit;
    return fRunEngine->Execute(runType, target, fileName, step, arguments, clearOutput, returnValue, 0, -1, -1, 0);
}

int TFormZyqEd::MessageBoxWithCheck(int icon, const QString& text, const QString& checkText, int* checked,
                                    const QString& button1, int role1, const QString& button2, int role2,
                                    const QString& button3, int role3, const QString& button4, int role4)
{
    int check = checked ? *checked : 0;
    const int role = fAsk(QMessageBox::Icon(icon), text, checkText, &check, button1, role1, button2, role2, button3,
                          role3, button4, role4);
    if (checked)
        *checked = check;
    return role;
}

void TFormZyqEd::EditorCopy(TFormEdit* edit, int mode)
{
    edit->EditorCopy(mode);
}

void TFormZyqEd::EditorCut(TFormEdit* edit, int mode)
{
    edit->EditorCut(mode);
}

void TFormZyqEd::EditorPaste(TFormEdit* edit, int mode, int flags)
{
    edit->EditorPaste(mode, flags, QString(), -1, 0);
    CheckValidInterface(edit);
}
