#include "DataEngineFixture.h"
#include "RBlockIndex.h"

#include <numeric>
#include <vector>

namespace {

using PieceTableIndex = EngineFixture;

// The index against a vector of the same blocks: every block's position, lookups at the first and last byte of
// every block and past the end, first, last and total, after each of a few thousand random changes.
TEST_F(PieceTableIndex, RandomInsertsRemovalsAndResizesMatchAVectorModel)
{
    std::mt19937 random(5);
    auto randomSize = [&] { return random() % 5 == 0 ? Rint64(0) : Rint64(1 + random() % 0x9000); };
    RBlockIndex index;
    std::vector<RBlock*> model;
    auto* first = new RBlock;
    first->size = randomSize();
    first->next = first->previous = first;
    index.Build(first);
    model.push_back(first);

    auto check = [&] {
        Rint64 position = 0;
        for (size_t i = 0; i < model.size(); ++i) {
            RBlock* block = model[i];
            ASSERT_EQ(position, block->GetPosition()) << "block " << i;
            ASSERT_EQ(model[(i + 1) % model.size()], block->next);
            if (block->size > 0) {
                ASSERT_EQ(block, index.Find(position));
                Rint64 begin = -1;
                ASSERT_EQ(block, index.Find(position + block->size - 1, &begin));
                ASSERT_EQ(position, begin);
            }
            position += block->size;
        }
        ASSERT_EQ(position, index.GetTotal());
        ASSERT_EQ(nullptr, index.Find(position));
        ASSERT_EQ(nullptr, index.Find(-1));
        ASSERT_EQ(model.front(), index.GetFirst());
        ASSERT_EQ(model.back(), index.GetLast());
    };

    for (int step = 0; step < 4000; ++step) {
        SCOPED_TRACE(testing::Message() << "step " << step << " blocks " << model.size());
        const size_t at = random() % model.size();
        // Positions remembered across a change would be stale: every kind of change moves the count.
        const Ruint64 changes = index.GetChanges();
        bool changed = true;
        switch (random() % 6) {
        case 0:
        case 1: { // after
            auto* block = new RBlock;
            block->size = randomSize();
            model[at]->Insert(block);
            model.insert(model.begin() + Rint64(at) + 1, block);
            break;
        }
        case 2: { // before
            auto* block = new RBlock;
            block->size = randomSize();
            model[at]->InsertBefore(block);
            model.insert(model.begin() + Rint64(at), block);
            break;
        }
        case 3: // removal, down to one block
            if (model.size() > 1) {
                delete model[at];
                model.erase(model.begin() + Rint64(at));
            } else {
                changed = false;
            }
            break;
        case 4:
            model[at]->SetSize(randomSize());
            break;
        case 5: // a split in place, as edits make them
            if (model[at]->size > 1) {
                const Rint64 cut = Rint64(random() % Ruint64(model[at]->size));
                const Rint64 begin = model[at]->GetPosition();
                model[at]->Split(begin + cut, std::min<Rint64>(1, model[at]->size - cut));
                model.clear();
                RBlock* block = index.GetFirst();
                do {
                    model.push_back(block);
                    block = block->next;
                } while (block != index.GetFirst());
            } else {
                changed = false;
            }
            break;
        }
        if (step % 1000 == 999) {
            // Rebuilding gives the same positions from any block of the circle.
            index.Build(model.front());
        }
        if (changed || step % 1000 == 999)
            ASSERT_NE(changes, index.GetChanges());
        check();
        if (HasFatalFailure())
            break;
    }
    RBlock* block = model.front();
    block->previous->next = nullptr;
    index.Reset();
    while (block) {
        RBlock* next = block->next;
        RBlockIndex::Forget(block);
        block->next = block->previous = nullptr;
        delete block;
        block = next;
    }
}

// Lists built by hand rather than through edits are indexed again on the next lookup, so their positions hold.
TEST_F(PieceTableIndex, HandBuiltListIsIndexedOnTheNextLookup)
{
    auto file = std::make_unique<TestFile>(RFile::kTemporary);
    std::lock_guard<std::recursive_mutex> lock(file->GetByteLock());
    RBlock* first = file->GetFirstBlock();
    first->size = 0x100;
    first->fillByte = 1;
    RBlock* last = first;
    for (int i = 2; i <= 3; ++i) {
        auto* block = new RBlock;
        block->file = file.get();
        block->size = 0x100;
        block->fillByte = i;
        // Linked by hand, past the index.
        block->previous = last;
        block->next = first;
        last->next = block;
        first->previous = block;
        last = block;
    }
    file->SetSize(0x300);
    const int repairs = RFile::GetBlockIndexRepairs();
    EXPECT_EQ(last, file->FindBlock(0x250));
    EXPECT_EQ(repairs + 1, RFile::GetBlockIndexRepairs());
    EXPECT_EQ(0x200, last->GetPosition());
    unsigned char byte = 0;
    EXPECT_EQ(1, file->ReadBytes(0x1FF, 1, &byte, 0));
    EXPECT_EQ(2, byte);
    EXPECT_EQ(repairs + 1, RFile::GetBlockIndexRepairs());
    ExpectValidList(file.get());
}

} // namespace
