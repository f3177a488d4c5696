#include "FormEdit.h"
#include "FormZyqEd.h"
#include "RFile.h"
#include "RFileBarPopups.h"
#include "RMessages.h"
#include "RWindowList.h"

#include <QAction>
#include <QPointer>
#include <QToolButton>

std::function<std::unique_ptr<RWindowList>(QWidget* parent, Qt::WindowFlags flags)> TFormZyqEd::fCreateWindowList;

namespace {

// A source document's run target: the document it points at, else the first view of the file it names.
TFormEdit* OpenRunTarget(TFormZyqEd* window, TFormEdit* source)
{
    TFormEdit* direct = source->GetFileTarget();
    if (direct && gEditList.contains(direct))
        return direct;
    const QString name = source->GetFileTargetName();
    return name.isEmpty() ? nullptr : window->FindEditPtrFromFilename(name, 0);
}

} // namespace

RWindowList* TFormZyqEd::AllocateWindowListDialog()
{
    if (!fWindowList && fCreateWindowList)
        fWindowList = fCreateWindowList(GetFrameWindow(), Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                                              Qt::WindowCloseButtonHint);
    return fWindowList.get();
}

void TFormZyqEd::EnsureFormFileBarHidden()
{
    if (fFileBarPopups)
        fFileBarPopups->EnsureHidden();
}

int TFormZyqEd::RunTemplate(int fromSource, int stepMode)
{
    if (CheckContinueExecution(stepMode))
        return -1;
    if (!gEdit) {
        R_ShowError(QStringLiteral("Could not run template because no file is currently open."));
        return -1;
    }
    // A template source runs on its run target.
    if (fromSource && gEdit->IsTemplate()) {
        TFormEdit* source = gEdit;
        TFormEdit* target = OpenRunTarget(this, source);
        if (!target) {
            RWindowList* list = AllocateWindowListDialog();
            if (!list)
                return -90;
            list->Setup(4, 0, 0);
            if (list->Exec() != 1)
                return -90;
            target = list->GetSelectedEdit();
            source->SetFileTarget(list->GetSelectedFilename(), 1, target);
            if (!target)
                return -1;
        }
        // "Show Target File after Running Script/Template" is on by default and not configurable yet.
        if (!target->InSameTabWidget(source))
            target->MoveToFront(1);
        target->SetTemplateRunDirect(1);
        return Execute(2, target, source->GetFilename(), stepMode, QString(), 1, nullptr, 1, -1, -1, 0);
    }
    if (gEdit->GetActiveTemplate().isEmpty() && ShowRunTemplateDialog(0, 0) < 0)
        return -90;
    ExecuteActiveTemplate(stepMode);
    return -1;
}

int TFormZyqEd::RunScript(int fromSource, int stepMode)
{
    if (CheckContinueExecution(stepMode))
        return -1;
    // A script source runs on its run target, or on nothing.
    if (gEdit && fromSource && gEdit->IsScript()) {
        TFormEdit* source = gEdit;
        TFormEdit* target = nullptr;
        const QString targetName = source->GetFileTargetName();
        if (!targetName.isEmpty()) {
            target = FindEditPtrFromFilename(targetName, 0);
            if (!target) {
                RWindowList* list = AllocateWindowListDialog();
                if (!list)
                    return -90;
                list->Setup(3, 0, 0);
                if (list->Exec() != 1)
                    return -90;
                target = list->GetSelectedEdit();
                source->SetFileTarget(list->GetSelectedFilename(), 1, target);
            }
        }
        return Execute(1, target, source->GetFilename(), stepMode, QString(), 1, nullptr, 1, -1, -1, 0);
    }
    QString script = gEdit ? gEdit->GetActiveScript() : fLastScriptName;
    if (script.isEmpty()) {
        RWindowList* list = AllocateWindowListDialog();
        if (!list)
            return -90;
        list->Setup(1, 0, 0);
        if (list->Exec() != 1)
            return -90;
        script = list->GetSelectedFilename();
        if (script.isEmpty())
            return -1;
        if (gEdit)
            gEdit->SetActiveScript(script);
        fLastScriptName = script;
    }
    return Execute(1, gEdit, script, stepMode, QString(), 1, nullptr, 1, -1, -1, 0);
}

int TFormZyqEd::ExecuteActiveTemplate(int stepMode)
{
    if (!gEdit || gEdit->GetActiveTemplate().isEmpty())
        return -1;
    gEdit->SetTemplateRunDirect(1);
    return Execute(2, gEdit, gEdit->GetActiveTemplate(), stepMode, QString(), 1, nullptr, 1, -1, -1, 0);
}

int TFormZyqEd::ShowRunTemplateDialog(int withOffset, int changeMode)
{
    RWindowList* list = AllocateWindowListDialog();
    if (!list)
        return -90;
    list->Setup(2, withOffset, changeMode);
    if (list->Exec() != 1)
        return -90;
    if (gEdit) {
        gEdit->SetActiveTemplate(list->GetSelectedFilename(), 1);
        gEdit->SetTemplateStart(list->GetOffset(), list->GetOffsetStr());
        gEdit->SetTemplateSecondValue(list->GetLimitSize(), list->GetLimitSizeStr());
    }
    return 0;
}

int TFormZyqEd::RunTemplateWithDialog(int withOffset, int changeMode)
{
    if (!gEdit)
        return -1;
    const int chosen = ShowRunTemplateDialog(withOffset, changeMode);
    if (chosen < 0)
        return chosen;
    return ExecuteActiveTemplate(0);
}

int TFormZyqEd::ShowTemplate(const QString& fileName, int select)
{
    return ShowSourceDocument(fileName, select, 2);
}

int TFormZyqEd::ShowScript(const QString& fileName, int select)
{
    return ShowSourceDocument(fileName, select, 1);
}

int TFormZyqEd::ShowSourceDocument(const QString& fileName, int select, int kind)
{
    QPointer<TFormEdit> before = gEdit;
    RFile* file = FindFilePtr(fileName, 0);
    // A source is never bound to another source.
    QPointer<TFormEdit> bindTo;
    if (select) {
        if (before && !(kind == 2 ? before->IsTemplate() : before->IsScript()))
            bindTo = before;
        if (file)
            if (TFormEdit* view = FindEditPtrFromFilename(fileName, 0))
                SelectFile(static_cast<REditPage*>(view), 0);
    } else if (file) {
        return 0;
    }
    // The frame reports a failed open.
    if (!file && OpenFile(select != 0, fileName, nullptr, false, kind, true, false) < 0)
        return 0;
    if (bindTo && gEdit && gEdit != bindTo)
        gEdit->SetFileTarget(bindTo->GetFilename(), 0, nullptr);
    return 0;
}

void TFormZyqEd::on_ActionTemplateRun_triggered()
{
    RunTemplate(1, 0);
}

void TFormZyqEd::on_ActionScriptRun_triggered()
{
    RunScript(1, 0);
}

void TFormZyqEd::on_ActionTemplateRunPopup_triggered()
{
    RunTemplateWithDialog(0, 0);
}

void TFormZyqEd::on_ActionTemplateRunOffset_triggered()
{
    EnsureFormFileBarHidden();
    RunTemplateWithDialog(1, 0);
}

void TFormZyqEd::on_ActionTemplateChangeOffset_triggered()
{
    RunTemplateWithDialog(1, 1);
}

void TFormZyqEd::on_ActionTemplateClearOffset_triggered()
{
    if (!gEdit)
        return;
    gEdit->ClearTemplateOffset();
    ExecuteActiveTemplate(0);
}

void TFormZyqEd::EditSource(int kind)
{
    EnsureFormFileBarHidden();
    const bool templates = kind == 2;
    QString name = gEdit ? (templates ? gEdit->GetActiveTemplate() : gEdit->GetActiveScript()) : QString();
    if (name.isEmpty())
        name = templates ? fLastTemplateName : fLastScriptName;
    if (!name.isEmpty()) {
        ShowSourceDocument(name, 1, kind);
        return;
    }
    const QString word = templates ? QStringLiteral("template") : QStringLiteral("script");
    QString text = gEdit ? QStringLiteral("No ") + word + QStringLiteral(" is associated with the file '") +
                               gEdit->GetFilename() + QStringLiteral("'. ")
                         : QStringLiteral("No ") + word + QStringLiteral(" is currently open. ");
    text += QStringLiteral("Would you like to open an existing ") + word + QStringLiteral(", or create a new ") + word +
            QStringLiteral("?");
    int check = 0;
    const int role = fAsk(QMessageBox::Question, text, QString(), &check, QStringLiteral("&Open"),
                          QMessageBox::AcceptRole, QStringLiteral("&New"), QMessageBox::DestructiveRole,
                          QStringLiteral("&Cancel"), QMessageBox::RejectRole, QString(), -1);
    if (role == QMessageBox::AcceptRole)
        OpenSource(kind);
    else if (role == QMessageBox::DestructiveRole)
        NewSource(kind);
}

void TFormZyqEd::OpenSource(int kind)
{
    EnsureFormFileBarHidden();
    QPointer<TFormEdit> before = gEdit;
    if (OpenFileDialog(kind, QString()) != 0)
        return;
    if (kind == 2)
        AdvancedActivateTemplate(before, gEdit, 0);
    else
        AdvancedActivateScript(before, gEdit, 0);
}

void TFormZyqEd::NewSource(int kind)
{
    EnsureFormFileBarHidden();
    QPointer<TFormEdit> before = gEdit;
    TFormEdit* source = CreateFile(kind, true);
    if (!source)
        return;
    if (kind == 2)
        AdvancedActivateTemplate(before, source, 0);
    else
        AdvancedActivateScript(before, source, 0);
}

void TFormZyqEd::OpenFileAndRun(int kind)
{
    EnsureFormFileBarHidden();
    QPointer<TFormEdit> source = gEdit;
    if (OpenFileDialog(0, QString()) != 0)
        return;
    if (kind == 2) {
        AdvancedActivateTemplate(gEdit, source, 0);
        RunTemplate(1, 0);
    } else {
        AdvancedActivateScript(gEdit, source, 0);
        RunScript(1, 0);
    }
}

void TFormZyqEd::on_ActionFileOpenRunTemplate_triggered()
{
    OpenFileAndRun(2);
}

void TFormZyqEd::on_ActionFileOpenRunScript_triggered()
{
    OpenFileAndRun(1);
}

void TFormZyqEd::on_ActionTemplateOpen_triggered()
{
    OpenSource(2);
}

void TFormZyqEd::on_ActionScriptOpen_triggered()
{
    OpenSource(1);
}

void TFormZyqEd::on_ActionTemplateNew_triggered()
{
    NewSource(2);
}

void TFormZyqEd::on_ActionScriptNew_triggered()
{
    NewSource(1);
}

void TFormZyqEd::on_ActionTemplateEdit_triggered()
{
    EditSource(2);
}

void TFormZyqEd::on_ActionScriptEdit_triggered()
{
    EditSource(1);
}

void TFormZyqEd::On_ActionMenuTemplate_triggered()
{
    if (auto* action = qobject_cast<QAction*>(sender()))
        ActivateTemplate(action->toolTip(), 1);
}

void TFormZyqEd::On_ActionMenuScript_triggered()
{
    if (auto* action = qobject_cast<QAction*>(sender()))
        ActivateScript(action->toolTip());
}

void TFormZyqEd::On_ButtonTemplateChoose_clicked()
{
    auto* button = qobject_cast<QToolButton*>(sender());
    if (!button || !gEdit || !fFileBarPopups)
        return;
    // A text document's chooser offers its syntaxes in the same list.
    fFileBarPopups->DisplayFileBarTemplatePopup(gEdit, gEdit->HasTextInterface(), 0, button, nullptr);
}

void TFormZyqEd::On_ButtonScriptChoose_clicked()
{
    auto* button = qobject_cast<QToolButton*>(sender());
    if (!button || !fFileBarPopups)
        return;
    fFileBarPopups->DisplayFileBarScriptPopup(gEdit, 0, button, nullptr);
}
