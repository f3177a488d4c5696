#pragma once

#include "RTypes.h"

#include <QFont>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

// A template entry of the configuration's template list; the configuration store defines it.
class RTemplate;

// The settings that lower layers read, with their defaults. The configuration store fills this object from
// the configuration file; until then the defaults hold. Changed on the main thread only; any thread reads.
class RSettings
{
public:
    virtual ~RSettings() = default;

    // 0 "FFh", 1 "0xFF", 2 "FF".
    int hexDisplayFormat = 0;
    int lowercaseHex = 0;
    QString dateFormat;
    QString timeFormat;
    // 0 sub window always on top, 1 main window, 2 main window always on top.
    int floatingTabGroupStyle = 0;
    // "Allow Tab Tear-Off to New Window" and "Show Tabs in Title Bar".
    int tabTearOff = 1;
    int tabTitleBar = 1;

    // Folder settings as stored: empty follows the standard default; may hold path variables.
    QString templateDir;
    QString scriptDir;
    QString templateReposDir;
    QString scriptReposDir;
    QString syntaxDir;
    QString syntaxDLLDir;
    // Extra folders the template include search tries last: separated by blanks or tabs, a name holding blanks
    // in double quotes. Used as written (no path variables).
    QString includeDirs;

    // Template language. The hex display format that language values hand the number formatter when they are shown
    // as text (0 "FFh", 1 "0xFF", 2 "FF").
    int numberFormatOption = 0;
    // Interpreter warnings: the master switch, and the mask of enabled kinds (bit per kind; kind 0 is always on).
    int showCompileWarnings = 1;
    int compileWarningMask = 0x7F;
    // Default for arrays of structures laid out element by element: they get a collapsible parent row.
    int unoptimizedArraysCollapsible = 1;
    int GetShowCompileWarningType(int kind) const { return kind == 0 || (compileWarningMask & kind) != 0; }
    // Off clears the kind's bits; kind 0 changes nothing.
    void SetShowCompileWarningType(int kind, int on)
    {
        compileWarningMask = on ? (compileWarningMask | kind) : (compileWarningMask & ~kind);
    }

    // Character sets: the id the next custom set takes (RCharSetList::TakeNextCustomID counts it up).
    int nextCustomCharSetID = 1000;

    // Block cache of the file engine. The swap folder as stored (empty: the default temporary folder; may hold
    // path variables). The memory limit is memPercent % of physical memory in percentage mode, else
    // memMegabytes MiB.
    QString swapDir;
    int memPercentMode = 1;
    int memMegabytes = 0;
    int memPercent = 25;

    // Template and script runs: the memory one run may hold in values and variables, in MiB; 0 or less takes a
    // quarter of physical memory, as the block cache's default. A run reads it when it starts.
    int runMemoryMegabytes = 0;

    // Undo history of the file engine: records kept on a file's undo list before the oldest are trimmed.
    int undoRecordLimit = 50000;

    // Clipboard. While the switch is on, other programs get copied bytes as text only up to the limit in bytes;
    // with the exit option, slot 0 may stay on the system clipboard at exit above 4 MiB too (the limit still holds).
    int clipboardLimitOn = 1;
    Rint64 clipboardLimit = 1000000;
    int clipboardLeaveLargeOnExit = 0;

    // Text mode. The longest line before word wrap breaks it regardless ("Maximum Line Length"), and the linefeed
    // kind that new lines get per linefeed group (ASCII-like, EBCDIC, UTF-16) when the display profile's kind
    // belongs to another group.
    int maxLineLength = 8096;
    int defaultLinefeeds[3] = {1, 5, 7};

    // Editor display. The ten whitespace symbols (space, tab, the linefeed kinds, the wrap mark); 0 takes the default.
    int showWhitespaceCharacters[10] = {};
    // The default hex font: 10-point "Courier New" when old is non-zero, else 10-point "Droid Sans Mono".
    virtual QFont GetBaseHexFont(int old) const;
    // Copies the ten symbols; with fill, entries that are 0 take GetDefaultWhitespaceCharacters.
    virtual void GetShowWhitespaceCharacters(int* characters, int fill) const;
    static void GetDefaultWhitespaceCharacters(int* characters);

    // The page that a file needing a newer program version sends the user to.
    QString downloadAddress = QStringLiteral("https://www.zyqeditor.com/download/");
    // The online repository's base address, the update server's and the maker's web address, each ending with
    // "/". Empty follows the environment (ZYQ_REPOSITORY_URL, ZYQ_UPDATE_URL, ZYQ_WEB_URL) and then the built
    // default, an https address.
    QString repositoryAddress;
    QString updateAddress;
    QString webAddress;
    QString GetRepositoryAddress() const;
    QString GetUpdateAddress() const;
    QString GetWebAddress() const;
    // The hosts a transfer may be redirected to besides its own. Empty follows the environment
    // (ZYQ_REDIRECT_HOSTS, the names separated by commas); the built default names none.
    QStringList redirectHosts;
    QStringList GetRedirectHosts() const;
    // The built defaults, whatever the environment says.
    static QString GetBuiltRepositoryAddress();
    static QString GetBuiltUpdateAddress();
    static QString GetBuiltWebAddress();

    QString GetDefaultDateFormat() const;
    QString GetDefaultTimeFormat() const;
    QString GetDefaultDateTimeFormat() const;

    // The setting, or its standard default when empty; each ends with "/". With expand set, path variables are
    // replaced, and the result is empty when they cannot be. A missing folder is created: the template and
    // script folders whenever the text names a real folder, the others only when expanded.
    virtual QString GetTemplateDir(int expand) const;
    virtual QString GetScriptDir(int expand) const;
    virtual QString GetTemplateReposDir(int expand) const;
    virtual QString GetScriptReposDir(int expand) const;
    virtual QString GetSyntaxDir(int expand) const;
    virtual QString GetSyntaxDLLDir(int expand) const;

    // The swap folder without a trailing "/"; with expand set its path variables are replaced (empty when they
    // cannot be). Nothing is created here.
    virtual QString GetSwapDirectory(int expand) const;
    // True while the swap folder follows the default: a per-user folder in a shared place.
    bool IsDefaultSwapDirectory() const { return swapDir.isEmpty(); }

    // The temporary folder setting, expanded when asked; empty follows the default folder. The facade has no
    // setting of its own.
    virtual QString GetTempDirectory(int) const { return QString(); }
    // The full name "<folder>zyq<0-9999>.tmp" of a file that does not exist yet in the temporary folder (the
    // default one is a per-user folder made private first), or empty when that folder cannot be used, has less
    // than size bytes free, or holds all 10,000 names. A size of 0 or less, or free space that cannot be
    // determined, skips the room check. Another process may take the name before the caller does: create it with
    // O_CREAT | O_EXCL and mode 0600, and ask again when that fails.
    virtual QString GetTempFile(Rint64 size) const;
    // Tests replace these: the random numbers temporary names are drawn from, and the free bytes of a folder's
    // disk (~0 when unknown).
    std::function<quint32()> tempRandom;
    std::function<Ruint64(const QString&)> diskFree;

    // The folder a file dialog of a kind (0 open, 1 save, 2 import, 3 export, 4/5 template, 6/7 script, 8/9
    // project) starts in, given the current file's folder (may be empty); with "/". SetLastDir remembers the
    // folder a dialog ended in. Without a configuration: the current file's folder when it exists, else the
    // documents folder, and nothing is remembered.
    virtual QString GetLastDir(int kind, const QString& currentDir) const;
    virtual void SetLastDir(int, const QString&) {}

    // Permission words of template runs: bit groups 0x1 (reading other files), 0x10 (writing other files) and
    // 0x100 (calling linked libraries), each as allowed (group), denied (group << 1) and denied for every template
    // (group << 2). The callers of a run use these on the main thread; the configuration store keeps the words in
    // its own records, this default only in memory.
    static constexpr int kPermissionGroups[3] = {0x1, 0x10, 0x100};
    // The global word combined with the template's own record; a for-every-template bit clears its allowed bit and
    // sets its denied bit.
    virtual int RetrieveTemplatePermissions(const QString& fileName) const;
    // Stores what a run changed: for-every-template bits go to the global word (taking their denied bit along), the
    // rest to the template's own record, which is made when missing. Nothing happens for an unchanged word.
    virtual void UpdateTemplatePermissions(const QString& fileName, int permissions);
    // The configured template of that file name (expanded: compare the stored names with their path variables
    // replaced; repositoryOnly: only templates installed from the online repository), or null. This default knows
    // no templates.
    virtual RTemplate* FindTemplateByFilename(const QString& fileName, int expanded, int repositoryOnly) const;
    // Rows one notch of the mouse wheel scrolls. The configuration store keeps it in its own record, this default
    // only in memory. Main thread.
    virtual int GetMouseWheelLines() const { return mouseWheelLines; }
    virtual void SetMouseWheelLines(int lines) { mouseWheelLines = lines; }
    // Where the highlight rule of that id stands in the configuration's list, or -1. This default knows no rules.
    virtual int FindHighlightIndex(int) const { return -1; }

    // The word a run starts with: the global and the template's own word combined, each deny-all bit turning its
    // group to denied. Split takes the deny-all bits (with their denied bits) out of a run's final word and
    // returns them for the global word.
    static int EffectivePermissions(int global, int own);
    static int SplitDenyAll(int& word);

    // The folder temporary names go in, ending with "/" (the default one made private first); empty when it
    // cannot be used.
    QString PrepareTempFolder() const;

protected:
    bool HasRoom(const QString& dir, Rint64 size) const;
    // A free name in the folder, or empty when all 10,000 are taken.
    QString DrawTempName(const QString& dir) const;

private:
    int mouseWheelLines = 3;
    int globalPermissions = 0;
    QHash<QString, int> templatePermissions; // by template file name
};

// Never null: starts as an object with the defaults.
extern RSettings* gSettings;
