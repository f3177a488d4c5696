#pragma once

#include "RVariant.h"

#include <QObject>
#include <QString>
#include <cstdio>
#include <memory>
#include <vector>

class RCompileConnect;
class RList;
class RResultsRow;
class RUserFunction;
class RVariable;
struct _node;

// One entry per line of the preprocessed text: where that line came from.
struct RLineMapEntry
{
    int line;      // in its source file, from 0
    int fileIndex; // into includeFiles; 0 the main file
};

// One source file that preprocessing opened; index 0 is the main file.
struct RIncludeFile
{
    FILE* file = nullptr; // null once closed
    QString fileName;     // as the #include named it, after the search
    QString tempFileName; // a saved copy of a modified open document, else empty
    int savedLine = 0;    // this file's line counter while an include inside it is read
    int parentIndex = -1; // the file that included this one; -1 for the main file
    int mainLine = 0;     // line of the main file (from 0) whose #include led here, directly or through other includes
};

// Names of records that higher or later layers own (variables, user functions, results rows); each installs its
// function when it exists. Unset, the name is empty.
struct RCompileNameHooks
{
    QString (*variableName)(const RVariable* variable) = nullptr;
    // Empty for an attached expression, which has no name.
    QString (*functionName)(const RUserFunction* function) = nullptr;
    QString (*rowViewName)(const RResultsRow* row) = nullptr;
};
extern RCompileNameHooks gCompileNameHooks;

// One template or script: its source, parse tree, types, variables and every piece of run state. Compiled on the
// main thread; run on the interpreter thread, which reaches the main thread only through connect.
class RCompile : public QObject
{
    Q_OBJECT

public:
    // Messages are formatted into this many characters at most; longer text is cut.
    static constexpr int kMessageLimit = 4095;
    static constexpr int kWarningLimit = 100;

    // Output flags.
    static constexpr int kOutputHtml = 1;
    static constexpr int kOutputLineBreak = 2;
    static constexpr int kOutputStatusEcho = 4;
    static constexpr int kOutputRunStart = 8;

    // Warning kinds: bits of the configuration's mask; 0 is always enabled.
    static constexpr int kWarnAlways = 0;
    static constexpr int kWarnEmptyStruct = 1;
    static constexpr int kWarnStringExpanded = 2;
    static constexpr int kWarnZeroArray = 4;
    static constexpr int kWarnOptimize = 8;
    static constexpr int kWarnManyVariables = 16;
    static constexpr int kWarnOptimizeQuestion = 32;
    static constexpr int kWarnExpandNode = 64;

    RCompile();
    ~RCompile() override;

    QString fileName;
    std::unique_ptr<RVariant> returnValue; // created on first use
    std::vector<RIncludeFile> includeFiles;
    std::vector<RLineMapEntry> lineMap;
    QString parseError;
    RCompileConnect* connect = nullptr;      // borrowed
    int scriptMode = 1;                      // 0 template, 1 script, 2 attached read/name/comment function
    int outputStart = 0;                     // output panel's line count when the run began
    _node* sizeofNode = nullptr;             // borrowed
    RUserFunction* customFunction = nullptr; // borrowed
    RResultsRow* functionRow = nullptr;      // borrowed
    RVariable* loadTarget = nullptr;         // borrowed
    int inspectorRun = 0;
    int bookmarkRun = 0;
    int calculatorRun = 0;
    int watchRun = 0;
    int terminateRequest = 0; // 1 exit as the user would, 2 shut down without asking
    QString startupMessage;
    int warningCount = 0;

    // Output and messages, on whichever thread runs the compile: the window is reached only through connect, and
    // the caller blocks where an answer is needed. Callers pass template-supplied text as an argument ("%s"), never
    // as the format. RuntimeError shows the message and throws ERuntimeError.
    void Output(int show, int flags, const QString& text);
    void OutputVa(int show, int flags, const char* format, ...) Q_ATTRIBUTE_FORMAT_PRINTF(4, 5);
    void ShowError(int line, int column, const QString& message, int* answer);
    [[noreturn]] void RuntimeError(const _node* node, const char* format, ...) Q_ATTRIBUTE_FORMAT_PRINTF(3, 4);
    // Returns null so that a builder can return its result.
    _node* ParseError(const _node* node, const char* format, ...) Q_ATTRIBUTE_FORMAT_PRINTF(3, 4);
    void ParseError(int line, int column, const QString& text);
    void ShowWarning(int line, const QString& text);
    void Warn(int line, int number, int kind, const QString& text);
    void Warn(const _node* node, int kind, const char* format, ...) Q_ATTRIBUTE_FORMAT_PRINTF(4, 5);
    void ShowOptimizeWarning(const _node* node);
    void ShowStartupMessage();

    // A preprocessed line as (source line from 1, include index); lines outside the map stay as they are, in the
    // main file.
    void MapLine(int line, int* sourceLine, int* fileIndex) const;
    int GetNumLines() const { return int(lineMap.size()); }

    // Built-ins that end a run.
    RVariant Exit(_node* node, RList* args);
    RVariant Terminate(_node* node, RList* args);
    // Run kind checks of the built-ins; 0 or the run ends.
    int CheckScript(const _node* node);
    // Makes value the run's return value; with write, "Result = " and the value go to the output.
    void ReturnValue(const _node* node, const RVariant* value, int write);
    // "Result = " (with label) and the value; integers add their hexadecimal form in brackets.
    QString GetReturnValOutputString(int label) const;

private:
    QString FormatMessage(const char* format, va_list args) const;
    QString FunctionNameOf(const _node* node) const;
    bool RunCancelled() const;
    int IntArgument(const _node* node, RList* args, int count, int* value);
};
