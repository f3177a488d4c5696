// The row index of a results list, the encoded values of its hits, its captions and the status bar's hit counter.

#include "FormEdit.h"
#include "RFile.h"
#include "RFindRanges.h"
#include "RLinefeeds.h"
#include "RMessages.h"
#include "RUtilCharBuffer.h"
#include "RUtilNumber.h"

#include <memory>
#include <utility>

int RFindRanges::BuildFindViews()
{
    // Under the lock, so that a reader never meets half an index.
    Guard lock(fLock);
    fRowRecords.clear();
    fRowHits.clear();
    for (int i = 0; i < int(fRecords.size()); ++i) {
        fRowRecords.push_back(i);
        fRowHits.push_back(-1);
        const RFindRecord& record = *fRecords[size_t(i)];
        if (!record.fOpen || fSuspendHitRows)
            continue;
        const int count = record.fHits.GetCount();
        for (int j = 0; j < count; ++j) {
            fRowRecords.push_back(i);
            fRowHits.push_back(j);
        }
    }
    return int(fRowRecords.size());
}

int RFindRanges::GetNumFindViews()
{
    Guard lock(fLock);
    return int(fRowRecords.size());
}

bool RFindRanges::HitRow(int row, RFindRecord** record, int* hit) const
{
    if (row < 0 || row >= int(fRowRecords.size()) || fRowHits[size_t(row)] < 0)
        return false;
    RFindRecord* r = RecordAt(fRowRecords[size_t(row)]);
    const int h = fRowHits[size_t(row)];
    if (!r || h >= r->fHits.GetCount())
        return false;
    *record = r;
    *hit = h;
    return true;
}

bool RFindRanges::IsFindViewHeader(int row)
{
    Guard lock(fLock);
    return row >= 0 && row < int(fRowHits.size()) && fRowHits[size_t(row)] == -1;
}

int RFindRanges::GetFindViewOpen(int row)
{
    const RFindRecord* record = GetFindViewRecord(row);
    return record ? record->fOpen : 0;
}

void RFindRanges::SetFindViewOpen(int row, int open)
{
    Guard lock(fLock);
    if (RFindRecord* record = GetFindViewRecord(row))
        record->fOpen = open;
}

Rint64 RFindRanges::GetFindViewStart(int row)
{
    Guard lock(fLock);
    RFindRecord* record = nullptr;
    int hit = 0;
    if (!HitRow(row, &record, &hit))
        return -1;
    RRangeList::Locker hits(record->fHits);
    return std::as_const(record->fHits).Get(hit)->start;
}

Rint64 RFindRanges::GetFindViewSize(int row)
{
    Guard lock(fLock);
    RFindRecord* record = nullptr;
    int hit = 0;
    if (!HitRow(row, &record, &hit))
        return 0;
    RRangeList::Locker hits(record->fHits);
    return std::as_const(record->fHits).Get(hit)->size;
}

int RFindRanges::GetFindViewValueEncoded(int row)
{
    const RFindRecord* record = GetFindViewRecord(row);
    return record && record->fValueEncoded ? 1 : 0;
}

RFindRecord* RFindRanges::GetFindViewRecord(int row)
{
    Guard lock(fLock);
    if (row < 0 || row >= int(fRowRecords.size()))
        return nullptr;
    return RecordAt(fRowRecords[size_t(row)]);
}

int RFindRanges::GetFindViewRecordIndex(int row)
{
    Guard lock(fLock);
    return row >= 0 && row < int(fRowRecords.size()) ? fRowRecords[size_t(row)] : -1;
}

int RFindRanges::GetFindViewRange(int row)
{
    Guard lock(fLock);
    return row >= 0 && row < int(fRowHits.size()) ? fRowHits[size_t(row)] : -1;
}

Rint64 RFindRanges::GetFindViewChildCount(int row)
{
    const RFindRecord* record = GetFindViewRecord(row);
    return record ? record->fHits.GetCount() : 0;
}

int RFindRanges::GetPreviousHeaderRow(int row)
{
    if (row < 0)
        return row;
    Guard lock(fLock);
    for (int r = std::min(row, int(fRowHits.size()) - 1); r >= 0; --r)
        if (fRowHits[size_t(r)] == -1)
            return r;
    return -1;
}

bool RFindRanges::CanOpenFindViews()
{
    return GetNumRecords() > 1;
}

QString RFindRanges::GetFindViewValue(int row)
{
    Guard lock(fLock);
    RFindRecord* record = nullptr;
    int hit = 0;
    if (!HitRow(row, &record, &hit))
        return QString();
    if (record->fTooManyFound && hit == record->fHits.GetCount() - 1)
        return EncodeFindString(QStringLiteral("(Too many to display)"), kSegmentPlain);
    if (record->fValueEncoded) {
        RRangeList::Locker hits(record->fHits);
        const QString* value = record->fHits.GetText(hit);
        return value ? *value : QString();
    }
    return fReplaceResults ? record->fReplaceText : record->fFindText;
}

QString RFindRanges::GetFindViewLineNumber(int row)
{
    Guard lock(fLock);
    RFindRecord* record = nullptr;
    int hit = 0;
    if (!HitRow(row, &record, &hit) || !record->fValueEncoded)
        return QString();
    RRangeList::Locker hits(record->fHits);
    const QString* value = record->fHits.GetText(hit);
    return value ? DecodeLineString(*value) : QString();
}

QString RFindRanges::GetFindViewCaption(int row, int withFileName)
{
    Guard lock(fLock);
    const RFindRecord* record = GetFindViewRecord(row);
    if (!record)
        return QString();
    if (record->fNotSearched != RFindRecord::kSearched)
        return QStringLiteral("Could not search file '") + record->fFileName +
               (record->fNotSearched == RFindRecord::kNotFound ? QStringLiteral("': file not found.")
                                                               : QStringLiteral("': file could not be read."));
    QString count = QString::number(record->fHits.GetCount());
    if (record->fTooManyFound)
        count += QLatin1Char('+');
    const QString inFile =
        withFileName ? QStringLiteral("' in file '") + record->fFileName + QStringLiteral("'.") : QStringLiteral("'.");
    if (fReplaceResults)
        return QStringLiteral("Replaced ") + count + QStringLiteral(" occurrences of '") + record->fFindText +
               QStringLiteral("' with '") + record->fReplaceText + inFile;
    if (record->fFindText.isEmpty())
        return QStringLiteral("Found ") + count +
               (record->fCharSet == 4 ? QStringLiteral(" Unicode strings.") : QStringLiteral(" ASCII strings."));
    return QStringLiteral("Found ") + count + QStringLiteral(" occurrences of '") + record->fFindText + inFile;
}

QString RFindRanges::ReadFindString(RFile* file, Rint64 start, Rint64 size, int charSet, int byteOrder)
{
    if (!file || size <= 0)
        return QString();
    const bool cut = size > kMaxContextBytes;
    if (cut)
        size = kMaxContextBytes;
    unsigned char buffer[kMaxContextBytes];
    const Rint64 read = file->ReadBytes(start, size, buffer, 1);
    QString text;
    if (read == size)
        text = R_CStringToQString(reinterpret_cast<const char*>(buffer), charSet, int(size), byteOrder);
    if (cut)
        text += QStringLiteral("...");
    return text;
}

QString RFindRanges::ReadFindValue(int recordIndex, int hitIndex, RFile* file, RLinefeeds* linefeeds,
                                   int withLineNumber, int noCache)
{
    // The hit is copied out and the lists let go before the file is read: reading takes the file's lock, which
    // painting holds while it asks the lists for colours, and a search holds while it adds its hits.
    RRangeRecord hit;
    int charSet = 1;
    int byteOrder = 0;
    int findType = 0;
    {
        Guard lock(fLock);
        RFindRecord* record = RecordAt(recordIndex);
        if (!record || !record->fValueEncoded || !file)
            return QString();
        RRangeList::Locker hitsLock(record->fHits);
        if (hitIndex < 0 || hitIndex >= record->fHits.GetCount() || record->fHits.GetText(hitIndex))
            return QString();
        hit = *std::as_const(record->fHits).Get(hitIndex);
        charSet = record->fCharSet < 0 ? 1 : record->fCharSet;
        byteOrder = record->fByteOrder;
        findType = record->fFindType;
    }

    QString value;
    bool done = false;
    if (hit.End() <= file->GetSize()) {
        if (linefeeds && findType != RFindRecord::kFindTypeHex) {
            const Rint64 lineStart = linefeeds->GetLineStart(hit.start);
            int linefeedWidth = 0;
            const Rint64 width = lineStart == -1 ? -1 : linefeeds->GetLineWidthFromStart(lineStart, &linefeedWidth);
            const Rint64 textEnd = lineStart + width - linefeedWidth;
            if (lineStart != -1 && width - linefeedWidth > 0) {
                done = true;
                if (withLineNumber)
                    value +=
                        EncodeFindString(QString::number(linefeeds->GetLineNumber(hit.start) + 1), kSegmentLineNumber);
                if (lineStart < hit.start)
                    value += EncodeFindString(
                        ReadFindString(file, lineStart, hit.start - lineStart, charSet, byteOrder), kSegmentPlain);
                if (hit.size > 0)
                    value +=
                        EncodeFindString(ReadFindString(file, hit.start, hit.size, charSet, byteOrder), kSegmentFound);
                if (hit.End() < textEnd)
                    value += EncodeFindString(ReadFindString(file, hit.End(), textEnd - hit.End(), charSet, byteOrder),
                                              kSegmentPlain);
            }
        }
        if (!done && hit.size > 0) {
            // A hit is shown whole however long; it is at most what the search found.
            const Rint64 size = std::min<Rint64>(hit.size, INT_MAX / 4);
            auto bytes = std::make_unique<unsigned char[]>(size_t(size));
            if (file->ReadBytes(hit.start, size, bytes.get(), 1) == size) {
                const QString text =
                    findType == RFindRecord::kFindTypeHex
                        ? R_ConvertHexBytesToStr(bytes.get(), int(size), 2)
                        : R_CStringToQString(reinterpret_cast<const char*>(bytes.get()), charSet, int(size), byteOrder);
                value = EncodeFindString(text, kSegmentPlain);
            }
        }
    }
    if (!noCache) {
        Guard lock(fLock);
        RFindRecord* record = RecordAt(recordIndex);
        if (record) {
            RRangeList::Locker hitsLock(record->fHits);
            // Kept only on the same hit, still without text: the lists may have changed while the file was read.
            if (hitIndex < record->fHits.GetCount() && !record->fHits.GetText(hitIndex)) {
                RRangeRecord* stored = record->fHits.Get(hitIndex);
                if (stored->start == hit.start && stored->size == hit.size) {
                    // A kind-1 list owns the text its record points to.
                    delete static_cast<QString*>(stored->data);
                    stored->data = new QString(value);
                }
            }
        }
    }
    return value;
}

QString RFindRanges::ReadFindViewValue(int row, TFormEdit* document, int noCache)
{
    if (!gEdit || !document)
        return QString();
    int record = -1;
    int hit = -1;
    {
        Guard lock(fLock);
        record = GetFindViewRecordIndex(row);
        hit = GetFindViewRange(row);
    }
    if (hit < 0)
        return QString();
    RLinefeeds* linefeeds = document->IsTextMode() ? document->GetLinefeeds() : nullptr;
    return ReadFindValue(record, hit, document->GetFile(), linefeeds, 0, noCache);
}

QString RFindRanges::EncodeFindString(const QString& text, int kind)
{
    QString out;
    out.reserve(text.size() + 2 * (text.size() / kMaxSegmentLength + 1));
    for (qsizetype at = 0; at < text.size(); at += kMaxSegmentLength) {
        const qsizetype length = std::min<qsizetype>(kMaxSegmentLength, text.size() - at);
        out += QChar(char16_t(kind));
        out += QChar(char16_t(length + kLengthBias));
        out += QStringView(text).mid(at, length);
    }
    return out;
}

int RFindRanges::DecodeLength(const QString& encoded, int position)
{
    if (position < 0 || position + 1 >= encoded.size())
        return 0;
    return std::max(0, int(encoded.at(position + 1).unicode()) - kLengthBias);
}

QString RFindRanges::DecodeFindString(const QString& encoded)
{
    QString out;
    const qsizetype size = encoded.size();
    qsizetype at = 0;
    while (at < size) {
        const int kind = encoded.at(at).unicode();
        const bool shown = kind & (kSegmentFound | kSegmentPlain);
        if (!shown && !(kind & kSegmentLineNumber))
            return encoded;
        // A malformed tail (no length, or a length past the end) gives what the string holds.
        const qsizetype length =
            std::min<qsizetype>(DecodeLength(encoded, int(at)), std::max<qsizetype>(0, size - at - 2));
        if (shown)
            out += QStringView(encoded).mid(at + 2, length);
        at += 2 + length;
    }
    return out;
}

QString RFindRanges::DecodeLineString(const QString& encoded)
{
    if (encoded.isEmpty() || !(encoded.at(0).unicode() & kSegmentLineNumber))
        return QString();
    const qsizetype length = std::min<qsizetype>(DecodeLength(encoded, 0), std::max<qsizetype>(0, encoded.size() - 2));
    return encoded.mid(2, length);
}

void RFindRanges::UpdateStatusBarWithIndex(Rint64 hitIndex, Rint64 count)
{
    if (R_GetStatusMessageHighlighted())
        return;
    const QString current = R_GetStatusMessage();
    QString text = current;
    if (text.startsWith(QLatin1Char('('))) {
        const qsizetype close = text.indexOf(QLatin1Char(')'));
        if (close > 0 && close < text.size() - 1)
            text.remove(0, close + 2);
    }
    if (hitIndex != -1)
        text = QStringLiteral("(%1/%2) ").arg(hitIndex + 1).arg(count) + text;
    if (text != current)
        R_ReplaceStatusMessage(text);
}

void RFindRanges::UpdateStatusBarWithRow(int row)
{
    Rint64 hit = -1;
    Rint64 count = -1;
    {
        Guard lock(fLock);
        RFindRecord* record = nullptr;
        int h = 0;
        if (HitRow(row, &record, &h)) {
            hit = h;
            count = record->fHits.GetCount();
        }
    }
    UpdateStatusBarWithIndex(hit, count);
}
