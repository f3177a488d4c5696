#include "RMainCompareHost.h"

#include "FormEdit.h"
#include "FormZyqEd.h"
#include "RConfig.h"
#include "RFile.h"
#include "RTabWidget.h"
#include "RTabWidgetStack.h"
#include "RUtilPath.h"

namespace {

// The last-used folder slot of the open-file dialog.
constexpr int kOpenDirSlot = 0;

} // namespace

RMainCompareHost::RMainCompareHost(TFormZyqEd* window) : fWindow(window)
{
    R_SetCompareHost(this);
}

RMainCompareHost::~RMainCompareHost()
{
    if (R_GetCompareHost() == this)
        R_SetCompareHost(nullptr);
}

TFormEdit* RMainCompareHost::OpenCompareFile(const QString& fileName, bool readOnly)
{
    TFormEdit* opened = nullptr;
    const int result = fWindow->MainDocumentOpen()->OpenFile(true, fileName, nullptr, readOnly, 0, true, true, nullptr,
                                                             -1, -1, -1, -1, 1, -1, &opened);
    if (result < 0)
        return nullptr;
    return opened ? opened : gEdit;
}

TFormEdit* RMainCompareHost::CreateSecondWindow(TFormEdit* document)
{
    if (!document || !document->GetFile())
        return nullptr;
    return fWindow->CreateEditWindow(document->GetFile(), true);
}

void RMainCompareHost::SelectDocument(TFormEdit* document)
{
    if (document)
        fWindow->SelectFile(document, 0);
}

void RMainCompareHost::TileDocuments(TFormEdit* a, TFormEdit* b, bool horizontal)
{
    RTabWidgetStack* stack = fWindow->fTabWidgetStack;
    if (!stack || !a)
        return;
    stack->SetTabsHorizontal(horizontal ? 1 : 0);
    RTabWidget* first = stack->GetNumTabWidgets() > 0 ? stack->GetTabWidget(0) : nullptr;
    if (!first)
        return;
    if (a->GetTabWidget() != first)
        fWindow->MainTabGroups()->MoveEditWindow(a, first, first->count(), 0);
    first->setCurrentWidget(a);
    fWindow->SelectFile(a, 1);
    if (!b)
        return;
    if (stack->GetNumTabWidgets() < 2) {
        fWindow->MainTabGroups()->SplitTabWidget(first, b);
    } else {
        RTabWidget* second = stack->GetTabWidget(1);
        if (b->GetTabWidget() != second)
            fWindow->MainTabGroups()->MoveEditWindow(b, second, second->count(), 0);
        second->setCurrentWidget(b);
        fWindow->SelectFile(b, 1);
    }
    // The first group's document is the one the comparison starts from.
    fWindow->SelectFile(a, 1);
}

int RMainCompareHost::GetSynchronize() const
{
    return fWindow->fSynchronize;
}

void RMainCompareHost::SetSynchronize(int on)
{
    fWindow->fSynchronize = on ? 1 : 0;
    fWindow->ActionWindowsSynchronize->setChecked(on != 0);
}

void RMainCompareHost::SetSynchronizeQuietly(int on)
{
    fWindow->fSynchronize = on ? 1 : 0;
}

int RMainCompareHost::GetSynchronizeTemplate() const
{
    return fWindow->fSynchronizeTemplate;
}

void RMainCompareHost::SetSynchronizeTemplate(int on)
{
    fWindow->fSynchronizeTemplate = on ? 1 : 0;
    fWindow->ActionWindowsSynchronizeTemplate->setChecked(on != 0);
}

void RMainCompareHost::UpdateClearActions()
{
    fWindow->UpdateClearActions();
}

QStringList RMainCompareHost::GetRecentFiles() const
{
    QStringList names;
    if (!gConfig)
        return names;
    for (int i = 0; i < gConfig->fRecentFiles.GetCount(); ++i)
        names << gConfig->fRecentFiles.Get(i);
    return names;
}

QString RMainCompareHost::GetOpenFilter() const
{
    return RMainDocumentNew::GetFilter();
}

QString RMainCompareHost::GetOpenDirectory() const
{
    QString current;
    if (gEdit && gEdit->GetFile())
        current = R_GetPathName(gEdit->GetFile()->GetName(), true);
    return gConfig ? gConfig->GetLastDir(kOpenDirSlot, current) : current;
}

void RMainCompareHost::SetOpenDirectory(const QString& directory)
{
    if (gConfig)
        gConfig->SetLastDir(kOpenDirSlot, directory);
}

QWidget* RMainCompareHost::GetMainWidget()
{
    return fWindow;
}
