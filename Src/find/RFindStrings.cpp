#include "RFindStrings.h"

#include "RCharSet.h"
#include "RFile.h"
#include "RFindRanges.h"
#include "RProgress.h"
#include "RTheme.h"
#include "RUtilCore.h"

#include <QTextCodec>
#include <algorithm>
#include <bit>
#include <memory>
#include <utility>

namespace {

using Hit = RFindStrings::Hit;

constexpr int kUtf16 = 4;
constexpr int kAnsi = 1;
constexpr char16_t kReplacement = 0xFFFD;
constexpr int kTableSize = 65536;
// The word loops read up to this far past a chunk's last byte; what they read there is masked off.
constexpr int kPad = 256;

// One decoder's run on the character-by-character paths: where its next character begins, and the run being
// gathered.
struct Run
{
    Rint64 next = 0;
    Rint64 start = 0;
    Rint64 length = 0;
    Rint64 count = 0;
};

// The state of one scan on the character-by-character paths, shared by its decoders.
struct Scan
{
    const unsigned char* table;
    Rint64 minLength;
    bool requireNull;

    // A character ending at end (exclusive) whose first UTF-16 unit is unit.
    inline void Feed(Run& run, char16_t unit, Rint64 end, std::vector<Hit>& hits)
    {
        if (table[unit]) {
            if (run.count == 0)
                run.start = run.next;
            ++run.count;
            run.length = end - run.start;
        } else if (run.count != 0) {
            if (run.count >= minLength && (!requireNull || unit == 0))
                hits.push_back({run.start, run.length});
            run.count = 0;
        }
        run.next = end;
    }
    void Finish(Run& run, std::vector<Hit>& hits)
    {
        if (run.count >= minLength && !requireNull)
            hits.push_back({run.start, run.length});
        run.count = 0;
    }
};

// A UTF-16 decoder at one alignment: pairs surrogates, and takes a lone one for a replacement character.
struct Utf16Decoder
{
    Run run;
    bool pendingHigh = false;
    Rint64 highBegin = 0;
    char16_t highUnit = 0;

    inline void Unit(Scan& scan, char16_t unit, Rint64 end, std::vector<Hit>& hits)
    {
        if (pendingHigh) {
            pendingHigh = false;
            if (QChar::isLowSurrogate(unit)) {
                // The pair is one character; its first unit is the high surrogate.
                scan.Feed(run, highUnit, end, hits);
                return;
            }
            scan.Feed(run, kReplacement, highBegin + 2, hits);
        }
        if (QChar::isHighSurrogate(unit)) {
            pendingHigh = true;
            highUnit = unit;
            highBegin = end - 2;
            return;
        }
        scan.Feed(run, QChar::isLowSurrogate(unit) ? kReplacement : unit, end, hits);
    }
};

// The open run of one sequence of equal-sized characters (the bytes, or the UTF-16 units of one alignment) on the
// word-at-a-time paths.
struct OpenRun
{
    Rint64 count = 0;
    Rint64 start = 0;
};

// Shifts that turn a mask of accepted characters into the mask of positions that begin minLength of them.
struct RunFilter
{
    int shifts[8] = {};
    int count = 0;
    bool inner = false; // false when no run inside one word can be that long

    explicit RunFilter(Rint64 minLength)
    {
        // A run inside a word has a rejected character on either side.
        inner = minLength <= 62;
        if (!inner)
            return;
        Rint64 have = 1;
        for (; have * 2 <= minLength; have *= 2)
            shifts[count++] = int(have);
        if (minLength > have)
            shifts[count++] = int(minLength - have);
    }
    quint64 Apply(quint64 m) const
    {
        for (int i = 0; i < count; ++i)
            m &= m >> shifts[i];
        return m;
    }
};

// Carries run through 64 characters: bit i of accepted tells whether character i, which begins at first + i *
// width, is accepted; bits from valid up are not characters. Random bytes hold few runs of minLength, so only those
// are followed one by one. report(start, size, ender) gets every run of at least minLength characters that ends in
// the word, with the index of the character that ends it.
template <typename Report>
inline void ScanWord(OpenRun& run, quint64 accepted, int valid, Rint64 first, int width, Rint64 minLength,
                     const RunFilter& filter, Report&& report)
{
    constexpr quint64 kAll = ~quint64(0);
    const quint64 m = valid < 64 ? accepted | (kAll << valid) : accepted;
    if (m == kAll) {
        if (run.count == 0)
            run.start = first;
        run.count += valid;
        return;
    }
    // The run open before the word ends at its first rejected character.
    const int ender = std::countr_one(m);
    if (run.count + ender > 0) {
        if (run.count == 0)
            run.start = first;
        const Rint64 n = run.count + ender;
        if (n >= minLength)
            report(run.start, n * width, ender);
    }
    // The run that reaches the word's top stays open.
    const int top = std::countl_one(m);
    if (filter.inner) {
        const quint64 inner = m & ~((quint64(2) << ender) - 1) & (kAll >> top);
        for (quint64 starts = filter.Apply(inner); starts != 0;) {
            const int s = std::countr_zero(starts);
            const int end = s + std::countr_one(inner >> s);
            report(first + Rint64(s) * width, Rint64(end - s) * width, end);
            starts &= ~((quint64(2) << end) - 1);
        }
    }
    run.count = top - (64 - valid);
    if (run.count > 0)
        run.start = first + Rint64(64 - top) * width;
}

inline quint64 ByteMask(const unsigned char* p, const unsigned char* accept)
{
    quint64 m = 0;
    for (int i = 0; i < 64; ++i)
        m |= quint64(accept[p[i]]) << i;
    return m;
}

template <bool kBigEndian> inline unsigned UnitAt(const unsigned char* p)
{
    return kBigEndian ? (unsigned(p[0]) << 8) | p[1] : p[0] | (unsigned(p[1]) << 8);
}

// The accepted bits of the units that begin at p, p + 2, ... (first) and p + 1, p + 3, ... (second).
template <bool kBigEndian>
inline void UnitMasks(const unsigned char* p, const unsigned char* bits, quint64* first, quint64* second)
{
    quint64 a = 0;
    quint64 b = 0;
    for (int i = 0; i < 64; ++i) {
        const unsigned u = UnitAt<kBigEndian>(p + 2 * i);
        const unsigned v = UnitAt<kBigEndian>(p + 2 * i + 1);
        a |= quint64((bits[u >> 3] >> (u & 7)) & 1) << i;
        b |= quint64((bits[v >> 3] >> (v & 7)) & 1) << i;
    }
    *first = a;
    *second = b;
}

// Both UTF-16 alignments over one chunk. buffer[0] is the byte before the chunk (when there is one) and the chunk
// follows it, so the unit at buffer index k is buffer[k], buffer[k + 1] and begins at base - 1 + k. wide[0] carries
// the alignment of the range start, wide[1] the other one.
template <bool kBigEndian, typename Report>
void ScanUnits(const unsigned char* buffer, Rint64 got, Rint64 done, Rint64 base, const unsigned char* bits,
               OpenRun* wide, Rint64 minLength, const RunFilter& filter, Report&& report)
{
    const Rint64 firstUnit = done == 0 ? 1 : 0;
    const Rint64 counts[2] = {got > firstUnit ? (got - firstUnit + 1) / 2 : 0,
                              got > firstUnit + 1 ? (got - firstUnit) / 2 : 0};
    // Chunks have an odd size, so the alignments take turns at being the chunk's first.
    const int which[2] = {int((done - 1 + firstUnit) & 1), int((done + firstUnit) & 1)};
    for (Rint64 word = 0; word * 64 < counts[0]; ++word) {
        const Rint64 k = firstUnit + word * 128;
        quint64 masks[2];
        UnitMasks<kBigEndian>(buffer + k, bits, &masks[0], &masks[1]);
        for (int c = 0; c < 2; ++c) {
            const Rint64 valid = std::min<Rint64>(64, counts[c] - word * 64);
            if (valid <= 0)
                continue;
            ScanWord(wide[which[c]], masks[c], int(valid), base - 1 + k + c, 2, minLength, filter,
                     [&](Rint64 from, Rint64 length, int ender) {
                         const Rint64 unit = k + c + 2 * Rint64(ender);
                         report(from, length, UnitAt<kBigEndian>(buffer + unit), word * 64 + ender == counts[c] - 1);
                     });
        }
    }
}

} // namespace

int RFindStrings::FindStrings(RFile* file, Rint64 start, Rint64 size, int type, RFindRanges* ranges,
                              const unsigned char* table, int minLength, int requireNull, int byteOrder, int charSetID)
{
    if (!file || !ranges || !table || start < 0 || size <= 0 || start > file->GetSize() - size)
        return -1;
    const bool ascii = type == kTypeAscii || type == kTypeBoth;
    const bool unicode = type == kTypeUnicode || type == kTypeBoth;
    const int asciiSet = charSetID == kUtf16 ? kAnsi : charSetID;

    ranges->Clear();
    ranges->fReplaceResults = 0;
    const QString name = file->GetName();
    if (ascii)
        ranges->AddFindRecord(0, name, QString(), file->GetSize(), 1, QString(), 0, asciiSet, byteOrder,
                              RFindRecord::kFindTypeAsciiStrings);
    if (unicode)
        ranges->AddFindRecord(ascii ? 1 : 0, name, QString(), file->GetSize(), 1, QString(), 0, kUtf16, byteOrder,
                              RFindRecord::kFindTypeUnicodeStrings);

    // Without the program's progress objects (a tool, a test) the scan runs without one.
    RProgress* progress = RProgress::FindProgress() ? RProgress::StartProgress(size) : nullptr;
    fLastUpdate = R_GetTime();

    const Rint64 minimum = std::max(minLength, 1);
    const bool nullOnly = requireNull != 0;
    Scan scan{table, minimum, nullOnly};
    const RunFilter filter(minimum);

    // A set without conversion state decodes through a table of its 256 bytes, which folds into one table of the
    // accepted bytes; others go character by character.
    const RCharSet* set = ascii ? RCharSet::LocateCharSet(asciiSet, 0) : nullptr;
    const bool byTable = !set || set->IsSingleByte();
    unsigned char acceptByte[256] = {};
    unsigned char zeroByte[256] = {};
    if (ascii && byTable) {
        for (int b = 0; b < 256; ++b) {
            const char c = char(b);
            const QString s = set ? set->ToUnicode(byteOrder, &c, 1, nullptr) : QString(QChar(char16_t(b)));
            const char16_t unit = s.isEmpty() ? kReplacement : s.at(0).unicode();
            acceptByte[b] = table[unit] ? 1 : 0;
            zeroByte[b] = unit == 0 ? 1 : 0;
        }
    }
    // Units go through a bit table, which stays in the first-level cache. A surrogate or a replacement character
    // that counts as accepted needs the pairing decoder; otherwise every unit is a character of its own, as a pair
    // or a lone surrogate would be rejected as a whole too.
    bool unitByUnit = false;
    auto unitBits = std::make_unique<unsigned char[]>(kTableSize / 8);
    if (unicode) {
        unitByUnit = table[kReplacement] != 0;
        for (int u = 0xD800; u <= 0xDFFF; ++u)
            unitByUnit = unitByUnit || table[u] != 0;
        for (int u = 0; u < kTableSize; ++u)
            unitBits[u >> 3] |= (table[u] ? 1 : 0) << (u & 7);
    }

    QTextCodec::ConverterState state;
    Run asciiRun{start, 0, 0, 0};
    OpenRun asciiOpen;
    Utf16Decoder even;
    Utf16Decoder odd;
    even.run.next = start;
    odd.run.next = start + 1;
    OpenRun wide[2];
    const bool bigEndian = byteOrder == 1;
    std::vector<Hit> asciiHits;
    std::vector<Hit> wideHits;
    // Runs ended by a high surrogate that ends its chunk: the pairing decoder ends them only with the next unit,
    // so a cancel in between drops them.
    std::vector<Hit> pendingHits;

    // buffer[0] keeps the chunk's byte before for the unit that spans two chunks.
    auto storage = std::make_unique<unsigned char[]>(1 + kChunkSize + kPad);
    unsigned char* const buffer = storage.get();
    unsigned char* const bytes = buffer + 1;
    const int useCache = file->IsBigFile() ? 0 : 1;
    bool cancelled = false;
    Rint64 done = 0;
    while (done < size) {
        const Rint64 want = std::min<Rint64>(kChunkSize, size - done);
        const Rint64 got = file->ReadBytes(start + done, want, bytes, useCache);
        if (got <= 0)
            break;
        const Rint64 base = start + done;
        if (ascii) {
            if (byTable) {
                for (Rint64 at = 0; at < got; at += 64) {
                    ScanWord(asciiOpen, ByteMask(bytes + at, acceptByte), int(std::min<Rint64>(64, got - at)),
                             base + at, 1, minimum, filter, [&](Rint64 from, Rint64 length, int ender) {
                                 if (!nullOnly || zeroByte[bytes[at + ender]])
                                     asciiHits.push_back({from, length});
                             });
                }
            } else {
                for (Rint64 i = 0; i < got; ++i) {
                    const QString s = set->ToUnicode(byteOrder, reinterpret_cast<const char*>(bytes + i), 1, &state);
                    if (!s.isEmpty())
                        scan.Feed(asciiRun, s.at(0).unicode(), base + i + 1, asciiHits);
                }
            }
        }
        if (unicode) {
            if (unitByUnit) {
                // Each byte after the first completes a unit with the byte before it: the even decoder's at odd
                // offsets from the range start, the odd decoder's at even ones.
                for (Rint64 i = 0; i < got; ++i) {
                    const Rint64 offset = done + i;
                    if (offset > 0) {
                        const unsigned char previous = buffer[i];
                        const unsigned char b = bytes[i];
                        const char16_t unit = bigEndian ? char16_t((previous << 8) | b) : char16_t(previous | (b << 8));
                        (offset & 1 ? even : odd).Unit(scan, unit, base + i + 1, wideHits);
                    }
                }
            } else {
                wideHits.insert(wideHits.end(), pendingHits.begin(), pendingHits.end());
                pendingHits.clear();
                auto found = [&](Rint64 from, Rint64 length, unsigned unit, bool last) {
                    if (nullOnly && unit != 0)
                        return;
                    (last && QChar::isHighSurrogate(unit) ? pendingHits : wideHits).push_back({from, length});
                };
                if (bigEndian)
                    ScanUnits<true>(buffer, got, done, base, unitBits.get(), wide, minimum, filter, found);
                else
                    ScanUnits<false>(buffer, got, done, base, unitBits.get(), wide, minimum, filter, found);
            }
        }
        buffer[0] = bytes[got - 1];
        done += got;
        AddHits(ranges, asciiHits, 0);
        AddHits(ranges, wideHits, 1);
        if (progress) {
            progress->UpdateProgress(got);
            if (progress->cancelState.load() == 1) {
                cancelled = true;
                break;
            }
        }
        if (got < want)
            break;
    }

    if (!cancelled) {
        if (ascii) {
            scan.Finish(asciiRun, asciiHits);
            if (asciiOpen.count >= minimum && !nullOnly)
                asciiHits.push_back({asciiOpen.start, asciiOpen.count});
        }
        if (unicode) {
            scan.Finish(even.run, wideHits);
            scan.Finish(odd.run, wideHits);
            wideHits.insert(wideHits.end(), pendingHits.begin(), pendingHits.end());
            for (const OpenRun& run : wide)
                if (run.count >= minimum && !nullOnly)
                    wideHits.push_back({run.start, run.count * 2});
        }
        AddHits(ranges, asciiHits, 0);
        AddHits(ranges, wideHits, 1);
    }
    ranges->BuildFindViews();
    if (progress)
        progress->PopProgress();
    return cancelled ? -90 : 0;
}

void RFindStrings::AddHits(RFindRanges* ranges, std::vector<Hit>& hits, int unicode)
{
    if (hits.empty())
        return;
    const int record = unicode && ranges->GetNumRecords() == 2 ? 1 : 0;
    ranges->SetCurrentRecord(record);
    const RTextColor color = gTheme ? gTheme->GetFindColor() : RTextColor(-1, -1);
    // The two alignments end their runs at different times: keep the record in start order.
    if (unicode)
        std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.start < b.start; });
    bool first = ranges->GetCurNumRanges() == 0;
    for (const Hit& hit : hits) {
        int index = -1;
        if (unicode) {
            RFindRecord* target = ranges->GetRecord(record);
            RRangeList::Locker lock(target->fHits);
            const int count = target->fHits.GetCount();
            if (count > 0 && std::as_const(target->fHits).Get(count - 1)->start > hit.start) {
                index = target->fHits.FindRange(hit.start);
                if (std::as_const(target->fHits).Get(index)->start <= hit.start)
                    ++index;
            }
        }
        ranges->AddRange(hit.start, hit.size, color, nullptr, index);
        if (first) {
            first = false;
            emit FindStringsUpdated(ranges, hit.start, hit.size);
            fLastUpdate = R_GetTime();
            // A listener may have looked at another record.
            ranges->SetCurrentRecord(record);
        }
    }
    const Ruint64 now = R_GetTime();
    if (now - fLastUpdate > kSignalIntervalMs) {
        emit FindStringsUpdated(ranges, hits.back().start, hits.back().size);
        fLastUpdate = now;
    }
    hits.clear();
}
