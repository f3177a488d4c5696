#include "DocumentFixture.h"
#include "RCompare.h"
#include "RDataEngine.h"

#include <vector>

// The comparison engine through two real documents (offscreen): its records colour both documents' bytes and follow
// edits made through a document's file, with the colouring always the one the records call for.

namespace {

class CompareEditingDocument : public DocumentFixture
{
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        // Edited bytes in the engine's own colour, which has no background: a theme's look-up another case installed
        // would paint one over the comparison's.
        R_SetModifiedColorLookup(nullptr);
    }

    // The background each byte of a document gets from its ApplyColors.
    static std::vector<RColor> Backgrounds(TFormEdit* document)
    {
        const Rint64 size = document->GetFile()->GetSize();
        std::vector<uchar> bytes(size_t(size), 0);
        std::vector<RTextColor> colors(static_cast<size_t>(size));
        document->ApplyColors(0, size, bytes.data(), colors.data());
        std::vector<RColor> backs;
        for (const RTextColor& color : colors)
            backs.push_back(color.back);
        return backs;
    }

    // Where the records call for the Difference (slot 45) or Only In (slot 47) background on one side.
    static std::vector<bool> Marked(const RCompare& compare, int side, Rint64 size, int kindSlot)
    {
        std::vector<bool> marked(size_t(size), false);
        for (const RCompareRecord& r : compare.GetRecords()) {
            const bool difference = r.kind == RCompareRecord::kDifference;
            if (r.kind == RCompareRecord::kMatch || (kindSlot == 45) != difference)
                continue;
            for (Rint64 i = r.Start(side); i < r.Start(side) + r.Size(side); ++i)
                marked[size_t(i)] = true;
        }
        return marked;
    }

    static void ExpectColouringFollowsRecords(const RCompare& compare, TFormEdit* document, int side)
    {
        const std::vector<RColor> backs = Backgrounds(document);
        const Rint64 size = Rint64(backs.size());
        const std::vector<bool> differences = Marked(compare, side, size, 45);
        const std::vector<bool> onlyIn = Marked(compare, side, size, 47);
        for (Rint64 i = 0; i < size; ++i) {
            EXPECT_EQ(differences[size_t(i)], backs[size_t(i)] == SlotColor(45)) << "side " << side << " byte " << i;
            EXPECT_EQ(onlyIn[size_t(i)], backs[size_t(i)] == SlotColor(47)) << "side " << side << " byte " << i;
        }
    }
};

} // namespace

TEST_F(CompareEditingDocument, RecordsColourBothDocumentsThroughEdits)
{
    const QByteArray a = Counting(256);
    QByteArray b = a;
    b[100] = char(0xEE);
    b.insert(200, "XYZ");
    TFormEdit* first = OpenDocument(a);
    TFormEdit* second = OpenDocument(b);
    auto* compare = new RCompare;
    ASSERT_EQ(
        0, compare->CompareFiles(RCompare::kSynchronize, first, second, 0, a.size(), 0, b.size(), 10000, 8, 512, 0, 0));
    EXPECT_EQ(first, compare->GetDocument(0));
    EXPECT_EQ(second, compare->GetDocument(1));
    first->SetCompare(compare);
    second->SetCompare(compare);

    // The changed byte wears the Difference background in both, the inserted bytes Only In in the second.
    EXPECT_EQ(SlotColor(45), Backgrounds(first)[100]);
    EXPECT_EQ(SlotColor(45), Backgrounds(second)[100]);
    EXPECT_EQ(SlotColor(47), Backgrounds(second)[201]);
    EXPECT_NE(SlotColor(45), Backgrounds(first)[99]);
    ExpectColouringFollowsRecords(*compare, first, 0);
    ExpectColouringFollowsRecords(*compare, second, 1);

    // Edits through the files: the records follow without a new comparison.
    RFile* fileA = first->GetFile();
    RFile* fileB = second->GetFile();
    ASSERT_EQ(2, fileA->InsertBytes(50, 2, nullptr, 0x11, 1));
    EXPECT_EQ(SlotColor(47), Backgrounds(first)[50]);
    EXPECT_EQ(SlotColor(45), Backgrounds(first)[102]);
    ASSERT_EQ(1, fileB->ChangeBytes(10, 1, nullptr, 0x22, 1));
    EXPECT_EQ(SlotColor(45), Backgrounds(first)[10]);
    ASSERT_EQ(3, fileB->DeleteBytes(200, 3, 1));
    ASSERT_EQ(4, fileA->DeleteBytes(0, 4, 1));
    EXPECT_EQ(a.size() - 2, compare->GetCompareSize(0));
    EXPECT_EQ(a.size(), compare->GetCompareSize(1));
    ExpectColouringFollowsRecords(*compare, first, 0);
    ExpectColouringFollowsRecords(*compare, second, 1);

    // The documents share the object; it goes with the last of them.
    Close(second);
    EXPECT_EQ(nullptr, compare->GetDocument(1));
    Close(first);
}
