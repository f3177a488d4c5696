// Loading a definition's grammar library, resolving its language entry point, and installing a missing definition
// file from the shipped archive.
#include "RGrammarTrust.h"
#include "RMessages.h"
#include "RStandardPaths.h"
#include "RSyntax.h"
#include "RUtilFile.h"
#include "RUtilPath.h"

#include <JlCompress.h>
#include <QLibrary>

void RSyntax::AllowLibrary(const QString& path)
{
    if (!path.isEmpty())
        RGrammarTrust::Remember(path);
}

bool RSyntax::IsLibraryAllowed(const QString& path)
{
    return RGrammarTrust::IsAllowed(path);
}

QStringList RSyntax::GetLoadFunctionNames(const QString& libraryPath)
{
    QString name = R_GetBaseNameNoExt(libraryPath);
    if (name.startsWith(QLatin1String("lib")) || name.startsWith(QLatin1String("LIB")))
        name.remove(0, 3);
    static const QLatin1String kPrefix("tree-sitter-");
    if (!name.startsWith(kPrefix))
        return {QString(name).replace(QLatin1Char('-'), QLatin1Char('_'))};
    QString language = name.mid(kPrefix.size());
    QStringList names{QStringLiteral("tree_sitter_") + language, QStringLiteral("tree_sitter__") + language};
    if (language.contains(QLatin1Char('-'))) {
        language.replace(QLatin1Char('-'), QLatin1Char('_'));
        names << QStringLiteral("tree_sitter_") + language << QStringLiteral("tree_sitter__") + language;
    }
    if (!language.isEmpty()) {
        language[0] = language[0].toUpper();
        names << QStringLiteral("tree_sitter_") + language;
        names << QStringLiteral("tree_sitter_") + language.toUpper();
    }
    return names;
}

int RSyntax::LoadDLLPointer()
{
    const QString path = ResolveFilename(fDLLFile);
    if (path.isEmpty() || !IsLibraryAllowed(path))
        return kLibraryNotLoadable;
    // Never unloaded: the resolved entry point must stay valid for the life of the process.
    QLibrary library(path);
    if (!library.load())
        return kLibraryNotLoadable;
    for (const QString& candidate : GetLoadFunctionNames(path)) {
        auto function = reinterpret_cast<LanguageFunc>(library.resolve(candidate.toLatin1().constData()));
        if (!function)
            continue;
        // A grammar of an ABI the runtime refuses would load and then colour nothing without a word.
        const TSLanguage* language = function();
        const uint32_t abi = language ? ts_language_version(language) : 0;
        if (abi < TREE_SITTER_MIN_COMPATIBLE_LANGUAGE_VERSION || abi > TREE_SITTER_LANGUAGE_VERSION)
            return kLibraryNotLoadable;
        fLanguageFunc.store(function);
        return 0;
    }
    return kNoEntryPoint;
}

const TSLanguage* RSyntax::GetLanguage()
{
    LanguageFunc function = fLanguageFunc.load();
    if (!function) {
        if (LoadDLLPointer() != 0)
            return nullptr;
        function = fLanguageFunc.load();
    }
    return function ? function() : nullptr;
}

QString RSyntax::GetSyntaxArchive()
{
    return RStandardPaths::GetDataDir(true) + QStringLiteral("tree-sitter.zip");
}

int RSyntax::InstallSyntaxFile()
{
    const QString path = ResolveFilename(fSyntaxFile);
    if (path.isEmpty())
        return 0;
    if (R_FileExists(path))
        return 1;
    const QString entry = R_GetBaseName(path, 0);
    const QString archive = GetSyntaxArchive();
    if (R_FileExists(archive))
        JlCompress::extractFile(archive, entry, path);
    return R_FileExists(path) ? 1 : 0;
}

int RSyntax::InstallSyntax(int quietIfSaid)
{
    if (fLanguageFunc.load()) {
        fInstallFailureSaid.store(0);
        return 0;
    }
    const bool quiet = quietIfSaid && fInstallFailureSaid.load();
    const auto fail = [&](const QString& text) {
        if (!quiet)
            R_ShowStatusWarning(text, -1, 0);
        fInstallFailureSaid.store(1);
        return -1;
    };
    const QString library = ResolveFilename(fDLLFile);
    const QString base = R_GetBaseName(library, 0);
    const QString name = R_RemoveAmpersand(fName);
    if (library.isEmpty() || !R_FileExists(library))
        return fail(QStringLiteral("Error in syntax '%1'. Library '%2' not found.")
                        .arg(name, base.isEmpty() ? R_GetBaseName(fDLLFile, 0) : base));
    const int loaded = LoadDLLPointer();
    if (loaded == kLibraryNotLoadable)
        return fail(QStringLiteral("Error in syntax '%1'. Library '%2' could not be loaded (check 32 vs 64 bit).")
                        .arg(name, base));
    if (loaded < 0)
        return fail(QStringLiteral("Error in syntax '%1'. Function '%2' not found in '%3'.")
                        .arg(name, GetLoadFunctionNames(library).value(0), base));
    if (InstallSyntaxFile())
        return 0;
    return fail(QStringLiteral("Error in syntax '%1'. File '%2' not found.")
                    .arg(name, R_GetBaseName(ResolveFilename(fSyntaxFile), 0)));
}
