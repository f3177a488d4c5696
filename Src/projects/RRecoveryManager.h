#pragma once

#include "RRecoveryHook.h"
#include "RTypes.h"

#include <QBasicTimer>
#include <QHash>
#include <QObject>
#include <QString>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class RConfig;
class RFile;
class RProgress;
class RRecoveryEntry;
class RThreadRecovery;
class RList;
class RListInt;
class RUndoStack;
struct REditRecord;

// Owns the crash-recovery entries: one per open file with unsaved edits and one per recovery file in the recovery
// folder, the folder itself and the two size-limited caches (kept changes, auto-recovery), pruned oldest first.
// It writes a file's edit journal to a recovery file and replays one on the unchanged file.
//
// Threads: everything runs on the main thread except WriteEntry, EstimateSizeToSave, ReserveCacheSize, the pruning
// and ChangeRecoveryState, which the auto-recovery writer calls too. fLock guards the entry list, the cache
// counters and the entry fields the writer changes (names, times, sizes); entries are added and deleted only on the
// main thread. It is held briefly only, never during a write to disk, so a plain recursive mutex serves.
class RRecoveryManager : public QObject, public RRecoveryHook
{
    Q_OBJECT

public:
    enum : int
    {
        kKindKept = 1,
        kKindAuto = 2
    };
    enum : int
    {
        kStateNone = 0,
        kStatePending = 1,
        kStateSaved = 2,
        kStateKept = 3,
        kStateError = 4
    };
    static constexpr int32_t kVersion = 17000;
    static constexpr Rint64 kDefaultLimit = 0x6400000;
    // Edits at least this long travel in pieces and replay through a temporary file.
    static constexpr Rint64 kPiece = 0x4000;

    RRecoveryManager();
    ~RRecoveryManager() override;

    // Recovery files.
    QString FormRecoveryFilename(RRecoveryEntry* entry);
    Ruint64 EstimateSizeToSave(RFile* file);
    int WriteEntry(RRecoveryEntry* entry, int kind);
    static RRecoveryEntry* ScanFile(const QString& path, RRecoveryManager* manager = nullptr);
    int ReadEditRecord(RRecoveryEntry* entry, FILE* stream, int* atEnd, unsigned char* buffer, int* statusCounter,
                       RProgress* progress);
    // Replays a whole recovery file on the entry's open file whatever its kind: the number of records replayed, or
    // -101, -90, -99.
    int ReplayEntry(RRecoveryEntry* entry);

    // Auto-recovery: any thread may trigger; the write runs on the recovery thread once the interval has passed
    // since the last trigger.
    void TriggerAutoRecovery(RFile* file);
    int WriteAutoRecoveryFile(RFile* file);
    void PauseAutoRecovery();
    void UnpauseAutoRecovery();
    void CancelAutoRecovery(RFile* file);
    RThreadRecovery* GetThread() const { return fThread.get(); }
    // No write waits for the timer, none is queued and the writer has ended.
    bool IsAutoRecoveryIdle() const;

    // Options and the folder.
    int SetCacheSize(Rint64 keepBytes, Rint64 autoBytes, int32_t keepFiles, int32_t autoFiles);
    void ReadDirectory(const QString& directory);
    // A folder setting of an older release that lay in the temporary folder moves to the present default, with
    // its files copied there; other settings stay.
    static void UpgradeDirectory(QString& directory);
    // Copies the files of from into to (both may hold path variables); files already in to stay as they are.
    static void CopyFiles(const QString& from, const QString& to);
    // The configuration reader hands older folder settings to UpgradeDirectory.
    static void RegisterConfig(RConfig& config);
    QString GetRecoveryDir() const override { return fRecoveryDir; }
    void SetInterval(int seconds) { fInterval = seconds; }
    int GetInterval() const { return fInterval; }

    // Entries.
    int GetNumEntries() const;
    RRecoveryEntry* GetEntry(int index) const;
    RRecoveryEntry* FindEntry(const QString& name) const;
    void AddEntry(RRecoveryEntry* entry);
    RRecoveryEntry* AddEntry(RFile* file);
    RRecoveryLink* LocateEntry(RFile* file, int create) override;
    void DeleteEntry(RRecoveryEntry* entry);
    void Clear();
    int DeleteRecoveryFile(RRecoveryEntry* entry);
    void RemoveRecovery(RFile* file) override;
    void CloseFile(RFile* file) override;
    int IsFileModified(RRecoveryEntry* entry) const;
    static int IsAutoRecovery(const RRecoveryEntry* entry);
    void UpdateEntryAttributes(RRecoveryEntry* entry);
    void ChangeRecoveryState(RFile* file, int state);

    // Caches.
    void UpdateCacheSize(RRecoveryEntry* entry, Rint64 size, int kind);
    int IsKeepForLaterCacheFull() const;
    int IsAutoRecoveryCacheFull() const;
    int PruneCacheIfFull();
    int ReserveCacheSize(RRecoveryEntry* entry, Rint64 size, int kind);
    void SortRecordsByTime();
    // The writer changes the counters while the main thread reads them: each read takes fLock.
    Rint64 GetKeepUsed() const;
    Rint64 GetAutoUsed() const;
    Rint64 GetKeepLimit() const;
    Rint64 GetAutoLimit() const;
    int32_t GetKeepCount() const;
    int32_t GetKeepCountLimit() const;
    int32_t GetAutoCountLimit() const;
    int32_t GetAutoCount() const;

    // Kept changes.
    int RecoverChanges(RFile* file, int force) override;
    int RecoverFileList(RList* files, RListInt* selection);
    QString GetStatusBarToolTip(RFile* file);
    int CheckFileTooBigToSave(RFile* file, int keep) override;
    int KeepChangesForLater(RFile* file) override;
    // Free bytes on the recovery folder's disk; tests replace it.
    std::function<Ruint64(const QString&)> fDiskFree;

signals:
    void triggerAutoRecovery(RFile* file);
    void recoveryStateChanged();
    // An automatic recovery file was written; sent from the writer's thread.
    void autoRecoveryWritten();

public slots:
    void On_TriggerAutoRecovery(RFile* file);

private:
    void StartAutoRecovery(RFile* file);

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    void WriteFileHeader(FILE* stream, RRecoveryEntry* entry, int* append, int kind);
    REditRecord* DetermineFirstModifiedRecord(FILE* stream, RUndoStack* stack);
    static int CompareRecords(FILE* stream, REditRecord* record);
    static int WriteEditRecord(REditRecord* record, RUndoStack* stack, FILE* stream, RProgress* progress,
                               int watchUndo);
    static void ReadEntryHeader(FILE* stream, RRecoveryEntry* entry, int version, int* kind);
    // Replays the records of an open recovery file; the kind read from its header, -1 when the header is bad.
    int ReplayStream(RRecoveryEntry* entry, FILE* stream, int force, int* kind, int* count);
    static FILE* OpenRecoveryFile(const QString& path, bool update);
    static Rint64 NowMilliseconds();

    std::vector<RRecoveryEntry*> fEntries; // owned
    mutable std::recursive_mutex fLock;
    QString fRecoveryDir;
    int fInterval = 10;
    Rint64 fKeepUsed = 0;
    Rint64 fKeepLimit = kDefaultLimit;
    Rint64 fAutoUsed = 0;
    Rint64 fAutoLimit = kDefaultLimit;
    int32_t fKeepCount = 0;
    int32_t fKeepCountLimit = 100;
    int32_t fAutoCount = 0;
    int32_t fAutoCountLimit = 100;
    QHash<QString, RRecoveryEntry*> fEntryHash;
    QBasicTimer fTimer;
    std::unique_ptr<RThreadRecovery> fThread;
    // Files triggered since the queued trigger was posted, each once in the order of its first trigger, as the
    // writer's queue keeps them: one queued event stands for every edit made before it runs, so a command of many
    // edits queues one event, not one per edit. Guarded by fTriggerLock.
    std::vector<RFile*> fTriggered;
    std::mutex fTriggerLock;
};
