#pragma once

#include "RTableView.h"
#include "RTemplateGrid.h"
#include "RTypes.h"

#include <QVariant>

class QMenu;
class RCompile;
class RFile;
class RList;
class RTemplateTableModel;
class RToolButton;
class TFormEdit;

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
    void CheckUpdateRanges();
    void Clear();
    void InstallModel();
    void retranslateUi();

    // Cell editing as the model needs it.
    int GetVarEditor(int column, int row) const;
    bool IsEditable(int column, int row) const;
    bool SetData(int column, int row, const QString& text);
    static Rint64 ExtractValue(const QString& text);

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

signals:
    void OnFocus(Qt::FocusReason reason);
    void OnDeleteRow(int row);
    void OnTemplateVariableNameChanged(int row, const QString& name);
    void OnUpdateAllTemplateResults(int rebuild, RTemplateView* source);

private:
    void CreateActions();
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

    RTemplateTableModel* fModel = nullptr;
    int fColumnCount = 0; // columns the owner keeps settings for
};
