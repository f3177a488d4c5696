// Replace Next and Replace All: result codes, lengths, wrap-around, undo.

#include "FindFixture.h"
#include "RFileUnix.h"
#include "RProgress.h"
#include "RUndoRecord.h"
#include "RUndoStack.h"

#include <memory>

namespace {

// A source that cannot change its size, as a drive.
class FixedSizeFile : public RFileUnix
{
public:
    FixedSizeFile() : RFileUnix(RFile::kDocument) { fSourceKind = kPhysicalDrive; }
};

class FindReplace : public FindFixture
{
protected:
    void SetUp() override
    {
        FindFixture::SetUp();
        fOptions.fMatchCase = 1;
    }
    int HeadType(RFile* file) { return file->GetUndoStack()->GetUndoList()->type; }
};

TEST_F(FindReplace, ReplaceNextSelectsReplacesAndEnds)
{
    RFile* file = OpenBytes(QByteArray("xabxab"));
    StartReplace(file, QStringLiteral("ab"), QStringLiteral("Q"));
    Rint64 position = 0;
    Rint64 size = 0;
    // Not a match selected: only the next match is selected.
    EXPECT_EQ(fFind.ReplaceNext(1, position, size), 0);
    EXPECT_EQ(position, 1);
    EXPECT_EQ(size, 2);
    EXPECT_EQ(Contents(file), QByteArray("xabxab"));
    EXPECT_EQ(fFind.ReplaceNext(1, position, size), 101);
    EXPECT_EQ(Contents(file), QByteArray("xQxab"));
    EXPECT_EQ(position, 3);
    EXPECT_EQ(HeadType(file), RFind::kUndoReplaceInsert);
    EXPECT_EQ(fFind.ReplaceNext(1, position, size), 102);
    EXPECT_EQ(Contents(file), QByteArray("xQxQ"));
    EXPECT_EQ(position, 3);
    EXPECT_EQ(size, 1);
}

TEST_F(FindReplace, RefusedFilesGiveTheirCodes)
{
    RFile* file = OpenBytes(QByteArray("ab"));
    StartReplace(file, QStringLiteral("ab"), QStringLiteral("c"));
    file->SetReadOnly(1);
    Rint64 position = 0;
    Rint64 size = 2;
    EXPECT_EQ(fFind.ReplaceNext(1, position, size), -88);
    file->SetReadOnly(0);
    file->LockEditsForOperation(RFile::kOperationSave);
    EXPECT_EQ(fFind.ReplaceNext(1, position, size), -88);
    file->UnlockEditsForOperation(RFile::kOperationSave);
    EXPECT_EQ(Contents(file), QByteArray("ab"));
}

TEST_F(FindReplace, AFixedSizeSourceRefusesADifferentLengthOnly)
{
    FixedSizeFile file;
    ASSERT_EQ(file.Open(fDir.Write(QStringLiteral("fixed.bin"), QByteArray("ab-ab")), 0), 0);
    StartReplace(&file, QStringLiteral("ab"), QStringLiteral("abc"));
    Rint64 position = 0;
    Rint64 size = 2;
    EXPECT_EQ(fFind.ReplaceNext(1, position, size), -89);
    EXPECT_EQ(Contents(&file), QByteArray("ab-ab"));
    StartReplace(&file, QStringLiteral("ab"), QStringLiteral("cd"));
    position = 0;
    size = 0;
    EXPECT_EQ(fFind.ReplaceAll(nullptr, position, size, 0, nullptr), 2);
    EXPECT_EQ(Contents(&file), QByteArray("cd-cd"));
}

TEST_F(FindReplace, ACancelReturnsTheCountMadeAndKeepsTheChanges)
{
    QByteArray data(0x50000, 'x');
    for (int i = 0; i < data.size(); i += 0x1000)
        data[i] = 'y';
    RFile* file = OpenBytes(data);
    StartReplace(file, QStringLiteral("y"), QStringLiteral("z"));
    fFind.SetUseBlockCache(0);
    fFailIO.cancelAfterReads = fFailIO.reads + 2;
    Rint64 position = 0;
    Rint64 size = 0;
    const Rint64 count = fFind.ReplaceAll(nullptr, position, size, 0, nullptr);
    fFailIO.cancelAfterReads = -1;
    if (gProgressMain)
        gProgressMain->cancelState = 0;
    EXPECT_GT(count, 0);
    EXPECT_LT(count, 0x50);
    EXPECT_EQ(Contents(file).count('z'), count);
    EXPECT_TRUE(file->IsModified());
}

TEST_F(FindReplace, ReplaceAllCountsAndOneUndoRestores)
{
    RFile* file = OpenBytes(QByteArray("aaaa"));
    StartReplace(file, QStringLiteral("aa"), QStringLiteral("a"));
    Rint64 position = 0;
    Rint64 size = 0;
    RFindRanges ranges;
    EXPECT_EQ(fFind.ReplaceAll(&ranges, position, size, 0, nullptr), 2);
    EXPECT_EQ(Contents(file), QByteArray("aa"));
    EXPECT_EQ(Hits(ranges), (std::vector<Hit>{{0, 1}, {1, 1}}));
    EXPECT_EQ(file->Undo(), 1);
    EXPECT_EQ(Contents(file), QByteArray("aaaa"));

    StartReplace(file, QStringLiteral("aa"), QStringLiteral("bb"));
    position = 0;
    EXPECT_EQ(fFind.ReplaceAll(nullptr, position, size, 0, nullptr), 2);
    EXPECT_EQ(HeadType(file), RFind::kUndoReplaceChange);
    StartReplace(file, QStringLiteral("bb"), QString());
    position = 0;
    EXPECT_EQ(fFind.ReplaceAll(nullptr, position, size, 0, nullptr), 2);
    EXPECT_EQ(HeadType(file), RFind::kUndoReplaceDelete);
    EXPECT_EQ(Contents(file), QByteArray());
    EXPECT_EQ(file->Undo(), 1);
    EXPECT_EQ(file->Undo(), 1);
    EXPECT_EQ(Contents(file), QByteArray("aaaa"));
}

TEST_F(FindReplace, WrapsOnceAroundTheStartWhateverTheLengths)
{
    RFile* file = OpenBytes(QByteArray("ab-ab-ab-ab"));
    StartReplace(file, QStringLiteral("ab"), QStringLiteral("abab"));
    Rint64 position = 4;
    Rint64 size = 0;
    EXPECT_EQ(fFind.ReplaceAll(nullptr, position, size, 0, nullptr), 4);
    EXPECT_EQ(Contents(file), QByteArray("abab-abab-abab-abab"));
    StartReplace(file, QStringLiteral("abab"), QStringLiteral("x"));
    position = 7;
    EXPECT_EQ(fFind.ReplaceAll(nullptr, position, size, 0, nullptr), 4);
    EXPECT_EQ(Contents(file), QByteArray("x-x-x-x"));
}

TEST_F(FindReplace, AnEmptyMatchWithAnEmptyReplacementChangesNothing)
{
    RFile* file = OpenBytes(QByteArray("ab\ncd\n"));
    fOptions.fMethod = RFindOptions::kMethodRegex;
    StartReplace(file, QStringLiteral("^"), QString());
    Rint64 position = 0;
    Rint64 size = 0;
    EXPECT_LT(fFind.ReplaceAll(nullptr, position, size, 0, nullptr), 0);
    EXPECT_EQ(Contents(file), QByteArray("ab\ncd\n"));
}

TEST_F(FindReplace, TheResultLimitIsFlaggedAndTheRunGoesOn)
{
    RFile* file = OpenBytes(QByteArray(20, 'a'));
    fOptions.fMaxOccurrences = 5;
    StartReplace(file, QStringLiteral("a"), QStringLiteral("b"));
    Rint64 position = 0;
    Rint64 size = 0;
    RFindRanges ranges;
    int flags = 0;
    EXPECT_EQ(fFind.ReplaceAll(&ranges, position, size, 0, &flags), 20);
    EXPECT_EQ(flags & 1, 1);
    EXPECT_EQ(Contents(file), QByteArray(20, 'b'));
}

} // namespace
