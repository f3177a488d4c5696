// The grid's menus: the column display format menu and the variables context menu, built from the grid's actions
// and relabelled, hidden and checked before each popup.

#include "RCompile.h"
#include "RCompileWindowLink.h"
#include "RTemplateTableModel.h"
#include "RTemplateView.h"
#include "RUtilNumber.h"
#include "RVariableViewList.h"

#include <QHeaderView>
#include <QMenu>

void RTemplateView::ConnectMenus()
{
    connect(horizontalHeader(), &QHeaderView::customContextMenuRequested, this,
            &RTemplateView::On_Header_customContextMenuRequested);
    connect(ActionExportCSV, &QAction::triggered, this, &RTemplateView::on_ActionExportCSV_triggered);
    connect(ActionExportXML, &QAction::triggered, this, &RTemplateView::on_ActionExportXML_triggered);
}

QMenu* RTemplateView::CreateFormatContextMenu()
{
    if (fFormatMenu)
        return fFormatMenu;
    fFormatMenu = new QMenu(tr("Column &Display Format"), this);
    QMenu* name = fFormatMenu->addMenu(tr("&Name Column"));
    name->addActions({ActionFormatCol1TypeName, ActionFormatCol1Name});
    QMenu* value = fFormatMenu->addMenu(tr("&Value Column"));
    value->addActions({ActionFormatCol2Default, ActionFormatCol2Hex, ActionFormatCol2Decimal,
                       ActionFormatCol2DecimalHex, ActionFormatCol2Octal, ActionFormatCol2Binary});
    QMenu* start = fFormatMenu->addMenu(tr("&Start Column"));
    start->addActions({ActionFormatCol3Hex, ActionFormatCol3Decimal, ActionFormatCol3DecimalHex});
    start->addSeparator();
    QMenu* addresses = start->addMenu(tr("&Start Addresses"));
    addresses->addActions({ActionStartAddressesLocal, ActionStartAddressesGlobal, ActionStartAddressesOffset});
    start->addSeparator();
    start->addAction(ActionFormatCol3Show);
    QMenu* size = fFormatMenu->addMenu(tr("Si&ze Column"));
    size->addActions({ActionFormatCol4Hex, ActionFormatCol4Decimal, ActionFormatCol4DecimalHex});
    size->addSeparator();
    size->addAction(ActionFormatCol4Show);
    fFormatMenu->addMenu(tr("&Type Column"))->addAction(ActionFormatCol5Show);
    fFormatMenu->addMenu(tr("&Color Column"))->addAction(ActionFormatCol6Show);
    fFormatMenu->addMenu(tr("C&omment Column"))->addAction(ActionFormatCol7Show);
    fFormatMenu->addSeparator();
    QMenu* selectBy = CreateSelectByContextMenu();
    selectBy->setParent(fFormatMenu, selectBy->windowFlags());
    fFormatMenu->addMenu(selectBy);
    return fFormatMenu;
}

void RTemplateView::CreateVariablesContextMenu(QMenu* menu)
{
    menu->addAction(ActionGotoDefinition);
    menu->addAction(ActionGotoTypeDefinition);
    menu->addSeparator();
    CreateCopyContextMenu(menu);
    menu->addSeparator();
    menu->addAction(ActionExpandAllChildren);
    menu->addAction(ActionExpandAllNodes);
    menu->addSeparator();
    menu->addAction(ActionExportCSV);
    menu->addAction(ActionExportXML);
    menu->addSeparator();
    menu->addAction(ActionGotoAddress);
    menu->addAction(ActionGotoSector);
    menu->addSeparator();
    menu->addSeparator();
    menu->addMenu(CreateFormatContextMenu());
}

void RTemplateView::ConfigureFormatMenu()
{
    if (!fFormatMenu || !fModel || !fDisplayFormats)
        return;
    const int columns = fModel->columnCount();
    int column = 0;
    for (QAction* entry : fFormatMenu->actions()) {
        if (entry->isSeparator())
            break;
        if (column < columns)
            entry->setText(fModel->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString() +
                           QStringLiteral(" Column"));
        entry->setVisible(column < columns);
        ++column;
    }
    const int nameFormat = GetDisplayFormat(0);
    ActionFormatCol1TypeName->setChecked(nameFormat == kFormatTypeAndName);
    ActionFormatCol1Name->setChecked(nameFormat == kFormatNameOnly);
    const struct
    {
        QAction* action;
        int column, format;
    } checks[] = {
        {ActionFormatCol2Default, 1, 0},    {ActionFormatCol2Hex, 1, 2},     {ActionFormatCol2Decimal, 1, 1},
        {ActionFormatCol2DecimalHex, 1, 6}, {ActionFormatCol2Octal, 1, 3},   {ActionFormatCol2Binary, 1, 4},
        {ActionFormatCol3Hex, 2, 2},        {ActionFormatCol3Decimal, 2, 1}, {ActionFormatCol3DecimalHex, 2, 6},
        {ActionFormatCol4Hex, 3, 2},        {ActionFormatCol4Decimal, 3, 1}, {ActionFormatCol4DecimalHex, 3, 6}};
    for (const auto& check : checks) {
        const int format = fDisplayFormats[check.column] == -1 ? -1 : GetDisplayFormat(check.column);
        check.action->setChecked(format != -1 && format == check.format);
    }
    QAction* const shows[] = {ActionFormatCol3Show, ActionFormatCol4Show, ActionFormatCol5Show, ActionFormatCol6Show,
                              ActionFormatCol7Show};
    for (int i = 0; i < 5; ++i)
        shows[i]->setChecked(IsColumnVisible(i + 2) != 0);
    if (fStartAddressesType) {
        ActionStartAddressesLocal->setChecked(*fStartAddressesType == 1);
        ActionStartAddressesGlobal->setChecked(*fStartAddressesType == 0);
        ActionStartAddressesOffset->setChecked(*fStartAddressesType == 2);
    }
    ConfigureSelectByMenu();
}

bool RTemplateView::ConfigureGotoMenu(QMenu* menu, QAction* address, QAction* sector)
{
    const QModelIndex current = currentIndex();
    QString text;
    if (current.isValid() && GetVarEditor(1, current.row()) != 2)
        text = GetData(1, current.row()).toString();
    int status = -1;
    Rint64 value = 0;
    if (!text.isEmpty()) {
        const int blank = int(text.indexOf(QLatin1Char(' ')));
        if (blank > 0)
            text.truncate(blank);
        value = R_StringToInt(text, 1, &status, 1);
    }
    const bool show = status == 0 && value > 0;
    address->setVisible(show);
    sector->setVisible(show);
    if (menu)
        menu->menuAction()->setVisible(show);
    if (!show) {
        fGotoAddress = 0;
        return false;
    }
    address->setText(tr("Goto &Address ") + text);
    sector->setText(tr("Goto &Sector ") + text);
    fGotoAddress = value;
    return true;
}

void RTemplateView::ConfigureContextMenu()
{
    ConfigureCopyMenu();
    auto* list = static_cast<RVariableViewList*>(GetVariableViews());
    const int rows = list ? list->GetCount() : 0;
    const QModelIndex current = currentIndex();
    const int row = current.isValid() ? current.row() : -1;
    const bool inList = fCompile && rows > 0 && row >= 0 && row < rows;
    ActionGotoDefinition->setVisible(inList && fCompile->CanGotoVariableViewDefinition(list, row, 0));
    ActionGotoTypeDefinition->setVisible(inList && fCompile->CanGotoVariableViewDefinition(list, row, 1));
    const bool expandable = list && row < rows;
    ActionExpandAllChildren->setVisible(expandable);
    ActionExpandAllNodes->setVisible(expandable);
    ActionClear->setVisible(true);
    RCompileWindowLink* link = GetWindowLink();
    ActionClear->setEnabled(!link || !link->GetDebugCompile());
    ConfigureFormatMenu();
    ActionShowLocalVariables->setVisible(GetShowLocalVariablesVisible());
    ActionShowLocalVariables->setChecked(GetShowLocalVariables() != 0);
    ConfigureGotoMenu(nullptr, ActionGotoAddress, ActionGotoSector);
}

void RTemplateView::On_Header_customContextMenuRequested(const QPoint& point)
{
    CreateFormatContextMenu();
    ConfigureFormatMenu();
    fFormatMenu->popup(horizontalHeader()->mapToGlobal(point));
}
