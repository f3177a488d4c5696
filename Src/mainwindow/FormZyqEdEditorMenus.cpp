#include "FormEdit.h"
#include "FormZyqEd.h"
#include "REditZyq.h"

#include <QMenu>

namespace {

// The entries of a master menu by object name; "|" is a separator, a name starting with "Menu" a sub-menu. Names
// the window does not have are left out.
void FillPopupMenu(QMenu* menu, const QObject* window, std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        const QString key = QString::fromLatin1(name);
        if (key == QLatin1String("|")) {
            menu->addSeparator();
        } else if (key.startsWith(QLatin1String("Menu"))) {
            if (auto* sub = window->findChild<QMenu*>(key))
                menu->addMenu(sub);
        } else if (auto* action = window->findChild<QAction*>(key)) {
            menu->addAction(action);
        }
    }
}

bool NamedOneOf(const QAction* action, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        if (action->objectName() == QLatin1String(name))
            return true;
    return false;
}

bool IsCodeDocument(const TFormEdit* document)
{
    return document && (document->IsScript() || document->IsTemplate());
}

// The request carries only the point: the editor under it, else the one the document works in.
REditZyq* RequestingEditor(TFormEdit* document, const QPoint& globalPoint)
{
    for (REditZyq* editor : {document->GetMainEditor(), document->GetSplitEditor()}) {
        if (editor && editor->isVisible() && editor->rect().contains(editor->mapFromGlobal(globalPoint)))
            return editor;
    }
    return document->GetCurrentEditor();
}

} // namespace

QMenu* TFormZyqEd::createPopupMenu()
{
    QMenu* menu = QMainWindow::createPopupMenu();
    if (!menu)
        menu = new QMenu(this);
    menu->addSeparator();
    menu->addAction(ActionCustomizeToolBar);
    return menu;
}

// The masters have no parent, as the window's other pop-ups: its QMenu children are the form's menus alone.
void TFormZyqEd::CreateEditorPopupMenu()
{
    if (fEditorPopupMenu)
        return;
    fEditorPopupMenu = std::make_unique<QMenu>();
    QMenu* menu = fEditorPopupMenu.get();
    FillPopupMenu(menu, this,
                  {"ActionEditUndo", "ActionEditRedo", "|", "ActionEditCut", "ActionEditCopy", "ActionEditPaste",
                   "ActionEditDelete", "|", "ActionSelectAll"});
    QMenu* select = menu->addMenu(tr("Se&lect"));
    FillPopupMenu(select, this,
                  {"ActionSelectRange", "|", "ActionSelectMarkStart", "ActionSelectMarkEnd", "|", "ActionSelectExpand",
                   "|", "ActionSelectReverse", "|", "ActionFileSaveSelection"});
    FillPopupMenu(menu, this,
                  {"|", "ActionTemplateRunPopup", "ActionTemplateRunOffset", "|", "ActionSearchJumpToTemplateVariable",
                   "ActionDebugBreakpoint", "ActionDebugRunToCursor", "|", "ActionEditReadOnly",
                   "ActionEditKeepFileTime", "|", "ActionViewRepositoryMenu", "ActionEditProperties", "|",
                   "ActionSearchFindClear", "ActionToolsCompareClear", "ActionViewHighlightClear",
                   "ActionCustomizeEditorMenu"});
}

void TFormZyqEd::CreateAddressPopupMenu()
{
    if (fAddressPopupMenu)
        return;
    fAddressPopupMenu = std::make_unique<QMenu>();
    FillPopupMenu(
        fAddressPopupMenu.get(), this,
        {"ActionDebugBreakpoint", "ActionDebugRunToCursor", "|", "MenuViewAddresses", "|", "ActionSearchGoto"});
}

void TFormZyqEd::CreateRulerPopupMenu()
{
    if (fRulerPopupMenu)
        return;
    fRulerPopupMenu = std::make_unique<QMenu>();
    FillPopupMenu(
        fRulerPopupMenu.get(), this,
        {"MenuRuler", "MenuViewLineWidth", "MenuLeftArea", "MenuRightArea", "MenuGroupBy", "MenuDivisionLines"});
}

QMenu* TFormZyqEd::DuplicateEditorPopupMenu(QMenu* master)
{
    auto* copy = new QMenu(master->title());
    const TFormEdit* document = gEdit;
    int canDefinition = 0;
    int canDeclaration = 0;
    if (document)
        document->CheckCanGotoDefinition(canDefinition, canDeclaration);
    for (QAction* action : master->actions()) {
        if (QMenu* sub = action->menu()) {
            QMenu* subCopy = DuplicateEditorPopupMenu(sub);
            subCopy->setParent(copy, subCopy->windowFlags());
            copy->addMenu(subCopy);
            continue;
        }
        // A script or template shows its own repository menu in this place; other documents leave it out.
        if (action->objectName() == QLatin1String("ActionViewRepositoryMenu")) {
            if (document && (document->IsScript() || document->IsTemplate()))
                copy->addMenu(gEdit->BuildRepositoryMenu());
            continue;
        }
        if (document) {
            if ((action->objectName() == QLatin1String("ActionViewGotoDefinition") && !canDefinition) ||
                (action->objectName() == QLatin1String("ActionViewGotoDeclaration") && !canDeclaration))
                continue;
            if (NamedOneOf(action, {"ActionEditUndo", "ActionEditRedo", "ActionEditDelete"}) && !action->isEnabled())
                continue;
            if (NamedOneOf(action, {"ActionTemplateRunPopup", "ActionTemplateRunOffset",
                                    "ActionSearchJumpToTemplateVariable"}) &&
                document->HasTextInterface())
                continue;
            if (NamedOneOf(action, {"ActionDebugBreakpoint", "ActionDebugRunToCursor"}) && !IsCodeDocument(document))
                continue;
        }
        copy->addAction(action);
    }
    return copy;
}

QMenu* TFormZyqEd::DuplicateAddressPopupMenu(QMenu* master)
{
    auto* copy = new QMenu(master->title());
    const TFormEdit* document = gEdit;
    for (QAction* action : master->actions()) {
        if (QMenu* sub = action->menu()) {
            copy->addMenu(sub);
            continue;
        }
        if (document && !IsCodeDocument(document) &&
            NamedOneOf(action, {"ActionDebugBreakpoint", "ActionDebugRunToCursor"}))
            continue;
        copy->addAction(action);
    }
    return copy;
}

QMenu* TFormZyqEd::DuplicateRulerPopupMenu(QMenu* master)
{
    auto* copy = new QMenu(master->title());
    for (QAction* action : master->actions()) {
        if (QMenu* sub = action->menu())
            copy->addMenu(sub);
        else
            copy->addAction(action);
    }
    return copy;
}

void TFormZyqEd::On_EditorContextMenu(const QPoint& globalPoint, int kind)
{
    if (kind < 0 || kind > 2)
        return;
    HideAction(ActionFloatingAllowDocking);
    fShownPopupMenus[kind].reset();
    QMenu* copy = nullptr;
    if (kind == 1) {
        CreateAddressPopupMenu();
        copy = DuplicateAddressPopupMenu(fAddressPopupMenu.get());
    } else if (kind == 2) {
        CreateRulerPopupMenu();
        copy = DuplicateRulerPopupMenu(fRulerPopupMenu.get());
    } else {
        if (gEdit)
            gEdit->SetContextMenuRequest(RequestingEditor(gEdit, globalPoint), globalPoint);
        CreateEditorPopupMenu();
        copy = DuplicateEditorPopupMenu(fEditorPopupMenu.get());
    }
    fShownPopupMenus[kind].reset(copy);
    copy->popup(globalPoint);
}
