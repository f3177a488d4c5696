#pragma once

// Shared by the comparison engine tests: files from bytes over the file engine (with the counting I/O seam of the
// checksum tests), record lists written as short texts, random edit fixtures, and the oracle that checks a record
// list against the two byte strings it describes.

#include "ChecksumEngineFixture.h"
#include "RCompare.h"

#include <ostream>
#include <random>
#include <string>
#include <vector>

inline void PrintTo(const RCompareRecord& r, std::ostream* os)
{
    static const char* const kKinds[] = {"match", "diff", "onlyA", "onlyB"};
    *os << kKinds[r.kind & 3] << " A(" << r.startA << "," << r.sizeA << ") B(" << r.startB << "," << r.sizeB << ")";
}

inline RCompareRecord Match(Rint64 startA, Rint64 startB, Rint64 size)
{
    return {startA, size, startB, size, RCompareRecord::kMatch};
}

inline RCompareRecord Diff(Rint64 startA, Rint64 sizeA, Rint64 startB, Rint64 sizeB)
{
    return {startA, sizeA, startB, sizeB, RCompareRecord::kDifference};
}

inline RCompareRecord OnlyA(Rint64 startA, Rint64 sizeA, Rint64 startB)
{
    return {startA, sizeA, startB, 0, RCompareRecord::kOnlyInA};
}

inline RCompareRecord OnlyB(Rint64 startA, Rint64 startB, Rint64 sizeB)
{
    return {startA, 0, startB, sizeB, RCompareRecord::kOnlyInB};
}

// B made from A by count random inserts, deletes and overwrites of 1 to 64 bytes.
inline QByteArray RandomEdits(const QByteArray& a, int count, unsigned seed)
{
    QByteArray b = a;
    std::mt19937 random(seed);
    for (int i = 0; i < count; ++i) {
        const int length = 1 + int(random() % 64);
        const int at = int(random() % unsigned(std::max<qsizetype>(b.size(), 1)));
        switch (random() % 3) {
        case 0:
            b.insert(at, RandomBytes(length, random()));
            break;
        case 1:
            b.remove(at, length);
            break;
        default:
            b.replace(at, std::min<qsizetype>(length, b.size() - at), RandomBytes(length, random()));
            break;
        }
    }
    return b;
}

// Empty when the records describe [startA, +sizeA) of a and [startB, +sizeB) of b soundly: they cover both ranges
// in order without gap or overlap, no size is negative, matches hold equal bytes and never continue a match, and
// copying the matches from A and every other record's bytes from B rebuilds B's range.
inline std::string CheckRecords(const std::vector<RCompareRecord>& records, const QByteArray& a, const QByteArray& b,
                                Rint64 startA, Rint64 sizeA, Rint64 startB, Rint64 sizeB)
{
    Rint64 atA = startA;
    Rint64 atB = startB;
    QByteArray rebuilt;
    for (size_t i = 0; i < records.size(); ++i) {
        const RCompareRecord& r = records[i];
        const std::string where = "record " + std::to_string(i) + ": ";
        if (r.sizeA < 0 || r.sizeB < 0)
            return where + "negative size";
        if (r.startA != atA || r.startB != atB)
            return where + "gap or overlap";
        switch (r.kind) {
        case RCompareRecord::kMatch:
            if (r.sizeA != r.sizeB || a.mid(r.startA, r.sizeA) != b.mid(r.startB, r.sizeB))
                return where + "match of unequal bytes";
            if (i > 0 && records[i - 1].kind == RCompareRecord::kMatch)
                return where + "match continues a match";
            rebuilt += a.mid(r.startA, r.sizeA);
            break;
        case RCompareRecord::kOnlyInA:
            if (r.sizeB != 0)
                return where + "only in A with bytes in B";
            break;
        case RCompareRecord::kOnlyInB:
            if (r.sizeA != 0)
                return where + "only in B with bytes in A";
            [[fallthrough]];
        default:
            rebuilt += b.mid(r.startB, r.sizeB);
            break;
        }
        atA += r.sizeA;
        atB += r.sizeB;
    }
    if (atA != startA + sizeA || atB != startB + sizeB)
        return "records end before the ranges do";
    if (rebuilt != b.mid(startB, sizeB))
        return "rebuilding B from the records failed";
    return {};
}

class CompareFixture : public ChecksumEngineFixture
{
protected:
    int Compare(RCompare& compare, int type, const QByteArray& a, const QByteArray& b, Rint64 lookahead = 10000,
                Rint64 minimum = 8, Rint64 quick = 512, Rint64 maxRecords = 0)
    {
        return compare.CompareFiles(type, Open(a), Open(b), 0, a.size(), 0, b.size(), lookahead, minimum, quick, 0,
                                    maxRecords);
    }
};
