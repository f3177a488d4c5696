#pragma once

// The options dialog's pages by their places in its page list, and its lists of named entries by kind; the dialog,
// its pages and its callers name them by these.
struct ROptionsPageIndex
{
    static constexpr int kNumPages = 27;
    enum Page : int
    {
        kPageGeneral,
        kPageEditor,
        kPageTextEditor,
        kPageHexEditor,
        kPageOpeningFiles,
        kPageInterfaces,
        kPageColors,
        kPageFonts,
        kPageCharacterSets,
        kPageBackups,
        kPageDirectories,
        kPageFileDialogs,
        kPageKeyboard,
        kPagePrograms,
        kPageHighlights,
        kPageSyntax,
        kPageCompiling,
        kPageScripts,
        kPageTemplates,
        kPageRepository,
        kPagePermissions,
        kPageImporting,
        kPageWorkspace,
        kPageInspector,
        kPageToolbars,
        kPageMenus,
        kPageCache,
    };
    static_assert(kPageCache + 1 == kNumPages);

    // The list kinds by their numbers; the numbers reach stored shortcut records.
    enum ListKind : int
    {
        kListExternal = 0,
        kListHighlight = 1,
        kListInterface = 2,
        kListScript = 3,
        kListTemplate = 4,
        kListHotkey = 5,
        kListSyntax = 6,
        kListPermission = 7,
        kListCharSet = 8,
        kListNewFileType = 9,
        kNumListKinds = 10,
    };
};
