// The same reads, edits, saves and undo over every kind of file source: a disk file, a disk image opened as a
// drive (writable, and with writing denied) and a new file not yet on disk. What a source cannot do (a drive's
// fixed size, a source opened read-only) is a column of the table, not a separate test.

#include "DriveFixture.h"

#include <QFileInfo>
#include <cstring>

namespace {

enum class SourceKind
{
    kDisk,
    kDrive,
    kReadOnlyDrive,
    kNew
};

struct SourceCase
{
    const char* name;
    SourceKind source;
    bool readOnly;  // every edit refused, and the source cannot be written
    bool fixedSize; // inserts and deletes refused
};

void PrintTo(const SourceCase& c, std::ostream* os)
{
    *os << c.name;
}

// Three pieces and a bit, a whole number of sectors.
constexpr Rint64 kSize = 0xC200;

class EverySource : public DriveFixture, public ::testing::WithParamInterface<SourceCase>
{
protected:
    void SetUp() override
    {
        DriveFixture::SetUp();
        fInitial = RandomBytes(kSize, 71);
        fModel = fInitial;
        const SourceCase& c = GetParam();
        switch (c.source) {
        case SourceKind::kDisk:
            fPath = fDir.Write(QStringLiteral("disk.bin"), fInitial);
            fFile = OpenFile(fPath);
            break;
        case SourceKind::kDrive:
        case SourceKind::kReadOnlyDrive:
            fPath = MakeDevice(QStringLiteral("sda"), fInitial);
            if (c.source == SourceKind::kReadOnlyDrive)
                fDriveIO.denyWrite = QFile::encodeName(fPath);
            fFile = OpenDrive(QStringLiteral("Physical Drive 0:"));
            break;
        case SourceKind::kNew: {
            // As File > New makes it: in memory until saved. The first bytes go in without a history entry, so
            // that every source starts unmodified with the same bytes.
            fPath = fDir.Path(QStringLiteral("new.bin"));
            fFiles.emplace_back(RFileFactory::NewFile(RFile::kDocument, RFile::kDiskFile));
            fFile = fFiles.back().get();
            ASSERT_EQ(0, fFile->Create(fPath, 0));
            fFile->EnableUndo();
            ASSERT_EQ(kSize, fFile->InsertBytes(0, kSize, Bytes(fInitial), -1, -1));
            break;
        }
        }
        ASSERT_NE(nullptr, fFile);
        ASSERT_EQ(c.readOnly, fFile->IsReadOnly() != 0);
        ASSERT_EQ(!c.fixedSize, fFile->CanInsertBytes());
        ASSERT_EQ(0, fFile->IsModified());
    }

    static const unsigned char* Bytes(const QByteArray& bytes)
    {
        return reinterpret_cast<const unsigned char*>(bytes.constData());
    }

    QByteArray Read(Rint64 position, Rint64 count, int useCache = 0)
    {
        QByteArray out(qsizetype(count), '\x55');
        const Rint64 got = fFile->ReadBytes(position, count, reinterpret_cast<unsigned char*>(out.data()), useCache);
        out.truncate(qsizetype(std::max<Rint64>(got, 0)));
        return out;
    }

    // Every byte and the engine's own structures against the model.
    void ExpectModel()
    {
        ASSERT_EQ("", R_CheckEngineIntegrity(fFile));
        ASSERT_EQ(fModel.size(), fFile->GetSize());
        EXPECT_TRUE(Read(0, fFile->GetSize()) == fModel);
    }

    // The edits every source takes, applied to the file and the model: a change of bytes and a fill, and where
    // the size may change an insert and a delete. The number of undo steps they made.
    int EditAll()
    {
        const QByteArray patch = RandomBytes(0x30, 72);
        EXPECT_EQ(patch.size(), fFile->ChangeBytes(0x3FF0, patch.size(), Bytes(patch), -1, 1));
        fModel.replace(0x3FF0, patch.size(), patch);
        EXPECT_EQ(0x100, fFile->ChangeBytes(0x8000, 0x100, nullptr, 0xEE, 1));
        fModel.replace(0x8000, 0x100, QByteArray(0x100, '\xEE'));
        if (GetParam().fixedSize)
            return 2;
        const QByteArray inserted = RandomBytes(0x5001, 73);
        EXPECT_EQ(inserted.size(), fFile->InsertBytes(0x11, inserted.size(), Bytes(inserted), -1, 1));
        fModel.insert(0x11, inserted);
        EXPECT_EQ(0x777, fFile->DeleteBytes(0x6000, 0x777, 1));
        fModel.remove(0x6000, 0x777);
        return 4;
    }

    // As the main window saves: in place behind a journal, or a new file to its name; then the history goes and
    // the list is read from the source again.
    int Save()
    {
        int result;
        if (GetParam().source == SourceKind::kNew) {
            result = fFile->SaveFile(fPath, nullptr);
            if (result == 0)
                fFile->SetNew(0);
        } else {
            result = fFile->QuickSave(QString(), nullptr);
        }
        if (result != 0)
            return result;
        fFile->ClearEditStack();
        fFile->SetModified(0);
        return fFile->ReopenFile(0);
    }

    QString fPath;
    RFile* fFile = nullptr;
    QByteArray fInitial;
    QByteArray fModel;
};

TEST_P(EverySource, ReadsWholePiecesAndClippedRanges)
{
    const struct
    {
        Rint64 position;
        Rint64 count;
    } ranges[] = {
        {0, 1}, {0x3FFF, 2}, {0x1234, 0x8000}, {kSize - 1, 5}, {kSize, 1}, {kSize + 100, 10}, {0, kSize + 1},
    };
    for (const int useCache : {0, 1}) {
        for (const auto& r : ranges) {
            SCOPED_TRACE(testing::Message() << "at " << r.position << " count " << r.count << " cache " << useCache);
            const Rint64 expect = std::clamp<Rint64>(kSize - r.position, 0, r.count);
            const QByteArray got = Read(r.position, r.count, useCache);
            ASSERT_EQ(expect, got.size());
            EXPECT_TRUE(got == fInitial.mid(qsizetype(r.position), qsizetype(expect)));
        }
    }
    ExpectModel();
}

TEST_P(EverySource, ChangesInPlaceOrRefusesWhenReadOnly)
{
    const QByteArray patch = RandomBytes(0x4010, 74); // across a piece boundary
    const Rint64 got = fFile->ChangeBytes(0x3000, patch.size(), Bytes(patch), -1, 1);
    if (GetParam().readOnly) {
        EXPECT_EQ(-1, got);
        EXPECT_EQ(0, fFile->IsModified());
    } else {
        EXPECT_EQ(patch.size(), got);
        fModel.replace(0x3000, patch.size(), patch);
        EXPECT_EQ(1, fFile->IsModified());
        // A change past the end is clipped to the bytes there are.
        EXPECT_EQ(2, fFile->ChangeBytes(kSize - 2, 10, nullptr, 0x41, 1));
        fModel.replace(qsizetype(kSize - 2), 2, "AA");
    }
    ExpectModel();
    if (GetParam().source != SourceKind::kNew) {
        EXPECT_TRUE(ReadAll(fPath) == fInitial); // nothing reaches the source before a save
    }
}

TEST_P(EverySource, InsertsAndDeletesOnlyWhenTheSizeMayChange)
{
    const SourceCase& c = GetParam();
    const bool allowed = !c.readOnly && !c.fixedSize;
    const QByteArray inserted = RandomBytes(0x4001, 75);
    const Rint64 insertedCount = fFile->InsertBytes(0x100, inserted.size(), Bytes(inserted), -1, 1);
    const Rint64 atEnd = fFile->InsertBytes(fFile->GetSize(), 3, nullptr, 0x7A, 1);
    const Rint64 deleted = fFile->DeleteBytes(0x2000, 0x5000, 1);
    const Rint64 deletedPastEnd = fFile->DeleteBytes(fFile->GetSize() - 4, 100, 1);
    if (allowed) {
        EXPECT_EQ(inserted.size(), insertedCount);
        EXPECT_EQ(3, atEnd);
        EXPECT_EQ(0x5000, deleted);
        EXPECT_EQ(4, deletedPastEnd);
        fModel.insert(0x100, inserted);
        fModel.append("zzz");
        fModel.remove(0x2000, 0x5000);
        fModel.chop(4);
    } else {
        for (const Rint64 refused : {insertedCount, atEnd, deleted, deletedPastEnd})
            EXPECT_EQ(-1, refused);
        EXPECT_EQ(0, fFile->IsModified());
    }
    ExpectModel();
}

TEST_P(EverySource, UndoReturnsToTheSourceBytesAndRedoToTheEdits)
{
    if (GetParam().readOnly) {
        EXPECT_EQ(-1, fFile->ChangeBytes(0, 1, nullptr, 0, 1));
        EXPECT_EQ(0, fFile->Undo());
        EXPECT_EQ(0, fFile->Redo());
        ExpectModel();
        return;
    }
    const int steps = EditAll();
    const QByteArray edited = fModel;
    for (int i = 0; i < steps; ++i)
        ASSERT_EQ(1, fFile->Undo()) << "undo " << i;
    EXPECT_EQ(0, fFile->Undo());
    EXPECT_EQ(0, fFile->IsModified());
    fModel = fInitial;
    ExpectModel();
    for (int i = 0; i < steps; ++i)
        ASSERT_EQ(1, fFile->Redo()) << "redo " << i;
    EXPECT_EQ(0, fFile->Redo());
    EXPECT_EQ(1, fFile->IsModified());
    fModel = edited;
    ExpectModel();
}

TEST_P(EverySource, SaveWritesTheEditsOrLeavesAReadOnlySourceAlone)
{
    if (GetParam().readOnly) {
        EXPECT_EQ(-104, Save());
        ExpectModel();
        EXPECT_TRUE(ReadAll(fPath) == fInitial);
        return;
    }
    EditAll();
    ASSERT_EQ(0, Save());
    EXPECT_TRUE(ReadAll(fPath) == fModel);
    EXPECT_EQ(0, fFile->IsModified());
    EXPECT_EQ(0, fFile->IsNew());
    ExpectModel();
    // After the save, edits build on the saved bytes.
    EXPECT_EQ(1, fFile->ChangeBytes(0, 1, nullptr, 0x30, 1));
    fModel[0] = '0';
    ExpectModel();
    EXPECT_EQ(1, fFile->Undo());
    EXPECT_EQ(0, fFile->IsModified());
    EXPECT_TRUE(Read(0, 1) == ReadAll(fPath).left(1));
}

INSTANTIATE_TEST_SUITE_P(FileSourceConformance, EverySource,
                         ::testing::Values(SourceCase{"DiskFile", SourceKind::kDisk, false, false},
                                           SourceCase{"DriveImage", SourceKind::kDrive, false, true},
                                           SourceCase{"ReadOnlyDriveImage", SourceKind::kReadOnlyDrive, true, true},
                                           SourceCase{"NewFile", SourceKind::kNew, false, false}),
                         [](const testing::TestParamInfo<SourceCase>& info) { return info.param.name; });

} // namespace
