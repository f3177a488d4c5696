// A case change of megabytes writes its new text a megabyte at a time and swaps each written piece out: the result
// must be the same bytes as a change of a few, with multi-byte characters across the pieces' edges, and must not be
// held in memory afterwards. Trim, Untabify and Tabify of a whole file gather theirs from the last line up and swap
// each gathered piece out in the same way.

#include "RBlock.h"
#include "TextFormatFixture.h"

#include <functional>
#include <mutex>

namespace {

using TextFormatCaseLarge = TextFormatFixture;

// Bytes of the file's blocks that exist only in memory.
Rint64 MemoryBytes(RFile* file)
{
    std::lock_guard<std::recursive_mutex> lock(file->GetByteLock());
    Rint64 bytes = 0;
    RBlock* block = file->GetFirstBlock();
    do {
        bytes += block->IsMemoryBlock() ? block->size : 0;
        block = block->next;
    } while (block != file->GetFirstBlock());
    return bytes;
}

QByteArray Repeat(const QByteArray& unit, int times)
{
    QByteArray bytes;
    bytes.reserve(unit.size() * times);
    for (int i = 0; i < times; ++i)
        bytes += unit;
    return bytes;
}

TEST_F(TextFormatCaseLarge, MegabytesGiveTheSameBytesAndLeaveNoCopyInMemory)
{
    // 49 bytes a line: neither the chunk read nor the megabyte written is a multiple of it, so two-byte characters
    // and CRLF pairs fall across both edges.
    constexpr int kUnits = 45000;
    const QByteArray mixed("hELLO w\xc3\x96rld \xc3\xa9t\xc3\xa9, some words to fill the line\r\n");
    struct Case
    {
        const char* name;
        int mode;
        QByteArray unit;
        QByteArray changed;
        int skip = 0; // units before and after the selection
        int charSet = kUtf8;
    } cases[] = {
        {"Upper", 0, mixed, "HELLO W\xc3\x96RLD \xc3\x89T\xc3\x89, SOME WORDS TO FILL THE LINE\r\n"},
        {"Lower", 1, mixed, "hello w\xc3\xb6rld \xc3\xa9t\xc3\xa9, some words to fill the line\r\n"},
        {"Capitalise", 2, mixed, "Hello W\xc3\xb6rld \xc3\x89t\xc3\xa9, Some Words To Fill The Line\r\n"},
        {"UpperInsideTheFile", 0, mixed, "HELLO W\xc3\x96RLD \xc3\x89T\xc3\x89, SOME WORDS TO FILL THE LINE\r\n", 1000},
        {"UpperOfOneByteSet", 0, "hELLO world\t, some words to fill the line\r\n",
         "HELLO WORLD\t, SOME WORDS TO FILL THE LINE\r\n", 0, kAscii},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray original = Repeat(c.unit, kUnits);
        TFormEdit* document = OpenText(original, {c.charSet});
        RFile* file = document->GetFile();
        const Rint64 from = Rint64(c.unit.size()) * c.skip;
        const Rint64 size = original.size() - 2 * from;
        Place(document, from, size);
        ASSERT_EQ(0, RFormat::AdjustCase(document, c.mode));
        const QByteArray expect = original.left(from) + Repeat(c.changed, kUnits - 2 * c.skip) + original.right(from);
        EXPECT_TRUE(Bytes(document) == expect);
        EXPECT_EQ(from, SelStart(document));
        EXPECT_EQ(size, SelSize(document));
        // At most a piece, not the whole new text.
        EXPECT_LT(MemoryBytes(file), Rint64(1) << 20);
        document->EditorUndo();
        EXPECT_TRUE(Bytes(document) == original);
        document->EditorRedo();
        EXPECT_TRUE(Bytes(document) == expect);
    }
}

using TextFormatLinesLarge = TextFormatFixture;

TEST_F(TextFormatLinesLarge, AWholeFileGivesTheSameBytesAndLeavesNoCopyInMemory)
{
    // Megabytes more than the four a stretch gathers before it writes them out; 43 bytes a line, so that neither
    // that nor a block of the scratch ends at a line's end.
    constexpr int kUnits = 150000;
    struct Case
    {
        const char* name;
        std::function<int(TFormEdit*)> run;
        QByteArray unit;
        QByteArray changed;
    } cases[] = {
        {"Trim", [](TFormEdit* d) { return RFormat::Trim(d); }, "\tkey = value\t# a comment to fill it  \t \r\n",
         "\tkey = value\t# a comment to fill it\r\n"},
        {"Untabify", [](TFormEdit* d) { return RFormat::Tabify(d, 0); },
         "\tkey = value\t# a comment to fill it  \t \r\n", "    key = value # a comment to fill it       \r\n"},
        {"Tabify", [](TFormEdit* d) { return RFormat::Tabify(d, 1); }, "    key = value # a comment to fill it    \r\n",
         "\tkey = value # a comment to fill it\t  \r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray original = Repeat(c.unit, kUnits);
        TFormEdit* document = OpenText(original);
        Place(document, 0, 0);
        ASSERT_EQ(0, c.run(document));
        const QByteArray expect = Repeat(c.changed, kUnits);
        EXPECT_TRUE(Bytes(document) == expect);
        // At most a piece, not the whole new text.
        EXPECT_LT(MemoryBytes(document->GetFile()), Rint64(1) << 20);
        document->EditorUndo();
        EXPECT_TRUE(Bytes(document) == original);
        document->EditorRedo();
        EXPECT_TRUE(Bytes(document) == expect);
    }
}

} // namespace
