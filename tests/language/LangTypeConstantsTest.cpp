#include "RCompile.h"
#include "RQuickList.h"
#include "RTypeNames.h"
#include "RVariable.h"

#include <cstring>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

constexpr Ruint64 kTemporaryConstant = 0x32000000;

TEST(LangTypeConstants, EveryBuiltInConstantResolvesToItsRecord)
{
    RCompile::BuildHashTables();
    RCompile compile;
    std::set<std::string> names;
    for (const RBaseConstant& record : gBaseConstants) {
        ASSERT_NE(record.name, nullptr);
        SCOPED_TRACE(record.name);
        EXPECT_TRUE(names.insert(record.name).second);
        std::unique_ptr<RVariable> variable = compile.FindConstant(record.name);
        ASSERT_NE(variable, nullptr);
        EXPECT_EQ(variable->name, record.name);
        EXPECT_EQ(variable->typeId, 0);
        EXPECT_EQ(variable->flags, kTemporaryConstant);
        EXPECT_EQ(variable->count, -1);
        ASSERT_NE(variable->value, nullptr);
        ASSERT_TRUE(record.valueType == kTypeSignedInt || record.valueType == kTypeDouble);
        EXPECT_EQ(variable->value->type, record.valueType);
        if (record.valueType == kTypeSignedInt) {
            EXPECT_EQ(variable->value->data.i, record.intValue);
        } else {
            EXPECT_EQ(variable->value->data.d, record.doubleValue);
        }
    }
    EXPECT_EQ(names.size(), size_t(kBaseConstantCount));
}

TEST(LangTypeConstants, SpotValues)
{
    const std::pair<const char*, int> cases[] = {
        {"true", 1},
        {"FALSE", 0},
        {"cRed", 0x0000FF},
        {"cBlue", 0xFF0000},
        {"cLtPurple", 0xFFE0FF},
        {"cNone", -1},
        {"idNo", 8},
        {"BAD_VALUE", -534276583},
        {"EXPORT_TEXT_AREA", 12},
        {"EXPORT_HEX_EDITOR_AREAS", 12},
        {"EXPORT_UUENCODE", 16},
        {"IMPORT_UUENCODE", 7},
        {"CHECKSUM_CRC32", 512},
        {"CHECKSUM_SUM64", 8388608},
        {"COMPARE_ONLY_IN_B", 3},
        {"CHARSET_UTF8", 20},
        {"CHARSET_JAPANESE_EUCJP", 29},
        {"CHARSET_TURKISH_ISO", 31},
        {"HEXOP_ROTATE_RIGHT", 19},
        {"FILEATTR_EXE_OTHER", 16384},
        {"FILEATTR_INVALID", -1},
        {"FINDSTRING_CUSTOM", 256},
        {"FINDMETHOD_REGEX", 2},
        {"HIGHLIGHT_REGEX", 16},
        {"DISPLAY_FORMAT_DECIMAL_HEX", 6},
        {"DISASM_M68K", 13},
        {"DISASM_OPTION_M68K_060", 524288},
        {"BEAUTIFY_MODE_XML", 7},
        {"sNone", 0},
        {"sDataAccent", 20},
    };
    RCompile compile;
    for (const auto& [name, value] : cases) {
        std::unique_ptr<RVariable> variable = compile.FindConstant(name);
        ASSERT_NE(variable, nullptr) << name;
        EXPECT_EQ(variable->value->type, kTypeSignedInt) << name;
        EXPECT_EQ(variable->value->data.i, value) << name;
    }
    for (const char* name : {"PI", "M_PI"}) {
        std::unique_ptr<RVariable> pi = compile.FindConstant(name);
        ASSERT_NE(pi, nullptr) << name;
        EXPECT_EQ(pi->value->type, kTypeDouble);
        EXPECT_EQ(pi->value->data.d, 3.141592653589793);
    }
    for (const char* name : {"cred", "CRED", "True", "PI ", "CHARSET_", "", "sHeading"})
        EXPECT_EQ(compile.FindConstant(name), nullptr) << '"' << name << '"';
    EXPECT_EQ(compile.FindConstant(nullptr), nullptr);
}

TEST(LangTypeConstants, CharacterSetConstantsCoverEveryBuiltInSetButThirty)
{
    std::set<int> ids;
    for (const RBaseConstant& record : gBaseConstants) {
        if (std::strncmp(record.name, "CHARSET_", 8) == 0) {
            EXPECT_NE(record.intValue, 30) << record.name;
            EXPECT_TRUE(ids.insert(record.intValue).second) << record.name;
        }
    }
    std::set<int> expected;
    for (int id = 0; id <= 31; id++) {
        if (id != 30)
            expected.insert(id);
    }
    EXPECT_EQ(ids, expected);
}

class LangTypeEnumConstants : public ::testing::Test
{
protected:
    REnumConstant* Add(const char* name, const RVariant& value, int typeId = kOwnTypeBase)
    {
        return compile.NewEnumConstant(nullptr, name, &value, value.type, typeId);
    }
    RCompile compile;
};

TEST_F(LangTypeEnumConstants, BuiltInAndRepeatedNamesAreRefused)
{
    ASSERT_NE(Add("FIRST", RVariant(kTypeSignedInt, 1)), nullptr);
    EXPECT_EQ(Add("cRed", RVariant(kTypeSignedInt, 2)), nullptr);
    EXPECT_EQ(Add("PI", RVariant(kTypeSignedInt, 2)), nullptr);
    EXPECT_EQ(Add("FIRST", RVariant(kTypeSignedInt, 3), kOwnTypeBase + 1), nullptr);
    EXPECT_NE(Add("first", RVariant(kTypeSignedInt, 4)), nullptr);
    EXPECT_EQ(compile.enumConstants.size(), 2u);

    // Types and variables of the same name do not collide.
    auto type = std::make_unique<RTypedef>();
    type->name = "Shared";
    compile.AddTypedef(nullptr, std::move(type));
    EXPECT_NE(Add("Shared", RVariant(kTypeSignedInt, 5)), nullptr);
}

TEST_F(LangTypeEnumConstants, LookupGivesATemporaryCopy)
{
    RVariant value(kTypeUnsignedShort, 40000);
    REnumConstant* constant = Add("WIDE", value, kOwnTypeBase + 3);
    ASSERT_NE(constant, nullptr);
    value.data.us = 1; // the constant holds its own copy
    EXPECT_EQ(constant->value.data.us, 40000);
    EXPECT_EQ(constant->next, nullptr);

    std::unique_ptr<RVariable> found = compile.FindEnumConstant("WIDE");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->name, "WIDE");
    EXPECT_EQ(found->typeId, kOwnTypeBase + 3);
    EXPECT_EQ(found->flags, kTemporaryConstant);
    EXPECT_EQ(found->value->type, kTypeUnsignedShort);
    found->value->data.us = 7;
    EXPECT_EQ(constant->value.data.us, 40000);

    EXPECT_EQ(compile.FindEnumConstant("wide"), nullptr);
    EXPECT_EQ(compile.FindEnumConstant("cRed"), nullptr);
    EXPECT_EQ(compile.FindEnumConstant(nullptr), nullptr);
}

TEST_F(LangTypeEnumConstants, CalculateConstantForAttributeNames)
{
    Add("FIVE", RVariant(kTypeSignedInt, 5));
    compile.variables = std::make_unique<RQuickList>();
    std::vector<std::unique_ptr<RVariable>> owned;
    auto addVariable = [&](const char* name, Ruint64 flags, RVariant* value) {
        owned.push_back(std::make_unique<RVariable>());
        RVariable* variable = owned.back().get();
        variable->name = name;
        variable->flags = flags;
        variable->value = value;
        compile.variables->Add(variable->name.c_str(), variable, false);
    };
    addVariable("localSize", FLAG_LOCAL, new RVariant(kTypeUnsignedInt64, 8));
    RVariant* fraction = new RVariant(kTypeDouble);
    fraction->data.d = 7.9;
    addVariable("localDouble", FLAG_LOCAL | FLAG_CONST, fraction);
    addVariable("fileVar", 0, nullptr);

    struct Case
    {
        const char* name;
        int value;
        int status;
    };
    const Case cases[] = {
        {"cRed", 0xFF, 0},     {"PI", 3, 0},       {"FIVE", 0, -1},    {"localSize", 8, 0},
        {"localDouble", 7, 0}, {"fileVar", 0, -2}, {"missing", 0, -1}, {"five", 0, -1},
    };
    for (const Case& c : cases) {
        int status = 99;
        EXPECT_EQ(compile.CalculateConstant(c.name, &status), c.value) << c.name;
        EXPECT_EQ(status, c.status) << c.name;
    }
    compile.variables->Clear();
}

} // namespace
