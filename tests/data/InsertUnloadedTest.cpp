#include "EditFixture.h"
#include "RBlock.h"

#include <numeric>

namespace {

class InsertAtUnloadedPlace : public EditFixture
{
protected:
    static constexpr Rint64 kSize = 0x10000;

    // Unloaded [0, 0x4000), memory bytes [0x4000, 0x8000) (one byte changed), unloaded [0x8000, 0x10000); with
    // lastChanged the last piece is memory bytes too.
    RFile* OpenPieces(const QString& name, bool lastChanged, std::vector<uint8_t>* model)
    {
        const QByteArray bytes = RandomBytes(kSize, 7);
        RFile* file = OpenBytes(name, bytes);
        *model = ToVector(bytes);
        const unsigned char changed = 0x5A;
        for (Rint64 at : {Rint64(0x5000), lastChanged ? kSize - 1 : Rint64(-1)}) {
            if (at >= 0) {
                EXPECT_EQ(1, file->ChangeBytes(at, 1, &changed, -1, 1));
                (*model)[size_t(at)] = changed;
            }
        }
        return file;
    }
};

TEST_F(InsertAtUnloadedPlace, LoadsNothingAndReadsSavesUndoesAndRedoesTheSameBytes)
{
    struct Case
    {
        const char* name;
        Rint64 position, count;
        int fill; // -1: bytes
        std::vector<Rint64> sizes;
        bool lastChanged = false;
    };
    const Case cases[] = {
        {"start of the file", 0, 16, -1, {16, 0x4000, 0x4000, 0x8000}},
        {"start of the file, memory bytes at its end", 0, 16, -1, {16, 0x4000, 0x4000, 0x4000, 0x4000}, true},
        {"inside an unloaded block", 0x1000, 16, -1, {0x1000, 16, 0x3000, 0x4000, 0x8000}},
        {"end of an unloaded block, before memory bytes", 0x4000, 16, -1, {0x4000, 0x4010, 0x8000}},
        {"start of an unloaded block, after memory bytes", 0x8000, 16, -1, {0x4000, 0x4010, 0x8000}},
        {"after memory bytes without room for the insert", 0x8000, 0x4001, -1, {0x4000, 0x4000, 0x4001, 0x8000}},
        {"more than two pieces inside", 0x9000, 0x9000, -1, {0x4000, 0x4000, 0x1000, 0x4000, 0x5000, 0x7000}},
        {"a small fill inside", 0x9000, 0x100, 0xCD, {0x4000, 0x4000, 0x1000, 0x100, 0x7000}},
        {"end of the file", kSize, 16, -1, {0x4000, 0x4000, 0x8000, 16}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QStringLiteral("p%1.bin").arg(n++);
        std::vector<uint8_t> before;
        RFile* file = OpenPieces(name, c.lastChanged, &before);
        std::vector<uint8_t> inserted(size_t(c.count), uint8_t(c.fill));
        if (c.fill < 0)
            std::iota(inserted.begin(), inserted.end(), uint8_t(1));
        std::vector<uint8_t> after = before;
        after.insert(after.begin() + c.position, inserted.begin(), inserted.end());

        const int reads = fIO.reads.load();
        ASSERT_EQ(c.count, file->InsertBytes(c.position, c.count, c.fill < 0 ? inserted.data() : nullptr, c.fill, 1));
        EXPECT_EQ(reads, fIO.reads.load());
        EXPECT_EQ(c.sizes, Sizes(file));
        ExpectValidList(file);
        EXPECT_TRUE(after == Read(file));

        const QString copy = fDir.Path(QStringLiteral("copy-") + name);
        ASSERT_EQ(0, file->SaveFile(copy, nullptr));
        EXPECT_TRUE(after == ToVector(ReadAll(copy)));

        ASSERT_EQ(1, file->Undo());
        ExpectValidList(file);
        EXPECT_TRUE(before == Read(file));
        ASSERT_EQ(1, file->Redo());
        ExpectValidList(file);
        EXPECT_TRUE(after == Read(file));

        // In place, the bytes after the insert are unloaded and out of place.
        ASSERT_EQ(0, file->QuickSave(QString(), nullptr));
        EXPECT_TRUE(after == ToVector(ReadAll(fDir.Path(name))));
        EXPECT_TRUE(after == Read(file));
        ExpectValidList(file);
    }
}

TEST_F(InsertAtUnloadedPlace, TypingOnGrowsOneBlock)
{
    struct Case
    {
        const char* name;
        Rint64 start;
        int blocks;
    };
    const Case cases[] = {
        {"inside an unloaded block", 0x3001, 3},
        {"at the end of the file", kSize, 2},
    };
    const QByteArray bytes = RandomBytes(kSize, 8);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RFile* file = OpenBytes(QStringLiteral("t%1.bin").arg(c.start), bytes);
        std::vector<uint8_t> model = ToVector(bytes);
        const int reads = fIO.reads.load();
        for (int i = 0; i < 1000; ++i) {
            const unsigned char key = uint8_t('a' + i % 26);
            ASSERT_EQ(1, file->InsertBytes(c.start + i, 1, &key, -1, 1));
            model.insert(model.begin() + c.start + i, key);
        }
        EXPECT_EQ(reads, fIO.reads.load());
        EXPECT_EQ(c.blocks, file->GetBlockCount());
        ExpectValidList(file);
        EXPECT_TRUE(model == Read(file));

        // Undoing takes the keys out of the grown block one by one; redoing grows it again.
        int steps = 0;
        while (steps <= 1000 && file->Undo() == 1)
            ++steps;
        EXPECT_GT(steps, 0);
        ExpectValidList(file);
        EXPECT_TRUE(ToVector(bytes) == Read(file));
        while (steps-- > 0)
            ASSERT_EQ(1, file->Redo());
        EXPECT_EQ(c.blocks, file->GetBlockCount());
        ExpectValidList(file);
        EXPECT_TRUE(model == Read(file));
    }
}

} // namespace
