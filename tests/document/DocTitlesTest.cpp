// Titles with view numbers and file marks, the shared grid options block, and where the focus goes.

#include "DocumentFixture.h"
#include "QuietFrame.h"
#include "RBookmark.h"
#include "RConfig.h"
#include "REditZyq.h"
#include "RFile.h"
#include "RInterface.h"
#include "RSettingsStream.h"
#include "RStyleOptionTab.h"
#include "RTabBar.h"
#include "RTabWidget.h"
#include "RTableView.h"
#include "RVisualizeLink.h"

#include <QApplication>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace {

// The main window's side, recording what titles and focus ask of it.
class TitleFrame : public QuietFrame
{
public:
    std::vector<QString> openedList;
    std::vector<QString> windowTitles;
    std::vector<TFormEdit*> selected;
    int bookmarkUpdates = 0;
    int inspectorUpdates = 0;
    int deleteAnswer = 0;
    int deleteChecks = 0;
    std::vector<int> changeChecks;
    int recoveries = 0;

    void SelectFile(TFormEdit* document) override { selected.push_back(document); }
    void UpdateInspector(TFormEdit*, int) override { ++inspectorUpdates; }
    void UpdateOpenedList(TFormEdit*, const QString& title) override { openedList.push_back(title); }
    void ShowWindowTitle(TFormEdit*, const QString& title) override { windowTitles.push_back(title); }
    void UpdateBookmarkedFiles() override { ++bookmarkUpdates; }
    int CheckForDelete(RFile*) override
    {
        ++deleteChecks;
        return deleteAnswer;
    }
    int CheckForChange(RFile*, int force) override
    {
        changeChecks.push_back(force);
        return -1;
    }
    void TriggerAutoRecovery(RFile*) override { ++recoveries; }
};

class TitleFixture : public DocumentFixture
{
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        R_SetDocumentFrameLink(&fFrame);
    }
    void TearDown() override
    {
        R_SetDocumentFrameLink(nullptr);
        gEdit = nullptr;
        DocumentFixture::TearDown();
    }

    // Views of one file named name, each in its own tab of fTabs.
    std::vector<TFormEdit*> OpenViews(const QString& name, int count)
    {
        RFile* file = OpenBytes(Counting(64));
        file->SetName(name);
        std::vector<TFormEdit*> views;
        for (int i = 0; i < count; ++i) {
            TFormEdit* document = Attach(file);
            fTabs->addTab(document, QString());
            document->SetTabWidget(fTabs.get());
            views.push_back(document);
        }
        return views;
    }

    // The tab widget lets its pages go before the fixture deletes them.
    void ReleaseTabs()
    {
        for (auto& document : fDocuments) {
            document->SetTabWidget(nullptr);
            document->setParent(nullptr);
        }
        fTabs.reset();
    }

    RStyleOptionTab TabOption(int index) const
    {
        RStyleOptionTab option;
        fTabs->tabBar()->initStyleOption(&option, index);
        return option;
    }

    TitleFrame fFrame;
    std::unique_ptr<RTabWidget> fTabs = std::make_unique<RTabWidget>();
};

struct TitleCase
{
    const char* name;
    int views;
    int which;
    bool modified;
    bool readOnly;
    bool keepTime;
    bool calculator;
    const char* tab;
    const char* toolTip;
    const char* caption;
};

class DocTitlesTable : public TitleFixture, public ::testing::WithParamInterface<TitleCase>
{
};

TEST_P(DocTitlesTable, TabToolTipCaptionAndOpenFilesEntry)
{
    const TitleCase& c = GetParam();
    std::vector<TFormEdit*> views = OpenViews(QStringLiteral("/d/a&b.bin"), c.views);
    TFormEdit* document = views[size_t(c.which)];
    RFile* file = document->GetFile();
    file->SetModified(c.modified);
    file->SetReadOnly(c.readOnly);
    file->SetKeepTime(c.keepTime);
    document->SetCalculator(c.calculator);
    gEdit = document;
    fFrame.openedList.clear();

    document->SetTitle();

    const int index = document->CalculateTabIndex();
    EXPECT_EQ(fTabs->tabText(index), QString::fromUtf8(c.tab));
    EXPECT_EQ(fTabs->tabToolTip(index), QString::fromUtf8(c.toolTip));
    const RStyleOptionTab option = TabOption(index);
    EXPECT_EQ(option.fReadOnly, c.readOnly);
    EXPECT_EQ(option.fKeepTime, c.keepTime);
    EXPECT_EQ(document->GetCaption(), QString::fromUtf8(c.caption));
    ASSERT_EQ(fFrame.openedList.size(), 1u);
    EXPECT_EQ(fFrame.openedList[0], QString::fromUtf8(c.caption));
    ASSERT_FALSE(fFrame.windowTitles.empty());
    EXPECT_EQ(fFrame.windowTitles.back(), QString::fromUtf8(c.caption));
    EXPECT_EQ(document->GetViewIndex(), c.which);
    ReleaseTabs();
}

INSTANTIATE_TEST_SUITE_P(DocTitles, DocTitlesTable,
                         ::testing::Values(TitleCase{"OneView", 1, 0, false, false, false, false, "a&&b.bin",
                                                     "/d/a&b.bin", "/d/a&b.bin"},
                                           TitleCase{"SecondOfThreeModifiedReadOnly", 3, 1, true, true, false, false,
                                                     "a&&b.bin:2*", "/d/a&b.bin:2*", "/d/a&b.bin:2* (Read Only)"},
                                           TitleCase{"KeepTime", 2, 0, false, false, true, false, "a&&b.bin:1",
                                                     "/d/a&b.bin:1", "/d/a&b.bin:1 (Keep Time)"},
                                           TitleCase{"ModifiedCalculatorHasNoStar", 1, 0, true, false, false, true,
                                                     "a&&b.bin", "/d/a&b.bin", "/d/a&b.bin"},
                                           TitleCase{"AllMarks", 1, 0, true, true, true, false, "a&&b.bin*",
                                                     "/d/a&b.bin*", "/d/a&b.bin* (Read Only) (Keep Time)"}),
                         [](const ::testing::TestParamInfo<TitleCase>& info) { return std::string(info.param.name); });

class DocTitlesNames : public TitleFixture
{
};

TEST_F(DocTitlesNames, FilenameFromTitleStripsOnlyTheMarks)
{
    const std::vector<std::pair<QString, QString>> cases = {
        {QStringLiteral("a.bin:2* (Read Only) (Keep Time)"), QStringLiteral("a.bin:2")},
        {QStringLiteral("a.bin (Keep Time) (Read Only)"), QStringLiteral("a.bin")},
        {QStringLiteral("a (x).bin"), QStringLiteral("a (x).bin")},
        {QStringLiteral("a (bcdefghijk)"), QStringLiteral("a (bcdefghijk)")},
        {QStringLiteral("Drive sda1 (Data) "), QStringLiteral("Drive sda1 (Data) ")},
        {QStringLiteral("*"), QString()},
    };
    for (const auto& [title, name] : cases)
        EXPECT_EQ(TFormEdit::GetFilenameFromTitle(title), name) << title.toStdString();
}

TEST_F(DocTitlesNames, ViewNumbersFollowTheFilesViews)
{
    std::vector<TFormEdit*> views = OpenViews(QStringLiteral("/d/x.bin"), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(views[size_t(i)]->GetViewIndex(), i);
        EXPECT_EQ(views[size_t(i)]->GetFilenameWithViewNumber(), QStringLiteral("/d/x.bin:%1").arg(i + 1));
    }
    // Closing the first view renumbers the others; one view left shows no number.
    TFormEdit* last = views[2];
    ReleaseTabs();
    Close(views[0]);
    EXPECT_EQ(last->GetViewIndex(), 1);
    Close(views[1]);
    EXPECT_EQ(last->GetViewIndex(), 0);
    QString name = QStringLiteral("n");
    EXPECT_EQ(last->AppendViewNumber(name), 0);
    EXPECT_EQ(name, QStringLiteral("n"));
    EXPECT_EQ(last->GetFilenameWithViewNumber(), QStringLiteral("/d/x.bin"));
}

TEST_F(DocTitlesNames, WithoutFileEverythingIsEmpty)
{
    TFormEdit document;
    EXPECT_EQ(document.GetViewIndex(), -1);
    EXPECT_EQ(document.GetRecoveryState(), -1);
    EXPECT_TRUE(document.GetFilenameWithViewNumber().isEmpty());
    document.SetTitle();
    EXPECT_TRUE(fFrame.openedList.empty());
}

TEST_F(DocTitlesNames, BookmarkDefinitionTakesTheNewNameOnce)
{
    std::vector<TFormEdit*> views = OpenViews(QStringLiteral("/d/old.bin"), 1);
    TFormEdit* document = views[0];
    RBookmark bookmark;
    bookmark.name = QStringLiteral("/d/old.bin");
    document->SetBookmark(&bookmark);
    document->SetTitle();
    EXPECT_EQ(fFrame.bookmarkUpdates, 0);

    document->GetFile()->SetName(QStringLiteral("/e/new.bin"));
    document->SetTitle();
    EXPECT_EQ(bookmark.name, QStringLiteral("/e/new.bin"));
    EXPECT_EQ(fFrame.bookmarkUpdates, 1);
    EXPECT_EQ(fTabs->tabText(0), QStringLiteral("new.bin"));
    document->SetTitle();
    EXPECT_EQ(fFrame.bookmarkUpdates, 1);
    document->SetBookmark(nullptr);
    ReleaseTabs();
}

TEST_F(DocTitlesNames, OnlyTheActiveDocumentSetsTheWindowTitle)
{
    std::vector<TFormEdit*> views = OpenViews(QStringLiteral("/d/w.bin"), 2);
    fFrame.windowTitles.clear();
    gEdit = views[0];
    views[1]->SetTitle();
    EXPECT_TRUE(fFrame.windowTitles.empty());
    views[0]->SetTitle();
    ASSERT_EQ(fFrame.windowTitles.size(), 1u);
    EXPECT_EQ(fFrame.windowTitles[0], QStringLiteral("/d/w.bin:1"));
    ReleaseTabs();
}

TEST_F(DocTitlesNames, FloatingTitleBarTabsShowTheSameTab)
{
    std::vector<TFormEdit*> views = OpenViews(QStringLiteral("/d/f&g.bin"), 2);
    RTabBar linked;
    linked.addTab(QString());
    linked.addTab(QString());
    fTabs->tabBar()->fLinkedBar = &linked;
    views[1]->GetFile()->SetReadOnly(1);
    views[1]->SetTitle();
    EXPECT_EQ(linked.tabText(1), QStringLiteral("f&&g.bin:2"));
    EXPECT_EQ(linked.tabToolTip(1), QStringLiteral("/d/f&g.bin:2"));
    RStyleOptionTab option;
    linked.initStyleOption(&option, 1);
    EXPECT_TRUE(option.fReadOnly);
    // The read-only flag retitles every view of the file.
    EXPECT_EQ(linked.tabText(0), QStringLiteral("f&&g.bin:1"));
    fTabs->tabBar()->fLinkedBar = nullptr;
    ReleaseTabs();
}

// ---- The shared options block ----

struct OptionsCase
{
    const char* name;
    int version;
    std::vector<int> stored; // the block's integers as the file holds them
    int widths[7];
    int formats[7];
    int startType;
    int selectByCells;
    int wheelSelects;
};

constexpr int kDefaultWidths[7] = {210, 120, 80, 80, 95, 62, 210};
constexpr int kDefaultFormats[7] = {10001, 0, 2, 2, 0, -1, -1};
constexpr int kSentinel = 0x5A5A;

void SetOptions(const int* widths, const int* formats, int start, int select, int wheel)
{
    std::copy(widths, widths + 7, TFormEdit::fColWidths);
    std::copy(formats, formats + 7, TFormEdit::fDisplayFormats);
    TFormEdit::fStartAddressesType = start;
    TFormEdit::fSelectByCells = select;
    TFormEdit::fMouseWheelSelects = wheel;
}

class DocTitlesOptions : public ::testing::TestWithParam<OptionsCase>
{
protected:
    void SetUp() override
    {
        std::copy(TFormEdit::fColWidths, TFormEdit::fColWidths + 7, fSavedWidths);
        std::copy(TFormEdit::fDisplayFormats, TFormEdit::fDisplayFormats + 7, fSavedFormats);
        fSaved[0] = TFormEdit::fStartAddressesType;
        fSaved[1] = TFormEdit::fSelectByCells;
        fSaved[2] = TFormEdit::fMouseWheelSelects;
        SetOptions(kDefaultWidths, kDefaultFormats, 0, 0, 0);
        fFile = std::tmpfile();
        ASSERT_NE(fFile, nullptr);
    }
    void TearDown() override
    {
        SetOptions(fSavedWidths, fSavedFormats, fSaved[0], fSaved[1], fSaved[2]);
        if (fFile)
            std::fclose(fFile);
    }
    FILE* fFile = nullptr;

private:
    int fSavedWidths[7] = {};
    int fSavedFormats[7] = {};
    int fSaved[3] = {};
};

std::vector<int> Block(int count, int extra)
{
    std::vector<int> values;
    for (int i = 1; i <= count; ++i)
        values.push_back(i);
    for (int i = 1; i <= count; ++i)
        values.push_back(10 + i);
    for (int i = 1; i <= extra; ++i)
        values.push_back(20 + i);
    return values;
}

TEST_P(DocTitlesOptions, ReadsWhatTheVersionStored)
{
    const OptionsCase& c = GetParam();
    for (int value : c.stored)
        ASSERT_TRUE(R_WriteInt(value, fFile));
    ASSERT_TRUE(R_WriteInt(kSentinel, fFile));
    std::rewind(fFile);

    EXPECT_EQ(TFormEdit::ReadOptions(fFile, c.version), 0);

    EXPECT_EQ(std::vector<int>(TFormEdit::fColWidths, TFormEdit::fColWidths + 7),
              std::vector<int>(c.widths, c.widths + 7));
    EXPECT_EQ(std::vector<int>(TFormEdit::fDisplayFormats, TFormEdit::fDisplayFormats + 7),
              std::vector<int>(c.formats, c.formats + 7));
    EXPECT_EQ(TFormEdit::fStartAddressesType, c.startType);
    EXPECT_EQ(TFormEdit::fSelectByCells, c.selectByCells);
    EXPECT_EQ(TFormEdit::fMouseWheelSelects, c.wheelSelects);
    // The block took exactly its own integers: the next block starts where it ended.
    int next = 0;
    ASSERT_TRUE(R_ReadInt(&next, fFile));
    EXPECT_EQ(next, kSentinel);
}

INSTANTIATE_TEST_SUITE_P(
    DocTitles, DocTitlesOptions,
    ::testing::Values(
        OptionsCase{"V13", 13, Block(5, 1), {1, 2, 3, 4, 95, 62, 210}, {10001, 12, 13, 14, 0, 15, -1}, 21, 0, 0},
        OptionsCase{"V14001", 14001, Block(6, 1), {1, 2, 3, 4, 95, 62, 6}, {10001, 12, 13, 14, 0, 15, 16}, 21, 0, 0},
        OptionsCase{"V14003", 14003, Block(7, 1), {1, 2, 3, 4, 5, 62, 7}, {11, 12, 13, 14, 15, 16, 17}, 21, 0, 0},
        OptionsCase{"V14005", 14005, Block(7, 2), {1, 2, 3, 4, 5, 62, 7}, {11, 12, 13, 14, 15, 16, 17}, 21, 22, 0},
        OptionsCase{"V15023", 15023, Block(7, 2), {1, 2, 3, 4, 5, 6, 7}, {11, 12, 13, 14, 15, 16, 17}, 21, 22, 0},
        OptionsCase{"V15024", 15024, Block(7, 3), {1, 2, 3, 4, 5, 6, 7}, {11, 12, 13, 14, 15, 16, 17}, 21, 22, 23}),
    [](const ::testing::TestParamInfo<OptionsCase>& info) { return std::string(info.param.name); });

class DocTitlesOptionsFile : public DocTitlesOptions
{
};

TEST_F(DocTitlesOptionsFile, WriteThenReadAtTheCurrentVersionRoundTrips)
{
    const int widths[7] = {31, 32, 33, 34, 35, 36, 37};
    const int formats[7] = {41, 42, 43, 44, 45, 46, 47};
    SetOptions(widths, formats, 2, 1, 1);
    ASSERT_EQ(TFormEdit::WriteOptions(fFile, RConfig::kVersion), 0);
    EXPECT_EQ(std::ftell(fFile), long(17 * 4));
    std::rewind(fFile);
    SetOptions(kDefaultWidths, kDefaultFormats, 0, 0, 0);

    EXPECT_EQ(TFormEdit::ReadOptions(fFile, RConfig::kVersion), 0);
    EXPECT_EQ(std::vector<int>(TFormEdit::fColWidths, TFormEdit::fColWidths + 7), std::vector<int>(widths, widths + 7));
    EXPECT_EQ(std::vector<int>(TFormEdit::fDisplayFormats, TFormEdit::fDisplayFormats + 7),
              std::vector<int>(formats, formats + 7));
    EXPECT_EQ(TFormEdit::fStartAddressesType, 2);
    EXPECT_EQ(TFormEdit::fSelectByCells, 1);
    EXPECT_EQ(TFormEdit::fMouseWheelSelects, 1);
}

TEST_F(DocTitlesOptionsFile, TruncatedBlockKeepsTheDefaults)
{
    // Two widths of seven: the count does not fit what is left, nothing is taken.
    ASSERT_TRUE(R_WriteInt(1, fFile));
    ASSERT_TRUE(R_WriteInt(2, fFile));
    std::rewind(fFile);
    EXPECT_EQ(TFormEdit::ReadOptions(fFile, 15024), 0);
    EXPECT_EQ(std::vector<int>(TFormEdit::fColWidths, TFormEdit::fColWidths + 7),
              std::vector<int>(kDefaultWidths, kDefaultWidths + 7));
    EXPECT_EQ(TFormEdit::fMouseWheelSelects, 0);
}

// A configuration whose file layout a test can write.
class LayoutConfig : public RConfig
{
public:
    std::vector<char> Layout(int version)
    {
        FILE* f = std::tmpfile();
        EXPECT_TRUE(WriteLayout(f, version));
        std::vector<char> bytes(size_t(std::ftell(f)));
        std::rewind(f);
        EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), f), bytes.size());
        std::fclose(f);
        return bytes;
    }
};

TEST_F(DocTitlesOptionsFile, TheBlockSitsInTheDocumentWindowsSlotOfTheFile)
{
    const int widths[7] = {31, 32, 33, 34, 35, 36, 37};
    const int formats[7] = {41, 42, 43, 44, 45, 46, 47};
    SetOptions(widths, formats, 2, 1, 1);
    RSettings* savedSettings = gSettings;

    // The same file with a marker of the block's size in the document window's slot shows where it goes.
    constexpr int kMarker = 0x7E7E7E7E;
    std::vector<char> marked;
    {
        LayoutConfig config;
        config.RegisterBlock(RConfigBlock::FormEdit, {nullptr, [](FILE* f, int) {
                                                          for (int i = 0; i < 17; ++i)
                                                              R_WriteInt(kMarker, f);
                                                          return 0;
                                                      }});
        marked = config.Layout(RConfig::kVersion);
    }
    std::vector<char> real;
    {
        LayoutConfig config;
        TFormEdit::RegisterOptions(config);
        real = config.Layout(RConfig::kVersion);
    }
    gSettings = savedSettings;

    ASSERT_EQ(real.size(), marked.size());
    std::vector<char> markerBytes;
    {
        FILE* f = std::tmpfile();
        R_WriteInt(kMarker, f);
        markerBytes.resize(4);
        std::rewind(f);
        ASSERT_EQ(std::fread(markerBytes.data(), 1, 4, f), 4u);
        std::fclose(f);
    }
    const auto at = std::search(marked.begin(), marked.end(), markerBytes.begin(), markerBytes.end());
    ASSERT_NE(at, marked.end());
    const size_t offset = size_t(at - marked.begin());
    FILE* block = std::tmpfile();
    std::fwrite(real.data() + offset, 1, 17 * 4, block);
    std::rewind(block);
    SetOptions(kDefaultWidths, kDefaultFormats, 0, 0, 0);
    EXPECT_EQ(TFormEdit::ReadOptions(block, RConfig::kVersion), 0);
    std::fclose(block);
    EXPECT_EQ(std::vector<int>(TFormEdit::fColWidths, TFormEdit::fColWidths + 7), std::vector<int>(widths, widths + 7));
    EXPECT_EQ(TFormEdit::fMouseWheelSelects, 1);
    // Everything around the block is the same in both files.
    EXPECT_TRUE(std::equal(real.begin(), real.begin() + long(offset), marked.begin()));
    EXPECT_TRUE(std::equal(real.begin() + long(offset) + 68, real.end(), marked.begin() + long(offset) + 68));
}

// ---- Focus ----

class DocFocus : public TitleFixture
{
protected:
    TFormEdit* OpenWithProfile()
    {
        fProfile = std::make_unique<RInterface>();
        fProfile->fID = 1;
        TFormEdit* document = OpenDocument(Counting(256));
        document->SetInterfacePointer(fProfile.get());
        return document;
    }
    std::unique_ptr<RInterface> fProfile;
};

struct FocusCase
{
    const char* name;
    Qt::FocusReason reason;
    size_t selected;
    int ensured;
};

class DocFocusReasons : public DocFocus, public ::testing::WithParamInterface<FocusCase>
{
};

TEST_P(DocFocusReasons, SplitEditorFocusMakesItCurrent)
{
    const FocusCase& c = GetParam();
    TFormEdit* document = OpenWithProfile();
    document->On_GridAuto_Focused(Qt::PopupFocusReason);
    ASSERT_TRUE(document->IsGridFocused());
    fFrame.selected.clear();
    int ensured = 0;
    QObject::connect(document, &TFormEdit::onEnsureFileFocused, [&ensured] { ++ensured; });

    emit document->GetSplitEditor()->OnFocus(c.reason);

    EXPECT_EQ(document->GetCurrentEditor(), document->GetSplitEditor());
    EXPECT_FALSE(document->IsGridFocused());
    EXPECT_EQ(fFrame.selected.size(), c.selected);
    EXPECT_EQ(ensured, c.ensured);
}

INSTANTIATE_TEST_SUITE_P(DocFocus, DocFocusReasons,
                         ::testing::Values(FocusCase{"Popup", Qt::PopupFocusReason, 0, 0},
                                           FocusCase{"ActiveWindow", Qt::ActiveWindowFocusReason, 0, 0},
                                           FocusCase{"Tab", Qt::TabFocusReason, 1, 0},
                                           FocusCase{"Mouse", Qt::MouseFocusReason, 1, 1}),
                         [](const ::testing::TestParamInfo<FocusCase>& info) { return std::string(info.param.name); });

TEST_F(DocFocus, WithoutProfileEditorFocusChangesNothing)
{
    TFormEdit* document = OpenDocument(Counting(64));
    emit document->GetSplitEditor()->OnFocus(Qt::MouseFocusReason);
    EXPECT_EQ(document->GetCurrentEditor(), document->GetMainEditor());
    EXPECT_TRUE(fFrame.selected.empty());
}

TEST_F(DocFocus, GridFocusSelectsThePageAndMarksTheGridUsedLast)
{
    TFormEdit* document = OpenWithProfile();
    RConfig config;
    RConfig* saved = gConfig;
    gConfig = &config;
    config.fTemplateGridFocus = 0;
    document->On_GridAuto_Focused(Qt::ActiveWindowFocusReason);
    EXPECT_TRUE(document->IsGridFocused());
    EXPECT_TRUE(fFrame.selected.empty());
    EXPECT_EQ(config.fTemplateGridFocus, 1);
    document->On_GridAuto_Focused(Qt::OtherFocusReason);
    EXPECT_EQ(fFrame.selected, std::vector<TFormEdit*>{document});
    gConfig = saved;
}

TEST_F(DocFocus, FocusReturnsToTheGridWhenItHadItLast)
{
    TFormEdit* document = OpenWithProfile();
    document->show();
    document->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(document));

    document->Focus();
    EXPECT_TRUE(document->GetMainEditor()->hasFocus());
    EXPECT_EQ(document->IsFocused(), 1);

    document->On_GridAuto_Focused(Qt::PopupFocusReason);
    document->Focus();
    EXPECT_TRUE(document->GridAuto->hasFocus());
    EXPECT_EQ(document->IsFocused(), 0);
    // The on-disk check follows once the focus change is over.
    EXPECT_EQ(fFrame.deleteChecks, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(fFrame.deleteChecks, 2);
}

TEST_F(DocFocus, TheGridsFocusEventCarriesItsReason)
{
    TFormEdit* document = OpenWithProfile();
    document->show();
    document->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(document));
    document->GetMainEditor()->setFocus(Qt::OtherFocusReason);
    ASSERT_FALSE(document->IsGridFocused());
    fFrame.selected.clear();

    document->GridAuto->setFocus(Qt::PopupFocusReason);
    EXPECT_TRUE(document->IsGridFocused());
    EXPECT_TRUE(fFrame.selected.empty());

    document->GetMainEditor()->setFocus(Qt::OtherFocusReason);
    EXPECT_FALSE(document->IsGridFocused());
    fFrame.selected.clear();
    document->GridAuto->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(document->IsGridFocused());
    EXPECT_EQ(fFrame.selected, std::vector<TFormEdit*>{document});
}

TEST_F(DocFocus, ChangeIsCheckedOnlyWhenDeleteDidNotAnswer)
{
    TFormEdit* document = OpenWithProfile();
    for (const auto& [answer, checks] : std::vector<std::pair<int, size_t>>{{1, 0}, {0, 1}, {-1, 1}}) {
        fFrame.deleteAnswer = answer;
        fFrame.changeChecks.clear();
        document->On_CheckModifications();
        EXPECT_EQ(fFrame.changeChecks.size(), checks) << "delete answered " << answer;
        if (checks) {
            EXPECT_EQ(fFrame.changeChecks[0], 0);
        }
    }
}

TEST_F(DocFocus, AutoRecoveryFromAnEditingThreadArrivesOnTheMainThread)
{
    TFormEdit* document = OpenWithProfile();
    document->TriggerAutoRecovery();
    EXPECT_EQ(fFrame.recoveries, 1);
    std::thread worker([document] { document->TriggerAutoRecovery(); });
    worker.join();
    EXPECT_EQ(fFrame.recoveries, 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(fFrame.recoveries, 2);
    document->SetCalculator(1);
    document->TriggerAutoRecovery();
    EXPECT_EQ(fFrame.recoveries, 2);
}

// The Visualize panel's side, recording what it is attached to.
class RecordingVisualize : public RVisualizeLink
{
public:
    struct Attached
    {
        TFormEdit* document;
        int textMode;
        RLinefeeds* linefeeds;
    };
    std::vector<Attached> attached;
    std::vector<TFormEdit*> detached;
    void InvalidateRange(TFormEdit*, Rint64, Rint64) override {}
    void Refresh(TFormEdit*) override {}
    void Attach(TFormEdit* document, int textMode, RLinefeeds* linefeeds) override
    {
        attached.push_back({document, textMode, linefeeds});
    }
    void Detach(TFormEdit* document) override { detached.push_back(document); }
};

TEST_F(DocFocus, ActivationHandsTheVisualizePanelTheDocument)
{
    RecordingVisualize visualize;
    R_SetVisualizeLink(&visualize);
    fProfile = std::make_unique<RInterface>();
    TFormEdit* text = OpenDocument(QByteArray("one\ntwo\nthree\n"), 1);
    text->SetInterfacePointer(fProfile.get());
    TFormEdit* hex = OpenDocument(Counting(64));
    hex->SetInterfacePointer(fProfile.get());
    text->ClearLinefeeds();
    ASSERT_EQ(text->GetLinefeeds(), nullptr);

    // A text document gets its line index on activation.
    text->SetActive(1);
    ASSERT_EQ(visualize.attached.size(), 1u);
    EXPECT_EQ(visualize.attached[0].document, text);
    EXPECT_EQ(visualize.attached[0].textMode, 1);
    ASSERT_NE(text->GetLinefeeds(), nullptr);
    EXPECT_EQ(visualize.attached[0].linefeeds, text->GetLinefeeds());
    EXPECT_EQ(text->GetLinefeeds()->GetNumLines(), 4);

    text->SetActive(0);
    EXPECT_EQ(visualize.detached, std::vector<TFormEdit*>{text});

    // Focus by the user moves the panel; a popup closing does not.
    emit hex->GetMainEditor()->OnFocus(Qt::PopupFocusReason);
    EXPECT_EQ(visualize.attached.size(), 1u);
    emit hex->GetMainEditor()->OnFocus(Qt::MouseFocusReason);
    ASSERT_EQ(visualize.attached.size(), 2u);
    EXPECT_EQ(visualize.attached[1].document, hex);
    EXPECT_EQ(visualize.attached[1].textMode, 0);
    EXPECT_EQ(visualize.attached[1].linefeeds, nullptr);
    R_SetVisualizeLink(nullptr);
}

} // namespace
