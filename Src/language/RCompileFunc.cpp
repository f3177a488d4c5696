#include "RCompile.h"
#include "RDocumentLink.h"
#include "RFile.h"
#include "RList.h"
#include "RProgress.h"

#include <QFileInfo>

namespace {

constexpr int kInt = 4;

const RVariant* Argument(RList* args, int index)
{
    return static_cast<const RVariant*>(args->Get(index));
}

} // namespace

int RCompile::CheckTemplate(const _node* node)
{
    if (scriptMode == 0)
        return 0;
    const QByteArray name = FunctionNameOf(node).toUtf8();
    RuntimeError(node, "Function '%s' can only be executed in a template.", name.constData());
}

int RCompile::CheckFile(const _node* node)
{
    if (targetFile)
        return 0;
    const QByteArray name = FunctionNameOf(node).toUtf8();
    if (scriptMode == 1)
        RuntimeError(node, "Function '%s' can only be executed when the script is being run on a file.",
                     name.constData());
    RuntimeError(node, "Function '%s' can only be executed when the template is being run on a file.",
                 name.constData());
}

int RCompile::CheckResult(const _node* node, int code, int warn)
{
    if (warn && code == 2) {
        Warn(node, kWarnStringExpanded, "String was automatically expanded.");
        return 0;
    }
    if (code >= 0)
        return 0;
    const QByteArray name = FunctionNameOf(node).toUtf8();
    RuntimeError(node, "Error in function call '%s'.", name.constData());
}

int RCompile::CheckRead(const _node* node, int force)
{
    if (scriptMode != 0)
        return 0;
    // With no target left there is no file to exempt, so the question decides.
    if (!force && targetFile && targetFile->IsNew())
        return 0;
    const QByteArray name = FunctionNameOf(node).toUtf8();
    const QString question = QStringLiteral("Template '") + QFileInfo(fileName).fileName() +
                             QStringLiteral("' is attempting to read from other files. Would you like to give "
                                            "permission to this Template to access other files on your computer?");
    return CheckTemplatePermission(node, name.constData(), 0x1, question,
                                   "Function '%s' does not have permission to access other files in this template.");
}

int RCompile::CheckWrite(const _node* node, RDocumentLink* document, int force, int noDocument, int outsideFile)
{
    if (!document && !noDocument)
        document = targetDocument;
    if (scriptMode == 1)
        return 0;
    const QByteArray name = FunctionNameOf(node).toUtf8();
    // A template describes its own file; changing it is a script's job, whatever was allowed for other files.
    if (document && document == templateDocument && !outsideFile)
        RuntimeError(node, "Function '%s' cannot write to the current file in a template. Use a script instead.",
                     name.constData());
    const RFile* file = document ? document->GetFile() : nullptr;
    if (file && file->IsNew() && !force && !outsideFile)
        return 0;
    const QString question = QStringLiteral("Template '") + QFileInfo(fileName).fileName() +
                             QStringLiteral("' is attempting to write to another file in the function '") +
                             QString::fromUtf8(name) +
                             QStringLiteral("'. Would you like to give permission to this Template to write to other "
                                            "files?");
    return CheckTemplatePermission(node, name.constData(), 0x10, question,
                                   "Function '%s' does not have permission to write to files in this template.");
}

int RCompile::CheckReadFunction(const _node* node, int suggest)
{
    if (!customFunction || customFunctionKind == 1)
        return 0;
    const QByteArray name = FunctionNameOf(node).toUtf8();
    const QString kind = customFunctionKind == 2 || customFunctionKind == 3 ? FunctionTypeToString(customFunctionKind)
                                                                            : QStringLiteral("read");
    RuntimeError(node, "Cannot call '%s' inside a %s function.%s", name.constData(), kind.toUtf8().constData(),
                 suggest ? " Use StatusMessage or Warning instead." : "");
}

int RCompile::CheckProgress()
{
    RProgress* progress = RProgress::FindProgress();
    if (!progress || progress->depth.load() != 0 || progress->cancelState.load() == 1)
        return 0;
    if (scriptMode == 0 && targetFile) {
        progress->InitializeProgress(targetFile->GetSize(), true, true);
        progress->UpdateProgress(position);
    } else {
        progress->InitializeProgress(0, true, true);
    }
    return 0;
}

int RCompile::DoFindFile(const RDocumentLink* document) const
{
    if (!document)
        return -1;
    for (size_t i = 0; i < documents.size(); ++i)
        if (documents[i] == document)
            return int(i);
    return -1;
}

int RCompile::DoFindFile(const QString& name) const
{
    for (size_t i = 0; i < documents.size(); ++i)
        if (documents[i] && documents[i]->GetFilename() == name)
            return int(i);
    return -1;
}

void RCompile::DoSelectEdit(RDocumentLink* document)
{
    if (targetDocument)
        targetDocument->SetScriptPosition(position);
    targetDocument = document;
    if (document) {
        targetFile = document->GetFile();
        position = document->GetScriptPosition();
        parent = document->GetTemplateCompile();
    } else {
        targetFile = nullptr;
        position = 0;
        parent = nullptr;
    }
}

void RCompile::DoSelectFile(int index)
{
    if (index == -2)
        DoSelectEdit(nullptr);
    else if (index < 0 || index >= int(documents.size()))
        DoSelectEdit(R_GetActiveDocument());
    else
        DoSelectEdit(documents[size_t(index)]);
}

RVariant RCompile::FileCount(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, 0, -1, -1, -1, -1, -1, 0);
    return RVariant(kInt, int(R_GetOpenDocuments().size()));
}

RVariant RCompile::GetFileNum(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, 0, -1, -1, -1, -1, -1, 0);
    return RVariant(kInt, DoFindFile(targetDocument));
}

RVariant RCompile::FileSelect(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, 1, kInt, -1, -1, -1, -1, 0);
    DoSelectFile(Argument(args, 0)->data.i);
    // The question is about the file just selected.
    CheckRead(node, 0);
    return RVariant(kInt, 0);
}

RVariant RCompile::FindOpenFile(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, 1, RVariant::kString, -1, -1, -1, -1, 0);
    return RVariant(kInt, DoFindFile(Argument(args, 0)->ToQStringFromUTF8()));
}

RVariant RCompile::FindOpenFileW(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, 1, RVariant::kWString | kArgUtf8, -1, -1, -1, -1, 0);
    const RVariant* name = Argument(args, 0);
    return RVariant(kInt, DoFindFile(QString::fromUtf16(static_cast<const char16_t*>(name->data.p), name->WStrlen())));
}
