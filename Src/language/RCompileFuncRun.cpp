#include "RAppGlobals.h"
#include "RBuiltinText.h"
#include "RCompile.h"
#include "RDocumentLink.h"
#include "RFile.h"
#include "RList.h"
#include "RNode.h"
#include "RSettings.h"
#include "RUtilPath.h"

using namespace rbuiltin;

namespace {

// The program's own version, against which RequiresVersion compares.
constexpr int kVersionMajor = 17;
constexpr int kVersionMinor = 0;
constexpr int kVersionRevision = 1;

RVariant* Arg(RList* args, int index)
{
    return static_cast<RVariant*>(args->Get(index));
}

RVariant NameResult(const QString& text, int wide)
{
    return wide ? MakeWString(text) : MakeString(text.toUtf8());
}

} // namespace

RVariant RCompile::GetNumArgs(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, 0, -1, -1, -1, -1, -1, 0);
    return RVariant(kInt, int(arguments.size()));
}

RVariant RCompile::GetArg(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, 1, kInt, -1, -1, -1, -1, 0);
    const int index = Arg(args, 0)->data.i;
    if (index < 0 || index >= int(arguments.size()))
        return MakeString("", 0);
    return MakeString(arguments[index].toLocal8Bit());
}

RVariant RCompile::GetArgW(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, 1, kInt, -1, -1, -1, -1, 0);
    const int index = Arg(args, 0)->data.i;
    if (index < 0 || index >= int(arguments.size()))
        return MakeWString(QStringView());
    return MakeWString(arguments[index]);
}

RVariant RCompile::GetFileName(_node* node, RList* args)
{
    CheckFile(node);
    CheckArguments(node, args, nullptr, 0, -1, -1, -1, -1, -1, 0);
    return NameResult(targetDocument ? targetDocument->GetFilename() : targetFile->GetName(), 0);
}

RVariant RCompile::GetFileNameW(_node* node, RList* args)
{
    CheckFile(node);
    CheckArguments(node, args, nullptr, 0, -1, -1, -1, -1, -1, 0);
    return NameResult(targetDocument ? targetDocument->GetFilename() : targetFile->GetName(), 1);
}

RVariant RCompile::GetScriptFileName(_node* node, RList* args)
{
    CheckScript(node);
    CheckArguments(node, args, nullptr, 0, -1, -1, -1, -1, -1, 0);
    return NameResult(fileName, 0);
}

RVariant RCompile::GetScriptFileNameW(_node* node, RList* args)
{
    CheckScript(node);
    CheckArguments(node, args, nullptr, 0, -1, -1, -1, -1, -1, 0);
    return NameResult(fileName, 1);
}

RVariant RCompile::GetScriptName(_node* node, RList* args)
{
    CheckScript(node);
    CheckArguments(node, args, nullptr, 0, -1, -1, -1, -1, -1, 0);
    return NameResult(R_GetBaseName(fileName), 0);
}

RVariant RCompile::GetScriptNameW(_node* node, RList* args)
{
    CheckScript(node);
    CheckArguments(node, args, nullptr, 0, -1, -1, -1, -1, -1, 0);
    return NameResult(R_GetBaseName(fileName), 1);
}

QString RCompile::TemplateFileNameForRun() const
{
    if (scriptMode == 0)
        return fileName;
    return targetDocument ? targetDocument->GetActiveTemplate() : QString();
}

RVariant RCompile::GetTemplateFileName(_node* node, RList* args)
{
    CheckFile(node);
    CheckArguments(node, args, nullptr, 0, -1, -1, -1, -1, -1, 0);
    return NameResult(TemplateFileNameForRun(), 0);
}

RVariant RCompile::GetTemplateFileNameW(_node* node, RList* args)
{
    CheckFile(node);
    CheckArguments(node, args, nullptr, 0, -1, -1, -1, -1, -1, 0);
    return NameResult(TemplateFileNameForRun(), 1);
}

RVariant RCompile::GetTemplateName(_node* node, RList* args)
{
    CheckFile(node);
    CheckArguments(node, args, nullptr, 0, -1, -1, -1, -1, -1, 0);
    return NameResult(R_GetBaseName(TemplateFileNameForRun()), 0);
}

RVariant RCompile::GetTemplateNameW(_node* node, RList* args)
{
    CheckFile(node);
    CheckArguments(node, args, nullptr, 0, -1, -1, -1, -1, -1, 0);
    return NameResult(R_GetBaseName(TemplateFileNameForRun()), 1);
}

RVariant RCompile::IsNoUIMode(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, 0, -1, -1, -1, -1, -1, 0);
    return RVariant(kInt, gNoInterface ? 1 : 0);
}

RVariant RCompile::RequiresVersion(_node* node, RList* args)
{
    if (args->GetCount() == 1)
        args->Add(new RVariant(kInt, 0));
    if (args->GetCount() == 2)
        args->Add(new RVariant(kInt, 0));
    CheckArguments(node, args, nullptr, 3, kInt, kInt, kInt, -1, -1, 0);
    const int major = Arg(args, 0)->data.i;
    const int minor = Arg(args, 1)->data.i;
    const int revision = Arg(args, 2)->data.i;
    const bool newer = major > kVersionMajor || (major == kVersionMajor && minor > kVersionMinor) ||
                       (major == kVersionMajor && minor == kVersionMinor && revision > kVersionRevision);
    if (newer) {
        const QByteArray address = gSettings->downloadAddress.toUtf8();
        RuntimeError(node,
                     "This file requires Zyq Editor version '%d.%d.%d' or higher to be executed. To run this file, "
                     "download the latest version from '%s'.",
                     major, minor, revision, address.constData());
    }
    return RVariant(kInt, 0);
}

RVariant RCompile::RequiresFile(_node* node, RList* args)
{
    CheckScript(node);
    CheckArguments(node, args, nullptr, 0, -1, -1, -1, -1, -1, 0);
    if (!targetFile) {
        const QByteArray name = R_GetBaseName(fileName).toUtf8();
        RuntimeError(node, "Script '%s' can only be executed when the script is being run on a file.",
                     name.constData());
    }
    return RVariant(kInt, 0);
}
