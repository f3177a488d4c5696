// The Format menu's text commands on real documents: bytes, selection, cursor and undo after each, what they
// report, and how they refuse.

#include "RCopyToFileHook.h"
#include "RFile.h"
#include "TextFormatFixture.h"

#include <QTest>
#include <functional>
#include <ostream>

namespace {

QByteArray Wide(const char* text, bool bigEndian)
{
    QByteArray out;
    for (const char* c = text; *c; ++c) {
        if (bigEndian)
            out.append('\0').append(*c);
        else
            out.append(*c).append('\0');
    }
    return out;
}

// ---- Indent ----

struct IndentCase
{
    const char* name;
    QByteArray bytes;
    int charSet, bigEndian, tab, indent, spaces;
    Rint64 selStart, selSize, cursor; // selSize 0: the cursor alone
    int unindent, key;
    QByteArray expect;
    Rint64 expectSelStart, expectSelSize, expectCursor;
    const char* undo; // null: nothing changed
};

void PrintTo(const IndentCase& c, std::ostream* os)
{
    *os << c.name;
}

class TextFormatIndent : public TextFormatFixture, public ::testing::WithParamInterface<IndentCase>
{
};

TEST_P(TextFormatIndent, ChangesTheLinesAsOneUndoStep)
{
    const IndentCase& c = GetParam();
    TFormEdit* document = OpenText(c.bytes, {c.charSet, c.tab, c.indent, c.spaces, true, c.bigEndian});
    Place(document, c.selStart, c.selSize, c.cursor);
    EXPECT_EQ(1, RFormat::Indent(document, c.unindent, c.key));

    EXPECT_EQ(c.expect.toHex(' '), Bytes(document).toHex(' '));
    EXPECT_EQ(c.expectCursor, Cursor(document));
    EXPECT_EQ(c.expectSelSize, SelSize(document));
    if (c.expectSelSize > 0) {
        EXPECT_EQ(c.expectSelStart, SelStart(document));
    }
    if (!c.undo) {
        EXPECT_EQ(0, UndoCount(document));
        return;
    }
    EXPECT_EQ(QString::fromLatin1(c.undo), UndoName(document));
    document->EditorUndo();
    EXPECT_EQ(c.bytes.toHex(' '), Bytes(document).toHex(' '));
}

INSTANTIATE_TEST_SUITE_P(
    TextFormatIndent, TextFormatIndent,
    ::testing::Values(
        // Lines 0 and 2 start on a tab stop, line 1 two columns past one.
        IndentCase{"TabOnAStopSpacesOffIt", "a\n  b\nc\n", 1, 0, 4, 4, 0, 0, 7, -1, 0, 0, "\ta\n      b\n\tc\n", 0, 14,
                   14, "Indent"},
        IndentCase{"BlankLinesAreIndentedToo", "a\n\nb", 1, 0, 4, 4, 0, 0, 4, -1, 0, 0, "\ta\n\t\n\tb", 0, 7, 7,
                   "Indent"},
        IndentCase{"IndentWithoutSelectionKeepsTheCursorByte", "ab", 1, 0, 4, 4, 1, 1, 0, 1, 0, 0, "    ab", 0, 0, 1,
                   "Indent"},
        IndentCase{"UnindentSplitsAWideTab", "\tx", 1, 0, 8, 4, 0, 1, 0, 1, 1, 0, "    x", 0, 0, 4, "Unindent"},
        IndentCase{"UnindentRemovesShortIndentation", "   x", 1, 0, 4, 4, 0, 3, 0, 3, 1, 0, "x", 0, 0, 0, "Unindent"},
        IndentCase{"UnindentLeavesAnUnindentedLine", "x\n", 1, 0, 4, 4, 0, 1, 0, 1, 1, 0, "x\n", 0, 0, 1, nullptr},
        IndentCase{"TabReplacesASelectionWithinALine", "abcd", 1, 0, 4, 4, 0, 1, 2, -1, 0, 1, "a\td", 0, 0, 2,
                   "Insert Tab"},
        IndentCase{"TabOverTwoLinesIndentsBoth", "a\nb\nc", 1, 0, 4, 4, 0, 0, 3, -1, 0, 1, "\ta\n\tb\nc", 0, 6, 6,
                   "Indent"},
        // The cursor stands before "y" and still does afterwards.
        IndentCase{"ShiftTabKeepsTheCursorOnItsCharacter", "        xy", 1, 0, 4, 4, 0, 9, 0, 9, 1, 1, "    xy", 0, 0,
                   5, "Unindent"},
        IndentCase{"Utf16LittleEndianIndentation", Wide("ab", false), 4, 0, 4, 4, 1, 0, 0, 0, 0, 0,
                   Wide("    ab", false), 0, 0, 0, "Indent"},
        IndentCase{"Utf16BigEndianIndentation", Wide("ab", true), 4, 1, 4, 4, 1, 0, 0, 0, 0, 0, Wide("    ab", true), 0,
                   0, 0, "Indent"},
        IndentCase{"EbcdicSpacesAre0x40", "\xC1", 3, 0, 4, 4, 1, 0, 0, 0, 0, 0, "\x40\x40\x40\x40\xC1", 0, 0, 0,
                   "Indent"}),
    [](const ::testing::TestParamInfo<IndentCase>& info) { return std::string(info.param.name); });

using TextFormatIndentFont = TextFormatFixture;

TEST_F(TextFormatIndentFont, ProportionalFontMakesTabInsertATab)
{
    TFormEdit* document = OpenText("ab", {kAscii, 4, 4, 1});
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(14);
    document->GetMainEditor()->SetEditorFont(&font);
    ASSERT_FALSE(document->GetMainEditor()->GetFixedPitch());
    Place(document, 1, 0);
    EXPECT_EQ(1, RFormat::Indent(document, 0, 1));
    EXPECT_EQ(QByteArray("a\tb"), Bytes(document));
}

// ---- Tabify ----

using TextFormatIndentTabify = TextFormatFixture;

TEST_F(TextFormatIndentTabify, ConvertsAndReportsTheCount)
{
    struct Case
    {
        const char* bytes;
        int tabify;
        const char* expect;
        const char* message;
    } cases[] = {
        {"a   b\n", 1, "a\tb\n", "Converted 3 spaces to tabs."},
        {"\ta\n\tb\n", 0, "    a\n    b\n", "Converted 2 tabs to spaces."},
        {"abc\ndef\n", 1, "abc\ndef\n", "No spaces were converted to tabs."},
        {"abc\n", 0, "abc\n", "No tabs were converted to spaces."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        TFormEdit* document = OpenText(c.bytes);
        Take("message");
        EXPECT_EQ(0, RFormat::Tabify(document, c.tabify));
        EXPECT_EQ(QByteArray(c.expect), Bytes(document));
        EXPECT_EQ(std::vector<std::string>{c.message}, Take("message"));
        const bool changed = QByteArray(c.expect) != QByteArray(c.bytes);
        EXPECT_EQ(changed, UndoCount(document) > 0);
        if (changed) {
            EXPECT_EQ(QString::fromLatin1(c.tabify ? "Tabify" : "Untabify"), UndoName(document));
            document->EditorUndo();
            EXPECT_EQ(QByteArray(c.bytes), Bytes(document));
        }
    }
}

TEST_F(TextFormatIndentTabify, ReselectsTheLinesWithTheCursorAtTheEndItWasAt)
{
    for (const bool cursorAtStart : {true, false}) {
        TFormEdit* document = OpenText("x\n    y\nz");
        Place(document, 3, 3, cursorAtStart ? 3 : 6);
        EXPECT_EQ(0, RFormat::Tabify(document, 1));
        EXPECT_EQ(QByteArray("x\n\ty\nz"), Bytes(document));
        EXPECT_EQ(2, SelStart(document));
        EXPECT_EQ(3, SelSize(document));
        EXPECT_EQ(cursorAtStart ? 2 : 5, Cursor(document));
    }
}

TEST_F(TextFormatIndentTabify, CancelKeepsTheLinesDoneAsOneStep)
{
    QByteArray bytes;
    for (int i = 0; i < 6; ++i)
        bytes += "\tx\n";
    TFormEdit* document = OpenText(bytes);
    // Lines go from the last up; the cancel lands part-way.
    CancelAfter(3);
    EXPECT_EQ(0, RFormat::Tabify(document, 0));
    const QByteArray after = Bytes(document);
    EXPECT_TRUE(after.startsWith("\tx\n")) << after.constData();
    EXPECT_TRUE(after.endsWith("    x\n")) << after.constData();
    document->EditorUndo();
    EXPECT_EQ(bytes, Bytes(document));
}

// ---- Comment ----

// Syntax ids the comment tests give their documents, by the names the built-in list would hold.
QString TestSyntaxName(int id)
{
    switch (id) {
    case 901:
        return QStringLiteral("&HTML");
    case 902:
        return QStringLiteral("R&uby");
    default:
        return QString();
    }
}

struct CommentCase
{
    const char* name;
    int syntax; // 0: none, the template decides ("cpp.bt")
    QByteArray bytes;
    Rint64 selStart, selSize, cursor;
    int comment;
    QByteArray expect;
    const char* status; // the last status text
    const char* undo;   // null: nothing changed
};

void PrintTo(const CommentCase& c, std::ostream* os)
{
    *os << c.name;
}

class TextFormatComment : public TextFormatFixture, public ::testing::WithParamInterface<CommentCase>
{
};

TEST_P(TextFormatComment, InsertsOrRemovesTheLanguagesStrings)
{
    const CommentCase& c = GetParam();
    TFormEdit::SetSyntaxNameSource(&TestSyntaxName);
    TFormEdit* document = OpenText(c.bytes);
    if (c.syntax)
        document->SetSyntaxID(c.syntax, 0);
    else
        document->SetActiveTemplate(QStringLiteral("/templates/cpp.bt"));
    Place(document, c.selStart, c.selSize, c.cursor);
    fWindow.calls.clear();
    EXPECT_EQ(0, RFormat::Comment(document, c.comment));
    EXPECT_EQ(QByteArray(c.expect), Bytes(document));
    if (c.status) {
        EXPECT_EQ(std::string(c.status), LastStatus());
    }
    if (!c.undo) {
        EXPECT_EQ(0, UndoCount(document));
        return;
    }
    EXPECT_EQ(QString::fromLatin1(c.undo), UndoName(document));
    document->EditorUndo();
    EXPECT_EQ(c.bytes, Bytes(document));
}

INSTANTIATE_TEST_SUITE_P(
    TextFormatComment, TextFormatComment,
    ::testing::Values(
        // The common column is the least indentation: 4.
        CommentCase{"LinesGetTheCommentAtTheirCommonColumn", 0, "    a\n        b\n", 0, 16, -1, 1,
                    "    //a\n    //    b\n", nullptr, "Insert Comments"},
        CommentCase{"UncommentOnlyWhereItFollowsTheIndentation", 0, "    //a\n    x //b\n", 0, 18, -1, 0,
                    "    a\n    x //b\n", nullptr, "Delete Comments"},
        CommentCase{"MidLineSelectionIsWrappedInABlock", 0, "int a = 1;\n", 4, 5, -1, 1, "int /*a = 1*/;\n", nullptr,
                    "Insert Comments"},
        CommentCase{"HtmlLineWithoutSelectionIsWrapped", 901, "<p>x</p>\n", 2, 0, 2, 1, "<!--<p>x</p>-->\n", nullptr,
                    "Insert Comments"},
        CommentCase{"UncommentRemovesABlockInTheSelection", 0, "a /* b */ c\n", 0, 11, -1, 0, "a  b  c\n", nullptr,
                    "Delete Comments"},
        CommentCase{"NothingToUncomment", 0, "abc\n", 0, 3, -1, 0, "abc\n", "No comments could be found to delete.",
                    nullptr},
        CommentCase{"NoBlockStringsForAMidLineSelection", 902, "x = 1\n", 2, 2, -1, 1, "x = 1\n",
                    "Could not determine comment characters to insert from the current syntax highlighting.", nullptr},
        CommentCase{"RubyLinesGetAHash", 902, "x\ny\n", 0, 4, -1, 1, "#x\n#y\n", nullptr, "Insert Comments"}),
    [](const ::testing::TestParamInfo<CommentCase>& info) { return std::string(info.param.name); });

using TextFormatCommentCancel = TextFormatFixture;

TEST_F(TextFormatCommentCancel, CancelDuringTheColumnScanChangesNothing)
{
    TFormEdit* document = OpenText("a\nb\nc\nd\n");
    Place(document, 0, 8);
    CancelAfter(1);
    EXPECT_EQ(-90, RFormat::Comment(document, 1));
    EXPECT_EQ(QByteArray("a\nb\nc\nd\n"), Bytes(document));
    EXPECT_EQ(0, UndoCount(document));
}

// ---- Case ----

struct CaseCase
{
    const char* name;
    QByteArray bytes;
    int charSet, bigEndian, mode;
    QByteArray expect;
};

void PrintTo(const CaseCase& c, std::ostream* os)
{
    *os << c.name;
}

class TextFormatCase : public TextFormatFixture, public ::testing::WithParamInterface<CaseCase>
{
};

TEST_P(TextFormatCase, ConvertsTheSelectionAsOneStep)
{
    const CaseCase& c = GetParam();
    TFormEdit* document = OpenText(c.bytes, {c.charSet, 4, 4, 0, true, c.bigEndian});
    Place(document, 0, c.bytes.size());
    EXPECT_EQ(0, RFormat::AdjustCase(document, c.mode));
    EXPECT_EQ(c.expect.toHex(' '), Bytes(document).toHex(' '));
    EXPECT_EQ(0, SelStart(document));
    EXPECT_EQ(c.expect.size(), SelSize(document));
    EXPECT_EQ(QStringLiteral("Change Case"), UndoName(document));
    document->EditorUndo();
    EXPECT_EQ(c.bytes.toHex(' '), Bytes(document).toHex(' '));
}

QByteArray Utf16Be(const QString& text)
{
    QByteArray out;
    for (QChar ch : text)
        out.append(char(ch.unicode() >> 8)).append(char(ch.unicode() & 0xff));
    return out;
}

// A two-byte letter that the 8192-byte chunk edge cuts in half.
QByteArray SplitAtChunk(const char* letter)
{
    return QByteArray(RFormat::kCaseChunk - 1, 'a') + letter + "b";
}

INSTANTIATE_TEST_SUITE_P(
    TextFormatCase, TextFormatCase,
    ::testing::Values(CaseCase{"CapitalizeKeepsApostrophesInWords", "don't stop", 1, 0, 2, "Don't Stop"},
                      CaseCase{"CapitalizeLowersTheRestOfAWord", "HELLO world", 1, 0, 2, "Hello World"},
                      CaseCase{"CapitalizeAfterADigitStartsAWord", "1st", 1, 0, 2, "1St"},
                      CaseCase{"UpperCaseOfWholeUtf8Letters", "stra\xc3\x9f\x65 \xc7\x86", 20, 0, 0,
                               "STRA\xc3\x9f\x45 \xc7\x84"},
                      CaseCase{"LowerCase", "MiXeD", 1, 0, 1, "mixed"},
                      CaseCase{"Utf8LetterAcrossTheChunkEdge", SplitAtChunk("\xc3\xa9"), 20, 0, 0,
                               QByteArray(RFormat::kCaseChunk - 1, 'A') + "\xc3\x89" + "B"},
                      CaseCase{"Utf16BigEndian", Utf16Be(QString::fromUtf8("stra\xc3\x9f\x65 \xc7\x86")), 4, 1, 0,
                               Utf16Be(QString::fromUtf8("STRA\xc3\x9f\x45 \xc7\x84"))}),
    [](const ::testing::TestParamInfo<CaseCase>& info) { return std::string(info.param.name); });

using TextFormatCaseReports = TextFormatFixture;

TEST_F(TextFormatCaseReports, NothingToDoChangesNothing)
{
    TFormEdit* document = OpenText("ABC 123");
    Place(document, 0, 0, 2);
    EXPECT_EQ(-1, RFormat::AdjustCase(document, 0));
    EXPECT_EQ(std::vector<std::string>{"Please make a selection before running this command."}, Take("warning"));

    Place(document, 0, 7);
    EXPECT_EQ(0, RFormat::AdjustCase(document, 0));
    EXPECT_EQ("No characters modified.", LastStatus());
    EXPECT_EQ(0, UndoCount(document));

    CancelAfter(1);
    EXPECT_EQ(-90, RFormat::AdjustCase(document, 1));
    EXPECT_EQ(QByteArray("ABC 123"), Bytes(document));
    EXPECT_EQ(0, UndoCount(document));
}

// ---- Trim, blank lines and deleting ----

enum LineCommand
{
    kTrim,
    kBlankLines,
    kDeleteLines,
    kToEndOfLine,
};

struct LinesCase
{
    const char* name;
    LineCommand command;
    QByteArray bytes;
    Rint64 selStart, selSize, cursor;
    int result;
    QByteArray expect;
    const char* status; // null: not checked
};

void PrintTo(const LinesCase& c, std::ostream* os)
{
    *os << c.name;
}

class TextFormatLines : public TextFormatFixture, public ::testing::WithParamInterface<LinesCase>
{
};

int RunLineCommand(LineCommand command, TFormEdit* document)
{
    switch (command) {
    case kTrim:
        return RFormat::Trim(document);
    case kBlankLines:
        return RFormat::DeleteBlankLines(document);
    case kDeleteLines:
        return RFormat::DeleteLines(document);
    case kToEndOfLine:
        return RFormat::DeleteToEndOfLine(document);
    }
    return 0;
}

TEST_P(TextFormatLines, DeletesAsOneUndoStep)
{
    const LinesCase& c = GetParam();
    TFormEdit* document = OpenText(c.bytes);
    Place(document, c.selStart, c.selSize, c.cursor);
    fWindow.calls.clear();
    EXPECT_EQ(c.result, RunLineCommand(c.command, document));
    EXPECT_EQ(c.expect, Bytes(document));
    if (c.status) {
        EXPECT_EQ(std::string(c.status), LastStatus());
    }
    if (c.expect == c.bytes) {
        EXPECT_EQ(0, UndoCount(document));
        return;
    }
    document->EditorUndo();
    EXPECT_EQ(c.bytes, Bytes(document));
}

INSTANTIATE_TEST_SUITE_P(
    TextFormatLines, TextFormatLines,
    ::testing::Values(
        LinesCase{"TrimSpacesOnlyLineKeepsItsBreak", kTrim, "a \n   \nb\t\n", 0, 0, 0, 0, "a\n\nb\n", nullptr},
        LinesCase{"TrimNothingToDo", kTrim, "a\nb\n", 0, 0, 0, 0, "a\nb\n", "No trailing whitespace found to delete."},
        LinesCase{"TrimOnlyTheSelectedLines", kTrim, "a \nb \nc \n", 3, 2, -1, 0, "a \nb\nc \n", nullptr},
        LinesCase{"BlankLinesEmptyAndWhitespaceOnly", kBlankLines, "a\n\n \t\nb\n  ", 0, 0, 0, 0, "a\nb\n", nullptr},
        LinesCase{"BlankLinesKeepTheEmptyLastLine", kBlankLines, "a\nb\n", 0, 0, 0, 0, "a\nb\n",
                  "No blank lines found to delete."},
        LinesCase{"DeleteLineMidLine", kDeleteLines, "ab\ncd\nef", 4, 0, 4, 0, "ab\nef", "Deleted: 1 line (3 bytes)"},
        // From the middle of line 0 to the start of line 2: lines 0 and 1 go, line 2 stays.
        LinesCase{"DeleteLinesEndingAtALineStart", kDeleteLines, "ab\ncd\nef", 1, 5, -1, 0, "ef", nullptr},
        LinesCase{"DeleteLineOfAnEmptyFile", kDeleteLines, "", 0, 0, 0, -1, "", "Could not delete current line."},
        LinesCase{"ToEndOfLine", kToEndOfLine, "abcd\nef", 1, 0, 1, 0, "a\nef", nullptr},
        LinesCase{"ToEndOfLineBeforeTheBreak", kToEndOfLine, "ab\ncd", 2, 0, 2, 0, "ab\ncd",
                  "No characters to delete."}),
    [](const ::testing::TestParamInfo<LinesCase>& info) { return std::string(info.param.name); });

// ---- Duplicate and move ----

using TextFormatLinesBlocks = TextFormatFixture;

// The copies taken out of this file, by size.
const RFile* gCopySource = nullptr;
std::vector<Rint64> gCopies;

// Blocks above the memory limit go through a temporary file; the bytes are the same either way.
TEST_F(TextFormatLinesBlocks, DuplicateCopiesTheBlockAfterItself)
{
    R_SetCopyToFileHook([](const RFile* source, Rint64 count) {
        if (source == gCopySource)
            gCopies.push_back(count);
    });
    for (const int size : {4095, 4096}) {
        SCOPED_TRACE(size);
        const QByteArray bytes = Counting(size + 10);
        TFormEdit* document = OpenText(bytes, {kAscii, 4, 4, 0, false});
        Place(document, 5, size);
        gCopySource = document->GetFile();
        gCopies.clear();
        EXPECT_EQ(0, RFormat::Duplicate(document));
        EXPECT_EQ(size > RFormat::kMemoryBlockLimit ? std::vector<Rint64>{size} : std::vector<Rint64>{}, gCopies);
        EXPECT_EQ(bytes.left(5 + size) + bytes.mid(5, size) + bytes.mid(5 + size), Bytes(document));
        EXPECT_EQ(5 + size, SelStart(document));
        EXPECT_EQ(size, SelSize(document));
        EXPECT_EQ(QStringLiteral("Duplicate"), UndoName(document));
        document->EditorUndo();
        EXPECT_EQ(bytes, Bytes(document));
    }
    R_SetCopyToFileHook(nullptr);
}

TEST_F(TextFormatLinesBlocks, DuplicateWithoutSelectionCopiesTheLine)
{
    TFormEdit* document = OpenText("ab\ncd\n");
    Place(document, 4, 0, 4);
    EXPECT_EQ(0, RFormat::Duplicate(document));
    EXPECT_EQ(QByteArray("ab\ncd\ncd\n"), Bytes(document));
    EXPECT_EQ(7, Cursor(document));
}

TEST_F(TextFormatLinesBlocks, MoveLinesSwapsWithTheNeighbour)
{
    TFormEdit* document = OpenText("a\nb\nc\n");
    Place(document, 2, 0, 2);
    EXPECT_EQ(0, RFormat::MoveLines(document, 1));
    EXPECT_EQ(QByteArray("b\na\nc\n"), Bytes(document));
    EXPECT_EQ(0, Cursor(document));
    EXPECT_EQ(QStringLiteral("Moves Lines Up"), UndoName(document));

    Place(document, 0, 2);
    EXPECT_EQ(0, RFormat::MoveLines(document, 0));
    EXPECT_EQ(QByteArray("a\nb\nc\n"), Bytes(document));
    EXPECT_EQ(2, SelStart(document));
    EXPECT_EQ(2, SelSize(document));
    EXPECT_EQ(QStringLiteral("Moves Lines Down"), UndoName(document));
    document->EditorUndo();
    document->EditorUndo();
    EXPECT_EQ(QByteArray("a\nb\nc\n"), Bytes(document));
}

TEST_F(TextFormatLinesBlocks, MoveLinesAtTheEdgesDoesNothing)
{
    TFormEdit* document = OpenText("a\nb");
    Place(document, 0, 0, 0);
    EXPECT_EQ(-1, RFormat::MoveLines(document, 1));
    Place(document, 2, 0, 2);
    EXPECT_EQ(-1, RFormat::MoveLines(document, 0));
    EXPECT_EQ(QByteArray("a\nb"), Bytes(document));
    EXPECT_EQ(0, UndoCount(document));
}

// ---- Refusals ----

using TextFormatLinesRefused = TextFormatFixture;

TEST_F(TextFormatLinesRefused, ReadOnlyFileRefusesEveryCommand)
{
    const QByteArray bytes("  a b \n\n  c\n");
    TFormEdit* document = OpenText(bytes);
    document->GetFile()->SetReadOnly(1);
    const std::function<int()> commands[] = {
        [&] { return RFormat::Indent(document, 0, 0); },      [&] { return RFormat::Indent(document, 1, 0); },
        [&] { return RFormat::Tabify(document, 1); },         [&] { return RFormat::Comment(document, 1); },
        [&] { return RFormat::AdjustCase(document, 0); },     [&] { return RFormat::Trim(document); },
        [&] { return RFormat::DeleteBlankLines(document); },  [&] { return RFormat::DeleteLines(document); },
        [&] { return RFormat::DeleteToEndOfLine(document); }, [&] { return RFormat::Duplicate(document); },
        [&] { return RFormat::MoveLines(document, 0); },
    };
    int index = 0;
    for (const auto& command : commands) {
        SCOPED_TRACE(index++);
        Place(document, 0, 5);
        fWindow.calls.clear();
        EXPECT_EQ(-1, command());
        EXPECT_EQ(std::vector<std::string>{"File is read only."}, Take("warning"));
        EXPECT_EQ(bytes, Bytes(document));
    }
    EXPECT_EQ(0, UndoCount(document));
}

TEST_F(TextFormatLinesRefused, AnotherOperationsEditLockRefusesTheCommand)
{
    TFormEdit* document = OpenText("a \nb\n");
    RFile* file = document->GetFile();
    file->LockEditsForOperation(RFile::kOperationSort);
    fWindow.calls.clear();
    EXPECT_EQ(-1, RFormat::Trim(document));
    EXPECT_EQ(std::vector<std::string>{RFile::EditLockedText(RFile::kOperationSort).toStdString()}, Take("warning"));
    file->UnlockEditsForOperation(RFile::kOperationSort);
    EXPECT_EQ(QByteArray("a \nb\n"), Bytes(document));
}

TEST_F(TextFormatLinesRefused, HexViewRefusesDeleteLinesSilently)
{
    TFormEdit* document = OpenText("ab\ncd\n", {kAscii, 4, 4, 0, false});
    fWindow.calls.clear();
    EXPECT_EQ(-1, RFormat::DeleteLines(document));
    EXPECT_EQ("", LastStatus());
    EXPECT_EQ(QByteArray("ab\ncd\n"), Bytes(document));
}

} // namespace
