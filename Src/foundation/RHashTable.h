#pragma once

#include <array>
#include <cstdint>
#include <memory>

// Per-byte values of the key hash; entry 0 is the seed.
extern const std::array<std::uint32_t, 256> gHashTable;

struct RHashEntry
{
    const char* Key;
    void* Data;
    RHashEntry* Next;
};

// Pointers stored under C-string keys in power-of-two buckets. Keys are not copied: the caller keeps
// each key alive and unchanged while its entry exists. The table owns its entries, never keys or
// data. Not thread-safe.
class RHashTable
{
public:
    // Buckets: n when it is a power of two above 1, else 2.
    explicit RHashTable(int n);
    ~RHashTable();
    RHashTable(const RHashTable&) = delete;
    RHashTable& operator=(const RHashTable&) = delete;

    static bool IsPowerOf2(int n) { return n > 0 && (n & (n - 1)) == 0; }
    // Order-free over the key's bytes, so permutations of one key share a bucket.
    static std::uint32_t Hash(const char* Key);
    int Bucket(const char* Key) const { return int(Hash(Key) & std::uint32_t(Size - 1)); }

    RHashEntry* FindRec(const char* Key) const;
    void* Find(const char* Key) const;
    // With Replace an existing entry of an equal key takes the new key and data. Otherwise a new
    // entry shadows any older one of an equal key until it is removed.
    void Add(const char* Key, void* Data, bool Replace);
    // Removes the newest entry of an equal key; 1, or 0 when there is none.
    int Remove(const char* Key);
    // Redistributes every entry over NewSize (a power of two) buckets.
    void ExpandTable(int NewSize);
    // Frees every entry; the buckets stay.
    void Clear();

    int GetSize() const { return Size; }
    int GetAddCount() const { return AddCount; }
    int GetThreshold() const { return Threshold; }
    const RHashEntry* GetChain(int Index) const { return Buckets[Index]; }

private:
    int Size;
    // Counts every new entry and is never lowered, so growth follows the history of adds.
    int AddCount = 0;
    int Threshold;
    std::unique_ptr<RHashEntry*[]> Buckets;
};
