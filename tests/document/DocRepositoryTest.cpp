// A document's repository state (installed, modified, update, conflict) on its icons and tool tips, its
// repository menu's entries, and what the entries ask of the repository.

#include "BoxAnswerer.h"
#include "ChromeFixture.h"
#include "RDocumentRepositoryLink.h"
#include "RScript.h"
#include "RTemplate.h"
#include "RToolButton.h"

#include <QCryptographicHash>
#include <QMenu>
#include <functional>
#include <map>
#include <set>

namespace {

// The repository as records by id, recording what the menu asks of it.
class FakeRepository : public RDocumentRepositoryLink
{
public:
    bool FindRecord(int id, int skipExcluded, Record* record) override
    {
        auto it = records.find(id);
        if (it == records.end() || (skipExcluded && excluded.count(id)))
            return false;
        *record = it->second;
        return true;
    }
    int FindMostRecentID(int id) override
    {
        calls << QStringLiteral("FindMostRecentID %1").arg(id);
        return mostRecent;
    }
    int Install(int id) override
    {
        calls << QStringLiteral("Install %1").arg(id);
        if (install)
            install(id);
        return 0;
    }
    void CheckForModifications(int id, TFormEdit*) override { calls << QStringLiteral("Check %1").arg(id); }
    void Diff(int id, const QString& filename) override
    {
        calls << QStringLiteral("Diff %1 %2").arg(id).arg(QFileInfo(filename).fileName());
    }
    void RevertFile(int id, TFormEdit*) override { calls << QStringLiteral("Revert %1").arg(id); }
    void RequestDelete(int type, const QString& name) override
    {
        calls << QStringLiteral("RequestDelete %1 %2").arg(type).arg(name);
    }
    void Submit(int type, TFormEdit*) override { calls << QStringLiteral("Submit %1").arg(type); }
    void ShowRepositoryDialog(int type, int id) override { calls << QStringLiteral("Show %1 %2").arg(type).arg(id); }
    bool CanViewInstalled() override { return viewer; }
    void ViewInstalled(int type, const QString& filename) override
    {
        calls << QStringLiteral("ViewInstalled %1 %2").arg(type).arg(QFileInfo(filename).fileName());
    }

    std::map<int, Record> records;
    std::set<int> excluded;
    int mostRecent = -1;
    bool viewer = false;
    std::function<void(int)> install;
    QStringList calls;
};

const QByteArray kInstalled = "// File: ZyqProbe.bt\n// Version: 1.0\nstruct X { int a; } x;\n";
const QByteArray kConflict = "<<<<<<< mine\nint a;\n=======\nint b;\n>>>>>>> theirs\n";

QString Sha1(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
}

class DocRepository : public ChromeFixture
{
protected:
    void SetUp() override
    {
        ChromeFixture::SetUp();
        fConfig.fConfigFilename = fDir.Path(QStringLiteral("config.cfg"));
        fSavedLink = R_GetDocumentRepositoryLink();
        R_SetDocumentRepositoryLink(&fRepository);
    }
    void TearDown() override
    {
        R_SetDocumentRepositoryLink(fSavedLink);
        ChromeFixture::TearDown();
    }
    // An installed template entry for the file with that id, and its record.
    void Install(const QString& path, int id, const QString& version, const QByteArray& published, bool newest)
    {
        auto* entry = new RTemplate;
        entry->fName = QFileInfo(path).fileName();
        entry->fFilename = path;
        entry->fRepositoryID = id;
        fConfig.AddTemplateInOrder(entry);
        fRepository.records[id] = {QFileInfo(path).fileName(), version, Sha1(published), newest};
    }
    RTemplate* Entry(const QString& path) { return fConfig.FindTemplateByFilename(path, 1, 0); }
    // The repository menu's visible entries, as the menu shows them.
    static QStringList Visible(TFormEdit* document)
    {
        QMenu* menu = document->BuildRepositoryMenu();
        emit menu->aboutToShow();
        QStringList texts;
        for (QAction* action : menu->actions())
            if (action->isVisible() && !action->isSeparator())
                texts << action->text();
        return texts;
    }
    static bool Shows(const QIcon& icon, const QString& name, QSize size)
    {
        const QImage expected = QIcon(QStringLiteral(":/Icons/resources/") + name).pixmap(size).toImage();
        return !expected.isNull() && icon.pixmap(size).toImage() == expected;
    }
    TFormEdit* OpenTemplate(const QByteArray& bytes, const QString& name = QStringLiteral("ZyqProbe.bt"))
    {
        TFormEdit* document = Open(kTemplate, name, bytes);
        document->LocateRepositoryID();
        document->ApplyFloatingButtons();
        return document;
    }

    FakeRepository fRepository;
    BoxAnswerer fBoxes;

private:
    RDocumentRepositoryLink* fSavedLink = nullptr;
};

const QStringList kInstalledMenu = {"&Update from Repository",
                                    "Submit to Repository...",
                                    "Check for &Modifications...",
                                    "Diff...",
                                    "Revert...",
                                    "Delete...",
                                    "&View Repository Information..."};
const QStringList kPlainMenu = {"Submit to Repository...", "&View Repository..."};

TEST_F(DocRepository, StateGivesIconsToolTipAndEntries)
{
    const struct
    {
        const char* name;
        int id;
        bool record;
        bool newest;
        bool sameBytes;
        bool conflict;
        bool edit;
        const char* icon; // file bar; null: the form's own icon stays
        const char* floating;
        const char* tip;
    } cases[] = {
        {"not installed", 0, false, false, true, false, false, nullptr, nullptr,
         "Repository Status:\nFile not in repository"},
        {"id without record", 7, false, false, true, false, false, nullptr, nullptr,
         "Repository Status:\nFile not in repository"},
        {"conflict", 7, true, false, false, true, false, "RepFileConflict.png", "RepFileConflict_20.png",
         "Repository Status:\nInstalled from Repository (v1.0)\nCONFLICT\nLocally Modified\nUpdate Available"},
        {"update and modified", 7, true, false, false, false, false, "RepFileUpdateMod.png", "RepFileUpdateMod_20.png",
         "Repository Status:\nInstalled from Repository (v1.0)\nLocally Modified\nUpdate "
         "Available"},
        {"update", 7, true, false, true, false, false, "RepFileUpdate.png", "RepFileUpdate_20.png",
         "Repository Status:\nInstalled from Repository (v1.0)\nUpdate Available"},
        {"update, unsaved edit", 7, true, false, true, false, true, "RepFileUpdateMod.png", "RepFileUpdateMod_20.png",
         "Repository Status:\nInstalled from Repository (v1.0)\nLocally Modified\nUpdate Available"},
        {"modified", 7, true, true, false, false, false, "RepFileMod.png", "RepFileMod_20.png",
         "Repository Status:\nInstalled from Repository (v1.0)\nLocally Modified"},
        {"plain", 7, true, true, true, false, false, "RepFile.png", "RepFile_20.png",
         "Repository Status:\nInstalled from Repository (v1.0)"},
    };
    // One configured entry for the file; id 0 means not installed.
    auto* entry = new RTemplate;
    entry->fFilename = fDir.Write(QStringLiteral("ZyqProbe.bt"), kInstalled);
    fConfig.AddTemplateInOrder(entry);
    for (const auto& c : cases) {
        const QByteArray bytes = c.conflict ? kConflict : kInstalled;
        const QString path = fDir.Write(QStringLiteral("ZyqProbe.bt"), bytes);
        fConfig.fRepositoryConflicts.clear();
        fRepository.records.clear();
        entry->fRepositoryID = c.id;
        if (c.record)
            fRepository.records[c.id] = {"ZyqProbe.bt", "1.0", Sha1(c.sameBytes ? bytes : QByteArray("other")),
                                         c.newest};
        if (c.conflict)
            fConfig.AddRepositoryConflict(path);
        TFormEdit* document = OpenTemplate(bytes);
        if (c.edit) {
            RFile* file = document->GetFile();
            ASSERT_TRUE(file) << c.name;
            const unsigned char byte = 'x';
            ASSERT_GT(file->InsertBytes(0, 1, &byte, 0, 1), 0);
            document->SetTitle();
        }
        const bool installed = c.icon != nullptr;
        EXPECT_EQ(document->GetRepositoryID(), installed ? c.id : 0) << c.name;
        RToolButton* floating = document->GetFloatingRepository();
        ASSERT_TRUE(floating) << c.name;
        EXPECT_FALSE(floating->isHidden()) << c.name;
        EXPECT_EQ(floating->toolTip(), QString::fromLatin1(c.tip)) << c.name;
        RToolButton* barIcon = document->GetFileBarArea()->ButtonRepositoryIcon;
        if (installed) {
            EXPECT_TRUE(Shows(floating->icon(), c.floating, QSize(20, 20))) << c.name;
            EXPECT_TRUE(Shows(barIcon->icon(), c.icon, QSize(11, 13))) << c.name;
            EXPECT_EQ(barIcon->toolTip(), QString::fromLatin1(c.tip)) << c.name;
        } else {
            EXPECT_TRUE(Shows(barIcon->icon(), "RepFile.png", QSize(11, 13))) << "the form's own icon stays";
            EXPECT_EQ(barIcon->toolTip(), QStringLiteral("Run")) << c.name;
        }
        EXPECT_EQ(Visible(document), installed ? kInstalledMenu : kPlainMenu) << c.name;
        gEditList.clear();
    }
}

TEST_F(DocRepository, StaleConflictIsDroppedAndWrittenAtOnce)
{
    Install(fDir.Write(QStringLiteral("ZyqProbe.bt"), kConflict), 7, "1.0", kConflict, true);
    for (const char* missing : {"<<<<<<<", "=======", ">>>>>>>"}) {
        QByteArray bytes = kConflict;
        bytes.replace(missing, "x");
        const QString path = fDir.Write(QStringLiteral("ZyqProbe.bt"), bytes);
        fRepository.records[7].hash = Sha1(bytes);
        fConfig.fRepositoryConflicts.clear();
        fConfig.AddRepositoryConflict(path);
        QFile::remove(fConfig.fConfigFilename);
        TFormEdit* document = OpenTemplate(bytes);
        EXPECT_EQ(fConfig.FindRepositoryConflict(path), -1) << missing;
        EXPECT_TRUE(QFile::exists(fConfig.fConfigFilename)) << "written at once";
        EXPECT_EQ(document->GetFloatingRepository()->toolTip(),
                  QStringLiteral("Repository Status:\nInstalled from Repository (v1.0)"));
        gEditList.clear();
    }
}

TEST_F(DocRepository, ExcludedRecordCountsAsNotInstalled)
{
    const QString path = fDir.Write(QStringLiteral("ZyqProbe.bt"), kInstalled);
    Install(path, 7, "1.0", kInstalled, true);
    fRepository.excluded.insert(7);
    TFormEdit* document = OpenTemplate(kInstalled);
    EXPECT_EQ(document->GetRepositoryID(), 0);
    EXPECT_EQ(document->GetFloatingRepository()->toolTip(),
              QStringLiteral("Repository Status:\nFile not in repository"));
}

TEST_F(DocRepository, UpdateInstallsTheNewestVersionOrSaysWhy)
{
    const QString path = fDir.Write(QStringLiteral("ZyqProbe.bt"), kInstalled);
    Install(path, 7, "1.0", kInstalled, true);
    TFormEdit* document = OpenTemplate(kInstalled);
    document->ActionRepositoryUpdate->trigger();
    EXPECT_EQ(fBoxes.texts, QStringList{"No new version could be located to install. The current file is up to date."});
    EXPECT_TRUE(fRepository.calls.isEmpty());

    fRepository.records[7].newest = false;
    document->LocateRepositoryID();
    fBoxes.texts.clear();
    document->ActionRepositoryUpdate->trigger();
    EXPECT_EQ(fBoxes.texts, QStringList{"Could not update file to the latest version."});

    // The install moves the entry to the new id and asks the documents again, as the repository does.
    fRepository.mostRecent = 8;
    fRepository.records[8] = {"ZyqProbe.bt", "1.1", Sha1(kInstalled), true};
    fRepository.install = [this, path](int id) {
        Entry(path)->fRepositoryID = id;
        for (TFormEdit* open : gEditList)
            open->LocateRepositoryID();
    };
    fBoxes.texts.clear();
    fRepository.calls.clear();
    document->ActionRepositoryUpdate->trigger();
    EXPECT_EQ(fRepository.calls, (QStringList{"FindMostRecentID 7", "Install 8"}));
    EXPECT_EQ(fBoxes.texts, QStringList{"Updated to version 1.1."});
    EXPECT_EQ(document->GetFloatingRepository()->toolTip(),
              QStringLiteral("Repository Status:\nInstalled from Repository (v1.1)"));
}

TEST_F(DocRepository, EntriesReachTheRepository)
{
    const QString path = fDir.Write(QStringLiteral("ZyqProbe.bt"), kInstalled);
    Install(path, 7, "1.0", kInstalled, true);
    TFormEdit* document = OpenTemplate(kInstalled);
    for (QAction* action :
         {document->ActionRepositoryCheck, document->ActionRepositoryDiff, document->ActionRepositoryRevert,
          document->ActionRepositoryDelete, document->ActionRepositoryViewLog, document->ActionRepositorySubmit})
        action->trigger();
    document->GetFileBarArea()->ButtonRepositoryIcon->click();
    EXPECT_EQ(fRepository.calls, (QStringList{"Check 7", "Diff 7 ZyqProbe.bt", "Revert 7",
                                              "RequestDelete 0 ZyqProbe.bt", "Show 0 7", "Submit 0", "Show 0 7"}));

    // View Installed Information only while the options dialog can show the entry.
    EXPECT_FALSE(Visible(document).contains("View &Installed Information..."));
    fRepository.viewer = true;
    EXPECT_TRUE(Visible(document).contains("View &Installed Information..."));
    fRepository.calls.clear();
    document->ActionRepositoryViewInstalled->trigger();
    EXPECT_EQ(fRepository.calls, QStringList{"ViewInstalled 0 ZyqProbe.bt"});

    // A record gone since: the deletion request says so.
    fRepository.records.clear();
    fRepository.calls.clear();
    document->ActionRepositoryDelete->trigger();
    EXPECT_EQ(fBoxes.texts, QStringList{"Error: Could not locate repository ID '7'."});
    EXPECT_TRUE(fRepository.calls.isEmpty());
}

TEST_F(DocRepository, ScriptWithoutIdOffersSubmitAndTheScriptsPage)
{
    TFormEdit* script = Open(kScript, QStringLiteral("Tool.zsc"), "// File: Tool.zsc\n");
    script->LocateRepositoryID();
    EXPECT_EQ(Visible(script), kPlainMenu);
    script->ActionRepositoryView->trigger();
    EXPECT_EQ(fRepository.calls, QStringList{"Show 1 0"});
}

TEST_F(DocRepository, SubmitAsksToSaveFirst)
{
    const QString path = fDir.Write(QStringLiteral("ZyqProbe.bt"), kInstalled);
    Install(path, 7, "1.0", kInstalled, true);
    TFormEdit* document = OpenTemplate(kInstalled);
    const unsigned char byte = 'x';
    ASSERT_GT(document->GetFile()->InsertBytes(0, 1, &byte, 0, 1), 0);
    fBoxes.SetAnswers({"&Cancel"});
    document->ActionRepositorySubmit->trigger();
    EXPECT_EQ(fBoxes.texts,
              QStringList{"This file must be saved before it can be submitted. Save changes to 'ZyqProbe.bt'?"});
    EXPECT_TRUE(fChrome.saved.empty());
    EXPECT_TRUE(fRepository.calls.isEmpty());
    // Saved through the main window; a save that leaves the file unsaved stops the submit.
    fBoxes.SetAnswers({"&Save"});
    document->ActionRepositorySubmit->trigger();
    EXPECT_EQ(fChrome.saved, std::vector<TFormEdit*>{document});
    EXPECT_TRUE(fRepository.calls.isEmpty());
}

TEST_F(DocRepository, ButtonsOpenTheMenuAndShowAsConfigured)
{
    const QString path = fDir.Write(QStringLiteral("ZyqProbe.bt"), kInstalled);
    Install(path, 7, "1.0", kInstalled, true);
    TFormEdit* document = OpenTemplate(kInstalled);
    RToolButton* floating = document->GetFloatingRepository();
    EXPECT_EQ(floating->menu(), document->BuildRepositoryMenu());
    EXPECT_EQ(floating->popupMode(), QToolButton::InstantPopup);
    EXPECT_EQ(document->BuildRepositoryMenu()->title(), QStringLiteral("Repos&itory"));
    fConfig.fFileBarRepository = 0;
    document->ApplyFloatingButtons();
    EXPECT_TRUE(floating->isHidden());
    EXPECT_FALSE(document->GetFloatingRun()->isHidden());

    // The file bar's group on a template: the button with the menu, and the state icon while installed.
    fConfig.fOldFileBar = 1;
    fConfig.fOldFileBarScripts = 1;
    document->ApplyFileBar();
    RScrollAreaZyq* area = document->GetFileBarArea();
    ASSERT_FALSE(area->FileBar->isHidden());
    EXPECT_FALSE(area->ButtonRepository->isHidden());
    EXPECT_EQ(area->ButtonRepository->text(), QStringLiteral("Repository"));
    EXPECT_EQ(area->ButtonRepository->menu(), document->BuildRepositoryMenu());
    EXPECT_FALSE(area->ButtonRepositoryIcon->isHidden());
    // Right after the button, and Run on File 15 pixels after the icon.
    EXPECT_EQ(area->ButtonRepositoryIcon->x(), area->ButtonRepository->geometry().right() + 1);
    EXPECT_EQ(area->ButtonChooseFile->x(), area->ButtonRepositoryIcon->geometry().right() + 1 + 15);
}

} // namespace
