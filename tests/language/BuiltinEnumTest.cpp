#include "BuiltinTestSupport.h"

// Enum constant names from values and back, over an enum of the constants A = 1, B = 2, C = 4 and AB = 3.

namespace {

using BuiltinEnum = BuiltinFixture;

const std::string kEnum = "enum E { A = 1, B = 2, C = 4, AB = 3 }; ";

TEST_F(BuiltinEnum, NamesAndFlags)
{
    const BuiltinCase cases[] = {
        {"name of a value", kEnum + "local E e = 2; return EnumToString(e);", "B"},
        {"first equal constant", kEnum + "local E e = 3; return EnumToString(e);", "AB"},
        {"no name", kEnum + "local E e = 8; return EnumToString(e);", ""},
        {"flags of 3", kEnum + "local E e = 3; return EnumFlagsToString(e);", "A | B | AB"},
        {"flags of 5", kEnum + "local E e = 5; return EnumFlagsToString(e);", "A | C | AB"},
        {"flags of 0", kEnum + "local E e = 0; return EnumFlagsToString(e);", ""},
        {"names to flags with spaces", kEnum + "return EnumStringToFlags(\" A | C \");", "5"},
        {"empty parts", kEnum + "return EnumStringToFlags(\"A||B\");", "3"},
        {"case counts", kEnum + "return EnumStringToFlags(\"a\");", "0"},
        {"unknown names", kEnum + "return EnumStringToFlags(\"X\");", "0"},
        {"a zero constant adds nothing",
         "enum F { NONE = 0, ONE = 1 }; local F f = 1; return Str(\"%s/%Ld\", EnumFlagsToString(f), "
         "EnumStringToFlags(\"NONE\"));",
         "ONE/0"},
    };
    ExpectCases(cases);
}

TEST_F(BuiltinEnum, OnlyEnumVariablesHaveNames)
{
    const char* message = "Function 'EnumToString' did not receive a valid enum that could be converted to a string.";
    const BuiltinCase cases[] = {
        {"a literal", kEnum + "EnumToString(2);", message, true},
        {"an int variable", kEnum + "local int i = 2; EnumToString(i);", message, true},
        {"a constant of the enum", kEnum + "EnumToString(B);", message, true},
        {"flags of a literal", kEnum + "EnumFlagsToString(2);",
         "Function 'EnumFlagsToString' did not receive a valid enum that could be converted to a string.", true},
        {"no argument", kEnum + "EnumToString();", "Function 'EnumToString' requires 1 arguments, but 0 were received.",
         true},
        {"two arguments", kEnum + "local E e; EnumToString(e, e);",
         "Function 'EnumToString' requires 1 arguments, but 2 were received.", true},
    };
    ExpectCases(cases);
}

TEST_F(BuiltinEnum, FileVariablesOfATemplate)
{
    driver.SetData(QByteArray::fromHex("0305"));
    const TemplateRun run = Run("enum <uchar> E { A = 1, B = 2, C = 4, AB = 3 }; E x; E y; "
                                "return EnumFlagsToString(x) + \"/\" + EnumToString(y);",
                                0);
    ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
    EXPECT_EQ(ResultText(), "A | B | AB/");
}

} // namespace
