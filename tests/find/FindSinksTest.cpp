// The sinks the matchers hand their hits to: what each answers, and what reaches a results list.

#include "FindFixture.h"
#include "RFindAppendHits.h"
#include "RFindCountHits.h"
#include "RFindFirstHit.h"
#include "RFindScanWindow.h"

namespace {

class FindSinks : public FindFixture
{
};

TEST_F(FindSinks, FirstHitStopsAndCountGoesOn)
{
    RFindFirstHit first;
    EXPECT_EQ(-1, first.Position());
    EXPECT_EQ(RFindSink::kStop, first.Hit(1234, 7));
    EXPECT_EQ(1234, first.Position());
    EXPECT_EQ(7, first.Length());

    RFindCountHits count;
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(RFindSink::kGoOn, count.Hit(i * 10, 3));
    EXPECT_EQ(5, count.Count());
}

// The list's limit ends the scan with kTooMany; hits before it stay, in the order the scan gave them.
TEST_F(FindSinks, AppendHitsKeepsHitsUpToTheLimit)
{
    RFile* file = BytesInMemory(QByteArray(1000, 'a'));
    fOptions.fLimitOccurrences = 1;
    fOptions.fMaxOccurrences = 3;
    Start(file, QStringLiteral("a"));
    RFindRanges ranges;
    ranges.AddFindRecord(0, QString(), QStringLiteral("a"), file->GetSize(), 0, QString(), 0, 1, 0, 0);
    RFindScanWindow window(true, false, 0, 1000, 1, 0x10000, 1);
    window.Start(0, 0, 0);
    RFindAppendHits sink(fFind, &ranges, window);
    EXPECT_EQ(RFindSink::kGoOn, sink.Hit(10, 2));
    EXPECT_EQ(RFindSink::kGoOn, sink.Hit(20, 2));
    EXPECT_EQ(RFindSink::kGoOn, sink.Hit(30, 2));
    EXPECT_EQ(int(RFind::kTooMany), sink.Hit(40, 2));
    EXPECT_EQ(Hits(ranges), (std::vector<Hit>{{10, 2}, {20, 2}, {30, 2}}));
}

// A counting list has no limit: every hit is counted.
TEST_F(FindSinks, AppendHitsToACountingListCountsPastTheLimit)
{
    RFile* file = BytesInMemory(QByteArray(100, 'a'));
    fOptions.fLimitOccurrences = 1;
    fOptions.fMaxOccurrences = 2;
    Start(file, QStringLiteral("a"));
    RFindRanges ranges;
    ranges.fCountOnly = 1;
    RFindScanWindow window(false, true, 0, 100, 1, 0x10000, 1);
    window.Start(99, 99, 0);
    RFindAppendHits sink(fFind, &ranges, window);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(RFindSink::kGoOn, sink.Hit(90 - i, 1));
    EXPECT_EQ(5, ranges.fCountCurrent);
}

// Each matcher's hits through the engine's sinks: Find All's list is the chain of Find Next's first hits.
TEST_F(FindSinks, ListAndFirstHitsAgreeForEveryMatcher)
{
    struct
    {
        const char* name;
        const char* value;
        int method;
        int matchCase;
        int wholeWord;
    } const matchers[] = {
        {"plain", "ab", RFindOptions::kMethodNormal, 1, 0},
        {"case", "AB", RFindOptions::kMethodNormal, 0, 0},
        {"wholeWord", "ab", RFindOptions::kMethodNormal, 1, 1},
        {"wildcard", "a*b", RFindOptions::kMethodWildcards, 1, 0},
        {"regex", "a[a-z]?b", RFindOptions::kMethodRegex, 1, 0},
    };
    RFile* file = BytesInMemory(QByteArray("ab xab ab aab ab, zzab ab"));
    for (const auto& m : matchers) {
        fOptions = RFindOptions(1);
        fOptions.fMethod = m.method;
        fOptions.fMatchCase = m.matchCase;
        fOptions.fWholeWord = m.wholeWord;
        fOptions.fWrap = 0;
        Start(file, QString::fromLatin1(m.value));
        RFindRanges ranges;
        ASSERT_EQ(0, fFind.FindAll(&ranges, 0)) << m.name;
        std::vector<Hit> chain;
        Rint64 position = 0;
        Rint64 size = 0;
        while (fFind.FindNext(1, position, size) == 0 && chain.size() < 20) {
            chain.push_back({position, size});
            position += size;
            size = 0;
        }
        EXPECT_EQ(Hits(ranges), chain) << m.name;
        EXPECT_FALSE(chain.empty()) << m.name;
    }
}

} // namespace
