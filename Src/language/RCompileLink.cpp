#include "RCompile.h"
#include "RDllCall.h"
#include "RList.h"
#include "RNode.h"
#include "RTypeNames.h"
#include "RTypedef.h"
#include "RUtilPath.h"
#include "RVariable.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <dlfcn.h>
#include <memory>
#include <vector>

namespace {

constexpr Ruint64 kLinkTypeMask = FLAG_STRUCT | FLAG_SIGNED | FLAG_UNSIGNED | FLAG_ENUM;

// The record that holds the library of the record's path: the first one of that path.
RLinkFile* LibraryOwner(std::vector<RLinkFile>& records, const RLinkFile* record)
{
    for (RLinkFile& candidate : records) {
        if (candidate.path == record->path)
            return &candidate;
    }
    return nullptr;
}

} // namespace

int RCompile::OpenLinkedFile(const QString& name)
{
    if (name.isEmpty())
        return -1;
    QString fileName = name;
    if (R_GetExtension(fileName).isEmpty())
        fileName += QStringLiteral(".so");
    RLinkFile record;
    record.name = name;
    record.path = LocateIncludeFile(fileName, 1);
    if (record.path.isEmpty())
        return -1;
    record.shared = LocateLinkFile(record.path) ? 1 : 0;
    record.startLine = GetNumLines();
    linkedFiles.push_back(record);
    return 0;
}

void RCompile::CloseLinkedFile()
{
    if (IsLinkedFileOpen())
        linkedFiles.back().endLine = GetNumLines();
}

int RCompile::LoadLinkedFile(RLinkFile* record)
{
    RLinkFile* owner = LibraryOwner(linkedFiles, record);
    if (!owner)
        return -1;
    if (owner->library)
        return 0;
    // Exactly the located file: a loader that also tries other names beside it could run a library that the user
    // never saw in the permission question. All symbols now, so a missing dependency fails here and not mid-call.
    owner->library = dlopen(QFile::encodeName(owner->path).constData(), RTLD_NOW | RTLD_LOCAL);
    return owner->library ? 0 : -1;
}

void* RCompile::ResolveLinkFunction(const RLinkFile* record, const char* symbol) const
{
    for (const RLinkFile& candidate : linkedFiles) {
        if (candidate.path == record->path)
            return candidate.library && symbol ? dlsym(candidate.library, symbol) : nullptr;
    }
    return nullptr;
}

void* RCompile::ResolveLinkFunction(int line, const char* symbol, int* loadFailed)
{
    *loadFailed = 0;
    RLinkFile* record = LocateLinkFile(line);
    if (!record)
        return nullptr;
    if (LoadLinkedFile(record) != 0) {
        *loadFailed = 1;
        return nullptr;
    }
    return ResolveLinkFunction(record, symbol);
}

void RCompile::UnloadAllLinkedFiles()
{
    if (linkedFiles.empty())
        return;
    for (RLinkFile& record : linkedFiles) {
        if (record.library) {
            dlclose(record.library);
            record.library = nullptr;
        }
    }
    for (_node* node = firstNode; node; node = node->next) {
        if (node->kind == NODE_LINKED_FUNCTION)
            node->aux3 = nullptr;
    }
}

void RCompile::DeleteLinkFile(RLinkFile* record)
{
    // Only the owner of a path ever holds its handle.
    if (record->library)
        dlclose(record->library);
    record->library = nullptr;
    for (auto it = linkedFiles.begin(); it != linkedFiles.end(); ++it) {
        if (&*it == record) {
            linkedFiles.erase(it);
            return;
        }
    }
}

void* RCompile::FormDLLPtr(Ruint64 value)
{
    return reinterpret_cast<void*>(std::uintptr_t(value));
}

int RCompile::CheckExecuteDLL(const _node* node, const char* functionName, const QString& libraryPath)
{
    if (scriptMode == 1)
        return 0;
    const QString question =
        QStringLiteral("Template '") + QFileInfo(fileName).fileName() +
        QStringLiteral("' is attempting to execute a function inside an external DLL. Would you like to give "
                       "permission to this template to execute these type of functions?\n\nLibrary: ") +
        libraryPath;
    return CheckTemplatePermission(node, functionName, 0x100, question,
                                   "Function '%s' does not have permission to execute functions inside DLLs.");
}

RVariant RCompile::ExecuteDllFunction(_node* node, RList* args, _node* declaration, RCompile* owner)
{
    RVariant result(kTypeSignedInt, 0);
    const char* name = R_NodeName(declaration);
    if (!name)
        name = "";
    const int declarationLine = R_NodeLine(declaration);
    const RLinkFile* link = owner->LocateLinkFile(declarationLine);
    CheckExecuteDLL(node, name, link ? link->path : QString());

    _node* parameters = declaration->right;
    const int received = args ? args->GetCount() : 0;
    int required = 0;
    const int total = CountListSize(parameters, &required);
    if (received < required || received > total) {
        const QByteArray range = required == total ? QByteArray::number(total)
                                                   : QByteArray::number(required) + " to " + QByteArray::number(total);
        RuntimeError(node, "Require %s arguments for '%s' but received %d.", range.constData(), name, received);
    }

    // The result's kind is part of the call, so a result that cannot be taken stops the call before it is made.
    int resultCode = -1;
    int resultKind = kDllVoid;
    if (auto* returnType = static_cast<_node*>(declaration->aux1)) {
        int typeId = 0;
        int valueType = 0;
        Ruint64 flags = 0;
        RTypedef* type = DoType(returnType, &typeId, &valueType, &flags, nullptr, 0);
        const bool arrayMark = declaration->aux4 != nullptr;
        resultCode = valueType;
        if (type && (type->arrayLength >= 0 || (flags & FLAG_OPEN_STRING))) {
            if (arrayMark)
                RuntimeError(declaration, "Multi-dimensional arrays cannot be returned from functions.");
            resultCode += RVariant::kArray;
        } else if (arrayMark) {
            resultCode += RVariant::kArray;
        }
        if (resultCode >= kTypeSignedByte && resultCode <= kTypeDouble)
            resultKind = resultCode;
        else if (resultCode >= RVariant::kString && resultCode <= RVariant::kWString)
            resultKind = kDllPointer;
        else
            RuntimeError(node, "Unsupported return type for function '%s'", name);
    }

    // Converted copies and evaluated defaults; array arguments point into their storage until the call returns.
    std::vector<std::unique_ptr<RVariant>> temporaries;
    auto converted = [&](const RVariant* source, int code) -> RVariant* {
        auto copy = std::make_unique<RVariant>();
        if (!source || copy->Cast(source, code) < 0)
            return nullptr;
        temporaries.push_back(std::move(copy));
        return temporaries.back().get();
    };
    std::vector<int> kinds;
    std::vector<Ruint64> words;
    std::vector<RVariant*> writable;
    int position = 0;
    for (_node* item = parameters; item; item = item->right, ++position) {
        _node* parameter = item->left;
        const int number = position + 1;
        RVariant* argument = nullptr;
        if (position < received) {
            argument = static_cast<RVariant*>(args->Get(position));
        } else {
            auto* expression = static_cast<_node*>(parameter->aux2);
            if (!expression)
                RuntimeError(node, "For '%s', argument %d was missing a default value.", name, number);
            temporaries.push_back(std::make_unique<RVariant>(DoExpression(expression, 0)));
            argument = temporaries.back().get();
        }

        int typeId = 0;
        int valueType = 0;
        Ruint64 flags = 0;
        RTypedef* type = DoType(parameter->left, &typeId, &valueType, &flags, nullptr, 0);
        if (type && type->baseType == kStructBaseType)
            RuntimeError(node,
                         "For function '%s', struct or union argument %d cannot be passed to a linked function as "
                         "the formats are not compatible.",
                         name, number);
        const bool isArray =
            R_ArgumentIsArray(parameter) || (type && type->arrayLength >= 0) || (flags & FLAG_OPEN_STRING) != 0;
        const int code = isArray ? valueType + RVariant::kArray : valueType;
        const bool byReference = R_ArgumentByReference(parameter);
        auto incompatible = [&] {
            RuntimeError(node, "For function '%s', argument %d was an incompatible type.", name, number);
        };
        // A variable of the parameter's type, array exactly when the parameter is one.
        auto sameType = [&](const RVariable* variable) {
            return variable && CompareTypeIndexes(variable->typeId, typeId) &&
                   ((variable->flags ^ flags) & kLinkTypeMask) == 0 && (variable->count >= 0) == isArray;
        };

        RVariant* passed = nullptr;
        if (byReference || (isArray && argument->IsReference())) {
            if (!argument->IsReference())
                RuntimeError(node, "For function '%s', argument %d required an l-value.", name, number);
            RVariable* variable = argument->data.var;
            if (!sameType(variable) || !variable->value)
                incompatible();
            // The library writes into the variable's own value only when the codes agree.
            passed = variable->value->type == code ? variable->value : converted(variable->value, code);
            if (passed == variable->value)
                writable.push_back(passed);
        } else {
            // A constant's or expression's value, or a scalar variable's, as a copy of the parameter's code: the
            // library never writes into the parse tree.
            RVariant* source = argument;
            if (argument->IsReference())
                source = argument->data.var ? argument->data.var->value : nullptr;
            passed = source && source->type == code && !isArray ? source : converted(source, code);
        }
        if (!passed)
            incompatible();
        int size = 0;
        const Ruint64 word = passed->ConvertToDllArgument(byReference ? 1 : 0, &size);
        if (size == 0)
            incompatible();
        kinds.push_back(isArray || byReference ? kDllPointer : code);
        words.push_back(word);
    }

    void* entry = declaration->aux3;
    if (!entry) {
        int loadFailed = 0;
        entry = owner->ResolveLinkFunction(declarationLine, name, &loadFailed);
        if (loadFailed)
            RuntimeError(node, "Could not load link file. Check the file is a valid %d-bit library.",
                         int(sizeof(void*) * 8));
        if (!entry)
            RuntimeError(node, "Could not resolve the symbol '%s' in the linked file.", name);
        declaration->aux3 = entry;
    }

    Ruint64 integer = 0;
    double floating = 0;
    if (R_CallWin64DLLProc(entry, int(words.size()), kinds.data(), words.data(), resultKind, &integer, &floating) != 0)
        RuntimeError(node, "Unsupported return type for function '%s'", name);
    // The library may have written anywhere in the values it was given.
    for (RVariant* value : writable)
        value->ForgetTextEnd();

    switch (resultKind) {
    case kDllVoid:
        break;
    case kTypeFloat:
    case kTypeDouble:
        result = RVariant(resultCode);
        result.CastDouble(resultKind == kTypeFloat ? double(float(floating)) : floating);
        break;
    case kDllPointer:
        if (resultCode <= RVariant::kUString) {
            const auto* text = static_cast<const char*>(FormDLLPtr(integer));
            result.SetString(text ? text : "");
        } else {
            const auto* text = static_cast<const char16_t*>(FormDLLPtr(integer));
            result.SetString(text ? QString::fromUtf16(text) : QString());
        }
        result.type = resultCode;
        break;
    default:
        result = RVariant(resultCode);
        result.CastUQuad(resultCode <= kTypeUnsignedInt ? (integer & 0xFFFFFFFFu) : integer);
        break;
    }
    return result;
}
