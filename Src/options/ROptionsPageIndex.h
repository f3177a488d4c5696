#pragma once

// The options dialog's pages by their places in its page list, and its lists of named entries by kind; the dialog,
// its pages and its callers name them by these.
struct ROptionsPageIndex
{
    static constexpr int kNumPages = 27;
    enum Page : int
    {
        kPageGeneral = 0,
        kPageEditor = 1,
        kPageTextEditor = 2,
        kPageHexEditor = 3,
        kPageOpeningFiles = 4,
        kPageInterfaces = 5,
        kPageColors = 6,
        kPageFonts = 7,
        kPageCharacterSets = 8,
        kPageBackups = 9,
        kPageDirectories = 10,
        kPageFileDialogs = 11,
        kPageKeyboard = 12,
        kPagePrograms = 13,
        kPageHighlights = 14,
        kPageSyntax = 15,
        kPageCompiling = 16,
        kPageScripts = 17,
        kPageTemplates = 18,
        kPageRepository = 19,
        kPagePermissions = 20,
        kPageImporting = 21,
        kPageWorkspace = 22,
        kPageInspector = 23,
        kPageToolbars = 24,
        kPageMenus = 25,
        kPageCache = 26,
    };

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
