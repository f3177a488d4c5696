#pragma once

#include <QString>
#include <cstdio>

// The text of the output panel as the interpreter's output requests build it: what onLogOutput appends (HTML as
// plain text), emptied and saved on request. Headless runs keep their output here; the panel, once it exists, uses
// it as its model. Main thread only, like the requests it answers.
//
// One run keeps at most kRunLimit characters here, so that a template printing without end cannot take the
// machine's memory through the panel: past that, its further text is left out after one line that says so (the
// echo still writes all of it).
class ROutputText
{
public:
    static constexpr qsizetype kRunLimit = qsizetype(16) << 20;

    // html: the text is HTML and is kept as its plain text.
    void Append(const QString& text, int html);
    // What follows belongs to a new run, with a limit of its own.
    void StartRun();
    // Also writes every appended text to stream (UTF-8) as it arrives, as headless runs show their output; none
    // stops. A stream that fails (a closed pipe) is dropped; the text is kept either way.
    void SetEcho(FILE* stream) { echo = stream; }
    void Clear();
    const QString& GetText() const { return text; }
    // Writes the whole text as UTF-8 without a byte-order mark, replacing the file: 0, or -1 when the file cannot be
    // opened or written (an existing file then keeps its old contents).
    int Save(const QString& fileName) const;

private:
    void Keep(const QString& added);
    void Echo(const QString& added);

    QString text;
    FILE* echo = nullptr;
    qsizetype runStart = 0; // where the current run's text begins
    bool runCut = false;    // the current run reached the limit
};
