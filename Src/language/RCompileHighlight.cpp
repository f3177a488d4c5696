#include "EExitException.h"
#include "ERuntimeError.h"
#include "RCompile.h"
#include "RDocumentLink.h"
#include "RMessages.h"
#include "RProgress.h"
#include "RTypeNames.h"
#include "RTypedef.h"
#include "RUserFunction.h"
#include "RVariable.h"
#include "RVariableFlags.h"

#include <memory>
#include <vector>

namespace {

// The type index of the built-in wide character type.
int WideCharacterTypeId(const RCompile* compile)
{
    for (int id = 0; id < kBaseTypeCount; id++)
        if (compile->IsWideCharacterVariable(id))
            return id;
    return -1;
}

} // namespace

int RCompile::ExecuteHighlightRealtime(Rint64 line, RVariant* text, RVariant* foreground, RVariant* background,
                                       int count, int* lineState, RDocumentLink* document)
{
    if (running.load())
        return -1;
    const bool lineFunction = highlightLineFunction >= 0;
    const int functionIndex = lineFunction ? highlightLineFunction : highlightBytesFunction;
    if (functionIndex < 0 || functionIndex >= userFunctions.GetCount())
        return -1;
    auto* function = static_cast<RUserFunction*>(userFunctions.Get(functionIndex));
    if (!function || function->errorMark || !text || !foreground || !background)
        return -1;

    const RRunContext saved = SaveState();
    const Rint64 savedBudget = functionCallBudget;
    // An endless loop in the callback would freeze painting: the call fails once its budget is spent.
    functionCallBudget = kFunctionCallBudget;
    scriptMode = 2;
    customFunction = function;
    customFunctionKind = -1;
    targetDocument = document;
    templateDocument = document;
    targetFile = document ? document->GetFile() : nullptr;
    CreateFileList(0);
    RProgress* progress = RProgress::FindProgress();
    if (progress)
        progress->EnableProgress(false);

    // Arguments: the line (or position), the text, both colour arrays and the line state by reference.
    std::vector<std::unique_ptr<RVariable>> references;
    std::vector<std::unique_ptr<RVariant>> values;
    RList args;
    auto byValue = [&](RVariant value) {
        values.push_back(std::make_unique<RVariant>(value));
        args.Add(values.back().get());
    };
    auto byReference = [&](RVariant* target) {
        references.emplace_back(CreateReferenceVariable(target));
        auto argument = std::make_unique<RVariant>(RVariant::kReference);
        argument->data.var = references.back().get();
        values.push_back(std::move(argument));
        args.Add(values.back().get());
        return references.back().get();
    };
    byValue(RVariant(kTypeSignedInt64, line));
    RVariable* textReference = byReference(text);
    if (text->type == RVariant::kArray + kTypeUnsignedShort && WideCharacterTypeId(this) >= 0) {
        textReference->typeId = static_cast<unsigned short>(WideCharacterTypeId(this));
        textReference->flags |= FLAG_WIDE;
    }
    byReference(foreground);
    byReference(background);
    byValue(RVariant(kTypeSignedInt, count));
    RVariant state(kTypeUnsignedShort, lineState ? *lineState & 0xFFFF : 0);
    if (lineFunction)
        byReference(&state);

    int result = 0;
    try {
        ExecuteUserFunction(function->declaration, &args, function);
        if (lineState && lineFunction)
            *lineState = int(state.data.i & 0xFFFF);
    } catch (const ERuntimeError&) {
        function->errorMark = 1;
        result = -2;
    } catch (const EExitException&) {
        function->errorMark = 1;
        result = -2;
    } catch (...) {
        function->errorMark = 1;
        result = -3;
        const QString name = function->declaration ? QString::fromUtf8(function->name) : QStringLiteral("expression");
        R_ShowStatusWarning(QStringLiteral("An error occurred executing function '") + name + QStringLiteral("'."));
    }
    // The references only borrow the caller's values.
    for (auto& reference : references)
        reference->value = nullptr;
    if (progress)
        progress->EnableProgress(true);
    functionCallBudget = savedBudget;
    RestoreState(saved);
    return result;
}
