#include "FormEdit.h"
#include "FormFindBar.h"
#include "FormOptions.h"
#include "RConfig.h"
#include "RExternal.h"
#include "RHighlight.h"
#include "RMainGlobals.h"
#include "SaveWindowFixture.h"
#include "WhenOptionsShow.h"

namespace {

QStringList Texts(const QMenu* menu)
{
    QStringList texts;
    for (const QAction* action : menu->actions())
        texts << action->text();
    return texts;
}

} // namespace

// The main window's side of the Programs and Highlights pages: the commands that open them, the rule made for the
// find bar's search, and what OK and Cancel leave in the menus and the document.
using OptionsHighlightsInWindow = SaveWindowFixture;

TEST_F(OptionsHighlightsInWindow, EditHighlightsOpensItsPageWhileADocumentIsOpen)
{
    fWindow->UpdateMenus(1);
    EXPECT_FALSE(fWindow->ActionViewHighlightEdit->isEnabled());
    ASSERT_TRUE(Open(fDir.Write(QStringLiteral("a.bin"), "AAB")));
    fWindow->UpdateMenus(1);
    ASSERT_TRUE(fWindow->ActionViewHighlightEdit->isEnabled());
    int page = -1;
    WhenOptionsShow(fWindow, [&page](TFormOptions* dialog) {
        page = dialog->fCurrentPage;
        dialog->ButtonCancel->click();
    });
    fWindow->ActionViewHighlightEdit->trigger();
    EXPECT_EQ(page, TFormOptions::kPageHighlights);
}

TEST_F(OptionsHighlightsInWindow, AddHighlighterMakesARuleForTheSearchAndSwitchesItOnWhenKept)
{
    ASSERT_TRUE(Open(fDir.Write(QStringLiteral("a.bin"), "foo bar foo")));
    TFormEdit* document = gEdit;
    const int rules = gConfig->fHighlights.GetCount();
    {
        // No find bar yet, then an empty search: nothing to highlight.
        BoxCloser closer(Press(QStringLiteral("&OK")));
        if (!FormFindBar)
            fWindow->ActionViewHighlightAdd->trigger();
        fWindow->FindCommands()->FindBar();
        ASSERT_NE(FormFindBar, nullptr);
        FormFindBar->EditFindValue->clear();
        fWindow->ActionViewHighlightAdd->trigger();
        ASSERT_FALSE(closer.seen.empty());
        for (const SeenBox& box : closer.seen)
            EXPECT_EQ(box.text, QStringLiteral("Error: Could not create a highlighter. Please enter a value to find."));
    }
    EXPECT_EQ(gConfig->fHighlights.GetCount(), rules);

    FormFindBar->EditFindValue->setText(QStringLiteral("foo"));
    int ok = 0;
    int flags = 0;
    const QString expression = FormFindBar->BuildRegExForHighlighter(&ok, &flags);
    ASSERT_TRUE(ok);
    ASSERT_FALSE(expression.isEmpty());

    // Cancel: no rule, nothing switched on.
    QString shownName;
    WhenOptionsShow(fWindow, [&shownName](TFormOptions* dialog) {
        shownName = dialog->EditHighlightName->text();
        dialog->ButtonCancel->click();
    });
    fWindow->ActionViewHighlightAdd->trigger();
    EXPECT_EQ(shownName, TFormOptions::BuildHighlighterName(expression));
    EXPECT_EQ(gConfig->fHighlights.GetCount(), rules);

    // OK: the rule is the configuration's newest, and on in the document it was made for.
    WhenOptionsShow(fWindow, [](TFormOptions* dialog) { dialog->ButtonOK->click(); });
    fWindow->ActionViewHighlightAdd->trigger();
    ASSERT_EQ(gConfig->fHighlights.GetCount(), rules + 1);
    const RHighlight* rule = gConfig->FindNewestHighlight();
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(rule->fName, TFormOptions::BuildHighlighterName(expression));
    EXPECT_EQ(rule->fMethod, RHighlight::kMethodExpression);
    EXPECT_EQ(rule->GetRanges(), expression);
    EXPECT_EQ(rule->fScope, 0);
    EXPECT_NE(document->FindFileHighlight(rule->fID), -1);
    fWindow->UpdateMenus(1);
    EXPECT_TRUE(Texts(fWindow->MenuHighlight).contains(rule->fName));
}

TEST_F(OptionsHighlightsInWindow, TheToolsMenuFollowsOkAndNotCancel)
{
    ASSERT_TRUE(Open(fDir.Write(QStringLiteral("a.bin"), "abc")));
    fWindow->UpdateMenus(1);
    const QStringList before = Texts(fWindow->MenuTools);
    const auto addProgram = [](TFormOptions* dialog, QPushButton* close) {
        dialog->ShowGroup(TFormOptions::kPagePrograms);
        dialog->ButtonExternalNew->click();
        dialog->EditExternalName->setText(QStringLiteral("Count Lines"));
        close->click();
    };
    WhenOptionsShow(fWindow, [&](TFormOptions* dialog) { addProgram(dialog, dialog->ButtonCancel); });
    fWindow->ActionToolsOptions->trigger();
    EXPECT_EQ(Texts(fWindow->MenuTools), before);
    EXPECT_EQ(gConfig->FindExternalProgram(QStringLiteral("Count Lines")), nullptr);

    WhenOptionsShow(fWindow, [&](TFormOptions* dialog) { addProgram(dialog, dialog->ButtonOK); });
    fWindow->ActionToolsOptions->trigger();
    EXPECT_NE(gConfig->FindExternalProgram(QStringLiteral("Count Lines")), nullptr);
    EXPECT_TRUE(Texts(fWindow->MenuTools).contains(QStringLiteral("Count Lines")));
    EXPECT_EQ(Texts(fWindow->MenuTools).size(), before.size() + 1);
}

TEST_F(OptionsHighlightsInWindow, ARuleThatDoesNotParseColoursNothing)
{
    ASSERT_TRUE(Open(fDir.Write(QStringLiteral("a.bin"), QByteArray(64, 'A'))));
    WhenOptionsShow(fWindow, [](TFormOptions* dialog) {
        dialog->ButtonHighlightNew->click();
        dialog->EditHighlightName->setText(QStringLiteral("Broken"));
        dialog->EditHighlightRanges->setText(QStringLiteral("0x1G..."));
        dialog->ButtonOK->click();
    });
    fWindow->ActionViewHighlightEdit->trigger();
    RHighlight* rule = gConfig->FindHighlight(QStringLiteral("Broken"));
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(rule->GetRanges(), QStringLiteral("0x1G..."));
    fWindow->ViewCommands()->ToggleHighlight(rule->fName);
    // The editor paints the bytes without the rule's colour, and without falling over.
    (void)gEdit->grab();
    const QByteArray bytes(64, 'A');
    std::vector<RTextColor> colors(64, RTextColor(gColorNone, gColorNone));
    rule->ColorArea(0, 64, reinterpret_cast<const unsigned char*>(bytes.constData()), colors.data(), 0, 1, 0);
    for (const RTextColor& color : colors)
        EXPECT_EQ(color, RTextColor(gColorNone, gColorNone));
}
