#pragma once

#include <QString>

// A question that nobody is there to answer (no window, "-noui"), on stderr: its text and the label of the answer
// it took instead.
void R_PrintUnaskedQuestion(const QString& text, const QString& answer);
