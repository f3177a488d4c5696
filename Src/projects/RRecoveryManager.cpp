#include "RRecoveryManager.h"

#include "RConfig.h"
#include "RConfigSections.h"
#include "RFile.h"
#include "RList.h"
#include "RListInt.h"
#include "RMessages.h"
#include "RRecoveryEntry.h"
#include "RStandardPaths.h"
#include "RThreadRecovery.h"
#include "RUndoStack.h"
#include "RUtilFile.h"
#include "RUtilPath.h"
#include "RUtilText.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimerEvent>
#include <algorithm>
#include <sys/stat.h>

RRecoveryManager::RRecoveryManager() : fDiskFree(R_DiskFree), fThread(std::make_unique<RThreadRecovery>(this))
{
    // The trigger crosses threads with its file.
    qRegisterMetaType<RFile*>("RFile*");
    connect(this, &RRecoveryManager::triggerAutoRecovery, this, &RRecoveryManager::On_TriggerAutoRecovery,
            Qt::QueuedConnection);
}

RRecoveryManager::~RRecoveryManager()
{
    fTimer.stop();
    // The writer must be finished before the entries it writes go.
    fThread.reset();
    Clear();
}

int RRecoveryManager::SetCacheSize(Rint64 keepBytes, Rint64 autoBytes, int32_t keepFiles, int32_t autoFiles)
{
    {
        std::lock_guard<std::recursive_mutex> lock(fLock);
        fKeepLimit = keepBytes;
        fAutoLimit = autoBytes;
        fKeepCountLimit = keepFiles;
        fAutoCountLimit = autoFiles;
    }
    PruneCacheIfFull();
    return 0;
}

void RRecoveryManager::ReadDirectory(const QString& directory)
{
    // An empty setting (or one whose variables did not resolve) means no folder: with a slash it would name the
    // root of the file system.
    QString dir = directory;
    if (!dir.isEmpty() && !dir.endsWith(u'/'))
        dir += u'/';
    if (dir == fRecoveryDir)
        return;
    fRecoveryDir = dir;
    Clear();
    if (dir.isEmpty())
        return;
    R_MakeDir(dir);
    const QDir folder(dir);
    const QStringList names = folder.entryList({QStringLiteral("*.recovery")}, QDir::Files, QDir::Name);
    // Recovery files hold the user's bytes: a folder of their own is the owner's alone. One that holds anything else
    // is shared with it (a folder the user keeps other things in, the program's folder the default falls back to,
    // the root) and keeps its mode, or other users would be locked out of what they need there.
    if (folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System).size() == names.size())
        ::chmod(QFile::encodeName(dir).constData(), S_IRWXU);
    for (const QString& name : names) {
        if (RRecoveryEntry* entry = ScanFile(dir + name, this))
            AddEntry(entry);
    }
    PruneCacheIfFull();
}

void RRecoveryManager::UpgradeDirectory(QString& directory)
{
    const bool temporary = directory == RStandardPaths::GetDefaultRecoveryDir(1, 1) ||
                           directory.contains(QLatin1String("/temp")) || directory.contains(QLatin1String("/tmp")) ||
                           directory.contains(QLatin1String("/Temp"));
    if (!temporary)
        return;
    const QString present = RStandardPaths::GetDefaultRecoveryDir(1, 0);
    if (directory != present)
        CopyFiles(directory, present);
    directory = present;
}

void RRecoveryManager::CopyFiles(const QString& from, const QString& to)
{
    QString source;
    QString target;
    if (R_ExpandEnv(from, &source) != 0 || R_ExpandEnv(to, &target) != 0)
        return;
    R_EnsureSlash(source, true);
    R_EnsureSlash(target, true);
    if (source == target)
        return;
    R_MakeDir(target);
    // Folders are listed too but only files are recovery data.
    RList types;
    const QStringList names = R_ScanDirectory(source + u'*', 1, 0, &types);
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (types.Get(int(i)) == nullptr && !QFileInfo::exists(target + names[i]))
            R_CopyFile(source + names[i], target + names[i], 1);
    }
}

void RRecoveryManager::RegisterConfig(RConfig& config)
{
    config.RegisterHook(RConfigHook::UpgradeRecoveryDirectory, [&config](int) {
        QString directory = config.GetRecoveryDir(0);
        UpgradeDirectory(directory);
        config.SetRecoveryDir(directory);
    });
}

int RRecoveryManager::GetNumEntries() const
{
    std::lock_guard<std::recursive_mutex> lock(fLock);
    return int(fEntries.size());
}

RRecoveryEntry* RRecoveryManager::GetEntry(int index) const
{
    std::lock_guard<std::recursive_mutex> lock(fLock);
    return index >= 0 && index < int(fEntries.size()) ? fEntries[size_t(index)] : nullptr;
}

RRecoveryEntry* RRecoveryManager::FindEntry(const QString& name) const
{
    std::lock_guard<std::recursive_mutex> lock(fLock);
    return fEntryHash.value(name, nullptr);
}

void RRecoveryManager::AddEntry(RRecoveryEntry* entry)
{
    std::lock_guard<std::recursive_mutex> lock(fLock);
    entry->fManager = this;
    fEntries.push_back(entry);
    if (!entry->fFilename.isEmpty())
        fEntryHash.insert(entry->fFilename, entry);
}

RRecoveryEntry* RRecoveryManager::AddEntry(RFile* file)
{
    auto* entry = new RRecoveryEntry;
    entry->fManager = this;
    entry->fFile = file;
    entry->fFilename = file->GetFilenameWithUID();
    UpdateEntryAttributes(entry);
    AddEntry(entry);
    return entry;
}

RRecoveryLink* RRecoveryManager::LocateEntry(RFile* file, int create)
{
    if (!file)
        return nullptr;
    auto* entry = static_cast<RRecoveryEntry*>(file->GetRecoveryEntry());
    if (!entry)
        entry = FindEntry(file->GetFilenameWithUID());
    if (!entry && create)
        entry = AddEntry(file);
    if (entry) {
        file->SetRecoveryEntry(entry);
        entry->fFile = file;
    }
    return entry;
}

void RRecoveryManager::DeleteEntry(RRecoveryEntry* entry)
{
    {
        std::lock_guard<std::recursive_mutex> lock(fLock);
        const auto at = std::find(fEntries.begin(), fEntries.end(), entry);
        if (at == fEntries.end())
            return;
        fEntries.erase(at);
        if (!entry->fFilename.isEmpty() && fEntryHash.value(entry->fFilename) == entry)
            fEntryHash.remove(entry->fFilename);
        UpdateCacheSize(entry, 0, 0);
    }
    if (entry->fFile && entry->fFile->GetRecoveryEntry() == entry)
        entry->fFile->SetRecoveryEntry(nullptr);
    delete entry;
}

void RRecoveryManager::Clear()
{
    for (;;) {
        RRecoveryEntry* first = GetEntry(0);
        if (!first)
            return;
        DeleteEntry(first);
    }
}

int RRecoveryManager::DeleteRecoveryFile(RRecoveryEntry* entry)
{
    QString name;
    {
        // Both threads call this, and the main thread reads the name under fLock.
        std::lock_guard<std::recursive_mutex> lock(fLock);
        if (entry->fRecoveryFilename.isEmpty())
            return 0;
        UpdateCacheSize(entry, 0, 0);
        name = entry->fRecoveryFilename;
        entry->fRecoveryFilename.clear();
        entry->fHasRecovery = 0;
    }
    return R_DeleteFile(name) ? 0 : -1;
}

void RRecoveryManager::RemoveRecovery(RFile* file)
{
    auto* entry = file ? static_cast<RRecoveryEntry*>(file->GetRecoveryEntry()) : nullptr;
    if (!entry)
        return;
    CancelAutoRecovery(file);
    DeleteRecoveryFile(entry);
    ChangeRecoveryState(file, kStateNone);
    DeleteEntry(entry);
}

void RRecoveryManager::CloseFile(RFile* file)
{
    if (!file)
        return;
    CancelAutoRecovery(file);
    auto* entry = static_cast<RRecoveryEntry*>(file->GetRecoveryEntry());
    if (!entry)
        return;
    if (entry->fFile == file)
        entry->fFile = nullptr;
    file->SetRecoveryEntry(nullptr);
    bool hasFile = false;
    {
        // Pruning on the writer may take the name meanwhile.
        std::lock_guard<std::recursive_mutex> lock(fLock);
        hasFile = !entry->fRecoveryFilename.isEmpty();
    }
    if (!hasFile)
        DeleteEntry(entry);
}

int RRecoveryManager::IsFileModified(RRecoveryEntry* entry) const
{
    RFile* file = entry->fFile;
    if (!file)
        return 0;
    return file->GetWriteTimestamp() != entry->fWriteTime || file->GetSizeAtOpen() != entry->fDiskSize ? 1 : 0;
}

int RRecoveryManager::IsAutoRecovery(const RRecoveryEntry* entry)
{
    return entry->fKind == kKindAuto ? 1 : 0;
}

void RRecoveryManager::UpdateEntryAttributes(RRecoveryEntry* entry)
{
    if (!entry->fFile)
        return;
    entry->fWriteTime = entry->fFile->GetWriteTimestamp();
    entry->fDiskSize = entry->fFile->GetSizeAtOpen();
}

void RRecoveryManager::ChangeRecoveryState(RFile* file, int state)
{
    RRecoveryLink* entry = file ? file->GetRecoveryEntry() : nullptr;
    if (!entry)
        return;
    const int old = entry->fState.exchange(uint8_t(state));
    if (old != state)
        emit recoveryStateChanged();
}

void RRecoveryManager::UpdateCacheSize(RRecoveryEntry* entry, Rint64 size, int kind)
{
    std::lock_guard<std::recursive_mutex> lock(fLock);
    if (entry->fKind == kKindKept) {
        fKeepUsed -= entry->fRecoverySize;
        if (entry->fRecoverySize > 0)
            --fKeepCount;
    } else if (entry->fKind == kKindAuto) {
        fAutoUsed -= entry->fRecoverySize;
        if (entry->fRecoverySize > 0)
            --fAutoCount;
    }
    entry->fRecoverySize = size;
    entry->fKind = uint8_t(kind);
    if (kind == kKindKept) {
        fKeepUsed += size;
        if (size > 0)
            ++fKeepCount;
    } else if (kind == kKindAuto) {
        fAutoUsed += size;
        if (size > 0)
            ++fAutoCount;
    }
}

Rint64 RRecoveryManager::GetKeepUsed() const
{
    std::lock_guard<std::recursive_mutex> lock(fLock);
    return fKeepUsed;
}

Rint64 RRecoveryManager::GetAutoUsed() const
{
    std::lock_guard<std::recursive_mutex> lock(fLock);
    return fAutoUsed;
}

Rint64 RRecoveryManager::GetKeepLimit() const
{
    std::lock_guard<std::recursive_mutex> lock(fLock);
    return fKeepLimit;
}

Rint64 RRecoveryManager::GetAutoLimit() const
{
    std::lock_guard<std::recursive_mutex> lock(fLock);
    return fAutoLimit;
}

int32_t RRecoveryManager::GetKeepCount() const
{
    std::lock_guard<std::recursive_mutex> lock(fLock);
    return fKeepCount;
}

int32_t RRecoveryManager::GetAutoCount() const
{
    std::lock_guard<std::recursive_mutex> lock(fLock);
    return fAutoCount;
}

int32_t RRecoveryManager::GetKeepCountLimit() const
{
    std::lock_guard<std::recursive_mutex> lock(fLock);
    return fKeepCountLimit;
}

int32_t RRecoveryManager::GetAutoCountLimit() const
{
    std::lock_guard<std::recursive_mutex> lock(fLock);
    return fAutoCountLimit;
}

int RRecoveryManager::IsKeepForLaterCacheFull() const
{
    std::lock_guard<std::recursive_mutex> lock(fLock);
    return fKeepUsed > fKeepLimit || fKeepCount > fKeepCountLimit ? 1 : 0;
}

int RRecoveryManager::IsAutoRecoveryCacheFull() const
{
    std::lock_guard<std::recursive_mutex> lock(fLock);
    return fAutoUsed > fAutoLimit || fAutoCount > fAutoCountLimit ? 1 : 0;
}

void RRecoveryManager::SortRecordsByTime()
{
    std::lock_guard<std::recursive_mutex> lock(fLock);
    std::stable_sort(fEntries.begin(), fEntries.end(),
                     [](const RRecoveryEntry* a, const RRecoveryEntry* b) { return a->fCreateTime < b->fCreateTime; });
}

int RRecoveryManager::PruneCacheIfFull()
{
    if (!IsKeepForLaterCacheFull() && !IsAutoRecoveryCacheFull())
        return 0;
    SortRecordsByTime();
    std::lock_guard<std::recursive_mutex> lock(fLock);
    for (RRecoveryEntry* entry : fEntries) {
        const bool autoFull = fAutoUsed > fAutoLimit || fAutoCount > fAutoCountLimit;
        const bool keepFull = fKeepUsed > fKeepLimit || fKeepCount > fKeepCountLimit;
        if (!autoFull && !keepFull)
            break;
        if (entry->fRecoverySize <= 0)
            continue;
        const bool full = entry->fKind == kKindAuto ? autoFull : keepFull;
        if (!full)
            continue;
        DeleteRecoveryFile(entry);
        if (entry->fFile)
            entry->fState = kStateNone;
    }
    return 1;
}

int RRecoveryManager::ReserveCacheSize(RRecoveryEntry* entry, Rint64 size, int kind)
{
    Rint64 oldSize = 0;
    int oldKind = 0;
    {
        // The other thread may prune this entry meanwhile.
        std::lock_guard<std::recursive_mutex> lock(fLock);
        oldSize = entry->fRecoverySize;
        oldKind = entry->fKind;
    }
    UpdateCacheSize(entry, size, kind);
    PruneCacheIfFull();
    // Pruning may have taken this entry's own file; then it has no size left to give back.
    std::lock_guard<std::recursive_mutex> lock(fLock);
    const bool gone = entry->fRecoveryFilename.isEmpty();
    UpdateCacheSize(entry, gone ? 0 : oldSize, gone ? 0 : oldKind);
    return 0;
}

int RRecoveryManager::RecoverFileList(RList* files, RListInt* selection)
{
    for (int i = 0; i < files->GetCount(); ++i) {
        auto* file = static_cast<RFile*>(files->Get(i));
        if (selection && i < selection->GetCount() && selection->Get(i) != 0)
            RecoverChanges(file, 1);
        else
            RemoveRecovery(file);
    }
    return 0;
}

int RRecoveryManager::CheckFileTooBigToSave(RFile* file, int ask)
{
    Rint64 size = 0;
    if (ask) {
        // The writer sets the offsets the estimate reads: let a write in progress end first.
        PauseAutoRecovery();
        size = Rint64(EstimateSizeToSave(file));
        UnpauseAutoRecovery();
    } else {
        size = Rint64(EstimateSizeToSave(file));
    }
    const Rint64 limit = ask ? GetKeepLimit() : GetAutoLimit();
    const QString name = file ? R_GetBaseName(file->GetName()) : QString();
    if (limit > 0 && size > limit / 2) {
        if (!ask)
            return -92;
        const QString text =
            QStringLiteral("Keeping changes for file '%1' will require too much disk space (%2) in the cache (%3). To "
                           "continue, increase the size of the cache in the 'Options > Cache' dialog. Do you want to "
                           "discard changes?")
                .arg(name, R_GetFileSizeShortStr(size), R_GetFileSizeShortStr(limit));
        const int role = R_MessageBox(QMessageBox::Question, text, QStringLiteral("&Discard"),
                                      QMessageBox::DestructiveRole, QStringLiteral("&Cancel"), QMessageBox::RejectRole);
        if (role == QMessageBox::DestructiveRole)
            return -92;
        if (role == QMessageBox::RejectRole)
            return -90;
    }
    if (size <= 0x3200000)
        return 0;
    const Ruint64 free = fDiskFree ? fDiskFree(fRecoveryDir) : 0;
    if (free == 0 || free == ~Ruint64(0))
        return 0;
    if (size <= 0x40000000 && double(size) * 100.0 / double(free) < 80.0)
        return 0;
    if (!ask)
        return -93;
    const QString text = QStringLiteral("Keeping changes for file '%1' will require %2 of disk space (the drive has %3 "
                                        "free). Are you sure you want to continue?")
                             .arg(name, R_GetFileSizeShortStr(size), R_GetFileSizeShortStr(Rint64(free)));
    const int role = R_MessageBox(QMessageBox::Question, text, QStringLiteral("&Continue"), QMessageBox::YesRole,
                                  QStringLiteral("&Discard"), QMessageBox::DestructiveRole, QStringLiteral("&Cancel"),
                                  QMessageBox::RejectRole);
    if (role == QMessageBox::DestructiveRole)
        return -92;
    if (role == QMessageBox::RejectRole)
        return -90;
    return 0;
}

int RRecoveryManager::KeepChangesForLater(RFile* file)
{
    auto* entry = static_cast<RRecoveryEntry*>(LocateEntry(file, 1));
    if (!entry)
        return -1;
    // The kept-changes write takes over from any auto-recovery write of the file.
    CancelAutoRecovery(file);
    R_ShowStatusMessage(
        QStringLiteral("Writing changes for '%1'... (press Esc to cancel)").arg(R_GetBaseName(file->GetName())));
    const int result = WriteEntry(entry, kKindKept);
    if (result != -90)
        R_ClearStatusMessage();
    if (result == 0)
        ChangeRecoveryState(file, kStateKept);
    else if (result == 204)
        ChangeRecoveryState(file, kStateNone);
    return result;
}

QString RRecoveryManager::GetStatusBarToolTip(RFile* file)
{
    QString tip = QStringLiteral("Auto-Recovery");
    if (!file)
        return tip;
    tip += QStringLiteral(": ");
    auto* entry = static_cast<RRecoveryEntry*>(file->GetRecoveryEntry());
    if (!entry)
        return tip + QStringLiteral("None Active");
    switch (entry->fState.load()) {
    case kStatePending:
        tip += QStringLiteral("Pending");
        break;
    case kStateSaved:
    case kStateKept: {
        tip += QStringLiteral("Available");
        RUndoStack* stack = file->GetUndoStack();
        const Rint64 edits = stack ? stack->GetEditRecordCount() : 0;
        if (edits > 0)
            tip += QStringLiteral("\n%1 Editing Operations").arg(edits);
        Rint64 size = 0;
        {
            std::lock_guard<std::recursive_mutex> lock(fLock);
            size = entry->fRecoverySize;
        }
        if (size > 0)
            tip += QStringLiteral("\nFile Size: %1").arg(R_GetFileSizeShortStr(size));
        break;
    }
    case kStateError: {
        tip += QStringLiteral("Error");
        int error = 0;
        {
            std::lock_guard<std::recursive_mutex> lock(fLock);
            error = entry->fError;
        }
        switch (error) {
        case -102:
            tip += QStringLiteral("\nCould not write recovery file. Drive may be full.");
            break;
        case -99:
            tip += QStringLiteral("\nCould not create recovery file.");
            break;
        case -93:
            tip += QStringLiteral("\nNot enough disk space for recovery file.");
            break;
        case -92:
            tip += QStringLiteral("\nChanges too large for auto-recovery cache.");
            break;
        default:
            break;
        }
        break;
    }
    default:
        break;
    }
    return tip;
}

void RRecoveryManager::TriggerAutoRecovery(RFile* file)
{
    if (fInterval == 0)
        return;
    {
        std::lock_guard<std::mutex> lock(fTriggerLock);
        const bool posted = !fTriggered.empty();
        if (std::find(fTriggered.begin(), fTriggered.end(), file) == fTriggered.end())
            fTriggered.push_back(file);
        if (posted)
            return;
    }
    emit triggerAutoRecovery(file);
}

void RRecoveryManager::On_TriggerAutoRecovery(RFile* file)
{
    std::vector<RFile*> files;
    {
        std::lock_guard<std::mutex> lock(fTriggerLock);
        files.swap(fTriggered);
    }
    if (std::find(files.begin(), files.end(), file) == files.end())
        files.insert(files.begin(), file);
    for (RFile* triggered : files)
        StartAutoRecovery(triggered);
}

void RRecoveryManager::StartAutoRecovery(RFile* file)
{
    // The file may have gone while the trigger was queued.
    bool open = false;
    RFile::ForEachOpenFile([&](RFile* f) { return !(open = (f == file)); });
    if (!open || fInterval == 0)
        return;
    LocateEntry(file, 1);
    ChangeRecoveryState(file, kStatePending);
    fThread->AddFile(file);
    fTimer.start(fInterval * 1000, this);
}

void RRecoveryManager::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != fTimer.timerId())
        return QObject::timerEvent(event);
    fTimer.stop();
    // A writer that is still ending would not see what was queued since: try again once it has ended.
    if (fThread->isRunning()) {
        fTimer.start(100, this);
        return;
    }
    fThread->start(QThread::InheritPriority);
}

int RRecoveryManager::WriteAutoRecoveryFile(RFile* file)
{
    auto* entry = static_cast<RRecoveryEntry*>(file->GetRecoveryEntry());
    if (!entry)
        return 0;
    int result = CheckFileTooBigToSave(file, 0);
    if (result == 0) {
        result = WriteEntry(entry, kKindAuto);
        if (result == -90)
            return -90;
        if (result == 0) {
            ChangeRecoveryState(file, kStateSaved);
            emit autoRecoveryWritten();
            return 0;
        }
    }
    if (result == 204) {
        ChangeRecoveryState(file, kStateNone);
    } else {
        std::lock_guard<std::recursive_mutex> lock(fLock); // the status bar reads it on the main thread
        entry->fError = int8_t(result);
        ChangeRecoveryState(file, kStateError);
    }
    return result;
}

bool RRecoveryManager::IsAutoRecoveryIdle() const
{
    return !fTimer.isActive() && (!fThread || (fThread->GetQueueSize() == 0 && fThread->isFinished()) ||
                                  (fThread->GetQueueSize() == 0 && !fThread->isRunning()));
}

void RRecoveryManager::PauseAutoRecovery()
{
    if (fThread)
        fThread->PauseAutoRecovery();
}

void RRecoveryManager::UnpauseAutoRecovery()
{
    if (fThread)
        fThread->UnpauseAutoRecovery();
}

void RRecoveryManager::CancelAutoRecovery(RFile* file)
{
    if (fThread)
        fThread->CancelAutoRecovery(file);
}
