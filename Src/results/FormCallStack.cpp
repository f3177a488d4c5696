#include "FormCallStack.h"

#include "RCallStackTableModel.h"
#include "RCallstacktItemDelegate.h"
#include "RCompile.h"
#include "RMessages.h"
#include "RWindowPlacement.h"

#include <QMenu>

TFormCallStack* FormCallStack = nullptr;

namespace {
constexpr int kKindScript = 1;
constexpr int kKindTemplate = 2;
} // namespace

TFormCallStack::TFormCallStack(QWidget* parent, Qt::WindowFlags flags)
    : RSingleColumnPanel(parent, kDefaultColumnWidth, QStringLiteral("Call Stack"))
{
    setWindowFlags(windowFlags() | flags);
    setupUi(this);
    SetGrid(GridCallStack);
    FormCallStack = this;
    fModel = new RCallStackTableModel(this);
    GridCallStack->setModel(fModel);
    GridCallStack->setItemDelegate(new RCallstacktItemDelegate(GridCallStack));
    GridCallStack->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridCallStack->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(GridCallStack, &QAbstractItemView::activated, this, &TFormCallStack::on_GridCallStack_activated);
    connect(GridCallStack, &QWidget::customContextMenuRequested, this,
            &TFormCallStack::on_GridCallStack_customContextMenuRequested);
    connect(ActionCopy, &QAction::triggered, this, &TFormCallStack::on_ActionCopy_triggered);
    connect(ActionCopyRow, &QAction::triggered, this, &TFormCallStack::on_ActionCopyRow_triggered);
    connect(ActionCopyColumn, &QAction::triggered, this, &TFormCallStack::on_ActionCopyColumn_triggered);
    connect(ActionCopyTable, &QAction::triggered, this, &TFormCallStack::on_ActionCopyTable_triggered);
    connect(ActionExportCSV, &QAction::triggered, this, &TFormCallStack::on_ActionExportCSV_triggered);
    connect(ActionExportXML, &QAction::triggered, this, &TFormCallStack::on_ActionExportXML_triggered);
    connect(ActionAllowDocking, &QAction::triggered, this, &TFormCallStack::on_ActionAllowDocking_triggered);
    fContextMenu = std::make_unique<QMenu>();
    fContextMenu->addActions({ActionCopy, ActionCopyTable});
    fContextMenu->addSeparator();
    fContextMenu->addAction(ActionAllowDocking);
}

TFormCallStack::~TFormCallStack()
{
    if (FormCallStack == this)
        FormCallStack = nullptr;
}

void TFormCallStack::SetCompile(RCompile* compile)
{
    fCompile = compile;
    Refresh();
}

void TFormCallStack::Refresh()
{
    fModel->Reset();
}

void TFormCallStack::showEvent(QShowEvent* event)
{
    RResultPanel::showEvent(event);
    Refresh();
}

int TFormCallStack::GetRowCount() const
{
    return fCompile ? fCompile->GetCallStackSize() + 1 : 1;
}

QString TFormCallStack::GetCallStackCell(int, int row) const
{
    if (!fCompile || row < 0)
        return QString();
    const int frames = fCompile->GetCallStackSize();
    if (row < frames)
        return fCompile->GetCallStackText(frames - row - 1);
    if (row == frames)
        return QStringLiteral("(Main Program)");
    return QString();
}

void TFormCallStack::on_GridCallStack_activated(const QModelIndex& index)
{
    R_ClearStatusMessage();
    if (!fCompile)
        return;
    const int frames = fCompile->GetCallStackSize();
    const int row = index.isValid() ? index.row() : -1;
    fCompile->SetCallStackIndex(-1);
    if (row < 0 || row > frames)
        return;
    // The innermost frame waits where the run stopped; an outer one at the call that opened the next frame in.
    QString fileName;
    int line = -1;
    if (row == 0) {
        line = fCompile->breakLine;
        fileName = fCompile->breakFile;
    } else {
        line = fCompile->GetCallStackLineAndFile(frames - row, &fileName);
    }
    if (line >= 0) {
        emit onGotoLine(line, fileName, fCompile->scriptMode == 1 ? kKindScript : kKindTemplate, 0, 0);
        R_ShowStatusMessage(QStringLiteral("Jumped to line %1. Call frame activated.").arg(line + 1));
    }
    // The main program's row selects no frame: evaluation then sees the innermost scope.
    fCompile->SetCallStackIndex(frames - row - 1);
    emit onCallStackActivated();
}

void TFormCallStack::on_GridCallStack_customContextMenuRequested(const QPoint& point)
{
    R_DockUpdateActions(this, ActionAllowDocking, nullptr);
    fContextMenu->popup(GridCallStack->viewport()->mapToGlobal(point));
}

int TFormCallStack::WriteOptions(FILE* file, int, TFormCallStack* panel)
{
    return WriteWidth(file, panel, kDefaultColumnWidth);
}

int TFormCallStack::ReadOptions(FILE* file, int version, TFormCallStack* panel)
{
    return ReadWidth(file, version, kNoRecordUpTo, panel, kDefaultColumnWidth);
}
