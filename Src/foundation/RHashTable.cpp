#include "RHashTable.h"

#include "RAssert.h"

#include <climits>
#include <cstring>

namespace {

constexpr std::array<std::uint32_t, 256> MakeHashTable()
{
    std::array<std::uint32_t, 256> table{};
    std::uint32_t state = 0xB97F85;
    table[0] = state;
    for (size_t i = 1; i < table.size(); ++i) {
        state = state * 1664525u + 1013904223u;
        table[i] = (state ^ (state >> 15)) & 0x7FFFFFFFu;
    }
    return table;
}

// The add count at which a table of 2^k buckets doubles: about Size * log2(Size), a mean chain
// length of log2(Size). Fixed values (a few are one below the exact product) so that tables grow at
// the same counts in every build. Above 2^26 buckets the product exceeds an int; those tables wait
// for the add count to saturate.
constexpr int kThresholds[] = {
    0,        2,         8,         23,        64,         160,     383,     895,     2048,    4608,     10240,
    22528,    49151,     106495,    229375,    491519,     1048576, 2228224, 4718592, 9961472, 20971520, 44040192,
    92274688, 192937983, 402653183, 838860799, 1744830463, INT_MAX, INT_MAX, INT_MAX, INT_MAX,
};

int ThresholdFor(int Size)
{
    int k = 0;
    while ((1 << k) < Size)
        ++k;
    return kThresholds[k];
}

} // namespace

// Built at compile time, so it is ready before any static initialiser hashes a key.
constinit const std::array<std::uint32_t, 256> gHashTable = MakeHashTable();

RHashTable::RHashTable(int n)
    : Size(n > 1 && IsPowerOf2(n) ? n : 2), Threshold(ThresholdFor(Size)), Buckets(new RHashEntry*[size_t(Size)]())
{
}

RHashTable::~RHashTable()
{
    Clear();
}

std::uint32_t RHashTable::Hash(const char* Key)
{
    std::uint32_t hash = gHashTable[0];
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(Key); *p; ++p)
        hash ^= gHashTable[*p];
    return hash;
}

RHashEntry* RHashTable::FindRec(const char* Key) const
{
    for (RHashEntry* entry = Buckets[Bucket(Key)]; entry; entry = entry->Next) {
        if (std::strcmp(entry->Key, Key) == 0)
            return entry;
    }
    return nullptr;
}

void* RHashTable::Find(const char* Key) const
{
    const RHashEntry* entry = FindRec(Key);
    return entry ? entry->Data : nullptr;
}

void RHashTable::Add(const char* Key, void* Data, bool Replace)
{
    if (Replace) {
        if (RHashEntry* entry = FindRec(Key)) {
            entry->Key = Key;
            entry->Data = Data;
            return;
        }
    }
    if (AddCount == Threshold && Size <= INT_MAX / 2)
        ExpandTable(Size * 2);
    RHashEntry*& head = Buckets[Bucket(Key)];
    head = new RHashEntry{Key, Data, head};
    if (AddCount < INT_MAX)
        ++AddCount;
}

int RHashTable::Remove(const char* Key)
{
    for (RHashEntry** link = &Buckets[Bucket(Key)]; *link; link = &(*link)->Next) {
        RHashEntry* entry = *link;
        if (std::strcmp(entry->Key, Key) == 0) {
            *link = entry->Next;
            delete entry;
            return 1;
        }
    }
    return 0;
}

void RHashTable::ExpandTable(int NewSize)
{
    R_ASSERT(IsPowerOf2(NewSize));
    std::unique_ptr<RHashEntry*[]> fresh(new RHashEntry*[size_t(NewSize)]());
    // Tails of the new chains: entries keep their order, so among equal keys the newest stays in
    // front and still shadows the older ones.
    std::unique_ptr<RHashEntry**[]> tails(new RHashEntry**[size_t(NewSize)]);
    for (int i = 0; i < NewSize; ++i)
        tails[i] = &fresh[i];
    const std::uint32_t mask = std::uint32_t(NewSize - 1);
    for (int i = 0; i < Size; ++i) {
        for (RHashEntry* entry = Buckets[i]; entry;) {
            RHashEntry* next = entry->Next;
            RHashEntry**& tail = tails[Hash(entry->Key) & mask];
            entry->Next = nullptr;
            *tail = entry;
            tail = &entry->Next;
            entry = next;
        }
    }
    Buckets = std::move(fresh);
    Size = NewSize;
    Threshold = ThresholdFor(Size);
}

void RHashTable::Clear()
{
    for (int i = 0; i < Size; ++i) {
        for (RHashEntry* entry = Buckets[i]; entry;) {
            RHashEntry* next = entry->Next;
            delete entry;
            entry = next;
        }
        Buckets[i] = nullptr;
    }
}
