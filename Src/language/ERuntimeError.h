#pragma once

#include <QString>

// Thrown by the interpreter after a run-time error has been shown; caught where the run started. Carries a copy of
// the interpreter's error text, which only a watch evaluation fills.
class ERuntimeError
{
public:
    explicit ERuntimeError(const QString& text) : message(text) {}

    QString message;
};
