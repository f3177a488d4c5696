// The scan driver: Find Next's result codes, wrap-around, read failures, Find All and its limits, and matches
// across the 64 KiB window edges checked against a naive scanner.

#include "FindFixture.h"
#include "RProgress.h"

#include <random>

namespace {

struct NextCase
{
    const char* name;
    const char* data;
    const char* value;
    int direction;
    Rint64 position;
    Rint64 selection;
    int wrap;
    int code;
    Rint64 foundAt;

    friend void PrintTo(const NextCase& c, std::ostream* os) { *os << c.name; }
};

class FindEngine : public FindFixture, public ::testing::WithParamInterface<NextCase>
{
};

TEST_P(FindEngine, FindNextCodes)
{
    const NextCase& c = GetParam();
    RFile* file = BytesInMemory(QByteArray(c.data));
    fOptions.fWrap = c.wrap;
    fOptions.fMatchCase = 1;
    Start(file, QString::fromUtf8(c.value));
    Rint64 position = c.position;
    Rint64 size = c.selection;
    EXPECT_EQ(fFind.FindNext(c.direction, position, size), c.code);
    EXPECT_EQ(position, c.foundAt);
}

INSTANTIATE_TEST_SUITE_P(, FindEngine,
                         ::testing::Values(NextCase{"found", "xxabxx", "ab", 1, 0, 0, 1, 0, 2},
                                           NextCase{"at_the_start_position", "abxxab", "ab", 1, 0, 0, 1, 0, 0},
                                           NextCase{"after_a_wrap", "xxabxx", "ab", 1, 3, 0, 1, 100, 2},
                                           NextCase{"no_wrap", "xxabxx", "ab", 1, 3, 0, 0, -1, 3},
                                           NextCase{"selected_next", "abxab", "ab", 1, 0, 2, 1, 0, 3},
                                           NextCase{"only_selected_wrap", "xxabxx", "ab", 1, 2, 2, 1, 100, 2},
                                           NextCase{"only_selected_no_wrap", "xxabxx", "ab", 1, 2, 2, 0, -91, 2},
                                           NextCase{"nothing", "xxxxxx", "ab", 1, 0, 0, 1, -1, 0},
                                           NextCase{"longer_than_range", "a", "ab", 1, 0, 0, 1, -1, 0},
                                           NextCase{"backwards", "abxxab", "ab", 0, 3, 0, 1, 0, 0},
                                           NextCase{"backwards_at_position", "abxxab", "ab", 0, 4, 0, 1, 0, 4},
                                           NextCase{"backwards_wrap", "xxabxx", "ab", 0, 1, 0, 1, 100, 2},
                                           NextCase{"backwards_no_wrap", "xxabxx", "ab", 0, 1, 0, 0, -1, 1},
                                           NextCase{"backwards_only_selected", "xxabxx", "ab", 0, 2, 2, 0, -91, 2}));

TEST_F(FindEngine, AfterAWrapNothingAtOrAfterTheStartIsSearchedAgain)
{
    RFile* file = BytesInMemory(QByteArray("abab"));
    fOptions.fMatchCase = 1;
    Start(file, QStringLiteral("ab"));
    Rint64 position = 2;
    int wrapped = 1;
    int length = 0;
    // Already wrapped: the scan ends at the stop position without looking at the match there.
    EXPECT_EQ(fFind.Find(1, position, 2, 0, 4, wrapped, &length, nullptr, nullptr), -1);
    position = 1;
    wrapped = 1;
    EXPECT_EQ(fFind.Find(1, position, 2, 0, 4, wrapped, &length, nullptr, nullptr), -1);
    position = 0;
    wrapped = 1;
    EXPECT_EQ(fFind.Find(1, position, 2, 0, 4, wrapped, &length, nullptr, nullptr), 0);
    EXPECT_EQ(position, 0);
}

TEST_F(FindEngine, AFailedReadGivesItsPositionAndAShrunkFileNotFound)
{
    QByteArray data(0x30000, 'x');
    data.replace(0x28000, 6, "needle");
    RFile* file = OpenBytes(data);
    fOptions.fMatchCase = 1;
    Start(file, QStringLiteral("needle"));
    fFind.SetUseBlockCache(0);
    fFailIO.failAt = 0x12345;
    Rint64 position = 0;
    Rint64 size = 0;
    const int code = fFind.FindNext(1, position, size);
    EXPECT_EQ(code, -204);
    EXPECT_GE(fFind.GetLastReadError(), 0x10000 - 6);
    EXPECT_LE(fFind.GetLastReadError(), 0x12345);
    fFailIO.failAt = -1;

    // The range still says 0x30000 bytes, but the file now ends before the match.
    ASSERT_EQ(file->DeleteBytes(0x20000, 0x10000, 1), 0x10000);
    position = 0;
    EXPECT_EQ(fFind.FindNext(1, position, size), -1);
}

TEST_F(FindEngine, FindAllRecordsNonOverlappingHitsInAscendingOrder)
{
    RFile* file = BytesInMemory(QByteArray("aaaa"));
    RFindRanges ranges;
    Start(file, QStringLiteral("aa"));
    EXPECT_EQ(fFind.FindAll(&ranges, 0), 0);
    EXPECT_EQ(Hits(ranges), (std::vector<Hit>{{0, 2}, {2, 2}}));
    fOptions.fDirection = 0;
    Start(file, QStringLiteral("aa"));
    EXPECT_EQ(fFind.FindAll(&ranges, 3), 0);
    EXPECT_EQ(Hits(ranges), (std::vector<Hit>{{0, 2}, {2, 2}}));
    EXPECT_EQ(ranges.GetNumRecords(), 1);

    // With several result sets a second run adds a record; a run without hits adds none.
    fOptions.fMultipleRanges = 1;
    fOptions.fDirection = 1;
    Start(file, QStringLiteral("a"));
    EXPECT_EQ(fFind.FindAll(&ranges, 0), 0);
    EXPECT_EQ(ranges.GetNumRecords(), 2);
    Start(file, QStringLiteral("b"));
    EXPECT_EQ(fFind.FindAll(&ranges, 0), -1);
    EXPECT_EQ(ranges.GetNumRecords(), 2);
}

TEST_F(FindEngine, TheResultLimitStopsAListButNotACount)
{
    RFile* file = BytesInMemory(QByteArray(100, 'a'));
    fOptions.fMaxOccurrences = 10;
    RFindRanges ranges;
    Start(file, QStringLiteral("a"));
    EXPECT_EQ(fFind.FindAll(&ranges, 0), -203);
    EXPECT_EQ(ranges.GetTotalFindResults(), 10);
    EXPECT_EQ(ranges.GetTooManyFound(), 1);

    RFindRanges counts;
    counts.fCountOnly = 1;
    EXPECT_EQ(fFind.FindAll(&counts, 0), 0);
    EXPECT_EQ(counts.GetTotalFindResults(), 100);
}

TEST_F(FindEngine, ACancelKeepsTheHits)
{
    QByteArray data(0x50000, 'x');
    for (int i = 0; i < data.size(); i += 0x1000)
        data[i] = 'y';
    RFile* file = OpenBytes(data);
    fFind.SetUseBlockCache(0);
    fOptions.fMatchCase = 1;
    RFindRanges ranges;
    Start(file, QStringLiteral("y"));
    fFind.SetUseBlockCache(0);
    fFailIO.cancelAfterReads = fFailIO.reads + 2;
    EXPECT_EQ(fFind.FindAll(&ranges, 0), -90);
    fFailIO.cancelAfterReads = -1;
    EXPECT_GT(ranges.GetTotalFindResults(), 0);
    EXPECT_LT(ranges.GetTotalFindResults(), 0x50);
}

TEST_F(FindEngine, SearchStringsAreRequiredForPatternsAndText)
{
    RFile* file = BytesInMemory(QByteArray("abc"));
    fOptions.fMethod = RFindOptions::kMethodWildcards;
    Start(file, QStringLiteral("a*"));
    EXPECT_EQ(fFind.AreSearchStringsRequired(0), 1);
    fOptions.fMethod = RFindOptions::kMethodRegex;
    Start(file, QStringLiteral("a."));
    EXPECT_EQ(fFind.AreSearchStringsRequired(0), 1);
    fOptions.fMethod = RFindOptions::kMethodNormal;
    Start(file, QStringLiteral("5,i32"));
    EXPECT_EQ(fFind.AreSearchStringsRequired(1), 0);
    fOptions.fMatchCase = 1;
    Start(file, QStringLiteral("abc"));
    EXPECT_EQ(fFind.AreSearchStringsRequired(0), 0); // no text view without a document
    EXPECT_EQ(fFind.AreSearchStringsRequired(1), 1);
}

// One value per matcher, and how to set the engine up for it.
struct Matcher
{
    const char* name;
    QByteArray hit; // bytes of the match
    QString value;  // value typed
    int method;
    int matchCase;
    int wholeWord;
    int type;
};

std::vector<Matcher> Matchers()
{
    double d = 2.25;
    QByteArray doubleBytes(reinterpret_cast<const char*>(&d), 8);
    return {{"plain", "Needle", QStringLiteral("Needle"), 0, 1, 0, 0},
            {"case", "nEEdlE", QStringLiteral("Needle"), 0, 0, 0, 0},
            {"whole_word", "needle", QStringLiteral("needle"), 0, 1, 1, 0},
            {"wildcard", "nXXdle", QStringLiteral("n*dle"), 1, 1, 0, 0},
            {"float", doubleBytes, QStringLiteral("2.2500001,lf"), 0, 1, 0, 0},
            {"regex", "n123le", QStringLiteral("n[0-9]+le"), 2, 1, 0, 0}};
}

class FindEngineWindows : public FindFixture
{
protected:
    void Prepare(const Matcher& m, RFile* file, int direction)
    {
        fOptions = RFindOptions(1);
        fOptions.fMethod = m.method;
        fOptions.fMatchCase = m.matchCase;
        fOptions.fWholeWord = m.wholeWord;
        fOptions.fDirection = direction;
        fOptions.fWrap = 0;
        Start(file, m.value, m.type);
    }
};

TEST_F(FindEngineWindows, AHitAcrossEveryWindowEdgeAndAtTheRangeEdgesIsFound)
{
    for (const Matcher& m : Matchers()) {
        const int length = int(m.hit.size());
        std::vector<Rint64> starts{0, 0x20000 - length};
        for (int k = 1; k < length; ++k)
            starts.push_back(0x10000 - k);
        for (const Rint64 start : starts) {
            QByteArray data(0x20000, ' ');
            data.replace(int(start), length, m.hit);
            RFile* file = BytesInMemory(data);
            for (const int direction : {1, 0}) {
                Prepare(m, file, direction);
                Rint64 position = direction ? 0 : file->GetSize() - 1;
                Rint64 size = 0;
                EXPECT_EQ(fFind.FindNext(direction, position, size), 0) << m.name << " " << start << " " << direction;
                EXPECT_EQ(position, start) << m.name << " " << direction;
                EXPECT_EQ(size, length) << m.name;
                RFindRanges ranges;
                EXPECT_EQ(fFind.FindAll(&ranges, direction ? 0 : file->GetSize() - 1), 0) << m.name;
                EXPECT_EQ(Hits(ranges), (std::vector<Hit>{{start, length}})) << m.name << " " << direction;
            }
            fFiles.clear();
        }
    }
}

// Whether value matches at p, judged as a user would: the bytes, and for whole words no letter beside a letter.
bool MatchesAt(const QByteArray& data, Rint64 p, const QByteArray& value, bool caseless, bool wholeWord)
{
    auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    const int n = int(value.size());
    if (p < 0 || p + n > data.size())
        return false;
    // In place: the scanner tries every position of every round, and a copy per try would dominate the suite.
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    for (int i = 0; i < n; ++i) {
        const char have = data[int(p) + i];
        if (caseless ? lower(have) != lower(value[i]) : have != value[i])
            return false;
    }
    if (wholeWord) {
        if (p > 0 && letter(data[int(p) - 1]) && letter(value[0]))
            return false;
        if (p + n < data.size() && letter(data[int(p) + n]) && letter(value[n - 1]))
            return false;
    }
    return true;
}

// Every match from the start, without overlaps.
std::vector<Rint64> Naive(const QByteArray& data, const QByteArray& value, bool caseless, bool wholeWord)
{
    std::vector<Rint64> hits;
    for (Rint64 p = 0; p + value.size() <= data.size();) {
        if (MatchesAt(data, p, value, caseless, wholeWord)) {
            hits.push_back(p);
            p += value.size();
        } else {
            ++p;
        }
    }
    return hits;
}

TEST_F(FindEngineWindows, AgreesWithANaiveScannerOnRandomCases)
{
    std::mt19937 random(75);
    const char alphabet[] = "abAB -";
    for (int round = 0; round < 2000; ++round) {
        const int size = round % 10 == 0 ? 0x10000 + int(random() % 0x200) : int(random() % 64) + 1;
        QByteArray data(size, ' ');
        for (char& c : data)
            c = alphabet[random() % 6];
        const int valueLength = int(random() % 3) + 1;
        QByteArray value;
        for (int i = 0; i < valueLength; ++i)
            value += "abAB"[random() % 4];
        const bool caseless = random() % 2;
        const bool wholeWord = random() % 2;
        const int direction = int(random() % 2);
        const bool wrap = random() % 2;
        const Rint64 start = Rint64(random() % size);
        RFile* file = BytesInMemory(data);
        fOptions = RFindOptions(1);
        fOptions.fMatchCase = !caseless;
        fOptions.fWholeWord = wholeWord;
        fOptions.fWrap = wrap;
        Start(file, QString::fromLatin1(value));
        const std::vector<Rint64> all = Naive(data, value, caseless, wholeWord);
        const std::string what = "round " + std::to_string(round);

        // Find Next: the nearest candidate in the direction (any match, overlapping or not), then the wrap.
        std::vector<Rint64> candidates;
        for (Rint64 p = 0; p + valueLength <= size; ++p) {
            if (MatchesAt(data, p, value, caseless, wholeWord))
                candidates.push_back(p);
        }
        Rint64 expected = -1;
        bool wrapped = false;
        if (direction) {
            for (Rint64 p : candidates) {
                if (p >= start) {
                    expected = p;
                    break;
                }
            }
            if (expected < 0 && wrap && !candidates.empty() && candidates.front() < start) {
                expected = candidates.front();
                wrapped = true;
            }
        } else {
            for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
                if (*it <= start) {
                    expected = *it;
                    break;
                }
            }
            if (expected < 0 && wrap && !candidates.empty() && candidates.back() > start) {
                expected = candidates.back();
                wrapped = true;
            }
        }
        Rint64 position = start;
        Rint64 length = 0;
        const int code = fFind.FindNext(direction, position, length);
        if (expected < 0) {
            EXPECT_EQ(code, -1) << what;
        } else {
            EXPECT_EQ(code, wrapped ? 100 : 0) << what;
            EXPECT_EQ(position, expected) << what;
        }
        if (start == 0 && direction == 1) {
            RFindRanges ranges;
            fFind.FindAll(&ranges, 0);
            std::vector<Rint64> found;
            for (const Hit& h : Hits(ranges))
                found.push_back(h.start);
            EXPECT_EQ(found, all) << what;
        }
        fFiles.clear();
    }
}

} // namespace
