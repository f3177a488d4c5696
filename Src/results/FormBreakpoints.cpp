#include "FormBreakpoints.h"

#include "FormEdit.h"
#include "FormInput.h"
#include "RBreakpointItemDelegate.h"
#include "RBreakpointTableModel.h"
#include "RBreakpoints.h"
#include "RMainWindowLink.h"
#include "RWindowPlacement.h"

#include <QMenu>

TFormBreakpoints* FormBreakpoints = nullptr;

namespace {
constexpr Qt::WindowFlags kInputFlags =
    Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
} // namespace

TFormBreakpoints::TFormBreakpoints(QWidget* parent, Qt::WindowFlags flags)
    : RSingleColumnPanel(parent, kDefaultColumnWidth, QStringLiteral("Breakpoints"))
{
    setWindowFlags(windowFlags() | flags);
    setupUi(this);
    SetGrid(GridBreakpoints);
    FormBreakpoints = this;
    fModel = new RBreakpointTableModel(this);
    GridBreakpoints->setModel(fModel);
    GridBreakpoints->setItemDelegate(new RBreakpointItemDelegate(GridBreakpoints));
    GridBreakpoints->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridBreakpoints->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(GridBreakpoints, &QAbstractItemView::activated, this, &TFormBreakpoints::on_GridBreakpoints_activated);
    connect(GridBreakpoints, &QWidget::customContextMenuRequested, this,
            &TFormBreakpoints::on_GridBreakpoints_customContextMenuRequested);
    connect(ActionAddBreakpoint, &QAction::triggered, this, &TFormBreakpoints::on_ActionAddBreakpoint_triggered);
    connect(ActionRemoveBreakpoint, &QAction::triggered, this, &TFormBreakpoints::on_ActionRemoveBreakpoint_triggered);
    connect(ActionClear, &QAction::triggered, this, &TFormBreakpoints::on_ActionClear_triggered);
    connect(ActionCopy, &QAction::triggered, this, &TFormBreakpoints::on_ActionCopy_triggered);
    connect(ActionCopyRow, &QAction::triggered, this, &TFormBreakpoints::on_ActionCopyRow_triggered);
    connect(ActionCopyColumn, &QAction::triggered, this, &TFormBreakpoints::on_ActionCopyColumn_triggered);
    connect(ActionCopyTable, &QAction::triggered, this, &TFormBreakpoints::on_ActionCopyTable_triggered);
    connect(ActionExportCSV, &QAction::triggered, this, &TFormBreakpoints::on_ActionExportCSV_triggered);
    connect(ActionExportXML, &QAction::triggered, this, &TFormBreakpoints::on_ActionExportXML_triggered);
    connect(ActionAllowDocking, &QAction::triggered, this, &TFormBreakpoints::on_ActionAllowDocking_triggered);
    fContextMenu = std::make_unique<QMenu>();
    fContextMenu->addActions({ActionAddBreakpoint, ActionRemoveBreakpoint});
    fContextMenu->addSeparator();
    fContextMenu->addActions({ActionCopy, ActionCopyTable});
    fContextMenu->addSeparator();
    fContextMenu->addAction(ActionClear);
    fContextMenu->addSeparator();
    fContextMenu->addAction(ActionAllowDocking);
}

TFormBreakpoints::~TFormBreakpoints()
{
    if (FormBreakpoints == this)
        FormBreakpoints = nullptr;
}

RBreakpoints* TFormBreakpoints::ActiveBreakpoints()
{
    return gEdit ? gEdit->GetBreakpoints() : nullptr;
}

QString TFormBreakpoints::GetBreakpointCell(int, int row) const
{
    RBreakpoints* breakpoints = ActiveBreakpoints();
    if (!breakpoints || row < 0 || row >= breakpoints->GetNumBreakpoints())
        return QString();
    return QStringLiteral("Line %1").arg(breakpoints->GetBreakpointLine(row) + 1);
}

void TFormBreakpoints::Refresh()
{
    fModel->Reset();
}

void TFormBreakpoints::showEvent(QShowEvent* event)
{
    RResultPanel::showEvent(event);
    Refresh();
}

void TFormBreakpoints::SelectBreakpoint(int) {}

void TFormBreakpoints::on_GridBreakpoints_activated(const QModelIndex& index)
{
    TFormEdit* document = gEdit;
    RBreakpoints* breakpoints = ActiveBreakpoints();
    if (!document || !breakpoints || !index.isValid() || index.row() >= breakpoints->GetNumBreakpoints())
        return;
    // A breakpoint past the end of an edited file has nowhere to go.
    const Rint64 line = breakpoints->GetBreakpointLine(index.row());
    if (line < 0 || line >= document->GetNumLines())
        return;
    document->GotoLine(line + 1, 0, 0, 0);
    document->Focus();
}

void TFormBreakpoints::ConfigureContextMenu(int, int row)
{
    TFormEdit* document = gEdit;
    RBreakpoints* breakpoints = ActiveBreakpoints();
    const int count = breakpoints ? breakpoints->GetNumBreakpoints() : 0;
    ActionAddBreakpoint->setVisible(document && (document->IsScript() || document->IsTemplate()));
    ActionRemoveBreakpoint->setVisible(row >= 0 && row < count);
    ActionClear->setVisible(count > 0);
    R_DockUpdateActions(this, ActionAllowDocking, nullptr);
}

void TFormBreakpoints::on_GridBreakpoints_customContextMenuRequested(const QPoint& point)
{
    const QModelIndex current = GridBreakpoints->currentIndex();
    ConfigureContextMenu(current.isValid() ? current.column() : -1, current.isValid() ? current.row() : -1);
    fContextMenu->popup(GridBreakpoints->viewport()->mapToGlobal(point));
}

void TFormBreakpoints::on_ActionAddBreakpoint_triggered(bool)
{
    TFormEdit* document = gEdit;
    if (!document)
        return;
    if (!FormInput) {
        RMainWindowLink* main = R_GetMainWindowLink();
        FormInput = new TFormInput(main ? main->GetFrameWindow() : nullptr, kInputFlags);
    }
    FormInput->Setup(QStringLiteral("Add Breakpoint"), QStringLiteral("Enter the line number of the breakpoint:"),
                     QStringLiteral("1"), 1, document->GetNumLines());
    if (FormInput->exec() != QDialog::Accepted)
        return;
    int error = 0;
    const Rint64 line = FormInput->GetIntValue(&error, 1);
    // The dialog checked the range; the document may have been closed while it was open.
    if (error == 0 && gEdit == document)
        emit onBreakpointToggle(line - 1, 1);
}

void TFormBreakpoints::on_ActionRemoveBreakpoint_triggered(bool)
{
    RBreakpoints* breakpoints = ActiveBreakpoints();
    if (!breakpoints)
        return;
    const QModelIndex current = GridBreakpoints->currentIndex();
    if (current.isValid() && current.row() < breakpoints->GetNumBreakpoints())
        breakpoints->ClearBreakpoint(breakpoints->GetBreakpointLine(current.row()));
    emit onBreakpointsModified();
}

void TFormBreakpoints::on_ActionClear_triggered(bool)
{
    RBreakpoints* breakpoints = ActiveBreakpoints();
    if (!breakpoints)
        return;
    breakpoints->ClearBreakpoints();
    emit onBreakpointsModified();
}

int TFormBreakpoints::WriteOptions(FILE* file, int, TFormBreakpoints* panel)
{
    return WriteWidth(file, panel, kDefaultColumnWidth);
}

int TFormBreakpoints::ReadOptions(FILE* file, int version, TFormBreakpoints* panel)
{
    return ReadWidth(file, version, kNoRecordUpTo, panel, kDefaultColumnWidth);
}
