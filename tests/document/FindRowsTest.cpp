// The results list's rows: the index, encoded values read from files, captions and the status bar's hit counter.

#include "LinefeedsFixture.h"
#include "NullMainWindowLink.h"
#include "RFindRanges.h"

#include <QString>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

const RTextColor kFindColor(0x10, 0x20);

QString Seg(int kind, const QString& text)
{
    return QString(QChar(char16_t(kind))) + QChar(char16_t(text.size() + 21)) + text;
}

// Records of the given hit counts, three bytes apart.
void Fill(RFindRanges& ranges, const std::vector<int>& counts)
{
    for (int r = 0; r < int(counts.size()); ++r) {
        ranges.AddFindRecord(r, QStringLiteral("x.bin"), QStringLiteral("abc"), 100, 0, QString(), 0, 1, 0, 0);
        for (int h = 0; h < counts[size_t(r)]; ++h)
            ranges.AddRange(Rint64(h) * 3, 2, kFindColor);
    }
}

struct Row
{
    int record, hit;
    bool operator==(const Row&) const = default;
};

void PrintTo(const Row& r, std::ostream* os)
{
    *os << "(" << r.record << ", " << r.hit << ")";
}

std::vector<Row> Rows(RFindRanges& ranges)
{
    std::vector<Row> rows;
    for (int row = 0; row < ranges.GetNumFindViews(); ++row)
        rows.push_back({ranges.GetFindViewRecordIndex(row), ranges.GetFindViewRange(row)});
    return rows;
}

// The status bar as the hit counter sees it.
class StatusLink : public NullMainWindowLink
{
public:
    void ReplaceStatusMessage(const QString& t, int) override
    {
        text = t;
        ++replaced;
    }
    QString GetStatusMessage() override { return text; }
    bool GetHighlightStatusBar() override { return highlighted; }
    QString text;
    bool highlighted = false;
    int replaced = 0;
};

class FindRowsFile : public LinefeedsFixture
{
};

} // namespace

TEST(FindRows, TheIndexListsHeadersAndOpenRecordsHits)
{
    RFindRanges ranges;
    Fill(ranges, {2, 1, 3});
    ranges.GetRecord(1)->fOpen = 0;
    // The closed record shows its header only.
    EXPECT_EQ(8, ranges.BuildFindViews());
    EXPECT_TRUE(ranges.IsFindViewHeader(3) && ranges.IsFindViewHeader(4));
    ranges.GetRecord(1)->fOpen = 1;
    EXPECT_EQ(9, ranges.BuildFindViews());
    EXPECT_EQ((std::vector<Row>{{0, -1}, {0, 0}, {0, 1}, {1, -1}, {1, 0}, {2, -1}, {2, 0}, {2, 1}, {2, 2}}),
              Rows(ranges));
    EXPECT_TRUE(ranges.IsFindViewHeader(3));
    EXPECT_FALSE(ranges.IsFindViewHeader(4));
    EXPECT_FALSE(ranges.IsFindViewHeader(9));
    EXPECT_EQ(6, ranges.GetFindViewStart(8));
    EXPECT_EQ(2, ranges.GetFindViewSize(8));
    EXPECT_EQ(3, ranges.GetFindViewChildCount(6));
    EXPECT_TRUE(ranges.CanOpenFindViews());

    // GetPreviousHeaderRow: negative rows unchanged, the header at or above otherwise.
    const std::pair<int, int> headers[] = {{-3, -3}, {0, 0}, {2, 0}, {3, 3}, {4, 3}, {8, 5}};
    for (const auto& [row, header] : headers)
        EXPECT_EQ(header, ranges.GetPreviousHeaderRow(row)) << row;

    ranges.SetFindViewOpen(0, 0);
    EXPECT_EQ(0, ranges.GetFindViewOpen(1));
    ranges.fSuspendHitRows = 1;
    EXPECT_EQ(3, ranges.BuildFindViews());

    RFindRanges one;
    Fill(one, {4});
    EXPECT_FALSE(one.CanOpenFindViews());
    // Nothing at or above: -1.
    RFindRanges empty;
    EXPECT_EQ(-1, empty.GetPreviousHeaderRow(0));
}

TEST(FindRows, EncodingAndDecoding)
{
    EXPECT_EQ(QString::fromUtf16(u"\u8000\u0018abc"), RFindRanges::EncodeFindString(QStringLiteral("abc"), 0x8000));
    EXPECT_TRUE(RFindRanges::EncodeFindString(QString(), 0x8000).isEmpty());

    const QString longText(65514, QLatin1Char('z'));
    const QString encoded = RFindRanges::EncodeFindString(longText, 0x4000);
    ASSERT_EQ(65514 + 4, encoded.size());
    EXPECT_EQ(QChar(char16_t(0x4000)), encoded.at(0));
    EXPECT_EQ(QChar(char16_t(0xFFFE)), encoded.at(1));
    EXPECT_EQ(QChar(char16_t(0x4000)), encoded.at(65515));
    EXPECT_EQ(QChar(char16_t(1 + 21)), encoded.at(65516));
    EXPECT_EQ(longText, RFindRanges::DecodeFindString(encoded));

    const QString mixed = QString::fromUtf16(u"\u2000\u0016"
                                             u"7"
                                             u"\u4000\u0017ab"
                                             u"\u8000\u0018cde");
    EXPECT_EQ(QStringLiteral("abcde"), RFindRanges::DecodeFindString(mixed));
    EXPECT_EQ(QStringLiteral("7"), RFindRanges::DecodeLineString(mixed));
    EXPECT_EQ(2, RFindRanges::DecodeLength(mixed, 3));
    EXPECT_TRUE(RFindRanges::DecodeLineString(Seg(0x4000, QStringLiteral("ab"))).isEmpty());

    // Not encoded, or malformed: never a read past the string (the sanitizer watches).
    const struct
    {
        const char* name;
        QString input;
        QString decoded;
    } cases[] = {
        {"an ordinary first letter", QStringLiteral("plain text"), QStringLiteral("plain text")},
        {"empty", QString(), QString()},
        {"a kind character last", Seg(0x8000, QStringLiteral("ab")) + QChar(char16_t(0x4000)), QStringLiteral("ab")},
        {"a length past the end", QString::fromUtf16(u"\u8000\u0030ab"), QStringLiteral("ab")},
        {"a length below the bias", QString::fromUtf16(u"\u8000\u0003ab"), QString::fromUtf16(u"\u8000\u0003ab")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString copy(c.input.constData(), c.input.size()); // no slack behind the last unit
        EXPECT_EQ(c.decoded, RFindRanges::DecodeFindString(copy));
        RFindRanges::DecodeLineString(copy);
    }
}

TEST(FindRows, CaptionsNameWhatWasSearched)
{
    const struct
    {
        const char* name;
        int replace;
        int withFile;
        QString find;
        int charSet;
        int hits;
        QString caption;
    } cases[] = {
        {"replace", 1, 0, QStringLiteral("a"), 1, 2, QStringLiteral("Replaced 2 occurrences of 'a' with 'bc'.")},
        {"replace in a file", 1, 1, QStringLiteral("a"), 1, 2,
         QStringLiteral("Replaced 2 occurrences of 'a' with 'bc' in file 'x.bin'.")},
        {"Unicode strings", 0, 1, QString(), 4, 4, QStringLiteral("Found 4 Unicode strings.")},
        {"ASCII strings", 0, 0, QString(), 1, 3, QStringLiteral("Found 3 ASCII strings.")},
        {"find", 0, 0, QStringLiteral("abc"), 1, 1, QStringLiteral("Found 1 occurrences of 'abc'.")},
        {"find in a file", 0, 1, QStringLiteral("abc"), 1, 1,
         QStringLiteral("Found 1 occurrences of 'abc' in file 'x.bin'.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RFindRanges ranges;
        ranges.fReplaceResults = c.replace;
        ranges.AddFindRecord(0, QStringLiteral("x.bin"), c.find, 10, 0, c.replace ? QStringLiteral("bc") : QString(), 0,
                             c.charSet, 0, 0);
        for (int h = 0; h < c.hits; ++h)
            ranges.AddRange(h * 2, 1, kFindColor);
        ranges.BuildFindViews();
        EXPECT_EQ(c.caption, ranges.GetFindViewCaption(0, c.withFile));
        // Rows that are not value-encoded show the find text, or the replacement in replace results.
        EXPECT_EQ(c.replace ? QStringLiteral("bc") : c.find, ranges.GetFindViewValue(1));
    }

    RFindRanges many;
    Fill(many, {1000});
    many.SetTooManyFound(1);
    many.BuildFindViews();
    EXPECT_EQ(QStringLiteral("Found 1000+ occurrences of 'abc'."), many.GetFindViewCaption(0, 0));
    EXPECT_EQ(QStringLiteral("(Too many to display)"), RFindRanges::DecodeFindString(many.GetFindViewValue(1000)));
    EXPECT_EQ(QStringLiteral("abc"), many.GetFindViewValue(999));
}

TEST(FindRows, TheHitCounterPrefixesTheStatusMessage)
{
    StatusLink link;
    RMainWindowLink* saved = R_GetMainWindowLink();
    R_SetMainWindowLink(&link);

    link.text = QStringLiteral("(2/12) Found 'abc'.");
    RFindRanges::UpdateStatusBarWithIndex(2, 12);
    EXPECT_EQ(QStringLiteral("(3/12) Found 'abc'."), link.text);
    RFindRanges::UpdateStatusBarWithIndex(-1, -1);
    EXPECT_EQ(QStringLiteral("Found 'abc'."), link.text);
    // An unchanged message is not written again.
    const int replaced = link.replaced;
    RFindRanges::UpdateStatusBarWithIndex(-1, -1);
    EXPECT_EQ(replaced, link.replaced);
    // A bracket that is the whole message stays.
    link.text = QStringLiteral("(x)");
    RFindRanges::UpdateStatusBarWithIndex(-1, -1);
    EXPECT_EQ(QStringLiteral("(x)"), link.text);
    // A highlighted message is left alone.
    link.text = QStringLiteral("Warning");
    link.highlighted = true;
    RFindRanges::UpdateStatusBarWithIndex(0, 1);
    EXPECT_EQ(QStringLiteral("Warning"), link.text);
    link.highlighted = false;

    // By row: a hit row counts within its record, a header removes the prefix.
    RFindRanges ranges;
    Fill(ranges, {12});
    ranges.BuildFindViews();
    link.text = QStringLiteral("Found 'abc'.");
    ranges.UpdateStatusBarWithRow(3);
    EXPECT_EQ(QStringLiteral("(3/12) Found 'abc'."), link.text);
    ranges.UpdateStatusBarWithRow(0);
    EXPECT_EQ(QStringLiteral("Found 'abc'."), link.text);
    ranges.UpdateStatusBarWithRow(99);
    EXPECT_EQ(QStringLiteral("Found 'abc'."), link.text);

    R_SetMainWindowLink(saved);
}

TEST_F(FindRowsFile, ValuesAreReadFromTheFileOnceWithTheirLine)
{
    // Line 5 (1-based) is "0123456789ab"; the hit is "456".
    QByteArray text;
    for (int line = 0; line < 4; ++line)
        text += "line\n";
    const Rint64 lineStart = text.size();
    text += "0123456789ab\nrest\n";
    RFile* file = OpenBytes(text);
    RLinefeeds* lines = Index(file, kAnsiSet);

    RFindRanges ranges;
    ranges.AddFindRecord(0, QStringLiteral("t"), QStringLiteral("456"), file->GetSize(), 1, QString(), 0, kAnsiSet, 0,
                         0);
    ranges.AddRange(lineStart + 4, 3, kFindColor);
    ranges.AddRange(file->GetSize() - 2, 5, kFindColor); // runs past the end
    ranges.BuildFindViews();

    const QString value = ranges.ReadFindValue(0, 0, file, lines, 1, 0);
    EXPECT_EQ(Seg(0x2000, QStringLiteral("5")) + Seg(0x4000, QStringLiteral("0123")) +
                  Seg(0x8000, QStringLiteral("456")) + Seg(0x4000, QStringLiteral("789ab")),
              value);
    // Kept: the row shows it, and a second read reads nothing and gives nothing.
    EXPECT_EQ(value, ranges.GetFindViewValue(1));
    EXPECT_EQ(QStringLiteral("5"), ranges.GetFindViewLineNumber(1));
    EXPECT_TRUE(ranges.ReadFindValue(0, 0, file, lines, 1, 0).isEmpty());

    EXPECT_TRUE(ranges.ReadFindValue(0, 1, file, lines, 1, 0).isEmpty());
    EXPECT_NE(nullptr, ranges.GetRecord(0)->fHits.GetText(1)) << "an empty value is kept too";

    // Outside the list, or without a file: nothing.
    EXPECT_TRUE(ranges.ReadFindValue(3, 0, file, lines, 1, 0).isEmpty());
    EXPECT_TRUE(ranges.ReadFindValue(0, 7, file, lines, 1, 0).isEmpty());
}

TEST_F(FindRowsFile, ValuesWithoutLinesHexAndWideText)
{
    QByteArray bytes("ab\x0A\xFF\x10 cd", 8);
    bytes += QByteArray("h\0i\0", 4);
    RFile* file = OpenBytes(bytes);

    const struct
    {
        const char* name;
        int findType;
        int charSet;
        int byteOrder;
        Rint64 start, size;
        int noCache;
        QString value;
    } cases[] = {
        {"hex bytes", 1, kAnsiSet, 0, 2, 3, 0, Seg(0x4000, QStringLiteral("0A FF 10"))},
        {"text without a line index", 0, kAnsiSet, 0, 6, 2, 0, Seg(0x4000, QStringLiteral("cd"))},
        {"UTF-16 little endian", 0, kUnicodeSet, 0, 8, 4, 0, Seg(0x4000, QStringLiteral("hi"))},
        {"UTF-16 big endian", 0, kUnicodeSet, 1, 8, 4, 1, Seg(0x4000, QString::fromUtf16(u"\u6800\u6900"))},
        {"a negative set reads as ANSI", 0, -1, 0, 0, 2, 1, Seg(0x4000, QStringLiteral("ab"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RFindRanges ranges;
        ranges.AddFindRecord(0, QStringLiteral("b"), QString(), file->GetSize(), 1, QString(), 0, c.charSet,
                             c.byteOrder, c.findType);
        ranges.AddRange(c.start, c.size, kFindColor);
        EXPECT_EQ(c.value, ranges.ReadFindValue(0, 0, file, nullptr, 1, c.noCache));
        EXPECT_EQ(c.noCache == 0, ranges.GetRecord(0)->fHits.GetText(0) != nullptr);
    }

    // A record that is not value-encoded reads nothing.
    RFindRanges plain;
    plain.AddFindRecord(0, QStringLiteral("b"), QStringLiteral("ab"), file->GetSize(), 0, QString(), 0, 1, 0, 0);
    plain.AddRange(0, 2, kFindColor);
    EXPECT_TRUE(plain.ReadFindValue(0, 0, file, nullptr, 0, 0).isEmpty());
}

TEST_F(FindRowsFile, ALongContextIsCut)
{
    QByteArray bytes(6000, 'q');
    RFile* file = OpenBytes(bytes);
    const QString text = RFindRanges::ReadFindString(file, 0, 6000, kAnsiSet, 0);
    EXPECT_EQ(QString(5000, QLatin1Char('q')) + QStringLiteral("..."), text);
    EXPECT_EQ(QStringLiteral("qq"), RFindRanges::ReadFindString(file, 10, 2, kAnsiSet, 0));
    // A read past the end gives no text.
    EXPECT_TRUE(RFindRanges::ReadFindString(file, 5999, 4, kAnsiSet, 0).isEmpty());
}
