#include "RCommentPool.h"
#include "RCompile.h"
#include "RCompileRunCatch.h"
#include "RDocumentLink.h"
#include "RParser.h"
#include "RPreprocessor.h"
#include "RQuickList.h"
#include "RSettings.h"
#include "RUserFunction.h"
#include "RVariable.h"

namespace {

// Leaves the compile idle however Compile ends, so that ExecuteVariable and the next run never find it busy.
class CompileEndGuard
{
public:
    explicit CompileEndGuard(RCompile* compile) : compile(compile) {}
    ~CompileEndGuard()
    {
        compile->CloseIncludeFiles();
        compile->currentStruct = nullptr;
        compile->running = 0;
        // The attached functions may run again as soon as the next run asks for them.
        for (const auto& function : compile->userFunctionRecords)
            function->errorMark = 0;
    }
    CompileEndGuard(const CompileEndGuard&) = delete;
    CompileEndGuard& operator=(const CompileEndGuard&) = delete;

private:
    RCompile* compile;
};

} // namespace

int RCompile::Compile(const QString& name, int isScript, const QString& sourcePath, RDocumentLink* document,
                      RCompile* parentCompile, int byteOrder, int permissionBits, int kind, const QStringList& args,
                      Rint64 start, Rint64 size, int resetPositions, Rint64 skipLines)
{
    Clear(kind == 4 ? 0 : 1);
    BuildHashTables();
    CreateFileList(resetPositions);

    fileName = name;
    parent = parentCompile;
    targetDocument = document;
    targetFile = document ? document->GetFile() : nullptr;
    templateDocument = isScript ? nullptr : document;
    scriptMode = isScript ? 1 : 0;
    displayFormat = 1;
    currentStruct = nullptr;
    inUnion = 0;
    bigEndian = byteOrder;
    sizeofNode = nullptr;
    customFunction = nullptr;
    customFunctionKind = -1;
    functionRow = nullptr;
    loadTarget = nullptr;
    // A negative start reads as 0: the window and the read position both begin at the start of the file.
    position = start < 0 ? 0 : start;
    simpleStruct = 1;
    inspectorRun = kind == 2;
    bookmarkRun = kind == 3;
    calculatorRun = kind == 1;
    watchRun = kind == 4;
    breakCode = 0;
    breakNode = nullptr;
    terminateRequest = 0;
    fileClosed = 0;
    projectOpened = 0;
    projectName.clear();
    running = 1;
    CompileEndGuard endGuard(this);
    colourNewRanges = 0;
    rangesAdded = 0;
    finished = 0;
    outputStart = 0;
    bitfieldType = -1;
    bitfieldBits = 0;
    bitfieldRightToLeftBig = 0;
    bitfieldRightToLeftLittle = 1;
    bitfieldPadding = 1;
    bitfieldCheckBoxes = 1;
    arguments = args;
    color = RTextColor{gColorNone, gColorNone};
    permissions = permissionBits;
    warningCount = 0;
    variableCount = 0;
    colorScale = 0.5f;
    instanceSharing = 0;
    stringExpanded = 0;
    offsetStart = start < 0 ? 0 : start;
    limitSize = size < 0 ? 0 : size;
    disasmMode = 0;
    arraysCollapsible = gSettings->unoptimizedArraysCollapsible;

    if (parentCompile)
        CopyTypes(parentCompile, 1);

    int compiled = 0;
    int result =
        R_RunCaught([&] { compiled = kind == 4 ? CompileWatches() : CompileSource(sourcePath, isScript, skipLines); },
                    0, [this] { R_ShowRunFailed(runFailedText); });
    if (result == 0)
        result = compiled;

    highlightLineFunction = FindUserFunctionIndex("HighlightLineRealtime");
    highlightBytesFunction = FindUserFunctionIndex("HighlightBytesRealtime");
    return result;
}

int RCompile::CompileSource(const QString& sourcePath, int isScript, Rint64 skipLines)
{
    RPreprocessor preprocessor(this);
    const int preprocessed = preprocessor.Run(sourcePath, isScript, skipLines);
    if (preprocessed != 0)
        return preprocessed == -2 ? -2 : -1;
    return RParser::Parse(this, preprocessor.GetOutput()) == RParser::kParseOk ? 0 : -1;
}

int RCompile::CompileWatches()
{
    const int count = variables ? variables->GetCount() : 0;
    watches.resize(size_t(count));
    for (int i = 0; i < count; i++) {
        const auto* expression = static_cast<const RVariable*>(variables->Get(i));
        parseError.clear();
        const int parsed = RParser::Parse(this, QByteArray::fromStdString(expression->name));
        // A value from before the edit would show beside an expression that no longer gives it.
        watches[size_t(i)].status = parsed == 0 ? 0 : -1;
        SetWatchValue(i, parsed == 0 ? QString() : QStringLiteral("(") + parseError + QStringLiteral(")"));
    }
    return 0;
}

void RCompile::CreateFileList(int resetPositions)
{
    documents = R_GetOpenDocuments();
    if (resetPositions) {
        for (RDocumentLink* document : documents)
            document->SetScriptPosition(0);
    }
}

void RCompile::StopViewSearch()
{
    viewSearchCancel.store(1);
    viewSearchLock.lock();
    viewSearchLock.unlock();
    viewSearchCancel.store(0);
}

void RCompile::Clear(int clearVariables)
{
    StopViewSearch();
    fileName.clear();
    FreeNodes();
    FreeCallStack();
    if (clearVariables) {
        ClearVariables();
        watches.clear();
        // Only the on-demand structures just freed kept these.
        onDemandArguments.clear();
    }
    runningFunction = nullptr;
    currentStruct = nullptr;
    FreeEnumConstants();
    FreeTypes();
    returnValue.reset();
    CloseIncludeFiles();
    includeFiles.clear();
    UnloadAllLinkedFiles();
    while (!linkedFiles.empty())
        DeleteLinkFile(&linkedFiles.back());
    lineMap.clear();
    FreeUserFunctions();
    FreeCustomFunctions();
    comments.reset();
    highlightLineFunction = -1;
    highlightBytesFunction = -1;
    disjointRanges.reset();
}
