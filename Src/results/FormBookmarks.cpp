#include "FormBookmarks.h"

#include "FormAddBookmark.h"
#include "FormEdit.h"
#include "RCompile.h"
#include "RConfig.h"
#include "RMessages.h"
#include "RPanelHost.h"
#include "RSettingsStream.h"
#include "RVariableViewList.h"
#include "RWindowPlacement.h"

#include <QMenu>
#include <QScrollBar>

TFormBookmarks* FormBookmarks = nullptr;
QAction* TFormBookmarks::fAddBookmarkCommand = nullptr;
QAction* TFormBookmarks::fClearAllBookmarksCommand = nullptr;

namespace {

// Records up to this version hold nothing for the panel; later ones changed the defaults as noted below.
constexpr int kBookmarksNoRecordUpTo = 8013;
constexpr int kBookmarksNameFormatResetUpTo = 14001;
constexpr int kBookmarksColorWidthResetUpTo = 14009;
constexpr int kBookmarksSelectByFrom = 14004;
constexpr int kBookmarksWheelFrom = 15024;
constexpr int kBookmarksColorWidth = 62;
constexpr int kBookmarksColorColumn = 5;

const int kDefaultWidths[RTemplatePanel::kColumns] = {120, 120, 80, 80, 95, 62, 210};
const int kDefaultFormats[RTemplatePanel::kColumns] = {10001, 1, 2, 2, 0, -1, -1};

} // namespace

TFormBookmarks::TFormBookmarks(QWidget* parent, Qt::WindowFlags flags)
    : RTemplatePanel(parent, flags, kDefaultWidths, kDefaultFormats, &RConfig::fInspectorFont)
{
    setupUi(this);
    GridBookmarks->SetIsBookmarks(1);
    AttachGrid(GridBookmarks);
    connect(GridBookmarks, &QWidget::customContextMenuRequested, this,
            &TFormBookmarks::on_GridBookmarks_customContextMenuRequested);
    connect(ActionAddBookmark, &QAction::triggered, this, &TFormBookmarks::on_ActionAddBookmark_triggered);
    connect(ActionEditBookmark, &QAction::triggered, this, &TFormBookmarks::on_ActionEditBookmark_triggered);
    connect(ActionRemoveBookmark, &QAction::triggered, this, &TFormBookmarks::on_ActionRemoveBookmark_triggered);
    connect(ActionClearAllBookmarks, &QAction::triggered, this, &TFormBookmarks::on_ActionClearAllBookmarks_triggered);
    connect(ActionAllowDocking, &QAction::triggered, this, &TFormBookmarks::on_ActionAllowDocking_triggered);
    connect(ActionExportCSV, &QAction::triggered, this, &TFormBookmarks::on_ActionExportCSV_triggered);
    connect(ActionImport, &QAction::triggered, this, &TFormBookmarks::on_ActionImport_triggered);
    FormBookmarks = this;
    TFormAddBookmark::fSelectBookmarkRow = &TFormBookmarks::SelectBookmarkRow;
}

TFormBookmarks::~TFormBookmarks()
{
    if (FormBookmarks == this) {
        FormBookmarks = nullptr;
        TFormAddBookmark::fSelectBookmarkRow = nullptr;
    }
}

void TFormBookmarks::Refresh()
{
    TFormEdit* document = gEdit;
    RCompile* bookmarks = document ? document->GetBookmarks() : nullptr;
    if (bookmarks && !bookmarks->variableViews[0])
        bookmarks->BuildVariableViews(0, 1, 0, 0);
    if (GridBookmarks->GetEdit() == document && GridBookmarks->GetCompile() == bookmarks)
        GridBookmarks->Refresh();
    else
        GridBookmarks->Attach(document, bookmarks, 0);
}

void TFormBookmarks::SelectBookmark(int row)
{
    const QModelIndex current = GridBookmarks->currentIndex();
    const int column = current.isValid() ? current.column() : 0;
    if (GridBookmarks->model() && row >= 0 && row < GridBookmarks->model()->rowCount())
        GridBookmarks->setCurrentIndex(GridBookmarks->model()->index(row, column));
}

void TFormBookmarks::SelectBookmarkRow(TFormEdit* document, RVariable* bookmark)
{
    if (!FormBookmarks || !FormBookmarks->isVisible() || !document || !document->GetBookmarks())
        return;
    RVariableViewList* rows = document->GetBookmarks()->GetVariableViews(0);
    for (int row = 0; rows && row < rows->GetCount(); ++row)
        if (rows->GetRow(row)->variable == bookmark) {
            FormBookmarks->SelectBookmark(row);
            return;
        }
}

void TFormBookmarks::SaveInspectorVariablesScrollState()
{
    if (!gEdit)
        return;
    TFormEdit::RBookmarksPanelState& state = gEdit->fBookmarksPanelState;
    SaveGridPlace(GridBookmarks, state.scrollX, state.scrollY, state.row, state.column);
}

void TFormBookmarks::RestoreInspectorVariablesScrollState()
{
    if (!gEdit)
        return;
    const TFormEdit::RBookmarksPanelState& state = gEdit->fBookmarksPanelState;
    RestoreGridPlace(GridBookmarks, state.scrollX, state.scrollY, state.row, state.column);
}

// ---- Context menu and commands ----

void TFormBookmarks::on_GridBookmarks_customContextMenuRequested(const QPoint& point)
{
    if (!fContextMenu) {
        fContextMenu = new QMenu(this);
        fContextMenu->addActions({ActionAddBookmark, ActionEditBookmark, ActionRemoveBookmark});
        fContextMenu->addSeparator();
        GridBookmarks->CreateCopyContextMenu(fContextMenu);
        fContextMenu->addSeparator();
        fContextMenu->addActions({ActionExportCSV, ActionImport});
        fContextMenu->addSeparator();
        fContextMenu->addActions({GridBookmarks->ActionGotoAddress, GridBookmarks->ActionGotoSector});
        fContextMenu->addSeparator();
        fContextMenu->addMenu(GridBookmarks->CreateFormatContextMenu());
        fContextMenu->addSeparator();
        fContextMenu->addAction(ActionClearAllBookmarks);
        fContextMenu->addSeparator();
        fContextMenu->addAction(ActionAllowDocking);
    }
    ConfigureContextMenu();
    GridBookmarks->Popup(fContextMenu, point);
}

void TFormBookmarks::ConfigureContextMenu()
{
    GridBookmarks->ConfigureContextMenu();
    const RList* rows = GridBookmarks->GetVariableViews();
    const QModelIndex current = GridBookmarks->currentIndex();
    const int row = current.isValid() ? current.row() : -1;
    const bool onRow = rows && row < rows->GetCount();
    ActionAddBookmark->setVisible(!onRow && gEdit);
    ActionEditBookmark->setVisible(onRow);
    ActionRemoveBookmark->setVisible(onRow);
    ActionClearAllBookmarks->setVisible(true);
    R_DockUpdateActions(this, ActionAllowDocking, nullptr);
}

void TFormBookmarks::on_ActionAddBookmark_triggered(bool)
{
    if (fAddBookmarkCommand)
        fAddBookmarkCommand->trigger();
}

void TFormBookmarks::on_ActionEditBookmark_triggered(bool)
{
    if (fAddBookmarkCommand)
        fAddBookmarkCommand->trigger();
}

void TFormBookmarks::on_ActionRemoveBookmark_triggered(bool)
{
    TFormEdit* document = gEdit;
    RCompile* bookmarks = document ? document->GetBookmarks() : nullptr;
    if (!bookmarks)
        return;
    RVariableViewList* rows = bookmarks->GetVariableViews(0);
    const QModelIndex current = GridBookmarks->currentIndex();
    const int row = current.isValid() ? current.row() : -1;
    if (!rows || row < 0 || row >= rows->GetCount())
        return;
    const Rint64 start = rows->GetRow(row)->start;
    if (!FormAddBookmark)
        FormAddBookmark = new TFormAddBookmark(window(), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                                             Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    if (!FormAddBookmark->FindBookmark(document, start, nullptr))
        return;
    document->SetSelection(start, 0, 0, 0, -1000000.0, -1000000.0);
    document->SetCursor(start, 0, -1, 2, 0);
    FormAddBookmark->RemoveBookmark(start);
}

void TFormBookmarks::on_ActionClearAllBookmarks_triggered(bool)
{
    if (fClearAllBookmarksCommand)
        fClearAllBookmarksCommand->trigger();
}

void TFormBookmarks::on_ActionAllowDocking_triggered(bool checked)
{
    SetAllowDocking(checked);
}

void TFormBookmarks::on_ActionExportCSV_triggered(bool)
{
    ExportNamesCSV(QStringLiteral("Bookmarks"));
}

void TFormBookmarks::on_ActionImport_triggered(bool)
{
    if (!gEdit) {
        R_ShowError(tr("Please select a file before importing bookmarks."));
        return;
    }
    RPanelHost* host = R_GetPanelHost();
    const QString name = host ? host->GetCSVImportFilename(QStringLiteral("Bookmarks.csv")) : QString();
    if (name.isEmpty())
        return;
    GridBookmarks->ImportBookmarksCSV(name);
    Refresh();
}

// ---- Options ----

int TFormBookmarks::WriteOptions(FILE* file, int, TFormBookmarks* panel)
{
    return WriteRecord(file, panel, kDefaultWidths, kDefaultFormats);
}

int TFormBookmarks::ReadOptions(FILE* file, int version, TFormBookmarks* panel)
{
    static constexpr RecordVersions kVersions = {
        kBookmarksNoRecordUpTo, kBookmarksNameFormatResetUpTo, kBookmarksColorWidthResetUpTo,
        kBookmarksSelectByFrom, kBookmarksWheelFrom,           0,
        kBookmarksColorColumn,  kBookmarksColorWidth,          false};
    return ReadRecord(file, version, panel, kVersions, kDefaultWidths, kDefaultFormats);
}
