// The buttons that float over a source document's editor: what a click on Run does, their tool tips, the debug
// buttons by run state, the room kept above the mini map, split view, and the syntax definition's own button.

#include "ChromeFixture.h"
#include "FormFileBarList.h"
#include "RMiniMap.h"
#include "RToolButton.h"

#include <QSplitter>
#include <QStyleOptionToolButton>
#include <QTest>

namespace {

class FloatingButtons : public ChromeFixture
{
protected:
    // The shown buttons from left to right, by the main-window command they show or their own name.
    static QStringList Row(TFormEdit* document)
    {
        QList<RToolButton*> shown;
        QList<RToolButton*> all = document->GetFloatingDebug();
        all << document->GetFloatingRun() << document->GetFloatingRepository() << document->GetFloatingSyntax();
        for (RToolButton* button : all)
            if (button && button->isVisibleTo(document))
                shown << button;
        std::sort(shown.begin(), shown.end(), [](RToolButton* a, RToolButton* b) { return a->x() < b->x(); });
        QStringList names;
        for (RToolButton* button : shown)
            names << (button->defaultAction() ? button->defaultAction()->objectName() : button->objectName());
        return names;
    }
};

TEST_F(FloatingButtons, RunOnASourceWithoutTarget)
{
    TFormEdit* data = Open(kHex, QStringLiteral("a.bin"));
    TFormEdit* source = Open(kTemplate, QStringLiteral("t.bt"));
    source->ApplyFloatingButtons();
    RToolButton* run = source->GetFloatingRun();
    ASSERT_TRUE(run);
    EXPECT_EQ(run->toolTip(), QStringLiteral("Run Template on File"));
    run->click();
    EXPECT_TRUE(fFrame.calls.empty()) << "a template without target runs nothing yet";
    TFormFileBarList* list = TFormEdit::GetFileBarPopup();
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->GetMode(), TFormEdit::kChooseFile);
    list->hide();

    // With a target, the tool tip names it and its key.
    source->SetFileTarget(data->GetFilename(), 1, data);
    EXPECT_EQ(run->toolTip(), QStringLiteral("Run Template on File: a.bin (F5)"));
    run->click();
    EXPECT_EQ(fFrame.calls, (std::vector<QString>{"RunTemplate 1"}));

    // A script without target runs as the file bar's Run on File does.
    TFormEdit* script = Open(kScript, QStringLiteral("s.zsc"));
    script->ApplyFloatingButtons();
    EXPECT_EQ(script->GetFloatingRun()->toolTip(), QStringLiteral("Run Script (F7)"));
    fFrame.calls.clear();
    script->GetFloatingRun()->click();
    EXPECT_EQ(fFrame.calls, (std::vector<QString>{"RunScript 1"}));
    EXPECT_EQ(fFrame.selected, script);
}

TEST_F(FloatingButtons, ArrowListsTheFilesToRunOn)
{
    Open(kHex, QStringLiteral("a.bin"));
    TFormEdit* script = Open(kScript, QStringLiteral("s.zsc"));
    script->show();
    script->ApplyFloatingButtons();
    RToolButton* run = script->GetFloatingRun();
    ASSERT_TRUE(run && run->isVisible());
    QStyleOptionToolButton option;
    option.initFrom(run);
    option.subControls = QStyle::SC_ToolButton | QStyle::SC_ToolButtonMenu;
    option.features = QStyleOptionToolButton::MenuButtonPopup;
    const QRect arrow = run->style()->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButtonMenu, run);
    ASSERT_TRUE(arrow.isValid());
    fFrame.calls.clear();
    QTest::mousePress(run, Qt::LeftButton, {}, arrow.center());
    TFormFileBarList* list = TFormEdit::GetFileBarPopup();
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->isVisible()) << "the Run button's arrow listed no files";
    EXPECT_EQ(list->GetMode(), TFormEdit::kChooseFile);
    EXPECT_TRUE(fFrame.calls.empty()) << "the arrow ran the script";
    list->hide();
}

TEST_F(FloatingButtons, DebugButtonsByRunState)
{
    TFormEdit* script = Open(kScript, QStringLiteral("s.zsc"));
    script->show();
    const struct
    {
        const char* name;
        int state;
        int debug;
        QStringList row;
    } cases[] = {
        {"paused at a breakpoint",
         2,
         1,
         {"ActionDebugContinue", "ActionDebugStop", "ActionDebugStepOver", "ActionDebugStepInto",
          "ActionDebugStepOut"}},
        {"running, debugging off", 1, 0, {"ActionDebugStop"}},
        {"running, debugging on", 1, 1, {"ActionDebugPause", "ActionDebugStop"}},
        {"idle", 0, 1, {"FloatingRun", "FloatingRepository"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fChrome.runState = c.state;
        fChrome.debugEnabled = c.debug;
        script->ApplyFloatingButtons();
        EXPECT_EQ(Row(script), c.row);
    }
}

TEST_F(FloatingButtons, RoomAboveTheMiniMapFollowsTheSettingsAndSplitView)
{
    TFormEdit* script = Open(kScript, QStringLiteral("s.zsc"));
    script->show();
    script->ApplyFloatingButtons();
    const int runHeight = script->GetFloatingRun()->height();
    EXPECT_EQ(script->ScrollArea->SpacerMiniMapTop->maximumHeight(), runHeight + 4);
    EXPECT_EQ(script->ScrollArea->MiniMap->GetDropTopLine(), 1);

    // In split view the buttons' room moves to the top area.
    script->SplitWindow();
    ASSERT_TRUE(script->IsSplitVisible());
    script->ApplyFloatingButtons();
    EXPECT_EQ(script->ScrollAreaTop->SpacerMiniMapTop->maximumHeight(), runHeight + 4);
    EXPECT_EQ(script->ScrollAreaTop->MiniMap->GetDropTopLine(), 1);
    EXPECT_EQ(script->ScrollArea->SpacerMiniMapTop->maximumHeight(), 1);
    EXPECT_EQ(script->ScrollArea->MiniMap->GetDropTopLine(), 0);
    script->SplitWindow();

    // Both settings off: no button, both spacers at one pixel.
    fConfig.fFileBarRun = 0;
    fConfig.fFileBarRepository = 0;
    script->ApplyFloatingButtons();
    EXPECT_TRUE(Row(script).isEmpty());
    for (RScrollAreaZyq* area : {script->ScrollArea, script->ScrollAreaTop}) {
        EXPECT_EQ(area->SpacerMiniMapTop->maximumHeight(), 1);
        EXPECT_EQ(area->MiniMap->GetDropTopLine(), 0);
    }
}

TEST_F(FloatingButtons, ContextMenuStoresTheSettingAndEveryDocumentFollows)
{
    TFormEdit* script = Open(kScript, QStringLiteral("s.zsc"));
    TFormEdit* other = Open(kTemplate, QStringLiteral("t.bt"));
    script->ApplyFloatingButtons();
    other->ApplyFloatingButtons();
    emit script->GetFloatingRun()->customContextMenuRequested(QPoint(1, 1));
    ASSERT_TRUE(script->GetFloatingMenu());
    EXPECT_TRUE(script->ActionFileBarFloatingRun->isChecked());
    script->GetFloatingMenu()->hide();
    script->ActionFileBarFloatingRun->trigger();
    EXPECT_EQ(fConfig.fFileBarRun, 0);
    EXPECT_EQ(fChrome.floatingUpdates, 1);
    EXPECT_FALSE(other->GetFloatingRun()->isVisibleTo(other));
}

TEST_F(FloatingButtons, SyntaxDefinitionGetsOnlyRefreshSyntax)
{
    TFormEdit* definition = Open(kText, QStringLiteral("c.syntaxzyq"));
    TFormEdit* plain = Open(kText, QStringLiteral("c.txt"));
    definition->show();
    definition->ApplyFloatingButtons();
    plain->ApplyFloatingButtons();
    EXPECT_EQ(Row(definition), QStringList{"FloatingSyntax"});
    EXPECT_EQ(definition->GetFloatingSyntax()->toolTip(), QStringLiteral("Refresh Syntax"));
    EXPECT_EQ(definition->GetFloatingRun(), nullptr);
    EXPECT_EQ(plain->GetFloatingSyntax(), nullptr);
    definition->GetFloatingSyntax()->click();
    EXPECT_EQ(fChrome.refreshed, (std::vector<QString>{QString()}));
}

} // namespace
