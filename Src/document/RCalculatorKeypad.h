#pragma once

#include <QKeySequence>
#include <functional>

class QWidget;
class TFormEdit;

// The keypad a calculator document shows below its editor. The keypad itself belongs to the tools layer, which
// installs a factory at start-up; without one a calculator document has no keypad. Main thread only.
//
// To add another keypad: install a factory that returns a widget parented to the document; the document places
// it in its lower panel and deletes it with itself.
class RCalculatorKeypad
{
public:
    // Makes the keypad for document; runShortcut is the key of the main window's calculator command, shown on the
    // keypad's Run button.
    using Factory = std::function<QWidget*(TFormEdit* document, const QKeySequence& runShortcut)>;

    // An empty factory removes the installed one.
    static void SetFactory(Factory factory);
    // Null when no factory is installed.
    static QWidget* Create(TFormEdit* document, const QKeySequence& runShortcut);
};
