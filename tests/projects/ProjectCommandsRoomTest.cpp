// The project commands below the window, over a host that records what they ask of it: closing a project that
// keeps its own workspace gives the program's layout back only once the documents may go, and a workspace file
// opens without touching the project.

#include "RProject.h"
#include "RProjectCommands.h"
#include "RProjectCommandsHost.h"
#include "RWorkspace.h"
#include "TestFiles.h"

#include <QMessageBox>
#include <gtest/gtest.h>
#include <memory>

namespace {

class RecordingProjectHost : public RProjectCommandsHost
{
public:
    RProject* Project() override { return fProject.get(); }
    void ReplaceProject(RProject* project) override { fProject.reset(project); }
    void ShowTitle() override {}
    void UpdateMenu() override {}
    void UpdateTrees() override {}
    void UpdateRecentProjects() override {}
    void ShowStatusMessage(const QString&) override {}
    void ShowCountMessage(int, int, int) override {}
    int Ask(const QString&, const QString&, int, const QString&, int, const QString&, int, const QString&, int) override
    {
        ++fQuestions;
        return fAnswer;
    }
    RFile* DocumentFile(const QString&) override { return nullptr; }
    void CheckDocument(const QString&) override {}
    void ShowFile(const QString&) override {}
    int AskToSaveDocuments() override
    {
        ++fDocumentQuestions;
        return fDocumentsAnswer;
    }
    int SaveProjectWorkspace(int) override { return -1; }
    void StoreShownWorkspace() override { ++fStored; }
    void SaveAppWorkspace() override {}
    void SaveWorkspaceAs(const QString&) override {}
    void LoadWorkspace(RWorkspace* workspace) override
    {
        ++fLoads;
        fLoaded = workspace ? workspace->GetWorkspaceFilename() : QStringLiteral("program");
        fStoredBeforeLoad = fStored > 0;
    }
    void NewWorkspace() override {}
    QWidget* DialogParent() override { return nullptr; }
    void SaveFocus() override {}
    void ReturnFocus() override {}

    std::unique_ptr<RProject> fProject;
    int fAnswer = QMessageBox::RejectRole;
    int fDocumentsAnswer = 0;
    int fQuestions = 0;
    int fDocumentQuestions = 0;
    int fStored = 0;
    int fLoads = 0;
    QString fLoaded;
    bool fStoredBeforeLoad = false;
};

RProject* ProjectOnNoDisk(int includeWorkspace, int modified)
{
    auto* project = new RProject;
    project->fFilename = QStringLiteral("/nowhere/p.zpj");
    project->fIncludeWorkspace = includeWorkspace;
    project->fModified = modified;
    return project;
}

} // namespace

TEST(ProjectCommandsRoom, ClosingGivesTheProgramsLayoutBackOnlyWhenAskedAndAllowed)
{
    const struct
    {
        const char* name;
        int includeWorkspace, modified, reload, documentsAnswer;
        int result;
        bool closed;
        int documentQuestions, loads;
    } cases[] = {
        {"own workspace, reloaded", 1, 0, 1, 0, 0, true, 1, 1},
        {"own workspace, not reloaded", 1, 0, 0, 0, 0, true, 1, 0},
        {"own workspace, documents kept", 1, 0, 1, -1, -1, false, 1, 0},
        {"program's workspace", 0, 0, 1, 0, 0, true, 0, 0},
        // The save question is cancelled: the documents are never asked about.
        {"modified, cancelled", 1, 1, 1, 0, -1, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingProjectHost host;
        RProjectCommands commands(host);
        RProject* project = ProjectOnNoDisk(c.includeWorkspace, c.modified);
        host.fProject.reset(project);
        host.fDocumentsAnswer = c.documentsAnswer;
        EXPECT_EQ(commands.Close(c.reload), c.result);
        EXPECT_EQ(host.Project(), c.closed ? nullptr : project);
        EXPECT_EQ(host.fQuestions, c.modified);
        EXPECT_EQ(host.fDocumentQuestions, c.documentQuestions);
        EXPECT_EQ(host.fLoads, c.loads);
        EXPECT_EQ(host.fLoaded, c.loads ? QStringLiteral("program") : QString());
    }
}

TEST(ProjectCommandsRoom, AWorkspaceFileOpensOverTheStoredLayoutAndKeepsTheProject)
{
    TestDir dir;
    RWorkspace written;
    written.SetWorkspaceFilename(dir.Path(QStringLiteral("w.zwk")));
    ASSERT_GE(written.WriteXML(), 0);

    RecordingProjectHost host;
    RProjectCommands commands(host);
    RProject* project = ProjectOnNoDisk(0, 0);
    host.fProject.reset(project);
    EXPECT_EQ(commands.Open(written.GetWorkspaceFilename()), 202);
    EXPECT_EQ(host.Project(), project);
    EXPECT_EQ(host.fDocumentQuestions, 1);
    ASSERT_EQ(host.fLoads, 1);
    EXPECT_EQ(host.fLoaded, written.GetWorkspaceFilename());
    EXPECT_TRUE(host.fStoredBeforeLoad) << "the layout shown before was lost";

    // Documents kept: nothing loads.
    host.fDocumentsAnswer = -1;
    EXPECT_EQ(commands.Open(written.GetWorkspaceFilename()), -90);
    EXPECT_EQ(host.fLoads, 1);
    EXPECT_EQ(host.Project(), project);
}
