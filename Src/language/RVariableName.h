#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>

// The name of a variable: a pointer to one shared, immutable copy of the text. A run declares hundreds of thousands
// of variables under a few names, so each holds a word instead of a string of its own. Equal names share one copy,
// which makes comparing two names a pointer comparison.
//
// A copy lives while a name refers to it, then leaves the process-wide table, so names that scripts or watches make
// at run time do not pile up across runs. Names may be made, copied and dropped on any thread.
class RVariableName
{
public:
    RVariableName() noexcept : entry(Empty()) {}
    RVariableName(const char* text) : entry(Intern(text)) {}
    RVariableName(std::string_view text) : entry(Intern(text)) {}
    RVariableName(const std::string& text) : entry(Intern(std::string_view(text))) {}
    RVariableName(const RVariableName& other) noexcept : entry(other.entry) { Retain(entry); }
    RVariableName(RVariableName&& other) noexcept : entry(other.entry) { other.entry = Empty(); }
    ~RVariableName() { Release(entry); }

    RVariableName& operator=(const RVariableName& other) noexcept
    {
        Retain(other.entry);
        Release(entry);
        entry = other.entry;
        return *this;
    }
    RVariableName& operator=(RVariableName&& other) noexcept
    {
        if (this != &other) {
            Release(entry);
            entry = other.entry;
            other.entry = Empty();
        }
        return *this;
    }
    RVariableName& operator=(const char* text) { return *this = RVariableName(text); }
    RVariableName& operator=(std::string_view text) { return *this = RVariableName(text); }
    RVariableName& operator=(const std::string& text) { return *this = RVariableName(text); }

    const std::string& str() const noexcept { return entry->text; }
    operator const std::string&() const noexcept { return entry->text; }
    const char* c_str() const noexcept { return entry->text.c_str(); }
    size_t size() const noexcept { return entry->text.size(); }
    bool empty() const noexcept { return entry->text.empty(); }

    bool operator==(const RVariableName& other) const noexcept { return entry == other.entry; }
    bool operator==(std::string_view text) const noexcept { return entry->text == text; }
    bool operator==(const char* text) const { return entry->text == text; }
    bool operator==(const std::string& text) const noexcept { return entry->text == text; }

    // How many distinct names the process holds, for tests that check that dropped names leave.
    static size_t LiveCount();

private:
    struct Entry
    {
        std::string text;
        std::atomic<size_t> references{1};
        bool permanent = false; // the empty name and "__": never counted, never freed
    };

    // Never destroyed, so that names in static objects and in exiting threads can still reach it.
    static Entry* Empty() noexcept
    {
        static Entry* const empty = new Entry{std::string(), {0}, true};
        return empty;
    }
    static Entry* Intern(const char* text);
    static Entry* Intern(std::string_view text);
    static void Retain(Entry* entry) noexcept
    {
        if (!entry->permanent)
            entry->references.fetch_add(1, std::memory_order_relaxed);
    }
    static void Release(Entry* entry) noexcept
    {
        if (!entry->permanent)
            ReleaseCounted(entry);
    }
    static void ReleaseCounted(Entry* entry) noexcept;

    friend class RVariableNameTable;

    Entry* entry;
};

static_assert(sizeof(RVariableName) == sizeof(void*));
