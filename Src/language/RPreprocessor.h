#pragma once

#include "RTypes.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <array>
#include <memory>
#include <string>
#include <vector>

class RCompile;

// Turns a template or script source into the text the scanner reads: includes spliced in, defined names
// replaced, false conditional sections dropped, #link blocks recorded. The text stays in memory; the compile's
// lineMap gets one entry per output line, naming the file (an index into includeFiles) and line it came from.
//
// Single pass, character by character, with one character of look-ahead; "#" is a directive only at the start of
// a line outside comments and literals. Main thread (the parser and its global compile pointer live there).
class RPreprocessor
{
public:
    static constexpr int kMaxIncludeDepth = 32;
    static constexpr int kMaxDefineDepth = 50;
    // Longest directive text kept after comments are dropped; longer is an error, never cut.
    static constexpr int kMaxDirectiveLine = 8094;
    static constexpr Rint64 kMaxIncludeSize = Rint64(64) << 20;
    // Define values may nest 50 deep and so grow exponentially: the output (with its line map) may reach
    // kOutputPerInput times the bytes read from all sources, but never less than kMinOutputLimit nor more than
    // kMaxOutputLimit.
    static constexpr Rint64 kOutputPerInput = 100;
    static constexpr Rint64 kMinOutputLimit = Rint64(1) << 20;
    static constexpr Rint64 kMaxOutputLimit = Rint64(256) << 20;

    explicit RPreprocessor(RCompile* compile);
    ~RPreprocessor();
    RPreprocessor(const RPreprocessor&) = delete;
    RPreprocessor& operator=(const RPreprocessor&) = delete;

    // Reads the main source from this text instead of its path (an open document's unsaved contents).
    void SetSourceText(const QByteArray& text);

    // Preprocesses sourcePath for compile, whose fileName names the main file in messages and the include search.
    // Empties and refills the compile's includeFiles, lineMap and linkedFiles. skipLines leading lines of the main
    // file are written as empty lines (line numbers stay). Returns
    //   0  done; GetOutput holds the text;
    //  -1  the source could not be read ("Error opening file '...'." was shown): Compile returns -1;
    //  -2  a preprocessor error was shown at its line (the output so far is kept): Compile returns -2.
    int Run(const QString& sourcePath, int isScript, Rint64 skipLines);

    const QByteArray& GetOutput() const { return output; }
    QByteArray TakeOutput();
    // The output size at which define expansion fails, for the sources read so far.
    Rint64 GetOutputLimit() const;

private:
    class Source;

    void Reset();
    void Predefine(const char* name);
    void Process(Rint64 skipLines);
    void LineBreak(int c, bool keepLiteral);
    void SeparateBreak();
    void Put(int c)
    {
        if (!skip)
            output.append(char(c));
    }
    void CopyName(int first);
    void CopyNumber(int first);
    void Directive(bool lineStart);
    void DoInclude();
    void DoDefine();
    void DoLink();
    void ReadDirectiveName(std::string* name);
    bool ReadIdentifier(std::string* name);
    void ReadFileName(std::string* name, const char* openMessage, const char* newlineMessage);
    void ReadPreprocLine(std::string* text, bool keep, bool continuation);
    void ExpectEndOfLine();
    void StartInclude(std::unique_ptr<Source> source, const QString& path, const QString& tempCopy);
    void EndInclude();
    void Substitute(const QByteArray& value, int depth);
    void CheckOutputLimit();
    void SetState(int newState);
    [[noreturn]] void Error(const char* format, ...);
    [[noreturn]] void ExpandError();

    RCompile* compile;
    QByteArray sourceText;
    bool hasSourceText = false;
    QByteArray output;

    std::vector<std::unique_ptr<Source>> sources; // open files, the main file first
    Source* current = nullptr;
    Rint64 inputBytes = 0;

    // Value texts by name; firstChars marks the first characters of names given to #define (not the predefined
    // ones), and nothing is looked up before the first #define.
    QHash<QByteArray, QByteArray> defines;
    std::array<bool, 256> firstChars{};
    bool anyDefine = false;

    // Conditional sections: 0 outside, 1 true part, 2 false part, 3 else after false, 4 else after true.
    std::vector<int> stateStack;
    int state = 0;
    bool skip = false;

    bool atLineStart = true;
    bool inLineComment = false;
    bool inBlockComment = false;
    bool inString = false;
    bool inChar = false;

    std::string name;     // reused for every name read
    std::string lineText; // reused for directive lines
};
