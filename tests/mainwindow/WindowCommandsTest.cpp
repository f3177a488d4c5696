#include "FormEdit.h"
#include "FormOutputProject.h"
#include "FormWorkspace.h"
#include "MenuWindowFixture.h"
#include "RConfig.h"
#include "RFloatingDockWidget.h"
#include "RMainGlobals.h"
#include "RProject.h"
#include "RTabWidget.h"
#include "RTabWidgetStack.h"
#include "RTemplate.h"
#include "RTreeWorkspace.h"

#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QUrl>

namespace {

// The desktop's browser, as the tests see it.
class BrowserSpy : public QObject
{
    Q_OBJECT

public slots:
    void Open(const QUrl& url) { fOpened.push_back(url); }

public:
    std::vector<QUrl> fOpened;
};

} // namespace

class WindowCommands : public MenuWindowFixture
{
protected:
    void TearDown() override
    {
        gProject = nullptr;
        gConfig->webAddress.clear();
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        MenuWindowFixture::TearDown();
    }
};

TEST_F(WindowCommands, LocateTabWidgetNamesStackAndGroup)
{
    ASSERT_TRUE(OpenHex(QStringLiteral("a.bin")));
    ASSERT_TRUE(OpenHex(QStringLiteral("b.bin")));
    RTabWidget* main = fWindow->MainTabGroups()->GetMainTabWidget();
    RTabWidget* second = fWindow->MainTabGroups()->SplitTabWidget(main, gEditPage);
    ASSERT_TRUE(second);
    fWindow->MainTabGroups()->AddFloatingDockWidget(-1, -1, -1, -1);
    fWindow->MainTabGroups()->AddFloatingDockWidget(-1, -1, -1, -1);
    RTabWidget* floating = fWindow->MainTabGroups()->GetFloatingTabWidgetStack(1)->GetTabWidget(0);
    const struct
    {
        RTabWidget* group;
        int result;
        int stack;
        int index;
    } cases[] = {{main, 0, 0, fWindow->fTabWidgetStack->FindTabWidget(main)},
                 {second, 0, 0, fWindow->fTabWidgetStack->FindTabWidget(second)},
                 {fWindow->MainTabGroups()->GetFloatingTabWidgetStack(0)->GetTabWidget(0), 0, 1, 0},
                 {floating, 0, 2, 0},
                 {nullptr, -1, -1, -1}};
    for (const auto& c : cases) {
        int stack = 7;
        int index = 7;
        EXPECT_EQ(fWindow->MainTabGroups()->LocateTabWidget(c.group, stack, index), c.result);
        EXPECT_EQ(stack, c.stack);
        EXPECT_EQ(index, c.index);
    }
    EXPECT_NE(fWindow->fTabWidgetStack->FindTabWidget(main), fWindow->fTabWidgetStack->FindTabWidget(second));
}

TEST_F(WindowCommands, DuplicateWindowOpensASecondViewOfTheFile)
{
    // Without a document: nothing.
    fWindow->on_ActionWindowsDuplicateWindow_triggered();
    EXPECT_TRUE(gEditList.isEmpty());

    TFormEdit* first = OpenHex();
    ASSERT_TRUE(first);
    fWindow->ActionWindowsDuplicateWindow->trigger();
    ASSERT_EQ(gEditList.size(), 2);
    TFormEdit* second = gEdit;
    EXPECT_NE(second, first);
    EXPECT_EQ(second->GetFile(), first->GetFile());
    EXPECT_TRUE(second->GetActiveTemplate().isEmpty());
}

TEST_F(WindowCommands, DuplicateWindowCarriesTheConfiguredActiveTemplate)
{
    auto* record = new RTemplate;
    record->fName = QStringLiteral("Mine");
    record->fFileMask = QStringLiteral("*.none");
    record->fFilename = Source(QStringLiteral("Mine.bt"), "uchar first;\n");
    record->fRunOnLoad = 0;
    record->fShowEditorOnLoad = 0;
    gConfig->fTemplates.Add(record);
    // Not configured: the new view gets none.
    const QString stray = Source(QStringLiteral("Stray.bt"), "uchar first;\n");

    const struct
    {
        QString active;
        QString expected;
    } cases[] = {{record->GetFullFilename(), record->GetFullFilename()}, {stray, QString()}};
    for (const auto& c : cases) {
        TFormEdit* first = OpenHex();
        ASSERT_TRUE(first);
        first->SetActiveTemplate(c.active);
        fWindow->ActionWindowsDuplicateWindow->trigger();
        ASSERT_NE(gEdit, first);
        EXPECT_EQ(gEdit->GetFile(), first->GetFile());
        EXPECT_EQ(gEdit->GetActiveTemplate(), c.expected) << c.active.toStdString();
        fWindow->MainSaveClose()->CloseAll(0);
    }
}

TEST_F(WindowCommands, RefreshFoldersNeedsAProjectAndRebuildsBothTrees)
{
    ASSERT_TRUE(FormWorkspace && FormOutputProject);
    FormWorkspace->Initialize(0);
    FormOutputProject->Initialize(0);
    RTreeWorkspace* trees[] = {FormWorkspace->TreeWorkspace, FormOutputProject->TreeWorkspace};
    fWindow->on_ActionProjectRefresh_triggered();
    for (RTreeWorkspace* tree : trees)
        EXPECT_EQ(tree->GetProject(), nullptr);

    auto* project = new RProject;
    project->fFilename = fDir.Path(QStringLiteral("p.zpj"));
    fDir.Write(QStringLiteral("one.bin"), "1");
    RProjectRecord* live = project->AddFile(QStringLiteral("src"), nullptr, RProjectRecord::kLiveFolder, 0, 0, -1);
    live->directory = fDir.Path(QString());
    live->scanned = 1;
    fWindow->ProjectCommands()->SetProject(project);
    fWindow->on_ActionProjectRefresh_triggered();
    EXPECT_EQ(live->scanned, 0);
    for (RTreeWorkspace* tree : trees) {
        EXPECT_EQ(tree->GetProject(), project);
        QTreeWidgetItem* row = RTreeWorkspace::FindProjectNode(live, tree->GetHeaderNode(RTreeWorkspace::kNodeProject));
        ASSERT_TRUE(row);
        EXPECT_EQ(row->childCount(), 0) << "a closed live folder has no rows";
    }
    // A record's refresh reaches both trees: opened, the folder is scanned once and lists its file.
    live->open = 1;
    fWindow->UpdateProjectNode(live);
    EXPECT_EQ(live->scanned, 1);
    for (RTreeWorkspace* tree : trees) {
        QTreeWidgetItem* row = RTreeWorkspace::FindProjectNode(live, tree->GetHeaderNode(RTreeWorkspace::kNodeProject));
        ASSERT_TRUE(row);
        EXPECT_GE(row->childCount(), 1);
    }
    fWindow->ProjectCommands()->SetProject(nullptr);
}

TEST_F(WindowCommands, SupportOnTheWebOpensTheSupportPageOfTheMakersAddress)
{
    BrowserSpy browser;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &browser, "Open");
    gConfig->webAddress = QStringLiteral("https://zyq.example/");
    fWindow->UpdateMenus(0);
    ASSERT_TRUE(fWindow->ActionHelpSupportWeb->isEnabled());
    fWindow->ActionHelpSupportWeb->trigger();
    ASSERT_EQ(browser.fOpened.size(), 1u);
    EXPECT_EQ(browser.fOpened[0], QUrl(QStringLiteral("https://zyq.example/support/")));
    EXPECT_FALSE(browser.fOpened[0].hasQuery());
}

TEST_F(WindowCommands, MainWindowTakesADragWithAFileButNotFoldersAlone)
{
    const QString folder = fDir.Path(QString());
    const QString file = fDir.Write(QStringLiteral("a.bin"), "x");
    const struct
    {
        const char* name;
        QList<QUrl> urls;
        bool accepted;
    } cases[] = {
        {"FolderAlone", {QUrl::fromLocalFile(folder)}, false},
        {"FolderThenFile", {QUrl::fromLocalFile(folder), QUrl::fromLocalFile(file)}, true},
        {"RemoteThenFolder", {QUrl(QStringLiteral("https://example.org/a.bin")), QUrl::fromLocalFile(folder)}, false},
        // Whether it exists is the drop's business.
        {"MissingFile", {QUrl::fromLocalFile(fDir.Path(QStringLiteral("gone.bin")))}, true},
        {"Nothing", {}, false},
    };
    for (const auto& c : cases) {
        QMimeData data;
        if (!c.urls.isEmpty())
            data.setUrls(c.urls);
        else
            data.setText(QStringLiteral("x"));
        QDragEnterEvent event(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        event.ignore();
        QCoreApplication::sendEvent(fWindow, &event);
        EXPECT_EQ(event.isAccepted(), c.accepted) << c.name;
    }
}

// The catalogue's own rules: an entry without a handler would stay disabled whatever the document.
class WindowCommandsHandled : public WindowCommands
{
protected:
    WindowCommandsHandled() { fForgetActionsWithoutHandler = false; }
};

TEST_F(WindowCommandsHandled, WindowEntriesFollowTheDocument)
{
    const std::vector<QAction*> entries = {fWindow->ActionWindowsDuplicateWindow, fWindow->ActionWindowsSplitWindow,
                                           fWindow->ActionWindowsSynchronize,
                                           fWindow->ActionWindowsSynchronizeTemplate};
    fWindow->UpdateMenus(0);
    for (QAction* action : entries)
        EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
    ASSERT_TRUE(OpenHex());
    fWindow->UpdateMenus(0);
    for (QAction* action : entries)
        EXPECT_TRUE(action->isEnabled()) << action->objectName().toStdString();
}

#include "WindowCommandsTest.moc"
