#include "FormOptions.h"
#include "ROptionsBackupsPage.h"
#include "ROptionsCachePage.h"
#include "ROptionsColorsPage.h"
#include "ROptionsCompilingPage.h"
#include "ROptionsDirectoriesPage.h"
#include "ROptionsEditorPage.h"
#include "ROptionsFileDialogsPage.h"
#include "ROptionsFontsPage.h"
#include "ROptionsGeneralPage.h"
#include "ROptionsHexEditorPage.h"
#include "ROptionsImportPage.h"
#include "ROptionsInspectorPage.h"
#include "ROptionsKeyboardPage.h"
#include "ROptionsListPage.h"
#include "ROptionsMenusPage.h"
#include "ROptionsOpeningPage.h"
#include "ROptionsPermissionsPage.h"
#include "ROptionsRepositoryPage.h"
#include "ROptionsTextEditorPage.h"
#include "ROptionsToolbarsPage.h"
#include "ROptionsWorkspacePage.h"
#include "ui_FormOptionsKeyboard.h"
#include "ui_FormOptionsMenus.h"
#include "ui_FormOptionsToolbars.h"

void TFormOptions::AddPages()
{
    fPages[kPageGeneral] = std::make_unique<ROptionsGeneralPage>(*this, *this);
    fPages[kPageEditor] = std::make_unique<ROptionsEditorPage>(*this, *this);
    fPages[kPageTextEditor] = std::make_unique<ROptionsTextEditorPage>(*this, *this);
    fPages[kPageHexEditor] = std::make_unique<ROptionsHexEditorPage>(*this, *this);
    fPages[kPageOpeningFiles] = std::make_unique<ROptionsOpeningPage>(*this, *this);
    fPages[kPageInterfaces] = std::make_unique<ROptionsListPage>(*this, *this, *this, kListInterface);
    fPages[kPageColors] = std::make_unique<ROptionsColorsPage>(*this, *this);
    fPages[kPageFonts] = std::make_unique<ROptionsFontsPage>(*this, *this);
    fPages[kPageCharacterSets] = std::make_unique<ROptionsListPage>(*this, *this, *this, kListCharSet);
    fPages[kPageBackups] = std::make_unique<ROptionsBackupsPage>(*this, *this);
    fPages[kPageDirectories] = std::make_unique<ROptionsDirectoriesPage>(*this, *this);
    fPages[kPageFileDialogs] = std::make_unique<ROptionsFileDialogsPage>(*this, *this);
    fPages[kPageKeyboard] = std::make_unique<ROptionsKeyboardPage>(*fKeyboardPage, *this);
    fPages[kPagePrograms] = std::make_unique<ROptionsListPage>(*this, *this, *this, kListExternal);
    fPages[kPageHighlights] = std::make_unique<ROptionsListPage>(*this, *this, *this, kListHighlight);
    fPages[kPageSyntax] = std::make_unique<ROptionsListPage>(*this, *this, *this, kListSyntax);
    fPages[kPageCompiling] = std::make_unique<ROptionsCompilingPage>(*this, *this);
    fPages[kPageScripts] = std::make_unique<ROptionsListPage>(*this, *this, *this, kListScript);
    fPages[kPageTemplates] = std::make_unique<ROptionsListPage>(*this, *this, *this, kListTemplate);
    fPages[kPageRepository] = std::make_unique<ROptionsRepositoryPage>(*this, *this);
    fPages[kPagePermissions] = std::make_unique<ROptionsPermissionsPage>(*this, *this);
    fPages[kPageImporting] = std::make_unique<ROptionsImportPage>(*this, *this);
    fPages[kPageWorkspace] = std::make_unique<ROptionsWorkspacePage>(*this, *this);
    fPages[kPageInspector] = std::make_unique<ROptionsInspectorPage>(*this, *this);
    fPages[kPageToolbars] = std::make_unique<ROptionsToolbarsPage>(*fToolbarsPage, *this);
    fPages[kPageMenus] = std::make_unique<ROptionsMenusPage>(*fMenusPage, *this);
    fPages[kPageCache] = std::make_unique<ROptionsCachePage>(*this, *this);
}
