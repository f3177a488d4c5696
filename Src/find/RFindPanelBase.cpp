#include "RFindPanelBase.h"

#include "RColor.h"
#include "RConfig.h"
#include "RFindRanges.h"
#include "RFindRecord.h"
#include "RSettingsStream.h"
#include "RTableView.h"
#include "RTheme.h"
#include "RUtilDraw.h"
#include "RWindowPlacement.h"

#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <algorithm>

namespace {

// The select-by mode and the wheel flag came after the block itself.
constexpr int kLastVersionWithoutSelectBy = 14005;
constexpr int kLastVersionWithoutWheel = 15023;
// A block naming more columns than this is damaged: its widths would run into the next block.
constexpr int kMaxStoredColumns = 16;
// The arrow's area at a row's left edge, in viewport pixels.
constexpr int kArrowWidth = 11;

} // namespace

RFindPanelBase::RFindPanelBase(QWidget* parent) : RResultPanel(parent)
{
    R_InitShadowColors(R_MakeRColor(palette().color(QPalette::Window)));
}

void RFindPanelBase::AttachParts(const Parts& parts)
{
    fParts = parts;
    RTableView* grid = parts.grid;
    grid->AttachOptions(&fSelectBy, &fWheelSelects);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    grid->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    // The cells draw the lines themselves; the theme turns them on when it has a grid colour.
    grid->fNoGrid = 1;
    grid->SetShowGrid(0);
    grid->fMouseDownSignals = 1;
    grid->fToggleOpenKeys = 1;

    connect(grid, &QWidget::customContextMenuRequested, this, &RFindPanelBase::PopupContextMenu);
    connect(grid->horizontalHeader(), &QWidget::customContextMenuRequested, this,
            &RFindPanelBase::On_Header_customContextMenuRequested);
    connect(grid, &RTableView::OnMouseDown, this, &RFindPanelBase::FindGridMouseDown);
    connect(grid, &RTableView::OnToggleOpen, this, &RFindPanelBase::OnToggleOpen);
    connect(parts.splitter, &QSplitter::splitterMoved, this, &RFindPanelBase::OnSplitterMoved);
    connect(parts.allowDocking, &QAction::triggered, this, &RFindPanelBase::on_ActionAllowDocking_triggered);
    connect(parts.expandAll, &QAction::triggered, this, &RFindPanelBase::on_ActionExpandAll_triggered);
    connect(parts.shrinkAll, &QAction::triggered, this, &RFindPanelBase::on_ActionShrinkAll_triggered);
    connect(parts.sizeHex, &QAction::triggered, this, &RFindPanelBase::on_ActionDisplayFormatSizeHex_triggered);
    connect(parts.sizeDecimal, &QAction::triggered, this, &RFindPanelBase::on_ActionDisplayFormatSizeDecimal_triggered);
    connect(parts.showSizeColumn, &QAction::triggered, this, &RFindPanelBase::on_ActionShowSizeColumn_triggered);
    for (int i = 0; i < 9; ++i) {
        const int type = kAddressTypes[i];
        connect(parts.address[i], &QAction::triggered, this, [this, type] { SetAddressType(type); });
    }
}

void RFindPanelBase::Initialize()
{
    R_ApplyHeaderWidths(fParts.grid->horizontalHeader(), fParts.widths, width(), fParts.columns);
    const int sizes[2] = {fSplitterWidth, -1};
    R_ApplySplitterWidths(fParts.splitter, sizes, width(), 2);
    fParts.grid->setColumnHidden(fParts.sizeColumn, !fShowSizeColumn);
    ApplyFonts();
}

void RFindPanelBase::ApplyFonts()
{
    if (gConfig && font() != gConfig->fOutputFont) {
        setFont(gConfig->fOutputFont);
        fParts.grid->UpdateRowHeight();
    }
}

void RFindPanelBase::ApplyColors()
{
    if (!gTheme)
        return;
    QPalette palette = fParts.label->palette();
    const QColor labels = gTheme->GetQColor(106);
    if (labels.isValid())
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            palette.setColor(group, QPalette::WindowText, labels);
    fParts.label->setPalette(palette);
    fParts.grid->SetShowGrid(gTheme->GetColor(141) != -1);
}

void RFindPanelBase::FocusGrid()
{
    fParts.grid->FocusGrid();
}

int RFindPanelBase::GetAddressType() const
{
    return UsesTextAddress() ? fAddressTypeText : fAddressTypeHex;
}

void RFindPanelBase::SetAddressType(int type)
{
    if (UsesTextAddress())
        fAddressTypeText = type;
    else
        fAddressTypeHex = type;
    Refresh();
}

// ---- Opening and closing records ----

void RFindPanelBase::ToggleFindResultsOpen(int row)
{
    RFindRanges* ranges = GetFindRanges();
    if (!ranges || !ranges->CanOpenFindViews() || row < 0 || row >= ranges->GetNumFindViews())
        return;
    const int open = ranges->GetFindViewOpen(row) ? 0 : 1;
    const int header = ranges->GetPreviousHeaderRow(row);
    const int before = ranges->GetNumFindViews();
    ranges->SetFindViewOpen(row, open);
    ranges->BuildFindViews();
    Refresh();
    const int target = header >= 0 ? header : row;
    RTableView* grid = fParts.grid;
    if (open)
        grid->EnsureChildrenVisible(target, ranges->GetNumFindViews() - before);
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(target, 0));
}

void RFindPanelBase::ExpandRanges(int open)
{
    RFindRanges* ranges = GetFindRanges();
    if (!ranges)
        return;
    RTableView* grid = fParts.grid;
    const QModelIndex remembered = grid->currentIndex();
    for (int i = 0; i < ranges->GetNumRecords(); ++i)
        ranges->GetRecord(i)->fOpen = open;
    ranges->BuildFindViews();
    Refresh();
    grid->setFocus();
    if (remembered.isValid() && remembered.row() < ranges->GetNumFindViews())
        grid->setCurrentIndex(grid->model()->index(remembered.row(), remembered.column()));
    else
        grid->setCurrentIndex(grid->model()->index(0, 0));
}

void RFindPanelBase::FindGridMouseDown(const QPoint& point)
{
    const QModelIndex index = fParts.grid->indexAt(point);
    if (point.x() <= kArrowWidth && index.isValid())
        ToggleFindResultsOpen(index.row());
}

void RFindPanelBase::OnToggleOpen(int open)
{
    RFindRanges* ranges = GetFindRanges();
    RTableView* grid = fParts.grid;
    const QModelIndex current = grid->currentIndex();
    if (!ranges || !current.isValid() || current.row() >= ranges->GetNumFindViews())
        return;
    const int row = current.row();
    if (ranges->IsFindViewHeader(row)) {
        if (ranges->GetFindViewOpen(row) != open)
            ToggleFindResultsOpen(row);
    } else if (!open) {
        grid->setCurrentIndex(grid->model()->index(ranges->GetPreviousHeaderRow(row), current.column()));
    }
}

void RFindPanelBase::OnSplitterMoved()
{
    const QList<int> sizes = fParts.splitter->sizes();
    if (!sizes.isEmpty())
        fSplitterWidth = sizes.first();
}

// ---- Commands ----

void RFindPanelBase::on_ActionAllowDocking_triggered(bool checked)
{
    SetAllowDocking(checked);
}

void RFindPanelBase::on_ActionDisplayFormatSizeHex_triggered()
{
    fParts.formats[fParts.sizeColumn] = 2;
    Refresh();
}

void RFindPanelBase::on_ActionDisplayFormatSizeDecimal_triggered()
{
    fParts.formats[fParts.sizeColumn] = 1;
    Refresh();
}

void RFindPanelBase::on_ActionShowSizeColumn_triggered(bool checked)
{
    const int column = fParts.sizeColumn;
    fShowSizeColumn = checked ? 1 : 0;
    fParts.grid->setColumnHidden(column, !checked);
    if (checked && fParts.grid->columnWidth(column) <= 0)
        fParts.grid->setColumnWidth(column, 100);
}

// ---- Menus ----

void RFindPanelBase::CreateContextMenu()
{
    if (fContextMenu)
        return;
    fContextMenu = new QMenu(this);
    fContextMenu->addAction(fParts.expandAll);
    fContextMenu->addAction(fParts.shrinkAll);
    fContextMenu->addSeparator();
    fParts.grid->CreateCopyContextMenu(fContextMenu);
    fContextMenu->addSeparator();
    if (!fParts.ownActions.isEmpty()) {
        fContextMenu->addActions(fParts.ownActions);
        fContextMenu->addSeparator();
    }
    fContextMenu->addAction(fParts.exportCSV);
    fContextMenu->addAction(fParts.import);
    fContextMenu->addSeparator();
    fFormatMenu = fContextMenu->addMenu(QStringLiteral("Column &Display Format"));
    QMenu* address = fFormatMenu->addMenu(QStringLiteral("&Address Column"));
    for (QAction* action : fParts.address)
        address->addAction(action);
    QMenu* size = fFormatMenu->addMenu(QStringLiteral("&Size Column"));
    size->addAction(fParts.sizeHex);
    size->addAction(fParts.sizeDecimal);
    size->addSeparator();
    size->addAction(fParts.showSizeColumn);
    fFormatMenu->addSeparator();
    QMenu* selectBy = fParts.grid->CreateSelectByContextMenu();
    selectBy->setParent(fFormatMenu, selectBy->windowFlags());
    fFormatMenu->addMenu(selectBy);
    fContextMenu->addSeparator();
    fContextMenu->addAction(fParts.clear);
    fContextMenu->addSeparator();
    fContextMenu->addAction(fParts.allowDocking);
}

void RFindPanelBase::ConfigureSharedActions(int addressType)
{
    fParts.grid->ConfigureCopyMenu();
    fParts.grid->ConfigureSelectByMenu();
    RFindRanges* ranges = GetFindRanges();
    const bool several = ranges && ranges->GetNumRecords() > 1;
    fParts.expandAll->setVisible(several);
    fParts.shrinkAll->setVisible(several);
    const int sizeFormat = fParts.formats[fParts.sizeColumn];
    fParts.sizeHex->setChecked(sizeFormat == 2);
    fParts.sizeDecimal->setChecked(sizeFormat == 1);
    fParts.showSizeColumn->setChecked(fShowSizeColumn != 0);
    for (int i = 0; i < 9; ++i)
        fParts.address[i]->setChecked(kAddressTypes[i] == addressType);
    R_DockUpdateActions(this, fParts.allowDocking, nullptr);
}

void RFindPanelBase::PopupContextMenu(const QPoint& point)
{
    CreateContextMenu();
    ConfigureContextMenu();
    fParts.grid->Popup(fContextMenu, point);
}

void RFindPanelBase::On_Header_customContextMenuRequested(const QPoint& point)
{
    CreateContextMenu();
    ConfigureContextMenu();
    fFormatMenu->exec(fParts.grid->horizontalHeader()->mapToGlobal(point));
}

// ---- Option block ----

int RFindPanelBase::ReadBlock(FILE* file, int version, int firstVersion, RFindPanelBase* panel)
{
    if (version < firstVersion)
        return 0;
    R_DockReadStatus(file, panel, 0, panel == nullptr);
    int splitter = 0;
    int count = 0;
    if (!R_ReadInt(&splitter, file) || !R_ReadInt(&count, file))
        return -1;
    if (count < 0 || count > kMaxStoredColumns)
        return -1;
    int widths[kMaxStoredColumns] = {};
    int formats[kMaxStoredColumns] = {};
    for (int i = 0; i < count; ++i)
        if (!R_ReadInt(&widths[i], file))
            return -1;
    for (int i = 0; i < count; ++i)
        if (!R_ReadInt(&formats[i], file))
            return -1;
    int show = 0;
    int text = kDefaultAddressTypeText;
    int hex = 0;
    if (!R_ReadInt(&show, file) || !R_ReadInt(&text, file) || !R_ReadInt(&hex, file))
        return -1;
    int selectBy = panel ? panel->fSelectBy : 0;
    int wheel = panel ? panel->fWheelSelects : 0;
    if (version > kLastVersionWithoutSelectBy && !R_ReadInt(&selectBy, file))
        return -1;
    if (version > kLastVersionWithoutWheel && !R_ReadInt(&wheel, file))
        return -1;
    if (!panel)
        return 0;
    panel->fSplitterWidth = splitter;
    for (int i = 0; i < std::min(count, panel->fParts.columns); ++i) {
        panel->fParts.widths[i] = widths[i];
        panel->fParts.formats[i] = formats[i];
    }
    panel->fShowSizeColumn = show ? 1 : 0;
    panel->fAddressTypeText = text;
    panel->fAddressTypeHex = hex;
    panel->fSelectBy = selectBy == 1 ? 1 : 0;
    panel->fWheelSelects = wheel == 1 ? 1 : 0;
    return 0;
}

int RFindPanelBase::WriteBlock(FILE* file, RFindPanelBase* panel, int columns, const int* defaultWidths,
                               const int* defaultFormats)
{
    // Without a panel the defaults keep the block's place for a later run with the panel.
    const RFindPanelBase* values = panel;
    const int* widths = defaultWidths;
    const int* formats = defaultFormats;
    if (panel) {
        R_SaveHeaderWidths(panel->fParts.grid->horizontalHeader(), panel->fParts.widths, columns);
        widths = panel->fParts.widths;
        formats = panel->fParts.formats;
    }
    R_DockWriteStatus(file, panel, 0);
    bool ok = R_WriteInt(values ? values->fSplitterWidth : kDefaultSplitterWidth, file) && R_WriteInt(columns, file);
    for (int i = 0; i < columns; ++i)
        ok = ok && R_WriteInt(widths[i], file);
    for (int i = 0; i < columns; ++i)
        ok = ok && R_WriteInt(formats[i], file);
    ok = ok && R_WriteInt(values ? values->fShowSizeColumn : 0, file) &&
         R_WriteInt(values ? values->fAddressTypeText : kDefaultAddressTypeText, file) &&
         R_WriteInt(values ? values->fAddressTypeHex : 0, file) && R_WriteInt(values ? values->fSelectBy : 0, file) &&
         R_WriteInt(values ? values->fWheelSelects : 0, file);
    return ok ? 0 : -1;
}
