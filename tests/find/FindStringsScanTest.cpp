// The string scanner and the table of accepted characters.

#include "FormFindStrings.h"
#include "LinefeedsFixture.h"
#include "RFindRanges.h"
#include "RFindStrings.h"

#include <QString>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <random>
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

// The hits of a range by a plain walk: decode every character of the range first, then cut the runs.
struct PlainChar
{
    Rint64 begin, end;
    char16_t unit;
};

void PlainRuns(const std::vector<PlainChar>& chars, const unsigned char* table, Rint64 minLength, bool requireNull,
               std::vector<Span>* hits)
{
    Rint64 count = 0, begin = 0, end = 0;
    for (const PlainChar& c : chars) {
        if (table[c.unit]) {
            if (count++ == 0)
                begin = c.begin;
            end = c.end;
        } else {
            if (count >= minLength && (!requireNull || c.unit == 0))
                hits->push_back({begin, end - begin});
            count = 0;
        }
    }
    if (count >= minLength && !requireNull)
        hits->push_back({begin, end - begin});
}

Records PlainScan(const QByteArray& bytes, Rint64 start, Rint64 size, int type, const unsigned char* table,
                  Rint64 minLength, bool requireNull, bool bigEndian)
{
    Records records;
    if (type != 1) {
        const RCharSet* set = RCharSet::LocateCharSet(kAnsiSet, 0);
        char16_t decoded[256];
        for (int b = 0; b < 256; ++b) {
            const char c = char(b);
            const QString s = set->ToUnicode(0, &c, 1, nullptr);
            decoded[b] = s.isEmpty() ? char16_t(0xFFFD) : s.at(0).unicode();
        }
        std::vector<PlainChar> chars;
        for (Rint64 i = start; i < start + size; ++i)
            chars.push_back({i, i + 1, decoded[uchar(bytes[i])]});
        records.emplace_back();
        PlainRuns(chars, table, minLength, requireNull, &records.back());
    }
    if (type != 0) {
        records.emplace_back();
        for (Rint64 alignment = 0; alignment < 2; ++alignment) {
            std::vector<char16_t> units;
            for (Rint64 i = start + alignment; i + 1 < start + size; i += 2) {
                const auto a = uchar(bytes[i]), b = uchar(bytes[i + 1]);
                units.push_back(char16_t(bigEndian ? a << 8 | b : b << 8 | a));
            }
            // A surrogate pair is one character; a lone surrogate reads as U+FFFD, except a high one that ends the
            // range, which is no character yet.
            std::vector<PlainChar> chars;
            for (size_t u = 0; u < units.size(); ++u) {
                const Rint64 at = start + alignment + 2 * Rint64(u);
                if (QChar::isHighSurrogate(units[u]) && u + 1 == units.size())
                    break;
                if (QChar::isHighSurrogate(units[u]) && QChar::isLowSurrogate(units[u + 1])) {
                    chars.push_back({at, at + 4, units[u]});
                    ++u;
                } else {
                    chars.push_back({at, at + 2, QChar::isSurrogate(units[u]) ? char16_t(0xFFFD) : units[u]});
                }
            }
            PlainRuns(chars, table, minLength, requireNull, &records.back());
        }
        std::sort(records.back().begin(), records.back().end(),
                  [](const Span& a, const Span& b) { return a.start < b.start; });
    }
    return records;
}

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

// Runs of every length across chunk ends and both alignments, ended by zeros, other characters, surrogates and the
// range's end, for the settings that change how the scanner walks: minimum lengths around the 64 characters it
// tests at a time, a table that accepts surrogates, both byte orders.
TEST_F(FindStringsScan, AgreesWithAPlainScanOfRandomBytes)
{
    auto check = [&](const QByteArray& bytes, const Settings& s) {
        auto table = TFormFindStrings::GetMatchingCharArray(s.flags, s.custom);
        Records records;
        ASSERT_EQ(0, Scan(bytes, s, &records));
        const Rint64 size = s.size < 0 ? bytes.size() - s.start : s.size;
        EXPECT_EQ(PlainScan(bytes, s.start, size, s.type, table.get(), s.minLength, s.requireNull, s.byteOrder == 1),
                  records)
            << "type " << s.type << " min " << s.minLength << " null " << s.requireNull << " order " << s.byteOrder
            << " custom " << s.custom.size() << " range " << s.start << "+" << s.size << " of " << bytes.size();
    };
    // The longest run that fits inside 64 characters with a rejected one on either side, at both alignments.
    const QByteArray wordRun = Bytes({kOne, QByteArray(62, 'a'), kOne});
    const QByteArray wideRun = Bytes({kOne, kZero, Utf16(QByteArray(62, 'a').constData()), kOne, kZero});
    for (const QByteArray& bytes : {wordRun, wideRun, kOne + wideRun}) {
        for (int minLength : {62, 63}) {
            Settings s;
            s.type = 2;
            s.minLength = minLength;
            check(bytes, s);
        }
    }

    std::mt19937 random(113);
    auto pick = [&](int n) { return int(random() % unsigned(n)); };
    const char16_t units[] = {'a', 'Z', ' ', 0, 1, '\t', 0x0416, 0xD801, 0xDC37, 0xFFFD, 0x6100};
    const int minLengths[] = {1, 2, 3, 5, 8, 31, 62, 63, 64, 65, 130};
    for (int round = 0; round < 64; ++round) {
        SCOPED_TRACE(round);
        // Long runs are rare in random bytes: build the bytes from runs of chosen characters.
        const int length = round % 2 == 0 ? 2 * RFindStrings::kChunkSize + 1 + pick(3000) : 1 + pick(3000);
        const bool bigEndian = pick(2) == 1;
        QByteArray bytes;
        while (bytes.size() < length) {
            const int run = pick(5) == 0 ? pick(200) : pick(12);
            switch (pick(4)) {
            case 0:
                bytes += QByteArray(pick(3), char(pick(256)));
                break;
            case 1:
                for (int i = 0; i < run; ++i)
                    bytes += char(pick(3) ? 'a' + pick(26) : "\0\x01\t\x80 ~"[pick(6)]);
                break;
            default:
                if (pick(2))
                    bytes += char(pick(256));
                for (int i = 0; i < run; ++i) {
                    const char16_t u = pick(3) ? char16_t('a' + pick(26)) : units[pick(int(std::size(units)))];
                    bytes += bigEndian ? QByteArray{char(u >> 8), char(u)} : QByteArray{char(u), char(u >> 8)};
                }
            }
        }
        bytes.truncate(length);
        Settings s;
        s.type = pick(3);
        s.minLength = minLengths[pick(int(std::size(minLengths)))];
        s.requireNull = pick(3) == 0;
        s.byteOrder = bigEndian ? 1 : 0;
        if (pick(3) == 0) {
            s.flags = 1 | 256;
            s.custom = QStringLiteral("\\'0xD800'..\\'0xDFFF'\\'0xFFFD'\\'0'");
        }
        s.start = pick(4) ? 0 : pick(length);
        s.size = pick(4) ? length - s.start : 1 + pick(int(length - s.start));
        // The scanner reads the range in chunks: lay a run across each chunk end.
        for (Rint64 end = s.start + RFindStrings::kChunkSize; end < s.start + s.size; end += RFindStrings::kChunkSize) {
            const int units = 1 + pick(70);
            const Rint64 from = std::max<Rint64>(0, end - pick(2 * units + 1));
            for (Rint64 i = from; i < std::min<Rint64>(length, from + 2 * units); ++i)
                bytes[i] = (i - from) % 2 == (bigEndian ? 1 : 0) ? 'a' : '\0';
        }
        check(bytes, s);
    }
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

TEST_F(FindStringsScan, ACancelDropsARunThatWaitsForTheSecondHalfOfAPair)
{
    // The UTF-16 string is ended by a surrogate pair whose second unit lies in the next chunk: the run is still
    // open when the first chunk's hits are in, so a cancel there drops it; a full scan keeps it.
    QByteArray bytes(RFindStrings::kChunkSize * 2, '\0');
    bytes.replace(10, 10, Utf16("first"));
    const Rint64 end = RFindStrings::kChunkSize - 3;
    bytes.replace(end - 10, 14, Bytes({Utf16("hello"), "\x01\xD8\x37\xDC"}));
    RFile* file = OpenBytes(bytes);
    auto table = TFormFindStrings::GetMatchingCharArray(117, QString());
    EXPECT_EQ(0, fScanner.FindStrings(file, 0, file->GetSize(), 1, &fRanges, table.get(), 5, 0, 0, kAnsiSet));
    EXPECT_EQ(2, fRanges.GetTotalFindResults());

    QObject::connect(&fScanner, &RFindStrings::FindStringsUpdated,
                     [](RFindRanges*, Rint64, Rint64) { RProgress::FindProgress()->cancelState = 1; });
    EXPECT_EQ(-90, fScanner.FindStrings(file, 0, file->GetSize(), 1, &fRanges, table.get(), 5, 0, 0, kAnsiSet));
    EXPECT_EQ(1, fRanges.GetTotalFindResults());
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
