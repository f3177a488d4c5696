#include "RBuiltinText.h"
#include "RCompile.h"
#include "RList.h"
#include "RNode.h"
#include "RUtilTyped.h"
#include "RVariable.h"

#include <QStringList>

using namespace rbuiltin;

namespace {

Rint64 AsInt64(const RVariant* value)
{
    RVariant converted;
    return converted.Cast(value, kInt64) < 0 ? 0 : converted.data.q;
}

} // namespace

QString RCompile::EnumToString(const RVariable* variable, const RTypedef* type, const RVariant* value,
                               int displayFormat, int flags) const
{
    if (!type || !value)
        return QString();
    if (flags == -1)
        flags = variable && ExtractVarEditorFromFlags(variable->flags) == 3;
    const Rint64 number = AsInt64(value);
    QStringList names;
    for (const REnumConstant* constant = type->enumConstants; constant; constant = constant->next) {
        const Rint64 own = AsInt64(&constant->value);
        if (flags) {
            if (own != 0 && (own & number) != 0)
                names << QString::fromUtf8(constant->name.c_str());
        } else if (own == number) {
            names << QString::fromUtf8(constant->name.c_str());
            break;
        }
    }
    QString text = names.join(QStringLiteral(" | "));
    if (!flags && displayFormat != -1 && !text.isEmpty()) {
        char numberText[kTypeTextSize];
        value->WriteToString(numberText, displayFormat, 1, 0);
        text = QStringLiteral("%1 (%2)").arg(text, QString::fromLatin1(numberText));
    }
    return text;
}

const RTypedef* RCompile::EnumArgument(_node* node, RList* args, const RVariant** value)
{
    const char* name = R_NodeName(node);
    if (args->GetCount() != 1)
        RuntimeError(node, "Function '%s' requires %d arguments, but %d were received.", name, 1, args->GetCount());
    const RVariant* argument = static_cast<RVariant*>(args->Get(0));
    const RVariable* variable = argument->IsReference() ? argument->data.var : nullptr;
    const RTypedef* type = nullptr;
    if (variable && variable->value && (variable->flags & FLAG_ENUM) && variable->count < 0) {
        int baseType = 0;
        Ruint64 flags = 0;
        type = FindTypedef(variable->typeId, variable->flags, &baseType, &flags);
    }
    if (!type || !type->enumConstants)
        RuntimeError(node, "Function '%s' did not receive a valid enum that could be converted to a string.", name);
    *value = variable->value;
    return type;
}

RVariant RCompile::EnumToString(_node* node, RList* args)
{
    const RVariant* value = nullptr;
    const RTypedef* type = EnumArgument(node, args, &value);
    return MakeString(EnumToString(nullptr, type, value, -1, 0).toUtf8());
}

RVariant RCompile::EnumFlagsToString(_node* node, RList* args)
{
    const RVariant* value = nullptr;
    const RTypedef* type = EnumArgument(node, args, &value);
    return MakeString(EnumToString(nullptr, type, value, -1, 1).toUtf8());
}

RVariant RCompile::EnumStringToFlags(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, 1, RVariant::kString, -1, -1, -1, -1, 0);
    const QString text = static_cast<RVariant*>(args->Get(0))->ToQStringFromUTF8();
    Rint64 result = 0;
    bool first = true;
    for (const QString& piece : text.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        const QByteArray part = piece.trimmed().toUtf8();
        for (const std::unique_ptr<RTypedef>& type : types)
            for (const REnumConstant* constant = type->enumConstants; constant; constant = constant->next) {
                if (part != constant->name.c_str())
                    continue;
                const Rint64 own = AsInt64(&constant->value);
                result = first ? own : result | own;
                first = false;
            }
    }
    return RVariant(kInt64, result);
}
