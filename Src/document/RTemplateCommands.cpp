#include "RTemplateCommands.h"

#include "FormEdit.h"
#include "RConfig.h"
#include "RDocumentFileBarPopups.h"
#include "RFile.h"
#include "RInterface.h"
#include "RMessages.h"
#include "RScript.h"
#include "RTemplate.h"
#include "RTemplateCommandsHost.h"
#include "RUtilPath.h"
#include "RWindowList.h"

#include <QMessageBox>
#include <QPointer>
#include <algorithm>

std::function<std::unique_ptr<RWindowList>(QWidget* parent, Qt::WindowFlags flags)>
    RTemplateCommands::fCreateWindowList;

namespace {

constexpr int kScript = 1;
constexpr int kTemplate = 2;

bool IsSource(const TFormEdit* document, int kind)
{
    return kind == kTemplate ? document->IsTemplate() : document->IsScript();
}

} // namespace

RTemplateCommands::RTemplateCommands(RTemplateCommandsHost& host)
    : fHost(host), fOwnFileBarPopups(std::make_unique<RDocumentFileBarPopups>())
{
    fFileBarPopups = fOwnFileBarPopups.get();
}

RTemplateCommands::~RTemplateCommands() = default;

RWindowList* RTemplateCommands::AllocateWindowListDialog()
{
    if (!fWindowList && fCreateWindowList)
        fWindowList = fCreateWindowList(fHost.DialogParent(), Qt::Dialog | Qt::WindowTitleHint |
                                                                  Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    return fWindowList.get();
}

void RTemplateCommands::ShowWindowList()
{
    RWindowList* list = AllocateWindowListDialog();
    if (!list)
        return;
    EnsureFormFileBarHidden();
    list->Setup(0, 0, 0);
    if (list->Exec() != 1)
        return;
    if (TFormEdit* document = list->GetSelectedEdit())
        fHost.ActivateDocument(document);
}

RWindowList* RTemplateCommands::ChooseFromList(int mode, int withOffset, int changeMode)
{
    RWindowList* list = AllocateWindowListDialog();
    if (!list)
        return nullptr;
    list->Setup(mode, withOffset, changeMode);
    return list->Exec() == 1 ? list : nullptr;
}

bool RTemplateCommands::ChooseRunTarget(TFormEdit* source, int mode, TFormEdit*& target)
{
    RWindowList* list = ChooseFromList(mode);
    if (!list)
        return false;
    target = list->GetSelectedEdit();
    source->SetFileTarget(list->GetSelectedFilename(), 1, target);
    return true;
}

void RTemplateCommands::EnsureFormFileBarHidden()
{
    if (fFileBarPopups)
        fFileBarPopups->EnsureHidden();
}

int RTemplateCommands::RunTemplate(int fromSource, int stepMode)
{
    if (fHost.ContinuePausedRun(stepMode))
        return -1;
    TFormEdit* current = fHost.ActiveDocument();
    if (!current) {
        R_ShowError(QStringLiteral("Could not run template because no file is currently open."));
        return -1;
    }
    // A template source runs on its run target: the document it points at, else the first view of the file it
    // names, else the one the user picks.
    if (fromSource && current->IsTemplate()) {
        TFormEdit* source = current;
        TFormEdit* target = source->GetFileTarget();
        if (!target || !gEditList.contains(target)) {
            const QString name = source->GetFileTargetName();
            target = name.isEmpty() ? nullptr : fHost.FindDocument(name);
        }
        if (!target) {
            if (!ChooseRunTarget(source, 4, target))
                return -90;
            if (!target)
                return -1;
        }
        // "Show Target File after Running Script/Template" is on by default and not configurable yet.
        if (!target->InSameTabWidget(source))
            target->MoveToFront(1);
        target->SetTemplateRunDirect(1);
        return fHost.Execute(kTemplate, target, source->GetFilename(), stepMode);
    }
    if (current->GetActiveTemplate().isEmpty() && ShowRunTemplateDialog(0, 0) < 0)
        return -90;
    ExecuteActiveTemplate(stepMode);
    return -1;
}

int RTemplateCommands::RunScript(int fromSource, int stepMode)
{
    if (fHost.ContinuePausedRun(stepMode))
        return -1;
    TFormEdit* current = fHost.ActiveDocument();
    // A script source runs on its run target, or on nothing.
    if (current && fromSource && current->IsScript()) {
        TFormEdit* source = current;
        TFormEdit* target = nullptr;
        const QString targetName = source->GetFileTargetName();
        if (!targetName.isEmpty()) {
            target = fHost.FindDocument(targetName);
            if (!target && !ChooseRunTarget(source, 3, target))
                return -90;
        }
        return fHost.Execute(kScript, target, source->GetFilename(), stepMode);
    }
    QString script = current ? current->GetActiveScript() : fLastScriptName;
    if (script.isEmpty()) {
        RWindowList* list = ChooseFromList(1);
        if (!list)
            return -90;
        script = list->GetSelectedFilename();
        if (script.isEmpty())
            return -1;
        if (current)
            current->SetActiveScript(script);
        fLastScriptName = script;
    }
    return fHost.Execute(kScript, current, script, stepMode);
}

int RTemplateCommands::ExecuteActiveTemplate(int stepMode)
{
    TFormEdit* current = fHost.ActiveDocument();
    if (!current || current->GetActiveTemplate().isEmpty())
        return -1;
    current->SetTemplateRunDirect(1);
    return fHost.Execute(kTemplate, current, current->GetActiveTemplate(), stepMode);
}

int RTemplateCommands::ShowRunTemplateDialog(int withOffset, int changeMode)
{
    RWindowList* list = ChooseFromList(2, withOffset, changeMode);
    if (!list)
        return -90;
    if (TFormEdit* current = fHost.ActiveDocument()) {
        current->SetActiveTemplate(list->GetSelectedFilename(), 1);
        current->SetTemplateStart(list->GetOffset(), list->GetOffsetStr());
        current->SetTemplateSecondValue(list->GetLimitSize(), list->GetLimitSizeStr());
    }
    return 0;
}

int RTemplateCommands::RunTemplateWithDialog(int withOffset, int changeMode)
{
    if (!fHost.ActiveDocument())
        return -1;
    const int chosen = ShowRunTemplateDialog(withOffset, changeMode);
    if (chosen < 0)
        return chosen;
    return ExecuteActiveTemplate(0);
}

void RTemplateCommands::RunAtOffset()
{
    EnsureFormFileBarHidden();
    RunTemplateWithDialog(1, 0);
}

void RTemplateCommands::ClearOffset()
{
    TFormEdit* current = fHost.ActiveDocument();
    if (!current)
        return;
    current->ClearTemplateOffset();
    ExecuteActiveTemplate(0);
}

int RTemplateCommands::ShowSourceDocument(const QString& fileName, int select, int kind)
{
    QPointer<TFormEdit> before = fHost.ActiveDocument();
    const bool open = fHost.IsFileOpen(fileName);
    // A source is never bound to another source.
    QPointer<TFormEdit> bindTo;
    if (select) {
        if (before && !IsSource(before, kind))
            bindTo = before;
        if (open)
            if (TFormEdit* view = fHost.FindDocument(fileName))
                fHost.SelectDocument(view);
    } else if (open) {
        return 0;
    }
    // The frame reports a failed open.
    if (!open && fHost.OpenFile(select != 0, fileName, kind, true) < 0)
        return 0;
    TFormEdit* shown = fHost.ActiveDocument();
    if (bindTo && shown && shown != bindTo)
        shown->SetFileTarget(bindTo->GetFilename(), 0, nullptr);
    return 0;
}

void RTemplateCommands::EditSource(int kind)
{
    EnsureFormFileBarHidden();
    const bool templates = kind == kTemplate;
    TFormEdit* current = fHost.ActiveDocument();
    QString name = current ? (templates ? current->GetActiveTemplate() : current->GetActiveScript()) : QString();
    if (name.isEmpty())
        name = templates ? fLastTemplateName : fLastScriptName;
    if (!name.isEmpty()) {
        ShowSourceDocument(name, 1, kind);
        return;
    }
    const QString word = templates ? QStringLiteral("template") : QStringLiteral("script");
    QString text = current ? QStringLiteral("No ") + word + QStringLiteral(" is associated with the file '") +
                                 current->GetFilename() + QStringLiteral("'. ")
                           : QStringLiteral("No ") + word + QStringLiteral(" is currently open. ");
    text += QStringLiteral("Would you like to open an existing ") + word + QStringLiteral(", or create a new ") + word +
            QStringLiteral("?");
    const int role = fHost.AskOpenOrNew(text);
    if (role == QMessageBox::AcceptRole)
        OpenSource(kind);
    else if (role == QMessageBox::DestructiveRole)
        NewSource(kind);
}

void RTemplateCommands::OpenSource(int kind)
{
    EnsureFormFileBarHidden();
    QPointer<TFormEdit> before = fHost.ActiveDocument();
    if (fHost.OpenFileDialog(kind) != 0)
        return;
    if (kind == kTemplate)
        AdvancedActivateTemplate(before, fHost.ActiveDocument(), 0);
    else
        AdvancedActivateScript(before, fHost.ActiveDocument(), 0);
}

void RTemplateCommands::NewSource(int kind)
{
    EnsureFormFileBarHidden();
    QPointer<TFormEdit> before = fHost.ActiveDocument();
    TFormEdit* source = fHost.CreateFile(kind);
    if (!source)
        return;
    if (kind == kTemplate)
        AdvancedActivateTemplate(before, source, 0);
    else
        AdvancedActivateScript(before, source, 0);
}

void RTemplateCommands::OpenFileAndRun(int kind)
{
    EnsureFormFileBarHidden();
    QPointer<TFormEdit> source = fHost.ActiveDocument();
    if (fHost.OpenFileDialog(0) != 0)
        return;
    if (kind == kTemplate) {
        AdvancedActivateTemplate(fHost.ActiveDocument(), source, 0);
        RunTemplate(1, 0);
    } else {
        AdvancedActivateScript(fHost.ActiveDocument(), source, 0);
        RunScript(1, 0);
    }
}

void RTemplateCommands::ActivateTemplate(const QString& name, int chosen)
{
    RTemplate* record = gConfig ? gConfig->FindTemplate(name) : nullptr;
    if (!record)
        return;
    TFormEdit* current = fHost.ActiveDocument();
    if (current) {
        current->SetTemplateRunDirect(1);
        // A chosen template replaces the document's syntax colouring.
        current->SetSyntaxID(0, chosen);
        fHost.UpdateStatusBarSyntax();
    }
    LoadTemplate(current, record, 1, chosen);
}

void RTemplateCommands::ActivateScript(const QString& name)
{
    if (RScript* record = gConfig ? gConfig->FindScript(name) : nullptr)
        LoadScript(fHost.ActiveDocument(), record, 1);
}

void RTemplateCommands::ActivateTemplate(TFormEdit* target, TFormEdit* templateWindow, const QString& fileName,
                                         int chosen)
{
    if (target) {
        if (chosen)
            target->SetSyntaxID(0, chosen);
        target->SetActiveTemplate(fileName, chosen);
        if (templateWindow && templateWindow->IsTemplate())
            templateWindow->SetFileTarget(target->GetFilename(), chosen, target);
    }
    fLastTemplateName = fileName;
}

void RTemplateCommands::ActivateScript(TFormEdit* target, TFormEdit* scriptWindow, const QString& fileName, int chosen)
{
    if (target) {
        target->SetActiveScript(fileName, chosen);
        if (scriptWindow && scriptWindow->IsScript())
            scriptWindow->SetFileTarget(target);
    }
    fLastScriptName = fileName;
}

void RTemplateCommands::AdvancedActivateTemplate(TFormEdit* before, TFormEdit* source, int chosen)
{
    if (!source || !source->IsTemplate())
        return;
    ActivateTemplate(RunTargetOf(before), source, source->GetFilename(), chosen);
}

void RTemplateCommands::AdvancedActivateScript(TFormEdit* before, TFormEdit* source, int chosen)
{
    if (!source || !source->IsScript())
        return;
    ActivateScript(RunTargetOf(before), source, source->GetFilename(), chosen);
}

TFormEdit* RTemplateCommands::RunTargetOf(TFormEdit* before)
{
    // A source current before stands for the file it runs on.
    if (!before || !(before->IsTemplate() || before->IsScript()))
        return before;
    const QString name = before->GetFileTargetName();
    return name.isEmpty() ? nullptr : fHost.FindDocument(name);
}

int RTemplateCommands::LoadTemplate(TFormEdit* window, RTemplate* record, int select, int chosen)
{
    const QString name = record->GetFullFilename();
    if (name.isEmpty())
        return -1;
    if (window)
        window->SetActiveTemplate(name, chosen);
    fLastTemplateName = name;
    if (record->fShowEditorOnLoad)
        ShowSource(name, kTemplate, select);
    if (record->fRunOnLoad) {
        if (select && window && fHost.ActiveDocument() != window)
            fHost.SelectDocument(window);
        RCompile* cached = window ? fHost.CachedTemplate(name) : nullptr;
        if (cached)
            window->SwitchTemplate(cached);
        else
            fHost.Execute(kTemplate, window, name, 0);
    }
    return 0;
}

int RTemplateCommands::LoadScript(TFormEdit* window, RScript* record, int select)
{
    const QString name = record->GetFullFilename();
    if (name.isEmpty())
        return -1;
    if (window)
        window->SetActiveScript(name);
    fLastScriptName = name;
    if (record->showEditorOnLoad)
        ShowSource(name, kScript, select);
    if (record->runOnLoad) {
        if (select && window && fHost.ActiveDocument() != window)
            fHost.SelectDocument(window);
        fHost.Execute(kScript, window, name, 0);
    }
    return 0;
}

void RTemplateCommands::ShowSource(const QString& fileName, int kind, int select)
{
    if (fHost.SelectFile(fileName))
        return;
    fHost.OpenFile(select != 0, fileName, kind, false);
}

void RTemplateCommands::UpdateActiveScriptTemplate(const QString& oldName, const QString& newName)
{
    // Exact comparisons: a name differing only in case is another file.
    for (TFormEdit* edit : gEditList) {
        if (edit->GetActiveTemplate() == oldName)
            edit->SetActiveTemplate(newName);
        if (edit->GetActiveScript() == oldName)
            edit->SetActiveScript(newName);
        if (edit->GetFileTargetName() == oldName)
            edit->SetFileTarget(newName, 0, edit->GetFileTarget());
    }
}

int RTemplateCommands::HaveTemplateToRun() const
{
    TFormEdit* current = fHost.ActiveDocument();
    return current && !current->GetActiveTemplate().isEmpty() ? 1 : 0;
}

int RTemplateCommands::HaveScriptToRun() const
{
    if (TFormEdit* current = fHost.ActiveDocument())
        return current->GetActiveScript().isEmpty() ? 0 : 1;
    return fLastScriptName.isEmpty() ? 0 : 1;
}

void RTemplateCommands::ChooseTemplate(QWidget* button)
{
    TFormEdit* current = fHost.ActiveDocument();
    if (!button || !current || !fFileBarPopups)
        return;
    // A text document's chooser offers its syntaxes in the same list.
    fFileBarPopups->DisplayFileBarTemplatePopup(current, current->HasTextInterface(), 0, button, nullptr);
}

void RTemplateCommands::ChooseScript(QWidget* button)
{
    if (!button || !fFileBarPopups)
        return;
    fFileBarPopups->DisplayFileBarScriptPopup(fHost.ActiveDocument(), 0, button, nullptr);
}

int RTemplateCommands::LoadTemplateForFile(TFormEdit* window, const QString& fileName)
{
    if (!window || !gConfig)
        return 0;
    // A file is matched on at most its first bytes.
    constexpr int kMatchBytes = 2048;
    unsigned char bytes[kMatchBytes];
    int count = 0;
    if (RFile* file = window->GetFile()) {
        const Rint64 want = std::min<Rint64>(file->GetSize(), kMatchBytes);
        if (want > 0)
            count = int(std::max<Rint64>(0, file->ReadBytes(0, want, bytes, 1)));
    }
    if (RTemplate* record = gConfig->MatchTemplate(fileName, bytes, count)) {
        LoadTemplate(window, record, 0, 0);
        return 1;
    }
    if (window->HasTaggedInterface() && window->GetSyntaxID() <= 0) {
        if (RTemplate* record = gConfig->FindTemplate(QStringLiteral("XML"))) {
            LoadTemplate(window, record, 0, 0);
            return 1;
        }
    }
    // The calculator document.
    RInterface* profile = window->GetInterface();
    if (profile && profile->fName == QStringLiteral("&Script") &&
        R_GetBaseName(fileName).startsWith(QStringLiteral("Calculator"))) {
        if (RTemplate* record = gConfig->FindTemplate(QStringLiteral("Zyq"))) {
            LoadTemplate(window, record, 0, 0);
            return 1;
        }
    }
    // A document with a syntax is source text, not a format a repository template would read.
    if (gConfig->fRepositoryAskInstall && window->GetSyntaxID() <= 0)
        return fHost.OfferRepositoryTemplates(window, fileName, bytes, count);
    return 0;
}

int RTemplateCommands::LoadScriptForFile(TFormEdit* window, const QString& fileName)
{
    if (!window || !gConfig)
        return 0;
    RScript* record = gConfig->MatchScript(fileName);
    if (!record)
        return 0;
    LoadScript(window, record, 0);
    return 1;
}
