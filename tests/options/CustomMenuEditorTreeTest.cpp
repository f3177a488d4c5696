#include "RCustomMenuHost.h"
#include "RCustomMenuTree.h"
#include "ShortcutsSupport.h"
#include "ui_FormOptionsMenus.h"

#include <QDrag>
#include <QDragMoveEvent>
#include <QMenu>
#include <QMimeData>

namespace {

class MenusHost : public RCustomMenuHost
{
public:
    QWidget* GetCustomMenuWindow() override { return window; }
    QMenu* GetEditorPopupMenu() override { return menu; }
    QAction* CreateCustomMenuAction(const QString& name) override
    {
        auto* action = new QAction(name, window);
        action->setObjectName(name);
        return action;
    }
    QWidget* window = nullptr;
    QMenu* menu = nullptr;
};

// The built-in editor menu mirrors a live menu: Copy, a separator, and "&More" with Save, Exit and Find Next.
class CustomMenuEditorTree : public ShortcutsFixture
{
protected:
    void SetUp() override
    {
        ShortcutsFixture::SetUp();
        fPopup = std::make_unique<QMenu>();
        fPopup->addAction(fWindow->findChild<QAction*>(QStringLiteral("ActionEditCopy")));
        fPopup->addSeparator();
        QMenu* more = fPopup->addMenu(QStringLiteral("&More"));
        for (const char* name : {"ActionFileSave", "ActionFileExit", "ActionSearchFindNext"})
            more->addAction(fWindow->findChild<QAction*>(QLatin1String(name)));
        fMenuHost.window = fWindow.get();
        fMenuHost.menu = fPopup.get();
        R_SetCustomMenuHost(&fMenuHost);
        RConfig::CreateDefaultCustomMenus(fConfig->fCustomMenus);
        fDialog->Setup();
        fDialog->ShowGroup(TFormOptions::kPageMenus);
        fDialog->resize(1000, 700);
        fDialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(fDialog.get()));
    }
    void TearDown() override
    {
        RConfig::ClearCustomMenus(fConfig->fCustomMenus);
        ShortcutsFixture::TearDown();
        R_SetCustomMenuHost(nullptr);
        fPopup.reset();
    }

    RCustomMenuTree* Tree() { return fDialog->fMenusPage->TreeMenus; }
    RCustomMenu& Menu() { return *fDialog->fCustomMenus.front(); }
    QModelIndex Row(int row, const QModelIndex& parent = QModelIndex())
    {
        return Tree()->model()->index(row, 0, parent);
    }
    QModelIndex Top() { return Row(0); }
    static QString Text(const QModelIndex& index) { return index.data().toString(); }

    // Entry names of a list, a submenu's entries in brackets after it.
    static QString Names(const RCustomMenuRecordList& list)
    {
        QStringList names;
        for (const auto& record : list)
            names << record->name + (record->children ? u'[' + Names(*record->children) + u']' : QString());
        return names.join(u',');
    }
    QString Names() { return Names(Menu().records); }

    // Drags the data over the row at the fraction of its height and drops it there; true when the move was
    // accepted.
    bool DropAt(QMimeData* data, const QModelIndex& index, double fraction)
    {
        RCustomMenuTree* tree = Tree();
        tree->scrollTo(index);
        const QRect row = tree->visualRect(index);
        const QPoint at(row.left() + 10, row.top() + int(fraction * row.height()));
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tree->viewport(), &enter);
        QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tree->viewport(), &move);
        const bool accepted = move.isAccepted();
        QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tree->viewport(), &drop);
        return accepted;
    }
    // The command tree's own drag data for a command or an extra entry.
    std::unique_ptr<QMimeData> Command(const QString& name)
    {
        QTreeWidget* commands = fDialog->fMenusPage->TreeMenuActions;
        QTreeWidgetItem* item = Item(commands, name);
        for (int i = 0; !item && i < commands->topLevelItemCount(); ++i)
            if (commands->topLevelItem(i)->data(0, Qt::WhatsThisRole).toString() == name)
                item = commands->topLevelItem(i);
        EXPECT_TRUE(item) << name.toStdString();
        return std::unique_ptr<QMimeData>(item ? commands->model()->mimeData({commands->indexFromItem(item)})
                                               : new QMimeData);
    }
    static std::unique_ptr<QMimeData> Moved(const QByteArray& text)
    {
        auto data = std::make_unique<QMimeData>();
        data->setData(QLatin1String(RCustomMenuTree::kMoveMime), text);
        return data;
    }
    // Presses on the row and moves far enough to start a drag, which ends at once where no drop can happen here;
    // returns the drag's data.
    QByteArray DragOut(const QModelIndex& index)
    {
        RCustomMenuTree* tree = Tree();
        const QPoint at = tree->visualRect(index).center();
        QMouseEvent press(QEvent::MouseButtonPress, at, tree->viewport()->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tree->viewport(), &press);
        const QPoint to = at + QPoint(0, QApplication::startDragDistance() + 5);
        QMouseEvent move(QEvent::MouseMove, to, tree->viewport()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(tree->viewport(), &move);
        const QList<QDrag*> drags = tree->findChildren<QDrag*>();
        if (drags.isEmpty())
            return QByteArray();
        const QByteArray carried = drags.last()->mimeData()->data(QLatin1String(RCustomMenuTree::kMoveMime));
        qDeleteAll(drags);
        return carried;
    }

    std::unique_ptr<QMenu> fPopup;
    MenusHost fMenuHost;
};

TEST_F(CustomMenuEditorTree, ShowsTheLiveMenuUntilChanged)
{
    EXPECT_EQ(Tree()->model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Menus"));
    ASSERT_EQ(Tree()->model()->rowCount(), 1);
    EXPECT_EQ(Text(Top()), QStringLiteral("Editor Right-Click Menu"));
    EXPECT_TRUE(Tree()->isExpanded(Top()));
    ASSERT_EQ(Tree()->model()->rowCount(Top()), 3);
    const QModelIndex more = Row(2, Top());
    EXPECT_EQ(QStringList({Text(Row(0, Top())), Text(Row(1, Top())), Text(more), Text(Row(2, more))}),
              QStringList({"Copy", "Separator", "More", "Find Next"}));
    EXPECT_EQ(Row(2, more).parent(), more);
    EXPECT_EQ(more.parent(), Top());
    EXPECT_EQ(Names(), QStringLiteral("ActionEditCopy,Separator,Submenu&More[ActionFileSave,ActionFileExit,"
                                      "ActionSearchFindNext]"));
    EXPECT_EQ(Menu().isCustomized, 0);

    EXPECT_EQ(Tree()->itemDelegate()->sizeHint(QStyleOptionViewItem(), Row(1, Top())).height(), 5);
    EXPECT_GT(Tree()->itemDelegate()->sizeHint(QStyleOptionViewItem(), Row(0, Top())).height(), 5);
}

TEST_F(CustomMenuEditorTree, OnlySubmenuRowsAreEditedAndStoreTheirTitle)
{
    QAbstractItemModel* model = Tree()->model();
    EXPECT_FALSE(model->flags(Top()) & Qt::ItemIsEditable);
    EXPECT_FALSE(model->flags(Row(0, Top())) & Qt::ItemIsEditable);
    EXPECT_FALSE(model->setData(Top(), QStringLiteral("X"), Qt::EditRole));
    EXPECT_EQ(Menu().modified, 0);
    const QModelIndex more = Row(2, Top());
    ASSERT_TRUE(model->flags(more) & Qt::ItemIsEditable);
    EXPECT_TRUE(model->setData(more, QStringLiteral("&Other"), Qt::EditRole));
    EXPECT_EQ(Menu().records[2]->name, QStringLiteral("Submenu&Other"));
    EXPECT_EQ(Text(more), QStringLiteral("Other"));
    EXPECT_EQ(Menu().isCustomized, 1);
    EXPECT_EQ(Menu().modified, 1);
    // The first change kept the layout before it for a reset.
    EXPECT_EQ(Names(Menu().resetRecords).section(u',', 2, 2), QStringLiteral("Submenu&More[ActionFileSave"));
}

TEST_F(CustomMenuEditorTree, WhereADropGoesFollowsThePointerInTheRow)
{
    struct Case
    {
        int row;
        double fraction;
        const char* names;
    } const cases[] = {
        {0, 0.25,
         "ActionFileExit,ActionEditCopy,Separator,Submenu&More[ActionFileSave,ActionFileExit,"
         "ActionSearchFindNext]"},
        {0, 0.75,
         "ActionEditCopy,ActionFileExit,Separator,Submenu&More[ActionFileSave,ActionFileExit,"
         "ActionSearchFindNext]"},
        {2, 0.2,
         "ActionEditCopy,Separator,ActionFileExit,Submenu&More[ActionFileSave,ActionFileExit,"
         "ActionSearchFindNext]"},
        {2, 0.5,
         "ActionEditCopy,Separator,Submenu&More[ActionFileExit,ActionFileSave,ActionFileExit,"
         "ActionSearchFindNext]"},
        {2, 0.85,
         "ActionEditCopy,Separator,Submenu&More[ActionFileSave,ActionFileExit,ActionSearchFindNext],"
         "ActionFileExit"},
    };
    for (const Case& c : cases) {
        fDialog->Setup();
        std::unique_ptr<QMimeData> data = Command(QStringLiteral("ActionFileExit"));
        EXPECT_TRUE(DropAt(data.get(), Row(c.row, Top()), c.fraction));
        EXPECT_EQ(Names(), QLatin1String(c.names)) << c.row << " " << c.fraction;
        EXPECT_EQ(Menu().modified, 1);
        EXPECT_EQ(Tree()->dropPosition, -1);
        EXPECT_FALSE(Tree()->scrollTimer.isActive());
        EXPECT_EQ(Tree()->isExpanded(Row(2, Top())), c.fraction == 0.5) << c.row << " " << c.fraction;
    }
}

TEST_F(CustomMenuEditorTree, TheExtraEntriesAndMovesDropAsEntries)
{
    std::unique_ptr<QMimeData> separator = Command(QStringLiteral("Separator"));
    DropAt(separator.get(), Row(0, Top()), 0.25);
    std::unique_ptr<QMimeData> submenu = Command(QStringLiteral("SubmenuUntitled"));
    DropAt(submenu.get(), Row(0, Top()), 0.25);
    // A name ending in the children mark with no submenu in flight is taken whole.
    std::unique_ptr<QMimeData> moved = Moved("ActionFileSave+++");
    DropAt(moved.get(), Row(0, Top()), 0.25);
    EXPECT_EQ(Names().section(u',', 0, 3),
              QStringLiteral("ActionFileSave+++,SubmenuUntitled,Separator,ActionEditCopy"));
    EXPECT_EQ(Text(Row(1, Top())), QStringLiteral("Untitled"));
    EXPECT_EQ(Text(Row(2, Top())), QStringLiteral("Separator"));
    EXPECT_EQ(Text(Row(0, Top())), QStringLiteral("ActionFileSave+++"));
}

TEST_F(CustomMenuEditorTree, NothingDropsOntoAMenuRowOrFromForeignData)
{
    QByteArray random(4096, '\0');
    for (int i = 0; i < random.size(); ++i)
        random[i] = char((i * 7919) >> 3);
    std::unique_ptr<QMimeData> copy = Command(QStringLiteral("ActionEditCopy"));
    EXPECT_FALSE(DropAt(copy.get(), Top(), 0.5));
    for (const QByteArray& bytes : {random, QByteArray()}) {
        QMimeData foreign;
        foreign.setData(QLatin1String(RCustomMenuTree::kItemModelMime), bytes);
        DropAt(&foreign, Row(0, Top()), 0.25);
    }
    QMimeData text;
    text.setText(QStringLiteral("ActionEditCopy"));
    EXPECT_FALSE(DropAt(&text, Row(0, Top()), 0.25));
    EXPECT_EQ(Menu().modified, 0);
    EXPECT_EQ(Tree()->model()->rowCount(Top()), 3);
}

TEST_F(CustomMenuEditorTree, ASubmenuDraggedOutIsGoneAndDropsBackWithItsEntries)
{
    const QByteArray carried = DragOut(Row(2, Top()));
    EXPECT_EQ(carried, QByteArrayLiteral("Submenu&More+++"));
    EXPECT_EQ(Names(), QStringLiteral("ActionEditCopy,Separator"));
    EXPECT_EQ(Menu().modified, 1);
    ASSERT_TRUE(Tree()->dragMenu);

    std::unique_ptr<QMimeData> back = Moved(carried);
    DropAt(back.get(), Row(0, Top()), 0.75);
    EXPECT_EQ(Names(), QStringLiteral("ActionEditCopy,Submenu&More[ActionFileSave,ActionFileExit,"
                                      "ActionSearchFindNext],Separator"));
    EXPECT_EQ(Menu().records[1]->children->front()->parent, Menu().records[1].get());

    // A plain entry's drag carries no children.
    EXPECT_EQ(DragOut(Row(0, Top())), QByteArrayLiteral("ActionEditCopy"));
    EXPECT_FALSE(Tree()->dragMenu);
}

TEST_F(CustomMenuEditorTree, OkStoresTheMenusCancelAndResetDiscardChanges)
{
    std::unique_ptr<QMimeData> exit = Command(QStringLiteral("ActionFileExit"));
    DropAt(exit.get(), Row(0, Top()), 0.25);
    fDialog->Setup();
    EXPECT_EQ(Menu().isCustomized, 0);
    EXPECT_EQ(Text(Row(0, Top())), QStringLiteral("Copy"));

    DropAt(exit.get(), Row(0, Top()), 0.25);
    fDialog->ApplyOptions(0);
    ASSERT_EQ(fConfig->fCustomMenus.size(), 1u);
    EXPECT_EQ(Names(fConfig->fCustomMenus.front()->records).section(u',', 0, 1),
              QStringLiteral("ActionFileExit,ActionEditCopy"));
    EXPECT_EQ(fConfig->fCustomMenus.front()->isCustomized, 1);

    fDialog->Setup();
    fDialog->ResetOptions(TFormOptions::kPageMenus);
    EXPECT_EQ(Names(), QStringLiteral("ActionEditCopy,Separator,Submenu&More[ActionFileSave,ActionFileExit,"
                                      "ActionSearchFindNext]"));
    EXPECT_EQ(Menu().isCustomized, 0);
    EXPECT_EQ(Menu().modified, 1);
    EXPECT_EQ(Tree()->model()->rowCount(Top()), 3);
}

TEST_F(CustomMenuEditorTree, RenamedDeletedAndResetProgramsFollowIntoTheMenus)
{
    std::unique_ptr<QMimeData> make = Moved("External&Make");
    DropAt(make.get(), Row(2, Top()), 0.5);
    std::unique_ptr<QMimeData> gone = Moved("ExternalGone");
    DropAt(gone.get(), Row(0, Top()), 0.25);
    Menu().modified = 0;
    fDialog->ShowGroup(TFormOptions::kPagePrograms);
    fDialog->SetSelectedItem(TFormOptions::kListExternal, 0);
    fDialog->EditExternalName->setText(QStringLiteral("&Build"));
    emit fDialog->EditExternalName->textEdited(QStringLiteral("&Build"));
    EXPECT_EQ(Menu().records[3]->children->front()->name, QStringLiteral("External&Build"));
    EXPECT_EQ(Menu().modified, 1);

    // A reset keeps only the entries whose programs still exist: the defaults have neither.
    fDialog->ResetOptions(TFormOptions::kPagePrograms);
    EXPECT_EQ(Names(), QStringLiteral("ActionEditCopy,Separator,Submenu&More[ActionFileSave,ActionFileExit,"
                                      "ActionSearchFindNext]"));
}

TEST_F(CustomMenuEditorTree, OkLeavesTheEntriesOfAnUnchangedMenuInTheWindow)
{
    RCustomMenu& live = *fConfig->fCustomMenus.front();
    live.SetIsCustomized(1);
    live.InsertAction(0, QStringLiteral("External&Make"), nullptr, nullptr);
    live.BuildMenu();
    const auto made = [this] {
        QStringList names;
        for (const QAction* action : fPopup->actions())
            names << action->objectName();
        return names.filter(QStringLiteral("External"));
    };
    ASSERT_EQ(made(), QStringList({"External&Make"}));
    fDialog->Setup();
    fDialog->ApplyOptions(0);
    EXPECT_EQ(made(), QStringList({"External&Make"}));
}

} // namespace
