// The Functions panel: its tree of built-in functions by category, inserting a call into the active document, and
// the help entry that F1 opens.

#include "FormFunctions.h"
#include "InspectorTestSupport.h"
#include "RFunctionList.h"

#include <QMenu>
#include <QTest>
#include <QTreeWidget>

namespace {

QStringList gHelpShown;

void RecordHelp(const QString& id)
{
    gHelpShown << id;
}

const QStringList kCategories = {"Interface", "I/O", "Math", "String", "Tools", "All"};

} // namespace

class FunctionsPanel : public InspectorFixture
{
protected:
    void SetUp() override
    {
        InspectorFixture::SetUp();
        savedHelp = TFormFunctions::fShowHelpID;
        TFormFunctions::fShowHelpID = &RecordHelp;
        gHelpShown.clear();
        panel = std::make_unique<TFormFunctions>(nullptr);
        panel->resize(250, 400);
    }
    void TearDown() override
    {
        panel.reset();
        TFormFunctions::fShowHelpID = savedHelp;
        InspectorFixture::TearDown();
    }
    QTreeWidget* Tree() const { return panel->TreeFunctions; }
    QTreeWidgetItem* Category(const QString& name) const
    {
        for (int i = 0; i < Tree()->topLevelItemCount(); ++i)
            if (Tree()->topLevelItem(i)->text(0) == name)
                return Tree()->topLevelItem(i);
        return nullptr;
    }
    QTreeWidgetItem* Function(const QString& category, const QString& name) const
    {
        QTreeWidgetItem* parent = Category(category);
        for (int i = 0; parent && i < parent->childCount(); ++i)
            if (parent->child(i)->text(0) == name)
                return parent->child(i);
        return nullptr;
    }
    void ShowAndFocusTree()
    {
        panel->show();
        QApplication::setActiveWindow(panel.get());
        Tree()->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return Tree()->hasFocus(); }));
    }

    std::unique_ptr<TFormFunctions> panel;
    void (*savedHelp)(const QString&) = nullptr;
};

TEST_F(FunctionsPanel, TheFirstPaintingListsEveryFunctionUnderItsCategoryAndUnderAll)
{
    EXPECT_EQ(Tree()->topLevelItemCount(), 0);
    panel->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Tree()->topLevelItemCount() > 0; }));
    QStringList tops;
    for (int i = 0; i < Tree()->topLevelItemCount(); ++i)
        tops << Tree()->topLevelItem(i)->text(0);
    EXPECT_EQ(tops, kCategories);
    EXPECT_TRUE(Tree()->isHeaderHidden());
    EXPECT_EQ(Category(QStringLiteral("All"))->childCount(), gFunctionCount);
    for (int i = 0; i < gFunctionCount; ++i) {
        const int category = gFunctionList[i].category;
        const QString name = QString::fromLatin1(gFunctionList[i].name);
        for (int c = 0; c < 5; ++c)
            EXPECT_EQ(Function(kCategories[c], name) != nullptr, c == category) << name.toStdString() << " " << c;
    }
    // Painting again builds nothing twice.
    panel->update();
    QCoreApplication::processEvents();
    EXPECT_EQ(Tree()->topLevelItemCount(), 6);
    EXPECT_EQ(panel->LabelFunctions->text(), QStringLiteral("Select function and press F1 for help."));
    EXPECT_EQ(panel->LabelFunctions->palette().color(QPalette::Active, QPalette::WindowText), QColor(145, 145, 145));
    EXPECT_EQ(panel->LabelFunctions->palette().color(QPalette::Inactive, QPalette::WindowText), QColor(145, 145, 145));
}

struct InsertCase
{
    const char* what;
    Rint64 selection; // bytes selected at the cursor
    QByteArray after;
    int undoType;
};

class FunctionsPanelInsert : public FunctionsPanel, public ::testing::WithParamInterface<InsertCase>
{
};

TEST_P(FunctionsPanelInsert, InsertsTheCallSelectedAtTheCursor)
{
    const InsertCase& c = GetParam();
    panel->FillFunctionList();
    TFormEdit* document = OpenActive(QByteArray("0123456789abcdef"));
    document->SetCursor(2, 0, -1, 0, -1);
    if (c.selection)
        document->SetSelection(2, c.selection, 0, -1, -1000000.0, -1000000.0);
    for (const QString& category : {QStringLiteral("I/O"), QStringLiteral("All")}) {
        QTreeWidgetItem* row = Function(category, QStringLiteral("ReadUInt"));
        ASSERT_TRUE(row);
        const QByteArray before = Bytes(document);
        emit Tree()->itemActivated(row, 0);
        EXPECT_EQ(Bytes(document), c.after) << category.toStdString();
        EXPECT_EQ(document->GetSelStart(), 2);
        EXPECT_EQ(document->GetSelSize(), 9);
        EXPECT_EQ(LastUndoType(document), c.undoType);
        EXPECT_EQ(RUndoStack::GetOpName(c.undoType), QStringLiteral("Insert Function"));
        document->GetFile()->Undo();
        EXPECT_EQ(Bytes(document), before);
        document->SetSelection(2, c.selection, 0, -1, -1000000.0, -1000000.0);
        document->SetCursor(2, 0, -1, 0, -1);
    }
}

INSTANTIATE_TEST_SUITE_P(, FunctionsPanelInsert,
                         ::testing::Values(InsertCase{"insert", 0, QByteArray("01ReadUInt(23456789abcdef"), 34},
                                           InsertCase{"over_selection", 9, QByteArray("01ReadUInt(bcdef"), 35}));

TEST_F(FunctionsPanel, CategoryRowsAndNoDocumentInsertNothing)
{
    panel->FillFunctionList();
    ShowAndFocusTree();
    emit Tree()->itemActivated(Function(QStringLiteral("Math"), QStringLiteral("Abs")), 0);
    EXPECT_TRUE(Tree()->hasFocus());
    TFormEdit* document = OpenActive(QByteArray("0123"));
    emit Tree()->itemActivated(Category(QStringLiteral("Math")), 0);
    EXPECT_EQ(Bytes(document), QByteArray("0123"));
    EXPECT_EQ(UndoCount(document), 0);
}

TEST_F(FunctionsPanel, F1OpensTheHelpOfTheFunctionRowWhileTheTreeHasTheFocus)
{
    panel->FillFunctionList();
    struct
    {
        const char* what;
        bool focus;
        QTreeWidgetItem* row;
        bool shown;
    } cases[] = {{"function", true, Function(QStringLiteral("String"), QStringLiteral("Strlen")), true},
                 {"same under All", true, Function(QStringLiteral("All"), QStringLiteral("Strlen")), true},
                 {"category", true, Category(QStringLiteral("String")), false},
                 {"focus elsewhere", false, Function(QStringLiteral("String"), QStringLiteral("Strlen")), false}};
    ShowAndFocusTree();
    for (const auto& c : cases) {
        gHelpShown.clear();
        ASSERT_TRUE(c.row) << c.what;
        Tree()->setCurrentItem(c.row);
        if (c.focus) {
            Tree()->setFocus(Qt::OtherFocusReason);
        } else {
            panel->LabelFunctions->setFocusPolicy(Qt::StrongFocus);
            panel->LabelFunctions->setFocus(Qt::OtherFocusReason);
        }
        EXPECT_EQ(panel->ContextSensitiveHelp(), c.shown) << c.what;
        EXPECT_EQ(gHelpShown, c.shown ? QStringList(QStringLiteral("Strlen")) : QStringList()) << c.what;
    }
}

TEST_F(FunctionsPanel, TheMenuOffersInsertAndHelpOnlyOnAFunctionRow)
{
    panel->FillFunctionList();
    QMenu* menu = panel->GetContextMenu();
    ASSERT_TRUE(menu);
    QStringList texts;
    for (QAction* action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(texts, (QStringList{"&Insert Function", "&View Function Help", "-", "&Allow Docking"}));
    for (QTreeWidgetItem* row :
         {Category(QStringLiteral("Tools")), Function(QStringLiteral("Tools"), QStringLiteral("Checksum"))}) {
        ASSERT_TRUE(row);
        Tree()->setCurrentItem(row);
        panel->on_TreeFunctions_customContextMenuRequested(QPoint(2, 2));
        menu->close();
        EXPECT_EQ(panel->ActionInsertFunction->isVisible(), row->parent() != nullptr);
        EXPECT_EQ(panel->ActionFunctionHelp->isVisible(), row->parent() != nullptr);
    }
}
