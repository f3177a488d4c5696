// The main window's side of crash recovery with the real manager over a scratch recovery folder: applying the
// recovery options, the Manage Recovery Files command, and the Edit menu's Read Only, Keep File Time and Properties.

#include "DialogAnswerer.h"
#include "FormPropertiesFile.h"
#include "FormPropertiesLogical.h"
#include "FormPropertiesPhysical.h"
#include "FormRecovery.h"
#include "RDriveDialogFrame.h"
#include "RFileUnix.h"
#include "RThreadRecovery.h"
#include "SaveWindowFixture.h"
#include "TurnEvents.h"

#include <QDeadlineTimer>
#include <QKeySequence>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <vector>

namespace {

// Turns the event loop until done() holds; false only after a deadline a hang reaches.
bool HandOffWaitFor(const std::function<bool()>& done)
{
    QDeadlineTimer deadline(60000);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        TurnEvents();
    }
    return true;
}

using RecoveryHandOffOptions = SaveWindowFixture;

TEST_F(RecoveryHandOffOptions, TheConfigurationDefaultsReplaceTheManagersOwn)
{
    RRecoveryManager fresh;
    EXPECT_EQ(10, fresh.GetInterval());
    EXPECT_EQ(100 * 1048576, fresh.GetAutoLimit());
    EXPECT_EQ(100, fresh.GetAutoCountLimit());

    gConfig->SetRecoveryDir(fDir.Path(QStringLiteral("rec")));
    fWindow->ApplyRecoveryOptions();
    EXPECT_EQ(5, Recovery()->GetInterval());
    EXPECT_EQ(Rint64(1024) * 1048576, Recovery()->GetKeepLimit());
    EXPECT_EQ(Rint64(1024) * 1048576, Recovery()->GetAutoLimit());
    EXPECT_EQ(150, Recovery()->GetKeepCountLimit());
    EXPECT_EQ(150, Recovery()->GetAutoCountLimit());
}

TEST_F(RecoveryHandOffOptions, TurningAutoRecoveryOffLeavesWrittenFilesAndQueuesNothing)
{
    const QString folder = fDir.Path(QStringLiteral("rec"));
    UseRecovery(folder);
    TFormEdit* window = Open(fDir.Write(QStringLiteral("off.bin"), Counting(32)));
    ASSERT_TRUE(window);
    RFile* file = window->GetFile();
    Poke(window, 1, 0x11);
    auto* entry = static_cast<RRecoveryEntry*>(Recovery()->LocateEntry(file, 1));
    ASSERT_EQ(0, Recovery()->WriteEntry(entry, RRecoveryManager::kKindAuto));
    Recovery()->ChangeRecoveryState(file, RRecoveryManager::kStateSaved);
    const QString written = entry->fRecoveryFilename;

    gConfig->fRecoveryOn = 0;
    gConfig->SetRecoveryDir(folder);
    fWindow->ApplyRecoveryOptions();
    EXPECT_EQ(0, Recovery()->GetInterval());
    EXPECT_TRUE(QFile::exists(written));
    EXPECT_EQ(entry, Recovery()->FindEntry(file->GetFilenameWithUID()));

    // A further edit asks for a write that no longer comes.
    Poke(window, 2, 0x22);
    QCoreApplication::processEvents();
    EXPECT_EQ(RRecoveryManager::kStateSaved, file->GetRecoveryState());
    EXPECT_TRUE(Recovery()->IsAutoRecoveryIdle());
    EXPECT_EQ(0, Recovery()->GetThread()->GetQueueSize());
}

TEST_F(RecoveryHandOffOptions, ANewFolderIsReadAtOnceAndTheWriterResumes)
{
    const QString first = fDir.Path(QStringLiteral("first"));
    UseRecovery(first);
    TFormEdit* kept = Open(fDir.Write(QStringLiteral("kept.bin"), Counting(32)));
    ASSERT_TRUE(kept);
    Poke(kept, 0, 0x33);
    ASSERT_EQ(0, Recovery()->KeepChangesForLater(kept->GetFile()));
    const QString keptName = kept->GetFile()->GetName();
    fWindow->MainSaveClose()->CloseFile(kept->GetFile(), false, false);

    gConfig->fRecoveryInterval = 1;
    gConfig->SetRecoveryDir(fDir.Path(QStringLiteral("second")));
    fWindow->ApplyRecoveryOptions();
    EXPECT_EQ(fDir.Path(QStringLiteral("second/")), Recovery()->GetRecoveryDir());
    EXPECT_EQ(0, Recovery()->GetNumEntries());
    gConfig->SetRecoveryDir(first);
    fWindow->ApplyRecoveryOptions();
    ASSERT_EQ(1, Recovery()->GetNumEntries());
    EXPECT_EQ(keptName, Recovery()->GetEntry(0)->fFilename);

    // Paused while the options changed, the writer runs again afterwards.
    TFormEdit* edited = Open(fDir.Write(QStringLiteral("edited.bin"), Counting(32)));
    ASSERT_TRUE(edited);
    Poke(edited, 3, 0x44);
    RFile* file = edited->GetFile();
    EXPECT_TRUE(HandOffWaitFor([file] { return file->GetRecoveryState() == RRecoveryManager::kStateSaved; }));
    EXPECT_TRUE(HandOffWaitFor([this] { return Recovery()->IsAutoRecoveryIdle(); }));
}

using RecoveryHandOffManage = SaveWindowFixture;

TEST_F(RecoveryHandOffManage, OpenSelectedOpensEveryChosenFileWithItsKeptChanges)
{
    UseRecovery();
    QStringList names;
    for (const char* base : {"one.bin", "two.bin", "three.bin"}) {
        TFormEdit* window = Open(fDir.Write(QString::fromLatin1(base), Counting(16)));
        ASSERT_TRUE(window);
        Poke(window, 5, 0x77);
        ASSERT_EQ(0, Recovery()->KeepChangesForLater(window->GetFile()));
        names << window->GetFile()->GetName();
        fWindow->MainSaveClose()->CloseFile(window->GetFile(), false, false);
    }
    ASSERT_TRUE(gEditList.isEmpty());
    ASSERT_EQ(3, Recovery()->GetNumEntries());

    QString title;
    QTimer::singleShot(0, fWindow, [&title] {
        TFormRecovery* dialog = FormRecovery;
        ASSERT_TRUE(dialog);
        title = dialog->windowTitle();
        for (int i = 0; i < dialog->TreeFiles->topLevelItemCount(); ++i) {
            QTreeWidgetItem* row = dialog->TreeFiles->topLevelItem(i);
            row->setSelected(row->text(0) != QStringLiteral("two.bin"));
        }
        dialog->fButtonOpen->click();
    });
    fWindow->ActionFileManageRecovery->trigger();
    EXPECT_EQ(QStringLiteral("Manage Recovery Files"), title);

    ASSERT_EQ(2, gEditList.size());
    for (TFormEdit* window : std::as_const(gEditList)) {
        RFile* file = window->GetFile();
        EXPECT_NE(names[1], file->GetName());
        EXPECT_TRUE(file->IsModified()) << file->GetName().toStdString();
        unsigned char byte = 0;
        file->ReadBytes(5, 1, &byte, 1);
        EXPECT_EQ(0x77, byte);
    }
    EXPECT_TRUE(Recovery()->IsAutoRecoveryIdle());
}

// A file whose source kind the test sets, as a drive or a process would have.
class HandOffKindFile : public RFileUnix
{
public:
    HandOffKindFile() : RFileUnix(RFile::kDocument) {}
    void SetSourceKind(int kind) { fSourceKind = kind; }
};

class RecoveryHandOffEdit : public SaveWindowFixture
{
protected:
    void TearDown() override
    {
        delete FormPropertiesFile;
        delete FormPropertiesLogical;
        delete FormPropertiesPhysical;
        // The window deletes the files its documents show as it goes.
        for (std::unique_ptr<HandOffKindFile>& file : fKindFiles) {
            if (!file->GetViews().empty())
                (void)file.release();
        }
        SaveWindowFixture::TearDown();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        fKindFiles.clear();
    }
    TFormEdit* OpenKind(int kind)
    {
        fKindFiles.push_back(std::make_unique<HandOffKindFile>());
        HandOffKindFile* file = fKindFiles.back().get();
        EXPECT_EQ(0, file->Create(QStringLiteral("/docs/kind.bin"), 0));
        const QByteArray bytes = Counting(8);
        file->InsertBytes(0, bytes.size(), reinterpret_cast<const uchar*>(bytes.constData()), 0, -1);
        file->SetSourceKind(kind);
        return fWindow->CreateEditWindow(file, true);
    }
    std::vector<std::unique_ptr<HandOffKindFile>> fKindFiles;
};

TEST_F(RecoveryHandOffEdit, ReadOnlyAndKeepTimeMarkTheTitles)
{
    const QString name = fDir.Write(QStringLiteral("marks.bin"), Counting(16));
    TFormEdit* window = Open(name, true);
    ASSERT_TRUE(window);
    RFile* file = window->GetFile();
    const QString readOnly = QStringLiteral(" (Read Only)");
    const QString keepTime = QStringLiteral(" (Keep Time)");
    EXPECT_TRUE(window->windowTitle().endsWith(readOnly));

    fWindow->ActionEditReadOnly->trigger();
    EXPECT_FALSE(file->IsReadOnly());
    EXPECT_FALSE(window->windowTitle().contains(readOnly));
    EXPECT_FALSE(fWindow->ActionEditReadOnly->isChecked());

    fWindow->ActionEditKeepFileTime->trigger();
    EXPECT_TRUE(window->windowTitle().endsWith(keepTime));
    EXPECT_TRUE(fWindow->ActionEditKeepFileTime->isChecked());

    fWindow->ActionEditReadOnly->trigger();
    EXPECT_TRUE(window->windowTitle().endsWith(readOnly + keepTime));
    EXPECT_TRUE(fWindow->ActionEditReadOnly->isChecked());

    fWindow->ActionEditKeepFileTime->trigger();
    EXPECT_FALSE(file->GetKeepTime());
    EXPECT_TRUE(window->windowTitle().endsWith(readOnly));
    EXPECT_FALSE(fWindow->ActionEditKeepFileTime->isChecked());
}

TEST_F(RecoveryHandOffEdit, TheChecksFollowTheCurrentFile)
{
    TFormEdit* flagged = Open(fDir.Write(QStringLiteral("flagged.bin"), Counting(16)), true);
    ASSERT_TRUE(flagged);
    fWindow->ActionEditKeepFileTime->trigger();
    TFormEdit* plain = Open(fDir.Write(QStringLiteral("plain.bin"), Counting(16)));
    ASSERT_TRUE(plain);
    for (TFormEdit* window : {flagged, plain, flagged}) {
        fWindow->SelectFile(window, 1);
        fWindow->UpdateMenus(0);
        const bool on = window == flagged;
        EXPECT_EQ(on, fWindow->ActionEditReadOnly->isChecked());
        EXPECT_EQ(on, fWindow->ActionEditKeepFileTime->isChecked());
    }
}

struct KeepTimeRefusal
{
    const char* name;
    int kind;
    const char* error;
};

void PrintTo(const KeepTimeRefusal& c, std::ostream* os)
{
    *os << c.name;
}

class RecoveryHandOffKeepTime : public RecoveryHandOffEdit, public ::testing::WithParamInterface<KeepTimeRefusal>
{
};

TEST_P(RecoveryHandOffKeepTime, DrivesAndProcessesRefuse)
{
    TFormEdit* window = OpenKind(GetParam().kind);
    ASSERT_TRUE(window);
    const QString title = window->windowTitle();
    CloseBoxes();
    fWindow->ActionEditKeepFileTime->trigger();
    ASSERT_EQ(1, BoxTexts().size());
    EXPECT_TRUE(BoxTexts()[0].endsWith(QString::fromLatin1(GetParam().error))) << BoxTexts()[0].toStdString();
    EXPECT_FALSE(window->GetFile()->GetKeepTime());
    EXPECT_EQ(title, window->windowTitle());
    EXPECT_FALSE(fWindow->ActionEditKeepFileTime->isChecked());
}

INSTANTIATE_TEST_SUITE_P(
    , RecoveryHandOffKeepTime,
    ::testing::Values(KeepTimeRefusal{"LogicalDrive", RFile::kLogicalDrive, "Cannot lock the file time of a drive."},
                      KeepTimeRefusal{"PhysicalDrive", RFile::kPhysicalDrive, "Cannot lock the file time of a drive."},
                      KeepTimeRefusal{"Process", RFile::kProcess, "Cannot lock the file time of a process."}),
    [](const ::testing::TestParamInfo<KeepTimeRefusal>& info) { return std::string(info.param.name); });

TEST_F(RecoveryHandOffEdit, PropertiesFollowsTheDocumentAndReachesTheFileDialog)
{
    fWindow->UpdateMenus(0);
    EXPECT_FALSE(fWindow->ActionEditProperties->isEnabled());
    // Nothing to show without a view.
    fWindow->EditCommands()->ShowFileProperties(nullptr);
    EXPECT_EQ(FormPropertiesFile, nullptr);

    TFormEdit* window = Open(fDir.Write(QStringLiteral("p.bin"), Counting(16)));
    ASSERT_TRUE(window);
    fWindow->UpdateMenus(0);
    ASSERT_TRUE(fWindow->ActionEditProperties->isEnabled());
    DialogAnswerer<TFormPropertiesFile> answers;
    QStringList seen;
    for (int i = 0; i < 2; ++i) {
        answers.Add([&](TFormPropertiesFile* dialog) {
            seen << dialog->EditFile->text();
            EXPECT_EQ(fWindow->GetFrameWindow(), dialog->parentWidget());
            EXPECT_EQ(RDriveDialogFrame::kWindowFlags, dialog->windowFlags());
            dialog->fButtonCancel->click();
        });
    }
    fWindow->ActionEditProperties->trigger();
    // Alt with the main Return key reaches it as Alt with the keypad Enter key does.
    EXPECT_EQ(QKeySequence(QStringLiteral("Alt+Enter")), fWindow->ActionEditProperties->shortcut());
    fWindow->ActionEditPropertiesHidden->trigger();
    EXPECT_EQ(seen, (QStringList{QStringLiteral("p.bin"), QStringLiteral("p.bin")}));
}

struct PropertiesAnswer
{
    const char* name;
    int kind;
    const char* title; // null: no dialog for this kind
    bool accept;
    bool refreshed;
};

void PrintTo(const PropertiesAnswer& c, std::ostream* os)
{
    *os << c.name;
}

class RecoveryHandOffProperties : public RecoveryHandOffEdit, public ::testing::WithParamInterface<PropertiesAnswer>
{
};

// The dialog of the file's source kind; only an accepted file dialog refreshes the Edit menu, as the
// permissions it changed may have made the file read-only.
TEST_P(RecoveryHandOffProperties, ShowsTheDialogOfTheSourceKind)
{
    const PropertiesAnswer& c = GetParam();
    TFormEdit* window =
        c.kind == RFile::kDiskFile ? Open(fDir.Write(QStringLiteral("q.bin"), Counting(16))) : OpenKind(c.kind);
    ASSERT_TRUE(window);
    QString title;
    auto answer = [&](QDialog* dialog) {
        title = dialog->windowTitle();
        window->GetFile()->SetReadOnly(1);
        QMetaObject::invokeMethod(dialog, c.accept ? &QDialog::accept : &QDialog::reject, Qt::QueuedConnection);
    };
    DialogAnswerer<QDialog> answers;
    answers.Add(answer);
    fWindow->UpdateMenus(0);
    ASSERT_FALSE(fWindow->ActionEditReadOnly->isChecked());
    fWindow->EditCommands()->ShowFileProperties(window);
    EXPECT_EQ(c.title ? QString::fromLatin1(c.title) : QString(), title);
    EXPECT_EQ(c.refreshed, fWindow->ActionEditReadOnly->isChecked());
}

INSTANTIATE_TEST_SUITE_P(
    , RecoveryHandOffProperties,
    ::testing::Values(PropertiesAnswer{"FileAccepted", RFile::kDiskFile, "File Properties", true, true},
                      PropertiesAnswer{"FileCancelled", RFile::kDiskFile, "File Properties", false, false},
                      PropertiesAnswer{"LogicalDrive", RFile::kLogicalDrive, "Drive Properties", true, false},
                      PropertiesAnswer{"PhysicalDrive", RFile::kPhysicalDrive, "Physical Drive Properties", true,
                                       false},
                      PropertiesAnswer{"Process", RFile::kProcess, "Process Properties", true, false}),
    [](const ::testing::TestParamInfo<PropertiesAnswer>& info) { return std::string(info.param.name); });

} // namespace
