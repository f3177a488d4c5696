#include "RHotkeyLineEdit.h"

#include <QContextMenuEvent>
#include <QInputDialog>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>

namespace {

// With Shift held the toolkit reports the shifted symbol; shortcuts name the key beneath it (US layout), so that
// Shift+1 is stored rather than a "Shift+!" that no menu shows.
int UnshiftedKey(int key)
{
    switch (key) {
    case Qt::Key_Exclam:
        return Qt::Key_1;
    case Qt::Key_At:
        return Qt::Key_2;
    case Qt::Key_NumberSign:
        return Qt::Key_3;
    case Qt::Key_Dollar:
        return Qt::Key_4;
    case Qt::Key_Percent:
        return Qt::Key_5;
    case Qt::Key_AsciiCircum:
        return Qt::Key_6;
    case Qt::Key_Ampersand:
        return Qt::Key_7;
    case Qt::Key_Asterisk:
        return Qt::Key_8;
    case Qt::Key_ParenLeft:
        return Qt::Key_9;
    case Qt::Key_ParenRight:
        return Qt::Key_0;
    case Qt::Key_Underscore:
        return Qt::Key_Minus;
    case Qt::Key_Plus:
        return Qt::Key_Equal;
    case Qt::Key_Colon:
        return Qt::Key_Semicolon;
    case Qt::Key_QuoteDbl:
        return Qt::Key_Apostrophe;
    case Qt::Key_Less:
        return Qt::Key_Comma;
    case Qt::Key_Greater:
        return Qt::Key_Period;
    case Qt::Key_Question:
        return Qt::Key_Slash;
    case Qt::Key_AsciiTilde:
        return Qt::Key_QuoteLeft;
    case Qt::Key_BraceLeft:
        return Qt::Key_BracketLeft;
    case Qt::Key_BraceRight:
        return Qt::Key_BracketRight;
    case Qt::Key_Bar:
        return Qt::Key_Backslash;
    default:
        return key;
    }
}

} // namespace

RHotkeyLineEdit::RHotkeyLineEdit(QWidget* parent) : QLineEdit(parent) {}

RHotkeyLineEdit::~RHotkeyLineEdit() = default;

QString RHotkeyLineEdit::KeyText(int key, Qt::KeyboardModifiers modifiers)
{
    if (key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Meta || key == Qt::Key_Alt ||
        key == Qt::Key_unknown || key == 0)
        return QString();
    Qt::KeyboardModifiers kept;
    if (modifiers & Qt::ShiftModifier) {
        key = UnshiftedKey(key);
        kept |= Qt::ShiftModifier;
    }
    // The keypad flag is dropped: a shortcut on 5 should fire from either 5 key.
    kept |= modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const QKeySequence sequence(QKeyCombination(kept, Qt::Key(key)));
    return sequence.toString(QKeySequence::NativeText);
}

void RHotkeyLineEdit::keyPressEvent(QKeyEvent* event)
{
    const QString keyText = KeyText(event->key(), event->modifiers());
    if (keyText.isEmpty())
        return;
    const QString newText = allowMore && !text().isEmpty() ? text() + QStringLiteral(", ") + keyText : keyText;
    setText(newText);
    emit textEdited(newText);
}

QMenu* RHotkeyLineEdit::CreateContextMenu()
{
    QMenu* menu = createStandardContextMenu();
    QAction* first = menu->actions().value(0);
    auto* edit = new QAction(QStringLiteral("Edit..."), menu);
    connect(edit, &QAction::triggered, this, &RHotkeyLineEdit::EditAsText);
    menu->insertAction(first, edit);
    menu->insertSeparator(first);
    return menu;
}

void RHotkeyLineEdit::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = CreateContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void RHotkeyLineEdit::EditAsText()
{
    bool ok = false;
    const QString entered = QInputDialog::getText(
        this, QStringLiteral("Edit Shortcut"), QStringLiteral("Enter shortcut text:"), QLineEdit::Normal, text(), &ok);
    if (!ok)
        return;
    setText(entered);
    emit textEdited(entered);
}
