// The document's layout: the split view, the template panel's size, target and title, and the panel's side.

#include "DocumentFixture.h"
#include "RCompile.h"
#include "RConfig.h"
#include "RDockHeader.h"
#include "RInterface.h"
#include "RRuler.h"
#include "RScrollBarEdit.h"
#include "RToolButton.h"
#include "TurnEvents.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QSplitter>
#include <cmath>
#include <limits>

namespace {

class DocLayout : public DocumentFixture
{
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        fSavedConfig = gConfig;
        gConfig = &fConfig;
        fProfile.fID = 1;
        fProfile.fUseDefaultFont = 0;
        fProfile.fFont = TestFont();
    }

    void TearDown() override
    {
        QCoreApplication::sendPostedEvents();
        DocumentFixture::TearDown();
        gConfig = fSavedConfig;
    }

    // A document of fixed size, with a profile, shown once.
    TFormEdit* Shown(bool show = true)
    {
        TFormEdit* document = OpenDocument(Counting(4096));
        document->SetInterfacePointer(&fProfile);
        document->setFixedSize(600, 400);
        if (show)
            document->show();
        return document;
    }

    static QList<int> Bottom(TFormEdit* document) { return document->SplitterBottom->sizes(); }
    static int BottomTotal(TFormEdit* document) { return Bottom(document)[0] + Bottom(document)[1]; }

    RConfig fConfig;
    RInterface fProfile;
    RInterface fTemplateProfile;
    RConfig* fSavedConfig = nullptr;
};

TEST_F(DocLayout, SplitWindowOpensAtHalfAndClosesAgain)
{
    TFormEdit* document = Shown();
    const QList<int> before = document->SplitterTop->sizes();
    const int total = before[0] + before[1];

    document->SplitWindow();
    EXPECT_TRUE(document->IsSplitVisible());
    const QList<int> split = document->SplitterTop->sizes();
    EXPECT_NEAR(split[0], total / 2, 1);
    EXPECT_NEAR(split[1], total - total / 2, 1);

    document->SplitWindow();
    EXPECT_FALSE(document->IsSplitVisible());
    EXPECT_TRUE(document->ScrollAreaTop->isHidden());
    EXPECT_GT(document->SplitterTop->sizes()[1], 0);
}

// The profile is applied again only when the split view opens or closes (the ruler moves to the upper view), and
// the two editors scroll together only while both show.
TEST_F(DocLayout, SplitViewAppliesTheProfileOnlyWhenItsVisibilityChanges)
{
    TFormEdit* document = Shown();
    REditZyq* mainEditor = document->ScrollArea->Editor;
    REditZyq* splitEditor = document->ScrollAreaTop->Editor;
    RRuler* mainRuler = document->ScrollArea->Ruler;
    RRuler* splitRuler = document->ScrollAreaTop->Ruler;
    ASSERT_FALSE(mainRuler->isHidden());
    EXPECT_EQ(mainEditor->GetScrollFriend(), nullptr);

    document->SplitWindow();
    EXPECT_TRUE(mainRuler->isHidden());
    EXPECT_FALSE(splitRuler->isHidden());
    EXPECT_EQ(mainEditor->GetScrollFriend(), splitEditor);
    EXPECT_EQ(splitEditor->GetScrollFriend(), mainEditor);

    // A change of the profile waits while the split view stays as it is, splitter moves included.
    fProfile.fRulerShow = 0;
    document->CheckSplitterPositions();
    const QList<int> sizes = document->SplitterTop->sizes();
    document->SplitterTop->setSizes({sizes[0] - 10, sizes[1] + 10});
    emit document->SplitterTop->splitterMoved(sizes[0] - 10, 1);
    ASSERT_TRUE(document->IsSplitVisible());
    EXPECT_FALSE(splitRuler->isHidden());

    document->SplitWindow();
    EXPECT_TRUE(splitRuler->isHidden());
    EXPECT_TRUE(mainRuler->isHidden());
    EXPECT_EQ(mainEditor->GetScrollFriend(), nullptr);
    EXPECT_EQ(splitEditor->GetScrollFriend(), nullptr);
}

// Dragging the handle until the main view vanishes closes the split view instead.
TEST_F(DocLayout, MainViewIsNeverTheCollapsedPart)
{
    TFormEdit* document = Shown();
    document->SplitWindow();
    const QList<int> sizes = document->SplitterTop->sizes();
    document->SplitterTop->setSizes({sizes[0] + sizes[1], 0});
    emit document->SplitterTop->splitterMoved(sizes[0] + sizes[1], 1);

    EXPECT_FALSE(document->IsSplitVisible());
    EXPECT_EQ(document->SplitterTop->sizes()[0], 0);
    EXPECT_GT(document->SplitterTop->sizes()[1], 0);
}

struct ResizeCase
{
    const char* name;
    float fraction;
    double expected; // panel share of the extent
};

class DocLayoutResize : public DocLayout, public ::testing::WithParamInterface<ResizeCase>
{
};

TEST_P(DocLayoutResize, PanelTakesItsShare)
{
    const ResizeCase& c = GetParam();
    TFormEdit* document = Shown();
    const int total = BottomTotal(document);
    document->ResizeTemplatePanel(c.fraction);
    EXPECT_NEAR(Bottom(document)[1], c.expected * total, 2);
    EXPECT_EQ(BottomTotal(document), total);
}

INSTANTIATE_TEST_SUITE_P(DocLayout, DocLayoutResize,
                         ::testing::Values(ResizeCase{"Quarter", 0.25f, 0.25}, ResizeCase{"NearlyAllFills", 0.99f, 1.0},
                                           ResizeCase{"AboveOneClamps", 7.0f, 1.0},
                                           ResizeCase{"NegativeClamps", -3.0f, 0.0},
                                           ResizeCase{"NaNCountsAsZero", std::numeric_limits<float>::quiet_NaN(), 0.0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DocLayout, ResizeBeforeFirstShowAppliesAtTheShow)
{
    TFormEdit* document = Shown(false);
    EXPECT_EQ(document->ResizeTemplatePanel(0.5f), 0);
    document->show();
    EXPECT_FALSE(document->ScrollAreaBottom->isHidden());
    EXPECT_NEAR(Bottom(document)[1], BottomTotal(document) / 2, 2);
    // The same extent again changes nothing.
    EXPECT_EQ(document->ResizeTemplatePanel(0.5f), 0);
}

TEST_F(DocLayout, ShowOpensAtHalfWithoutStoredFractionAndRecordsTheSlot)
{
    TFormEdit* document = Shown();
    fProfile.fTemplatePanelSizeNoTemplate = 0;
    document->ShowTemplatePanel(1);
    EXPECT_TRUE(document->IsTemplateVisible(1));
    EXPECT_NEAR(Bottom(document)[1], BottomTotal(document) / 2, 2);
    EXPECT_NEAR(fProfile.fTemplatePanelSizeNoTemplate, 0.5, 0.01);

    document->ShowTemplatePanel(0);
    EXPECT_FALSE(document->IsTemplateVisible(1));
    EXPECT_EQ(fProfile.fTemplatePanelSizeNoTemplate, 0.0f);
}

TEST_F(DocLayout, FractionLandsInTheSlotOfTheTemplateKind)
{
    TFormEdit* document = Shown();
    auto* results = new RCompile;
    document->SetTemplate(results);
    document->ResizeTemplatePanel(0.25f);
    document->RecordSplitterPositions();
    EXPECT_NEAR(fProfile.fTemplatePanelSize, 0.25, 0.01);

    auto* highlighter = new RCompile;
    highlighter->highlightLineFunction = 0;
    document->SetTemplate(highlighter);
    document->ResizeTemplatePanel(0.75f);
    document->RecordSplitterPositions();
    EXPECT_NEAR(fProfile.fTemplatePanelSizeHighlighter, 0.75, 0.01);
    EXPECT_NEAR(fProfile.fTemplatePanelSize, 0.25, 0.01);
}

TEST_F(DocLayout, HidingWhenTheEditorsHaveNoExtentGivesThemTheHeight)
{
    TFormEdit* document = Shown();
    document->ResizeTemplatePanel(1.0f);
    ASSERT_EQ(Bottom(document)[0], 0);
    document->ShowTemplatePanel(0);
    EXPECT_GT(Bottom(document)[0], 0);
    EXPECT_EQ(Bottom(document)[1], 0);
}

// A template source shows its results in the panel of the data document it runs on; sources that target each
// other stop instead of looping.
TEST_F(DocLayout, TemplateSourceOpensItsTargetsPanel)
{
    RInterface& templateProfile = fTemplateProfile;
    templateProfile.fID = TFormEdit::kTemplateInterfaceID;
    TFormEdit* data = Shown();
    TFormEdit* source = Shown();
    source->SetInterfacePointer(&templateProfile);
    source->SetFileTarget(data);
    source->ShowTemplatePanel(1);
    EXPECT_TRUE(data->IsTemplateVisible(1));
    EXPECT_FALSE(source->IsTemplateVisible(1));

    TFormEdit* other = Shown();
    other->SetInterfacePointer(&templateProfile);
    other->SetFileTarget(source);
    source->SetFileTarget(other);
    other->ShowTemplatePanel(1);
    EXPECT_TRUE(source->IsTemplateVisible(1) || other->IsTemplateVisible(1));
}

struct HeaderCase
{
    const char* name;
    bool withTemplate;
    Rint64 offset;
    const char* offsetText;
    Rint64 second;
    const char* secondText;
    const char* title;
    bool refresh;
    bool offsetMenu;
};

class DocLayoutHeader : public DocLayout, public ::testing::WithParamInterface<HeaderCase>
{
};

TEST_P(DocLayoutHeader, TitleAndButtonsFollowTheRun)
{
    const HeaderCase& c = GetParam();
    TFormEdit* document = Shown();
    if (c.withTemplate)
        document->SetTemplate(new RCompile);
    document->SetActiveTemplate(QStringLiteral("/t/hdr.bt"));
    document->SetTemplateStart(c.offset, QString::fromLatin1(c.offsetText));
    document->SetTemplateSecondValue(c.second, QString::fromLatin1(c.secondText));
    document->ShowTemplateResults();
    EXPECT_EQ(document->DockHeader->text(), QString::fromLatin1(c.title));
    EXPECT_EQ(document->DockHeader->fShowRefreshButton, c.refresh);
    EXPECT_EQ(document->DockHeader->fShowOffsetMenu, c.offsetMenu);
}

INSTANTIATE_TEST_SUITE_P(
    DocLayout, DocLayoutHeader,
    ::testing::Values(HeaderCase{"AtOffset", true, 512, "200h", 0, "", "Template Results - hdr.bt @ 200h", true, true},
                      HeaderCase{"AtZero", true, 0, "0h", 0, "", "Template Results - hdr.bt", true, false},
                      HeaderCase{"SecondValue", true, 512, "200h", 3, "3", "Template Results - hdr.bt @ 200h | 3", true,
                                 true},
                      HeaderCase{"NoTemplate", false, 512, "200h", 0, "", "Template Results", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DocLayout, PositionRightMakesTheSplitterHorizontal)
{
    TFormEdit* document = Shown();
    document->ActionPositionRight->trigger();
    EXPECT_EQ(fConfig.fSplitPosition, 1);
    EXPECT_EQ(document->SplitterBottom->orientation(), Qt::Horizontal);
    document->ActionPositionBottom->trigger();
    EXPECT_EQ(fConfig.fSplitPosition, 0);
    EXPECT_EQ(document->SplitterBottom->orientation(), Qt::Vertical);
}

// Edits ask for an address-column resize; with the option on, a burst of them waits for one timer.
TEST_F(DocLayout, AddressColumnResizeWaitsForItsTimer)
{
    TFormEdit* document = Shown();
    RFile* file = document->GetFile();
    QSignalSpy asked(document, &TFormEdit::onCheckResize);
    fConfig.fMinimizeAddressDigits = 0;
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(file->InsertBytes(0, 1, nullptr, 0x55, 1), 1);
        ASSERT_EQ(file->DeleteBytes(0, 1, 1), 1);
    }
    EXPECT_EQ(asked.count(), 0);
    EXPECT_FALSE(document->IsColumnResizePending());

    fConfig.fMinimizeAddressDigits = 1;
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(file->InsertBytes(0, 1, nullptr, 0x55, 1), 1);
        ASSERT_EQ(file->DeleteBytes(0, 1, 1), 1);
    }
    EXPECT_EQ(asked.count(), 1);
    EXPECT_TRUE(document->IsColumnResizePending());
    QElapsedTimer clock;
    clock.start();
    while (document->IsColumnResizePending() && clock.elapsed() < 5000)
        TurnEvents(50);
    EXPECT_FALSE(document->IsColumnResizePending());
    EXPECT_GE(clock.elapsed(), 500);
}

// The floating buttons as the document makes them: children of the document, each of its own width, so that a
// wrong order or a missed width shows in the positions.
class FloatingDocument : public TFormEdit
{
public:
    enum Button
    {
        kRun,
        kRepository,
        kContinue,
        kPause,
        kStop,
        kStepOver,
        kStepInto,
        kStepOut,
        kSyntax,
        kCount
    };

    FloatingDocument()
    {
        auto make = [this](int width) {
            auto* button = new RToolButton(this);
            button->setFixedSize(width, 20);
            button->hide();
            return button;
        };
        fFloatingRun = make(30);
        fFloatingRepository = make(20);
        for (int i = 0; i < 6; ++i)
            fFloatingDebug << make(21 + i);
        fFloatingSyntax = make(26);
    }

    RToolButton* Get(int button) const
    {
        if (button == kRun)
            return fFloatingRun;
        if (button == kRepository)
            return fFloatingRepository;
        if (button == kSyntax)
            return fFloatingSyntax;
        return fFloatingDebug[button - kContinue];
    }
};

struct FloatingCase
{
    const char* name;
    std::vector<int> shown; // left to right, the last against the edge
};

class DocLayoutFloating : public DocLayout, public ::testing::WithParamInterface<FloatingCase>
{
};

// Resizing the document moves the shown buttons into its new top right corner, beside the vertical scroll bar and
// above the editor.
TEST_P(DocLayoutFloating, ResizeMovesTheButtonsIntoTheCorner)
{
    const FloatingCase& c = GetParam();
    auto* document = Attach<FloatingDocument>(OpenBytes(Counting(4096)));
    document->SetInterfacePointer(&fProfile);
    document->setFixedSize(600, 400);
    document->show();
    for (int button : c.shown)
        document->Get(button)->show();

    for (int width : {700, 520}) {
        document->setFixedSize(width, 400);
        int edge = width - document->ScrollArea->ScrollBarRight->sizeHint().width();
        for (auto it = c.shown.rbegin(); it != c.shown.rend(); ++it) {
            RToolButton* button = document->Get(*it);
            EXPECT_EQ(button->geometry().right() + 1, edge) << width << " button " << *it;
            EXPECT_EQ(button->y(), 4);
            EXPECT_EQ(document->childAt(button->geometry().center()), button) << "button " << *it << " is covered";
            edge = button->x();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    DocLayout, DocLayoutFloating,
    ::testing::Values(FloatingCase{"RunLeftOfRepository", {FloatingDocument::kRun, FloatingDocument::kRepository}},
                      FloatingCase{"RunAlone", {FloatingDocument::kRun}},
                      FloatingCase{"StoppedAtABreak",
                                   {FloatingDocument::kContinue, FloatingDocument::kStop, FloatingDocument::kStepOver,
                                    FloatingDocument::kStepInto, FloatingDocument::kStepOut}},
                      FloatingCase{"RunningWithoutDebugging", {FloatingDocument::kStop}},
                      FloatingCase{"SyntaxAlone", {FloatingDocument::kSyntax}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
