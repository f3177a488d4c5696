#include "RCompileConnectBase.h"

#include "FormEdit.h"
#include "FormInput.h"
#include "FormInputRadio.h"
#include "RCompileConnect.h"
#include "RCompileWindowLink.h"
#include "RFile.h"
#include "RFileDialog.h"
#include "RHelp.h"
#include "RMessages.h"
#include "ROutputPanelLink.h"
#include "RProgress.h"
#include "RTemplateView.h"

#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>

namespace {

RCompileConnectBase::DialogRunner& Runner()
{
    static RCompileConnectBase::DialogRunner runner;
    return runner;
}

RCompileConnectBase::DirectoryChooser& Chooser()
{
    static RCompileConnectBase::DirectoryChooser chooser;
    return chooser;
}

constexpr Qt::WindowFlags kInputFlags =
    Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

// Dialogs of a request pause the main thread's progress: no cancel and no wait cursor while the user answers.
class RProgressPause
{
public:
    RProgressPause()
    {
        if (gProgressMain)
            gProgressMain->PauseProgress();
    }
    ~RProgressPause()
    {
        if (gProgressMain)
            gProgressMain->UnpauseProgress();
    }
    RProgressPause(const RProgressPause&) = delete;
    RProgressPause& operator=(const RProgressPause&) = delete;
};

} // namespace

RCompileConnectBase::RCompileConnectBase(QObject* parent) : QObject(parent) {}

void RCompileConnectBase::SetDialogRunner(DialogRunner runner)
{
    Runner() = std::move(runner);
}

void RCompileConnectBase::SetDirectoryChooser(DirectoryChooser chooser)
{
    Chooser() = std::move(chooser);
}

int RCompileConnectBase::RunDialog(QDialog* dialog)
{
    RProgressPause pause;
    dialog->setEnabled(true);
    return Runner() ? Runner()(dialog) : dialog->exec();
}

void RCompileConnectBase::Finish()
{
    if (connect)
        connect->SlotFinished();
}

QWidget* RCompileConnectBase::DialogParent() const
{
    return window ? window->GetDialogParent() : nullptr;
}

TFormEdit* RCompileConnectBase::FindOpenDocument(RDocumentLink* link)
{
    if (!link)
        return nullptr;
    // Compared as pointers only: a closed document's link must not be touched.
    for (TFormEdit* edit : gEditList) {
        if (static_cast<RDocumentLink*>(edit) == link)
            return edit;
    }
    return nullptr;
}

bool RCompileConnectBase::IsFileOpen(RFile* file)
{
    if (!file)
        return false;
    for (TFormEdit* edit : gEditList) {
        if (edit->GetFile() == file)
            return true;
    }
    return false;
}

bool RCompileConnectBase::DoShowInputDialog(const QString& caption, const QString& prompt, const QString& defaultText)
{
    if (!FormInput)
        FormInput = new TFormInput(DialogParent(), kInputFlags);
    FormInput->Setup(caption, prompt, defaultText, -1, -1);
    return RunDialog(FormInput) == QDialog::Accepted;
}

void RCompileConnectBase::On_ShowErrorLine(int fileIndex, int scriptMode, const QString& fileName, int cancelled,
                                           int finalRequest, int line, int column, int reserved, int* result,
                                           int outputStart)
{
    if (panel)
        panel->On_ShowErrorLine(fileIndex, scriptMode, fileName, cancelled, finalRequest, line, column, reserved,
                                result, outputStart);
    if (!cancelled)
        Finish();
}

void RCompileConnectBase::On_MessageBox(int icon, const QString& text, const QString& button1, int role1,
                                        const QString& button2, int role2, const QString& button3, int role3,
                                        const QString& button4, int role4, const QString& title, int* result)
{
    RProgressPause pause;
    const int role = R_MessageBox(QMessageBox::Icon(icon), text, button1, role1, button2, role2, button3, role3,
                                  button4, role4, title);
    if (result)
        *result = role;
    Finish();
}

void RCompileConnectBase::On_MessageBoxWithCheck(int icon, const QString& text, const QString& checkText, int* checked,
                                                 const QString& button1, int role1, const QString& button2, int role2,
                                                 const QString& button3, int role3, const QString& button4, int role4,
                                                 const QString&, int* result)
{
    int role = -1;
    if (window) {
        RProgressPause pause;
        role = window->MessageBoxWithCheck(icon, text, checkText, checked, button1, role1, button2, role2, button3,
                                           role3, button4, role4);
    }
    if (result)
        *result = role;
    Finish();
}

void RCompileConnectBase::On_InputNumber(const QString& caption, const QString& prompt, const QString& defaultText,
                                         Rint64* value, int* result)
{
    int error = 0;
    if (DoShowInputDialog(caption, prompt, defaultText)) {
        const Rint64 number = FormInput->GetIntValue(&error, 1);
        if (value)
            *value = number;
    } else {
        error = RCompileConnect::kInputCancelled;
    }
    if (result)
        *result = error;
    Finish();
}

void RCompileConnectBase::On_InputFloat(const QString& caption, const QString& prompt, const QString& defaultText,
                                        double* value, int* result)
{
    int error = 0;
    if (DoShowInputDialog(caption, prompt, defaultText)) {
        const double number = FormInput->GetFloatValue(&error);
        if (value)
            *value = number;
    } else {
        error = RCompileConnect::kInputCancelled;
    }
    if (result)
        *result = error;
    Finish();
}

void RCompileConnectBase::On_InputString(const QString& caption, const QString& prompt, const QString& defaultText,
                                         QString* value, int* result)
{
    int error = 0;
    if (DoShowInputDialog(caption, prompt, defaultText)) {
        if (value)
            *value = FormInput->GetValue();
    } else {
        error = RCompileConnect::kInputCancelled;
    }
    if (result)
        *result = error;
    Finish();
}

void RCompileConnectBase::On_InputDirectory(const QString& caption, const QString& directory, QString* result)
{
    QString chosen;
    {
        RProgressPause pause;
        chosen = Chooser()
                     ? Chooser()(DialogParent(), caption, directory)
                     : QFileDialog::getExistingDirectory(DialogParent(), caption, directory, QFileDialog::ShowDirsOnly);
    }
    if (result)
        *result = chosen;
    Finish();
}

void RCompileConnectBase::On_InputRadio(const QString& caption, const QString& prompt, const QStringList& choices,
                                        int defaultChoice, int* result)
{
    if (!FormInputRadio)
        FormInputRadio = new TFormInputRadio(DialogParent(), kInputFlags);
    FormInputRadio->Setup(caption, prompt, choices, defaultChoice);
    const bool accepted = RunDialog(FormInputRadio) == QDialog::Accepted;
    if (result)
        *result = accepted ? FormInputRadio->GetChoice() : -1;
    Finish();
}

void RCompileConnectBase::On_InputOpenFileName(const QString& caption, const QString& directory, const QString& filter,
                                               QString* result)
{
    QString chosen;
    {
        RProgressPause pause;
        chosen = RFileDialog::getOpenFileName(DialogParent(), caption, directory, filter);
    }
    if (result)
        *result = chosen;
    Finish();
}

void RCompileConnectBase::On_InputOpenFileNames(const QString& caption, const QString& directory, const QString& filter,
                                                QStringList* result)
{
    QStringList chosen;
    {
        RProgressPause pause;
        chosen = RFileDialog::getOpenFileNames(DialogParent(), caption, directory, filter);
    }
    if (result)
        *result = chosen;
    Finish();
}

void RCompileConnectBase::On_InputSaveFileName(const QString& caption, const QString& directory, const QString& filter,
                                               QString* result)
{
    QString chosen;
    {
        RProgressPause pause;
        chosen = RFileDialog::getSaveFileName(DialogParent(), caption, directory, filter);
    }
    if (result)
        *result = chosen;
    Finish();
}

void RCompileConnectBase::On_OutputPanelClear()
{
    if (panel)
        panel->ClearOutput();
    Finish();
}

void RCompileConnectBase::On_OutputPanelCopy()
{
    if (panel) {
        panel->On_FlushOutput();
        if (QClipboard* clipboard = QGuiApplication::clipboard())
            clipboard->setText(panel->GetOutput(), QClipboard::Clipboard);
    }
    Finish();
}

void RCompileConnectBase::On_OutputPanelSave(const QString& fileName, int* result)
{
    int status = -1;
    if (panel) {
        panel->On_FlushOutput();
        status = panel->SaveOutput(fileName);
    }
    if (result)
        *result = status;
    Finish();
}

void RCompileConnectBase::On_OpenFile(bool showErrors, QString fileName, RDocumentLink** edit, int* result,
                                      bool readOnly, int flags, bool addRecent, bool activate, RProcess* process, int a,
                                      int b, int c, int d)
{
    int status = -1;
    if (window)
        status =
            window->OpenFile(showErrors, fileName, readOnly, flags, addRecent, activate, process, a, b, c, d, edit);
    else if (edit)
        *edit = nullptr;
    if (result)
        *result = status;
    Finish();
}

void RCompileConnectBase::On_SaveFile(RDocumentLink* edit, const QString& fileName, int mode, bool force, qint64 start,
                                      qint64 size, int* result)
{
    TFormEdit* document = FindOpenDocument(edit);
    const int status = window && document ? window->SaveFile(document, fileName, mode, force, start, size) : -1;
    if (result)
        *result = status;
    Finish();
}

void RCompileConnectBase::On_CreateFileWithInterface(const QString& interfaceName, int flags, RDocumentLink** edit)
{
    TFormEdit* made = window ? window->CreateFileWithInterface(interfaceName, flags) : nullptr;
    if (edit)
        *edit = made;
    Finish();
}

void RCompileConnectBase::On_CloseFile(RDocumentLink* page, bool ask, bool force, bool update)
{
    if (TFormEdit* document = FindOpenDocument(page); document && window)
        window->CloseFileRequest(document, ask, force, update);
    Finish();
}

void RCompileConnectBase::On_EditorCopy(RDocumentLink* edit, int mode)
{
    if (TFormEdit* document = FindOpenDocument(edit); document && window)
        window->EditorCopy(document, mode);
    Finish();
}

void RCompileConnectBase::On_EditorCut(RDocumentLink* edit, int mode)
{
    if (TFormEdit* document = FindOpenDocument(edit); document && window)
        window->EditorCut(document, mode);
    Finish();
}

void RCompileConnectBase::On_EditorPaste(RDocumentLink* edit, int mode, int flags)
{
    if (TFormEdit* document = FindOpenDocument(edit); document && window)
        window->EditorPaste(document, mode, flags);
    Finish();
}

void RCompileConnectBase::On_OpenProcess(int flags, const QString& name, RDocumentLink** edit, int processId,
                                         const QString& text, bool a, bool b, bool c, int d, int e, int f, int g, int h,
                                         int* result)
{
    int status = -1;
    if (window)
        status = window->OpenProcess(flags, name, processId, text, a, b, c, d, e, f, g, h, edit);
    else if (edit)
        *edit = nullptr;
    if (result)
        *result = status;
    Finish();
}

void RCompileConnectBase::On_ImportFile(const QString& fileName, int format, int flags, int* result,
                                        RDocumentLink** edit)
{
    int status = -1;
    if (window)
        status = window->ImportFile(fileName, format, flags, edit);
    else if (edit)
        *edit = nullptr;
    if (result)
        *result = status;
    Finish();
}

void RCompileConnectBase::On_SetCursor(RDocumentLink* edit, qint64 position, int subPos)
{
    // Not waited for: nothing to finish.
    if (TFormEdit* document = FindOpenDocument(edit))
        document->SetCursor(position, subPos, -1, 2, 0);
}

void RCompileConnectBase::On_SetSelection(RDocumentLink* edit, qint64 start, qint64 size)
{
    if (TFormEdit* document = FindOpenDocument(edit))
        document->SetSelection(start, size, 1, -1, -1000000.0, -1000000.0);
    Finish();
}

void RCompileConnectBase::On_AddBookmark(RDocumentLink* edit, qint64 position, QString name, int typeIndex,
                                         qint64 arraySize, int bigEndian, int foreground, int background,
                                         int moveWithCursor, int* result)
{
    TFormEdit* document = FindOpenDocument(edit);
    const int status = window && document ? window->AddBookmark(document, position, name, typeIndex, arraySize,
                                                                bigEndian, foreground, background, moveWithCursor)
                                          : -1;
    if (result)
        *result = status;
    Finish();
}

void RCompileConnectBase::On_RemoveBookmark(RDocumentLink* edit, int index, int* result)
{
    TFormEdit* document = FindOpenDocument(edit);
    const int status = window && document ? window->RemoveBookmark(document, index) : -1;
    if (result)
        *result = status;
    Finish();
}

void RCompileConnectBase::On_Execute(int runType, RDocumentLink* edit, const QString& fileName, int step,
                                     const QString& arguments, int clearOutput, int* returnValue, int* result)
{
    // A run without a document runs on the active one; a named document must still be open.
    TFormEdit* document = FindOpenDocument(edit);
    int status = -1;
    if (window && (document || !edit))
        status = window->Execute(runType, document, fileName, step, arguments, clearOutput, returnValue);
    if (result)
        *result = status;
    Finish();
}

void RCompileConnectBase::On_ChangeFileInterface(RDocumentLink* edit, const QString& interfaceName, int a, int b,
                                                 int* result)
{
    TFormEdit* document = FindOpenDocument(edit);
    const int status = window && document ? window->ChangeFileInterface(document, interfaceName, a, b) : -1;
    if (result)
        *result = status;
    Finish();
}

void RCompileConnectBase::On_ChangeCharSet(RDocumentLink* edit, int charSetId, int* result)
{
    if (result)
        *result = 0;
    if (TFormEdit* document = FindOpenDocument(edit)) {
        document->SetCharSetID(charSetId);
        document->ApplyInterface(1);
    }
    Finish();
}

void RCompileConnectBase::On_SetClipboardIndex(int index)
{
    if (window)
        window->SetClipboardIndex(index);
    Finish();
}

void RCompileConnectBase::On_InsertFile(RDocumentLink* edit, const QString& fileName, qint64 position, int force,
                                        int* result)
{
    TFormEdit* document = FindOpenDocument(edit);
    const int status = window && document ? window->InsertFile(document, fileName, position, force) : -1;
    if (result)
        *result = status;
    Finish();
}

void RCompileConnectBase::On_SetReadOnly(RFile* file, int readOnly)
{
    if (IsFileOpen(file)) {
        file->SetReadOnly(uint8_t(readOnly ? 1 : 0));
        if (window)
            window->UpdateMenuEdit();
    }
    Finish();
}

void RCompileConnectBase::On_SetKeepTime(RFile* file, int keepTime)
{
    if (IsFileOpen(file)) {
        file->SetKeepTime(uint8_t(keepTime ? 1 : 0));
        if (window)
            window->UpdateMenuEdit();
    }
    Finish();
}

void RCompileConnectBase::On_SetBytesPerLine(RDocumentLink* edit, int bytesPerLine)
{
    if (TFormEdit* document = FindOpenDocument(edit)) {
        document->SetBytesPerLine(bytesPerLine);
        document->ApplyInterface(0);
    }
    Finish();
}

void RCompileConnectBase::On_ProjectOpen(const QString& fileName, int* result)
{
    const int status = window ? window->ProjectOpen(fileName) : -1;
    if (result)
        *result = status;
    Finish();
}

void RCompileConnectBase::On_ProjectClose(int* result)
{
    const int status = window ? window->ProjectClose(1) : -1;
    if (result)
        *result = status;
    Finish();
}

void RCompileConnectBase::On_SetStartingAddress(RDocumentLink* edit, qint64 address)
{
    if (TFormEdit* document = FindOpenDocument(edit)) {
        document->SetStartingAddress(address, 0);
        if (window)
            window->ApplyStartingAddress();
    }
    Finish();
}

void RCompileConnectBase::On_HelpTopic(const QString& topic, const QString& anchor)
{
    // Not waited for: nothing to finish.
    RHelp::ShowTopic(topic.toUtf8().constData(), anchor.toUtf8().constData());
}

void RCompileConnectBase::On_ExportFile(int format, const QString& fileName, RFile* file, RDocumentLink* edit,
                                        qint64 start, qint64 size, qint64 address, int a, int b, int* result, int c,
                                        int d)
{
    TFormEdit* document = FindOpenDocument(edit);
    int status = -1;
    if (window && (document || (!edit && IsFileOpen(file))))
        status = window->ExportFile(format, fileName, file, document, start, size, address, a, b, c, d);
    if (result)
        *result = status;
    Finish();
}

void RCompileConnectBase::On_Breakpoint(const QString& fileName, int line)
{
    if (window)
        window->On_BreakpointHit(fileName, line);
}

void RCompileConnectBase::On_GotoLine(int line, const QString& fileName, int runKind, int a, int b)
{
    if (window)
        window->On_GotoLine(line, fileName, runKind, a, b);
}

void RCompileConnectBase::On_LogOutput(const QString& text, int show, int html, int scriptMode, int runStart)
{
    if (panel)
        panel->On_LogOutput(text, show, html, scriptMode, runStart);
}

void RCompileConnectBase::On_FlushOutput()
{
    if (panel)
        panel->On_FlushOutput();
}

void RCompileConnectBase::On_ExpandAll(RDocumentLink* edit)
{
    if (TFormEdit* document = FindOpenDocument(edit))
        if (auto* grid = dynamic_cast<RTemplateView*>(document->GetGrid()))
            grid->ExpandAll();
    Finish();
}
