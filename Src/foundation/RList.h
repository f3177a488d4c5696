#pragma once

#include "RTypes.h"

#include <algorithm>
#include <memory>

// Capacity after an insert into a full array: First for an empty one, else twice the old one.
// Throws std::length_error when the result does not fit an int.
int R_GrowListCapacity(int Capacity, int First);

// Capacity that makes room for NewCount items: starts at Capacity (First when 0) and doubles while
// it is at most NewCount, so it ends above NewCount. Throws std::length_error when no int capacity
// can hold NewCount items.
int R_FitListCapacity(int Capacity, int First, Rint64 NewCount);

// The array mechanics shared by the list classes; each class checks its indices before calling.
// A new array is fully built before the old one is let go, so a failed allocation changes nothing.
// Arrays says where a class keeps its array: Get gives the current one, Make a new one of at least the
// capacity asked (it may raise capacity to what the array holds), Adopt makes a new one current and
// lets the old one go. Most classes keep theirs on the heap in a std::unique_ptr.

template <class T> struct RHeapListArrays
{
    std::unique_ptr<T[]>& List;
    T* Get() const { return List.get(); }
    T* Make(int& Capacity) const { return new T[size_t(Capacity)]; }
    void Adopt(T* Fresh) const { List.reset(Fresh); }
};

template <class Arrays> void R_ResizeListArray(const Arrays& List, int& Count, int& Capacity, int NewCapacity)
{
    int capacity = NewCapacity;
    auto* fresh = NewCapacity == 0 ? nullptr : List.Make(capacity);
    const int kept = std::min(Count, NewCapacity);
    std::copy(List.Get(), List.Get() + kept, fresh);
    List.Adopt(fresh);
    Capacity = capacity;
    Count = kept;
}

template <class Arrays, class T>
void R_InsertListItem(const Arrays& List, int& Count, int& Capacity, int First, int Index, const T& Item)
{
    const T value = Item; // Item may be one of the slots that move
    auto* items = List.Get();
    if (Count == Capacity) {
        int grown = R_GrowListCapacity(Capacity, First);
        auto* fresh = List.Make(grown);
        std::copy(items, items + Index, fresh);
        std::copy(items + Index, items + Count, fresh + Index + 1);
        fresh[Index] = value;
        List.Adopt(fresh);
        Capacity = grown;
    } else {
        std::copy_backward(items + Index, items + Count, items + Count + 1);
        items[Index] = value;
    }
    ++Count;
}

template <class Arrays> void R_OpenListGap(const Arrays& List, int& Count, int& Capacity, int First, int Index, int n)
{
    const Rint64 newCount = Rint64(Count) + n;
    if (newCount >= Capacity)
        R_ResizeListArray(List, Count, Capacity, R_FitListCapacity(Capacity, First, newCount));
    auto* items = List.Get();
    std::copy_backward(items + Index, items + Count, items + Count + n);
    Count += n;
}

template <class T> void R_ResizeListArray(std::unique_ptr<T[]>& List, int& Count, int& Capacity, int NewCapacity)
{
    R_ResizeListArray(RHeapListArrays<T>{List}, Count, Capacity, NewCapacity);
}

template <class T>
void R_InsertListItem(std::unique_ptr<T[]>& List, int& Count, int& Capacity, int First, int Index, const T& Item)
{
    R_InsertListItem(RHeapListArrays<T>{List}, Count, Capacity, First, Index, Item);
}

template <class T>
void R_OpenListGap(std::unique_ptr<T[]>& List, int& Count, int& Capacity, int First, int Index, int n)
{
    R_OpenListGap(RHeapListArrays<T>{List}, Count, Capacity, First, Index, n);
}

template <class T> void R_CloseListGap(T* List, int& Count, int Index, int n)
{
    std::copy(List + Index + n, List + Count, List + Index);
    Count -= n;
}

// A growable array of untyped pointers. The list owns its array, never the items. Not thread-safe:
// a caller that shares one between threads locks it itself.
class RList
{
public:
    RList() = default;
    virtual ~RList();
    RList(const RList&) = delete;
    RList& operator=(const RList&) = delete;

    int GetCount() const { return Count; }
    int GetCapacity() const { return Capacity; }
    bool IsEmpty() const { return Count == 0; }
    void** Items() const { return List; }
    void* Get(int Index) const;
    void Set(int Index, void* Item);

    void SetCapacity(int NewCapacity);
    // Slots above the old count are not cleared.
    void SetCount(int NewCount);

    // Index -1 appends.
    void Insert(int Index, void* Item);
    // Appends; the common case of room left stays inline.
    void Add(void* Item)
    {
        if (Count < Capacity)
            List[Count++] = Item;
        else
            Insert(Count, Item);
    }
    // Opens a gap of n slots at Index; the caller fills it.
    void InsertRange(int Index, int n);
    virtual void Delete(int Index);
    void DeleteRange(int Index, int n);
    virtual void Clear();

    int Find(const void* Item) const;
    // Returns the index the item had, or -1.
    int Remove(const void* Item);
    void Sort(int (*Compare)(const void*, const void*));

protected:
    // Where the array lives: the heap, unless a subclass keeps arrays of its own. The list calls NewArray for the
    // new array before DeleteArray for the old one; NewArray may give more room than asked and says how much in
    // NewCapacity. A subclass that overrides them calls FreeArray in its own destructor, as this class's
    // destructor no longer reaches the override.
    virtual void** NewArray(int& NewCapacity);
    virtual void DeleteArray(void** Array) noexcept;
    void FreeArray() noexcept;

    void** List = nullptr;
    int Count = 0;
    int Capacity = 0;

private:
    // The list's array as the shared mechanics above see it, through the hooks.
    struct OwnArrays
    {
        RList* Owner;
        void** Get() const { return Owner->List; }
        void** Make(int& NewCapacity) const { return Owner->NewArray(NewCapacity); }
        void Adopt(void** Fresh) const
        {
            Owner->DeleteArray(Owner->List);
            Owner->List = Fresh;
        }
    };
    OwnArrays Arrays() { return OwnArrays{this}; }
};
