#pragma once

#include <memory>

class QAction;
class QMenu;
class RListMenuWriter;

// The View menu's lists of character sets, Edit As profiles and highlight rules, and the new-file types of File >
// New and the toolbar's drop-down: their entries and the checks that follow the active document (gEdit). The
// status bar's menus show the same lists. Main thread only.
class RViewLists
{
public:
    // The menus and entries the lists live in, from the window's form.
    struct Menus
    {
        QMenu* charSets = nullptr;
        // Standard, international and custom sets.
        QMenu* charSetGroups[3] = {};
        QAction* charSetDefault = nullptr;
        QAction* charSetMore = nullptr;
        QMenu* profiles = nullptr;
        QAction* profileCustom = nullptr;
        QAction* profileEdit = nullptr;
        QAction* profileToggleHex = nullptr;
        QMenu* fileNew = nullptr;
        // The drop-down's entries after its separator.
        QAction* scriptNew = nullptr;
        QAction* templateNew = nullptr;
        QMenu* highlights = nullptr;
        QAction* highlightMenu = nullptr;
        QAction* highlightAuto = nullptr;
        QAction* highlightMatchCase = nullptr;
        QAction* highlightWholeWord = nullptr;
        QAction* highlightEdit = nullptr;
        QAction* syntaxLines = nullptr;
    };

    RViewLists(RListMenuWriter& writer, const Menus& menus);
    ~RViewLists();

    // rebuild 1 makes a list's entries again (after its items changed), else only the checks follow the document.
    // menu null: the View menu's character sets from position 0.
    void UpdateCharSets(int rebuild, QMenu* menu = nullptr, int start = 0);
    // The Edit As list of the View menu, then the new-file types.
    void UpdateProfiles(int rebuild);
    // The Edit As list in the menu from start.
    void UpdateProfileList(int rebuild, QMenu* menu, int start);
    void UpdateHighlights(int rebuild);
    // The "Convert to" entries of the status bar's character set menu: the sets on top, then the recent ones.
    void UpdateConversions(QMenu* menu);
    // The drop-down menu of the toolbar's new-file button: the new-file types, a separator, new script and
    // template. File > New holds the same entries up to the separator.
    QMenu* NewFileMenu();

private:
    RListMenuWriter& fWriter;
    Menus fMenus;
    // Parentless, as the window's other pop-up menus: the window's QMenu children are the form's menus alone.
    std::unique_ptr<QMenu> fNewFileMenu;
};
