#pragma once

// Fakes of the result owners that range upkeep drives, each writing what it was asked into one shared log, and a
// frame that logs its panel refreshes into the same log, so that a test sees the order of the calls.

#include "QuietFrame.h"
#include "RBreakpoints.h"
#include "RChecksumPass.h"
#include "RCompareRanges.h"
#include "RDocumentResultFactory.h"
#include "RDocumentSymbols.h"
#include "RDocumentSyntax.h"
#include "RFindRanges.h"
#include "RHistogram.h"

#include <QThread>
#include <algorithm>
#include <string>
#include <vector>

using CallLog = std::vector<std::string>;

inline const char* EditName(int type)
{
    static const char* const names[] = {"reload", "delete", "insert", "change"};
    return type >= 0 && type <= 3 ? names[type] : "other";
}

class RangesFrame : public QuietFrame
{
public:
    explicit RangesFrame(CallLog* log) : fLog(log) {}

    void UpdateNavigation(TFormEdit*, int type, Rint64, Rint64) override
    {
        fLog->push_back(std::string("navigation ") + EditName(type));
        navigationThreads.push_back(QThread::currentThread());
    }
    void UpdateStatusBarCharSet() override { fLog->push_back("character set field"); }
    void UpdateBookmarkedFiles() override { fLog->push_back("bookmarked files"); }
    void RefreshFindResults() override { fLog->push_back("find panel"); }
    void RefreshFindInFiles() override { fLog->push_back("find in files panel"); }
    void RefreshCompare() override { fLog->push_back("compare panel"); }
    void RefreshBreakpoints() override { fLog->push_back("breakpoints panel"); }
    void RefreshBookmarks() override { fLog->push_back("bookmarks panel"); }
    void RefreshVariables() override { fLog->push_back("variables panel"); }
    RFindRanges* GetFindInFileRanges(int) override { return findInFiles; }

    RFindRanges* findInFiles = nullptr;
    std::vector<QThread*> navigationThreads;

private:
    CallLog* fLog;
};

// The hits of results lists as plain values.
struct Hit
{
    Rint64 start, size;
    bool operator==(const Hit&) const = default;
};
using HitRecord = std::vector<Hit>;

inline HitRecord HitsOf(RFindRanges& ranges, int record)
{
    HitRecord hits;
    if (RFindRecord* r = ranges.GetRecord(record))
        for (int i = 0; i < r->fHits.GetCount(); ++i)
            hits.push_back({r->fHits.Get(i)->start, r->fHits.Get(i)->size});
    return hits;
}

// Replaces the list's records by these.
inline void SetHits(RFindRanges& ranges, const std::vector<HitRecord>& records)
{
    ranges.Clear();
    for (int i = 0; i < int(records.size()); ++i) {
        ranges.AddFindRecord(i, QStringLiteral("file"), QStringLiteral("x"), 64, 0, QString(), 0, 1, 0, 0);
        for (const Hit& hit : records[size_t(i)])
            ranges.AddRange(hit.start, hit.size, RTextColor(0x111111, 0x222222));
    }
    ranges.BuildFindViews();
}

class LoggingSyntaxTree : public RDocumentSyntax
{
public:
    explicit LoggingSyntaxTree(CallLog* log) : fLog(log) {}
    int ApplySyntaxHighlighting(Rint64, Rint64, const unsigned char*, RTextColor*) override { return 0; }
    int UpdateRanges(int type, Rint64, Rint64, int) override
    {
        fLog->push_back(std::string("syntax ") + EditName(type));
        return 0;
    }
    int CalculateMatchingBraces(Rint64, Rint64*, Rint64*, Rint64*, Rint64*, int*) override { return -1; }
    int CalculateExpandSelection(Rint64, Rint64, Rint64*, Rint64*) override { return -1; }
    int PrintTree(const QString&, Rint64, Rint64) override { return -1; }

private:
    CallLog* fLog;
};

class LoggingSymbols : public RDocumentSymbols
{
public:
    LoggingSymbols(CallLog* log, std::string name) : fLog(log), fName(std::move(name)) {}
    void UpdateRanges(int, Rint64, Rint64) override { fLog->push_back(fName); }
    int GotoDefinition(int, Rint64, Rint64*, Rint64*) override { return 0; }
    void InvalidateRange(Rint64, Rint64) override {}
    void Clear() override {}

private:
    CallLog* fLog;
    std::string fName;
};

// Differences over the whole of both files until cleared; an edit of one side reports the same range of the other
// side as affected (the two files are aligned byte for byte).
class LoggingCompare : public RCompareRanges
{
public:
    LoggingCompare(CallLog* log, int* deleted) : fLog(log), fDeleted(deleted) {}
    ~LoggingCompare() override { ++*fDeleted; }
    TFormEdit* GetDocument(int slot) const override { return fDocuments[slot]; }
    void SetDocument(int slot, TFormEdit* document) override { fDocuments[slot] = document; }
    void ColorArea(Rint64, Rint64 count, RTextColor* colors, int) override
    {
        if (cleared)
            return;
        for (Rint64 i = 0; i < count; ++i)
            colors[i].ApplyColor(RTextColor{0x333333, 0x444444});
    }
    void Clear() override { cleared = true; }
    int GetNumRecords() const override { return cleared ? 0 : 1; }
    int UpdateRanges(int type, Rint64 pos, Rint64 count, int second, Rint64* otherStart, Rint64* otherSize) override
    {
        fLog->push_back(second ? "compare second" : "compare first");
        *otherStart = pos;
        *otherSize = type == 3 ? 0 : count;
        return 1;
    }

    bool cleared = false;

private:
    CallLog* fLog;
    int* fDeleted;
    TFormEdit* fDocuments[2] = {nullptr, nullptr};
};

// A pass that computes nothing: the document only keeps and frees it.
class RecordingChecksum : public RChecksumPass
{
public:
    void SetupCRC16(int, quint16, quint16) override {}
    void SetupCRC16CCITT(int, quint16, quint16) override {}
    void SetupCRC32(int, quint32, quint32) override {}
    int ProcessFile(quint32, RFile*, qint64, qint64, int, const QString&, int) override { return 0; }
    int GetNumResults() const override { return 0; }
    int GetResultCount(int) const override { return 0; }
    QByteArray GetResultHex(int, int) const override { return {}; }
};

class FakeResultFactory : public RDocumentResultFactory
{
public:
    explicit FakeResultFactory(CallLog* log) : fLog(log) {}
    RHistogramResults* NewHistogram() override { return new RHistogram(); }
    RChecksumPass* NewChecksum() override { return new RecordingChecksum(); }
    RCompareRanges* NewCompare() override { return new LoggingCompare(fLog, &comparesDeleted); }
    RDocumentWorker* NewWorker(TFormEdit*) override { return nullptr; }

    int comparesDeleted = 0;

private:
    CallLog* fLog;
};
