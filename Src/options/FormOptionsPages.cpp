#include "FormOptions.h"
#include "ROptionsGeneralPage.h"
#include "ROptionsListPage.h"

// Pages whose rows are still to come, and so load, check, store and reset nothing yet: Editor, Text Editor,
// Hex Editor, Opening Files/Tabs, Edit As, Theme/Colors, Fonts, Character Sets, Backups, Directories, File
// Dialogs, Shortcuts, Syntax, Compiling, Scripts, Templates, Repository, Permissions,
// Import/Export, Workspace, Inspector/Tables, Toolbars, Menus and Cache.
void TFormOptions::AddPages()
{
    fPages[kPageGeneral] = std::make_unique<ROptionsGeneralPage>(*this);
    fPages[kPagePrograms] = std::make_unique<ROptionsListPage>(*this, kListExternal);
    fPages[kPageHighlights] = std::make_unique<ROptionsListPage>(*this, kListHighlight);
}
