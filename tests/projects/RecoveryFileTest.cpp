#include "REditRecord.h"
#include "RecoveryFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>
#include <memory>
#include <random>
#include <sys/stat.h>

namespace {

class RecoveryFileFixture : public RecoveryFixture
{
protected:
    // Replays a recovery file on a fresh copy of the file on disk: the result and the copy.
    std::pair<int, RFile*> Replay(const QString& original, const QString& recovery)
    {
        return ReplayOn(fDir.Write(QStringLiteral("copy%1.bin").arg(++fCopies), Contents(original)), recovery);
    }

    int fCopies = 0;
};

using RecoveryFile = RecoveryFileFixture;

int64_t Int64At(const QByteArray& bytes, qsizetype at)
{
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i)
        v |= uint64_t(uint8_t(bytes[at + i])) << (8 * i);
    return int64_t(v);
}

int32_t Int32At(const QByteArray& bytes, qsizetype at)
{
    return int32_t(Int64At(bytes + QByteArray(4, 0), at) & 0xFFFFFFFF);
}

TEST_F(RecoveryFile, LayoutNameAndOwnerOnlyPermissions)
{
    const QString path = fDir.Write(QStringLiteral("da:t|a.bin"), RandomBytes(1000, 1));
    RFile* file = OpenFile(path);
    const unsigned char one = 0x5A;
    file->ChangeBytes(10, 1, &one, -1, 1);             // one data byte
    file->InsertBytes(20, 300, nullptr, 0x77, 1);      // a fill: one byte
    file->DeleteBytes(500, 40, 1);                     // no data
    const QByteArray three = QByteArrayLiteral("xyz"); // its bytes
    file->InsertBytes(0, 3, U(three), -1, 1);
    RRecoveryEntry* entry = Entry(file);
    ASSERT_EQ(0, fManager->WriteEntry(entry, RRecoveryManager::kKindAuto));

    const QFileInfo info(entry->fRecoveryFilename);
    EXPECT_EQ(fManager->GetRecoveryDir(), info.absolutePath() + u'/');
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^[0-9A-F]{12}0_data\\.bin\\.recovery$")).match(info.fileName()).hasMatch())
        << info.fileName().toStdString();
    EXPECT_EQ(info.fileName().left(12).toLongLong(nullptr, 16), entry->fCreateTime);
    struct stat st = {};
    ASSERT_EQ(0, ::stat(QFile::encodeName(entry->fRecoveryFilename).constData(), &st));
    EXPECT_EQ(0600u, st.st_mode & 0777u);
    ASSERT_EQ(0, ::stat(QFile::encodeName(fManager->GetRecoveryDir()).constData(), &st));
    EXPECT_EQ(0700u, st.st_mode & 0777u);

    const QByteArray bytes = Contents(entry->fRecoveryFilename);
    ASSERT_GE(bytes.size(), 12);
    EXPECT_EQ("%ZRC", bytes.left(4));
    EXPECT_EQ(17000, Int32At(bytes, 4));
    const QString name = file->GetFilenameWithUID();
    ASSERT_EQ(name.size(), Int32At(bytes, 8));
    qsizetype at = 12 + 2 * name.size();
    EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 12), name.size()), name);
    EXPECT_EQ(entry->fWriteTime, Int64At(bytes, at));
    EXPECT_EQ(file->GetSizeAtOpen(), Int64At(bytes, at + 8));
    EXPECT_EQ(entry->fCreateTime, Int64At(bytes, at + 16));
    EXPECT_EQ(4, Int64At(bytes, at + 24));
    EXPECT_EQ(2, bytes[at + 32]);
    at += 33;

    struct Record
    {
        int type;
        int fill;
        Rint64 position, size;
        QByteArray data;
    };
    const Record records[] = {
        {3, 0, 10, 1, QByteArray(1, char(0x5A))},
        {2, 1, 20, 300, QByteArray(1, char(0x77))},
        {1, 0, 500, 40, QByteArray()},
        {2, 0, 0, 3, three},
    };
    for (const Record& r : records) {
        ASSERT_LE(at + 23, bytes.size());
        EXPECT_EQ("%REC", bytes.mid(at, 4));
        EXPECT_EQ(r.type, RUndoStack::ConvertTypeToOp(uint8_t(bytes[at + 4]), true));
        EXPECT_EQ(r.fill, bytes[at + 6]);
        EXPECT_EQ(r.position, Int64At(bytes, at + 7));
        EXPECT_EQ(r.size, Int64At(bytes, at + 15));
        EXPECT_EQ(r.data, bytes.mid(at + 23, r.data.size()));
        at += 23 + r.data.size();
    }
    EXPECT_EQ("%EOF", bytes.mid(at));
    EXPECT_EQ(bytes.size(), entry->fRecoverySize);
    EXPECT_EQ(bytes.size(), fManager->GetAutoUsed());
    EXPECT_TRUE(file->HasRecovery());
}

// Each edit lands at its position after replay, small ones from the buffer, large ones through a temporary file.
TEST_F(RecoveryFile, ReplayRebuildsEachKindOfEdit)
{
    struct Case
    {
        const char* name;
        int op; // 1 delete, 2 insert, 3 change
        Rint64 position, size;
        int fill;
    };
    const Case cases[] = {
        {"one byte change", 3, 7, 1, -1},        {"one byte insert", 2, 7, 1, -1},
        {"insert 0x3FFF", 2, 100, 0x3FFF, -1},   {"insert 0x4000", 2, 100, 0x4000, -1},
        {"insert 0x10001", 2, 5, 0x10001, -1},   {"change 0x3FFF", 3, 50, 0x3FFF, -1},
        {"change 0x4000", 3, 50, 0x4000, -1},    {"change 0x9000", 3, 0, 0x9000, -1},
        {"fill insert", 2, 3000, 0x20000, 0xAB}, {"fill change", 3, 10, 0x5000, 0xCD},
        {"delete", 1, 1000, 0x4000, -1},         {"insert at the end", 2, 0x10000, 10, -1},
    };
    const QByteArray original = RandomBytes(0x10000, 9);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = fDir.Write(QStringLiteral("k.bin"), original);
        RFile* file = OpenFile(path);
        const QByteArray data = RandomBytes(c.size, 11);
        if (c.op == 1)
            file->DeleteBytes(c.position, c.size, 1);
        else if (c.op == 2)
            file->InsertBytes(c.position, c.size, c.fill < 0 ? U(data) : nullptr, c.fill, 1);
        else
            file->ChangeBytes(c.position, c.size, c.fill < 0 ? U(data) : nullptr, c.fill, 1);
        RRecoveryEntry* entry = Entry(file);
        ASSERT_EQ(0, fManager->WriteEntry(entry, RRecoveryManager::kKindAuto));
        auto [result, copy] = Replay(path, entry->fRecoveryFilename);
        EXPECT_EQ(1, result);
        EXPECT_EQ(Read(file), Read(copy));
        EXPECT_EQ(1, UndoSteps(copy));
        EXPECT_TRUE(copy->IsModified());
        copy->Undo();
        EXPECT_EQ(ToVector(original), Read(copy));
        EXPECT_FALSE(copy->IsModified());
        fManager->RemoveRecovery(file);
        CloseFile(copy);
        CloseFile(file);
    }
}

TEST_F(RecoveryFile, SecondWriteWithoutEditsChangesOnlyHeaderValuesAndName)
{
    const QString path = fDir.Write(QStringLiteral("t.bin"), RandomBytes(0x20000, 2));
    RFile* file = OpenFile(path);
    file->InsertBytes(10, 0x6000, U(RandomBytes(0x6000, 3)), -1, 1);
    file->ChangeBytes(5, 3, U(QByteArrayLiteral("abc")), -1, 1);
    RRecoveryEntry* entry = Entry(file);
    ASSERT_EQ(0, fManager->WriteEntry(entry, RRecoveryManager::kKindAuto));
    const QString first = entry->fRecoveryFilename;
    const QByteArray before = Contents(first);
    QThread::msleep(2); // a new millisecond, so a new name
    ASSERT_EQ(0, fManager->WriteEntry(entry, RRecoveryManager::kKindAuto));
    EXPECT_NE(first, entry->fRecoveryFilename);
    EXPECT_FALSE(QFile::exists(first));
    const QByteArray after = Contents(entry->fRecoveryFilename);
    ASSERT_EQ(before.size(), after.size());
    const qsizetype fixed = 12 + 2 * file->GetFilenameWithUID().size();
    EXPECT_EQ(before.left(fixed), after.left(fixed));
    EXPECT_EQ(before.mid(fixed + 33), after.mid(fixed + 33));
    EXPECT_NE(Int64At(before, fixed + 16), Int64At(after, fixed + 16));
    EXPECT_EQ(after.size(), fManager->GetAutoUsed());
    EXPECT_EQ(1, fManager->GetAutoCount());
}

TEST_F(RecoveryFile, AfterUndoTheWriteAppendsAfterTheNewestMatchingRecord)
{
    const QByteArray original = RandomBytes(0x8000, 4);
    const QString path = fDir.Write(QStringLiteral("u.bin"), original);
    RFile* file = OpenFile(path);
    file->ChangeBytes(0, 4, U(QByteArrayLiteral("AAAA")), -1, 1);
    file->InsertBytes(100, 0x5000, U(RandomBytes(0x5000, 5)), -1, 1);
    file->DeleteBytes(50, 20, 1);
    RRecoveryEntry* entry = Entry(file);
    ASSERT_EQ(0, fManager->WriteEntry(entry, RRecoveryManager::kKindAuto));
    const qsizetype longer = Contents(entry->fRecoveryFilename).size();
    file->Undo();
    file->Undo();
    file->ChangeBytes(1, 1, U(QByteArrayLiteral("Z")), -1, 1);
    ASSERT_EQ(0, fManager->WriteEntry(entry, RRecoveryManager::kKindAuto));
    const QByteArray bytes = Contents(entry->fRecoveryFilename);
    EXPECT_LT(bytes.size(), longer); // cut after the new end
    EXPECT_TRUE(bytes.endsWith("%EOF"));
    EXPECT_EQ(1, bytes.count("%EOF"));
    auto [result, copy] = Replay(path, entry->fRecoveryFilename);
    EXPECT_EQ(2, result);
    EXPECT_EQ(Read(file), Read(copy));
    EXPECT_EQ(2, UndoSteps(copy));
}

TEST_F(RecoveryFile, HeaderOfAnotherFileIsRewrittenFromTheStart)
{
    const QString path = fDir.Write(QStringLiteral("h.bin"), RandomBytes(100, 6));
    RFile* file = OpenFile(path);
    file->ChangeBytes(0, 2, U(QByteArrayLiteral("QQ")), -1, 1);
    RRecoveryEntry* entry = Entry(file);
    // A leftover of another file under the entry's old name.
    const QString stale = fManager->GetRecoveryDir() + QStringLiteral("000000000000_h.bin.recovery");
    QByteArray other = QByteArray("%ZRC") + QByteArray("\x68\x42\x00\x00", 4) + QByteArray("\x01\x00\x00\x00x\x00", 6) +
                       QByteArray(400, 'j');
    fDir.Write(QStringLiteral("recovery/000000000000_h.bin.recovery"), other);
    entry->fRecoveryFilename = stale;
    ASSERT_EQ(0, fManager->WriteEntry(entry, RRecoveryManager::kKindKept));
    const QByteArray bytes = Contents(entry->fRecoveryFilename);
    EXPECT_FALSE(bytes.contains("jjjj"));
    std::unique_ptr<RRecoveryEntry> scanned(RRecoveryManager::ScanFile(entry->fRecoveryFilename));
    ASSERT_NE(nullptr, scanned);
    EXPECT_EQ(file->GetFilenameWithUID(), scanned->fFilename);
    EXPECT_EQ(1, scanned->fKind);
    auto [result, copy] = Replay(path, entry->fRecoveryFilename);
    EXPECT_EQ(1, result);
    EXPECT_EQ(Read(file), Read(copy));
}

TEST_F(RecoveryFile, EmptyJournalDeletesTheFile)
{
    const QString path = fDir.Write(QStringLiteral("e.bin"), RandomBytes(100, 7));
    RFile* file = OpenFile(path);
    file->ChangeBytes(0, 2, U(QByteArrayLiteral("QQ")), -1, 1);
    RRecoveryEntry* entry = Entry(file);
    ASSERT_EQ(0, fManager->WriteEntry(entry, RRecoveryManager::kKindAuto));
    const QString written = entry->fRecoveryFilename;
    file->Undo();
    EXPECT_EQ(204, fManager->WriteEntry(entry, RRecoveryManager::kKindAuto));
    EXPECT_FALSE(QFile::exists(written));
    EXPECT_TRUE(entry->fRecoveryFilename.isEmpty());
    EXPECT_EQ(0, fManager->GetAutoUsed());
    EXPECT_EQ(0, fManager->GetAutoCount());
    EXPECT_FALSE(file->HasRecovery());
}

// Versions and headers: a newer file is not listed, an older or headerless one is listed and never replayed, a
// header-only file replays nothing and succeeds.
TEST_F(RecoveryFile, VersionsAndHeaderOnlyFiles)
{
    const QString path = fDir.Write(QStringLiteral("v.bin"), RandomBytes(64, 8));
    RFile* file = OpenFile(path);
    file->ChangeBytes(0, 1, U(QByteArrayLiteral("Q")), -1, 1);
    RRecoveryEntry* entry = Entry(file);
    ASSERT_EQ(0, fManager->WriteEntry(entry, RRecoveryManager::kKindAuto));
    const QByteArray good = Contents(entry->fRecoveryFilename);
    const qsizetype header = 12 + 2 * file->GetFilenameWithUID().size() + 33;

    QByteArray newer = good;
    newer[4] = char(0x69); // 17001
    QByteArray older = good;
    older[4] = char(0x67); // 16999
    const QString newerPath = fDir.Write(QStringLiteral("n.recovery"), newer);
    const QString olderPath = fDir.Write(QStringLiteral("o.recovery"), older);
    const QString untagged = fDir.Write(QStringLiteral("x.recovery"), QByteArrayLiteral("junk"));
    const QString headerOnly = fDir.Write(QStringLiteral("h.recovery"), good.left(header) + "%EOF");

    EXPECT_EQ(nullptr, RRecoveryManager::ScanFile(newerPath));
    for (const QString& p : {olderPath, untagged}) {
        std::unique_ptr<RRecoveryEntry> e(RRecoveryManager::ScanFile(p));
        ASSERT_NE(nullptr, e);
        EXPECT_TRUE(e->fFilename.isEmpty());
        EXPECT_EQ(0, e->fKind);
        EXPECT_FALSE(e->fHasRecovery);
        EXPECT_EQ(QFileInfo(p).size(), e->fRecoverySize);
        auto [result, copy] = Replay(path, p);
        EXPECT_GT(0, result);
        EXPECT_FALSE(copy->IsModified());
    }
    auto [result, copy] = Replay(path, headerOnly);
    EXPECT_EQ(0, result);
    EXPECT_FALSE(copy->IsModified());
}

// A damaged file stops the replay with -101 after the records before the damage; the document never grows or
// shrinks beyond what the records that fit did.
TEST_F(RecoveryFile, DamagedFilesStopWithAnError)
{
    const QByteArray original = RandomBytes(0x6000, 12);
    const QString path = fDir.Write(QStringLiteral("d.bin"), original);
    RFile* file = OpenFile(path);
    file->ChangeBytes(3, 1, U(QByteArrayLiteral("Q")), -1, 1);
    file->InsertBytes(9, 0x4100, U(RandomBytes(0x4100, 13)), -1, 1);
    file->DeleteBytes(0x100, 0x20, 1);
    file->InsertBytes(0, 0x50, nullptr, 1, 1);
    RRecoveryEntry* entry = Entry(file);
    ASSERT_EQ(0, fManager->WriteEntry(entry, RRecoveryManager::kKindAuto));
    const QByteArray good = Contents(entry->fRecoveryFilename);
    const qsizetype header = 12 + 2 * file->GetFilenameWithUID().size() + 33;

    // Cut at every byte of the records (and a sample of the large record's data).
    for (qsizetype cut = header; cut < good.size(); cut += (cut > header + 60 && cut < good.size() - 200) ? 997 : 1) {
        const QString p = fDir.Write(QStringLiteral("cut.recovery"), good.left(cut));
        auto [result, copy] = Replay(path, p);
        EXPECT_EQ(-101, result) << cut;
        EXPECT_LE(copy->GetSize(), original.size() + 0x4100 + 0x50);
        CloseFile(copy);
    }
    // The first record (a one-byte change at 3) rewritten to lie outside the file, or to be hostile in size.
    struct Bad
    {
        const char* name;
        int at;        // offset in the record
        int64_t value; // written as int64
    };
    const Bad bads[] = {
        {"negative position", 7, -1},
        {"position past the end", 7, 0x6001},
        {"size beyond the file", 15, 0x7FFFFFFFFFFFFFF0},
        {"negative size", 15, -5},
        {"zero size", 15, 0},
    };
    for (const Bad& b : bads) {
        SCOPED_TRACE(b.name);
        QByteArray bytes = good;
        for (int i = 0; i < 8; ++i)
            bytes[header + b.at + i] = char(uint64_t(b.value) >> (8 * i));
        const QString p = fDir.Write(QStringLiteral("bad.recovery"), bytes);
        auto [result, copy] = Replay(path, p);
        EXPECT_EQ(-101, result);
        EXPECT_EQ(ToVector(original), Read(copy));
        CloseFile(copy);
    }
    QByteArray wrongTag = good;
    wrongTag[header + 1] = 'X';
    auto [result, copy] = Replay(path, fDir.Write(QStringLiteral("tag.recovery"), wrongTag));
    EXPECT_EQ(-101, result);
    EXPECT_EQ(ToVector(original), Read(copy));
}

// Random sessions written in several rounds, appending each time, rebuild the edited bytes and the undo steps.
TEST_F(RecoveryFile, ReplayOracleOverRandomSessions)
{
    std::mt19937 random(2024);
    const QByteArray original = RandomBytes(0x40000, 21);
    const QString path = fDir.Write(QStringLiteral("r.bin"), original);
    RFile* file = OpenFile(path);
    RRecoveryEntry* entry = Entry(file);
    auto sizeOf = [&] {
        const int bucket = int(random() % 10);
        return Rint64(bucket < 6 ? 1 + random() % 64 : bucket < 9 ? 1 + random() % 0x5000 : 1 + random() % 100000);
    };
    for (int edit = 0; edit < 1000; ++edit) {
        const Rint64 size = file->GetSize();
        const int kind = int(random() % 9);
        const Rint64 count = sizeOf();
        const Rint64 at = size > 0 ? Rint64(random() % uint64_t(size)) : 0;
        if (kind == 0 && file->GetUndoStack()->GetUndoCount() > 0) {
            file->Undo();
        } else if (kind <= 2 && size > 1) {
            file->DeleteBytes(at, std::min(count, size - at), 1);
        } else if (kind <= 4) {
            file->InsertBytes(at, count, U(RandomBytes(count, unsigned(edit))), -1, 1);
        } else if (kind <= 6 && size > 0) {
            file->ChangeBytes(at, std::min(count, size - at), U(RandomBytes(count, unsigned(edit))), -1, 1);
        } else if (size > 0) {
            const int fill = int(random() % 256);
            if (random() % 2)
                file->InsertBytes(at, count, nullptr, fill, 1);
            else
                file->ChangeBytes(at, std::min(count, size - at), nullptr, fill, 1);
        }
        if (edit % 250 == 249) {
            ASSERT_EQ(0, fManager->WriteEntry(entry, RRecoveryManager::kKindAuto));
        }
    }
    auto [result, copy] = Replay(path, entry->fRecoveryFilename);
    EXPECT_EQ(file->GetUndoStack()->GetEditRecordCount(), result);
    EXPECT_EQ(Read(file), Read(copy));
    EXPECT_EQ(UndoSteps(file), UndoSteps(copy));
    while (copy->Undo()) {
    }
    EXPECT_EQ(ToVector(original), Read(copy));
    EXPECT_FALSE(copy->IsModified());
}

} // namespace
