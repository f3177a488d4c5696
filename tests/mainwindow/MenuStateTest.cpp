#include "FormEdit.h"
#include "MenuWindowFixture.h"
#include "RClipboard.h"
#include "RCompareRanges.h"
#include "RFile.h"
#include "RFindRanges.h"
#include "RNavigationHistory.h"
#include "RTableView.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <functional>
#include <ostream>
#include <string>

namespace {

// A results list of one record with the given number of one-byte hits and replace flag.
RFindRanges* Hits(Rint64 total, int replace)
{
    auto* ranges = new RFindRanges;
    ranges->fReplaceResults = replace;
    ranges->AddFindRecord(0, QStringLiteral("x.bin"), QStringLiteral("x"), 1000, 0, QString(), 0, 1, 0, 0);
    for (Rint64 i = 0; i < total; ++i)
        ranges->AddRange(i * 2, 1, RTextColor());
    return ranges;
}

class FakeCompare : public RCompareRanges
{
public:
    explicit FakeCompare(int records) : fRecords(records) {}
    TFormEdit* GetDocument(int) const override { return nullptr; }
    void SetDocument(int, TFormEdit*) override {}
    void ColorArea(Rint64, Rint64, RTextColor*, int) override {}
    void Clear() override { fRecords = 0; }
    int GetNumRecords() const override { return fRecords; }
    int UpdateRanges(int, Rint64, Rint64, int, Rint64*, Rint64* otherSize) override
    {
        *otherSize = 0;
        return 0;
    }

private:
    int fRecords;
};

bool SameIcon(const QIcon& icon, const QString& resource)
{
    return icon.pixmap(20, 20).toImage() == QIcon(resource).pixmap(20, 20).toImage();
}

} // namespace

class MenuState : public MenuWindowFixture
{
protected:
    using Actions = std::vector<QAction*>;
    void ExpectEnabled(const Actions& actions, bool enabled)
    {
        for (QAction* action : actions)
            EXPECT_EQ(action->isEnabled(), enabled) << action->objectName().toStdString();
    }
};

// One row per menu: the entries that need an active document.
struct DocumentRules
{
    const char* menu;
    std::function<std::vector<QAction*>(TFormZyqEd*)> actions;
};

void PrintTo(const DocumentRules& rules, std::ostream* os)
{
    *os << rules.menu;
}

class MenuStateDocumentRules : public MenuState, public ::testing::WithParamInterface<DocumentRules>
{
};

TEST_P(MenuStateDocumentRules, NeedADocument)
{
    const std::vector<QAction*> actions = GetParam().actions(fWindow);
    fWindow->UpdateMenus(0);
    ExpectEnabled(actions, false);
    ASSERT_NE(OpenHex(), nullptr);
    ExpectEnabled(actions, true);
    fWindow->on_ActionFileCloseAll_triggered();
    ASSERT_EQ(gEditPage, nullptr);
    ExpectEnabled(actions, false);
}

INSTANTIATE_TEST_SUITE_P(
    , MenuStateDocumentRules,
    ::testing::Values(
        DocumentRules{"File",
                      [](TFormZyqEd* w) {
                          return std::vector<QAction*>{
                              w->ActionFileSave,          w->ActionFileSaveAs,    w->ActionFileSaveCopy,
                              w->ActionFileSaveSelection, w->ActionFileRevert,    w->ActionFileRenameFile,
                              w->ActionFileDeleteFile,    w->ActionFileExportHex, w->ActionFilePrint,
                              w->ActionFilePrintPreview,  w->ActionFilePageSetup, w->ActionFileSaveAll,
                              w->ActionFileCloseAll,      w->ActionFileClose};
                      }},
        DocumentRules{"Edit",
                      [](TFormZyqEd* w) {
                          return std::vector<QAction*>{
                              w->ActionEditPasteSpecial,  w->ActionEditInsertFile,     w->ActionEditInsertBytes,
                              w->ActionEditInsertColor,   w->ActionEditInsertDateTime, w->ActionEditInsertLine,
                              w->ActionEditOverwriteFile, w->ActionEditOverwriteBytes, w->ActionEditSetFileSize,
                              w->ActionEditReadOnly,      w->ActionEditKeepFileTime,   w->ActionEditCopyFilePath,
                              w->ActionEditCopyPosition,  w->ActionEditCopySize,       w->ActionEditPaste};
                      }},
        DocumentRules{"Select",
                      [](TFormZyqEd* w) {
                          return std::vector<QAction*>{w->ActionSelectAll,       w->ActionSelectWord,
                                                       w->ActionSelectLine,      w->ActionSelectRange,
                                                       w->ActionSelectExpand,    w->ActionSelectReverse,
                                                       w->ActionSelectGotoStart, w->ActionSelectGotoEnd,
                                                       w->ActionSelectMarkStart, w->ActionSelectMarkEnd};
                      }},
        DocumentRules{"Search",
                      [](TFormZyqEd* w) {
                          return std::vector<QAction*>{w->ActionSearchFind,
                                                       w->ActionSearchFindNext,
                                                       w->ActionSearchFindPrevious,
                                                       w->ActionSearchFindStrings,
                                                       w->ActionSearchReplace,
                                                       w->ActionSearchReplaceNext,
                                                       w->ActionSearchReplacePrevious,
                                                       w->ActionSearchGoto,
                                                       w->ActionSearchGotoAgain,
                                                       w->ActionSearchAddBookmark,
                                                       w->ActionSearchToggleBookmark,
                                                       w->ActionSearchNextBookmark,
                                                       w->ActionSearchPreviousBookmark,
                                                       w->ActionSearchClearAllBookmarks,
                                                       w->ActionSearchJumpToTemplateVariable,
                                                       w->ActionSearchNextSector,
                                                       w->ActionSearchPreviousSector};
                      }},
        DocumentRules{"Format",
                      [](TFormZyqEd* w) {
                          return std::vector<QAction*>{w->ActionFormatUppercase,     w->ActionFormatLowercase,
                                                       w->ActionFormatCapitalize,    w->ActionFormatBeautify,
                                                       w->ActionFormatBeautifyAgain, w->ActionFormatDuplicate,
                                                       w->ActionFormatMoveLinesUp,   w->ActionFormatMoveLinesDown};
                      }},
        DocumentRules{"Tools",
                      [](TFormZyqEd* w) {
                          return std::vector<QAction*>{w->ActionToolsHistogram, w->ActionToolsCheckSum,
                                                       w->ActionToolsConvert,   w->ActionToolsDisasm,
                                                       w->ActionToolsSort,      w->ActionToolsOperationAssign};
                      }},
        DocumentRules{"Window",
                      [](TFormZyqEd* w) {
                          return std::vector<QAction*>{
                              w->ActionWindowsDuplicateWindow, w->ActionWindowsSplitWindow,
                              w->ActionWindowsSynchronize,     w->ActionWindowsSynchronizeTemplate,
                              w->ActionWindowsNextTab,         w->ActionWindowsMergeAll,
                              w->ActionWindowsMoreWindows};
                      }}),
    [](const ::testing::TestParamInfo<DocumentRules>& info) { return std::string(info.param.menu); });

// Without any page: what needs nothing stays enabled, the history decides Back and Forward, the results hide.
TEST_F(MenuState, NoPageLeavesOnlyWhatNeedsNoDocument)
{
    // As start-up does.
    fWindow->UpdateMenus(1);
    fWindow->UpdateClearActions();
    EXPECT_TRUE(fWindow->ActionSearchFindInFiles->isEnabled());
    EXPECT_TRUE(fWindow->ActionSearchReplaceInFiles->isEnabled());
    EXPECT_FALSE(fWindow->ActionFileClose->isEnabled());
    EXPECT_FALSE(fWindow->ActionEditGoBack->isEnabled());
    EXPECT_FALSE(fWindow->ActionEditGoForward->isEnabled());
    for (QAction* action :
         {fWindow->ActionSearchFindClear, fWindow->ActionToolsCompareClear, fWindow->ActionViewHighlightClear})
        EXPECT_FALSE(action->isVisible()) << action->objectName().toStdString();
    ExpectEnabled({fWindow->ActionToolsCompareNextDifference, fWindow->ActionToolsComparePreviousDifference,
                   fWindow->ActionToolsCompareMergeLeft, fWindow->ActionToolsCompareMergeRight},
                  false);
    ExpectEnabled({fWindow->ActionProjectSave, fWindow->ActionProjectClose, fWindow->ActionProjectRefresh,
                   fWindow->MenuProjectAdd->menuAction()},
                  false);

    // The history keeps the places of closed documents: Back follows it, not the documents.
    TFormEdit* a = OpenHex();
    ASSERT_NE(a, nullptr);
    fWindow->PushNavigationHistory(a, 0, 0);
    fWindow->PushNavigationHistory(a, 200, 0);
    ASSERT_TRUE(fWindow->NavigationCommands()->CanGoBack());
    fWindow->on_ActionFileCloseAll_triggered();
    EXPECT_EQ(fWindow->ActionEditGoBack->isEnabled(), fWindow->NavigationCommands()->CanGoBack());
}

// Switching documents refreshes only what depends on the document's kind; leaving the documents refreshes all.
TEST_F(MenuState, DocumentSwitchLeavesTheOtherMenusAlone)
{
    TFormEdit* a = OpenHex();
    TFormEdit* b = OpenText();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // States planted against their rules: only a refresh of their menu puts them right.
    QAction* planted[] = {fWindow->ActionFileSave, fWindow->ActionSelectAll, fWindow->ActionSearchFindInFiles,
                          fWindow->ActionToolsHistogram};
    for (QAction* action : planted)
        action->setEnabled(false);
    fWindow->ActionProjectNew->setEnabled(false);
    fWindow->ActionEditInsertBytes->setEnabled(false);
    fWindow->ActionFormatTabify->setEnabled(true);

    fWindow->SelectFile(a, 0);
    for (QAction* action : planted)
        EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
    // Edit and Format are refreshed by the switch.
    EXPECT_TRUE(fWindow->ActionEditInsertBytes->isEnabled());
    EXPECT_FALSE(fWindow->ActionFormatTabify->isEnabled());

    // The last document closed: everything follows the empty window.
    fWindow->ActionSearchFindInFiles->setEnabled(false);
    fWindow->on_ActionFileCloseAll_triggered();
    ASSERT_EQ(gEdit, nullptr);
    EXPECT_TRUE(fWindow->ActionSearchFindInFiles->isEnabled());
    EXPECT_FALSE(fWindow->ActionFileSave->isEnabled());
    EXPECT_FALSE(fWindow->ActionSelectAll->isEnabled());
}

TEST_F(MenuState, CopyAndPasteFollowSelectionFocusAndClipboard)
{
    TFormEdit* a = OpenHex();
    ASSERT_NE(a, nullptr);
    // No selection: only the document entries.
    EXPECT_FALSE(fWindow->ActionEditCut->isEnabled());
    EXPECT_FALSE(fWindow->ActionEditCopy->isEnabled());
    EXPECT_FALSE(fWindow->MenuCopyAs->menuAction()->isEnabled());
    EXPECT_TRUE(fWindow->ActionEditCopyPosition->isEnabled());

    // A selection made in the document reaches the menu by itself.
    a->SetSelection(4, 8, 0, 0, 0);
    EXPECT_TRUE(fWindow->ActionEditCut->isEnabled());
    EXPECT_TRUE(fWindow->ActionEditDelete->isEnabled());
    EXPECT_TRUE(fWindow->ActionEditCopyAsHexText->isEnabled());
    EXPECT_TRUE(fWindow->MenuCopyAs->menuAction()->isEnabled());
    a->SetSelection(4, 0, 0, 0, 0);
    EXPECT_FALSE(fWindow->ActionEditCut->isEnabled());

    // A result table with the focus copies its cells.
    RTableView table;
    table.show();
    QApplication::setActiveWindow(&table);
    table.setFocus();
    ASSERT_EQ(QApplication::focusWidget(), &table);
    fWindow->UpdateMenuEditCopy();
    EXPECT_TRUE(fWindow->ActionEditCopy->isEnabled());
    EXPECT_FALSE(fWindow->ActionEditCut->isEnabled());
    table.hide();

    // Paste: the system clipboard always may; an own clipboard only once it holds data.
    EXPECT_TRUE(fWindow->ActionEditPaste->isEnabled());
    fWindow->SetClipboardIndex(3);
    EXPECT_FALSE(fWindow->ActionEditPaste->isEnabled());
    EXPECT_FALSE(fWindow->MenuPasteFrom->menuAction()->isEnabled());
    EXPECT_TRUE(fWindow->ActionEditClipboard3->isChecked());
    ASSERT_NE(fWindow->GetClipboard()->GetCurrentClipboardFile(), nullptr);
    fWindow->SetClipboardIndex(3);
    EXPECT_TRUE(fWindow->ActionEditPaste->isEnabled());
    EXPECT_TRUE(fWindow->ActionEditPasteFromHexText->isEnabled());
    fWindow->SetClipboardIndex(0);
    EXPECT_TRUE(fWindow->ActionEditClipboardWindows->isChecked());
    EXPECT_TRUE(fWindow->ActionEditPaste->isEnabled());
}

TEST_F(MenuState, ReadOnlyIsChecked)
{
    ASSERT_NE(OpenHex(), nullptr);
    EXPECT_FALSE(fWindow->ActionEditReadOnly->isChecked());
    ASSERT_NE(OpenAs(QStringLiteral("r.bin"), Counting(16), QStringLiteral("&Hex"), true), nullptr);
    ASSERT_TRUE(gFile->IsReadOnly());
    EXPECT_TRUE(fWindow->ActionEditReadOnly->isChecked());
    fWindow->on_ActionFileCloseAll_triggered();
    EXPECT_FALSE(fWindow->ActionEditReadOnly->isChecked());
    EXPECT_FALSE(fWindow->ActionEditReadOnly->isEnabled());
}

TEST_F(MenuState, FormatTextEntriesFollowTheProfile)
{
    const std::vector<QAction*> textOnly = {fWindow->ActionFormatTabify,
                                            fWindow->ActionFormatUntabify,
                                            fWindow->ActionFormatComment,
                                            fWindow->ActionFormatUncomment,
                                            fWindow->ActionFormatIndent,
                                            fWindow->ActionFormatUnindent,
                                            fWindow->ActionFormatTrim,
                                            fWindow->ActionFormatDeleteLine,
                                            fWindow->ActionFormatDeleteBlankLines,
                                            fWindow->ActionFormatDeleteLeftWord,
                                            fWindow->ActionFormatDeleteRightWord,
                                            fWindow->ActionFormatDeleteToEndOfLine};
    ASSERT_EQ(textOnly.size(), 12u);
    TFormEdit* text = OpenText();
    ASSERT_NE(text, nullptr);
    ExpectEnabled(textOnly, true);
    TFormEdit* hex = OpenHex();
    ASSERT_NE(hex, nullptr);
    ExpectEnabled(textOnly, false);
    EXPECT_TRUE(fWindow->ActionFormatUppercase->isEnabled());
    // The document-to-document switch refreshes the Format menu.
    fWindow->SelectFile(text, 0);
    ExpectEnabled(textOnly, true);
}

TEST_F(MenuState, DebugFollowsTheRun)
{
    fWindow->UpdateMenuDebug(0);
    EXPECT_EQ(fWindow->ActionDebugContinue->text(), QStringLiteral("St&art Debugging"));
    EXPECT_EQ(fWindow->ActionDebugStop->text(), QStringLiteral("&Stop Script/Template"));
    EXPECT_FALSE(fWindow->ActionDebugStop->isEnabled());
    EXPECT_TRUE(fWindow->ActionDebugEnable->isChecked());
    EXPECT_TRUE(SameIcon(fWindow->ActionDebugEnable->icon(), QStringLiteral(":/Icons/resources/debug_on_20.png")));

    // A template held on the thread: the run's texts, enabled entries and the pause icon.
    TFormEdit* data = OpenHex(QStringLiteral("s.bin"));
    ASSERT_NE(data, nullptr);
    ASSERT_GE(Queue(2, data, Source(QStringLiteral("t.bt"), "while (true) { }\n")), 0);
    ASSERT_TRUE(WaitRunning(fWindow->GetCompileThread()->compile));
    QCoreApplication::processEvents();
    EXPECT_EQ(fWindow->ActionDebugContinue->text(), QStringLiteral("&Continue"));
    EXPECT_FALSE(fWindow->ActionDebugContinue->isEnabled());
    EXPECT_EQ(fWindow->ActionDebugStop->text(), QStringLiteral("&Stop Template"));
    EXPECT_TRUE(fWindow->ActionDebugStop->isEnabled());
    EXPECT_TRUE(fWindow->ActionDebugPause->isEnabled());
    EXPECT_TRUE(fWindow->ActionDebugPauseStop->isEnabled());
    EXPECT_TRUE(SameIcon(fWindow->ActionDebugPauseStop->icon(), QStringLiteral(":/Icons/resources/pause_20.png")));
    // The same choice again reloads nothing.
    const qint64 shown = fWindow->ActionDebugPauseStop->icon().cacheKey();
    fWindow->UpdateMenuDebug(0);
    EXPECT_EQ(fWindow->ActionDebugPauseStop->icon().cacheKey(), shown);

    // Debugging off: the stop icon and the off switch.
    fWindow->fDebugEnabled = 0;
    fWindow->UpdateMenuDebug(0);
    EXPECT_FALSE(fWindow->ActionDebugEnable->isChecked());
    EXPECT_TRUE(SameIcon(fWindow->ActionDebugEnable->icon(), QStringLiteral(":/Icons/resources/debug_off_20.png")));
    EXPECT_TRUE(SameIcon(fWindow->ActionDebugPauseStop->icon(), QStringLiteral(":/Icons/resources/stop_20.png")));
    EXPECT_FALSE(fWindow->ActionDebugPause->isEnabled());
    fWindow->fDebugEnabled = 1;

    // The run's end is pushed to the menu.
    fWindow->RunEngine()->ForceStopExecute();
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(fWindow->ActionDebugContinue->text(), QStringLiteral("St&art Debugging"));
    EXPECT_EQ(fWindow->ActionDebugStop->text(), QStringLiteral("&Stop Script/Template"));
    EXPECT_FALSE(fWindow->ActionDebugStop->isEnabled());
}

TEST_F(MenuState, ScriptRunNamesTheScript)
{
    TFormEdit* data = OpenHex(QStringLiteral("s.bin"));
    ASSERT_NE(data, nullptr);
    ASSERT_GE(Queue(1, data, Source(QStringLiteral("endless.1sc"), "while (true) { }\n")), 0);
    ASSERT_TRUE(WaitRunning(fWindow->GetCompileThread()->compile));
    QCoreApplication::processEvents();
    EXPECT_EQ(fWindow->ActionDebugStop->text(), QStringLiteral("&Stop Script"));
    // The hint keeps the key after the rename.
    EXPECT_TRUE(fWindow->ActionDebugStop->toolTip().startsWith(QStringLiteral("Stop Script")));
    fWindow->RunEngine()->ForceStopExecute();
    ASSERT_TRUE(WaitIdle());
}

TEST_F(MenuState, ClearActionsFollowTheResults)
{
    TFormEdit* a = OpenHex();
    ASSERT_NE(a, nullptr);
    struct Case
    {
        const char* name;
        Rint64 hits;
        int replace;
        bool visible;
        const char* text;
    } cases[] = {{"replace with hits", 3, 1, true, "Clear Replace Results"},
                 {"find with hits", 2, 0, true, "Clear Find Results"},
                 {"replace without hits", 0, 1, false, nullptr}};
    for (const Case& c : cases) {
        a->SetFindRanges(Hits(c.hits, c.replace));
        fWindow->UpdateClearActions();
        EXPECT_EQ(fWindow->ActionSearchFindClear->isVisible(), c.visible) << c.name;
        if (c.text) {
            EXPECT_EQ(fWindow->ActionSearchFindClear->text(), QString::fromLatin1(c.text)) << c.name;
        }
    }

    const std::vector<QAction*> navigation = {
        fWindow->ActionToolsCompareNextDifference, fWindow->ActionToolsComparePreviousDifference,
        fWindow->ActionToolsCompareMergeLeft, fWindow->ActionToolsCompareMergeRight};
    FakeCompare none(0);
    a->SetCompare(&none);
    fWindow->UpdateClearActions();
    EXPECT_FALSE(fWindow->ActionToolsCompareClear->isVisible());
    ExpectEnabled(navigation, false);
    FakeCompare one(1);
    a->SetCompare(&one);
    fWindow->UpdateClearActions();
    EXPECT_TRUE(fWindow->ActionToolsCompareClear->isVisible());
    ExpectEnabled(navigation, true);
    // A page switch refreshes them first of all.
    fWindow->SelectFile(nullptr, 0);
    EXPECT_FALSE(fWindow->ActionToolsCompareClear->isVisible());
    ExpectEnabled(navigation, false);
    a->SetCompare(nullptr);
}

TEST_F(MenuState, HiddenActionStaysHidden)
{
    TFormEdit* a = OpenHex();
    ASSERT_NE(a, nullptr);
    TFormZyqEd::HideAction(fWindow->ActionSearchFindClear);
    TFormZyqEd::HideAction(fWindow->MenuViewLinefeeds->menuAction());
    a->SetFindRanges(Hits(5, 0));
    fWindow->UpdateClearActions();
    fWindow->UpdateMenus(1);
    OpenText();
    EXPECT_FALSE(fWindow->ActionSearchFindClear->isVisible());
    EXPECT_EQ(fWindow->ActionSearchFindClear->statusTip(), QStringLiteral("1"));
    EXPECT_FALSE(fWindow->MenuViewLinefeeds->menuAction()->isVisible());
}

// The triggers that push the menus: options applied, the command line processed, the end of start-up.
TEST_F(MenuState, TriggersRefreshTheMenus)
{
    ASSERT_NE(OpenHex(), nullptr);
    fWindow->ActionSearchFindInFiles->setEnabled(false);
    fWindow->ApplyOptions(1);
    EXPECT_TRUE(fWindow->ActionSearchFindInFiles->isEnabled());

    fWindow->ActionEditInsertBytes->setEnabled(false);
    fWindow->CommandLine()->Run(QStringList{QStringLiteral("zyqeditor")});
    EXPECT_TRUE(fWindow->ActionEditInsertBytes->isEnabled());

    fWindow->ActionSelectAll->setEnabled(false);
    fWindow->InitializeApplication();
    EXPECT_TRUE(fWindow->ActionSelectAll->isEnabled());
}

// Without the test seam, an action whose handler comes later stays disabled whatever its rule says.
class MenuStateHandlers : public MenuWindowFixture
{
protected:
    void SetUp() override
    {
        fForgetActionsWithoutHandler = false;
        MenuWindowFixture::SetUp();
    }
};

TEST_F(MenuStateHandlers, ActionsWithoutHandlerStayDisabled)
{
    QList<QAction*> waiting;
    for (QAction* action : fWindow->findChildren<QAction*>(Qt::FindDirectChildrenOnly)) {
        if (fWindow->IsActionWithoutHandler(action))
            waiting << action;
    }
    if (waiting.isEmpty())
        GTEST_SKIP() << "every command has its handler";
    ASSERT_NE(OpenHex(), nullptr);
    for (const QAction* action : waiting)
        EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
    EXPECT_TRUE(fWindow->ActionSearchFind->isEnabled());
}
