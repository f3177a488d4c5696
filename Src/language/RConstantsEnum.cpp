#include "RCompile.h"
#include "RFunctionList.h"
#include "RQuickList.h"
#include "RTypeNames.h"
#include "RVariable.h"

#include <cstring>

namespace {

constexpr Ruint64 kConstantFlags = FLAG_CONST | FLAG_LOCAL | FLAG_TEMPORARY;

RVariant BaseConstantValue(const RBaseConstant& constant)
{
    if (constant.valueType == kTypeDouble) {
        RVariant value(kTypeDouble);
        value.data.d = constant.doubleValue;
        return value;
    }
    RVariant value(kTypeSignedInt);
    value.data.i = constant.intValue;
    return value;
}

std::unique_ptr<RVariable> NewConstantVariable(const std::string& name, int typeId, const RVariant& value)
{
    auto variable = std::make_unique<RVariable>();
    variable->name = name;
    variable->typeId = static_cast<unsigned short>(typeId);
    variable->flags = kConstantFlags;
    variable->count = -1;
    variable->value = new RVariant(value);
    return variable;
}

int ToInt(const RVariant& value)
{
    RVariant converted(kTypeSignedInt);
    if (converted.Cast(&value, kTypeSignedInt) != 0)
        return 0;
    return converted.data.i;
}

} // namespace

const REnumConstant* RCompile::FindOwnEnumConstant(const char* name) const
{
    if (enumConstantsIndexed > enumConstants.size()) { // the list was cleared
        enumConstantIndex.clear();
        enumConstantsIndexed = 0;
    }
    // Every name a look-up does not remember comes here first: without enums it need not be hashed.
    if (enumConstants.empty())
        return nullptr;
    for (; enumConstantsIndexed < enumConstants.size(); enumConstantsIndexed++) {
        const REnumConstant* constant = enumConstants[enumConstantsIndexed].get();
        enumConstantIndex.try_emplace(constant->name, constant);
    }
    const auto found = enumConstantIndex.find(std::string_view(name));
    return found == enumConstantIndex.end() ? nullptr : found->second;
}

std::unique_ptr<RVariable> RCompile::FindConstant(const char* name) const
{
    const RBaseConstant* constant = R_FindBaseConstant(name);
    if (!constant)
        return nullptr;
    return NewConstantVariable(constant->name, 0, BaseConstantValue(*constant));
}

std::unique_ptr<RVariable> RCompile::FindEnumConstant(const char* name) const
{
    const REnumConstant* constant = name ? FindOwnEnumConstant(name) : nullptr;
    if (!constant)
        return nullptr;
    return NewConstantVariable(constant->name, constant->typeId, constant->value);
}

REnumConstant* RCompile::NewEnumConstant(const _node*, const char* name, const RVariant* value, int, int enumTypeId)
{
    if (!name || !value || R_FindBaseConstant(name) || FindOwnEnumConstant(name))
        return nullptr;
    auto constant = std::make_unique<REnumConstant>();
    constant->name = name;
    constant->value = *value;
    constant->typeId = enumTypeId;
    enumConstants.push_back(std::move(constant));
    return enumConstants.back().get();
}

int RCompile::CalculateConstant(const char* name, int* status) const
{
    int unused = 0;
    int& result = status ? *status : unused;
    result = 0;
    if (!name) {
        result = -1;
        return 0;
    }
    if (const RBaseConstant* constant = R_FindBaseConstant(name))
        return ToInt(BaseConstantValue(*constant));
    const RVariable* variable = variables ? static_cast<const RVariable*>(variables->Find(name)) : nullptr;
    if (!variable) {
        result = -1;
        return 0;
    }
    if (!variable->IsLocal()) {
        result = -2;
        return 0;
    }
    return variable->value ? ToInt(*variable->value) : 0;
}

void RCompile::BuildHashTables()
{
    // Both tables build themselves on first use; touching them here keeps that cost out of the first lookup of a
    // run.
    R_FindBaseConstant("");
    R_FindBaseFunction("");
}
