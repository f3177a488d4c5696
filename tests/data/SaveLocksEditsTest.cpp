#include "SaveFixture.h"

namespace {

const QString kSavingWarning = QStringLiteral("Could not edit file while it is being saved.");

// A save lets events run between its writes, which is where typing, a script or a drop would reach the file:
// every change tried there must be refused, so that the bytes written are the document's and nothing is lost.
class SaveLocksEdits : public SaveFixture
{
protected:
    void SetUp() override
    {
        SaveFixture::SetUp();
        fFault.unlistableXattrs = false;
    }

    // Tries every kind of change; true when each was refused and the document kept its bytes.
    bool TryEveryEdit(RFile* file)
    {
        const std::vector<uint8_t> before = Read(file);
        const unsigned char bytes[3] = {0xEE, 0xEF, 0xF0};
        bool refused = file->ChangeBytes(0, 3, bytes, -1, 1) < 0;
        refused = file->InsertBytes(1, 3, bytes, -1, 1) < 0 && refused;
        refused = file->InsertBytes(2, 1 << 20, nullptr, 0x11, 1) < 0 && refused;
        refused = file->DeleteBytes(0, 2, 1) < 0 && refused;
        refused = file->InsertFromFile(0, fOther->GetSize(), fOther, 1) < 0 && refused;
        // Another file's bytes copied over all of it.
        refused = fOther->CopyToFile(0, fOther->GetSize(), file, 1) < 0 && refused;
        refused = file->Undo() == 0 && refused;
        refused = file->Redo() == 0 && refused;
        RFile* scratch = RFileFactory::NewFile(RFile::kTemporary, RFile::kDiskFile);
        scratch->InsertBytes(0, 3, bytes, -1, 0);
        refused = file->InsertTempFile(scratch, 0, 2, 1) != 0 && refused;
        return refused && Read(file) == before;
    }

    RFile* fOther = nullptr;
};

TEST_F(SaveLocksEdits, EditsTriedDuringASaveAreRefusedAndTheSaveWritesTheDocument)
{
    constexpr Rint64 kSize = 2 << 20;
    struct Case
    {
        const char* name;
        int scenario;
        bool saveAs; // to another name; else in place
    };
    const Case cases[] = {
        {"in place by replacement, after an insert", kInsertAtStart, false},
        {"in place through the journal, after overwrites", kScatteredOverwrites, false},
        {"in place through the journal, after a deletion", kDeleteSecondHalf, false},
        {"under another name", kInsertAtStart, true},
    };
    const QString copy = fDir.Path(QStringLiteral("copy.bin"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fFault.Reset();
        fFault.unlistableXattrs = false;
        fOther = OpenFile(fDir.Write(QStringLiteral("other.bin"), RandomBytes(5000, 3)));
        RFile* file = Prepare(c.scenario, kSize);
        // Something to redo, so that a redo would change bytes.
        ASSERT_EQ(1, file->Undo());
        ASSERT_EQ(1, file->Redo());
        ASSERT_TRUE(fModel == Read(file));
        Warnings();

        int tries = 0;
        bool allRefused = true;
        fFault.onStep = [&](const FaultIO::Step& step) {
            if (step.op != FaultIO::kWrite || tries >= 3)
                return;
            ++tries;
            allRefused = TryEveryEdit(file) && allRefused;
        };
        const int result = c.saveAs ? file->SaveFile(copy, nullptr) : file->QuickSave(QString(), nullptr);
        fFault.onStep = nullptr;
        ASSERT_EQ(0, result);
        EXPECT_GT(tries, 0);
        EXPECT_TRUE(allRefused);
        EXPECT_TRUE(Warnings().contains(kSavingWarning));
        EXPECT_TRUE(ModelBytes() == ReadAll(c.saveAs ? copy : fPath));
        EXPECT_TRUE(fModel == Read(file));

        // Once the save is over the same edits go through.
        const unsigned char byte = 0x99;
        EXPECT_EQ(1, file->ChangeBytes(0, 1, &byte, -1, 1));
        EXPECT_EQ(1, file->Undo());
        EXPECT_TRUE(fModel == Read(file));
        Close(file);
        Close(fOther);
        QFile::remove(copy);
    }
}

TEST_F(SaveLocksEdits, EveryEndOfASaveGivesEditsBackButKeepsAnotherOperationsLock)
{
    enum End
    {
        kSaved,
        kFailed,
        kCancelled
    };
    struct Case
    {
        const char* name;
        int scenario;
        End end;
    };
    const Case cases[] = {
        {"replacement saved", kInsertAtStart, kSaved},         {"replacement fails", kInsertAtStart, kFailed},
        {"replacement cancelled", kInsertAtStart, kCancelled}, {"journal saved", kScatteredOverwrites, kSaved},
        {"journal fails", kScatteredOverwrites, kFailed},      {"journal cancelled", kScatteredOverwrites, kCancelled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fFault.Reset();
        fFault.unlistableXattrs = false;
        RFile* file = Prepare(c.scenario, 1 << 20);
        RProgress progress(0);
        progress.PushProgress(file->GetSize(), true, false, false);
        if (c.end == kFailed)
            fFault.failAt = 0;
        if (c.end == kCancelled)
            fFault.onStep = [&](const FaultIO::Step&) { progress.cancelState = 1; };
        const int result = file->QuickSave(QString(), &progress);
        progress.EndProgress(false);
        EXPECT_EQ(c.end == kSaved, result == 0) << result;
        if (c.end == kCancelled) {
            EXPECT_EQ(-90, result);
        }
        EXPECT_FALSE(file->AreEditsLockedForOperation(nullptr));
        const unsigned char byte = 0x5C;
        EXPECT_EQ(1, file->ChangeBytes(3, 1, &byte, -1, 1));

        // A sort that holds the lock still holds it after a save in between.
        file->LockEditsForOperation(RFile::kOperationSort);
        fFault.Reset();
        fFault.unlistableXattrs = false;
        EXPECT_EQ(0, file->QuickSave(QString(), nullptr));
        int id = -1;
        EXPECT_TRUE(file->AreEditsLockedForOperation(&id));
        EXPECT_EQ(RFile::kOperationSort, id);
        Warnings();
        EXPECT_EQ(-1, file->ChangeBytes(3, 1, &byte, -1, 1));
        EXPECT_EQ(QStringList{QStringLiteral("Could not edit file while operation sort is running.")}, Warnings());
        file->UnlockEditsForOperation(RFile::kOperationSort);
        Close(file);
    }
}

} // namespace
