// The Format commands on input that is not the tidy text they are made for: a line far larger than any buffer,
// bytes that are no whole characters, a selection past the data, and files that cannot change size.

#include "RFile.h"
#include "RFileUnix.h"
#include "TextFormatFixture.h"

#include <QCryptographicHash>
#include <functional>

namespace {

// A disk file that reports a fixed size, as a drive does.
class FixedSizeFile : public RFileUnix
{
public:
    FixedSizeFile() : RFileUnix(RFile::kDocument) {}
    void MakeFixedSize() { fSourceKind = kPhysicalDrive; }
};

QByteArray Digest(RFile* file)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    std::vector<unsigned char> chunk(Rint64(1) << 20);
    for (Rint64 at = 0; at < file->GetSize();) {
        const Rint64 n = std::min<Rint64>(Rint64(chunk.size()), file->GetSize() - at);
        EXPECT_EQ(n, file->ReadBytes(at, n, chunk.data(), 1));
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(chunk.data()), n));
        at += n;
    }
    return hash.result().toHex();
}

QByteArray Read(RFile* file, Rint64 at, Rint64 count)
{
    QByteArray bytes(qsizetype(count), '\0');
    file->ReadBytes(at, count, reinterpret_cast<unsigned char*>(bytes.data()), 1);
    return bytes;
}

using TextFormatLinesHugeLine = TextFormatFixture;

// One line of 8 MB without a break, far past every buffer: each command edits its ends, and Undo gives every
// byte back. The bench runs it at 200 MB with its memory bar.
TEST_F(TextFormatLinesHugeLine, CommandsEditTheEndsAndUndoRestoresIt)
{
    constexpr Rint64 kSize = Rint64(8) << 20;
    const QString path = fDir.Path(QStringLiteral("huge.txt"));
    {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        const QByteArray block(1 << 20, 'q');
        for (Rint64 i = 0; i < (kSize >> 20) - 1; ++i)
            out.write(block);
        out.write(block.left(block.size() - 4));
        out.write(" \t  ");
    }
    fFiles.emplace_back(RFileFactory::NewFile(RFile::kDocument, RFile::kDiskFile));
    RFile* file = fFiles.back().get();
    ASSERT_EQ(0, file->Open(path, 0));
    ASSERT_EQ(kSize, file->GetSize());
    const QByteArray original = Digest(file);
    TFormEdit* document = OpenFile(file);
    ASSERT_EQ(1, document->GetLinefeeds()->GetNumLines());

    Place(document, 10, 0, 10);
    EXPECT_EQ(1, RFormat::Indent(document, 0, 0));
    EXPECT_EQ(QByteArray("\tq"), Read(file, 0, 2));
    EXPECT_EQ(0, RFormat::Trim(document));
    EXPECT_EQ(QByteArray("qq"), Read(file, file->GetSize() - 2, 2));
    Place(document, 10, 0, 10);
    EXPECT_EQ(0, RFormat::Comment(document, 1));
    EXPECT_EQ(QByteArray("\t//q"), Read(file, 0, 4));
    Place(document, 0, file->GetSize());
    EXPECT_EQ(0, RFormat::AdjustCase(document, 0));
    EXPECT_EQ(QByteArray("\t//QQ"), Read(file, 0, 5));
    EXPECT_EQ(QByteArray("QQ"), Read(file, file->GetSize() - 2, 2));
    EXPECT_EQ(kSize - 4 + 1 + 2, file->GetSize());

    for (int i = 0; i < 4; ++i)
        document->EditorUndo();
    EXPECT_EQ(kSize, file->GetSize());
    EXPECT_EQ(original, Digest(file));
}

// Bytes that are no whole character keep their value; the characters around them change.
TEST_F(TextFormatLinesHugeLine, BrokenCharactersAreLeftAsTheyAre)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
        int charSet;
        std::function<int(TFormEdit*)> command;
        QByteArray expect;
    } cases[] = {
        {"Utf8UpperCase", QByteArray("ab\xff\xc3\xa9", 5), kUtf8,
         [](TFormEdit* d) { return RFormat::AdjustCase(d, 0); }, QByteArray("AB\xff\xc3\x89", 5)},
        {"Utf16OddCountUpperCase", QByteArray("a\0b\0c", 5), kUtf16,
         [](TFormEdit* d) { return RFormat::AdjustCase(d, 0); }, QByteArray("A\0B\0c", 5)},
        {"Utf8TrimAfterAnInvalidByte", QByteArray("a\xff  \nb", 6), kUtf8,
         [](TFormEdit* d) { return RFormat::Trim(d); }, QByteArray("a\xff\nb", 4)},
        // The odd byte is no blank, so nothing trails.
        {"Utf16OddCountTrim", QByteArray("a\0 \0 ", 5), kUtf16, [](TFormEdit* d) { return RFormat::Trim(d); },
         QByteArray("a\0 \0 ", 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TFormEdit* document = OpenText(c.bytes, {c.charSet});
        Place(document, 0, c.bytes.size());
        EXPECT_EQ(0, c.command(document));
        EXPECT_EQ(c.expect.toHex(' '), Bytes(document).toHex(' '));
        document->EditorUndo();
        EXPECT_EQ(c.bytes.toHex(' '), Bytes(document).toHex(' '));
    }
}

using TextFormatCaseBroken = TextFormatFixture;

// Every byte of a broken sequence keeps its value and place, and the whole characters beside it change: a broken
// lead byte neither takes the next character's bytes with it nor leaves them behind.
TEST_F(TextFormatCaseBroken, BytesAroundABrokenSequenceStayAsTheyAre)
{
    const QByteArray edge(RFormat::kCaseChunk - 2, 'a');
    const QByteArray upperEdge(RFormat::kCaseChunk - 2, 'A');
    struct Case
    {
        const char* name;
        QByteArray bytes;
        int charSet;
        int mode;
        QByteArray expect;
        int from = 0;
    } cases[] = {
        {"LeadBeforeAWholeLetter",
         "a\xc3\xc3\xa4"
         "b",
         kUtf8, 0,
         "A\xc3\xc3\x84"
         "B"},
        {"LeadBeforeAnAsciiLetter",
         "\xc3"
         "ab",
         kUtf8, 0,
         "\xc3"
         "AB"},
        {"TruncatedThreeByteBeforeALetter", "\xe2\x82\xc3\xa9x", kUtf8, 0, "\xe2\x82\xc3\x89X"},
        {"StrayContinuationBytes",
         "\x80\xa9"
         "a\xbf",
         kUtf8, 0,
         "\x80\xa9"
         "A\xbf"},
        {"OverlongForm",
         "\xc0\xaf"
         "z\xc1\x81",
         kUtf8, 0,
         "\xc0\xaf"
         "Z\xc1\x81"},
        {"EncodedSurrogate", "\xed\xa0\x80q", kUtf8, 0, "\xed\xa0\x80Q"},
        {"LeadAtTheSelectionEnd", "ab\xc3", kUtf8, 0, "AB\xc3"},
        // A selection that starts with the mark, which a decoder may take as a header and pass over.
        {"ByteOrderMarkStays",
         "x\xef\xbb\xbf"
         "ab",
         kUtf8, 0,
         "x\xef\xbb\xbf"
         "AB",
         1},
        {"LowerCaseAfterALead",
         "\xc3\xc3\x84"
         "B",
         kUtf8, 1,
         "\xc3\xc3\xa4"
         "b"},
        {"CapitalizeTakesABrokenByteAsABreak",
         "xy\xff"
         "zw",
         kUtf8, 2,
         "Xy\xff"
         "Zw"},
        {"LeadBeforeALetterAcrossTheChunkEdge",
         edge + "\xc3\xc3\xa9"
                "b",
         kUtf8, 0,
         upperEdge + "\xc3\xc3\x89"
                     "B"},
        {"Utf16LoneHighSurrogate",
         QByteArray("\x00\xd8"
                    "a\0",
                    4),
         kUtf16, 0,
         QByteArray("\x00\xd8"
                    "A\0",
                    4)},
        {"Utf16LoneLowSurrogate",
         QByteArray("b\0\x00\xdc"
                    "a\0",
                    6),
         kUtf16, 0,
         QByteArray("B\0\x00\xdc"
                    "A\0",
                    6)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TFormEdit* document = OpenText(c.bytes, {c.charSet});
        Place(document, c.from, c.bytes.size() - c.from);
        EXPECT_EQ(0, RFormat::AdjustCase(document, c.mode));
        EXPECT_EQ(c.expect.toHex(' '), Bytes(document).toHex(' '));
        EXPECT_EQ(c.expect.size() - c.from, SelSize(document));
        document->EditorUndo();
        EXPECT_EQ(c.bytes.toHex(' '), Bytes(document).toHex(' '));
    }
}

// A selection can outlast bytes that went away under it.
TEST_F(TextFormatLinesHugeLine, SelectionPastTheDataIsClipped)
{
    struct Case
    {
        const char* name;
        std::function<int(TFormEdit*)> command;
        QByteArray expect;
    } cases[] = {
        {"UpperCase", [](TFormEdit* d) { return RFormat::AdjustCase(d, 0); }, "abCD\nEF"},
        {"Duplicate", [](TFormEdit* d) { return RFormat::Duplicate(d); }, "abcd\nefcd\nef"},
        {"Trim", [](TFormEdit* d) { return RFormat::Trim(d); }, "abcd\nef"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TFormEdit* document = OpenText("abcd\nef   ");
        // Three bytes go, then the selection is set as it stood before.
        RFile* file = document->GetFile();
        ASSERT_EQ(3, file->DeleteBytes(7, 3, 1));
        file->GetUndoStack()->Clear();
        Place(document, 2, 10);
        EXPECT_EQ(0, c.command(document));
        EXPECT_EQ(c.expect, Bytes(document));
    }
}

using TextFormatLinesDrive = TextFormatFixture;

TEST_F(TextFormatLinesDrive, CommandsThatResizeRefuseADrive)
{
    const char* insert = "Cannot insert bytes into a drive. The drive size is fixed.";
    const char* remove = "Cannot delete bytes from a drive. The drive size is fixed.";
    struct Case
    {
        const char* name;
        std::function<int(TFormEdit*)> command;
        const char* warning;
    } cases[] = {
        {"Indent", [](TFormEdit* d) { return RFormat::Indent(d, 0, 0); }, insert},
        {"Unindent", [](TFormEdit* d) { return RFormat::Indent(d, 1, 0); }, insert},
        {"Tabify", [](TFormEdit* d) { return RFormat::Tabify(d, 1); }, remove},
        {"Untabify", [](TFormEdit* d) { return RFormat::Tabify(d, 0); }, insert},
        {"Comment", [](TFormEdit* d) { return RFormat::Comment(d, 1); }, insert},
        {"Uncomment", [](TFormEdit* d) { return RFormat::Comment(d, 0); }, remove},
        {"Trim", [](TFormEdit* d) { return RFormat::Trim(d); }, remove},
        {"DeleteBlankLines", [](TFormEdit* d) { return RFormat::DeleteBlankLines(d); }, remove},
        {"DeleteLines", [](TFormEdit* d) { return RFormat::DeleteLines(d); }, remove},
        {"DeleteToEndOfLine", [](TFormEdit* d) { return RFormat::DeleteToEndOfLine(d); }, remove},
        {"Duplicate", [](TFormEdit* d) { return RFormat::Duplicate(d); }, insert},
        {"MoveLines", [](TFormEdit* d) { return RFormat::MoveLines(d, 0); }, insert},
    };
    const QByteArray bytes("    a b \n\n  //c\td\n");
    const QString path = fDir.Write(QStringLiteral("drive.bin"), bytes);
    auto* file = new FixedSizeFile;
    fFiles.emplace_back(file);
    ASSERT_EQ(0, file->Open(path, 0));
    file->MakeFixedSize();
    TFormEdit* document = OpenFile(file);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Place(document, 0, 12);
        fWindow.calls.clear();
        EXPECT_EQ(-1, c.command(document));
        EXPECT_EQ(std::vector<std::string>{c.warning}, Take("warning"));
        EXPECT_EQ(bytes, Bytes(document));
    }
    EXPECT_EQ(0, UndoCount(document));
}

} // namespace
