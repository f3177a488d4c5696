#include "LinefeedsFixture.h"

#include <random>

namespace {

enum EditKind
{
    kInsert,
    kDelete,
    kChange
};

// Applies one edit to the file, the byte model and the index, in the order the document does: file first.
struct Editor
{
    RFile* file;
    RLinefeeds* index;
    std::vector<uint8_t>& model;

    int Apply(EditKind kind, Rint64 position, Rint64 count, const std::vector<uint8_t>& bytes = {})
    {
        switch (kind) {
        case kInsert:
            EXPECT_EQ(Rint64(bytes.size()), file->InsertBytes(position, Rint64(bytes.size()), bytes.data(), 0, -1));
            model.insert(model.begin() + position, bytes.begin(), bytes.end());
            return index->InsertBytes(position, Rint64(bytes.size()));
        case kDelete:
            EXPECT_EQ(count, file->DeleteBytes(position, count, -1));
            model.erase(model.begin() + position, model.begin() + position + count);
            return index->DeleteBytes(position, count);
        case kChange:
            EXPECT_EQ(Rint64(bytes.size()), file->ChangeBytes(position, Rint64(bytes.size()), bytes.data(), 0, -1));
            std::copy(bytes.begin(), bytes.end(), model.begin() + position);
            return index->ChangeBytes(position, Rint64(bytes.size()));
        }
        return -2;
    }
};

struct EditCase
{
    const char* name;
    int charSet;
    std::vector<uint8_t> before;
    EditKind kind;
    Rint64 position;
    Rint64 count; // deletes
    std::vector<uint8_t> bytes;
    std::vector<NaiveLine> after;
};

void PrintTo(const EditCase& c, std::ostream* os)
{
    *os << c.name;
}

class LinefeedsEdit : public LinefeedsFixture, public ::testing::WithParamInterface<EditCase>
{
};

TEST_P(LinefeedsEdit, UpdatesInPlaceAsAFullScanWouldSee)
{
    const EditCase& c = GetParam();
    std::vector<uint8_t> model = c.before;
    RFile* file = OpenBytes(model);
    RLinefeeds* index = Index(file, c.charSet);
    Editor{file, index, model}.Apply(c.kind, c.position, c.count, c.bytes);
    EXPECT_EQ(c.after, LinesOf(index));
    EXPECT_EQ(NaiveScan(model, RCharSet::LocateCharSet(c.charSet, 1)->fLinefeedGroup, 0), LinesOf(index));
    EXPECT_EQ(0, index->CheckBlocks());
}

// "ab\nc\r\nd": lines 0 (kind 1), 3 (kind 2), 6 (kind 0).
const std::vector<uint8_t> kThree = Hex({'a', 'b', 0x0A, 'c', 0x0D, 0x0A, 'd'});

INSTANTIATE_TEST_SUITE_P(
    , LinefeedsEdit,
    ::testing::Values(
        EditCase{"LfSplitsALine", kAnsiSet, kThree, kInsert, 4, 0, Hex({0x0A}), {{0, 1}, {3, 1}, {5, 2}, {7, 0}}},
        EditCase{"LfAfterLineEndingCrMakesCrLf",
                 kAnsiSet,
                 Hex({'a', 0x0D, 'b'}),
                 kInsert,
                 2,
                 0,
                 Hex({0x0A}),
                 {{0, 2}, {3, 0}}},
        EditCase{"CrBeforeLfMakesCrLf", kAnsiSet, Hex({'a', 0x0A, 'b'}), kInsert, 1, 0, Hex({0x0D}), {{0, 2}, {3, 0}}},
        EditCase{
            "TextBetweenCrAndLfParts", kAnsiSet, kThree, kInsert, 5, 0, Hex({'x'}), {{0, 1}, {3, 3}, {5, 1}, {7, 0}}},
        EditCase{"DeletingTheLinefeedJoinsWithTheSecondKind", kAnsiSet, kThree, kDelete, 2, 1, {}, {{0, 2}, {5, 0}}},
        EditCase{"DeletingTheLastLinefeed", kAnsiSet, kThree, kDelete, 4, 2, {}, {{0, 1}, {3, 0}}},
        EditCase{"DeletingBetweenCrAndLfJoinsThem",
                 kAnsiSet,
                 Hex({'a', 0x0D, 'x', 0x0A, 'b'}),
                 kDelete,
                 2,
                 1,
                 {},
                 {{0, 2}, {3, 0}}},
        EditCase{"DeletingLfLeavesTrailingCr", kAnsiSet, Hex({'a', 0x0D, 0x0A}), kDelete, 2, 1, {}, {{0, 3}, {2, 0}}},
        EditCase{"DeletingEverything", kAnsiSet, kThree, kDelete, 0, 7, {}, {{0, 0}}},
        EditCase{"OverwritingTheCrOfAPair", kAnsiSet, kThree, kChange, 4, 0, Hex({'x'}), {{0, 1}, {3, 1}, {6, 0}}},
        EditCase{"OverwritingTheLfOfAPair", kAnsiSet, kThree, kChange, 5, 0, Hex({'x'}), {{0, 1}, {3, 3}, {5, 0}}},
        EditCase{
            "OverwritingTextWithCr", kAnsiSet, kThree, kChange, 6, 0, Hex({0x0D}), {{0, 1}, {3, 2}, {6, 3}, {7, 0}}},
        EditCase{"EbcdicLfAfterCrMakesPair",
                 kEbcdicSet,
                 Hex({'a', 0x0D, 'b'}),
                 kInsert,
                 2,
                 0,
                 Hex({0x25}),
                 {{0, 6}, {3, 0}}},
        EditCase{"EbcdicCrBeforeLf", kEbcdicSet, Hex({'a', 0x25, 'b'}), kInsert, 1, 0, Hex({0x0D}), {{0, 6}, {3, 0}}},
        EditCase{"Utf16LfAfterCr",
                 kUnicodeSet,
                 Hex({'a', 0, 0x0D, 0, 'b', 0}),
                 kInsert,
                 4,
                 0,
                 Hex({0x0A, 0}),
                 {{0, 9}, {6, 0}}},
        EditCase{"Utf16DeleteBetweenCrAndLf",
                 kUnicodeSet,
                 Hex({0x0D, 0, 'x', 0, 0x0A, 0}),
                 kDelete,
                 2,
                 2,
                 {},
                 {{0, 9}, {4, 0}}}),
    [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

class LinefeedsEditBlocks : public LinefeedsFixture
{
};

// Lines of 8 bytes ("1234567\n") so that blocks of 128 lines are 1024 bytes.
std::vector<uint8_t> Lines(int count)
{
    std::vector<uint8_t> bytes;
    for (int i = 0; i < count; ++i)
        for (int j = 0; j < 8; ++j)
            bytes.push_back(j == 7 ? 0x0A : uint8_t('a' + (i + j) % 26));
    return bytes;
}

TEST_F(LinefeedsEditBlocks, DeleteAcrossBlocksDropsInnerBlocksAndRebasesTheLast)
{
    std::vector<uint8_t> model = Lines(128 * 6);
    RFile* file = OpenBytes(model);
    RLinefeeds* index = Index(file, kAnsiSet);
    ASSERT_EQ(7, index->GetBlockCount()); // six full blocks, then the empty last line
    // From the middle of block 1 to the middle of block 4.
    EXPECT_EQ(1, (Editor{file, index, model}.Apply(kDelete, 1024 + 300, 3 * 1024)));
    EXPECT_EQ(0, index->CheckBlocks());
    EXPECT_EQ(5, index->GetBlockCount());
    EXPECT_EQ(NaiveScan(model, 0, 0), LinesOf(index));
}

TEST_F(LinefeedsEditBlocks, InsertIntoAFullBlockSplitsIt)
{
    std::vector<uint8_t> model = Lines(128 * 2);
    RFile* file = OpenBytes(model);
    RLinefeeds* index = Index(file, kAnsiSet);
    const int blocks = index->GetBlockCount();
    std::vector<uint8_t> many;
    for (int i = 0; i < 40; ++i)
        many.insert(many.end(), {'x', 0x0A});
    EXPECT_EQ(1, (Editor{file, index, model}.Apply(kInsert, 500, 0, many)));
    EXPECT_GT(index->GetBlockCount(), blocks);
    EXPECT_EQ(0, index->CheckBlocks());
    EXPECT_EQ(NaiveScan(model, 0, 0), LinesOf(index));
}

TEST_F(LinefeedsEditBlocks, KeepsFlagsAndStatesOfUntouchedLines)
{
    std::vector<uint8_t> model = Lines(10);
    RFile* file = OpenBytes(model);
    RLinefeeds* index = Index(file, kAnsiSet);
    {
        QMutexLocker lock(index->GetLock());
        index->SetLineFlagsAndRule(1, 1, 7);
        index->SetLineFlagsAndRule(8, 1, 9);
    }
    Editor{file, index, model}.Apply(kInsert, 20, 0, Hex({'y', 0x0A}));
    QMutexLocker lock(index->GetLock());
    int flags = 0, rule = 0;
    index->GetLineFlagsAndRule(1, &flags, &rule);
    EXPECT_EQ(1, flags);
    EXPECT_EQ(7, rule);
    index->GetLineFlagsAndRule(9, &flags, &rule); // line 8 moved down by the inserted line
    EXPECT_EQ(1, flags);
    EXPECT_EQ(9, rule);
}

// The failing step, with the bytes around it, for the message.
std::string Describe(const char* what, Rint64 position, const std::vector<uint8_t>& bytes,
                     const std::vector<uint8_t>& model)
{
    std::string out = std::string(what) + " at " + std::to_string(position) + ":";
    for (size_t i = 0; i < bytes.size() && i < 16; ++i)
        out += " " + std::to_string(bytes[i]);
    out += " | before:";
    for (Rint64 i = std::max<Rint64>(0, position - 4); i < std::min<Rint64>(Rint64(model.size()), position + 4); ++i)
        out += " " + std::to_string(model[size_t(i)]);
    return out;
}

class LinefeedsEditRandom : public LinefeedsFixture, public ::testing::WithParamInterface<int>
{
protected:
    // The index over the bytes, of several blocks, and the editor that keeps file, bytes and index in step.
    Editor Open(std::vector<uint8_t>& model, int charSet, RLinefeeds** index)
    {
        RFile* file = OpenBytes(model);
        *index = Index(file, charSet);
        EXPECT_GT((*index)->GetBlockCount(), 4);
        return Editor{file, *index, model};
    }
};

// Random inserts, deletes and overwrites against a fresh scan of a byte vector after every step.
TEST_P(LinefeedsEditRandom, MatchesAFullScanAfterEveryEdit)
{
    const int charSet = GetParam();
    const int group = RCharSet::LocateCharSet(charSet, 1)->fLinefeedGroup;
    const int unit = group == 2 ? 2 : 1;
    std::mt19937 random(1234 + charSet);
    const uint8_t alphabet[] = {0x0A, 0x0D, 0x25, 0x15, 0x0C, 0x85, 0x00, 'a', 'b', 0x28, 0x20};
    auto randomBytes = [&](Rint64 units) {
        std::vector<uint8_t> out;
        for (Rint64 i = 0; i < units; ++i) {
            if (group == 2) {
                static const int kUnits[] = {0x000A, 0x000D, 0x000C, 0x0085, 0x2028, 0x0041, 0x0D0A, 0x0A0D, 0x0042};
                const int u = kUnits[random() % 9];
                out.push_back(uint8_t(u & 0xFF));
                out.push_back(uint8_t(u >> 8));
            } else {
                out.push_back(random() % 3 ? alphabet[random() % 4] : alphabet[7 + random() % 2]);
            }
        }
        return out;
    };
    std::vector<uint8_t> model = randomBytes(6000 / unit);
    RLinefeeds* index = nullptr;
    Editor editor = Open(model, charSet, &index);
    for (int step = 0; step < 2000; ++step) {
        const Rint64 units = Rint64(model.size()) / unit;
        std::string last;
        const int choice = random() % 10;
        const Rint64 position = Rint64(random() % (units + 1)) * unit;
        Rint64 length = random() % 8 == 0 ? 1 + random() % 600 : 1 + random() % 4;
        if (choice < 4 || units == 0) {
            if (units > 12000 / unit)
                length = 1;
            const auto bytes = randomBytes(length);
            last = Describe("insert", position, bytes, model);
            editor.Apply(kInsert, position, 0, bytes);
        } else if (choice < 7) {
            const Rint64 count = std::min(length, units - position / unit) * unit;
            if (count == 0)
                continue;
            last = Describe("delete", position,
                            std::vector<uint8_t>(model.begin() + position, model.begin() + position + count), model);
            editor.Apply(kDelete, position, count);
        } else {
            const Rint64 count = std::min(length, units - position / unit);
            if (count == 0)
                continue;
            const auto bytes = randomBytes(count);
            last = Describe("change", position, bytes, model);
            editor.Apply(kChange, position, 0, bytes);
        }
        ASSERT_EQ(0, index->CheckBlocks()) << "step " << step;
        ASSERT_TRUE(SameLines(NaiveScan(model, group, 0), LinesOf(index))) << "step " << step << " " << last;
    }
}

// Edits that move from the end towards the start, as the Format commands make them. Lookups of lines before each
// edit leave the shift the later blocks owe in place; now and then one past it, or a full read, pays it.
TEST_P(LinefeedsEditRandom, EditsMovingTowardsTheStartMatchAFullScan)
{
    const int charSet = GetParam();
    const int group = RCharSet::LocateCharSet(charSet, 1)->fLinefeedGroup;
    const int unit = group == 2 ? 2 : 1;
    std::mt19937 random(4321 + charSet);
    auto randomBytes = [&](Rint64 units) {
        std::vector<uint8_t> out;
        for (Rint64 i = 0; i < units; ++i) {
            const int u = random() % 4 == 0 ? (group == 1 ? 0x25 : 0x0A) : random() % 8 == 0 ? 0x0D : 'a';
            out.push_back(uint8_t(u));
            if (unit == 2)
                out.push_back(0);
        }
        return out;
    };
    std::vector<uint8_t> model = randomBytes(6000 / unit);
    RLinefeeds* index = nullptr;
    Editor editor = Open(model, charSet, &index);
    Rint64 at = Rint64(model.size());
    for (int step = 0; step < 1500; ++step) {
        at -= Rint64(random() % 40) * unit;
        if (at <= 0)
            at = Rint64(model.size()) / unit * unit;
        const Rint64 left = (Rint64(model.size()) - at) / unit;
        const Rint64 length = 1 + random() % (random() % 16 == 0 ? 300 : 3);
        const int choice = random() % 3;
        if (choice == 0 || left == 0)
            editor.Apply(kInsert, at, 0, randomBytes(length));
        else if (choice == 1)
            editor.Apply(kDelete, at, std::min(length, left) * unit);
        else
            editor.Apply(kChange, at, 0, randomBytes(std::min(length, left)));
        const std::vector<NaiveLine> expected = NaiveScan(model, group, 0);
        ASSERT_EQ(Rint64(expected.size()), index->GetNumLines()) << "step " << step;
        const auto before = std::lower_bound(expected.begin(), expected.end(), at,
                                             [](const NaiveLine& line, Rint64 v) { return line.start < v; });
        const Rint64 lines = before - expected.begin();
        for (int k = 0; k < 3 && lines > 0; ++k) {
            const Rint64 line = Rint64(random() % lines);
            const Rint64 start = expected[size_t(line)].start;
            const Rint64 end =
                line + 1 < Rint64(expected.size()) ? expected[size_t(line) + 1].start : Rint64(model.size());
            ASSERT_EQ(start, index->GetLineAddress(line)) << "step " << step << " line " << line;
            ASSERT_EQ(line, index->GetLineNumber(start + (end - start) / 2)) << "step " << step;
            ASSERT_EQ(end - start, index->GetLineWidth(line, nullptr)) << "step " << step;
        }
        if (step % 50 == 0) {
            const Rint64 line = Rint64(random() % expected.size());
            ASSERT_EQ(expected[size_t(line)].start, index->GetLineAddress(line)) << "step " << step;
        }
        if (step % 200 == 0) {
            ASSERT_TRUE(SameLines(expected, LinesOf(index))) << "step " << step;
        }
    }
    ASSERT_EQ(0, index->CheckBlocks());
    ASSERT_TRUE(SameLines(NaiveScan(model, group, 0), LinesOf(index)));
}

INSTANTIATE_TEST_SUITE_P(, LinefeedsEditRandom, ::testing::Values(kAnsiSet, kEbcdicSet, kUnicodeSet),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == kAnsiSet ? "Ascii" : info.param == kEbcdicSet ? "Ebcdic" : "Utf16";
                         });

} // namespace
