#include "NodeTestSupport.h"
#include "RTypeNames.h"
#include "RVariable.h"

#include <string>

namespace {

using LangNodeDeclaration = NodeFixture;

TEST_F(LangNodeDeclaration, TypedefArraySizes)
{
    struct Case
    {
        const char* type;
        std::string size;
        const char* error; // null: accepted
        int arrayLength;
        bool open;
    } cases[] = {
        {"char", "[]", nullptr, -1, true},
        {"uchar", "[]", nullptr, -1, true},
        {"char", "4", nullptr, 4, false},
        {"int", "2", nullptr, 2, false},
        {"int", "[]", "Invalid array size in typedef.", 0, false},
        {"wchar_t", "[]", "Invalid array size in typedef.", 0, false},
        {"char", "0", "Invalid array size in typedef.", 0, false},
        {"char", "4294967296", "Invalid array size in typedef.", 0, false},
        {"string", "4", "Multi-dimensional arrays not supported. Usually structures can be used instead.", 0, false},
        {"GUID", "[]", "Multi-dimensional arrays not supported. Usually structures can be used instead.", 0, false},
    };
    int index = 0;
    for (const Case& c : cases) {
        const std::string name = "T" + std::to_string(index++);
        AtLine(index);
        const size_t errorsBefore = Errors().size();
        const _node* node = Typedef(Type(c.type), name.c_str(), c.size);
        const std::string label = std::string(c.type) + " " + c.size;
        if (c.error) {
            EXPECT_EQ(node, nullptr) << label;
            ASSERT_EQ(Errors().size(), errorsBefore + 1) << label;
            EXPECT_EQ(Errors().back().text, c.error) << label;
            EXPECT_EQ(Errors().back().line, index) << label;
            EXPECT_EQ(TypeId(name.c_str()), -1) << label;
            continue;
        }
        ASSERT_NE(node, nullptr) << label;
        EXPECT_EQ(node->kind, NODE_TYPEDEF);
        const RTypedef* record = TypeRecord(name.c_str());
        ASSERT_NE(record, nullptr) << label;
        EXPECT_EQ(record->arrayLength, c.arrayLength) << label;
        EXPECT_EQ((record->flags & FLAG_OPEN_STRING) != 0, c.open) << label;
        EXPECT_EQ(record->baseType, compile.GetTypedef(TypeId(c.type))->baseType) << label;
    }
}

TEST_F(LangNodeDeclaration, ASizeThatIsNoNumberIsRefused)
{
    _node* declarator = AddTypedefDeclarator("T", AddVariable("n", nullptr, nullptr), 0, nullptr);
    EXPECT_EQ(AddTypedef(Type("char"), AddNode(declarator, NODE_TYPEDEF_LIST, nullptr)), nullptr);
    EXPECT_EQ(ErrorTexts(), QStringList{"Invalid array size in typedef."});
    // An open array typedef cannot be made an array again.
    ASSERT_NE(Typedef(Type("char"), "Text", "[]"), nullptr);
    EXPECT_EQ(Typedef(Type("Text"), "Lines", "8"), nullptr);
    EXPECT_EQ(ErrorTexts().last(), "Multi-dimensional arrays not supported. Usually structures can be used instead.");
}

TEST_F(LangNodeDeclaration, TypeSpecifiersShapeTheNewType)
{
    ASSERT_NE(Typedef(Type("char", {267}), "UChar"), nullptr);
    EXPECT_EQ(TypeRecord("UChar")->baseType, kTypeUnsignedByte);
    EXPECT_TRUE(TypeRecord("UChar")->flags & FLAG_UNSIGNED);
    ASSERT_NE(Typedef(Type("uint", {266}), "SInt"), nullptr);
    EXPECT_EQ(TypeRecord("SInt")->baseType, kTypeSignedInt);
    EXPECT_EQ(Typedef(Type("float", {267}), "UFloat"), nullptr);
    EXPECT_EQ(ErrorTexts(), QStringList{"Invalid type."});
}

TEST_F(LangNodeDeclaration, RedefiningATypedefMustRepeatIt)
{
    ASSERT_NE(Typedef(Type("int"), "Count"), nullptr);
    ASSERT_NE(Typedef(Type("int"), "Count"), nullptr) << "an equal definition is accepted";
    EXPECT_EQ(compile.GetNumTypes(), 1);
    AtLine(5);
    EXPECT_EQ(Typedef(Type("char"), "Count"), nullptr);
    AtLine(6);
    EXPECT_EQ(Typedef(Type("int"), "Count", "2"), nullptr);
    const std::vector<ReportedError> errors = Errors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].text, "Redefinition of typedef did not match earlier typedef.");
    EXPECT_EQ(errors[0].line, 5);
    EXPECT_EQ(errors[1].text, "Redefinition of typedef did not match earlier typedef.");
    EXPECT_EQ(compile.GetNumTypes(), 1);
}

TEST_F(LangNodeDeclaration, TwoStructBodiesUnderOneTypedefName)
{
    ASSERT_NE(Typedef(AddStruct(nullptr, Body(), 0, nullptr, nullptr), "Header"), nullptr);
    EXPECT_EQ(Typedef(AddStruct(nullptr, Body(), 0, nullptr, nullptr), "Header"), nullptr);
    EXPECT_EQ(ErrorTexts(), QStringList{"Struct or union is already defined."});
    // A typedef of a struct and one of an int under one name: one has no body.
    EXPECT_EQ(Typedef(Type("int"), "Header"), nullptr);
    EXPECT_EQ(ErrorTexts().last(), "Redefinition of typedef did not match earlier typedef.");
}

TEST_F(LangNodeDeclaration, AnonymousTypesGetDistinctGeneratedNames)
{
    _node* first = AddStruct(nullptr, Body(), 0, nullptr, nullptr);
    _node* second = AddStruct("", Body(), 1, nullptr, nullptr);
    _node* anonymousEnum = AddEnum(nullptr, nullptr, AddEnumConstant("E0", 0, nullptr), 1, nullptr);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(anonymousEnum, nullptr);
    const QString firstName = R_NodeName(first);
    const QString secondName = R_NodeName(second);
    const QRegularExpression structName(QStringLiteral("^__internal(\\d+)__$"));
    const QRegularExpressionMatch firstMatch = structName.match(firstName);
    const QRegularExpressionMatch secondMatch = structName.match(secondName);
    ASSERT_TRUE(firstMatch.hasMatch()) << firstName.toStdString();
    ASSERT_TRUE(secondMatch.hasMatch()) << secondName.toStdString();
    EXPECT_EQ(secondMatch.captured(1).toInt(), firstMatch.captured(1).toInt() + 1);
    EXPECT_TRUE(QString(R_NodeName(anonymousEnum)).contains(QRegularExpression(QStringLiteral("^__internal\\d+e$"))));

    // Each is a type of its own, and the union is one.
    ASSERT_NE(TypeRecord(R_NodeName(first)), nullptr);
    ASSERT_NE(TypeRecord(R_NodeName(second)), nullptr);
    EXPECT_NE(TypeRecord(R_NodeName(first)), TypeRecord(R_NodeName(second)));
    EXPECT_EQ(TypeRecord(R_NodeName(first))->body, first);
    EXPECT_TRUE(TypeRecord(R_NodeName(second))->flags & FLAG_UNION);
    EXPECT_TRUE(RCompile::IsInternalType(TypeRecord(R_NodeName(first))));

    // The counter is never reset, so another compile gets new numbers too.
    RCompile other;
    RCompileScope otherScope(&other);
    const QRegularExpressionMatch thirdMatch =
        structName.match(R_NodeName(AddStruct(nullptr, Body(), 0, nullptr, nullptr)));
    ASSERT_TRUE(thirdMatch.hasMatch());
    EXPECT_GT(thirdMatch.captured(1).toInt(), secondMatch.captured(1).toInt());
}

TEST_F(LangNodeDeclaration, AForwardDeclaredStructTakesItsBodyLater)
{
    _node* forward = AddDeclaration(AddStruct("Node", nullptr, 0, nullptr, nullptr), nullptr);
    ASSERT_NE(forward, nullptr);
    const int id = TypeId("Node");
    ASSERT_GE(id, kOwnTypeBase);
    EXPECT_EQ(compile.GetTypedef(id)->baseType, kStructBaseType);
    EXPECT_EQ(compile.GetTypedef(id)->body, nullptr);
    // Declaring it ahead once more changes nothing.
    ASSERT_NE(AddDeclaration(AddStruct("Node", nullptr, 0, nullptr, nullptr), nullptr), nullptr);

    _node* definition = AddStruct("Node", Body(), 0, nullptr, nullptr);
    ASSERT_NE(definition, nullptr);
    EXPECT_EQ(TypeId("Node"), id);
    EXPECT_EQ(compile.GetTypedef(id)->body, definition);
    EXPECT_EQ(compile.GetNumTypes(), 1);

    // The same through a typedef of an anonymous struct.
    ASSERT_NE(AddDeclaration(AddStruct("Item", nullptr, 0, nullptr, nullptr), nullptr), nullptr);
    const int itemId = TypeId("Item");
    _node* body = AddStruct(nullptr, Body(), 0, nullptr, nullptr);
    ASSERT_NE(Typedef(body, "Item"), nullptr);
    EXPECT_EQ(TypeId("Item"), itemId);
    EXPECT_EQ(compile.GetTypedef(itemId)->body, body);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(LangNodeDeclaration, StructAndUnionDeclarationsMustAgree)
{
    struct Case
    {
        const char* forwardName;
        int forwardUnion; // -1: no forward declaration
        int definitionUnion;
        const char* error;
    } cases[] = {
        {"A", 1, 0, "Mixing struct and union types."},
        {"B", 0, 1, "Mixing struct and union types."},
        {"C", 1, 1, nullptr},
    };
    for (const Case& c : cases) {
        ASSERT_NE(AddDeclaration(AddStruct(c.forwardName, nullptr, c.forwardUnion, nullptr, nullptr), nullptr),
                  nullptr);
        const size_t before = Errors().size();
        _node* node = AddStruct(c.forwardName, Body(), c.definitionUnion, nullptr, nullptr);
        if (c.error) {
            EXPECT_EQ(node, nullptr) << c.forwardName;
            ASSERT_EQ(Errors().size(), before + 1) << c.forwardName;
            EXPECT_EQ(Errors().back().text, c.error) << c.forwardName;
        } else {
            EXPECT_NE(node, nullptr) << c.forwardName;
        }
    }
    // A second forward declaration of the other kind is refused too.
    EXPECT_EQ(AddDeclaration(AddStruct("C", nullptr, 0, nullptr, nullptr), nullptr), nullptr);
    EXPECT_EQ(ErrorTexts().last(), "Mixing struct and union types.");
}

TEST_F(LangNodeDeclaration, BuiltInNamesCannotBeStructs)
{
    EXPECT_EQ(AddDeclaration(AddStruct("TFileList", nullptr, 0, nullptr, nullptr), nullptr), nullptr);
    EXPECT_EQ(AddStruct("int", Body(), 0, nullptr, nullptr), nullptr);
    EXPECT_EQ(ErrorTexts(),
              (QStringList{"Invalid struct or union definition.", "Syntax error in struct or union definition."}));
}

TEST_F(LangNodeDeclaration, ATakenTypeNameIsReportedButStillRegistered)
{
    ASSERT_NE(AddStruct("Pair", Body(), 0, nullptr, nullptr), nullptr);
    AtLine(7);
    EXPECT_NE(AddStruct("Pair", Body(), 0, nullptr, nullptr), nullptr) << "the parse goes on";
    EXPECT_EQ(compile.GetNumTypes(), 2);
    EXPECT_NE(Typedef(Type("int"), "TFileList"), nullptr);
    EXPECT_GE(TypeId("TFileList"), kOwnTypeBase) << "the script type hides the built-in one";
    const std::vector<ReportedError> errors = Errors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].text, "Type name 'Pair' already exists.");
    EXPECT_EQ(errors[0].line, 7);
    EXPECT_EQ(errors[1].text, "Cannot override built-in structure 'TFileList'.");
}

TEST_F(LangNodeDeclaration, NewTypedefMakesAnEmptyRecord)
{
    _node* node = NewNode(NODE_TYPEDEF_DECLARATOR);
    RTypedef* record = compile.NewTypedef(node, "Fresh");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->name, "Fresh");
    EXPECT_EQ(record->definition, node);
    EXPECT_EQ(record->arrayLength, -1);
    EXPECT_EQ(record->fgColor, kColorUnset);
    EXPECT_EQ(record->bgColor, kColorUnset);
    EXPECT_EQ(record->commentRef, -1);
    EXPECT_EQ(record->nameRef, -1);
    EXPECT_EQ(compile.GetTypedef(TypeId("Fresh")), record);
}

TEST_F(LangNodeDeclaration, ADeclarationCarriesTheLineOfItsFirstDeclarator)
{
    AtLine(2);
    _node* type = Type("int");
    AtLine(4);
    _node* declarator = AddDeclarator("x", nullptr, nullptr, 0, nullptr, nullptr, nullptr);
    _node* list = AddNode(declarator, NODE_DECLARATOR_LIST, nullptr);
    AtLine(5);
    _node* declaration = AddDeclaration(type, list);
    ASSERT_NE(declaration, nullptr);
    EXPECT_EQ(declaration->left, type);
    EXPECT_EQ(declaration->right, list);
    EXPECT_EQ(R_NodeLine(declaration), 4);
    // A bare type keeps the line it was made at.
    AtLine(9);
    EXPECT_EQ(R_NodeLine(AddDeclaration(Type("int"), nullptr)), 9);
}

TEST_F(LangNodeDeclaration, EnumConstantsCountOnFromTheLastValue)
{
    _node* list = AddEnumConstant("Red", 0, nullptr);
    AppendNode(list, AddEnumConstant("Green", '=', AddNumberConstant("5")));
    AppendNode(list, AddEnumConstant("Blue", 0, nullptr));
    AppendNode(list, AddEnumConstant("Back", '=', AddNode(AddVariable("Green", nullptr, nullptr), NODE_SUB, nullptr)));
    AppendNode(list, AddEnumConstant("Next", 0, nullptr));
    AppendNode(list, AddEnumConstant("Ok", '=', AddVariable("idOk", nullptr, nullptr)));
    _node* node = AddEnum("Colour", nullptr, list, 1, nullptr);
    ASSERT_NE(node, nullptr) << ErrorTexts().join("; ").toStdString();
    EXPECT_EQ(node->kind, NODE_ENUM);
    EXPECT_EQ(node->left, list);

    const int id = TypeId("Colour");
    const RTypedef* record = compile.GetTypedef(id);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->baseType, kTypeSignedInt);
    EXPECT_TRUE(record->flags & FLAG_ENUM);
    struct Expected
    {
        const char* name;
        int value;
    } expected[] = {{"Red", 0}, {"Green", 5}, {"Blue", 6}, {"Back", -5}, {"Next", -4}, {"Ok", 1}};
    const REnumConstant* constant = record->enumConstants;
    for (const Expected& e : expected) {
        ASSERT_NE(constant, nullptr) << e.name;
        EXPECT_EQ(constant->name, e.name);
        EXPECT_EQ(constant->value.type, kTypeSignedInt) << e.name;
        EXPECT_EQ(constant->value.data.i, e.value) << e.name;
        EXPECT_EQ(constant->typeId, id) << e.name;
        constant = constant->next;
    }
    EXPECT_EQ(constant, nullptr);
    ASSERT_NE(compile.FindEnumConstant("Blue"), nullptr);
}

TEST_F(LangNodeDeclaration, AnEnumBaseTypeMustBeAnInteger)
{
    struct Case
    {
        const char* base;
        int specifier; // 0 none
        int baseType;  // -1: refused
    } cases[] = {
        {"uchar", 0, kTypeUnsignedByte},
        {"char", 267, kTypeUnsignedByte},
        {"int64", 0, kTypeSignedInt64},
        {"WORD", 0, kTypeUnsignedShort},
        {"float", 0, -1},
        {"double", 0, -1},
        {"string", 0, -1},
        {"GUID", 0, -1},
    };
    int index = 0;
    for (const Case& c : cases) {
        const std::string name = "E" + std::to_string(index);
        const std::string first = "K" + std::to_string(index++);
        _node* base = c.specifier ? Type(c.base, {c.specifier}) : Type(c.base);
        _node* node = AddEnum(name.c_str(), base, AddEnumConstant(first.c_str(), 0, nullptr), 1, nullptr);
        if (c.baseType < 0) {
            EXPECT_EQ(node, nullptr) << c.base;
            EXPECT_EQ(ErrorTexts().last(), "Illegal type for enum.") << c.base;
            continue;
        }
        ASSERT_NE(node, nullptr) << c.base;
        EXPECT_EQ(TypeRecord(name.c_str())->baseType, c.baseType) << c.base;
        EXPECT_EQ(TypeRecord(name.c_str())->enumConstants->value.type, c.baseType) << c.base;
    }
}

TEST_F(LangNodeDeclaration, EnumValuesStayInTheBaseType)
{
    _node* list = AddEnumConstant("Top", '=', AddNumberConstant("255"));
    AppendNode(list, AddEnumConstant("Over", 0, nullptr));
    ASSERT_NE(AddEnum("Small", Type("uchar"), list, 1, nullptr), nullptr);
    const REnumConstant* top = TypeRecord("Small")->enumConstants;
    ASSERT_NE(top, nullptr);
    ASSERT_NE(top->next, nullptr);
    EXPECT_EQ(top->value.data.uc, 255);
    EXPECT_EQ(top->next->value.type, kTypeUnsignedByte);
    EXPECT_EQ(top->next->value.data.uc, 0);
}

TEST_F(LangNodeDeclaration, EnumConstantErrors)
{
    struct Case
    {
        const char* constant;
        _node* (*value)();
        const char* error;
    } cases[] = {
        {"cRed", nullptr, "Constant 'cRed' already exists."},
        {"Twice", nullptr, "Constant 'Twice' already exists."},
        {"Text", [] { return AddStringConstant("\"a\""); }, "Incompatible type for constant 'Text' in enum."},
        {"Sum", [] { return AddNode(AddNumberConstant("1"), NODE_ADD, AddNumberConstant("2")); },
         "Incompatible type for constant 'Sum' in enum."},
        {"Missing", [] { return AddVariable("nowhere", nullptr, nullptr); }, "Variable 'nowhere' is undefined."},
    };
    ASSERT_NE(AddEnum("First", nullptr, AddEnumConstant("Twice", 0, nullptr), 1, nullptr), nullptr);
    int line = 10;
    for (const Case& c : cases) {
        AtLine(line);
        _node* enumerator = AddEnumConstant(c.constant, c.value ? '=' : 0, c.value ? c.value() : nullptr);
        EXPECT_EQ(AddEnum(nullptr, nullptr, enumerator, 1, nullptr), nullptr) << c.constant;
        ASSERT_FALSE(Errors().empty()) << c.constant;
        EXPECT_EQ(Errors().back().text, c.error) << c.constant;
        EXPECT_EQ(Errors().back().line, line) << c.constant;
        ++line;
    }
    EXPECT_EQ(int(Errors().size()), int(std::size(cases)));
}

TEST_F(LangNodeDeclaration, TheEnumEvaluatorCanBeReplaced)
{
    R_SetEnumValueEvaluator([](RCompile*, _node*, RVariant* value) {
        *value = RVariant(kTypeSignedInt, 42);
        return 0;
    });
    _node* list = AddEnumConstant("Answer", '=', AddNode(AddNumberConstant("40"), NODE_ADD, AddNumberConstant("2")));
    ASSERT_NE(AddEnum("Q", nullptr, list, 1, nullptr), nullptr);
    EXPECT_EQ(TypeRecord("Q")->enumConstants->value.data.i, 42);

    // An evaluator that reported its own error stops the enum without a second message.
    R_SetEnumValueEvaluator([](RCompile* c, _node* e, RVariant*) {
        c->ParseError(e, "Division by zero.");
        return -1;
    });
    EXPECT_EQ(AddEnum("R", nullptr, AddEnumConstant("X", '=', AddNumberConstant("1")), 1, nullptr), nullptr);
    EXPECT_EQ(ErrorTexts(), QStringList{"Division by zero."});
}

TEST_F(LangNodeDeclaration, AnEnumReferenceRegistersNothing)
{
    _node* node = AddEnum("Later", nullptr, nullptr, 0, nullptr);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(TypeId("Later"), -1);
}

} // namespace
