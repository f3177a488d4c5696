#pragma once

#include "RBookmark.h"
#include "RConfigSections.h"
#include "RConfigSettings.h"
#include "RCustomMenu.h"
#include "RHistoryList.h"
#include "RList.h"
#include "RSettings.h"
#include "RStringList.h"

#include <QFont>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

class RCharSet;
class RCompile;
class RConfigStream;
class RConverter;
class RExternal;
class RFile;
class RHighlight;
class RHotkey;
class RInterface;
class RInterfaceHistory;
class RNewFileOptions;
class RScript;
class RTemplatePermissions;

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
    static constexpr int kVersion = 17019;
    // Blocks that files before a version do not hold: their owner came after files had been written without them.
    struct LateBlock
    {
        RConfigBlock block;
        int from;
    };
    static constexpr LateBlock kLateBlocks[] = {
        {RConfigBlock::FormPageSetup, 17014},         {RConfigBlock::FormOptionsOptions, 17015},
        {RConfigBlock::FormProjectOptions, 17015},    {RConfigBlock::FormProjectFolderOptions, 17015},
        {RConfigBlock::FormExplorer, 17016},          {RConfigBlock::FormOpenDrive, 17016},
        {RConfigBlock::FormRepositoryOptions, 17016}, {RConfigBlock::FormBeautifyOptions, 17017},
        {RConfigBlock::FormWorkspace, 17017},         {RConfigBlock::FormOutputProject, 17017},
        {RConfigBlock::FormOpenProcess, 17018},       {RConfigBlock::FormOutputProcess, 17018},
        {RConfigBlock::FormStartup, 17018},           {RConfigBlock::UpdatedBuiltinFiles, 17019}};
    static constexpr int kOldestVersion = 12;
    static constexpr int kEndVersion = 1;
    // Command names that user menus of files up to 15032 may still hold: {current name, older name}, applied in
    // this order.
    static const char* const kRenamedMenuActions[7][2];
    // Window titles of the main window's built-in toolbars, by their fixed index; a toolbar layout finds its
    // toolbar by this title.
    static const char* const kBuiltInToolBars[15];
    // The record name a toolbar or menu entry refers to: the entry without the first of the kind prefixes
    // "External", "Highlight", "Interface", "Script", "Template", "Syntax", "New File Type" it begins with; empty
    // when it begins with none.
    static QString IdentifySpecialAction(const QString& name);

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
    // Whether a settings file about to replace the configuration is one this program can read whole: empty when
    // it is, else why not, as a sentence. Reads nothing into any configuration and changes no file.
    static QString CheckImportData(const QByteArray& data);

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

    // Lookups over the record lists: the first fitting record in list order, or null (-1 for indexes). Names
    // compare exactly; the two-pass lookups by name try the stored names first, then the names without "&".
    static RInterface* FindInterface(const RList& list, int id);
    RInterface* FindInterface(int id) const;
    RInterface* FindInterface(const QString& name) const; // an empty name finds nothing
    RInterface* GetScriptInterface() const { return FindInterface(-100); }
    RInterface* GetTemplateInterface() const { return FindInterface(-200); }
    static RScript* FindScript(const RList& list, const QString& name);
    RScript* FindScript(const QString& name) const { return FindScript(fScripts, name); }
    RScript* FindScriptByRepositoryID(int id) const;
    static RTemplate* FindTemplate(const RList& list, const QString& name);
    RTemplate* FindTemplate(const QString& name) const { return FindTemplate(fTemplates, name); }
    RTemplate* FindTemplateByRepositoryID(int id) const;
    // The repository's ignore, watch and conflict lists (exact, case-sensitive names): the index or -1. A conflict
    // is added once; adding and removing return 0 whether or not the list changed.
    int FindRepositoryIgnore(const QString& name) const;
    int FindRepositoryWatch(const QString& name) const;
    int FindRepositoryConflict(const QString& name) const;
    int AddRepositoryConflict(const QString& name);
    int RemoveRepositoryConflict(const QString& name);
    RTemplatePermissions* FindTemplatePermission(const QString& fileName) const;
    RConverter* FindConverter(const QString& name) const;
    RCharSet* FindCharSet(const QString& name) const;
    RCharSet* FindCharSetByID(int id) const;
    static int FindCharSetIndexByID(const RList& list, int id);
    // A menu text with an optional " (Little Endian)" or " (Big Endian)" suffix; endian gets 0, 1 or -1.
    RCharSet* FindCharSetFromText(const QString& text, int* endian) const;
    RNewFileOptions* FindNewFileOption(const QString& name) const;
    static RHotkey* FindHotkey(const RList& list, const QString& name, int group);
    RHotkey* FindHotkey(const QString& name, int group) const { return FindHotkey(fHotkeys, name, group); }

    // Whole-list copies: the target's records are freed and replaced by copies of the source's. A list copied
    // onto itself stays as it is.
    static void CopyInterfaces(RList& target, const RList& source);
    static void CopyScripts(RList& target, const RList& source);
    static void CopyTemplates(RList& target, const RList& source);
    static void CopyTemplatePermissions(RList& target, const RList& source);
    static void CopyConverters(RList& target, const RList& source);
    static void CopyCharSets(RList& target, const RList& source);
    static void CopyHotkeys(RList& target, const RList& source);

    // External programs (RExternal*), found by their exact name.
    RExternal* FindExternalProgram(const QString& name) const;
    static void CopyExternalPrograms(RList& target, const RList& source);
    static void ClearExternals(RList& list);
    // Replaces the list with the one built-in program.
    static void CreateDefaultExternals(RList& list);

    int GetMouseWheelLines() const override { return fMouseWheelLines; }
    void SetMouseWheelLines(int lines) override { fMouseWheelLines = lines; }

    // Highlight rules (RHighlight*), in the order the menu lists them.
    RHighlight* FindHighlight(const QString& name) const;
    RHighlight* FindHighlight(int id) const;
    int FindHighlightIndex(int id) const override;
    static void CopyHighlights(RList& target, const RList& source);
    static void ClearHighlights(RList& list);
    // The built-in rules in the theme's highlight colours: CreateDefaultHighlights replaces the list,
    // CreateNew160DefaultHighlights adds "&Zeros" unless a rule of that name is there.
    static void CreateDefaultHighlights(RList& list);
    static void CreateNew160DefaultHighlights(RList& list);

    // The rule with the largest id, the earlier on a tie; null for an empty list.
    RHighlight* FindNewestHighlight() const;

    // Emptying a list frees its records; ClearHotkeys keeps them and marks each deleted instead, so that applying
    // the options (RemoveDeletedHotkeys) drops those still marked.
    static void ClearHotkeys(RList& list);
    static void ClearNewFileOptions(RList& list);
    static void ClearTemplates(RList& list);
    static void ClearScripts(RList& list);
    static void ClearTemplatePermissions(RList& list);
    static void ClearCharSets(RList& list);
    static void CopyNewFileOptions(RList& target, const RList& source);
    // The built-in lists: each replaces what the list holds, except that the hotkeys update their records.
    static void CreateDefaultCharSets(RList& list);
    static void CreateDefaultTemplatePermissions(RList& list);
    static void CreateDefaultHotkeys(RList& list);
    static void CreateDefaultNewFileOptions(RList& list);
    // The built-in templates or scripts through the repository's installer, which the repository layer sets;
    // without one nothing is installed (and, with clear, nothing emptied either).
    using BuiltinInstaller =
        std::function<int(int type, const QString& fileName, RList* list, QStringList* changes, int update)>;
    static BuiltinInstaller fInstallBuiltinFile;
    void CreateDefaultTemplates(RList& list, int clear, int collect);
    void CreateDefaultScripts(RList& list, int clear, int collect);
    // What the defaults and the reader's upgrades left to install (kFreshTemplates...); installed, and cleared, by
    // InstallPendingBuiltins once the start-up goes on with a window.
    enum : int
    {
        kFreshTemplates = 1,
        kFreshScripts = 2,
        kAddTemplates = 4,
        kAddScripts = 8
    };
    int fPendingBuiltins = 0;
    void InstallPendingBuiltins();
    // The built-in files that changed since the user last saw them (collected by the two above), in pairs: the
    // old full name, then "=> " and the new one. Kept in the file until the start-up shows them once.
    QStringList fUpdatedBuiltinFiles;

    void RemoveScript(int index);
    void RemoveTemplate(int index);
    // By that very pointer: 1 when it was in the list, else 0.
    int RemoveScript(RScript* script);
    int RemoveTemplate(RTemplate* templ);
    void RemoveDeletedHotkeys();

    // Insert at the place ordered by category, then name (both without case), after equal records; the list
    // takes the record. Returns the index.
    static int AddTemplateInOrder(RList& list, RTemplate* templ);
    int AddTemplateInOrder(RTemplate* templ) { return AddTemplateInOrder(fTemplates, templ); }
    static int AddScriptInOrder(RList& list, RScript* script);
    int AddScriptInOrder(RScript* script) { return AddScriptInOrder(fScripts, script); }

    // "Custom", "Custom1", "Custom2"...
    QString GetUniqueInterface(const QString& name) const;
    // "ZIP", "ZIP (2)", "ZIP (3)"...
    static QString EnsureUniqueScript(const RList& list, const QString& name);
    QString EnsureUniqueScript(const QString& name) const { return EnsureUniqueScript(fScripts, name); }
    static QString EnsureUniqueTemplate(const RList& list, const QString& name);
    QString EnsureUniqueTemplate(const QString& name) const { return EnsureUniqueTemplate(fTemplates, name); }
    void MoveCharSetToRecentTop(RCharSet* set);
    // At most count names of recently used character sets, most recent first; sets kept on top only with
    // includeKeepOnTop. A set whose rank equals one already taken is left out.
    QStringList GetRecentCharSetList(int removeAmpersands, int count, int includeKeepOnTop) const;
    // The full pick list: the sets kept on top (with keepOnTopFirst), recentCount recent names, the separator
    // (when not empty), then every set; with withEndian a set with byte order gives its two byte-order entries.
    QStringList GetCharSetList(int removeAmpersands, int keepOnTopFirst, int recentCount, const QString& separator,
                               int withEndian) const;

    // Matching files to records. The masks are tried against the whole name, then against its base name.
    // bytes (may be null) are the file's first bytes, which a template's identifying bytes must match.
    RTemplate* MatchTemplate(const QString& fileName, const unsigned char* bytes, int count) const;
    RScript* MatchScript(const QString& fileName) const;
    // Later profiles win; without a match, null when noDefault is set, else the first profile. An empty list is
    // filled with the built-in profiles first.
    RInterface* MatchInterface(const QString& fileName, int noDefault);
    static RTemplate* FindTemplateByFilename(const RList& list, const QString& fileName, int byFullName,
                                             int repositoryOnly);
    RTemplate* FindTemplateByFilename(const QString& fileName, int byFullName, int repositoryOnly) const override;
    static RScript* FindScriptByFilename(const RList& list, const QString& fileName, int byFullName,
                                         int repositoryOnly);
    RScript* FindScriptByFilename(const QString& fileName, int byFullName, int repositoryOnly) const;

    // Built-in profiles and their upgrades for older files.
    static void ClearInterfaces(RList& list);
    void CreateDefaultInterfaces(RList& list);
    void CreateNew31DefaultInterfaces(RList& list);
    void CreateNew32DefaultInterfaces(RList& list);
    void CreateNew50DefaultInterfaces(RList& list);
    static void CreateNew90DefaultInterfaces(RList& list);
    // The standard text or hex settings; the character set must be set first (it picks the line ending).
    void SetTextInterface(RInterface* profile) const;
    void SetHexInterface(RInterface* profile) const;
    // After the first profile named exactly name, else at the end; the list takes the profile.
    static void InsertInterface(RInterface* profile, RList& list, const QString& name);

    // Base fonts (old: the fonts of older versions), and the nine default fonts built from them.
    QFont GetBaseHexFont(int old) const override { return RSettings::GetBaseHexFont(old); }
    QFont GetBaseTextFont(int old) const { return GetBaseHexFont(old); }
    QFont GetBaseOutputFont(int old) const;
    QFont GetBaseApplicationFont(int old) const;
    QFont GetBaseInterfaceFont(int old) const;
    QFont GetBaseDockHeaderFont(int old) const;
    void CreateDefaultFonts();
    // The workspace, inspector, output, template results and dock header fonts from the base fonts.
    void SetBaseFonts();
    // Stores the application font; 1 when it is the application's own.
    int SetApplicationFont(const QFont& font);
    // The application's font as captured at start-up (two copies: now and old); without them the program's
    // application object hands out its own default fonts, and without that the application's current font.
    void SetCapturedApplicationFonts(const QFont& font, const QFont& old);
    int fApplicationFontIsDefault = 1;

    // Folders. Set stores the empty text for the default (compared exactly).
    void SetTemplateDir(const QString& dir);
    void SetScriptDir(const QString& dir);
    void SetTemplateReposDir(const QString& dir);
    void SetScriptReposDir(const QString& dir);
    void SetRecoveryDir(const QString& dir) { fRecoveryDir = dir; }
    void SetSyntaxDir(const QString& dir);
    void SetSyntaxDLLDir(const QString& dir);
    QString GetLastSyntaxDir() const;
    // A new id for a user's syntax definition: after the first, they follow one another.
    int GetSyntaxUniqueID();
    static constexpr int kFirstSyntaxID = 1000;
    static void CreateDefaultTemplateDir(const QString& dir);
    static void CreateDefaultScriptDir(const QString& dir);
    QString GetLastTemplateDir() const;
    QString GetLastScriptDir() const;
    QString GetLastProjectDir() const;
    QString GetLastProjectAddDir() const;
    // Stored, expanded when asked; no "/" added and nothing created.
    QString GetRecoveryDir(int expand) const;
    QString GetTempDirectory(int expand) const override;
    QString GetLastDir(int kind, const QString& currentDir) const override;
    void SetLastDir(int kind, const QString& dir) override;
    int GetLastDirType(int kind) const { return fLastDirKinds[kind]; }
    void SetLastDirType(int kind, int mode) { fLastDirKinds[kind] = mode; }

    void SetDefaultDateFormat(const QString& format);
    void SetDefaultTimeFormat(const QString& format);
    QString GetDefaultDateMask() const;
    QString GetDefaultTimeMask() const;
    QString GetDefaultDateTimeMask() const;
    // The symbols the preferences keep (fWhitespaceChars).
    void GetShowWhitespaceCharacters(int* characters, int fill) const override;
    void SetShowWhitespaceCharacters(const int* characters);
    static int StartupActionToIndex(int action);
    static int IndexToStartupAction(int index);
    int GetDefaultImportByte() const;
    int FindRecentFile(const QString& fileName) const;
    // The news text, replaced first by the news file beside the program when that carries a higher revision.
    QString GetNews();
    // The same with the news file given.
    QString UpdateNews(const QString& newsFile);

    // A free temporary name beside the file, or in the temporary folder when its disk lacks room; empty when
    // neither has room. Create it as the other form says.
    QString GetTempFile(const QString& fileName, Rint64 size) const;
    using RSettings::GetTempFile;
    // The name the file's old contents are kept under before a save, or empty when no backup is made. The
    // file's own name when the backup would be the file itself.
    QString GetBackupFile(const RFile* file) const;

    // ---- Bookmark sets: one per file name (compared exactly), in the order they were made ----
    // The first set of the name, or null.
    RBookmark* FindBookmark(const QString& fileName) const;
    // The first set of the name that no document window uses now, or null.
    RBookmark* MatchBookmark(const QString& fileName) const;
    // Appends a set of the name with an empty compile of its own.
    RBookmark* NewBookmark(const QString& fileName);
    // Removes the set and frees it with its compile; a set not in the list is left alone.
    void DeleteBookmark(RBookmark* bookmark);
    int GetNumBookmarks() const { return int(fBookmarks.size()); }
    // The bookmark file: the set records are read here, each set's compiled state later, when its file opens.
    // ReadBookmarks gives true when the file was read (its version goes to version); a damaged file leaves the list
    // as it was. WriteBookmarks writes every set through a temporary file that replaces the old one when complete.
    // ReadBookmark gives the set's state, loading it from the file on first use; null when it cannot.
    bool ReadBookmarks(int& version);
    bool WriteBookmarks();
    RCompile* ReadBookmark(RBookmark* bookmark);
    // The hook after the configuration file: reads the records, rewriting a file of an older version at once.
    void ReadBookmarksAtStartup();
    // ---- end of the bookmark sets block ----

    // ---- User menus (RCustomMenu), kept in fCustomMenus ----
    static void ClearCustomMenus(RCustomMenuList& list);
    static void CopyCustomMenus(RCustomMenuList& target, const RCustomMenuList& source);
    // The one built-in menu, "Editor Right-Click Menu", without entries of its own.
    static void CreateDefaultCustomMenus(RCustomMenuList& list);
    // Upgrades of older files: what later versions added to the editor menu goes into a customised first menu.
    static void CreateNew100CustomMenus(RCustomMenuList& list);
    static void CreateNew110CustomMenus(RCustomMenuList& list);
    static void CreateNew130CustomMenus(RCustomMenuList& list);
    static void CreateNew160CustomMenus(RCustomMenuList& list);
    // Entries of files up to 15032 that still name commands by their old names take the current ones.
    static void RenameCustomMenuActions(RCustomMenuList& list);
    // Files up to 12008: the inspector template setting moves to the repository's Inspector.bt unless the user
    // keeps an own, different file (kept without asking in a run without a window).
    void SwitchToNewInspectorTemplate(RList& templates);
    // The chosen theme slots back to the colours of the built-in theme the current one is based on; does nothing
    // until the theme registers fResetColors.
    void ResetColors(const QList<int>& chosen);
    std::function<void(const QList<int>&)> fResetColors;
    RCustomMenuList fCustomMenus;
    // ---- end of the user menus block ----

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
    RList fInterfaces;          // RInterface*
    RList fTemplates;           // RTemplate*
    RList fHighlights;          // RHighlight*
    RList fExternals;           // RExternal*
    std::unique_ptr<RInterfaceHistory> fInterfaceHistory;
    std::vector<std::unique_ptr<RBookmark>> fBookmarks;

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
    // The whole layout at a version: kVersion for the file, older ones for test fixtures. False when a handler or
    // the stream failed.
    bool WriteLayout(FILE* file, int version);

private:
    enum class ReadEnd
    {
        Done,
        Corrupt,   // bad tag, cut off, a count that cannot be met, wrong end tag
        MustReset, // no character sets or no display profiles
        OldVersion,
        Newer, // a newer file that the user chose to reset, or one read as current that failed
        Quiet  // defaults without a message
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
    void RegisterInterfaceHandlers();
    void RegisterHighlightHandlers();
    void RegisterExternalHandlers();
    void RegisterCustomMenuHandlers();
    // The line ending new text gets with a character set: Unicode, EBCDIC, or any other.
    int DefaultLinefeedsFor(int charSetID) const;

    std::array<RConfigListHandler, size_t(RConfigList::Count)> fLists;
    std::array<RConfigBlockHandler, size_t(RConfigBlock::Count)> fBlocks;
    std::array<RConfigHookFunction, size_t(RConfigHook::Count)> fHooks;

    RSettings* fPreviousSettings = nullptr;
    bool fReading = false; // the re-entry flag of the newer-version question
    // After a read that the next write must not simply overwrite: the file, and the name to keep it under.
    QString fKeepCopySource;
    QString fKeepCopyName;
    QFont fCapturedFonts[2];
    bool fFontsCaptured = false;
};

// The configuration; null until CreateConfig.
extern RConfig* gConfig;
