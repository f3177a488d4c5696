#include "RCompile.h"
#include "RNode.h"
#include "RQuickList.h"
#include "RTypeNames.h"
#include "RVariable.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int kInt = 17;
constexpr int kUint = 23;

RTypedef* AddType(RCompile& compile, const char* name, int baseType = kTypeSignedInt, Ruint64 flags = 0,
                  int arrayLength = -1)
{
    auto type = std::make_unique<RTypedef>();
    type->name = name;
    type->baseType = baseType;
    type->flags = flags;
    type->arrayLength = arrayLength;
    RTypedef* record = type.get();
    EXPECT_GE(compile.AddTypedef(nullptr, std::move(type)), kOwnTypeBase);
    return record;
}

// An enum of int constants, chained as the enum builder chains them.
RTypedef* AddEnum(RCompile& compile, const char* name, const std::vector<std::pair<const char*, int>>& constants)
{
    RTypedef* type = AddType(compile, name, kTypeSignedInt, FLAG_ENUM);
    const int id = kOwnTypeBase + compile.GetNumTypes() - 1;
    REnumConstant* previous = nullptr;
    for (const auto& [constantName, value] : constants) {
        const RVariant number(kTypeSignedInt, value);
        REnumConstant* constant = compile.NewEnumConstant(nullptr, constantName, &number, kTypeSignedInt, id);
        EXPECT_NE(constant, nullptr) << constantName;
        if (previous)
            previous->next = constant;
        else
            type->enumConstants = constant;
        previous = constant;
    }
    return type;
}

TEST(LangTypeBuiltIn, EveryNameFindsItsOwnId)
{
    std::set<std::string> names;
    for (int id = 0; id < kBaseTypeCount; id++) {
        const RTypedef& type = gBaseTypedefs[id];
        EXPECT_TRUE(names.insert(type.name).second) << "duplicate " << type.name;
        EXPECT_EQ(RCompile::FindBaseType(type.name.c_str()), id) << type.name;
        EXPECT_TRUE(type.baseType == kStructBaseType || (type.baseType >= 0 && type.baseType < kTypeCount))
            << type.name;
        EXPECT_EQ(type.fgColor, kColorUnset);
        EXPECT_EQ(type.bgColor, kColorUnset);
    }
}

TEST(LangTypeBuiltIn, RecordsCarryBaseTypeFlagsAndLength)
{
    struct Case
    {
        const char* name;
        int id;
        int baseType;
        Ruint64 flags;
        int arrayLength;
    };
    const Case cases[] = {
        {"char", 0, 0, 0, -1},
        {"UBYTE", 7, 1, 0, -1},
        {"WORD", 16, 3, 0, -1},
        {"int", 17, 4, 0, -1},
        {"long", 19, 4, 0, -1},
        {"DWORD", 29, 5, 0, -1},
        {"__int64", 34, 6, 0, -1},
        {"__uint64", 40, 7, 0, -1},
        {"float", 41, 8, 0, -1},
        {"DOUBLE", 44, 9, 0, -1},
        {"hfloat", 45, 15, 0, -1},
        {"DOSDATE", 47, 10, 0, -1},
        {"time_t", 51, 14, 0, -1},
        {"string", 52, 0, 0x400000, 0},
        {"TCompareResults", 53, 200, 0, 0},
        {"TFileList", 57, 200, 0, 0},
        {"wchar_t", 58, 3, 0x40, -1},
        {"wstring", 59, 3, 0x400040, 0},
        {"TFindStringsResults", 60, 200, 0, 0},
        {"time64_t", 61, 16, 0, -1},
        {"TKeywordList", 62, 200, 0, 0},
        {"GUID", 63, 1, 0, 16},
        {"Opcode", 64, 17, 0, -1},
        {"int8", 65, 0, 0, -1},
        {"UINT8", 68, 1, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(RCompile::FindBaseType(c.name), c.id);
        const RTypedef& type = gBaseTypedefs[c.id];
        EXPECT_EQ(type.baseType, c.baseType);
        EXPECT_EQ(type.flags, c.flags);
        EXPECT_EQ(type.arrayLength, c.arrayLength);
    }
    for (const char* unknown : {"Int", "int ", " int", "uint9", "", "struct int"})
        EXPECT_EQ(RCompile::FindBaseType(unknown), -1) << '"' << unknown << '"';
}

TEST(LangTypeLookup, OwnTypesHideBuiltInsAndOnePrefixIsSkipped)
{
    RCompile compile;
    AddType(compile, "int", kTypeUnsignedShort);
    AddType(compile, "Rec", kStructBaseType, FLAG_STRUCT);
    AddEnum(compile, "Color", {{"Red", 0}});

    struct Case
    {
        const char* name;
        int includeBuiltIn;
        int expected;
    };
    const Case cases[] = {
        {"int", 1, kOwnTypeBase + 0},
        {"Rec", 1, kOwnTypeBase + 1},
        {"struct Rec", 1, kOwnTypeBase + 1},
        {"union Rec", 1, kOwnTypeBase + 1},
        {"struct  Rec", 1, -1},
        {"structRec", 1, -1},
        {"enum Color", 1, kOwnTypeBase + 2},
        {"enum  Color", 1, -1},
        {"struct enum Color", 1, -1},
        {"uint", 1, kUint},
        {"struct uint", 1, kUint},
        {"uint", 0, -1},
        {"Color", 0, kOwnTypeBase + 2},
        {"color", 1, -1},
        {"", 1, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(compile.FindType(c.name, c.includeBuiltIn), c.expected) << '"' << c.name << '"';
        if (c.includeBuiltIn) {
            EXPECT_EQ(compile.IsTypeName(c.name), c.expected != -1) << '"' << c.name << '"';
        }
    }
    EXPECT_EQ(compile.FindType(nullptr, 1), -1);
    EXPECT_EQ(compile.GetNumTypes(), 3);
}

// The names are looked up through an index that follows the list: the first of equal names answers, types added
// after a look-up are found, and a list freed and filled again answers with its new ids.
TEST(LangTypeLookup, TheFirstOfEqualNamesAnswersWhileTheListChanges)
{
    RCompile compile;
    AddType(compile, "Rec", kStructBaseType, FLAG_STRUCT);
    EXPECT_EQ(compile.FindType("Later", 1), -1);
    AddType(compile, "Rec", kTypeUnsignedShort);
    AddType(compile, "Later");
    EXPECT_EQ(compile.FindType("Rec", 1), kOwnTypeBase + 0);
    EXPECT_EQ(compile.FindType("Later", 1), kOwnTypeBase + 2);

    compile.FreeTypes();
    EXPECT_EQ(compile.FindType("Rec", 1), -1);
    AddType(compile, "Later");
    AddType(compile, "Rec");
    EXPECT_EQ(compile.FindType("Rec", 1), kOwnTypeBase + 1);
    EXPECT_EQ(compile.FindType("Later", 1), kOwnTypeBase + 0);
}

TEST(LangTypeLookup, GetTypedefRejectsIdsThatNameNoType)
{
    RCompile compile;
    AddType(compile, "Only");
    EXPECT_EQ(compile.GetTypedef(0), &gBaseTypedefs[0]);
    EXPECT_EQ(compile.GetTypedef(68), &gBaseTypedefs[68]);
    EXPECT_EQ(compile.GetTypedef(kOwnTypeBase), compile.GetType(0));
    EXPECT_STREQ(compile.GetTypeName(0), "Only");
    for (int id : {-1, -256, 69, 200, 255, kOwnTypeBase + 1, 70000})
        EXPECT_EQ(compile.GetTypedef(id), nullptr) << id;
    for (int index : {-1, 1})
        EXPECT_EQ(compile.GetTypeName(index), nullptr) << index;
}

TEST(LangTypeLookup, FindTypedefFromBaseType)
{
    const std::pair<int, int> cases[] = {
        {100, 0}, {115, 45}, {17, 64},  {200, -1}, {4, 17},  {103, 12}, {0, 0},
        {9, 43},  {116, 61}, {117, 64}, {18, -1},  {-1, -1}, {99, -1},  {300, -1},
    };
    for (const auto& [code, id] : cases)
        EXPECT_EQ(RCompile::FindTypedefFromBaseType(code), id) << code;
}

TEST(LangTypeLookup, FindTypedefMergesFlagsAndSignedness)
{
    RCompile compile;
    RTypedef* byteEnum = AddType(compile, "Small", kTypeUnsignedByte, FLAG_ENUM);
    struct Case
    {
        int id;
        Ruint64 flags;
        int baseType;
        Ruint64 mergedFlags;
    };
    const Case cases[] = {
        {kInt, 0, kTypeSignedInt, 0},
        {kInt, FLAG_UNSIGNED, kTypeUnsignedInt, FLAG_UNSIGNED},
        {kUint, FLAG_SIGNED | FLAG_CONST, kTypeSignedInt, FLAG_SIGNED | FLAG_CONST},
        {58, FLAG_LOCAL, kTypeUnsignedShort, FLAG_WIDE | FLAG_LOCAL},
        {kOwnTypeBase, FLAG_SIGNED, kTypeSignedByte, FLAG_ENUM | FLAG_SIGNED},
        // No unsigned float exists: the caller reports the -1.
        {41, FLAG_UNSIGNED, -1, FLAG_UNSIGNED},
    };
    for (const Case& c : cases) {
        int baseType = -99;
        Ruint64 merged = 0;
        EXPECT_EQ(compile.FindTypedef(c.id, c.flags, &baseType, &merged), compile.GetTypedef(c.id)) << c.id;
        EXPECT_EQ(baseType, c.baseType) << c.id;
        EXPECT_EQ(merged, c.mergedFlags) << c.id;
    }
    EXPECT_EQ(byteEnum->baseType, kTypeUnsignedByte);

    int baseType = -99;
    Ruint64 merged = 7;
    EXPECT_EQ(compile.FindTypedef(150, FLAG_UNSIGNED, &baseType, &merged), nullptr);
    EXPECT_EQ(baseType, -99);
    EXPECT_EQ(merged, 7u);
}

TEST(LangTypeLookup, WideAndInternalTypesAndFunctionKinds)
{
    RCompile compile;
    AddType(compile, "__internal3__", kStructBaseType);
    AddType(compile, "_internal4", kStructBaseType);
    AddType(compile, "Wide", kTypeUnsignedShort, FLAG_WIDE);
    EXPECT_TRUE(compile.IsInternalType(0));
    EXPECT_FALSE(compile.IsInternalType(1));
    EXPECT_FALSE(compile.IsInternalType(5));
    for (const char* name : {"__internal", "__internal2e"}) {
        RTypedef type;
        type.name = name;
        EXPECT_TRUE(RCompile::IsInternalType(&type)) << name;
    }
    RTypedef shortName;
    shortName.name = "__interna";
    EXPECT_FALSE(RCompile::IsInternalType(&shortName));

    const std::pair<int, bool> wide[] = {
        {58, true}, {59, true}, {52, false}, {0, false}, {kOwnTypeBase + 2, true}, {kOwnTypeBase, false}, {300, false}};
    for (const auto& [id, expected] : wide) {
        EXPECT_EQ(compile.IsWideCharacterVariable(id), expected) << id;
        EXPECT_EQ(compile.IsWideStringVariable(id), expected) << id;
    }

    const std::pair<int, const char*> kinds[] = {{0, "read"},    {1, "write"}, {2, "name"},
                                                 {3, "comment"}, {4, ""},      {-1, ""}};
    for (const auto& [kind, text] : kinds)
        EXPECT_EQ(RCompile::FunctionTypeToString(kind), QString::fromLatin1(text)) << kind;
}

TEST(LangTypeLookup, TheOwnListStopsAtTheLargestSixteenBitId)
{
    RCompile compile;
    compile.watchRun = 1; // the error text lands in parseError
    for (int i = 0; i < kMaxOwnTypes; i++)
        compile.types.push_back(std::make_unique<RTypedef>());
    EXPECT_EQ(kOwnTypeBase + compile.GetNumTypes() - 1, 65534);
    EXPECT_TRUE(compile.parseError.isEmpty());

    auto extra = std::make_unique<RTypedef>();
    extra->name = "OneTooMany";
    EXPECT_EQ(compile.AddTypedef(nullptr, std::move(extra)), -1);
    EXPECT_EQ(compile.parseError, QStringLiteral("Too many types defined."));
    EXPECT_EQ(compile.GetNumTypes(), kMaxOwnTypes);

    RCompile source;
    AddType(source, "Elsewhere");
    EXPECT_EQ(compile.CopyType(&source, 0), -1);
    compile.parent = &source;
    EXPECT_EQ(compile.FindType("Elsewhere", 1), -1);

    compile.types.pop_back();
    EXPECT_EQ(compile.FindType("Elsewhere", 1), 65534);
}

class LangTypeChild : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RTypedef* header = AddType(parent, "Header", kStructBaseType, FLAG_STRUCT | FLAG_READ_FUNC);
        header->body = &body;
        header->definition = &body;
        header->cachedSize = 12;
        header->readFunc = 3;
        header->fgColor = 0x0000FF;
        header->commentRef = 0x40000001;
        AddEnum(parent, "Kind", {{"KIND_A", 1}, {"KIND_B", 2}});
        AddType(grandparent, "Deep", kTypeUnsignedShort);
        parent.parent = &grandparent;
        child.parent = &parent;
    }

    _node body{};
    RCompile grandparent;
    RCompile parent;
    RCompile child;
};

TEST_F(LangTypeChild, ATypeKnownOnlyToTheParentIsCopiedOnFirstUse)
{
    AddType(child, "Local");
    const int id = child.FindType("struct Header", 1);
    ASSERT_EQ(id, kOwnTypeBase + 1);
    EXPECT_EQ(child.FindType("Header", 1), id); // found as the child's own now
    ASSERT_EQ(child.GetNumTypes(), 2);

    const RTypedef* copy = child.GetTypedef(id);
    const RTypedef* original = parent.GetType(0);
    EXPECT_NE(copy, original);
    EXPECT_EQ(copy->name, "Header");
    EXPECT_EQ(copy->baseType, kStructBaseType);
    EXPECT_EQ(copy->flags, original->flags);
    EXPECT_EQ(copy->cachedSize, 12);
    EXPECT_EQ(copy->readFunc, 3);
    EXPECT_EQ(copy->fgColor, 0x0000FF);
    EXPECT_EQ(copy->commentRef, 0x40000001);
    EXPECT_EQ(copy->body, nullptr);
    EXPECT_EQ(copy->definition, nullptr);
    EXPECT_EQ(parent.GetNumTypes(), 2);
}

TEST_F(LangTypeChild, ACopiedEnumBringsItsConstantsUnderTheCopysId)
{
    AddType(child, "Local");
    AddType(child, "Local2");
    const int id = child.FindType("enum Kind", 1);
    ASSERT_EQ(id, kOwnTypeBase + 2);
    const RTypedef* copy = child.GetTypedef(id);
    ASSERT_NE(copy->enumConstants, nullptr);
    EXPECT_NE(copy->enumConstants, parent.GetType(1)->enumConstants);
    EXPECT_EQ(child.enumConstants.size(), 2u);

    std::unique_ptr<RVariable> b = child.FindEnumConstant("KIND_B");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->typeId, id);
    EXPECT_EQ(b->value->data.i, 2);
    EXPECT_EQ(parent.enumConstants.front()->typeId, kOwnTypeBase + 1);
}

TEST_F(LangTypeChild, AncestorsAreSearchedWithoutChangingThem)
{
    EXPECT_EQ(child.FindType("Deep", 0), kOwnTypeBase);
    EXPECT_EQ(child.GetTypedef(kOwnTypeBase)->baseType, kTypeUnsignedShort);
    EXPECT_EQ(parent.GetNumTypes(), 2);
    EXPECT_EQ(grandparent.GetNumTypes(), 1);
    EXPECT_EQ(child.FindType("Missing", 1), -1);
    EXPECT_EQ(child.GetNumTypes(), 1);
}

TEST_F(LangTypeChild, CopyTypesKeepsIdsAndReplaceDropsOwnTypes)
{
    AddEnum(child, "Stale", {{"STALE", 9}});
    child.CopyTypes(&parent, 1);
    ASSERT_EQ(child.GetNumTypes(), parent.GetNumTypes());
    for (int i = 0; i < parent.GetNumTypes(); i++)
        EXPECT_EQ(child.GetTypeName(i), std::string(parent.GetTypeName(i)));
    EXPECT_EQ(child.FindEnumConstant("STALE"), nullptr);
    EXPECT_EQ(child.enumConstants.size(), 2u);
    EXPECT_EQ(child.CompareTypes(&parent), 1);

    // Without replace the parent's types are appended after the own ones.
    child.CopyTypes(&parent, 0);
    EXPECT_EQ(child.GetNumTypes(), 4);
    EXPECT_EQ(child.FindType("Header", 1), kOwnTypeBase); // the first of the same name wins

    RCompile empty;
    child.CopyTypes(&empty, 1);
    EXPECT_EQ(child.GetNumTypes(), 0);
    EXPECT_TRUE(child.enumConstants.empty());
}

TEST_F(LangTypeChild, FreeingEnumConstantsLeavesNoDanglingChain)
{
    parent.FreeEnumConstants();
    EXPECT_EQ(parent.GetType(1)->enumConstants, nullptr);
    EXPECT_EQ(RCompile::CompareEnums(parent.GetType(1)->enumConstants, nullptr), 1);
}

// Two compiles with the same three types; each case changes the second one.
TEST(LangTypeCompare, OtherCompileIgnoresAnonymousNamesAndAttributeFunctionBits)
{
    struct Case
    {
        const char* what;
        void (*change)(RCompile& compile);
        int expected;
    };
    const Case cases[] = {
        {"unchanged", [](RCompile&) {}, 1},
        {"anonymous renamed", [](RCompile& c) { c.GetType(0)->name = "__internal7__"; }, 1},
        {"anonymous named", [](RCompile& c) { c.GetType(0)->name = "Named"; }, 0},
        {"name", [](RCompile& c) { c.GetType(1)->name = "Other"; }, 0},
        {"attribute function bits", [](RCompile& c) { c.GetType(1)->flags ^= 0x30026; }, 1},
        {"hidden function bit", [](RCompile& c) { c.GetType(1)->flags |= Ruint64(0x400) << 32; }, 1},
        {"position function bit", [](RCompile& c) { c.GetType(1)->flags |= Ruint64(0x100) << 32; }, 0},
        {"union bit", [](RCompile& c) { c.GetType(1)->flags |= FLAG_UNION; }, 0},
        {"disassembly function bit", [](RCompile& c) { c.GetType(1)->flags |= FLAG_DISASM_FUNC; }, 0},
        {"base type", [](RCompile& c) { c.GetType(1)->baseType = kTypeUnsignedInt; }, 0},
        {"array length", [](RCompile& c) { c.GetType(1)->arrayLength = 4; }, 0},
        {"body node", [](RCompile& c) { c.GetType(1)->body = reinterpret_cast<_node*>(&c); }, 1},
        {"enum value", [](RCompile& c) { c.GetType(2)->enumConstants->next->value.data.i = 5; }, 0},
        {"enum name", [](RCompile& c) { c.GetType(2)->enumConstants->name = "ONE"; }, 0},
        {"enum shorter", [](RCompile& c) { c.GetType(2)->enumConstants->next = nullptr; }, 0},
        {"extra type", [](RCompile& c) { AddType(c, "More"); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RCompile compiles[2];
        for (RCompile& compile : compiles) {
            AddType(compile, "__internal1__", kStructBaseType, FLAG_STRUCT);
            AddType(compile, "Rec", kStructBaseType, FLAG_STRUCT | FLAG_READ_FUNC);
            AddEnum(compile, "Kind", {{"ZERO", 0}, {"TWO", 2}});
        }
        c.change(compiles[1]);
        EXPECT_EQ(compiles[0].CompareTypes(&compiles[1]), c.expected);
        EXPECT_EQ(compiles[1].CompareTypes(&compiles[0]), c.expected);
    }
    RCompile compile;
    EXPECT_EQ(compile.CompareTypes(static_cast<const RCompile*>(nullptr)), 0);
}

TEST(LangTypeCompare, TypedefRecordsAndIndexes)
{
    RCompile compile;
    _node body{};
    RTypedef* a = AddType(compile, "A", kTypeSignedInt, FLAG_CONST);
    RTypedef* b = AddType(compile, "B", kTypeSignedInt, FLAG_CONST);
    EXPECT_EQ(RCompile::CompareTypedefs(a, b), 1); // names do not count
    EXPECT_EQ(compile.CompareTypeIndexes(kOwnTypeBase, kOwnTypeBase + 1), 1);
    b->body = &body;
    EXPECT_EQ(RCompile::CompareTypedefs(a, b), 0);
    b->body = nullptr;
    b->flags |= FLAG_READ_FUNC;
    EXPECT_EQ(RCompile::CompareTypedefs(a, b), 0);
    EXPECT_EQ(compile.CompareTypeIndexes(kInt, 18), 1); // int and int32
    EXPECT_EQ(compile.CompareTypeIndexes(kInt, kUint), 0);
    EXPECT_EQ(compile.CompareTypeIndexes(100, 100), 1); // equal ids need no record
    EXPECT_EQ(compile.CompareTypeIndexes(100, 101), 0);
    EXPECT_EQ(RCompile::CompareTypedefs(nullptr, nullptr), 0);

    // Enum values compare as numbers, whatever their codes.
    REnumConstant one{"ONE", RVariant(kTypeSignedInt, 1), 0, nullptr};
    REnumConstant oneUnsigned{"ONE", RVariant(kTypeUnsignedByte, 1), 0, nullptr};
    REnumConstant two{"ONE", RVariant(kTypeSignedInt, 2), 0, nullptr};
    EXPECT_EQ(RCompile::CompareEnums(&one, &oneUnsigned), 1);
    EXPECT_EQ(RCompile::CompareEnums(&one, &two), 0);
    EXPECT_EQ(RCompile::CompareEnums(&one, nullptr), 0);
}

// Parse-tree type names: kind, name and the codes of the specifier chain.
class LangTypeCompareNodes : public ::testing::Test
{
protected:
    _node* Type(int kind, const char* name, std::initializer_list<int> specifiers)
    {
        _node* type = Node(kind);
        type->value = const_cast<char*>(name);
        _node* first = nullptr;
        _node* last = nullptr;
        for (int code : specifiers) {
            _node* specifier = Node(NODE_TYPE_SPECIFIER);
            specifier->op = code;
            (last ? last->right : first) = specifier;
            last = specifier;
        }
        if (kind == NODE_STRUCT || kind == NODE_UNION)
            type->aux1 = first;
        else
            type->right = first;
        return type;
    }
    _node* Node(int kind)
    {
        nodes.push_back(std::make_unique<_node>());
        nodes.back()->kind = kind;
        return nodes.back().get();
    }
    std::vector<std::unique_ptr<_node>> nodes;
};

TEST_F(LangTypeCompareNodes, KindNameAndSpecifierCodes)
{
    struct Case
    {
        const char* what;
        _node* a;
        _node* b;
        int expected;
    };
    _node* parameters = Node(NODE_ARGUMENT_LIST);
    _node* structWithParameters = Type(NODE_STRUCT, "S", {264});
    structWithParameters->right = parameters;
    const Case cases[] = {
        {"both absent", nullptr, nullptr, 1},
        {"one absent", Type(NODE_TYPE, "int", {}), nullptr, 0},
        {"same", Type(NODE_TYPE, "int", {264, 267}), Type(NODE_TYPE, "int", {264, 267}), 1},
        {"order", Type(NODE_TYPE, "int", {264, 267}), Type(NODE_TYPE, "int", {267, 264}), 0},
        {"longer", Type(NODE_TYPE, "int", {264}), Type(NODE_TYPE, "int", {264, 265}), 0},
        {"name", Type(NODE_TYPE, "int", {}), Type(NODE_TYPE, "uint", {}), 0},
        {"kind", Type(NODE_STRUCT, "S", {}), Type(NODE_UNION, "S", {}), 0},
        {"struct specifiers", Type(NODE_STRUCT, "S", {264}), Type(NODE_STRUCT, "S", {265}), 0},
        {"struct parameters are no specifiers", Type(NODE_STRUCT, "S", {264}), structWithParameters, 1},
        {"enum", Type(NODE_ENUM, "E", {266}), Type(NODE_ENUM, "E", {266}), 1},
        {"nameless", Type(NODE_TYPE, nullptr, {}), Type(NODE_TYPE, "int", {}), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RCompile::CompareTypes(c.a, c.b), c.expected) << c.what;
        EXPECT_EQ(RCompile::CompareTypes(c.b, c.a), c.expected) << c.what;
    }
}

TEST(LangTypeFlags, DisplayFormatAndEditorKindInFlags)
{
    const std::pair<Ruint64, int> extract[] = {
        {0, 1},
        {Ruint64(1) << 20, 2},
        {Ruint64(2) << 20, 3},
        {Ruint64(3) << 20, 4},
        {FLAG_DECIMALHEX | (Ruint64(2) << 20), 6},
        {~(FLAG_FORMAT_MASK | FLAG_DECIMALHEX), 1},
    };
    for (const auto& [flags, format] : extract)
        EXPECT_EQ(RCompile::ExtractFormatFromFlags(flags), format) << std::hex << flags;

    const Ruint64 base = FLAG_LOCAL | FLAG_HIDDEN_FUNC;
    for (int format : {1, 2, 3, 4, 6}) {
        Ruint64 flags = base;
        RCompile::EncodeFormatToFlags(format, &flags);
        EXPECT_EQ(RCompile::ExtractFormatFromFlags(flags), format);
        EXPECT_EQ(flags & ~(FLAG_FORMAT_MASK | FLAG_DECIMALHEX), base) << format;
    }
    for (int format : {5, 0, 7, -1}) {
        Ruint64 flags = base | (Ruint64(1) << 20);
        RCompile::EncodeFormatToFlags(format, &flags);
        EXPECT_EQ(flags, base | (Ruint64(1) << 20)) << format;
    }
    // Encoding only sets bits: hex over octal reads as binary.
    Ruint64 flags = 0;
    RCompile::EncodeFormatToFlags(3, &flags);
    RCompile::EncodeFormatToFlags(2, &flags);
    EXPECT_EQ(RCompile::ExtractFormatFromFlags(flags), 4);

    for (int kind : {0, 1, 2, 3, 4, 7}) {
        Ruint64 editor = base;
        RCompile::EncodeVarEditorToFlags(kind, &editor);
        EXPECT_EQ(RCompile::ExtractVarEditorFromFlags(editor), kind);
        EXPECT_EQ(RCompile::ExtractFormatFromFlags(editor), 1);
    }
    Ruint64 stray = 0;
    RCompile::EncodeVarEditorToFlags(9, &stray);
    EXPECT_EQ(stray & (FLAG_POS_FUNC | FLAG_LOCALPOS_FUNC), 0u);
}

TEST(LangTypeVariableRecord, DeletingFreesMembersButAReferenceSharesThem)
{
    auto structure = std::make_unique<RVariable>();
    structure->name = "s";
    structure->children = new RQuickList;
    for (const char* name : {"a", "b"}) {
        auto* member = new RVariable;
        member->name = name;
        member->parent = structure.get();
        member->value = RVariant::CreateString("text");
        structure->children->Add(member->name.c_str(), member, false);
    }
    {
        RVariable reference;
        reference.flags = FLAG_REFERENCE | FLAG_TEMPORARY;
        reference.children = structure->children;
        reference.value = static_cast<RVariable*>(structure->children->Get(0))->value;
    }
    EXPECT_EQ(structure->children->GetCount(), 2);
    EXPECT_NE(structure->children->Find("b"), nullptr);
}

} // namespace
