#include "RStatusBar.h"
#include "SaveWindowFixture.h"

#include <QDir>
#include <QProgressBar>
#include <QToolButton>
#include <atomic>
#include <sys/stat.h>

namespace {

std::atomic<Ruint64> gNow{50000};
Ruint64 Now()
{
    return gNow.load();
}

ino_t InodeOf(const QString& path)
{
    struct stat info;
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

// A save the user waits for says what it does, shows its progress with Cancel once it lasts, and a Cancel leaves
// the file on disk as it was and the document modified. Time is a clock the test moves on with each write.
class SaveProgress : public SaveWindowFixture
{
protected:
    void SetUp() override
    {
        SaveWindowFixture::SetUp();
        gProgressMain->ConnectToMainWindow();
        gNow = 50000;
        R_SetProgressClock(&Now);
    }
    void TearDown() override
    {
        fIO.onWrite = nullptr;
        R_SetProgressClock(nullptr);
        SaveWindowFixture::TearDown();
    }
    bool BarShown() const
    {
        return fWindow->Status()->GetProgressBar() &&
               fWindow->Status()->GetProgressBar()->isVisibleTo(fWindow->statusBar());
    }
    bool CancelShown() const
    {
        QToolButton* cancel = fWindow->Status()->GetProgressCancelButton();
        return cancel && cancel->isVisibleTo(fWindow->statusBar());
    }
    QStringList Files() const { return QDir(fDir.Path(QString())).entryList(QDir::Files | QDir::Hidden); }
};

enum Route
{
    kReplace, // an insert at the start: the file is replaced by a sibling
    kJournal, // the second half cut off: the journal keeps it
    kSaveAs   // another name
};

TEST_F(SaveProgress, ALongSaveShowsItsBarAndCancelAndSaysWhatItDoes)
{
    const QString name = fDir.Write(QStringLiteral("a.bin"), Counting(8 << 20));
    TFormEdit* window = Open(name);
    ASSERT_TRUE(window);
    const unsigned char byte = 0x42;
    ASSERT_EQ(1, window->GetFile()->InsertBytes(0, 1, &byte, 0, 1));

    int writes = 0;
    bool barSeen = false;
    bool cancelSeen = false;
    QString status;
    int percent = -1;
    fIO.onWrite = [&] {
        // Each write takes 300 ms: the bar comes after half a second, not later.
        gNow += 300;
        if (++writes == 3) {
            barSeen = BarShown();
            cancelSeen = CancelShown();
            status = Status();
            percent = fWindow->Status()->GetProgressBar() ? fWindow->Status()->GetProgressBar()->value() : -1;
        }
    };
    EXPECT_EQ(0, fWindow->MainSaveClose()->SaveFile(window, RMainSaveClose::kSave, 0, 0));
    ASSERT_GE(writes, 3);
    EXPECT_TRUE(barSeen);
    EXPECT_TRUE(cancelSeen);
    EXPECT_GE(percent, 0);
    EXPECT_LT(percent, 100);
    EXPECT_EQ(QStringLiteral("Saving '") + name + QStringLiteral("'..."), status);
    EXPECT_EQ(QStringLiteral("Saved '") + name + QStringLiteral("'."), Status());
    EXPECT_FALSE(BarShown());
    EXPECT_FALSE(CancelShown());
    EXPECT_EQ(char(0x42), ReadAll(name).at(0));
}

TEST_F(SaveProgress, CancelLeavesTheFileAsItWasAndTheDocumentModified)
{
    struct Case
    {
        const char* name;
        Route route;
    };
    const Case cases[] = {
        {"replacement", kReplace},
        {"journal", kJournal},
        {"another name", kSaveAs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray original = Counting(8 << 20);
        const QString name = fDir.Write(QStringLiteral("a.bin"), original);
        const QString other = fDir.Path(QStringLiteral("other.bin"));
        const ino_t inode = InodeOf(name);
        TFormEdit* window = Open(name);
        ASSERT_TRUE(window);
        RFile* file = window->GetFile();
        const unsigned char byte = 0x42;
        if (c.route == kJournal) {
            ASSERT_EQ(4 << 20, file->DeleteBytes(4 << 20, 4 << 20, 1));
        } else {
            ASSERT_EQ(1, file->InsertBytes(0, 1, &byte, 0, 1));
        }
        const QStringList before = Files();

        int writes = 0;
        fIO.onWrite = [&] {
            gNow += 300;
            // The user presses Cancel on the bar.
            if (++writes == 3 && fWindow->Status()->GetProgressCancelButton())
                fWindow->Status()->GetProgressCancelButton()->click();
        };
        CloseBoxes();
        const int result = c.route == kSaveAs
                               ? fWindow->MainSaveClose()->SaveFile(window, other, RMainSaveClose::kSaveAs, 0, 0)
                               : fWindow->MainSaveClose()->SaveFile(window, RMainSaveClose::kSave, 0, 0);
        fIO.onWrite = nullptr;
        EXPECT_EQ(-90, result);
        EXPECT_TRUE(BoxTexts().isEmpty());
        EXPECT_TRUE(original == ReadAll(name));
        EXPECT_EQ(inode, InodeOf(name));
        EXPECT_EQ(before, Files());
        EXPECT_TRUE(file->IsModified());
        EXPECT_TRUE(fWindow->windowTitle().endsWith(QLatin1Char('*')));
        EXPECT_EQ(name, file->GetName());
        EXPECT_FALSE(file->AreEditsLockedForOperation(nullptr));

        // Saved again without a cancel, the edit reaches the disk.
        EXPECT_EQ(0, fWindow->MainSaveClose()->SaveFile(window, RMainSaveClose::kSave, 0, 0));
        if (c.route == kJournal) {
            EXPECT_TRUE(original.left(4 << 20) == ReadAll(name));
        } else {
            EXPECT_EQ(char(0x42), ReadAll(name).at(0));
        }
        fWindow->MainSaveClose()->CloseFile(file, true, false);
        QFile::remove(other);
    }
}

} // namespace
