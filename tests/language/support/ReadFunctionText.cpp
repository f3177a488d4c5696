#include "ReadFunctionText.h"

#include "EExitException.h"
#include "ERuntimeError.h"
#include "RCompile.h"
#include "RVariable.h"

#include <memory>

QString R_ReadFunctionText(RCompile* compile, RVariable* variable)
{
    const int index = variable->Attributes().readFunction;
    if (index < 1 || index >= int(compile->customFunctions.size()))
        return QString();
    RUserFunction* function = compile->ResolveCustomFunction(compile->customFunctions[size_t(index)].get());
    if (!function || function->errorMark)
        return QStringLiteral("(error)");

    const RRunContext saved = compile->SaveState();
    compile->scriptMode = 2;
    compile->customFunction = function;
    std::unique_ptr<RVariable> reference(RCompile::CreateReferenceVariable(variable));
    QString text;
    try {
        const RVariant result = compile->CallAttachedFunction(variable->declaration, function, reference.get());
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
