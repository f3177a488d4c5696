// The Toolbars page: the command tree to drag from, the toolbar editor over the working layouts, and New, Rename
// and Delete for toolbars; list entries that are renamed or dropped follow into the toolbars and the menus.

#include "FormOptions.h"
#include "RCustomMenuTree.h"
#include "RMessages.h"
#include "ROptionsSubForm.h"
#include "RToolBarList.h"
#include "RToolBarTree.h"
#include "ui_FormOptionsMenus.h"
#include "ui_FormOptionsToolbars.h"

#include <QHeaderView>
#include <QInputDialog>
#include <QPushButton>
#include <QTreeWidget>

namespace {

void Warn(const QString& text)
{
    R_MessageBox(QMessageBox::Warning, text, QStringLiteral("&OK"), QMessageBox::AcceptRole);
}

// Empty when the user cancelled; set is false then.
QString AskToolbarName(QWidget* parent, const QString& title, const QString& text, bool* set)
{
    return QInputDialog::getText(parent, title, QStringLiteral("Please enter the new toolbar name:"), QLineEdit::Normal,
                                 text, set);
}

} // namespace

void TFormOptions::SetupToolbarsPage()
{
    fToolBars = std::make_unique<RToolBarList>();
    fToolbarsPage = R_BuildSubForm<Ui_FormOptionsToolbars>(PageToolsbars);

    SetupActionTree(fToolbarsPage->TreeToolbarActions);
    fToolbarsPage->TreeToolbars->SetToolBars(fToolBars.get());

    connect(fToolbarsPage->ButtonToolbarNew, &QPushButton::clicked, this, &TFormOptions::on_ButtonToolbarNew_clicked);
    connect(fToolbarsPage->ButtonToolbarRename, &QPushButton::clicked, this,
            &TFormOptions::on_ButtonToolbarRename_clicked);
    connect(fToolbarsPage->ButtonToolbarDelete, &QPushButton::clicked, this,
            &TFormOptions::on_ButtonToolbarDelete_clicked);
}

void TFormOptions::SetupActionTree(QTreeWidget* tree)
{
    tree->setDragDropMode(QAbstractItemView::DragOnly);
    tree->setIndentation(20);
    tree->setTextElideMode(Qt::ElideNone);
    tree->header()->setStretchLastSection(false);
    tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tree->header()->setMinimumSectionSize(150);
}

int TFormOptions::FindWorkingToolBar(const QString& name, int skip) const
{
    for (int i = 0; i < fToolBars->GetCount(); ++i) {
        const RToolBarInfo* layout = fToolBars->Get(i);
        if (i != skip && !layout->isDeleted && layout->name == name)
            return i;
    }
    return -1;
}

void TFormOptions::on_ButtonToolbarNew_clicked()
{
    bool set = false;
    const QString name = AskToolbarName(this, QStringLiteral("Create Toolbar"), QString(), &set);
    if (!set)
        return;
    if (name.isEmpty()) {
        Warn(QStringLiteral("Invalid toolbar name."));
        return;
    }
    if (FindWorkingToolBar(name) >= 0) {
        Warn(QStringLiteral("Toolbar could not be created. Another toolbar with the name '") + name +
             QStringLiteral("' already exists."));
        return;
    }
    auto layout = std::make_unique<RToolBarInfo>();
    layout->name = name;
    layout->isBuiltIn = 0;
    // The deleted ones stay at the end, out of the editor's rows.
    int at = fToolBars->GetCount();
    while (at > 0 && fToolBars->Get(at - 1)->isDeleted)
        --at;
    fToolBars->Insert(at, std::move(layout));
    fToolbarsPage->TreeToolbars->CalculateTextWidth();
    fToolbarsPage->TreeToolbars->Refresh();
    fToolbarsPage->TreeToolbars->setCurrentIndex(fToolbarsPage->TreeToolbars->model()->index(at, 0));
}

void TFormOptions::on_ButtonToolbarRename_clicked()
{
    const QModelIndex current = fToolbarsPage->TreeToolbars->currentIndex();
    const int row = current.isValid() ? current.row() : -1;
    if (row < 0 || row >= fToolBars->GetCount()) {
        Warn(QStringLiteral("Please select a valid toolbar."));
        return;
    }
    RToolBarInfo* layout = fToolBars->Get(row);
    if (layout->isBuiltIn) {
        Warn(QStringLiteral("Cannot rename a built-in toolbar."));
        return;
    }
    bool set = false;
    const QString name = AskToolbarName(this, QStringLiteral("Rename Toolbar"), layout->name, &set);
    if (!set)
        return;
    if (FindWorkingToolBar(name, row) >= 0) {
        Warn(QStringLiteral("Toolbar could not be renamed. Another toolbar with the name '") + name +
             QStringLiteral("' already exists."));
        return;
    }
    layout->name = name;
    fToolbarsPage->TreeToolbars->CalculateTextWidth();
    fToolbarsPage->TreeToolbars->Refresh();
    fToolbarsPage->TreeToolbars->setCurrentIndex(fToolbarsPage->TreeToolbars->model()->index(row, 0));
}

void TFormOptions::on_ButtonToolbarDelete_clicked()
{
    const QModelIndex current = fToolbarsPage->TreeToolbars->currentIndex();
    const int row = current.isValid() ? current.row() : -1;
    if (row < 0 || row >= fToolBars->GetCount()) {
        Warn(QStringLiteral("Please select a valid toolbar."));
        return;
    }
    if (fToolBars->Get(row)->isBuiltIn) {
        Warn(QStringLiteral("Cannot delete a built-in toolbar."));
        return;
    }
    fToolBars->MoveToEnd(row);
    fToolBars->Get(fToolBars->GetCount() - 1)->isDeleted = 1;
    fToolbarsPage->TreeToolbars->CalculateTextWidth();
    fToolbarsPage->TreeToolbars->Refresh();
}

void TFormOptions::ToolbarAndCustomMenuRenameAction(int kind, const QString& oldName, const QString& newName)
{
    if (oldName == newName)
        return;
    const QString from = GetListName(kind) + oldName;
    const QString to = GetListName(kind) + newName;
    for (int i = 0; i < fToolBars->GetCount(); ++i) {
        RToolBarInfo* layout = fToolBars->Get(i);
        for (int r = 0; r < layout->GetNumRecords(); ++r) {
            if (layout->GetRecord(r)->name == from) {
                layout->GetRecord(r)->name = to;
                layout->modified = 1;
            }
        }
    }
    fToolbarsPage->TreeToolbars->Refresh();
    for (const auto& menu : fCustomMenus)
        if (menu->RenameRecords(from, to, nullptr))
            menu->modified = 1;
    fMenusPage->TreeMenus->Refresh();
}

void TFormOptions::ToolbarAndCustomMenuDeleteAction(int kind, const QString& name)
{
    const QString action = GetListName(kind) + name;
    for (int i = 0; i < fToolBars->GetCount(); ++i) {
        RToolBarInfo* layout = fToolBars->Get(i);
        for (int r = layout->GetNumRecords() - 1; r >= 0; --r) {
            if (layout->GetRecord(r)->name == action) {
                layout->DeleteRecord(r);
                layout->modified = 1;
            }
        }
    }
    fToolbarsPage->TreeToolbars->Refresh();
    for (const auto& menu : fCustomMenus)
        if (menu->DeleteRecord(action, nullptr))
            menu->modified = 1;
    fMenusPage->TreeMenus->Refresh();
}

void TFormOptions::ToolbarAndCustomMenuCheckOrphanActions(int kind)
{
    const QString prefix = GetListName(kind);
    if (prefix.isEmpty())
        return;
    QStringList names;
    for (int i = 0; i < GetListSize(kind); ++i)
        names << GetListItem(kind, i, 0, 0);
    for (int i = 0; i < fToolBars->GetCount(); ++i) {
        RToolBarInfo* layout = fToolBars->Get(i);
        for (int r = layout->GetNumRecords() - 1; r >= 0; --r) {
            const QString& entry = layout->GetRecord(r)->name;
            if (entry.startsWith(prefix) && !names.contains(entry.mid(prefix.size()))) {
                layout->DeleteRecord(r);
                layout->modified = 1;
            }
        }
    }
    fToolbarsPage->TreeToolbars->Refresh();
    for (const auto& menu : fCustomMenus)
        if (menu->CheckOrphanActions(prefix, names, nullptr))
            menu->modified = 1;
    fMenusPage->TreeMenus->Refresh();
}
