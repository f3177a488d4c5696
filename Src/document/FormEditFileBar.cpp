#include "FormEdit.h"
#include "RConfig.h"
#include "RDockHeader.h"
#include "RDocumentFrameLink.h"
#include "RInterface.h"
#include "RRuler.h"
#include "RScript.h"
#include "RScrollAreaZyq.h"
#include "RTemplate.h"
#include "RToolButton.h"

#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QThread>
#include <functional>

namespace {

// The one chooser list of the process; it goes with the widget it was shown under.
QPointer<QMenu> gFileBarPopup;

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

// Fills the menu from an entry list: a group's title as a disabled line, its entries under it.
void FillPopup(QMenu* menu, const QStringList& entries, const QString& current,
               const std::function<void(const QString&)>& choose)
{
    QString title;
    QStringList items;
    auto close = [&](bool sorted) {
        if (sorted)
            items.sort(Qt::CaseInsensitive);
        if (!title.isEmpty()) {
            if (!menu->isEmpty())
                menu->addSeparator();
            QAction* heading = menu->addAction(title);
            heading->setEnabled(false);
        }
        for (const QString& item : items) {
            QString text = item;
            QAction* action = menu->addAction(text.replace(QLatin1Char('&'), QStringLiteral("&&")));
            action->setCheckable(true);
            action->setChecked(item == current);
            action->setData(item);
            QObject::connect(action, &QAction::triggered, menu, [choose, item] { choose(item); });
        }
        title.clear();
        items.clear();
    };
    for (const QString& entry : entries) {
        if (entry.startsWith(QLatin1Char('<'))) {
            close(false);
            title = entry.mid(1);
        } else if (entry == QLatin1String(">")) {
            close(false);
        } else if (entry == QLatin1String("!>")) {
            close(true);
        } else {
            items.append(entry);
        }
    }
    close(false);
}

void ShowPopup(TFormEdit* document, int kind, const QStringList& entries, const QString& current, int placeAbove,
               QWidget* anchor, QLabel* label)
{
    QWidget* under = anchor ? anchor : static_cast<QWidget*>(label);
    if (!under)
        return;
    delete gFileBarPopup.data();
    auto* menu = new QMenu(under);
    gFileBarPopup = menu;
    QPointer<TFormEdit> target = document;
    FillPopup(menu, entries, current, [target, kind, document](const QString& item) {
        // A list for no document (the main window's script chooser) applies to none.
        if (document && !target)
            return;
        TFormEdit::SelectFileBarItem(target, kind, item);
    });
    const QSize size = menu->sizeHint();
    const QPoint point =
        placeAbove ? under->mapToGlobal(QPoint(0, -size.height())) : under->mapToGlobal(QPoint(0, under->height()));
    menu->popup(point);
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
    area->ButtonShow->hide();
    const bool shown = IsFileBarShown();
    area->FileBar->setVisible(shown);
    if (!shown)
        return;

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
    area->ButtonHide->setToolTip(QStringLiteral("Hide File Bar"));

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
    area->ButtonRunScript->setToolTip(QStringLiteral("Run Script"));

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
    area->ButtonRunTemplate->setToolTip(QStringLiteral("Run Template"));

    // The repository's menu is not built yet: its buttons stay hidden rather than offer nothing.
    area->ButtonRepository->hide();
    area->ButtonRepositoryIcon->hide();

    const bool runFile = code && (flags & kFileBarRunFile) != 0;
    const QString target = GetFileTargetName();
    place(area->ButtonChooseFile, runFile,
          target.isEmpty()
              ? QStringLiteral("Run on File")
              : QStringLiteral("Run on File: ") + Base(target).replace(QLatin1Char('&'), QStringLiteral("&&")),
          3);
    area->ButtonChooseFile->setToolTip(target);
    place(area->ButtonRunFile, runFile, QString(), 0);
    area->ButtonRunFile->setToolTip(IsScript() ? QStringLiteral("Run Script") : QStringLiteral("Run Template"));
    area->FileBar->update();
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
            if (gConfig)
                for (int i = 0; i < gConfig->fTemplates.GetCount(); ++i) {
                    const auto* record = static_cast<RTemplate*>(gConfig->fTemplates.Get(i));
                    if (record->fCategory.startsWith(QLatin1String("Syntax")))
                        entries << record->fName;
                }
            entries << QStringLiteral("(none - plain)") << QStringLiteral("!>");
        }
        AddSourceGroups(entries, true);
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
              placeAbove, anchor, label);
}

QMenu* TFormEdit::GetFileBarPopup()
{
    return gFileBarPopup.data();
}

void TFormEdit::SelectFileBarItem(TFormEdit* document, int kind, const QString& text)
{
    RDocumentFrameLink* link = R_GetDocumentFrameLink();
    const bool none = text == QLatin1String("(none)") || text == QLatin1String("(none - plain)");
    switch (kind) {
    case kChooseInterface: {
        RInterface* profile = document && gConfig ? gConfig->FindInterface(text) : nullptr;
        if (!profile)
            return;
        document->SetInterface(profile, 0);
        document->ApplyInterface(1);
        if (link)
            link->UpdateMenuView(0);
        return;
    }
    case kChooseScript: {
        const RScript* record = gConfig ? gConfig->FindScript(text) : nullptr;
        const QString name = record ? record->GetFullFilename() : text;
        if (!link)
            return;
        link->ActivateScript(document, OpenDocument(name), name, 1);
        link->RunScript(0, 0);
        return;
    }
    case kChooseTemplate: {
        if (!document)
            return;
        if (none) {
            document->SetActiveTemplate(QString());
            document->ClearTemplate();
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
        if (link) {
            link->SelectFile(document);
            if (document->IsScript())
                link->RunScript(1, 0);
            else
                link->RunTemplate(1, 0);
        }
        return;
    }
    default:
        return;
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

void TFormEdit::On_ButtonRunFile_Clicked()
{
    RDocumentFrameLink* link = R_GetDocumentFrameLink();
    if (!link)
        return;
    link->SelectFile(this);
    if (IsScript())
        link->RunScript(1, 0);
    else
        link->RunTemplate(1, 0);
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
