#include "FormOutputFindInFiles.h"

#include "FormEdit.h"
#include "FormOutputFind.h"
#include "RColor.h"
#include "RConfig.h"
#include "REditZyq.h"
#include "RFile.h"
#include "RFindInFilesTableModel.h"
#include "RFindItemDelegate.h"
#include "RFindPanelHost.h"
#include "RFindRanges.h"
#include "RMessages.h"
#include "RSettingsStream.h"
#include "RTheme.h"
#include "RUtilDraw.h"
#include "RWindowPlacement.h"

#include <QHeaderView>
#include <QMenu>
#include <QPainter>

TFormOutputFindInFiles* FormOutputFindInFiles = nullptr;

namespace {

constexpr int kLastVersionWithoutBlock = 8004;
constexpr int kColumns = 4;
constexpr int kArrowWidth = 11;

RFindPanels::Options OptionsOf(TFormOutputFindInFiles* panel)
{
    return {&panel->fSplitterWidth,  panel->fColumnWidths,     panel->fColumnFormats,   kColumns,
            &panel->fShowSizeColumn, &panel->fAddressTypeText, &panel->fAddressTypeHex, &panel->fSelectBy,
            &panel->fWheelSelects};
}

} // namespace

TFormOutputFindInFiles::TFormOutputFindInFiles(QWidget* parent) : RResultPanel(parent)
{
    setupUi(this);
    FormOutputFindInFiles = this;
    R_InitShadowColors(R_MakeRColor(palette().color(QPalette::Window)));
    fFindRanges = std::make_unique<RFindRanges>();
    GridFindInFiles->AttachOptions(&fSelectBy, &fWheelSelects);
    fModel = new RFindInFilesTableModel(this);
    GridFindInFiles->setModel(fModel);
    GridFindInFiles->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridFindInFiles->setContextMenuPolicy(Qt::CustomContextMenu);
    GridFindInFiles->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    fDelegate = new RFindItemDelegate(GridFindInFiles, 2);
    GridFindInFiles->setItemDelegate(fDelegate);
    GridFindInFiles->fNoGrid = 1;
    GridFindInFiles->SetShowGrid(0);
    GridFindInFiles->fMouseDownSignals = 1;
    GridFindInFiles->fToggleOpenKeys = 1;
    // Ctrl+Return works while the grid has the focus.
    ActionFindEnterShortcut->setShortcutContext(Qt::WidgetShortcut);
    GridFindInFiles->addAction(ActionFindEnterShortcut);
    LabelFindInFiles->setText(QString());

    connect(GridFindInFiles, &QWidget::customContextMenuRequested, this,
            &TFormOutputFindInFiles::on_GridFindInFiles_customContextMenuRequested);
    connect(GridFindInFiles->horizontalHeader(), &QWidget::customContextMenuRequested, this,
            &TFormOutputFindInFiles::On_Header_customContextMenuRequested);
    connect(GridFindInFiles, &RTableView::OnMouseDown, this, &TFormOutputFindInFiles::on_GridFindInFiles_OnMouseDown);
    connect(GridFindInFiles, &RTableView::OnToggleOpen, this, &TFormOutputFindInFiles::on_GridFindInFiles_OnToggleOpen);
    connect(GridFindInFiles, &RTableView::OnFocusIn, this, &TFormOutputFindInFiles::On_GridFindInFiles_focusIn);
    connect(GridFindInFiles, &QAbstractItemView::activated, this,
            &TFormOutputFindInFiles::On_GridFindInFiles_activated);
    connect(GridFindInFiles->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TFormOutputFindInFiles::On_GridFindInFiles_currentChanged);
    connect(SplitterFindInFiles, &QSplitter::splitterMoved, this,
            &TFormOutputFindInFiles::on_SplitterFindInFiles_splitterMoved);
    connect(PaintBoxFindInFiles, &RPaintBox::paint, this, &TFormOutputFindInFiles::on_PaintBoxFindInFiles_paint);

    connect(ActionClear, &QAction::triggered, this, &TFormOutputFindInFiles::on_ActionClear_triggered);
    connect(ActionExportCSV, &QAction::triggered, this, &TFormOutputFindInFiles::on_ActionExportCSV_triggered);
    connect(ActionImport, &QAction::triggered, this, &TFormOutputFindInFiles::on_ActionImport_triggered);
    connect(ActionAllowDocking, &QAction::triggered, this, &TFormOutputFindInFiles::on_ActionAllowDocking_triggered);
    connect(ActionExpandAll, &QAction::triggered, this, &TFormOutputFindInFiles::on_ActionExpandAll_triggered);
    connect(ActionShrinkAll, &QAction::triggered, this, &TFormOutputFindInFiles::on_ActionShrinkAll_triggered);
    connect(ActionDisplayFormatSizeHex, &QAction::triggered, this,
            &TFormOutputFindInFiles::on_ActionDisplayFormatSizeHex_triggered);
    connect(ActionDisplayFormatSizeDecimal, &QAction::triggered, this,
            &TFormOutputFindInFiles::on_ActionDisplayFormatSizeDecimal_triggered);
    connect(ActionShowSizeColumn, &QAction::triggered, this,
            &TFormOutputFindInFiles::on_ActionShowSizeColumn_triggered);
    connect(ActionFindEnterShortcut, &QAction::triggered, this,
            &TFormOutputFindInFiles::on_ActionFindEnterShortcut_triggered);
    QAction* const addressActions[] = {
        ActionDisplayAddressHex,           ActionDisplayAddressDecimal,    ActionDisplayAddressBoth,
        ActionDisplayAddressOctal,         ActionDisplayAddressLineNumber, ActionDisplayAddressSectorHex,
        ActionDisplayAddressSectorDecimal, ActionDisplayAddressShortHex,   ActionDisplayAddressShortDecimal};
    for (int i = 0; i < 9; ++i) {
        const int type = RFindPanels::kAddressTypes[i];
        connect(addressActions[i], &QAction::triggered, this, [this, type] { SetAddressType(type); });
    }
}

TFormOutputFindInFiles::~TFormOutputFindInFiles()
{
    if (FormOutputFindInFiles == this)
        FormOutputFindInFiles = nullptr;
}

void TFormOutputFindInFiles::Initialize()
{
    R_ApplyHeaderWidths(GridFindInFiles->horizontalHeader(), fColumnWidths, width(), kColumns);
    const int sizes[2] = {fSplitterWidth, -1};
    R_ApplySplitterWidths(SplitterFindInFiles, sizes, width(), 2);
    GridFindInFiles->setColumnHidden(2, !fShowSizeColumn);
    ApplyFonts();
}

void TFormOutputFindInFiles::ApplyFonts()
{
    if (gConfig && font() != gConfig->fOutputFont) {
        setFont(gConfig->fOutputFont);
        GridFindInFiles->UpdateRowHeight();
    }
}

void TFormOutputFindInFiles::ApplyColors()
{
    if (!gTheme)
        return;
    QPalette palette = LabelFindInFiles->palette();
    const QColor labels = gTheme->GetQColor(106);
    if (labels.isValid())
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            palette.setColor(group, QPalette::WindowText, labels);
    LabelFindInFiles->setPalette(palette);
    GridFindInFiles->SetShowGrid(gTheme->GetColor(141) != -1);
}

RFindRanges* TFormOutputFindInFiles::GetFindInFilesRanges(int countOnly)
{
    if (!countOnly)
        return fFindRanges.get();
    if (!fCountRanges) {
        fCountRanges = std::make_unique<RFindRanges>();
        fCountRanges->fCountOnly = 1;
    }
    return fCountRanges.get();
}

int TFormOutputFindInFiles::GetAddressType() const
{
    return fFindRanges->fTextMode == 1 ? fAddressTypeText : fAddressTypeHex;
}

void TFormOutputFindInFiles::Refresh()
{
    const QModelIndex remembered = GridFindInFiles->currentIndex();
    fModel->Reset();
    const int rows = fFindRanges->GetNumFindViews();
    if (remembered.isValid() && remembered.row() < std::max(rows, 1) && remembered.column() < kColumns) {
        ++fUpdating;
        GridFindInFiles->setCurrentIndex(fModel->index(remembered.row(), remembered.column()));
        --fUpdating;
    }
    PaintBoxFindInFiles->update();
    if (rows > 0) {
        QString count = QString::number(fFindRanges->GetTotalFindResults());
        if (fFindRanges->GetTooManyFound())
            count += QLatin1Char('+');
        LabelFindInFiles->setText(count);
    } else {
        LabelFindInFiles->setText(QString());
    }
    if (RFindPanelHost* host = R_GetFindPanelHost())
        host->RenameDockWidget(parentWidget(), fFindRanges->fReplaceResults ? QStringLiteral("Replace in Files")
                                                                            : QStringLiteral("Find in Files"));
}

void TFormOutputFindInFiles::FocusGrid()
{
    GridFindInFiles->FocusGrid();
}

void TFormOutputFindInFiles::On_GridFindInFiles_currentChanged(const QModelIndex& current, const QModelIndex&)
{
    RFindRanges* ranges = fFindRanges.get();
    const int row = current.isValid() ? current.row() : -1;
    if (!fUpdating && row >= 0 && row < ranges->GetNumFindViews() && !ranges->IsFindViewHeader(row)) {
        RFindPanelHost* host = R_GetFindPanelHost();
        const RFindRecord* record = ranges->GetFindViewRecord(row);
        RFile* file = host && record ? host->FindFilePtr(record->fFileName, 0) : nullptr;
        TFormEdit* view = nullptr;
        if (file) {
            if (gEdit && gEdit->GetFile() == file) {
                view = gEdit;
            } else {
                for (TFormEdit* edit : gEditList)
                    if (edit->GetFile() == file) {
                        view = edit;
                        break;
                    }
            }
        }
        if (view && view->isVisible()) {
            const Rint64 start = ranges->GetFindViewStart(row);
            const Rint64 size = ranges->GetFindViewSize(row);
            if (start >= 0) {
                view->ShowShadowCursor(size == 0);
                view->SetSelection(start, size, 0, 0, REditZyq::kNoX, REditZyq::kNoX);
                view->SetCursor(start, 0, -1, REditZyq::kScrollCentred, -1);
            }
        }
    }
    PaintBoxFindInFiles->update();
}

void TFormOutputFindInFiles::On_GridFindInFiles_focusIn(Qt::FocusReason)
{
    On_GridFindInFiles_currentChanged(GridFindInFiles->currentIndex(), QModelIndex());
}

void TFormOutputFindInFiles::On_GridFindInFiles_activated(const QModelIndex& index)
{
    ActivateFindInFilesItem(index, 1);
}

void TFormOutputFindInFiles::on_ActionFindEnterShortcut_triggered()
{
    ActivateFindInFilesItem(GridFindInFiles->currentIndex(), 0);
}

void TFormOutputFindInFiles::ActivateFindInFilesItem(const QModelIndex& index, int focusDocument)
{
    RFindRanges* ranges = fFindRanges.get();
    const int row = index.isValid() ? index.row() : -1;
    if (row < 0 || row >= ranges->GetNumFindViews())
        return;
    if (ranges->IsFindViewHeader(row)) {
        ToggleFindResultsOpen(row);
        return;
    }
    const RFindRecord* record = ranges->GetFindViewRecord(row);
    RFindPanelHost* host = R_GetFindPanelHost();
    if (!record || !host)
        return;
    const QString fileName = record->fFileName;
    const int recordIndex = ranges->GetFindViewRecordIndex(row);
    const Rint64 start = ranges->GetFindViewStart(row);
    const Rint64 size = ranges->GetFindViewSize(row);
    if (RFile* file = host->FindFilePtr(fileName, 0)) {
        TFormEdit* view = nullptr;
        for (TFormEdit* edit : gEditList)
            if (edit->GetFile() == file) {
                view = edit;
                break;
            }
        if (view)
            host->SelectFile(view);
        if (gEdit && (!gEdit->GetFindRanges() || gEdit->GetFindRanges()->GetTotalFindResults() == 0)) {
            gEdit->CopyFindInFilesRanges(ranges, recordIndex);
            Refresh();
        }
    } else {
        if (host->OpenFile(fileName) < 0 || !gEdit)
            return;
        gEdit->CopyFindInFilesRanges(ranges, recordIndex);
        Refresh();
    }
    if (gEdit && start >= 0) {
        gEdit->SetSelection(start, size, 0, 0, REditZyq::kNoX, REditZyq::kNoX);
        gEdit->SetCursor(start, 0, -1, REditZyq::kScrollCentred, -1);
        gEdit->On_InvalidateAll(0);
    }
    if (FormOutputFind)
        FormOutputFind->RefreshIfVisible();
    host->UpdateClearActions();
    if (focusDocument && gEdit) {
        gEdit->activateWindow();
        gEdit->FocusEditor();
    } else {
        GridFindInFiles->window()->activateWindow();
        GridFindInFiles->setFocus();
    }
}

void TFormOutputFindInFiles::ToggleFindResultsOpen(int row)
{
    RFindRanges* ranges = fFindRanges.get();
    if (!ranges->CanOpenFindViews() || row < 0 || row >= ranges->GetNumFindViews())
        return;
    const int open = ranges->GetFindViewOpen(row) ? 0 : 1;
    const int header = ranges->GetPreviousHeaderRow(row);
    const int before = ranges->GetNumFindViews();
    ranges->SetFindViewOpen(row, open);
    ranges->BuildFindViews();
    Refresh();
    const int target = header >= 0 ? header : row;
    if (open)
        GridFindInFiles->EnsureChildrenVisible(target, ranges->GetNumFindViews() - before);
    GridFindInFiles->setFocus();
    GridFindInFiles->setCurrentIndex(fModel->index(target, 0));
}

void TFormOutputFindInFiles::ExpandRanges(int open)
{
    RFindRanges* ranges = fFindRanges.get();
    const QModelIndex remembered = GridFindInFiles->currentIndex();
    for (int i = 0; i < ranges->GetNumRecords(); ++i)
        ranges->GetRecord(i)->fOpen = open;
    ranges->BuildFindViews();
    Refresh();
    GridFindInFiles->setFocus();
    if (remembered.isValid() && remembered.row() < ranges->GetNumFindViews())
        GridFindInFiles->setCurrentIndex(fModel->index(remembered.row(), remembered.column()));
    else
        GridFindInFiles->setCurrentIndex(fModel->index(0, 0));
}

void TFormOutputFindInFiles::FindGridMouseDown(const QPoint& point)
{
    const QModelIndex index = GridFindInFiles->indexAt(point);
    if (point.x() <= kArrowWidth && index.isValid())
        ToggleFindResultsOpen(index.row());
}

void TFormOutputFindInFiles::on_GridFindInFiles_OnMouseDown(QPoint point)
{
    FindGridMouseDown(point);
}

void TFormOutputFindInFiles::on_GridFindInFiles_OnToggleOpen(int open)
{
    RFindRanges* ranges = fFindRanges.get();
    const QModelIndex current = GridFindInFiles->currentIndex();
    if (!current.isValid() || current.row() >= ranges->GetNumFindViews())
        return;
    const int row = current.row();
    if (ranges->IsFindViewHeader(row)) {
        if (ranges->GetFindViewOpen(row) != open)
            ToggleFindResultsOpen(row);
    } else if (!open) {
        GridFindInFiles->setCurrentIndex(fModel->index(ranges->GetPreviousHeaderRow(row), current.column()));
    }
}

void TFormOutputFindInFiles::on_PaintBoxFindInFiles_paint(QWidget* box, QPainter* painter)
{
    const QModelIndex current = GridFindInFiles->currentIndex();
    TFormOutputFind::PaintFindRanges(box, painter, 2, current.isValid() ? current.row() : -1, fFindRanges.get());
}

void TFormOutputFindInFiles::on_SplitterFindInFiles_splitterMoved(int, int)
{
    const QList<int> sizes = SplitterFindInFiles->sizes();
    if (!sizes.isEmpty())
        fSplitterWidth = sizes.first();
}

void TFormOutputFindInFiles::on_ActionClear_triggered()
{
    if (RFindPanelHost* host = R_GetFindPanelHost())
        host->ClearFindInFileRanges(0);
    else
        fFindRanges->Clear();
    if (gEdit)
        gEdit->On_InvalidateAll(1);
    Refresh();
    R_ShowStatusMessage(QStringLiteral("Cleared find in files."));
}

void TFormOutputFindInFiles::on_ActionExportCSV_triggered()
{
    ExportCSV(QStringLiteral("FindInFiles"), GridFindInFiles);
}

void TFormOutputFindInFiles::on_ActionImport_triggered()
{
    RFindPanelHost* host = R_GetFindPanelHost();
    const QString name = host ? host->GetCSVImportFilename(QStringLiteral("FindInFiles.csv")) : QString();
    if (name.isEmpty())
        return;
    fFindRanges->Import(name, nullptr, 1);
    Refresh();
}

void TFormOutputFindInFiles::on_ActionAllowDocking_triggered(bool checked)
{
    SetAllowDocking(checked);
}

void TFormOutputFindInFiles::on_ActionDisplayFormatSizeHex_triggered()
{
    fColumnFormats[2] = 2;
    Refresh();
}

void TFormOutputFindInFiles::on_ActionDisplayFormatSizeDecimal_triggered()
{
    fColumnFormats[2] = 1;
    Refresh();
}

void TFormOutputFindInFiles::on_ActionShowSizeColumn_triggered(bool checked)
{
    fShowSizeColumn = checked ? 1 : 0;
    GridFindInFiles->setColumnHidden(2, !checked);
    if (checked && GridFindInFiles->columnWidth(2) <= 0)
        GridFindInFiles->setColumnWidth(2, 100);
}

void TFormOutputFindInFiles::SetAddressType(int type)
{
    if (fFindRanges->fTextMode == 1)
        fAddressTypeText = type;
    else
        fAddressTypeHex = type;
    Refresh();
}

void TFormOutputFindInFiles::CreateContextMenu()
{
    if (fContextMenu)
        return;
    fContextMenu = new QMenu(this);
    fContextMenu->addAction(ActionExpandAll);
    fContextMenu->addAction(ActionShrinkAll);
    fContextMenu->addSeparator();
    GridFindInFiles->CreateCopyContextMenu(fContextMenu);
    fContextMenu->addSeparator();
    fContextMenu->addAction(ActionExportCSV);
    fContextMenu->addAction(ActionImport);
    fContextMenu->addSeparator();
    fFormatMenu = fContextMenu->addMenu(QStringLiteral("Column &Display Format"));
    QMenu* address = fFormatMenu->addMenu(QStringLiteral("&Address Column"));
    for (QAction* action :
         {ActionDisplayAddressHex, ActionDisplayAddressDecimal, ActionDisplayAddressBoth, ActionDisplayAddressOctal,
          ActionDisplayAddressLineNumber, ActionDisplayAddressSectorHex, ActionDisplayAddressSectorDecimal,
          ActionDisplayAddressShortHex, ActionDisplayAddressShortDecimal})
        address->addAction(action);
    QMenu* size = fFormatMenu->addMenu(QStringLiteral("&Size Column"));
    size->addAction(ActionDisplayFormatSizeHex);
    size->addAction(ActionDisplayFormatSizeDecimal);
    size->addSeparator();
    size->addAction(ActionShowSizeColumn);
    fFormatMenu->addSeparator();
    QMenu* selectBy = GridFindInFiles->CreateSelectByContextMenu();
    selectBy->setParent(fFormatMenu, selectBy->windowFlags());
    fFormatMenu->addMenu(selectBy);
    fContextMenu->addSeparator();
    fContextMenu->addAction(ActionClear);
    fContextMenu->addSeparator();
    fContextMenu->addAction(ActionAllowDocking);
}

void TFormOutputFindInFiles::ConfigureContextMenu()
{
    GridFindInFiles->ConfigureCopyMenu();
    GridFindInFiles->ConfigureSelectByMenu();
    const bool results = fFindRanges->GetNumFindViews() > 0;
    const bool several = fFindRanges->GetNumRecords() > 1;
    ActionExpandAll->setVisible(several);
    ActionShrinkAll->setVisible(several);
    ActionDisplayFormatSizeHex->setChecked(fColumnFormats[2] == 2);
    ActionDisplayFormatSizeDecimal->setChecked(fColumnFormats[2] == 1);
    ActionShowSizeColumn->setChecked(fShowSizeColumn != 0);
    const int type = results ? GetAddressType() : -1;
    QAction* const addressActions[] = {
        ActionDisplayAddressHex,           ActionDisplayAddressDecimal,    ActionDisplayAddressBoth,
        ActionDisplayAddressOctal,         ActionDisplayAddressLineNumber, ActionDisplayAddressSectorHex,
        ActionDisplayAddressSectorDecimal, ActionDisplayAddressShortHex,   ActionDisplayAddressShortDecimal};
    for (int i = 0; i < 9; ++i)
        addressActions[i]->setChecked(RFindPanels::kAddressTypes[i] == type);
    ActionImport->setEnabled(true);
    R_DockUpdateActions(this, ActionAllowDocking, nullptr);
}

void TFormOutputFindInFiles::on_GridFindInFiles_customContextMenuRequested(const QPoint& point)
{
    CreateContextMenu();
    ConfigureContextMenu();
    GridFindInFiles->Popup(fContextMenu, point);
}

void TFormOutputFindInFiles::On_Header_customContextMenuRequested(const QPoint& point)
{
    CreateContextMenu();
    ConfigureContextMenu();
    fFormatMenu->exec(GridFindInFiles->horizontalHeader()->mapToGlobal(point));
}

int TFormOutputFindInFiles::ReadOptions(FILE* file, int version, TFormOutputFindInFiles* panel)
{
    if (!panel)
        return RFindPanels::ReadOptions(file, version, kLastVersionWithoutBlock + 1, nullptr, nullptr);
    const RFindPanels::Options options = OptionsOf(panel);
    return RFindPanels::ReadOptions(file, version, kLastVersionWithoutBlock + 1, panel, &options);
}

int TFormOutputFindInFiles::WriteOptions(FILE* file, int, TFormOutputFindInFiles* panel)
{
    if (!panel) {
        int splitter = 33, show = 0, text = 4, hex = 0, selectBy = 0, wheel = 0;
        int widths[kColumns] = {140, 100, 100, 600};
        int formats[kColumns] = {2, 2, 2, -1};
        return RFindPanels::WriteOptions(file, nullptr,
                                         {&splitter, widths, formats, kColumns, &show, &text, &hex, &selectBy, &wheel});
    }
    R_SaveHeaderWidths(panel->GridFindInFiles->horizontalHeader(), panel->fColumnWidths, kColumns);
    return RFindPanels::WriteOptions(file, panel, OptionsOf(panel));
}
