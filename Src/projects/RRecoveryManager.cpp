#include "RRecoveryManager.h"

#include "RFile.h"
#include "RRecoveryEntry.h"
#include "RUndoStack.h"
#include "RUtilFile.h"
#include "RUtilPath.h"
#include "RUtilText.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>
#include <sys/stat.h>

RRecoveryManager::RRecoveryManager() : fDiskFree(R_DiskFree) {}

RRecoveryManager::~RRecoveryManager()
{
    Clear();
}

int RRecoveryManager::SetCacheSize(Rint64 keepBytes, Rint64 autoBytes, int32_t keepFiles, int32_t autoFiles)
{
    {
        QWriteLocker lock(&fLock);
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
    QString dir = directory;
    if (!dir.endsWith(u'/'))
        dir += u'/';
    if (dir == fRecoveryDir)
        return;
    fRecoveryDir = dir;
    Clear();
    R_MakeDir(dir);
    // Recovery files hold the user's bytes: the folder is the owner's alone.
    ::chmod(QFile::encodeName(dir).constData(), S_IRWXU);
    const QStringList names = QDir(dir).entryList({QStringLiteral("*.recovery")}, QDir::Files, QDir::Name);
    for (const QString& name : names) {
        if (RRecoveryEntry* entry = ScanFile(dir + name, this))
            AddEntry(entry);
    }
    PruneCacheIfFull();
}

int RRecoveryManager::GetNumEntries() const
{
    QReadLocker lock(&fLock);
    return int(fEntries.size());
}

RRecoveryEntry* RRecoveryManager::GetEntry(int index) const
{
    QReadLocker lock(&fLock);
    return index >= 0 && index < int(fEntries.size()) ? fEntries[size_t(index)] : nullptr;
}

RRecoveryEntry* RRecoveryManager::FindEntry(const QString& name) const
{
    QReadLocker lock(&fLock);
    return fEntryHash.value(name, nullptr);
}

void RRecoveryManager::AddEntry(RRecoveryEntry* entry)
{
    QWriteLocker lock(&fLock);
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
        QWriteLocker lock(&fLock);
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
    if (entry->fRecoveryFilename.isEmpty())
        return 0;
    UpdateCacheSize(entry, 0, 0);
    const QString name = entry->fRecoveryFilename;
    entry->fRecoveryFilename.clear();
    entry->fHasRecovery = 0;
    return R_DeleteFile(name) ? 0 : -1;
}

void RRecoveryManager::RemoveRecovery(RFile* file)
{
    auto* entry = file ? static_cast<RRecoveryEntry*>(file->GetRecoveryEntry()) : nullptr;
    if (!entry)
        return;
    DeleteRecoveryFile(entry);
    ChangeRecoveryState(file, kStateNone);
    DeleteEntry(entry);
}

void RRecoveryManager::CloseFile(RFile* file)
{
    auto* entry = file ? static_cast<RRecoveryEntry*>(file->GetRecoveryEntry()) : nullptr;
    if (!entry)
        return;
    if (entry->fFile == file)
        entry->fFile = nullptr;
    file->SetRecoveryEntry(nullptr);
    if (entry->fRecoveryFilename.isEmpty())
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
    QWriteLocker lock(&fLock);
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

int RRecoveryManager::IsKeepForLaterCacheFull() const
{
    QReadLocker lock(&fLock);
    return fKeepUsed > fKeepLimit || fKeepCount > fKeepCountLimit ? 1 : 0;
}

int RRecoveryManager::IsAutoRecoveryCacheFull() const
{
    QReadLocker lock(&fLock);
    return fAutoUsed > fAutoLimit || fAutoCount > fAutoCountLimit ? 1 : 0;
}

void RRecoveryManager::SortRecordsByTime()
{
    QWriteLocker lock(&fLock);
    std::stable_sort(fEntries.begin(), fEntries.end(),
                     [](const RRecoveryEntry* a, const RRecoveryEntry* b) { return a->fCreateTime < b->fCreateTime; });
}

int RRecoveryManager::PruneCacheIfFull()
{
    if (!IsKeepForLaterCacheFull() && !IsAutoRecoveryCacheFull())
        return 0;
    SortRecordsByTime();
    QWriteLocker lock(&fLock);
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
    const Rint64 oldSize = entry->fRecoverySize;
    const int oldKind = entry->fKind;
    UpdateCacheSize(entry, size, kind);
    PruneCacheIfFull();
    // Pruning may have taken this entry's own file; then it has no size left to give back.
    UpdateCacheSize(entry, entry->fRecoveryFilename.isEmpty() ? 0 : oldSize,
                    entry->fRecoveryFilename.isEmpty() ? 0 : oldKind);
    return 0;
}

int RRecoveryManager::RecoverChanges(RFile* file, int mode)
{
    (void)mode;
    auto* entry = static_cast<RRecoveryEntry*>(LocateEntry(file, 0));
    if (!entry)
        return 0;
    if (!entry->fHasRecovery || entry->fRecoveryFilename.isEmpty()) {
        // Nothing to replay: a stale entry without a file goes, one with a headerless file stays for the dialog.
        if (entry->fRecoveryFilename.isEmpty())
            DeleteEntry(entry);
        return 0;
    }
    // Kept changes of an unchanged file come back silently; the rest is the user's choice.
    if (entry->fKind != kKindKept || IsFileModified(entry))
        return -93;
    const int replayed = ReplayEntry(entry);
    entry->fState = kStateKept;
    return replayed;
}

int RRecoveryManager::CheckFileTooBigToSave(RFile* file, int keep)
{
    const Rint64 size = Rint64(EstimateSizeToSave(file));
    const Rint64 limit = keep ? fKeepLimit : fAutoLimit;
    const QString name = file ? file->GetName() : QString();
    if (keep && limit > 0 && size > limit / 2) {
        const QString text =
            QStringLiteral("Keeping changes for file '%1' will require too much disk space (%2) in the cache (%3). To "
                           "continue, increase the size of the cache in the 'Options > Cache' dialog. Do you want to "
                           "discard changes?")
                .arg(R_GetBaseName(name), R_GetFileSizeShortStr(size), R_GetFileSizeShortStr(limit));
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Keep For Later"), text);
        QPushButton* discard = box.addButton(QStringLiteral("&Discard"), QMessageBox::AcceptRole);
        box.addButton(QStringLiteral("&Cancel"), QMessageBox::RejectRole);
        box.exec();
        return box.clickedButton() == discard ? -92 : -90;
    }
    return 0;
}

int RRecoveryManager::KeepChangesForLater(RFile* file)
{
    auto* entry = static_cast<RRecoveryEntry*>(LocateEntry(file, 1));
    if (!entry)
        return -1;
    const int result = WriteEntry(entry, kKindKept);
    if (result >= 0 && result != 204)
        ChangeRecoveryState(file, kStateKept);
    return result;
}
