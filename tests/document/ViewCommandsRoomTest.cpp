// The View menu's editor commands (RViewCommands) over a document and a fake window: which profile setting each
// writes and whether the editors lay out again, the numbers the one-integer dialog may give, and nothing done
// without a document.

#include "DocumentFixture.h"
#include "RInterface.h"
#include "RViewCommands.h"
#include "RViewCommandsHost.h"

#include <QString>
#include <deque>
#include <functional>
#include <ostream>

namespace {

// Answers the one-integer dialog from a list (an empty list cancels) and records what the commands asked of it.
class FakeViewHost : public RViewCommandsHost
{
public:
    TFormEdit* ActiveDocument() override { return fDocument; }
    QWidget* DialogParent() override { return nullptr; }
    void SaveFocus() override { ++fSaves; }
    void ReturnFocus() override { ++fReturns; }
    void UpdateViewMenu(int) override { ++fMenuUpdates; }
    void UpdateMenuPart(MenuParts) override {}
    void UpdateCharSetList(int) override {}
    void UpdateStatus(StatusFields) override {}
    void ApplyProfile(RInterface* profile, int invalidate) override
    {
        fApplied = profile;
        fInvalidate = invalidate;
        ++fApplies;
    }
    void CheckProfile(TFormEdit*) override {}
    RInterface* FirstProfileOfKind(int) override { return nullptr; }
    void HideFloatingFileBar() override {}
    bool AskNumber(const QString&, const QString&, Rint64 initial, Rint64 lowest, Rint64 highest,
                   Rint64* value) override
    {
        ++fAsks;
        fOffered = initial;
        fRange = {lowest, highest};
        if (fAnswers.empty())
            return false;
        *value = fAnswers.front();
        fAnswers.pop_front();
        return true;
    }
    TFormSelect* StartingAddressDialog() override { return nullptr; }
    void StartingAddressChanged() override {}
    void ByteOrderChanged(TFormEdit*) override {}
    TFormMiniMapOptions* MiniMapOptionsDialog() override { return nullptr; }
    bool ResultsGridFocused() override { return false; }
    void ApplyResultsFonts() override {}

    TFormEdit* fDocument = nullptr;
    std::deque<Rint64> fAnswers;
    RInterface* fApplied = nullptr;
    int fInvalidate = -1;
    int fApplies = 0, fAsks = 0, fSaves = 0, fReturns = 0, fMenuUpdates = 0;
    Rint64 fOffered = -1;
    std::pair<Rint64, Rint64> fRange{-1, -1};
};

class ViewCommandsRoom : public DocumentFixture
{
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        fProfile.fTextMode = 0;
        fProfile.fID = 1;
        fHost.fDocument = OpenDocument(Counting(256));
        fHost.fDocument->SetInterface(&fProfile, 1);
        fHost.fDocument->ApplyInterface(0);
    }

    RInterface fProfile;
    FakeViewHost fHost;
    RViewCommands fCommands{fHost};
};

struct SettingCase
{
    const char* name;
    std::function<void(RViewCommands&)> command;
    int RInterface::*field;
    int before, after;
    int invalidate; // -1: written without applying the profile
};

void PrintTo(const SettingCase& c, std::ostream* os)
{
    *os << c.name;
}

class ViewCommandsRoomSettings : public ViewCommandsRoom, public ::testing::WithParamInterface<SettingCase>
{
};

// Each command writes its own field of the document's profile, and only settings that change a row's content
// make the editors measure their rows again.
TEST_P(ViewCommandsRoomSettings, WritesItsFieldOfTheActiveProfile)
{
    const SettingCase& c = GetParam();
    fProfile.*c.field = c.before;
    c.command(fCommands);
    EXPECT_EQ(fProfile.*c.field, c.after);
    if (c.invalidate < 0) {
        EXPECT_EQ(fHost.fApplies, 0);
    } else {
        EXPECT_EQ(fHost.fApplied, &fProfile);
        EXPECT_EQ(fHost.fInvalidate, c.invalidate);
    }
}

INSTANTIATE_TEST_SUITE_P(
    , ViewCommandsRoomSettings,
    ::testing::Values(
        SettingCase{"AddressFormat", [](RViewCommands& v) { v.SetAddressFormat(9); }, &RInterface::fAddressType, 0, 9,
                    0},
        SettingCase{"AddressesHidden", [](RViewCommands& v) { v.SetAddressesShown(false); },
                    &RInterface::fAddressAutoHide, 0, 1, 0},
        SettingCase{"DivisionLines", [](RViewCommands& v) { v.SetDivisionLines(8); }, &RInterface::fDivisionLines, 0, 8,
                    0},
        SettingCase{"RulerDecimal", [](RViewCommands& v) { v.SetRulerUnits(1); }, &RInterface::fRulerUnits, 0, 1, 0},
        SettingCase{"TabSize", [](RViewCommands& v) { v.SetTabSize(3); }, &RInterface::fTabSize, 4, 3, 1},
        SettingCase{"IndentSize", [](RViewCommands& v) { v.SetIndentSize(2); }, &RInterface::fIndentSize, 4, 2, 1},
        SettingCase{"Whitespace", [](RViewCommands& v) { v.SetWhitespace(true); }, &RInterface::fShowWhitespace, 0, 1,
                    1},
        SettingCase{"WrapAtWindow", [](RViewCommands& v) { v.SetWrapWidth(-1); }, &RInterface::fWrapWidth, 80, -1, 0},
        SettingCase{"WrapOnLetters", [](RViewCommands& v) { v.SetWrapOnLetters(1); }, &RInterface::fWrapOnLetters, 0, 1,
                    0},
        SettingCase{"MatchBracesOff", [](RViewCommands& v) { v.SetMatchBraces(false); }, &RInterface::fMatchBraces, 1,
                    0, 0},
        SettingCase{"InsertTabsChecked", [](RViewCommands& v) { v.SetInsertTabs(true); }, &RInterface::fInsertSpaces, 1,
                    0, -1},
        SettingCase{"InsertSpacesChecked", [](RViewCommands& v) { v.SetInsertSpaces(true); },
                    &RInterface::fInsertSpaces, 0, 1, -1},
        SettingCase{"WordWrapStartsOff", [](RViewCommands& v) { v.SetWordWrapStart(2); }, &RInterface::fWordWrap, 0, 2,
                    -1},
        SettingCase{"StatusValueBinary", [](RViewCommands& v) { v.SetStatusValue(10); }, &RInterface::fStatusValue, 0,
                    10, -1}),
    [](const ::testing::TestParamInfo<SettingCase>& info) { return std::string(info.param.name); });

struct AskCase
{
    const char* name;
    std::function<void(RViewCommands&)> command;
    int RInterface::*field;
    Rint64 lowest, highest;
};

void PrintTo(const AskCase& c, std::ostream* os)
{
    *os << c.name;
}

class ViewCommandsRoomAsked : public ViewCommandsRoom, public ::testing::WithParamInterface<AskCase>
{
};

// A number just outside the command's range leaves the setting alone; the bounds themselves are taken. The focus
// goes back and the View menu follows after every answer, a cancel too.
TEST_P(ViewCommandsRoomAsked, TakesOnlyNumbersInItsRange)
{
    const AskCase& c = GetParam();
    const int initial = 7;
    fProfile.*c.field = initial;
    fHost.fAnswers = {c.lowest - 1, c.highest + 1};
    c.command(fCommands);
    c.command(fCommands);
    EXPECT_EQ(fProfile.*c.field, initial);
    EXPECT_EQ(fHost.fRange, std::make_pair(c.lowest, c.highest));
    EXPECT_EQ(fHost.fApplies, 0);

    for (const Rint64 bound : {c.lowest, c.highest}) {
        fHost.fAnswers = {bound};
        c.command(fCommands);
        EXPECT_EQ(fProfile.*c.field, bound);
    }
    c.command(fCommands); // cancelled
    EXPECT_EQ(fProfile.*c.field, c.highest);
    EXPECT_EQ(fHost.fAsks, 5);
    EXPECT_EQ(fHost.fSaves, fHost.fAsks);
    EXPECT_GE(fHost.fReturns, fHost.fAsks);
    EXPECT_GE(fHost.fMenuUpdates, fHost.fAsks);
}

INSTANTIATE_TEST_SUITE_P(
    , ViewCommandsRoomAsked,
    ::testing::Values(
        AskCase{"TabSize", [](RViewCommands& v) { v.AskTabSize(); }, &RInterface::fTabSize, 1, 65535},
        AskCase{"IndentSize", [](RViewCommands& v) { v.AskIndentSize(); }, &RInterface::fIndentSize, 0, 65535},
        AskCase{"WrapWidth", [](RViewCommands& v) { v.AskWrapWidth(); }, &RInterface::fWrapWidth, 1, 65535},
        AskCase{"DivisionOffset", [](RViewCommands& v) { v.AskDivisionOffset(); }, &RInterface::fDivisionLinesOffset, 0,
                2147483647},
        AskCase{"SectorSize", [](RViewCommands& v) { v.AskSectorSize(); }, &RInterface::fSectorSize, 1, 2147483647},
        AskCase{"SectorOffset", [](RViewCommands& v) { v.AskSectorOffset(); }, &RInterface::fSectorLinesOffset, 0,
                2147483647}),
    [](const ::testing::TestParamInfo<AskCase>& info) { return std::string(info.param.name); });

// Without a document no command writes, applies or asks.
TEST_F(ViewCommandsRoom, WithoutADocumentNothingHappens)
{
    fHost.fDocument = nullptr;
    fHost.fAnswers = {4, 4, 4, 4, 4, 4, 4, 4};
    const std::function<void(RViewCommands&)> commands[] = {
        [](RViewCommands& v) { v.SetStatusPosition(1); },   [](RViewCommands& v) { v.SetWidth(8); },
        [](RViewCommands& v) { v.SetWidthDefault(true); },  [](RViewCommands& v) { v.AskWidth(); },
        [](RViewCommands& v) { v.SetLeftArea(0); },         [](RViewCommands& v) { v.AskGroupBy(); },
        [](RViewCommands& v) { v.AskSectorSize(); },        [](RViewCommands& v) { v.SetEndian(1); },
        [](RViewCommands& v) { v.ToggleEndian(); },         [](RViewCommands& v) { v.AskStartingAddress(); },
        [](RViewCommands& v) { v.ClearStartingAddress(); }, [](RViewCommands& v) { v.SetTabSize(2); },
        [](RViewCommands& v) { v.AskTabSize(); },           [](RViewCommands& v) { v.ToggleWordWrap(); },
        [](RViewCommands& v) { v.SetInsertSpaces(true); },  [](RViewCommands& v) { v.ToggleHexProfile(); },
        [](RViewCommands& v) { v.MakeCustomProfile(); },    [](RViewCommands& v) { v.SetUseDefaultCharSet(true); },
        [](RViewCommands& v) { v.ClearFileHighlights(); },  [](RViewCommands& v) { v.ToggleMiniMap(); },
        [](RViewCommands& v) { v.ShowMiniMapOptions(); },   [](RViewCommands& v) { v.ToggleTemplatePanel(); },
        [](RViewCommands& v) { v.ChangeFontSize(1); },      [](RViewCommands& v) { v.SetSwapLittleHexBytes(true); },
    };
    for (const auto& command : commands)
        command(fCommands);
    EXPECT_EQ(fHost.fApplies, 0);
    EXPECT_EQ(fHost.fAsks, 0);
}

} // namespace
