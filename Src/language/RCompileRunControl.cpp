#include "EExitException.h"
#include "RAppGlobals.h"
#include "RCompile.h"
#include "RList.h"
#include "RNode.h"
#include "RSettings.h"
#include "RUtilTyped.h"

QString RCompile::FunctionNameOf(const _node* node) const
{
    return node && node->value ? QString::fromUtf8(static_cast<const char*>(node->value)) : QString();
}

int RCompile::CheckScript(const _node* node)
{
    if (scriptMode == 1)
        return 0;
    const QByteArray name = FunctionNameOf(node).toUtf8();
    if (scriptMode == 0)
        RuntimeError(node, "Function '%s' can only be executed in a script.", name.constData());
    RuntimeError(node, "Function '%s' can not be executed here.", name.constData());
}

RVariant RCompile::Exit(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, 1, 4, -1, -1, -1, -1, 0);
    const int code = static_cast<const RVariant*>(args->Get(0))->data.i;
    RVariant result(4, code);
    ReturnValue(node, &result, 1);
    gExitCode = code;
    if (code < 0)
        gErrorsOccurred = true;
    throw EExitException();
}

RVariant RCompile::Terminate(_node* node, RList* args)
{
    // The default force of 1 is appended here, so the list owns it like the evaluated arguments.
    if (args && args->GetCount() == 0)
        args->Add(new RVariant(4, 1));
    CheckScript(node);
    CheckArguments(node, args, nullptr, 1, 4, -1, -1, -1, -1, 0);
    const int force = static_cast<const RVariant*>(args->Get(0))->data.i;
    terminateRequest = force == 1 ? 2 : 1;
    throw EExitException();
}

void RCompile::ReturnValue(const _node* node, const RVariant* value, int write)
{
    Q_UNUSED(node);
    if (!returnValue)
        returnValue = std::make_unique<RVariant>();
    if (value)
        returnValue->Copy(value);
    if (write)
        Output(1, kOutputLineBreak, GetReturnValOutputString(1));
}

QString RCompile::GetReturnValOutputString(int label) const
{
    const QString prefix = label ? QStringLiteral("Result = ") : QString();
    if (!returnValue)
        return prefix;
    const RVariant& value = *returnValue;
    if (value.IsString() || value.IsWString())
        return prefix + value.ToQString(0, 1, 1).left(256);
    char text[kTypeTextSize];
    if (value.WriteToString(text, 1, 0, gSettings->hexDisplayFormat) < 0)
        return prefix + value.ToQString(0, 1, 1).left(256);
    QString result = prefix + QString::fromLatin1(text);
    if (value.type >= 0 && value.type <= 7) {
        char hex[kTypeTextSize];
        if (value.WriteToString(hex, 2, 1, gSettings->hexDisplayFormat) == 0)
            result += QStringLiteral(" [") + QString::fromLatin1(hex) + QStringLiteral("]");
    }
    return result;
}
