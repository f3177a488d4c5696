#include "RVariableName.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <unordered_map>

// Every name in use, by text. Taken only when a thread meets a name its cache does not hold, and when the last
// reference to a name goes; the counts of names in use change without it.
class RVariableNameTable
{
public:
    using Entry = RVariableName::Entry;

    // Never destroyed: names held by static objects and by threads' caches may go after everything else.
    static RVariableNameTable& Get()
    {
        static auto* table = new RVariableNameTable;
        return *table;
    }

    // A reference to the name's entry, made when it is new.
    Entry* Find(std::string_view text)
    {
        const std::lock_guard<std::mutex> guard(mutex);
        const auto found = entries.find(text);
        if (found != entries.end()) {
            RVariableName::Retain(found->second);
            return found->second;
        }
        auto* entry = new Entry{std::string(text)};
        try {
            entries.emplace(entry->text, entry);
        } catch (...) {
            delete entry;
            throw;
        }
        return entry;
    }

    // The count is taken under the lock, so a Find cannot hand out an entry between its last reference going and
    // its leaving the table.
    void Drop(Entry* entry) noexcept
    {
        {
            const std::lock_guard<std::mutex> guard(mutex);
            if (entry->references.fetch_sub(1, std::memory_order_acq_rel) != 1)
                return;
            entries.erase(std::string_view(entry->text));
        }
        delete entry;
    }

    // The empty name and "__" are always there.
    size_t Count()
    {
        const std::lock_guard<std::mutex> guard(mutex);
        return entries.size() - 2;
    }

    // The names a thread made last, by the address of the text they were made from: a run declares its variables
    // with the parse tree's names, the same few addresses over and over, and a hit costs a string comparison
    // instead of a hash and the lock. The text is compared, so an address that now holds another name only misses.
    // Each slot holds a reference, so a cached name stays in the table while the thread lives.
    class Cache
    {
    public:
        Cache() = default;
        Cache(const Cache&) = delete;
        Cache& operator=(const Cache&) = delete;
        ~Cache()
        {
            for (Slot& slot : recent) {
                if (slot.entry)
                    RVariableName::Release(slot.entry);
            }
        }

        Entry* Find(const char* text)
        {
            Slot& slot = recent[(std::uintptr_t(text) * UINT64_C(0x9E3779B97F4A7C15)) >> (64 - kSlotBits)];
            if (slot.text == text && std::strcmp(slot.entry->text.c_str(), text) == 0) {
                RVariableName::Retain(slot.entry);
                return slot.entry;
            }
            Entry* entry = Get().Find(std::string_view(text));
            RVariableName::Retain(entry);
            if (slot.entry)
                RVariableName::Release(slot.entry);
            slot = {text, entry};
            return entry;
        }

    private:
        static constexpr int kSlotBits = 8;
        struct Slot
        {
            const char* text = nullptr;
            Entry* entry = nullptr;
        };
        std::array<Slot, size_t(1) << kSlotBits> recent{};
    };

private:
    RVariableNameTable()
    {
        auto* temporary = new Entry{std::string("__"), {0}, true};
        entries.emplace(std::string_view(), RVariableName::Empty());
        entries.emplace(temporary->text, temporary);
    }

    std::mutex mutex;
    std::unordered_map<std::string_view, Entry*> entries;
};

size_t RVariableName::LiveCount()
{
    return RVariableNameTable::Get().Count();
}

RVariableName::Entry* RVariableName::Intern(const char* text)
{
    if (!text || !*text)
        return Empty();
    static thread_local RVariableNameTable::Cache cache;
    return cache.Find(text);
}

RVariableName::Entry* RVariableName::Intern(std::string_view text)
{
    if (text.empty())
        return Empty();
    return RVariableNameTable::Get().Find(text);
}

void RVariableName::ReleaseCounted(Entry* entry) noexcept
{
    size_t references = entry->references.load(std::memory_order_relaxed);
    while (references > 1) {
        if (entry->references.compare_exchange_weak(references, references - 1, std::memory_order_release,
                                                    std::memory_order_relaxed))
            return;
    }
    RVariableNameTable::Get().Drop(entry);
}
