#include "OptionsPageRows.h"

namespace {

using OptionsEditorPages = OptionsFixture;

constexpr int kText = TFormOptions::kPageTextEditor;
constexpr int kHex = TFormOptions::kPageHexEditor;

QString Linefeeds(TFormOptions& d)
{
    return OnOff(d.RadioWhitespaceLinefeedsOff) + QLatin1Char('/') + OnOff(d.RadioWhitespaceLinefeedsOn) +
           QLatin1Char('/') + OnOff(d.RadioWhitespaceLinefeedsDifferent);
}

// The two linefeed flags as one value: "display,different".
void StoreLinefeeds(RConfig& c, const QString& v)
{
    c.fWhitespaceLinefeeds = v.section(QLatin1Char(','), 0, 0).toInt();
    c.fLinefeedsDifferent = v.section(QLatin1Char(','), 1, 1).toInt();
}

QString StoredLinefeeds(const RConfig& c)
{
    return QStringLiteral("%1,%2").arg(c.fWhitespaceLinefeeds).arg(c.fLinefeedsDifferent);
}

const PageRowCase kEditorRows[] = {
    ZYQ_CHECK(kText, fHomeAlwaysZero, CheckHomeAlwaysZero, "off"),
    ZYQ_CHECK(kText, fLineNumbersSpace, CheckLineNumbersSpace, "on"),
    ZYQ_CHECK(kText, fHighlightLine, CheckHighlightLine, "on"),
    ZYQ_NUMBER(kText, maxLineLength, EditLineLength, 11, 100000, "8096"),
    ZYQ_NUMBER(kText, fAddressDigitsText, EditMinAddressDigitsText, 1, 16, "3"),
    ZYQ_TEXT(kText, fInsertDateFormat, EditInsertDateFormat, "yyyy", "hh:mm", "h:mm AP M/d/yyyy"),
    ZYQ_TEXT(kText, fInsertColorFormat, EditInsertColorFormat, "0xBBGGRR", "#RRGGBB", "#RRGGBB"),
    {"linefeeds different", kText, StoreLinefeeds, StoredLinefeeds, Linefeeds, "1,1", "off/off/on", "", "1,0",
     "off/on/off", "", "off/on/off"},
    // Without linefeeds shown, the second flag shows nothing and is cleared.
    {"linefeeds off", kText, StoreLinefeeds, StoredLinefeeds, Linefeeds, "0,1", "on/off/off", "0,0", "0,0",
     "on/off/off", "", "off/on/off"},
    ZYQ_CHECK(kHex, fAlwaysInsert, CheckAlwaysInsert, "off"),
    ZYQ_CHECK(kHex, fSelectAfterPaste, CheckSelectAfterPaste, "on"),
    ZYQ_CHECK(kHex, fWarnOnInsert, CheckWarnOnInsert, "on"),
    ZYQ_CHECK(kHex, fDeleteInOverwrite, CheckAllowDeleteOverwrite, "on"),
    ZYQ_CHECK(kHex, fHighlightCurrentByte, CheckHighlightCurrentByte, "on"),
    ZYQ_CHECK(kHex, fHighlightModified, CheckHighlightModified, "on"),
    ZYQ_CHECK(kHex, fMinimizeAddressDigits, CheckMinimizeAddressDigits, "off"),
    ZYQ_CHECK(kHex, fColonInAddress, CheckShowColonInAddress, "on"),
    ZYQ_CHECK(kHex, fColonAfterAddress, CheckShowColonAfterAddress, "off"),
    ZYQ_CHECK(kHex, fTypeSpecifiers, CheckShowTypeSpecifiers, "off"),
    ZYQ_CHECK(kHex, fHighlightVariables, CheckHighlightVariables, "on"),
    ZYQ_CHECK(kHex, fHighlightStructs, CheckHighlightStruct, "on"),
    ZYQ_CHECK(kHex, fVariableHints, CheckShowVariableHints, "on"),
    ZYQ_CHECK(kHex, fResizeCharArea, CheckResizeCharArea, "on"),
    ZYQ_CHECK(kHex, fHighlightLineHex, CheckHighlightLineHex, "on"),
    ZYQ_CHECK(kHex, fHighlightLineHexOverlay, CheckHighlightLineHexOverlay, "on"),
    ZYQ_CHECK(kHex, lowercaseHex, CheckLowercaseHexEditor, "off"),
    ZYQ_NUMBER(kHex, fSeparatorWidth, EditSeparatorWidth, 0, 256, "3"),
    ZYQ_NUMBER(kHex, fSeparatorSpacing, EditSeparatorSpacing, 256, 0, "3"),
    ZYQ_NUMBER(kHex, fAddressDigitsHex, EditMinAddressDigitsHex, 4, 16, "4"),
};

const char kLineLength[] = "Maximum Line Length must be a number greater than 10.";
const char kWidth[] = "Separator Width must be an integer between 0 and 256.";
const char kSpacing[] = "Separator Spacing must be an integer between 0 and 256.";
const char kHexDigits[] = "Minimum Address Digits must be an integer between 4 and 16.";
const char kTextDigits[] = "Minimum Address Digits must be an integer between 1 and 16.";
const char kDate[] = "Insert date format contained an invalid format.";

const FieldCheckCase kEditorChecks[] = {
    {"EditInsertDateFormat", QStringLiteral("yyyy-MM-dd"), "", kText, {}},
    {"EditInsertDateFormat", QString(), kDate, kText, {}},
    {"EditLineLength", QStringLiteral("11"), "", kText, {}},
    {"EditLineLength", QStringLiteral("10"), kLineLength, kText, {}},
    {"EditLineLength", QStringLiteral("+20"), kLineLength, kText, {}},
    {"EditLineLength", QStringLiteral("2 0"), kLineLength, kText, {}},
    {"EditLineLength", QString(30, QLatin1Char('9')), kLineLength, kText, {}},
    {"EditSeparatorWidth", QStringLiteral("0"), "", kHex, {}},
    {"EditSeparatorWidth", QStringLiteral("256"), "", kHex, {}},
    {"EditSeparatorWidth", QStringLiteral("257"), kWidth, kHex, {}},
    {"EditSeparatorWidth", QStringLiteral("-1"), kWidth, kHex, {}},
    {"EditSeparatorSpacing", QStringLiteral("257"), kSpacing, kHex, {}},
    {"EditSeparatorSpacing", QStringLiteral(""), kSpacing, kHex, {}},
    {"EditMinAddressDigitsHex", QStringLiteral("4"), "", kHex, {}},
    {"EditMinAddressDigitsHex", QStringLiteral("3"), kHexDigits, kHex, {}},
    {"EditMinAddressDigitsHex", QStringLiteral("17"), kHexDigits, kHex, {}},
    {"EditMinAddressDigitsText", QStringLiteral("1"), "", kText, {}},
    {"EditMinAddressDigitsText", QStringLiteral("0"), kTextDigits, kText, {}},
    {"EditMinAddressDigitsText", QStringLiteral("17"), kTextDigits, kText, {}},
};

} // namespace

TEST_F(OptionsEditorPages, EveryRowShowsItsSettingWritesItBackAndResets)
{
    ExpectRowsRoundTrip(*fDialog, *fConfig, kEditorRows);
}

TEST_F(OptionsEditorPages, EachFieldIsCheckedOnItsPageWithItsMessage)
{
    ExpectFieldChecks(*fDialog, kEditorChecks);
}

TEST_F(OptionsEditorPages, TheWhitespaceSymbolsComeFromTheConfigurationAndGoBackOnOk)
{
    int stored[10] = {};
    fConfig->GetShowWhitespaceCharacters(stored, 1);
    stored[1] = 0x1F600;
    stored[4] = 0;
    fConfig->SetShowWhitespaceCharacters(stored);
    fDialog->Setup();
    int defaults[10] = {};
    RConfig::GetDefaultWhitespaceCharacters(defaults);
    // An entry the configuration leaves unset shows its default.
    EXPECT_EQ(fDialog->fWhitespaceChars[1], 0x1F600);
    EXPECT_EQ(fDialog->fWhitespaceChars[4], defaults[4]);
    fDialog->fWhitespaceChars[0] = 0xB7;
    fDialog->ApplyOptions(0);
    int back[10] = {};
    fConfig->GetShowWhitespaceCharacters(back, 1);
    EXPECT_EQ(back[0], 0xB7);
    EXPECT_EQ(back[1], 0x1F600);

    fDialog->ResetOptions(kText);
    EXPECT_TRUE(std::equal(std::begin(defaults), std::end(defaults), fDialog->fWhitespaceChars));
}

TEST_F(OptionsEditorPages, TheLinefeedRadiosExcludeEachOtherByThemselves)
{
    fDialog->Setup();
    for (QRadioButton* radio : {fDialog->RadioWhitespaceLinefeedsOff, fDialog->RadioWhitespaceLinefeedsDifferent,
                                fDialog->RadioWhitespaceLinefeedsOn}) {
        radio->click();
        const int checked = int(fDialog->RadioWhitespaceLinefeedsOff->isChecked()) +
                            int(fDialog->RadioWhitespaceLinefeedsOn->isChecked()) +
                            int(fDialog->RadioWhitespaceLinefeedsDifferent->isChecked());
        EXPECT_EQ(checked, 1);
        EXPECT_TRUE(radio->isChecked());
    }
}
