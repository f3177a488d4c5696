// The lists inside the View menu (character sets, Edit As profiles with the new-file types, highlight rules,
// syntaxes, themes) and the status-bar menus that show the same lists. Entries keep the item's name as their text;
// the handlers find the item again by it.

#include "FormEdit.h"
#include "FormZyqEd.h"
#include "RCharSet.h"
#include "RCharSetList.h"
#include "RConfig.h"
#include "RHighlight.h"
#include "RHotkey.h"
#include "RInterface.h"
#include "RMainGlobals.h"
#include "RNewFileOptions.h"
#include "RStringList.h"
#include "RSyntax.h"
#include "RSyntaxList.h"
#include "RTemplate.h"
#include "RTheme.h"
#include "RUtilPath.h"

#include <QAction>
#include <QMenu>
#include <iterator>

namespace {

// The entries from start up to the next separator (or the end).
QList<QAction*> Range(const QMenu* menu, int start)
{
    QList<QAction*> range;
    const QList<QAction*> entries = menu->actions();
    for (int i = start; i < entries.size() && !entries[i]->isSeparator(); ++i)
        range << entries[i];
    return range;
}

// Checks the checkable entries of the menu and of the sub-menus its entries open whose text is the name.
void CheckByText(QMenu* menu, const QString& name, bool any)
{
    for (QAction* action : menu->actions()) {
        if (QMenu* sub = action->menu()) {
            CheckByText(sub, name, any);
            continue;
        }
        if (action->isCheckable())
            action->setChecked(any && action->text() == name);
    }
}

// The name of the list entry that sent the signal; empty when the sender is no action.
QString SenderText(QObject* sender)
{
    auto* action = qobject_cast<QAction*>(sender);
    return action ? action->text() : QString();
}

} // namespace

void TFormZyqEd::On_ActionViewMenuInterface_triggered()
{
    const QString name = SenderText(sender());
    if (name.isEmpty())
        return;
    fViewCommands->UseProfile(name);
    RestoreFocus(1);
}

void TFormZyqEd::On_ActionViewMenuCharSet_triggered()
{
    const QString name = SenderText(sender());
    if (!name.isEmpty() && gConfig)
        fViewCommands->SetCharSet(gConfig->FindCharSet(name));
}

void TFormZyqEd::On_ActionViewMenuCharSetConvert_triggered()
{
    TFormEdit* document = gEdit;
    if (!document || !document->GetCharSet() || !gConfig)
        return;
    static const QString kPrefix = QStringLiteral("Convert to ");
    const QString text = SenderText(sender());
    if (!text.startsWith(kPrefix))
        return;
    RCharSet* target = gConfig->FindCharSet(text.mid(kPrefix.size()));
    if (!target)
        return;
    // Unmappable characters become spaces; linefeeds and byte-order marks stay as they are.
    const int endian = document->GetEndian();
    if (fToolsCommands->ConvertFile(document, 0, document->GetDataSize(), document->GetCharSet(), endian, target,
                                    endian, 0, 32, -1) > 0)
        ShowStatusMessage(QStringLiteral("Converted character set to %1.").arg(R_RemoveAmpersand(target->fName)), 0);
    RestoreFocus(1);
}

void TFormZyqEd::On_ActionViewMenuHighlight_triggered()
{
    const QString name = SenderText(sender());
    if (!name.isEmpty())
        fViewCommands->ToggleHighlight(name);
}

void TFormZyqEd::On_ActionViewMenuSyntax_triggered()
{
    const QString name = SenderText(sender());
    if (name.isEmpty())
        return;
    fFormatCommands->ActivateSyntax(name, 1);
    RestoreFocus(1);
}

void TFormZyqEd::UpdateMenuViewCharSets(int rebuild, QMenu* menu, int start)
{
    if (!menu)
        menu = MenuCharacterSet;
    TFormEdit* document = gEdit;
    const bool has = document && document->GetInterface();
    SetActionEnabled(menu->menuAction(), has);
    if (rebuild && gConfig) {
        RStringList top;
        for (int i = 0; i < gCharSetList->GetCount(); ++i)
            if (gCharSetList->Get(i)->fKeepOnTop)
                top.Add(gCharSetList->Get(i)->fName);
        FillMenu(menu, start, &top, this, &TFormZyqEd::On_ActionViewMenuCharSet_triggered, top.GetCount(), nullptr,
                 false, nullptr, 1, nullptr, nullptr, 0);
        RStringList recent;
        if (gConfig->fCharSetsRecent)
            for (const QString& name : gConfig->GetRecentCharSetList(0, 4, 0))
                recent.Add(name);
        FillMenu(menu, start + top.GetCount() + 1, &recent, this, &TFormZyqEd::On_ActionViewMenuCharSet_triggered,
                 recent.GetCount(), nullptr, false, nullptr, 1, nullptr, nullptr, 0);
        QMenu* const groups[3] = {MenuCharSetStandard, MenuCharSetInternational, MenuCharSetCustom};
        for (int group = 0; group < 3; ++group) {
            RStringList names;
            for (int i = 0; i < gCharSetList->GetCount(); ++i)
                if (gCharSetList->Get(i)->fGroup == group)
                    names.Add(gCharSetList->Get(i)->fName);
            RList hotkeys;
            MatchHotkeys(&names, &hotkeys, 8);
            FillMenu(groups[group], 0, &names, this, &TFormZyqEd::On_ActionViewMenuCharSet_triggered, names.GetCount(),
                     &hotkeys, false, nullptr, 1, nullptr, nullptr, 0);
        }
    }
    const RCharSet* set = has ? document->GetCharSet() : nullptr;
    const QString current = set ? set->fName : QString();
    // The default entry is a switch, not a set.
    const bool defaultChecked = has && document->GetUseDefaultCharSet();
    CheckByText(menu, current, set != nullptr);
    SetActionEnabled(ActionViewCharSetDefault, has);
    SetActionEnabled(ActionViewCharSetMore, has);
    ActionViewCharSetDefault->setCheckable(true);
    ActionViewCharSetDefault->setChecked(defaultChecked);
    UpdateActionText(ActionViewCharSetDefault,
                     QStringLiteral("Use &Default") +
                         (has ? QStringLiteral(" Char Set for '%1'").arg(document->GetInterface()->fName) : QString()));
}

void TFormZyqEd::UpdateMenuViewInterfaces(int rebuild)
{
    const RInterface* profile = gEdit ? gEdit->GetInterface() : nullptr;
    for (QAction* action : {MenuInterfaces->menuAction(), ActionViewInterfacesCustom, ActionViewInterfacesEdit,
                            ActionViewInterfacesToggleHex})
        SetActionEnabled(action, profile != nullptr);
    ActionViewInterfacesToggleHex->setCheckable(true);
    ActionViewInterfacesToggleHex->setChecked(profile && profile->IsHexInterface());
    UpdateMenuViewInterfacesList(rebuild, MenuInterfaces, 0);
    if (!rebuild || !gConfig)
        return;
    RStringList names;
    for (int i = 0; i < gConfig->fNewFileOptions.GetCount(); ++i)
        names.Add(static_cast<const RNewFileOptions*>(gConfig->fNewFileOptions.Get(i))->fName);
    RList hotkeys;
    MatchHotkeys(&names, &hotkeys, 9);
    QMenu* newMenu = GetNewFileMenu();
    FillMenu(newMenu, 0, &names, this, &TFormZyqEd::On_ActionViewMenuNew_triggered, names.GetCount(), &hotkeys, false,
             nullptr, 0, ":/Icons/resources/new_document_20.png", nullptr, 0);
    MenuFileNew->clear();
    MenuFileNew->addActions(Range(newMenu, 0));
}

void TFormZyqEd::UpdateMenuViewInterfacesList(int rebuild, QMenu* menu, int start)
{
    const RInterface* profile = gEdit ? gEdit->GetInterface() : nullptr;
    if (rebuild && gConfig) {
        RStringList names;
        for (int i = 0; i < gConfig->fInterfaces.GetCount(); ++i) {
            const auto* item = static_cast<const RInterface*>(gConfig->fInterfaces.Get(i));
            if (item->fVisible)
                names.Add(item->fName);
        }
        RList hotkeys;
        MatchHotkeys(&names, &hotkeys, 2);
        FillMenu(menu, start, &names, this, &TFormZyqEd::On_ActionViewMenuInterface_triggered, names.GetCount(),
                 &hotkeys, false, nullptr, 1, nullptr, nullptr, 0);
    }
    for (QAction* action : Range(menu, start)) {
        action->setEnabled(profile != nullptr);
        action->setChecked(profile && action->text() == profile->fName);
    }
}

QMenu* TFormZyqEd::GetNewFileMenu()
{
    if (!fNewFileMenu) {
        fNewFileMenu = std::make_unique<QMenu>();
        fNewFileMenu->setObjectName(QStringLiteral("MenuNewFileDropDown"));
        fNewFileMenu->addSeparator();
        fNewFileMenu->addAction(ActionScriptNew);
        fNewFileMenu->addAction(ActionTemplateNew);
    }
    return fNewFileMenu.get();
}

void TFormZyqEd::On_StatusBar_InterfacesAboutToShow()
{
    QMenu* menu = fStatusMenus[kMenuInterfaces];
    if (!menu)
        return;
    if (menu->isEmpty()) {
        menu->addAction(ActionViewInterfacesToggleHex);
        menu->addAction(ActionViewInterfacesEdit);
        menu->addSeparator();
    }
    UpdateMenuViewInterfacesList(1, menu, 3);
}

void TFormZyqEd::On_StatusBar_CharSetsAboutToShow()
{
    QMenu* menu = fStatusMenus[kMenuCharSets];
    if (!menu)
        return;
    if (!fCharSetConvertMenu) {
        // The first list goes before the first separator, the recent one between the two.
        fCharSetConvertMenu = new QMenu(QStringLiteral("&Convert to"));
        fCharSetConvertMenu->setObjectName(QStringLiteral("MenuCharSetConvert"));
        fCharSetConvertMenu->addSeparator();
        fCharSetConvertMenu->addSeparator();
        fCharSetConvertMenu->addAction(ActionViewCharSetMore);
    }
    if (menu->isEmpty()) {
        menu->addAction(ActionViewCharSetDefault);
        menu->addSeparator();
        menu->addSeparator();
        menu->addSeparator();
        menu->addMenu(MenuCharSetStandard);
        menu->addMenu(MenuCharSetInternational);
        menu->addMenu(MenuCharSetCustom);
        menu->addSeparator();
        menu->addMenu(fCharSetConvertMenu);
    }
    UpdateMenuViewCharSets(1, menu, 2);
    if (!gConfig)
        return;
    static const QString kPrefix = QStringLiteral("Convert to ");
    RStringList top;
    for (int i = 0; i < gCharSetList->GetCount(); ++i)
        if (gCharSetList->Get(i)->fKeepOnTop)
            top.Add(kPrefix + gCharSetList->Get(i)->fName);
    FillMenu(fCharSetConvertMenu, 0, &top, this, &TFormZyqEd::On_ActionViewMenuCharSetConvert_triggered, top.GetCount(),
             nullptr, false, nullptr, 1, nullptr, nullptr, 0);
    RStringList recent;
    if (gConfig->fCharSetsRecent)
        for (const QString& name : gConfig->GetRecentCharSetList(0, 4, 0))
            recent.Add(kPrefix + name);
    FillMenu(fCharSetConvertMenu, top.GetCount() + 1, &recent, this,
             &TFormZyqEd::On_ActionViewMenuCharSetConvert_triggered, recent.GetCount(), nullptr, false, nullptr, 1,
             nullptr, nullptr, 0);
}

void TFormZyqEd::UpdateMenuViewHighlights(int rebuild)
{
    TFormEdit* document = gEdit;
    const RInterface* profile = document ? document->GetInterface() : nullptr;
    const bool has = profile != nullptr;
    for (QAction* action :
         {MenuHighlight->menuAction(), ActionViewHighlight, ActionViewHighlightAuto, ActionViewHighlightMatchCase,
          ActionViewHighlightWholeWord, ActionViewHighlightEdit, ActionViewSyntaxLines})
        SetActionEnabled(action, has);
    const struct
    {
        QAction* action;
        int on;
    } switches[] = {{ActionViewHighlightAuto, has && profile->fAutoHighlight},
                    {ActionViewHighlightMatchCase, has && profile->fAutoHighlightMatchCase},
                    {ActionViewHighlightWholeWord, has && profile->fAutoHighlightWholeWord},
                    {ActionViewSyntaxLines, has && profile->fSyntaxLines}};
    for (const auto& entry : switches) {
        entry.action->setCheckable(true);
        entry.action->setChecked(entry.on != 0);
    }
    if (!gConfig)
        return;
    if (rebuild) {
        RStringList names;
        for (int i = 0; i < gConfig->fHighlights.GetCount(); ++i) {
            const auto* rule = static_cast<const RHighlight*>(gConfig->fHighlights.Get(i));
            if (rule->fVisible)
                names.Add(rule->fName);
        }
        RList hotkeys;
        MatchHotkeys(&names, &hotkeys, 1);
        FillMenu(MenuHighlight, 0, &names, this, &TFormZyqEd::On_ActionViewMenuHighlight_triggered, names.GetCount(),
                 &hotkeys, false, nullptr, 1, nullptr, nullptr, 0);
    }
    for (QAction* action : Range(MenuHighlight, 0)) {
        const RHighlight* rule = gConfig->FindHighlight(action->text());
        action->setEnabled(has);
        action->setChecked(has && rule &&
                           (profile->FindHighlight(rule->fID) != -1 || document->FindFileHighlight(rule->fID) != -1));
    }
}

void TFormZyqEd::UpdateMenuViewSyntax(int rebuild)
{
    TFormEdit* document = gEdit;
    const RInterface* profile = document ? document->GetInterface() : nullptr;
    const bool has = profile != nullptr;
    const bool text = has && !profile->IsHexInterface();
    SetActionEnabled(MenuViewSyntax->menuAction(), has);
    SetActionVisible(MenuViewSyntax->menuAction(), text);
    SetActionEnabled(ActionViewSyntaxNone, has);
    for (QAction* action : {ActionViewAutoIndent, ActionViewMatchBraces, ActionViewSyntaxTree, ActionViewSyntaxRun})
        SetActionEnabled(action, text);
    ActionViewAutoIndent->setCheckable(true);
    ActionViewAutoIndent->setChecked(text && profile->fAutoIndent);
    ActionViewMatchBraces->setCheckable(true);
    ActionViewMatchBraces->setChecked(text && profile->fMatchBraces);

    const bool highlighting = !gConfig || gConfig->fSyntaxHighlighting;
    if (rebuild) {
        RStringList recent;
        if (highlighting)
            for (const QString& name : R_SyntaxList().GetRecentSyntaxList(1, 12))
                recent.Add(name);
        FillMenu(MenuViewSyntax, 2, &recent, this, &TFormZyqEd::On_ActionViewMenuSyntax_triggered, recent.GetCount(),
                 nullptr, false, nullptr, 1, nullptr, nullptr, 0);
        RStringList all;
        if (highlighting)
            for (const RSyntax* syntax : R_SyntaxList().Items())
                if (syntax->fVisible)
                    all.Add(syntax->fName);
        RList allKeys;
        MatchHotkeys(&all, &allKeys, 6);
        FillMenu(MenuViewSyntaxAll, 1, &all, this, &TFormZyqEd::On_ActionViewMenuSyntax_triggered, all.GetCount(),
                 &allKeys, false, nullptr, 1, nullptr, nullptr, 0);
        ActionViewSyntaxAllNone->setVisible(highlighting && all.GetCount() == 0);
        RStringList templates;
        if (gConfig)
            for (int i = 0; i < gConfig->fTemplates.GetCount(); ++i) {
                const auto* item = static_cast<const RTemplate*>(gConfig->fTemplates.Get(i));
                if (item->fShowInMenu && item->fCategory == QLatin1String("Syntax"))
                    templates.Add(item->fName);
            }
        RList templateKeys;
        MatchHotkeys(&templates, &templateKeys, 4);
        FillMenu(MenuViewSyntaxTemplates, 1, &templates, this, &TFormZyqEd::On_ActionMenuTemplate_triggered,
                 templates.GetCount(), &templateKeys, false, nullptr, 1, nullptr, nullptr, 0);
        ActionViewSyntaxTemplateNone->setVisible(templates.GetCount() == 0);
    }

    const RSyntax* syntax = document ? R_SyntaxList().FindSyntax(document->GetSyntaxID()) : nullptr;
    QString current = syntax ? R_RemoveAmpersand(syntax->fName) : QString();
    bool recentHolds = false;
    for (QAction* action : Range(MenuViewSyntax, 2)) {
        const bool same = !current.isEmpty() && action->text() == current;
        action->setChecked(same);
        recentHolds = recentHolds || same;
    }
    if (!syntax && document && !document->GetSyntaxTemplate().isEmpty())
        current = R_GetBaseNameNoExt(document->GetSyntaxTemplate()) + QStringLiteral(" (Template)");
    ActionViewSyntaxCurrent->setCheckable(true);
    SetActionVisible(ActionViewSyntaxCurrent, !recentHolds && !current.isEmpty());
    if (!current.isEmpty()) {
        UpdateActionText(ActionViewSyntaxCurrent, current);
        ActionViewSyntaxCurrent->setChecked(true);
    }
    ActionViewSyntaxNone->setCheckable(true);
    ActionViewSyntaxNone->setChecked(current.isEmpty());
    for (QAction* action : Range(MenuViewSyntaxAll, 1)) {
        const RSyntax* named = R_SyntaxList().FindSyntaxForEntry(action->text());
        action->setEnabled(has);
        action->setChecked(has && named && document->GetSyntaxID() == named->fID);
    }
    for (QAction* action : Range(MenuViewSyntaxTemplates, 1)) {
        const RTemplate* item = gConfig ? gConfig->FindTemplate(action->toolTip()) : nullptr;
        action->setEnabled(has);
        action->setChecked(has && item && !document->GetSyntaxTemplate().isEmpty() &&
                           document->GetSyntaxTemplate() == item->GetFullFilename());
    }
}

void TFormZyqEd::On_ActionViewThemeOlder_triggered()
{
    fThemeCommands->UseOlderTheme(int(MenuViewThemeOlder->actions().indexOf(qobject_cast<QAction*>(sender()))));
}

void TFormZyqEd::UpdateMenuViewThemes(int rebuild)
{
    const QString name = gTheme ? gTheme->fName : QString();
    // In the order of the built-in themes' table.
    QAction* const builtIn[] = {ActionViewThemeDark1, ActionViewThemeDark2, ActionViewThemeLight1,
                                ActionViewThemeLight2};
    static_assert(std::size(builtIn) == std::size(RThemeCommands::kBuiltInThemes));
    for (size_t i = 0; i < std::size(builtIn); ++i) {
        builtIn[i]->setCheckable(true);
        builtIn[i]->setChecked(name == QLatin1String(RThemeCommands::kBuiltInThemes[i]));
    }
    if (!gTheme)
        return;
    const QStringList older = gTheme->GetThemeList(0, 0, 1, 0);
    if (rebuild) {
        RStringList names;
        for (const QString& entry : gTheme->GetThemeList(1, 0, 1, 0))
            names.Add(entry);
        FillMenu(MenuViewThemeOlder, 0, &names, this, &TFormZyqEd::On_ActionViewThemeOlder_triggered, names.GetCount(),
                 nullptr, false, nullptr, 1, nullptr, nullptr, 0);
    }
    const QList<QAction*> entries = MenuViewThemeOlder->actions();
    for (int i = 0; i < entries.size() && i < older.size(); ++i)
        entries[i]->setChecked(name == older[i]);
    const QStringList withCustom = gTheme->GetThemeList(0, 0, 1, 1);
    const bool custom = withCustom.size() > older.size();
    SetActionVisible(ActionViewThemeCustom, custom);
    if (custom) {
        UpdateActionText(ActionViewThemeCustom, withCustom.last());
        ActionViewThemeCustom->setCheckable(true);
        ActionViewThemeCustom->setChecked(name == withCustom.last());
    }
}
