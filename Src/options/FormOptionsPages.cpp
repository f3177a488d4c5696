#include "FormOptions.h"
#include "ROptionsColorsPage.h"
#include "ROptionsEditorPage.h"
#include "ROptionsGeneralPage.h"
#include "ROptionsKeyboardPage.h"
#include "ROptionsListPage.h"
#include "ROptionsOpeningPage.h"
#include "ROptionsToolbarsPage.h"

// Pages whose rows are still to come, and so load, check, store and reset nothing yet: Text Editor,
// Hex Editor, Fonts, Backups, Directories, File
// Dialogs, Syntax, Compiling, Scripts, Templates, Repository, Permissions,
// Import/Export, Workspace, Inspector/Tables, Menus and Cache.
void TFormOptions::AddPages()
{
    fPages[kPageGeneral] = std::make_unique<ROptionsGeneralPage>(*this);
    fPages[kPageEditor] = std::make_unique<ROptionsEditorPage>(*this);
    fPages[kPageOpeningFiles] = std::make_unique<ROptionsOpeningPage>(*this);
    fPages[kPageInterfaces] = std::make_unique<ROptionsListPage>(*this, kListInterface);
    fPages[kPageColors] = std::make_unique<ROptionsColorsPage>(*this);
    fPages[kPageCharacterSets] = std::make_unique<ROptionsListPage>(*this, kListCharSet);
    fPages[kPageKeyboard] = std::make_unique<ROptionsKeyboardPage>(*this);
    fPages[kPagePrograms] = std::make_unique<ROptionsListPage>(*this, kListExternal);
    fPages[kPageHighlights] = std::make_unique<ROptionsListPage>(*this, kListHighlight);
    fPages[kPageToolbars] = std::make_unique<ROptionsToolbarsPage>(*this);
}
