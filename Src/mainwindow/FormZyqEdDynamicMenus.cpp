// Menus whose middle is built from a list that changes while the program runs: the configured templates and
// scripts and the external programs of the Tools menu (the recent files' are RMainDocumentOpen's).

#include "FormBaseConverter.h"
#include "FormEdit.h"
#include "FormZyqEd.h"
#include "RCompile.h"
#include "RCompileThread.h"
#include "RConfig.h"
#include "RExternal.h"
#include "RHotkey.h"
#include "RListInt.h"
#include "RMainGlobals.h"
#include "RScript.h"
#include "RStringList.h"
#include "RTemplate.h"
#include "RUtilPath.h"

#include <QMenu>
#include <QMenuBar>
#include <algorithm>

namespace {

// "&1 " to "&9 ", then three blanks: only nine keys can choose.
QString NumberPrefix(int number)
{
    return number >= 1 && number <= 9 ? QStringLiteral("&%1 ").arg(number) : QStringLiteral("   ");
}

// The first separator at or after from, or the end.
int RangeEnd(const QList<QAction*>& entries, int from)
{
    int end = from;
    while (end < entries.size() && !entries[end]->isSeparator())
        ++end;
    return end;
}

} // namespace

void TFormZyqEd::FillMenu(QMenu* menu, int start, const RStringList* names, TFormZyqEd* receiver, MenuSlot slot,
                          int count, const RList* hotkeys, bool numbered, const RListInt* visible, int checkable,
                          const char* icon, const RStringList* categories, int convertAmpersands, QObject* owner)
{
    if (!menu)
        return;
    if (!owner)
        owner = receiver ? static_cast<QObject*>(receiver->menubar) : static_cast<QObject*>(menu);
    count = names ? std::clamp(count, 0, names->GetCount()) : 0;
    QList<QAction*> entries = menu->actions();
    int position = std::clamp(start, 0, int(entries.size()));

    // Sub-menus are made anew on every fill; the old ones go with their entries.
    if (categories) {
        const int end = RangeEnd(entries, position);
        for (int i = position; i < end; ++i) {
            if (QMenu* sub = entries[i]->menu()) {
                menu->removeAction(entries[i]);
                sub->deleteLater();
            }
        }
        entries = menu->actions();
    }

    const bool connected = receiver && slot;
    int top = 0;
    QList<QMenu*> subMenus;
    for (int j = 0; j < count; ++j) {
        const QString name = *names->Get(j);
        const QString category = categories && j < categories->GetCount() ? *categories->Get(j) : QString();
        QMenu* sub = nullptr;
        if (!category.isEmpty()) {
            const auto found =
                std::find_if(subMenus.begin(), subMenus.end(), [&](const QMenu* m) { return m->title() == category; });
            if (found != subMenus.end()) {
                sub = *found;
            } else {
                sub = new QMenu(category, menu);
                subMenus.append(sub);
            }
        }
        QString text = name;
        if (numbered) {
            const int number = sub ? int(sub->actions().size()) + 1 : ++top;
            text = NumberPrefix(number) + (convertAmpersands ? R_ConvertAmpersands(name) : name);
        }

        QAction* action = nullptr;
        if (sub) {
            action = new QAction(sub);
            sub->addAction(action);
        } else if (position < entries.size() && !entries[position]->isSeparator()) {
            action = entries[position++];
        } else {
            action = new QAction(owner);
            menu->insertAction(position < entries.size() ? entries[position] : nullptr, action);
            entries.insert(position++, action);
        }

        action->setText(text);
        action->setToolTip(name);
        action->setCheckable(checkable != 0);
        action->setShortcutContext(Qt::ApplicationShortcut);
        if (receiver)
            QObject::disconnect(action, nullptr, receiver, nullptr);
        if (icon)
            action->setIcon(QIcon(QString::fromUtf8(icon)));
        if (connected)
            QObject::connect(action, &QAction::triggered, receiver, slot);
        // An entry that would do nothing when chosen must not look as if it would.
        action->setEnabled(connected);
        if (hotkeys) {
            const auto* record = j < hotkeys->GetCount() ? static_cast<const RHotkey*>(hotkeys->Get(j)) : nullptr;
            if (record)
                record->ApplyShortcuts(action);
            else
                action->setShortcut(QKeySequence());
        }
        if (visible)
            action->setVisible(j < visible->GetCount() && visible->Get(j) != 0);
    }

    const int end = RangeEnd(entries, position);
    for (int i = position; i < end; ++i) {
        menu->removeAction(entries[i]);
        if (entries[i]->parent() == owner)
            entries[i]->deleteLater();
    }
    entries.erase(entries.begin() + position, entries.begin() + end);

    for (QMenu* sub : std::as_const(subMenus)) {
        ++top;
        QAction* entry = sub->menuAction();
        entry->setText(NumberPrefix(top) + sub->title());
        menu->insertAction(position < entries.size() ? entries[position] : nullptr, entry);
        entries.insert(position++, entry);
    }
}

void TFormZyqEd::FillMenuSingleAction(QMenu* menu, int index, QAction* action, int show)
{
    if (!menu || !action)
        return;
    const QList<QAction*> entries = menu->actions();
    if (index < 0 || index >= entries.size())
        return;
    if (show) {
        if (entries[index] != action)
            menu->insertAction(entries[index], action);
    } else if (entries[index] == action) {
        menu->removeAction(action);
    }
}

namespace {

struct SourceMenu
{
    QMenu* menu;
    QAction* run;
    QAction* choose;
    int scriptMode; // of the running program whose stop entry belongs here
    bool needsDocument;
    const char* runText;
    const char* chooseText;
    int hotkeyKind;
    TFormZyqEd::MenuSlot slot;
};

} // namespace

// The Templates and Scripts menus differ only in the data of SourceMenu.
static void UpdateSourceMenu(TFormZyqEd* window, const SourceMenu& m, int rebuild)
{
    const bool running = window->IsCompileRunning() != 0;
    const bool atBreakpoint = window->IsCompileStopped() != 0;
    const RCompile* current = running && window->GetCompileThread() ? window->GetCompileThread()->compile : nullptr;
    const bool stopHere = current && current->scriptMode == m.scriptMode;

    window->SetActionEnabled(m.run, !running || atBreakpoint);
    TFormZyqEd::UpdateActionText(m.run, atBreakpoint ? QStringLiteral("Continue Sc&ript or Template")
                                                     : QString::fromUtf8(m.runText));
    window->SetActionEnabled(m.choose, !running && (!m.needsDocument || gEdit));
    const QString chooseText = QString::fromUtf8(m.chooseText);
    m.choose->setToolTip(gEdit ? chooseText + QStringLiteral(" on: ") + R_GetBaseName(gEdit->GetFilename())
                               : chooseText);
    TFormZyqEd::FillMenuSingleAction(m.menu, 4, window->ActionDebugStop, stopHere ? 1 : 0);
    if (!rebuild || !gConfig)
        return;

    RStringList names;
    RStringList categories;
    RListInt visible;
    const RList& list = m.scriptMode ? gConfig->fScripts : gConfig->fTemplates;
    for (int i = 0; i < list.GetCount(); ++i) {
        if (m.scriptMode) {
            const auto* script = static_cast<const RScript*>(list.Get(i));
            names.Add(script->name);
            categories.Add(script->category);
            visible.Add(script->visible);
        } else {
            const auto* record = static_cast<const RTemplate*>(list.Get(i));
            names.Add(record->fName);
            categories.Add(record->fCategory);
            visible.Add(record->fShowInMenu);
        }
    }
    RList hotkeys;
    window->MatchHotkeys(&names, &hotkeys, m.hotkeyKind);
    TFormZyqEd::FillMenu(m.menu, stopHere ? 6 : 5, &names, window, m.slot, names.GetCount(), &hotkeys, true, &visible,
                         0, nullptr, &categories, 0);
}

void TFormZyqEd::UpdateMenuTemplates(int rebuild)
{
    UpdateSourceMenu(this,
                     {MenuTemplates, ActionTemplateRun, ActionTemplateChoose, 0, true, "&Run Template", "Run Template",
                      4, &TFormZyqEd::On_ActionMenuTemplate_triggered},
                     rebuild);
}

void TFormZyqEd::UpdateMenuScripts(int rebuild)
{
    UpdateSourceMenu(this,
                     {MenuScripts, ActionScriptRun, ActionScriptChoose, 1, false, "&Run Script", "Run Script", 3,
                      &TFormZyqEd::On_ActionMenuScript_triggered},
                     rebuild);
}

void TFormZyqEd::UpdateMenuTools(int rebuild)
{
    const bool document = gEdit != nullptr;
    for (QAction* action : {ActionToolsHistogram, ActionToolsCheckSum, ActionToolsConvert, ActionToolsDisasm,
                            MenuOperations->menuAction()})
        SetActionEnabled(action, document);
    for (QAction* action : MenuOperations->actions())
        if (!action->isSeparator())
            SetActionEnabled(action, document);
    SetActionEnabled(ActionToolsSort, document && !gEdit->IsSortRunning());
    ActionToolsBaseConverter->setChecked(FormBaseConverter && FormBaseConverter->isVisible());
    if (!rebuild || !gConfig)
        return;
    RStringList names;
    for (int i = 0; i < gConfig->fExternals.GetCount(); ++i) {
        const auto* external = static_cast<const RExternal*>(gConfig->fExternals.Get(i));
        if (external->fVisible)
            names.Add(external->fName);
    }
    RList hotkeys;
    MatchHotkeys(&names, &hotkeys, 0);
    FillMenu(MenuTools, 9, &names, this, &TFormZyqEd::On_ActionViewMenuExternal_triggered, names.GetCount(), &hotkeys,
             false, nullptr, 0, nullptr, nullptr, 0);
}

void TFormZyqEd::On_ActionViewMenuExternal_triggered()
{
    if (auto* action = qobject_cast<QAction*>(sender()))
        RToolsCommands::ActivateExternal(action->text());
}
