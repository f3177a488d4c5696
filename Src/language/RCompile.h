#pragma once

#include "RArgumentFrame.h"
#include "RCallFrame.h"
#include "RColor.h"
#include "RCommentPool.h"
#include "RCustomFunction.h"
#include "RDisasmProvider.h"
#include "RExtraVarData.h"
#include "RProgress.h"
#include "RQuickList.h"
#include "RRandomSequence.h"
#include "RRangeList.h"
#include "RSavedOpenNode.h"
#include "RStackDepth.h"
#include "RTypedef.h"
#include "RUserFunction.h"
#include "RVariablePool.h"
#include "RVariableView.h"
#include "RVariableViewList.h"
#include "RVariant.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

class RBreakpointFiles;
class RBreakpointLines;
class RBreakpointLink;
class RChecksumPass;
class RFindPass;
class RProcess;
struct RProcessHeap;
class RIntegerProgram;
class RCompile;
class RCompileConnect;
class RDocumentLink;
class RFile;
class RList;
class RProgress;
class RQuickList;
class TSortOptions;
class RUserFunction;
class RVariable;
struct _node;

// One entry per line of the preprocessed text: where that line came from.
struct RLineMapEntry
{
    int line;      // in its source file, from 0
    int fileIndex; // into includeFiles; 0 the main file
};

// One source file that preprocessing opened; index 0 is the main file. The preprocessor reads and closes every
// file itself, so no record holds an open handle.
struct RIncludeFile
{
    QString fileName;     // as the #include named it, after the search
    QString tempFileName; // a saved copy of a modified open document, else empty; deleted once read
    int savedLine = 0;    // this file's line counter while an include inside it is read
    int parentIndex = -1; // the file that included this one; -1 for the main file
    int mainLine = 0;     // line of the main file (from 0) whose #include led here, directly or through other includes
};

// One #link block: the library that the prototypes between #link and #endlink call into. Preprocessing only
// records it; the library is loaded at the first call that the user allowed, so none of its code runs before.
struct RLinkFile
{
    QString name;            // as the #link named it
    QString path;            // located, cleaned
    int shared = 0;          // an earlier record has the same path and owns the library
    int startLine = 0;       // number of output lines when #link was read
    int endLine = 0;         // number of output lines when #endlink was read; 0 while the block is open
    void* library = nullptr; // the loaded library's handle; always null in a shared record
};

// Names of records that higher or later layers own (variables, user functions, results rows); each installs its
// function when it exists. Unset, the name is empty.
struct RCompileNameHooks
{
    QString (*variableName)(const RVariable* variable) = nullptr;
    // Empty for an attached expression, which has no name.
    QString (*functionName)(const RUserFunction* function) = nullptr;
    QString (*rowViewName)(const RVariableView* row) = nullptr;
};
extern RCompileNameHooks gCompileNameHooks;

// The walkers of statements, expressions and structures that a run calls; the interpreter installs them. Unset, a
// run executes nothing and an on-demand structure stays empty.
struct RCompileRunHooks
{
    // Runs a program's statement list.
    void (*doStatement)(RCompile* compile, _node* statements) = nullptr;
    // Evaluates an expression into value; asReference keeps a variable as a reference (watches).
    void (*evaluate)(RCompile* compile, _node* expression, RVariant* value, int asReference) = nullptr;
    // Turns a break or continue still pending after the walk into an error.
    void (*checkInvalidBreakCodes)(RCompile* compile) = nullptr;
    // Creates the members of an on-demand structure.
    void (*loadVariableChildren)(RCompile* compile, RVariable* variable, int checkSize) = nullptr;
};
extern RCompileRunHooks gCompileRunHooks;

// One watch of a watch compile; the expression is the name of the top-level variable at the same index.
struct RWatch
{
    int status = 0; // -1 the expression did not parse, 0 otherwise
    QString value;
};

// The execution context of a run that a nested evaluation (an on-demand structure, an attached function) replaces
// for its own length; SaveState and RestoreState bracket it.
struct RRunContext
{
    int running = 0;
    RCompile* parent = nullptr;
    RDocumentLink* targetDocument = nullptr;
    RFile* targetFile = nullptr;
    int scriptMode = 0;
    RDocumentLink* templateDocument = nullptr;
    Rint64 position = 0;
    int inUnion = 0;
    int displayFormat = 0;
    RVariable* currentStruct = nullptr;
    _node* sizeofNode = nullptr;
    int simpleStruct = 0;
    RVariable* loadTarget = nullptr;
    int inspectorRun = 0;
    int bookmarkRun = 0;
    RUserFunction* customFunction = nullptr;
    int customFunctionKind = -1;
    RVariableView* functionRow = nullptr;
    int calculatorRun = 0;
    int watchRun = 0;
    int breakCode = 0;
    _node* breakNode = nullptr;
    int bitfieldType = 0;
    int bitfieldBits = 0;
    int warningCount = 0;
    int variableCount = 0;
    RBreakpointLink* breakpointControl = nullptr;
    int disasmMode = 0;
    RProgress* runProgress = nullptr;
    int callDepth = 0; // frames on the call stack when the context was saved
};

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
    // The role customFunction runs in for a variable: 0 read, 1 write, 2 name, 3 comment; -1 not known.
    int customFunctionKind = -1;
    RVariableView* functionRow = nullptr; // borrowed
    RVariable* loadTarget = nullptr;      // borrowed
    int inspectorRun = 0;
    int bookmarkRun = 0;
    int calculatorRun = 0;
    int watchRun = 0;
    int terminateRequest = 0; // 1 exit as the user would, 2 shut down without asking
    QString startupMessage;
    // Set by the runner when the run was asked for while a workspace loaded.
    int workspaceLoad = 0;
    int warningCount = 0;

    // Run cycle. Compile and ExecuteVariable run on the main thread, Start on the interpreter thread or at once on
    // the caller's. running, paused and finished are read across threads (ExecuteVariable refuses while another
    // thread runs the program).
    int Compile(const QString& name, int isScript, const QString& sourcePath, RDocumentLink* document,
                RCompile* parentCompile, int byteOrder, int permissionBits, int kind, const QStringList& args,
                Rint64 start, Rint64 size, int resetPositions, Rint64 skipLines);
    int Start();
    // Runs the first program node after *node (from the start when node or *node is null) and stores it back.
    void Execute(int returnValues, _node** node);
    int ExecuteVariable(RVariable* variable, RDocumentLink* document, int kind);
    // Called for every evaluation: counts it, looks at the clock now and then and ends the run once cancelled.
    // A declaration's bytes are added at once, but only every kProgressClockEvery-th one reads the clock for the
    // bar: a record of small fields would otherwise read it once a field.
    void UpdateProgress(const _node* node, Rint64 bytes)
    {
        const bool clockDue = bytes == 0 ? (CountProgressCall() & (kProgressClockEvery - 1)) == 0
                                         : (++progressByteCalls & (kProgressClockEvery - 1)) == 0;
        if (!clockDue && runProgress && !customFunction && !loadTarget &&
            runProgress->cancelState.load(std::memory_order_relaxed) != 1 &&
            standStillRequest.load(std::memory_order_relaxed) == 0) {
            if (bytes > 0)
                runProgress->AdvanceProgress(bytes);
            return;
        }
        UpdateProgressSlow(node, bytes, bytes == 0 && clockDue);
    }
    // What calls evaluations of node would count through UpdateProgress(node, 0), counted at once while none of
    // them is due to look at the clock and the run wants no attention; one by one otherwise.
    void CountProgress(const _node* node, unsigned calls)
    {
        if (!CountProgressAtOnce(calls))
            CountProgressSlowly(node, calls);
    }
    // Counts calls evaluations when UpdateProgress would do nothing else for any of them; false, counting none,
    // when one of them would look at the clock, stand still or end the run.
    bool CountProgressAtOnce(unsigned calls)
    {
        const unsigned before = progressCalls.load(std::memory_order_relaxed);
        if (!runProgress || customFunction || loadTarget ||
            runProgress->cancelState.load(std::memory_order_relaxed) == 1 ||
            standStillRequest.load(std::memory_order_relaxed) != 0 ||
            before / kProgressClockEvery != (before + calls) / kProgressClockEvery)
            return false;
        progressCalls.store(before + calls, std::memory_order_relaxed);
        return true;
    }
    // The snapshot of the open documents; with reset, each one's remembered script position becomes 0.
    void CreateFileList(int resetPositions);
    // Empties the compile for the next source (the variables too when clearVariables is set).
    void Clear(int clearVariables);
    // Frees the top-level variables.
    void ClearVariables();
    // The two halves of Compile: a source file through the preprocessor and the parser (0, -1 or -2), or each watch
    // expression on its own (0; a watch that does not parse gets status -1).
    int CompileSource(const QString& sourcePath, int isScript, Rint64 skipLines);
    int CompileWatches();
    int GetReturnValInteger(int* value) const;
    QString GetReturnValCopyString() const;
    void SetWatchValue(int index, const QString& text);
    RWatch* GetWatch(int index);
    bool HasWatches() const { return !watches.empty(); }

    // Watches: top-level variables named by their expressions, main thread only. ExecuteWatches evaluates each
    // against parent (the run stopped in the debugger, none when no run is stopped) and gives the status of the
    // last: 0, -1 (did not parse, or a reference to nothing), -2 (run-time error or exit), -3 (any other failure);
    // -1 at once for a nested call. The evaluation never stops at breakpoints and never disturbs parent's run.
    int AddWatch(const QString& text);
    void DeleteWatch(int index);
    void ClearWatches();
    void SetWatchName(int index, const QString& text);
    int GetNumWatches() const { return int(watches.size()); }
    void SetWatchResult(int index, const RVariant* value);
    int ExecuteWatches(RCompile* parentCompile);
    int IsExecutingWatches() const { return watchExecuting; }

    // Call stack of a stopped run, main thread. GetCallStackText describes frame index (0 the outermost) as
    // "name( type param=value, ... )"; SetCallStackIndex selects the frame whose locals watches and hints see while
    // SetCallStackActive (1) is in effect (-1 selects none: the innermost scope).
    QString GetCallStackText(int index) const;
    void SetCallStackActive(int active);
    void SetCallStackIndex(int index);
    int GetCallStackIndex() const { return callStackIndex; }
    // The caller keeps the saved context, so nested evaluations each restore their own. RestoreState first pops the
    // frames that the nested evaluation left above the saved depth.
    RRunContext SaveState() const;
    void RestoreState(const RRunContext& context);

    // Saved state: own types, enum constants and the variable tree, as the bookmark file keeps them (versions 1 to
    // kStateVersion). Write gives 0, or -1 on a write error or a tree deeper than kMaxStateDepth. Read replaces the
    // compile's content and gives 0; a stream it does not understand (cut, damaged, deeper than kMaxStateDepth, more
    // types than an interpreter holds) gives -1 (-2 for an unknown version) and leaves the compile cleared. Every
    // count is checked against the bytes the stream still holds, so damage never makes it allocate more than that.
    static constexpr int kStateVersion = 6;
    static constexpr int kMaxStateDepth = 1000;
    int Write(FILE* f, int version) const;
    int Read(FILE* f, int version);
    // File offsets and the addresses the user sees: the target file's starting-address map, shifted by offsetStart.
    // Without a target file the value comes back unchanged.
    Rint64 LocalToVirtualAddress(Rint64 offset) const;
    Rint64 VirtualToLocalAddress(Rint64 address) const;

    RFile* targetFile = nullptr;               // borrowed
    RDocumentLink* targetDocument = nullptr;   // borrowed
    RDocumentLink* templateDocument = nullptr; // borrowed; null for a script
    RCompile* parent = nullptr;                // borrowed
    std::vector<RDocumentLink*> documents;     // borrowed elements
    QStringList arguments;
    std::vector<RWatch> watches;
    int startResult = 0;
    std::atomic<int> running{0};
    std::atomic<int> paused{0};
    std::atomic<int> finished{0};
    Rint64 offsetStart = 0; // start of the data window
    Rint64 limitSize = 0;   // size of the data window; 0 none
    Rint64 position = 0;    // the read position, absolute in targetFile
    int bigEndian = 0;
    int displayFormat = 1;
    RVariable* currentStruct = nullptr; // borrowed
    int inUnion = 0;
    int simpleStruct = 0;
    Ruint64 fileValueReads = 0; // values ReadFileValue gave, so that tests can tell which way a read went
    int firstMember = 0;
    int bitfieldType = 0;
    int bitfieldBits = 0;
    int bitfieldRightToLeftBig = 0;
    int bitfieldRightToLeftLittle = 0;
    int bitfieldPadding = 0;
    int bitfieldCheckBoxes = 0;
    int breakCode = 0;          // 0 none, 1 return, 2 break, 3 continue
    _node* breakNode = nullptr; // borrowed
    int fileClosed = 0;
    int permissions = 0;
    float colorScale = 1.0f;
    int highlightLineFunction = -1;
    int highlightBytesFunction = -1;
    int cached = 0; // the template cache owns the compile; documents that show it never delete it
    // What Compile and Start report for an exception that is not the interpreter's own; empty for the generic text.
    QString runFailedText;
    int instanceSharing = 0;
    RTextColor color{0, 0};
    int stringExpanded = 0;
    int colourNewRanges = 0;
    int rangesAdded = 0;
    int projectOpened = 0;
    QString projectName;
    int arraysCollapsible = 1;
    int randomSeeded = 0;
    int variableCount = 0;
    int disasmMode = 0;
    RBreakpointLink* breakpointControl = nullptr; // borrowed; attached only for debug runs
    // Where the run stopped (the source file and its 0-based line); written by the interpreter thread before it
    // waits, read by the main thread while breakStopped is set.
    QString breakFile;
    int breakLine = -1;
    std::atomic<int> breakStopped{0};
    int watchExecuting = 0;
    int callStackActive = 0;
    int callStackIndex = -1;
    RQuickList* savedScope = nullptr; // borrowed: the innermost locals while a selected frame is made current

    // Debugger, main thread. The marks may be rewritten while the interpreter thread runs the compile: a statement
    // reached meanwhile stops or not, and the mark bits are atomic. ApplyBreakpoints gives true when some
    // breakpoint was marked; breakpoints on lines without a statement move to the next statement or go.
    void SetBreakpointControl(RBreakpointLink* control) { breakpointControl = control; }
    void ClearBreakpoints();
    bool ApplyBreakpointsForFile(RBreakpointLines* breakpoints, int fileIndex);
    bool ApplyBreakpoints(RBreakpointFiles* files);
    // For the breakpoint controller on the interpreter thread: statements that are never a stop (a type declaration
    // alone, a typedef, a function definition), and the two halves around its wait.
    static bool IsNoStopStatement(const _node* node);
    void BeginBreak(const QString& file, int line);
    void EndBreak();

    RProgress* runProgress = nullptr; // borrowed: the progress of the thread that runs Start or ExecuteVariable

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

    // Preprocessor (RPreprocessor fills includeFiles, lineMap and linkedFiles; they live until the next compile).
    std::vector<RLinkFile> linkedFiles;
    // For an output line from 1 to GetNumLines: the line in its source file (from 0), with name set to fileName or
    // the include's path. Any other line comes back unchanged and name is left alone.
    int CalculateBaseLineNumber(int line, QString* name) const;
    // Full, cleaned path of an include or link file by the include search; empty when none is a regular file.
    // forLink leaves out the process's current folder, where a planted library would win over the template's own.
    QString LocateIncludeFile(const QString& name, int forLink = 0) const;
    // Ends the include files' part in a compile. The preprocessor has already closed every file and deleted the
    // temporary copies of open documents; this forgets the copies' names.
    void CloseIncludeFiles();
    bool IsLinkedFileOpen() const { return !linkedFiles.empty() && linkedFiles.back().endLine == 0; }
    // The first #link block holding the output line (start at or before it, end 0 or at or after it); null if none.
    RLinkFile* LocateLinkFile(int line);
    // The record of the path (exact comparison), or null.
    RLinkFile* LocateLinkFile(const QString& path);
    // #link: records the located library (".so" added to a name without extension) as an open block, sharing the
    // library of an earlier record of the same path. Loads nothing. -1 when no file is found.
    int OpenLinkedFile(const QString& name);
    // #endlink: the open block ends at the current output line.
    void CloseLinkedFile();
    // Loads the library of the record (through the record that owns it) unless it is loaded; -1 when it cannot be.
    int LoadLinkedFile(RLinkFile* record);
    // The symbol in the record's library; null when it is not loaded or has no such symbol.
    void* ResolveLinkFunction(const RLinkFile* record, const char* symbol) const;
    // The symbol in the library of the block holding the output line, loading the library first when needed; null
    // with loadFailed set to 1 when the library cannot be loaded, 0 otherwise.
    void* ResolveLinkFunction(int line, const char* symbol, int* loadFailed);
    // Unloads every library; the linked functions resolve their symbols again at their next call.
    void UnloadAllLinkedFiles();
    // Unloads the record's library unless the record is shared, and removes the record.
    void DeleteLinkFile(RLinkFile* record);

    // Built-ins that end a run.
    RVariant Exit(_node* node, RList* args);
    RVariant Terminate(_node* node, RList* args);
    // Context checks of the built-ins; each gives 0 or ends the run with a message naming the function as written.
    int CheckScript(const _node* node);
    int CheckTemplate(const _node* node);
    // Needs a target file.
    int CheckFile(const _node* node);
    // A negative code fails; with warn, code 2 (a string grew) warns and passes.
    int CheckResult(const _node* node, int code, int warn);
    // A template reaching another file asks for (or recalls) permission; force leaves no exemption for a new file
    // that has never been saved. Other run kinds pass.
    int CheckRead(const _node* node, int force);
    // A template (or a variable's read, name or comment function) writing to document (null: the target, unless
    // noDocument) asks for permission to write to other files; writing to the template's own document fails at once
    // unless outsideFile says the bytes go elsewhere. A new file that has never been saved is exempt unless force or
    // outsideFile. Scripts pass.
    int CheckWrite(const _node* node, RDocumentLink* document, int force, int noDocument, int outsideFile);
    // Dialogs are refused inside a variable's read, name or comment function; suggest adds where to turn instead.
    int CheckReadFunction(const _node* node, int suggest);
    // After a built-in's own long operation ended the run's progress: starts it again (a template's with the file
    // size as total, advanced to the read position) unless the user cancelled it.
    int CheckProgress();
    // A script's range (start, size) as a range of the target file: start moves by the start offset, and size ends
    // at the data end at the latest (never below 0).
    void AdjustStartSizeForOffset(Rint64& start, Rint64& size) const;

    // The run's file list: the first index of the document, or of the document whose file name is name (exact); -1.
    int DoFindFile(const RDocumentLink* document) const;
    int DoFindFile(const QString& name) const;
    // Makes the document (or none) the target; each document keeps its own read position across selections.
    void DoSelectEdit(RDocumentLink* document);
    // -2 none; other negatives and indexes past the list the active document; else that slot.
    void DoSelectFile(int index);
    RVariant FileCount(_node* node, RList* args);
    RVariant GetFileNum(_node* node, RList* args);
    RVariant FileSelect(_node* node, RList* args);
    RVariant FindOpenFile(_node* node, RList* args);
    RVariant FindOpenFileW(_node* node, RList* args);

    // Reading the target file. Positions are relative to the start offset; the absolute position of a read of size
    // bytes, or the run ends with message when it is negative or its end passes int64.
    Rint64 AbsolutePosition(const _node* node, Rint64 relative, Rint64 size, const char* message);
    // Reads the target file at an absolute position: the number of bytes read.
    Rint64 ReadTarget(Rint64 position, Rint64 count, unsigned char* buffer);
    void EndBitfieldRun();
    RVariant MoveReadPosition(_node* node, RList* args, int relative);
    RVariant DoRead(_node* node, RList* args, int type);
    // Appends the defaults, checks the arguments and scans the length in units; start gets the absolute position.
    Rint64 StringReadLength(_node* node, RList* args, int line, int unitSize, Rint64* start);
    RVariant DoReadString(_node* node, RList* args, int line);
    RVariant DoReadWString(_node* node, RList* args, int line);
    RVariant ConvertBytesTo(_node* node, RList* args, int type);
    RVariant OffsetSetStart(_node* node, RList* args);
    RVariant OffsetGetStart(_node* node, RList* args);
    RVariant OffsetSetLimitSize(_node* node, RList* args);
    RVariant OffsetGetLimitSize(_node* node, RList* args);
    RVariant OffsetClear(_node* node, RList* args);
    RVariant FTell(_node* node, RList* args);
    RVariant FSeek(_node* node, RList* args);
    RVariant FSkip(_node* node, RList* args);
    RVariant FEof(_node* node, RList* args);
    RVariant FileSize(_node* node, RList* args);
    RVariant ReadByte(_node* node, RList* args);
    RVariant ReadUByte(_node* node, RList* args);
    RVariant ReadShort(_node* node, RList* args);
    RVariant ReadUShort(_node* node, RList* args);
    RVariant ReadInt(_node* node, RList* args);
    RVariant ReadUInt(_node* node, RList* args);
    RVariant ReadInt64(_node* node, RList* args);
    RVariant ReadUInt64(_node* node, RList* args);
    RVariant ReadFloat(_node* node, RList* args);
    RVariant ReadDouble(_node* node, RList* args);
    RVariant ReadHFloat(_node* node, RList* args);
    RVariant ReadString(_node* node, RList* args);
    RVariant ReadLine(_node* node, RList* args);
    RVariant ReadWString(_node* node, RList* args);
    RVariant ReadWLine(_node* node, RList* args);
    RVariant ReadStringLength(_node* node, RList* args);
    RVariant ReadWStringLength(_node* node, RList* args);
    RVariant ReadBytes(_node* node, RList* args);
    RVariant DisasmSetMode(_node* node, RList* args);
    RVariant DisasmGetMode(_node* node, RList* args);
    RVariant DisasmOpSizeFromFile(_node* node, RList* args);
    RVariant DisasmOpStringFromFile(_node* node, RList* args);
    RVariant DisasmOpString(_node* node, RList* args);
    RVariant DisasmNumOps(_node* node, RList* args);
    // The one argument of the Opcode built-ins: a reference to an Opcode variable, an array of them when array is set.
    RVariable* OpcodeArgument(_node* node, RList* args, bool array);
    // Up to one instruction's bytes at an absolute position, never past the data window's end; the count read.
    int ReadInstructionWindow(Rint64 absolute, unsigned char* bytes);
    RVariant ConvertBytesToDouble(_node* node, RList* args);
    RVariant ConvertBytesToFloat(_node* node, RList* args);
    RVariant ConvertBytesToHFloat(_node* node, RList* args);
    RVariant ConvertDataToBytes(_node* node, RList* args);

    // Byte order, bitfield packing and display formats.
    RVariant NoArguments(_node* node, RList* args);
    int CheckIntArgument(_node* node, RList* args);
    RVariant SetDisplayFormatTo(_node* node, RList* args, int format);
    RVariant BigEndian(_node* node, RList* args);
    RVariant LittleEndian(_node* node, RList* args);
    RVariant IsBigEndian(_node* node, RList* args);
    RVariant IsLittleEndian(_node* node, RList* args);
    RVariant BitfieldLeftToRight(_node* node, RList* args);
    RVariant BitfieldRightToLeft(_node* node, RList* args);
    RVariant IsBitfieldLeftToRight(_node* node, RList* args);
    RVariant BitfieldEnablePadding(_node* node, RList* args);
    RVariant BitfieldDisablePadding(_node* node, RList* args);
    RVariant IsBitfieldPaddingEnabled(_node* node, RList* args);
    RVariant BitfieldSetAutoCheckBox(_node* node, RList* args);
    RVariant BitfieldGetAutoCheckBox(_node* node, RList* args);
    RVariant BitfieldGetCurrentShift(_node* node, RList* args);
    RVariant DisplayFormatDecimal(_node* node, RList* args);
    RVariant DisplayFormatHex(_node* node, RList* args);
    RVariant DisplayFormatOctal(_node* node, RList* args);
    RVariant DisplayFormatBinary(_node* node, RList* args);
    RVariant DisplayFormatDecimalHex(_node* node, RList* args);
    RVariant SetDisplayFormat(_node* node, RList* args);
    RVariant GetDisplayFormat(_node* node, RList* args);
    RVariant SetUnoptimizedArraysCollapsible(_node* node, RList* args);
    RVariant GetUnoptimizedArraysCollapsible(_node* node, RList* args);
    RVariant SwapBytes(_node* node, RList* args);
    // Strings: a destination's changed value is stored back; code is the copy's result (2: it grew), and with warn a
    // fixed-size array that grew warns.
    void StoreTextVariable(_node* node, RVariable* variable, int code, int warn);
    RVariant CompareTexts(_node* node, RList* args, int wide, int ignoreCase, int counted);
    RVariant CopyText(_node* node, RList* args, int wide, int counted);
    RVariant AppendText(_node* node, RList* args, int wide);
    RVariant CopyBlock(_node* node, RList* args, int wide);
    RVariant FillBlock(_node* node, RList* args, int wide);
    int CharClassArgument(_node* node, RList* args, int wide);
    static RVariant EncodeText(const QString& text, int charSet);
    RVariant Strlen(_node* node, RList* args);
    RVariant WStrlen(_node* node, RList* args);
    RVariant Strchr(_node* node, RList* args);
    RVariant WStrchr(_node* node, RList* args);
    RVariant Strstr(_node* node, RList* args);
    RVariant WStrstr(_node* node, RList* args);
    RVariant SubStr(_node* node, RList* args);
    RVariant StrDel(_node* node, RList* args);
    RVariant WStrDel(_node* node, RList* args);
    RVariant Strcmp(_node* node, RList* args);
    RVariant Stricmp(_node* node, RList* args);
    RVariant Strncmp(_node* node, RList* args);
    RVariant Strnicmp(_node* node, RList* args);
    RVariant WStrcmp(_node* node, RList* args);
    RVariant WStricmp(_node* node, RList* args);
    RVariant WStrncmp(_node* node, RList* args);
    RVariant WStrnicmp(_node* node, RList* args);
    RVariant Memcmp(_node* node, RList* args);
    RVariant WMemcmp(_node* node, RList* args);
    RVariant Strcpy(_node* node, RList* args);
    RVariant Strncpy(_node* node, RList* args);
    RVariant WStrcpy(_node* node, RList* args);
    RVariant WStrncpy(_node* node, RList* args);
    RVariant Strcat(_node* node, RList* args);
    RVariant WStrcat(_node* node, RList* args);
    RVariant Memcpy(_node* node, RList* args);
    RVariant WMemcpy(_node* node, RList* args);
    RVariant Memset(_node* node, RList* args);
    RVariant WMemset(_node* node, RList* args);
    RVariant IsCharAlpha(_node* node, RList* args);
    RVariant IsCharAlphaW(_node* node, RList* args);
    RVariant IsCharNum(_node* node, RList* args);
    RVariant IsCharNumW(_node* node, RList* args);
    RVariant IsCharAlphaNum(_node* node, RList* args);
    RVariant IsCharAlphaNumW(_node* node, RList* args);
    RVariant IsCharWhitespace(_node* node, RList* args);
    RVariant IsCharWhitespaceW(_node* node, RList* args);
    RVariant IsCharSymbol(_node* node, RList* args);
    RVariant IsCharSymbolW(_node* node, RList* args);
    RVariant IsCharPunct(_node* node, RList* args);
    RVariant IsCharPunctW(_node* node, RList* args);
    RVariant ToLower(_node* node, RList* args);
    RVariant ToUpper(_node* node, RList* args);
    RVariant ToLowerW(_node* node, RList* args);
    RVariant ToUpperW(_node* node, RList* args);
    RVariant Atof(_node* node, RList* args);
    RVariant Atoi(_node* node, RList* args);
    RVariant BinaryStrToInt(_node* node, RList* args);
    RVariant IntToBinaryStr(_node* node, RList* args);
    RVariant StringToWString(_node* node, RList* args);
    RVariant WStringToString(_node* node, RList* args);
    RVariant StringToUTF8(_node* node, RList* args);
    RVariant WStringToUTF8(_node* node, RList* args);
    RVariant ConvertString(_node* node, RList* args);

    // Formatting: the argument count that the format at formatIndex asks for, or the run ends; the formatted
    // text into out (terminated), returning its length in bytes.
    void CheckFormatCount(_node* node, RList* args, int formatIndex, const QByteArray& format);
    int FormatText(_node* node, RList* args, int formatIndex, std::vector<char>& out);
    RVariant Printf(_node* node, RList* args);
    RVariant Str(_node* node, RList* args);
    RVariant SPrintf(_node* node, RList* args);
    RVariant FPrintf(_node* node, RList* args);
    RVariant SScanf(_node* node, RList* args);

    // Regular expressions (Oniguruma, compiled per call).
    RVariant RegExMatch(_node* node, RList* args);
    RVariant RegExMatchW(_node* node, RList* args);
    RVariant RegExSearch(_node* node, RList* args);
    RVariant RegExSearchW(_node* node, RList* args);
    // Colours and styles of the variables declared next, the theme's style colours, the mouse-wheel speed.
    RVariant SetColor(_node* node, RList* args);
    RVariant SetForeColor(_node* node, RList* args);
    RVariant SetBackColor(_node* node, RList* args);
    RVariant GetForeColor(_node* node, RList* args);
    RVariant GetBackColor(_node* node, RList* args);
    RVariant SetStyle(_node* node, RList* args);
    RVariant GetStyle(_node* node, RList* args);
    RVariant GetStyleForeColor(_node* node, RList* args);
    RVariant GetStyleBackColor(_node* node, RList* args);
    RVariant ThemeIsDark(_node* node, RList* args);
    RVariant ThemeAutoScaleColors(_node* node, RList* args);
    RVariant GetMouseWheelScrollSpeed(_node* node, RList* args);
    RVariant SetMouseWheelScrollSpeed(_node* node, RList* args);
    // Realtime highlighting: the primitives a line or bytes function colours with, and the rules built on them.
    RVariant HighlightMatchString(_node* node, RList* args);
    RVariant HighlightFindString(_node* node, RList* args);
    RVariant HighlightGetNextToken(_node* node, RList* args);
    RVariant HighlightBuildKeywordList(_node* node, RList* args);
    RVariant HighlightMatchKeyword(_node* node, RList* args);
    RVariant HighlightApplyColor(_node* node, RList* args);
    RVariant HighlightApplyStyle(_node* node, RList* args);
    RVariant HighlightColorPattern(_node* node, RList* args);
    RVariant HighlightGetStyleForeColor(_node* node, RList* args);
    RVariant HighlightGetStyleBackColor(_node* node, RList* args);
    RVariant HighlightFindStyle(_node* node, RList* args);
    RVariant HighlightAllowInstanceSharing(_node* node, RList* args);
    RVariant HighlightCheckCommentRule(_node* node, RList* args);
    RVariant HighlightCheckSingleLineRule(_node* node, RList* args);
    RVariant HighlightCheckMultiLineRule(_node* node, RList* args);
    RVariant HighlightCheckTagRule(_node* node, RList* args);
    RVariant HighlightCheckTagTokenRule(_node* node, RList* args);
    RVariant HighlightCheckKeywordRule(_node* node, RList* args);

    // Dates, times and GUIDs; type is the value code of the date type (10 DOSDATE to 16 time64_t).
    RVariant DateToString(_node* node, RList* args, int type);
    RVariant StringToDate(_node* node, RList* args, int type);
    RVariant CurrentDateTime(_node* node, RList* args, const char* defaultFormat);
    RVariant DosDateToString(_node* node, RList* args);
    RVariant DosTimeToString(_node* node, RList* args);
    RVariant FileTimeToString(_node* node, RList* args);
    RVariant OleTimeToString(_node* node, RList* args);
    RVariant TimeTToString(_node* node, RList* args);
    RVariant Time64TToString(_node* node, RList* args);
    RVariant StringToDosDate(_node* node, RList* args);
    RVariant StringToDosTime(_node* node, RList* args);
    RVariant StringToFileTime(_node* node, RList* args);
    RVariant StringToOleTime(_node* node, RList* args);
    RVariant StringToTimeT(_node* node, RList* args);
    RVariant StringToTime64T(_node* node, RList* args);
    RVariant GetCurrentTime(_node* node, RList* args);
    RVariant GetCurrentDate(_node* node, RList* args);
    RVariant GetCurrentDateTime(_node* node, RList* args);
    RVariant GetDefaultDateFormat(_node* node, RList* args);
    RVariant GetDefaultTimeFormat(_node* node, RList* args);
    RVariant GetDefaultDateTimeFormat(_node* node, RList* args);
    RVariant GUIDToString(_node* node, RList* args);
    RVariant StringToGUID(_node* node, RList* args);

    // Enums. The names of the constants of type that match value: with flags every constant sharing a set bit,
    // joined by " | ", else the first equal one (written "%s (%s)" with the number when displayFormat is not -1).
    QString EnumToString(const RVariable* variable, const RTypedef* type, const RVariant* value, int displayFormat,
                         int flags) const;
    // The enum type of the one argument, which must be a variable of an enum type, or the run ends.
    const RTypedef* EnumArgument(_node* node, RList* args, const RVariant** value);
    RVariant EnumToString(_node* node, RList* args);
    RVariant EnumFlagsToString(_node* node, RList* args);
    RVariant EnumStringToFlags(_node* node, RList* args);

    // Math. Random numbers follow the C library's sequence from the run's own state (see RRandomSequence).
    RRandomSequence randomSequence;
    RVariant MathFunction(_node* node, RList* args, double (*function)(double));
    RVariant Abs(_node* node, RList* args);
    RVariant Ceil(_node* node, RList* args);
    RVariant Floor(_node* node, RList* args);
    RVariant Exp(_node* node, RList* args);
    RVariant Log(_node* node, RList* args);
    RVariant Log10(_node* node, RList* args);
    RVariant Pow(_node* node, RList* args);
    RVariant Sqrt(_node* node, RList* args);
    RVariant Sin(_node* node, RList* args);
    RVariant Cos(_node* node, RList* args);
    RVariant Tan(_node* node, RList* args);
    RVariant Max(_node* node, RList* args);
    RVariant Min(_node* node, RList* args);
    RVariant Random(_node* node, RList* args);
    RVariant SRand(_node* node, RList* args);

    // Character conversions and the wide substring.
    RVariant ConvertASCIIToEBCDIC(_node* node, RList* args);
    RVariant ConvertEBCDICToASCII(_node* node, RList* args);
    RVariant ConvertASCIIToUNICODE(_node* node, RList* args);
    RVariant ConvertASCIIToUNICODEW(_node* node, RList* args);
    RVariant ConvertUNICODEToASCII(_node* node, RList* args);
    RVariant ConvertUNICODEToASCIIW(_node* node, RList* args);
    RVariant WSubStr(_node* node, RList* args);

    // File system. Names are UTF-8 char strings or wide strings (the W forms).
    QString PathArgument(_node* node, RList* args, int wide, int extraInts);
    RVariant FileExists(_node* node, RList* args);
    RVariant DirectoryExists(_node* node, RList* args);
    RVariant MakeDir(_node* node, RList* args);
    RVariant DeleteFile(_node* node, RList* args);
    RVariant RenameFile(_node* node, RList* args);
    RVariant GetEnv(_node* node, RList* args);
    RVariant SetEnv(_node* node, RList* args);
    RVariant GetFileAttributesUnix(_node* node, RList* args);
    RVariant SetFileAttributesUnix(_node* node, RList* args);
    RVariant GetFileAttributesWin(_node* node, RList* args);
    RVariant SetFileAttributesWin(_node* node, RList* args);
    RVariant GetTempDirectory(_node* node, RList* args);
    RVariant GetTempFileName(_node* node, RList* args);
    RVariant GetWorkingDirectory(_node* node, RList* args);
    RVariant GetWorkingDirectoryW(_node* node, RList* args);
    RVariant SetWorkingDirectory(_node* node, RList* args);
    RVariant SetWorkingDirectoryW(_node* node, RList* args);
    RVariant FileNameGetBase(_node* node, RList* args);
    RVariant FileNameGetBaseW(_node* node, RList* args);
    RVariant FileNameGetExtension(_node* node, RList* args);
    RVariant FileNameGetExtensionW(_node* node, RList* args);
    RVariant FileNameGetPath(_node* node, RList* args);
    RVariant FileNameGetPathW(_node* node, RList* args);
    RVariant FileNameSetExtension(_node* node, RList* args);
    RVariant FileNameSetExtensionW(_node* node, RList* args);

    // Run information and control.
    QString TemplateFileNameForRun() const;
    RVariant GetNumArgs(_node* node, RList* args);
    RVariant GetArg(_node* node, RList* args);
    RVariant GetArgW(_node* node, RList* args);
    RVariant GetFileName(_node* node, RList* args);
    RVariant GetFileNameW(_node* node, RList* args);
    RVariant GetScriptFileName(_node* node, RList* args);
    RVariant GetScriptFileNameW(_node* node, RList* args);
    RVariant GetScriptName(_node* node, RList* args);
    RVariant GetScriptNameW(_node* node, RList* args);
    RVariant GetTemplateFileName(_node* node, RList* args);
    RVariant GetTemplateFileNameW(_node* node, RList* args);
    RVariant GetTemplateName(_node* node, RList* args);
    RVariant GetTemplateNameW(_node* node, RList* args);
    RVariant IsNoUIMode(_node* node, RList* args);
    RVariant RequiresVersion(_node* node, RList* args);
    RVariant RequiresFile(_node* node, RList* args);

    // Output panel, status bar, assertions and pauses.
    RVariant OutputPaneClear(_node* node, RList* args);
    RVariant OutputPaneCopy(_node* node, RList* args);
    RVariant OutputPaneSave(_node* node, RList* args);
    RVariant Warning(_node* node, RList* args);
    RVariant StatusMessage(_node* node, RList* args);
    RVariant Assert(_node* node, RList* args);
    RVariant Sleep(_node* node, RList* args);
    // Tests put the pause of Sleep in their own hands (a gate they open), so that a run blocked in it stays blocked
    // exactly as long as the test needs, whatever the speed of the build. Null: the real pause.
    using SleepHook = void (*)(int milliseconds);
    static void SetSleepHook(SleepHook hook);

    // Running templates and programs, project requests and source formatting.
    RVariant RunTemplate(_node* node, RList* args);
    RVariant Exec(_node* node, RList* args);
    RVariant ProjectOpen(_node* node, RList* args);
    RVariant ProjectClose(_node* node, RList* args);
    RVariant Beautify(_node* node, RList* args);
    RVariant BeautifyString(_node* node, RList* args);

    // Opening, creating, saving and closing documents through the main window; each request waits for its answer.
    // A close asks about unsaved changes only for a document that neither this run opened nor was unchanged when
    // the run began.
    std::vector<RDocumentLink*> runOpenedDocuments; // opened or created by this run; borrowed
    std::vector<RFile*> runUnchangedFiles;          // files without unsaved changes when the run began; borrowed
    RDocumentLink* runStartDocument = nullptr;      // the target when the run began; borrowed
    void RememberRunStartDocuments();
    // Whether closing document may lose changes the user made before this run.
    bool CloseNeedsQuestion(const RDocumentLink* document) const;
    RVariant FileOpen(_node* node, RList* args);
    RVariant FileNew(_node* node, RList* args);
    RVariant FileSave(_node* node, RList* args);
    RVariant FileSaveRange(_node* node, RList* args);
    RVariant FileClose(_node* node, RList* args);

    // Document and editor settings: readers read the target directly, every change is a waited window request
    // (the cursor move alone is not waited for).
    RVariant GetCursorPos(_node* node, RList* args);
    RVariant SetCursorPos(_node* node, RList* args);
    RVariant GetSelStart(_node* node, RList* args);
    RVariant GetSelSize(_node* node, RList* args);
    RVariant SetSelection(_node* node, RList* args);
    RVariant GetBytesPerLine(_node* node, RList* args);
    RVariant SetBytesPerLine(_node* node, RList* args);
    RVariant GetReadOnly(_node* node, RList* args);
    RVariant SetReadOnly(_node* node, RList* args);
    RVariant IsModified(_node* node, RList* args);
    RVariant GetKeepFileTime(_node* node, RList* args);
    RVariant SetKeepFileTime(_node* node, RList* args);
    RVariant GetStartingAddress(_node* node, RList* args);
    RVariant SetStartingAddress(_node* node, RList* args);
    RVariant AddressFileToLocal(_node* node, RList* args);
    RVariant AddressLocalToFile(_node* node, RList* args);
    RVariant GetFileCharSet(_node* node, RList* args);
    RVariant SetFileCharSet(_node* node, RList* args);
    RVariant GetFileInterface(_node* node, RList* args);
    RVariant SetFileInterface(_node* node, RList* args);
    RVariant ExpandAll(_node* node, RList* args);
    RVariant IsEditorFocused(_node* node, RList* args);

    // Drives and processes (RCompileFuncDrives.cpp).
    RVariant OpenLogicalDrive(_node* node, RList* args);
    RVariant OpenPhysicalDrive(_node* node, RList* args);
    RVariant OpenProcessById(_node* node, RList* args);
    RVariant OpenProcessByName(_node* node, RList* args);
    RVariant IsDrive(_node* node, RList* args);
    RVariant IsLogicalDrive(_node* node, RList* args);
    RVariant IsPhysicalDrive(_node* node, RList* args);
    RVariant IsProcess(_node* node, RList* args);
    RVariant GetSectorSize(_node* node, RList* args);
    RVariant ProcessGetNumHeaps(_node* node, RList* args);
    RVariant ProcessGetHeapStartAddress(_node* node, RList* args);
    RVariant ProcessGetHeapLocalAddress(_node* node, RList* args);
    RVariant ProcessGetHeapSize(_node* node, RList* args);
    RVariant ProcessGetHeapModule(_node* node, RList* args);
    RVariant ProcessHeapToLocalAddress(_node* node, RList* args);
    RVariant ProcessLocalToHeapAddress(_node* node, RList* args);
    // The open request's document becomes the target (none on failure) and joins the file list; the status.
    int OpenedDrive(RDocumentLink* opened, int status);
    int OpenProcessRequest(const QString& name, int processId, int onlyWriteable);
    // The heap of the index argument; null out of range or without a process.
    const RProcessHeap* HeapArgument(_node* node, RList* args);

    // Text lines through the target document's line index; addresses relative to the start offset.
    RVariant TextGetNumLines(_node* node, RList* args);
    RVariant TextAddressToLine(_node* node, RList* args);
    RVariant TextAddressToColumn(_node* node, RList* args);
    RVariant TextLineToAddress(_node* node, RList* args);
    RVariant TextColumnToAddress(_node* node, RList* args);
    RVariant TextGetLineSize(_node* node, RList* args);
    RVariant TextReadLine(_node* node, RList* args);
    RVariant TextReadLineW(_node* node, RList* args);
    RVariant TextWriteLine(_node* node, RList* args);
    RVariant TextWriteLineW(_node* node, RList* args);
    // Replaces line (with or without its terminator) by size bytes of data.
    void DoTextWriteLine(_node* node, const unsigned char* data, Ruint64 line, Rint64 size, int includeLinefeeds);

    // Message box and input dialogs, shown by the main thread while the interpreter waits.
    RVariant MessageBox(_node* node, RList* args);
    RVariant InputNumber(_node* node, RList* args);
    RVariant InputFloat(_node* node, RList* args);
    RVariant InputString(_node* node, RList* args);
    RVariant InputWString(_node* node, RList* args);
    RVariant InputRadioButtonBox(_node* node, RList* args);
    RVariant InputDirectory(_node* node, RList* args);
    RVariant InputOpenFileName(_node* node, RList* args);
    RVariant InputOpenFileNames(_node* node, RList* args);
    RVariant InputSaveFileName(_node* node, RList* args);
    static QString DoParseFilter(const QString& filter);
    // The starting path of a file dialog: the name's folder, else the remembered one, then the name's file part.
    static QString FileDialogStartPath(const QString& name);

    // The editor's clipboards. Every touch of the clipboard manager runs on the main thread.
    RVariant CopyToClipboard(_node* node, RList* args);
    RVariant CutToClipboard(_node* node, RList* args);
    RVariant PasteFromClipboard(_node* node, RList* args);
    RVariant CopyBytesToClipboard(_node* node, RList* args);
    RVariant CopyStringToClipboard(_node* node, RList* args);
    RVariant ClearClipboard(_node* node, RList* args);
    RVariant GetClipboardBytes(_node* node, RList* args);
    RVariant GetClipboardString(_node* node, RList* args);
    RVariant GetClipboardIndex(_node* node, RList* args);
    RVariant SetClipboardIndex(_node* node, RList* args);
    static int DoWriteToClipboard(const unsigned char* data, Rint64 size, int charSet, int byteOrder);
    // Copies at most maximum bytes (all when maximum is 0 or less) of the current slot into destination, which
    // holds capacity bytes; the number copied, or -1 without a clipboard.
    static Rint64 DoReadFromClipboard(unsigned char* destination, Rint64 capacity, Rint64 maximum);

    // Checksums through the installed checksum engine; none installed ends the run.
    std::unique_ptr<RChecksumPass> NewChecksumPass(_node* node);
    // Sets the custom CRC parameters of the exact CRC algorithm values; -1 for both leaves the engine's defaults,
    // -1 for one takes that one's default.
    static void ApplyCustomCRCPolynomial(RChecksumPass* checksum, int algorithm, Rint64 polynomial,
                                         Rint64 initialValue);
    // Checksums [start, start + size) of file, or the first size bytes of buffer (file then unused), into result:
    // the digest's bytes (bytes set) or its text. The number of bytes, or the text's length plus 1; a negative
    // engine result as it is; -1 when the engine gave no result.
    int DoChecksum(_node* node, int algorithm, RFile* file, Rint64 start, Rint64 size, const RVariant* buffer,
                   int byteOrder, const QString& ranges, RVariable* result, int bytes, Rint64 polynomial,
                   Rint64 initialValue);
    // A script's checksum range: size 0 is the rest of the file; start becomes absolute. The size to use.
    Rint64 ChecksumSize(Rint64& start, Rint64 size) const;
    RVariant ChecksumAlgorithmInto(_node* node, RList* args, int bytes);
    RVariant ChecksumArrayInto(_node* node, RList* args, int bytes);
    RVariant Checksum(_node* node, RList* args);
    // Compares ranges of two open documents through the installed comparison engine into a TCompareResults.
    RVariant Compare(_node* node, RList* args);
    // Counts the byte values of a range of the target file into an int64 array of at least 256 elements through
    // the installed histogram engine.
    RVariant Histogram(_node* node, RList* args);
    // Hex operations and sorting through the engines installed at start-up (RToolEngines.h).
    RVariant HexOperation(_node* node, RList* args);
    RVariant SortLines(_node* node, RList* args);
    RVariant SortRecords(_node* node, RList* args);
    RVariant RunSort(_node* node, const TSortOptions& options, Rint64 start, Rint64 size);
    // A size of 0 runs to the end of the target; then shifted by the start offset and clipped to the file.
    Rint64 ToolRange(Rint64* start, Rint64 size) const;
    RVariant ChecksumAlgStr(_node* node, RList* args);
    RVariant ChecksumAlgBytes(_node* node, RList* args);
    RVariant ChecksumAlgArrayStr(_node* node, RList* args);
    RVariant ChecksumAlgArrayBytes(_node* node, RList* args);

    // Find and replace through the installed find engine; none installed ends the run. The find object and the
    // last match (absolute start and size of the hit FindFirst or FindNext last reported) live for one run: a
    // later run may have another target, and the last one's file may be gone.
    void AllocateFindObject(_node* node);
    // The method for search data of the type code: 0 to 2 are kept for char strings, unsigned-char arrays and wide
    // strings only.
    static int CheckSearchMethod(int method, int typeCode);
    void StartFindArguments(_node* node, RList* args, Rint64* start, Rint64* size, int* down);
    RVariant ReportMatch(int found, Rint64 position, Rint64 size);
    RVariant FindAll(_node* node, RList* args);
    RVariant FindFirst(_node* node, RList* args);
    RVariant FindNext(_node* node, RList* args);
    RVariant ReplaceAll(_node* node, RList* args);
    RVariant FindInFiles(_node* node, RList* args);
    RVariant FindStrings(_node* node, RList* args);
    RVariant FindFiles(_node* node, RList* args);
    std::unique_ptr<RFindPass> findObject;
    Rint64 lastMatchStart = 0;
    Rint64 lastMatchSize = 0;

    // Writing the target file. Every change is recorded for undo as one part of the run's operation, which
    // CheckUndoStatus closes when the run ends.
    // Grows file (null: the target) with fill bytes up to position + size (absolute) when that passes its end.
    int CheckExpandFile(const _node* node, Rint64 position, Rint64 size, RFile* file, int fill = 0);
    // Remembers each open document's undo position before a run, and settles every open document after it.
    void SaveUndoStatus();
    void CheckUndoStatus();
    // Checks of every writer: a target file, then permission to write to it.
    void CheckWriteTarget(_node* node);
    RVariant DoWrite(_node* node, RList* args, int type);
    RVariant WriteByte(_node* node, RList* args);
    RVariant WriteUByte(_node* node, RList* args);
    RVariant WriteShort(_node* node, RList* args);
    RVariant WriteUShort(_node* node, RList* args);
    RVariant WriteInt(_node* node, RList* args);
    RVariant WriteUInt(_node* node, RList* args);
    RVariant WriteInt64(_node* node, RList* args);
    RVariant WriteUInt64(_node* node, RList* args);
    RVariant WriteFloat(_node* node, RList* args);
    RVariant WriteDouble(_node* node, RList* args);
    RVariant WriteHFloat(_node* node, RList* args);
    RVariant WriteBytes(_node* node, RList* args);
    RVariant WriteString(_node* node, RList* args);
    RVariant WriteWString(_node* node, RList* args);
    RVariant InsertBytes(_node* node, RList* args);
    RVariant DeleteBytes(_node* node, RList* args);
    RVariant OverwriteBytes(_node* node, RList* args);
    RVariant InsertFile(_node* node, RList* args);
    RVariant ImportFile(_node* node, RList* args);
    RVariant ExportFile(_node* node, RList* args);
    RVariant ExportCSV(_node* node, RList* args);
    RVariant ExportXML(_node* node, RList* args);
    // Bookmarks of the target document (RCompileFuncBookmarks.cpp): changes go over the bridge to the main thread,
    // and the readers read the list there too, since the main thread changes it.
    RVariant AddBookmark(_node* node, RList* args);
    RVariant RemoveBookmark(_node* node, RList* args);
    RVariant GetNumBookmarks(_node* node, RList* args);
    RVariant GetBookmarkPos(_node* node, RList* args);
    RVariant GetBookmarkName(_node* node, RList* args);
    RVariant GetBookmarkType(_node* node, RList* args);
    RVariant GetBookmarkArraySize(_node* node, RList* args);
    RVariant GetBookmarkForeColor(_node* node, RList* args);
    RVariant GetBookmarkBackColor(_node* node, RList* args);
    RVariant GetBookmarkMoveWithCursor(_node* node, RList* args);
    // The bookmark of that index of the target document, or null. Main thread only.
    RVariable* DoLocateBookmark(int index) const;
    RVariant DisableUndo(_node* node, RList* args);
    RVariant EnableUndo(_node* node, RList* args);
    RVariant IsUndoEnabled(_node* node, RList* args);
    // Makes value the run's return value; with write, "Result = " and the value go to the output.
    void ReturnValue(const _node* node, const RVariant* value, int write);
    // "Result = " (with label) and the value; integers add their hexadecimal form in brackets.
    QString GetReturnValOutputString(int label) const;

    // Types, constants and enums.
    std::vector<std::unique_ptr<RTypedef>> types;              // own types: id kOwnTypeBase + index
    std::vector<std::unique_ptr<REnumConstant>> enumConstants; // every enum constant, in creation order
    // The first constant of a name in enumConstants, or null. Every variable read asks this first, so it goes
    // through an index that follows the list as it grows.
    const REnumConstant* FindOwnEnumConstant(const char* name) const;
    // The blocks the variables and values of this compile's runs are made in, kept for the next run.
    std::unique_ptr<RVariablePool, RVariablePoolRelease> variablePool;
    std::unique_ptr<RVariablePool, RVariablePoolRelease> valuePool;
    std::unique_ptr<RVariablePool, RVariablePoolRelease> memberListPool;
    // Top-level RVariable records, made on first use. The list does not own them: ClearVariables frees them.
    std::unique_ptr<RQuickList> variables;

    // Null for an id that names no type (69-255, negative, past the own list).
    RTypedef* GetTypedef(int id) const;
    int GetNumTypes() const { return int(types.size()); }
    RTypedef* GetType(int index) const;
    const char* GetTypeName(int index) const;
    // The index in types of the first own type of the name, or -1. Every declaration asks it for its type.
    int FindOwnType(const char* name) const;
    // Exact names; -1 when absent.
    static int FindBaseType(const char* name);
    // Skips one "struct ", "union " or "enum " prefix; own types hide built-ins; a type found only in a parent is
    // copied into this compile and the copy's id returned.
    int FindType(const char* name, int includeBuiltIn);
    int IsTypeName(const char* name) { return FindType(name, 1) != -1; }
    // The type's flags are ORed into flags and handed back in flagsOut; the base type follows FLAG_UNSIGNED and
    // FLAG_SIGNED of the result. Null (outputs untouched) for an id that names no type.
    RTypedef* FindTypedef(int id, Ruint64 flags, int* baseType, Ruint64* flagsOut) const;
    // First built-in scalar type of that value code (array codes count as their element code); -1 when none.
    static int FindTypedefFromBaseType(int code);
    bool IsWideCharacterVariable(int id) const;
    bool IsWideStringVariable(int id) const;
    static bool IsInternalType(const RTypedef* type);
    bool IsInternalType(int index) const;
    static QString FunctionTypeToString(int kind);
    // Appends an own type and returns its id; a full list reports "Too many types defined." and gives -1.
    int AddTypedef(const _node* node, std::unique_ptr<RTypedef> type);

    // 1 equal, 0 not.
    static int CompareEnums(const REnumConstant* a, const REnumConstant* b);
    static int CompareTypedefs(const RTypedef* a, const RTypedef* b);
    int CompareTypeIndexes(int id1, int id2) const;
    // Two type names of the parse tree.
    static int CompareTypes(const _node* a, const _node* b);
    // Whether a saved or other compile's type set still fits this one.
    int CompareTypes(const RCompile* other) const;

    // With replace, this compile's types and enum constants are dropped first.
    void CopyTypes(const RCompile* source, int replace);
    // Copies one own type of source (never its nodes); the new id, or -1 when the list is full.
    int CopyType(const RCompile* source, int index);
    // Deep-copies a chain into this compile's enumConstants; the first copy.
    REnumConstant* CopyEnumConstants(const REnumConstant* first);
    void FreeTypes();
    void FreeEnumConstants();

    // New temporary local const variables (FLAG_TEMPORARY); null when absent.
    std::unique_ptr<RVariable> FindConstant(const char* name) const;
    std::unique_ptr<RVariable> FindEnumConstant(const char* name) const;
    // Null when the name already is a built-in or enum constant; the caller links the result into its enum.
    REnumConstant* NewEnumConstant(const _node* node, const char* name, const RVariant* value, int baseType,
                                   int enumTypeId);
    // An attribute value written as a name, from a built-in constant or a top-level variable (enum constants are
    // the caller's): status 0 with the value, -2 for a variable that is not local, -1 when neither has the name
    // (both give 0).
    int CalculateConstant(const char* name, int* status) const;
    static void BuildHashTables();

    // Display format (1-4, 6) and editor kind packed into 64-bit flags. Encode only sets bits.
    static int ExtractFormatFromFlags(Ruint64 flags);
    static void EncodeFormatToFlags(int format, Ruint64* flags);
    static int ExtractVarEditorFromFlags(Ruint64 flags);
    static void EncodeVarEditorToFlags(int kind, Ruint64* flags);

    // Parse tree, attribute text pool and user functions.
    // The chain of every node of this compile, in creation order; it owns the nodes (tree links own nothing).
    _node* firstNode = nullptr;
    _node* lastNode = nullptr;
    std::unique_ptr<RCommentPool> comments; // made on first use
    // Keyed by name, one function per name; the records are owned by userFunctionRecords.
    RQuickList userFunctions;
    std::vector<std::unique_ptr<RUserFunction>> userFunctionRecords;

    // A zeroed node linked behind the chain's tail.
    _node* NewNode();
    // Frees a node with its own name text or constant, not its children.
    static void FreeNode(_node* node);
    void FreeNodes();
    // Attribute texts, numbered from 1. A watch compile reads its parent's pool.
    int AddComment(const char* text);
    int FindComment(const char* text) const;
    const char* GetComment(int number) const;
    // Registers a new own type record for the name (reporting a name that is taken, yet adding it); null only when
    // the type list is full.
    RTypedef* NewTypedef(_node* node, const char* name);
    RUserFunction* FindUserFunction(const char* name) const;
    int FindUserFunctionIndex(const char* name) const;
    RUserFunction* AddUserFunction(const char* name, _node* declaration, _node* expression);
    void FreeUserFunctions();
    // Over a NODE_ARGUMENT_LIST chain: the number of parameters, and in required those without a default value.
    static int CountListSize(const _node* parameters, int* required);
    // 1 when both lists have the same length and, position by position, the same by-reference and array marks and
    // type names; else 0 with position the first differing parameter from 1 (0 when only the lengths differ).
    // duplicateDefault gets the first parameter from 1 that has a default value in both lists, else 0.
    static int CompareArguments(const _node* a, const _node* b, int* position, int* duplicateDefault);
    // 1 when a parameter after one with a default value has none, with position that parameter from 1; else 0.
    static int CheckInvalidDefaultArguments(const _node* parameters, int* position);

    // Expressions and statements.
    // What a failed member look-up saw, so the outermost look-up can name the structure.
    struct RStructAccessError
    {
        int typeId = -1;
        std::string member;
    };
    struct RVariableLookup
    {
        RVariable* variable = nullptr; // a temporary (FLAG_TEMPORARY) is the caller's to free
        RCompile* compile = nullptr;
    };
    // Where a plain name (no index, no members) was found last time in one of this compile's lists. The answer
    // holds while no list's index has changed for the name (RQuickList::NameChanges), no enum constant was added,
    // and the run is still in the same frame and structure: the look-up would walk the same lists in the same order
    // to the same entry. Declaring other names leaves it standing.
    struct RLookupCacheEntry
    {
        const _node* node = nullptr;
        Ruint64 nameChanges = 0;
        const RQuickList* locals = nullptr;
        const RVariable* currentStruct = nullptr;
        size_t enumConstantCount = 0;
        int scriptMode = 0;
        RVariable* found = nullptr;
    };
    std::vector<RLookupCacheEntry> lookupCache; // by node slot - 1
    // Where `name[index].member` found its array (in found) and the member of its elements, on the terms of the
    // look-up cache; the value type the member reads as, for the type and flags it had then.
    struct RElementCacheEntry : RLookupCacheEntry
    {
        RVariable* member = nullptr;
        int memberTypeId = 0;
        Ruint64 memberFlags = 0;
        int code = -1;
    };
    std::vector<RElementCacheEntry> elementCache; // by node slot - 1
    unsigned int lookupSlots = 0;                 // slots handed out to this compile's nodes
    unsigned int NewLookupSlot() { return ++lookupSlots; }
    RLookupCacheEntry* LookupCacheEntry(const _node* node);
    bool LookupCacheHolds(const RLookupCacheEntry* entry, const _node* node) const;
    // The local scalar a plain name stands for when its look-up is remembered; null otherwise.
    RVariable* CachedLocal(const _node* node);
    // The local array or string that `name[index]` stood for when its look-up is remembered (in the look-up cache
    // slot that a plain name would use); null otherwise. RememberIndexedLocal fills it after a look-up that
    // found an element of a local.
    RVariable* CachedIndexedLocal(const _node* node);
    void RememberIndexedLocal(const _node* node, const RLookupCacheEntry& before, const RVariable* element);
    // The type id a type node's name found, by the node's program slot - 1: it stands while the name is the same
    // and the own types have not changed (FreeTypes moves typesGeneration, an added type the count).
    struct RTypeAnswer
    {
        std::string name;
        size_t typeCount = 0;
        Ruint64 generation = 0;
        int id = -1;
    };
    std::vector<RTypeAnswer> typeAnswers;
    Ruint64 typesGeneration = 0;
    // FindType of a type node's name, remembered in typeAnswers.
    int TypeIdOf(const _node* type, const char* name);
    // Integer expressions flattened once and then run without the tree walk, by the node's program slot - 1.
    std::vector<std::unique_ptr<RIntegerProgram>> integerPrograms;
    unsigned int programSlots = 0;        // slots handed out to this compile's nodes
    std::vector<RVariable*> programNames; // what a binding found, kept to spare an allocation per binding
    // Off, every integer expression is walked as a tree and every `name[index].member` looked up by its names: the
    // differential tests compare the two.
    bool useIntegerPrograms = true;
    // The usable program of node for an expression and a target (either may be null); null when there is none.
    RIntegerProgram* IntegerProgramOf(_node* node, _node* expression, _node* target);
    // Binds the program's names as the look-up cache answers them now; false when a name is not remembered yet or
    // its value is no integer, and the tree walk must take the node.
    bool BindIntegerProgram(RIntegerProgram& program);
    // An integer-shaped expression through its program; false, with nothing changed, when it has none, a name is
    // not remembered yet or the program declines: the tree walk then takes it.
    bool RunIntegerProgram(_node* node, Ruint64& bits, int& type, unsigned& visited, bool& readMutable);
    // Counts the nodes an integer evaluation visited towards progress, as DoExpression would have counted them: the
    // nodes below this one (its own count is the caller's).
    void CountIntegerNodes(const _node* node, unsigned visited, bool readMutable)
    {
        CountProgress(node, visited - 1);
        if (readMutable)
            simpleStruct = 0;
    }

    // The walkers recurse once per nesting level, and expressions nest up to the parser's limit inside every one of
    // the allowed frames: near the end of the machine stack the run ends with an error instead of a crash.
    void CheckMachineStack(const _node* node)
    {
        if (R_StackNearlyFull())
            MachineStackFull(node);
    }
    [[noreturn]] void MachineStackFull(const _node* node);

    // reference: 0 for the value, 1 for a reference to a variable, kValueOfFileVariable for a reference except
    // that a file variable ReadFileValue can read comes as its value.
    static constexpr int kValueOfFileVariable = 2;
    RVariant DoExpression(_node* node, int reference);
    // Integer arithmetic, bitwise, logical and comparison operators over integer constants and local integer
    // scalars, evaluated without DoExpression's per-node values: the common loop counters and sums. False when the
    // expression holds anything else, a local is not yet remembered or an operation would fail; the run is then
    // unchanged and DoExpression evaluates it (and reports the failure). visited counts the nodes, for progress.
    bool DoIntegerExpression(_node* node, RVariant& result, unsigned& visited, bool& readMutable);
    static bool HasIntegerShape(_node* node);
    // DoIntegerExpression where the node's shape allows it, with the progress and flags of DoExpression; the node
    // itself counts unless DoExpression counted it already.
    bool TryIntegerExpression(_node* node, RVariant& result, bool countNode);
    // The statements of a counting loop on local integer scalars: `i++` and `s += integer expression` (any
    // assignment operator) without a temporary or a value per node. False, with nothing done, when the statement is
    // anything else.
    bool DoIntegerStep(_node* node);
    bool DoIntegerAssign(_node* node);
    RVariableLookup DoVariable(_node* node, int read, RCompile* origin, int noError, RStructAccessError* accessError,
                               int readBytes);
    // Refuses to hand out a constant where the caller means to assign.
    RVariableLookup CheckedAssignable(_node* node, int read, RVariableLookup result);
    // DoVariable of a name whose index (-1 for none) is already evaluated.
    RVariableLookup DoVariableAt(_node* node, int index, int read, RCompile* origin, int noError,
                                 RStructAccessError* accessError, int readBytes);
    // The value of `name[index].member` over a scalar member of a file array of structures, read straight from the
    // file when where the names led last time still holds; false, with nothing done, when DoVariableAt must look.
    bool ReadCachedElementMember(_node* node, int index, RVariant& value);
    // Remembers what ReadCachedElementMember needs after a look-up of node found a file element's member.
    void CacheElementMember(_node* node, int index);
    // The value of a file variable of an integer, float or char (array) type, or of one of its elements or of such a
    // member of a structure, read from the file's bytes without the temporary a look-up makes; false, with nothing
    // done, for anything else, which DoVariableAt then looks up. index is the node's evaluated index, -1 for none.
    bool ReadFileValue(_node* node, int index, RVariant& value);
    // One list (null for `this`); index -1 when the node has none or it was used up.
    RVariable* LocateStructureVariable(RQuickList* list, _node* node, int index, int read, RCompile* origin,
                                       int noError, RStructAccessError* accessError, int readBytes);
    // The variable a name found in a list stands for: the local itself, or a temporary over a file variable.
    RVariable* FoundVariable(RVariable* found, _node* node, int index, int read, RCompile* origin, int noError,
                             RStructAccessError* accessError, int readBytes);
    RVariable* LocateLocalVariable(RVariable* variable, _node* node, int index, int read, RCompile* origin, int noError,
                                   RStructAccessError* accessError, int readBytes);
    int DoArrayIndex(_node* index, RCompile* origin);
    void DoArgumentList(_node* arguments, RList* values);
    RVariant DoFunctionCall(_node* node);
    // Deletes the values and the temporaries that reference values point to.
    static void FreeArgumentList(RList* values);
    int DoCondition(_node* node);
    int DoLogicalOperand(_node* node);
    RVariant DoTernary(_node* node);
    RVariant DoCast(_node* node);
    RVariant DoStartof(_node* node);
    RVariant DoExists(_node* node);
    RVariant DoConstant(_node* node);
    // Without keepResult the value stays unread: a statement of its own throws it away.
    RVariant DoAssignOp(_node* node, bool keepResult = true);
    // An expression statement or a loop step, whose value nobody reads.
    void DoDiscardedExpression(_node* node);
    // Stores a changed value: into its local array, or into the file; frees a temporary.
    void WriteBackVariable(_node* node, RVariable* variable);
    RVariable* FindVariableByString(const char* name);
    RVariant DoSimpleVariableExpression(_node* node);
    static bool IsSimpleVariableExpression(const _node* node);
    int DoStatement(_node* node, int declaration);
    int DoIf(_node* node);
    int DoWhile(_node* node);
    int DoDoWhile(_node* node);
    int DoFor(_node* node);
    int DoSwitch(_node* node);
    int DoBreak(_node* node);
    int DoContinue(_node* node);
    int DoReturn(_node* node);
    // Stores the given value, or evaluates expression, as returnValue.
    void ReturnValue(_node* expression, const RVariant* value, int write, int reference);
    void CheckInvalidBreakCodes();
    // The walkers as gCompileRunHooks installs them.
    static void RunStatementsHook(RCompile* compile, _node* statements);
    static void EvaluateHook(RCompile* compile, _node* expression, RVariant* value, int asReference);
    static void CheckInvalidBreakCodesHook(RCompile* compile);
    // Enumerator values while parsing (R_SetEnumValueEvaluator): 0, or -1 after the error was shown.
    static int EnumValueHook(RCompile* compile, _node* expression, RVariant* value);

    // Attributes and attached functions.
    // Entry 0 is a placeholder made with the first record, so numbers start at 1; the compile owns the records.
    std::vector<std::unique_ptr<RCustomFunction>> customFunctions;
    std::unordered_map<std::string, int> customFunctionIndex; // first record of each name
    // Number (from 1) of the attached function of that name, or -1.
    int FindCustomFunction(const char* name) const;
    int AddCustomFunction(const char* name, Rint64 value, _node* node);
    void FreeCustomFunctions();
    // Lets attached functions that ended in an error run again.
    void ClearCustomFunctionErrors();
    // Applies an attribute list in order over flags and, when given, extra; later attributes override earlier ones
    // and what the type gave. Reports nothing: the attributes were checked when they were parsed.
    void DoCustomSpecifierList(const _node* attributes, Ruint64* flags, RExtraVarData* extra) const;
    // Adds the flag of each const, local, signed and unsigned of the list; clears nothing.
    static void DoTypeSpecifierList(const _node* specifiers, Ruint64* flags);

    // Variables, declarations and structures.
    // Locals and temporaries: a value of valueType (an array of count elements when count >= 0).
    RVariable* NewVariable(_node* declarator, const char* name, int typeId, int valueType, Ruint64 flags, Rint64 count,
                           int makeValue, const RExtraVarData* extra, int allowRedeclare);
    // A file variable at position; null for an unnamed bitfield. positioned is set when a position attribute placed
    // it, so that the declaration can put the read position back.
    RVariable* NewStructVariable(_node* declarator, const char* name, int typeId, int valueType, Ruint64 flags,
                                 Rint64 count, int bitWidth, const RExtraVarData* extra, int* positioned);
    RVariable* ReadStructureVariable(_node* node, RVariable* variable, int noError);
    // The bytes of a file variable other than an opcode as a value of type code: count elements (-1 for a scalar),
    // or a bit field when bitWidth > 0; start and size are checked against the file by the caller.
    static void ReadFileBytes(RFile* file, Rint64 start, Rint64 size, Rint64 count, int bitWidth, int bitOffset,
                              bool big, int code, RVariant* value);
    void UpdateVariable(_node* node, RVariable* variable, int freeTemporary);
    static void FreeVariable(RVariable* variable);
    RVariable* FindVariable(RQuickList* list, const char* name, int duplicate) const;
    int FindVariable(const RVariable* variable) const;
    int GetNumVariables() const;
    RVariable* GetVariable(int index) const;
    void DeleteVariable(int index);
    static void ClearAllTypeFlags(RVariable* variable, Ruint64 mask);
    static RVariable* CreateReferenceVariable(RVariable* variable);
    static RVariable* CreateReferenceVariable(RVariant* value);
    static void CopyReferenceChildren(RVariable* reference, RVariable* source);
    static Rint64 UpdateStartForReference(const RVariable* reference, const RVariable* member, Rint64 position);
    void CopyLocalStruct(_node* node, RVariable* destination, const RVariable* source);
    static void CopyLocalStructVars(RVariable* destination, const RVariable* source);
    static bool IsWideCharacterVariable(const RVariable* variable);
    static bool IsWideStringVariable(const RVariable* variable);
    // Value code of a variable's elements (0-17), after its signed/unsigned flags; 200 for a structure.
    int GetVariableValueType(const RVariable* variable) const;
    // End of readable data: the file size, or the data window's end when that comes first; 0 without a file.
    Rint64 GetEndOfFile() const;
    // Units of the string at position, counting its terminator, stopping at the end of readable data.
    Rint64 AutoStringLength(Rint64 position, int stopAtLineEnd, int unitSize, int bigEndianUnits, Rint64 maxCount);
    static bool DisasmModeIsValid(int mode) { return (mode & 0xF) != 0; }
    // The one question per run about more than a million file variables; Cancel cancels the run's progress.
    void AskAboutManyVariables();

    int DoDeclaration(_node* node, int forInit);
    RTypedef* DoType(_node* type, int* typeId, int* valueType, Ruint64* flags, RExtraVarData* extra, int parseTime);
    int DoDeclarationAssignment(_node* node, RVariable* variable, _node* initialiser, int valueType);
    RVariant DoSizeof(_node* node);
    Rint64 DuplicatesSize(const RVariable* variable) const;
    // The body of a structure type: its own, else that of the same-named structure of the nearest ancestor.
    _node* StructBody(const RTypedef* type) const;
    Rint64 DoSizeofStruct(_node* node, RTypedef* type, int typeId, Ruint64 flags, const RExtraVarData* extra);

    // For an element-by-element array, the last element.
    RVariable* NewStruct(_node* declarator, const char* name, int typeId, _node* definition, Rint64 count,
                         Ruint64 flags, const RExtraVarData* extra, Rint64* sizeCache);
    // One structure, or the one variable of an optimised array. An on-demand structure keeps args in its value and
    // sets argsKept, so the caller must keep the list alive (all elements of an array share it).
    RVariable* NewSingleStruct(_node* declarator, const char* name, int typeId, _node* definition, Rint64 count,
                               Ruint64 flags, const RExtraVarData* extra, Rint64* sizeCache, RList* args,
                               int* argsKept);
    void LoadVariableChildren(RVariable* variable, int checkSize);
    void ApplyStructFunctions(_node* node, RVariable* variable);
    static void ApplyColorToChildren(RVariable* variable, RColor color, int background);
    void BuildDisjointRanges(RVariable* variable);
    RVariable* FindCollapsibleParent(const RVariable* variable) const;
    // Members lying outside their structure's bytes (kind 2: the member is each record's data); made on first use.
    std::unique_ptr<RRangeList> disjointRanges;
    struct RArgumentListDeleter
    {
        void operator()(RList* list) const;
    };
    // Argument lists kept for on-demand structures until they are filled; freed with the compile.
    std::vector<std::unique_ptr<RList, RArgumentListDeleter>> onDemandArguments;

    // Functions and the call stack.
    // Frames of the running functions and structure bodies, innermost last; locals is the innermost frame's list.
    std::vector<std::unique_ptr<RCallFrame>> callStack;
    // Frames popped with their empty locals lists, for the next calls: a structure body runs in a frame of its own
    // for every record declared.
    std::vector<std::unique_ptr<RCallFrame>> spareFrames;
    RQuickList* locals = nullptr;             // borrowed from the innermost frame; null at top level
    RUserFunction* runningFunction = nullptr; // borrowed; set while a user function's body runs
    int activeFrame = -1;                     // the frame the debugger panels show; -1 the innermost
    static constexpr int kMaxCallDepth = 249;
    // Argument frames of the calls being evaluated, by nesting level; argumentDepth of them are in use.
    std::vector<std::unique_ptr<RArgumentFrame>> argumentFrames;
    int argumentDepth = 0;
    // Dispatches a call to a built-in, this compile's user function or the parent's; args holds RVariant*.
    RVariant ExecuteFunction(_node* node, RList* args);
    RVariant ExecuteUserFunction(_node* node, RList* args, RUserFunction* function);
    // Pushes a frame whose locals are made from args; structures with parameters pass isStruct or isUnion and the
    // structure as thisVariable, attached expressions pass isExpression.
    void BuildUserFunctionStack(_node* node, RList* args, _node* parameters, _node* declaration,
                                RVariable* thisVariable, const char* name, int isStruct, int isUnion, int isExpression);
    // Takes ownership of frameLocals (null: an empty list of its own); raises the nesting error (leaving no frame)
    // past kMaxCallDepth frames.
    void PushFunctionVariables(RQuickList* frameLocals, _node* node, _node* parameters, RVariable* thisVariable);
    void PopFunctionVariables();
    // Frees the innermost frame; args are the arguments it was built from (reference children go back).
    void FreeUserFunctionStack(RList* args);
    // Frees every frame (run cleanup).
    void FreeCallStack();
    // Frees the innermost frames until depth remain. Aliases give nothing back: what they stand for may be gone.
    void PopFramesTo(int depth);
    int GetCallStackSize() const { return int(callStack.size()); }
    // Line in its source file (from 0) of frame index's call (0 the outermost), with that file; -1 when there is none.
    int GetCallStackLineAndFile(int index, QString* file) const;
    RVariant DoFunctionExists(_node* node);
    // Argument check of a built-in: types (or t1-t5, -1 any) give the expected value codes, with the marks
    // kArgUtf8 and kArgVariable; count -1 is no fixed count (types, one entry per argument, needs a fixed count).
    // kArgStruct asks for a structure variable passed by reference. Converts the arguments in place; errors end the
    // run.
    static constexpr int kArgUtf8 = 0x1000;
    static constexpr int kArgVariable = 0x1000000;
    static constexpr int kArgStruct = 0x2000000;
    int CheckArguments(_node* node, RList* args, const int* types, int count, int t1, int t2, int t3, int t4, int t5,
                       int lvalues);
    // Kinds of attached functions that give a number.
    static constexpr int kFunctionSize = 4;
    static constexpr int kFunctionFgColor = 5;
    static constexpr int kFunctionBgColor = 6;
    static constexpr int kFunctionDisasm = 7;
    static constexpr int kFunctionHidden = 8;
    static constexpr int kFunctionPos = 9;
    static constexpr int kFunctionLocalPos = 10;
    Rint64 ExecuteSizeFunction(_node* node, int index, RVariable* variable, int kind);
    // The function an attribute names, or the function made once for an attribute expression; null when neither
    // exists.
    RUserFunction* ResolveCustomFunction(RCustomFunction* record);
    // Calls an attached function for reference, a reference copy of its variable: a declared function gets it as its
    // argument, an attribute expression sees it as `this` (currentStruct is left pointing at it; the caller restores).
    RVariant CallAttachedFunction(_node* node, RUserFunction* function, RVariable* reference);
    // The pointer held in a 64-bit integer result of a library call.
    static void* FormDLLPtr(Ruint64 value);
    // Linked libraries. A template (scriptMode 0 or 2) may call into a library only with the user's permission:
    // 0 when the call may go on, else the run ends.
    int CheckExecuteDLL(const _node* node, const char* functionName, const QString& libraryPath);
    // Calls the library function that declaration (a NODE_LINKED_FUNCTION of owner, this compile or its parent)
    // declares, through libffi with the declared parameter and return types.
    RVariant ExecuteDllFunction(_node* node, RList* args, _node* declaration, RCompile* owner);
    // The permission question of a template shared by the checks of linked calls and of reading and writing other
    // files. group is 0x1, 0x10 or 0x100 of the permission word: passes (0) when its allowed bit is set, fails with
    // deniedFormat (one "%s", the function's name) when its denied bit is set, and otherwise asks the question with
    // "&Allow", "&Deny", "&Deny All" and "&Cancel", records the answer in the word and passes or fails by it. A
    // template installed from the repository gets a warning added to the question. In no-warnings mode, and
    // without a window to ask, the answer is Cancel.
    int CheckTemplatePermission(const _node* node, const char* functionName, int group, const QString& question,
                                const char* deniedFormat);
    // The locals of the frame just pushed, from args and the parameters' defaults.
    void BindArguments(_node* node, RList* args, _node* parameters, const char* name, const char* word,
                       const char* verb, int isExpression);
    // No process source exists on this platform.
    // The process behind the target file; null for every other source.
    RProcess* GetCurProcess() const;

    // Fuzzing: a run's step budget.
    // Above 0, the run cancels itself as the user's cancel would once about this many evaluations have passed; counted
    // at each look at the progress clock, so up to one clock interval more may run.
    Rint64 stepBudget = 0;

    // Disassembly, breakpoints and colour ranges of members made on demand.
    // Made on first use from the installed factory (a new one when the factory changed).
    std::unique_ptr<RDisasmProvider> disassembler;
    RDisasmProviderFactory disassemblerFactory = nullptr;
    // Bytes of the instruction at position of file (null: the target file) in mode, in variable's byte order (the
    // compile's without a variable); bytes that do not decode, or none to read, measure 1 (0 with allowZero). No
    // disassembler installed ends the run.
    int DisasmInstructionLength(Rint64 position, const RVariable* variable, int mode, int allowZero,
                                RFile* file = nullptr);
    // Fills variable's value with the end offset (from start) of each instruction in the size bytes at start and
    // returns the number of instructions; a table it already has is kept. Bytes that do not decode count as
    // one-byte instructions; an instruction that would end past the array is dropped. With showProgress on the
    // main thread the user may cancel: the instructions found so far are kept (an empty table is not stored).
    int DisasmCalculateOpcodeArray(RVariable* variable, Rint64 start, Rint64 size, int showProgress,
                                   RFile* file = nullptr);
    // Rows index instructions by int.
    static constexpr Rint64 kMaxOpcodeEntries = 2147483646;
    // The mode of an opcode variable: its own, else the compile's.
    int DisasmModeOf(const RVariable* variable) const;
    // Makes element (a temporary of array's) the index-th instruction of an opcode array, computing and keeping the
    // array's instruction table first when it has none.
    void LocateInstruction(_node* node, RVariable* array, int index, RVariable* element);
    // Hands the statement to the attached breakpoint controller; nothing without one.
    void CheckBreakpoint(const _node* node, int errorMode);
    // Before a statement: the cheap test whether a stop is possible at all.
    bool BreakpointPossible(const _node* node) const;
    // Adds the colour ranges of the variables of list, and of their members, shifted by offset.
    void BuildRangeListSub(RQuickList* list, RRangeList* ranges, Rint64 offset);

    // ---- Colour ranges of a run and variables that follow edits ----
    // Empties ranges, then adds the colours of every variable and member.
    void BuildRangeList(RRangeList* ranges);
    // Empties ranges, then adds one range per coloured top-level variable of positive size, colours as they are.
    void BuildRangeListSimple(RRangeList* ranges);
    // The top-level variables follow an edit of the file (the bookmark run's variables are the bookmarks); a
    // variable that moves with the cursor and one that starts before pos stay put, and sizes never change.
    // InsertBytes gives 1 when any moved. DeleteBytes frees those starting in the deleted bytes and gives bit 0
    // when any moved, bit 1 when any went. ChangeBytes moves nothing and gives 0.
    int InsertBytes(Rint64 pos, Rint64 count);
    int DeleteBytes(Rint64 pos, Rint64 count);
    int ChangeBytes(Rint64 pos, Rint64 count);
    // ---- end of the colour ranges block ----

    // ---- Instruction texts, display colours and variables at a position ----
    // Index of the instruction holding offset (from the array's start) in an opcode array's table of count end
    // offsets, the last one for offsets past it; -1 for an empty table.
    static int DisasmFindIndex(Rint64 offset, const quint32* table, int count);
    // The text of the instruction in the size bytes at position (file null: the target file), in variable's mode and
    // byte order; empty when nothing decodes or no disassembler is installed.
    QString DisasmInstructionText(Rint64 position, Rint64 size, const RVariable* variable, RFile* file = nullptr);
    // The colours a variable shows with under the current theme: a theme style becomes the theme's colour of that
    // style; in a dark theme a plain background is scaled by the run's colour scale unless that is 1.0.
    RColor ExtractForeColor(const RVariable* variable) const;
    RColor ExtractBackColor(const RVariable* variable) const;
    // Updates path, a row list that the caller keeps between calls, to the rows from a top-level variable down to
    // the innermost variable at position (an array gives its row and, a level deeper, the element's or
    // instruction's). The still-valid end of the previous path is kept, so moving inside one structure costs
    // little. Main thread, on a finished run.
    void FindVariableAtPos(Rint64 position, RVariableViewList* path);
    // Variables FindVariableAtPos has examined, for measuring what a lookup costs.
    Rint64 findVisits = 0;
    // Forgets the index of top-level variables that lookups use; the next lookup builds it anew. Called when the
    // top-level variables change after a run.
    void InvalidateFindIndex();
    // Asks the main window to show the declaration of the row's variable (of its type with typeSwitch on): 1, or 0
    // when there is none.
    int GotoVariableViewDefinition(RVariableViewList* list, int row, int typeSwitch);
    // Calls HighlightLineRealtime (line, the text, the foreground and background arrays by reference, count, the
    // line state by reference) or else HighlightBytesRealtime (the same without the state) in a short call on the
    // main thread for document; lineState is read and written back. 0 after a call, -1 when none was made (running,
    // no function, or it failed before), -2 after a run-time error or exit, -3 after any other failure.
    int ExecuteHighlightRealtime(Rint64 line, RVariant* text, RVariant* foreground, RVariant* background, int count,
                                 int* lineState, RDocumentLink* document);
    // ---- end of the instruction texts block ----

    // ---- Variable views: the rows of a run's results, their texts and custom functions ----
    // Rows are built, opened, closed and read on the main thread only. View index 1 serves the document's results
    // grid, view index 0 the Variables panel and the panels that show a run of their own.
    std::unique_ptr<RVariableViewList> variableViews[2];
    std::vector<RSavedOpenNode> savedOpenNodes[2];
    int showLocalsViews[2] = {0, 0};
    // Set when local arrays may have changed length; the next build refreshes their counts.
    int arraysChanged = 0;
    // The path of the last lookup by position; made on first use.
    std::unique_ptr<RVariableViewList> findViews;

    // Rebuilds the view's rows, or with append adds the rows of variables that appeared since; returns the list.
    RVariableViewList* BuildVariableViews(int viewIndex, int noSave, int showLocals, int append);
    void BuildAllVariableViews(int noSave, int showLocals0, int showLocals1, int append);
    // Built on first use with no-save on, locals off and append off.
    RVariableViewList* GetVariableViews(int viewIndex);
    RVariableViewList* CreateFindViews();
    // Opens (inserting the children) or closes (deleting the subtree) a row; refresh re-opens an open row so that
    // children that appeared since are added. 1, -401 at the largest level, -402 when the list would pass
    // kMaxRows (a status warning; nothing changes), or 0 for no such row or a running template that did not
    // stand still in time (nothing changes).
    int SetVariableViewOpen(RVariableViewList* list, int row, int open, int viewIndex, int refresh);
    // After the run has grown: fills in the sizes of the last row of every level and refreshes the open ones.
    void AppendVariableViews(int viewIndex);
    // Opens the row and every openable row below it; a cancel leaves a valid list. 0.
    int ExpandVariableViews(RVariableViewList* list, int row, int viewIndex, RProgress* progress);
    // Opens every openable row of the list, the rows below them too, with the rows and their order of a walk that
    // expands the rows one by one from the last; in time linear in the rows made. A cancel leaves a valid list. 0.
    int ExpandAllVariableViews(RVariableViewList* list, int viewIndex, RProgress* progress);
    // Opens every closed row of [first, end) whose variable asks to be open; the range grows by the rows inserted.
    int ExpandVariableViewsIfOpenFlagSet(RVariableViewList* list, int first, int end, int viewIndex,
                                         RProgress* progress);
    void SaveOpenNodes(int viewIndex);
    void SaveOpenNodes();
    // Reopens saved rows found within five places of their old index, at or after firstRow.
    void RestoreOpenNodes(int viewIndex, int firstRow);
    void ClearOpenNodes();
    int CheckWatchAutoOpen(RVariableViewList* list, int row, int viewIndex);
    void CheckVariableViewArraysExpanded(RVariableViewList* list);
    // A closed level-0 row of the whole variable, owned by the caller.
    static std::unique_ptr<RVariableView> ConvertVariableToView(RVariable* variable);
    static int GetVariableViewLevel(const RVariableView* row) { return row ? row->GetLevel() : 0; }
    static int GetVariableViewLevel(const RVariableViewList* list, int row);
    // -1 cannot be opened, 0 closed, 1 open.
    int GetVariableViewOpen(const RVariableViewList* list, int row) const;
    int GetVariableViewOpenSuppressed(const RVariableViewList* list, int row) const;
    int GetVariableViewEditable(const RVariableViewList* list, int row) const;
    // 0 default, 1 none, 2 check box, 3 flags, 4 colour.
    int GetVariableViewEditor(const RVariableViewList* list, int row) const;
    // -1 a structure; else the base type code, plus 100 for a whole-array row.
    int GetVariableViewType(const RVariableViewList* list, int row) const;
    int GetVariableViewEnum(const RVariableViewList* list, int row) const;
    int GetVariableViewLocal(const RVariableViewList* list, int row) const;
    Rint64 CalculateVariableViewOpenCount(const RVariableViewList* list, int row) const;
    int CanGotoVariableViewDefinition(const RVariableViewList* list, int row, int type) const;
    // Whether the row's attribute function of kind (0 read, 1 write, 2 name, 3 comment) applies to it: a function
    // of a scalar or structure type serves each instance of the type, alone, as an element or a member; one given
    // to an array declaration serves the whole array.
    bool CanExecuteVariableViewFunction(const RVariableView* row, int kind) const;

    // Cell texts. Formats: 0 the variable's own, 1 decimal, 2 hexadecimal, 3 octal, 4 binary, 6 decimal and hex.
    // A null text when the row has no value to show.
    QString ReadVariableView(RVariableView* row, RDocumentLink* document, int format);
    QString ReadVariableView(RVariableViewList* list, int index, RDocumentLink* document, int format);
    // 0, -90 past the list, -1 unwritable, a parser or file code, or a write function's result (251 to 254).
    int WriteVariableView(RVariableViewList* list, int index, RDocumentLink* document, const QString& text);
    // The number text that an enum cell's text stands for.
    QString EnumToNumber(const QString& text, const RVariable* variable, const RTypedef* type) const;
    // Appends "name (value)" per constant, and in flags mode a "1" or "0" check mark each; the new count, or -1.
    int GetVariableViewEnumList(RVariableViewList* list, int index, RDocumentLink* document, int format,
                                QStringList* names, QStringList* checks);
    // Function kinds: 0 read, 1 write, 2 name, 3 comment. text is the input of a write, else the output.
    int ExecuteReadWriteFunction(int functionIndex, RVariableView* row, QString* text, int kind,
                                 RDocumentLink* document, int format);
    QString GetVariableViewName(RVariableView* row, int withType, RDocumentLink* document, int useNameFunction,
                                int oneBased);
    QString GetVariableViewName(RVariableViewList* list, int index, int withType, RDocumentLink* document,
                                int useNameFunction);
    QString GetVariableTypeName(const RVariable* variable) const;
    QString GetVariableViewTypeName(const RVariableViewList* list, int index) const;
    QString GetVariableViewComment(RVariableViewList* list, int index, RDocumentLink* document);
    static QString EnsureNullTerminated(const QString& text);

    // Evaluations one read, name or comment function (or a real-time callback) may take on the main thread before
    // it fails, so that an endless loop in one cannot freeze the program.
    static constexpr Rint64 kFunctionCallBudget = 10000000;
    Rint64 functionCallLimit = kFunctionCallBudget;
    Rint64 functionCallBudget = 0; // counts down from functionCallLimit while such a call runs; 0 none

    // A running template stands still while its rows are refreshed. The main thread calls BeginStandStill, which
    // returns true once the run stands still at an evaluation, waits for the main thread (a request or a break), or
    // has ended, and EndStandStill afterwards; it never waits for a run that waits for it. A run blocked in a
    // built-in (a pause, a slow call) reaches no evaluation: after timeoutMs the request is withdrawn and false
    // means nothing of the run may be read now. Opening a row brackets itself the same way, as the run may be
    // adding members to the variable it opens. Calls nest; EndStandStill only after a true BeginStandStill.
    static constexpr int kStandStillWaitMs = 100;
    bool BeginStandStill(int timeoutMs = kStandStillWaitMs);
    void EndStandStill();
    // The refresh of a running template: builds both views with append on while the run stands still. 1 when
    // built, 0 when the run did not stand still within timeoutMs (the rows stay as they were).
    int RefreshRunningVariableViews(int showLocals0, int showLocals1, int timeoutMs = kStandStillWaitMs);
    // A search in the rows runs on a worker thread over a private copy of a row list, opening rows of its copy
    // through this run: it holds viewSearchLock for its whole length and stops once viewSearchCancel is set.
    // Main-thread readers of the rows take the lock with a try and skip what they cannot read meanwhile.
    // StopViewSearch (main thread) cancels a running search and waits for it; a rebuild or a free calls it first.
    std::recursive_mutex viewSearchLock;
    std::atomic<int> viewSearchCancel{0};
    void StopViewSearch();
    // ---- end of the variable views block ----

private:
    // The top-level step of FindVariableAtPos; made once per finished run (shared_ptr: the type is private to the
    // look-up's own file).
    struct RFindIndex;
    std::shared_ptr<RFindIndex> findIndex;
    RFindIndex* GetFindIndex();
    // Steps down from list (members shifted by offset) adding a row per variable that holds position.
    void FindVariableInList(Rint64 position, RVariableViewList* path, RQuickList* list, Rint64 offset, int depth);
    // The stand-still handshake: the request is read with the cancel check; standing guards both under standMutex.
    std::atomic<int> standStillRequest{0};
    int standingStill = 0;
    std::thread::id standRequester; // the thread that asked; it never stands still itself
    int standDepth = 0;             // nested requests of the main thread; only the outermost one waits and releases
    std::mutex standMutex;
    std::condition_variable standChanged;
    void StandStill();
    int InsertViewChildren(RVariableViewList* list, int row, int viewIndex);
    // Before a closed row's children are counted: 0 when it does not open, -401 at the deepest level, else 1 with
    // an on-demand structure made.
    int PrepareViewChildren(RVariableView* parentRow);
    // The rows of the children after the first present ones, taken from the list's pool, into made: 1, or -402
    // when rowCount rows and these would pass kMaxRows (a status warning; nothing made).
    int MakeViewChildren(RVariableViewList* list, const RVariableView* parentRow, int present, Rint64 rowCount,
                         int viewIndex, std::vector<RVariableView*>* made);
    // A row's open state (GetVariableViewOpen) and whether a walk that expands opens it.
    int ViewRowOpenState(const RVariableView* row) const;
    bool ViewRowExpands(const RVariableView* row) const;
    // The rows an expanding walk makes, kept apart from the list until they go in with one move (defined beside
    // ExpandVariableViews).
    struct RViewExpansion;
    bool ViewRowFilter(const RVariable* variable, int viewIndex) const;

    // Reads the saved state with the bytes left counted down; defined beside Read.
    struct StateReader;
    int WriteTypes(FILE* f, int version) const;
    int WriteEnumConstants(FILE* f, int version, const REnumConstant* first) const;
    static int WriteVariable(FILE* f, int version, const RVariable* variable, int depth);
    int ReadTypes(StateReader& in);
    int ReadEnumConstants(StateReader& in, RTypedef* type);
    static std::unique_ptr<RVariable> ReadVariable(StateReader& in, RVariable* parent, int depth);

    // The call counter is shared by every compile and thread (inspector and calculator runs on the main thread
    // while a template runs on its own). It only throttles clock reads, so a lost update costs nothing: relaxed
    // loads and stores keep the per-evaluation path free of locked instructions.
    static inline std::atomic<unsigned> progressCalls{0};
    // A clock read costs as much as a few hundred evaluations; a power of two keeps the test a mask.
    static constexpr unsigned kProgressClockEvery = 1024;
    // Declarations since the last one that went the whole way through RProgress::UpdateProgress; this run's own.
    unsigned progressByteCalls = 0;
    static unsigned CountProgressCall()
    {
        const unsigned calls = progressCalls.load(std::memory_order_relaxed) + 1;
        progressCalls.store(calls, std::memory_order_relaxed);
        return calls;
    }
    void UpdateProgressSlow(const _node* node, Rint64 bytes, bool clockDue);
    void CountProgressSlowly(const _node* node, unsigned calls);

    QString FormatMessage(const char* format, va_list args) const;
    QString FunctionNameOf(const _node* node) const;
    bool RunCancelled() const;

    // Follows enumConstants: the first enumConstantsIndexed entries are in the index.
    mutable std::unordered_map<std::string_view, const REnumConstant*> enumConstantIndex;
    mutable size_t enumConstantsIndexed = 0;
    // Follows types the same way: the index of the first own type of each name.
    mutable std::unordered_map<std::string_view, int> ownTypeIndex;
    mutable size_t ownTypesIndexed = 0;
};
