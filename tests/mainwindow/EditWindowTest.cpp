#include "EditWindowFixture.h"
#include "FormFileBarList.h"
#include "RCompileWindowLink.h"
#include "RConfig.h"
#include "RDocumentChromeLink.h"
#include "RInterface.h"
#include "RLinefeeds.h"
#include "RTabHost.h"
#include "RTemplateView.h"

#include <QStackedWidget>
#include <QStatusBar>
#include <QUuid>
#include <algorithm>
#include <vector>

using EditWindow = EditWindowFixture;

TEST_F(EditWindow, RegistersTheWindowEverywhereAndDoublesAmpersandsInTheTabText)
{
    RFile* file = NewFile(QStringLiteral("/docs/a&b.bin"));
    TFormEdit* edit = fWindow->CreateEditWindow(file, true);
    ASSERT_TRUE(edit);
    EXPECT_EQ(gEditList, QList<TFormEdit*>{edit});
    ASSERT_EQ(file->GetViews().size(), 1u);
    EXPECT_EQ(file->GetViews()[0], edit);
    EXPECT_EQ(fWindow->GetEditOrder(), edit);
    EXPECT_EQ(gEdit, edit);
    EXPECT_EQ(gEditPage, edit);
    EXPECT_EQ(gFile, file);
    RTabWidget* main = fWindow->MainTabGroups()->GetMainTabWidget();
    EXPECT_EQ(gTabWidget, main);
    EXPECT_EQ(edit->GetTabWidget(), main);
    ASSERT_EQ(main->count(), 1);
    EXPECT_EQ(main->tabText(0), QStringLiteral("a&&b.bin"));
    EXPECT_TRUE(edit->GetInterface()) << "a new window gets a display profile";

    // A second view of the same file joins the file's views and leads the activation order.
    TFormEdit* second = fWindow->CreateEditWindow(file, true);
    EXPECT_EQ(file->GetViews().size(), 2u);
    EXPECT_EQ(fWindow->GetEditOrder(), second);
    EXPECT_EQ(second->GetNextEdit(), edit);
    fWindow->SelectFile(edit, 0);
    EXPECT_EQ(fWindow->GetEditOrder(), edit);
}

struct LocationCase
{
    const char* name;
    int location;
    int tabs;
    int current;
    bool append;
    int expected;
};

void PrintTo(const LocationCase& c, std::ostream* os)
{
    *os << c.name;
}

class EditWindowTabLocation : public EditWindowFixture, public ::testing::WithParamInterface<LocationCase>
{
};

// The new window is made without selecting it, so the current document and tab must stay as they were.
TEST_P(EditWindowTabLocation, PlacesTheTabAndLeavesTheCurrentPageAlone)
{
    const LocationCase& c = GetParam();
    for (int i = 0; i < c.tabs; ++i)
        Open(QString::number(i));
    RTabWidget* main = fWindow->MainTabGroups()->GetMainTabWidget();
    if (c.current >= 0)
        main->setCurrentIndex(c.current);
    TFormEdit* before = gEdit;
    QWidget* currentTab = main->currentWidget();
    if (c.tabs > 0) {
        ASSERT_EQ(before, main->widget(c.current));
    }

    gConfig->fTabLocation = c.location;
    TFormEdit* edit = Open(QStringLiteral("new"), false, -1, -1, c.append);

    EXPECT_EQ(main->indexOf(edit), c.expected);
    EXPECT_EQ(main->count(), c.tabs + 1);
    EXPECT_EQ(gEdit, before);
    EXPECT_EQ(gEditPage, before);
    if (c.tabs > 0) {
        EXPECT_EQ(main->currentWidget(), currentTab);
    }
}

INSTANTIATE_TEST_SUITE_P(, EditWindowTabLocation,
                         ::testing::Values(LocationCase{"AtTheEnd", 0, 3, 1, false, 3},
                                           LocationCase{"First", 1, 3, 1, false, 0},
                                           LocationCase{"AfterTheCurrentTab", 2, 3, 1, false, 2},
                                           LocationCase{"BeforeTheCurrentTab", 3, 3, 1, false, 1},
                                           LocationCase{"UnknownSettingFirst", 7, 3, 1, false, 0},
                                           LocationCase{"AppendWinsOverTheSetting", 1, 3, 1, true, 3},
                                           LocationCase{"AfterCurrentInAnEmptyGroup", 2, 0, -1, false, 0},
                                           LocationCase{"BeforeCurrentInAnEmptyGroup", 3, 0, -1, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

struct GroupCase
{
    const char* name;
    const char* layout;
    bool currentFloating; // the current group: the floating window's first, else the main stack's last
    int stackIndex;
    int groupIndex;
    int fileKind;
    int filesIn;   // "Open Files in:"
    int scriptsIn; // "Open Scripts and Templates in :"
    int expectedStack;
    int expectedGroup;
};

void PrintTo(const GroupCase& c, std::ostream* os)
{
    *os << c.name;
}

class EditWindowGroup : public EditWindowFixture, public ::testing::WithParamInterface<GroupCase>
{
};

TEST_P(EditWindowGroup, ChoosesTheGroupFromTheCoordinatesOrTheSettings)
{
    const GroupCase& c = GetParam();
    Arrange(QString::fromUtf8(c.layout));
    RTabWidgetStack* main = fWindow->fTabWidgetStack;
    fWindow->MainTabGroups()->SelectTabWidget(c.currentFloating ? fWindow->MainTabGroups()->GetFloatingTabWidget()
                                                                : main->GetTabWidget(main->GetNumTabWidgets() - 1));
    gConfig->fTabGroupMain = c.filesIn;
    gConfig->fTabGroupScriptTemplate = c.scriptsIn;

    TFormEdit* edit = fWindow->CreateEditWindow(NewFile(QStringLiteral("/docs/new")), false, c.fileKind, true,
                                                c.stackIndex, c.groupIndex, false);

    RTabWidgetStack* stack = edit->GetTabWidgetStack();
    ASSERT_TRUE(stack);
    const int stackIndex = stack == main ? 0 : fWindow->MainTabGroups()->FindFloatingTabWidgetStack(stack) + 1;
    EXPECT_EQ(stackIndex, c.expectedStack);
    EXPECT_EQ(stack->FindTabWidget(edit->GetTabWidget()), c.expectedGroup);
}

INSTANTIATE_TEST_SUITE_P(
    , EditWindowGroup,
    ::testing::Values(
        GroupCase{"AGroupOfTheMainStack", "[a][b]", false, 0, 0, 0, 0, 0, 0, 0},
        GroupCase{"AGroupPastTheStackFallsBackToTheSettings", "[a][b]", false, 0, 5, 0, 0, 0, 0, 1},
        GroupCase{"AMissingFloatingWindowFallsBackToTheSettings", "[a][b]", false, 1, 0, 0, 0, 0, 0, 1},
        GroupCase{"AFloatingWindowsGroup", "[a] | [b]", false, 1, 0, 0, 0, 0, 1, 0},
        GroupCase{"FilesInTheCurrentMainGroup", "[a][b] | [c]", false, -1, -1, 0, 0, 0, 0, 1},
        GroupCase{"FilesInTheMainGroupWhileAFloatingOneIsCurrent", "[a][b] | [c]", true, -1, -1, 0, 0, 0, 0, 0},
        GroupCase{"FilesInTheFloatingGroup", "[a][b] | [c]", false, -1, -1, 0, 1, 0, 1, 0},
        GroupCase{"FilesInTheCurrentGroup", "[a][b] | [c]", false, -1, -1, 0, 2, 0, 0, 1},
        GroupCase{"FilesInTheCurrentGroupEvenWhenFloating", "[a] | [c]", true, -1, -1, 0, 2, 0, 1, 0},
        GroupCase{"ScriptsFollowTheirOwnSetting", "[a] | [c]", false, -1, -1, 1, 0, 1, 1, 0},
        GroupCase{"CalculatorsGoToTheFloatingGroup", "[a] | [c]", false, -1, -1, 3, 0, 0, 1, 0},
        GroupCase{"WithoutAFloatingWindowACalculatorGoesToTheMainGroup", "[a][b]", false, -1, -1, 3, 0, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditWindow, FindFileComparesNamePurposeAndIdExactly)
{
    RFile* plain = NewFile(QStringLiteral("/tmp/a.bin"));
    NewFile(QStringLiteral("/tmp/b.bin"), RFile::kTemporary);
    RFile* noID = NewFile(QStringLiteral("/tmp/c.bin"));
    noID->ClearUID();
    RFile* withID = NewFile(QStringLiteral("/tmp/d.bin"));
    ASSERT_TRUE(withID->GetUniqueID());
    const QString id = withID->GetUniqueID()->toString();
    const QString otherID = QUuid::createUuid().toString();

    const struct
    {
        QString name;
        RFile* expected;
    } cases[] = {
        {QStringLiteral("/tmp/a.bin"), plain},
        {QStringLiteral("./a.bin"), nullptr},
        {QStringLiteral("//tmp/a.bin"), nullptr},
        {QStringLiteral("/tmp/A.BIN"), nullptr},
        {QStringLiteral("A.BIN"), nullptr},
        {QStringLiteral("/tmp/b.bin"), nullptr},
        {QStringLiteral("/tmp/c.bin|") + otherID, nullptr},
        {QStringLiteral("/tmp/c.bin"), noID},
        {QStringLiteral("/tmp/d.bin|") + id, withID},
        {QStringLiteral("/tmp/d.bin|") + otherID, nullptr},
        {QStringLiteral("/tmp/d.bin"), withID},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fWindow->FindFilePtr(c.name, RFile::kDocument), c.expected) << c.name.toStdString();
        EXPECT_EQ(fWindow->FindFile(c.name, RFile::kDocument), c.expected ? c.expected->GetID() : -1)
            << c.name.toStdString();
    }
    EXPECT_TRUE(fWindow->FindFilePtr(QStringLiteral("/tmp/b.bin"), RFile::kTemporary));
}

TEST_F(EditWindow, FindEditPtrFromFilenameReadsAViewNumberAfterTheLastColon)
{
    RFile* file = NewFile(QStringLiteral("/tmp/v:1.bin"));
    TFormEdit* first = fWindow->CreateEditWindow(file, true);
    TFormEdit* second = fWindow->CreateEditWindow(file, true);
    NewFile(QStringLiteral("/tmp/empty.bin"));

    const struct
    {
        const char* name;
        TFormEdit* expected;
    } cases[] = {
        {"/tmp/v:1.bin", first},
        {"/tmp/v:1.bin:1", first},
        {"/tmp/v:1.bin:2", second},
        {"/tmp/v:1.bin:0", nullptr},
        {"/tmp/v:1.bin:x", nullptr},
        {"/tmp/v:1.bin:3", nullptr},
        {"/tmp/v:1.bin:-1", nullptr},
        {"/tmp/v:1.bin: 2", nullptr},
        {"/tmp/v:1.bin:+2", nullptr},
        {"/tmp/v:1.bin:", nullptr},
        {"/tmp/v:1.bin:99999999999", nullptr},
        {"/tmp/empty.bin", nullptr},
        {"/tmp/empty.bin:1", nullptr},
        {"/tmp/none.bin:1", nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fWindow->FindEditPtrFromFilename(QString::fromUtf8(c.name), RFile::kDocument), c.expected) << c.name;
}

TEST_F(EditWindow, FindsWindowsByCaptionRunAndCalculator)
{
    TFormEdit* a = Open(QStringLiteral("a"));
    TFormEdit* b = Open(QStringLiteral("b"));
    EXPECT_EQ(fWindow->FindEdit(b->GetCaption()), 1);
    EXPECT_EQ(fWindow->FindEditPtr(a->GetCaption()), a);
    EXPECT_EQ(fWindow->FindEditPtr(QStringLiteral("A")), nullptr);
    EXPECT_EQ(fWindow->FindEdit(QString()), -1);

    EXPECT_EQ(fWindow->FindCalculatorPtr(), nullptr);
    b->SetCalculator(1);
    EXPECT_EQ(fWindow->FindCalculatorPtr(), b);
    EXPECT_EQ(fWindow->FindEditPtrFromScript(nullptr), nullptr);
}

TEST_F(EditWindow, SelectingTheCurrentPageAgainRefreshesOnlyWhenForced)
{
    Open(QStringLiteral("a"));
    TFormEdit* b = Open(QStringLiteral("b"));
    ASSERT_EQ(gEditPage, b);

    fWindow->ShowStatusMessage(QStringLiteral("kept"), 0);
    EXPECT_EQ(fWindow->SelectFile(gEditPage, 0), 0);
    EXPECT_EQ(fWindow->GetStatusMessage(), QStringLiteral("kept"));

    EXPECT_NE(fWindow->SelectFile(gEditPage, 1), 0);
    EXPECT_EQ(fWindow->GetStatusMessage(), QString());
    EXPECT_EQ(gEdit, b);
}

TEST_F(EditWindow, SelectingTheStartPageLeavesNoCurrentDocument)
{
    TFormEdit* a = Open(QStringLiteral("a"));
    auto* appBar = new QWidget;
    appBar->show();
    fWindow->fAppBar = appBar;

    auto* start = new REditPage;
    start->SetCaption(QStringLiteral("Start Page"));
    fWindow->InsertEditWindow(fWindow->fTabWidgetStack, start, true, 7, -1);

    RTabWidget* main = fWindow->MainTabGroups()->GetMainTabWidget();
    EXPECT_EQ(start->GetTabWidget(), main);
    EXPECT_EQ(main->indexOf(start), 1);
    EXPECT_EQ(main->tabText(1), QStringLiteral("Start Page"));
    EXPECT_EQ(gEditPage, start);
    EXPECT_EQ(gEdit, nullptr);
    EXPECT_EQ(gFile, nullptr);
    EXPECT_EQ(gTabWidget, main);
    EXPECT_FALSE(appBar->isVisible()) << "the application bar goes with the last document";

    EXPECT_EQ(fWindow->SelectFile(a->GetFile()->GetName()), 1);
    EXPECT_EQ(gEdit, a);
    EXPECT_EQ(gFile, a->GetFile());
    EXPECT_EQ(main->currentWidget(), a);
    EXPECT_EQ(fWindow->SelectFile(QStringLiteral("/docs/none")), 0);
    EXPECT_EQ(gEdit, a);

    EXPECT_EQ(fWindow->SelectFile(nullptr, 0), 1);
    EXPECT_EQ(gEditPage, nullptr);
    EXPECT_EQ(gTabWidget, nullptr);
    EXPECT_EQ(gTabWidgetStack, nullptr);
    delete appBar;
}

TEST_F(EditWindow, SelectingAPageShowsTheCentralTabGroupsAgain)
{
    TFormEdit* a = Open(QStringLiteral("a"));
    Open(QStringLiteral("b"));
    auto* startPage = new QWidget;
    fWindow->fCentralStack->addWidget(startPage);
    fWindow->fCentralStack->setCurrentIndex(1);
    fWindow->SelectFile(a, 0);
    EXPECT_EQ(fWindow->fCentralStack->currentIndex(), 0);
}

struct FirstVisibleCase
{
    const char* name;
    int tabs;    // in the second group, before one is removed
    int removed; // tab index that goes away
    int index;   // index passed after the removal
    const char* expected;
};

void PrintTo(const FirstVisibleCase& c, std::ostream* os)
{
    *os << c.name;
}

class EditWindowFirstVisible : public EditWindowFixture, public ::testing::WithParamInterface<FirstVisibleCase>
{
};

TEST_P(EditWindowFirstVisible, PicksTheNeighbourOrSearchesFromTheMainGroup)
{
    const FirstVisibleCase& c = GetParam();
    QString second;
    for (int i = 0; i < c.tabs; ++i)
        second += QStringLiteral(" g%1").arg(i);
    Arrange(QStringLiteral("[m0 m1][") + second.trimmed() + QLatin1Char(']'));
    RTabWidget* main = fWindow->MainTabGroups()->GetMainTabWidget();
    main->setCurrentIndex(1);
    RTabWidget* group = fWindow->fTabWidgetStack->GetTabWidget(1);
    group->removeTab(c.removed);

    EXPECT_EQ(fWindow->SelectFirstVisibleWindow(nullptr, group, c.index), 1);
    EXPECT_EQ(Current(), QString::fromUtf8(c.expected));
    EXPECT_EQ(gEditPage->GetTabWidget()->currentWidget(), gEditPage);
}

INSTANTIATE_TEST_SUITE_P(, EditWindowFirstVisible,
                         ::testing::Values(FirstVisibleCase{"LastOfTwoAtIndexOneSearchesFromTheMainGroup", 2, 1, 1,
                                                            "m1"},
                                           FirstVisibleCase{"LastOfThreeAtIndexTwoTakesIndexOne", 3, 2, 2, "g1"},
                                           FirstVisibleCase{"AValidIndexIsTaken", 3, 0, 0, "g1"},
                                           FirstVisibleCase{"NoTabsLeftSearchesFromTheMainGroup", 1, 0, 0, "m1"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditWindow, FirstVisibleWindowSkipsEmptyGroupsAndReportsNone)
{
    EXPECT_EQ(fWindow->SelectFirstVisibleWindow(nullptr, nullptr, 0), 0);
    Arrange(QStringLiteral("[][] | [f0 f1]"));
    fWindow->MainTabGroups()->GetFloatingTabWidget()->setCurrentIndex(0);
    fWindow->SelectFile(nullptr, 0);
    EXPECT_EQ(fWindow->SelectFirstVisibleWindow(nullptr, nullptr, 0), 1);
    EXPECT_EQ(Current(), QStringLiteral("f0"));
}

TEST_F(EditWindow, DocumentFocusSelectsThroughTheFrameLink)
{
    TFormEdit* a = Open(QStringLiteral("a"));
    Open(QStringLiteral("b"));
    ASSERT_EQ(R_GetDocumentFrameLink(), fWindow);
    R_GetDocumentFrameLink()->SelectFile(a);
    EXPECT_EQ(gEdit, a);
    EXPECT_EQ(gEditPage, a);

    // The queued focus request of a document makes it current too.
    TFormEdit* b = fPages[QStringLiteral("b")];
    emit b->onEnsureFileFocused();
    EXPECT_EQ(gEdit, a);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(gEdit, b);
}

TEST_F(EditWindow, ApplyMaxLineLengthReachesOnlyTextWindowsThatDiffer)
{
    TFormEdit* text = Open(QStringLiteral("t"));
    TFormEdit* hex = Open(QStringLiteral("h"));
    RInterface* textProfile = gConfig->FindInterface(QStringLiteral("&Text"));
    RInterface* hexProfile = gConfig->FindInterface(QStringLiteral("&Hex"));
    ASSERT_TRUE(textProfile && hexProfile);
    for (auto [edit, profile] : {std::pair{text, textProfile}, std::pair{hex, hexProfile}}) {
        edit->SetInterface(profile, 0);
        edit->ApplyInterface(0);
    }
    RLinefeeds* textIndex = text->CreateLinefeeds();
    // A hex view may keep an index from an earlier text view; it is not shown, so it is left alone.
    RLinefeeds* hexIndex = hex->CreateLinefeeds();
    ASSERT_TRUE(textIndex && hexIndex);
    const int before = hexIndex->GetMaxLineLength();
    int repaints = 0;
    QObject::connect(text, &TFormEdit::onInvalidateAll, [&repaints](int) { ++repaints; });

    gConfig->maxLineLength = before + 100;
    fWindow->ApplyMaxLineLength();
    EXPECT_EQ(textIndex->GetMaxLineLength(), before + 100);
    EXPECT_EQ(hexIndex->GetMaxLineLength(), before);
    EXPECT_EQ(repaints, 1);

    fWindow->ApplyMaxLineLength();
    EXPECT_EQ(repaints, 1) << "a window already at that length does not repaint";
}

// The links the lower layers call are objects the window owns: each is in place while the window lives, answers
// with the window's own commands, and is taken back before the window goes.
TEST_F(EditWindow, TheWindowsLinksAreInPlaceUntilItGoes)
{
    RDocumentChromeLink* chrome = R_GetDocumentChromeLink();
    ASSERT_NE(chrome, nullptr);
    EXPECT_EQ(chrome->FindAction(QStringLiteral("ActionTemplateRun")), fWindow->ActionTemplateRun);
    EXPECT_EQ(chrome->FindAction(QStringLiteral("ActionNoSuchCommand")), nullptr);
    ASSERT_TRUE(TFormFileBarList::fButtonAction);
    EXPECT_EQ(TFormFileBarList::fButtonAction(2, 0, 0), fWindow->ActionTemplateNew);
    EXPECT_EQ(TFormFileBarList::fButtonAction(3, 0, 1), fWindow->ActionFileOpenRunScript);
    EXPECT_EQ(TFormFileBarList::fButtonAction(5, 0, 0), nullptr);
    ASSERT_NE(fWindow->BridgeLink(), nullptr);
    EXPECT_EQ(RTemplateView::GetWindowLink(), fWindow->BridgeLink());
    EXPECT_EQ(fWindow->fRunControl, static_cast<RRunControl*>(fWindow->RunEngine()));
    EXPECT_EQ(chrome->GetRunState(), 0);

    delete fFrame;
    fFrame = nullptr;
    EXPECT_EQ(R_GetDocumentChromeLink(), nullptr);
    EXPECT_FALSE(TFormFileBarList::fButtonAction);
    EXPECT_EQ(RTemplateView::GetWindowLink(), nullptr);
    EXPECT_EQ(R_GetTabHost(), nullptr);
}

TEST_F(EditWindow, TheWindowLeavesNoLinkOrCurrentDocumentBehind)
{
    ASSERT_EQ(R_GetTabHost(), fWindow->MainTabGroups());
    const auto openFiles = [] {
        std::vector<RFile*> open;
        RFile::ForEachOpenFile([&open](RFile* file) {
            open.push_back(file);
            return true;
        });
        std::sort(open.begin(), open.end());
        return open;
    };
    std::vector<RFile*> before = openFiles();
    Open(QStringLiteral("a"));
    Open(QStringLiteral("b"));
    fWindow->CreateEditWindow(fPages[QStringLiteral("a")]->GetFile(), false);
    RFile* kept = NewFile(QStringLiteral("/tmp/kept.bin"));
    HandFilesToWindow();
    // The documents go with the window and reach for the frame as they go; so do their files, once their last
    // view went, and no other.
    delete fFrame;
    fFrame = nullptr;
    before.push_back(kept);
    std::sort(before.begin(), before.end());
    EXPECT_EQ(openFiles(), before);
    EXPECT_EQ(R_GetDocumentFrameLink(), nullptr);
    EXPECT_EQ(R_GetTabHost(), nullptr);
    EXPECT_TRUE(gEditList.isEmpty());
    EXPECT_EQ(gEdit, nullptr);
    EXPECT_EQ(gEditPage, nullptr);
    EXPECT_EQ(gFile, nullptr);
}
