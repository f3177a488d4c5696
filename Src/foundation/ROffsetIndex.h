#pragma once

#include "RTypes.h"

#include <vector>

// A Fenwick tree over a sequence of signed 64-bit values: the sum of the first n values, a change of one value
// and the search for how many leading sums stay under a limit all cost O(log n). Lists that move every later
// item on an edit keep their items' offsets relative to one another in it, so that a move is one change here.
//
// Threads: none of its own; guarded by its owner.
class ROffsetIndex
{
public:
    int GetCount() const { return int(fValues.size()); }
    Rint64 GetValue(int index) const { return fValues[size_t(index)]; }
    const std::vector<Rint64>& GetValues() const { return fValues; }

    // Replaces the sequence, in O(n).
    void Build(const std::vector<Rint64>& values);
    void Clear();
    // Appends one value, in O(log n).
    void Append(Rint64 value);
    // values[index] += delta.
    void Add(int index, Rint64 delta);
    // The sum of the first count values.
    Rint64 Prefix(int count) const;
    // The largest n >= 1 whose sum of the first n values is at most limit (below it when strict), 0 when there is
    // none. The sums from the first on must not decrease; then it is a binary search over them. sum, when given,
    // receives the sum of the values counted.
    int CountAtMost(Rint64 limit, bool strict = false, Rint64* sum = nullptr) const;

private:
    std::vector<Rint64> fValues;
    std::vector<Rint64> fTree; // fTree[i - 1] sums values (i - lowbit(i), i], 1-based i
    int fTopStep = 0;          // the highest power of two up to the count
};
