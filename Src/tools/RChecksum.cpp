#include "RChecksum.h"

#include "RChecksumBlock.h"
#include "RChecksumFeeder.h"
#include "RFile.h"
#include "RMessages.h"
#include "RProgress.h"
#include "RRangeList.h"
#include "RSequentialReader.h"
#include "RUtilCore.h"
#include "RUtilNumber.h"

#include <QByteArray>
#include <algorithm>
#include <cstring>
#include <limits>

namespace {

const char kInvalidRanges[] = "Invalid bytes ranges to ignore.";
const char kOutsideRanges[] = "Warning: Ranges to ignore were outside file bounds.";
const char kNoBytes[] = "No bytes for checkum. Either the file is empty, or all bytes are ignored.";

} // namespace

RChecksum::RChecksum() = default;

RChecksum::~RChecksum()
{
    Clear();
}

void RChecksum::Clear()
{
    fResults.clear();
    fIgnored.reset();
}

void RChecksum::SetupCRC16(int custom, quint16 initialValue, quint16 polynomial)
{
    fCustomCRC16 = custom;
    fCRC16Initial = custom ? initialValue : 0;
    fCRC16Polynomial = custom ? polynomial : 0xA001;
}

void RChecksum::SetupCRC16CCITT(int custom, quint16 initialValue, quint16 polynomial)
{
    fCustomCRC16CCITT = custom;
    fCRC16CCITTInitial = custom ? initialValue : 0xFFFF;
    fCRC16CCITTPolynomial = custom ? polynomial : 0x1021;
}

void RChecksum::SetupCRC32(int custom, quint32 initialValue, quint32 polynomial)
{
    fCustomCRC32 = custom;
    fCRC32Initial = custom ? initialValue : 0xFFFFFFFFu;
    fCRC32Polynomial = custom ? polynomial : 0xEDB88320u;
}

Rint64 RChecksum::IdentifyRanges(RFile* file, const QString& ranges, Rint64 start, Rint64 size, int virtualAddresses)
{
    fIgnored = std::make_unique<RRangeList>(1);
    // The whole text: a fixed working buffer would cut a long list short.
    const QByteArray text = ranges.toLocal8Bit();
    const Rint64 end = start + size;
    bool error = false;
    bool outside = false;
    qsizetype at = 0;
    while (at < text.size()) {
        qsizetype stop = at;
        while (stop < text.size() && text[stop] != ' ' && text[stop] != ',')
            ++stop;
        const QByteArray token = text.mid(at, stop - at);
        at = stop + 1;
        if (token.isEmpty())
            continue;

        QByteArray firstText = token;
        QByteArray lastText = token;
        if (const qsizetype dash = token.indexOf('-'); dash >= 0) {
            firstText = token.left(dash);
            lastText = token.mid(dash + 1);
        } else if (const qsizetype dots = token.indexOf(".."); dots >= 0) {
            firstText = token.left(dots);
            lastText = token.mid(dots + 2);
        }
        int firstStatus = 0;
        int lastStatus = 0;
        Rint64 first = R_StringToInt(firstText.constData(), 1, &firstStatus);
        Rint64 last = R_StringToInt(lastText.constData(), 1, &lastStatus);
        if (firstStatus != 0 || lastStatus != 0) {
            error = true;
            continue;
        }
        if (virtualAddresses && file) {
            first = file->VirtualToLocalAddress(first);
            last = file->VirtualToLocalAddress(last);
        }
        if (first > last) {
            error = true;
            continue;
        }
        Rint64 rangeStart = first;
        Rint64 rangeEnd = last < std::numeric_limits<Rint64>::max() ? last + 1 : last;
        if (rangeStart < start) {
            rangeStart = start;
            outside = true;
        }
        if (rangeEnd > end) {
            rangeEnd = end;
            outside = true;
        }
        if (rangeEnd > rangeStart)
            fIgnored->ChangeBytes(rangeStart, rangeEnd - rangeStart, RTextColor(), true);
    }
    if (error) {
        R_ShowError(QString::fromLatin1(kInvalidRanges));
        return -2;
    }
    Rint64 ignored = 0;
    {
        RRangeList::Locker lock(*fIgnored);
        for (int i = 0; i < fIgnored->GetCount(); ++i)
            ignored += fIgnored->Get(i)->size;
    }
    if (ignored < size && outside)
        R_ShowStatusWarning(QString::fromLatin1(kOutsideRanges));
    return ignored;
}

int RChecksum::ProcessFile(quint32 mask, RFile* file, qint64 start, qint64 size, int, const QString& ranges,
                           int virtualAddresses)
{
    Clear();
    if (!file)
        return -1;
    mask &= RChecksumAlgorithm::AllMask();
    Rint64 remaining = size;
    if (!ranges.isEmpty()) {
        const Rint64 ignored = IdentifyRanges(file, ranges, start, size, virtualAddresses);
        if (ignored < 0)
            return -2;
        remaining = size - ignored;
    }
    if (remaining <= 0) {
        R_ShowError(QString::fromLatin1(kNoBytes));
        return -3;
    }

    // What the walk leaves out, as plain sorted pairs.
    std::vector<std::pair<Rint64, Rint64>> skip;
    if (fIgnored) {
        RRangeList::Locker lock(*fIgnored);
        for (int i = 0; i < fIgnored->GetCount(); ++i) {
            const RRangeRecord* record = fIgnored->Get(i);
            skip.emplace_back(record->start, record->End());
        }
    }

    RChecksumCRCSetup setup;
    setup.crc16Initial = fCRC16Initial;
    setup.crc16Polynomial = fCRC16Polynomial;
    setup.crc16CCITTInitial = fCRC16CCITTInitial;
    setup.crc16CCITTPolynomial = fCRC16CCITTPolynomial;
    setup.crc32Initial = fCRC32Initial;
    setup.crc32Polynomial = fCRC32Polynomial;
    const std::vector<std::unique_ptr<RChecksumFeeder>> feeders = R_MakeChecksumFeeders(mask, setup);
    RChecksumFeeder* byId[kAlgorithms] = {};
    for (const auto& feeder : feeders)
        for (const RChecksumAlgorithm& row : RChecksumAlgorithm::Table())
            if (feeder->Mask() & row.mask)
                byId[row.id] = feeder.get();

    RProgress* progress = RProgress::FindProgress();
    if (progress)
        progress->PushProgress(remaining, true, true, false);
    int result = 0;
    {
        // Past the block cache whatever the file's size: one pass must not evict what the views need.
        RSequentialReader reader(file, start, size, std::move(skip));
        result = R_RunChecksumFeeders(feeders, reader, progress, fThreads);
    }
    if (progress)
        progress->PopProgress();
    if (result != 0) {
        Clear();
        return result;
    }

    char hex[kDigestTextSize];
    char decimal[kDigestTextSize];
    for (int listPosition = 0; listPosition < kAlgorithms; ++listPosition) {
        const RChecksumAlgorithm& row = RChecksumAlgorithm::Get(GetOrder(listPosition));
        if (!(mask & row.mask))
            continue;
        const int id = row.id;
        auto record = std::make_unique<RChecksumResult>();
        record->algorithm = id;
        // Several precisions: a sum, with a decimal text of its own for each.
        if (row.precisions > 1) {
            record->count = row.precisions;
            for (int precision = 0; precision < row.precisions; ++precision) {
                hex[0] = decimal[0] = 0;
                byId[id]->GetDigest(id, precision, hex, decimal);
                record->hex[precision].reset(R_CopyStr(hex));
                record->decimal[precision].reset(R_CopyStr(decimal));
            }
        } else {
            record->count = 1;
            hex[0] = 0;
            byId[id]->GetDigest(id, 0, hex, decimal);
            record->hex[0].reset(R_CopyStr(hex));
            const int length = int(std::strlen(hex));
            if (length % 2 == 0) {
                unsigned char bytes[kDigestTextSize / 2];
                const int count = R_HexToBinary(hex, bytes, length);
                record->decimal[0].reset(R_ConvertHexBytesToNumber(bytes, count, 10));
            }
        }
        fResults.push_back(std::move(record));
    }
    return 0;
}

const RChecksumResult* RChecksum::GetResult(int index) const
{
    return index >= 0 && index < GetNumResults() ? fResults[size_t(index)].get() : nullptr;
}

int RChecksum::GetResultCount(int result) const
{
    const RChecksumResult* record = GetResult(result);
    return record ? record->count : 0;
}

QByteArray RChecksum::GetResultHex(int result, int index) const
{
    const RChecksumResult* record = GetResult(result);
    if (!record || index < 0 || index >= record->count || !record->hex[index])
        return QByteArray();
    // The stored text follows the hex display setting; the language always gets upper case.
    return QByteArray(record->hex[index].get()).toUpper();
}
