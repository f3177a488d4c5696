#include "EditFixture.h"
#include "REditRecord.h"
#include "RRangeList.h"
#include "RUndoRecord.h"

namespace {

using UndoStack = EditFixture;

TEST_F(UndoStack, OneByteChangesAreOperationsOfTheirOwn)
{
    const QByteArray bytes = RandomBytes(100, 1);
    RFile* file = OpenBytes(QStringLiteral("a.bin"), bytes);
    const unsigned char values[3] = {0xA1, 0xA2, 0xA3};
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(1, file->ChangeBytes(10 + i, 1, &values[i], -1, 1));
    RUndoStack* stack = file->GetUndoStack();
    EXPECT_EQ(3, stack->GetUndoCount());
    EXPECT_EQ(1, file->IsModified());

    ASSERT_EQ(1, file->Undo());
    std::vector<uint8_t> expect = ToVector(bytes);
    expect[10] = 0xA1;
    expect[11] = 0xA2;
    EXPECT_EQ(expect, Read(file));
    EXPECT_EQ(1, file->IsModified()); // the flag before the third change
    EXPECT_TRUE(file->GetModifiedRanges()->IsInRange(11));
    EXPECT_FALSE(file->GetModifiedRanges()->IsInRange(12));
    ASSERT_EQ(1, file->Undo());
    ASSERT_EQ(1, file->Undo());
    EXPECT_EQ(0, file->Undo());
    EXPECT_EQ(0, file->IsModified());
    EXPECT_EQ(ToVector(bytes), Read(file));
    EXPECT_EQ(3, stack->GetRedoCount());
}

TEST_F(UndoStack, ReplaceOfDeleteAndInsertUndoesInOneStep)
{
    const QByteArray bytes = RandomBytes(100, 2);
    RFile* file = OpenBytes(QStringLiteral("a.bin"), bytes);
    RUndoStack* stack = file->GetUndoStack();
    const unsigned char word[4] = {'w', 'o', 'r', 'd'};
    ASSERT_EQ(4, file->DeleteBytes(20, 4, 0));
    ASSERT_EQ(4, file->InsertBytes(20, 4, word, -1, 0));
    file->MarkUndoEndRecord(12);
    EXPECT_EQ(1, file->IsModified());
    EXPECT_EQ(12, stack->GetLastUndoType());
    EXPECT_EQ(QStringLiteral("Replace"), RUndoStack::GetOpName(stack->GetLastUndoType()));
    EXPECT_TRUE(stack->IsUndoOverwrite());
    EXPECT_FALSE(stack->IsUndoBigOperation());

    ASSERT_EQ(1, file->Undo());
    EXPECT_EQ(ToVector(bytes), Read(file));
    EXPECT_EQ(0, stack->GetUndoCount());
    EXPECT_EQ(0, file->IsModified());
    EXPECT_TRUE(stack->IsRedoOverwrite());
    EXPECT_EQ(12, stack->GetLastRedoType());
    ASSERT_EQ(1, file->Redo());
    EXPECT_EQ(0, stack->GetRedoCount());
    const std::vector<uint8_t> redone = Read(file);
    EXPECT_EQ(std::vector<uint8_t>(word, word + 4), std::vector<uint8_t>(redone.begin() + 20, redone.begin() + 24));
    EXPECT_EQ(1, file->IsModified());

    // A new edit after an undo empties the redo list.
    ASSERT_EQ(1, file->Undo());
    EXPECT_EQ(2, stack->GetRedoCount());
    ASSERT_EQ(1, file->InsertBytes(0, 1, word, -1, 1));
    EXPECT_EQ(0, stack->GetRedoCount());
    EXPECT_EQ(0, file->Redo());
}

TEST_F(UndoStack, OperationTypesAndNames)
{
    RFile* file = OpenBytes(QStringLiteral("a.bin"), RandomBytes(100, 3));
    RUndoStack* stack = file->GetUndoStack();
    EXPECT_EQ(0, stack->SetUndoType(36)); // nothing to rename
    const unsigned char byte = 1;
    ASSERT_EQ(1, file->InsertBytes(0, 1, &byte, -1, 1));
    EXPECT_EQ(1, stack->SetUndoType(36));
    EXPECT_EQ(36, stack->GetLastUndoType());
    EXPECT_EQ(0, stack->SetUndoType(9));
    EXPECT_EQ(QStringList({QStringLiteral("Internal error: undo stack")}), Warnings());
    EXPECT_EQ(36, stack->GetLastUndoType());

    struct Case
    {
        int type;
        const char* name;
        int onUndo, onRedo;
    };
    const Case cases[] = {
        {0, "", 0, 0},
        {1, "Delete", 1, 2},
        {2, "Insert", 2, 1},
        {3, "Edit", 3, 3},
        {4, "Script", 0, 0},
        {14, "Replace", 1, 2},
        {37, "Set Byte-Order-Mark (Little Endian)", 3, 3},
        {48, "Convert", 2, 1},
        {59, "Delete Lines", 1, 2},
        {60, "", 0, 0},
        {255, "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(QString::fromLatin1(c.name), RUndoStack::GetOpName(c.type));
        EXPECT_EQ(c.onUndo, RUndoStack::ConvertTypeToOp(c.type, true));
        EXPECT_EQ(c.onRedo, RUndoStack::ConvertTypeToOp(c.type, false));
    }
}

TEST_F(UndoStack, UndoOfABigInsertKeepsSharedBlocksForTheRedo)
{
    RFile* file = OpenBytes(QStringLiteral("a.bin"), RandomBytes(100, 4));
    RFile* other = OpenBytes(QStringLiteral("b.bin"), RandomBytes(0x10000, 5));
    const std::vector<uint8_t> before = Read(file);
    ASSERT_EQ(0x10000, file->InsertFromFile(50, 0x10000, other, 1));
    const std::vector<uint8_t> after = Read(file);
    const Rint64 inMemory = gCache->GetBytesInMemory();
    ASSERT_EQ(1, file->Undo());
    EXPECT_EQ(before, Read(file));
    const RUndoRecord* redo = file->GetUndoStack()->GetRedoList();
    ASSERT_NE(nullptr, redo);
    ASSERT_NE(nullptr, redo->dataFile);
    EXPECT_EQ(nullptr, redo->bytes);
    EXPECT_EQ(other->GetID(), redo->dataFile->GetFirstBlock()->sourceID);
    EXPECT_FALSE(redo->dataFile->GetFirstBlock()->IsLoaded());
    EXPECT_LE(gCache->GetBytesInMemory(), inMemory + 0x4000);
    ASSERT_EQ(1, file->Redo());
    EXPECT_EQ(after, Read(file));
}

TEST_F(UndoStack, CheckStackSizeTrimsToNineTenths)
{
    gSettings->undoRecordLimit = 10;
    RFile* file = OpenBytes(QStringLiteral("a.bin"), RandomBytes(100, 6));
    const unsigned char byte = 7;
    for (int i = 0; i < 11; ++i)
        ASSERT_EQ(1, file->ChangeBytes(i, 1, &byte, -1, 1));
    EXPECT_EQ(9, file->GetUndoStack()->GetUndoCount());
}

TEST_F(UndoStack, TrimmingDropsWholeOperations)
{
    gSettings->undoRecordLimit = 10;
    RFile* file = OpenBytes(QStringLiteral("a.bin"), RandomBytes(100, 7));
    std::vector<std::vector<uint8_t>> states{Read(file)};
    const unsigned char bytes[3] = {1, 2, 3};
    // Operations of three records each; the fourth pushes the list past its limit in its middle.
    for (int op = 0; op < 4; ++op) {
        for (int i = 0; i < 3; ++i)
            ASSERT_EQ(1, file->ChangeBytes(op * 10 + i, 1, &bytes[i], -1, 0));
        file->MarkUndoEndRecord(3);
        states.push_back(Read(file));
    }
    RUndoStack* stack = file->GetUndoStack();
    EXPECT_LE(stack->GetUndoCount(), 9);
    EXPECT_EQ(0, stack->GetUndoCount() % 3);
    int undone = 0;
    while (file->Undo()) {
        ++undone;
        EXPECT_EQ(states[states.size() - 1 - size_t(undone)], Read(file));
    }
    EXPECT_GT(undone, 0);
}

TEST_F(UndoStack, AnOperationPastTheLimitStaysWholeUntilLaterOnesPushItOut)
{
    gSettings->undoRecordLimit = 100;
    RFile* file = OpenBytes(QStringLiteral("a.bin"), RandomBytes(1000, 10));
    const unsigned char one = 1;
    const unsigned char two = 2;
    ASSERT_EQ(1, file->ChangeBytes(999, 1, &one, -1, 1));
    const std::vector<uint8_t> beforeBig = Read(file);
    // One operation of 250 records, as a replace of every match records it.
    for (int i = 0; i < 250; ++i)
        ASSERT_EQ(1, file->ChangeBytes(i, 1, &one, -1, 0));
    file->MarkUndoEndRecord(3);
    const std::vector<uint8_t> afterBig = Read(file);
    RUndoStack* stack = file->GetUndoStack();
    EXPECT_EQ(250, stack->GetUndoCount());
    ASSERT_EQ(1, file->Undo());
    EXPECT_EQ(beforeBig, Read(file));
    ASSERT_EQ(1, file->Redo());
    EXPECT_EQ(afterBig, Read(file));

    // Later operations push the big one out whole; what is left undoes back to the state after it.
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(1, file->ChangeBytes(500 + i, 1, &two, -1, 1));
    EXPECT_LE(stack->GetUndoCount(), 100);
    while (file->Undo()) {
    }
    EXPECT_EQ(afterBig, Read(file));
}

// Operations of the given record counts, one after another; the trim keeps whole operations only, and an
// operation past the limit is kept whole while it grows and pushes out everything older.
struct TrimCase
{
    const char* name;
    int limit;
    std::vector<int> records;
};

const TrimCase kTrimCases[] = {
    {"a long operation after a short one", 100, {1, 250}},
    {"two long operations, the second pushes the first out", 100, {250, 250}},
    {"a long operation after many short ones", 50, {10, 10, 10, 10, 10, 10, 300}},
    {"short operations after a long one", 100, {250, 40, 40, 40}},
    {"an operation many times the limit", 20, {3, 3, 500}},
    {"operations just past the limit", 10, {11, 11, 11}},
};

TEST_F(UndoStack, TrimmingKeepsWholeOperationsAsTheyGrow)
{
    for (const TrimCase& c : kTrimCases) {
        SCOPED_TRACE(c.name);
        gSettings->undoRecordLimit = c.limit;
        RFile* file = OpenBytes(QString::fromLatin1(c.name) + QStringLiteral(".bin"), RandomBytes(2000, 11));
        std::vector<std::vector<uint8_t>> states{Read(file)};
        for (size_t op = 0; op < c.records.size(); ++op) {
            const unsigned char value = static_cast<unsigned char>(op + 1);
            for (int i = 0; i < c.records[op]; ++i)
                ASSERT_EQ(1, file->ChangeBytes(i % 2000, 1, &value, -1, 0));
            file->MarkUndoEndRecord(3);
            states.push_back(Read(file));
        }
        RUndoStack* stack = file->GetUndoStack();
        const int last = c.records.back();
        if (last > c.limit) {
            EXPECT_EQ(stack->GetUndoCount(), last) << "the long operation alone";
        } else {
            EXPECT_LE(stack->GetUndoCount(), c.limit);
        }
        // Each undo goes back exactly one operation.
        size_t undone = 0;
        while (file->Undo()) {
            ++undone;
            ASSERT_LT(undone, states.size());
            EXPECT_EQ(states[states.size() - 1 - undone], Read(file)) << undone;
        }
        EXPECT_GE(undone, 1u);
        if (last > c.limit) {
            EXPECT_EQ(undone, 1u);
        }
    }
}

TEST_F(UndoStack, SaveStyleUnlinkLeavesOlderStatesModified)
{
    RFile* file = OpenBytes(QStringLiteral("a.bin"), RandomBytes(0x10000, 8));
    const unsigned char byte = 9;
    ASSERT_EQ(1, file->ChangeBytes(5, 1, &byte, -1, 1));
    ASSERT_EQ(0x10000, file->DeleteBytes(0, 0x10000, 1));
    EXPECT_EQ(1, file->UnlinkFileID(file->GetID(), nullptr));
    // Saved: a save that succeeds tells the history so.
    file->GetUndoStack()->MarkSaved();
    file->SetModified(0);
    ASSERT_EQ(1, file->Undo());
    EXPECT_EQ(1, file->IsModified());
    ASSERT_EQ(1, file->Undo());
    EXPECT_EQ(1, file->IsModified());
    EXPECT_EQ(0x10000, file->GetSize());
}

TEST_F(UndoStack, TagNoticesEditsAndUndos)
{
    RFile* file = OpenBytes(QStringLiteral("a.bin"), RandomBytes(100, 9));
    RUndoStack* stack = file->GetUndoStack();
    const unsigned char byte = 1;
    ASSERT_EQ(1, file->ChangeBytes(0, 1, &byte, -1, 1));
    stack->TagUndoStack();
    EXPECT_FALSE(stack->CheckChangedSinceTag());
    ASSERT_EQ(1, file->ChangeBytes(1, 1, &byte, -1, 1));
    EXPECT_TRUE(stack->CheckChangedSinceTag());
    ASSERT_EQ(1, file->Undo());
    EXPECT_FALSE(stack->CheckChangedSinceTag());
    ASSERT_EQ(1, file->Undo()); // frees the tagged record
    ASSERT_EQ(1, file->Redo());
    EXPECT_TRUE(stack->CheckChangedSinceTag());
}

} // namespace
