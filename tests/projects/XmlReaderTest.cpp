#include "RXML.h"
#include "TestFiles.h"

#include <gtest/gtest.h>
#include <ostream>

namespace {

// What one call of the reader gives.
struct XmlStep
{
    int result;
    int kind;
    QString name;
    QString text;
    QStringList tokens;
    QStringList stack;
};

struct XmlReadCase
{
    const char* label;
    QByteArray input;
    QList<XmlStep> steps;
};

void PrintTo(const XmlReadCase& c, std::ostream* os)
{
    *os << c.label;
}

QString S(const char* text)
{
    return QString::fromUtf8(text);
}

} // namespace

class XmlReaderTags : public ::testing::TestWithParam<XmlReadCase>
{
};

TEST_P(XmlReaderTags, ReadsEachCallAsTheTableSays)
{
    const XmlReadCase& c = GetParam();
    MemStream stream(c.input);
    QList<QString> stack;
    for (qsizetype i = 0; i < c.steps.size(); ++i) {
        SCOPED_TRACE(i);
        const XmlStep& step = c.steps[i];
        QString name = S("stale");
        QString text = S("stale");
        int kind = 99;
        QList<QString> tokens{S("stale")};
        EXPECT_EQ(RXML::ReadXMLTag(stream.f(), stack, name, text, kind, &tokens), step.result);
        EXPECT_EQ(kind, step.kind);
        EXPECT_EQ(name, step.name);
        EXPECT_EQ(text, step.text);
        EXPECT_EQ(tokens, step.tokens);
        EXPECT_EQ(stack, step.stack);
    }
}

INSTANTIATE_TEST_SUITE_P(
    , XmlReaderTags,
    ::testing::Values(
        XmlReadCase{"Declaration",
                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n",
                    {{0, 0, S("xml"), {}, {S("version"), S("1.0"), S("encoding"), S("UTF-8"), S("?")}, {}},
                     {0, -1, {}, S("\n"), {}, {}},
                     {-1, -1, {}, {}, {}, {}}}},
        XmlReadCase{
            "EmptyElementWithoutAttributesKeepsTheSlashInTheName", "<a/>", {{0, 1, S("a/"), {}, {}, {S("a/")}}}},
        XmlReadCase{
            "EmptyElementWithAttributes", "<a x=\"1\"/>", {{0, 1, S("a"), {}, {S("x"), S("1"), S("/")}, {S("a")}}}},
        XmlReadCase{"TextBelongsToTheClosingTag",
                    "<a>t</a>",
                    {{0, 1, S("a"), {}, {}, {S("a")}}, {0, 2, S("a"), S("t"), {}, {}}, {-1, -1, {}, {}, {}, {}}}},
        XmlReadCase{
            "TrailingText",
            "<a>tail",
            {{0, 1, S("a"), {}, {}, {S("a")}}, {0, -1, {}, S("tail"), {}, {S("a")}}, {-1, -1, {}, {}, {}, {S("a")}}}},
        XmlReadCase{"EntitiesInTextDecodeOnce",
                    "<a>&amp;lt;&lt;&gt;</a>",
                    {{0, 1, S("a"), {}, {}, {S("a")}}, {0, 2, S("a"), S("&lt;<>"), {}, {}}}},
        XmlReadCase{"QuoteEntityInAValueAndAmpersandKept",
                    "<a v=\"say &quot;hi&quot; &amp; go\">",
                    {{0, 1, S("a"), {}, {S("v"), S("say \"hi\" &amp; go")}, {S("a")}}}},
        XmlReadCase{"EmptyValueKeepsPairsAligned",
                    "<a a=\"\" b=\"2\">",
                    {{0, 1, S("a"), {}, {S("a"), S(""), S("b"), S("2")}, {S("a")}}}},
        XmlReadCase{"ClosingTagThatDoesNotMatchLeavesTheStack",
                    "<a><b></a>",
                    {{0, 1, S("a"), {}, {}, {S("a")}},
                     {0, 1, S("b"), {}, {}, {S("a"), S("b")}},
                     {0, 2, S("a"), {}, {}, {S("a"), S("b")}}}},
        XmlReadCase{"CommentIsAnOpeningTag", "<!-- x -->", {{0, 1, S("!--"), {}, {S("x"), S("--")}, {S("!--")}}}},
        XmlReadCase{"OnlyASpaceEndsTheName", "<a\tb c=\"1\">", {{0, 1, S("a\tb"), {}, {S("c"), S("1")}, {S("a\tb")}}}},
        XmlReadCase{"ANameBeforeAQuoteRunsIntoTheValue",
                    "<a x\"1\" y=\"2\">",
                    {{0, 1, S("a"), {}, {S("x1"), S("y"), S("2")}, {S("a")}}}},
        XmlReadCase{"AQuotedValueReadsToItsClosingQuote",
                    "<a v=\"x>y<z\" w=\"2\">after",
                    {{0, 1, S("a"), {}, {S("v"), S("x>y<z"), S("w"), S("2")}, {S("a")}},
                     {0, -1, {}, S("after"), {}, {S("a")}}}},
        XmlReadCase{"LineBreaksSeparateTokens",
                    "<a x=\"1\"\r\ny=\"2\"\n>",
                    {{0, 1, S("a"), {}, {S("x"), S("1"), S("y"), S("2")}, {S("a")}}}},
        XmlReadCase{"EndOfStreamInsideATagEndsIt", "<a x=\"1", {{0, 1, S("a"), {}, {S("x"), S("1")}, {S("a")}}}},
        XmlReadCase{"Utf8NamesAndValues",
                    "<f\xc3\xa9 n=\"\xe2\x82\xac\">",
                    {{0, 1, S("f\xc3\xa9"), {}, {S("n"), S("\xe2\x82\xac")}, {S("f\xc3\xa9")}}}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(XmlReaderLimits, ALongNameKeeps1024BytesAndTheRestStartsTheFirstToken)
{
    const QByteArray longName(1100, 'n');
    MemStream stream("<" + longName + " x=\"1\">");
    QList<QString> stack;
    QString name, text;
    int kind = 0;
    QList<QString> tokens;
    ASSERT_EQ(RXML::ReadXMLTag(stream.f(), stack, name, text, kind, &tokens), 0);
    EXPECT_EQ(name, QString(1024, QLatin1Char('n')));
    EXPECT_EQ(tokens, (QList<QString>{QString(76, QLatin1Char('n')), S("x"), S("1")}));

    // A token keeps its first 1024 bytes; the rest of it is dropped, not carried into the next token.
    MemStream value("<a v=\"" + QByteArray(2000, 'v') + "\" w=\"2\">");
    ASSERT_EQ(RXML::ReadXMLTag(value.f(), stack, name, text, kind, &tokens), 0);
    EXPECT_EQ(tokens, (QList<QString>{S("v"), QString(1024, QLatin1Char('v')), S("w"), S("2")}));
}

TEST(XmlReaderLimits, NullStreamAndNoAttributeList)
{
    QList<QString> stack{S("kept")};
    QString name = S("x"), text = S("y");
    int kind = 5;
    EXPECT_EQ(RXML::ReadXMLTag(nullptr, stack, name, text, kind, nullptr), -1);
    EXPECT_EQ(kind, -1);
    EXPECT_TRUE(name.isEmpty());
    EXPECT_TRUE(text.isEmpty());
    EXPECT_EQ(stack, QList<QString>{S("kept")});

    // Without a list the tokens are skipped and the tag still ends at its ">".
    MemStream stream("<a x=\"1\" y=\"2\"><b>");
    ASSERT_EQ(RXML::ReadXMLTag(stream.f(), stack, name, text, kind, nullptr), 0);
    EXPECT_EQ(name, S("a"));
    ASSERT_EQ(RXML::ReadXMLTag(stream.f(), stack, name, text, kind, nullptr), 0);
    EXPECT_EQ(name, S("b"));
}

TEST(XmlReaderLimits, ALongTextRunIsReadWhole)
{
    const QByteArray run(10 * 1024 * 1024, 't');
    MemStream stream("<a>" + run + "</a>");
    QList<QString> stack;
    QString name, text;
    int kind = 0;
    ASSERT_EQ(RXML::ReadXMLTag(stream.f(), stack, name, text, kind, nullptr), 0);
    ASSERT_EQ(RXML::ReadXMLTag(stream.f(), stack, name, text, kind, nullptr), 0);
    EXPECT_EQ(kind, 2);
    EXPECT_EQ(text.size(), run.size());
    EXPECT_TRUE(stack.isEmpty());
}

TEST(XmlReaderStrings, FindAttributeValueWalksNamePositionsOnly)
{
    const QList<QString> list{S("a"), S("b"), S("b"), S("c"), S("d")};
    EXPECT_EQ(RXML::FindAttributeValue(list, S("a")), S("b"));
    // "b" as a value at index 1 is no name; the name at index 2 is.
    EXPECT_EQ(RXML::FindAttributeValue(list, S("b")), S("c"));
    // A name in the last position has no value.
    EXPECT_EQ(RXML::FindAttributeValue(list, S("d")), QString());
    EXPECT_EQ(RXML::FindAttributeValue(list, S("A")), QString());
    EXPECT_EQ(RXML::FindAttributeValue({}, S("a")), QString());
}

TEST(XmlReaderStrings, EncodeEscapesOnlyQuotes)
{
    EXPECT_EQ(RXML::EncodeXMLString(S("a\"b<&>\"")), S("a&quot;b<&>&quot;"));
}

TEST(XmlReaderStrings, DecodeByEachFlagCombination)
{
    struct
    {
        const char* input;
        int strip;
        int onlyIfQuoted;
        const char* expected;
    } const cases[] = {
        {"\"a&quot;b\"", 0, 0, "\"a\"b\""}, {"\"a&quot;b\"", 1, 0, "a\"b"},   {"\"a&quot;b\"", 0, 1, "\"a\"b\""},
        {"\"a&quot;b\"", 1, 1, "a\"b"},     {"a&quot;b", 0, 1, "a&quot;b"},   {"a&quot;b", 1, 1, "a&quot;b"},
        {"a&quot;b", 1, 0, "a\"b"},         {"\"open&quot;", 1, 0, "open\""}, {"\"", 1, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(RXML::DecodeXMLString(S(c.input), c.strip, c.onlyIfQuoted), S(c.expected));
    }
}
