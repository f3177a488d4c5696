#include "NullMainWindowLink.h"
#include "RHighlight.h"
#include "RMessages.h"
#include "RTheme.h"

#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

class WarningLink : public NullMainWindowLink
{
public:
    QStringList warnings;
    void ShowStatusWarning(const QString& text, int, int) override { warnings << text; }
};

const RTextColor kBefore(0x070707, 0x080808);
const RTextColor kRecord(0x111111, 0x222222);

// Runs ColorArea over the bytes and answers which of them changed colour.
std::vector<int> Colored(RHighlight& rule, Rint64 pos, const std::vector<unsigned char>& bytes, int byteOrder,
                         int solid = 0, int textMode = 0)
{
    std::vector<RTextColor> colors(bytes.size(), kBefore);
    rule.ColorArea(pos, Rint64(bytes.size()), bytes.data(), colors.data(), byteOrder, solid, textMode);
    std::vector<int> changed;
    for (size_t i = 0; i < colors.size(); ++i) {
        if (!(colors[i] == kBefore))
            changed.push_back(int(i));
    }
    return changed;
}

std::vector<unsigned char> AllBytes()
{
    std::vector<unsigned char> bytes(256);
    for (int i = 0; i < 256; ++i)
        bytes[size_t(i)] = static_cast<unsigned char>(i);
    return bytes;
}

std::vector<int> Span(int low, int high)
{
    std::vector<int> values;
    for (int v = low; v <= high; ++v)
        values.push_back(v);
    return values;
}

class ByteRuleFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        R_SetMainWindowLink(&fLink);
        fSavedTheme = gTheme;
        fTheme = std::make_unique<RTheme>();
        gTheme = fTheme.get();
        fTheme->SetColor(27, 0x0000a0);
        fTheme->SetColor(28, 0x00a000);
        fTheme->SetColor(323, 0xa00000);
        fTheme->SetColor(324, 0x0a0a0a);
    }
    void TearDown() override
    {
        gTheme = fSavedTheme;
        fTheme.reset();
        R_SetMainWindowLink(nullptr);
    }

    WarningLink fLink;
    std::unique_ptr<RTheme> fTheme;
    RTheme* fSavedTheme = nullptr;
};

using ByteRuleMapCases = ByteRuleFixture;
using ByteRuleMapLimits = ByteRuleFixture;

struct MapCase
{
    const char* name;
    int method;
    int byteOrder;
    const char* text;
    Rint64 pos;
    std::vector<unsigned char> bytes; // empty: every byte value once
    std::vector<int> colored;         // indexes of the bytes that take the colour
};

void PrintTo(const MapCase& c, std::ostream* os)
{
    *os << c.text;
}

class ByteRuleMap : public ByteRuleFixture, public ::testing::WithParamInterface<MapCase>
{
};

TEST_P(ByteRuleMap, ColorsExactlyTheNamedValues)
{
    const MapCase& c = GetParam();
    RHighlight rule;
    rule.SetMethod(c.method);
    rule.AddRecord(QString::fromLatin1(c.text), kRecord);
    const std::vector<unsigned char> bytes = c.bytes.empty() ? AllBytes() : c.bytes;
    EXPECT_EQ(Colored(rule, c.pos, bytes, c.byteOrder), c.colored);
    EXPECT_TRUE(fLink.warnings.isEmpty()) << fLink.warnings.join(u'|').toStdString();
}

std::vector<int> ControlBytes()
{
    std::vector<int> v = Span(0, 31);
    v.push_back(127);
    return v;
}

INSTANTIATE_TEST_SUITE_P(
    , ByteRuleMap,
    ::testing::Values(MapCase{"ControlList", 0, 1, "0..31,127", 0, {}, ControlBytes()},
                      MapCase{"Linefeeds", 0, 1, "'\\r', '\\n'", 0, {}, {10, 13}},
                      MapCase{"LetterRange", 0, 1, "'a'..'z'", 0, {}, Span(97, 122)},
                      MapCase{"HexEscape", 0, 1, "'\\x2d'", 0, {}, {45}},
                      MapCase{"HexSuffix", 0, 1, "10h..14h", 0, {}, Span(16, 20)},
                      MapCase{"HexPrefixDash", 0, 1, "0x10-0x14", 0, {}, Span(16, 20)},
                      MapCase{"DashDot", 0, 1, "3-.5", 0, {}, Span(3, 5)}, MapCase{"Reversed", 0, 1, "10-5", 0, {}, {}},
                      MapCase{"OutsideBytes", 0, 1, "300", 0, {}, {}},
                      MapCase{"ClippedToDomain", 0, 1, "250..0x7FFFFFFFFFFFFFFF", 0, {}, Span(250, 255)},
                      MapCase{"ShortBigEndian", 1, 1, "300", 0, {0x01, 0x2c, 0x2c, 0x01, 0x00, 0x01, 0x2c}, {0, 1}},
                      MapCase{"ShortLittleEndian", 1, 0, "300", 0, {0x01, 0x2c, 0x2c, 0x01}, {2, 3}},
                      MapCase{"ShortOddStart", 1, 1, "300", 7, {0x2c, 0x01, 0x2c, 0x00, 0x2c}, {1, 2}},
                      MapCase{"ShortOddRemainder", 1, 1, "300", 0, {0x01, 0x2c, 0x01}, {0, 1}},
                      MapCase{"ShortWholeDomain", 1, 1, "0..65535", 1, {9, 0xff, 0xfe, 0x00, 0x12}, {1, 2, 3, 4}},
                      MapCase{"ShortHuge", 1, 1, "0xFFFF..0x7FFFFFFFFFFFFFFF", 0, {0xff, 0xff, 0xff, 0xfe}, {0, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ByteRuleMapCases, WholeShortDomainFreesEveryPage)
{
    RHighlight rule;
    rule.SetMethod(RHighlight::kMethodShorts);
    rule.AddRecord(QStringLiteral("0..65535"), kRecord);
    ASSERT_EQ(rule.CreateMap(), 0);
    ASSERT_TRUE(rule.fPages);
    for (const auto& page : *rule.fPages)
        EXPECT_FALSE(page);
    for (unsigned char entry : *rule.fMap)
        EXPECT_EQ(entry, 1);
}

TEST_F(ByteRuleMapCases, ExpressionLeavesColorsAlone)
{
    RHighlight rule;
    rule.AddRecord(QStringLiteral("0..255"), kRecord);
    rule.SetMethod(RHighlight::kMethodExpression);
    EXPECT_TRUE(Colored(rule, 0, AllBytes(), 1, 1).empty());
}

TEST_F(ByteRuleMapCases, ParseErrorWarnsWithTheText)
{
    RHighlight rule;
    rule.AddRecord(QStringLiteral("-5"), kRecord);
    EXPECT_NE(rule.CreateMap(), 0);
    EXPECT_EQ(fLink.warnings, QStringList{QStringLiteral("Error parsing highlight ranges -5")});
    EXPECT_EQ(rule.fMapStale, 1);
}

TEST_F(ByteRuleMapCases, ErrorInSecondRecord)
{
    for (int method : {0, 1}) {
        SCOPED_TRACE(method);
        fLink.warnings.clear();
        RHighlight rule;
        rule.SetMethod(method);
        rule.AddRecord(QStringLiteral("1,2"), kRecord);
        rule.AddRecord(QStringLiteral("x"), RTextColor(1, 2));
        const std::vector<unsigned char> bytes{0, 1, 0, 2, 0, 3};
        const std::vector<int> expected = method == 0 ? std::vector<int>{1, 3} : std::vector<int>{};
        EXPECT_EQ(Colored(rule, 0, bytes, 1), expected);
        EXPECT_EQ(Colored(rule, 0, bytes, 1), expected);
        // Stale after the error: every call builds again and warns again.
        EXPECT_EQ(fLink.warnings.size(), 2);
        EXPECT_EQ(rule.GetBuildCount(), 2);
    }
}

TEST_F(ByteRuleMapCases, Colours)
{
    RHighlight rule;
    rule.AddRecord(QStringLiteral("1"), RTextColor(0x123456, gColorNone));
    rule.AddRecord(QStringLiteral("2"), RTextColor(gColorNone, 0x654321));
    const std::vector<unsigned char> bytes{1, 2, 3};
    auto paint = [&](int solid, int textMode) {
        std::vector<RTextColor> colors(bytes.size(), kBefore);
        rule.ColorArea(0, 3, bytes.data(), colors.data(), 1, solid, textMode);
        return colors;
    };

    // The record's colour; its -1 parts keep what was there.
    auto colors = paint(0, 0);
    EXPECT_EQ(colors[0], RTextColor(0x123456, kBefore.back));
    EXPECT_EQ(colors[1], RTextColor(kBefore.fore, 0x654321));
    EXPECT_EQ(colors[2], kBefore);

    EXPECT_EQ(paint(1, 0)[0], RTextColor(0x0000a0, 0x00a000));
    EXPECT_EQ(paint(1, 1)[1], RTextColor(0xa00000, 0x0a0a0a));

    rule.fCustomColor = 1;
    rule.fColor = RTextColor(0x010203, 0x040506);
    EXPECT_EQ(paint(1, 1)[0], rule.fColor);
    EXPECT_EQ(rule.GetSolidColor(0), rule.fColor);
}

TEST_F(ByteRuleMapCases, Staleness)
{
    RHighlight rule;
    rule.AddRecord(QStringLiteral("1"), kRecord);
    const std::vector<unsigned char> bytes{1, 2};
    for (int i = 0; i < 100; ++i)
        Colored(rule, 0, bytes, 1);
    EXPECT_EQ(rule.GetBuildCount(), 1);

    struct Step
    {
        const char* what;
        std::function<void(RHighlight&)> change;
        bool stale;
    };
    const std::vector<Step> steps{
        {"AddRecord", [](RHighlight& r) { r.AddRecord(QStringLiteral("5"), kRecord); }, true},
        {"InsertRecord", [](RHighlight& r) { r.InsertRecord(0, QStringLiteral("6"), kRecord); }, true},
        {"DeleteRecord", [](RHighlight& r) { r.DeleteRecord(0); }, true},
        {"SetMethod", [](RHighlight& r) { r.SetMethod(RHighlight::kMethodShorts); }, true},
        {"SetMethodAgain", [](RHighlight& r) { r.SetMethod(RHighlight::kMethodShorts); }, false},
        {"SetRanges", [](RHighlight& r) { r.SetRanges(QStringLiteral("2")); }, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const int before = rule.GetBuildCount();
        step.change(rule);
        Colored(rule, 0, bytes, 1);
        EXPECT_EQ(rule.GetBuildCount() - before, step.stale ? 1 : 0);
    }

    std::unique_ptr<RHighlight> copy(rule.Copy());
    EXPECT_EQ(copy->fMapStale, 1);
}

TEST_F(ByteRuleMapLimits, TooManyRecords)
{
    for (int method : {0, 1}) {
        SCOPED_TRACE(method);
        fLink.warnings.clear();
        RHighlight rule;
        rule.fName = QStringLiteral("Many");
        rule.SetMethod(method);
        for (int i = 0; i < 300; ++i)
            rule.AddRecord(QString::number(i), RTextColor(0x1000 + i, gColorNone));
        ASSERT_EQ(rule.CreateMap(), 0);
        EXPECT_EQ(fLink.warnings, QStringList{QStringLiteral("Too many highlight ranges in Many")});
        const int used = method == 0 ? 255 : 254;
        std::vector<unsigned char> bytes;
        for (int v = 0; v < 256; ++v) {
            if (method == 1)
                bytes.push_back(0);
            bytes.push_back(static_cast<unsigned char>(v));
        }
        std::vector<RTextColor> colors(bytes.size(), kBefore);
        rule.ColorArea(0, Rint64(bytes.size()), bytes.data(), colors.data(), 1, 0, 0);
        const int step = method == 1 ? 2 : 1;
        for (int v = 0; v < 256; ++v) {
            const RTextColor& got = colors[size_t(v * step + step - 1)];
            const RTextColor want = v < used ? RTextColor(0x1000 + v, kBefore.back) : kBefore;
            EXPECT_EQ(got, want) << "value " << v;
        }
        EXPECT_EQ(fLink.warnings.size(), 1);
    }
}

TEST_F(ByteRuleMapLimits, LongTextKeepsWholeTokens)
{
    // 1020 bytes of spaces, then "1" ending at 1021, then "200" running past 1023.
    QString text = QString(1020, u' ') + QStringLiteral("1 200");
    text += QString(2000 - text.size(), u' ');
    RHighlight rule;
    rule.AddRecord(text, kRecord);
    EXPECT_EQ(Colored(rule, 0, AllBytes(), 1), std::vector<int>{1});
}

TEST_F(ByteRuleMapLimits, ReplacedShortRecordForgetsOldValues)
{
    RHighlight rule;
    rule.SetMethod(RHighlight::kMethodShorts);
    rule.AddRecord(QStringLiteral("0x100..0x17F"), kRecord);
    const std::vector<unsigned char> bytes{0x01, 0x00, 0x00, 0x00};
    EXPECT_EQ(Colored(rule, 0, bytes, 1), (std::vector<int>{0, 1}));
    rule.DeleteRecord(0);
    rule.AddRecord(QStringLiteral("0"), kRecord);
    EXPECT_EQ(Colored(rule, 0, bytes, 1), (std::vector<int>{2, 3}));
}

} // namespace

namespace {

std::unique_ptr<RHighlight> FullRule()
{
    auto rule = std::make_unique<RHighlight>();
    rule->fName = QStringLiteral("&Odd \u00e9");
    rule->fVisible = 0;
    rule->fID = 77;
    rule->SetMethod(RHighlight::kMethodShorts);
    rule->fCustomColor = 1;
    rule->fColor = RTextColor(0x010203, 0x040506);
    rule->fScope = 0;
    rule->fMatchCase = 1;
    rule->fWholeWord = 1;
    rule->AddRecord(QStringLiteral("1..5"), RTextColor(0x111111, gColorNone));
    rule->AddRecord(QStringLiteral("'a'"), RTextColor(gColorNone, 0x222222));
    return rule;
}

QByteArray Written(const RHighlight& rule, int version)
{
    FILE* f = std::tmpfile();
    EXPECT_EQ(rule.Write(f, version), 0);
    const long size = std::ftell(f);
    QByteArray bytes(int(size), '\0');
    std::rewind(f);
    EXPECT_EQ(std::fread(bytes.data(), 1, size_t(size), f), size_t(size));
    std::fclose(f);
    return bytes;
}

int ReadFrom(RHighlight& rule, const QByteArray& bytes, int version)
{
    FILE* f = std::tmpfile();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), f);
    std::rewind(f);
    const int result = rule.Read(f, version);
    std::fclose(f);
    return result;
}

struct StoreCase
{
    int version;
    bool method, colour, scope, words;
};

void PrintTo(const StoreCase& c, std::ostream* os)
{
    *os << c.version;
}

class ByteRuleStore : public ::testing::TestWithParam<StoreCase>
{
};

TEST_P(ByteRuleStore, GatedFieldsKeepTheirDefaults)
{
    const StoreCase& c = GetParam();
    const auto full = FullRule();
    RHighlight read;
    read.AddRecord(QStringLiteral("old"), RTextColor());
    ASSERT_EQ(ReadFrom(read, Written(*full, c.version), c.version), 0);
    const RHighlight defaults;
    EXPECT_EQ(read.fName, full->fName);
    EXPECT_EQ(read.fVisible, 0);
    EXPECT_EQ(read.fID, 77);
    EXPECT_EQ(read.fMethod, c.method ? full->fMethod : defaults.fMethod);
    EXPECT_EQ(read.fCustomColor, c.colour ? 1 : defaults.fCustomColor);
    EXPECT_EQ(read.fColor, c.colour ? full->fColor : defaults.fColor);
    EXPECT_EQ(read.fScope, c.scope ? 0 : defaults.fScope);
    EXPECT_EQ(read.fMatchCase, c.words ? 1 : 0);
    EXPECT_EQ(read.fWholeWord, c.words ? 1 : 0);
    ASSERT_EQ(read.GetNumRecords(), 2);
    EXPECT_EQ(read.GetRecord(0)->fText, QStringLiteral("1..5"));
    EXPECT_EQ(read.GetRecord(1)->fColor, RTextColor(gColorNone, 0x222222));
    EXPECT_EQ(read.fMapStale, 1);
}

INSTANTIATE_TEST_SUITE_P(
    , ByteRuleStore,
    ::testing::Values(StoreCase{5, false, false, false, false}, StoreCase{6, false, true, false, false},
                      StoreCase{34, false, true, false, false}, StoreCase{35, true, true, false, false},
                      StoreCase{16017, true, true, false, false}, StoreCase{16018, true, true, true, false},
                      StoreCase{16019, true, true, true, true}, StoreCase{17013, true, true, true, true}),
    [](const auto& info) { return std::to_string(info.param.version); });

TEST(ByteRuleStoreCut, EveryShortRecordFails)
{
    const QByteArray bytes = Written(*FullRule(), 17013);
    for (int length = 0; length < bytes.size(); ++length) {
        RHighlight rule;
        EXPECT_EQ(ReadFrom(rule, bytes.left(length), 17013), -1) << "cut at " << length;
    }
}

} // namespace
