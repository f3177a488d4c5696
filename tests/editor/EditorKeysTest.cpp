// The class-wide editor hotkeys: created once, named for the shortcut settings, matched exactly, keypad keys
// like the main keys; Tab stays with the document.

#include "EditorKeysFixture.h"
#include "RHotkey.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

class EditorKeys : public EditorView
{
protected:
    static void SetUpTestSuite()
    {
        EditorView::SetUpTestSuite();
        sOwner = HotkeyOwner();
    }
    static QList<QAction*> Actions() { return sOwner->findChildren<QAction*>(Qt::FindDirectChildrenOnly); }
    static inline QWidget* sOwner = nullptr;
};

TEST_F(EditorKeys, HotkeysAreCreatedOnceInTableOrder)
{
    const QList<QAction*> before = Actions();
    ASSERT_EQ(29, before.size());
    REditZyq::InitializeEditorHotkeys(sOwner);
    QWidget other;
    REditZyq::InitializeEditorHotkeys(&other);
    EXPECT_EQ(before, Actions()) << "a second call adds nothing";
    EXPECT_TRUE(other.findChildren<QAction*>().isEmpty());

    const std::pair<const char*, const char*> expected[] = {
        {"ActionEditorMoveToNextChar", "Move to Next Character"},
        {"ActionEditorMoveToNextLine", "Move to Next Line"},
        {"ActionEditorMoveToNextWord", "Move to Next Word"},
        {"ActionEditorMoveToNextPage", "Move to Next Page"},
        {"ActionEditorMoveToPreviousChar", "Move to Previous Character"},
        {"ActionEditorMoveToPreviousLine", "Move to Previous Line"},
        {"ActionEditorMoveToPreviousWord", "Move to Previous Word"},
        {"ActionEditorMoveToPreviousPage", "Move to Previous Page"},
        {"ActionEditorMoveToStartOfLine", "Move to Start of Line"},
        {"ActionEditorMoveToEndOfLine", "Move to End of Line"},
        {"ActionEditorMoveToStartOfDoc", "Move to Start of Document"},
        {"ActionEditorMoveToEndOfDoc", "Move to End of Document"},
        {"ActionEditorSelectToNextChar", "Select Next Character"},
        {"ActionEditorSelectToNextLine", "Select Next Line"},
        {"ActionEditorSelectToNextWord", "Select Next Word"},
        {"ActionEditorSelectToNextPage", "Select Next Page"},
        {"ActionEditorSelectToPreviousChar", "Select Previous Character"},
        {"ActionEditorSelectToPreviousLine", "Select Previous Line"},
        {"ActionEditorSelectToPreviousWord", "Select Previous Word"},
        {"ActionEditorSelectToPreviousPage", "Select Previous Page"},
        {"ActionEditorSelectToStartOfLine", "Select to Start of Line"},
        {"ActionEditorSelectToEndOfLine", "Select to End of Line"},
        {"ActionEditorSelectToStartOfDoc", "Select to Start of Document"},
        {"ActionEditorSelectToEndOfDoc", "Select to End of Document"},
        {"ActionEditorScrollLineUp", "Scroll Up One Line"},
        {"ActionEditorScrollLineDown", "Scroll Down One Line"},
        {"ActionEditorDeleteCurrent", "Delete Current"},
        {"ActionEditorDeletePrevious", "Delete Previous"},
        {"ActionEditorNewLine", "Insert New Line"},
    };
    for (int i = 0; i < 29; ++i) {
        EXPECT_EQ(QString::fromLatin1(expected[i].first), before[i]->objectName()) << i;
        EXPECT_EQ(QString::fromLatin1(expected[i].second), before[i]->text()) << i;
        EXPECT_EQ(QStringLiteral("Editor"), RHotkey::ExtractActionGroup(before[i])) << i;
    }
}

TEST_F(EditorKeys, FixedKeysAndPlatformBindings)
{
    EXPECT_EQ(QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Up)},
              REditZyq::fActionEditorScrollLineUp->shortcuts());
    EXPECT_EQ(QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Down)},
              REditZyq::fActionEditorScrollLineDown->shortcuts());
    EXPECT_EQ((QList<QKeySequence>{QKeySequence(Qt::Key_Backspace), QKeySequence(Qt::SHIFT | Qt::Key_Backspace)}),
              REditZyq::fActionEditorDeletePrevious->shortcuts());
    EXPECT_EQ((QList<QKeySequence>{QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}),
              REditZyq::fActionEditorNewLine->shortcuts());
    EXPECT_EQ(QKeySequence::keyBindings(QKeySequence::SelectEndOfLine),
              REditZyq::fActionEditorSelectToEndOfLine->shortcuts());
}

struct MatchCase
{
    QKeyCombination pressed;
    int matched;
    int extend;
};

class EditorKeysMatch : public EditorKeys, public ::testing::WithParamInterface<MatchCase>
{
};

TEST_P(EditorKeysMatch, PressedKeyMatchesMoveOrSelectExactly)
{
    const MatchCase& m = GetParam();
    int extend = -1;
    EXPECT_EQ(m.matched, REditZyq::MatchShortcut(QKeySequence(m.pressed), REditZyq::fActionEditorMoveToNextChar,
                                                 REditZyq::fActionEditorSelectToNextChar, &extend));
    EXPECT_EQ(m.extend, extend);
}

INSTANTIATE_TEST_SUITE_P(, EditorKeysMatch,
                         ::testing::Values(MatchCase{QKeyCombination(Qt::Key_Right), 1, 0},
                                           MatchCase{QKeyCombination(Qt::SHIFT, Qt::Key_Right), 1, 1},
                                           MatchCase{QKeyCombination(Qt::CTRL, Qt::Key_Right), 0, -1},
                                           MatchCase{QKeyCombination(Qt::Key_Left), 0, -1}));

TEST_F(EditorKeys, NullActionsAndExtendAreSkipped)
{
    const QKeySequence right(Qt::Key_Right);
    EXPECT_EQ(0, REditZyq::MatchShortcut(right, nullptr, nullptr, nullptr));
    EXPECT_EQ(1, REditZyq::MatchShortcut(right, nullptr, REditZyq::fActionEditorMoveToNextChar, nullptr));
}

TEST_F(EditorKeys, ReboundActionMatchesItsNewKeyOnly)
{
    QAction* action = REditZyq::fActionEditorScrollLineUp;
    const QList<QKeySequence> saved = action->shortcuts();
    action->setShortcut(QKeySequence(Qt::ALT | Qt::Key_K));
    EXPECT_EQ(1, REditZyq::MatchShortcut(QKeySequence(Qt::ALT | Qt::Key_K), action, nullptr, nullptr));
    EXPECT_EQ(0, REditZyq::MatchShortcut(QKeySequence(Qt::CTRL | Qt::Key_Up), action, nullptr, nullptr));
    action->setShortcuts(saved);
}

TEST_F(EditorKeys, TabAndShiftTabGoToTheDocumentAndKeepTheFocus)
{
    QWidget window;
    auto* other = new QLineEdit(&window);
    fEditor->setParent(&window);
    window.show();
    fEditor->setFocus();
    std::vector<int> tabs;
    QObject::connect(fEditor.get(), &REditZyq::OnTabPress, fEditor.get(),
                     [&](int backwards) { tabs.push_back(backwards); });
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(fEditor.get(), &tab);
    QKeyEvent backtab(QEvent::KeyPress, Qt::Key_Backtab, Qt::ShiftModifier);
    QApplication::sendEvent(fEditor.get(), &backtab);
    EXPECT_EQ((std::vector<int>{0, 1}), tabs);
    EXPECT_FALSE(other->hasFocus());
    fEditor->setParent(nullptr);
}

} // namespace
