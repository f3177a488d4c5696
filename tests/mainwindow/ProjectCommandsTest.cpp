#include "FormProject.h"
#include "FormProjectFolder.h"
#include "FormZyqEd.h"
#include "RConfig.h"
#include "RMainGlobals.h"
#include "RProject.h"
#include "RUtilFile.h"
#include "SaveWindowFixture.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <ostream>
#include <string>

namespace {

QString S(const char* text)
{
    return QString::fromUtf8(text);
}

const QByteArray kHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                         "<_zyqeditor_project version=\"1.0\">\n";

QByteArray Options(bool workspace, bool relative, bool autoSave)
{
    const auto flag = [](bool on) { return QByteArray(on ? "true" : "false"); };
    return " <include_workspace>" + flag(workspace) + "</include_workspace>\n <relative_paths>" + flag(relative) +
           "</relative_paths>\n <auto_save>" + flag(autoSave) + "</auto_save>\n";
}

class ProjectCommands : public SaveWindowFixture
{
protected:
    void SetUp() override
    {
        SaveWindowFixture::SetUp();
        fSavedDefaults = TFormProject::fOptions;
        gConfig->fLastProjectDir = fDir.Path(QString());
        gConfig->fLastProjectAddDir = fDir.Path(QString());
        // The project's part of the title then stands in the window title itself.
        gConfig->tabTitleBar = 0;
    }
    void TearDown() override
    {
        TFormProject::fAnswer = nullptr;
        TFormProject::fOptions = fSavedDefaults;
        fWindow->ProjectCommands()->SetProject(nullptr);
        SaveWindowFixture::TearDown();
    }
    // The new-project dialog accepted with the three boxes as given.
    void AcceptNew(bool workspace, bool relative, bool autoSave)
    {
        TFormProject::fAnswer = [=](TFormProject* dialog) {
            dialog->CheckStoreWorkspace->setChecked(workspace);
            dialog->CheckRelative->setChecked(relative);
            dialog->CheckAutoSave->setChecked(autoSave);
            dialog->GetAcceptButton()->click();
        };
    }
    // A project file in the test folder, opened as the current project.
    QString OpenProject(const char* name, const QByteArray& body, bool workspace = false, bool autoSave = false)
    {
        const QString file =
            fDir.Write(S(name), kHead + Options(workspace, true, autoSave) + body + "</_zyqeditor_project>\n");
        EXPECT_EQ(fWindow->ProjectCommands()->Open(file), 0);
        return file;
    }

    TFormProjectOptions fSavedDefaults;
};

} // namespace

TEST_F(ProjectCommands, NewProjectIsNewAndModifiedUntilSavedAs)
{
    AcceptNew(false, true, false);
    fWindow->on_ActionProjectNew_triggered();
    RProject* project = gProject;
    ASSERT_TRUE(project);
    EXPECT_EQ(project->fFilename, fDir.Path(S("Project1.zpj")));
    EXPECT_EQ(project->fUntitled, 1);
    EXPECT_EQ(project->fModified, 1);
    EXPECT_TRUE(fFrame->windowTitle().contains(S("[Project1*]"))) << fFrame->windowTitle().toStdString();
    EXPECT_EQ(fWindow->ProjectCommands()->SetModified(0, 1), 0);
    EXPECT_EQ(project->fModified, 1);

    // Adds leave a new project new and modified; its file is not written.
    fChosen = {fDir.Write(S("a.bin"), "a"), fDir.Write(S("b.bin"), "b")};
    EXPECT_EQ(fWindow->ProjectCommands()->AddExistingFiles(project, nullptr), 2);
    EXPECT_EQ(Status(), S("Added 2 files to the project."));
    EXPECT_EQ(project->fUntitled, 1);
    EXPECT_FALSE(QFile::exists(project->fFilename));

    // Save is Save As; cancelling it changes nothing.
    fDialogs.clear();
    fChosen.clear();
    fWindow->on_ActionProjectSave_triggered();
    ASSERT_EQ(fDialogs.size(), 1u);
    EXPECT_EQ(fDialogs[0].caption, S("Save Project"));
    EXPECT_EQ(fDialogs[0].filter, S("Zyq Project Files (*.zpj);;All Files (*)"));
    EXPECT_EQ(project->fUntitled, 1);
    EXPECT_EQ(project->fModified, 1);

    const QString target = fDir.Path(S("p.zpj"));
    fChosen = {target};
    fWindow->on_ActionProjectSave_triggered();
    EXPECT_EQ(ReadAll(target), kHead + Options(false, true, false) +
                                   " <file>a.bin</file>\n <file>b.bin</file>\n</_zyqeditor_project>\n");
    EXPECT_EQ(Status(), S("Saved project."));
    EXPECT_EQ(project->fUntitled, 0);
    EXPECT_EQ(project->fModified, 0);
    EXPECT_EQ(gConfig->fRecentProjects.Get(0), target);
    EXPECT_EQ(gConfig->fLastProject, target);
    EXPECT_FALSE(fFrame->windowTitle().contains(QLatin1Char('*')));
}

TEST_F(ProjectCommands, NewProposesTheLastNumberWhenAllAreTaken)
{
    for (int i = 1; i <= 100; ++i)
        fDir.Write(S("Project%1.zpj").arg(i), "x");
    AcceptNew(false, true, false);
    fWindow->on_ActionProjectNew_triggered();
    ASSERT_TRUE(gProject);
    EXPECT_EQ(gProject->fFilename, fDir.Path(S("Project100.zpj")));

    // A cancelled dialog keeps the project that was current.
    RProject* before = gProject;
    TFormProject::fAnswer = [](TFormProject*) {};
    fWindow->on_ActionProjectNew_triggered();
    EXPECT_EQ(gProject, before);
}

TEST_F(ProjectCommands, AutoSaveWritesAtOnceAndLeavesTheProjectClean)
{
    const QString file = OpenProject("auto.zpj", QByteArray(), false, true);
    fChosen = {fDir.Write(S("x.bin"), "x")};
    EXPECT_EQ(fWindow->ProjectCommands()->AddExistingFiles(gProject, nullptr), 1);
    EXPECT_EQ(gProject->fModified, 0);
    EXPECT_EQ(ReadAll(file), kHead + Options(false, true, true) + " <file>x.bin</file>\n</_zyqeditor_project>\n");
    // Nothing new: no change, the message says so.
    EXPECT_EQ(fWindow->ProjectCommands()->AddExistingFiles(gProject, nullptr), 0);
    EXPECT_EQ(Status(), S("No new files were added to the project."));
}

TEST_F(ProjectCommands, WithoutAutoSaveAChangeMarksTheProjectAndCloseAsks)
{
    const QString file = OpenProject("p.zpj", QByteArray());
    EXPECT_EQ(fWindow->ProjectCommands()->SetModified(1, 1), 1);
    EXPECT_EQ(gProject->fModified, 1);
    EXPECT_TRUE(fFrame->windowTitle().contains(S("[p*]")));

    fAnswer = QMessageBox::RejectRole;
    EXPECT_EQ(fWindow->ProjectCommands()->Close(1), -1);
    ASSERT_EQ(fQuestions.size(), 1u);
    EXPECT_EQ(fQuestions[0].text, S("Save changes to project '") + file + S("'?"));
    EXPECT_EQ(fQuestions[0].buttons, (QStringList{S("&Save"), S("&Discard"), S("&Cancel")}));
    EXPECT_TRUE(gProject);

    fAnswer = QMessageBox::DestructiveRole;
    gConfig->fLastProject = file;
    fWindow->on_ActionProjectClose_triggered();
    EXPECT_FALSE(gProject);
    EXPECT_EQ(Status(), S("Closed project."));
    EXPECT_EQ(gConfig->fLastProject, QString());
}

TEST_F(ProjectCommands, OpenRemembersTheLastProjectAndReportsDamage)
{
    const QString file = OpenProject("p.zpj", " <file>a.bin</file>\n");
    EXPECT_EQ(Status(), S("Opened project '") + file + S("'."));
    EXPECT_EQ(gConfig->fLastProject, file);
    EXPECT_EQ(gConfig->fRecentProjects.Get(0), file);
    EXPECT_EQ(gProject->GetRecord(0, nullptr)->name, fDir.Path(S("a.bin")));

    const QString cut = fDir.Write(S("cut.zpj"), kHead + Options(false, true, false) + " <file>a</file>\n");
    EXPECT_EQ(fWindow->ProjectCommands()->Open(cut), 0);
    EXPECT_EQ(Status(), S("Project 'cut.zpj' was missing an end tag. File may contain incorrect data."));

    // A missing file: the current project stays and the name still goes on top.
    RProject* current = gProject;
    CloseBoxes();
    const QString missing = fDir.Path(S("gone.zpj"));
    EXPECT_EQ(fWindow->ProjectCommands()->Open(missing), -1);
    EXPECT_EQ(Status(), S("Could not open project '") + missing + S("'."));
    EXPECT_EQ(BoxTexts(), QStringList{S("Warning: Could not open project file ") + missing});
    EXPECT_EQ(gProject, current);
    EXPECT_EQ(gConfig->fRecentProjects.Get(0), missing);
}

TEST_F(ProjectCommands, OpenThenCancelLeavesThePreviousProjectClosed)
{
    OpenProject("p.zpj", QByteArray());
    fChosen.clear();
    fWindow->on_ActionProjectOpen_triggered();
    EXPECT_FALSE(gProject);
    ASSERT_EQ(fDialogs.size(), 1u);
    EXPECT_EQ(fDialogs[0].caption, S("Open Project/Workspace"));
}

TEST_F(ProjectCommands, AProjectWithItsWorkspaceAsksAboutModifiedDocuments)
{
    OpenProject("p.zpj", QByteArray());
    RProject* current = gProject;
    TFormEdit* modified = Open(fDir.Write(S("m.bin"), "m"));
    ASSERT_TRUE(modified);
    Poke(modified, 0, 'n');
    const QString keeps = fDir.Write(S("w.zpj"), kHead + Options(true, true, false) + "</_zyqeditor_project>\n");
    fAnswer = QMessageBox::RejectRole;
    EXPECT_EQ(fWindow->ProjectCommands()->Open(keeps), -90);
    EXPECT_EQ(gProject, current);
    EXPECT_EQ(gEditList, QList<TFormEdit*>{modified});
}

TEST_F(ProjectCommands, ProjectSaveFailureKeepsTheOldNameAndTheModifiedState)
{
    const QString file = OpenProject("p.zpj", QByteArray());
    gProject->fModified = 1;
    const QByteArray before = ReadAll(file);
    const QString blocked = fDir.Path(S("blocked.zpj"));
    ASSERT_TRUE(QDir().mkpath(blocked + S(".tmp")));
    CloseBoxes();
    EXPECT_EQ(fWindow->ProjectCommands()->Save(blocked), -1);
    EXPECT_EQ(BoxTexts(), QStringList{S("Error: Could not write to the project file '") + blocked + S("'.")});
    EXPECT_EQ(gProject->fFilename, file);
    EXPECT_EQ(gProject->fModified, 1);
    EXPECT_EQ(ReadAll(file), before);
}

// The change check by the reload choice and the answer: its result, the choice after it and whether the project
// was read again.
struct ChangeCase
{
    const char* label;
    int policy;
    int answer;
    int result;
    int policyAfter;
    bool asked;
    bool reloaded;
};

void PrintTo(const ChangeCase& c, std::ostream* os)
{
    *os << c.label;
}

class ProjectCommandsChange : public ProjectCommands, public ::testing::WithParamInterface<ChangeCase>
{
};

TEST_P(ProjectCommandsChange, AsksReloadsOrIgnoresByTheChoice)
{
    const ChangeCase& c = GetParam();
    const QString file = OpenProject("p.zpj", QByteArray());
    RProject* before = gProject;
    before->fReloadPolicy = c.policy;
    // The recorded time is stale: the file looks changed.
    before->fFileTime -= 10;
    const Rint64 stale = before->fFileTime;
    fAnswer = c.answer;
    EXPECT_EQ(fWindow->ProjectCommands()->CheckForChange(before), c.result);
    EXPECT_EQ(!fQuestions.empty(), c.asked);
    if (c.asked) {
        EXPECT_EQ(fQuestions[0].text, S("Warning: Project '") + file +
                                          S("' has been modified on disk.\n\nDo you wish to reload the project?"));
        EXPECT_EQ(fQuestions[0].buttons, (QStringList{S("&Reload"), S(" &Always Reload "), S("&Ignore")}));
    }
    EXPECT_EQ(gProject != before, c.reloaded);
    EXPECT_EQ(gProject->fReloadPolicy, c.policyAfter);
    if (c.policy == 2) {
        EXPECT_EQ(gProject->fFileTime, stale);
    }
}

INSTANTIATE_TEST_SUITE_P(, ProjectCommandsChange,
                         ::testing::Values(ChangeCase{"AskReload", 0, QMessageBox::AcceptRole, 1, 0, true, true},
                                           ChangeCase{"AskAlwaysReload", 0, QMessageBox::YesRole, 1, 1, true, true},
                                           ChangeCase{"AskIgnore", 0, QMessageBox::RejectRole, 0, 0, true, false},
                                           ChangeCase{"AskAlwaysIgnore", 0, QMessageBox::NoRole, 0, 2, true, false},
                                           ChangeCase{"AlwaysReload", 1, QMessageBox::RejectRole, 1, 1, false, true},
                                           ChangeCase{"AlwaysIgnore", 2, QMessageBox::AcceptRole, -1, 2, false, false}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(ProjectCommands, OpeningAgainStartsWithTheQuestion)
{
    const QString file = OpenProject("p.zpj", QByteArray());
    gProject->fReloadPolicy = 2;
    EXPECT_EQ(fWindow->ProjectCommands()->Open(file), 0);
    EXPECT_EQ(gProject->fReloadPolicy, 0);
    gProject->fReloadPolicy = 1;
    EXPECT_EQ(fWindow->ProjectCommands()->Reload(gProject), 1);
    EXPECT_EQ(gProject->fReloadPolicy, 1);
    EXPECT_EQ(fWindow->ProjectCommands()->Reload(nullptr), 0);
}

TEST_F(ProjectCommands, RemoveReportsFilesAndFoldersAndLeavesLiveListings)
{
    OpenProject("p.zpj", " <folder name=\"f\" open=\"true\">\n  <file>a.bin</file>\n </folder>\n"
                         " <file>b.bin</file>\n");
    RProjectRecord* live = gProject->AddFile(S("live"), nullptr, RProjectRecord::kLiveFolder, 1, 0, -1);
    live->directory = fDir.Path(S("live"));
    ASSERT_TRUE(QDir().mkpath(live->directory));
    fDir.Write(S("live/x.c"), "x");
    gProject->ScanFolderForFiles(live);
    ASSERT_EQ(live->GetNumChildren(), 1);
    const QString before = Status();
    EXPECT_EQ(fWindow->ProjectCommands()->Remove(gProject, live->GetChild(0)), 0);
    EXPECT_EQ(Status(), before);
    EXPECT_EQ(live->GetNumChildren(), 1);

    EXPECT_EQ(fWindow->ProjectCommands()->Remove(gProject, gProject->GetRecord(1, nullptr)), 1);
    EXPECT_EQ(Status(), S("Removed 1 files from the project."));
    EXPECT_EQ(fWindow->ProjectCommands()->Remove(gProject, gProject->GetRecord(0, nullptr)), 1);
    EXPECT_EQ(Status(), S("Removed 1 folders from the project."));
}

TEST_F(ProjectCommands, FoldersAndTheCurrentFileAreAdded)
{
    OpenProject("p.zpj", QByteArray());
    EXPECT_EQ(fWindow->ProjectCommands()->AddCurrentFile(gProject, nullptr), -1);
    EXPECT_EQ(Status(), S("No new files were added to the project."));
    ASSERT_TRUE(Open(fDir.Write(S("c.bin"), "c")));
    EXPECT_EQ(fWindow->ProjectCommands()->AddCurrentFile(gProject, nullptr), 1);
    EXPECT_EQ(Status(), S("Added 1 files to the project."));
    EXPECT_EQ(fWindow->ProjectCommands()->AddOpenFiles(gProject, nullptr), 0);

    RProjectRecord* folder = fWindow->ProjectCommands()->AddNewFolder(gProject, nullptr);
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder->name, S("Folder1"));
    EXPECT_EQ(gProject->fModified, 1);

    fWindow->UpdateMenus(1);
    EXPECT_FALSE(fWindow->ActionProjectRefresh->isEnabled());
    fChosen = {fDir.Path(QString())};
    TFormProjectFolder::fAnswer = [](TFormProjectFolder* dialog) { dialog->GetAcceptButton()->click(); };
    EXPECT_EQ(fWindow->ProjectCommands()->AddExistingFolder(gProject, nullptr), 1);
    TFormProjectFolder::fAnswer = nullptr;
    EXPECT_TRUE(fWindow->ActionProjectRefresh->isEnabled());
}

TEST_F(ProjectCommands, ClearRecentProjectsAsksFirst)
{
    gConfig->fRecentProjects.Add(S("/p/a.zpj"));
    fAnswer = QMessageBox::RejectRole;
    fWindow->ProjectCommands()->ClearRecentProjects();
    EXPECT_EQ(gConfig->fRecentProjects.GetCount(), 1);
    ASSERT_EQ(fQuestions.size(), 1u);
    EXPECT_EQ(fQuestions[0].text, S("Are you sure you want to clear all projects from the Recent Projects list?"));
    EXPECT_EQ(fQuestions[0].buttons, (QStringList{S("&Clear"), S("Can&cel"), QString()}));
    fAnswer = QMessageBox::AcceptRole;
    fWindow->ProjectCommands()->ClearRecentProjects();
    EXPECT_EQ(gConfig->fRecentProjects.GetCount(), 0);
}

TEST_F(ProjectCommands, TheMenuFollowsTheProject)
{
    fWindow->UpdateMenus(1);
    for (QAction* action :
         {fWindow->ActionProjectSave, fWindow->ActionProjectSaveAs, fWindow->ActionProjectClose,
          fWindow->ActionProjectOptions, fWindow->ActionProjectRefresh, fWindow->MenuProjectAdd->menuAction()})
        EXPECT_FALSE(action->isEnabled()) << action->text().toStdString();
    EXPECT_TRUE(fWindow->ActionProjectNew->isEnabled());
    EXPECT_TRUE(fWindow->ActionProjectOpen->isEnabled());
    OpenProject("p.zpj", QByteArray());
    for (QAction* action : {fWindow->ActionProjectSave, fWindow->ActionProjectSaveAs, fWindow->ActionProjectClose,
                            fWindow->ActionProjectOptions, fWindow->MenuProjectAdd->menuAction()})
        EXPECT_TRUE(action->isEnabled()) << action->text().toStdString();
    EXPECT_FALSE(fWindow->ActionProjectAddCurrentFile->isEnabled());
}

TEST_F(ProjectCommands, OptionsOfTheOpenProjectMarkItModified)
{
    const QString file = OpenProject("p.zpj", QByteArray(), false, true);
    TFormProject::fAnswer = [](TFormProject* dialog) {
        EXPECT_EQ(dialog->windowTitle(), S("Project Options - p.zpj"));
        dialog->CheckRelative->setChecked(false);
        dialog->GetAcceptButton()->click();
    };
    fWindow->on_ActionProjectOptions_triggered();
    // Auto-save wrote the changed option at once.
    EXPECT_EQ(gProject->fModified, 0);
    EXPECT_TRUE(ReadAll(file).contains("<relative_paths>false</relative_paths>"));
}

TEST_F(ProjectCommands, SavingTheProjectUnderItsOpenDocumentLetsTheDocumentNotice)
{
    const QString file = OpenProject("p.zpj", QByteArray());
    // An hour old on disk: the save's new time stamp is a change whatever the clock's resolution.
    {
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::ReadWrite));
        ASSERT_TRUE(old.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    }
    TFormEdit* document = Open(file);
    ASSERT_TRUE(document);
    gProject->AddFile(fDir.Path(S("new.bin")), nullptr, RProjectRecord::kFile, 0, 0, -1);
    CloseBoxes();
    EXPECT_EQ(fWindow->ProjectCommands()->Save(file), 0);
    EXPECT_EQ(BoxTexts(), QStringList{S("Warning: File '") + file +
                                      S("' has been modified on disk.\n\nDo you wish to reload the file?")});
    // The document kept a handle it can read through.
    EXPECT_EQ(document->GetFile()->GrabHandle() >= 0, true);
}

namespace {

class NewProjectKeepsDocuments : public ProjectCommands, public ::testing::WithParamInterface<bool>
{
};

// With or without a workspace of its own, a new project starts with the documents that are open, an unsaved edit
// among them, and asks nothing about them.
TEST_P(NewProjectKeepsDocuments, OpenDocumentsAndTheirEditsStay)
{
    const bool workspace = GetParam();
    TFormEdit* clean = Open(fDir.Write(S("clean.bin"), "clean"));
    TFormEdit* edited = Open(fDir.Write(S("edited.bin"), "edited"));
    ASSERT_TRUE(clean && edited);
    Type(edited, 'X');
    const QString editedName = edited->GetFile()->GetName();

    AcceptNew(workspace, true, false);
    fWindow->on_ActionProjectNew_triggered();
    ASSERT_TRUE(gProject);
    EXPECT_EQ(gProject->fIncludeWorkspace, workspace ? 1 : 0);
    EXPECT_TRUE(fQuestions.empty()) << fQuestions[0].text.toStdString();
    EXPECT_EQ(OpenFileCount(), 2);
    RFile* file = fWindow->FindFilePtr(editedName, 0);
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->IsModified());
    QByteArray bytes(int(file->GetSize()), '\0');
    file->ReadBytes(0, file->GetSize(), reinterpret_cast<unsigned char*>(bytes.data()), 1);
    EXPECT_EQ(bytes, QByteArray("Xedited"));
    EXPECT_EQ(ReadAll(editedName), QByteArray("edited"));
}

INSTANTIATE_TEST_SUITE_P(NewProjectKeepsDocuments, NewProjectKeepsDocuments, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "WithItsOwnWorkspace" : "WithoutAWorkspace");
                         });

} // namespace
