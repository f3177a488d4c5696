#include "FormFileList.h"
#include "RAppGlobals.h"
#include "RConfig.h"
#include "RFloatingDockWidget.h"
#include "RMainGlobals.h"
#include "RRecoveryEntry.h"
#include "RTabWidget.h"
#include "RTabWidgetStack.h"
#include "RWorkspace.h"
#include "RWorkspaceCommands.h"
#include "SaveWindowFixture.h"

#include <QDir>
#include <QRect>
#include <QUuid>

namespace {

// A workspace entry of a plain document at a place.
void AddAt(RWorkspace& workspace, const QString& name, int stack, int group, bool active = false)
{
    workspace.AddFile(active, name, stack, group, 0, 0, 0, 0, 0, 0, -1.0, -1.0, 0, {}, {}, {}, {}, {});
}

} // namespace

class WorkspaceWindow : public SaveWindowFixture
{
protected:
    void TearDown() override
    {
        TFormFileList::fAnswer = nullptr;
        gConfig->fRememberSelection = 1;
        gConfig->fRememberCursor = 1;
        SaveWindowFixture::TearDown();
    }

    QString File(const char* name, int size = 256) { return fDir.Write(QString::fromLatin1(name), Counting(size)); }

    TFormEdit* OpenAt(const QString& name, int stack, int group)
    {
        TFormEdit* window = nullptr;
        fWindow->MainDocumentOpen()->OpenFile(true, name, nullptr, false, 0, true, true, nullptr, stack, group, -1, -1,
                                              1, -1, &window);
        return window;
    }

    // The file-list dialog's names while it shows, each time it shows.
    void RecordFileLists()
    {
        TFormFileList::fAnswer = [this](TFormFileList* dialog) {
            QStringList names;
            for (int i = 0; i < dialog->TreeFiles->topLevelItemCount(); ++i)
                names << dialog->TreeFiles->topLevelItem(i)->data(0, Qt::UserRole).toString();
            fFileLists << names;
            fFileListModes << dialog->GetMode();
        };
    }

    static int StackOf(TFormEdit* window)
    {
        RTabWidgetStack* stack = window->GetTabWidgetStack();
        for (int i = 0; i < FormZyqEd->MainTabGroups()->GetNumFloatingDockWidgets(); ++i)
            if (FormZyqEd->MainTabGroups()->GetFloatingTabWidgetStack(i) == stack)
                return i + 1;
        return stack == FormZyqEd->fTabWidgetStack ? 0 : -1;
    }

    QList<QStringList> fFileLists;
    QList<int> fFileListModes;
};

TEST_F(WorkspaceWindow, StoringListsTheMainStackThenTheFloatingOnesAndLeavesOutUnsavedFiles)
{
    TFormEdit* a = OpenAt(File("a.bin"), 0, 0);
    TFormEdit* b = OpenAt(File("b.bin"), 0, 0);
    TFormEdit* c = OpenAt(File("c.bin"), 1, 0);
    ASSERT_TRUE(a && b && c);
    ASSERT_EQ(StackOf(c), 1);
    fWindow->on_ActionFileNew_triggered();
    TFormEdit* untitled = gEdit;
    ASSERT_TRUE(untitled && untitled->GetFile()->IsNew());
    fWindow->SelectFile(b);

    RWorkspace workspace;
    EXPECT_EQ(fWindow->WorkspaceCommands()->StoreWorkspace(&workspace),
              fWindow->MainTabGroups()->GetNumFloatingDockWidgets());
    ASSERT_EQ(workspace.GetNumFiles(), 3);
    EXPECT_EQ(workspace.GetFileName(0), a->GetFile()->GetName());
    EXPECT_EQ(workspace.GetFileName(1), b->GetFile()->GetName());
    EXPECT_EQ(workspace.GetFileName(2), c->GetFile()->GetName());
    EXPECT_EQ(workspace.GetFileTabStack(2), 1);
    EXPECT_EQ(workspace.GetSelectedFile(), 1);
    ASSERT_GE(workspace.GetNumStacks(), 2);
    EXPECT_EQ(workspace.GetStack(0).width, 0);
    EXPECT_GT(workspace.GetStack(1).width, 0);

    // With recovery data the untitled document can come back, under its unique name.
    UseRecovery();
    Type(untitled, 0x41);
    auto* entry = static_cast<RRecoveryEntry*>(Recovery()->LocateEntry(untitled->GetFile(), 1));
    ASSERT_EQ(Recovery()->WriteEntry(entry, RRecoveryManager::kKindAuto), 0);
    ASSERT_TRUE(untitled->GetFile()->HasRecovery());
    fWindow->WorkspaceCommands()->StoreWorkspace(&workspace);
    ASSERT_EQ(workspace.GetNumFiles(), 4);
    EXPECT_EQ(workspace.GetFileName(2), untitled->GetFilenameWithUID());
    EXPECT_TRUE(workspace.GetFileName(2).contains(QLatin1Char('|')));
}

TEST_F(WorkspaceWindow, AWorkspaceFileRebuildsTheDocumentsAndTheirViews)
{
    TFormEdit* a = OpenAt(File("a.bin"), 0, 0);
    ASSERT_TRUE(a);
    a->SetCursor(0x40, 0, -1, REditZyq::kScrollNone, -1);
    a->SetSelection(0x40, 4, 0, -1, REditZyq::kNoX, REditZyq::kNoX);
    ASSERT_TRUE(OpenAt(File("b.bin"), 0, 0));
    const QString name = fDir.Path(QStringLiteral("w.zwk"));
    RWorkspace saved;
    fWindow->WorkspaceCommands()->StoreWorkspace(&saved);
    ASSERT_EQ(fWindow->WorkspaceCommands()->SaveWorkspace(&saved, name, 1), 0);

    struct
    {
        const char* label;
        int rememberSelection;
        Rint64 selectionSize;
    } const cases[] = {{"Remembered", 1, 4}, {"SelectionNotRemembered", 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        gConfig->fRememberSelection = c.rememberSelection;
        ASSERT_EQ(fWindow->MainSaveClose()->CloseAll(0), 0);
        ASSERT_TRUE(gEditList.isEmpty());
        EXPECT_EQ(fWindow->ProjectCommands()->Open(name), 202);
        EXPECT_EQ(Status(), QStringLiteral("Opened workspace '") + name + QStringLiteral("'."));
        ASSERT_EQ(gEditList.size(), 2);
        TFormEdit* back = fWindow->FindEditPtrFromFilename(fDir.Path(QStringLiteral("a.bin")), 0);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->GetCursorPos(), 0x40);
        EXPECT_EQ(back->GetSelSize(), c.selectionSize);
        EXPECT_FALSE(back->HasColumnSelection());
    }
    // Opening a workspace file does not make it the window's own layout.
    EXPECT_EQ(fWindow->WorkspaceCommands()->AppWorkspaceShown(), 0);
}

TEST_F(WorkspaceWindow, TheApplicationWorkspaceLoadsOnceUntilANewWorkspaceStarts)
{
    ASSERT_TRUE(OpenAt(File("a.bin"), 0, 0));
    RWorkspace* app = fWindow->WorkspaceCommands()->GetAppWorkspace();
    fWindow->WorkspaceCommands()->StoreWorkspace(app);
    fWindow->WorkspaceCommands()->LoadWorkspace(app);
    EXPECT_EQ(fWindow->WorkspaceCommands()->AppWorkspaceShown(), 1);
    ASSERT_EQ(gEditList.size(), 1);

    fWindow->MainSaveClose()->CloseAll(0);
    fWindow->WorkspaceCommands()->LoadWorkspace(app);
    EXPECT_TRUE(gEditList.isEmpty()) << "it is shown already";

    EXPECT_EQ(fWindow->WorkspaceCommands()->NewWorkspace(), 0);
    EXPECT_EQ(fWindow->WorkspaceCommands()->AppWorkspaceShown(), 0);
    fWindow->WorkspaceCommands()->LoadWorkspace(app);
    EXPECT_EQ(gEditList.size(), 1);
}

TEST_F(WorkspaceWindow, StartUpBringsTheLastLayoutBackWhenTheActionRestoresOpenFiles)
{
    const QString a = File("a.bin");
    const QString b = File("b.bin");
    struct
    {
        const char* label;
        int action;
        bool safe;
        bool noInterface;
        int documents;
        int restored;
    } const cases[] = {
        {"Restore", 3, false, false, 2, 1},         {"StartPageAndRestore", 4, false, false, 2, 1},
        {"StartPage", 0, false, false, 0, 0},       {"NewFile", 1, false, false, 1, 0},
        {"EmptyWindow", 2, false, false, 0, 0},     {"SafeMode", 3, true, false, 0, 0},
        {"WithoutInterface", 3, false, true, 0, 0},
    };
    const int action = gConfig->fStartupAction;
    // A later start: the first one would open the welcome wizard over the window.
    gConfig->fFirstRun = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        RWorkspace* app = fWindow->WorkspaceCommands()->GetAppWorkspace();
        app->Clear();
        AddAt(*app, a, 0, 0);
        AddAt(*app, b, 0, 0, true);
        fWindow->WorkspaceCommands()->NewWorkspace();
        gConfig->fStartupAction = c.action;
        gSafeMode = c.safe;
        gNoInterface = c.noInterface;
        fWindow->ShowStartupPage();
        gSafeMode = false;
        gNoInterface = false;
        EXPECT_EQ(gEditList.size(), c.documents);
        EXPECT_EQ(fWindow->WorkspaceCommands()->AppWorkspaceShown(), c.restored);
        fWindow->MainSaveClose()->CloseAll(0);
    }
    gConfig->fStartupAction = action;
}

// A never-saved document is recorded under its name and id; an import's name carries its folder. Re-created, a
// new script gets its header unless recovered edits bring their own.
TEST_F(WorkspaceWindow, ANeverSavedDocumentComesBackUnderItsNameAndId)
{
    UseRecovery();
    const QString uid = QUuid::createUuid().toString(QUuid::WithBraces);
    const QString imported = fDir.Path(QStringLiteral("d"));
    struct
    {
        const char* label;
        QString name;
        bool recovery;
        bool header;
    } const cases[] = {
        {"WithFolder", imported, false, false},
        {"Script", QStringLiteral("Script7.zsc"), false, true},
        {"ScriptWithRecoveredEdits", QStringLiteral("Script8.zsc"), true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const QString recorded = c.name + QLatin1Char('|') + uid;
        if (c.recovery) {
            auto* entry = new RRecoveryEntry;
            entry->fManager = Recovery();
            entry->fFilename = recorded;
            entry->fHasRecovery = 1;
            Recovery()->AddEntry(entry);
        }
        TFormEdit* window = nullptr;
        ASSERT_GE(fWindow->MainDocumentOpen()->OpenFile(true, recorded, nullptr, false, 0, true, true, nullptr, -1, -1,
                                                        -1, -1, 1, -1, &window),
                  0);
        ASSERT_TRUE(window);
        RFile* file = window->GetFile();
        EXPECT_TRUE(file->IsNew());
        EXPECT_EQ(file->GetName(), c.name);
        EXPECT_EQ(file->GetFilenameWithUID(), recorded);
        EXPECT_EQ(file->GetSize() > 0, c.header);
        EXPECT_FALSE(QFile::exists(c.name)) << "nothing is written before a save";
        fWindow->MainSaveClose()->CloseAll(0);
    }
    // A file on disk whose name looks like one with an id is opened as it is.
    const QString odd = fDir.Write(QStringLiteral("e|") + uid, Counting(8));
    TFormEdit* window = nullptr;
    ASSERT_GE(fWindow->MainDocumentOpen()->OpenFile(true, odd, nullptr, false, 0, true, true, nullptr, -1, -1, -1, -1,
                                                    1, -1, &window),
              0);
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->GetFile()->IsNew());
    EXPECT_EQ(window->GetFile()->GetSize(), 8);
}

TEST_F(WorkspaceWindow, AFileRecordedTwiceOpensTwoWindowsOfOneFile)
{
    const QString a = File("a.bin");
    RWorkspace workspace;
    workspace.AddTabStack(true, QRect(), true);
    workspace.AddTabGroup(0, 100);
    AddAt(workspace, a, 0, 0);
    AddAt(workspace, a, 0, 0, true);
    fWindow->WorkspaceCommands()->LoadWorkspace(&workspace);
    ASSERT_EQ(gEditList.size(), 2);
    EXPECT_EQ(gEditList[0]->GetFile(), gEditList[1]->GetFile());
}

TEST_F(WorkspaceWindow, AMissingFileLeavesNoEmptyFloatingWindowAndIsListed)
{
    RecordFileLists();
    const QString missing = fDir.Path(QStringLiteral("gone.bin"));
    RWorkspace workspace;
    workspace.AddTabStack(true, QRect(), true);
    workspace.AddTabGroup(0, 100);
    workspace.AddTabStack(false, QRect(20, 30, 400, 300), true);
    workspace.AddTabGroup(1, 100);
    workspace.AddTabStack(false, QRect(60, 70, 400, 300), true);
    workspace.AddTabGroup(2, 100);
    AddAt(workspace, File("a.bin"), 0, 0);
    AddAt(workspace, File("b.bin"), 1, 0);
    AddAt(workspace, missing, 2, 0);
    fWindow->WorkspaceCommands()->LoadWorkspace(&workspace);
    EXPECT_EQ(fWindow->MainTabGroups()->GetNumFloatingDockWidgets(), 1);
    ASSERT_EQ(gEditList.size(), 2);
    EXPECT_EQ(StackOf(gEditList[1]), 1);
    EXPECT_EQ(fFileListModes, QList<int>{100});
    EXPECT_EQ(fFileLists, QList<QStringList>{QStringList{missing}});
}

TEST_F(WorkspaceWindow, RecordedViewValuesApplyAsTheSettingsSay)
{
    RWorkspace workspace;
    workspace.AddTabStack(true, QRect(), true);
    workspace.AddTabGroup(0, 100);
    // A script that is gone, "Plain" as the syntax, a column width of -1 and a starting address.
    workspace.AddFile(1, File("a.bin"), 0, 0, 0, 0, 0, 0x20, 0x10, 8, 3.0, -1.0, 0x1000,
                      fDir.Path(QStringLiteral("gone.zsc")), {}, {}, QStringLiteral("Plain"), {});
    fWindow->WorkspaceCommands()->LoadWorkspace(&workspace);
    ASSERT_EQ(gEditList.size(), 1);
    TFormEdit* window = gEditList[0];
    EXPECT_TRUE(window->GetActiveScript().isEmpty());
    EXPECT_EQ(window->GetSyntaxID(), 0);
    EXPECT_EQ(window->GetCursorPos(), 0x20);
    EXPECT_EQ(window->GetSelStart(), 0x10);
    EXPECT_EQ(window->GetSelSize(), 8);
    EXPECT_FALSE(window->HasColumnSelection());
    EXPECT_EQ(window->GetStartingAddress(), 0x1000);
}

TEST_F(WorkspaceWindow, SavingOntoAnOpenDocumentLetsItKeepReading)
{
    const QString name = fDir.Write(QStringLiteral("w.zwk"), "old");
    TFormEdit* open = OpenAt(name, 0, 0);
    ASSERT_TRUE(open);
    RWorkspace workspace;
    fWindow->WorkspaceCommands()->StoreWorkspace(&workspace);
    // The document notices its file changed on disk and asks whether to reload; Escape keeps it as it is.
    CloseBoxes();
    ASSERT_EQ(fWindow->WorkspaceCommands()->SaveWorkspace(&workspace, name, 1), 0);
    QCoreApplication::sendPostedEvents();
    const QByteArray onDisk = ReadAll(name);
    ASSERT_TRUE(onDisk.startsWith("<?xml"));
    // The document keeps reading: the bytes it held (its descriptor stays on them), or the new file whole once a
    // change check has reloaded it; never a mixture or a failed read.
    RFile* file = open->GetFile();
    QByteArray read(int(file->GetSize()), '\0');
    EXPECT_EQ(file->ReadBytes(0, file->GetSize(), reinterpret_cast<unsigned char*>(read.data()), 0), file->GetSize());
    EXPECT_TRUE(read == QByteArray("old") || read == onDisk) << read.left(16).toStdString();
    EXPECT_FALSE(file->IsModified());
}

TEST_F(WorkspaceWindow, AFailedWriteIsReportedByTheFlagAndTheOldFileStays)
{
    const QString name = fDir.Write(QStringLiteral("w.zwk"), "old");
    // A folder where the file is written beside the target: no write gets through, not even as root.
    ASSERT_TRUE(QDir().mkdir(name + QStringLiteral(".tmp")));
    RWorkspace workspace;
    fWindow->WorkspaceCommands()->StoreWorkspace(&workspace);
    const QString text = QStringLiteral("Could not write workspace file '") + name + QStringLiteral("'.");
    CloseBoxes();
    EXPECT_EQ(fWindow->WorkspaceCommands()->SaveWorkspace(&workspace, name, 1), -1);
    EXPECT_EQ(BoxTexts(), QStringList{QStringLiteral("Error: ") + text});
    CloseBoxes();
    EXPECT_EQ(fWindow->WorkspaceCommands()->SaveWorkspace(&workspace, name, 0), -1);
    EXPECT_TRUE(BoxTexts().isEmpty());
    EXPECT_EQ(Status(), text);
    EXPECT_EQ(ReadAll(name), QByteArray("old"));
}

TEST_F(WorkspaceWindow, OpeningByNameChoosesWorkspaceOrProjectAndReportsDamage)
{
    const QString cut = fDir.Write(QStringLiteral("cut.zwk"), "<_zyqeditor_workspace><window><tabgroup size=\"1\">");
    EXPECT_EQ(fWindow->ProjectCommands()->Open(cut), 202);
    EXPECT_EQ(Status(), QStringLiteral("Workspace 'cut.zwk' was missing an end tag. File may contain incorrect data."));

    // The extension is compared with its case: this is no workspace name but a project that is not one.
    const QString upper = fDir.Write(QStringLiteral("W.ZWK"), "<_zyqeditor_workspace></_zyqeditor_workspace>");
    CloseBoxes();
    EXPECT_EQ(fWindow->ProjectCommands()->Open(upper), -1);
    EXPECT_EQ(Status(), QStringLiteral("Could not open project '") + upper + QStringLiteral("'."));

    const QString none = fDir.Write(QStringLiteral("none.zwk"), "<project/>");
    EXPECT_EQ(fWindow->ProjectCommands()->Open(none), -1);
    EXPECT_EQ(BoxTexts(),
              (QStringList{
                  QStringLiteral("Warning: File '") + upper + QStringLiteral("' does not contain a valid project."),
                  QStringLiteral("Warning: File '") + none + QStringLiteral("' does not contain a valid workspace.")}));

    // A cancelled save question opens nothing.
    TFormEdit* modified = OpenAt(File("m.bin"), 0, 0);
    Poke(modified, 0, 1);
    fAnswer = QMessageBox::RejectRole;
    EXPECT_EQ(fWindow->ProjectCommands()->Open(cut), -90);
    EXPECT_EQ(gEditList, QList<TFormEdit*>{modified});
}

TEST_F(WorkspaceWindow, SaveWorkspaceAsAsksForANameAndJoinsTheRecentProjects)
{
    fWindow->UpdateMenus(1);
    EXPECT_TRUE(fWindow->ActionProjectSaveWorkspace->isEnabled()) << "without documents";
    ASSERT_TRUE(OpenAt(File("a.bin"), 0, 0));
    fWindow->UpdateMenus(1);
    EXPECT_TRUE(fWindow->ActionProjectSaveWorkspace->isEnabled()) << "with documents";

    const QString name = fDir.Path(QStringLiteral("w.zwk"));
    fChosen = QStringList{name};
    fWindow->ActionProjectSaveWorkspace->trigger();
    ASSERT_EQ(fDialogs.size(), 1u);
    EXPECT_EQ(fDialogs[0].kind, RFileDialog::kSaveFile);
    EXPECT_EQ(fDialogs[0].caption, QStringLiteral("Save Workspace"));
    EXPECT_EQ(fDialogs[0].filter, QStringLiteral("Zyq Workspace Files (*.zwk);;All Files (*)"));
    EXPECT_TRUE(ReadAll(name).contains(fDir.Path(QStringLiteral("a.bin")).toUtf8()));
    EXPECT_EQ(gConfig->fRecentProjects.Get(0), name);

    // The next time offers the last name.
    fWindow->ActionProjectSaveWorkspace->trigger();
    ASSERT_EQ(fDialogs.size(), 2u);
    EXPECT_EQ(fDialogs[1].dir, name);
    // The command leaves the window's own layout alone.
    EXPECT_EQ(fWindow->WorkspaceCommands()->AppWorkspaceShown(), 0);
}
