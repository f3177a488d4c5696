#include "DocumentRequestsSupport.h"

#include <vector>

// Where a line ends for ReadLine and the line built-ins: a line feed, a carriage return and line feed, or a lone
// carriage return, and what ReadLine leaves of each when asked to drop it.

namespace {

class BuiltinReadLine : public DocumentBuiltinFixture
{
protected:
    TemplateRun RunOnText(const QByteArray& bytes, const std::string& body)
    {
        document = MakeDocument(QStringLiteral("lines.txt"), bytes, true);
        return RunWith("FileSelect(1);\n" + body, {document.get()});
    }

    std::vector<int> Elements() const
    {
        std::vector<int> out;
        const RVariant* value = driver.compile.returnValue.get();
        for (int i = 0; value && i < value->length; ++i)
            out.push_back(value->type == RVariant::kWString ? static_cast<const char16_t*>(value->data.p)[i]
                                                            : static_cast<const char*>(value->data.p)[i]);
        return out;
    }

    std::unique_ptr<TextDocument> document;
};

TEST_F(BuiltinReadLine, TerminatorsWithAndWithoutTheLinefeeds)
{
    const struct
    {
        const char* what;
        QByteArray bytes;
        std::vector<int> dropped; // ReadLine(0, -1, 0)
        std::vector<int> kept;    // ReadLine(0)
        int lineSize;             // TextGetLineSize(0), with and without the terminator
        int textSize;
    } cases[] = {
        {"carriage return and line feed", "ab\r\nx", {'a', 'b', 0, 0}, {'a', 'b', '\r', '\n'}, 4, 2},
        {"line feed", "ab\nx", {'a', 'b', 0}, {'a', 'b', '\n'}, 3, 2},
        {"lone carriage return before x", "ab\rx", {'a', 'b', 0}, {'a', 'b', '\r'}, 3, 2},
        {"lone carriage return at the end of the file", "ab\r", {'a', 'b', 0}, {'a', 'b', '\r'}, 3, 2},
        {"a carriage return alone", "\r", {0}, {'\r'}, 1, 0},
        {"a carriage return before another", "\r\rx", {0}, {'\r'}, 1, 0},
        {"only a linefeed", "\na", {0}, {'\n'}, 1, 0},
        {"no terminator", "abc", {'a', 'b', 'c'}, {'a', 'b', 'c'}, 3, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TemplateRun run = RunOnText(c.bytes, "return ReadLine(0, -1, 0);");
        ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
        EXPECT_EQ(Elements(), c.dropped);
        run = RunOnText(c.bytes, "return ReadLine(0);");
        ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
        EXPECT_EQ(Elements(), c.kept);
        // The line index and the line's length as ReadLine finds it agree.
        run = RunOnText(c.bytes, "return Str(\"%d %d %d\", TextGetLineSize(0), TextGetLineSize(0, 0), "
                                 "Strlen(ReadLine(0)));");
        ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
        EXPECT_EQ(ResultText(),
                  std::to_string(c.lineSize) + " " + std::to_string(c.textSize) + " " + std::to_string(c.kept.size()));
    }
}

TEST_F(BuiltinReadLine, MaxLenStopsBeforeTheTerminator)
{
    const TemplateRun run = RunOnText("ab\r\nx", "return ReadLine(0, 2, 0);");
    ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
    EXPECT_EQ(Elements(), (std::vector<int>{'a', 'b'}));
}

TEST_F(BuiltinReadLine, WideLinesEndAlikeInBothByteOrders)
{
    const struct
    {
        const char* what;
        const char* hex;
        const char* order;
        std::vector<int> line;
    } cases[] = {
        {"lone carriage return, little-endian", "610062000d007800", "", {'a', 'b', '\r'}},
        {"lone carriage return, big-endian", "00610062000d0078", "BigEndian(); ", {'a', 'b', '\r'}},
        {"carriage return and line feed, little-endian", "61000d000a007800", "", {'a', '\r', '\n'}},
        {"carriage return and line feed, big-endian", "0061000d000a0078", "BigEndian(); ", {'a', '\r', '\n'}},
        {"lone carriage return at the end, big-endian", "0061000d", "BigEndian(); ", {'a', '\r'}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TemplateRun run = RunOnText(QByteArray::fromHex(c.hex), std::string(c.order) + "return ReadWLine(0);");
        ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
        EXPECT_EQ(Elements(), c.line);
    }
}

} // namespace
