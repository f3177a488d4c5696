#include "RHotkey.h"
#include "RHotkeyLineEdit.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMetaEnum>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// A line edit with every textEdited it sent.
struct Capture
{
    Capture()
    {
        QObject::connect(&edit, &QLineEdit::textEdited, [this](const QString& text) { edited.append(text); });
    }
    void Press(int key, Qt::KeyboardModifiers modifiers, const QString& text = QString())
    {
        QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(&edit, &event);
    }
    RHotkeyLineEdit edit;
    QStringList edited;
};

struct ShiftedCase
{
    Qt::Key symbol;
    const char* typed;
    const char* expected;
};

// Printed by the key's name: shortcut texts hold characters that test runners split names at.
void PrintTo(const ShiftedCase& c, std::ostream* os)
{
    *os << QMetaEnum::fromType<Qt::Key>().valueToKey(c.symbol);
}

class HotkeysLineEditShifted : public testing::TestWithParam<ShiftedCase>
{
};

TEST_P(HotkeysLineEditShifted, NamesTheKeyBeneath)
{
    const ShiftedCase& c = GetParam();
    Capture capture;
    capture.Press(c.symbol, Qt::ShiftModifier, QString::fromUtf8(c.typed));
    EXPECT_EQ(capture.edit.text(), QString::fromUtf8(c.expected)) << c.typed;
    EXPECT_EQ(capture.edited, QStringList{QString::fromUtf8(c.expected)});
}

INSTANTIATE_TEST_SUITE_P(
    , HotkeysLineEditShifted,
    testing::Values(ShiftedCase{Qt::Key_Exclam, "!", "Shift+1"}, ShiftedCase{Qt::Key_At, "@", "Shift+2"},
                    ShiftedCase{Qt::Key_NumberSign, "#", "Shift+3"}, ShiftedCase{Qt::Key_Dollar, "$", "Shift+4"},
                    ShiftedCase{Qt::Key_Percent, "%", "Shift+5"}, ShiftedCase{Qt::Key_AsciiCircum, "^", "Shift+6"},
                    ShiftedCase{Qt::Key_Ampersand, "&", "Shift+7"}, ShiftedCase{Qt::Key_Asterisk, "*", "Shift+8"},
                    ShiftedCase{Qt::Key_ParenLeft, "(", "Shift+9"}, ShiftedCase{Qt::Key_ParenRight, ")", "Shift+0"},
                    ShiftedCase{Qt::Key_Underscore, "_", "Shift+-"}, ShiftedCase{Qt::Key_Plus, "+", "Shift+="},
                    ShiftedCase{Qt::Key_Colon, ":", "Shift+;"}, ShiftedCase{Qt::Key_QuoteDbl, "\"", "Shift+'"},
                    ShiftedCase{Qt::Key_Less, "<", "Shift+,"}, ShiftedCase{Qt::Key_Greater, ">", "Shift+."},
                    ShiftedCase{Qt::Key_Question, "?", "Shift+/"}, ShiftedCase{Qt::Key_AsciiTilde, "~", "Shift+`"},
                    ShiftedCase{Qt::Key_BraceLeft, "{", "Shift+["}, ShiftedCase{Qt::Key_BraceRight, "}", "Shift+]"},
                    ShiftedCase{Qt::Key_Bar, "|", "Shift+\\"},
                    // Everything else keeps its key.
                    ShiftedCase{Qt::Key_A, "A", "Shift+A"}, ShiftedCase{Qt::Key_F4, "", "Shift+F4"}));

TEST(HotkeysLineEdit, ModifiersAloneChangeNothing)
{
    Capture capture;
    capture.edit.setText(QStringLiteral("Ctrl+S"));
    for (int key : {Qt::Key_Control, Qt::Key_Shift, Qt::Key_Alt, Qt::Key_Meta, Qt::Key_unknown}) {
        capture.Press(key, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(capture.edit.text(), QStringLiteral("Ctrl+S")) << "key " << key;
    }
    EXPECT_TRUE(capture.edited.isEmpty());
}

TEST(HotkeysLineEdit, ReplacesOrAddsWithAllowMore)
{
    Capture capture;
    capture.edit.setText(QStringLiteral("typed text"));
    capture.Press(Qt::Key_S, Qt::ControlModifier, QStringLiteral("\x13"));
    EXPECT_EQ(capture.edit.text(), QStringLiteral("Ctrl+S")) << "a press replaces the text";

    capture.Press(Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(capture.edit.text(), QStringLiteral("Ctrl+T"));

    capture.edit.SetAllowMore(1);
    capture.edit.setText(QStringLiteral("Ctrl+S"));
    capture.Press(Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(capture.edit.text(), QStringLiteral("Ctrl+S, Ctrl+T"));

    capture.edit.clear();
    capture.Press(Qt::Key_F5, Qt::NoModifier);
    EXPECT_EQ(capture.edit.text(), QStringLiteral("F5")) << "no separator in front of the first shortcut";

    EXPECT_EQ(capture.edited, (QStringList{"Ctrl+S", "Ctrl+T", "Ctrl+S, Ctrl+T", "F5"}));
}

TEST(HotkeysLineEdit, KeypadFlagIsDropped)
{
    Capture capture;
    capture.Press(Qt::Key_5, Qt::ControlModifier | Qt::KeypadModifier, QStringLiteral("5"));
    EXPECT_EQ(capture.edit.text(), QKeySequence(Qt::CTRL | Qt::Key_5).toString(QKeySequence::NativeText));
    capture.Press(Qt::Key_Exclam, Qt::ShiftModifier | Qt::AltModifier, QStringLiteral("!"));
    EXPECT_EQ(capture.edit.text(), QKeySequence(Qt::SHIFT | Qt::ALT | Qt::Key_1).toString(QKeySequence::NativeText));
}

// What the line edit writes is what the records split and apply, the comma key included.
TEST(HotkeysLineEdit, TextAppliesToAnAction)
{
    Capture capture;
    capture.edit.SetAllowMore(1);
    capture.Press(Qt::Key_S, Qt::ControlModifier);
    capture.Press(Qt::Key_Comma, Qt::ControlModifier, QStringLiteral(","));
    capture.Press(Qt::Key_Less, Qt::ShiftModifier, QStringLiteral("<"));

    RHotkey record;
    record.keys = capture.edit.text();
    QAction action;
    record.ApplyShortcuts(&action);
    EXPECT_EQ(action.shortcuts(),
              (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_S), QKeySequence(Qt::CTRL | Qt::Key_Comma),
                                   QKeySequence(Qt::SHIFT | Qt::Key_Comma)}))
        << record.keys.toStdString();
}

// The open input dialog, found among the windows: the offscreen platform need not make it the active one.
QInputDialog* FindInputDialog()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QInputDialog*>(widget); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

QMenu* OpenContextMenu(RHotkeyLineEdit& edit)
{
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), edit.mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(&edit, &event);
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

TEST(HotkeysLineEdit, ContextMenuEditsAsText)
{
    Capture capture;
    capture.edit.setText(QStringLiteral("Ctrl+S"));
    capture.edit.show();

    std::unique_ptr<QMenu> standard(capture.edit.createStandardContextMenu());
    QPointer<QMenu> menu = OpenContextMenu(capture.edit);
    ASSERT_NE(menu, nullptr);
    const QList<QAction*> actions = menu->actions();
    ASSERT_EQ(actions.size(), standard->actions().size() + 2);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("Edit..."));
    EXPECT_TRUE(actions[1]->isSeparator());
    EXPECT_EQ(actions[2]->text(), standard->actions()[0]->text()) << "the standard entries follow";

    QString title, label, offered;
    QTimer::singleShot(0, [&] {
        QInputDialog* dialog = FindInputDialog();
        ASSERT_NE(dialog, nullptr);
        title = dialog->windowTitle();
        label = dialog->labelText();
        offered = dialog->textValue();
        dialog->setTextValue(QStringLiteral("Ctrl+Q, F12"));
        dialog->accept();
    });
    actions[0]->trigger();
    EXPECT_EQ(title, QStringLiteral("Edit Shortcut"));
    EXPECT_EQ(label, QStringLiteral("Enter shortcut text:"));
    EXPECT_EQ(offered, QStringLiteral("Ctrl+S"));
    EXPECT_EQ(capture.edit.text(), QStringLiteral("Ctrl+Q, F12"));
    EXPECT_EQ(capture.edited, QStringList{"Ctrl+Q, F12"});

    if (menu)
        menu->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(menu.isNull()) << "the menu is deleted once it closes";
}

TEST(HotkeysLineEdit, CancelledEditKeepsText)
{
    Capture capture;
    capture.edit.setText(QStringLiteral("F7"));
    std::unique_ptr<QMenu> menu(capture.edit.CreateContextMenu());
    QTimer::singleShot(0, [] {
        if (QInputDialog* dialog = FindInputDialog()) {
            dialog->setTextValue(QStringLiteral("Ctrl+Z"));
            dialog->reject();
        }
    });
    menu->actions().at(0)->trigger();
    EXPECT_EQ(capture.edit.text(), QStringLiteral("F7"));
    EXPECT_TRUE(capture.edited.isEmpty());
}

} // namespace
