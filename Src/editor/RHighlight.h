#pragma once

#include "RColor.h"
#include "RTypes.h"

#include <QString>
#include <array>
#include <cstdio>
#include <memory>
#include <vector>

class RRangeList;

// One range text of a highlight rule with its colour pair.
class RHighlightRecord
{
public:
    RHighlightRecord() = default;
    RHighlightRecord(const QString& text, const RTextColor& color) : fText(text), fColor(color) {}

    QString fText;
    RTextColor fColor{gColorNone, gColorNone};
};

// A rule that colours bytes by their values: byte values, 16-bit values in the document's byte order, or (method 2)
// an expression the highlight thread matches. The range texts compile into a colour index per value.
// Threads: the main thread owns the rule; the highlight thread only fills the match list under its own lock.
class RHighlight
{
public:
    static constexpr int kMethodBytes = 0;
    static constexpr int kMethodShorts = 1;
    static constexpr int kMethodExpression = 2;
    // Colour indexes run from 1; in 16-bit mode 255 marks a page of mixed entries.
    static constexpr int kMaxRecordsBytes = 255;
    static constexpr int kMaxRecordsShorts = 254;
    // Range texts are read in their 8-bit form up to this many bytes.
    static constexpr int kMaxTextBytes = 1023;

    RHighlight();
    ~RHighlight();
    RHighlight(const RHighlight&) = delete;
    RHighlight& operator=(const RHighlight&) = delete;

    // Each record change marks the map stale. The rule takes the record.
    void AddRecord(RHighlightRecord* record);
    void AddRecord(const QString& text, const RTextColor& color);
    void InsertRecord(int index, RHighlightRecord* record);
    void InsertRecord(int index, const QString& text, const RTextColor& color);
    void DeleteRecord(int index);
    int GetNumRecords() const { return int(fRecords.size()); }
    RHighlightRecord* GetRecord(int index) const { return fRecords[size_t(index)].get(); }

    // The first record's text. SetRanges changes it in place and leaves the map as it is.
    QString GetRanges() const;
    void SetRanges(const QString& text);

    void SetMethod(int method);
    // fColor with the custom colour on, else the theme's highlight pair of the mode.
    RTextColor GetSolidColor(int textMode) const;

    // 0, or the parse error of the first record that failed (the map stays stale then).
    int CreateMap();
    // Lays the rule's colours over one entry per byte. byteOrder 1 is big-endian.
    void ColorArea(Rint64 pos, Rint64 count, const unsigned char* bytes, RTextColor* colors, int byteOrder, int solid,
                   int textMode);

    RRangeList* CreateHighlightRanges();
    void ClearHighlightRanges();

    // A new rule with the settings and copies of the records; its map is stale.
    RHighlight* Copy() const;

    // 0, or -1 when the stream failed. Read replaces the records. Files are written at the newest version; older
    // layouts are for tests of the reader.
    int Write(FILE* file, int version = 17013) const;
    int Read(FILE* file, int version);

    // How many maps were built; a measure of staleness for callers that cache.
    int GetBuildCount() const { return fBuildCount; }

    QString fName;
    int fVisible = 1;
    int fID = -1;
    std::vector<std::unique_ptr<RHighlightRecord>> fRecords;
    int fMethod = kMethodBytes;
    int fCustomColor = 0;
    RTextColor fColor{0xffbe7d, gColorNone};
    int fScope = 1;
    int fMatchCase = 0;
    int fWholeWord = 0;
    int fMapStale = 1;
    std::unique_ptr<std::array<unsigned char, 256>> fMap;
    std::unique_ptr<std::array<std::unique_ptr<std::array<unsigned char, 256>>, 256>> fPages;
    int fColorCount = 0;
    std::unique_ptr<std::array<RTextColor, 256>> fColors;
    std::unique_ptr<RRangeList> fRanges;

private:
    int Transfer(FILE* file, bool reading, int version);
    // Sets the map entries of the values of one record's text to index; returns its parse error or 0.
    int ApplyRanges(const QString& text, int index);
    void SetValues(quint64 low, quint64 high, unsigned char index);

    int fBuildCount = 0;
};
