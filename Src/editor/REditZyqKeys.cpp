#include "REditZyq.h"

#include <QAction>

QAction* REditZyq::CreateEditorHotkey(QWidget* parent, const char* name, const char* text,
                                      QKeySequence::StandardKey standard, unsigned key1, unsigned key2)
{
    auto* action = new QAction(parent);
    action->setObjectName(QString::fromLatin1(name));
    action->setText(QString::fromUtf8(text));
    if (standard != QKeySequence::UnknownKey) {
        action->setShortcuts(QKeySequence::keyBindings(standard));
    } else if (key1) {
        QList<QKeySequence> keys{QKeySequence(int(key1))};
        if (key2)
            keys.append(QKeySequence(int(key2)));
        action->setShortcuts(keys);
    }
    return action;
}

void REditZyq::InitializeEditorHotkeys(QWidget* parent)
{
    if (fActionEditorMoveToNextChar)
        return;
    const QKeySequence::StandardKey none = QKeySequence::UnknownKey;
    fActionEditorMoveToNextChar = CreateEditorHotkey(parent, "ActionEditorMoveToNextChar", "Move to Next Character",
                                                     QKeySequence::MoveToNextChar, 0, 0);
    fActionEditorMoveToNextLine = CreateEditorHotkey(parent, "ActionEditorMoveToNextLine", "Move to Next Line",
                                                     QKeySequence::MoveToNextLine, 0, 0);
    fActionEditorMoveToNextWord = CreateEditorHotkey(parent, "ActionEditorMoveToNextWord", "Move to Next Word",
                                                     QKeySequence::MoveToNextWord, 0, 0);
    fActionEditorMoveToNextPage = CreateEditorHotkey(parent, "ActionEditorMoveToNextPage", "Move to Next Page",
                                                     QKeySequence::MoveToNextPage, 0, 0);
    fActionEditorMoveToPreviousChar = CreateEditorHotkey(
        parent, "ActionEditorMoveToPreviousChar", "Move to Previous Character", QKeySequence::MoveToPreviousChar, 0, 0);
    fActionEditorMoveToPreviousLine = CreateEditorHotkey(
        parent, "ActionEditorMoveToPreviousLine", "Move to Previous Line", QKeySequence::MoveToPreviousLine, 0, 0);
    fActionEditorMoveToPreviousWord = CreateEditorHotkey(
        parent, "ActionEditorMoveToPreviousWord", "Move to Previous Word", QKeySequence::MoveToPreviousWord, 0, 0);
    fActionEditorMoveToPreviousPage = CreateEditorHotkey(
        parent, "ActionEditorMoveToPreviousPage", "Move to Previous Page", QKeySequence::MoveToPreviousPage, 0, 0);
    fActionEditorMoveToStartOfLine = CreateEditorHotkey(parent, "ActionEditorMoveToStartOfLine",
                                                        "Move to Start of Line", QKeySequence::MoveToStartOfLine, 0, 0);
    fActionEditorMoveToEndOfLine = CreateEditorHotkey(parent, "ActionEditorMoveToEndOfLine", "Move to End of Line",
                                                      QKeySequence::MoveToEndOfLine, 0, 0);
    fActionEditorMoveToStartOfDoc = CreateEditorHotkey(
        parent, "ActionEditorMoveToStartOfDoc", "Move to Start of Document", QKeySequence::MoveToStartOfDocument, 0, 0);
    fActionEditorMoveToEndOfDoc = CreateEditorHotkey(parent, "ActionEditorMoveToEndOfDoc", "Move to End of Document",
                                                     QKeySequence::MoveToEndOfDocument, 0, 0);
    fActionEditorSelectToNextChar = CreateEditorHotkey(parent, "ActionEditorSelectToNextChar", "Select Next Character",
                                                       QKeySequence::SelectNextChar, 0, 0);
    fActionEditorSelectToNextLine = CreateEditorHotkey(parent, "ActionEditorSelectToNextLine", "Select Next Line",
                                                       QKeySequence::SelectNextLine, 0, 0);
    fActionEditorSelectToNextWord = CreateEditorHotkey(parent, "ActionEditorSelectToNextWord", "Select Next Word",
                                                       QKeySequence::SelectNextWord, 0, 0);
    fActionEditorSelectToNextPage = CreateEditorHotkey(parent, "ActionEditorSelectToNextPage", "Select Next Page",
                                                       QKeySequence::SelectNextPage, 0, 0);
    fActionEditorSelectToPreviousChar =
        CreateEditorHotkey(parent, "ActionEditorSelectToPreviousChar", "Select Previous Character",
                           QKeySequence::SelectPreviousChar, 0, 0);
    fActionEditorSelectToPreviousLine = CreateEditorHotkey(
        parent, "ActionEditorSelectToPreviousLine", "Select Previous Line", QKeySequence::SelectPreviousLine, 0, 0);
    fActionEditorSelectToPreviousWord = CreateEditorHotkey(
        parent, "ActionEditorSelectToPreviousWord", "Select Previous Word", QKeySequence::SelectPreviousWord, 0, 0);
    fActionEditorSelectToPreviousPage = CreateEditorHotkey(
        parent, "ActionEditorSelectToPreviousPage", "Select Previous Page", QKeySequence::SelectPreviousPage, 0, 0);
    fActionEditorSelectToStartOfLine = CreateEditorHotkey(
        parent, "ActionEditorSelectToStartOfLine", "Select to Start of Line", QKeySequence::SelectStartOfLine, 0, 0);
    fActionEditorSelectToEndOfLine = CreateEditorHotkey(parent, "ActionEditorSelectToEndOfLine",
                                                        "Select to End of Line", QKeySequence::SelectEndOfLine, 0, 0);
    fActionEditorSelectToStartOfDoc =
        CreateEditorHotkey(parent, "ActionEditorSelectToStartOfDoc", "Select to Start of Document",
                           QKeySequence::SelectStartOfDocument, 0, 0);
    fActionEditorSelectToEndOfDoc = CreateEditorHotkey(
        parent, "ActionEditorSelectToEndOfDoc", "Select to End of Document", QKeySequence::SelectEndOfDocument, 0, 0);
    fActionEditorScrollLineUp = CreateEditorHotkey(parent, "ActionEditorScrollLineUp", "Scroll Up One Line", none,
                                                   unsigned(QKeyCombination(Qt::CTRL | Qt::Key_Up).toCombined()), 0);
    fActionEditorScrollLineDown =
        CreateEditorHotkey(parent, "ActionEditorScrollLineDown", "Scroll Down One Line", none,
                           unsigned(QKeyCombination(Qt::CTRL | Qt::Key_Down).toCombined()), 0);
    fActionEditorDeleteCurrent = CreateEditorHotkey(parent, "ActionEditorDeleteCurrent", "Delete Current", none,
                                                    unsigned(QKeyCombination(Qt::Key_Delete).toCombined()), 0);
    fActionEditorDeletePrevious =
        CreateEditorHotkey(parent, "ActionEditorDeletePrevious", "Delete Previous", none,
                           unsigned(QKeyCombination(Qt::Key_Backspace).toCombined()),
                           unsigned(QKeyCombination(Qt::SHIFT | Qt::Key_Backspace).toCombined()));
    fActionEditorNewLine = CreateEditorHotkey(parent, "ActionEditorNewLine", "Insert New Line", none,
                                              unsigned(QKeyCombination(Qt::Key_Return).toCombined()),
                                              unsigned(QKeyCombination(Qt::Key_Enter).toCombined()));
}

int REditZyq::MatchShortcut(const QKeySequence& pressed, const QAction* move, const QAction* select, int* extend)
{
    const QAction* actions[2] = {move, select};
    for (int i = 0; i < 2; ++i) {
        if (!actions[i])
            continue;
        for (const QKeySequence& key : actions[i]->shortcuts()) {
            if (key.matches(pressed) == QKeySequence::ExactMatch) {
                if (extend)
                    *extend = i;
                return 1;
            }
        }
    }
    return 0;
}

bool REditZyq::focusNextPrevChild(bool next)
{
    emit OnTabPress(next ? 0 : 1);
    return true;
}
