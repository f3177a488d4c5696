#include "FormZyqEd.h"
#include "RMainGlobals.h"
#include "RMessages.h"
#include "RStringList.h"
#include "RTheme.h"
#include "RThemeSlotNames.h"
#include "RToolBar.h"
#include "RToolBarList.h"
#include "RToolButton.h"
#include "RViewLists.h"

#include <QMenuBar>
#include <QStyle>
#include <QTabBar>
#include <QToolButton>

namespace {

// The theme's native bit that leaves the menu bar in the platform's look.
constexpr int kNativeMenuBar = 1;

} // namespace

void TFormZyqEd::CreateToolBars()
{
    const struct
    {
        RToolBar* bar;
        std::initializer_list<QAction*> actions;
    } contents[] = {
        {ToolBarFile, {ActionFileSave, ActionFileSaveAs, ActionFileSaveAll, ActionFileClose, ActionFileCloseAll}},
        {ToolBarEdit, {ActionEditCut, ActionEditCopy, ActionEditPaste, ActionEditUndo, ActionEditRedo}},
        {ToolBarSearch, {ActionSearchFind, ActionSearchReplace, ActionSearchFindInFiles, ActionSearchGoto}},
        {ToolBarPrint, {ActionFilePrint}},
        {ToolBarBookmarks,
         {ActionSearchAddBookmark, ActionSearchToggleBookmark, ActionSearchNextBookmark, ActionSearchPreviousBookmark}},
        {ToolBarView,
         {ActionViewInterfacesToggleHex, ActionViewWordWrap, ActionViewWhitespace, ActionSelectColumnMode}},
        {ToolBarFont, {ActionViewFont}},
        {ToolBarEndian, {ActionViewEndianToggle}},
        {ToolBarTools,
         {ActionToolsCalculator, ActionToolsCompareFiles, ActionToolsConvert, ActionToolsHistogram, ActionToolsCheckSum,
          ActionToolsSort, ActionToolsDisasm, ActionToolsBaseConverter}},
        {ToolBarScripts, {ActionScriptNew, ActionScriptOpen, ActionScriptEdit, ActionScriptRun}},
        {ToolBarTemplates, {ActionTemplateNew, ActionTemplateOpen, ActionTemplateEdit, ActionTemplateRun}},
        {ToolBarPause, {ActionDebugPauseStop}},
        {ToolBarDebug,
         {ActionDebugContinue, ActionDebugPause, ActionDebugStop, ActionDebugStepOver, ActionDebugStepInto,
          ActionDebugStepOut}},
        {ToolBarNavigation, {ActionEditGoForward}},
    };
    for (const auto& toolbar : contents) {
        toolbar.bar->clear();
        for (QAction* action : toolbar.actions)
            toolbar.bar->addAction(action);
    }

    const auto insert = [this](RToolBar* bar, const char* name, QAction* before) {
        bar->insertWidget(before, CreateToolbarButton(QLatin1String(name), 0));
    };
    insert(ToolBarFile, "ButtonFileNew", ActionFileSave);
    insert(ToolBarFile, "ButtonFileOpen", ActionFileSave);
    insert(ToolBarTools, "ButtonOperations", ActionToolsSort);
    insert(ToolBarView, "ButtonViewHighlight", nullptr);
    insert(ToolBarRun, "ButtonScriptChoose", nullptr);
    insert(ToolBarRun, "ButtonTemplateChoose", nullptr);
    insert(ToolBarNavigation, "ButtonGoBack", ActionEditGoForward);

    connect(MenuToolBars, &QMenu::aboutToShow, this, &TFormZyqEd::on_MenuToolBars_aboutToShow);
}

QMenu* TFormZyqEd::GetOpenFileMenu()
{
    if (!fOpenFileMenu) {
        fOpenFileMenu = std::make_unique<QMenu>();
        fOpenFileMenu->setObjectName(QStringLiteral("MenuOpenFileDropDown"));
        fOpenFileMenu->addAction(ActionFileOpenDrive);
        fOpenFileMenu->addAction(ActionFileOpenProcess);
        fOpenFileMenu->addSeparator();
        fOpenFileMenu->addAction(ActionScriptOpen);
        fOpenFileMenu->addAction(ActionTemplateOpen);
    }
    return fOpenFileMenu.get();
}

QToolButton* TFormZyqEd::CreateToolbarButton(const QString& name, int connectSpecial)
{
    const auto is = [&name](const char* key) { return name == QLatin1String(key); };
    QToolButton* button = nullptr;
    RToolButton* own = nullptr;
    if (is("ButtonScriptChoose") || is("ButtonTemplateChoose") || is("ButtonGoBack")) {
        own = new RToolButton(this);
        own->customPress = 1;
        button = own;
    } else {
        button = new QToolButton(this);
    }
    button->setObjectName(name);

    const auto dropDown = [button](QAction* action, QToolButton::ToolButtonPopupMode mode, QMenu* menu) {
        button->setDefaultAction(action);
        button->setPopupMode(mode);
        if (menu)
            button->setMenu(menu);
    };
    if (is("ButtonFileNew")) {
        dropDown(ActionFileNew, QToolButton::MenuButtonPopup, fViewLists->NewFileMenu());
    } else if (is("ButtonFileOpen")) {
        dropDown(ActionFileOpen, QToolButton::MenuButtonPopup, GetOpenFileMenu());
    } else if (is("ButtonOperations")) {
        dropDown(ActionToolsOperations, QToolButton::InstantPopup, MenuOperations);
    } else if (is("ButtonViewHighlight")) {
        dropDown(ActionViewHighlight, QToolButton::InstantPopup, MenuHighlight);
    } else if (is("ButtonScriptChoose")) {
        dropDown(ActionScriptChoose, QToolButton::DelayedPopup, nullptr);
        connect(own, &QAbstractButton::pressed, this, &TFormZyqEd::On_ButtonScriptChoose_clicked);
    } else if (is("ButtonTemplateChoose")) {
        dropDown(ActionTemplateChoose, QToolButton::DelayedPopup, nullptr);
        connect(own, &QAbstractButton::pressed, this, &TFormZyqEd::On_ButtonTemplateChoose_clicked);
    } else if (is("ButtonGoBack")) {
        // A press on the arrow emits popup(), which the navigation history's list answers.
        dropDown(ActionEditGoBack, QToolButton::MenuButtonPopup, nullptr);
        connect(own, &RToolButton::popup, this, [this, own] { NavigationCommands()->ShowList(own); });
    } else if (connectSpecial) {
        connect(button, &QAbstractButton::clicked, this, &TFormZyqEd::On_ButtonToolbarSpecial_triggered);
    }
    return button;
}

void TFormZyqEd::On_ButtonToolbarSpecial_triggered(bool checked)
{
    Q_UNUSED(checked);
    const QString name = sender() ? sender()->objectName() : QString();
    const auto rest = [&name](const char* prefix, QString* item) {
        const QLatin1String text(prefix);
        if (!name.startsWith(text))
            return false;
        *item = name.mid(text.size());
        return true;
    };
    // An item that no longer exists is handed on by name; its receiver says so.
    QString item;
    if (rest("External", &item))
        RToolsCommands::ActivateExternal(item);
    else if (rest("Highlight", &item))
        fViewCommands->ToggleHighlight(item);
    else if (rest("Interface", &item))
        ViewCommands()->UseProfile(item);
    else if (rest("Script", &item))
        TemplateCommands()->ActivateScript(item);
    else if (rest("Template", &item))
        TemplateCommands()->ActivateTemplate(item, 0);
    else if (rest("Syntax", &item))
        fFormatCommands->ActivateSyntax(item, 1);
    else if (rest("New File Type", &item))
        MainDocumentNew()->ActivateNewFile(item);
    else
        R_ShowError(QStringLiteral("Internal error: Unknown action ") + name);
}

void TFormZyqEd::CreateCustomToolbars()
{
    RToolBarList& layouts = R_ToolBarLayouts();
    for (int i = 0; i < layouts.GetCount(); ++i) {
        RToolBarInfo* layout = layouts.Get(i);
        if (!layout->isBuiltIn && !layout->toolBar)
            layout->BuildToolBar(0);
    }
}

void TFormZyqEd::ApplyToolbars(int all)
{
    RToolBarList& layouts = R_ToolBarLayouts();
    for (int i = layouts.GetCount() - 1; i >= 0; --i) {
        RToolBarInfo* layout = layouts.Get(i);
        if (layout->isDeleted) {
            // The form owns the built-in toolbars: a damaged file that marks one deleted loses only the record.
            QToolBar* bar = layout->toolBar;
            if (bar && (!gToolBarList || gToolBarList->Find(bar) < 0)) {
                removeToolBar(bar);
                delete bar;
            }
            layouts.Delete(i);
        } else if (layout->modified) {
            layout->BuildToolBar(1);
            layout->modified = 0;
        } else if (all && (layout->isCustomized || !layout->isBuiltIn)) {
            layout->BuildToolBar(1);
        }
    }
}

void TFormZyqEd::ApplyThemeToMenuBar()
{
    if (!gTheme)
        return;
    QMenuBar* bar = menuBar();
    if (gTheme->fNative & kNativeMenuBar) {
        if (!bar->styleSheet().isEmpty())
            bar->setStyleSheet(QString());
        return;
    }
    using namespace RSlot;
    bar->setStyleSheet(RThemeCommands::BuildStyleSheet(QStringLiteral("QMenuBar"), MenuBarFore, MenuBarBack) +
                       RThemeCommands::BuildStyleSheet(QStringLiteral("QMenuBar::Item"), MenuBarFore, MenuBarBack) +
                       RThemeCommands::BuildStyleSheet(QStringLiteral("QMenuBar::item:selected"),
                                                       MenuBarHighlightedFore, MenuBarHighlightedBack) +
                       RThemeCommands::BuildStyleSheet(QStringLiteral("QMenuBar::item:pressed"), MenuBarSelectedFore,
                                                       MenuBarSelectedBack));
}

void TFormZyqEd::ApplyThemeToToolButtons()
{
    // The tab bars' scroll arrows take their colours when polished.
    for (QToolButton* button : findChildren<QToolButton*>()) {
        if (!qobject_cast<QTabBar*>(button->parent()))
            continue;
        button->style()->unpolish(button);
        button->style()->polish(button);
    }
}

void TFormZyqEd::UpdateMenuViewToolBars(int rebuild)
{
    const RToolBarList& layouts = R_ToolBarLayouts();
    const int count = layouts.GetCount();
    if (rebuild) {
        RStringList names;
        for (int i = 0; i < count; ++i)
            names.Add(layouts.Get(i)->name);
        FillMenu(MenuToolBars, 0, &names, this, &TFormZyqEd::On_ActionViewMenuToolBar_triggered, count, nullptr, false,
                 nullptr, 1, nullptr, nullptr, 0);
    }
    QList<QAction*> entries;
    for (QAction* action : MenuToolBars->actions()) {
        if (action->isSeparator())
            break;
        entries << action;
    }
    // Marks are only trusted while every record has its entry.
    if (entries.size() < count)
        return;
    for (int i = 0; i < count; ++i)
        entries[i]->setChecked(layouts.Get(i)->GetVisible() != 0);
}

void TFormZyqEd::on_MenuToolBars_aboutToShow()
{
    UpdateMenuViewToolBars(0);
}

void TFormZyqEd::On_ActionViewMenuToolBar_triggered()
{
    const auto* entry = qobject_cast<const QAction*>(sender());
    RToolBarInfo* layout = entry ? R_ToolBarLayouts().FindToolBar(entry->text()) : nullptr;
    if (!layout)
        return;
    layout->SetVisible(layout->GetVisible() ? 0 : 1);
    UpdateMenuViewToolBars(0);
}
