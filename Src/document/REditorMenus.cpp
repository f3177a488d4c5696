#include "REditorMenus.h"

#include "FormEdit.h"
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

// A master of those entries, made on its first use only.
void MakeOnce(std::unique_ptr<QMenu>& master, const QObject* window, std::initializer_list<const char*> names)
{
    if (master)
        return;
    master = std::make_unique<QMenu>();
    FillPopupMenu(master.get(), window, names);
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

REditorMenus::REditorMenus(const QObject* window) : fWindow(window) {}

REditorMenus::~REditorMenus() = default;

QMenu* REditorMenus::Shown(int kind) const
{
    return kind >= 0 && kind < 3 ? fShown[kind].get() : nullptr;
}

// The masters have no parent, as the window's other pop-ups: its QMenu children are the form's menus alone.
void REditorMenus::CreateEditorMenu()
{
    if (fEditorMenu)
        return;
    fEditorMenu = std::make_unique<QMenu>();
    QMenu* menu = fEditorMenu.get();
    FillPopupMenu(menu, fWindow,
                  {"ActionEditUndo", "ActionEditRedo", "|", "ActionEditCut", "ActionEditCopy", "ActionEditPaste",
                   "ActionEditDelete", "|", "ActionSelectAll"});
    QMenu* select = menu->addMenu(QObject::tr("Se&lect"));
    FillPopupMenu(select, fWindow,
                  {"ActionSelectRange", "|", "ActionSelectMarkStart", "ActionSelectMarkEnd", "|", "ActionSelectExpand",
                   "|", "ActionSelectReverse", "|", "ActionFileSaveSelection"});
    FillPopupMenu(menu, fWindow,
                  {"|", "ActionTemplateRunPopup", "ActionTemplateRunOffset", "|", "ActionSearchJumpToTemplateVariable",
                   "ActionDebugBreakpoint", "ActionDebugRunToCursor", "|", "ActionEditReadOnly",
                   "ActionEditKeepFileTime", "|", "ActionViewRepositoryMenu", "ActionEditProperties", "|",
                   "ActionSearchFindClear", "ActionToolsCompareClear", "ActionViewHighlightClear",
                   "ActionCustomizeEditorMenu"});
}

void REditorMenus::CreateAddressMenu()
{
    MakeOnce(fAddressMenu, fWindow,
             {"ActionDebugBreakpoint", "ActionDebugRunToCursor", "|", "MenuViewAddresses", "|", "ActionSearchGoto"});
}

void REditorMenus::CreateRulerMenu()
{
    MakeOnce(fRulerMenu, fWindow,
             {"MenuRuler", "MenuViewLineWidth", "MenuLeftArea", "MenuRightArea", "MenuGroupBy", "MenuDivisionLines"});
}

QMenu* REditorMenus::DuplicateEditorMenu(QMenu* master)
{
    auto* copy = new QMenu(master->title());
    const TFormEdit* document = gEdit;
    int canDefinition = 0;
    int canDeclaration = 0;
    if (document)
        document->CheckCanGotoDefinition(canDefinition, canDeclaration);
    for (QAction* action : master->actions()) {
        if (QMenu* sub = action->menu()) {
            QMenu* subCopy = DuplicateEditorMenu(sub);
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

QMenu* REditorMenus::DuplicateAddressMenu(QMenu* master)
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

QMenu* REditorMenus::DuplicateRulerMenu(QMenu* master)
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

void REditorMenus::Show(const QPoint& globalPoint, int kind)
{
    if (kind < 0 || kind > 2)
        return;
    fShown[kind].reset();
    QMenu* copy = nullptr;
    if (kind == 1) {
        CreateAddressMenu();
        copy = DuplicateAddressMenu(fAddressMenu.get());
    } else if (kind == 2) {
        CreateRulerMenu();
        copy = DuplicateRulerMenu(fRulerMenu.get());
    } else {
        if (gEdit)
            gEdit->SetContextMenuRequest(RequestingEditor(gEdit, globalPoint), globalPoint);
        CreateEditorMenu();
        copy = DuplicateEditorMenu(fEditorMenu.get());
    }
    fShown[kind].reset(copy);
    copy->popup(globalPoint);
}
