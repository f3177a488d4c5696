#include "FormEdit.h"
#include "MainWindowFixture.h"
#include "RApplication.h"
#include "RFile.h"
#include "RFileFactory.h"
#include "RLabelTitle.h"
#include "RMessages.h"
#include "RProject.h"
#include "RStatusBar.h"
#include "RTabBar.h"
#include "RTabWidget.h"
#include "TestFiles.h"

#include <QDir>
#include <QLabel>
#include <memory>
#include <string>

namespace {

class WindowTitle : public MainWindowFixture
{
protected:
    void SetUp() override { Build(); }

    void TearDown() override
    {
        gProject = nullptr;
        // The window deletes its document's file as it goes.
        if (fDocument)
            (void)fFile.release();
        RApplication::SetApplicationFilePathForTest(QString());
        MainWindowFixture::TearDown();
        fFile.reset();
    }

    // A document over a small file in a tab of the main group; the current one when selected.
    TFormEdit* AddDocument(bool select, bool modified, bool readOnly)
    {
        fPath = fDir.Write(QStringLiteral("a.bin"), QByteArray(16, 'x'));
        fFile.reset(RFileFactory::NewFile(RFile::kDocument, RFile::kDiskFile));
        EXPECT_EQ(fFile->Open(fPath, 0), 0);
        fDocument = fWindow->CreateEditWindow(fFile.get(), select);
        fFile->SetModified(modified ? 1 : 0);
        fFile->SetReadOnly(readOnly ? 1 : 0);
        // What the document does when its flags change: its caption follows, and so does the window's title.
        fDocument->SetTitle();
        return fDocument;
    }

    QString Title() const { return fFrame->windowTitle(); }

    TestDir fDir;
    QString fPath;
    std::unique_ptr<RFile> fFile;
    TFormEdit* fDocument = nullptr;
};

struct TitleCase
{
    const char* name;
    bool portable;
    int document; // 0 none, 1 current, 2 open but not current (the start page is)
    int project;  // 0 none, 1 modified, 2 saved
    bool tabsInTitle;
    const char* title;        // %1 the document's full name
    const char* projectLabel; // null: hidden
};

void PrintTo(const TitleCase& c, std::ostream* os)
{
    *os << c.name;
}

class WindowTitleCases : public WindowTitle, public ::testing::WithParamInterface<TitleCase>
{
};

TEST_P(WindowTitleCases, ComposesProductDocumentAndProject)
{
    const TitleCase& c = GetParam();
    if (c.portable) {
        RApplication::SetApplicationFilePathForTest(fDir.Path(QStringLiteral("ZyqEditor")));
        fDir.Write(QStringLiteral("portable.dat"), QByteArray());
    }
    if (c.document)
        AddDocument(c.document == 1, true, true);
    RProject project;
    project.fFilename = fDir.Path(QStringLiteral("proj.v2.zpj"));
    ASSERT_EQ(project.Write(), 0);
    project.fModified = c.project == 1 ? 1 : 0;
    if (c.project)
        gProject = &project;
    gConfig->tabTitleBar = c.tabsInTitle ? 1 : 0;
    // A stale project text is replaced.
    fFrame->ProjectLabel()->setText(QStringLiteral(" [old]"));

    emit fWindow->onShowTitle();

    const QString title = QString::fromUtf8(c.title).arg(fPath);
    EXPECT_EQ(Title(), title);
    EXPECT_EQ(fWindow->windowTitle(), title);
    QLabel* label = fFrame->ProjectLabel();
    EXPECT_EQ(!label->isHidden(), c.projectLabel != nullptr);
    if (c.projectLabel) {
        EXPECT_EQ(label->text(), QString::fromUtf8(c.projectLabel));
    }
    RLabelTitle* titleLabel = fFrame->TitleLabel();
    EXPECT_EQ(titleLabel->isHidden(), c.tabsInTitle);
    if (!c.tabsInTitle) {
        EXPECT_EQ(titleLabel->text(), title);
    }
}

INSTANTIATE_TEST_SUITE_P(
    , WindowTitleCases,
    ::testing::Values(TitleCase{"NothingOpen", false, 0, 0, true, "Zyq Editor", nullptr},
                      TitleCase{"Portable", true, 0, 0, true, "Zyq Editor Portable", nullptr},
                      TitleCase{"ModifiedReadOnlyDocument", false, 1, 0, true, "Zyq Editor - %1* (Read Only)", nullptr},
                      TitleCase{"StartPageCurrent", false, 2, 0, true, "Zyq Editor", nullptr},
                      TitleCase{"ProjectInTitle", false, 0, 1, false, "Zyq Editor [proj.v2*]", nullptr},
                      TitleCase{"ProjectBesideTitleBarTabs", false, 0, 1, true, "Zyq Editor", " [proj.v2*]"},
                      TitleCase{"PortableDocumentAndSavedProject", true, 1, 2, false,
                                "Zyq Editor Portable - %1* (Read Only) [proj.v2]", nullptr}),
    [](const ::testing::TestParamInfo<TitleCase>& info) { return std::string(info.param.name); });

struct HoverCase
{
    const char* name;
    bool option;
    int index; // 0 the document's tab, 1 a page that is no document, -1 off the tabs
    bool showsName;
    bool titleBar = false; // hovered in the group's partner bar in the frame's title bar
};

void PrintTo(const HoverCase& c, std::ostream* os)
{
    *os << c.name;
}

class WindowTitleHover : public WindowTitle, public ::testing::WithParamInterface<HoverCase>
{
};

TEST_P(WindowTitleHover, AHoveredDocumentTabNamesItsFile)
{
    const HoverCase& c = GetParam();
    AddDocument(true, false, false);
    auto* other = new QWidget;
    gTabWidget->addTab(other, QStringLiteral("Startup"));
    gConfig->fTabShowFileName = c.option ? 1 : 0;
    R_ShowStatusOverride(QStringLiteral("earlier"));

    RTabBar* bar = gTabWidget->tabBar();
    if (c.titleBar) {
        bar = bar->fLinkedBar;
        ASSERT_TRUE(bar);
    }
    emit bar->tabHovered(c.index);

    EXPECT_EQ(fWindow->Status()->GetStatusOverride(), c.showsName ? fPath : QString());
}

INSTANTIATE_TEST_SUITE_P(, WindowTitleHover,
                         ::testing::Values(HoverCase{"DocumentTab", true, 0, true},
                                           HoverCase{"OffTheTabs", true, -1, false},
                                           HoverCase{"OptionOff", false, 0, false},
                                           HoverCase{"NotADocument", true, 1, false},
                                           HoverCase{"TitleBarTab", true, 0, true, true}),
                         [](const ::testing::TestParamInfo<HoverCase>& info) { return std::string(info.param.name); });

TEST_F(WindowTitle, FollowsTheCurrentDocumentAndItsCaption)
{
    gConfig->tabTitleBar = 0;
    TFormEdit* document = AddDocument(true, false, false);
    EXPECT_EQ(Title(), QStringLiteral("Zyq Editor - ") + fPath);
    EXPECT_EQ(fFrame->TitleLabel()->text(), Title());

    // A change of the current document's caption reaches the title at once.
    fFile->SetModified(1);
    document->SetTitle();
    EXPECT_EQ(Title(), QStringLiteral("Zyq Editor - ") + fPath + QLatin1Char('*'));

    // The start page (no document) as the current page.
    fWindow->SelectFile(nullptr, 0);
    EXPECT_EQ(Title(), QStringLiteral("Zyq Editor"));
    // A document that is not current leaves the title alone.
    document->SetTitle();
    EXPECT_EQ(Title(), QStringLiteral("Zyq Editor"));
    fWindow->SelectFile(document, 0);
    EXPECT_EQ(Title(), QStringLiteral("Zyq Editor - ") + fPath + QLatin1Char('*'));
}

TEST_F(WindowTitle, AHoverFromABarOfNoGroupChangesNothing)
{
    RTabBar stray;
    QObject::connect(&stray, &RTabBar::tabHovered, fWindow, &TFormZyqEd::On_TabBarHovered);
    R_ShowStatusOverride(QStringLiteral("earlier"));
    emit stray.tabHovered(0);
    EXPECT_EQ(fWindow->Status()->GetStatusOverride(), QStringLiteral("earlier"));
}

} // namespace
