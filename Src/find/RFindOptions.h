#pragma once

// The options of one find or replace run.
struct RFindOptions
{
    // With defaults true every field takes its default; the command-line replace starts from these.
    explicit RFindOptions(int defaults = 1)
    {
        if (defaults)
            Reset();
    }
    void Reset()
    {
        padWithZeros = 0;
        matchCase = 0;
        matchWholeWord = 0;
        searchMode = kPlain;
        allDocuments = 0;
    }

    enum
    {
        kPlain = 0,
        kWildcards = 1,
        kRegularExpression = 2
    };

    int padWithZeros = 0;
    int matchCase = 0;
    int matchWholeWord = 0;
    int searchMode = kPlain;
    // A replace over every open document instead of the active one.
    int allDocuments = 0;
};
