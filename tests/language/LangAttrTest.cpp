#include "ParseTestSupport.h"
#include "RAttributeData.h"
#include "RCustomFunction.h"

#include <gtest/gtest.h>

namespace {

constexpr RColor kUnset = kColorUnset;

class AttrFixture : public ParseFixture
{
protected:
    // The attribute list of the first declarator of the n-th declaration that has declarators.
    const _node* AttributeList(int n = 0) const
    {
        for (const _node* node = compile.firstNode; node; node = node->next) {
            if (node->kind == NODE_DECLARATION && node->right && n-- == 0)
                return static_cast<const _node*>(node->right->left->aux2);
        }
        return nullptr;
    }
    RAttributeData FirstAttribute() const
    {
        const _node* list = AttributeList();
        return list ? R_GetAttributeData(list->left) : RAttributeData{};
    }
    std::string FunctionName(int number) const
    {
        return number > 0 && number < int(compile.customFunctions.size()) ? compile.customFunctions[number]->name
                                                                          : std::string("?");
    }
};

struct PayloadCase
{
    const char* source;
    Ruint64 flags;
    RColor fgColor = kUnset;
    RColor bgColor = kUnset;
    int comment = 0;
    int name = 0;
    unsigned int disasm = 0;
    // The function field that is set (readFunc ... posFunc, or fgColor/bgColor/disasm/comment when their flag or
    // coding says function) and the record it names: its name and constant.
    const char* function = nullptr;
    Rint64 functionValue = 0;

    friend void PrintTo(const PayloadCase& c, std::ostream* os) { PrintSource(c.source, os); }
};

class LangAttrPayload : public AttrFixture, public ::testing::WithParamInterface<PayloadCase>
{
};

TEST_P(LangAttrPayload, ReducedToNumbers)
{
    const PayloadCase& c = GetParam();
    ASSERT_EQ(Parse(c.source), RParser::kParseOk) << c.source << "\n" << receiver.PlainOutput().toStdString();
    const RAttributeData data = FirstAttribute();
    EXPECT_EQ(data.attrFlags, c.flags) << c.source;
    EXPECT_EQ(data.comment, c.comment) << c.source;
    EXPECT_EQ(data.name, c.name) << c.source;

    // At most one function field is in use; the others keep their neutral values.
    const unsigned short functions[] = {data.readFunc, data.writeFunc, data.sizeFunc, data.posFunc, data.hiddenFunc};
    int number = 0;
    for (unsigned short field : functions) {
        if (field != 0) {
            EXPECT_EQ(number, 0) << c.source;
            number = field;
        }
    }
    if (data.attrFlags & FLAG_FGCOLOR_FUNC) {
        number = data.fgColor;
    } else {
        EXPECT_EQ(data.fgColor, c.fgColor) << c.source;
    }
    if (data.attrFlags & FLAG_BGCOLOR_FUNC) {
        number = data.bgColor;
    } else {
        EXPECT_EQ(data.bgColor, c.bgColor) << c.source;
    }
    if (data.attrFlags & FLAG_DISASM_FUNC) {
        number = int(data.disasm);
    } else {
        EXPECT_EQ(data.disasm, c.disasm) << c.source;
    }
    if (c.comment > 0 && c.comment < kCommentPoolBit)
        number = c.comment;

    if (!c.function) {
        EXPECT_TRUE(number == 0 || number == kNoAttributeFunction) << c.source << " names function " << number;
        return;
    }
    EXPECT_EQ(FunctionName(number), c.function) << c.source;
    EXPECT_EQ(compile.customFunctions[size_t(number)]->value, c.functionValue) << c.source;
    EXPECT_NE(compile.customFunctions[size_t(number)]->node, nullptr) << c.source;
}

const Ruint64 kHex = FLAG_FORMAT | (Ruint64(1) << 20);

INSTANTIATE_TEST_SUITE_P(
    LangAttr, LangAttrPayload,
    ::testing::Values(
        PayloadCase{"int v <fgcolor=cNone>;", 0, -1}, PayloadCase{"int v <bgcolor=cRed>;", 0, kUnset, 0x0000FF},
        PayloadCase{"int v <fgcolor=0x123456>;", 0, 0x123456}, PayloadCase{"int v <fgcolor=NULL>;", 0},
        PayloadCase{"int v <fgcolor=Colour>;", FLAG_FGCOLOR_FUNC, kUnset, kUnset, 0, 0, 0, "Colour"},
        PayloadCase{"int v <bgcolor=(x ? cRed : cBlue)>;", FLAG_BGCOLOR_FUNC, kUnset, kUnset, 0, 0, 0, "__expression"},
        PayloadCase{"int v <style=3>;", 0, RColor(0xFD000003u), RColor(0xFD000003u)},
        PayloadCase{"int v <style=sDataAccent>;", 0, RColor(0xFD000014u), RColor(0xFD000014u)},
        PayloadCase{"int v <style=NULL>;", 0}, PayloadCase{"int v <format=hex>;", kHex},
        PayloadCase{"int v <format=decimal>;", FLAG_FORMAT},
        PayloadCase{"int v <format=binary>;", FLAG_FORMAT | (Ruint64(3) << 20)},
        PayloadCase{"int v <format=decimalhex>;", FLAG_FORMAT | FLAG_DECIMALHEX},
        PayloadCase{"int v <edit=flags>;", Ruint64(3) << 36}, PayloadCase{"int v <open=suppress>;", FLAG_OPEN_SUPPRESS},
        PayloadCase{"int v <open=true>;", FLAG_OPEN}, PayloadCase{"int v <open=false>;", FLAG_CLOSED},
        PayloadCase{"int v <optimize=false>;", FLAG_NOT_OPTIMIZED}, PayloadCase{"int v <warn=TRUE>;", FLAG_WARN},
        PayloadCase{"int v <hidden=true>;", FLAG_HIDDEN}, PayloadCase{"int v <hidden=FALSE>;", FLAG_SHOWN},
        PayloadCase{"int v <hidden=IsHidden>;", FLAG_HIDDEN_FUNC, kUnset, kUnset, 0, 0, 0, "IsHidden"},
        PayloadCase{"int v <hidden=\"x\">;", FLAG_HIDDEN_FUNC, kUnset, kUnset, 0, 0, 0, "__expression"},
        PayloadCase{"int v <read=ReadF>;", FLAG_READ_FUNC, kUnset, kUnset, 0, 0, 0, "ReadF"},
        // For read, write, comment and name a plain name is a function even when a constant has that name.
        PayloadCase{"int v <read=true>;", FLAG_READ_FUNC, kUnset, kUnset, 0, 0, 0, "true"},
        PayloadCase{"int v <read=NULL>;", FLAG_READ_FUNC},
        PayloadCase{"int v <read=ReadF(this)>;", FLAG_READ_FUNC, kUnset, kUnset, 0, 0, 0, "__expression"},
        PayloadCase{"int v <write=W>;", FLAG_WRITE_FUNC, kUnset, kUnset, 0, 0, 0, "W"},
        PayloadCase{"int v <size=8>;", FLAG_SIZE_FUNC, kUnset, kUnset, 0, 0, 0, "__internal", 8},
        PayloadCase{"int v <size=true>;", FLAG_SIZE_FUNC, kUnset, kUnset, 0, 0, 0, "__internal", 1},
        PayloadCase{"int v <size=SizeF>;", FLAG_SIZE_FUNC, kUnset, kUnset, 0, 0, 0, "SizeF"},
        PayloadCase{"int v <size=NULL>;", FLAG_SIZE_FUNC},
        PayloadCase{"int v <comment=\"note\">;", 0, kUnset, kUnset, kCommentPoolBit + 1},
        PayloadCase{"int v <comment=NULL>;", 0, kUnset, kUnset, -1},
        PayloadCase{"int v <comment=cRed>;", 0, kUnset, kUnset, 1, 0, 0, "cRed"},
        PayloadCase{"int v <name=\"n\">;", 0, kUnset, kUnset, 0, kCommentPoolBit + 1},
        PayloadCase{"int v <disasm=5>;", 0, kUnset, kUnset, 0, 0, 5},
        PayloadCase{"int v <disasm=DisF>;", FLAG_DISASM_FUNC, kUnset, kUnset, 0, 0, 0, "DisF"},
        PayloadCase{"int v <pos=P>;", FLAG_POS_FUNC, kUnset, kUnset, 0, 0, 0, "P"},
        PayloadCase{"int v <localpos=(p + 4)>;", FLAG_LOCALPOS_FUNC, kUnset, kUnset, 0, 0, 0, "__expression"},
        // Enum constants count as numbers too.
        PayloadCase{"enum E { K = 7 };\nint v <fgcolor=K>;", 0, 7}));

struct ErrorCase
{
    const char* attribute;
    const char* message;

    friend void PrintTo(const ErrorCase& c, std::ostream* os) { PrintSource(c.attribute, os); }
};

class LangAttrErrors : public AttrFixture, public ::testing::WithParamInterface<ErrorCase>
{
};

TEST_P(LangAttrErrors, ReportedAtTheAttributeAndTheParseEnds)
{
    const ErrorCase& c = GetParam();
    const std::string source = std::string("int a;\nint v <") + c.attribute + ">;\nx = ;";
    EXPECT_EQ(Parse(source.c_str()), RParser::kParseFailed) << c.attribute;
    EXPECT_EQ(Messages(), (std::vector<ParseMessage>{{2, -1, c.message}})) << c.attribute;
}

INSTANTIATE_TEST_SUITE_P(
    LangAttr, LangAttrErrors,
    ::testing::Values(ErrorCase{"hidden", "Custom attribute 'hidden' specified incorrectly."},
                      ErrorCase{"colour", "Custom attribute 'colour' specified incorrectly."},
                      ErrorCase{"format=hex, hidden", "Custom attribute 'hidden' specified incorrectly."},
                      ErrorCase{"colour=1", "Unsupported custom attribute 'colour'."},
                      ErrorCase{"Format=hex", "Unsupported custom attribute 'Format'."},
                      ErrorCase{"format=\"hex\"", "Unsupported value for custom attribute 'format'."},
                      ErrorCase{"format=octa", "Unsupported value for custom attribute 'format'."},
                      ErrorCase{"style=21", "Unsupported value for custom attribute 'style'."},
                      ErrorCase{"style=\"x\"", "Invalid style."}, ErrorCase{"style=(-1)", "Invalid style."},
                      ErrorCase{"style=Func", "Invalid style."}, ErrorCase{"size=0", "Invalid size."},
                      ErrorCase{"size=(0)", "Invalid size."},
                      ErrorCase{"size=\"4\"", "Unsupported value for custom attribute 'size'."},
                      ErrorCase{"optimize=\"yes\"", "Unsupported value for custom attribute 'optimize'."},
                      ErrorCase{"optimize=2", "Unsupported value for custom attribute 'optimize'."},
                      ErrorCase{"warn=2", "Unsupported value for custom attribute 'warn'."},
                      ErrorCase{"open=maybe", "Unsupported value for custom attribute 'open'."},
                      ErrorCase{"hidden=2", "Unsupported value for custom attribute 'hidden'."},
                      ErrorCase{"edit=big", "Unsupported value for custom attribute 'edit'."}));

class LangAttrPools : public AttrFixture
{
};

TEST_F(LangAttrPools, EqualCommentsShareOneTextNumber)
{
    ASSERT_EQ(Parse("int a <comment=\"same\">;\nint b <name=\"other\">;\nint c <comment=\"same\">;"), 0);
    const int a = R_GetAttributeData(AttributeList(0)->left).comment;
    const int b = R_GetAttributeData(AttributeList(1)->left).name;
    const int c = R_GetAttributeData(AttributeList(2)->left).comment;
    EXPECT_EQ(a, c);
    EXPECT_NE(a, b);
    ASSERT_NE(compile.GetComment(a - kCommentPoolBit), nullptr);
    EXPECT_STREQ(compile.GetComment(a - kCommentPoolBit), "same");
    EXPECT_STREQ(compile.GetComment(b - kCommentPoolBit), "other");
}

TEST_F(LangAttrPools, NamedFunctionsAreSharedAndExpressionsAreNot)
{
    ASSERT_EQ(Parse("int a <read=F>;\nint b <write=F, read=F>;\nint c <read=(F(1))>;\nint d <read=(F(1))>;"), 0);
    const RAttributeData a = R_GetAttributeData(AttributeList(0)->left);
    const _node* bList = AttributeList(1);
    const RAttributeData bWrite = R_GetAttributeData(bList->left);
    const RAttributeData bRead = R_GetAttributeData(bList->right->left);
    EXPECT_EQ(a.readFunc, 1);
    EXPECT_EQ(bWrite.writeFunc, 1);
    EXPECT_EQ(bRead.readFunc, 1);
    const int c = R_GetAttributeData(AttributeList(2)->left).readFunc;
    const int d = R_GetAttributeData(AttributeList(3)->left).readFunc;
    EXPECT_NE(c, d);
    EXPECT_EQ(FunctionName(c), "__expression");
    EXPECT_EQ(FunctionName(d), "__expression");
    EXPECT_EQ(compile.FindCustomFunction("F"), 1);
    EXPECT_EQ(compile.FindCustomFunction("G"), -1);
}

TEST_F(LangAttrPools, FunctionNumbersStopAt65534)
{
    for (int i = 1; i < 65534; ++i)
        compile.AddCustomFunction("__expression", 0, nullptr);
    ASSERT_EQ(Parse("int a <read=(x)>;"), 0);
    EXPECT_EQ(FirstAttribute().readFunc, 65534);
    EXPECT_EQ(Parse("int b <read=(y)>;"), RParser::kParseFailed);
    EXPECT_EQ(ErrorTexts(), QStringList{"Too many functions defined."});
}

// Applying attribute lists over what a type gave.

struct ApplyCase
{
    const char* attributes;
    Ruint64 flagsBefore;
    Ruint64 flagsAfter;
    RColor fgBefore = kUnset;
    RColor fgAfter = kUnset;
    RColor bgAfter = kUnset;

    friend void PrintTo(const ApplyCase& c, std::ostream* os) { PrintSource(c.attributes, os); }
};

class LangAttrApply : public AttrFixture, public ::testing::WithParamInterface<ApplyCase>
{
};

TEST_P(LangAttrApply, LaterAttributesOverrideEarlierOnes)
{
    const ApplyCase& c = GetParam();
    const std::string source = std::string("int v <") + c.attributes + ">;";
    ASSERT_EQ(Parse(source.c_str()), 0) << receiver.PlainOutput().toStdString();
    Ruint64 flags = c.flagsBefore;
    RExtraVarData extra;
    extra.fgColor = c.fgBefore;
    compile.DoCustomSpecifierList(AttributeList(), &flags, &extra);
    EXPECT_EQ(flags, c.flagsAfter) << c.attributes;
    if (!(flags & FLAG_FGCOLOR_FUNC)) {
        EXPECT_EQ(extra.fgColor, c.fgAfter) << c.attributes;
    }
    EXPECT_EQ(extra.bgColor, c.bgAfter) << c.attributes;

    // Without extra data only the flags change.
    Ruint64 flagsOnly = c.flagsBefore;
    compile.DoCustomSpecifierList(AttributeList(), &flagsOnly, nullptr);
    const Ruint64 colourFlags = FLAG_FGCOLOR_FUNC | FLAG_BGCOLOR_FUNC;
    EXPECT_EQ(flagsOnly & ~colourFlags, c.flagsAfter & ~colourFlags) << c.attributes;
}

INSTANTIATE_TEST_SUITE_P(
    LangAttr, LangAttrApply,
    ::testing::Values(ApplyCase{"fgcolor=cRed, bgcolor=cBlue", 0, 0, kUnset, 0x0000FF, 0xFF0000},
                      ApplyCase{"fgcolor=cRed, fgcolor=cGreen", 0, 0, kUnset, 0x00FF00},
                      ApplyCase{"fgcolor=NULL", 0, 0, 0x111111, 0x111111},
                      // A plain colour replaces the colour function the type gave.
                      ApplyCase{"fgcolor=cRed", FLAG_FGCOLOR_FUNC, 0, 7, 0x0000FF},
                      ApplyCase{"fgcolor=F", 0, FLAG_FGCOLOR_FUNC},
                      ApplyCase{"optimize=true, optimize=false", FLAG_OPTIMIZED, FLAG_NOT_OPTIMIZED},
                      ApplyCase{"format=hex, format=decimalhex", 0, FLAG_FORMAT | FLAG_DECIMALHEX},
                      ApplyCase{"format=decimalhex, format=octal", 0, FLAG_FORMAT | (Ruint64(2) << 20)},
                      ApplyCase{"edit=check", Ruint64(3) << 36, Ruint64(2) << 36},
                      ApplyCase{"warn=false", FLAG_WARN, FLAG_NO_WARN},
                      ApplyCase{"open=true, open=false", FLAG_OPEN, FLAG_CLOSED},
                      ApplyCase{"hidden=H", FLAG_HIDDEN, FLAG_HIDDEN_FUNC},
                      ApplyCase{"hidden=H, hidden=false", 0, FLAG_HIDDEN_FUNC | FLAG_SHOWN},
                      ApplyCase{"pos=P, localpos=Q", 0, FLAG_LOCALPOS_FUNC},
                      ApplyCase{"read=R, size=S, write=NULL", FLAG_WRITE_FUNC, FLAG_READ_FUNC | FLAG_SIZE_FUNC}));

TEST_F(LangAttrApply, ExtraDataTakesFunctionsCommentsAndNames)
{
    ASSERT_EQ(Parse("int v <comment=\"c\", name=NULL, read=R, hidden=H, pos=P, disasm=9>;"), 0);
    Ruint64 flags = 0;
    RExtraVarData extra;
    extra.name = 5;
    compile.DoCustomSpecifierList(AttributeList(), &flags, &extra);
    EXPECT_EQ(extra.comment, kCommentPoolBit + 1);
    EXPECT_EQ(extra.name, -1);
    EXPECT_EQ(FunctionName(extra.readFunc), "R");
    EXPECT_EQ(FunctionName(extra.hiddenFunc), "H");
    EXPECT_EQ(FunctionName(extra.posFunc), "P");
    EXPECT_EQ(extra.disasm, 9);
    EXPECT_EQ(flags, FLAG_READ_FUNC | FLAG_HIDDEN_FUNC | FLAG_POS_FUNC);
}

TEST_F(LangAttrApply, NullReadOnAVariableRemovesTheTypesReadFunction)
{
    ASSERT_EQ(Parse("typedef int T <read=F>;\nT x <read=NULL>;"), 0) << receiver.PlainOutput().toStdString();
    const RTypedef* type = compile.GetTypedef(compile.FindType("T", 1));
    ASSERT_NE(type, nullptr);
    EXPECT_TRUE(type->flags & FLAG_READ_FUNC);
    EXPECT_EQ(FunctionName(type->readFunc), "F");

    Ruint64 flags = type->flags;
    RExtraVarData extra;
    extra.readFunc = type->readFunc;
    compile.DoCustomSpecifierList(AttributeList(), &flags, &extra);
    EXPECT_FALSE(flags & FLAG_READ_FUNC);
    EXPECT_EQ(extra.readFunc, kNoAttributeFunction);
}

TEST_F(LangAttrApply, TypeSpecifiersAddUp)
{
    ASSERT_EQ(Parse("const local unsigned int a;\nsigned char b;"), 0);
    std::vector<Ruint64> results;
    for (const _node* node = compile.firstNode; node; node = node->next) {
        if (node->kind != NODE_DECLARATION)
            continue;
        Ruint64 flags = FLAG_HIDDEN;
        RCompile::DoTypeSpecifierList(node->left->right, &flags);
        results.push_back(flags);
    }
    EXPECT_EQ(results,
              (std::vector<Ruint64>{FLAG_HIDDEN | FLAG_CONST | FLAG_LOCAL | FLAG_UNSIGNED, FLAG_HIDDEN | FLAG_SIGNED}));
}

} // namespace
