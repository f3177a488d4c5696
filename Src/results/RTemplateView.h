#pragma once

#include "RColor.h"
#include "RTableView.h"
#include "RTemplateGrid.h"
#include "RTypes.h"

#include <QColor>
#include <QVariant>
#include <memory>
#include <mutex>
#include <unordered_map>

class QMenu;
class QStyleOptionViewItem;
class RCompile;
class RCompileWindowLink;
class RProgress;
class RVariable;
class RVariableView;
class RVariableViewList;
class RFile;
class RList;
class RTemplateTableModel;
class RToolButton;
class TFormEdit;

// The switches of a search in the rows; the find bar maps its own options onto these.
struct RTemplateSearchOptions
{
    int matchCase = 0;
    int wholeWord = 0;
    int wrap = 0; // go on from the other end when an end is reached
};

// The grid that shows one row list of a run as an indented tree in seven columns (Name, Value, Start, Size, Type,
// Color, Comment). It keeps no rows of its own: every cell asks the run for the row by index when it is painted, so
// a run of a million variables costs one model reset, never a pass over the rows. The owner (document, panel or
// dialog) keeps the column widths, formats and switches; the grid reads and writes them through pointers, and all
// document grids share one set, which is why a change is broadcast through OnUpdateAllTemplateResults.
// Main thread only.
class RTemplateView : public RTableView, public RTemplateGrid
{
    Q_OBJECT

public:
    static constexpr int kColumnCount = 7;
    static constexpr int kHiddenBit = 0x8000;
    static constexpr int kFormatTypeAndName = 10000;
    static constexpr int kFormatNameOnly = 10001;

    explicit RTemplateView(QWidget* parent = nullptr);
    ~RTemplateView() override;

    // Makes document grids of this class; called once at start-up by the layer above.
    static void InstallGridFactory();

    void Attach(TFormEdit* document, RCompile* compile, int viewIndex) override;
    void AttachOptions(int count, int* widths, int* formats, int* startAddressType, int* selectByCells,
                       int* mouseWheelSelects, int* showLocals);
    void SetColWidths(int count);
    void SetIsInspector(int inspector);
    void SetIsBookmarks(int bookmarks) { fIsBookmarks = bookmarks; }
    void SetIsWatch(int watch) { fIsWatch = watch; }
    // In watch mode: whether the names of top-level rows and of the empty row can be typed over.
    void SetAllowNameEdit(int allow) { fAllowNameEdit = allow; }
    int IsInspector() const { return fIsInspector; }
    int IsBookmarks() const { return fIsBookmarks; }
    int IsWatch() const { return fIsWatch; }

    RList* GetVariableViews() const;
    int GetRowCount() const;
    int GetColumnCount() const;
    QVariant GetData(int column, int row);
    int GetDisplayFormat(int column) const;
    void SetDisplayFormat(int column, int format, int hide);
    void ShowColumn(int column, int show);
    int IsColumnVisible(int column) const;
    void UpdateColumnVisible(int column);
    void UpdateColumnsVisible();
    int GetShowLocalVariables() const;
    void SetShowLocalVariables(int show);
    bool GetShowLocalVariablesVisible() const;
    void RebuildTemplateResults();
    void RerunInspector();
    // A custom inspector run that failed or was cancelled is not run again by refreshes until its owner runs it
    // anew and clears this: a template that loops or fails would otherwise stall or report at every cursor move.
    void SetInspectorHalted(int halted) { fInspectorHalted = halted; }
    int IsInspectorHalted() const { return fInspectorHalted; }
    void CheckUpdateRanges();
    void Clear();
    void InstallModel();
    void retranslateUi();

    // Cell editing as the model needs it.
    int GetVarEditor(int column, int row) const;
    bool IsEditable(int column, int row) const;
    bool SetData(int column, int row, const QString& text);
    static Rint64 ExtractValue(const QString& text);
    // The editor for an editable cell, or null for the toolkit's default one.
    QWidget* GetEditor(QWidget* parent, const QStyleOptionViewItem& option, int column, int row);
    // Mode 1 shows the enum drop-down button over the cell's right end; any other mode hides it.
    void SetupEditor(const QModelIndex& index, int mode);
    // The colour at the start of a text ("#RRGGBB" or "#RRGGBBAA", then an optional blank and more text).
    static QColor ExtractColor(const QString& text, int* hasAlpha, QString* rest);
    RToolButton* GetSpeedButton() const { return fSpeedButton; }
    int IsEditorShown() const { return fEditorShown; }

    // What the delegate paints: -1 cannot be opened, 0 closed, 1 open; a row's level; a non-local row's colours
    // (false for a local row or no row).
    int GetRowOpen(int row) const;
    int GetRowLevel(int row) const;
    bool GetRowColors(int row, RColor* fore, RColor* back) const;

    // Navigation.
    void ToggleVariableViewOpen(int row, int mode, int column);
    void ExpandAll(int row, int column);
    void ExpandAll();
    // The value the context menu took from a cell, for GotoAddress.
    void SetGotoAddress(Rint64 value) { fGotoAddress = value; }
    int GotoAddress(int kind);
    int GotoDefinition(int kind);
    int JumpToTemplateVariable(Rint64 position, int subPos, int focus) override;
    int JumpToTemplateRow(int row, Rint64 position, int focus, int acceptLocal) override;
    void RecordIsAtLastLine() override;
    void RestoreIsAtLastLine() override;
    QAction* GetShowLocalVariablesAction() override { return ActionShowLocalVariables; }
    QAction* GetClearAction() override { return ActionClear; }
    int IsAtLastLine() const { return fAtLastLine; }
    // The question before opening a huge array goes through the main window's ask dialog.
    static void SetWindowLink(RCompileWindowLink* link);
    static RCompileWindowLink* GetWindowLink();
    static constexpr Rint64 kExpandWarningCount = 10000000;
    static constexpr int kExpandWarningBit = 64;

    // Files: the rows as nested XML elements (true on success), and bookmarks of a CSV file that a bookmarks grid
    // exported, added to the active document (0 once the file was read, -1 without document, file or header).
    int ExportXML(const QString& fileName) override;
    virtual int ImportBookmarksCSV(const QString& fileName);
    // A type of the active document's bookmark run, else of its template run; -1 when neither has it.
    int ImportBookmarksGetTypeIndex(const QString& typeName);
    // The name both exports propose: the active document's file name without folder and last extension.
    static QString GetExportBaseName();

    // Menus: the column display format menu (built once), the variables context menu's entries appended to the
    // owner's menu, and their states before each popup.
    QMenu* CreateFormatContextMenu();
    void CreateVariablesContextMenu(QMenu* menu) override;
    void ConfigureFormatMenu();
    // Shows the go-to entries for a positive number in the current row's Value cell: true then.
    bool ConfigureGotoMenu(QMenu* menu, QAction* address, QAction* sector);
    void ConfigureContextMenu() override;

    // Search in the rows (find kinds 15 name, 16 value, 17 comment); runs on a worker thread, see FindVariable.
    int FindVariable(int kind, const QString& text, const RTemplateSearchOptions* options, int direction,
                     int stopAtStart, int countOnly);
    int MatchString(RVariableViewList* list, int row, int kind, const QString& name, const QString& value,
                    const RTemplateSearchOptions* options, int* full);
    int MatchString(RVariableViewList* list, int row, int kind, const QString& text,
                    const RTemplateSearchOptions* options, int* exact);
    static void ParseMatchString(int kind, const QString& text, QString* name, QString* value);
    int CheckOpenHierarchy(RVariableViewList* list, int row, int* a, int* b, RProgress* progress);
    void StoreFoundNode(RVariableViewList* search, int row, int full);
    int HighlightNode(const RVariableViewList* chain, int open);
    int HighlightFoundNode(TFormEdit* document, int incremental);
    // Starts FindVariable on the search thread; OnSearchFinished carries its result to the main thread. A running
    // search is stopped first.
    void StartSearch(int kind, const QString& text, const RTemplateSearchOptions& options, int direction,
                     int stopAtStart, int countOnly, int incremental);
    // Cancels a running search and waits for it; the run's rows are then the main thread's again.
    void StopSearch();
    bool IsSearching() const;
    TFormEdit* GetEdit() const { return fEdit; }
    RFile* GetFile() const { return fFile; }
    RCompile* GetCompile() const { return fCompile; }
    int GetViewIndex() const { return fViewIndex; }
    int GetStartAddressesType() const { return fStartAddressesType ? *fStartAddressesType : 0; }
    RTemplateTableModel* GetModel() const { return fModel; }

    // The document's grid interface.
    RTableView* GetView() override { return this; }
    void AttachOptions(int count, int* widths, int* formats, int* startAddressType, int* selectByCells,
                       int* mouseWheelSelects) override;
    // Applies a settings change made in another grid; nothing happens on the source grid itself.
    void UpdateTemplateResults(int rebuild, QWidget* source) override;
    void SetGridFont(const QFont& font) override;
    void SetGridPalette(const QPalette& palette) override;
    void SetGridLines(int show) override;

    QAction* ActionExpandAllChildren = nullptr;
    QAction* ActionExpandAllNodes = nullptr;
    QAction* ActionExportCSV = nullptr;
    QAction* ActionFormatCol1TypeName = nullptr;
    QAction* ActionFormatCol1Name = nullptr;
    QAction* ActionFormatCol2Default = nullptr;
    QAction* ActionFormatCol2Hex = nullptr;
    QAction* ActionFormatCol2Decimal = nullptr;
    QAction* ActionFormatCol2DecimalHex = nullptr;
    QAction* ActionFormatCol2Octal = nullptr;
    QAction* ActionFormatCol2Binary = nullptr;
    QAction* ActionFormatCol3Hex = nullptr;
    QAction* ActionFormatCol3Decimal = nullptr;
    QAction* ActionFormatCol3DecimalHex = nullptr;
    QAction* ActionFormatCol4Hex = nullptr;
    QAction* ActionFormatCol4Decimal = nullptr;
    QAction* ActionFormatCol4DecimalHex = nullptr;
    QAction* ActionFormatCol3Show = nullptr;
    QAction* ActionFormatCol4Show = nullptr;
    QAction* ActionFormatCol5Show = nullptr;
    QAction* ActionFormatCol6Show = nullptr;
    QAction* ActionFormatCol7Show = nullptr;
    QAction* ActionStartAddressesLocal = nullptr;
    QAction* ActionStartAddressesGlobal = nullptr;
    QAction* ActionStartAddressesOffset = nullptr;
    QAction* ActionClear = nullptr;
    QAction* ActionShowLocalVariables = nullptr;
    QAction* ActionGotoAddress = nullptr;
    QAction* ActionGotoSector = nullptr;
    QAction* ActionGotoDefinition = nullptr;
    QAction* ActionGotoTypeDefinition = nullptr;
    QAction* ActionExportXML = nullptr;

public slots:
    void Refresh() override;
    void On_Refresh();
    void On_SpeedButton_Clicked(bool checked);
    void On_FloatingListSelected(const QString& text, int index);
    void On_Activated(const QModelIndex& index);
    void On_Clicked(const QModelIndex& index);
    void On_CurrentChanged(const QModelIndex& current, const QModelIndex& previous);
    void On_SectionResized(int section, int oldSize, int newSize);
    void On_SliderMoved(int value);
    void On_Header_customContextMenuRequested(const QPoint& point);
    void on_ActionExportCSV_triggered(bool checked);
    void on_ActionExportXML_triggered(bool checked);

signals:
    void OnFocus(Qt::FocusReason reason);
    void OnDeleteRow(int row);
    void OnTemplateVariableNameChanged(int row, const QString& name);
    void OnUpdateAllTemplateResults(int rebuild, RTemplateView* source);
    // The search thread has ended: its result, and whether it was a count and incremental.
    void OnSearchFinished(int result, int countOnly, int incremental);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

    // For a grid that shows rows of its own (the inspector's decoded bytes): model and delegate replace the shown
    // ones, while the results model stays alive because the menus ask it for the column titles.
    void ShowOwnModel(QAbstractItemModel* model, QAbstractItemDelegate* delegate);
    // Set while an edit typed into the grid is applied: refreshes then wait for the event loop.
    int GetRefreshLater() const { return fRefreshLater; }
    void SetRefreshLater(int later) { fRefreshLater = later; }
    // Set while the grid itself moves the document's selection.
    int IsBusy() const { return fBusy; }

private:
    class RSearchThread;
    friend class RSearchThread;
    // Defined beside the thread class, so that this header needs only its name.
    struct SearchDeleter
    {
        void operator()(RSearchThread* thread) const;
    };

    void CreateActions();
    void ConnectNavigation();
    void ConnectMenus();
    // The run's rows may be read on the main thread: false while a search holds them (cells then show empty).
    bool TryLockRows() const;
    void UnlockRows() const;
    QString CellText(RVariableViewList* list, int column, int row);
    void On_SearchThreadFinished();
    // The level-0 row of a variable in list, or -1.
    int FindTopLevelRow(RVariableViewList* list, const RVariableView* top);
    void SetStartAddressesType(int type);
    // The texts of the Start, Size and Color columns.
    QString FormatNumber(Rint64 value, int format) const;
    QString StartText(RList* list, int row, int format) const;
    QString ColorText(RList* list, int row) const;

    TFormEdit* fEdit = nullptr;
    RFile* fFile = nullptr;
    RCompile* fCompile = nullptr;
    int fViewIndex = 1;
    int fRefreshLater = 0;
    int fIsBookmarks = 0;
    int fIsWatch = 0;
    int fIsInspector = 0;
    int fRerunInspector = 0;
    int fInspectorHalted = 0;
    int fBusy = 0;
    Rint64 fGotoAddress = 0;
    int fAtLastLine = 0;
    int fAllowNameEdit = 1;
    int* fColWidths = nullptr;
    int* fDisplayFormats = nullptr;
    int* fStartAddressesType = nullptr;
    int* fShowLocalVariables = nullptr;
    int fEditorShown = 0;
    RToolButton* fSpeedButton = nullptr;
    QMenu* fFormatMenu = nullptr;

    std::unordered_map<const RVariable*, int> fTopLevelRows; // a guess, checked before use
    const RVariableViewList* fTopLevelList = nullptr;
    QStringList fEnumFlags; // the flag list the drop-down was opened with
    std::unique_ptr<RSearchThread, SearchDeleter> fSearch;
    int fNoFollow = 0;            // the current row moves without selecting its bytes
    mutable int fRowsBlocked = 0; // a cell could not be read during a search: refresh once it ends

    RTemplateTableModel* fModel = nullptr;
    int fColumnCount = 0; // columns the owner keeps settings for
};
