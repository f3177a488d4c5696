#include "RBuiltinText.h"
#include "RCompile.h"
#include "RFile.h"
#include "RList.h"
#include "RSettings.h"
#include "RStandardPaths.h"
#include "RUtilCore.h"
#include "RUtilFile.h"
#include "RUtilPath.h"
#include "RUtilProcess.h"

using namespace rbuiltin;

namespace {

RVariant* Arg(RList* args, int index)
{
    return static_cast<RVariant*>(args->Get(index));
}

QString TextOf(const RVariant* value, int wide)
{
    return wide ? WideText(*value) : value->ToQStringFromUTF8();
}

RVariant PathResult(const QString& text, int wide)
{
    return wide ? MakeWString(text) : MakeString(text.toUtf8());
}

constexpr int kFileAttrInvalid = -1;

} // namespace

QString RCompile::PathArgument(_node* node, RList* args, int wide, int extraInts)
{
    const int code = wide ? RVariant::kWString : RVariant::kString;
    CheckArguments(node, args, nullptr, 1 + extraInts, code, extraInts > 0 ? kInt : -1, -1, -1, -1, 0);
    return TextOf(Arg(args, 0), wide);
}

RVariant RCompile::FileExists(_node* node, RList* args)
{
    return RVariant(kInt, R_FileExists(PathArgument(node, args, 0, 0)) ? 1 : 0);
}

RVariant RCompile::DirectoryExists(_node* node, RList* args)
{
    return RVariant(kInt, R_DirectoryExists(PathArgument(node, args, 0, 0)) ? 1 : 0);
}

RVariant RCompile::MakeDir(_node* node, RList* args)
{
    const QString path = PathArgument(node, args, 0, 0);
    // A template steered by its data must not create folders anywhere without the user's say.
    CheckWrite(node, nullptr, 0, 1, 1);
    R_ForceDirectories(path);
    return RVariant(kInt, R_DirectoryExists(path) ? 1 : 0);
}

RVariant RCompile::DeleteFile(_node* node, RList* args)
{
    CheckScript(node);
    return RVariant(kInt, R_DeleteFile(PathArgument(node, args, 0, 0)) ? 0 : -1);
}

RVariant RCompile::RenameFile(_node* node, RList* args)
{
    CheckScript(node);
    CheckArguments(node, args, nullptr, 2, RVariant::kString, RVariant::kString, -1, -1, -1, 0);
    const bool renamed = R_RenameFile(Arg(args, 0)->ToQStringFromUTF8(), Arg(args, 1)->ToQStringFromUTF8());
    return RVariant(kInt, renamed ? 0 : -1);
}

RVariant RCompile::GetEnv(_node* node, RList* args)
{
    return MakeString(R_GetEnv(PathArgument(node, args, 0, 0)).toUtf8());
}

RVariant RCompile::SetEnv(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, 2, RVariant::kString, RVariant::kString, -1, -1, -1, 0);
    // The environment reaches every program started later, so a template needs permission as for other files.
    CheckWrite(node, nullptr, 0, 1, 1);
    const QString name = Arg(args, 0)->ToQStringFromUTF8();
    if (name.isEmpty())
        return RVariant(kInt, -1);
    return RVariant(kInt, R_SetEnv(name, Arg(args, 1)->ToQStringFromUTF8()) == 0 ? 0 : -1);
}

RVariant RCompile::GetFileAttributesUnix(_node* node, RList* args)
{
    CheckFile(node);
    CheckArguments(node, args, nullptr, 0, -1, -1, -1, -1, -1, 0);
    return RVariant(kInt, R_GetFileAttributesUnix(targetFile->GetName()));
}

RVariant RCompile::SetFileAttributesUnix(_node* node, RList* args)
{
    // A downloaded template must not be able to make the file it describes writable by everyone.
    CheckScript(node);
    CheckFile(node);
    CheckArguments(node, args, nullptr, 1, kInt, -1, -1, -1, -1, 0);
    return RVariant(kInt, R_SetFileAttributesUnix(targetFile->GetName(), Arg(args, 0)->data.i) ? 1 : 0);
}

RVariant RCompile::GetFileAttributesWin(_node* node, RList* args)
{
    CheckFile(node);
    CheckArguments(node, args, nullptr, 0, -1, -1, -1, -1, -1, 0);
    return RVariant(kInt, kFileAttrInvalid);
}

RVariant RCompile::SetFileAttributesWin(_node* node, RList* args)
{
    CheckFile(node);
    CheckArguments(node, args, nullptr, 1, kInt, -1, -1, -1, -1, 0);
    return RVariant(kInt, 0);
}

RVariant RCompile::GetTempDirectory(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, 0, -1, -1, -1, -1, -1, 0);
    return MakeString(gSettings->PrepareTempFolder().toLocal8Bit());
}

RVariant RCompile::GetTempFileName(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, 0, -1, -1, -1, -1, -1, 0);
    // One naming rule for every temporary file: a free name in the temporary folder, made ours alone when it is
    // the shared default.
    return MakeString(gSettings->GetTempFile(-1).toUtf8());
}

RVariant RCompile::GetWorkingDirectory(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, 0, -1, -1, -1, -1, -1, 0);
    return PathResult(RStandardPaths::GetCurrentDir(true), 0);
}

RVariant RCompile::GetWorkingDirectoryW(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, 0, -1, -1, -1, -1, -1, 0);
    return PathResult(RStandardPaths::GetCurrentDir(true), 1);
}

RVariant RCompile::SetWorkingDirectory(_node* node, RList* args)
{
    const QString path = PathArgument(node, args, 0, 0);
    if (path.isEmpty() || !R_DirectoryExists(path))
        return RVariant(kInt, -1);
    RStandardPaths::SetCurrentDir(path);
    return RVariant(kInt, 0);
}

RVariant RCompile::SetWorkingDirectoryW(_node* node, RList* args)
{
    const QString path = PathArgument(node, args, 1, 0);
    if (path.isEmpty() || !R_DirectoryExists(path))
        return RVariant(kInt, -1);
    RStandardPaths::SetCurrentDir(path);
    return RVariant(kInt, 0);
}

namespace {

QString BaseName(const QString& path, int includeExtension)
{
    return includeExtension ? R_GetBaseName(path) : R_GetBaseNameNoExt(path);
}

} // namespace

RVariant RCompile::FileNameGetBase(_node* node, RList* args)
{
    if (args->GetCount() == 1)
        args->Add(new RVariant(kInt, 1));
    const QString path = PathArgument(node, args, 0, 1);
    return PathResult(BaseName(path, Arg(args, 1)->data.i), 0);
}

RVariant RCompile::FileNameGetBaseW(_node* node, RList* args)
{
    if (args->GetCount() == 1)
        args->Add(new RVariant(kInt, 1));
    const QString path = PathArgument(node, args, 1, 1);
    return PathResult(BaseName(path, Arg(args, 1)->data.i), 1);
}

RVariant RCompile::FileNameGetExtension(_node* node, RList* args)
{
    return PathResult(R_GetExtension(PathArgument(node, args, 0, 0)), 0);
}

RVariant RCompile::FileNameGetExtensionW(_node* node, RList* args)
{
    return PathResult(R_GetExtension(PathArgument(node, args, 1, 0)), 1);
}

RVariant RCompile::FileNameGetPath(_node* node, RList* args)
{
    if (args->GetCount() == 1)
        args->Add(new RVariant(kInt, 1));
    const QString path = PathArgument(node, args, 0, 1);
    return PathResult(R_GetPathName(path, Arg(args, 1)->data.i != 0), 0);
}

RVariant RCompile::FileNameGetPathW(_node* node, RList* args)
{
    if (args->GetCount() == 1)
        args->Add(new RVariant(kInt, 1));
    const QString path = PathArgument(node, args, 1, 1);
    return PathResult(R_GetPathName(path, Arg(args, 1)->data.i != 0), 1);
}

RVariant RCompile::FileNameSetExtension(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, 2, RVariant::kString, RVariant::kString, -1, -1, -1, 0);
    return PathResult(R_SetExtension(TextOf(Arg(args, 0), 0), TextOf(Arg(args, 1), 0)), 0);
}

RVariant RCompile::FileNameSetExtensionW(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, 2, RVariant::kWString, RVariant::kWString, -1, -1, -1, 0);
    return PathResult(R_SetExtension(TextOf(Arg(args, 0), 1), TextOf(Arg(args, 1), 1)), 1);
}
