#pragma once

#include "ui_FrameCalculator.h"

#include <QKeySequence>
#include <QWidget>

class TFormEdit;

// The keypad of a calculator document: each button types a token at the document's cursor or runs one of the
// document's calculator commands. All editing goes through the document, so undo and read-only checks are its
// own. The document is the keypad's parent and outlives it. Main thread only.
class RCalculator : public QWidget, public Ui_FrameCalculator
{
    Q_OBJECT

public:
    explicit RCalculator(TFormEdit* document);

    // "Run", or "Run (key)" when the calculator command has a key.
    void ShowShortcut(const QKeySequence& sequence);

    // Makes calculator documents build this keypad.
    static void InstallFactory();

public slots:
    void On_ButtonClicked();
    void On_ButtonAndClicked();
    void On_ButtonFunctionClicked();
    void On_ButtonBackspaceClicked();
    void On_ButtonClearClicked();
    void On_ButtonCopyClicked();
    void On_ButtonRunClicked();

private:
    void TypeText(const QByteArray& text);

    TFormEdit* fDocument;
};
