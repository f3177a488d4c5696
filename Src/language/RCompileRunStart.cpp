#include "RCompile.h"
#include "RCompileConnect.h"
#include "RCompileRunCatch.h"
#include "RDocumentLink.h"
#include "RFile.h"
#include "RFindPass.h"
#include "RMessages.h"
#include "RNode.h"
#include "RProgress.h"
#include "RQuickList.h"
#include "RRunMemory.h"
#include "RSettings.h"
#include "RUtilCore.h"
#include "RUtilTyped.h"
#include "RVariable.h"

RCompileRunHooks gCompileRunHooks{.doStatement = &RCompile::RunStatementsHook,
                                  .evaluate = &RCompile::EvaluateHook,
                                  .checkInvalidBreakCodes = &RCompile::CheckInvalidBreakCodesHook};

namespace {

// Shared by every compile and thread, like the call counter. It only throttles ticks, so a lost update costs at
// most one tick.
std::atomic<Ruint64> sLastProgressTick{0};

constexpr Ruint64 kTickIntervalMs = 1999;

} // namespace

int RCompile::Start()
{
    startResult = 0;
    running = 1;
    randomSeeded = 0;
    // Find Next searches again only what this run searched: the last run's file may be gone.
    findObject.reset();
    lastMatchStart = 0;
    lastMatchSize = 0;

    const Rint64 total = scriptMode == 0 && templateDocument && targetFile ? targetFile->GetSize() : 0;
    RProgress* const savedProgress = runProgress;
    runProgress = RProgress::FindProgress();
    if (runProgress)
        runProgress->PushProgress(total, true, true, true);

    SaveUndoStatus();
    RememberRunStartDocuments();
    int result = 0;
    {
        const RRunMemory::Scope memory;
        const RVariablePool::Scope variableBlocks(RVariablePool::kVariables, variablePool.get());
        const RVariablePool::Scope valueBlocks(RVariablePool::kValues, valuePool.get());
        const RVariablePool::Scope memberListBlocks(RVariablePool::kMemberLists, memberListPool.get());
        result =
            R_RunCaught([this] { Execute(calculatorRun, nullptr); }, 0, [this] { R_ShowRunFailed(runFailedText); });
    }
    // The run's edits become one undo step per file, whether it ended well or not.
    CheckUndoStatus();
    // No library stays loaded between runs; a later call loads it again under the same permission word.
    UnloadAllLinkedFiles();

    if (runProgress)
        runProgress->PopProgress();
    runProgress = savedProgress;
    currentStruct = nullptr;
    // Lookups by position start from the index of top-level variables. A large one is made now, so that the first
    // lookup does not pay for it; a small one costs less than a few lookups and is made by the first.
    constexpr int kFindIndexAtRunEnd = 100000;
    if (variables && variables->GetCount() > kFindIndexAtRunEnd)
        GetFindIndex();
    // Output held back for a batch comes before the end of the run.
    if (connect)
        connect->PostWaitingOutput();
    running = 0;
    startResult = result;
    finished = 1;
    return result;
}

void RCompile::Execute(int returnValues, _node** node)
{
    _node* program = node && *node ? (*node)->next : firstNode;
    while (program && program->kind != NODE_PROGRAM)
        program = program->next;
    if (node)
        *node = program;
    if (!program)
        return;

    if (program->left) {
        if (gCompileRunHooks.doStatement)
            gCompileRunHooks.doStatement(this, program->left);
    } else if (program->right && gCompileRunHooks.evaluate) {
        RVariant value;
        gCompileRunHooks.evaluate(this, program->right, &value, returnValues && watchRun);
        if (returnValues)
            ReturnValue(program, &value, watchRun ? 0 : 1);
    }
    if (gCompileRunHooks.checkInvalidBreakCodes)
        gCompileRunHooks.checkInvalidBreakCodes(this);
}

int RCompile::ExecuteVariable(RVariable* variable, RDocumentLink* document, int kind)
{
    if (running && !paused)
        return 0;
    if (HasWatches())
        return parent ? parent->ExecuteVariable(variable, document, kind) : 0;

    const RRunContext saved = SaveState();
    parent = nullptr;
    targetDocument = document;
    templateDocument = document;
    targetFile = document ? document->GetFile() : nullptr;
    scriptMode = 0;
    sizeofNode = nullptr;
    loadTarget = variable;
    breakCode = 0;
    breakNode = nullptr;
    bitfieldType = -1;
    bitfieldBits = 0;
    warningCount = 0;
    variableCount = 0;
    inspectorRun = kind == 2 || kind == 3;
    bookmarkRun = kind == 3;
    calculatorRun = kind == 1;
    watchRun = kind == 4;
    running = 1;
    CreateFileList(0);
    if (kind == 2 && document)
        bigEndian = document->GetEndian();

    // Inspector and bookmark evaluations are quiet; the others nest in whatever progress the thread shows.
    const bool quiet = kind == 2 || kind == 3;
    runProgress = RProgress::FindProgress();
    if (runProgress) {
        if (quiet)
            runProgress->EnableProgress(false);
        else
            runProgress->PushProgress(0, false, true, false);
    }
    // No breakpoint fires inside the call; RestoreState gives the controller back.
    breakpointControl = nullptr;

    const RRunMemory::Scope memory;
    const RVariablePool::Scope variableBlocks(RVariablePool::kVariables, variablePool.get());
    const RVariablePool::Scope valueBlocks(RVariablePool::kValues, valuePool.get());
    const RVariablePool::Scope memberListBlocks(RVariablePool::kMemberLists, memberListPool.get());
    const int result = R_RunCaught(
        [this, variable] {
            if (variable) {
                if (gCompileRunHooks.loadVariableChildren)
                    gCompileRunHooks.loadVariableChildren(this, variable, 1);
            } else {
                ClearVariables();
                Execute(0, nullptr);
            }
        },
        -2,
        [variable] {
            if (variable)
                R_ShowStatusMessage(QStringLiteral("An error occurred executing variable '") +
                                    QString::fromStdString(variable->name) + QStringLiteral("'."));
            else
                R_ShowStatusMessage(QStringLiteral("An error occurred executing the inspector template."));
        });

    if (runProgress) {
        if (quiet)
            runProgress->EnableProgress(true);
        else
            runProgress->PopProgress(false);
    }
    if (variable && variable->size == 0 && variable->children && variable->children->GetCount() > 0) {
        const auto* last = static_cast<const RVariable*>(variable->children->Get(variable->children->GetCount() - 1));
        variable->size = last->start + last->size - variable->start;
    }
    RestoreState(saved);
    return result;
}

void RCompile::UpdateProgressSlow(const _node* node, Rint64 bytes, bool clockDue)
{
    if (standStillRequest.load(std::memory_order_relaxed))
        StandStill();
    if (customFunction && functionCallBudget > 0 && bytes == 0 && --functionCallBudget == 0)
        RuntimeError(node, "%s", "The function took too long and was stopped.");
    if (customFunction || loadTarget)
        return;
    RProgress* progress = runProgress ? runProgress : RProgress::FindProgress();
    if (!progress)
        return;
    if (bytes > 0) {
        progress->UpdateProgress(bytes);
    } else if (clockDue) {
        if (stepBudget > 0 && (stepBudget -= kProgressClockEvery) <= 0)
            progress->cancelState.store(1, std::memory_order_relaxed);
        const Ruint64 now = R_GetTime();
        if (now - sLastProgressTick.load(std::memory_order_relaxed) > kTickIntervalMs) {
            sLastProgressTick.store(now, std::memory_order_relaxed);
            progress->UpdateProgress(0);
        }
    }
    if (progress->cancelState.load(std::memory_order_relaxed) == 1) {
        // Held, so that the progress's own "Cancelled." does not replace it at once.
        R_ShowStatusMessage(scriptMode == 0 ? QStringLiteral("Template cancelled by user.")
                                            : QStringLiteral("Script cancelled by user."),
                            1);
        RuntimeError(node, "%s", "Cancelled by user.");
    }
}

void RCompile::CountProgressSlowly(const _node* node, unsigned calls)
{
    for (unsigned i = 0; i < calls; ++i)
        UpdateProgress(node, 0);
}

RRunContext RCompile::SaveState() const
{
    RRunContext context;
    context.running = running;
    context.parent = parent;
    context.targetDocument = targetDocument;
    context.targetFile = targetFile;
    context.scriptMode = scriptMode;
    context.templateDocument = templateDocument;
    context.position = position;
    context.inUnion = inUnion;
    context.displayFormat = displayFormat;
    context.currentStruct = currentStruct;
    context.sizeofNode = sizeofNode;
    context.simpleStruct = simpleStruct;
    context.loadTarget = loadTarget;
    context.inspectorRun = inspectorRun;
    context.bookmarkRun = bookmarkRun;
    context.customFunction = customFunction;
    context.customFunctionKind = customFunctionKind;
    context.functionRow = functionRow;
    context.calculatorRun = calculatorRun;
    context.watchRun = watchRun;
    context.breakCode = breakCode;
    context.breakNode = breakNode;
    context.bitfieldType = bitfieldType;
    context.bitfieldBits = bitfieldBits;
    context.warningCount = warningCount;
    context.variableCount = variableCount;
    context.breakpointControl = breakpointControl;
    context.disasmMode = disasmMode;
    context.runProgress = runProgress;
    context.callDepth = GetCallStackSize();
    return context;
}

void RCompile::RestoreState(const RRunContext& context)
{
    // Before the context comes back: frames pushed while the breakpoint controller was detached must not change
    // its depth when they go.
    PopFramesTo(context.callDepth);
    running = context.running;
    parent = context.parent;
    targetDocument = context.targetDocument;
    targetFile = context.targetFile;
    scriptMode = context.scriptMode;
    templateDocument = context.templateDocument;
    position = context.position;
    inUnion = context.inUnion;
    displayFormat = context.displayFormat;
    currentStruct = context.currentStruct;
    sizeofNode = context.sizeofNode;
    simpleStruct = context.simpleStruct;
    loadTarget = context.loadTarget;
    inspectorRun = context.inspectorRun;
    bookmarkRun = context.bookmarkRun;
    customFunction = context.customFunction;
    customFunctionKind = context.customFunctionKind;
    functionRow = context.functionRow;
    calculatorRun = context.calculatorRun;
    watchRun = context.watchRun;
    breakCode = context.breakCode;
    breakNode = context.breakNode;
    bitfieldType = context.bitfieldType;
    bitfieldBits = context.bitfieldBits;
    warningCount = context.warningCount;
    variableCount = context.variableCount;
    breakpointControl = context.breakpointControl;
    disasmMode = context.disasmMode;
    runProgress = context.runProgress;
}

int RCompile::GetReturnValInteger(int* value) const
{
    RVariant converted;
    if (!returnValue || returnValue->IsReference() || converted.Cast(returnValue.get(), 4) < 0) {
        *value = 0;
        return -1;
    }
    *value = converted.data.i;
    return 0;
}

QString RCompile::GetReturnValCopyString() const
{
    if (!returnValue)
        return QString();
    if (returnValue->IsString() || returnValue->IsWString())
        return returnValue->ToQString(0, 1, 1).left(256);
    char text[kTypeTextSize];
    if (returnValue->WriteToString(text, 1, 0, gSettings->hexDisplayFormat) < 0)
        return returnValue->ToQString(0, 1, 1).left(256);
    return QString::fromLatin1(text);
}

RWatch* RCompile::GetWatch(int index)
{
    return index >= 0 && index < int(watches.size()) ? &watches[size_t(index)] : nullptr;
}

void RCompile::ClearVariables()
{
    // Its records point at the members freed below.
    disjointRanges.reset();
    InvalidateFindIndex();
    // So do the rows; the saved open rows hold names only and outlive the variables.
    for (auto& list : variableViews)
        if (list)
            list->Clear();
    if (findViews)
        findViews->Clear();
    if (!variables)
        return;
    for (int i = 0; i < variables->GetCount(); i++)
        delete static_cast<RVariable*>(variables->Get(i));
    variables->Clear();
}
