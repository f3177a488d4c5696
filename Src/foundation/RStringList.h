#pragma once

#include "RList.h"

#include <QString>

// A growable array of strings that the list owns: it stores copies and frees them. Same growth and
// index rules as RList.
class RStringList
{
public:
    RStringList() = default;
    ~RStringList();
    RStringList(const RStringList&) = delete;
    RStringList& operator=(const RStringList&) = delete;

    int GetCount() const { return Count; }
    int GetCapacity() const { return Capacity; }
    bool IsEmpty() const { return Count == 0; }
    QString** Items() const { return List.get(); }
    QString* Get(int Index) const;
    void Set(int Index, const QString& Text);

    // Shrinking frees the strings that no longer fit.
    void SetCapacity(int NewCapacity);
    // New slots hold empty strings.
    void SetCount(int NewCount);

    // Stores a copy of the text, an empty string for null. Index -1 appends.
    void Insert(int Index, const QString* Text);
    void Add(const QString* Text) { Insert(Count, Text); }
    void Add(const QString& Text) { Insert(Count, &Text); }
    // The gap holds empty strings.
    void InsertRange(int Index, int n);
    void Delete(int Index);
    void DeleteRange(int Index, int n);
    void Clear();

    // Case-sensitive; null finds an empty string.
    int Find(const QString* Text) const;
    // Ascending order of UTF-16 code units.
    void Sort();
    static int SortCompare(const void* A, const void* B);
    // 0 when both lists hold the same strings in the same order, else 1.
    int Compare(const RStringList& Other) const;
    void Copy(const RStringList& Other);

private:
    void FreeStrings(int From, int To);

    std::unique_ptr<QString*[]> List;
    int Count = 0;
    int Capacity = 0;
};
