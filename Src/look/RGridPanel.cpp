#include "RGridPanel.h"

#include "RSettingsStream.h"
#include "RTableView.h"
#include "RWindowPlacement.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>

namespace {

// Files up to these versions lack the select-by mode and the wheel flag.
constexpr int kLastVersionWithoutSelectBy = 14005;
constexpr int kLastVersionWithoutWheel = 15023;

} // namespace

QMenu* RGridPanel::AddGridEntries(QMenu* menu, RTableView* grid, QAction* exportCSV,
                                  std::span<const RFormatColumnActions> columns)
{
    grid->CreateCopyContextMenu(menu);
    menu->addSeparator();
    menu->addAction(exportCSV);
    menu->addSeparator();
    QMenu* formatMenu = menu->addMenu(QStringLiteral("Column &Display Format"));
    for (const RFormatColumnActions& column : columns) {
        QMenu* columnMenu = formatMenu->addMenu(QString::fromLatin1(column.title));
        columnMenu->addAction(column.hex);
        columnMenu->addAction(column.decimal);
    }
    if (!columns.empty())
        formatMenu->addSeparator();
    QMenu* selectByMenu = grid->CreateSelectByContextMenu();
    selectByMenu->setParent(formatMenu, selectByMenu->windowFlags());
    formatMenu->addMenu(selectByMenu);
    return formatMenu;
}

void RGridPanel::AddClosingEntries(QMenu* menu, QAction* clear, QAction* allowDocking)
{
    menu->addSeparator();
    if (clear) {
        menu->addAction(clear);
        menu->addSeparator();
    }
    menu->addAction(allowDocking);
}

void RGridPanel::ConfigureEntries(QWidget* panel, RTableView* grid, std::span<const RFormatColumnActions> columns,
                                  const int* formats, QAction* allowDocking)
{
    grid->ConfigureCopyMenu();
    grid->ConfigureSelectByMenu();
    for (size_t i = 0; i < columns.size(); ++i) {
        columns[i].hex->setChecked(formats[i] == 2);
        columns[i].decimal->setChecked(formats[i] == 1);
    }
    R_DockUpdateActions(panel, allowDocking, nullptr);
}

void RGridPanel::PopupUnderHeader(RTableView* grid, QMenu* formatMenu, const QPoint& point)
{
    formatMenu->exec(grid->horizontalHeader()->mapToGlobal(point));
}

bool RGridPanel::WriteColumnLists(FILE* file, int columns, const int* widths, const int* formats)
{
    bool ok = R_WriteInt(columns, file);
    for (int i = 0; i < columns; ++i)
        ok = ok && R_WriteInt(widths[i], file);
    for (int i = 0; formats && i < columns; ++i)
        ok = ok && R_WriteInt(formats[i], file);
    return ok;
}

bool RGridPanel::ReadColumnLists(FILE* file, int columns, int* widths, int* formats)
{
    int count = 0;
    if (!R_ReadInt(&count, file))
        return false;
    for (int* values : {widths, formats}) {
        for (int i = 0; values && i < count; ++i) {
            int value = 0;
            if (!R_ReadInt(&value, file))
                return false;
            if (i < columns)
                values[i] = value;
        }
    }
    return true;
}

bool RGridPanel::WriteSelectFlags(FILE* file, int selectBy, int wheel)
{
    return R_WriteInt(selectBy, file) && R_WriteInt(wheel, file);
}

bool RGridPanel::ReadSelectFlags(FILE* file, int version, int* selectBy, int* wheel)
{
    if (version > kLastVersionWithoutSelectBy && !R_ReadInt(selectBy, file))
        return false;
    if (version > kLastVersionWithoutWheel && !R_ReadInt(wheel, file))
        return false;
    *selectBy = *selectBy == 1 ? 1 : 0;
    *wheel = *wheel == 1 ? 1 : 0;
    return true;
}
