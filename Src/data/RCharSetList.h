#pragma once

#include "RList.h"

#include <QString>

class RCharSet;

// The list of character sets, which owns its sets. It stands in for the configuration store's list until that store
// exists, which will then fill it (defaults on a first start, else the records of the configuration file).
//
// Threads: any thread may look up; the list is changed or replaced on the main thread while no conversion runs.
class RCharSetList
{
public:
    RCharSetList() = default;
    ~RCharSetList();
    RCharSetList(const RCharSetList&) = delete;
    RCharSetList& operator=(const RCharSetList&) = delete;

    int GetCount() const { return fSets.GetCount(); }
    RCharSet* Get(int index) const;
    // The RList of RCharSet* itself, for the configuration's reader and writer.
    RList& GetList() { return fSets; }

    // Frees the current sets, takes over those of the list given (which is left empty) and forgets the look-ups.
    void Replace(RList& sets);
    // Replaces the list by the built-in sets.
    void SetDefaults();

    // The first set with the id, or null.
    RCharSet* FindCharSetByID(int id) const;
    // Finds a set by its display name without "&" marks (case-sensitive). A trailing " (Little Endian)" or
    // " (Big Endian)" is dropped and sets *byteOrder to 0 or 1; otherwise *byteOrder is -1.
    RCharSet* FindCharSetFromText(const QString& text, int* byteOrder) const;
    // Gives the set recent-use position 1 and moves the sets more recent than its old place one place older.
    void MoveCharSetToRecentTop(RCharSet* set);
    // The next id for a new custom set, from the counter kept in gSettings.
    static int TakeNextCustomID();

private:
    void FreeSets();

    RList fSets;
};

// Never null.
extern RCharSetList* gCharSetList;

// Start-up, after R_InitializeCustomCodecs: fills the list with the built-in sets when it is empty and lets the
// foundation's conversions resolve set ids through it. Main thread.
void R_InitializeCharSets();
