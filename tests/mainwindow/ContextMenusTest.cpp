// The right-click menus of the editors: fresh copies of the window's master menus, filtered for the active
// document, with the user's own editor menu in place of the master's entries.

#include "MenuWindowFixture.h"
#include "RConfig.h"
#include "RCustomMenu.h"
#include "RDocumentSymbols.h"
#include "REditZyq.h"
#include "REditorMenus.h"

#include <QPointer>

namespace {

// A symbol table that answers every question about going to a definition the same way.
class FixedSymbols : public RDocumentSymbols
{
public:
    explicit FixedSymbols(int answer) : fAnswer(answer) {}
    void UpdateRanges(int, Rint64, Rint64) override {}
    // A definition (mode 1) at bytes 2 to 5 when the answer is 1; never a declaration.
    int GotoDefinition(int mode, Rint64, Rint64* start, Rint64* length) override
    {
        *start = 2;
        *length = 3;
        return mode == 1 ? fAnswer : 0;
    }
    void InvalidateRange(Rint64, Rint64) override {}
    void Clear() override {}

private:
    int fAnswer;
};

// Entries by object name ("|" for separators, a submenu by its menu's object name or title), leading separators
// left out as the shown menu collapses them.
QStringList Names(const QMenu* menu)
{
    QStringList names;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator()) {
            if (!names.isEmpty())
                names << QStringLiteral("|");
        } else if (QMenu* sub = action->menu()) {
            names << (sub->objectName().isEmpty() ? sub->title() : sub->objectName());
        } else {
            names << action->objectName();
        }
    }
    return names;
}

QAction* Entry(const QMenu* menu, const QString& name)
{
    for (QAction* action : menu->actions())
        if (action->objectName() == name)
            return action;
    return nullptr;
}

class ContextMenus : public MenuWindowFixture
{
protected:
    // The toolbar customisation must stay disabled as the program has it.
    ContextMenus() { fForgetActionsWithoutHandler = false; }

    TFormEdit* OpenKind(const QString& kind)
    {
        if (kind == QLatin1String("hex"))
            return OpenHex();
        if (kind == QLatin1String("text"))
            return OpenText();
        RInterface* profile =
            kind == QLatin1String("script") ? gConfig->GetScriptInterface() : gConfig->GetTemplateInterface();
        return profile ? OpenAs(QStringLiteral("code.txt"), QByteArray("int x;\n"), profile->fName) : nullptr;
    }

    QMenu* Request(int kind, QPoint at = QPoint(40, 40))
    {
        fWindow->On_EditorContextMenu(at, kind);
        return fWindow->EditorMenus()->Shown(kind);
    }

    // The user's own editor menu, applied as at start.
    void CustomiseEditorMenu(const QStringList& names)
    {
        RCustomMenu& menu = *gConfig->fCustomMenus.at(0);
        ASSERT_EQ(menu.name, QStringLiteral("Editor Right-Click Menu"));
        menu.SetIsCustomized(1);
        menu.records.clear();
        for (const QString& name : names)
            menu.InsertAction(int(menu.records.size()), name, nullptr, nullptr);
        fWindow->ApplyCustomMenus(1);
    }
};

struct KindCase
{
    const char* kind;
    bool templateEntries; // template runs and the jump to a variable
    bool debugEntries;    // breakpoint and run to cursor
};

void PrintTo(const KindCase& c, std::ostream* os)
{
    *os << c.kind;
}

class ContextMenusByKind : public ContextMenus, public ::testing::WithParamInterface<KindCase>
{
};

TEST_P(ContextMenusByKind, EntriesThatCannotApplyAreLeftOut)
{
    const KindCase& c = GetParam();
    TFormEdit* document = nullptr;
    if (QLatin1String(c.kind) != QLatin1String("none")) {
        document = OpenKind(QLatin1String(c.kind));
        ASSERT_TRUE(document);
        ASSERT_EQ(gEdit, document);
    } else {
        ASSERT_EQ(gEdit, nullptr);
    }
    // Nothing to undo or redo, and a clipboard command that cannot run now.
    fWindow->ActionEditUndo->setEnabled(false);
    fWindow->ActionEditRedo->setEnabled(false);
    fWindow->ActionEditCut->setEnabled(false);

    QMenu* editor = Request(0);
    ASSERT_TRUE(editor);
    const QStringList names = Names(editor);
    for (const char* name : {"ActionTemplateRunPopup", "ActionTemplateRunOffset", "ActionSearchJumpToTemplateVariable"})
        EXPECT_EQ(names.contains(QLatin1String(name)), c.templateEntries) << name;
    for (const char* name : {"ActionDebugBreakpoint", "ActionDebugRunToCursor"})
        EXPECT_EQ(names.contains(QLatin1String(name)), c.debugEntries) << name;
    // A disabled Undo or Redo goes while a disabled Cut stays, disabled; without a document nothing is filtered.
    EXPECT_EQ(names.contains(QStringLiteral("ActionEditUndo")), !document);
    EXPECT_EQ(names.contains(QStringLiteral("ActionEditRedo")), !document);
    ASSERT_TRUE(Entry(editor, QStringLiteral("ActionEditCut")));
    EXPECT_FALSE(Entry(editor, QStringLiteral("ActionEditCut"))->isEnabled());
    EXPECT_TRUE(names.contains(QStringLiteral("ActionEditCopy")));
    EXPECT_TRUE(names.contains(QStringLiteral("Se&lect")));
    // A script or template shows its own repository menu in that place; other documents leave it out.
    EXPECT_FALSE(names.contains(QStringLiteral("ActionViewRepositoryMenu")));
    const bool repository = document && c.debugEntries;
    EXPECT_EQ(names.contains(QStringLiteral("MenuRepository")), repository);
    if (repository) {
        EXPECT_EQ(names.indexOf(QStringLiteral("MenuRepository")) + 1,
                  names.indexOf(QStringLiteral("ActionEditProperties")));
    }

    QMenu* address = Request(1);
    ASSERT_TRUE(address);
    const QStringList debug =
        c.debugEntries ? QStringList({"ActionDebugBreakpoint", "ActionDebugRunToCursor", "|"}) : QStringList();
    EXPECT_EQ(Names(address), debug + QStringList({"MenuViewAddresses", "|", "ActionSearchGoto"}));
}

INSTANTIATE_TEST_SUITE_P(, ContextMenusByKind,
                         ::testing::Values(KindCase{"hex", true, false}, KindCase{"text", false, false},
                                           KindCase{"script", false, true}, KindCase{"template", false, true},
                                           KindCase{"none", true, true}),
                         [](const ::testing::TestParamInfo<KindCase>& info) { return std::string(info.param.kind); });

TEST_F(ContextMenus, RulerMenuHoldsTheSixSubmenusAndFollowsTheirVisibility)
{
    ASSERT_TRUE(OpenHex());
    fWindow->MenuGroupBy->menuAction()->setVisible(false);
    QMenu* ruler = Request(2);
    ASSERT_TRUE(ruler);
    EXPECT_EQ(Names(ruler), QStringList({"MenuRuler", "MenuViewLineWidth", "MenuLeftArea", "MenuRightArea",
                                         "MenuGroupBy", "MenuDivisionLines"}));
    EXPECT_FALSE(ruler->actions().at(4)->isVisible());
    fWindow->MenuGroupBy->menuAction()->setVisible(true);
    EXPECT_TRUE(ruler->actions().at(4)->isVisible());
}

TEST_F(ContextMenus, EachRequestReplacesTheLastCopyOfItsKindAndHidesDocking)
{
    ASSERT_TRUE(OpenHex());
    for (int kind : {0, 1, 2}) {
        fWindow->ActionFloatingAllowDocking->setVisible(true);
        QPointer<QMenu> first = Request(kind);
        ASSERT_TRUE(first) << kind;
        EXPECT_FALSE(fWindow->ActionFloatingAllowDocking->isVisible()) << kind;
        QMenu* second = Request(kind);
        EXPECT_TRUE(first.isNull()) << kind;
        EXPECT_TRUE(second) << kind;
    }
    // A copy of another kind stays.
    EXPECT_TRUE(fWindow->EditorMenus()->Shown(0));
    QMenu* before = fWindow->EditorMenus()->Shown(2);
    fWindow->On_EditorContextMenu(QPoint(1, 1), 3);
    EXPECT_EQ(fWindow->EditorMenus()->Shown(2), before) << "an unknown kind does nothing";
}

TEST_F(ContextMenus, TheEditorsRequestReachesTheWindowAndTheDocumentKeepsItsEditorAndPoint)
{
    TFormEdit* document = OpenHex();
    ASSERT_TRUE(document);
    REditZyq* editor = document->GetMainEditor();
    ASSERT_TRUE(editor);
    const QPoint at = editor->mapToGlobal(editor->rect().center());
    emit editor->OnContextMenu(at, 0);
    ASSERT_TRUE(fWindow->EditorMenus()->Shown(0));
    EXPECT_EQ(document->GetContextMenuEditor(), editor);
    EXPECT_EQ(document->GetContextMenuPoint(), at);

    emit editor->OnContextMenu(at, 1);
    ASSERT_TRUE(fWindow->EditorMenus()->Shown(1));
    EXPECT_TRUE(Names(fWindow->EditorMenus()->Shown(1)).contains(QStringLiteral("ActionSearchGoto")));
}

TEST_F(ContextMenus, TheRulersRequestReachesTheWindow)
{
    TFormEdit* document = OpenHex();
    ASSERT_TRUE(document);
    auto* ruler = document->findChild<QWidget*>(QStringLiteral("Ruler"));
    ASSERT_TRUE(ruler);
    EXPECT_EQ(ruler->contextMenuPolicy(), Qt::CustomContextMenu);
    emit ruler->customContextMenuRequested(QPoint(3, 3));
    QMenu* menu = fWindow->EditorMenus()->Shown(2);
    ASSERT_TRUE(menu);
    EXPECT_EQ(Names(menu).size(), 6);
    EXPECT_EQ(Names(menu).first(), QStringLiteral("MenuRuler"));
}

TEST_F(ContextMenus, TheUsersEditorMenuReplacesTheMastersEntries)
{
    TFormEdit* document = OpenText();
    ASSERT_TRUE(document);
    QMenu* master = fWindow->EditorMenus()->EditorMenu();
    ASSERT_TRUE(master);
    CustomiseEditorMenu({"ActionViewGotoDefinition", "ActionSelectAll", "Separator", "SubmenuTools"});
    EXPECT_EQ(fWindow->EditorMenus()->EditorMenu(), master);
    EXPECT_EQ(Names(master), QStringList({"ActionViewGotoDefinition", "ActionSelectAll", "|", "Tools"}));

    // Going to a definition shows only while the symbol at the cursor has one.
    for (int available : {0, 1}) {
        document->SetSymbolTable(0, new FixedSymbols(available));
        QMenu* copy = Request(0);
        ASSERT_TRUE(copy);
        EXPECT_EQ(Names(copy).contains(QStringLiteral("ActionViewGotoDefinition")), available == 1) << available;
        EXPECT_TRUE(Names(copy).contains(QStringLiteral("ActionSelectAll")));
    }
}

TEST_F(ContextMenus, TheHiddenGotoCommandsSelectTheSymbolsTarget)
{
    TFormEdit* document = OpenText();
    ASSERT_TRUE(document);
    document->SetSymbolTable(0, new FixedSymbols(1));
    EXPECT_FALSE(fWindow->ActionViewGotoDefinition->isVisible()) << "no shipped syntax has symbols";
    EXPECT_FALSE(fWindow->ActionViewGotoDeclaration->isVisible());
    fWindow->ActionViewGotoDeclaration->trigger();
    REditZyq* editor = document->GetCurrentEditor();
    EXPECT_EQ(editor->GetSelSize(), 0) << "no declaration to go to";
    fWindow->ActionViewGotoDefinition->trigger();
    EXPECT_EQ(editor->GetSelStart(), 2);
    EXPECT_EQ(editor->GetSelSize(), 3);
    EXPECT_EQ(editor->GetCursorPos(), 5);
}

TEST_F(ContextMenus, ToolbarMenuEndsWithTheCustomisationEntry)
{
    std::unique_ptr<QMenu> menu(fWindow->createPopupMenu());
    ASSERT_TRUE(menu);
    const QList<QAction*> entries = menu->actions();
    ASSERT_GE(entries.size(), 2);
    EXPECT_TRUE(entries[entries.size() - 2]->isSeparator());
    EXPECT_EQ(entries.last(), fWindow->ActionCustomizeToolBar);
    // It opens the options dialog's Toolbars page.
    EXPECT_TRUE(fWindow->ActionCustomizeToolBar->isEnabled());
}

} // namespace
