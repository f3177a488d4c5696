// The file bar over a document: which choosers it shows for each kind of document, their captions, the area menu,
// its height and place in split view, the lists each chooser opens and what a choice in them does.

#include "ChromeFixture.h"
#include "FormFileBarList.h"
#include "RDockHeader.h"
#include "RRuler.h"
#include "RScript.h"
#include "RTemplate.h"
#include "RToolButton.h"

#include <QMenu>
#include <QSplitter>
#include <QTest>
#include <QTreeWidgetItemIterator>

namespace {

class FileBarStrip : public ChromeFixture
{
protected:
    void ShowBars()
    {
        fConfig.fOldFileBar = 1;
        fConfig.fOldFileBarScripts = 1;
    }

    // The names of the strip's buttons that show, left to right.
    static QStringList Shown(TFormEdit* document)
    {
        RScrollAreaZyq* area = document->GetFileBarArea();
        QList<RToolButton*> buttons = area->FileBar->findChildren<RToolButton*>();
        std::sort(buttons.begin(), buttons.end(), [](RToolButton* a, RToolButton* b) { return a->x() < b->x(); });
        QStringList names;
        for (RToolButton* button : buttons)
            if (button->isVisibleTo(document) && button != area->ButtonHide && !button->objectName().isEmpty())
                names << button->objectName();
        return names;
    }

    // The shown texts of the list pop-up, "/" after a header.
    static QStringList ListShape()
    {
        QStringList lines;
        if (TFormFileBarList* list = TFormEdit::GetFileBarPopup())
            for (QTreeWidgetItemIterator it(list->ListInspector); *it; ++it)
                lines << (*it)->text(0) + (TFormFileBarList::IsHeader(*it) ? QStringLiteral("/") : QString());
        return lines;
    }
};

TEST_F(FileBarStrip, ChoosersByDocumentKind)
{
    TFormEdit* hex = Open(kHex, QStringLiteral("a.bin"));
    TFormEdit* text = Open(kText, QStringLiteral("a.txt"));
    TFormEdit* script = Open(kScript, QStringLiteral("s.zsc"));
    for (TFormEdit* document : {hex, text, script}) {
        document->ApplyFileBar();
        EXPECT_FALSE(document->GetFileBarArea()->FileBar->isVisibleTo(document)) << "hidden by default";
    }
    ShowBars();
    const struct
    {
        TFormEdit* document;
        QStringList buttons;
    } cases[] = {
        {hex, {"ButtonEditAs", "ButtonChooseScript", "ButtonChooseTemplate"}},
        {text, {"ButtonEditAs", "ButtonChooseScript", "ButtonChooseTemplate"}},
        {script, {"ButtonEditAs", "ButtonRepository", "ButtonChooseFile", "ButtonRunFile"}},
    };
    for (const auto& c : cases) {
        c.document->ApplyFileBar();
        EXPECT_TRUE(c.document->GetFileBarArea()->FileBar->isVisibleTo(c.document));
        EXPECT_EQ(Shown(c.document), c.buttons);
    }
    EXPECT_EQ(hex->GetFileBarArea()->ButtonChooseTemplate->text(), QStringLiteral("Run Template"));
    EXPECT_EQ(text->GetFileBarArea()->ButtonChooseTemplate->text(), QStringLiteral("Syntax"));

    // Run Template and Syntax share one chooser: turning one on turns the other off.
    text->UpdateFileBarAreaFlag(TFormEdit::kFileBarRunTemplate, true);
    EXPECT_EQ(fConfig.fFileBarAreas[0], 1 | 2 | 4);
    text->ApplyFileBar();
    EXPECT_EQ(text->GetFileBarArea()->ButtonChooseTemplate->text(), QStringLiteral("Run Template"));
    text->UpdateFileBarAreaFlag(TFormEdit::kFileBarSyntax, true);
    EXPECT_EQ(fConfig.fFileBarAreas[0], 1 | 2 | 8);
}

TEST_F(FileBarStrip, Captions)
{
    ShowBars();
    TFormEdit* hex = Open(kHex, QStringLiteral("a.bin"));
    TFormEdit* text = Open(kText, QStringLiteral("a.txt"));
    TFormEdit* source = Open(kTemplate, QStringLiteral("t.bt"));
    RScrollAreaZyq* hexArea = hex->GetFileBarArea();

    hex->SetColumnMode(1);
    hex->ApplyFileBar();
    EXPECT_EQ(hexArea->ButtonEditAs->text(), QStringLiteral("Edit As: Hex /col"));
    hex->SetColumnMode(0);

    text->SetWordWrap(1);
    text->ApplyFileBar();
    EXPECT_EQ(text->GetFileBarArea()->ButtonEditAs->text(), QStringLiteral("Edit As: Text /wrap"));

    hex->SetActiveTemplate(QStringLiteral("/t/hdr.bt"));
    EXPECT_EQ(hexArea->ButtonChooseTemplate->text(), QStringLiteral("Run Template: hdr.bt"));
    EXPECT_EQ(hexArea->ButtonChooseTemplate->toolTip(), QStringLiteral("/t/hdr.bt"));
    EXPECT_TRUE(hexArea->ButtonRunTemplate->isVisibleTo(hex));
    EXPECT_EQ(hexArea->ButtonRunTemplate->toolTip(), QStringLiteral("Run Template (F5)"));

    text->SetActiveTemplate(QStringLiteral("/t/png.bt"));
    EXPECT_EQ(text->GetFileBarArea()->ButtonChooseTemplate->text(), QStringLiteral("Syntax: png"));

    source->SetFileTarget(QStringLiteral("/d/a&b.bin"), 0, nullptr);
    EXPECT_EQ(source->GetFileBarArea()->ButtonChooseFile->text(), QStringLiteral("Run on File: a&&b.bin"));
    EXPECT_EQ(source->GetFileTarget(), nullptr) << "a name no open document has keeps no target";
    EXPECT_EQ(source->GetFileTargetName(), QStringLiteral("/d/a&b.bin"));

    EXPECT_EQ(hexArea->ButtonHide->toolTip(), QStringLiteral("Hide Old File Bar (Ctrl+/)"));
    EXPECT_EQ(hexArea->ButtonShow->toolTip(), QStringLiteral("Show Old File Bar (Ctrl+/)"));
}

TEST_F(FileBarStrip, AreaMenuShowsTheChoosersOfTheKindCheckedByTheirBits)
{
    ShowBars();
    const struct
    {
        Kind kind;
        const char* name;
        int slot;
        int flags;
        QStringList visible;
        QStringList checked;
    } cases[] = {
        {kText,
         "a.txt",
         0,
         11,
         {"Show Run &Script", "Show Run &Template", "Show S&yntax"},
         {"Show Run &Script", "Show S&yntax"}},
        {kHex, "a.bin", 1, 7, {"Show Run &Script", "Show Run &Template"}, {"Show Run &Script", "Show Run &Template"}},
        {kScript,
         "s.zsc",
         2,
         49,
         {"Show Run &Script", "Show Run &Template", "Show &Repository", "Show Run on &File"},
         {"Show &Repository", "Show Run on &File"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TFormEdit* document = Open(c.kind, QString::fromLatin1(c.name));
        EXPECT_EQ(fConfig.fFileBarAreas[c.slot], c.flags);
        QWidget* bar = document->GetFileBarArea()->FileBar;
        emit bar->customContextMenuRequested(QPoint(2, 2));
        QMenu* menu = nullptr;
        for (QMenu* candidate : document->findChildren<QMenu*>())
            if (candidate->actions().contains(document->ActionFileBarRunScript))
                menu = candidate;
        ASSERT_TRUE(menu);
        QStringList visible;
        QStringList checked;
        for (QAction* action : menu->actions()) {
            if (!action->isVisible())
                continue;
            visible << action->text();
            if (action->isChecked())
                checked << action->text();
        }
        menu->hide();
        EXPECT_EQ(visible, c.visible);
        EXPECT_EQ(checked, c.checked);
    }
}

TEST_F(FileBarStrip, HeightAndPlaceInSplitView)
{
    ShowBars();
    TFormEdit* document = Open(kHex, QStringLiteral("a.bin"));
    document->show();
    document->ApplyFileBar();
    RScrollAreaZyq* area = document->GetFileBarArea();
    EXPECT_EQ(area, document->ScrollArea);
    const int expected = std::max(QFontMetrics(area->FileBar->font()).height() + 2, area->Ruler->height());
    EXPECT_EQ(area->FileBar->height(), expected);

    document->SplitWindow();
    ASSERT_TRUE(document->IsSplitVisible());
    document->ApplyFileBar();
    EXPECT_EQ(document->GetFileBarArea(), document->ScrollAreaTop);
    EXPECT_TRUE(document->ScrollAreaTop->FileBar->isVisibleTo(document));
    EXPECT_FALSE(document->ScrollArea->FileBar->isVisibleTo(document));
}

TEST_F(FileBarStrip, ChooserListsByKind)
{
    ShowBars();
    auto* installed = new RScript;
    installed->name = QStringLiteral("Zeta");
    fConfig.fScripts.Add(installed);
    auto* second = new RScript;
    second->name = QStringLiteral("Alpha");
    fConfig.fScripts.Add(second);
    auto* syntax = new RTemplate;
    syntax->fName = QStringLiteral("PNG");
    syntax->fCategory = QStringLiteral("Syntax");
    fConfig.fTemplates.Add(syntax);

    TFormEdit* data = Open(kHex, QStringLiteral("a.bin"));
    TFormEdit* other = Open(kHex, QStringLiteral("b.bin"));
    TFormEdit* source = Open(kTemplate, QStringLiteral("t.bt"));
    TFormEdit* otherSource = Open(kTemplate, QStringLiteral("u.bt"));
    const QString recentOpen = source->GetFilename();
    const QString recentClosed = fDir.Path(QStringLiteral("gone.zsc"));
    fConfig.fRecentFiles.Add(recentClosed);
    fConfig.fRecentFiles.Add(recentOpen);

    // No open script: no "Open Scripts"; installed ones sorted; recent ones of the kind not open.
    data->GetFileBarArea()->ButtonChooseScript->click();
    EXPECT_EQ(ListShape(), QStringList({"Installed Scripts/", "Alpha", "Zeta", "Recent Scripts/", "gone.zsc"}));

    // In syntax mode the template list starts with the syntax templates and plain text.
    TFormEdit::DisplayFileBarTemplatePopup(data, 1, 0, data->GetFileBarArea()->ButtonChooseTemplate, nullptr);
    const QStringList templates = ListShape();
    ASSERT_GE(templates.size(), 4);
    EXPECT_EQ(templates.mid(0, 3), QStringList({"Syntax (Templates)/", "(none - plain)", "PNG"}));
    EXPECT_TRUE(templates.contains(QStringLiteral("Open Templates/")));
    EXPECT_EQ(templates.count(QStringLiteral("t.bt")), 1) << "the recent template is open: listed once";

    // A template source is not offered other templates; a script source is offered "(none)" too.
    source->GetFileBarArea()->ButtonChooseFile->click();
    EXPECT_EQ(ListShape(), QStringList({"Run on File/", "a.bin", "b.bin"}));
    TFormEdit* script = Open(kScript, QStringLiteral("s.zsc"));
    script->GetFileBarArea()->ButtonChooseFile->click();
    EXPECT_TRUE(ListShape().contains(QStringLiteral("(none)")));
    EXPECT_TRUE(ListShape().contains(QStringLiteral("u.bt")));
    (void)other;
    (void)otherSource;
}

TEST_F(FileBarStrip, ChoicesApplyToTheDocument)
{
    TFormEdit* data = Open(kText, QStringLiteral("a.txt"));
    TFormEdit* source = Open(kTemplate, QStringLiteral("t.bt"));
    auto* compile = data->CreateTemplate();
    ASSERT_TRUE(compile);

    // "(none - plain)" in the syntax list clears the syntax, the active template and the results.
    data->SetActiveTemplate(QStringLiteral("/t/hdr.bt"), 1);
    TFormEdit::SelectFileBarItem(data, TFormEdit::kChooseSyntax, QStringLiteral("(none - plain)"));
    EXPECT_TRUE(data->GetActiveTemplate().isEmpty());
    EXPECT_EQ(data->GetTemplate(), nullptr);
    ASSERT_EQ(fChrome.syntaxes.size(), 1u);
    EXPECT_EQ(fChrome.syntaxes[0], QStringLiteral(" 0"));

    // A syntax entry activates that syntax, marked as chosen.
    TFormEdit::SelectFileBarItem(data, TFormEdit::kChooseTemplate, QStringLiteral("*syntax:C++"));
    EXPECT_EQ(fChrome.syntaxes.back(), QStringLiteral("C++ 1"));

    // A template entry is activated and run.
    fFrame.calls.clear();
    TFormEdit::SelectFileBarItem(data, TFormEdit::kChooseTemplate, QStringLiteral("/t/x.bt"));
    EXPECT_EQ(fFrame.calls, (std::vector<QString>{"ActivateTemplate /t/x.bt 1", "RunTemplate 0"}));

    // A target naming no open document is kept without a document, then the source runs on it.
    fFrame.calls.clear();
    TFormEdit::SelectFileBarItem(source, TFormEdit::kChooseFile, QStringLiteral("/d/none.bin"));
    EXPECT_EQ(source->GetFileTargetName(), QStringLiteral("/d/none.bin"));
    EXPECT_EQ(source->GetFileTarget(), nullptr);
    EXPECT_TRUE(source->IsFileTargetChosen());
    EXPECT_EQ(fFrame.calls, (std::vector<QString>{"RunTemplate 1"}));

    // Navigation entries go to the main window.
    TFormEdit::SelectFileBarItem(nullptr, TFormEdit::kChooseNavigation, QStringLiteral("Nav:3"));
    EXPECT_EQ(fChrome.jumps, (std::vector<QString>{"Nav:3"}));
}

TEST_F(FileBarStrip, SameActiveTemplateAgainOnlyMarksItChosen)
{
    ShowBars();
    TFormEdit* data = Open(kHex, QStringLiteral("a.bin"));
    data->SetActiveTemplate(QStringLiteral("/t/hdr.bt"));
    RToolButton* chooser = data->GetFileBarArea()->ButtonChooseTemplate;
    // A caption set by hand shows whether the strip was laid out again.
    chooser->setText(QStringLiteral("untouched"));
    data->SetActiveTemplate(QStringLiteral("/t/hdr.bt"), 1);
    EXPECT_EQ(chooser->text(), QStringLiteral("untouched"));
    EXPECT_TRUE(data->IsTemplateChosen());
}

} // namespace
