#pragma once

#include "RColor.h"
#include "RVariableAttributes.h"
#include "RVariableFlags.h"
#include "RVariableName.h"
#include "RVariant.h"

#include <atomic>

class RQuickList;
struct _node;

// One variable of a run: a file variable covering bytes of the target file, a local that owns a value, or a
// short-lived temporary. A variable owns its children (the RVariable members, unless FLAG_REFERENCE is set) and its
// value (unless it is a reference that wraps another's value); deleting it frees them.
class RVariable
{
public:
    RVariable() = default;
    ~RVariable();
    RVariable(const RVariable&) = delete;
    RVariable& operator=(const RVariable&) = delete;
    // Variables count against the running template's memory (RRunMemory), as its values do, and come from the
    // running compile's pool (RVariablePool) when there is one.
    static void* operator new(size_t size);
    static void operator delete(void* pointer, size_t size) noexcept;

    bool IsReference() const { return (flags & FLAG_REFERENCE) != 0; }
    bool IsLocal() const { return (flags & FLAG_LOCAL) != 0; }
    bool IsTemporary() const { return (flags & FLAG_TEMPORARY) != 0; }
    // The element count as results rows show it: a single structure still being built is no array.
    Rint64 ShownCount() const { return (flags & FLAG_BODY_RUNNING) ? -1 : count; }

    // The values few variables have; the default ones when there are none.
    const RVariableAttributes& Attributes() const { return attributes ? attributes->values : kNoAttributes; }
    void SetAttributes(const RVariableAttributes& values);
    // The other's values, held by both: temporaries copy a variable's attributes each time it is read.
    void ShareAttributes(const RVariable& other) noexcept;
    void SetDisasmMode(int mode);

    RVariableName name; // "__" for a temporary that wraps a value
    Rint64 start = 0;   // absolute file offset; for an element of a local array, its index
    Rint64 size = 0;
    Rint64 count = -1; // array elements; -1 a scalar or single structure
    RQuickList* children = nullptr;
    RVariable* parent = nullptr;  // borrowed
    RVariant* value = nullptr;    // locals and temporaries only; file variables are read on each use
    _node* declaration = nullptr; // borrowed
    Ruint64 flags = 0;
    RTextColor color{gColorNone, gColorNone}; // a pending colour function keeps its index here
    int duplicate = -1;                       // index among same-named siblings; -1 when the name is unique
    unsigned short typeId = 0;                // see RTypedef.h
    unsigned char bitWidth = 0;               // 0 unless a bitfield
    unsigned char bitOffset = 0;

private:
    // Held by the variables that have these values (copies, and members given them by one declaration); never
    // changed once shared.
    struct SharedAttributes
    {
        std::atomic<int> references{1};
        RVariableAttributes values;
    };
    static constexpr RVariableAttributes kNoAttributes{};
    void DropAttributes() noexcept;
    static void FreeAttributes(SharedAttributes* record) noexcept;

    // The records this thread made last, each with a reference of its own (see RVariable.cpp).
    static constexpr int kLastAttributesBits = 4;
    static thread_local SharedAttributes* sLastAttributes[1 << kLastAttributesBits];
    static SharedAttributes*& LastAttributesSlot(const RVariableAttributes& values) noexcept;
    struct LastAttributesRelease
    {
        ~LastAttributesRelease();
    };
    static thread_local LastAttributesRelease sLastAttributesRelease;
    static void KeepLastAttributes(SharedAttributes* record) noexcept;
    static void ForgetLastAttributes(SharedAttributes* record) noexcept;

    SharedAttributes* attributes = nullptr;
};
