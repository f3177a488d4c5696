#include "RCompile.h"
#include "RCompileConnect.h"
#include "RDocumentLink.h"
#include "RFile.h"
#include "RMemberList.h"
#include "RNode.h"
#include "RProgress.h"
#include "RSettings.h"
#include "RTypeNames.h"
#include "RVariable.h"

#include <QMessageBox>
#include <cstring>
#include <memory>
#include <vector>

namespace {

int TypeSize(int code)
{
    return code >= 0 && code < kTypeCount ? gTypeSizes[code] : 0;
}

// The list a new variable of this run goes into: a local of a running function goes to its frame.
RQuickList* TargetList(RCompile* compile, Ruint64 flags)
{
    if (compile->currentStruct && !((flags & FLAG_LOCAL) && compile->runningFunction))
        return nullptr;
    if (compile->locals)
        return compile->locals;
    if (!compile->variables)
        compile->variables = std::make_unique<RQuickList>();
    return compile->variables.get();
}

void EnsureChildren(const RCompile* compile, RVariable* structure)
{
    if (structure->children)
        return;
    structure->children = new RMemberList();
    // An element of an element-by-element array is counted by its type; the array itself is not.
    const RTypedef* type = structure->flags & FLAG_COLLAPSIBLE ? nullptr : compile->GetTypedef(structure->typeId);
    if (type && type->memberHint > 0)
        structure->children->SetCapacity(type->memberHint);
}

void ApplyExtra(RVariable* variable, const RExtraVarData* extra)
{
    if (!extra)
        return;
    variable->SetAttributes({extra->comment, extra->name, extra->disasm, extra->readFunc, extra->writeFunc,
                             extra->sizeFunc, extra->hiddenFunc});
}

void ReverseUnits(unsigned char* bytes, Rint64 count, int unit)
{
    if (unit < 2)
        return;
    for (Rint64 i = 0; i < count; i++) {
        unsigned char* element = bytes + i * unit;
        for (int a = 0, b = unit - 1; a < b; a++, b--)
            std::swap(element[a], element[b]);
    }
}

} // namespace

bool RCompile::IsWideCharacterVariable(const RVariable* variable)
{
    return (variable->flags & FLAG_WIDE) != 0 && variable->count < 0;
}

bool RCompile::IsWideStringVariable(const RVariable* variable)
{
    return (variable->flags & FLAG_WIDE) != 0 && (variable->count >= 0 || (variable->flags & FLAG_OPEN_STRING));
}

int RCompile::GetVariableValueType(const RVariable* variable) const
{
    if (variable->flags & FLAG_STRUCT)
        return kStructBaseType;
    int base = -1;
    if (!FindTypedef(variable->typeId, variable->flags, &base, nullptr))
        return -1;
    return base;
}

Rint64 RCompile::GetEndOfFile() const
{
    if (!targetFile)
        return 0;
    const Rint64 size = targetFile->GetSize();
    if (limitSize > 0 && offsetStart + limitSize < size)
        return offsetStart + limitSize;
    return size;
}

Rint64 RCompile::AutoStringLength(Rint64 position, int stopAtLineEnd, int unitSize, int bigEndianUnits, Rint64 maxCount)
{
    const Rint64 end = GetEndOfFile();
    if (!targetFile || position < 0 || position >= end || (unitSize != 1 && unitSize != 2))
        return 0;
    // Strings are short as a rule: small reads keep a long run of them cheap.
    unsigned char buffer[256];
    Rint64 units = 0;
    Rint64 at = position;
    bool afterReturn = false;
    while (at + unitSize <= end) {
        const Rint64 want = std::min<Rint64>(Rint64(sizeof buffer), (end - at) / unitSize * unitSize);
        const Rint64 got = targetFile->ReadBytes(at, want, buffer, 1);
        if (got < unitSize)
            break;
        for (Rint64 i = 0; i + unitSize <= got; i += unitSize) {
            const unsigned unit = unitSize == 1 ? buffer[i]
                                                : (bigEndianUnits ? unsigned(buffer[i]) << 8 | buffer[i + 1]
                                                                  : unsigned(buffer[i + 1]) << 8 | buffer[i]);
            // A line ends after a lone carriage return, before the unit that follows it.
            if (stopAtLineEnd && afterReturn && unit != '\n')
                return units;
            afterReturn = unit == '\r';
            units++;
            if (unit == 0 || (stopAtLineEnd && unit == '\n') || (maxCount > 0 && units >= maxCount))
                return units;
        }
        at += got / unitSize * unitSize;
    }
    return units;
}

RVariable* RCompile::NewVariable(_node* declarator, const char* name, int typeId, int valueType, Ruint64 flags,
                                 Rint64 count, int makeValue, const RExtraVarData* extra, int allowRedeclare)
{
    auto makeValueFor = [&](RVariable* variable) {
        if (!makeValue)
            return;
        auto value = std::make_unique<RVariant>(valueType);
        if (count >= 0) {
            value->InitArray(valueType + RVariant::kArray, int(count));
        } else if (flags & FLAG_OPEN_STRING) {
            value->InitArray(valueType + RVariant::kArray, 0);
            if (count == -1)
                variable->count = 0;
        }
        delete variable->value;
        variable->value = value.release();
    };

    if (flags & FLAG_TEMPORARY) {
        auto variable = std::make_unique<RVariable>();
        variable->name = name ? name : "__";
        variable->typeId = static_cast<unsigned short>(typeId);
        variable->flags = flags;
        variable->count = count;
        variable->declaration = declarator;
        ApplyExtra(variable.get(), extra);
        makeValueFor(variable.get());
        return variable.release();
    }

    RQuickList* list = TargetList(this, flags);
    RVariable* owner = nullptr;
    if (!list) {
        owner = currentStruct;
        EnsureChildren(this, owner);
        list = owner->children;
    }
    if (declarator) {
        if (auto* old = static_cast<RVariable*>(list->Find(name))) {
            if (allowRedeclare && old->IsLocal()) {
                old->typeId = static_cast<unsigned short>(typeId);
                old->flags = flags;
                old->count = count;
                makeValueFor(old);
                return old;
            }
            RuntimeError(declarator, "Variable '%s' has already been declared.", name);
        }
    }
    auto variable = std::make_unique<RVariable>();
    variable->name = name;
    variable->typeId = static_cast<unsigned short>(typeId);
    variable->flags = flags;
    variable->count = count;
    variable->declaration = declarator;
    variable->parent = (flags & FLAG_LOCAL) && runningFunction ? nullptr : currentStruct;
    ApplyExtra(variable.get(), extra);
    makeValueFor(variable.get());
    RVariable* raw = variable.release();
    list->Add(raw->name.c_str(), raw, false);
    return raw;
}

RVariable* RCompile::NewStructVariable(_node* declarator, const char* name, int typeId, int valueType, Ruint64 flags,
                                       Rint64 count, int bitWidth, const RExtraVarData* extra, int* positioned)
{
    if (scriptMode == 0 && templateDocument != targetDocument)
        RuntimeError(declarator, "Template variables cannot be defined in other files. Use local variables and "
                                 "read functions instead.");
    const bool isStruct = valueType == kStructBaseType;
    if (inUnion && currentStruct) {
        bitfieldType = -1;
        bitfieldBits = 0;
        if (!(currentStruct->flags & FLAG_COLLAPSIBLE))
            position = currentStruct->start;
    }

    Rint64 bitfieldSpan = 0;
    int bitOffset = 0;
    if (bitWidth != -1) {
        if (isStruct)
            RuntimeError(declarator, "Bitfields not allowed with structures or unions.");
        const int unit = TypeSize(valueType);
        const int unitBits = unit * 8;
        const bool rightToLeft = bigEndian ? bitfieldRightToLeftBig : bitfieldRightToLeftLittle;
        if (bitWidth > unitBits)
            RuntimeError(declarator, "Bitfield size is too large.");
        if (bitfieldPadding) {
            if (bitfieldType != -1 && RVariant::TypeToUnsigned(bitfieldType) == RVariant::TypeToUnsigned(valueType) &&
                bitfieldBits + bitWidth <= unitBits) {
                if (position >= unit)
                    position -= unit;
                bitOffset = bitfieldBits;
                bitfieldBits += bitWidth;
            } else if (bitWidth < unitBits) {
                bitfieldType = valueType;
                bitfieldBits = bitWidth;
                bitOffset = 0;
            } else {
                bitWidth = 0;
                bitfieldType = -1;
                bitfieldBits = 0;
            }
            bitfieldSpan = unit;
            if (bitWidth && !rightToLeft)
                bitOffset = unitBits - bitWidth - bitOffset;
        } else {
            if (bitfieldBits > 0 && position > 0)
                position--;
            if (firstMember && currentStruct)
                simpleStruct = 0;
            const int used = bitfieldBits;
            bitfieldSpan = (used + bitWidth + 7) / 8;
            bitOffset = used;
            bitfieldBits = (used + bitWidth) % 8;
            bitfieldType = valueType;
            if (!rightToLeft)
                bitOffset = int(bitfieldSpan * 8) - bitWidth - bitOffset;
            // The flag records the bit order of a packed field, not the byte order.
            flags &= ~FLAG_BIG_ENDIAN;
            if (!rightToLeft)
                flags |= FLAG_BIG_ENDIAN;
        }
        if (!name || !name[0]) {
            position += bitfieldSpan;
            return nullptr;
        }
        if (bitWidth == 1 && bitfieldCheckBoxes && !(flags & FLAG_ENUM) && ExtractVarEditorFromFlags(flags) == 0)
            EncodeVarEditorToFlags(2, &flags);
    } else if (!isStruct) {
        bitfieldType = -1;
        bitfieldBits = 0;
    }

    auto variable = std::make_unique<RVariable>();
    variable->name = name;
    variable->start = position;
    variable->count = count;
    variable->typeId = static_cast<unsigned short>(typeId);
    if (bigEndian && !(bitWidth > 0 && !bitfieldPadding))
        flags |= FLAG_BIG_ENDIAN;
    variable->flags = flags;
    variable->declaration = declarator;
    variable->parent = currentStruct;
    variable->bitWidth = static_cast<unsigned char>(bitWidth > 0 ? bitWidth : 0);
    variable->bitOffset = static_cast<unsigned char>(bitWidth > 0 ? bitOffset : 0);
    variable->color = color;
    if (extra) {
        if (flags & FLAG_FGCOLOR_FUNC)
            variable->color.fore = extra->fgColor;
        else if (extra->fgColor != kColorUnset)
            variable->color.fore = extra->fgColor;
        if (flags & FLAG_BGCOLOR_FUNC)
            variable->color.back = extra->bgColor;
        else if (extra->bgColor != kColorUnset)
            variable->color.back = extra->bgColor;
    }
    ApplyExtra(variable.get(), extra);

    if (flags & (FLAG_POS_FUNC | FLAG_LOCALPOS_FUNC)) {
        const bool local = (flags & FLAG_LOCALPOS_FUNC) != 0;
        Rint64 start = ExecuteSizeFunction(declarator, extra ? extra->posFunc : 0, variable.get(),
                                           local ? kFunctionLocalPos : kFunctionPos);
        if (local && currentStruct)
            start += currentStruct->start;
        variable->start = start;
        position = start;
        if (positioned)
            *positioned = 1;
    }

    if (isStruct) {
        variable->size = 0;
    } else if (flags & FLAG_OPEN_STRING) {
        const int unit = TypeSize(valueType);
        if (unit != 1 && !(unit == 2 && (flags & FLAG_WIDE)))
            RuntimeError(declarator, "Invalid array size in declaration.");
        const Rint64 units = AutoStringLength(variable->start, 0, unit, (flags & FLAG_BIG_ENDIAN) != 0, -1);
        variable->count = units;
        variable->size = units * unit;
        simpleStruct = 0;
    } else if (valueType == kTypeOpcode) {
        // The mode is needed to measure the instruction, so an attached disassembly function runs first.
        if (variable->flags & FLAG_DISASM_FUNC) {
            variable->flags &= ~FLAG_DISASM_FUNC;
            variable->SetDisasmMode(int(
                ExecuteSizeFunction(declarator, variable->Attributes().disasmMode, variable.get(), kFunctionDisasm)));
        }
        // The variable keeps the mode it was measured in, whatever the run selects later.
        variable->SetDisasmMode(DisasmModeOf(variable.get()));
        if (!DisasmModeIsValid(variable->Attributes().disasmMode))
            RuntimeError(declarator, "Opcode requires disasm mode. Use &lt;disasm=...&gt; or DisasmSetMode.");
        if (count < 0) {
            // Bytes that do not decode still make a one-byte instruction, so the position always moves on.
            variable->size =
                DisasmInstructionLength(variable->start, variable.get(), variable->Attributes().disasmMode, 0);
        } else {
            variable->size = count;
        }
    } else if (count >= 0) {
        variable->size = count * TypeSize(valueType);
    } else if (bitWidth > 0) {
        variable->size = bitfieldSpan;
    } else {
        variable->size = TypeSize(valueType);
    }

    if (variable->start + variable->size > GetEndOfFile()) {
        if (inspectorRun || bookmarkRun) {
            variable->size = 0;
            if (variable->count > 0)
                variable->count = 0;
        } else if (!sizeofNode) {
            RuntimeError(declarator, "Template passed end of file at variable '%s'.", name);
        }
    }

    if (!isStruct) {
        UpdateProgress(declarator, variable->size);
        if (variable->flags & (FLAG_FGCOLOR_FUNC | FLAG_BGCOLOR_FUNC | FLAG_HIDDEN_FUNC))
            ApplyStructFunctions(declarator, variable.get());
    }
    if (!(variable->flags & (FLAG_FORMAT | FLAG_FORMAT_MASK | FLAG_DECIMALHEX)))
        EncodeFormatToFlags(displayFormat, &variable->flags);

    RVariable* raw = variable.get();
    RQuickList* list = nullptr;
    if ((flags & FLAG_LOCAL) && runningFunction) {
        raw->parent = nullptr;
        list = locals;
    } else if (currentStruct) {
        EnsureChildren(this, currentStruct);
        list = currentStruct->children;
    } else {
        if (!variables)
            variables = std::make_unique<RQuickList>();
        list = variables.get();
    }
    if (auto* previous = static_cast<RVariable*>(list->Find(raw->name.c_str()))) {
        if (raw->count >= 0)
            RuntimeError(declarator, "Duplicate array not allowed (place the array inside of a struct).");
        if (previous->duplicate == -1)
            previous->duplicate = 0;
        raw->duplicate = previous->duplicate + 1;
    }
    if (inUnion && currentStruct && !(currentStruct->flags & FLAG_COLLAPSIBLE)) {
        if (raw->size > currentStruct->size)
            currentStruct->size = raw->size;
    } else {
        position = raw->start + raw->size;
    }
    list->Add(raw->name.c_str(), variable.release(), false);
    firstMember = 0;

    if (!loadTarget && variableCount >= 0 && ++variableCount > 1000000)
        AskAboutManyVariables();
    return raw;
}

RVariable* RCompile::ReadStructureVariable(_node* node, RVariable* variable, int noError)
{
    RFile* file = scriptMode == 0 && templateDocument ? templateDocument->GetFile() : targetFile;
    if (variable->IsLocal() || (variable->flags & FLAG_STRUCT))
        return variable;
    if (!file)
        RuntimeError(node, "Trying to read variable but no file is active. Use FileSelect.");
    if (variable->start + variable->size > file->GetSize()) {
        if (noError)
            return nullptr;
        RuntimeError(node, "Template read off end of file.");
    }
    if (variable->start < 0) {
        if (noError)
            return nullptr;
        RuntimeError(node, "Could not read variable value. The variable may not be fully created.");
    }
    if (variable->size == 0 && (inspectorRun || bookmarkRun))
        return noError ? nullptr : variable;

    const int code = GetVariableValueType(variable);
    const int big = (variable->flags & FLAG_BIG_ENDIAN) != 0;
    if (!variable->value)
        variable->value = new RVariant(code);
    RVariant* value = variable->value;
    if (variable->count >= 0 && code == kTypeOpcode) {
        // An opcode array's value is its instruction table, kept once computed.
        if (value->type != RVariant::kOpcodeArray || value->length == 0)
            DisasmCalculateOpcodeArray(variable, variable->start, variable->size, 0, file);
        return variable;
    }
    if (variable->count >= 0) {
        ReadFileBytes(file, variable->start, variable->size, variable->count, 0, 0, big, code, value);
        if (!value->IsArray())
            RuntimeError(node, "Internal error (array type).");
        return variable;
    }
    if (variable->bitWidth > 0) {
        ReadFileBytes(file, variable->start, variable->size, -1, variable->bitWidth, variable->bitOffset, big, code,
                      value);
        return variable;
    }
    if (code == kTypeOpcode) {
        // An instruction has its own length; the value keeps its first bytes.
        unsigned char bytes[16] = {};
        const int span = int(std::min<Rint64>(variable->size, 8));
        file->ReadBytes(variable->start, span, bytes, 1);
        value->FreeArray();
        value->type = code;
        value->data.uq = 0;
        std::memcpy(value->data.bytes, bytes, size_t(span));
        return variable;
    }
    if (variable->size != TypeSize(code))
        RuntimeError(node, "Internal error (variable size).");
    ReadFileBytes(file, variable->start, variable->size, -1, 0, 0, big, code, value);
    return variable;
}

void RCompile::ReadFileBytes(RFile* file, Rint64 start, Rint64 size, Rint64 count, int bitWidth, int bitOffset,
                             bool big, int code, RVariant* value)
{
    if (count >= 0) {
        const int unit = TypeSize(code);
        value->InitArray(code + RVariant::kArray, int(count), 1);
        if (!value->IsArray() || count == 0 || unit <= 0)
            return;
        auto* storage = static_cast<unsigned char*>(value->data.p);
        const Rint64 bytes = count * unit;
        const Rint64 got = file->ReadBytes(start, bytes, storage, 1);
        if (got < bytes)
            std::memset(storage + (got > 0 ? got : 0), 0, size_t(bytes - (got > 0 ? got : 0)));
        if (big)
            ReverseUnits(storage, count, unit);
        return;
    }
    unsigned char bytes[16] = {};
    if (bitWidth > 0) {
        const int span = int(std::min<Rint64>(size, 16));
        file->ReadBytes(start, span, bytes, 1);
        value->type = code;
        value->ReadBitfieldFromArray(bytes, span, big, bitWidth, bitOffset);
        return;
    }
    file->ReadBytes(start, size, bytes, 1);
    value->FreeArray();
    value->type = code;
    value->ReadFromBytes(bytes, big);
}

void RCompile::UpdateVariable(_node* node, RVariable* variable, int freeTemporary)
{
    std::unique_ptr<RVariable> owned(freeTemporary && variable->IsTemporary() ? variable : nullptr);
    if (variable->IsLocal()) {
        if (variable->flags & FLAG_CONST)
            RuntimeError(node, "Could not assign to constant variable.");
        if ((variable->flags & FLAG_ARRAY_ELEMENT) && variable->parent && variable->parent->value && variable->value)
            variable->value->SetItem(variable->parent->value, int(variable->start));
        return;
    }
    if (scriptMode != 1)
        RuntimeError(node,
                     "Could not assign to a non-local variable in a template. Use a script or the calculator to edit "
                     "this file.");
    if (variable->flags & FLAG_CONST)
        RuntimeError(node, "Could not assign to constant variable.");
    if (!targetFile || !variable->value || (variable->flags & FLAG_STRUCT))
        return;
    const int code = GetVariableValueType(variable);
    // Nothing converts to an opcode, and an opcode array's value is its instruction table, not bytes.
    if (code == kTypeOpcode)
        return;
    const int big = (variable->flags & FLAG_BIG_ENDIAN) != 0;
    RVariant* value = variable->value;
    if (variable->count >= 0) {
        const int unit = TypeSize(code);
        if (!value->IsArray() || Rint64(value->length) * unit != variable->size)
            RuntimeError(node, "Could not write array because the dimensions have changed.");
        std::vector<unsigned char> bytes(size_t(variable->size));
        if (variable->size > 0)
            std::memcpy(bytes.data(), value->data.p, bytes.size());
        if (big)
            ReverseUnits(bytes.data(), variable->count, unit);
        targetFile->ChangeBytes(variable->start, variable->size, bytes.data(), -1, 1);
        return;
    }
    unsigned char bytes[16] = {};
    if (variable->bitWidth > 0) {
        const int span = int(std::min<Rint64>(variable->size, 16));
        targetFile->ReadBytes(variable->start, span, bytes, 1);
        value->WriteBitfieldToArray(bytes, span, big, variable->bitWidth, variable->bitOffset);
        targetFile->ChangeBytes(variable->start, span, bytes, -1, 1);
        return;
    }
    RVariant converted;
    converted.Cast(value, code);
    converted.WriteToBytes(bytes, big);
    targetFile->ChangeBytes(variable->start, variable->size, bytes, -1, 1);
}

void RCompile::FreeVariable(RVariable* variable)
{
    delete variable;
}

RVariable* RCompile::FindVariable(RQuickList* list, const char* name, int duplicate) const
{
    if (!list)
        return nullptr;
    RVariable* found = static_cast<RVariable*>(list->Find(name));
    if (found && (found->flags & FLAG_COLLAPSIBLE) && found->children) {
        list = found->children;
        found = static_cast<RVariable*>(list->Find(name));
    }
    if (!found || duplicate < 0)
        return found;
    if (found->duplicate == duplicate)
        return found;
    // The name finds its most recent variable, which has the highest duplicate index; a unique name has none. An
    // indexed local (s[i] of a top-level string) would otherwise scan every variable of the list for each access.
    if (duplicate > found->duplicate)
        return nullptr;
    for (int i = std::min(duplicate, list->GetCount()); i < list->GetCount(); i++) {
        auto* candidate = static_cast<RVariable*>(list->Get(i));
        if (candidate->duplicate == duplicate && candidate->name == name)
            return candidate;
    }
    return nullptr;
}

int RCompile::FindVariable(const RVariable* variable) const
{
    return variables ? variables->Find(const_cast<RVariable*>(variable)) : -1;
}

int RCompile::GetNumVariables() const
{
    return variables ? variables->GetCount() : 0;
}

RVariable* RCompile::GetVariable(int index) const
{
    if (!variables || index < 0 || index >= variables->GetCount())
        return nullptr;
    return static_cast<RVariable*>(variables->Get(index));
}

void RCompile::DeleteVariable(int index)
{
    RVariable* variable = GetVariable(index);
    if (!variable)
        return;
    InvalidateFindIndex();
    // A variable added without a name (the bookmarks) has no index entry to take out with its slot.
    if (variables->Remove(variable->name.c_str(), index) == 0)
        variables->Delete(index);
    if (currentStruct == variable)
        currentStruct = nullptr;
    delete variable;
}

void RCompile::ClearAllTypeFlags(RVariable* variable, Ruint64 mask)
{
    variable->flags &= ~mask;
    if (variable->children && !variable->IsReference()) {
        for (int i = 0; i < variable->children->GetCount(); i++)
            ClearAllTypeFlags(static_cast<RVariable*>(variable->children->Get(i)), mask);
    }
}

RVariable* RCompile::CreateReferenceVariable(RVariable* variable)
{
    auto* reference = new RVariable();
    reference->name = variable->name;
    reference->typeId = variable->typeId;
    reference->flags = variable->flags | FLAG_REFERENCE | FLAG_TEMPORARY;
    reference->count = variable->count;
    reference->start = variable->start;
    reference->size = variable->size;
    reference->color = variable->color;
    reference->bitWidth = variable->bitWidth;
    reference->bitOffset = variable->bitOffset;
    reference->children = variable->children;
    reference->parent = variable->parent;
    reference->value = variable->value;
    reference->declaration = variable->declaration;
    reference->duplicate = variable->duplicate;
    return reference;
}

RVariable* RCompile::CreateReferenceVariable(RVariant* value)
{
    auto* reference = new RVariable();
    reference->name = "__";
    const int code = value->IsArray() ? value->type - RVariant::kArray : value->type;
    const int typeId = FindTypedefFromBaseType(code);
    reference->typeId = static_cast<unsigned short>(typeId < 0 ? 0 : typeId);
    reference->flags = FLAG_LOCAL | FLAG_REFERENCE | FLAG_TEMPORARY;
    reference->count = value->IsArray() ? value->length : -1;
    reference->value = value;
    return reference;
}

void RCompile::CopyReferenceChildren(RVariable* reference, RVariable* source)
{
    reference->children = source->children;
    reference->flags |= FLAG_REFERENCE;
    if (!source->children)
        return;
    for (int i = 0; i < source->children->GetCount(); i++)
        static_cast<RVariable*>(source->children->Get(i))->parent = reference;
}

Rint64 RCompile::UpdateStartForReference(const RVariable* reference, const RVariable* member, Rint64 position)
{
    if (!reference || !member || !member->parent)
        return position;
    return position + (reference->start - member->parent->start);
}

void RCompile::CopyLocalStructVars(RVariable* destination, const RVariable* source)
{
    if (destination->children && !destination->IsReference()) {
        for (int i = 0; i < destination->children->GetCount(); i++)
            delete static_cast<RVariable*>(destination->children->Get(i));
        destination->children->Clear();
    }
    if (!source->children)
        return;
    if (!destination->children || destination->IsReference()) {
        destination->children = new RMemberList();
        destination->flags &= ~FLAG_REFERENCE;
    }
    for (int i = 0; i < source->children->GetCount(); i++) {
        const auto* from = static_cast<const RVariable*>(source->children->Get(i));
        auto* copy = new RVariable();
        copy->name = from->name;
        copy->count = from->count;
        copy->duplicate = from->duplicate;
        copy->typeId = from->typeId;
        copy->flags = from->flags & ~(FLAG_TEMPORARY | FLAG_REFERENCE);
        copy->start = from->start;
        copy->size = from->size;
        copy->parent = destination;
        if (from->value)
            copy->value = new RVariant(*from->value);
        CopyLocalStructVars(copy, from);
        destination->children->Add(copy->name.c_str(), copy, false);
    }
}

void RCompile::CopyLocalStruct(_node* node, RVariable* destination, const RVariable* source)
{
    if (destination->typeId != source->typeId)
        RuntimeError(node, "Incompatible types in assignment.");
    CopyLocalStructVars(destination, source);
}

void RCompile::AskAboutManyVariables()
{
    variableCount = -1;
    if (!gSettings->showCompileWarnings || !gSettings->GetShowCompileWarningType(kWarnManyVariables) || !connect)
        return;
    int answer = 0;
    int check = 0;
    emit connect->onMessageBoxWithCheck(
        int(QMessageBox::Warning),
        QStringLiteral("Warning: This template is defining a large number of variables. Consider modifying the "
                       "template to use On-Demand Structures or Optimized Arrays. Would you like to continue "
                       "execution of this template?"),
        QStringLiteral("Do not show this message again"), &check, QStringLiteral("C&ontinue"), 0,
        QStringLiteral("&Cancel"), 1, QString(), -1, QString(), -1, QString(), &answer);
    connect->WaitForSlot();
    if (answer == 1) {
        // The next UpdateProgress ends the run.
        if (RProgress* progress = RProgress::FindProgress())
            progress->cancelState.store(1);
        return;
    }
    if (check)
        gSettings->SetShowCompileWarningType(kWarnManyVariables, 0);
}
