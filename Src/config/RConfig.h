#pragma once

#include "RConfigSections.h"
#include "RConfigSettings.h"
#include "RHistoryList.h"
#include "RList.h"
#include "RSettings.h"
#include "RStringList.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdio>

class RConfigStream;

// The one object that holds every setting, record list and history of the program, and its file: read once at
// start-up, written back whole through a temporary file that replaces the old one only when complete. The parts of
// the file that belong to other owners are read and written through the handlers registered with it (see
// RConfigSections.h). The character sets and converters live in gCharSetList and gConverterList, which the
// configuration fills.
//
// Main thread only.
class RConfig : public RSettings, public RConfigSettings
{
public:
    static constexpr int kVersion = 17013;
    static constexpr int kOldestVersion = 12;
    static constexpr int kEndVersion = 1;
    // Action names that user menus of files up to 15032 rename, in this order.
    static const char* const kRenamedMenuActions[7][2];

    RConfig();
    ~RConfig() override;
    RConfig(const RConfig&) = delete;
    RConfig& operator=(const RConfig&) = delete;

    // Makes this object the settings facade (gSettings) until it is destroyed.
    void MakeSettings();

    // Empties the six folder settings and fills every record list with its built-in entries.
    void CreateDefaults();

    // The head of the file only (single-instance, folders, splash, screen scaling); returns the single-instance
    // setting, or true when there is no readable file.
    bool ReadStartupInfo();
    // Reads the whole file, upgrading older versions. False when the defaults were put in its place; cancelled is
    // set when the user chose to cancel the newer-version question, after which start-up ends.
    bool Read(bool& cancelled);
    // Writes the whole file through a temporary file, reporting every failure by a message.
    void Write();

    FILE* OpenAlternativeConfig();
    void CreateLockFile();
    void DeleteLockFile();
    // True in single-instance mode when a lock file survives: the last read did not finish.
    bool DidLastReadFail() const;
    // Opens a new temporary file beside the configuration file and sets name to it; null when none opens.
    FILE* OpenTempFilename(QString& name);
    void CheckDeleteOldTempFiles();

    // The preferences block, and the docking block that holds nothing.
    void WritePreferences(FILE* file);
    void ReadPreferences(FILE* file, int version);
    void SetupDockingInfo() {}
    void ReadDockingInfo(FILE*, int) {}
    void WriteDockingInfo(FILE*) {}

    void RegisterList(RConfigList list, RConfigListHandler handler);
    void RegisterBlock(RConfigBlock block, RConfigBlockHandler handler);
    void RegisterHook(RConfigHook hook, RConfigHookFunction function);
    bool IsRegistered(RConfigList list) const;

    // RSettings: the per-template words are records of the template-permission list, the for-every-template bits
    // the preferences' default permissions.
    int RetrieveTemplatePermissions(const QString& fileName) const override;
    void UpdateTemplatePermissions(const QString& fileName, int permissions) override;

    // File names, set by CreateConfig. The settings export points fConfigFilename elsewhere for one Write.
    QString fConfigFilename;
    QStringList fAltConfigFilenames; // "%1" stands for a version's digits
    QString fBookmarkFilename;
    QStringList fAltBookmarkFilenames;
    int fAltVersionNewest = 160;
    int fAltVersionOldest = 50;

    // Record lists owned here (the others belong to their owners' handlers).
    RList fTemplatePermissions; // RTemplatePermissions*
    RList fScripts;             // RScript*
    RList fHotkeys;             // RHotkey*
    RList fNewFileOptions;      // RNewFileOptions*

    // Histories (table order of the file).
    RHistoryList fRecentFiles{128};
    RHistoryList fRecentProjects{64};
    RStringList fFavorites;
    RHistoryList fFindHistory{64};
    RHistoryList fReplaceHistory{64};
    RHistoryList fGotoHistory{64};
    RHistoryList fSelectStartHistory{64};
    RHistoryList fSelectSizeHistory{64};
    RHistoryList fFindInFilesDirHistory{64};
    RHistoryList fFindInFilesTypeHistory{64};
    RHistoryList fSortHistories[3] = {RHistoryList(64), RHistoryList(64), RHistoryList(64)};

protected:
    // The whole layout at a version: 17013 for the file, older ones for test fixtures. False when a handler or
    // the stream failed.
    bool WriteLayout(FILE* file, int version);

private:
    enum class ReadEnd
    {
        Done,
        Corrupt,      // bad tag, cut off, a count that cannot be met, wrong end tag
        MustReset,    // no character sets or no display profiles
        OldVersion,
        Newer,        // a newer file that the user chose to reset, or one read as current that failed
        Quiet         // defaults without a message
    };

    // Table by table; the stream fails on the first damage. Head is the part ReadStartupInfo reads.
    void Head(RConfigStream& io);
    void Header(RConfigStream& io);
    void Histories(RConfigStream& io);
    bool RecordLists(RConfigStream& io); // false: no character sets or profiles
    void LaterHistories(RConfigStream& io);
    void RepositoryBlock(RConfigStream& io);
    void OptionBlocks(RConfigStream& io);
    void Preferences(RConfigStream& io);
    void List(RConfigStream& io, RConfigList list, int from);
    void Block(RConfigStream& io, RConfigBlock block);
    void UpgradeAfterPreferences(int version);
    void RunHook(RConfigHook hook, int version);
    int ListCount(RConfigList list) const;

    // Every value back to its default, the histories emptied and the built-in lists in place.
    void PutDefaultsInPlace();
    void ClearOwnLists();
    // Remembers to keep the file under another name before the next write replaces it.
    void KeepBeforeWrite(const QString& copyName);
    // Ends a read that failed: the message (none for Quiet), the defaults, and the copy kept for the next write.
    bool FailRead(ReadEnd end, int version, bool fromConfigFile);
    void CreateDefaultCharSets();
    void RegisterOwnHandlers();

    std::array<RConfigListHandler, size_t(RConfigList::Count)> fLists;
    std::array<RConfigBlockHandler, size_t(RConfigBlock::Count)> fBlocks;
    std::array<RConfigHookFunction, size_t(RConfigHook::Count)> fHooks;

    RSettings* fPreviousSettings = nullptr;
    bool fReading = false;        // the re-entry flag of the newer-version question
    // After a read that the next write must not simply overwrite: the file, and the name to keep it under.
    QString fKeepCopySource;
    QString fKeepCopyName;
};

// The configuration; null until CreateConfig.
extern RConfig* gConfig;
