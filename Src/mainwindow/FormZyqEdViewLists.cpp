// The window's side of the View menu's lists (character sets, Edit As profiles with the new-file types, highlight
// rules, syntaxes, themes), which their rooms fill: the entries' handlers, which find the item again by the entry's
// text, and the status-bar menus that show the same lists.

#include "FormEdit.h"
#include "FormZyqEd.h"
#include "RCharSet.h"
#include "RConfig.h"
#include "RMainGlobals.h"
#include "RMainListMenus.h"
#include "RSyntaxMenuList.h"
#include "RThemeMenuList.h"
#include "RUtilPath.h"
#include "RViewLists.h"

#include <QAction>
#include <QMenu>

namespace {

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

void TFormZyqEd::On_ActionViewThemeOlder_triggered()
{
    fThemeCommands->UseOlderTheme(int(MenuViewThemeOlder->actions().indexOf(qobject_cast<QAction*>(sender()))));
}

void TFormZyqEd::MakeViewLists()
{
    fHosts.fListMenus = std::make_unique<RMainListMenus>(this);
    RViewLists::Menus view;
    view.charSets = MenuCharacterSet;
    view.charSetGroups[0] = MenuCharSetStandard;
    view.charSetGroups[1] = MenuCharSetInternational;
    view.charSetGroups[2] = MenuCharSetCustom;
    view.charSetDefault = ActionViewCharSetDefault;
    view.charSetMore = ActionViewCharSetMore;
    view.profiles = MenuInterfaces;
    view.profileCustom = ActionViewInterfacesCustom;
    view.profileEdit = ActionViewInterfacesEdit;
    view.profileToggleHex = ActionViewInterfacesToggleHex;
    view.fileNew = MenuFileNew;
    view.scriptNew = ActionScriptNew;
    view.templateNew = ActionTemplateNew;
    view.highlights = MenuHighlight;
    view.highlightMenu = ActionViewHighlight;
    view.highlightAuto = ActionViewHighlightAuto;
    view.highlightMatchCase = ActionViewHighlightMatchCase;
    view.highlightWholeWord = ActionViewHighlightWholeWord;
    view.highlightEdit = ActionViewHighlightEdit;
    view.syntaxLines = ActionViewSyntaxLines;
    fViewLists = std::make_unique<RViewLists>(*fHosts.fListMenus, view);

    fSyntaxMenuList = std::make_unique<RSyntaxMenuList>(
        *fHosts.fListMenus, RSyntaxMenuList::Menus{.syntax = MenuViewSyntax,
                                                   .all = MenuViewSyntaxAll,
                                                   .templates = MenuViewSyntaxTemplates,
                                                   .none = ActionViewSyntaxNone,
                                                   .current = ActionViewSyntaxCurrent,
                                                   .allNone = ActionViewSyntaxAllNone,
                                                   .templateNone = ActionViewSyntaxTemplateNone,
                                                   .autoIndent = ActionViewAutoIndent,
                                                   .matchBraces = ActionViewMatchBraces,
                                                   .tree = ActionViewSyntaxTree,
                                                   .run = ActionViewSyntaxRun});
    fThemeMenuList =
        std::make_unique<RThemeMenuList>(*fHosts.fListMenus,
                                         RThemeMenuList::BuiltIn{ActionViewThemeDark1, ActionViewThemeDark2,
                                                                 ActionViewThemeLight1, ActionViewThemeLight2},
                                         ActionViewThemeCustom, MenuViewThemeOlder);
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
    fViewLists->UpdateProfileList(1, menu, 3);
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
    fViewLists->UpdateCharSets(1, menu, 2);
    fViewLists->UpdateConversions(fCharSetConvertMenu);
}
