#include "OptionsFixture.h"
#include "RHighlight.h"
#include "RInterface.h"
#include "RTheme.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QTreeWidget>

namespace {

class OptionsHighlights : public OptionsFixture
{
protected:
    void SetUp() override
    {
        OptionsFixture::SetUp();
        fDialog->Setup();
        fDialog->ShowGroup(TFormOptions::kPageHighlights);
    }

    RHighlight* Working(int i) { return static_cast<RHighlight*>(fDialog->fHighlights.Get(i)); }
    RHighlight* Last() { return Working(fDialog->fHighlights.GetCount() - 1); }
    // A rule of the configuration, shown in the dialog afterwards.
    RHighlight* AddRule(const char* name, int method, const char* ranges)
    {
        auto* rule = new RHighlight;
        rule->fName = QLatin1String(name);
        rule->fID = fConfig->fNextID++;
        rule->fMethod = method;
        rule->AddRecord(QLatin1String(ranges), RTextColor(1, 2));
        fConfig->fHighlights.Add(rule);
        return rule;
    }
};

} // namespace

TEST_F(OptionsHighlights, NamesBuiltFromTheText)
{
    const struct
    {
        const char* text;
        const char* name;
    } cases[] = {
        {"foo(bar)[0-9]+baz", "Highlight_foobaz"},
        {"a\\.b", "Highlight_ab"},
        {"!!", ""},
        {"", ""},
        {"under_score 42", "Highlight_underscore42"},
        {"((x)y)z", "Highlight_yz"}, // the flags do not count nesting
        {"[a]b[c", "Highlight_b"},
        {"tail\\", "Highlight_tail"},
        {"\xc3\xa9t\xc3\xa9\xc2\xb2", "Highlight_\xc3\xa9t\xc3\xa9\xc2\xb2"},
        {"\xe2\x82\xac", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TFormOptions::BuildHighlighterName(QString::fromUtf8(c.text)), QString::fromUtf8(c.name)) << c.text;
}

TEST_F(OptionsHighlights, AddHighlighterMakesAnExpressionRuleForTheText)
{
    TFormOptions& d = *fDialog;
    const int before = d.fHighlights.GetCount();
    const int nextID = fConfig->fNextID;
    d.AddHighlighter(QStringLiteral("foo(bar)[0-9]+baz"), 1);
    ASSERT_EQ(d.fHighlights.GetCount(), before + 1);
    RHighlight* rule = Last();
    EXPECT_EQ(rule->fName, QStringLiteral("Highlight_foobaz"));
    EXPECT_EQ(rule->fID, nextID);
    EXPECT_EQ(rule->fMethod, RHighlight::kMethodExpression);
    EXPECT_EQ(rule->fScope, 0);
    EXPECT_EQ(rule->GetRanges(), QStringLiteral("foo(bar)[0-9]+baz"));
    EXPECT_EQ(rule->fColor, gTheme->GetTextColor(323, 324));
    EXPECT_EQ(rule->fMatchCase, 1);
    EXPECT_EQ(rule->fWholeWord, 0);
    EXPECT_EQ(rule->fCustomColor, RHighlight().fCustomColor);
    // The page shows the new rule.
    EXPECT_EQ(d.ListHighlights->currentRow(), before);
    EXPECT_EQ(d.ListHighlights->currentItem()->text(), QStringLiteral("Highlight_foobaz"));
    EXPECT_EQ(d.EditHighlightName->text(), QStringLiteral("Highlight_foobaz"));
    EXPECT_EQ(d.ComboHighlightMethod->currentIndex(), 2);
    EXPECT_EQ(d.LabelHighlightRanges->text(), QStringLiteral("Expression:"));
    EXPECT_TRUE(d.CheckHighlightMatchCase->isChecked());

    d.AddHighlighter(QStringLiteral("foo(bar)[0-9]+baz"), 2);
    EXPECT_EQ(Last()->fName, QStringLiteral("Highlight_foobaz1"));
    EXPECT_EQ(Last()->fMatchCase, 0);
    EXPECT_EQ(Last()->fWholeWord, 1);
    d.AddHighlighter(QStringLiteral("foo(bar)[0-9]+baz"), 3);
    EXPECT_EQ(Last()->fName, QStringLiteral("Highlight_foobaz2"));

    // Only punctuation: the rule keeps the name New gave it.
    d.AddHighlighter(QStringLiteral("!!"), 0);
    EXPECT_EQ(Last()->fName, QStringLiteral("Highlight1"));
    EXPECT_EQ(Last()->GetRanges(), QStringLiteral("!!"));

    // Another page shown: nothing.
    const int count = d.fHighlights.GetCount();
    d.ShowGroup(TFormOptions::kPagePrograms);
    d.AddHighlighter(QStringLiteral("abc"), 0);
    EXPECT_EQ(d.fHighlights.GetCount(), count);
}

TEST_F(OptionsHighlights, TheRangesLabelFollowsOnlyALoadOrAStore)
{
    TFormOptions& d = *fDialog;
    RConfig::ClearHighlights(fConfig->fHighlights);
    AddRule("Bytes", RHighlight::kMethodBytes, "0x41");
    AddRule("Found", RHighlight::kMethodExpression, "a+b");
    d.Setup();
    d.ShowGroup(TFormOptions::kPageHighlights);
    EXPECT_EQ(d.LabelHighlightRanges->text(), QStringLiteral("Ranges:"));
    EXPECT_FALSE(d.CheckHighlightMatchCase->isEnabled());
    EXPECT_FALSE(d.CheckHighlightWholeWord->isEnabled());

    // The method combo alone changes nothing; the store on leaving the row does.
    d.ComboHighlightMethod->setCurrentIndex(2);
    EXPECT_EQ(d.LabelHighlightRanges->text(), QStringLiteral("Ranges:"));
    d.RetrieveSelectedItems();
    EXPECT_EQ(d.LabelHighlightRanges->text(), QStringLiteral("Expression:"));
    EXPECT_TRUE(d.CheckHighlightMatchCase->isEnabled());
    EXPECT_EQ(Working(0)->fMethod, RHighlight::kMethodExpression);

    d.ComboHighlightMethod->setCurrentIndex(0);
    d.RetrieveSelectedItems();
    d.ListHighlights->setCurrentRow(1);
    EXPECT_EQ(d.LabelHighlightRanges->text(), QStringLiteral("Expression:"));
    EXPECT_TRUE(d.CheckHighlightWholeWord->isEnabled());
    EXPECT_EQ(d.EditHighlightRanges->text(), QStringLiteral("a+b"));
    d.ListHighlights->setCurrentRow(0);
    EXPECT_EQ(d.LabelHighlightRanges->text(), QStringLiteral("Ranges:"));
    EXPECT_FALSE(d.CheckHighlightMatchCase->isEnabled());
}

TEST_F(OptionsHighlights, TheColourChoiceEnablesTheCustomPickers)
{
    TFormOptions& d = *fDialog;
    QWidget* const custom[] = {d.LabelHighlightColorFore, d.ColorHighlightCustomFore, d.LabelHighlightColorBack,
                               d.ColorHighlightCustomBack};
    d.RadioHighlightCustom->click();
    EXPECT_FALSE(d.RadioHighlightDefault->isChecked());
    for (QWidget* w : custom)
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    d.ColorHighlightCustomFore->SetColor(0x112233);
    d.ColorHighlightCustomBack->SetColor(0x445566);
    d.RadioHighlightDefault->click();
    EXPECT_FALSE(d.RadioHighlightCustom->isChecked());
    for (QWidget* w : custom)
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    d.RetrieveSelectedItems();
    EXPECT_EQ(Working(0)->fCustomColor, 0);
    EXPECT_EQ(Working(0)->fColor, RTextColor(0x112233, 0x445566));
    d.RadioHighlightCustom->click();
    d.RetrieveSelectedItems();
    EXPECT_EQ(Working(0)->fCustomColor, 1);
}

TEST_F(OptionsHighlights, EditJumpsToTheDefaultHighlightColour)
{
    TFormOptions& d = *fDialog;
    d.ButtonHighlightDefaultColor->click();
    EXPECT_EQ(d.fCurrentPage, TFormOptions::kPageColors);
    EXPECT_EQ(d.StackOptions->currentIndex(), TFormOptions::kPageColors);
    const QTreeWidgetItem* row = d.TreeColors->currentItem();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->text(0), QStringLiteral("Highlighting (Text)"));
    ASSERT_NE(row->parent(), nullptr);
    EXPECT_EQ(row->parent()->text(0), QStringLiteral("Editor"));
}

TEST_F(OptionsHighlights, BadRangesAreStoredAsTyped)
{
    TFormOptions& d = *fDialog;
    d.EditHighlightRanges->setText(QStringLiteral("0x1G..."));
    d.CheckHighlightVisible->setChecked(false);
    d.ComboHighlightScope->setCurrentIndex(0);
    PressOK();
    auto* rule = static_cast<RHighlight*>(fConfig->fHighlights.Get(0));
    EXPECT_EQ(rule->GetRanges(), QStringLiteral("0x1G..."));
    EXPECT_EQ(rule->fVisible, 0);
    EXPECT_EQ(rule->fScope, 0);
    EXPECT_NE(rule->CreateMap(), 0);
}

TEST_F(OptionsHighlights, ProfilesLoseTheDeletedRulesOnOkOnly)
{
    TFormOptions& d = *fDialog;
    fConfig->CreateDefaultInterfaces(fConfig->fInterfaces);
    auto* profile = static_cast<RInterface*>(fConfig->fInterfaces.Get(0));
    auto* other = static_cast<RInterface*>(fConfig->fInterfaces.Get(1));
    for (int id : {2, 5, 3, 1})
        profile->AddHighlight(id);
    for (int id : {3, 4})
        other->AddHighlight(id);
    d.Setup();
    d.ShowGroup(TFormOptions::kPageHighlights);
    // The rules of ids 3 and 5 go.
    for (int index : {4, 2}) {
        d.SetSelectedItem(TFormOptions::kListHighlight, index);
        d.ButtonHighlightDelete->click();
    }
    d.reject();
    EXPECT_EQ(fConfig->fHighlights.GetCount(), 5);
    EXPECT_EQ(profile->GetNumHighlights(), 4);

    d.Setup();
    for (int index : {4, 2}) {
        d.SetSelectedItem(TFormOptions::kListHighlight, index);
        d.ButtonHighlightDelete->click();
    }
    PressOK();
    ASSERT_EQ(fConfig->fHighlights.GetCount(), 3);
    EXPECT_EQ(fConfig->FindHighlight(3), nullptr);
    // OK puts copies of the dialog's profiles back.
    profile = static_cast<RInterface*>(fConfig->fInterfaces.Get(0));
    other = static_cast<RInterface*>(fConfig->fInterfaces.Get(1));
    auto ids = [](const RInterface* p) {
        std::vector<int> list;
        for (int i = 0; i < p->GetNumHighlights(); ++i)
            list.push_back(p->GetHighlight(i));
        return list;
    };
    RInterface sorted;
    for (int id : {2, 1})
        sorted.AddHighlight(id);
    sorted.SortHighlights();
    EXPECT_EQ(ids(profile), ids(&sorted));
    EXPECT_EQ(ids(other), std::vector<int>({4}));
}
