#pragma once

#include <cstdio>
#include <functional>

// The parts of the configuration file that belong to other owners, in file order, and the steps of reading that
// other parts of the program carry out. The file carries no lengths, so every part must be read exactly as it was
// written: an owner registers its handler with RConfig before the file is read (see RConfig::RegisterList,
// RegisterBlock, RegisterHook). An unregistered list is written as an empty one and an unregistered block as
// nothing; reading a non-empty unregistered list makes the file corrupt. A block that gets its owner after files
// were written without it therefore comes with a new file version (RConfig::kLateBlocks).

// The record lists, in file order.
enum class RConfigList
{
    Interfaces, // display profiles
    Templates,
    TemplatePermissions, // from 45
    Scripts,
    Externals,
    Converters,
    Highlights,
    Syntaxes,
    SyntaxStyles, // only in files from 53 to 8001
    Hotkeys,
    ToolBars,
    CustomMenus,  // from 50
    NewFileTypes, // from 9002
    CharSets,     // from 9008
    Count
};

// The blocks that are an owner's own format, in file order.
enum class RConfigBlock
{
    InterfaceHistory, // after the recent files, from 32
    FormZyqEd,
    FormWorkspace,
    FormExplorer,
    FormOutput,
    FormInspector,
    FormVariables,
    FormBookmarks,
    FormWatches,
    FormExport,
    FormCheckSum,
    FormBaseConverter,
    FormOperation,
    FormHistogram,
    FormSelect,
    FormCompare,
    FindBarOld, // between blocks 15 and 16: the old find-bar block of files up to 27
    FormAddBookmark,
    FormPageSetup,
    FormConverter,
    FormEdit,
    FormOpenDrive,
    FormOpenProcess,
    FormStartup,
    FormFileBarList,
    FormGotoBar,
    FormSelectBar,
    FormFindBar,
    FormFindStrings,
    FormRepositoryOptions,
    FormOptionsOptions,
    FormOutputFind,
    FormOutputFindInFiles,
    FormOutputCompare,
    FormOutputHistogram,
    FormOutputChecksum,
    FormOutputProcess,
    FormBreakpoints,
    FormCallStack,
    FormWindowListOptions,
    FormFileListOptions,
    FormQuickWatchOptions,
    CharSetViewer,
    FormVisualize,
    FormDisasmOptions,
    FormOutputDisasm,
    FormModifiedOptions,
    FormOutputProject,
    FormProjectOptions,
    FormProjectFolderOptions,
    FormBeautifyOptions,
    SortOptions,
    FormRecoveryOptions,
    UpdatedBuiltinFiles, // the configuration's own: the moved built-in files the user has not been shown yet
    Theme,               // after the option blocks
    Docking,             // before the preferences; holds nothing today
    Count
};

// Steps of reading and of the defaults that other parts own; each is called with the file's version (RConfig::kVersion
// when called for the defaults) and does nothing until registered.
enum class RConfigHook
{
    // The built-in lists, in the order RConfig::CreateDefaults fills them. Each replaces its list.
    CreateDefaultHighlights,
    CreateDefaultSyntaxes,
    CreateDefaultInterfaces,
    CreateDefaultTemplates,
    CreateDefaultScripts,
    CreateDefaultExternals,
    CreateDefaultHotkeys,
    CreateDefaultToolBars,
    CreateDefaultCustomMenus,
    CreateDefaultNewFileOptions,
    // Fonts: the built-in ones, and the base interface fonts that older files take.
    CreateDefaultFonts,
    SetBaseFonts,
    // After the record lists, by version.
    CreateNew160DefaultHighlights, // up to 16007
    AddBeautifyModes,              // before 17000
    CreateNew100DefaultToolBars,   // before 10003
    CreateNew110DefaultToolBars,   // before 11006
    CreateNew170DefaultToolBars,   // up to 17006
    RenameCustomMenuActions,       // up to 15032: RConfig::kRenamedMenuActions
    HideTextInterfaceAddresses,    // up to 10006
    AddSyntaxStyle,                // 53 to 8001: not used while no syntax-style handler reads the records
                    // After the theme record: files up to 15024 switch to a built-in theme; then the palette is
                    // rebuilt.
    ApplyTheme,
    // The recovery manager's folder upgrade, files 17009 to 17012.
    UpgradeRecoveryDirectory,
    // The upgrade steps after the preferences block, in their order; RConfig decides when each runs.
    CreateNew31DefaultInterfaces, // before 13
    CreateNew32DefaultInterfaces, // before 16
    TextInterfaceWordWrap,        // before 33: "&Text" gets word wrap 0
    InterfacesCharSet20,          // before 15027
    CreateNew100CustomMenus,      // before 10016
    CreateNew110CustomMenus,      // before 11005
    CreateNew130CustomMenus,      // before 13021
    CreateNew160CustomMenus,      // up to 16019
    CreateNew50DefaultInterfaces, // up to 53
    InterfaceLinefeeds,           // up to 56, with profiles
    CreateNew90DefaultInterfaces, // before 9002, or when no profiles are left
    ShowTextInterfaceAddresses,   // up to 15024
    AddDefaultTemplates,          // the adding form of the built-in templates
    AddDefaultScripts,
    SwitchToNewInspectorTemplate, // up to 12008
                                  // The bookmark file, read after the configuration file and written after it by the
                                  // main window.
    ReadBookmarks,
    Count
};

// A record list's owner: it empties the list, appends one record read from the file, and writes the record at an
// index. Records never take fewer than minRecordBytes bytes in the file, which bounds the counts a damaged file
// may claim. read and write give a negative value when the stream failed.
struct RConfigListHandler
{
    std::function<void()> clear;
    std::function<int()> count;
    std::function<int(FILE* file, int version)> read;
    std::function<int(FILE* file, int index, int version)> write;
    int minRecordBytes = 4;
};

// A block's owner: reads the block of a file of the version, or writes it in the layout of the version (always
// RConfig::kVersion outside test fixtures). Negative when the stream failed.
struct RConfigBlockHandler
{
    std::function<int(FILE* file, int version)> read;
    std::function<int(FILE* file, int version)> write;
};

using RConfigHookFunction = std::function<void(int version)>;
