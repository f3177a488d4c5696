#include "FormHotkeyList.h"
#include "ShortcutsSupport.h"

namespace {

class ShortcutListDialog : public ShortcutsFixture
{
protected:
    void TearDown() override
    {
        delete FormHotkeyList;
        ShortcutsFixture::TearDown();
    }

    struct Row
    {
        QString key, action, context;
        bool bold;
        bool operator==(const Row& o) const
        {
            return key == o.key && action == o.action && context == o.context && bold == o.bold;
        }
        friend void PrintTo(const Row& r, std::ostream* os)
        {
            *os << r.key.toStdString() << " | " << r.action.toStdString() << " | " << r.context.toStdString()
                << (r.bold ? " (bold)" : "");
        }
    };

    std::vector<Row> Rows(const RList& hotkeys, int showEdit)
    {
        TFormHotkeyList* list = TFormHotkeyList::Instance(nullptr);
        list->Setup(hotkeys, showEdit);
        std::vector<Row> rows;
        for (int i = 0; i < list->ListCommands->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = list->ListCommands->topLevelItem(i);
            rows.push_back({item->text(0), item->text(1), item->text(2), Bold(item)});
        }
        return rows;
    }
};

TEST_F(ShortcutListDialog, OneRowPerKeySortedByContextThenKey)
{
    RList hotkeys;
    hotkeys.Add(Record("ActionFileSave", -1, "Ctrl+S", "Ctrl+Alt+S"));
    // A reset command shows its default in normal weight; a reset entry shows nothing.
    hotkeys.Add(Record("ActionSearchFindNext", -1, "F3", "F4", 1));
    hotkeys.Add(Record("&Make", TFormOptions::kListExternal, "", "F9, Ctrl+M"));
    hotkeys.Add(Record("Red", TFormOptions::kListHighlight, "", "F10", 1));
    hotkeys.Add(Record("Text File", TFormOptions::kListNewFileType, "", ""));
    const std::vector<Row> expected = {
        {"Ctrl+Alt+S", "File > Save", "", true},
        {"Ctrl+C", "Edit > Copy", "", false},
        {"Ctrl+Ins", "Edit > Copy", "", false},
        {"Ctrl+M", "Tools > Make", "", true},
        {"F3", "Find > Find Next", "", false},
        {"F9", "Tools > Make", "", true},
        {"F8", "Find > Next Difference", "Compare Results Table", false},
        {"Ctrl+D", "Editor > Delete Current", "Editor", false},
    };
    EXPECT_EQ(Rows(hotkeys, 1), expected);
    RConfig::CopyHotkeys(hotkeys, RList());
}

TEST_F(ShortcutListDialog, EditShowsOnlyFromTheHelpMenuAndEndsWithTen)
{
    RList none;
    Rows(none, 0);
    EXPECT_FALSE(FormHotkeyList->ButtonEdit->isVisibleTo(FormHotkeyList));
    Rows(none, 1);
    EXPECT_TRUE(FormHotkeyList->ButtonEdit->isVisibleTo(FormHotkeyList));
    QTimer::singleShot(0, FormHotkeyList, [] { FormHotkeyList->ButtonEdit->click(); });
    EXPECT_EQ(FormHotkeyList->exec(), TFormHotkeyList::kResultEdit);
    QTimer::singleShot(0, FormHotkeyList, [] { FormHotkeyList->ButtonClose->click(); });
    EXPECT_EQ(FormHotkeyList->exec(), QDialog::Accepted);
}

TEST_F(ShortcutListDialog, FromTheKeyboardPageItShowsUnappliedEdits)
{
    OpenKeyboard();
    Type(QStringLiteral("ActionFileExit"), QStringLiteral("Ctrl+Q"));
    QTimer::singleShot(0, fDialog.get(), [] {
        auto* list = qobject_cast<TFormHotkeyList*>(QApplication::activeModalWidget());
        ASSERT_TRUE(list);
        EXPECT_FALSE(list->ButtonEdit->isVisibleTo(list));
        EXPECT_FALSE(list->ListCommands->findItems(QStringLiteral("Ctrl+Q"), Qt::MatchExactly, 0).isEmpty());
        list->accept();
    });
    fDialog->ButtonMisc->click();
    EXPECT_TRUE(FormHotkeyList);
}

} // namespace
