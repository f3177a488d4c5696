#include "RTemplateGridTable.h"

#include "RTableView.h"

#include <QHeaderView>
#include <QStandardItemModel>

RTemplateGridTable::RTemplateGridTable(RTableView* view) : fView(view)
{
    fModel = new QStandardItemModel(1, 0, view);
    view->setModel(fModel);
}

void RTemplateGridTable::AttachOptions(int count, int* widths, int*, int*, int*, int*)
{
    fCount = count;
    fWidths = widths;
    fModel->setColumnCount(count);
    for (int i = 0; i < count && fView; ++i)
        fView->setColumnWidth(i, widths[i]);
}

void RTemplateGridTable::Attach(TFormEdit*, RCompile* compile, int)
{
    fCompile = compile;
}

void RTemplateGridTable::Refresh()
{
    if (fView)
        fView->viewport()->update();
}

void RTemplateGridTable::UpdateTemplateResults(int, QWidget*)
{
    for (int i = 0; i < fCount && fView && fWidths; ++i)
        fView->setColumnWidth(i, fWidths[i]);
}

void RTemplateGridTable::SetGridFont(const QFont& font)
{
    if (fView)
        fView->setFont(font);
}

void RTemplateGridTable::SetGridPalette(const QPalette& palette)
{
    if (fView)
        fView->setPalette(palette);
}

void RTemplateGridTable::SetGridLines(int show)
{
    if (fView)
        fView->setShowGrid(show != 0);
}
