// The checks of open documents against their files on disk below the window, over a host that answers the lists of
// several files and records what the checks ask of it: each choice of the changed-files list acts on its file and
// only a remembered one starts the timer; a deletion check started from inside the deleted-files list does not nest.

#include "DocumentFixture.h"
#include "QuietFrame.h"
#include "RChangeDetection.h"
#include "RChangeDetectionHost.h"
#include "RDocumentFrameLink.h"
#include "RListUInt64.h"
#include "RProgress.h"

#include <QFile>
#include <QStringList>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

class FakeChangeHost : public RChangeDetectionHost
{
public:
    RFile* FindDocument(const QString& name) override
    {
        for (RFile* file : fDocuments)
            if (file->GetName() == name)
                return file;
        return nullptr;
    }
    int CloseDocument(RFile* file) override
    {
        fClosed.push_back(file);
        return 0;
    }
    bool RefuseWhileBusy(RFile*, const QString&) override { return false; }
    void AskChangedFiles(const QStringList& names, RListUInt64* choices, const QString& note) override
    {
        fListed = names;
        fNote = note;
        for (int i = 0; i < choices->GetCount(); ++i)
            choices->Set(i, Ruint64(fChoice));
    }
    QStringList AskDeletedFiles(const QStringList& names, const QString& note) override
    {
        fListed = names;
        fNote = note;
        return fDeletedAnswer ? fDeletedAnswer(names) : QStringList();
    }
    void CheckProjectForChange() override { ++fProjectChecks; }
    void SetReloadingModifiedFiles(int on) override { fReloading.push_back(on); }
    void CheckValidInterface(TFormEdit* view) override { fChecked.push_back(view); }
    void UpdateUndoMenu() override { ++fUndoMenus; }
    void UpdateStatusBar(RFile* file) override { fStatusFiles.push_back(file); }
    RRecoveryHook* Recovery() override { return nullptr; }

    std::vector<RFile*> fDocuments;
    int fChoice = kIgnoreOnce;
    std::function<QStringList(const QStringList&)> fDeletedAnswer;
    QStringList fListed;
    QString fNote = QStringLiteral("not asked");
    std::vector<RFile*> fClosed;
    std::vector<int> fReloading;
    std::vector<TFormEdit*> fChecked;
    std::vector<RFile*> fStatusFiles;
    int fProjectChecks = 0, fUndoMenus = 0;
};

class ChangeDetectionRoom : public DocumentFixture
{
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        R_SetDocumentFrameLink(&fFrame);
        if (!gProgressMain) {
            RProgress::CreateProgress();
            fOwnProgress = true;
        }
    }
    void TearDown() override
    {
        if (fOwnProgress)
            RProgress::DestroyProgress();
        R_SetDocumentFrameLink(nullptr);
        DocumentFixture::TearDown();
    }

    TFormEdit* Open(const QByteArray& bytes)
    {
        TFormEdit* document = OpenDocument(bytes);
        fHost.fDocuments.push_back(document->GetFile());
        return document;
    }

    // Another program rewrites the file; each write gets its own time stamp.
    void Rewrite(RFile* file, const QByteArray& bytes)
    {
        const QString path = file->GetName();
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(out.write(bytes), bytes.size());
        out.close();
        const struct timespec times[2] = {{fStamp, 0}, {fStamp, 0}};
        fStamp += 10;
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
    }

    static QByteArray Contents(RFile* file)
    {
        QByteArray bytes(int(file->GetSize()), '\0');
        file->ReadBytes(0, file->GetSize(), reinterpret_cast<unsigned char*>(bytes.data()), 1);
        return bytes;
    }

    QuietFrame fFrame;
    FakeChangeHost fHost;
    RChangeDetection fChecks{fHost};
    bool fOwnProgress = false;
    time_t fStamp = std::time(nullptr) - 100000;
};

struct ReloadChoiceCase
{
    const char* name;
    int choice;
    bool reloaded;
    int remembered; // the file's ignore-changes mode afterwards
};

void PrintTo(const ReloadChoiceCase& c, std::ostream* os)
{
    *os << c.name;
}

class ChangeDetectionRoomChoices : public ChangeDetectionRoom, public ::testing::WithParamInterface<ReloadChoiceCase>
{
};

TEST_P(ChangeDetectionRoomChoices, EachFileOfTheListFollowsItsChoice)
{
    const ReloadChoiceCase& c = GetParam();
    TFormEdit* first = Open(QByteArray(16, 'a'));
    TFormEdit* second = Open(QByteArray(16, 'b'));
    const QByteArray onDisk(24, 'z');
    for (TFormEdit* document : {first, second})
        Rewrite(document->GetFile(), onDisk);
    fHost.fChoice = c.choice;

    EXPECT_EQ(fChecks.CheckForChanges(), 0);

    EXPECT_EQ(fHost.fListed, QStringList({first->GetFile()->GetName(), second->GetFile()->GetName()}));
    EXPECT_TRUE(fHost.fNote.isEmpty()) << "no copied bytes, no note";
    EXPECT_EQ(fHost.fProjectChecks, 1);
    for (TFormEdit* document : {first, second}) {
        RFile* file = document->GetFile();
        // A document not reloaded keeps the length it had; its unedited bytes are still read from the file.
        if (c.reloaded)
            EXPECT_EQ(Contents(file), onDisk);
        else
            EXPECT_EQ(file->GetSize(), 16);
        EXPECT_EQ(file->GetIgnoreChanges(), c.remembered);
    }
    const std::vector<int> reloading = c.remembered != 0 ? std::vector<int>{1, 1} : std::vector<int>{};
    EXPECT_EQ(fHost.fReloading, reloading);
    const std::vector<TFormEdit*> checked =
        c.reloaded ? std::vector<TFormEdit*>{first, second} : std::vector<TFormEdit*>{};
    EXPECT_EQ(fHost.fChecked, checked);
    EXPECT_EQ(fHost.fStatusFiles.size(), c.reloaded ? 2u : 0u);
    EXPECT_EQ(fHost.fUndoMenus, c.reloaded ? 2 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    , ChangeDetectionRoomChoices,
    ::testing::Values(ReloadChoiceCase{"ReloadAlways", RChangeDetectionHost::kReloadAlways, true, 1},
                      ReloadChoiceCase{"IgnoreAlways", RChangeDetectionHost::kIgnoreAlways, false, 2},
                      ReloadChoiceCase{"ReloadOnce", RChangeDetectionHost::kReloadOnce, true, 0},
                      ReloadChoiceCase{"IgnoreOnce", RChangeDetectionHost::kIgnoreOnce, false, 0}),
    [](const ::testing::TestParamInfo<ReloadChoiceCase>& info) { return std::string(info.param.name); });

TEST_F(ChangeDetectionRoom, ADeletionCheckFromInsideTheDeletedListDoesNotNest)
{
    TFormEdit* closed = Open(QByteArray(8, 'c'));
    TFormEdit* kept = Open(QByteArray(8, 'k'));
    RFile* closedFile = closed->GetFile();
    RFile* keptFile = kept->GetFile();
    for (RFile* file : {closedFile, keptFile}) {
        file->ReleaseHandle();
        ASSERT_TRUE(QFile::remove(file->GetName()));
    }
    int asked = 0;
    fHost.fDeletedAnswer = [&](const QStringList& names) {
        ++asked;
        EXPECT_TRUE(fChecks.IsCheckingForDelete());
        EXPECT_EQ(fChecks.CheckForDelete(keptFile), -1);
        EXPECT_EQ(fChecks.CheckForDeletes(), -1);
        return QStringList{names.front()};
    };

    EXPECT_EQ(fChecks.CheckForDeletes(), 0);

    EXPECT_EQ(asked, 1);
    EXPECT_EQ(fHost.fClosed, std::vector<RFile*>{closedFile});
    EXPECT_FALSE(closedFile->IsDeleted()) << "a closed file is not marked";
    EXPECT_TRUE(keptFile->IsDeleted()) << "the unticked file's deletion is ignored from now on";
    EXPECT_FALSE(fChecks.IsCheckingForDelete());
}

} // namespace
