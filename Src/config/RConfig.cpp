#include "RConfig.h"

#include "RCharSet.h"
#include "RCharSetDefaults.h"
#include "RCharSetList.h"
#include "RCharSetViewer.h"
#include "RConfigStream.h"
#include "RConverter.h"
#include "RConverterList.h"
#include "RHotkey.h"
#include "RInterface.h"
#include "RInterfaceHistory.h"
#include "RMessages.h"
#include "RNewFileOptions.h"
#include "RScript.h"
#include "RSettingsStream.h"
#include "RStandardPaths.h"
#include "RTemplate.h"
#include "RTemplatePermissions.h"
#include "RUtilFile.h"
#include "RUtilPath.h"

#include <QFileInfo>
#include <QThread>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

RConfig* gConfig = nullptr;

const char* const RConfig::kRenamedMenuActions[7][2] = {
    {"ActionSelectAll", "ActionEditSelectAll"},
    {"ActionSelectRange", "ActionEditSelectRange"},
    {"ActionSelectColumnMode", "ActionViewColumnMode"},
    {"ActionSelectMarkStart", "ActionEditSelectMarkStart"},
    {"ActionSelectMarkEnd", "ActionEditSelectMarkEnd"},
    {"ActionSelectGotoStart", "ActionEditGotoSelectionStart"},
    {"ActionSelectGotoEnd", "ActionEditGotoSelectionEnd"},
};

namespace {

constexpr int kTries = 500;

struct FileCloser
{
    void operator()(FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

template <typename T> void DeleteRecords(RList& list)
{
    for (int i = 0; i < list.GetCount(); ++i)
        delete static_cast<T*>(list.Get(i));
    list.Clear();
}

// A handler for a list of records of type T kept in an RList.
template <typename T, typename ReadFn, typename WriteFn>
RConfigListHandler OwnList(RList& list, int minRecordBytes, ReadFn read, WriteFn write)
{
    RConfigListHandler handler;
    handler.clear = [&list] { DeleteRecords<T>(list); };
    handler.count = [&list] { return list.GetCount(); };
    handler.read = [&list, read](FILE* f, int version) {
        auto* record = new T;
        list.Add(record);
        return read(*record, f, version);
    };
    handler.write = [&list, write](FILE* f, int index, int version) {
        return write(*static_cast<const T*>(list.Get(index)), f, version);
    };
    handler.minRecordBytes = minRecordBytes;
    return handler;
}

// The name of a file kept before the next write replaces it: the copy of a newer version carries its number.
QString VersionCopyName(const QString& configName, int version)
{
    return configName + QStringLiteral(".v") + QString::number(version);
}

// Makes a rename durable: the folder's entry is on disk once this returns.
void SyncFolder(const QString& fileName)
{
    const int fd = ::open(QFile::encodeName(QFileInfo(fileName).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

RConfig::RConfig()
{
    RegisterOwnHandlers();
    fLastDir = RStandardPaths::GetDocumentsDir(true, false);
    fTempDir = RStandardPaths::GetDefaultTempDir(1, 0);
    fRecoveryDir = RStandardPaths::GetDefaultRecoveryDir(1, 0);
    compileWarningMask = -1;
    CreateDefaultFonts();
}

RConfig::~RConfig()
{
    ClearOwnLists();
    if (gSettings == this)
        gSettings = fPreviousSettings;
}

void RConfig::MakeSettings()
{
    if (gSettings != this) {
        fPreviousSettings = gSettings;
        gSettings = this;
    }
}

void RConfig::RegisterOwnHandlers()
{
    RegisterInterfaceHandlers();
    RegisterHighlightHandlers();
    RegisterExternalHandlers();
    RegisterCustomMenuHandlers();
    fLists[size_t(RConfigList::Templates)] = OwnList<RTemplate>(
        fTemplates, 24, [](RTemplate& r, FILE* f, int version) { return r.Read(f, version); },
        [](const RTemplate& r, FILE* f, int version) { return r.Write(f, version); });
    fLists[size_t(RConfigList::TemplatePermissions)] = OwnList<RTemplatePermissions>(
        fTemplatePermissions, 8, [](RTemplatePermissions& r, FILE* f, int) { return r.Read(f); },
        [](const RTemplatePermissions& r, FILE* f, int) { return r.Write(f); });
    fLists[size_t(RConfigList::Scripts)] = OwnList<RScript>(
        fScripts, 12, [](RScript& r, FILE* f, int version) { return r.Read(f, version); },
        [](const RScript& r, FILE* f, int version) { return r.Write(f, version); });
    fLists[size_t(RConfigList::Hotkeys)] = OwnList<RHotkey>(
        fHotkeys, 16, [](RHotkey& r, FILE* f, int version) { return r.Read(f, version); },
        [](const RHotkey& r, FILE* f, int) { return r.Write(f); });
    fLists[size_t(RConfigList::NewFileTypes)] = OwnList<RNewFileOptions>(
        fNewFileOptions, 12, [](RNewFileOptions& r, FILE* f, int version) { return r.Read(f, version); },
        [](const RNewFileOptions& r, FILE* f, int version) { return r.Write(f, version); });

    fHooks[size_t(RConfigHook::CreateDefaultHotkeys)] = [this](int) { CreateDefaultHotkeys(fHotkeys); };
    // A fresh configuration gets the built-in files, an older one those it lacks; both wait for
    // InstallPendingBuiltins, since installing writes files.
    fHooks[size_t(RConfigHook::CreateDefaultTemplates)] = [this](int) { fPendingBuiltins |= kFreshTemplates; };
    fHooks[size_t(RConfigHook::CreateDefaultScripts)] = [this](int) { fPendingBuiltins |= kFreshScripts; };
    fHooks[size_t(RConfigHook::AddDefaultTemplates)] = [this](int) { fPendingBuiltins |= kAddTemplates; };
    fHooks[size_t(RConfigHook::AddDefaultScripts)] = [this](int) { fPendingBuiltins |= kAddScripts; };
    fHooks[size_t(RConfigHook::CreateDefaultNewFileOptions)] = [this](int) {
        CreateDefaultNewFileOptions(fNewFileOptions);
    };

    RConfigListHandler converters;
    converters.clear = [] { RConverterList::ClearConverters(gConverterList->GetList()); };
    converters.count = [] { return gConverterList->GetCount(); };
    converters.read = [](FILE* f, int version) {
        auto* converter = new RConverter;
        gConverterList->GetList().Add(converter);
        return converter->Read(f, version);
    };
    converters.write = [](FILE* f, int index, int) { return gConverterList->Get(index)->Write(f); };
    converters.minRecordBytes = 12;
    fLists[size_t(RConfigList::Converters)] = converters;

    RConfigListHandler charSets;
    charSets.clear = [] {
        RList none;
        gCharSetList->Replace(none);
    };
    charSets.count = [] { return gCharSetList->GetCount(); };
    charSets.read = [](FILE* f, int version) {
        auto* set = new RCharSet;
        gCharSetList->GetList().Add(set);
        const int result = set->Read(f, version);
        RCharSet::RefreshList();
        return result;
    };
    charSets.write = [](FILE* f, int index, int version) { return gCharSetList->Get(index)->Write(f, version); };
    charSets.minRecordBytes = 28;
    fLists[size_t(RConfigList::CharSets)] = charSets;

    // Nothing was read for the viewer's block before it had options.
    constexpr int kLastVersionWithoutViewerOptions = 9008;
    fBlocks[size_t(RConfigBlock::CharSetViewer)] = {
        [](FILE* f, int version) { return RCharSetViewer::ReadOptions(f, version); },
        [](FILE* f, int version) {
            return version > kLastVersionWithoutViewerOptions ? RCharSetViewer::WriteOptions(f, version) : 0;
        }};

    // The old find bar's block of files up to 27, read and dropped; the find bar may take this slot over.
    constexpr int kLastVersionWithOldFindBar = 27;
    auto oldFindBar = [](FILE* f, int version, bool reading) {
        if (version > kLastVersionWithOldFindBar)
            return 0;
        RConfigStream io(f, reading, version);
        QString text;
        RTextColor pair;
        io.SkipInts(6);
        io.String(text);
        io.SkipInts(1);
        io.String(text);
        io.SkipInts(2);
        io.Pair(pair);
        io.SkipInts(16);
        return io.Check() ? 0 : -1;
    };
    fBlocks[size_t(RConfigBlock::FindBarOld)] = {
        [oldFindBar](FILE* f, int version) { return oldFindBar(f, version, true); },
        [oldFindBar](FILE* f, int version) { return oldFindBar(f, version, false); }};

    // A start that collected moved built-in files but ended before it could show them shows them next time.
    auto updatedBuiltins = [this](FILE* f, int version, bool reading) {
        RConfigStream io(f, reading, version);
        io.Strings(fUpdatedBuiltinFiles);
        return io.Check() ? 0 : -1;
    };
    fBlocks[size_t(RConfigBlock::UpdatedBuiltinFiles)] = {
        [updatedBuiltins](FILE* f, int version) { return updatedBuiltins(f, version, true); },
        [updatedBuiltins](FILE* f, int version) { return updatedBuiltins(f, version, false); }};
}

void RConfig::RegisterList(RConfigList list, RConfigListHandler handler)
{
    fLists[size_t(list)] = std::move(handler);
}

void RConfig::RegisterBlock(RConfigBlock block, RConfigBlockHandler handler)
{
    fBlocks[size_t(block)] = std::move(handler);
}

void RConfig::RegisterHook(RConfigHook hook, RConfigHookFunction function)
{
    fHooks[size_t(hook)] = std::move(function);
}

bool RConfig::IsRegistered(RConfigList list) const
{
    return bool(fLists[size_t(list)].count);
}

int RConfig::ListCount(RConfigList list) const
{
    const RConfigListHandler& handler = fLists[size_t(list)];
    return handler.count ? handler.count() : 0;
}

void RConfig::RunHook(RConfigHook hook, int version)
{
    if (fHooks[size_t(hook)])
        fHooks[size_t(hook)](version);
}

void RConfig::ClearOwnLists()
{
    DeleteRecords<RTemplatePermissions>(fTemplatePermissions);
    DeleteRecords<RScript>(fScripts);
    DeleteRecords<RHotkey>(fHotkeys);
    DeleteRecords<RNewFileOptions>(fNewFileOptions);
    DeleteRecords<RInterface>(fInterfaces);
    DeleteRecords<RTemplate>(fTemplates);
    ClearHighlights(fHighlights);
    ClearExternals(fExternals);
}

void RConfig::CreateDefaultCharSets()
{
    R_CreateDefaultCharSets(&gCharSetList->GetList());
    RCharSet::RefreshList();
}

void RConfig::CreateDefaults()
{
    templateDir.clear();
    scriptDir.clear();
    templateReposDir.clear();
    scriptReposDir.clear();
    syntaxDir.clear();
    syntaxDLLDir.clear();
    RunHook(RConfigHook::CreateDefaultHighlights, kVersion);
    RunHook(RConfigHook::CreateDefaultSyntaxes, kVersion);
    RunHook(RConfigHook::CreateDefaultInterfaces, kVersion);
    RunHook(RConfigHook::CreateDefaultTemplates, kVersion);
    DeleteRecords<RScript>(fScripts);
    RunHook(RConfigHook::CreateDefaultScripts, kVersion);
    RConverterList::CreateDefaultConverters(gConverterList->GetList());
    RunHook(RConfigHook::CreateDefaultExternals, kVersion);
    DeleteRecords<RHotkey>(fHotkeys);
    RunHook(RConfigHook::CreateDefaultHotkeys, kVersion);
    RunHook(RConfigHook::CreateDefaultToolBars, kVersion);
    RunHook(RConfigHook::CreateDefaultCustomMenus, kVersion);
    CreateDefaultCharSets();
    DeleteRecords<RNewFileOptions>(fNewFileOptions);
    RunHook(RConfigHook::CreateDefaultNewFileOptions, kVersion);
}

void RConfig::PutDefaultsInPlace()
{
    static_cast<RSettings&>(*this) = RSettings();
    static_cast<RConfigSettings&>(*this) = RConfigSettings();
    fLastDir = RStandardPaths::GetDocumentsDir(true, false);
    fTempDir = RStandardPaths::GetDefaultTempDir(1, 0);
    fRecoveryDir = RStandardPaths::GetDefaultRecoveryDir(1, 0);
    compileWarningMask = -1;
    RunHook(RConfigHook::CreateDefaultFonts, kVersion);
    for (RHistoryList* history : {&fRecentFiles, &fRecentProjects, &fFindHistory, &fReplaceHistory, &fGotoHistory,
                                  &fSelectStartHistory, &fSelectSizeHistory, &fFindInFilesDirHistory,
                                  &fFindInFilesTypeHistory, &fSortHistories[0], &fSortHistories[1], &fSortHistories[2]})
        history->Clear();
    fRecentFiles.SetMaxSize(128);
    fInterfaceHistory->Clear();
    fInterfaceHistory->SetMaxSize(256);
    fFavorites.Clear();
    fUpdatedBuiltinFiles.clear();
    DeleteRecords<RTemplatePermissions>(fTemplatePermissions);
    for (const RConfigListHandler& handler : fLists) {
        if (handler.clear)
            handler.clear();
    }
    CreateDefaults();
}

void RConfig::KeepBeforeWrite(const QString& copyName)
{
    fKeepCopySource = fConfigFilename;
    fKeepCopyName = copyName;
}

bool RConfig::FailRead(ReadEnd end, int version, bool fromConfigFile)
{
    const QString quoted = QStringLiteral("'") + fConfigFilename + QStringLiteral("'");
    switch (end) {
    case ReadEnd::Corrupt:
        R_ShowError(QStringLiteral("The configuration file ") + quoted + QStringLiteral(" is corrupt."));
        break;
    case ReadEnd::MustReset:
        R_ShowError(QStringLiteral("A problem occurred loading the configuration file ") + quoted +
                    QStringLiteral(". The file must be reset."));
        break;
    case ReadEnd::OldVersion:
        R_ShowError(QStringLiteral("The configuration file ") + quoted +
                    QStringLiteral(" is an old version and could not be loaded."));
        break;
    default:
        break;
    }
    PutDefaultsInPlace();
    // The defaults replace the user's file at the next write: keep it unless it was an alternative.
    if (fromConfigFile && end != ReadEnd::Quiet) {
        const bool versioned = end == ReadEnd::OldVersion || end == ReadEnd::Newer || version > kVersion;
        KeepBeforeWrite(versioned ? VersionCopyName(fConfigFilename, version)
                                  : fConfigFilename + QStringLiteral(".corrupt"));
    }
    return false;
}

bool RConfig::ReadStartupInfo()
{
    FilePtr file(R_FOpen_Wait(fConfigFilename, "rb", kTries));
    if (!file)
        file.reset(OpenAlternativeConfig());
    if (!file)
        return true;
    int version = 0;
    if (!R_ReadTag("%CFG", file.get(), &version) || version < 2 || version > kVersion)
        return true;
    RConfigStream io(file.get(), true, version);
    Head(io);
    return fCheckOnlyOne != 0;
}

bool RConfig::Read(bool& cancelled)
{
    FilePtr file(R_FOpen_Wait(fConfigFilename, "rb", kTries));
    const bool fromConfigFile = bool(file);
    if (!file)
        file.reset(OpenAlternativeConfig());
    if (!file) {
        PutDefaultsInPlace();
        return false;
    }
    int version = 0;
    if (!R_ReadTag("%CFG", file.get(), &version)) {
        R_ShowError(QStringLiteral("The configuration file '") + fConfigFilename +
                    QStringLiteral("' is corrupt. File will be overwritten."));
        FailRead(ReadEnd::Quiet, version, false);
        if (fromConfigFile)
            KeepBeforeWrite(fConfigFilename + QStringLiteral(".corrupt"));
        return false;
    }
    if (version < kOldestVersion)
        return FailRead(ReadEnd::OldVersion, version, fromConfigFile);
    if (version > kVersion) {
        if (fReading)
            return FailRead(ReadEnd::Quiet, version, false);
        const QString oldCopy = VersionCopyName(fConfigFilename, kVersion);
        if (R_FileExists(oldCopy)) {
            const int role = R_MessageBox(
                QMessageBox::Question,
                QStringLiteral("The current Zyq Editor configuration file is from a newer version of Zyq Editor and "
                               "cannot be read. An older version of the configuration file has been found. Would you "
                               "like to load the older version file or reset your configuration file?"),
                QStringLiteral("&Load Old File"), QMessageBox::AcceptRole, QStringLiteral("&Reset"),
                QMessageBox::DestructiveRole, QStringLiteral("&Cancel"), QMessageBox::RejectRole);
            if (role == QMessageBox::AcceptRole) {
                file.reset();
                // The newer file is about to be overwritten by the older copy: keep it under its own version.
                const QString newerCopy = VersionCopyName(fConfigFilename, version);
                if (fromConfigFile && !R_FileExists(newerCopy))
                    R_CopyFile(fConfigFilename, newerCopy, 1);
                if (!R_CopyFile(oldCopy, fConfigFilename, 0)) {
                    R_ShowWarning(QStringLiteral("Could not read the old configuration file."));
                    return FailRead(ReadEnd::Newer, version, fromConfigFile);
                }
                fReading = true;
                const bool result = Read(cancelled);
                fReading = false;
                return result;
            }
            if (role != QMessageBox::DestructiveRole)
                cancelled = true;
            return FailRead(ReadEnd::Newer, version, fromConfigFile);
        }
        // Read as if current; the next write must not lose the newer file.
        if (fromConfigFile)
            KeepBeforeWrite(VersionCopyName(fConfigFilename, version));
    }

    CreateLockFile();
    RConfigStream io(file.get(), true, version);
    Header(io);
    Histories(io);
    const bool listsSound = RecordLists(io);
    if (!io.Failed() && !listsSound) {
        DeleteLockFile();
        return FailRead(ReadEnd::MustReset, version, fromConfigFile);
    }
    if (!io.Failed() && version <= 10006)
        RunHook(RConfigHook::HideTextInterfaceAddresses, version);
    LaterHistories(io);
    RepositoryBlock(io);
    OptionBlocks(io);
    Block(io, RConfigBlock::Theme);
    if (!io.Failed())
        RunHook(RConfigHook::ApplyTheme, version);
    Block(io, RConfigBlock::Docking);
    Preferences(io);
    if (!io.Failed())
        UpgradeAfterPreferences(version);
    DeleteLockFile();
    if (io.Failed() || !R_ReadTag("%CFE", file.get()) || std::ferror(file.get()))
        return FailRead(ReadEnd::Corrupt, version, fromConfigFile);
    file.reset();

    RunHook(RConfigHook::ReadBookmarks, version);
    // The older release's file stays as it wrote it; the next write replaces the main file.
    if (version < kVersion && fromConfigFile &&
        R_CopyFile(fConfigFilename, VersionCopyName(fConfigFilename, version), 0))
        R_MakeOwnerOnly(VersionCopyName(fConfigFilename, version));
    return true;
}

void RConfig::UpgradeAfterPreferences(int v)
{
    if (v < 13)
        RunHook(RConfigHook::CreateNew31DefaultInterfaces, v);
    if (v < 16)
        RunHook(RConfigHook::CreateNew32DefaultInterfaces, v);
    if (v < 33)
        RunHook(RConfigHook::TextInterfaceWordWrap, v);
    bool menusReplaced = false;
    if (v < 15027) {
        RunHook(RConfigHook::InterfacesCharSet20, v);
        if (v <= 49) {
            RunHook(RConfigHook::CreateDefaultCustomMenus, v);
            menusReplaced = true;
        }
    }
    if (!menusReplaced) {
        if (v < 10016)
            RunHook(RConfigHook::CreateNew100CustomMenus, v);
        if (v < 11005)
            RunHook(RConfigHook::CreateNew110CustomMenus, v);
        if (v < 13021)
            RunHook(RConfigHook::CreateNew130CustomMenus, v);
        if (v <= 16019)
            RunHook(RConfigHook::CreateNew160CustomMenus, v);
    }
    // Profiles only count as missing once their owner keeps them.
    const auto noProfiles = [this] {
        return IsRegistered(RConfigList::Interfaces) && ListCount(RConfigList::Interfaces) == 0;
    };
    bool rebuilt = false;
    if (v <= 53) {
        RunHook(RConfigHook::CreateNew50DefaultInterfaces, v);
        if (noProfiles()) {
            RunHook(RConfigHook::CreateNew90DefaultInterfaces, v);
            rebuilt = true;
        }
    }
    if (!rebuilt && v <= 56) {
        if (noProfiles()) {
            RunHook(RConfigHook::CreateNew90DefaultInterfaces, v);
            rebuilt = true;
        } else {
            RunHook(RConfigHook::InterfaceLinefeeds, v);
        }
    }
    if (!rebuilt && v < 9002)
        RunHook(RConfigHook::CreateNew90DefaultInterfaces, v);
    if (v <= 15024) {
        RunHook(RConfigHook::ShowTextInterfaceAddresses, v);
        if (v <= 82) {
            RunHook(RConfigHook::AddDefaultTemplates, v);
            RunHook(RConfigHook::AddDefaultScripts, v);
        }
    }
    if (v < 14017) {
        RunHook(RConfigHook::AddDefaultTemplates, v);
        if (v <= 12008)
            RunHook(RConfigHook::SwitchToNewInspectorTemplate, v);
    }
}

void RConfig::Write()
{
    QString tempName;
    FILE* file = OpenTempFilename(tempName);
    if (!file) {
        R_ShowError(QStringLiteral("Could not open file '") + tempName + QStringLiteral("' for writing."));
        return;
    }
    // On disk before it replaces the old file, so a crash leaves one whole file or the other.
    const bool written = WriteLayout(file, kVersion) && ::fsync(fileno(file)) == 0;
    const bool closed = std::fclose(file) == 0;
    const QString failure = QStringLiteral("Error writing to the file '") + fConfigFilename + QStringLiteral("' (");
    if (!written || !closed) {
        R_ShowError(failure + QStringLiteral("1)."));
        return;
    }
    if (!fKeepCopyName.isEmpty() && fKeepCopySource == fConfigFilename) {
        if (R_FileExists(fConfigFilename) && !R_FileExists(fKeepCopyName)) {
            if (!R_CopyFile(fConfigFilename, fKeepCopyName, 1)) {
                R_ShowError(failure + QStringLiteral("-3)."));
                return;
            }
            R_MakeOwnerOnly(fKeepCopyName);
        }
        fKeepCopyName.clear();
        fKeepCopySource.clear();
    }
    // The rename replaces the old file atomically; it is never deleted first.
    int code = 0;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        if (R_RenameFile_Wait(tempName, fConfigFilename, 1, 1)) {
            code = 0;
            break;
        }
        code = -2;
        QThread::yieldCurrentThread();
    }
    if (code != 0)
        R_ShowError(failure + QString::number(code) + QStringLiteral(")."));
    else
        SyncFolder(fConfigFilename);
    CheckDeleteOldTempFiles();
}

FILE* RConfig::OpenAlternativeConfig()
{
    for (const QString& pattern : fAltConfigFilenames) {
        if (!pattern.contains(QLatin1String("%1"))) {
            if (R_FileExists(pattern)) {
                if (FILE* f = R_FOpen_Wait(pattern, "rb", kTries))
                    return f;
            }
            continue;
        }
        for (int v = fAltVersionNewest; v >= fAltVersionOldest; v -= 10) {
            QString name = pattern;
            name.replace(QLatin1String("%1"), QString::number(v));
            if (R_FileExists(name)) {
                if (FILE* f = R_FOpen_Wait(name, "rb", kTries))
                    return f;
            }
        }
    }
    return nullptr;
}

void RConfig::CreateLockFile()
{
    if (FILE* f = R_FOpen_Wait(fConfigFilename + QStringLiteral(".lock"), "wb", kTries)) {
        R_WriteInt(1, f);
        std::fclose(f);
    }
}

void RConfig::DeleteLockFile()
{
    R_DeleteFile(fConfigFilename + QStringLiteral(".lock"));
}

bool RConfig::DidLastReadFail() const
{
    // With several instances another one may be reading right now.
    return fCheckOnlyOne && R_FileExists(fConfigFilename + QStringLiteral(".lock"));
}

FILE* RConfig::OpenTempFilename(QString& name)
{
    const QString base = fConfigFilename + QStringLiteral(".tmp");
    // The histories and recent files are the user's alone; the rename keeps the mode.
    if (fCheckOnlyOne) {
        name = base;
        FILE* f = R_FOpen_Wait(name, "wb", kTries);
        R_MakeOwnerOnly(f);
        return f;
    }
    // Another instance may be writing: take a number nobody holds.
    for (int n = 1; n <= 100; ++n) {
        name = base + QString::number(n);
        if (FILE* f = R_FOpen(name, "wbx")) {
            R_MakeOwnerOnly(f);
            return f;
        }
    }
    return nullptr;
}

void RConfig::CheckDeleteOldTempFiles()
{
    if (fCheckOnlyOne)
        return;
    const QString base = fConfigFilename + QStringLiteral(".tmp");
    for (int n = 1; n <= 10; ++n) {
        if (!R_FileExists(base + QString::number(n)))
            return;
    }
    for (int n = 1; n <= 100; ++n) {
        if (!R_DeleteFile(base + QString::number(n)))
            break;
    }
}

int RConfig::RetrieveTemplatePermissions(const QString& fileName) const
{
    const RTemplatePermissions* record = FindTemplatePermission(fileName);
    return EffectivePermissions(fDefaultPermissions, record ? record->fPermissions : 0);
}

void RConfig::UpdateTemplatePermissions(const QString& fileName, int permissions)
{
    if (permissions == RetrieveTemplatePermissions(fileName))
        return;
    int own = permissions;
    fDefaultPermissions |= SplitDenyAll(own);
    if (own == 0)
        return;
    RTemplatePermissions* record = FindTemplatePermission(fileName);
    if (!record) {
        record = new RTemplatePermissions;
        record->fFilename = fileName;
        fTemplatePermissions.Add(record);
    }
    record->fPermissions = own;
}
