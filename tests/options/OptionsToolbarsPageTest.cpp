#include "RToolBarHost.h"
#include "RToolBarList.h"
#include "RToolBarTree.h"
#include "ShortcutsSupport.h"
#include "ui_FormOptionsToolbars.h"

#include <QDragMoveEvent>
#include <QInputDialog>
#include <QMimeData>
#include <QToolButton>

namespace {

class CommandsHost : public RToolBarHost
{
public:
    QWidget* ToolBarWindow() override { return window; }
    QToolBar* FindBuiltInToolBar(const QString&) override { return nullptr; }
    QAction* NewFileAction() override { return nullptr; }
    QToolButton* CreateToolbarButton(const QString&, int) override { return nullptr; }
    void AddUserToolBar(QToolBar*) override {}
    QWidget* window = nullptr;
};

// The working layouts: the built-in "File" with Save, and a user toolbar "Mine".
class ToolbarsFixture : public ShortcutsFixture
{
protected:
    void SetUp() override
    {
        ShortcutsFixture::SetUp();
        fToolbarHost.window = fWindow.get();
        R_SetToolBarHost(&fToolbarHost);
        fSavedLayouts.CopyToolBars(R_ToolBarLayouts());
        R_ToolBarLayouts().ClearToolBars();
        auto file = std::make_unique<RToolBarInfo>();
        file->name = QStringLiteral("File");
        file->InsertAction(0, QStringLiteral("ActionFileSave"));
        R_ToolBarLayouts().Add(std::move(file));
        auto mine = std::make_unique<RToolBarInfo>();
        mine->name = QStringLiteral("Mine");
        mine->isBuiltIn = 0;
        R_ToolBarLayouts().Add(std::move(mine));
        fDialog->Setup();
        fDialog->ShowGroup(TFormOptions::kPageToolbars);
    }
    void TearDown() override
    {
        ShortcutsFixture::TearDown();
        R_ToolBarLayouts().CopyToolBars(fSavedLayouts);
        R_SetToolBarHost(nullptr);
    }

    RToolBarList& Working() { return *fDialog->fToolBars; }
    QStringList Names()
    {
        QStringList names;
        for (int i = 0; i < Working().GetCount(); ++i)
            names << Working().Get(i)->name + (Working().Get(i)->isDeleted ? QStringLiteral(" (deleted)") : QString());
        return names;
    }
    void Select(int row)
    {
        fDialog->fToolbarsPage->TreeToolbars->setCurrentIndex(
            fDialog->fToolbarsPage->TreeToolbars->model()->index(row, 0));
    }

    // Answers the name question with the text (or cancels it when null), presses the button and returns the
    // warning shown, empty when none.
    QString Answer(QPushButton* button, const char* text)
    {
        QTimer::singleShot(0, fDialog.get(), [text] {
            auto* ask = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(ask);
            if (!text) {
                ask->reject();
                return;
            }
            ask->setTextValue(QLatin1String(text));
            ask->accept();
        });
        return Click(button);
    }
    // Presses the button and returns the warning shown, empty when none.
    QString Click(QPushButton* button)
    {
        BoxCloser closer(Press(QStringLiteral("&OK")));
        button->click();
        return closer.seen.empty() ? QString() : closer.seen[0].text;
    }

    CommandsHost fToolbarHost;
    RToolBarList fSavedLayouts;
};

class OptionsToolbarsPage : public ToolbarsFixture
{
};

TEST_F(OptionsToolbarsPage, NewRefusesEmptyAndTakenNamesButReusesDeletedOnes)
{
    struct Case
    {
        const char* name;
        const char* warning;
    } const cases[] = {
        {"", "Invalid toolbar name."},
        {"File", "Toolbar could not be created. Another toolbar with the name 'File' already exists."},
        {"file", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Answer(fDialog->fToolbarsPage->ButtonToolbarNew, c.name), QLatin1String(c.warning)) << c.name;
    EXPECT_EQ(Answer(fDialog->fToolbarsPage->ButtonToolbarNew, nullptr), QString());
    EXPECT_EQ(Names(), QStringList({"File", "Mine", "file"}));
    EXPECT_EQ(fDialog->fToolbarsPage->TreeToolbars->currentIndex().row(), 2);
    EXPECT_EQ(Working().Get(2)->isBuiltIn, 0);

    Select(1);
    EXPECT_EQ(Click(fDialog->fToolbarsPage->ButtonToolbarDelete), QString());
    EXPECT_EQ(Names(), QStringList({"File", "file", "Mine (deleted)"}));
    EXPECT_EQ(fDialog->fToolbarsPage->TreeToolbars->model()->rowCount(), 2);
    EXPECT_EQ(Answer(fDialog->fToolbarsPage->ButtonToolbarNew, "Mine"), QString());
    EXPECT_EQ(Names(), QStringList({"File", "file", "Mine", "Mine (deleted)"}));
}

TEST_F(OptionsToolbarsPage, BuiltInToolbarsAndMissingSelectionsAreRefused)
{
    fDialog->fToolbarsPage->TreeToolbars->setCurrentIndex(QModelIndex());
    EXPECT_EQ(Click(fDialog->fToolbarsPage->ButtonToolbarRename), QStringLiteral("Please select a valid toolbar."));
    EXPECT_EQ(Click(fDialog->fToolbarsPage->ButtonToolbarDelete), QStringLiteral("Please select a valid toolbar."));
    Select(0);
    EXPECT_EQ(Click(fDialog->fToolbarsPage->ButtonToolbarRename), QStringLiteral("Cannot rename a built-in toolbar."));
    EXPECT_EQ(Click(fDialog->fToolbarsPage->ButtonToolbarDelete), QStringLiteral("Cannot delete a built-in toolbar."));
    Select(1);
    EXPECT_EQ(Answer(fDialog->fToolbarsPage->ButtonToolbarRename, "File"),
              QStringLiteral("Toolbar could not be renamed. Another toolbar with the name 'File' already exists."));
    // Only New refuses an empty name.
    EXPECT_EQ(Answer(fDialog->fToolbarsPage->ButtonToolbarRename, ""), QString());
    EXPECT_EQ(Names(), QStringList({"File", ""}));
}

TEST_F(OptionsToolbarsPage, OkAppliesCancelDiscardsAndResetDropsUserToolbars)
{
    Select(1);
    Click(fDialog->fToolbarsPage->ButtonToolbarDelete);
    fDialog->Setup();
    EXPECT_EQ(Names(), QStringList({"File", "Mine"}));

    Answer(fDialog->fToolbarsPage->ButtonToolbarNew, "Extra");
    fDialog->ResetOptions(TFormOptions::kPageToolbars);
    EXPECT_EQ(Names(), QStringList({"File", "Extra (deleted)", "Mine (deleted)"}));
    fDialog->ApplyOptions(0);
    ASSERT_EQ(R_ToolBarLayouts().GetCount(), 3);
    EXPECT_EQ(R_ToolBarLayouts().Get(2)->isDeleted, 1);
}

class ToolbarEditorTree : public ToolbarsFixture
{
protected:
    // Drags the data over the row of toolbar 0 at its right end and drops it there.
    void DropOnFirst(QMimeData* data)
    {
        RToolBarTree* tree = fDialog->fToolbarsPage->TreeToolbars;
        fDialog->resize(1000, 700);
        fDialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(fDialog.get()));
        const QRect row = tree->visualRect(tree->model()->index(0, 0));
        // The right end of the preview: after its last entry.
        const QPoint at(row.right() - 2, row.center().y());
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tree->viewport(), &enter);
        QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tree->viewport(), &move);
        QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tree->viewport(), &drop);
    }
    QStringList Entries(int layout) { return Working().Get(layout)->GetRecordNames(); }
};

TEST_F(ToolbarEditorTree, ACommandDraggedFromTheTreeIsInsertedWhereItIsDropped)
{
    QTreeWidget* commands = fDialog->fToolbarsPage->TreeToolbarActions;
    const QTreeWidgetItem* copy = Item(commands, QStringLiteral("ActionEditCopy"));
    ASSERT_TRUE(copy);
    std::unique_ptr<QMimeData> data(
        commands->model()->mimeData({commands->indexFromItem(const_cast<QTreeWidgetItem*>(copy))}));
    ASSERT_TRUE(data->hasFormat(QLatin1String(RToolBarTree::kItemModelMime)));
    EXPECT_EQ(RToolBarTree::DroppedName(data.get()), QStringLiteral("ActionEditCopy"));
    DropOnFirst(data.get());
    EXPECT_EQ(Entries(0), QStringList({"ActionFileSave", "ActionEditCopy"}));
    EXPECT_EQ(Working().Get(0)->modified, 1);
    EXPECT_EQ(Working().Get(0)->isCustomized, 1);
    EXPECT_EQ(fDialog->fToolbarsPage->TreeToolbars->dropToolBar, -1);
}

TEST_F(ToolbarEditorTree, ForeignDragDataChangesNoToolbar)
{
    QByteArray random(4096, '\0');
    for (int i = 0; i < random.size(); ++i)
        random[i] = char((i * 7919) >> 3);
    QByteArray longName;
    {
        QDataStream stream(&longName, QIODevice::WriteOnly);
        QMap<int, QVariant> roles;
        roles[Qt::WhatsThisRole] = QString(100000, u'A');
        stream << 0 << 0 << roles;
    }
    QByteArray unknown;
    {
        QDataStream stream(&unknown, QIODevice::WriteOnly);
        QMap<int, QVariant> roles;
        roles[Qt::WhatsThisRole] = QStringLiteral("ActionNoSuchCommand");
        stream << 0 << 0 << roles;
    }
    const std::pair<const char*, QByteArray> cases[] = {
        {RToolBarTree::kItemModelMime, random},   {RToolBarTree::kItemModelMime, QByteArray()},
        {RToolBarTree::kItemModelMime, longName}, {RToolBarTree::kItemModelMime, unknown},
        {RToolBarTree::kMoveMime, random},        {RToolBarTree::kMoveMime, QByteArray()},
    };
    for (const auto& [mime, bytes] : cases) {
        QMimeData data;
        data.setData(QLatin1String(mime), bytes);
        DropOnFirst(&data);
        EXPECT_EQ(Entries(0), QStringList({"ActionFileSave"})) << mime << " " << bytes.size();
        EXPECT_EQ(Working().Get(0)->modified, 0);
    }
}

TEST_F(ToolbarEditorTree, AMoveCarriesTheEntryNameAsText)
{
    QMimeData move;
    move.setData(QLatin1String(RToolBarTree::kMoveMime), QByteArrayLiteral("ActionEditCopy"));
    DropOnFirst(&move);
    EXPECT_EQ(Entries(0), QStringList({"ActionFileSave", "ActionEditCopy"}));
    EXPECT_EQ(fDialog->fToolbarsPage->TreeToolbars->model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("Toolbars"));
}

} // namespace

namespace {

TEST_F(OptionsToolbarsPage, RenamedAndDeletedProgramsFollowIntoTheToolbars)
{
    fDialog->ShowGroup(TFormOptions::kPagePrograms);
    fDialog->DoListNewItem();
    Working().Get(1)->InsertAction(0, QStringLiteral("External&Make"));
    Working().Get(1)->InsertAction(1, QStringLiteral("ExternalProgram1"));
    fDialog->SetSelectedItem(TFormOptions::kListExternal, 0);
    // The same name changes nothing.
    emit fDialog->EditExternalName->textEdited(QStringLiteral("&Make"));
    EXPECT_EQ(Working().Get(1)->modified, 0);
    fDialog->EditExternalName->setText(QStringLiteral("&Build"));
    emit fDialog->EditExternalName->textEdited(QStringLiteral("&Build"));
    EXPECT_EQ(Working().Get(1)->GetRecordNames(), QStringList({"External&Build", "ExternalProgram1"}));
    EXPECT_EQ(Working().Get(1)->modified, 1);

    fDialog->SetSelectedItem(TFormOptions::kListExternal, 1);
    fDialog->DoListDeleteItem();
    EXPECT_EQ(Working().Get(1)->GetRecordNames(), QStringList({"External&Build"}));

    // A reset keeps only the entries whose programs still exist.
    Working().Get(1)->InsertAction(1, QStringLiteral("HighlightRed"));
    fDialog->ResetOptions(TFormOptions::kPagePrograms);
    EXPECT_EQ(Working().Get(1)->GetRecordNames(), QStringList({"HighlightRed"}));
}

} // namespace
