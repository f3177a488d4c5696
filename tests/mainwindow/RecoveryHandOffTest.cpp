#include "RConfig.h"
#include "RRecoveryEntry.h"
#include "RRecoveryManager.h"
#include "RThreadRecovery.h"
#include "SaveWindowFixture.h"

#include <QFile>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class RecoveryHandOff : public SaveWindowFixture
{
protected:
    void SetUp() override
    {
        SaveWindowFixture::SetUp();
        fWindow->fRecoveryManager = fWindow->fRecoveryOwner.get();
    }
    RRecoveryManager* Manager() const { return fWindow->fRecoveryOwner.get(); }
};

TEST_F(RecoveryHandOff, TheWindowInstallsTheManagerAndAppliesTheOptions)
{
    ASSERT_NE(nullptr, Manager());

    struct Case
    {
        int on;
        int seconds;
        int interval;
    };
    const Case cases[] = {{1, 5, 5}, {1, 9, 9}, {0, 5, 0}};
    const QString dir = fDir.Path(QStringLiteral("rec"));
    for (const Case& c : cases) {
        gConfig->fRecoveryOn = c.on;
        gConfig->fRecoveryInterval = c.seconds;
        gConfig->fRecoveryKeepSize = 7;
        gConfig->fRecoverySize = 9;
        gConfig->fRecoveryKeepCount = 11;
        gConfig->fRecoveryCount = 13;
        gConfig->SetRecoveryDir(dir);
        fWindow->ApplyRecoveryOptions();
        EXPECT_EQ(c.interval, Manager()->GetInterval());
        EXPECT_EQ(7 * 1048576, Manager()->GetKeepLimit());
        EXPECT_EQ(9 * 1048576, Manager()->GetAutoLimit());
        EXPECT_EQ(dir + u'/', Manager()->GetRecoveryDir());
    }
    // The writer was paused and resumed: it writes again.
    struct stat info = {};
    ASSERT_EQ(0, ::stat(QFile::encodeName(dir).constData(), &info));
    EXPECT_EQ(0700u, info.st_mode & 0777u);
}

TEST_F(RecoveryHandOff, KeptChangesComeBackWhenTheFileIsOpenedAgain)
{
    gConfig->SetRecoveryDir(fDir.Path(QStringLiteral("rec")));
    fWindow->ApplyRecoveryOptions();
    const QString name = fDir.Write(QStringLiteral("k.bin"), Counting(64));
    TFormEdit* window = Open(name);
    ASSERT_TRUE(window);
    Poke(window, 3, 0x42);
    Poke(window, 9, 0x43);
    ASSERT_EQ(0, Manager()->KeepChangesForLater(window->GetFile()));
    fWindow->MainSaveClose()->CloseFile(window->GetFile(), false, false);
    ASSERT_EQ(1, Manager()->GetNumEntries());

    TFormEdit* again = Open(name);
    ASSERT_TRUE(again);
    RFile* file = again->GetFile();
    EXPECT_TRUE(file->IsModified());
    unsigned char bytes[10] = {};
    file->ReadBytes(0, 10, bytes, 1);
    EXPECT_EQ(0x42, bytes[3]);
    EXPECT_EQ(0x43, bytes[9]);
    EXPECT_EQ(RRecoveryManager::kStateKept, file->GetRecoveryState());
    EXPECT_EQ(1, file->Undo());
    EXPECT_EQ(1, file->Undo());
    EXPECT_FALSE(file->IsModified());
}

TEST_F(RecoveryHandOff, ReadOnlyAndKeepFileTimeToggleTheTitles)
{
    const QString name = fDir.Write(QStringLiteral("t.bin"), Counting(16));
    TFormEdit* window = Open(name, true);
    ASSERT_TRUE(window);
    RFile* file = window->GetFile();
    ASSERT_TRUE(file->IsReadOnly());
    fWindow->ActionEditReadOnly->trigger();
    EXPECT_FALSE(file->IsReadOnly());
    fWindow->ActionEditReadOnly->trigger();
    EXPECT_TRUE(file->IsReadOnly());

    EXPECT_FALSE(file->GetKeepTime());
    fWindow->ActionEditKeepFileTime->trigger();
    EXPECT_TRUE(file->GetKeepTime());
    fWindow->UpdateMenuEdit();
    EXPECT_TRUE(fWindow->ActionEditKeepFileTime->isChecked());
    fWindow->ActionEditKeepFileTime->trigger();
    EXPECT_FALSE(file->GetKeepTime());
}

TEST_F(RecoveryHandOff, ReadOnlyStaysWhenTheFileCannotBeWritten)
{
    const QString name = fDir.Write(QStringLiteral("ro.bin"), Counting(16));
    ASSERT_EQ(0, ::chmod(QFile::encodeName(name).constData(), 0444));
    if (::access(QFile::encodeName(name).constData(), W_OK) == 0)
        GTEST_SKIP() << "running as a user who may write any file";
    TFormEdit* window = Open(name, true);
    ASSERT_TRUE(window);
    CloseBoxes();
    fWindow->ActionEditReadOnly->trigger();
    EXPECT_TRUE(window->GetFile()->IsReadOnly());
    ASSERT_EQ(1, BoxTexts().size());
    EXPECT_TRUE(BoxTexts()[0].contains(QStringLiteral("Cannot write to '") + name + QStringLiteral("'.")));
}

} // namespace
