#pragma once

class QString;
class ROptionsCommandsHost;

// The menu commands that open the options dialog at one of its pages (the lists of profiles, highlights, templates,
// scripts and syntaxes, the colours, character sets, toolbars and menus), the shortcut list, and a highlight rule
// made from the find bar's search. The window's command slots forward here (tools/catalogue/commands.tsv). Main
// thread only.
class ROptionsCommands
{
public:
    explicit ROptionsCommands(ROptionsCommandsHost& host) : fHost(host) {}

    void EditHighlights();
    // The Edit As page, on the active document's profile.
    void EditProfiles();
    void EditTemplates();
    void EditScripts();
    void EditSyntaxes();
    void EditColors();
    void EditCharSets();
    void EditToolBars();
    void EditMenus();
    // The list of shortcuts; its edit button goes on to the Keyboard page.
    void ShowHotkeyList();
    // A rule for the find bar's current search, made on the Highlights page and switched on once kept.
    void AddHighlightFromFind();
    // The entry of an installed script (script != 0) or template, found by its file.
    void ShowInstalledRecord(int script, const QString& fileName);

private:
    // The list pages first hide the floating file bar a toolbar command may have been clicked on.
    void ShowListPage(int page, const QString& subgroup);
    void ShowPage(int page);

    ROptionsCommandsHost& fHost;
};
