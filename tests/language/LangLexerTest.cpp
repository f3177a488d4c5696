#include "ParseTestSupport.h"

#include <gtest/gtest.h>

namespace {

struct Expected
{
    int code;
    const char* text; // literal and name text; for TYPE_SPECIFIER and ASSIGN_OP the value as a number
};

struct LexCase
{
    const char* source;
    std::vector<Expected> tokens;

    friend void PrintTo(const LexCase& c, std::ostream* os) { PrintSource(c.source, os); }
};

std::string Describe(const std::vector<RScannedToken>& tokens)
{
    std::string text;
    for (const RScannedToken& token : tokens) {
        text += std::to_string(token.code);
        if (!token.text.empty())
            text += ":" + token.text;
        if (token.value)
            text += "=" + std::to_string(token.value);
        text += " ";
    }
    return text;
}

std::string Describe(const std::vector<Expected>& tokens)
{
    std::string text;
    for (const Expected& token : tokens) {
        text += std::to_string(token.code);
        const bool valued = token.code == TYPE_SPECIFIER || token.code == ASSIGN_OP;
        if (token.text && !valued)
            text += std::string(":") + token.text;
        if (token.text && valued)
            text += std::string("=") + token.text;
        text += " ";
    }
    return text;
}

class LangLexerTokens : public ParseFixture, public ::testing::WithParamInterface<LexCase>
{
};

TEST_P(LangLexerTokens, LongestMatchWithFirstRuleOnTies)
{
    const LexCase& c = GetParam();
    EXPECT_EQ(Describe(LexAll(&compile, QByteArray(c.source))), Describe(c.tokens)) << c.source;
}

const std::string kLt = std::to_string('<');
const std::string kGt = std::to_string('>');
const std::string kPlus = std::to_string('+');

INSTANTIATE_TEST_SUITE_P(
    LangLexer, LangLexerTokens,
    ::testing::Values(
        LexCase{"x<<=2", {{NAME, "x"}, {ASSIGN_OP, kLt.c_str()}, {NUMBER, "2"}}},
        LexCase{"x>>=2 y+=1",
                {{NAME, "x"},
                 {ASSIGN_OP, kGt.c_str()},
                 {NUMBER, "2"},
                 {NAME, "y"},
                 {ASSIGN_OP, kPlus.c_str()},
                 {NUMBER, "1"}}},
        // The h suffix needs a digit first; after 0x the hexadecimal rule is longer.
        LexCase{"0xFFh", {{NUMBER, "0xFF"}, {NAME, "h"}}},
        LexCase{"0b1h 0b101 1Fh 0FFhu", {{NUMBER, "0b1h"}, {NUMBER, "0b101"}, {NUMBER, "1Fh"}, {NUMBER, "0FFhu"}}},
        LexCase{"017 09 5UL 0x1FuL 0x",
                {{NUMBER, "017"}, {NUMBER, "09"}, {NUMBER, "5UL"}, {NUMBER, "0x1FuL"}, {NUMBER, "0"}, {NAME, "x"}}},
        LexCase{"1..2", {{FLOATING, "1."}, {FLOATING, ".2"}}},
        LexCase{"1e10 1E5f .5 1.5e-3 5.f 1.e5 1.5L",
                {{FLOATING, "1e10"},
                 {FLOATING, "1E5f"},
                 {FLOATING, ".5"},
                 {FLOATING, "1.5e-3"},
                 {FLOATING, "5.f"},
                 {FLOATING, "1.e5"},
                 {FLOATING, "1.5L"}}},
        LexCase{"1e 1eh a.b", {{NUMBER, "1"}, {NAME, "e"}, {NUMBER, "1eh"}, {NAME, "a"}, {'.', nullptr}, {NAME, "b"}}},
        LexCase{"a->b", {{NAME, "a"}, {MINUS_OP, nullptr}, {GT_OP, nullptr}, {NAME, "b"}}},
        LexCase{"'a' L'x' '\\'' '\\n' 'ab'",
                {{ONE_CHAR, "'a'"}, {ONE_CHAR, "L'x'"}, {ONE_CHAR, "'\\''"}, {ONE_CHAR, "'\\n'"}, {ONE_CHAR, "'ab'"}}},
        LexCase{"L\"w\" \"a\\\"b\" \"\" Lx",
                {{STRING, "L\"w\""}, {STRING, "\"a\\\"b\""}, {STRING, "\"\""}, {NAME, "Lx"}}},
        // An empty pair of single quotes begins no literal: both quotes are skipped.
        LexCase{"'' a", {{NAME, "a"}}},
        LexCase{"const local signed unsigned",
                {{TYPE_SPECIFIER, "264"}, {TYPE_SPECIFIER, "265"}, {TYPE_SPECIFIER, "266"}, {TYPE_SPECIFIER, "267"}}},
        LexCase{"elsewhere else void this function_exists startof exists parentof",
                {{NAME, "elsewhere"},
                 {ELSE, nullptr},
                 {ID_VOID, nullptr},
                 {THIS, nullptr},
                 {FUNCTION_EXISTS, nullptr},
                 {STARTOF, nullptr},
                 {EXISTS, nullptr},
                 {PARENTOF, nullptr}}},
        // Built-in type names are no keywords: the interpreter knows them as types.
        LexCase{"int uchar Int", {{TYPE_NAME, "int"}, {TYPE_NAME, "uchar"}, {NAME, "Int"}}},
        LexCase{"&& || ++ -- <= >= == != << >> ~ ! & | ^ %",
                {{AND_OP, nullptr},
                 {OR_OP, nullptr},
                 {INC_OP, nullptr},
                 {DEC_OP, nullptr},
                 {LE_OP, nullptr},
                 {GE_OP, nullptr},
                 {EQ_OP, nullptr},
                 {NE_OP, nullptr},
                 {SHIFT_L_OP, nullptr},
                 {SHIFT_R_OP, nullptr},
                 {B_NOT_OP, nullptr},
                 {'!', nullptr},
                 {B_AND_OP, nullptr},
                 {B_OR_OP, nullptr},
                 {B_XOR_OP, nullptr},
                 {MOD_OP, nullptr}}},
        LexCase{"a /* x\n y */ b // c\nd", {{NAME, "a"}, {NAME, "b"}, {NAME, "d"}}},
        LexCase{"a /* never closed", {{NAME, "a"}}},
        // Characters that begin no token, and a string with no closing quote and no line break after it.
        LexCase{"#a $ @ ` \\ \x01 b\x80\xff"
                "c \"d",
                {{NAME, "a"}, {NAME, "b"}, {NAME, "c"}, {NAME, "d"}}}));

struct PositionCase
{
    const char* source;
    int line;   // of the last token
    int column; // after the last token

    friend void PrintTo(const PositionCase& c, std::ostream* os) { PrintSource(c.source, os); }
};

class LangLexerPositions : public ParseFixture, public ::testing::WithParamInterface<PositionCase>
{
};

TEST_P(LangLexerPositions, LinesAndColumnsOfTheLastToken)
{
    const PositionCase& c = GetParam();
    const std::vector<RScannedToken> tokens = LexAll(&compile, QByteArray(c.source));
    ASSERT_FALSE(tokens.empty());
    EXPECT_EQ(tokens.back().line, c.line) << c.source;
    EXPECT_EQ(tokens.back().column, c.column) << c.source;
}

INSTANTIATE_TEST_SUITE_P(LangLexer, LangLexerPositions,
                         ::testing::Values(PositionCase{"abc", 1, 3}, PositionCase{"a\r\nbc", 2, 2},
                                           PositionCase{"a\n\rbc", 3, 2}, PositionCase{"a\rb", 2, 1},
                                           // Stray characters do not move the column; blanks and tabs do.
                                           PositionCase{"#b", 1, 1},
                                           PositionCase{"\x80\xfe"
                                                        "b",
                                                        1, 1},
                                           PositionCase{" \tb", 1, 3}, PositionCase{"a #@ b", 1, 4},
                                           // Line breaks inside comments and literals count as lines.
                                           PositionCase{"/* 1\n2\r\n3 */ x", 3, 6}, PositionCase{"\"a\nbc\" x", 2, 5},
                                           PositionCase{"'\n' x", 2, 3}, PositionCase{"// c\nx", 2, 1}));

TEST_F(LangLexerPositions, EndOfTextKeepsTheLastLineAndColumn)
{
    RScanner scanner(&compile, QByteArray("a\n  "));
    RScannedToken token;
    scanner.Lex(&token);
    scanner.Lex(&token);
    EXPECT_EQ(token.code, TOKEN_END);
    EXPECT_EQ(token.line, 2);
    EXPECT_EQ(token.column, 2);
    scanner.Lex(&token);
    EXPECT_EQ(token.code, TOKEN_END);
}

class LangLexerStrings : public ParseFixture
{
};

TEST_F(LangLexerStrings, UnterminatedStringEndsBeforeItsLastLineBreakAndWarns)
{
    const std::vector<RScannedToken> tokens = LexAll(&compile, QByteArray("x = \"abc\ndef\r\nghi"));
    ASSERT_EQ(tokens.size(), 4u);
    EXPECT_EQ(tokens[2].code, STRING);
    EXPECT_EQ(tokens[2].text, "\"abc\ndef");
    EXPECT_EQ(tokens[3].code, NAME);
    EXPECT_EQ(tokens[3].text, "ghi");
    EXPECT_EQ(tokens[3].line, 3);
    EXPECT_EQ(Messages("WARNING"), (std::vector<ParseMessage>{{2, -1, "Unterminated string!"}}));
}

TEST_F(LangLexerStrings, BackslashBeforeLineBreakEndsTheLiteral)
{
    // The escape cannot take the line break, so no closing quote is reachable; the string stops before the last
    // line break it could reach, which is the one inside it.
    const std::vector<RScannedToken> tokens = LexAll(&compile, QByteArray("\"a\nb\\\nc\""));
    ASSERT_GE(tokens.size(), 2u);
    EXPECT_EQ(tokens[0].code, STRING);
    EXPECT_EQ(tokens[0].text, "\"a");
    EXPECT_EQ(tokens[1].code, NAME);
    EXPECT_EQ(tokens[1].text, "b");
    EXPECT_EQ(Messages("WARNING").size(), 1u);
}

TEST_F(LangLexerStrings, UnterminatedStringInAParseGoesOn)
{
    EXPECT_EQ(Parse("x = \"abc\n;"), RParser::kParseOk);
    EXPECT_EQ(ErrorTexts(), QStringList());
    EXPECT_EQ(Messages("WARNING"), (std::vector<ParseMessage>{{1, -1, "Unterminated string!"}}));
}

class LangLexerTypeNames : public ParseFixture
{
};

TEST_F(LangLexerTypeNames, NameBecomesTypeNameFromTheTokenAfterItsTypedef)
{
    EXPECT_EQ(LexAll(&compile, QByteArray("MYINT")).at(0).code, NAME);
    ASSERT_EQ(Parse("typedef int MYINT;"), RParser::kParseOk);
    EXPECT_EQ(LexAll(&compile, QByteArray("MYINT")).at(0).code, TYPE_NAME);
}

TEST_F(LangLexerTypeNames, OneParseSeesTheNameChangeMidway)
{
    // As a plain name MYINT is a variable; after the typedef it starts a declaration. Either reading in the wrong
    // place is a syntax error.
    EXPECT_EQ(Parse("MYINT = 1;\ntypedef int MYINT;\nMYINT y;\nstruct S { int a; } s;\nS t;"), RParser::kParseOk);
    EXPECT_EQ(ErrorTexts(), QStringList());
    EXPECT_EQ(Statement(0)->kind, NODE_ASSIGN);
    EXPECT_EQ(Statement(2)->kind, NODE_DECLARATION);
    EXPECT_EQ(Statement(4)->kind, NODE_DECLARATION);
}

} // namespace
