#include "FormBookmarks.h"
#include "FormEdit.h"
#include "FormFindBar.h"
#include "FormInspector.h"
#include "FormOutputCompare.h"
#include "FormOutputDisasm.h"
#include "FormOutputFind.h"
#include "FormVariables.h"
#include "FormZyqEd.h"
#include "RConfig.h"
#include "RFile.h"
#include "RInterface.h"
#include "RLinefeeds.h"
#include "RMainGlobals.h"
#include "RStatusBar.h"
#include "RTabBar.h"
#include "RTabWidget.h"
#include "RTabWidgetStack.h"
#include "RUtilPath.h"

#include <QApplication>
#include <QStackedWidget>
#include <QUuid>
#include <algorithm>
#include <mutex>

namespace {

// Profile ids of the script and template profiles, and the syntax id of syntax-definition files.
constexpr int kScriptProfileID = -100;
constexpr int kTemplateProfileID = -200;
constexpr int kSyntaxFileSyntaxID = 45;

// Inserts with the object's signals blocked unless the insertion may make the tab current.
template <typename Bar, typename Insert> void InsertQuietly(Bar* bar, bool quiet, Insert insert)
{
    const bool was = quiet ? bar->blockSignals(true) : false;
    insert();
    if (quiet)
        bar->blockSignals(was);
}

} // namespace

TFormEdit* TFormZyqEd::CreateEditWindow(RFile* file, bool select, int fileKind, bool isNewFile, int stackIndex,
                                        int groupIndex, bool appendTab)
{
    auto* edit = new TFormEdit(this);
    edit->SetFile(file);
    connect(edit, &TFormEdit::onEnsureFileFocused, this, &TFormZyqEd::On_EnsureFileFocused, Qt::QueuedConnection);

    int syntaxID = -1;
    RInterface* profile = SetupEditWindowInterface(edit, fileKind, isNewFile, &syntaxID);

    // The placement setting follows what the window shows, not only how it was asked for.
    int category = fileKind;
    if (profile && profile->fID == kScriptProfileID)
        category = 1;
    else if (profile && profile->fID == kTemplateProfileID)
        category = 2;
    else if (syntaxID == kSyntaxFileSyntaxID)
        category = 4;

    file->AddView(edit);
    R_EditListAppend(edit);
    fEditOrder = edit->MoveToTopOfList(fEditOrder);

    RTabWidget* group = nullptr;
    if (stackIndex >= 0 && groupIndex >= 0) {
        RTabWidgetStack* stack =
            stackIndex == 0 ? fTabWidgetStack : MainTabGroups()->GetFloatingTabWidgetStack(stackIndex - 1);
        if (stack && stack->GetNumTabWidgets() > groupIndex)
            group = stack->GetTabWidget(groupIndex);
    }
    if (!group) {
        RTabWidget* current = gTabWidget;
        auto floatingGroup = [&] {
            return current && MainTabGroups()->IsFloatingTabWidget(current) ? current
                                                                            : MainTabGroups()->GetFloatingTabWidget();
        };
        if (fileKind == 3) {
            group = floatingGroup();
        } else {
            const int placement = category == 0   ? gConfig->fTabGroupMain
                                  : category == 4 ? gConfig->fTabGroupSyntax
                                                  : gConfig->fTabGroupScriptTemplate;
            if (placement == 0)
                group = current && !MainTabGroups()->IsFloatingTabWidget(current) ? current
                                                                                  : MainTabGroups()->GetMainTabWidget();
            else if (placement == 1)
                group = floatingGroup();
            else
                group = current;
        }
    }
    if (!group)
        group = MainTabGroups()->GetMainTabWidget();

    const int count = group->count();
    const int current = group->currentIndex();
    int position = 0;
    if (appendTab) {
        position = count;
    } else {
        switch (gConfig->fTabLocation) {
        case 0:
            position = count;
            break;
        case 2:
            position = current + 1;
            break;
        case 3:
            position = std::max(current, 0);
            break;
        default:
            position = 0;
            break;
        }
    }
    position = std::clamp(position, 0, count);

    // Doubled ampersands show the name as it is instead of making an accelerator of it.
    const QString text = R_ConvertAmpersands(R_GetBaseName(file->GetName()));
    edit->SetTabWidget(group);
    InsertQuietly(group, !select, [&] { group->insertTab(position, edit, text); });
    if (RTabBar* linked = group->tabBar()->fLinkedBar)
        InsertQuietly(linked, !select, [&] { linked->insertTab(position, text); });
    if (select)
        MainTabGroups()->SelectTabWidget(group);

    if (RTabWidgetStack* stack = group->fTabWidgetStack)
        stack->UpdateTabWidgetsDragStatus();
    edit->Initialize();
    file->UpdateAllTitles();

    if (select) {
        SelectFile(edit, 0);
        group->SkipAnimatedScroll();
    }
    return edit;
}

void TFormZyqEd::InsertEditWindow(RTabWidgetStack* stack, REditPage* page, bool select, int groupIndex, int position)
{
    if (!stack || !page || stack->GetNumTabWidgets() == 0)
        return;
    RTabWidget* group = groupIndex >= 0 && groupIndex < stack->GetNumTabWidgets() ? stack->GetTabWidget(groupIndex)
                                                                                  : stack->GetTabWidget(0);
    page->SetTabWidget(group);
    if (position < 0 || position > group->count())
        position = group->count();
    group->insertTab(position, page, page->GetCaption());
    if (RTabBar* linked = group->tabBar()->fLinkedBar)
        linked->insertTab(position, page->GetCaption());
    if (select)
        SelectFile(page, 0);
    MainTabGroups()->UpdateTabWidgetsDragStatus();
}

int TFormZyqEd::SelectFile(REditPage* page, int force)
{
    if (page == gEditPage && !force)
        return 0;
    auto* edit = qobject_cast<TFormEdit*>(page);
    const bool hadDocument = gEdit != nullptr;

    if (gEdit) {
        if (FormOutputFind)
            FormOutputFind->SaveFindScrollState();
        if (FormOutputCompare)
            FormOutputCompare->SaveCompareScrollState();
        gEdit->SetActive(0);
        if (FormBookmarks)
            FormBookmarks->SaveInspectorVariablesScrollState();
        if (FormOutputDisasm)
            FormOutputDisasm->SaveInspectorVariablesScrollState();
        if (FormVariables)
            FormVariables->SaveInspectorVariablesScrollState();
    }

    gEdit = edit;
    gEditPage = page;

    auto showPage = [this](REditPage* shown) {
        MainTabGroups()->SelectTabWidget(shown->GetTabWidget());
        // A hidden floating window comes back; the main window is shown by the start-up itself.
        if (gTabWidgetStack && gTabWidgetStack->fFloating && !gTabWidgetStack->window()->isVisible())
            MainTabGroups()->ShowTabWidgetStack(gTabWidgetStack);
        shown->MoveToFront(0);
    };
    if (edit) {
        gFile = edit->GetFile();
        edit->SetActive(1);
        showPage(edit);
        fEditOrder = edit->MoveToTopOfList(fEditOrder);
    } else {
        gFile = nullptr;
        if (page)
            showPage(page);
        else
            MainTabGroups()->SelectTabWidget(nullptr);
    }

    ClearStatusMessage();
    if (!gEdit)
        HideAppBar();
    else if (FormFindBar && FormFindBar->isVisible())
        FormFindBar->CheckIfHideNeeded();
    ShowTitle();
    fStatus->UpdateStatusBar();
    UpdateMenusForPage(hadDocument);
    MainDocks()->Panels().RefreshDocumentPanels();
    MainDocks()->Panels().RefreshResultsPanels();
    if (FormVariables)
        FormVariables->RestoreInspectorVariablesScrollState();
    if (FormOutputFind) {
        FormOutputFind->Refresh();
        FormOutputFind->RestoreFindScrollState();
    }
    if (FormOutputCompare) {
        FormOutputCompare->RefreshIfVisible();
        FormOutputCompare->RestoreCompareScrollState();
    }
    if (FormBookmarks) {
        FormBookmarks->Refresh();
        FormBookmarks->RestoreInspectorVariablesScrollState();
    }
    if (FormOutputDisasm) {
        FormOutputDisasm->Refresh();
        FormOutputDisasm->RestoreInspectorVariablesScrollState();
    }
    if (!page)
        return 1;

    // A page in another top-level window brings that window forward.
    QWidget* holder = page->window();
    if (QWidget* active = QApplication::activeWindow(); active && active != holder) {
        holder->raise();
        holder->activateWindow();
    }
    if (gEdit)
        gEdit->Focus();
    if (gTabWidgetStack == fTabWidgetStack && fCentralStack && fCentralStack->currentIndex() == 1)
        fCentralStack->setCurrentIndex(0);
    return 1;
}

int TFormZyqEd::SelectFile(const QString& name)
{
    RFile* file = FindFilePtr(name, RFile::kDocument);
    TFormEdit* edit = TFormEdit::GetFirstFileView(file);
    if (!edit)
        return 0;
    SelectFile(edit, 0);
    return 1;
}

int TFormZyqEd::SelectFirstVisibleWindow(REditPage* page, RTabWidget* group, int index)
{
    if (!group) {
        group = page ? page->GetTabWidget() : MainTabGroups()->GetMainTabWidget();
        index = group ? group->currentIndex() : -1;
    }
    int chosen = -1;
    if (group) {
        const int count = group->count();
        if (index >= 0 && index < count)
            chosen = index;
        else if (index >= count && index > 1 && count > 0)
            chosen = std::min(index - 1, count - 1);
    }
    if (chosen < 0) {
        RTabWidget* main = MainTabGroups()->GetMainTabWidget();
        RTabWidget* found = main;
        while (found && found->count() == 0) {
            found = MainTabGroups()->GetNextTabWidget(found, 1);
            if (found == main)
                return 0;
        }
        if (!found)
            return 0;
        group = found;
        const int current = group->currentIndex();
        chosen = current >= 0 && current < group->count() ? current : 0;
    }
    group->setCurrentIndex(chosen);
    SelectFile(qobject_cast<REditPage*>(group->widget(chosen)), 0);
    return 1;
}

int TFormZyqEd::FindFile(const QString& name, int purpose)
{
    QUuid uid;
    const QString plain = RFile::ParseUID(name, &uid);
    const bool withID = plain.size() != name.size();
    std::lock_guard<std::mutex> lock(R_FileListLock());
    // Slot 0 holds a placeholder, never a file.
    for (int i = 1; i < gFileList->GetCount(); ++i) {
        void* item = gFileList->Get(i);
        if (!item || item == R_FileListPlaceholder())
            continue;
        auto* file = static_cast<RFile*>(item);
        if (file->GetType() != purpose || file->GetName() != plain)
            continue;
        if (withID && (!file->GetUniqueID() || *file->GetUniqueID() != uid))
            continue;
        return i;
    }
    return -1;
}

RFile* TFormZyqEd::FindFilePtr(const QString& name, int purpose)
{
    const int index = FindFile(name, purpose);
    return index < 0 ? nullptr : RFile::GetFileByID(index);
}

int TFormZyqEd::FindEdit(const QString& caption)
{
    for (int i = 0; i < gEditList.size(); ++i) {
        if (gEditList[i]->GetCaption() == caption)
            return i;
    }
    return -1;
}

TFormEdit* TFormZyqEd::FindEditPtr(const QString& caption)
{
    const int index = FindEdit(caption);
    return index < 0 ? nullptr : gEditList[index];
}

TFormEdit* TFormZyqEd::FindEditPtrFromFilename(const QString& name, int purpose)
{
    if (RFile* file = FindFilePtr(name, purpose))
        return TFormEdit::GetFirstFileView(file);
    const qsizetype colon = name.lastIndexOf(QLatin1Char(':'));
    if (colon < 0)
        return nullptr;
    // Only plain decimal digits name a view.
    const QString number = name.mid(colon + 1);
    if (number.isEmpty() || !std::all_of(number.begin(), number.end(), [](QChar c) { return c.isDigit(); }))
        return nullptr;
    bool ok = false;
    const int n = number.toInt(&ok, 10);
    if (!ok || n <= 0)
        return nullptr;
    RFile* file = FindFilePtr(name.left(colon), purpose);
    if (!file)
        return nullptr;
    const std::vector<RFileViewBase*> views = file->GetViews();
    if (int(views.size()) < n)
        return nullptr;
    return dynamic_cast<TFormEdit*>(views[size_t(n - 1)]);
}

TFormEdit* TFormZyqEd::FindEditPtrFromScript(RCompile* compile)
{
    if (!compile)
        return nullptr;
    for (TFormEdit* edit : gEditList) {
        if (edit->GetTemplate() == compile || edit->GetScript() == compile)
            return edit;
    }
    return nullptr;
}

TFormEdit* TFormZyqEd::FindCalculatorPtr()
{
    for (TFormEdit* edit : gEditList) {
        if (edit->IsCalculator())
            return edit;
    }
    return nullptr;
}

void TFormZyqEd::ApplyMaxLineLength()
{
    const int length = gConfig->maxLineLength;
    for (TFormEdit* edit : gEditList) {
        RLinefeeds* index = edit->GetLinefeeds();
        if (!index || index->GetMaxLineLength() == length)
            continue;
        index->SetMaxLineLength(length);
        emit edit->onInvalidateAll(1);
        edit->UpdateCursor();
    }
}
