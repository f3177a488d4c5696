// The Select menu through the catalogue's actions: each command reaches the active document, Select All leaves a
// focused text panel's own selection to it, Select Range shows the select bar, and Expand Selection says what it
// needs.

#include "ExecuteFixture.h"
#include "FormSelectBar.h"
#include "REditZyq.h"

#include <QTest>
#include <QTextEdit>

namespace {

class SelectMenu : public ExecuteFixture
{
protected:
    void Trigger(QAction* action)
    {
        ASSERT_TRUE(action->isEnabled()) << action->objectName().toStdString();
        action->trigger();
        QCoreApplication::processEvents();
    }
};

TEST_F(SelectMenu, CommandsReachTheActiveDocument)
{
    TFormEdit* window = Open(QStringLiteral("s.bin"), QByteArray(64, '\x01'));
    ASSERT_TRUE(window);

    Trigger(fWindow->ActionSelectAll);
    EXPECT_EQ(window->GetSelStart(), 0);
    EXPECT_EQ(window->GetSelSize(), 64);
    EXPECT_EQ(window->GetCursorPos(), 64);

    Trigger(fWindow->ActionSelectReverse);
    EXPECT_EQ(window->GetCursorPos(), 0);
    EXPECT_EQ(window->GetSelSize(), 64);

    window->SetSelection(4, 10, 0, -1, REditZyq::kNoX, REditZyq::kNoX);
    window->SetCursor(14, 0, -1, 0, -1);
    window->SetSelection(4, 10, 0, -1, REditZyq::kNoX, REditZyq::kNoX);
    Trigger(fWindow->ActionSelectMoveForward);
    EXPECT_EQ(window->GetSelStart(), 14);
    Trigger(fWindow->ActionSelectMoveBack);
    EXPECT_EQ(window->GetSelStart(), 4);
    Trigger(fWindow->ActionSelectGotoStart);
    EXPECT_EQ(window->GetCursorPos(), 4);
    Trigger(fWindow->ActionSelectGotoEnd);
    EXPECT_EQ(window->GetCursorPos(), 14);

    window->SetSelection(30, 0, 0, -1, REditZyq::kNoX, REditZyq::kNoX);
    window->SetCursor(30, 0, -1, 0, -1);
    Trigger(fWindow->ActionSelectMarkEnd);
    window->SetCursor(20, 0, -1, 0, -1);
    Trigger(fWindow->ActionSelectMarkStart);
    EXPECT_EQ(window->GetSelStart(), 20);
    EXPECT_EQ(window->GetSelSize(), 10);

    // Without a template run a hex view cannot widen its selection.
    Trigger(fWindow->ActionSelectExpand);
    EXPECT_EQ(Status(), QStringLiteral("A binary template must be run before the selection can be expanded."));
    EXPECT_EQ(window->GetSelSize(), 10);
}

TEST_F(SelectMenu, ATextViewWithoutSyntaxCannotExpand)
{
    TFormEdit* window = Open(QStringLiteral("t.txt"), QByteArray("some text\n"));
    ASSERT_TRUE(window);
    ASSERT_TRUE(window->HasTextInterface());
    Trigger(fWindow->ActionSelectExpand);
    EXPECT_EQ(Status(), QStringLiteral("A syntax using tree-sitter is required to expand selections."));
}

TEST_F(SelectMenu, SelectAllInATextPanelLeavesTheDocument)
{
    fFrame->show();
    fFrame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(fFrame));
    TFormEdit* window = Open(QStringLiteral("p.bin"), QByteArray(16, '\x02'));
    ASSERT_TRUE(window);
    QTextEdit panel(fFrame);
    panel.setPlainText(QStringLiteral("output"));
    panel.show();
    panel.setFocus();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), &panel);
    Trigger(fWindow->ActionSelectAll);
    EXPECT_EQ(panel.textCursor().selectedText(), QStringLiteral("output"));
    EXPECT_EQ(window->GetSelSize(), 0);
}

TEST_F(SelectMenu, SelectRangeShowsTheBarInTheViewsFormat)
{
    TFormEdit* window = Open(QStringLiteral("r.bin"), QByteArray(64, '\x03'));
    ASSERT_TRUE(window);
    Trigger(fWindow->ActionSelectRange);
    ASSERT_TRUE(FormSelectBar);
    EXPECT_FALSE(FormSelectBar->isHidden());
    EXPECT_EQ(FormSelectBar->ButtonFormat->text(), QStringLiteral("Hex"));
    FormSelectBar->EditStart->setText(QStringLiteral("8"));
    FormSelectBar->EditSize->setText(QStringLiteral("10"));
    FormSelectBar->on_EditStart_returnPressed();
    EXPECT_TRUE(FormSelectBar->isHidden());
    EXPECT_EQ(window->GetSelStart(), 8);
    EXPECT_EQ(window->GetSelSize(), 16);
}

TEST_F(SelectMenu, EntriesFollowTheDocument)
{
    const auto entries = {
        fWindow->ActionSelectAll,       fWindow->ActionSelectWord,     fWindow->ActionSelectLine,
        fWindow->ActionSelectRange,     fWindow->ActionSelectExpand,   fWindow->ActionSelectReverse,
        fWindow->ActionSelectMarkStart, fWindow->ActionSelectMarkEnd,  fWindow->ActionSelectGotoStart,
        fWindow->ActionSelectGotoEnd,   fWindow->ActionSelectMoveBack, fWindow->ActionSelectMoveForward};
    fWindow->UpdateMenuSelect();
    fWindow->UpdateMenuView(0);
    for (QAction* action : entries)
        EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
    ASSERT_TRUE(Open(QStringLiteral("e.bin"), QByteArray(8, '\0')));
    fWindow->UpdateMenuSelect();
    fWindow->UpdateMenuView(0);
    for (QAction* action : entries)
        EXPECT_TRUE(action->isEnabled()) << action->objectName().toStdString();
}

} // namespace
