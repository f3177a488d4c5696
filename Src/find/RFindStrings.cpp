#include "RFindStrings.h"

#include "RCharSet.h"
#include "RFile.h"
#include "RFindRanges.h"
#include "RProgress.h"
#include "RTheme.h"
#include "RUtilCore.h"

#include <QTextCodec>
#include <memory>

namespace {

constexpr int kUtf16 = 4;
constexpr int kAnsi = 1;
constexpr char16_t kReplacement = 0xFFFD;

// One decoder's run: where its next character begins, and the run being gathered.
struct Run
{
    Rint64 next = 0;
    Rint64 start = 0;
    Rint64 length = 0;
    Rint64 count = 0;
};

// The state of one scan, shared by its decoders.
struct Scan
{
    RFindStrings* owner;
    RFindRanges* ranges;
    const unsigned char* table;
    Rint64 minLength;
    bool requireNull;

    // A character ending at end (exclusive) whose first UTF-16 unit is unit.
    inline void Feed(Run& run, char16_t unit, Rint64 end, int unicode)
    {
        if (table[unit]) {
            if (run.count == 0)
                run.start = run.next;
            ++run.count;
            run.length = end - run.start;
        } else if (run.count != 0) {
            if (run.count >= minLength && (!requireNull || unit == 0))
                owner->UpdateFindRanges(ranges, run.start, run.length, unicode);
            run.count = 0;
        }
        run.next = end;
    }
    void Finish(Run& run, int unicode)
    {
        if (run.count >= minLength && !requireNull)
            owner->UpdateFindRanges(ranges, run.start, run.length, unicode);
        run.count = 0;
    }
};

// A UTF-16 decoder at one alignment: pairs surrogates, and takes a lone one for a replacement character.
struct Utf16Decoder
{
    Run run;
    bool pendingHigh = false;
    Rint64 highBegin = 0;

    inline void Unit(Scan& scan, char16_t unit, Rint64 end)
    {
        if (pendingHigh) {
            pendingHigh = false;
            if (QChar::isLowSurrogate(unit)) {
                // The pair is one character; its first unit is the high surrogate.
                scan.Feed(run, char16_t(highUnit), end, 1);
                return;
            }
            scan.Feed(run, kReplacement, highBegin + 2, 1);
        }
        if (QChar::isHighSurrogate(unit)) {
            pendingHigh = true;
            highUnit = unit;
            highBegin = end - 2;
            return;
        }
        scan.Feed(run, QChar::isLowSurrogate(unit) ? kReplacement : unit, end, 1);
    }
    char16_t highUnit = 0;
};

} // namespace

int RFindStrings::FindStrings(RFile* file, Rint64 start, Rint64 size, int type, RFindRanges* ranges,
                              const unsigned char* table, int minLength, int requireNull, int byteOrder, int charSetID)
{
    if (!file || !ranges || !table || start < 0 || size <= 0 || start > file->GetSize() - size)
        return -1;
    const bool ascii = type == kTypeAscii || type == kTypeBoth;
    const bool unicode = type == kTypeUnicode || type == kTypeBoth;
    const int asciiSet = charSetID == kUtf16 ? kAnsi : charSetID;

    ranges->Clear();
    ranges->fReplaceResults = 0;
    const QString name = file->GetName();
    if (ascii)
        ranges->AddFindRecord(0, name, QString(), file->GetSize(), 1, QString(), 0, asciiSet, byteOrder,
                              RFindRecord::kFindTypeAsciiStrings);
    if (unicode)
        ranges->AddFindRecord(ascii ? 1 : 0, name, QString(), file->GetSize(), 1, QString(), 0, kUtf16, byteOrder,
                              RFindRecord::kFindTypeUnicodeStrings);

    // Without the program's progress objects (a tool, a test) the scan runs without one.
    RProgress* progress = RProgress::FindProgress() ? RProgress::StartProgress(size) : nullptr;
    auto buffer = std::make_unique<unsigned char[]>(kChunkSize);
    fLastUpdate = R_GetTime();

    Scan scan{this, ranges, table, Rint64(std::max(minLength, 1)), requireNull != 0};

    // A set without conversion state decodes through a table of its 256 bytes; others byte by byte.
    const RCharSet* set = ascii ? RCharSet::LocateCharSet(asciiSet, 0) : nullptr;
    const bool byTable = !set || set->IsSingleByte();
    char16_t byteUnits[256];
    if (ascii && byTable) {
        for (int b = 0; b < 256; ++b) {
            const char c = char(b);
            const QString s = set ? set->ToUnicode(byteOrder, &c, 1, nullptr) : QString(QChar(char16_t(b)));
            byteUnits[b] = s.isEmpty() ? kReplacement : s.at(0).unicode();
        }
    }
    QTextCodec::ConverterState state;
    Run asciiRun{start, 0, 0, 0};
    Utf16Decoder even;
    Utf16Decoder odd;
    even.run.next = start;
    odd.run.next = start + 1;
    const bool bigEndian = byteOrder == 1;
    unsigned char previous = 0;

    const int useCache = file->IsBigFile() ? 0 : 1;
    bool cancelled = false;
    Rint64 done = 0;
    while (done < size) {
        const Rint64 want = std::min<Rint64>(kChunkSize, size - done);
        const Rint64 got = file->ReadBytes(start + done, want, buffer.get(), useCache);
        if (got <= 0)
            break;
        const unsigned char* bytes = buffer.get();
        const Rint64 base = start + done;
        if (ascii) {
            if (byTable) {
                for (Rint64 i = 0; i < got; ++i)
                    scan.Feed(asciiRun, byteUnits[bytes[i]], base + i + 1, 0);
            } else {
                for (Rint64 i = 0; i < got; ++i) {
                    const QString s = set->ToUnicode(byteOrder, reinterpret_cast<const char*>(bytes + i), 1, &state);
                    if (!s.isEmpty())
                        scan.Feed(asciiRun, s.at(0).unicode(), base + i + 1, 0);
                }
            }
        }
        if (unicode) {
            // Each byte after the first completes a unit with the byte before it: the even decoder's at odd
            // offsets from the range start, the odd decoder's at even ones.
            for (Rint64 i = 0; i < got; ++i) {
                const Rint64 offset = done + i;
                const unsigned char b = bytes[i];
                if (offset > 0) {
                    const char16_t unit = bigEndian ? char16_t((previous << 8) | b) : char16_t(previous | (b << 8));
                    (offset & 1 ? even : odd).Unit(scan, unit, base + i + 1);
                }
                previous = b;
            }
        }
        done += got;
        if (progress) {
            progress->UpdateProgress(got);
            if (progress->cancelState.load() == 1) {
                cancelled = true;
                break;
            }
        }
        if (got < want)
            break;
    }

    if (!cancelled) {
        if (ascii)
            scan.Finish(asciiRun, 0);
        if (unicode) {
            scan.Finish(even.run, 1);
            scan.Finish(odd.run, 1);
        }
    }
    ranges->BuildFindViews();
    if (progress)
        progress->PopProgress();
    return cancelled ? -90 : 0;
}

void RFindStrings::UpdateFindRanges(RFindRanges* ranges, Rint64 start, Rint64 size, int unicode)
{
    const int record = unicode && ranges->GetNumRecords() == 2 ? 1 : 0;
    ranges->SetCurrentRecord(record);
    const RTextColor color = gTheme ? gTheme->GetFindColor() : RTextColor(-1, -1);
    // The two alignments end their runs at different times: keep the record in start order.
    int index = -1;
    if (unicode) {
        RFindRecord* target = ranges->GetRecord(record);
        RRangeList::Locker lock(target->fHits);
        const int count = target->fHits.GetCount();
        if (count > 0 && target->fHits.Get(count - 1)->start > start) {
            index = target->fHits.FindRange(start);
            if (target->fHits.Get(index)->start <= start)
                ++index;
        }
    }
    ranges->AddRange(start, size, color, nullptr, index);
    const Ruint64 now = R_GetTime();
    if (now - fLastUpdate > kSignalIntervalMs || ranges->GetCurNumRanges() == 1) {
        emit FindStringsUpdated(ranges, start, size);
        fLastUpdate = now;
    }
}
