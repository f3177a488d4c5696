// The string scanner and the table of accepted characters.

#include "FormFindStrings.h"
#include "LinefeedsFixture.h"
#include "RFindRanges.h"
#include "RFindStrings.h"

#include <QString>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

struct Span
{
    Rint64 start, size;
    bool operator==(const Span&) const = default;
};

void PrintTo(const Span& s, std::ostream* os)
{
    *os << "(" << s.start << ", " << s.size << ")";
}

using Records = std::vector<std::vector<Span>>;

QByteArray Utf16(const char* text, bool bigEndian = false)
{
    QByteArray bytes;
    for (const char* p = text; *p; ++p)
        bytes += bigEndian ? QByteArray(1, '\0') + *p : QByteArray(1, *p) + '\0';
    return bytes;
}

QByteArray Bytes(std::initializer_list<QByteArray> parts)
{
    QByteArray all;
    for (const QByteArray& part : parts)
        all += part;
    return all;
}

const QByteArray kZero(1, '\0');
const QByteArray kOne(1, '\x01');

int Accepted(const unsigned char* table)
{
    int count = 0;
    for (int u = 0; u < TFormFindStrings::kTableSize; ++u)
        count += table[u] ? 1 : 0;
    return count;
}

} // namespace

class FindStringsScan : public LinefeedsFixture
{
protected:
    struct Settings
    {
        int type = 0;
        int minLength = 5;
        int requireNull = 0;
        int byteOrder = 0;
        int charSet = kAnsiSet;
        Rint64 start = 0;
        Rint64 size = -1; // to the end
        int flags = 117;
        QString custom;
    };

    int Scan(const QByteArray& bytes, const Settings& s, Records* records)
    {
        RFile* file = OpenBytes(bytes);
        auto table = TFormFindStrings::GetMatchingCharArray(s.flags, s.custom);
        const int result =
            fScanner.FindStrings(file, s.start, s.size < 0 ? file->GetSize() - s.start : s.size, s.type, &fRanges,
                                 table.get(), s.minLength, s.requireNull, s.byteOrder, s.charSet);
        records->clear();
        for (int r = 0; r < fRanges.GetNumRecords(); ++r) {
            records->emplace_back();
            RFindRecord* record = fRanges.GetRecord(r);
            for (int h = 0; h < record->fHits.GetCount(); ++h)
                records->back().push_back({record->fHits.Get(h)->start, record->fHits.Get(h)->size});
        }
        return result;
    }

    RFindStrings fScanner;
    RFindRanges fRanges;
};

TEST_F(FindStringsScan, RunsBecomeHits)
{
    const QByteArray hello = Bytes({"hello", kZero});
    auto with = [](auto change) {
        Settings s;
        change(s);
        return s;
    };
    const struct
    {
        const char* name;
        QByteArray bytes;
        Settings settings;
        Records expected;
    } cases[] = {
        {"a string ended by a zero", hello, Settings(), {{{0, 5}}}},
        {"shorter than the minimum", hello, with([](Settings& s) { s.minLength = 6; }), {{}}},
        {"a run at the end", QByteArray("xx\x01hello"), Settings(), {{{3, 5}}}},
        {"require null: ended by zero", hello, with([](Settings& s) { s.requireNull = 1; }), {{{0, 5}}}},
        {"require null: ended by another character",
         Bytes({"hello", kOne}),
         with([](Settings& s) { s.requireNull = 1; }),
         {{}}},
        {"require null: a run at the end", QByteArray("hello"), with([](Settings& s) { s.requireNull = 1; }), {{}}},
        {"the range's own start and end",
         QByteArray("abhelloxyz12"),
         with([](Settings& s) {
             s.start = 2;
             s.size = 5;
         }),
         {{{2, 5}}}},
        {"UTF-16 at an odd offset",
         Bytes({kOne, Utf16("hello"), kOne, kOne}),
         with([](Settings& s) { s.type = 1; }),
         {{{1, 10}}}},
        {"UTF-16 one byte after the range start",
         Bytes({kOne, kOne, Utf16("hello"), kOne, kOne}),
         with([](Settings& s) {
             s.type = 1;
             s.start = 1;
         }),
         {{{2, 10}}}},
        {"UTF-16 at the end, even",
         Bytes({kOne, kOne, Utf16("hello")}),
         with([](Settings& s) { s.type = 1; }),
         {{{2, 10}}}},
        {"UTF-16 at the end, odd", Bytes({kOne, Utf16("hello")}), with([](Settings& s) { s.type = 1; }), {{{1, 10}}}},
        {"UTF-16 big endian",
         Bytes({kOne, kOne, Utf16("hello", true), kOne, kOne}),
         with([](Settings& s) {
             s.type = 1;
             s.byteOrder = 1;
         }),
         {{{2, 10}}}},
        {"both types: ASCII first, then Unicode",
         Bytes({"hello", kZero, kZero, kZero, Utf16("world")}),
         with([](Settings& s) { s.type = 2; }),
         {{{0, 5}}, {{8, 10}}}},
        {"linefeeds join a string when chosen",
         QByteArray("ab\ncd\x01"),
         with([](Settings& s) { s.flags = 1 | 128; }),
         {{{0, 5}}}},
        {"a tab ends a string", QByteArray("ab\tcdefg"), Settings(), {{{3, 5}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Records records;
        EXPECT_EQ(0, Scan(c.bytes, c.settings, &records));
        EXPECT_EQ(c.expected, records);
    }
}

TEST_F(FindStringsScan, RecordsCarryTheirSetsAndStayInOrder)
{
    Records records;
    Settings s;
    s.type = 2;
    s.charSet = kUnicodeSet;
    s.byteOrder = 1;
    ASSERT_EQ(0, Scan(Bytes({"hello", kZero}), s, &records));
    ASSERT_EQ(2, fRanges.GetNumRecords());
    const RFindRecord* ascii = fRanges.GetRecord(0);
    const RFindRecord* wide = fRanges.GetRecord(1);
    // A UTF-16 document's ASCII pass reads in the ANSI set.
    EXPECT_EQ(kAnsiSet, ascii->fCharSet);
    EXPECT_EQ(2, ascii->fFindType);
    EXPECT_EQ(kUnicodeSet, wide->fCharSet);
    EXPECT_EQ(3, wide->fFindType);
    for (const RFindRecord* record : {ascii, wide}) {
        EXPECT_EQ(1, record->fValueEncoded);
        EXPECT_EQ(1, record->fByteOrder);
        EXPECT_TRUE(record->fFindText.isEmpty());
    }
    EXPECT_EQ((Records{{{0, 5}}, {}}), records);
    EXPECT_EQ(QStringLiteral("Found 1 ASCII strings."), fRanges.GetFindViewCaption(0, 0));
    EXPECT_EQ(3, fRanges.GetNumFindViews());

    // The odd alignment ends its run first; the Unicode record still lists hits by start.
    s = Settings();
    s.type = 1;
    s.flags = 256;
    s.custom = QStringLiteral("a..z\\'0x6200'..\\'0x6800'");
    ASSERT_EQ(0, Scan(Bytes({Utf16("abcdefgh"), kOne, kOne}), s, &records));
    EXPECT_EQ((Records{{{0, 16}, {1, 14}}}), records);

    // A second run replaces the first one's results.
    ASSERT_EQ(0, Scan(QByteArray("nothing"), Settings(), &records));
    EXPECT_EQ((Records{{{0, 7}}}), records);
}

TEST_F(FindStringsScan, BadRangesChangeNothing)
{
    Records records;
    ASSERT_EQ(0, Scan(QByteArray("first string"), Settings(), &records));
    RFile* file = OpenBytes(QByteArray(64, 'a'));
    auto table = TFormFindStrings::GetMatchingCharArray(117, QString());
    const std::pair<Rint64, Rint64> ranges[] = {{-1, 4}, {0, 0}, {0, -3}, {60, 5}, {65, 1}};
    for (const auto& [start, size] : ranges) {
        EXPECT_EQ(-1, fScanner.FindStrings(file, start, size, 2, &fRanges, table.get(), 5, 0, 0, kAnsiSet))
            << start << " " << size;
        ASSERT_EQ(1, fRanges.GetNumRecords());
        EXPECT_EQ(1, fRanges.GetTotalFindResults());
    }
}

TEST_F(FindStringsScan, ACancelKeepsWhatWasFoundAndDropsOpenRuns)
{
    // A string in the first chunk, and one that runs across the chunk boundary.
    QByteArray bytes(RFindStrings::kChunkSize * 2, '\0');
    bytes.replace(10, 5, "first");
    bytes.replace(RFindStrings::kChunkSize - 4, 12, "acrossachunk");
    RFile* file = OpenBytes(bytes);
    auto table = TFormFindStrings::GetMatchingCharArray(117, QString());
    int emitted = 0;
    QObject::connect(&fScanner, &RFindStrings::FindStringsUpdated, [&](RFindRanges* ranges, Rint64 start, Rint64 size) {
        ++emitted;
        EXPECT_EQ(&fRanges, ranges);
        EXPECT_EQ(10, start);
        EXPECT_EQ(5, size);
        // Esc, as the progress sees it.
        RProgress::FindProgress()->cancelState = 1;
    });
    EXPECT_EQ(-90, fScanner.FindStrings(file, 0, file->GetSize(), 0, &fRanges, table.get(), 5, 0, 0, kAnsiSet));
    EXPECT_EQ(1, emitted);
    EXPECT_EQ(1, fRanges.GetTotalFindResults());
    EXPECT_EQ(2, fRanges.GetNumFindViews());
}

TEST(FindStringsScanTable, ClassesAcceptTheirUnits)
{
    const struct
    {
        int flags;
        int count;
    } counts[] = {{1, 52}, {4, 10}, {32, 1}, {128, 2}};
    for (const auto& c : counts) {
        auto table = TFormFindStrings::GetMatchingCharArray(c.flags, QString());
        EXPECT_EQ(c.count, Accepted(table.get())) << c.flags;
    }
    EXPECT_EQ(117, TFormFindStrings::fMatchingChars);
    EXPECT_EQ(5, TFormFindStrings::fMinLength);

    auto spaces = TFormFindStrings::GetMatchingCharArray(64, QString());
    EXPECT_EQ(0, spaces['\t']);
    for (int u : {0x20, 0x85, 0xA0, 0x3000})
        EXPECT_EQ(1, spaces[u]) << u;

    auto initial = TFormFindStrings::GetMatchingCharArray(117, QString());
    for (int u : std::initializer_list<int>{'A', 'z', '5', '_', '!', '~', ' '})
        EXPECT_EQ(1, initial[u]) << u;
    for (int u : std::initializer_list<int>{0, '\t', '\n', 0x7F, 0xE9, 0x0416})
        EXPECT_EQ(0, initial[u]) << u;
    // All international letters and numbers reach past ASCII.
    auto all = TFormFindStrings::GetMatchingCharArray(2 | 8, QString());
    EXPECT_EQ(1, all[0xE9]);
    EXPECT_EQ(1, all[0x0416]);
    EXPECT_EQ(1, all[0x0663]);
    EXPECT_EQ(0, all['_']);
}

TEST(FindStringsScanTable, CustomTexts)
{
    const struct
    {
        const char* name;
        QString text;
        int result;
        QString accepted;
        QString rejected;
    } cases[] = {
        {"a range", QStringLiteral("a..f"), 0, QStringLiteral("abcdef"), QStringLiteral("g`")},
        {"a number", QStringLiteral("\\'65'"), 0, QStringLiteral("A"), QStringLiteral("B'\\")},
        {"a hex number", QStringLiteral("\\'0x42'"), 0, QStringLiteral("B"), QStringLiteral("A")},
        {"a doubled backslash", QStringLiteral("\\\\"), 0, QStringLiteral("\\"), QString()},
        {"a lone backslash and what follows", QStringLiteral("\\x"), 0, QStringLiteral("\\x"), QString()},
        {"a single dot", QStringLiteral("a.b"), 0, QStringLiteral("a.b"), QStringLiteral("c")},
        {"chained ranges", QStringLiteral("a..c..e"), 0, QStringLiteral("abcde"), QStringLiteral("f")},
        {"-1 is ignored", QStringLiteral("\\'-1'x"), 0, QStringLiteral("x"), QString()},
        {"a code above the table is ignored", QStringLiteral("\\'70000'z"), 0, QStringLiteral("z"), QString()},
        // Built from units: a leading U+FFFE would read as a byte-order mark.
        {"a range past the table stops at its end", QString(QChar(char16_t(0xFFFE))) + QStringLiteral("..\\'99999'"), 0,
         QString(QChar(char16_t(0xFFFE))) + QChar(char16_t(0xFFFF)), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto table = std::make_unique<unsigned char[]>(TFormFindStrings::kTableSize);
        EXPECT_EQ(c.result, TFormFindStrings::ParseCustomString(c.text, 0, table.get()));
        for (QChar ch : c.accepted)
            EXPECT_EQ(1, table[ch.unicode()]) << int(ch.unicode());
        for (QChar ch : c.rejected)
            EXPECT_EQ(0, table[ch.unicode()]) << int(ch.unicode());
        // The table built with the custom flag holds the same units.
        auto built = TFormFindStrings::GetMatchingCharArray(256, c.text);
        EXPECT_EQ(0, std::memcmp(table.get(), built.get(), TFormFindStrings::kTableSize));
    }
}

TEST(FindStringsScanTable, CustomTextErrors)
{
    const struct
    {
        QString text;
        const QString& message;
    } cases[] = {
        {QStringLiteral("..b"), TFormFindStrings::kErrorMissingStart},
        {QStringLiteral("a....b"), TFormFindStrings::kErrorMissingStart},
        {QStringLiteral("\\'65"), TFormFindStrings::kErrorMissingEndQuote},
        {QStringLiteral("\\'6x5'"), TFormFindStrings::kErrorInvalidNumber},
        {QStringLiteral("f..a"), TFormFindStrings::kErrorRangeLess},
        {QStringLiteral("a.."), TFormFindStrings::kErrorMissingEnd},
    };
    EXPECT_EQ(QStringLiteral("Invalid range in custom string. Missing starting value."),
              TFormFindStrings::kErrorMissingStart);
    EXPECT_EQ(QStringLiteral("Invalid number in custom string. Missing end quote."),
              TFormFindStrings::kErrorMissingEndQuote);
    EXPECT_EQ(QStringLiteral("Invalid number in custom string."), TFormFindStrings::kErrorInvalidNumber);
    EXPECT_EQ(QStringLiteral("Invalid range in custom string. Ending value is less that the starting value."),
              TFormFindStrings::kErrorRangeLess);
    EXPECT_EQ(QStringLiteral("Invalid range in custom string. Missing end value."), TFormFindStrings::kErrorMissingEnd);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(-1, TFormFindStrings::ParseCustomString(c.text, 0, nullptr));
    }
}
