#include "ReadFunctionText.h"

#include "EExitException.h"
#include "ERuntimeError.h"
#include "RCompile.h"
#include "RList.h"
#include "RVariable.h"

#include <memory>

namespace {

RUserFunction* Resolve(RCompile* compile, RCustomFunction* record)
{
    if (record->function)
        return record->function;
    if (record->name != "__expression")
        record->function = compile->FindUserFunction(record->name.c_str());
    if (!record->function && record->node) {
        auto made = std::make_unique<RUserFunction>();
        made->expression = record->node;
        record->function = made.get();
        compile->userFunctionRecords.push_back(std::move(made));
    }
    return record->function;
}

} // namespace

QString R_ReadFunctionText(RCompile* compile, RVariable* variable)
{
    const int index = variable->readFunction;
    if (index < 1 || index >= int(compile->customFunctions.size()))
        return QString();
    RUserFunction* function = Resolve(compile, compile->customFunctions[size_t(index)].get());
    if (!function || function->errorMark)
        return QStringLiteral("(error)");

    const RRunContext saved = compile->SaveState();
    compile->scriptMode = 2;
    compile->customFunction = function;
    std::unique_ptr<RVariable> reference(RCompile::CreateReferenceVariable(variable));
    QString text;
    try {
        RVariant result;
        if (function->declaration) {
            RVariant argument(RVariant::kReference);
            argument.data.var = reference.get();
            RList args;
            args.Add(&argument);
            result = compile->ExecuteUserFunction(variable->declaration, &args, function);
        } else {
            compile->currentStruct = reference.get();
            result = compile->ExecuteUserFunction(variable->declaration, nullptr, function);
        }
        text = result.IsString() || result.IsWString() ? result.ToQString(0, 0, 0) : result.ToQString(0, 1, 0);
    } catch (const ERuntimeError&) {
        function->errorMark = 1;
        text = QStringLiteral("(error)");
    } catch (const EExitException&) {
        function->errorMark = 1;
        text = QStringLiteral("(error)");
    }
    compile->RestoreState(saved);
    return text;
}
