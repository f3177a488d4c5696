#include "RBuiltinText.h"
#include "RCompile.h"
#include "RCompileConnect.h"
#include "RDocumentLink.h"
#include "RFile.h"
#include "RList.h"

#include <QFileInfo>
#include <algorithm>
#include <sys/stat.h>

using namespace rbuiltin;

namespace {

RVariant* Arg(RList* args, int index)
{
    return static_cast<RVariant*>(args->Get(index));
}

void AddDefault(RList* args, int position, const RVariant& value)
{
    if (args->GetCount() == position)
        args->Add(new RVariant(value));
}

// Folders, pipes and sockets are no documents; opening a pipe would block the main thread until a writer came.
bool IsOpenableName(const QString& name)
{
    struct stat info = {};
    if (::stat(name.toLocal8Bit().constData(), &info) != 0)
        return true; // drives, processes and missing names: the main window decides
    return !S_ISDIR(info.st_mode) && !S_ISFIFO(info.st_mode) && !S_ISSOCK(info.st_mode);
}

// What the open request does with a file that is already open and unchanged: 1 a second view, -1 ask (or the
// remembered answer), 0 the existing view.
int DuplicateMode(int openDuplicate)
{
    return openDuplicate == 1 || openDuplicate == -1 ? openDuplicate : 0;
}

} // namespace

void RCompile::RememberRunStartDocuments()
{
    runOpenedDocuments.clear();
    runUnchangedFiles.clear();
    runStartDocument = targetDocument;
    for (RDocumentLink* document : R_GetOpenDocuments())
        if (document && document->GetFile() && !document->GetFile()->IsModified())
            runUnchangedFiles.push_back(document->GetFile());
}

bool RCompile::CloseNeedsQuestion(const RDocumentLink* document) const
{
    if (std::find(runOpenedDocuments.begin(), runOpenedDocuments.end(), document) != runOpenedDocuments.end())
        return false;
    const RFile* file = document->GetFile();
    return std::find(runUnchangedFiles.begin(), runUnchangedFiles.end(), file) == runUnchangedFiles.end();
}

RVariant RCompile::FileOpen(_node* node, RList* args)
{
    CheckRead(node, 1);
    AddDefault(args, 1, RVariant(kInt, 0));
    AddDefault(args, 2, MakeString("", 0));
    AddDefault(args, 3, RVariant(kInt, 0));
    CheckArguments(node, args, nullptr, 4, RVariant::kString, kInt, RVariant::kString, kInt, -1, 0);
    QString name = Arg(args, 0)->ToQStringFromUTF8();
    // Open documents are known by their full names.
    if (!name.startsWith(QLatin1String("Process:")) && QFileInfo::exists(name))
        name = QFileInfo(name).absoluteFilePath();
    const int runTemplates = Arg(args, 1)->data.i != 0 ? 1 : 0;
    const QString interfaceName = Arg(args, 2)->ToQStringFromUTF8();
    const int duplicate = DuplicateMode(Arg(args, 3)->data.i);

    RDocumentLink* opened = nullptr;
    int status = -1;
    if (connect && !name.isEmpty() && IsOpenableName(name)) {
        // Not made active, no on-load script, a modified open file used as it is, no error box.
        emit connect->onOpenFile(false, name, &opened, &status, false, 0, runTemplates != 0, false, nullptr, -1,
                                 duplicate, 0, 0);
        connect->WaitForSlot();
    }
    int result = status;
    if (status >= 0 && opened) {
        if (scriptMode != 0)
            DoSelectEdit(opened);
        result = DoFindFile(opened);
        if (result < 0) {
            documents.push_back(opened);
            if (status != 200)
                runOpenedDocuments.push_back(opened);
            result = int(documents.size()) - 1;
        }
        if (!interfaceName.isEmpty()) {
            int changed = 0;
            emit connect->onChangeFileInterface(opened, interfaceName, 1, 0, &changed);
            connect->WaitForSlot();
        }
    } else if (result >= 0) {
        result = -1;
    }
    CheckProgress();
    return RVariant(kInt, result);
}

RVariant RCompile::FileNew(_node* node, RList* args)
{
    AddDefault(args, 0, MakeString("", 0));
    AddDefault(args, 1, RVariant(kInt, 1));
    CheckArguments(node, args, nullptr, 2, RVariant::kString, kInt, -1, -1, -1, 0);
    const QString interfaceName = Arg(args, 0)->ToQStringFromUTF8();
    const int makeActive = Arg(args, 1)->data.i;
    RDocumentLink* made = nullptr;
    if (connect) {
        emit connect->onCreateFileWithInterface(interfaceName, 0, &made);
        connect->WaitForSlot();
    }
    if (!made)
        return RVariant(kInt, -1);
    documents.push_back(made);
    runOpenedDocuments.push_back(made);
    // The run's writes to a new file are no undo steps until it is saved.
    if (RFile* file = made->GetFile())
        file->DisableUndo();
    if (scriptMode != 0 && makeActive)
        DoSelectEdit(made);
    return RVariant(kInt, int(documents.size()) - 1);
}

RVariant RCompile::FileSave(_node* node, RList* args)
{
    CheckFile(node);
    CheckWrite(node, nullptr, 1, 0, 0);
    AddDefault(args, 0, MakeWString(u""));
    CheckArguments(node, args, nullptr, 1, RVariant::kWString | kArgUtf8, -1, -1, -1, -1, 0);
    RDocumentLink* document = targetDocument;
    RFile* file = targetFile;
    if (document)
        document->CheckUndoStatus(-1);
    QString name = WideText(*Arg(args, 0));
    if (name.isEmpty())
        name = file->GetName();
    const int kind = name == file->GetName() ? 0 : 1;
    int status = -1;
    if (connect && document) {
        emit connect->onSaveFile(document, name, kind, false, 0, 0, &status);
        connect->WaitForSlot();
    }
    if (status >= 0 && document) {
        if (!file->GetUndoStack())
            file->EnableUndo();
        document->SaveUndoStatus();
    }
    CheckProgress();
    return RVariant(kInt, status);
}

RVariant RCompile::FileSaveRange(_node* node, RList* args)
{
    CheckFile(node);
    CheckArguments(node, args, nullptr, 3, RVariant::kWString | kArgUtf8, kInt64, kInt64, -1, -1, 0);
    const QString name = WideText(*Arg(args, 0));
    const bool ownFile =
        templateDocument && templateDocument->GetFile() && name == templateDocument->GetFile()->GetName();
    if (scriptMode == 0 && !ownFile)
        CheckWrite(node, nullptr, 0, 1, 0); // a file that is not open gets written: the question is asked
    else
        CheckWrite(node, nullptr, 0, 0, 0);
    const Rint64 start = Arg(args, 1)->data.q;
    const Rint64 size = Arg(args, 2)->data.q;
    Rint64 at = 0;
    Rint64 end = 0;
    int status = -1;
    if (!__builtin_add_overflow(offsetStart, start, &at) && at >= 0 && size >= 0 &&
        !__builtin_add_overflow(at, size, &end) && end <= targetFile->GetSize() && connect && targetDocument) {
        emit connect->onSaveFile(targetDocument, name, 4, false, at, size, &status);
        connect->WaitForSlot();
    }
    CheckProgress();
    return RVariant(kInt, status);
}

RVariant RCompile::FileClose(_node* node, RList* args)
{
    if (scriptMode == 0 && targetDocument && targetDocument == templateDocument) {
        const QByteArray name = FunctionNameOf(node).toUtf8();
        RuntimeError(node, "Function '%s' cannot be used to close the current file.", name.constData());
    }
    CheckFile(node);
    CheckArguments(node, args, nullptr, 0, -1, -1, -1, -1, -1, 0);
    RDocumentLink* closing = targetDocument;
    const bool ask = closing && CloseNeedsQuestion(closing);
    std::replace(documents.begin(), documents.end(), closing, static_cast<RDocumentLink*>(nullptr));
    DoSelectEdit(nullptr);
    if (!closing)
        return RVariant(kInt, 0);
    // The document this run belongs to goes once the run has ended, with the usual question.
    if (closing == runStartDocument || closing->GetTemplateCompile() == this) {
        fileClosed = 1;
        return RVariant(kInt, 0);
    }
    if (connect) {
        emit connect->onCloseFile(closing, ask, false, true);
        connect->WaitForSlot();
    }
    return RVariant(kInt, 0);
}
