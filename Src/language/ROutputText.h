#pragma once

#include <QString>
#include <cstdio>

// The text of the output panel as the interpreter's output requests build it: what onLogOutput appends (HTML as
// plain text), emptied and saved on request. Headless runs keep their output here; the panel, once it exists, uses
// it as its model. Main thread only, like the requests it answers.
class ROutputText
{
public:
    // html: the text is HTML and is kept as its plain text.
    void Append(const QString& text, int html);
    // Also writes every appended text to stream (UTF-8) as it arrives, as headless runs show their output; none
    // stops. A stream that fails (a closed pipe) is dropped; the text is kept either way.
    void SetEcho(FILE* stream) { echo = stream; }
    void Clear();
    const QString& GetText() const { return text; }
    // Writes the whole text as UTF-8 without a byte-order mark, replacing the file: 0, or -1 when the file cannot be
    // opened or written (an existing file then keeps its old contents).
    int Save(const QString& fileName) const;

private:
    void Echo(const QString& added);

    QString text;
    FILE* echo = nullptr;
};
