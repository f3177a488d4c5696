// Around the editors of a document: the mini map's width from the splitter and before the first show, the
// mini-map options opened from the map, the ruler's and the results grid's right-click menus, and the help topic
// of the word at the cursor.

#include "ChromeFixture.h"
#include "FormMiniMapOptions.h"
#include "HelpViewer.h"
#include "REditZyq.h"
#include "RMiniMap.h"
#include "RRuler.h"
#include "RTableView.h"

#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTest>
#include <memory>

namespace {

class DocMenusHelp : public ChromeFixture
{
};

TEST_F(DocMenusHelp, MiniMapSplitterAtZeroHidesTheMapOfEveryDocumentWithTheProfile)
{
    TFormEdit* first = Open(kHex, QStringLiteral("a.bin"));
    TFormEdit* second = Open(kHex, QStringLiteral("b.bin"));
    TFormEdit* text = Open(kText, QStringLiteral("c.txt"));
    for (TFormEdit* document : {first, second, text})
        document->show();
    emit first->ScrollArea->splitterResized(0);
    EXPECT_EQ(Profile(kHex)->fMiniMapShow, 0);
    EXPECT_EQ(fChrome.resized, (std::vector<RInterface*>{Profile(kHex)}));
    for (TFormEdit* document : {first, second}) {
        const QList<int> sizes = document->ScrollArea->SplitterMiniMap->sizes();
        EXPECT_EQ(sizes.value(1), 0);
    }
    EXPECT_GT(text->ScrollArea->SplitterMiniMap->sizes().value(1), 0) << "another profile keeps its map";
}

TEST_F(DocMenusHelp, WidthAskedBeforeTheFirstShowAppliesAtTheShow)
{
    TFormEdit* document = Open(kHex, QStringLiteral("a.bin"));
    document->ResizeMiniMap(document->ScrollArea, 77);
    document->show();
    EXPECT_EQ(document->ScrollArea->SplitterMiniMap->sizes().value(1), 77);
}

TEST_F(DocMenusHelp, MiniMapRightClickOpensItsOptionsForTheProfile)
{
    TFormEdit* document = Open(kHex, QStringLiteral("a.bin"));
    document->show();
    emit document->ScrollArea->MiniMap->customContextMenuRequested(QPoint(3, 3));
    TFormMiniMapOptions* options = document->GetMiniMapOptions();
    ASSERT_TRUE(options);
    EXPECT_TRUE(options->isVisible());
    EXPECT_EQ(options->GetProfile(), Profile(kHex));
    options->SliderZoom->setValue(4);
    EXPECT_FALSE(fChrome.applied.empty()) << "the editors follow the live edit";
    options->CancelButton()->click();

    // The ruler's right click reaches the main window's ruler menu.
    emit document->ScrollArea->Ruler->customContextMenuRequested(QPoint(3, 3));
    EXPECT_EQ(fFrame.menus, (std::vector<int>{2}));
}

TEST_F(DocMenusHelp, GridMenuHoldsPositionLocalVariablesAndClear)
{
    TFormEdit* document = Open(kHex, QStringLiteral("a.bin"));
    fConfig.fSplitPosition = 0;
    emit document->GridAuto->customContextMenuRequested(QPoint(2, 2));
    QMenu* menu = document->GetGridMenu();
    ASSERT_TRUE(menu);
    menu->hide();
    QStringList texts;
    for (QAction* action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_EQ(texts.first(), QStringLiteral("Template Results P&osition"));
    EXPECT_TRUE(document->ActionPositionBottom->isChecked());
    EXPECT_FALSE(document->ActionPositionRight->isChecked());
    EXPECT_TRUE(texts.contains(QStringLiteral("-")));
}

// The help viewer is a script that notes each command it reads.
class DocMenusHelpTopics : public DocMenusHelp
{
protected:
    QStringList Commands(int count) const { return fViewer->Commands(count); }
    static QString Topic(const char* page) { return HelpViewer::Topic(page); }

    void SetUp() override
    {
        DocMenusHelp::SetUp();
        fViewer = std::make_unique<HelpViewer>();
    }
    void TearDown() override
    {
        fViewer.reset();
        DocMenusHelp::TearDown();
    }

    std::unique_ptr<HelpViewer> fViewer;
};

TEST_F(DocMenusHelpTopics, WordAtTheCursorOpensItsTopic)
{
    const QByteArray source = "x = FileSize(); struct S; local int l; const int c; TFindResults r; zork;";
    TFormEdit* script = Open(kScript, QStringLiteral("s.zsc"), source);
    TFormEdit* calculator = Open(kText, QStringLiteral("calc.txt"), "zork");
    calculator->SetCalculator(1);
    TFormEdit* data = Open(kText, QStringLiteral("d.txt"), "struct");
    script->show();
    const struct
    {
        TFormEdit* document;
        Rint64 cursor;
        Rint64 selStart;
        Rint64 selSize;
        bool opened;
        QString command;
    } cases[] = {
        {script, 7, 0, 0, true, "activateIdentifier ZyqEditor::FileSize"},
        // With a selection only the word forward from its start counts: "Size".
        {script, 0, 8, 3, false, ""},
        {script, 17, 0, 0, true, Topic("Structs")},
        {script, 27, 0, 0, true, Topic("TemplateVariables")},
        {script, 41, 0, 0, true, Topic("ScriptVariables")},
        {script, 55, 0, 0, true, Topic("FuncTools")},
        {script, 69, 0, 0, false, ""},
        {calculator, 1, 0, 0, true, Topic("Calculator")},
        {data, 1, 0, 0, false, ""},
    };
    int expected = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command.toStdString() + " at " + std::to_string(c.cursor));
        c.document->show();
        c.document->SetCursor(c.cursor, 0, 0, 0, 0);
        if (c.selSize > 0)
            c.document->SetSelection(c.selStart, c.selSize, 0, 0, 0);
        c.document->GetCurrentEditor()->setFocus();
        QApplication::setActiveWindow(c.document);
        QTRY_VERIFY_WITH_TIMEOUT(c.document->GetCurrentEditor()->hasFocus(), 5000);
        EXPECT_EQ(c.document->ContextSensitiveHelp(), c.opened);
        if (c.opened) {
            ++expected;
            const QStringList commands = Commands(expected);
            ASSERT_EQ(commands.size(), expected);
            EXPECT_EQ(commands.last(), c.command);
        }
        c.document->SetSelection(0, 0, 0, 0, 0);
    }
}

} // namespace
