#pragma once

#include "RList.h"

#include <cstdio>

class RConverter;

// The list of converter records, which owns its records. It stands in for the configuration store's list until
// that store exists; the store then uses the static helpers for its own list (defaults on a first start, else
// the records of the configuration file).
//
// Main thread only.
class RConverterList
{
public:
    RConverterList() = default;
    ~RConverterList();
    RConverterList(const RConverterList&) = delete;
    RConverterList& operator=(const RConverterList&) = delete;

    int GetCount() const { return fConverters.GetCount(); }
    RConverter* Get(int index) const;
    RList& GetList() { return fConverters; }

    void SetDefaults() { CreateDefaultConverters(fConverters); }
    // A 32-bit count and the records, as the configuration file holds them; both 0.
    int Read(FILE* file, int version) { return ReadConverters(fConverters, file, version); }
    int Write(FILE* file) const { return WriteConverters(fConverters, file); }

    // The helpers for any RList of RConverter*. Each replaces what the target list held, freeing its records.
    // The four defaults: "&ASCII to EBCDIC" and "&EBCDIC to ASCII" (kind 0), "A&SCII to UNICODE" (1),
    // "&UNICODE to ASCII" (2).
    static void CreateDefaultConverters(RList& list);
    static void CopyConverters(RList& target, const RList& source);
    static void ClearConverters(RList& list);
    static int ReadConverters(RList& list, FILE* file, int version);
    static int WriteConverters(const RList& list, FILE* file);

private:
    RList fConverters;
};

// Never null.
extern RConverterList* gConverterList;

// Start-up: the default records while the list is empty. Main thread.
void R_InitializeConverters();
