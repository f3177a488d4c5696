#include "FormInsertSymbol.h"
#include "OptionsEditAsSupport.h"

#include <QCheckBox>
#include <QTimer>

namespace {

// Runs an action on the symbol chooser once it runs modally.
class ChooserAnswer
{
public:
    explicit ChooserAnswer(std::function<void(TFormInsertSymbol&)> action) : fAction(std::move(action)) { Arm(); }
    int runs = 0;

private:
    void Arm()
    {
        QTimer::singleShot(1, &fContext, [this] {
            if (FormInsertSymbol && QApplication::activeModalWidget() == FormInsertSymbol &&
                FormInsertSymbol != fHandled) {
                fHandled = FormInsertSymbol;
                ++runs;
                QTimer::singleShot(0, FormInsertSymbol, [this] { fAction(*FormInsertSymbol); });
            }
            Arm();
        });
    }
    std::function<void(TFormInsertSymbol&)> fAction;
    QObject fContext;
    QPointer<TFormInsertSymbol> fHandled;
};

class OptionsCharSets : public OptionsEditAsFixture
{
protected:
    void TearDown() override
    {
        delete FormInsertSymbol;
        OptionsEditAsFixture::TearDown();
    }
    void OpenSets()
    {
        D().Setup();
        D().ShowGroup(TFormOptions::kPageCharacterSets);
    }
    RCharSet* WorkingSet(int index) { return static_cast<RCharSet*>(D().fCharSets.Get(index)); }
    void SelectSet(int id) { D().ListCharSets->setCurrentRow(CharSetIndex(id)); }
    // Clicks byte code of the chart of the page.
    void ClickChar(int code)
    {
        D().CharSetViewer->Select(code);
        emit D().CharSetViewer->CharClicked(code);
    }
};

} // namespace

TEST_F(OptionsCharSets, OnlySingleByteSetsCanBeCustomised)
{
    fConfig->CreateDefaults();
    for (const int id : {kUtf8, kUnicode}) {
        OpenSets();
        SelectSet(id);
        const int before = D().fCharSets.GetCount();
        BoxCloser closer(Press(QStringLiteral("&OK")));
        ClickChar(0x41);
        ASSERT_EQ(closer.seen.size(), 1u) << id;
        EXPECT_EQ(closer.seen[0].text, QStringLiteral("Error: Cannot currently customize this character set. Only "
                                                      "simple characters may be customized."));
        EXPECT_EQ(D().fCharSets.GetCount(), before);
    }
}

TEST_F(OptionsCharSets, ClickingAStandardSetCopiesItThenRemapsTheByte)
{
    fConfig->CreateDefaults();
    OpenSets();
    SelectSet(kAnsi);
    const int before = D().fCharSets.GetCount();

    // Declining the copy changes nothing.
    {
        BoxCloser closer(Press(QStringLiteral("&Cancel")));
        ClickChar(0x41);
        ASSERT_EQ(closer.seen.size(), 1u);
        EXPECT_EQ(closer.seen[0].text, QStringLiteral("Would you like to make a copy of the current character set "
                                                      "in order to customize it?"));
        EXPECT_EQ(D().fCharSets.GetCount(), before);
    }

    BoxCloser closer(Press(QStringLiteral("&Copy")));
    ChooserAnswer chooser([](TFormInsertSymbol& symbol) {
        symbol.ComboCharSet->setCurrentIndex(symbol.ComboCharSet->findText(QStringLiteral("Unicode")));
        symbol.EditCode->setText(QStringLiteral("U+263A"));
        emit symbol.EditCode->textEdited(symbol.EditCode->text());
        symbol.ButtonSelect->click();
    });
    ClickChar(0x41);
    ASSERT_EQ(D().fCharSets.GetCount(), before + 1);
    RCharSet* copy = WorkingSet(before);
    EXPECT_EQ(D().fSelectedCharSet, copy);
    EXPECT_EQ(copy->fName, QStringLiteral("ASCII+ANSICust1"));
    EXPECT_EQ(D().EditCharSetName->text(), QStringLiteral("ASCII+ANSICust1"));
    EXPECT_EQ(copy->fGroup, 2);
    EXPECT_EQ(chooser.runs, 1);
    EXPECT_EQ(FormInsertSymbol->windowTitle(), QStringLiteral("Change Symbol"));
    EXPECT_EQ(copy->GetTableItem(0x41), 0x263A);
    EXPECT_EQ(copy->ToUnicode(0, "A", 1, nullptr), QString(QChar(0x263A)));

    // After OK the configuration's list holds the copy.
    PressOKAnswering();
    const RCharSet* stored = fConfig->FindCharSet(QStringLiteral("ASCII+ANSICust1"));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->CalculateUCS4(0x41), 0x263A);
}

TEST_F(OptionsCharSets, ResettingTheOnlyCustomisedByteDropsTheTable)
{
    fConfig->CreateDefaults();
    OpenSets();
    SelectSet(kAnsi);
    D().ButtonCharSetNew->click();
    RCharSet* custom = D().fSelectedCharSet;
    ASSERT_NE(custom, nullptr);
    EXPECT_EQ(custom->fGroup, 2);
    custom->SetTableItem(0x42, 0x2603);
    ChooserAnswer chooser([](TFormInsertSymbol& symbol) { symbol.ButtonReset->click(); });
    ClickChar(0x42);
    EXPECT_EQ(chooser.runs, 1);
    EXPECT_FALSE(custom->HasTable());
}

TEST_F(OptionsCharSets, StandardSetsCannotBeDeleted)
{
    fConfig->CreateDefaults();
    OpenSets();
    SelectSet(kAscii);
    const int before = D().fCharSets.GetCount();
    BoxCloser closer(Press(QStringLiteral("&OK")));
    D().ButtonCharSetDelete->click();
    ASSERT_EQ(closer.seen.size(), 1u);
    EXPECT_EQ(closer.seen[0].text, QStringLiteral("Error: Cannot delete any of the standard character sets."));
    EXPECT_EQ(D().fCharSets.GetCount(), before);

    // A custom one goes.
    D().ButtonCharSetNew->click();
    D().ButtonCharSetDelete->click();
    EXPECT_EQ(D().fCharSets.GetCount(), before);
}

TEST_F(OptionsCharSets, ARenamedIdMovesTheEditAsThatUsedIt)
{
    fConfig->CreateDefaults();
    auto* custom = gCharSetList->Get(1)->Copy();
    custom->CreateCustom(gCharSetList->Get(1), 1000);
    custom->fName = QStringLiteral("Mine");
    gCharSetList->GetList().Add(custom);
    RCharSet::RefreshList();

    const struct
    {
        const char* typed;
        int stored;
    } cases[] = {{"1200", 1200}, {"999", 1000}, {"12x", 1000}, {"-5", 1000}, {"99999999999", 1000}};
    for (const auto& c : cases) {
        RConfig::ClearInterfaces(fConfig->fInterfaces);
        for (int id : {1000, kAnsi}) {
            auto* profile = new RInterface;
            profile->fName = QStringLiteral("P%1").arg(id);
            profile->fID = 50 + id;
            profile->fCharSetID = id;
            fConfig->fInterfaces.Add(profile);
        }
        OpenSets();
        SelectSet(fConfig->FindCharSet(QStringLiteral("Mine"))->fID);
        EXPECT_TRUE(D().EditCharSetID->isEnabled()) << c.typed;
        D().EditCharSetID->setText(QLatin1String(c.typed));
        PressOKAnswering();
        const RCharSet* stored = fConfig->FindCharSet(QStringLiteral("Mine"));
        ASSERT_NE(stored, nullptr) << c.typed;
        EXPECT_EQ(stored->fID, c.stored) << c.typed;
        EXPECT_EQ(Stored(0)->fCharSetID, c.stored) << c.typed;
        EXPECT_EQ(Stored(1)->fCharSetID, kAnsi) << c.typed;
        // Back to 1000 for the next case.
        gCharSetList->FindCharSetByID(c.stored)->fID = 1000;
        RCharSet::RefreshList();
    }

    // The ID field of a standard set is not editable.
    SelectSet(kAnsi);
    EXPECT_FALSE(D().EditCharSetID->isEnabled());
}

TEST_F(OptionsCharSets, FlagsOfACustomSetAndTheRecentChoiceAreStored)
{
    fConfig->CreateDefaults();
    fConfig->fCharSetsRecent = 1;
    OpenSets();
    SelectSet(kAnsi);
    EXPECT_FALSE(D().CheckCharSetLimit128->isEnabled());
    EXPECT_EQ(D().ComboCharSetEncoding->currentText().toLower(), QStringLiteral("windows-1252"));
    D().ButtonCharSetNew->click();
    EXPECT_TRUE(D().CheckCharSetLimit128->isEnabled());
    // Another encoding for the copy reaches the set at once.
    D().ComboCharSetEncoding->setCurrentIndex(D().ComboCharSetEncoding->findText(QStringLiteral("UTF-8")));
    EXPECT_EQ(D().fSelectedCharSet->fEncoding, QStringLiteral("UTF-8"));
    EXPECT_FALSE(D().fSelectedCharSet->IsSingleByte());
    D().CheckCharSetLimit128->click();
    EXPECT_EQ(D().fSelectedCharSet->fLimit128, 1);
    D().EditCharSetStatus->setText(QStringLiteral("MY"));
    D().CheckCharSetsRecent->setChecked(false);
    const QString name = D().EditCharSetName->text();
    PressOKAnswering();
    const RCharSet* stored = fConfig->FindCharSet(name);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->fLimit128, 1);
    EXPECT_EQ(stored->fStatusText, QStringLiteral("MY"));
    EXPECT_EQ(fConfig->fCharSetsRecent, 0);
}
