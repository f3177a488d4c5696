#include "DocumentRequestsSupport.h"

// The text line built-ins over a real line index: conversions between addresses, lines and columns, and reading and
// replacing whole lines. A document without a line index (hex mode) gives the default results.

namespace {

class BuiltinTextLines : public DocumentBuiltinFixture
{
protected:
    // Runs a script on a document of those bytes, in text mode or not (file index 1 of the run).
    TemplateRun RunOnText(const QByteArray& bytes, const std::string& body, bool textMode = true)
    {
        document = MakeDocument(QStringLiteral("text.txt"), bytes, textMode);
        return RunWith("FileSelect(1);\n" + body, {document.get()});
    }

    std::unique_ptr<TextDocument> document;
};

const QByteArray kTwoLines = "ab\r\ncd";

} // namespace

TEST_F(BuiltinTextLines, LinesOfATextDocument)
{
    const BuiltinCase cases[] = {
        {"lines", "return TextGetNumLines();", "2"},
        {"size with the terminator", "return TextGetLineSize(0);", "4"},
        {"size without it", "return TextGetLineSize(0, 0);", "2"},
        {"a line past the end", "return TextGetLineSize(7);", "-1"},
        {"line to address", "return TextLineToAddress(1);", "4"},
        {"address to line", "return TextAddressToLine(5);", "1"},
        {"read with a maximum", "char s[8];\nint n = TextReadLine(s, 0, 1);\nreturn Str(\"%d%s\", n, s);", "1a"},
        {"read without the terminator", "string s;\nint n = TextReadLine(s, 0, 100, 0);\nreturn Str(\"%d%s\", n, s);",
         "2ab"},
        {"a string grows silently", "string s;\nTextReadLine(s, 1, 100);\nreturn s;", "cd"},
        {"a negative maximum reads nothing",
         "string s = \"old\";\nint n = TextReadLine(s, 0, -1);\n"
         "return Str(\"%d[%s]\", n, s);",
         "0[]"},
        {"line 2^63 reads nothing",
         "string s = \"old\";\nint n = TextReadLine(s, 0x8000000000000000, 10);\n"
         "return Str(\"%d[%s]\", n, s);",
         "0[]"},
        {"a grown string that reads nothing starts empty for the next append",
         "string s = \"old\";\ns += \"er\";\nint n = TextReadLine(s, 0, -1);\ns += \"x\";\n"
         "return Str(\"%d[%s]%d\", n, s, Strlen(s));",
         "0[x]1"},
        {"wide reads count characters, never past the variable",
         "wchar_t w[10];\nreturn TextReadLineW(w, 0, 100) * 10 + TextReadLineW(w, 0, 1);", "21"},
    };
    for (const BuiltinCase& c : cases) {
        SCOPED_TRACE(std::string(c.what));
        const TemplateRun run = RunOnText(kTwoLines, c.source);
        ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
        EXPECT_EQ(ResultText(), c.expected);
        EXPECT_FALSE(run.output.contains(QStringLiteral("String was automatically expanded."))) << "no warning";
    }
}

TEST_F(BuiltinTextLines, AFixedArrayThatGrowsWarns)
{
    const TemplateRun run = RunOnText(kTwoLines, "char s[2];\nint n = TextReadLine(s, 0, 100);\nreturn n;");
    ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
    EXPECT_EQ(ResultText(), "4");
    EXPECT_TRUE(run.output.contains(QStringLiteral("String was automatically expanded."))) << run.output.toStdString();
}

TEST_F(BuiltinTextLines, WriteLineReplacesTheTextOrTheWholeLine)
{
    const struct
    {
        const char* what;
        const char* call;
        QByteArray after;
    } cases[] = {
        {"the terminator stays", "TextWriteLine(\"xyz\", 0, 0);", "xyz\r\ncd"},
        {"the terminator goes and the next line joins", "TextWriteLine(\"xyz\", 0, 1);", "xyzcd"},
        {"shorter text deletes", "TextWriteLine(\"q\", 0, 0);", "q\r\ncd"},
        {"the last line", "TextWriteLine(\"last\", 1);", "ab\r\nlast"},
        {"past the last line nothing", "TextWriteLine(\"x\", 9);", kTwoLines},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TemplateRun run = RunOnText(kTwoLines, c.call);
        ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
        EXPECT_EQ(document->Bytes(), c.after);
    }
}

TEST_F(BuiltinTextLines, HexModeGivesTheDefaults)
{
    const BuiltinCase cases[] = {
        {"lines", "return TextGetNumLines();", "-1"},
        {"address to line", "return TextAddressToLine(1);", "-1"},
        {"address to column", "return TextAddressToColumn(1);", "-1"},
        {"line to address", "return TextLineToAddress(0);", "-1"},
        {"column to address", "return TextColumnToAddress(0, 1);", "-1"},
        {"size", "return TextGetLineSize(0);", "-1"},
        {"read empties the string",
         "char s[4] = \"old\";\nint n = TextReadLine(s, 0, 9);\n"
         "return Str(\"%d[%s]\", n, s);",
         "0[]"},
        {"write writes nothing", "return TextWriteLine(\"x\", 0);", "0"},
    };
    for (const BuiltinCase& c : cases) {
        SCOPED_TRACE(std::string(c.what));
        const TemplateRun run = RunOnText(kTwoLines, c.source, false);
        ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
        EXPECT_EQ(ResultText(), c.expected);
        EXPECT_EQ(document->Bytes(), kTwoLines);
    }
}

TEST_F(BuiltinTextLines, AddressesAreRelativeToTheStartOffset)
{
    QByteArray text;
    for (int i = 0; i < 30; ++i)
        text += QByteArray::number(1000000 + i) + "\n";
    const TemplateRun run =
        RunOnText(text, "OffsetSetStart(100);\nint64 n = TextGetNumLines();\nint64 l;\nint64 a;\nint bad = 0;\n"
                        "int checked = 0;\nfor (l = 0; l < n; l++) {\n  a = TextLineToAddress(l);\n"
                        "  if (a >= 0) {\n    checked++;\n    if (TextAddressToLine(a) != l) bad++;\n  }\n}\n"
                        "return bad * 1000 + checked;");
    ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
    int expected = 0;
    for (Rint64 line = 0; line < document->GetTextNumLines(); ++line)
        expected += document->GetTextLineAddress(line) >= 100 ? 1 : 0;
    EXPECT_GT(expected, 10);
    EXPECT_EQ(ResultText(), std::to_string(expected));
}

TEST_F(BuiltinTextLines, ColumnsFollowTheDocumentsLayout)
{
    const TemplateRun run = RunOnText("a\tb\r\n", "return TextAddressToColumn(2) * 10 + TextColumnToAddress(0, 4);");
    ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
    EXPECT_EQ(ResultText(), "42");
}
