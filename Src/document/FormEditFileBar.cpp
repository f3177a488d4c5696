#include "FormEdit.h"
#include "FormFileBarList.h"
#include "RConfig.h"
#include "RDockHeader.h"
#include "RDocumentChromeLink.h"
#include "RDocumentFrameLink.h"
#include "RInterface.h"
#include "RRuler.h"
#include "RScript.h"
#include "RScrollAreaZyq.h"
#include "RStatusLabel.h"
#include "RTemplate.h"
#include "RToolButton.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QThread>
#include <QToolButton>

namespace {

QString WithoutAmpersands(QString text)
{
    return text.remove(QLatin1Char('&'));
}

QString Base(const QString& name)
{
    return QFileInfo(name).fileName();
}

bool HasExtension(const QString& name, const char* extension)
{
    return name.endsWith(QLatin1String(extension), Qt::CaseInsensitive);
}

bool IsOpen(const QString& name)
{
    for (TFormEdit* edit : gEditList)
        if (edit->GetFilename() == name)
            return true;
    return false;
}

// The first open document of that file, or null.
TFormEdit* OpenDocument(const QString& name)
{
    for (TFormEdit* edit : gEditList)
        if (edit->GetFilename() == name || edit->GetFilenameWithViewNumber() == name)
            return edit;
    return nullptr;
}

// The templates whose category makes them syntaxes.
void AddSyntaxTemplates(QStringList& entries)
{
    if (!gConfig)
        return;
    for (int i = 0; i < gConfig->fTemplates.GetCount(); ++i) {
        const auto* record = static_cast<RTemplate*>(gConfig->fTemplates.Get(i));
        if (record->fCategory.startsWith(QLatin1String("Syntax")))
            entries << record->fName;
    }
}

// Open sources of one kind, then the installed ones, then recent files of that extension not open now.
void AddSourceGroups(QStringList& entries, bool templates)
{
    const QString word = templates ? QStringLiteral("Templates") : QStringLiteral("Scripts");
    QStringList open;
    for (TFormEdit* edit : gEditList)
        if ((templates ? edit->IsTemplate() : edit->IsScript()) && !open.contains(edit->GetFilename()))
            open.append(edit->GetFilename());
    if (!open.isEmpty())
        entries << QStringLiteral("<Open ") + word << open << QStringLiteral("!>");
    entries << QStringLiteral("<Installed ") + word;
    if (gConfig) {
        const RList& records = templates ? gConfig->fTemplates : gConfig->fScripts;
        for (int i = 0; i < records.GetCount(); ++i) {
            if (templates)
                entries << static_cast<RTemplate*>(records.Get(i))->fName;
            else
                entries << static_cast<RScript*>(records.Get(i))->name;
        }
    }
    entries << QStringLiteral("!>") << QStringLiteral("<Recent ") + word;
    if (gConfig) {
        for (int i = 0; i < gConfig->fRecentFiles.GetCount(); ++i) {
            const QString name = gConfig->fRecentFiles.Get(i);
            if (HasExtension(name, templates ? ".bt" : ".zsc") && !IsOpen(name))
                entries << name;
        }
    }
    entries << QStringLiteral(">");
}

// A label or button that opened the list: the pressed or hovered look while the list is open.
void MarkAnchor(QWidget* anchor, int on)
{
    if (auto* button = qobject_cast<RToolButton*>(anchor))
        button->SetPressed(on);
    else if (auto* label = qobject_cast<RStatusLabel*>(anchor))
        label->SetHover(on);
}

void ShowPopup(TFormEdit* document, int kind, const QStringList& entries, const QString& current, int placeAbove,
               QWidget* anchor, QLabel* label, int flag = 0)
{
    if (!anchor && !label)
        return;
    QWidget* parent = (anchor ? anchor : static_cast<QWidget*>(label))->window();
    TFormFileBarList* list = TFormEdit::CreateFileBarSyntaxPopup(parent);
    // Any other widget stands where a status field would.
    auto* button = qobject_cast<QToolButton*>(anchor);
    QWidget* field = button ? nullptr : (anchor ? anchor : static_cast<QWidget*>(label));
    list->Display(kind, document, button, field, current, entries, flag, placeAbove);
}

// The tool tip of a main-window command, or the fallback without a main window.
QString ActionToolTip(const QString& name, const QString& fallback)
{
    RDocumentChromeLink* chrome = R_GetDocumentChromeLink();
    QAction* action = chrome ? chrome->FindAction(name) : nullptr;
    return action ? action->toolTip() : fallback;
}

void MakeActive(TFormEdit* document)
{
    if (RDocumentFrameLink* link = R_GetDocumentFrameLink())
        if (document)
            link->SelectFile(document);
}

} // namespace

int TFormEdit::GetFileBarAreaFlags() const
{
    const int slot = IsScript() || IsTemplate() ? 2 : (HasTextInterface() ? 0 : 1);
    static constexpr int kDefaults[3] = {11, 7, 49};
    // Edit As is always shown.
    return (gConfig ? gConfig->fFileBarAreas[slot] : kDefaults[slot]) | kFileBarEditAs;
}

bool TFormEdit::IsFileBarShown() const
{
    if (!gConfig)
        return false;
    return (IsScript() || IsTemplate() ? gConfig->fOldFileBarScripts : gConfig->fOldFileBar) != 0;
}

RScrollAreaZyq* TFormEdit::GetFileBarArea() const
{
    return IsSplitVisible() ? ScrollAreaTop : ScrollArea;
}

void TFormEdit::ApplyFileBar()
{
    if (QThread::currentThread() != thread())
        return;
    RScrollAreaZyq* area = GetFileBarArea();
    RScrollAreaZyq* other = area == ScrollArea ? ScrollAreaTop : ScrollArea;
    other->FileBar->hide();
    other->ButtonShow->hide();
    const bool shown = IsFileBarShown();
    area->FileBar->setVisible(shown);
    const QString barTip = ActionToolTip(QStringLiteral("ActionViewFileBarOld"), QStringLiteral("File Bar"));
    area->ButtonShow->hide();
    area->ButtonShow->setFixedWidth(12);
    area->ButtonShow->setMinimumHeight(area->Ruler->minimumHeight());
    area->ButtonShow->setMaximumHeight(area->Ruler->maximumHeight());
    area->ButtonShow->setToolTip(QStringLiteral("Show ") + barTip);
    if (!shown) {
        UpdateRepositoryIcon();
        ApplyFileBarToolTips();
        ApplyFloatingButtons();
        return;
    }

    const int flags = GetFileBarAreaFlags();
    const bool code = IsScript() || IsTemplate();
    const QFontMetrics metrics(area->FileBar->font());
    const int height = std::max(metrics.height() + 2, area->Ruler->height());
    area->FileBar->setFixedHeight(height);

    int x = 0;
    auto place = [&](RToolButton* button, bool visible, const QString& text, int gapBefore) {
        button->setVisible(visible);
        if (!visible)
            return;
        int width = button->width();
        if (!text.isNull()) {
            button->setText(text);
            width = metrics.horizontalAdvance(text) + 30;
        }
        x += gapBefore;
        button->setGeometry(x, 0, width, height);
        x += width;
    };

    place(area->ButtonHide, true, QString(), 0);
    area->ButtonHide->setToolTip(QStringLiteral("Hide ") + barTip);

    QString editAs = QStringLiteral("Edit As: ") + (fInterface ? WithoutAmpersands(fInterface->fName) : QString());
    if (fWordWrap && HasTextInterface())
        editAs += QStringLiteral(" /wrap");
    if (fColumnMode)
        editAs += QStringLiteral(" /col");
    place(area->ButtonEditAs, true, editAs, 3);

    const bool scripts = (flags & kFileBarRunScript) != 0;
    const QString script = GetActiveScript();
    place(area->ButtonChooseScript, scripts,
          script.isEmpty() ? QStringLiteral("Run Script") : QStringLiteral("Run Script: ") + Base(script), 3);
    area->ButtonChooseScript->setToolTip(script);
    place(area->ButtonRunScript, scripts && !script.isEmpty(), QString(), 0);

    const bool syntax = (flags & kFileBarSyntax) != 0;
    const bool templates = syntax || (flags & kFileBarRunTemplate) != 0;
    const QString active = GetActiveTemplate();
    QString chooser;
    if (syntax)
        chooser = active.isEmpty() ? QStringLiteral("Syntax")
                                   : QStringLiteral("Syntax: ") + QFileInfo(active).completeBaseName();
    else
        chooser = active.isEmpty() ? QStringLiteral("Run Template") : QStringLiteral("Run Template: ") + Base(active);
    place(area->ButtonChooseTemplate, templates, chooser, 3);
    area->ButtonChooseTemplate->setToolTip(active);
    place(area->ButtonRunTemplate, templates && !active.isEmpty(), QString(), 0);

    const bool repository = code && (flags & kFileBarRepository) != 0;
    const bool installed = repository && GetRepositoryID() > 0;
    if (repository && !area->ButtonRepository->menu()) {
        area->ButtonRepository->setMenu(BuildRepositoryMenu());
        area->ButtonRepository->setPopupMode(QToolButton::InstantPopup);
    }
    place(area->ButtonRepository, repository, QStringLiteral("Repository"), 6);
    place(area->ButtonRepositoryIcon, installed, QString(), 0);

    const bool runFile = code && (flags & kFileBarRunFile) != 0;
    const int runFileGap = installed ? 15 : (repository ? 0 : 3);
    const QString target = GetFileTargetName();
    place(area->ButtonChooseFile, runFile,
          target.isEmpty()
              ? QStringLiteral("Run on File")
              : QStringLiteral("Run on File: ") + Base(target).replace(QLatin1Char('&'), QStringLiteral("&&")),
          runFileGap);
    area->ButtonChooseFile->setToolTip(target);
    place(area->ButtonRunFile, runFile, QString(), 0);
    area->FileBar->update();
    UpdateRepositoryIcon();
    ApplyFileBarToolTips();
    ApplyFloatingButtons();
}

void TFormEdit::ApplyFileBarToolTips()
{
    RScrollAreaZyq* area = GetFileBarArea();
    const QString runTemplate = ActionToolTip(QStringLiteral("ActionTemplateRun"), QStringLiteral("Run Template"));
    const QString runScript = ActionToolTip(QStringLiteral("ActionScriptRun"), QStringLiteral("Run Script"));
    area->ButtonRunTemplate->setToolTip(runTemplate);
    area->ButtonRunScript->setToolTip(runScript);
    area->ButtonRunFile->setToolTip(IsScript() ? runScript : runTemplate);
}

QStringList TFormEdit::FileBarEntries(const TFormEdit* document, int kind, int syntaxMode)
{
    QStringList entries;
    switch (kind) {
    case kChooseInterface:
        if (gConfig)
            for (int i = 0; i < gConfig->fInterfaces.GetCount(); ++i)
                entries << WithoutAmpersands(static_cast<RInterface*>(gConfig->fInterfaces.Get(i))->fName);
        break;
    case kChooseScript:
        AddSourceGroups(entries, false);
        break;
    case kChooseTemplate:
        if (syntaxMode) {
            entries << QStringLiteral("<Syntax (Templates)");
            AddSyntaxTemplates(entries);
            entries << QStringLiteral("(none - plain)") << QStringLiteral("!>");
        }
        AddSourceGroups(entries, true);
        break;
    case kChooseSyntax:
        // No tree-sitter syntax is configured yet, and the switch that turns them off is not there: the group
        // offers plain text alone.
        entries << QStringLiteral("{Syntax (Tree-sitter)") << QStringLiteral("(none - plain)") << QStringLiteral(">");
        entries << QStringLiteral("<Syntax (Templates)");
        AddSyntaxTemplates(entries);
        entries << QStringLiteral("(none - plain)") << QStringLiteral(">");
        {
            QStringList open;
            for (TFormEdit* edit : gEditList)
                if (edit->IsTemplate() && !open.contains(edit->GetFilename()))
                    open.append(edit->GetFilename());
            if (!open.isEmpty())
                entries << QStringLiteral("<Open Templates") << open << QStringLiteral(">");
        }
        break;
    case kChooseFile:
        entries << QStringLiteral("<Run on File");
        for (TFormEdit* edit : gEditList) {
            if (edit == document || (document && document->IsTemplate() && edit->IsTemplate()))
                continue;
            entries << edit->GetFilenameWithViewNumber();
        }
        if (document && document->IsScript())
            entries << QStringLiteral("(none)");
        entries << QStringLiteral("!>");
        break;
    default:
        break;
    }
    return entries;
}

void TFormEdit::DisplayFileBarInterfacePopup(TFormEdit* document, int placeAbove, QWidget* anchor, QLabel* label)
{
    if (!document)
        return;
    const QString current = document->fInterface ? WithoutAmpersands(document->fInterface->fName) : QString();
    ShowPopup(document, kChooseInterface, FileBarEntries(document, kChooseInterface, 0), current, placeAbove, anchor,
              label);
}

void TFormEdit::DisplayFileBarScriptPopup(TFormEdit* document, int placeAbove, QWidget* anchor, QLabel* label)
{
    MakeActive(document);
    const QString current = document ? document->GetActiveScript() : QString();
    ShowPopup(document, kChooseScript, FileBarEntries(document, kChooseScript, 0), current, placeAbove, anchor, label);
}

void TFormEdit::DisplayFileBarTemplatePopup(TFormEdit* document, int syntaxMode, int placeAbove, QWidget* anchor,
                                            QLabel* label)
{
    if (!document)
        return;
    MakeActive(document);
    ShowPopup(document, kChooseTemplate, FileBarEntries(document, kChooseTemplate, syntaxMode),
              document->GetActiveTemplate(), placeAbove, anchor, label);
}

void TFormEdit::DisplayFileBarFilePopup(TFormEdit* document, int placeAbove, QWidget* anchor, QLabel* label)
{
    if (!document)
        return;
    MakeActive(document);
    ShowPopup(document, kChooseFile, FileBarEntries(document, kChooseFile, 0), document->GetFileTargetName(),
              placeAbove, anchor, label, document->IsScript() ? 1 : 0);
}

TFormFileBarList* TFormEdit::GetFileBarPopup()
{
    return FormFileBarList;
}

TFormFileBarList* TFormEdit::CreateFileBarSyntaxPopup(QWidget* mainWindow)
{
    if (!FormFileBarList) {
        FormFileBarList = new TFormFileBarList(mainWindow, Qt::Popup);
        if (!TFormFileBarList::fReceiver)
            TFormFileBarList::fReceiver = [](QWidget* document, int mode, const QString& value) {
                TFormEdit* edit = qobject_cast<TFormEdit*>(document);
                // A document closed while its list was open takes no choice.
                if (document && !gEditList.contains(edit))
                    return;
                SelectFileBarItem(edit, mode, value);
            };
        if (!TFormFileBarList::fMarkAnchor)
            TFormFileBarList::fMarkAnchor = &MarkAnchor;
    }
    return FormFileBarList;
}

void TFormEdit::DisplayFileBarSyntaxPopup(TFormEdit* document, int placeAbove, QWidget* anchor, QLabel* label)
{
    if (!document)
        return;
    MakeActive(document);
    ShowPopup(document, kChooseSyntax, FileBarEntries(document, kChooseSyntax, 1), document->GetActiveTemplate(),
              placeAbove, anchor, label);
}

void TFormEdit::SelectFileBarItem(TFormEdit* document, int kind, const QString& text)
{
    RDocumentFrameLink* link = R_GetDocumentFrameLink();
    RDocumentChromeLink* chrome = R_GetDocumentChromeLink();
    const bool none = text == QLatin1String("(none)") || text == QLatin1String("(none - plain)");
    static const QString kSyntaxPrefix = QStringLiteral("*syntax:");
    switch (kind) {
    case kChooseInterface: {
        RInterface* profile = document && gConfig ? gConfig->FindInterface(text) : nullptr;
        if (!profile)
            return;
        document->SetInterface(profile, 0);
        document->ApplyInterface(1);
        if (link) {
            link->UpdateStatusBarInterface();
            link->UpdateMenuView(0);
        }
        return;
    }
    case kChooseScript: {
        const RScript* record = gConfig ? gConfig->FindScript(text) : nullptr;
        const QString name = record ? record->GetFullFilename() : text;
        if (!link)
            return;
        if (document)
            link->ActivateScript(document, OpenDocument(name), name, 1);
        else
            link->ActivateScript(nullptr, nullptr, name, 1);
        link->RunScript(0, 0);
        return;
    }
    case kChooseTemplate:
    case kChooseSyntax: {
        if (!document)
            return;
        if (text.startsWith(kSyntaxPrefix)) {
            const QString syntax = text.mid(kSyntaxPrefix.size());
            if (chrome)
                chrome->ActivateSyntax(document, syntax == QLatin1String("(none - plain)") ? QString() : syntax, 1);
            document->FocusEditor();
            return;
        }
        if (none) {
            if (kind == kChooseSyntax && chrome)
                chrome->ActivateSyntax(document, QString(), 0);
            document->SetActiveTemplate(QString());
            document->ClearTemplate();
            document->RefreshTemplateResults();
            return;
        }
        const RTemplate* record = gConfig ? gConfig->FindTemplate(text) : nullptr;
        const QString name = record ? record->GetFullFilename() : text;
        if (!link)
            return;
        link->ActivateTemplate(document, OpenDocument(name), name, 1);
        link->RunTemplate(0, 0);
        return;
    }
    case kChooseFile: {
        if (!document)
            return;
        TFormEdit* target = none ? nullptr : OpenDocument(text);
        if (target && link) {
            if (document->IsScript())
                link->ActivateScript(target, document, document->GetFilename(), 1);
            else
                link->ActivateTemplate(target, document, document->GetFilename(), 1);
        } else {
            document->SetFileTarget(none ? QString() : text, 1, nullptr);
        }
        document->ApplyFileBar();
        RunOnTarget(document);
        return;
    }
    case kChooseNavigation:
        if (chrome)
            chrome->JumpToNavigationItem(text);
        return;
    default:
        return;
    }
}

void TFormEdit::RunOnTarget(TFormEdit* document)
{
    RDocumentFrameLink* link = R_GetDocumentFrameLink();
    if (!link || !document)
        return;
    link->SelectFile(document);
    if (document->IsCalculator()) {
        if (RDocumentChromeLink* chrome = R_GetDocumentChromeLink())
            chrome->EvaluateCalculator(document);
    } else if (document->IsScript()) {
        link->RunScript(1, 0);
    } else {
        link->RunTemplate(1, 0);
    }
}

void TFormEdit::On_ButtonEditAs_Clicked()
{
    DisplayFileBarInterfacePopup(this, 0, qobject_cast<QWidget*>(sender()), nullptr);
}

void TFormEdit::On_ButtonChooseScript_Clicked()
{
    DisplayFileBarScriptPopup(this, 0, qobject_cast<QWidget*>(sender()), nullptr);
}

void TFormEdit::On_ButtonChooseTemplate_Clicked()
{
    DisplayFileBarTemplatePopup(this, (GetFileBarAreaFlags() & kFileBarSyntax) != 0, 0,
                                qobject_cast<QWidget*>(sender()), nullptr);
}

void TFormEdit::On_ButtonChooseFile_Clicked()
{
    DisplayFileBarFilePopup(this, 0, qobject_cast<QWidget*>(sender()), nullptr);
}

void TFormEdit::On_ButtonRunScript_Clicked()
{
    if (RDocumentFrameLink* link = R_GetDocumentFrameLink()) {
        link->SelectFile(this);
        link->RunScript(0, 0);
    }
}

void TFormEdit::On_ButtonRunTemplate_Clicked()
{
    if (RDocumentFrameLink* link = R_GetDocumentFrameLink()) {
        link->SelectFile(this);
        link->RunTemplate(0, 0);
    }
}

void TFormEdit::On_RefreshButton_clicked()
{
    On_ButtonRunTemplate_Clicked();
}

void TFormEdit::On_ChangeOffset_clicked()
{
    if (RDocumentFrameLink* link = R_GetDocumentFrameLink()) {
        link->SelectFile(this);
        link->TemplateChangeOffset();
    }
}

void TFormEdit::On_ClearOffset_clicked()
{
    if (RDocumentFrameLink* link = R_GetDocumentFrameLink()) {
        link->SelectFile(this);
        link->TemplateClearOffset();
    }
}

void TFormEdit::On_ButtonRunFile_Clicked()
{
    RunOnTarget(this);
}

void TFormEdit::On_ButtonHide_Clicked()
{
    if (!gConfig)
        return;
    (IsScript() || IsTemplate() ? gConfig->fOldFileBarScripts : gConfig->fOldFileBar) = 0;
    if (RDocumentFrameLink* link = R_GetDocumentFrameLink())
        link->ApplyAllInterfaces();
    else
        ApplyFileBar();
}

void TFormEdit::On_ButtonShow_Clicked()
{
    if (!gConfig)
        return;
    (IsScript() || IsTemplate() ? gConfig->fOldFileBarScripts : gConfig->fOldFileBar) = 1;
    if (RDocumentFrameLink* link = R_GetDocumentFrameLink())
        link->ApplyAllInterfaces();
    else
        ApplyFileBar();
}
