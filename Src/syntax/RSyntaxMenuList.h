#pragma once

class QAction;
class QMenu;
class RListMenuWriter;

// The View > Syntax menu: the recent syntaxes, all syntaxes and the syntax templates, the active document's (gEdit)
// syntax checked, and the text switches beside them. Main thread only.
class RSyntaxMenuList
{
public:
    // The menus and entries of the form the lists live in.
    struct Menus
    {
        // Its recent syntaxes start after its first two entries.
        QMenu* syntax = nullptr;
        QMenu* all = nullptr;
        QMenu* templates = nullptr;
        QAction* none = nullptr;
        // The document's syntax when the recent list does not hold it.
        QAction* current = nullptr;
        // The placeholders of the empty lists.
        QAction* allNone = nullptr;
        QAction* templateNone = nullptr;
        QAction* autoIndent = nullptr;
        QAction* matchBraces = nullptr;
        QAction* tree = nullptr;
        QAction* run = nullptr;
    };

    RSyntaxMenuList(RListMenuWriter& writer, const Menus& menus) : fWriter(writer), fMenus(menus) {}

    // rebuild 1 makes the lists' entries again, else only the checks follow the document.
    void Update(int rebuild);

private:
    RListMenuWriter& fWriter;
    Menus fMenus;
};
