#include "RMainNavigationHost.h"

#include "FormEdit.h"
#include "FormVariables.h"
#include "FormZyqEd.h"
#include "RTemplateView.h"
#include "RUtilText.h"

#include <QApplication>

TFormEdit* RMainNavigationHost::FindDocument(const QString& fileName)
{
    return fWindow->FindEditPtrFromFilename(fileName, 0);
}

TFormEdit* RMainNavigationHost::OpenDocument(const QString& fileName)
{
    return fWindow->MainDocumentOpen()->OpenFile(true, fileName) < 0 ? nullptr : gEdit;
}

void RMainNavigationHost::SelectDocument(TFormEdit* document)
{
    fWindow->SelectFile(document, 0);
}

bool RMainNavigationHost::JumpToVariablesRow(int row, Rint64 position, int acceptLocal)
{
    if (!FormVariables)
        return false;
    FormVariables->JumpToTemplateRow(row, position, 1, acceptLocal);
    return true;
}

RNavigationCommandsHost::ResultsRow RMainNavigationHost::FocusedResultsRow()
{
    ResultsRow found;
    auto* view = qobject_cast<RTemplateView*>(QApplication::focusWidget());
    if (!view)
        return found;
    found.row = view->currentIndex().row();
    if (const QAbstractItemModel* model = view->model(); model && found.row >= 0) {
        found.text = model->index(found.row, 0).data(Qt::DisplayRole).toString();
        const QString value = model->index(found.row, 1).data(Qt::DisplayRole).toString();
        if (!value.isEmpty())
            found.text += QLatin1Char('=') + value;
    }
    if (gEdit && R_IsChildOf(gEdit, view))
        found.view = 1;
    else if (FormVariables && R_IsChildOf(FormVariables, view))
        found.view = 2;
    return found;
}

void RMainNavigationHost::UpdateEditMenu()
{
    fWindow->UpdateMenuEdit();
}

QWidget* RMainNavigationHost::ListParent()
{
    return fWindow;
}
