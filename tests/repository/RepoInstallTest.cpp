#include "RFile.h"
#include "RFileFactory.h"
#include "RRepositoryFrame.h"
#include "RTemplate.h"
#include "RepositoryFixture.h"

#include <ostream>

namespace {

const QByteArray kBase = "alpha beta gamma delta epsilon zeta eta theta iota kappa lambda";
const QByteArray kNew = QByteArray(kBase).replace("gamma", "GAMMA").replace("kappa", "KAPPA");
const QByteArray kLocal = QByteArray(kBase).replace("gamma", "ggggg").replace("kappa", "kkkkk");

// The main window's side: one document may have a file open, with or without unsaved edits.
class FakeFrame : public RRepositoryFrame
{
public:
    RFile* FindFilePtr(const QString& path) override { return open && openPath == path ? open.get() : nullptr; }
    void ReloadFile(RFile* file) override { reloaded += file == open.get() ? 1 : 0; }
    void CloseFile(RFile* file) override
    {
        if (file == open.get()) {
            open.reset();
            ++closed;
        }
    }
    void UpdateAllRepositoryIDs() override {}
    QWidget* GetDialogParent() override { return nullptr; }

    std::unique_ptr<RFile> open;
    QString openPath;
    int reloaded = 0;
    int closed = 0;
};

enum class Target
{
    Missing,
    SameAsNew,
    UserBytes,
    InstalledBase,
    OpenWithEdits
};

enum class Existing
{
    None,
    FromRepository, // repository id 1, the base version
    Plain,          // the same file, no repository id
    Alternate       // "ZIPTemplate.bt"
};

struct InstallCase
{
    const char* name;
    Target target;
    Existing entry;
    int ask;
    int update;
    QStringList answers;
    int result;
    QStringList questions; // "%1" stands for the target
    QByteArray file;       // the target afterwards
    int entryID;           // repository id of the entry afterwards, 0 for none
    int entries;           // entries in the list afterwards
};

std::ostream& operator<<(std::ostream& out, const InstallCase& c)
{
    return out << c.name;
}

const QString kModified = "File '%1' has been modified. Would you like to overwrite the file or keep the current file?";
const QString kMerge = "File '%1' is currently modified. Would you like to merge the changes or overwrite the file?";
const QString kConflicts =
    "Warning: 2 conflicts were found when merging the files. The conflicts are now marked in the file as:\n\n<<<<<<<\n"
    "option1\n=======\noption2\n>>>>>>>\n\nPlease edit the file and choose which option is the appropriate choice.";
const QString kAlternate = "In the list of installed templates a record pointing to the file 'ZIPTemplate.bt' already "
                           "exists. Would you like to overwrite this record or create a new record?";
const QByteArray kMerged = QByteArray(kBase)
                               .replace("gamma", "<<<<<<<\nGAMMA\n=======\nggggg\n>>>>>>>")
                               .replace("kappa", "<<<<<<<\nKAPPA\n=======\nkkkkk\n>>>>>>>");

const InstallCase kCases[] = {
    {"MissingTargetIsCopied", Target::Missing, Existing::None, 1, 0, {}, 0, {}, kNew, 2, 1},
    {"SameBytesNoQuestion", Target::SameAsNew, Existing::FromRepository, 1, 0, {}, 0, {}, kNew, 2, 1},
    {"OtherBytesOverwrite", Target::UserBytes, Existing::None, 1, 0, {"&Overwrite"}, 0, {kModified}, kNew, 2, 1},
    {"OtherBytesKeepStillUpdatesTheEntry",
     Target::UserBytes,
     Existing::None,
     1,
     0,
     {"&Keep"},
     0,
     {kModified},
     kLocal,
     2,
     1},
    {"OtherBytesCancelChangesNothing",
     Target::UserBytes,
     Existing::None,
     1,
     0,
     {"&Cancel"},
     -90,
     {kModified},
     kLocal,
     0,
     0},
    {"OtherBytesUnaskedOverwrite", Target::UserBytes, Existing::None, 0, 0, {}, 0, {}, kNew, 2, 1},
    {"UpdateUnchangedOverwrites", Target::InstalledBase, Existing::FromRepository, 0, 1, {}, 0, {}, kNew, 2, 1},
    {"UpdateChangedAsksEvenUnasked",
     Target::UserBytes,
     Existing::FromRepository,
     0,
     1,
     {"&Overwrite"},
     0,
     {kMerge},
     kNew,
     2,
     1},
    {"UpdateChangedMerges",
     Target::UserBytes,
     Existing::FromRepository,
     0,
     1,
     {"&Merge"},
     0,
     {kMerge, kConflicts},
     kMerged,
     2,
     1},
    {"MergeWithoutRepositoryId",
     Target::UserBytes,
     Existing::Plain,
     0,
     1,
     {"&Merge"},
     -1,
     {kMerge, "Error: Could not complete merge since one of the files could not be located."},
     kLocal,
     0,
     1},
    {"AlternateEntryOverwritten",
     Target::Missing,
     Existing::Alternate,
     1,
     0,
     {"&Overwrite"},
     0,
     {kAlternate},
     kNew,
     2,
     1},
    {"AlternateEntryKeptBesideANewOne",
     Target::Missing,
     Existing::Alternate,
     1,
     0,
     {"Create &New"},
     0,
     {kAlternate},
     kNew,
     2,
     2},
    {"OpenWithEditsOverwriteReloads",
     Target::OpenWithEdits,
     Existing::FromRepository,
     1,
     1,
     {"&Overwrite"},
     0,
     {kMerge},
     kNew,
     2,
     1},
};

class RepoInstallCases : public RepositoryFixture, public ::testing::WithParamInterface<InstallCase>
{
protected:
    void SetUp() override
    {
        RepositoryFixture::SetUp();
        fRepository->SetFrame(&fFrame);
    }
    void TearDown() override
    {
        fFrame.open.reset();
        RepositoryFixture::TearDown();
    }
    FakeFrame fFrame;
};

} // namespace

TEST_P(RepoInstallCases, DecidesAsTheSummarySays)
{
    const InstallCase& c = GetParam();
    const QString name = c.entry == Existing::Alternate ? "ZIP.bt" : "My_Format.bt";
    QByteArray db = Published(1, name, "1.0", kBase) + Published(2, name, "2.0", kNew, "*.myf", "4D59");
    WriteWorking(db);
    const QString target = Installed(name);
    switch (c.target) {
    case Target::Missing:
        break;
    case Target::SameAsNew:
        WriteAll(target, kNew);
        break;
    case Target::UserBytes:
        WriteAll(target, kLocal);
        break;
    case Target::InstalledBase:
    case Target::OpenWithEdits:
        WriteAll(target, kBase);
        break;
    }
    if (c.target == Target::OpenWithEdits) {
        fFrame.open.reset(RFileFactory::NewFile(RFile::kDocument, RFile::kDiskFile));
        ASSERT_NE(fFrame.open->Open(target, 0), -1);
        const unsigned char x = 'X';
        fFrame.open->ChangeBytes(0, 1, &x, -1, 1);
        ASSERT_TRUE(fFrame.open->IsModified());
        fFrame.openPath = target;
    }
    if (c.entry != Existing::None) {
        auto* entry = new RTemplate;
        entry->fName = "Old";
        entry->fFilename =
            c.entry == Existing::Alternate ? "($TEMPLATE_REPOS_DIR)/ZIPTemplate.bt" : "($TEMPLATE_REPOS_DIR)/" + name;
        entry->fRepositoryID = c.entry == Existing::FromRepository ? 1 : 0;
        fConfig->AddTemplateInOrder(entry);
    }
    fRepository->Read();
    fBoxes.SetAnswers(c.answers);

    EXPECT_EQ(fRepository->Install(2, c.ask, c.update, nullptr), c.result);
    QStringList questions;
    for (const QString& q : c.questions)
        questions << QString(q).replace("%1", target);
    EXPECT_EQ(fBoxes.texts, questions);
    EXPECT_EQ(ReadAll(target), c.file);
    EXPECT_EQ(fConfig->fTemplates.GetCount(), c.entries);
    const RTemplate* entry = fConfig->FindTemplateByFilename(name, 0, 1);
    if (c.entryID) {
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->fRepositoryID, c.entryID);
        EXPECT_EQ(entry->fFilename, "($TEMPLATE_REPOS_DIR)/" + name);
        EXPECT_EQ(entry->fFileMask, "*.myf");
        EXPECT_EQ(entry->fIDBytes, "4D59");
        EXPECT_EQ(entry->fCategory, "Misc");
        if (c.entry == Existing::None) {
            EXPECT_EQ(entry->fName, "My Format");
        }
    } else {
        EXPECT_EQ(entry, nullptr);
    }
    if (c.name == std::string("UpdateChangedMerges")) {
        EXPECT_EQ(ReadAll(target + ".premerge"), kLocal);
        EXPECT_FALSE(QFile::exists(target + ".merged"));
        EXPECT_EQ(fConfig->FindRepositoryConflict(target), 0);
    }
    if (c.target == Target::OpenWithEdits) {
        EXPECT_EQ(fFrame.reloaded, 1);
    }
    if (c.result == 0) {
        const RChangeRecord* record = fRepository->FindChangeRecord(2, 0);
        EXPECT_TRUE(record->flags & RChangeRecord::kInstalled);
        EXPECT_FALSE(record->flags & RChangeRecord::kUpdateAvailable);
    }
}

INSTANTIATE_TEST_SUITE_P(RepoInstall, RepoInstallCases, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<InstallCase>& info) { return info.param.name; });

using RepoInstall = RepositoryFixture;

// Refused before anything is fetched.
TEST_F(RepoInstall, RefusalsBeforeAnyRequest)
{
    WriteWorking(
        Rec("template",
            {{"id", "1"}, {"filename", "X.bt"}, {"version", "2.0"}, {"hash", Sha1("x")}, {"requiresversion", "18.0"}}) +
        Rec("template", {{"id", "2"}, {"filename", "Y.bt"}, {"version", "1.0"}}));
    fRepository->Read();
    EXPECT_EQ(fRepository->Install(1, 1, 0, nullptr), -1);
    EXPECT_EQ(fRepository->Install(2, 1, 0, nullptr), -1);
    EXPECT_EQ(fBoxes.texts,
              (QStringList{"Error: The file 'X.bt' v2.0 requires a newer version of Zyq Editor.\nPlease upgrade to Zyq "
                           "Editor version 18.0 or greater to install this file.",
                           "Error: Could not install the file because the file hash was missing from the database."}));
    EXPECT_TRUE(fServer.Log().isEmpty());
    EXPECT_EQ(fConfig->fTemplates.GetCount(), 0);
}

TEST_F(RepoInstall, AlteredDownloadInstallsNothing)
{
    WriteWorking(Published(1, "ZyqProbe.bt", "1.0", kBase));
    fServer.Serve("ZyqProbe.v1.0.bt", "altered bytes");
    fRepository->Read();
    EXPECT_EQ(fRepository->Install(1, 1, 0, nullptr), -1);
    EXPECT_EQ(fBoxes.texts, QStringList{"Error: The file 'ZyqProbe.v1.0.bt' was successfully downloaded but the file "
                                        "hashes did not properly match. The operation could not be completed."});
    EXPECT_FALSE(QFile::exists(Installed("ZyqProbe.bt")));
    EXPECT_EQ(fConfig->fTemplates.GetCount(), 0);
}

TEST_F(RepoInstall, UninstallAsksOnlyForAChangedFile)
{
    WriteWorking(Published(1, "A.bt", "1.0", kBase) + Published(2, "B.bt", "1.0", kBase) +
                 Published(3, "C.bt", "1.0", kBase));
    fRepository->Read();
    for (int id : {1, 2, 3})
        ASSERT_EQ(fRepository->Install(id, 1, 0, nullptr), 0);
    WriteAll(Installed("B.bt"), "changed");
    WriteAll(Installed("C.bt"), "changed");

    EXPECT_EQ(fRepository->Uninstall(1, 1), 0);
    EXPECT_FALSE(QFile::exists(Installed("A.bt")));
    EXPECT_TRUE(fBoxes.texts.isEmpty());

    fBoxes.SetAnswers({"&Keep", "&Delete"});
    EXPECT_EQ(fRepository->Uninstall(2, 1), 0);
    EXPECT_EQ(ReadAll(Installed("B.bt")), "changed");
    EXPECT_EQ(fConfig->FindTemplateByFilename("B.bt", 0, 1), nullptr);
    EXPECT_EQ(fRepository->Uninstall(3, 1), 0);
    EXPECT_FALSE(QFile::exists(Installed("C.bt")));
    EXPECT_EQ(fBoxes.texts,
              (QStringList{"File '" + Installed("B.bt") +
                               "' has been modified on disk. Would you like to delete the file or keep the file?",
                           "File '" + Installed("C.bt") +
                               "' has been modified on disk. Would you like to delete the file or keep the file?"}));
    EXPECT_EQ(fConfig->fTemplates.GetCount(), 0);
}

TEST_F(RepoInstall, IgnoringTwiceListsTheNameOnce)
{
    WriteWorking(Published(1, "A.bt", "1.0", kBase));
    fRepository->Read();
    EXPECT_EQ(fRepository->Ignore(1, 1), 0);
    EXPECT_EQ(fRepository->Ignore(1, 1), 0);
    EXPECT_EQ(fConfig->fRepositoryIgnore, QList<QString>{"A.bt"});
    EXPECT_TRUE(fRepository->FindChangeRecord(1, 0)->flags & RChangeRecord::kIgnored);
    EXPECT_EQ(fRepository->Ignore(1, 0), 0);
    EXPECT_TRUE(fConfig->fRepositoryIgnore.isEmpty());
    EXPECT_EQ(fRepository->Ignore(99, 1), -1);
}

// The shipped version (an id up to the shipped database's last), and the entries it moved.
TEST_F(RepoInstall, BuiltinFileTakesTheShippedVersionAndReportsMoves)
{
    const QByteArray shipped = Published(1, "A.bt", "1.0", kBase) + Published(2, "B.bt", "1.0", kBase);
    WriteShipped(shipped);
    WriteWorking(shipped + Published(3, "A.bt", "2.0", kNew));
    auto* entry = new RTemplate;
    entry->fName = "A";
    entry->fFilename = Path("elsewhere/A.bt");
    fConfig->AddTemplateInOrder(entry);
    fRepository->Read();
    ASSERT_EQ(fRepository->GetLocalID(), 2);
    QList<QString> changes;
    EXPECT_EQ(fRepository->InstallBuiltinFile(0, "A.bt", nullptr, &changes, 0), 0);
    EXPECT_EQ(ReadAll(Installed("A.bt")), kBase);
    ASSERT_EQ(fConfig->fTemplates.GetCount(), 1);
    EXPECT_EQ(entry->fRepositoryID, 1);
    EXPECT_EQ(changes, (QList<QString>{Path("elsewhere/A.bt"), "=> " + Installed("A.bt")}));
    EXPECT_EQ(fRepository->InstallBuiltinFile(0, "None.bt", nullptr, &changes, 0), -1);
    EXPECT_TRUE(fBoxes.texts.isEmpty());
}
