#include "ConfigFixture.h"
#include "RHighlight.h"
#include "RInterface.h"

namespace {

RHighlight* RuleAt(const RList& list, int i)
{
    return static_cast<RHighlight*>(list.Get(i));
}

RHighlight* AddRule(RList& list, const char* name, int id)
{
    auto* rule = new RHighlight;
    rule->fName = QLatin1String(name);
    rule->fID = id;
    rule->AddRecord(QStringLiteral("1"), RTextColor(1, 2));
    list.Add(rule);
    return rule;
}

} // namespace

using ByteRuleStoreConfig = ConfigFixture;

TEST_F(ByteRuleStoreConfig, FreshConfigurationHoldsTheBuiltInRules)
{
    fTheme->SetColor(27, 0x0000c0);
    fTheme->SetColor(28, 0x00c000);
    fConfig->CreateDefaults();
    struct Want
    {
        const char* name;
        const char* text;
    };
    const Want want[] = {{"&Linefeed Characters", "'\\r', '\\n'"},
                         {"&Alphanumeric Characters", "'a'..'z', 'A'..'Z', '0'..'9'"},
                         {"&Control Characters", "0..31,127"},
                         {"N&on-ASCII Characters", "128..255"},
                         {"&Zeros", "0"}};
    ASSERT_EQ(fConfig->fHighlights.GetCount(), 5);
    for (int i = 0; i < 5; ++i) {
        const RHighlight* rule = RuleAt(fConfig->fHighlights, i);
        EXPECT_EQ(rule->fName, QLatin1String(want[i].name));
        EXPECT_EQ(rule->fID, i + 1);
        ASSERT_EQ(rule->GetNumRecords(), 1);
        EXPECT_EQ(rule->GetRanges(), QLatin1String(want[i].text));
        EXPECT_EQ(rule->GetRecord(0)->fColor, RTextColor(0x0000c0, 0x00c000));
    }
}

TEST_F(ByteRuleStoreConfig, ZerosAddedOnlyToOldFilesWithoutOne)
{
    struct Case
    {
        int version;
        const char* existing; // name of a rule standing in the file, or null
        bool gainsZeros;
    };
    const Case cases[] = {{16007, nullptr, true},  {16008, nullptr, false}, {16007, "Z&eros", false},
                          {16007, "&Zero", false}, {16007, "&zeros", true}, {15000, "Zeroes", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.version) + " " + (c.existing ? c.existing : "-"));
        fConfig->CreateDefaults();
        RConfig::ClearHighlights(fConfig->fHighlights);
        AddRule(fConfig->fHighlights, "Mine", 40);
        if (c.existing)
            AddRule(fConfig->fHighlights, c.existing, 41);
        ASSERT_TRUE(fConfig->WriteFixture(c.version));
        auto read = MakeConfig();
        BoxCloser closer;
        ASSERT_TRUE(read->ReadBack());
        const int stored = c.existing ? 2 : 1;
        ASSERT_EQ(read->fHighlights.GetCount(), stored + (c.gainsZeros ? 1 : 0));
        EXPECT_EQ(RuleAt(read->fHighlights, 0)->fName, QStringLiteral("Mine"));
        if (c.gainsZeros) {
            EXPECT_EQ(RuleAt(read->fHighlights, stored)->fName, QStringLiteral("&Zeros"));
            EXPECT_EQ(RuleAt(read->fHighlights, stored)->fID, 5);
        }
    }
}

TEST_F(ByteRuleStoreConfig, RoundTripCarriesTheList)
{
    fConfig->CreateDefaults();
    RHighlight* mine = AddRule(fConfig->fHighlights, "Mine", 9);
    mine->SetMethod(RHighlight::kMethodExpression);
    mine->fMatchCase = 1;
    mine->AddRecord(QStringLiteral("second"), RTextColor(3, 4));
    ASSERT_TRUE(fConfig->WriteFixture(RConfig::kVersion));
    auto read = MakeConfig();
    BoxCloser closer;
    ASSERT_TRUE(read->ReadBack());
    ASSERT_EQ(read->fHighlights.GetCount(), 6);
    const RHighlight* back = read->FindHighlight(9);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->fMethod, RHighlight::kMethodExpression);
    EXPECT_EQ(back->fMatchCase, 1);
    ASSERT_EQ(back->GetNumRecords(), 2);
    EXPECT_EQ(back->GetRecord(1)->fText, QStringLiteral("second"));
    EXPECT_EQ(back->GetRecord(1)->fColor, RTextColor(3, 4));
}

TEST_F(ByteRuleStoreConfig, LookupsCopiesAndSorting)
{
    fConfig->CreateDefaults();
    EXPECT_EQ(fConfig->FindHighlight(QStringLiteral("&Control Characters")), RuleAt(fConfig->fHighlights, 2));
    EXPECT_EQ(fConfig->FindHighlight(QStringLiteral("Control Characters")), nullptr);
    EXPECT_EQ(fConfig->FindHighlight(4), RuleAt(fConfig->fHighlights, 3));
    EXPECT_EQ(fConfig->FindHighlight(99), nullptr);
    EXPECT_EQ(fConfig->FindHighlightIndex(5), 4);
    EXPECT_EQ(fConfig->FindHighlightIndex(99), -1);

    RList copies;
    RuleAt(fConfig->fHighlights, 0)->CreateMap();
    RConfig::CopyHighlights(copies, fConfig->fHighlights);
    ASSERT_EQ(copies.GetCount(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_NE(RuleAt(copies, i), RuleAt(fConfig->fHighlights, i));
        EXPECT_EQ(RuleAt(copies, i)->fMapStale, 1);
        EXPECT_EQ(RuleAt(copies, i)->GetRanges(), RuleAt(fConfig->fHighlights, i)->GetRanges());
    }
    RuleAt(copies, 0)->SetRanges(QStringLiteral("7"));
    EXPECT_EQ(RuleAt(fConfig->fHighlights, 0)->GetRanges(), QStringLiteral("'\\r', '\\n'"));
    RConfig::ClearHighlights(copies);
    EXPECT_EQ(copies.GetCount(), 0);

    // Through the settings facade: the rule that stands last comes first.
    RInterface profile;
    for (int id : {2, 5, 1, 4})
        profile.AddHighlight(id);
    profile.SortHighlights();
    ASSERT_EQ(profile.GetNumHighlights(), 4);
    EXPECT_EQ(profile.GetHighlight(0), 5);
    EXPECT_EQ(profile.GetHighlight(1), 4);
    EXPECT_EQ(profile.GetHighlight(2), 2);
    EXPECT_EQ(profile.GetHighlight(3), 1);
}
