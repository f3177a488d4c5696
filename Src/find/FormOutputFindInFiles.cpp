#include "FormOutputFindInFiles.h"

#include "FormEdit.h"
#include "FormOutputFind.h"
#include "REditZyq.h"
#include "RFile.h"
#include "RFindInFilesTableModel.h"
#include "RFindItemDelegate.h"
#include "RFindPanelHost.h"
#include "RFindRanges.h"
#include "RMessages.h"

#include <algorithm>

TFormOutputFindInFiles* FormOutputFindInFiles = nullptr;

namespace {

constexpr int kLastVersionWithoutBlock = 8004;
constexpr int kColumns = 4;

const int kDefaultWidths[kColumns] = {140, 100, 100, 600};
const int kDefaultFormats[kColumns] = {2, 2, 2, -1};

} // namespace

TFormOutputFindInFiles::TFormOutputFindInFiles(QWidget* parent) : RFindPanelBase(parent)
{
    setupUi(this);
    FormOutputFindInFiles = this;
    fFindRanges = std::make_unique<RFindRanges>();
    fModel = new RFindInFilesTableModel(this);
    GridFindInFiles->setModel(fModel);
    fDelegate = new RFindItemDelegate(GridFindInFiles, 2);
    GridFindInFiles->setItemDelegate(fDelegate);
    Parts parts(GridFindInFiles, SplitterFindInFiles, LabelFindInFiles, fColumnWidths, fColumnFormats, kColumns, 2);
    TakeActions(parts, *this);
    AttachParts(parts);
    // Ctrl+Return works while the grid has the focus.
    ActionFindEnterShortcut->setShortcutContext(Qt::WidgetShortcut);
    GridFindInFiles->addAction(ActionFindEnterShortcut);
    LabelFindInFiles->setText(QString());

    connect(GridFindInFiles, &RTableView::OnFocusIn, this, &TFormOutputFindInFiles::On_GridFindInFiles_focusIn);
    connect(GridFindInFiles, &QAbstractItemView::activated, this,
            &TFormOutputFindInFiles::On_GridFindInFiles_activated);
    connect(GridFindInFiles->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TFormOutputFindInFiles::On_GridFindInFiles_currentChanged);
    connect(PaintBoxFindInFiles, &RPaintBox::paint, this, &TFormOutputFindInFiles::on_PaintBoxFindInFiles_paint);
    connect(ActionClear, &QAction::triggered, this, &TFormOutputFindInFiles::on_ActionClear_triggered);
    connect(ActionExportCSV, &QAction::triggered, this, &TFormOutputFindInFiles::on_ActionExportCSV_triggered);
    connect(ActionImport, &QAction::triggered, this, &TFormOutputFindInFiles::on_ActionImport_triggered);
    connect(ActionFindEnterShortcut, &QAction::triggered, this,
            &TFormOutputFindInFiles::on_ActionFindEnterShortcut_triggered);
}

TFormOutputFindInFiles::~TFormOutputFindInFiles()
{
    if (FormOutputFindInFiles == this)
        FormOutputFindInFiles = nullptr;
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

bool TFormOutputFindInFiles::UsesTextAddress() const
{
    return fFindRanges->fTextMode == 1;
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

void TFormOutputFindInFiles::on_PaintBoxFindInFiles_paint(QWidget* box, QPainter* painter)
{
    const QModelIndex current = GridFindInFiles->currentIndex();
    TFormOutputFind::PaintFindRanges(box, painter, 2, current.isValid() ? current.row() : -1, fFindRanges.get());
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

void TFormOutputFindInFiles::ConfigureContextMenu()
{
    ConfigureSharedActions(fFindRanges->GetNumFindViews() > 0 ? GetAddressType() : -1);
    ActionImport->setEnabled(true);
}

int TFormOutputFindInFiles::ReadOptions(FILE* file, int version, TFormOutputFindInFiles* panel)
{
    return ReadBlock(file, version, kLastVersionWithoutBlock + 1, panel);
}

int TFormOutputFindInFiles::WriteOptions(FILE* file, int, TFormOutputFindInFiles* panel)
{
    return WriteBlock(file, panel, kColumns, kDefaultWidths, kDefaultFormats);
}
