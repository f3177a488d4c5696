// The engine's consistency check finds a fault in the step that made it: random edits run with the check after
// each one, and one step also breaks a structure behind the engine's back.

#include "DataEngineFixture.h"
#include "REngineIntegrity.h"
#include "RRangeList.h"

#include <functional>

namespace {

// A middle block of the list, away from both ends.
RBlock* MiddleBlock(RFile* file)
{
    RBlock* block = file->GetFirstBlock();
    for (int i = file->GetBlockCount() / 2; i > 0; --i)
        block = block->next;
    return block;
}

// Swaps block with the one after it in the circular list only.
void SwapWithNext(RBlock* block)
{
    RBlock* before = block->previous;
    RBlock* after = block->next;
    RBlock* beyond = after->next;
    before->next = after;
    after->previous = before;
    after->next = block;
    block->previous = after;
    block->next = beyond;
    beyond->previous = block;
}

struct Breakage
{
    const char* name;
    // Breaks a structure and returns what mends it; fault is part of the check's message.
    std::function<std::function<void()>(RFile*)> breakIt;
    const char* fault;
};

void PrintTo(const Breakage& b, std::ostream* os)
{
    *os << b.name;
}

const Breakage kBreakages[] = {
    {"BlockResizedBehindTheIndex",
     [](RFile* file) -> std::function<void()> {
         RBlock* block = MiddleBlock(file);
         block->size += 1;
         return [block] { block->size -= 1; };
     },
     "overlap or gape"},
    {"BlocksSwappedInTheListOnly",
     [](RFile* file) -> std::function<void()> {
         RBlock* block = MiddleBlock(file);
         // Blocks of the same size would leave every position right: only the order tells.
         while (block->next->size == block->size)
             block = block->next;
         SwapWithNext(block);
         RBlock* moved = block->previous;
         return [moved] { SwapWithNext(moved); };
     },
     "overlap or gape"},
    {"BlockDroppedFromTheIndex",
     [](RFile* file) -> std::function<void()> {
         RBlockIndex::Forget(MiddleBlock(file));
         return [file] { file->ReindexBlocks(); };
     },
     "index"},
    {"CacheCountOff",
     [](RFile*) -> std::function<void()> {
         gCache->AdjustBytes(7);
         return [] { gCache->AdjustBytes(-7); };
     },
     "the cache counts"},
    {"ModifiedRangesOutOfOrder",
     [](RFile* file) -> std::function<void()> {
         RRangeList& ranges = *file->GetModifiedRanges();
         const int last = ranges.GetCount() - 1;
         const Rint64 start = ranges.Get(last)->start;
         ranges.Get(last)->start = ranges.Get(last - 1)->start;
         return [&ranges, last, start] { ranges.Get(last)->start = start; };
     },
     "modified range"},
};

class BrokenStep : public EngineFixture, public ::testing::WithParamInterface<Breakage>
{
};

TEST_P(BrokenStep, CheckFindsTheFaultInTheStepThatMadeIt)
{
    constexpr int kSteps = 80;
    constexpr int kBreakAt = 50;
    RFile* file = OpenBytes(QStringLiteral("integrity.bin"), RandomBytes(0x40000, 81));
    gCache->SetMemLimit(RCache::kMinLimit);
    std::mt19937 random(82);
    const QByteArray bytes = RandomBytes(0x300, 83);
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    std::function<void()> mend;
    for (int step = 0; step < kSteps; ++step) {
        SCOPED_TRACE(testing::Message() << "step " << step);
        const Rint64 size = file->GetSize();
        const Rint64 position = Rint64(random() % Ruint64(size - 0x400));
        const Rint64 count = 1 + Rint64(random() % 0x300);
        switch (random() % 4) {
        case 0:
            ASSERT_EQ(count, file->InsertBytes(position, count, data, -1, 1));
            break;
        case 1:
            ASSERT_EQ(count, file->DeleteBytes(position, count, 1));
            break;
        case 2:
            ASSERT_EQ(count, file->ChangeBytes(position, count, data, -1, 1));
            break;
        default:
            file->Undo();
            break;
        }
        if (step == kBreakAt)
            mend = GetParam().breakIt(file);
        const std::string fault = R_CheckEngineIntegrity(file);
        if (step != kBreakAt) {
            ASSERT_EQ("", fault);
            continue;
        }
        EXPECT_NE(std::string::npos, fault.find(GetParam().fault)) << fault;
        ASSERT_NE("", fault);
        mend();
        ASSERT_EQ("", R_CheckEngineIntegrity(file));
    }
}

INSTANTIATE_TEST_SUITE_P(EngineIntegrity, BrokenStep, ::testing::ValuesIn(kBreakages),
                         [](const testing::TestParamInfo<Breakage>& info) { return info.param.name; });

// An empty file is sound; a cache ring with a block that has no bytes is not.
using EngineIntegrityEdges = EngineFixture;

TEST_F(EngineIntegrityEdges, EmptyFileAndAnUnloadedCacheBlock)
{
    std::unique_ptr<RFile> empty(RFileFactory::NewFile(RFile::kTemporary, RFile::kDiskFile));
    EXPECT_EQ("", R_CheckEngineIntegrity(empty.get()));

    RFile* file = OpenBytes(QStringLiteral("cache.bin"), RandomBytes(0x9000, 84));
    QByteArray out(0x10, 0);
    ASSERT_EQ(0x10, file->ReadBytes(0x10, 0x10, reinterpret_cast<unsigned char*>(out.data()), 1));
    EXPECT_EQ("", R_CheckEngineIntegrity(file));
    RBlock* cached = gCache->GetHead();
    ASSERT_NE(nullptr, cached);
    std::unique_ptr<unsigned char[]> held = std::move(cached->data);
    EXPECT_NE(std::string::npos, R_CheckEngineIntegrity(file).find("has no bytes"));
    cached->data = std::move(held);
    EXPECT_EQ("", R_CheckEngineIntegrity(file));
}

} // namespace
