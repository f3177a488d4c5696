#include "FormCompare.h"
#include "RCompareVersions.h"
#include "RInstalledRecordViewer.h"
#include "RepoDialogFixture.h"

#include <QDir>
#include <QMenu>
#include <QTimer>
#include <QToolButton>

namespace {

const QByteArray kV1 = "template version one\n";
const QByteArray kV2 = "template version two\n";

class RecordingViewer : public RInstalledRecordViewer
{
public:
    void ShowInstalledRecord(int type, const QString& filename) override { shown << QString::number(type) + filename; }
    QStringList shown;
};

class RepoDialogFiles : public RepoDialogFixture
{
public:
    void SetUp() override
    {
        RepoDialogFixture::SetUp();
        Load(Version("template", 1, "ZIP.bt", "1.0", "Archive", "2026-01-01", kV1) +
             Version("template", 2, "ZIP.bt", "1.1", "Archive", "2026-01-02", kV2) +
             Version("template", 3, "GIF.bt", "1.0", "Image", "2026-01-03", "gif"));
        fPath = Installed("ZIP.bt");
        R_SetCompareVersions(fRepository.get());
    }
    void TearDown() override
    {
        delete FormCompare;
        FormCompare = nullptr;
        R_SetCompareVersions(nullptr);
        RepoDialogFixture::TearDown();
    }
    // The document window's file over the installed copy.
    void OpenInEditor(bool unsavedEdit)
    {
        fFrame.open.reset(RFileFactory::NewFile(RFile::kDocument, RFile::kDiskFile));
        ASSERT_NE(fFrame.open->Open(fPath, 0), -1);
        fFrame.openPath = fPath;
        if (unsavedEdit) {
            // The same byte again: the bytes are unchanged, the document is still modified.
            const unsigned char same = kV1[0];
            fFrame.open->ChangeBytes(0, 1, &same, -1, 1);
            ASSERT_TRUE(fFrame.open->IsModified());
        }
    }
    // The compare dialog the main window would make, answered once it shows.
    void CompareDialogAnswers(bool accept)
    {
        fHost.compareCreate = [] {
            if (!FormCompare)
                FormCompare = new TFormCompare(nullptr);
        };
        auto* timer = new QTimer;
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, [this, timer, accept] {
            if (FormCompare && FormCompare->isVisible()) {
                timer->stop();
                timer->deleteLater();
                fCompared = {FormCompare->ComboFileA->currentText(), FormCompare->ComboFileB->currentText()};
                accept ? FormCompare->accept() : FormCompare->reject();
            }
        });
        timer->start();
    }

    QString fPath;
    QStringList fCompared;
};

} // namespace

TEST_F(RepoDialogFiles, CheckForModifications)
{
    struct Case
    {
        const char* name;
        std::function<void(RepoDialogFiles*)> arrange;
        int result;
        QString message;
    };
    const QString status = "Modification status for file '%1':\n\n";
    const Case cases[] = {
        {"Unmodified", [](RepoDialogFiles*) {}, 1, status + "Unmodified"},
        {"SavedEdit", [](RepoDialogFiles* t) { WriteAll(t->fPath, "edited\n"); }, 1, status + "MODIFIED"},
        {"UnsavedEdit", [](RepoDialogFiles* t) { t->OpenInEditor(true); }, 1, status + "MODIFIED"},
        {"Deleted", [](RepoDialogFiles* t) { QFile::remove(t->fPath); }, -1,
         "Error: File '%1' does not appear to exist."},
    };
    for (const Case& c : cases) {
        fFrame.open.reset();
        while (fConfig->fTemplates.GetCount() > 0)
            fConfig->RemoveTemplate(static_cast<RTemplate*>(fConfig->fTemplates.Get(0)));
        InstallEntry("ZIP.bt", 1, kV1);
        c.arrange(this);
        fBoxes.texts.clear();
        TFormRepository* d = Open();
        EXPECT_EQ(d->CheckForModifications(2, nullptr), c.result) << c.name;
        EXPECT_EQ(fBoxes.texts, QStringList{QString(c.message).arg(fPath)}) << c.name;
    }
    // Nothing installed.
    fBoxes.texts.clear();
    EXPECT_EQ(Dialog()->CheckForModifications(3, nullptr), -1);
    EXPECT_EQ(fBoxes.texts, QStringList{"Error: Could not determine modification status for this file."});
}

TEST_F(RepoDialogFiles, RevertAsksAndPutsTheRepositoryBytesBack)
{
    InstallEntry("ZIP.bt", 1, kV1);
    fConfig->fRepositoryConflicts << fPath;
    TFormRepository* d = Open();

    EXPECT_EQ(d->RevertFile(2, nullptr), -1);
    EXPECT_EQ(fBoxes.texts,
              QStringList{"The file '" + fPath + "' was not reverted because no modifications were found."});

    WriteAll(fPath, "local change\n");
    OpenInEditor(false);
    fBoxes.texts.clear();
    fBoxes.SetAnswers({"&Cancel"});
    EXPECT_EQ(d->RevertFile(2, nullptr), -90);
    EXPECT_EQ(fBoxes.texts, QStringList{"Would you like to revert file '" + fPath +
                                        "' to version 1.0? All modifications will be lost."});
    EXPECT_EQ(ReadAll(fPath), "local change\n");
    EXPECT_EQ(fFrame.reloaded, 0);

    fBoxes.SetAnswers({"&Revert"});
    EXPECT_EQ(d->RevertFile(2, nullptr), 0);
    EXPECT_EQ(ReadAll(fPath), kV1);
    EXPECT_EQ(fFrame.reloaded, 1);
    EXPECT_FALSE(fConfig->fRepositoryConflicts.contains(fPath));
}

TEST_F(RepoDialogFiles, FailedRevertLeavesTheDocumentWithItsFile)
{
    // The installed "copy" is a folder: it exists and differs, but nothing can be copied over it.
    InstallEntry("ZIP.bt", 1, kV1);
    QFile::remove(fPath);
    ASSERT_TRUE(QDir().mkpath(fPath));
    const QString elsewhere = Path("open.bt");
    WriteAll(elsewhere, "open bytes\n");
    fFrame.open.reset(RFileFactory::NewFile(RFile::kDocument, RFile::kDiskFile));
    ASSERT_NE(fFrame.open->Open(elsewhere, 0), -1);
    fFrame.openPath = fPath;
    fBoxes.SetAnswers({"&Revert"});
    TFormRepository* d = Open();
    EXPECT_EQ(d->RevertFile(2, nullptr), -1);
    EXPECT_EQ(fBoxes.texts.value(1), "Error: Could not write to file '" + fPath + "'. The file could not be reverted.");
    EXPECT_EQ(fFrame.reloaded, 0);
    // Its handle is its own again: a second grab has nothing to regain.
    EXPECT_EQ(fFrame.open->GrabHandle(), 1);
}

TEST_F(RepoDialogFiles, DiffCommandsSetUpTheCompareDialog)
{
    InstallEntry("ZIP.bt", 1, kV1);
    TFormRepository* d = Open();
    d->show();
    CompareDialogAnswers(false);
    d->ActionDiff->trigger();
    EXPECT_EQ(fCompared.value(1), "Repository: ZIP.bt (v1.0)");
    EXPECT_TRUE(d->isVisible()); // rejected: the dialog stays

    // A row's Diff compares that version; Diff with Previous the row and the next older one.
    QTreeWidget* versions = d->TreeTemplateVersions;
    const auto openMenu = [versions](int row) {
        auto* button = qobject_cast<QToolButton*>(versions->itemWidget(versions->topLevelItem(row), 0));
        emit button->menu()->aboutToShow();
    };
    openMenu(0);
    CompareDialogAnswers(false);
    d->ActionDiffVersion->trigger();
    EXPECT_EQ(fCompared.value(1), "Repository: ZIP.bt (v1.1)");
    CompareDialogAnswers(false);
    d->ActionDiffPrevious->trigger();
    EXPECT_EQ(fCompared, (QStringList{"Repository: ZIP.bt (v1.1)", "Repository: ZIP.bt (v1.0)"}));
    // The oldest row has no older one.
    openMenu(1);
    fCompared.clear();
    const int made = fHost.compareAllocations;
    d->ActionDiffPrevious->trigger();
    EXPECT_EQ(fHost.compareAllocations, made);
}

TEST_F(RepoDialogFiles, EditViewAndInstalledInformation)
{
    InstallEntry("ZIP.bt", 1, kV1);
    TFormRepository* d = Open();
    d->show();
    d->ActionEdit->trigger();
    EXPECT_EQ(fHost.shownFiles, QStringList{fPath});
    EXPECT_FALSE(d->isVisible());

    // View: a copy in the temporary folder.
    d->show();
    QTreeWidget* versions = d->TreeTemplateVersions;
    qobject_cast<QToolButton*>(versions->itemWidget(versions->topLevelItem(1), 0))->click();
    ASSERT_EQ(fHost.shownFiles.size(), 2);
    EXPECT_TRUE(fHost.shownFiles[1].startsWith(fRepository->GetRepositoryTempDir(1)))
        << fHost.shownFiles[1].toStdString();
    EXPECT_EQ(ReadAll(fHost.shownFiles[1]), kV1);

    // Hidden until the options dialog registers its viewer.
    EXPECT_FALSE(d->ActionViewInstalled->isVisible());
    RecordingViewer viewer;
    TFormRepository::SetInstalledRecordViewer(&viewer);
    EXPECT_TRUE(d->ActionViewInstalled->isVisible());
    d->show();
    d->ActionViewInstalled->trigger();
    EXPECT_EQ(viewer.shown, QStringList{"0" + fPath});
    TFormRepository::SetInstalledRecordViewer(nullptr);
    EXPECT_FALSE(d->ActionViewInstalled->isVisible());
}
