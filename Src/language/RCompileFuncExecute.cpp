#include "ERuntimeError.h"
#include "RBeautify.h"
#include "RBuiltinIO.h"
#include "RBuiltinText.h"
#include "RCompile.h"
#include "RCompileConnect.h"
#include "RDocumentLink.h"
#include "RFile.h"
#include "RList.h"
#include "RUtilProcess.h"
#include "RVariable.h"

#include <QFileInfo>
#include <memory>

using namespace rbuiltin;
using rbuiltinio::Argument;

namespace {

constexpr int kRunTemplate = 2;
constexpr int kCharSetUtf8 = 20;

QString Utf8Argument(RList* args, int index)
{
    return QString::fromUtf8(TextBytes(*Argument(args, index)));
}

void AddDefault(RList* args, int position, RVariant value)
{
    if (args->GetCount() == position)
        args->Add(new RVariant(std::move(value)));
}

} // namespace

RVariant RCompile::RunTemplate(_node* node, RList* args)
{
    AddDefault(args, 0, MakeString("", 0));
    AddDefault(args, 1, RVariant(kInt, 0));
    CheckFile(node);
    CheckScript(node);
    CheckArguments(node, args, nullptr, 2, RVariant::kString, kInt, -1, -1, -1, 0);
    const QString name = Utf8Argument(args, 0);
    QString path;
    if (!name.isEmpty()) {
        path = LocateIncludeFile(name);
        if (path.isEmpty())
            RuntimeError(node, "Template file could not be found.");
    } else {
        path = targetDocument ? targetDocument->GetActiveTemplate() : QString();
        if (path.isEmpty())
            RuntimeError(node, "No template is associated with the target file.");
        if (!QFileInfo(path).isFile())
            RuntimeError(node, "Template file could not be found.");
    }

    const size_t openBefore = R_GetOpenDocuments().size();
    int returnValue = 0;
    // Without a main window to run it, the template did not run.
    int status = -1;
    if (connect) {
        emit connect->onExecute(kRunTemplate, targetDocument, path, 0, QString(), Argument(args, 1)->data.i,
                                &returnValue, &status);
        connect->WaitForSlot();
    }
    // The template run has reported its own errors; the script ends as after one of its own, silently.
    if (status < 0)
        throw ERuntimeError(QString());

    // The script now sees the template's results, and may declare variables of its types.
    parent = targetDocument ? targetDocument->GetTemplateCompile() : nullptr;
    if (parent) {
        for (int i = 0; i < parent->GetNumTypes(); ++i) {
            // Copies what the script does not have yet; a name it has keeps its own type.
            if (const char* typeName = parent->GetTypeName(i))
                FindType(typeName, 0);
        }
    }
    const std::vector<RDocumentLink*> open = R_GetOpenDocuments();
    for (size_t i = openBefore; i < open.size(); ++i) {
        open[i]->SetScriptPosition(0);
        documents.push_back(open[i]);
    }
    return RVariant(kInt, returnValue);
}

RVariant RCompile::Exec(_node* node, RList* args)
{
    CheckScript(node);
    AddDefault(args, 2, RVariant(kInt, 0));
    const bool hasExitCode = args->GetCount() == 4;
    if (hasExitCode)
        CheckArguments(node, args, nullptr, 4, RVariant::kString, RVariant::kString, kInt, kArgVariable | kInt, -1, 0);
    else
        CheckArguments(node, args, nullptr, 3, RVariant::kString, RVariant::kString, kInt, -1, -1, 0);
    const QString program = Utf8Argument(args, 0);
    const QString arguments = Utf8Argument(args, 1);
    const int wait = Argument(args, 2)->data.i;
    // No shell and no working directory: the program starts in the application's current directory.
    if (!wait)
        return RVariant(kInt, R_ShellExecute(program, arguments, QString(), 0));
    int exitCode = -1;
    const int result = R_ShellExecute(program, arguments, QString(), 1, &exitCode);
    if (hasExitCode) {
        RVariable* variable = Argument(args, 3)->data.var;
        variable->value->CastQuad(exitCode);
        UpdateVariable(node, variable, 0);
    }
    return RVariant(kInt, result);
}

// The main window carries the project request out once the run has ended; the last request wins.
RVariant RCompile::ProjectOpen(_node* node, RList* args)
{
    CheckScript(node);
    CheckArguments(node, args, nullptr, 1, RVariant::kString, -1, -1, -1, -1, 0);
    projectOpened = 1;
    projectName = Utf8Argument(args, 0);
    return RVariant(kInt, 0);
}

RVariant RCompile::ProjectClose(_node* node, RList* args)
{
    CheckScript(node);
    CheckArguments(node, args, nullptr, 0, -1, -1, -1, -1, -1, 0);
    projectOpened = 1;
    projectName.clear();
    return RVariant(kInt, 0);
}

RVariant RCompile::Beautify(_node* node, RList* args)
{
    CheckFile(node);
    CheckScript(node);
    AddDefault(args, 2, RVariant(kInt64, 0));
    AddDefault(args, 3, RVariant(kInt64, 0));
    CheckArguments(node, args, nullptr, 4, kInt, RVariant::kString, kInt64, kInt64, -1, 0);
    Rint64 start = Argument(args, 2)->data.q;
    Rint64 size = Argument(args, 3)->data.q;
    if (size == 0)
        size = targetFile->GetSize() - start;
    AdjustStartSizeForOffset(start, size);
    RBeautify beautify;
    beautify.SetOptions(Utf8Argument(args, 1));
    Rint64 newSize = 0;
    const int answer = beautify.Beautify(Argument(args, 0)->data.i, targetDocument, start, size, &newSize, 1);
    return RVariant(kInt64, answer < 0 ? answer : newSize);
}

RVariant RCompile::BeautifyString(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, 4, kInt, RVariant::kString, RVariant::kString, kArgVariable | kInt, -1, 0);
    RBeautify beautify;
    beautify.SetOptions(Utf8Argument(args, 2));
    QByteArray text = TextBytes(*Argument(args, 1));
    const Rint64 size = text.size();
    // The engines read up to two zero bytes past the text.
    text.append(2, '\0');
    Rint64 newSize = 0;
    const std::unique_ptr<char[]> formatted(
        beautify.BeautifyString(Argument(args, 0)->data.i, kCharSetUtf8, 0, text.constData(), size, &newSize));
    // Set in place: the error variable is the caller's local.
    Argument(args, 3)->data.var->value->CastQuad(formatted ? 0 : -1);
    return MakeString(formatted ? QByteArray(formatted.get(), qsizetype(newSize)) : QByteArray());
}
