#include "FormInsertSymbol.h"
#include "FormOptionsWhitespace.h"
#include "OptionsFixture.h"
#include "RCharSetList.h"
#include "RToolButton.h"

#include <QTimer>

namespace {

class OptionsWhitespaceDialog : public OptionsFixture
{
protected:
    void SetUp() override
    {
        OptionsFixture::SetUp();
        RConfig::CopyCharSets(fSets, gCharSetList->GetList());
        RConfig::GetDefaultWhitespaceCharacters(fDefaults);
    }
    void TearDown() override
    {
        delete FormInsertSymbol;
        delete FormOptionsWhitespace;
        RConfig::ClearCharSets(fSets);
        OptionsFixture::TearDown();
    }

    TFormOptionsWhitespace& W()
    {
        if (!FormOptionsWhitespace)
            FormOptionsWhitespace = new TFormOptionsWhitespace(nullptr, Qt::Dialog);
        return *FormOptionsWhitespace;
    }
    QString Shown(int i) { return W().GetSymbolButton(i)->text(); }
    // Clicks the kind's button and lets the chooser do what the action says once it shows.
    void Change(int i, const std::function<void(TFormInsertSymbol&)>& action)
    {
        QTimer::singleShot(0, &W(), [action] {
            ASSERT_NE(FormInsertSymbol, nullptr);
            action(*FormInsertSymbol);
        });
        W().GetSymbolButton(i)->click();
    }
    static void Pick(TFormInsertSymbol& chooser, int code)
    {
        chooser.SetSelectedUCS4(code);
        chooser.ButtonSelect->click();
    }

    RList fSets;
    int fDefaults[10] = {};
};

QString Char(char32_t code)
{
    return QString::fromUcs4(&code, 1);
}

} // namespace

TEST_F(OptionsWhitespaceDialog, TenRowsWithTheirDefaults)
{
    const struct
    {
        const char* row;
        int code;
    } rows[] = {{"Spaces", 0x2E},
                {"Tabs", 0x2192},
                {"Unix Linefeeds (LF)", 0x2936},
                {"DOS Linefeeds (CRLF)", 0xB6},
                {"Mac Linefeeds (CR)", 0x2199},
                {"NEL (EBCDIC)", 0x21D9},
                {"Form Feed (U+000C)", 0x2926},
                {"Line Separator (U+2028)", 0x2926},
                {"Paragraph Separator (U+2029)", 0x2926},
                {"Word Wrap Indicator", 0x2798}};
    W().Setup(fDefaults, QFont(), &fSets);
    EXPECT_EQ(W().windowTitle(), QStringLiteral("Change Whitespace Symbols"));
    EXPECT_EQ(W().GetTree()->headerItem()->text(0), QStringLiteral("Whitespace Type"));
    EXPECT_EQ(W().GetTree()->headerItem()->text(1), QStringLiteral("Symbol"));
    ASSERT_EQ(W().GetTree()->topLevelItemCount(), 10);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(rows[i].row);
        EXPECT_EQ(W().GetTree()->topLevelItem(i)->text(0), QLatin1String(rows[i].row));
        EXPECT_EQ(fDefaults[i], rows[i].code);
        EXPECT_EQ(Shown(i), Char(char32_t(rows[i].code)));
        EXPECT_LE(W().GetSymbolButton(i)->maximumWidth(), 100);
    }
}

TEST_F(OptionsWhitespaceDialog, TheChooserChangesOrResetsOnlyTheClickedKind)
{
    int symbols[10];
    std::copy(std::begin(fDefaults), std::end(fDefaults), symbols);
    for (int& symbol : symbols)
        symbol = 0x41;
    W().Setup(symbols, QFont(), &fSets);

    QString title;
    Change(1, [&title](TFormInsertSymbol& c) {
        title = c.windowTitle();
        Pick(c, 0x1F600);
    });
    EXPECT_EQ(title, QStringLiteral("Change Symbol"));
    // Above U+FFFF the button still shows one character.
    EXPECT_EQ(Shown(1), Char(0x1F600));
    EXPECT_EQ(Shown(1).toUcs4().size(), 1);

    // Reset takes the kind's default whatever the chooser selected; the separators share theirs.
    for (const int kind : {1, 6, 7, 8}) {
        Change(kind, [](TFormInsertSymbol& c) {
            c.SetSelectedUCS4(0x42);
            c.ButtonReset->click();
        });
        EXPECT_EQ(Shown(kind), Char(char32_t(fDefaults[kind]))) << kind;
    }
    EXPECT_EQ(Shown(6), Char(0x2926));
    // Cancel in the chooser keeps the symbol.
    Change(0, [](TFormInsertSymbol& c) {
        c.SetSelectedUCS4(0x43);
        c.ButtonCancel->click();
    });
    EXPECT_EQ(Shown(0), QStringLiteral("A"));
    for (const int untouched : {2, 3, 4, 5, 9})
        EXPECT_EQ(Shown(untouched), QStringLiteral("A")) << untouched;

    int out[10] = {};
    W().GetCharacters(out);
    EXPECT_EQ(out[1], 0x2192);
    EXPECT_EQ(out[7], 0x2926);
    EXPECT_EQ(out[9], 0x41);
}

TEST_F(OptionsWhitespaceDialog, TheOptionsDialogKeepsItsSymbolsUnlessTheDialogIsAccepted)
{
    fDialog->Setup();
    const auto before = std::to_array(fDialog->fWhitespaceChars);
    const auto changeTabsThen = [this](const char* button) {
        QTimer::singleShot(0, fDialog.get(), [this, button] {
            ASSERT_NE(FormOptionsWhitespace, nullptr);
            Change(1, [](TFormInsertSymbol& c) { Pick(c, 0x2022); });
            EXPECT_EQ(Shown(1), Char(0x2022));
            if (QLatin1String(button) == QLatin1String("ok"))
                W().ButtonOK->click();
            else
                W().ButtonCancel->click();
        });
        fDialog->ButtonWhitespaceChange->click();
    };
    changeTabsThen("cancel");
    EXPECT_EQ(std::to_array(fDialog->fWhitespaceChars), before);
    // Opening again shows the options dialog's symbols, not the cancelled ones.
    bool freshAgain = false;
    QTimer::singleShot(0, fDialog.get(), [this, &freshAgain, &before] {
        freshAgain = Shown(1) == Char(char32_t(before[1]));
        W().ButtonCancel->click();
    });
    fDialog->ButtonWhitespaceChange->click();
    EXPECT_TRUE(freshAgain);

    changeTabsThen("ok");
    EXPECT_EQ(fDialog->fWhitespaceChars[1], 0x2022);
    EXPECT_EQ(fDialog->fWhitespaceChars[0], before[0]);
}

TEST_F(OptionsWhitespaceDialog, HelpShowsTheTextEditorTopic)
{
    RecordingHelpViewer viewer;
    W().ButtonHelp->click();
    W().findChild<QAction*>(QStringLiteral("ActionHelp"))->trigger();
    EXPECT_EQ(viewer.Topics(2),
              (QStringList{QStringLiteral("OptionsTextEditor"), QStringLiteral("OptionsTextEditor")}));
}
