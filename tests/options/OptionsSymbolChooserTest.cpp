#include "FormInsertSymbol.h"
#include "MessagesTestSupport.h"
#include "OptionsFixture.h"
#include "RCharSet.h"
#include "RCharSetList.h"

#include <QTimer>

namespace {

class OptionsSymbolChooser : public OptionsFixture
{
protected:
    void SetUp() override
    {
        OptionsFixture::SetUp();
        RConfig::CopyCharSets(fSets, gCharSetList->GetList());
        fChooser = std::make_unique<TFormInsertSymbol>(nullptr, Qt::Dialog);
        FormInsertSymbol = fChooser.get();
    }
    void TearDown() override
    {
        fChooser.reset();
        RConfig::ClearCharSets(fSets);
        OptionsFixture::TearDown();
    }
    TFormInsertSymbol& C() { return *fChooser; }
    void Choose(const QString& name) { C().ComboCharSet->setCurrentIndex(C().ComboCharSet->findText(name)); }
    void Type(const QString& text)
    {
        C().EditCode->setText(text);
        emit C().EditCode->textEdited(text);
    }
    // Runs the chooser with the action once it shows; the exec result.
    int Run(const std::function<void()>& action)
    {
        QTimer::singleShot(0, &C(), action);
        return C().exec();
    }

    RList fSets;
    std::unique_ptr<TFormInsertSymbol> fChooser;
};

} // namespace

TEST_F(OptionsSymbolChooser, TypedCodePointsSelectTheirPageAndIndex)
{
    C().Setup(TFormInsertSymbol::kModeChange, QFont(), &fSets);
    EXPECT_EQ(C().ComboCharSet->currentText(), QStringLiteral("Unicode"));
    EXPECT_TRUE(C().EditCode->isEnabled());
    const struct
    {
        const char* typed;
        int page;
        int index;
    } cases[] = {{"U+00E9", 0, 0xE9}, {"u+e9", 0, 0xE9}, {"e9", 0, 0xE9}, {"2603", 0x26, 0x03}, {"0x41", 0, 0x41}};
    for (const auto& c : cases) {
        C().CharSetViewer->Select(-1);
        Type(QLatin1String(c.typed));
        EXPECT_EQ(C().CharSetViewer->GetScrollX(), c.page) << c.typed;
        EXPECT_EQ(C().CharSetViewer->GetSelected(), c.index) << c.typed;
        EXPECT_EQ(C().GetSelectedUCS4(), c.page * 256 + c.index) << c.typed;
    }
    // Text that is no number changes nothing.
    Type(QStringLiteral("zz"));
    EXPECT_EQ(C().CharSetViewer->GetSelected(), 0x41);
}

TEST_F(OptionsSymbolChooser, ModesTitlesAndSingleByteSets)
{
    C().Setup(TFormInsertSymbol::kModeInsert, QFont(), &fSets);
    EXPECT_EQ(C().windowTitle(), QStringLiteral("Insert Symbol"));
    EXPECT_FALSE(C().LabelDrag->isHidden());
    C().Setup(TFormInsertSymbol::kModeChange, QFont(), &fSets);
    EXPECT_EQ(C().windowTitle(), QStringLiteral("Change Symbol"));
    EXPECT_TRUE(C().LabelDrag->isHidden());
    Choose(QStringLiteral("ASCII+ANSI"));
    EXPECT_FALSE(C().EditCode->isEnabled());
    Choose(QStringLiteral("UTF-8"));
    EXPECT_FALSE(C().EditCode->isEnabled());
    // The choice survives the next Setup while the set is listed.
    Choose(QStringLiteral("ASCII+ANSI"));
    C().Setup(TFormInsertSymbol::kModeChange, QFont(), &fSets);
    EXPECT_EQ(C().ComboCharSet->currentText(), QStringLiteral("ASCII+ANSI"));
}

TEST_F(OptionsSymbolChooser, ASetNoLongerListedFallsBackToUnicodeOrTheFirst)
{
    C().Setup(TFormInsertSymbol::kModeChange, QFont(), &fSets);
    Choose(QStringLiteral("ASCII+OEM"));
    RList without;
    for (int i = 0; i < fSets.GetCount(); ++i)
        if (static_cast<RCharSet*>(fSets.Get(i))->fName != QStringLiteral("ASCII+&OEM"))
            without.Add(fSets.Get(i));
    C().Setup(TFormInsertSymbol::kModeChange, QFont(), &without);
    EXPECT_EQ(C().ComboCharSet->currentText(), QStringLiteral("Unicode"));

    RList noUnicode;
    for (int i = 0; i < without.GetCount(); ++i)
        if (static_cast<RCharSet*>(without.Get(i))->fName != QStringLiteral("&Unicode"))
            noUnicode.Add(without.Get(i));
    C().Setup(TFormInsertSymbol::kModeChange, QFont(), &noUnicode);
    EXPECT_EQ(C().ComboCharSet->currentIndex(), 0);
    // The lists borrow the sets.
    without.Clear();
    noUnicode.Clear();
}

TEST_F(OptionsSymbolChooser, ButtonsAndClicksEndTheRun)
{
    C().Setup(TFormInsertSymbol::kModeChange, QFont(), &fSets);

    // Only a code point preselected: "&Select" asks for a symbol and the chooser stays.
    C().SetSelected(-1);
    C().SetSelectedUCS4(0x41);
    {
        BoxCloser closer(Press(QStringLiteral("&OK")));
        const int result = Run([this] {
            C().ButtonSelect->click();
            QTimer::singleShot(0, &C(), [this] {
                EXPECT_TRUE(C().isVisible());
                C().ButtonCancel->click();
            });
        });
        EXPECT_EQ(result, QDialog::Rejected);
        ASSERT_EQ(closer.seen.size(), 1u);
        EXPECT_EQ(closer.seen[0].text, QStringLiteral("Error: Please selected a symbol by clicking on the chart or "
                                                      "entering a Unicode code point."));
    }

    // A click accepts at once with that character.
    EXPECT_EQ(Run([this] {
                  C().CharSetViewer->Select(0x263A);
                  emit C().CharSetViewer->CharClicked(0x263A);
              }),
              QDialog::Accepted);
    EXPECT_EQ(C().GetSelectedUCS4(), 0x263A);
    EXPECT_EQ(C().fReset, 0);

    // "&Reset" accepts with the flag, whatever is selected.
    C().Setup(TFormInsertSymbol::kModeChange, QFont(), &fSets);
    EXPECT_EQ(C().fReset, 0);
    EXPECT_EQ(Run([this] { C().ButtonReset->click(); }), QDialog::Accepted);
    EXPECT_EQ(C().fReset, 1);
}
