#include "DriveFolder.h"
#include "InProcessSource.h"
#include "OpenWindowFixture.h"
#include "ProbeChild.h"
#include "RConfig.h"
#include "RFileUnixDrive.h"
#include "RProcess.h"
#include "RProcessSourceLinux.h"
#include "RRecentSources.h"

#include <QFile>
#include <cstdio>
#include <optional>
#include <ostream>

namespace {

// The main window over the machine's own processes, with a child of this test as the process the recent entries
// name. Opening goes through OpenFile with the entry's name, as the recent-files menu, the start page and the
// workspace do.
class RecentProcessIdentity : public OpenWindowFixture
{
protected:
    void SetUp() override
    {
        OpenWindowFixture::SetUp();
        fChild.emplace();
        const std::string reason = fChild->MemoryUnavailableReason();
        if (!reason.empty())
            GTEST_SKIP() << reason;
        RProcess::InstallSource(std::make_unique<RProcessSourceLinux>());
        CloseBoxes();
    }
    void TearDown() override
    {
        OpenWindowFixture::TearDown();
        fChild.reset();
        fOtherChild.reset();
        RProcess::InstallSource(std::make_unique<InProcessSource>());
    }

    QString ChildName() const
    {
        return QStringLiteral("Process: %1 (%2)").arg(QLatin1String(ProbeChild::kName)).arg(fChild->Pid());
    }
    QString GoneText(int pid) const
    {
        return QStringLiteral("The process %1 (%2) is no longer running.")
            .arg(QLatin1String(ProbeChild::kName))
            .arg(pid);
    }
    int OpenByName(const QString& name)
    {
        fOpened = nullptr;
        return fWindow->MainDocumentOpen()->OpenFile(true, name, nullptr, false, 0, false, false, nullptr, -1, -1, -1,
                                                     -1, 1, -1, &fOpened);
    }
    // Opens the child from the open-process road with the read-only choice, then closes it again: what is left
    // is its recent entry.
    void OpenChildOnceAndClose(bool readOnly)
    {
        fOpened = nullptr;
        ASSERT_GE(fWindow->MainDocumentOpen()->OpenProcess(true, QString(), fChild->Pid(), QString(), readOnly, false,
                                                           false, 0, -1, -1, -1, -1, 1, &fOpened),
                  0);
        ASSERT_TRUE(fOpened);
        ASSERT_EQ(fOpened->GetFile()->GetName(), ChildName());
        ASSERT_EQ(fOpened->GetFile()->IsReadOnly(), readOnly);
        fWindow->MainSaveClose()->CloseFile(fOpened->GetFile(), false, false);
        ASSERT_EQ(OpenFileCount(), 0);
        ASSERT_GE(gConfig->fRecentFiles.Find(ChildName()), 0);
    }

    std::optional<ProbeChild> fChild;
    std::optional<ProbeChild> fOtherChild;
    TFormEdit* fOpened = nullptr;
};

class RecentProcessIdentityReadOnly : public RecentProcessIdentity, public ::testing::WithParamInterface<bool>
{
};

TEST_P(RecentProcessIdentityReadOnly, TheSameProcessReopensAsItWasOpened)
{
    const bool readOnly = GetParam();
    OpenChildOnceAndClose(readOnly);
    ASSERT_GE(OpenByName(ChildName()), 0);
    ASSERT_TRUE(fOpened);
    EXPECT_EQ(fOpened->GetFile()->GetName(), ChildName());
    EXPECT_EQ(fOpened->GetFile()->IsReadOnly(), readOnly);
    EXPECT_TRUE(fQuestions.empty());
    EXPECT_TRUE(BoxTexts().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(RecentProcessIdentity, RecentProcessIdentityReadOnly, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "ReadOnly" : "Writeable");
                         });

TEST_F(RecentProcessIdentity, EndedProcessIsNoLongerRunningNotAnotherOfItsName)
{
    OpenChildOnceAndClose(false);
    const QString entry = ChildName();
    const int pid = fChild->Pid();
    fChild.reset();
    // Another program of the same name now runs under another id.
    fOtherChild.emplace();
    ASSERT_GT(fOtherChild->Pid(), 0);
    ASSERT_NE(fOtherChild->Pid(), pid);

    // Kept in the list when the user says so; taken off when asked.
    fAnswer = QMessageBox::RejectRole;
    EXPECT_EQ(OpenByName(entry), -1);
    ASSERT_EQ(fQuestions.size(), 1u);
    EXPECT_TRUE(fQuestions[0].text.startsWith(GoneText(pid))) << fQuestions[0].text.toStdString();
    EXPECT_EQ(fQuestions[0].buttons.mid(0, 2), QStringList({QStringLiteral("&Remove"), QStringLiteral("&Keep")}));
    EXPECT_GE(gConfig->fRecentFiles.Find(entry), 0);
    EXPECT_EQ(OpenFileCount(), 0);

    fAnswer = QMessageBox::AcceptRole;
    EXPECT_EQ(OpenByName(entry), -1);
    EXPECT_EQ(fQuestions.size(), 2u);
    EXPECT_EQ(gConfig->fRecentFiles.Find(entry), -1);
    EXPECT_FALSE(RRecentSources::Find(entry, nullptr));
    EXPECT_EQ(OpenFileCount(), 0);

    // Named from elsewhere (a workspace, the command line) it is still the ended process, told in an error.
    EXPECT_EQ(OpenByName(entry), -1);
    EXPECT_EQ(fQuestions.size(), 2u);
    EXPECT_EQ(BoxTexts(), QStringList(QStringLiteral("Error: ") + GoneText(pid)));
    EXPECT_EQ(OpenFileCount(), 0);
}

TEST_F(RecentProcessIdentity, SameIdWithAnotherStartTimeIsAnotherProcess)
{
    OpenChildOnceAndClose(false);
    RRecentSources::Record record;
    ASSERT_TRUE(RRecentSources::Find(ChildName(), &record));
    // What the entry would hold had an earlier process had this id: the same id, an earlier start.
    const QStringList parts = record.identity.split(QLatin1Char(' '));
    ASSERT_EQ(parts.size(), 2);
    ASSERT_EQ(parts[0], QString::number(fChild->Pid()));
    ASSERT_GT(parts[1].toULongLong(), 0u) << "the start time is read from the process's stat file";
    record.identity = parts[0] + QLatin1Char(' ') + QString::number(parts[1].toULongLong() - 1);
    RRecentSources::Remember(ChildName(), record);

    EXPECT_EQ(OpenByName(ChildName()), -1);
    ASSERT_EQ(fQuestions.size(), 1u);
    EXPECT_TRUE(fQuestions[0].text.startsWith(GoneText(fChild->Pid())));
    EXPECT_EQ(OpenFileCount(), 0);
}

TEST_F(RecentProcessIdentity, AnIdNowHeldByAnotherProgramIsNotOpened)
{
    // No record, as for an entry made before identities were kept: the name must still agree.
    const QString entry =
        QStringLiteral("Process: not-%1 (%2)").arg(QLatin1String(ProbeChild::kName)).arg(fChild->Pid());
    EXPECT_EQ(OpenByName(entry), -1);
    EXPECT_EQ(BoxTexts(), QStringList(QStringLiteral("Error: The process not-%1 (%2) is no longer running.")
                                          .arg(QLatin1String(ProbeChild::kName))
                                          .arg(fChild->Pid())));
    EXPECT_EQ(OpenFileCount(), 0);
}

// A physical drive over a disk image standing in for its device.
class RecentDriveIdentity : public OpenWindowFixture
{
protected:
    void SetUp() override
    {
        OpenWindowFixture::SetUp();
        fSavedPaths = R_PointDrivesAtFolder(fDir);
        fDir.Write(QStringLiteral("dev/sda"), QByteArray(4096, 'a'));
        CloseBoxes();
    }
    void TearDown() override
    {
        OpenWindowFixture::TearDown();
        RFileUnixDrive::SetSystemPaths(fSavedPaths);
    }
    int Open(bool readOnly)
    {
        fOpened = nullptr;
        return fWindow->MainDocumentOpen()->OpenFile(true, kDrive, nullptr, readOnly, 0, false, false, nullptr, -1, -1,
                                                     -1, -1, 1, -1, &fOpened);
    }
    void OpenOnceAndClose()
    {
        ASSERT_GE(Open(true), 0);
        ASSERT_TRUE(fOpened && fOpened->GetFile()->IsReadOnly());
        fWindow->MainSaveClose()->CloseFile(fOpened->GetFile(), false, false);
        ASSERT_EQ(OpenFileCount(), 0);
    }

    const QString kDrive = QStringLiteral("Physical Drive 0:");
    RFileUnixDrive::SystemPaths fSavedPaths;
    TFormEdit* fOpened = nullptr;
};

TEST_F(RecentDriveIdentity, TheSameDeviceReopensReadOnlyAsItWasOpened)
{
    OpenOnceAndClose();
    ASSERT_GE(Open(false), 0);
    ASSERT_TRUE(fOpened);
    EXPECT_TRUE(fOpened->GetFile()->IsReadOnly());
    EXPECT_TRUE(fQuestions.empty());
}

struct DriveChange
{
    const char* label;
    bool remove;         // the device is gone
    const char* content; // else another device of the same size takes its name

    friend void PrintTo(const DriveChange& c, std::ostream* os) { *os << c.label; }
};

class RecentDriveIdentityChanges : public RecentDriveIdentity, public ::testing::WithParamInterface<DriveChange>
{
};

TEST_P(RecentDriveIdentityChanges, AnotherDeviceUnderTheNameIsNotOpened)
{
    OpenOnceAndClose();
    const QString device = fDir.Path(QStringLiteral("dev/sda"));
    if (GetParam().remove) {
        ASSERT_TRUE(QFile::remove(device));
    } else {
        // Made beside the old one before taking its name, so that it cannot be given the old one's freed inode.
        const QString other = fDir.Write(QStringLiteral("dev/sda.new"), QByteArray(4096, *GetParam().content));
        ASSERT_EQ(std::rename(QFile::encodeName(other).constData(), QFile::encodeName(device).constData()), 0);
    }
    fAnswer = QMessageBox::AcceptRole;
    EXPECT_EQ(Open(false), -1);
    ASSERT_EQ(fQuestions.size(), 1u);
    EXPECT_TRUE(fQuestions[0].text.startsWith(QStringLiteral("The drive 'Physical Drive 0:' is no longer attached.")))
        << fQuestions[0].text.toStdString();
    EXPECT_EQ(gConfig->fRecentFiles.Find(kDrive), -1);
    EXPECT_EQ(OpenFileCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(RecentDriveIdentity, RecentDriveIdentityChanges,
                         ::testing::Values(DriveChange{"Removed", true, ""}, DriveChange{"Replaced", false, "b"}),
                         [](const ::testing::TestParamInfo<DriveChange>& info) {
                             return std::string(info.param.label);
                         });

} // namespace
