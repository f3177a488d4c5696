#include "OpenWindowFixture.h"
#include "RConfig.h"
#include "RFileIO.h"
#include "RMainGlobals.h"
#include "RProgress.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <ostream>

namespace {

// Counts writes and makes chosen calls fail, the way a full disk or a locked folder would.
class SaveIO : public RFileIO
{
public:
    int Open(const char* path, int flags, int mode) override
    {
        const bool writing = (flags & (O_WRONLY | O_RDWR)) != 0;
        if (writing && failOpenFor.size() && QByteArray(path).contains(failOpenFor)) {
            errno = EACCES;
            return -1;
        }
        return RFileIO::Open(path, flags, mode);
    }
    Rint64 PWrite(int fd, const void* buffer, Rint64 count, Rint64 offset) override
    {
        ++writes;
        if (failWrites) {
            errno = ENOSPC;
            return -1;
        }
        return RFileIO::PWrite(fd, buffer, count, offset);
    }
    Rint64 CopyFileRange(int from, Rint64 fromOffset, int to, Rint64 toOffset, Rint64 count) override
    {
        ++writes;
        if (failWrites) {
            errno = ENOSPC;
            return -1;
        }
        return RFileIO::CopyFileRange(from, fromOffset, to, toOffset, count);
    }
    int FTruncate(int fd, Rint64 size) override
    {
        if (failTruncate) {
            errno = EIO;
            return -1;
        }
        return RFileIO::FTruncate(fd, size);
    }
    int Unlink(const char* path) override
    {
        if (failUnlink) {
            errno = EACCES;
            return -1;
        }
        return RFileIO::Unlink(path);
    }

    int writes = 0;
    QByteArray failOpenFor;
    bool failWrites = false;
    bool failTruncate = false;
    bool failUnlink = false;
};

QByteArray Counting(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char(i);
    return bytes;
}

} // namespace

class MainSave : public OpenWindowFixture
{
protected:
    void SetUp() override
    {
        OpenWindowFixture::SetUp();
        // The application makes these at start-up; writes report through them.
        if (!RProgress::FindProgress()) {
            RProgress::CreateProgress();
            fOwnProgress = true;
        }
        R_SetFileIO(&fIO);
    }
    void TearDown() override
    {
        R_SetFileIO(nullptr);
        OpenWindowFixture::TearDown();
        if (fOwnProgress)
            RProgress::DestroyProgress();
    }

    TFormEdit* Open(const QString& name, bool readOnly = false)
    {
        TFormEdit* window = nullptr;
        fWindow->OpenFile(true, name, nullptr, readOnly, 0, true, true, nullptr, -1, -1, -1, -1, 1, -1, &window);
        return window;
    }
    static void Poke(TFormEdit* window, Rint64 position, unsigned char byte)
    {
        window->GetFile()->ChangeBytes(position, 1, &byte, 0, 1);
    }

    SaveIO fIO;
    bool fOwnProgress = false;
};

TEST_F(MainSave, SaveOfAnUnchangedDocumentWritesNothing)
{
    TFormEdit* window = Open(fDir.Write(QStringLiteral("a.bin"), Counting(32)));
    ASSERT_TRUE(window);
    fIO.writes = 0;
    EXPECT_EQ(fWindow->SaveFile(window, TFormZyqEd::kSave, 0, 0), 0);
    EXPECT_EQ(fIO.writes, 0);
    EXPECT_TRUE(fDialogs.empty());
}

TEST_F(MainSave, SaveWritesInPlaceClearsTheMarkAndKeepsUndo)
{
    const QString name = fDir.Write(QStringLiteral("a.bin"), Counting(32));
    TFormEdit* window = Open(name);
    ASSERT_TRUE(window);
    Poke(window, 3, 0x42);
    EXPECT_TRUE(fWindow->windowTitle().endsWith(QLatin1Char('*')));
    EXPECT_EQ(fWindow->SaveFile(window, TFormZyqEd::kSave, 0, 0), 0);
    EXPECT_EQ(ReadAll(name).at(3), char(0x42));
    EXPECT_FALSE(window->GetFile()->IsModified());
    EXPECT_FALSE(fWindow->windowTitle().contains(QLatin1Char('*')));
    EXPECT_EQ(RecentTop(), name);
    // The saved edit can still be taken back, which makes the document differ from the disk again.
    ASSERT_EQ(window->GetFile()->Undo(), 1);
    unsigned char byte = 0;
    window->GetFile()->ReadBytes(3, 1, &byte, 1);
    EXPECT_EQ(byte, 3);
    EXPECT_TRUE(window->GetFile()->IsModified());
}

TEST_F(MainSave, NewDocumentAsksForANameAndAnEmptyAnswerCancels)
{
    const QString name = fDir.Write(QStringLiteral("a.bin"), Counting(8));
    TFormEdit* window = Open(name);
    ASSERT_TRUE(window);
    window->GetFile()->SetNew(1);
    EXPECT_EQ(fWindow->SaveFile(window, TFormZyqEd::kSave, 0, 0), -1);
    ASSERT_EQ(fDialogs.size(), 1u);
    EXPECT_EQ(fDialogs[0].caption, QStringLiteral("Save"));

    const QString target = fDir.Path(QStringLiteral("named.bin"));
    fChosen = QStringList{target};
    EXPECT_EQ(fWindow->SaveFile(window, TFormZyqEd::kSave, 0, 0), 0);
    EXPECT_EQ(window->GetFile()->GetName(), target);
    EXPECT_FALSE(window->GetFile()->IsNew());
    EXPECT_EQ(ReadAll(target), Counting(8));
}

TEST_F(MainSave, ReadOnlySaveIsRefusedButSaveAsOntoItsOwnNameWritesInPlace)
{
    const QString name = fDir.Write(QStringLiteral("r.bin"), Counting(16));
    TFormEdit* window = Open(name);
    ASSERT_TRUE(window);
    Poke(window, 0, 0x7f);
    window->GetFile()->SetReadOnly(1);
    CloseBoxes();
    EXPECT_EQ(fWindow->SaveFile(window, TFormZyqEd::kSave, 0, 0), -1);
    EXPECT_EQ(BoxTexts(), QStringList{QStringLiteral("Error: File '%1' is marked as read only.").arg(name)});
    EXPECT_EQ(ReadAll(name), Counting(16));

    fChosen = QStringList{name};
    EXPECT_EQ(fWindow->SaveFile(window, TFormZyqEd::kSaveAs, 0, 0), 0);
    EXPECT_EQ(ReadAll(name).at(0), char(0x7f));
}

TEST_F(MainSave, SaveAsOntoAnotherOpenDocumentIsRefused)
{
    const QString first = fDir.Write(QStringLiteral("a.bin"), Counting(8));
    const QString second = fDir.Write(QStringLiteral("b.bin"), Counting(4));
    TFormEdit* window = Open(first);
    ASSERT_TRUE(Open(second));
    ASSERT_TRUE(window);
    Poke(window, 0, 0x11);
    CloseBoxes();
    fIO.writes = 0;
    EXPECT_EQ(fWindow->SaveFile(window, second, TFormZyqEd::kSaveAs, 0, 0), -1);
    EXPECT_EQ(BoxTexts(), QStringList{QStringLiteral("Error: Could not write to file '%1' because the file is "
                                                     "already open in the editor.")
                                          .arg(second)});
    EXPECT_EQ(fIO.writes, 0);
    EXPECT_EQ(ReadAll(second), Counting(4));
}

TEST_F(MainSave, SaveACopyLeavesTheDocumentAlone)
{
    const QString name = fDir.Write(QStringLiteral("a.bin"), Counting(8));
    TFormEdit* window = Open(name);
    ASSERT_TRUE(window);
    Poke(window, 1, 0x55);
    const QString copy = fDir.Path(QStringLiteral("copy.bin"));
    EXPECT_EQ(fWindow->SaveFile(window, copy, TFormZyqEd::kSaveCopy, 0, 0), 0);
    EXPECT_EQ(ReadAll(copy).at(1), char(0x55));
    EXPECT_EQ(ReadAll(name), Counting(8));
    EXPECT_EQ(window->GetFile()->GetName(), name);
    EXPECT_TRUE(window->GetFile()->IsModified());
    EXPECT_EQ(window->GetFile()->Undo(), 1);
}

TEST_F(MainSave, SaveSelectionWritesTheRangeAndRefusesItsOwnName)
{
    const QString name = fDir.Write(QStringLiteral("data.bin"), Counting(64));
    TFormEdit* window = Open(name);
    ASSERT_TRUE(window);
    EXPECT_EQ(fWindow->SaveFile(window, TFormZyqEd::kSaveSelection, 16, 16), -1);
    ASSERT_EQ(fDialogs.size(), 1u);
    EXPECT_TRUE(fDialogs[0].dir.endsWith(QStringLiteral("/data_16_16.bin"))) << fDialogs[0].dir.toStdString();

    const QString part = fDir.Path(QStringLiteral("part.bin"));
    EXPECT_EQ(fWindow->SaveFile(window, part, TFormZyqEd::kSaveSelection, 16, 16), 0);
    EXPECT_EQ(ReadAll(part), Counting(64).mid(16, 16));

    CloseBoxes();
    EXPECT_EQ(fWindow->SaveFile(window, name, TFormZyqEd::kSaveSelection, 16, 16), -1);
    EXPECT_EQ(BoxTexts().size(), 1);
    EXPECT_EQ(ReadAll(name), Counting(64));
}

TEST_F(MainSave, RenameMovesTheFileAndFallsBackToCopyAndDelete)
{
    const QString name = fDir.Write(QStringLiteral("old.bin"), Counting(8));
    TFormEdit* window = Open(name);
    ASSERT_TRUE(window);
    EXPECT_EQ(fWindow->SaveFile(window, name, TFormZyqEd::kRenameFile, 0, 0), -2);

    // A taken name makes the move fail, so the stored bytes are copied instead.
    const QString moved = fDir.Write(QStringLiteral("new.bin"), QByteArray("taken"));
    EXPECT_EQ(fWindow->SaveFile(window, moved, TFormZyqEd::kRenameFile, 0, 0), 0);
    EXPECT_EQ(window->GetFile()->GetName(), moved);
    EXPECT_EQ(ReadAll(moved), Counting(8));
    EXPECT_FALSE(QFile::exists(name));

    fIO.failUnlink = true;
    const QString third = fDir.Write(QStringLiteral("third.bin"), QByteArray("taken"));
    CloseBoxes();
    EXPECT_EQ(fWindow->SaveFile(window, third, TFormZyqEd::kRenameFile, 0, 0), 0);
    EXPECT_EQ(BoxTexts(), QStringList{QStringLiteral(
                              "Error: File was copied to a new file, but the old file could not be deleted.")});
    EXPECT_EQ(window->GetFile()->GetName(), third);
}

TEST_F(MainSave, BackupNamedLikeTheFileOnlyWarns)
{
    const QString name = fDir.Write(QStringLiteral("a.bin"), Counting(8));
    TFormEdit* window = Open(name);
    ASSERT_TRUE(window);
    Poke(window, 2, 0x99);
    gConfig->fBackup = 1;
    gConfig->fBackupNaming = 0;
    gConfig->fBackupDir.clear();
    ASSERT_EQ(gConfig->GetBackupFile(window->GetFile()), name);
    EXPECT_EQ(fWindow->SaveFile(window, TFormZyqEd::kSave, 0, 0), 0);
    EXPECT_EQ(ReadAll(name).at(2), char(0x99));
    EXPECT_TRUE(fQuestions.empty());
}

// A backup that cannot be written: the answer decides whether the save goes on.
struct SaveBackupCase
{
    const char* label;
    int answer;
    int result;
    bool saved;
};

class MainSaveBackup : public MainSave, public ::testing::WithParamInterface<SaveBackupCase>
{
};

TEST_P(MainSaveBackup, UnwritableBackupAsks)
{
    const SaveBackupCase& c = GetParam();
    const QString name = fDir.Write(QStringLiteral("a.bin"), Counting(8));
    TFormEdit* window = Open(name);
    ASSERT_TRUE(window);
    Poke(window, 2, 0x99);
    gConfig->fBackup = 1;
    gConfig->fBackupNaming = 1;
    gConfig->fBackupExtension = QStringLiteral("bak");
    gConfig->fBackupDir.clear();
    const QString backup = gConfig->GetBackupFile(window->GetFile());
    ASSERT_EQ(backup, name + QStringLiteral(".bak"));
    // Also the engine's sibling file, named after the backup.
    fIO.failOpenFor = "a.bin.bak";
    fAnswer = c.answer;
    EXPECT_EQ(fWindow->SaveFile(window, TFormZyqEd::kSave, 0, 0), c.result);
    ASSERT_EQ(fQuestions.size(), 1u);
    EXPECT_EQ(fQuestions[0].text, QStringLiteral("Could not save backup file '%1'. Would you like to continue saving "
                                                 "or cancel?")
                                      .arg(backup));
    EXPECT_EQ(fQuestions[0].buttons.mid(0, 2), (QStringList{QStringLiteral("&Continue"), QStringLiteral("Can&cel")}));
    EXPECT_EQ(ReadAll(name).at(2), c.saved ? char(0x99) : char(2));
    EXPECT_FALSE(QFile::exists(backup));
    EXPECT_EQ(window->GetFile()->IsModified() != 0, !c.saved);
}

INSTANTIATE_TEST_SUITE_P(, MainSaveBackup,
                         ::testing::Values(SaveBackupCase{"Continue", QMessageBox::AcceptRole, 0, true},
                                           SaveBackupCase{"Cancel", QMessageBox::RejectRole, -1, false}),
                         [](const auto& info) { return std::string(info.param.label); });

// Every failure is told once, and the document keeps its changes.
struct SaveFailureCase
{
    const char* label;
    int kind;
    bool failOpen;
    bool failWrites;
    int result;
    const char* tail;
};

class MainSaveFailure : public MainSave, public ::testing::WithParamInterface<SaveFailureCase>
{
};

TEST_P(MainSaveFailure, OneMessageAndTheDocumentStaysModified)
{
    const SaveFailureCase& c = GetParam();
    const QString name = fDir.Write(QStringLiteral("a.bin"), Counting(8));
    TFormEdit* window = Open(name);
    ASSERT_TRUE(window);
    Poke(window, 5, 0x66);
    const QString target = c.kind == TFormZyqEd::kSave ? name : fDir.Path(QStringLiteral("b.bin"));
    if (c.failOpen)
        fIO.failOpenFor = QFile::encodeName(fDir.Path(QString()));
    fIO.failWrites = c.failWrites;
    CloseBoxes();
    EXPECT_EQ(fWindow->SaveFile(window, target, c.kind, 0, 0), c.result);
    EXPECT_EQ(BoxTexts(),
              QStringList{QStringLiteral("Error: A problem occurred writing the file '%1' to disk.").arg(target) +
                          QString::fromLatin1(c.tail)});
    EXPECT_TRUE(window->GetFile()->IsModified());
    EXPECT_EQ(window->GetFile()->GetName(), name);
    EXPECT_TRUE(fWindow->windowTitle().endsWith(QLatin1Char('*')));
    EXPECT_EQ(ReadAll(name), Counting(8));
    EXPECT_EQ(window->GetFile()->Undo(), 1);
}

INSTANTIATE_TEST_SUITE_P(, MainSaveFailure,
                         ::testing::Values(SaveFailureCase{"SaveAsUnopenable", TFormZyqEd::kSaveAs, true, false, -104,
                                                           " The file may be read-only or the disk may be full. (104)"},
                                           SaveFailureCase{"SaveAsDiskFull", TFormZyqEd::kSaveAs, false, true, -102,
                                                           " The disk may be full. (102)"},
                                           SaveFailureCase{"SaveDiskFull", TFormZyqEd::kSave, false, true, -102,
                                                           " The disk may be full. (102)"}),
                         [](const auto& info) { return std::string(info.param.label); });
