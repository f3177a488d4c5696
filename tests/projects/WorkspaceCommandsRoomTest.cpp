// The workspace commands below the window, over a host that records what they ask of it: which layout comes back at
// start-up, what a rebuild opens and lists, and that a recovery write arriving in the middle of a rebuild leaves the
// configuration alone.

#include "RProject.h"
#include "RWorkspace.h"
#include "RWorkspaceCommands.h"
#include "RWorkspaceCommandsHost.h"

#include <QRect>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <utility>

namespace {

class RecordingWorkspaceHost : public RWorkspaceCommandsHost
{
public:
    RProject* Project() override { return fProject.get(); }
    RTabWidgetStack* Stack(int) override { return nullptr; }
    int FloatingCount() override { return fFloating; }
    void AddFloating(int count) override { fFloating = std::max(fFloating, count); }
    REditPage* CurrentPage() override { return nullptr; }
    void TidyStacks() override { ++fTidied; }
    RFile* DocumentFile(const QString&) override { return nullptr; }
    TFormEdit* FindDocument(const QString&) override { return nullptr; }
    void CloseAll(int ask) override { fCloses << ask; }
    void CloseStartPage() override {}
    int OpenEntry(const RWorkspaceFileEntry& entry, bool select, RList*, TFormEdit** edit) override
    {
        *edit = nullptr;
        fOpened << entry.fileName;
        if (select)
            fSelected = entry.fileName;
        if (fDuringOpen)
            fDuringOpen();
        // The documents open nothing here: names starting with "gone" fail, the others were already open.
        return entry.fileName.startsWith(QLatin1String("gone")) ? -1 : 200;
    }
    void ShowRecoveryDialog(RList*) override {}
    void ShowUnopened(const QStringList& fileNames) override { fUnopened << fileNames; }
    int SyntaxId(const QString&) override { return -1; }
    void SyntaxChanged() override {}
    int SetOutputQuiet(int quiet) override { return std::exchange(fQuiet, quiet); }
    void UpdateFileMenu() override {}
    void WriteConfig() override { ++fConfigWrites; }

    std::unique_ptr<RProject> fProject;
    std::function<void()> fDuringOpen;
    int fFloating = 0;
    int fTidied = 0;
    int fQuiet = 0;
    int fConfigWrites = 0;
    QList<int> fCloses;
    QStringList fOpened;
    QString fSelected;
    QList<QStringList> fUnopened;
};

void AddEntry(RWorkspace& workspace, const QString& name, int stack)
{
    RWorkspaceFileEntry entry;
    entry.fileName = name;
    entry.stack = stack;
    workspace.AddFile(entry);
}

} // namespace

TEST(WorkspaceCommandsRoom, StartUpRestoresTheProgramsLayoutUnlessTheProjectBringsItsOwn)
{
    const struct
    {
        const char* name;
        bool project;
        int includeWorkspace;
        int files;
        int opened, shown;
    } cases[] = {
        {"no project, stored layout", false, 0, 2, 2, 1},
        {"no project, empty layout", false, 0, 0, 0, 1},
        {"project without a layout", true, 0, 1, 1, 1},
        {"project with its own layout", true, 1, 1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingWorkspaceHost host;
        if (c.project) {
            host.fProject = std::make_unique<RProject>();
            host.fProject->fIncludeWorkspace = c.includeWorkspace;
        }
        RWorkspaceCommands commands(host);
        for (int i = 0; i < c.files; ++i)
            AddEntry(*commands.GetAppWorkspace(), QStringLiteral("f%1.bin").arg(i), 0);
        commands.RestoreAppWorkspace();
        EXPECT_EQ(host.fOpened.size(), c.opened);
        EXPECT_EQ(commands.AppWorkspaceShown(), c.shown);
        // Shown once, the program's layout does not rebuild the window a second time.
        commands.LoadWorkspace(commands.GetAppWorkspace());
        EXPECT_EQ(host.fOpened.size(), c.shown ? c.opened : c.files);
    }
}

TEST(WorkspaceCommandsRoom, ARebuildOpensEveryEntryAndListsTheFailuresTogether)
{
    RecordingWorkspaceHost host;
    host.fQuiet = 7;
    RWorkspaceCommands commands(host);
    RWorkspace workspace;
    AddEntry(workspace, QStringLiteral("a.bin"), 0);
    AddEntry(workspace, QStringLiteral("gone1.bin"), 1);
    AddEntry(workspace, QStringLiteral("Startup"), 0);
    AddEntry(workspace, QStringLiteral("gone2.bin"), 2);
    workspace.SetSelectedFile(3);
    workspace.AddTabStack(true, QRect(0, 0, 10, 10), true);
    workspace.AddTabStack(true, QRect(0, 0, 10, 10), true);
    workspace.AddTabStack(true, QRect(0, 0, 10, 10), true);

    commands.LoadWorkspace(&workspace);
    EXPECT_EQ(host.fCloses, QList<int>{0}) << "a rebuild asks nothing about the documents it replaces";
    EXPECT_EQ(host.fFloating, 2);
    EXPECT_EQ(host.fOpened,
              (QStringList{QStringLiteral("a.bin"), QStringLiteral("gone1.bin"), QStringLiteral("gone2.bin")}))
        << "the start page is no file";
    EXPECT_EQ(host.fSelected, QStringLiteral("gone2.bin"));
    ASSERT_EQ(host.fUnopened.size(), 1);
    EXPECT_EQ(host.fUnopened.first(), (QStringList{QStringLiteral("gone1.bin"), QStringLiteral("gone2.bin")}));
    EXPECT_EQ(host.fQuiet, 7) << "the Output panel's setting came back";
    EXPECT_EQ(host.fTidied, 1);
    EXPECT_EQ(commands.AppWorkspaceShown(), 0);

    // A new workspace asks about unsaved documents and the program's layout loads again after it.
    EXPECT_EQ(commands.NewWorkspace(), 0);
    EXPECT_EQ(host.fCloses, (QList<int>{0, 1}));
}

TEST(WorkspaceCommandsRoom, ARecoveryWriteDuringARebuildLeavesTheConfigurationAlone)
{
    RecordingWorkspaceHost host;
    RWorkspaceCommands commands(host);
    host.fDuringOpen = [&] {
        EXPECT_TRUE(commands.IsLoading());
        commands.AutoRecoveryWritten();
    };
    RWorkspace workspace;
    AddEntry(workspace, QStringLiteral("a.bin"), 0);
    commands.LoadWorkspace(&workspace);
    EXPECT_EQ(host.fConfigWrites, 0) << "a half-rebuilt window was written as the layout";
    EXPECT_FALSE(commands.IsLoading());
    commands.AutoRecoveryWritten();
    EXPECT_EQ(host.fConfigWrites, 1);
}

TEST(WorkspaceCommandsRoom, StoringTheProgramsLayoutLeavesAProjectsOwnLayoutAlone)
{
    const struct
    {
        const char* name;
        bool project;
        int includeWorkspace;
        int kept;
    } cases[] = {
        {"no project", false, 0, 0},
        {"project without a layout", true, 0, 0},
        {"project with its own layout", true, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingWorkspaceHost host;
        if (c.project) {
            host.fProject = std::make_unique<RProject>();
            host.fProject->fIncludeWorkspace = c.includeWorkspace;
        }
        RWorkspaceCommands commands(host);
        AddEntry(*commands.GetAppWorkspace(), QStringLiteral("last.bin"), 0);
        commands.SaveAppWorkspace();
        // The window has no stacks here: storing empties the layout.
        EXPECT_EQ(commands.GetAppWorkspace()->GetNumFiles(), c.kept);
    }
}
