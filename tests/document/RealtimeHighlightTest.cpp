// A text document coloured by its template's HighlightLineRealtime or HighlightBytesRealtime function: the colours
// the function writes, the line states kept in the line index, the warm-up before a window deep in the file, and
// what stops the calls.

#include "DocumentFixture.h"
#include "FakeDocument.h"
#include "RCompile.h"
#include "REditZyq.h"
#include "RLinefeeds.h"
#include "TemplateTestDriver.h"

#include <memory>
#include <vector>

namespace {

constexpr RColor kComment = 0x00AA00;

// C comments over lines: the state says whether a line ends inside one.
const QByteArray kCommentsSource =
    "void HighlightLineRealtime(int64 line, wchar_t text[], int fg[], int bg[], int count, ushort &state) {\n"
    "  local int i;\n"
    "  for (i = 0; i < count; i++) {\n"
    "    if (state == 1) {\n"
    "      fg[i] = 0x00AA00;\n"
    "      if (i > 0 && text[i - 1] == '*' && text[i] == '/') state = 0;\n"
    "    } else if (i + 1 < count && text[i] == '/' && text[i + 1] == '*') {\n"
    "      state = 1;\n"
    "      fg[i] = 0x00AA00;\n"
    "    }\n"
    "  }\n"
    "}\n";

// Counts lines in the state and shows the count on the line's first character.
const QByteArray kCountingSource =
    "void HighlightLineRealtime(int64 line, wchar_t text[], int fg[], int bg[], int count, ushort &state) {\n"
    "  state = state + 1;\n"
    "  if (count > 0) fg[0] = state;\n"
    "}\n";

QByteArray Lines(int count, const char* line)
{
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes += line;
    return bytes;
}

} // namespace

class RealtimeHighlight : public DocumentFixture
{
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        fDriver = std::make_unique<TemplateTestDriver>();
    }
    void TearDown() override
    {
        for (auto& document : fDocuments)
            document->SetTemplate(nullptr);
        fRuns.clear();
        fDriver.reset();
        DocumentFixture::TearDown();
    }

    // A text document with a line index whose template, compiled from source, has run.
    TFormEdit* WithTemplate(const QByteArray& bytes, const QByteArray& source, int charSet = kAnsiSet)
    {
        TFormEdit* document = OpenDocument(bytes, 1);
        for (REditZyq* editor : {document->GetMainEditor(), document->GetSplitEditor()})
            editor->SetCharSetID(charSet);
        auto* index = new RLinefeeds(document->GetFile(), kAnsiSet, 0, 0);
        EXPECT_EQ(1, index->ScanForLinefeeds(0, document->GetFile()->GetSize(), -1));
        document->SetLinefeeds(index);
        fRuns.push_back(std::make_unique<RCompile>());
        RCompile* run = fRuns.back().get();
        run->cached = 1; // the test owns it, not the document
        run->connect = &fDriver->bridge;
        Compile(document, run, source);
        document->SetTemplate(run);
        return document;
    }

    void Compile(TFormEdit* document, RCompile* run, const QByteArray& source)
    {
        const QString path = fDriver->AddFile(QStringLiteral("highlight.bt"), source);
        ScopedDocumentList list({document});
        ASSERT_EQ(run->Compile(path, 0, path, document, nullptr, 0, 0, 0, QStringList(), 0, 0, 0, 0), 0);
        ASSERT_EQ(run->Start(), 0);
    }

    // The colours of [pos, pos + count) as the editors would get them.
    static std::vector<RTextColor> Paint(TFormEdit* document, Rint64 pos, Rint64 count)
    {
        const Rint64 size = std::min(count, document->GetFile()->GetSize() - pos);
        std::vector<uchar> bytes(static_cast<size_t>(size));
        document->GetFile()->ReadBytes(pos, size, bytes.data(), 1);
        std::vector<RTextColor> colors(static_cast<size_t>(size));
        document->ApplyColors(pos, size, bytes.data(), colors.data());
        return colors;
    }
    static std::vector<RTextColor> PaintAll(TFormEdit* document)
    {
        return Paint(document, 0, document->GetFile()->GetSize());
    }

    // The state-known bit and the state stored for a line.
    static std::pair<bool, int> State(TFormEdit* document, Rint64 line)
    {
        int flags = 0;
        int state = 0;
        EXPECT_TRUE(document->GetLinefeeds()->ReadLineFlagsAndRule(line, &flags, &state));
        return {(flags & RLinefeeds::kFlagRuleValid) != 0, state};
    }
    static void SetState(TFormEdit* document, Rint64 line, int state)
    {
        document->GetLinefeeds()->WriteLineFlagsAndRule(line, RLinefeeds::kFlagRuleValid, state);
    }

    // One character per byte: 'c' for the comment colour, '.' for none, '?' for any other.
    static std::string Marks(const std::vector<RTextColor>& colors)
    {
        std::string marks;
        for (const RTextColor& color : colors)
            marks += color.fore == kComment ? 'c' : color.fore == RColor(-1) ? '.' : '?';
        return marks;
    }

    std::unique_ptr<TemplateTestDriver> fDriver;
    std::vector<std::unique_ptr<RCompile>> fRuns;
};

TEST_F(RealtimeHighlight, AStateCarriesAColourAcrossLinesAndAnEditChangesIt)
{
    TFormEdit* document = WithTemplate("a /* b\nc d\ne */ f\ng\n", kCommentsSource);
    EXPECT_EQ("..cccc.ccc.cccc....", Marks(PaintAll(document)).substr(0, 19));
    EXPECT_EQ(std::make_pair(true, 1), State(document, 0));
    EXPECT_EQ(std::make_pair(true, 0), State(document, 2));

    // Closing the comment on the first line uncolours the next two.
    const uchar close[2] = {'*', '/'};
    document->GetFile()->ChangeBytes(4, 2, close, 0, 1);
    EXPECT_EQ("..cccc.....", Marks(PaintAll(document)).substr(0, 11));
    EXPECT_EQ(std::make_pair(true, 0), State(document, 0));
}

TEST_F(RealtimeHighlight, ALineDeepInTheFileWarmsUpAThousandLinesOnce)
{
    TFormEdit* document = WithTemplate(Lines(6000, "x\n"), kCountingSource);
    // Line 5000 after lines 4000 to 4999 from state 0.
    EXPECT_EQ(RColor(1001), Paint(document, 10000, 2)[0].fore);
    EXPECT_FALSE(State(document, 3999).first);
    EXPECT_EQ(std::make_pair(true, 1), State(document, 4000));
    EXPECT_EQ(std::make_pair(true, 1000), State(document, 4999));

    // A second paint starts from the state stored for the line before, with no warm-up.
    SetState(document, 4999, 7000);
    EXPECT_EQ(RColor(7001), Paint(document, 10000, 2)[0].fore);
    EXPECT_EQ(std::make_pair(true, 1), State(document, 4000));

    // Close to the start the warm-up begins at line 0.
    TFormEdit* near = WithTemplate(Lines(600, "x\n"), kCountingSource);
    EXPECT_EQ(RColor(501), Paint(near, 1000, 2)[0].fore);
}

TEST_F(RealtimeHighlight, AWindowCutMidLineColoursOnlyItsPartAndRecordsNoState)
{
    // The function shows each character's count on it.
    TFormEdit* document = WithTemplate(
        "abcdef\nghi\n",
        "void HighlightLineRealtime(int64 line, wchar_t text[], int fg[], int bg[], int count, ushort &state) {\n"
        "  local int i;\n"
        "  for (i = 0; i < count; i++) fg[i] = count;\n"
        "  state = 5;\n"
        "}\n");
    const std::vector<RTextColor> colors = Paint(document, 2, 6);
    std::vector<RColor> fore;
    for (const RTextColor& color : colors)
        fore.push_back(color.fore);
    EXPECT_EQ((std::vector<RColor>{4, 4, 4, 4, RColor(-1), 1}), fore);
    EXPECT_FALSE(State(document, 0).first);
    EXPECT_FALSE(State(document, 1).first) << "cut at the window's end";
    Paint(document, 0, 11);
    EXPECT_EQ(std::make_pair(true, 5), State(document, 0));
    EXPECT_EQ(std::make_pair(true, 5), State(document, 1));
}

TEST_F(RealtimeHighlight, AChangedEndStateMakesTheThousandLinesAfterTheWindowStale)
{
    TFormEdit* document = WithTemplate(Lines(3000, "xx\n"), kCommentsSource);
    Paint(document, 0, 30); // lines 0 to 9, and line 10 with no characters
    for (Rint64 line = 11; line < 3000; ++line)
        SetState(document, line, 0);

    const uchar open[2] = {'/', '*'};
    document->GetFile()->ChangeBytes(9, 2, open, 0, 1);
    EXPECT_EQ("...cc.cc.", Marks(Paint(document, 0, 30)).substr(6, 9));
    EXPECT_EQ(std::make_pair(true, 1), State(document, 9));
    EXPECT_FALSE(State(document, 10).first);
    EXPECT_FALSE(State(document, 11).first);
    EXPECT_FALSE(State(document, 1010).first);
    EXPECT_TRUE(State(document, 1011).first);

    // Painting again with the same states leaves the rest alone.
    SetState(document, 11, 0);
    Paint(document, 0, 30);
    EXPECT_TRUE(State(document, 11).first);
}

TEST_F(RealtimeHighlight, UndecodableBytesReachTheFunctionAsSpaces)
{
    constexpr int kUtf8 = 20;
    TFormEdit* document = WithTemplate(
        "a\xC3\xA9\xFF"
        "b\n",
        "void HighlightLineRealtime(int64 line, wchar_t text[], int fg[], int bg[], int count, ushort &state) {\n"
        "  local int i;\n"
        "  for (i = 0; i < count; i++) fg[i] = text[i];\n"
        "}\n",
        kUtf8);
    std::vector<RColor> fore;
    for (const RTextColor& color : Paint(document, 0, 5))
        fore.push_back(color.fore);
    // The lead byte of a sequence yields no character yet; its last byte yields it.
    EXPECT_EQ((std::vector<RColor>{'a', ' ', 0xE9, ' ', 'b'}), fore);
}

TEST_F(RealtimeHighlight, WhichFunctionColours)
{
    const QByteArray line =
        "void HighlightLineRealtime(int64 line, wchar_t text[], int fg[], int bg[], int count, ushort &state) {\n"
        "  local int i;\n"
        "  for (i = 0; i < count; i++) fg[i] = 1;\n"
        "}\n";
    // The position of each byte on it; the bytes come as they are, unsigned.
    const QByteArray bytes = "void HighlightBytesRealtime(int64 pos, uchar text[], int fg[], int bg[], int count) {\n"
                             "  local int i;\n"
                             "  for (i = 0; i < count; i++) fg[i] = (int)(pos + i);\n"
                             "}\n";
    {
        SCOPED_TRACE("both: the line function alone");
        TFormEdit* document = WithTemplate("ab\ncd\n", line + bytes);
        for (const RTextColor& color : Paint(document, 0, 2))
            EXPECT_EQ(RColor(1), color.fore);
    }
    {
        SCOPED_TRACE("the bytes function over the window as it is, keeping no line state");
        TFormEdit* document = WithTemplate("ab\ncd\n", bytes);
        const std::vector<RTextColor> colors = Paint(document, 1, 4);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(RColor(1 + i), colors[size_t(i)].fore);
        EXPECT_FALSE(State(document, 1).first);
    }
    {
        SCOPED_TRACE("a syntax tree colours instead");
        TFormEdit* document = WithTemplate("ab\ncd\n", line + bytes);
        document->SetSyntaxTree(new FakeSyntaxTree(RTextColor(7, 8)));
        for (const RTextColor& color : Paint(document, 0, 5))
            EXPECT_EQ(RColor(7), color.fore);
        EXPECT_FALSE(State(document, 0).first);
    }
}

TEST_F(RealtimeHighlight, AFailingFunctionIsNotCalledAgainUntilCompiledAgain)
{
    const QByteArray source =
        "void HighlightLineRealtime(int64 line, wchar_t text[], int fg[], int bg[], int count, ushort &state) {\n"
        "  if (line == 2) Exit(1);\n"
        "  fg[0] = 9;\n"
        "}\n";
    TFormEdit* document = WithTemplate(Lines(4, "x\n"), source);
    // The colours before the failure stay.
    EXPECT_EQ("?.?....", Marks(Paint(document, 0, 7)));
    EXPECT_EQ(".......", Marks(Paint(document, 0, 7)));
    Compile(document, fRuns.back().get(), source);
    EXPECT_EQ(RColor(9), Paint(document, 0, 1)[0].fore);
}
