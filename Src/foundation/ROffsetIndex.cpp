#include "ROffsetIndex.h"

namespace {

int LowBit(int i)
{
    return i & -i;
}

int TopStep(int count)
{
    int step = 1;
    while (step * 2 <= count)
        step *= 2;
    return count > 0 ? step : 0;
}

} // namespace

void ROffsetIndex::Build(const std::vector<Rint64>& values)
{
    fValues.assign(values.begin(), values.end());
    const int n = GetCount();
    fTree.assign(fValues.begin(), fValues.end());
    for (int i = 1; i <= n; ++i) {
        const int parent = i + LowBit(i);
        if (parent <= n)
            fTree[size_t(parent - 1)] += fTree[size_t(i - 1)];
    }
    fTopStep = TopStep(n);
}

void ROffsetIndex::Clear()
{
    fValues.clear();
    fTree.clear();
    fTopStep = 0;
}

void ROffsetIndex::Append(Rint64 value)
{
    fValues.push_back(value);
    const int i = GetCount();
    // The new node sums the values after i - lowbit(i), which are the prefix differences.
    fTree.push_back(value + Prefix(i - 1) - Prefix(i - LowBit(i)));
    fTopStep = TopStep(i);
}

void ROffsetIndex::Add(int index, Rint64 delta)
{
    fValues[size_t(index)] += delta;
    const int n = GetCount();
    for (int i = index + 1; i <= n; i += LowBit(i))
        fTree[size_t(i - 1)] += delta;
}

Rint64 ROffsetIndex::Prefix(int count) const
{
    Rint64 sum = 0;
    for (int i = count; i > 0; i -= LowBit(i))
        sum += fTree[size_t(i - 1)];
    return sum;
}

int ROffsetIndex::CountAtMost(Rint64 limit, bool strict, Rint64* total) const
{
    const int n = GetCount();
    int at = 0;
    Rint64 sum = 0;
    for (int step = fTopStep; step > 0; step /= 2) {
        const int next = at + step;
        if (next > n)
            continue;
        const Rint64 candidate = sum + fTree[size_t(next - 1)];
        if (strict ? candidate < limit : candidate <= limit) {
            at = next;
            sum = candidate;
        }
    }
    if (total)
        *total = sum;
    return at;
}
