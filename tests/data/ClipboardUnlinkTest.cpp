#include "ClipboardFixture.h"
#include "RBlock.h"
#include "RProgress.h"

namespace {

class ClipboardUnlink : public ClipboardFixture
{
protected:
    void SetUp() override
    {
        ClipboardFixture::SetUp();
        RProgress::CreateProgress();
    }
    void TearDown() override
    {
        ClipboardFixture::TearDown();
        RProgress::DestroyProgress();
    }

    static bool ReadsThrough(RFile* file, int id)
    {
        RBlock* block = file->GetFirstBlock();
        do {
            if (block->sourceID == id)
                return true;
            block = block->next;
        } while (block != file->GetFirstBlock());
        return false;
    }
};

TEST_F(ClipboardUnlink, ClosedDocumentLeavesItsBytesInTheSlot)
{
    const Rint64 size = Rint64(64) << 20;
    const QByteArray bytes = RandomBytes(size, 21);
    RFile* document = OpenBytes(QStringLiteral("big.bin"), bytes);
    RFile* other = OpenBytes(QStringLiteral("other.bin"), "head");
    ASSERT_EQ(size, other->InsertFromFile(4, size, document, 1));
    gCache->SetMemLimit(Rint64(16) << 20); // most of the copy must go to the swap file
    RFile* slot = Copy(1, document, 0, size, 0);
    ASSERT_TRUE(ReadsThrough(slot, document->GetID()));
    Status();

    EXPECT_EQ(0, RClipboard::UnlinkClipboards());
    EXPECT_FALSE(ReadsThrough(slot, document->GetID()));
    // Other files are left to their own closing: only clipboard files copied bytes.
    EXPECT_TRUE(ReadsThrough(other, document->GetID()));
    for (RFile* file : RFile::GetOpenFiles())
        EXPECT_FALSE(file->IsClosing()) << file->GetID();
    EXPECT_EQ(QStringList({QStringLiteral("message: Closing files..."), QStringLiteral("clear: ")}), Status());
    EXPECT_LE(gCache->GetBytesInMemory(), gCache->GetMemLimit() + RCache::kReleaseMargin);

    fFiles.clear(); // closes both documents
    ASSERT_EQ(size, slot->GetSize());
    EXPECT_TRUE(Read(slot) == ToVector(bytes));
}

TEST_F(ClipboardUnlink, NothingSharedNothingShown)
{
    RFile* document = OpenBytes(QStringLiteral("small.bin"), "abc");
    Copy(2, document, 0, 3, 0); // small copies hold their own bytes
    Status();
    EXPECT_EQ(0, RClipboard::UnlinkClipboards());
    EXPECT_TRUE(Status().isEmpty());
    document->SetClosing(1);
    RClipboard::UnlinkClipboards();
    EXPECT_EQ(1, document->IsClosing()); // a flag set before is the caller's
}

} // namespace
