#pragma once

#include <QByteArray>
#include <string>

class RCompile;

// One token as the scanner read it.
struct RScannedToken
{
    int code = 0;     // RToken, a character code, or 0 at the end of the text
    int value = 0;    // TYPE_SPECIFIER: 264-267; ASSIGN_OP: the operator character ('<' and '>' for the shifts)
    std::string text; // names, numbers, character and string literals, as written
    int line = 1;     // LineNumber() right after the token
    int column = 0;   // ColumnNumber() right after the token
};

// The longest-match scanner of the template language over 8-bit text held in memory. Names are classified when
// they are scanned: a name that compile knows as a type at that moment is a TYPE_NAME. Main thread only, like the
// parse.
class RScanner
{
public:
    // compile gets the scanner's warnings and answers the type-name questions. The text is shared, not copied.
    RScanner(RCompile* compile, const QByteArray& text);
    RScanner(const RScanner&) = delete;
    RScanner& operator=(const RScanner&) = delete;

    // The next token; code 0 at the end of the text, and again on every later call.
    void Lex(RScannedToken* token);

    // The line being scanned, from 1.
    int LineNumber() const { return completedLines + 1; }
    // Characters consumed on the current line, not counting skipped stray characters.
    int ColumnNumber() const { return column; }
    void ResetParseVars();

    // While it lives, the parse-tree builders stamp their nodes with this scanner's line.
    class LineHookScope
    {
    public:
        explicit LineHookScope(const RScanner* scanner);
        ~LineHookScope();
        LineHookScope(const LineHookScope&) = delete;
        LineHookScope& operator=(const LineHookScope&) = delete;

    private:
        const RScanner* previous;
    };

private:
    void Warning(const char* text);
    void CountText(const char* from, const char* to);
    // The length of the longest number literal at pos and whether it is floating; 0 when none starts there.
    int MatchNumber(const char* pos, bool* floating) const;
    // The length of a character literal whose opening quote is at pos; 0 when none.
    int MatchCharacter(const char* pos) const;
    // The length of a string literal whose opening quote is at pos; 0 when none. unterminated tells whether it
    // stops before a line break with no closing quote.
    int MatchString(const char* pos, bool* unterminated) const;
    int ExpLength(const char* pos) const;
    void SetText(RScannedToken* token, const char* from, int length);

    RCompile* compile;
    const QByteArray text;
    const char* pos;
    const char* end;
    int completedLines = 0;
    int column = 0;
};
