#pragma once

#include "RResultPanel.h"

#include <QList>
#include <algorithm>
#include <cstdio>
#include <iterator>

class QAction;
class QLabel;
class QMenu;
class QSplitter;
class RFindRanges;
class RTableView;

// What the Find Results and Find in Files panels have in common: a grid of records and hits beside a strip, the
// address and size column options, opening and closing records, the context menu and the option block. A panel
// fills its Parts from its form in the constructor and calls AttachParts; it answers which results it shows and
// which address type applies. Main thread only.
class RFindPanelBase : public RResultPanel
{
    Q_OBJECT

public:
    // The address actions' types, in menu order.
    static constexpr int kAddressTypes[9] = {0, 1, 2, 3, 4, 5, 6, 8, 9};

    explicit RFindPanelBase(QWidget* parent = nullptr);

    virtual RFindRanges* GetFindRanges() const = 0;

    void Initialize();
    void ApplyFonts();
    void ApplyColors();
    void FocusGrid();
    // The address type in force; setting it sets the one for the kind of results shown.
    int GetAddressType() const;
    void SetAddressType(int type);
    void ToggleFindResultsOpen(int row);
    void ExpandRanges(int open);
    void FindGridMouseDown(const QPoint& point);

    void CreateContextMenu();
    virtual void ConfigureContextMenu() = 0;
    QMenu* GetContextMenu() const { return fContextMenu; }
    QMenu* GetFormatMenu() const { return fFormatMenu; }

    void on_ActionAllowDocking_triggered(bool checked);
    void on_ActionExpandAll_triggered() { ExpandRanges(1); }
    void on_ActionShrinkAll_triggered() { ExpandRanges(0); }
    void on_ActionDisplayFormatSizeHex_triggered();
    void on_ActionDisplayFormatSizeDecimal_triggered();
    void on_ActionShowSizeColumn_triggered(bool checked);
    void On_Header_customContextMenuRequested(const QPoint& point);

    static constexpr int kDefaultSplitterWidth = 33;
    static constexpr int kDefaultAddressTypeText = 4;

    int fUpdating = 0;
    int fSplitterWidth = kDefaultSplitterWidth;
    int fShowSizeColumn = 0;
    int fAddressTypeText = kDefaultAddressTypeText;
    int fAddressTypeHex = 0;
    int fSelectBy = 0;
    int fWheelSelects = 0;

protected:
    // The panel's widgets and column arrays; the address actions in the order of kAddressTypes.
    struct Parts
    {
        Parts() = default;
        Parts(RTableView* grid, QSplitter* splitter, QLabel* label, int* widths, int* formats, int columns,
              int sizeColumn)
            : grid(grid), splitter(splitter), label(label), widths(widths), formats(formats), columns(columns),
              sizeColumn(sizeColumn)
        {
        }

        RTableView* grid = nullptr;
        QSplitter* splitter = nullptr;
        QLabel* label = nullptr;
        int* widths = nullptr;
        int* formats = nullptr;
        int columns = 0;
        int sizeColumn = 0;
        QAction* allowDocking = nullptr;
        QAction* expandAll = nullptr;
        QAction* shrinkAll = nullptr;
        QAction* exportCSV = nullptr;
        QAction* import = nullptr;
        QAction* clear = nullptr;
        QAction* sizeHex = nullptr;
        QAction* sizeDecimal = nullptr;
        QAction* showSizeColumn = nullptr;
        QAction* address[9] = {};
        // The panel's own commands, a block of the context menu after the copy commands.
        QList<QAction*> ownActions;
    };

    // The actions both panels' forms name alike.
    template <class Form> static void TakeActions(Parts& parts, Form& form)
    {
        parts.allowDocking = form.ActionAllowDocking;
        parts.expandAll = form.ActionExpandAll;
        parts.shrinkAll = form.ActionShrinkAll;
        parts.exportCSV = form.ActionExportCSV;
        parts.import = form.ActionImport;
        parts.clear = form.ActionClear;
        parts.sizeHex = form.ActionDisplayFormatSizeHex;
        parts.sizeDecimal = form.ActionDisplayFormatSizeDecimal;
        parts.showSizeColumn = form.ActionShowSizeColumn;
        QAction* const address[] = {form.ActionDisplayAddressHex,           form.ActionDisplayAddressDecimal,
                                    form.ActionDisplayAddressBoth,          form.ActionDisplayAddressOctal,
                                    form.ActionDisplayAddressLineNumber,    form.ActionDisplayAddressSectorHex,
                                    form.ActionDisplayAddressSectorDecimal, form.ActionDisplayAddressShortHex,
                                    form.ActionDisplayAddressShortDecimal};
        std::copy(std::begin(address), std::end(address), parts.address);
    }
    // Joins the shared actions and the grid's menu, mouse and splitter signals.
    void AttachParts(const Parts& parts);
    // True when the text address type applies to the results shown.
    virtual bool UsesTextAddress() const = 0;
    // The shared part of the menu's states: copy and select-by, expand and shrink, size and address checks (an
    // address type of -1 checks none) and docking.
    void ConfigureSharedActions(int addressType);
    void PopupContextMenu(const QPoint& point);
    void OnToggleOpen(int open);
    void OnSplitterMoved();

    // The option block over the panel's fields, written from version firstVersion on (older files hold none); a
    // null panel consumes the block when read and writes the given defaults.
    static int ReadBlock(FILE* file, int version, int firstVersion, RFindPanelBase* panel);
    static int WriteBlock(FILE* file, RFindPanelBase* panel, int columns, const int* defaultWidths,
                          const int* defaultFormats);

    Parts fParts;
    QMenu* fContextMenu = nullptr;
    QMenu* fFormatMenu = nullptr;
};
