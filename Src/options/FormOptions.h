#pragma once

#include "FormOptionsOptions.h"
#include "RColor.h"
#include "RCustomMenu.h"
#include "RList.h"
#include "ROptionsCopies.h"
#include "ROptionsEntryLists.h"
#include "ROptionsHost.h"
#include "ROptionsPage.h"
#include "ROptionsPageIndex.h"
#include "ROptionsThemeHost.h"
#include "RTreeWidgetState.h"
#include "ui_FormOptions.h"

#include <QDialog>
#include <QFont>
#include <QHash>
#include <QMenu>
#include <QString>
#include <array>
#include <memory>
#include <vector>

class QAbstractButton;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QCheckBox;
class QGroupBox;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;
class RConfig;
class RHotkey;
class RToolBarList;
class RToolBarTree;
class Ui_FormOptionsKeyboard;
class Ui_FormOptionsToolbars;
class Ui_FormOptionsMenus;
class RCustomMenuTree;
class RExternal;
class RCharSet;
class RHighlight;
class RInterface;
class ROptionsPage;
class RColorPicker;
class ROptionsColorsPage;
class ROptionsKeyboardPage;
class RTheme;
class RScript;
class RSyntax;
class RTemplate;
class TFormEdit;
class QTreeWidgetItem;

// The options dialog: a list of 27 pages on the left, the page shown on the right and the page buttons under it.
// Setup copies the configuration into the widgets and the working copies (ROptionsCopies); OK checks every field,
// writes everything back and closes; Cancel leaves the configuration as it was. The rows of each page live in an
// ROptionsPage registered under the page's name (ROptionsPage.h says how to add one). One instance for the process
// (FormOptions), made by the main window's ShowOptions and reused. Main thread only.
class TFormOptions : public QDialog,
                     public Ui_FormOptions,
                     public ROptionsPageIndex,
                     public ROptionsCopies,
                     public ROptionsEntryLists
{
    Q_OBJECT

public:
    TFormOptions(QWidget* parent, Qt::WindowFlags flags);
    ~TFormOptions() override;

    // Loads every page from gConfig and shows the page shown last (General the first time).
    void Setup();
    void ShowGroup(int page);
    // Checks, writes back into gConfig and, with close set, accepts the dialog. Nothing is written when a check
    // fails.
    void ApplyOptions(int close);
    // 0 when every field is valid; else -1 after showing the first invalid field.
    int ValidateInput();
    // Puts the widgets of one page back to the program's defaults; other indexes do nothing.
    void ResetOptions(int page);
    // Puts back the theme copied at Setup.
    void ResetTheme();
    // Copies the dialog's geometry into fOptions.
    void StoreOptions();

    static void SaveTreeState(QTreeWidget* tree, RTreeWidgetState& state);
    static void RestoreTreeState(QTreeWidget* tree, const RTreeWidgetState& state);

    // The General page's scaling and enabled states (ROptionsGeneralPage).
    static void SetScaleFactor(QComboBox* combo, int percent);
    static int GetScaleFactor(const QComboBox* combo);
    void UpdateScaleFactorStates();
    void CheckUpdateEnabledStates();
    // Selects an entry of a list page by name: an Edit As by its text without "&" on the Edit As page; other pages
    // ignore it.
    void SelectSubgroup(int page, const QString& name);

    // ---- List pages (FormOptionsLists.cpp): lists of named entries edited on working copies ----
    // The working list of a kind; null for kinds whose page is not built yet and for other numbers.
    RList* GetList(int kind);
    int GetListSize(int kind) override;
    // "External", "Highlight", ...; empty for other numbers.
    static QString GetListName(int kind);
    QListWidget* GetListBox(int kind) const;
    // The current row of the kind's list widget, -1 for none.
    int GetSelectedItem(int kind) const;
    QString GetListItem(int kind, int index, int removeAmpersand, int withCategory) override;
    void SetListItem(int kind, int index, const QString& name);
    void FillList(int kind) override;
    void SetSelectedItem(int kind, int index) override;
    void ClearSelectedEntry(int kind) override;
    void FollowCharSets() override;
    void FollowListReset(int kind) override;
    // The user's actions on the list of the page shown.
    void DoListSelectItem(int row);
    void DoListNewItem();
    void DoListDeleteItem();
    void DoListMoveItemUp();
    void DoListMoveItemDown();
    void DoListNameChanged(QLineEdit* edit, const QString& text);
    // The base followed by the first number from 1 that no entry's name (without "&") equals.
    QString GetUniqueName(int kind, const QString& base);
    // Stores the page widgets into the selected entries; returns 0.
    int RetrieveSelectedItems();
    // The selected entry of a kind: the one the page's widgets show; null for none.
    void* GetSelectedEntry(int kind) const;

    // ---- Scripts and Templates pages (FormOptionsScripts.cpp) ----
    // The eighteen header slots of a file's comment header: an open document's own text, else the file on disk;
    // empty when it cannot be opened. allowSemicolon: lines starting with ";" count as comment lines.
    static QStringList ExtractHeaderStringsFromFile(const QString& fileName, int allowSemicolon);
    // "Installed from repository (v...)" or "Local file" for the entry shown, and the "Show..." button.
    void UpdateRepositoryStatus(int kind);
    // The question asked before the dialog closes to act in the main window; the flag is the ask-again setting.
    // true to go on.
    bool AskToLeave(int& askFlag);
    // Closes with OK to show the repository dialog at that record.
    void ShowRepositoryRecord(int id);
    // Closes with OK to open the file (path variables expanded) when it exists; else says it was not found.
    void EditDataFile(const QString& fileName);
    void AddEntriesFromFiles(int kind);
    void BrowseEntryFile(int kind);

    RScript* fSelectedScript = nullptr;
    RTemplate* fSelectedTemplate = nullptr;

    // ---- Repository, Permissions and Inspector/Tables pages (FormOptionsRepository.cpp) ----
    // The terms question of a kind (0 using, 1 submitting); an acceptance ticks the box, a refusal leaves it.
    void AskRepositoryTerms(int kind, QCheckBox* box);

    // ---- Syntax page (FormOptionsSyntax.cpp) ----
    // The list, its buttons and the options group follow "Disable All Tree-sitter Syntaxes" (ROptionsListPage).
    void UpdateSyntaxEnabled();
    // Adds an entry per chosen definition file, its fields from the file's ";" comment header.
    void AddSyntaxesFromFiles();

    RSyntax* fSelectedSyntax = nullptr;

    // ---- Highlights page (FormOptionsHighlights.cpp) ----
    void CheckHighlightEnabledStates();
    // The ranges label and the two flag boxes follow the method of the rule shown.
    void UpdateHighlightLabel();
    // A new rule for the text as an expression (flags: bit 0 match case, bit 1 whole word); only while the
    // Highlights page is shown.
    void AddHighlighter(const QString& text, int flags);
    // "Highlight_" and the letters and digits of the text outside parentheses and brackets; empty when none.
    static QString BuildHighlighterName(const QString& text);
    RHighlight* FindHighlight(const QString& name);

    // ---- Edit As page and the Edit As choices of the Editor and Opening Files pages (FormOptionsInterfaces.cpp) ----
    void UpdateInterfaceTabs();
    void UpdateInterfaceLinefeeds();
    void UpdateInterfaceFont();
    void CheckInterfaceEnabledStates();
    void UpdateInterfaceCharSetCombo();
    // The working set at the character set combo's index; null for none.
    RCharSet* GetInterfaceCharSet() const;
    // The combo index of a linefeed kind (the same index in every group); 0 for an unknown kind.
    static int LinefeedTypeToIndex(int type);
    // The kind at a group's index; past the group its CRLF kind (2, 6, 9; 0 for an unknown group).
    static int IndexToLinefeedType(int group, int index);
    // The Edit As choices of the Editor and Opening Files pages (ROptionsProfileChoice).
    void FillInterfaceCombos();

    RInterface* fSelectedInterface = nullptr;
    RCharSet* fSelectedCharSet = nullptr;

    // ---- Programs page and path choosers (FormOptionsPrograms.cpp) ----
    void SelectDirectory(QLineEdit* edit, QAbstractButton* button);
    // Non-zero when a file was chosen; folder is the start and receives the chosen file's folder when it exists.
    int SelectFile(QLineEdit* edit, const QString& title, const QString& filter, QString& folder);
    // Non-zero when a file was chosen.
    int BrowseForFile(QLineEdit* edit, const QString& title, const QString& filter);

    RExternal* fSelectedExternal = nullptr;
    RHighlight* fSelectedHighlight = nullptr;
    QMenu fArgumentsMenu;

    // ---- Theme/Colors page (FormOptionsColors.cpp): its operations by their names; ROptionsColorsPage does the work
    ROptionsColorsPage& ColorsPage() const;
    void FillColorTree();
    QTreeWidgetItem* AddColorTreeItem(const QString& name, QTreeWidgetItem* parent, int fore, int back, int foreNone,
                                      int backNone, int mask, int backMask, int foreAlpha, int backAlpha);
    void FillColorTreeStyles();
    void ApplyColors();
    void UpdateStyleButtons();
    void SetupThemeOptions();
    // The dialog's own palette from gTheme; the main window calls it whenever it applies a theme.
    void ApplyTheme();
    void On_ColorRefresh();
    void MoveSyntaxStyle(int delta);
    void SetThemeNative(int bit, int on);
    void SetRounded(int bit, int on);
    static RTextColor GetColor(const RColorPicker* fore, const RColorPicker* back);
    static RColor GetColor(const RColorPicker* picker);
    static void SetColor(RColorPicker* fore, RColorPicker* back, const RTextColor& color);
    static void SetColor(RColorPicker* picker, unsigned int color);

    // ---- Export and import (FormOptionsImportExport.cpp) ----
    void ExportSettings();
    void ImportSettings();
    void ExportList(int page);
    void ImportList(int page);
    // "ZyqEditor.cfg" in the program's documents folder.
    static QString GetDefaultSettingsFilename();
    // Whether the file holds a configuration this program reads: the tag and a version it accepts.
    static bool IsReadableConfigFile(const QString& name);

    static void SetThemeHost(ROptionsThemeHost* host) { ROptionsThemeHost::Install(host); }
    // ---- Fonts page (FormOptionsFonts.cpp) ----
    // The font dialog and the spacing question for a button of the page (ROptionsFontsPage shows them).
    void ChooseFont(QFont& font, QPushButton* button, const QString& name);
    // The Fonts page's Misc button: the older fonts, once the user agrees.
    void AskResetOldFonts();
    void ChooseLineSpacing(int& spacing, QPushButton* button, const QString& title);
    QPushButton* FontButton(int font) const;

    // ---- Text Editor, Backups, Directories, Compiling and Cache page actions (FormOptionsEditing.cpp) ----
    // The desktop has no file-manager menu to add the program to here.
    static int GetAddedToExplorerMenu() { return 0; }
    static void SetAddedToExplorerMenu(int) {}

    static void SetHost(ROptionsHost* host) { ROptionsHost::Install(host); }
    static ROptionsHost* GetHost() { return ROptionsHost::Installed(); }
    // Registers the remembered layout's block with the configuration.
    static void RegisterOptions(RConfig& config);

    static TFormOptionsOptions fOptions;

    int fCurrentPage = -1;
    int fCurrentListKind = -1;
    int fFirstShow = 1;
    int fSplitterRestored = 0;
    int fColorPageShown = 0;
    // The live theme as Setup found it.
    std::unique_ptr<RTheme> fThemeCopy;
    // ---- Command trees (FormOptionsCommandTrees.cpp): the main window's commands by menu category ----
    // The category names; the Keyboard tree shows all, the Toolbars and Menus trees all but the last ("Editor").
    static const char* const gActionCategories[13];
    static constexpr int kNumActionCategories = 13;
    // The commands' window: its direct child actions are the commands (the host's, null without one).
    static QWidget* CommandWindow();
    // Rebuilds a tree: categories, their commands and list entries, and optionally the "Separator" and "Submenu"
    // items; refuses while gUpdating is set.
    void FillActionTree(QTreeWidget* tree, RTreeWidgetState& state, int showShortcuts, int separatorAndSubmenu,
                        int editorCategory);
    void FillActionTreeCategory(const QString& category, QTreeWidgetItem* parent, int showShortcuts);
    void FillActionTreeList(QTreeWidgetItem* parent, int kind, int showShortcuts, const char* icon);
    // Saves and empties the three trees; each is rebuilt when its page is shown next.
    void RefreshActionTrees();
    static QString HotkeyToString(const RHotkey* hotkey, const QAction* action);
    // The first working shortcut record of the kind with exactly that name; null for none.
    RHotkey* FindHotkey(int kind, const QString& name, int* index = nullptr);
    // Fills the tree of a page that is shown while its tree is empty.
    void FillPageTree(int page);

    // ---- Keyboard page (FormOptionsShortcuts.cpp): its operations by their names; ROptionsKeyboardPage does the work
    ROptionsKeyboardPage& KeyboardPage() const;
    void SelectHotkeyAction(QTreeWidgetItem* item);
    QString CheckDuplicateShortcut(const RHotkey* hotkey);
    void CheckDuplicateShortcut();
    int CheckDuplicateShortcuts();
    int CheckHotkeyGroupMatches(const RHotkey* a, const RHotkey* b, const QString& nameB);
    static void MarkTreeItemCustomized(QTreeWidgetItem* item, int customized);
    void HotkeyRenameAction(int kind, const QString& oldName, const QString& newName);
    // Opens the Keyboard page on a command of a category; -1 and an error when there is none.
    int ShowShortcut(const QString& category, const QString& caption);

    std::unique_ptr<Ui_FormOptionsKeyboard> fKeyboardPage;

    // ---- Toolbars page (FormOptionsToolbars.cpp) ----
    // The toolbar with that name among those not deleted; -1 for none. skip is an index left out.
    int FindWorkingToolBar(const QString& name, int skip = -1) const;
    // A list entry got a new name, was deleted, or the list was reset: the working toolbars' entries follow.
    void ToolbarAndCustomMenuRenameAction(int kind, const QString& oldName, const QString& newName);
    void ToolbarAndCustomMenuDeleteAction(int kind, const QString& name);
    void ToolbarAndCustomMenuCheckOrphanActions(int kind);

    std::unique_ptr<Ui_FormOptionsToolbars> fToolbarsPage;

    // ---- Menus page (FormOptionsMenus.cpp) ----
    std::unique_ptr<Ui_FormOptionsMenus> fMenusPage;
    QPushButton* ButtonOK = nullptr;
    QPushButton* ButtonCancel = nullptr;
    QPushButton* ButtonHelp = nullptr;
    QMenu fResetMenu;

public slots:
    void on_ListGroups_currentRowChanged(int row);
    void on_ButtonBox_clicked(QAbstractButton* button);
    void on_ActionHelp_triggered();
    void on_ButtonReset_clicked();
    void on_ActionResetGeneral_triggered();
    void on_ActionResetAll_triggered();
    void on_ActionResetApplication_triggered();
    void on_CheckScaling_clicked();
    void on_CheckUpdates_clicked();
    void on_CheckLimitClipboard_clicked();
    void on_CheckAutoHide_clicked();

    void on_ListExternals_currentRowChanged(int row);
    void on_ListHighlights_currentRowChanged(int row);
    void on_ButtonExternalNew_clicked();
    void on_ButtonHighlightNew_clicked();
    void on_ButtonExternalDelete_clicked();
    void on_ButtonHighlightDelete_clicked();
    void on_ButtonExternalMoveUp_clicked();
    void on_ButtonHighlightMoveUp_clicked();
    void on_ButtonExternalMoveDown_clicked();
    void on_ButtonHighlightMoveDown_clicked();
    void on_EditExternalName_textEdited(const QString& text);
    void on_EditHighlightName_textEdited(const QString& text);

    void on_ListScripts_currentRowChanged(int row);
    void on_ListTemplates_currentRowChanged(int row);
    void on_ButtonScriptNew_clicked();
    void on_ButtonTemplateNew_clicked();
    void on_ButtonScriptDelete_clicked();
    void on_ButtonTemplateDelete_clicked();
    void on_ButtonScriptMoveUp_clicked();
    void on_ButtonTemplateMoveUp_clicked();
    void on_ButtonScriptMoveDown_clicked();
    void on_ButtonTemplateMoveDown_clicked();
    void on_EditScriptName_textEdited(const QString& text);
    void on_EditTemplateName_textEdited(const QString& text);
    void on_ButtonBrowseScriptFilename_clicked();
    void on_ButtonBrowseTemplateFilename_clicked();
    void on_ComboScriptCategory_editTextChanged(const QString& text);
    void on_ComboTemplateCategory_editTextChanged(const QString& text);
    void on_ButtonScriptEdit_clicked();
    void on_ButtonTemplateEdit_clicked();
    void on_ButtonScriptStatusInfo_clicked();
    void on_ButtonTemplateStatusInfo_clicked();

    void on_ListSyntax_currentRowChanged(int row);
    void on_ButtonSyntaxNew_clicked();
    void on_ButtonSyntaxDelete_clicked();
    void on_ButtonSyntaxMoveUp_clicked();
    void on_ButtonSyntaxMoveDown_clicked();
    void on_ButtonBrowseSyntaxHighlight_clicked();
    void on_ButtonSyntaxHighlightEdit_clicked();
    void on_ButtonBrowseSyntaxDLL_clicked();
    void on_CheckSyntaxDisable_clicked();

    void on_RadioHighlightDefault_clicked();
    void on_RadioHighlightCustom_clicked();
    void on_ButtonHighlightDefaultColor_clicked();

    void on_ListInterfaces_currentRowChanged(int row);
    void on_ListCharSets_currentRowChanged(int row);
    void on_ButtonInterfaceNew_clicked();
    void on_ButtonCharSetNew_clicked();
    void on_ButtonInterfaceDelete_clicked();
    void on_ButtonCharSetDelete_clicked();
    void on_ButtonInterfaceMoveUp_clicked();
    void on_ButtonCharSetMoveUp_clicked();
    void on_ButtonInterfaceMoveDown_clicked();
    void on_ButtonCharSetMoveDown_clicked();
    void on_EditInterfaceName_textEdited(const QString& text);
    void on_EditCharSetName_textEdited(const QString& text);

    void on_ComboInterfaceLinefeeds_currentIndexChanged(int index);
    void on_ComboInterfaceCharSet_currentIndexChanged(int index);
    void on_CheckInterfaceFontDefault_clicked();
    void on_ButtonInterfaceFont_clicked();
    void on_ComboCreatingFilesInterface_currentIndexChanged(int index);
    void on_ComboOpeningFilesInterface_currentIndexChanged(int index);
    void on_RadioOpenInterfaceAuto_clicked();
    void on_RadioOpenInterfaceCustom_clicked();
    void on_ButtonManageNewFileTypes_clicked();

    void on_CheckCharSetLimit128_clicked();
    void on_ComboCharSetEncoding_currentIndexChanged(int index);
    void on_CharSetViewer_CharClicked(int code);

    void on_ButtonExport_clicked();
    void on_ButtonImport_clicked();
    void On_ColorPicker_ColorChanged(int commit);
    void On_ColorBold_clicked(bool checked);
    void On_ColorReset_clicked();
    void on_TreeColors_currentItemChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    void on_TreeColors_itemChanged(QTreeWidgetItem* item, int column);
    void on_ButtonStyleNew_clicked();
    void on_ButtonStyleDelete_clicked();
    void on_ButtonStyleMoveUp_clicked();
    void on_ButtonStyleMoveDown_clicked();
    void on_ComboTheme_currentIndexChanged(int index);

    void on_ButtonBrowseExternalProgram_clicked();
    void on_ButtonBrowseExternalWorkingDir_clicked();
    void On_MenuArguments_triggered(QAction* action);

    void on_ButtonMisc_clicked();
    void on_TreeHotkeyActions_currentItemChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    void on_EditShortcut_textEdited(const QString& text);
    void on_ButtonClearShortcut_clicked();
    void on_ButtonResetShortcut_clicked();
    void on_CheckShortcutMultiple_clicked(bool checked);
    void on_ButtonToolbarNew_clicked();
    void on_ButtonToolbarRename_clicked();
    void on_ButtonToolbarDelete_clicked();
    void on_ButtonLineSpacingText_clicked();
    void on_ButtonLineSpacingHex_clicked();
    void on_ButtonWhitespaceChange_clicked();
    void on_CheckRecovery_clicked();
    void on_CheckShowWarnings_clicked();
    void on_ButtonShowWarnings_clicked();
    void on_ButtonAddInclude_clicked();
    void on_ButtonCacheManageKeep_clicked();
    void on_ButtonCacheManageAuto_clicked();

    void on_CheckRepositoryUpdates_clicked();
    void on_ButtonRepositoryStatus_clicked();
    void on_LabelRepositoryTermsUse_linkActivated(const QString& link);
    void on_LabelRepositoryTermsUpload_linkActivated(const QString& link);
    void on_ButtonPermissionNew_clicked();
    void on_ButtonPermissionDelete_clicked();
    void on_ButtonPermissionMoveUp_clicked();
    void on_ButtonPermissionMoveDown_clicked();
    void on_RadioInspectorAuto_clicked();
    void on_RadioInspectorCustom_clicked();
    void on_ButtonInspectorCustomBrowse_clicked();
    void on_ButtonInspectorCustomEdit_clicked();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    void ConnectSlots();
    // The list pages' widgets: the arguments menu and the slots (FormOptionsLists.cpp).
    void SetupListPages();
    // The Edit As and character set widgets' slots and fixed contents (FormOptionsInterfaces.cpp).
    void SetupInterfacePages();
    // The Keyboard page's sub-form (FormOptionsShortcuts.cpp).
    void SetupKeyboardPage();
    void SetupToolbarsPage();
    void SetupMenusPage();
    // A command tree of the Toolbars or Menus page: a drag source whose texts are never cut.
    static void SetupActionTree(QTreeWidget* tree);
    // The font, spacing and Misc buttons (FormOptionsFonts.cpp).
    void SetupFontPage();
    // The buttons of the Text Editor, Backups, Directories, Compiling and Cache pages (FormOptionsEditing.cpp).
    void SetupEditingPages();
    // The Repository, Permissions and Inspector/Tables widgets' slots and fixed contents.
    void SetupRepositoryPages();
    // Loads the page of a kind with the entry, or with none (FormOptionsLists.cpp).
    void LoadListPage(int kind, void* entry);
    // The Scripts and Templates pages' slots (FormOptionsScripts.cpp).
    void SetupScriptPages();
    void LoadScriptOrTemplatePage(int kind, void* entry);
    void RetrieveScriptOrTemplate();
    // The Syntax page's slots, loading and storing its entry (FormOptionsSyntax.cpp).
    void SetupSyntaxPage();
    void LoadSyntaxPage(RSyntax* syntax);
    void RetrieveSyntax();
    // Registers every page built so far (FormOptionsPages.cpp).
    void AddPages();
    ROptionsPage* PageRows(int page) const;

    std::array<std::unique_ptr<ROptionsPage>, kNumPages> fPages;
};

extern TFormOptions* FormOptions;

// Set while a category combo is filled: its text changes are not the user's.
extern int gCategoryUpdating;
