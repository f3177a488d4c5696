#include "RChecksum.h"

#include "RAdler32.h"
#include "RCRC16.h"
#include "RCRC16CCITT.h"
#include "RCRC32.h"
#include "RChecksum64.h"
#include "RChecksumBlock.h"
#include "RFile.h"
#include "RMD2.h"
#include "RMD4.h"
#include "RMD5.h"
#include "RMessages.h"
#include "RProgress.h"
#include "RRIPEMD160.h"
#include "RRangeList.h"
#include "RSHA1.h"
#include "RSHA256.h"
#include "RSHA384.h"
#include "RSHA512.h"
#include "RTiger.h"
#include "RUtilCore.h"
#include "RUtilNumber.h"

#include <QByteArray>
#include <algorithm>
#include <cstring>
#include <limits>

const char* const gChecksumNames[20] = {"Checksum - UByte (8 bit)",
                                        "Checksum - UShort (16 bit) - Little Endian",
                                        "Checksum - UShort (16 bit) - Big Endian",
                                        "Checksum - UInt (32 bit) - Little Endian",
                                        "Checksum - UInt (32 bit) - Big Endian",
                                        "Checksum - UInt64 (64 bit) - Little Endian",
                                        "Checksum - UInt64 (64 bit) - Big Endian",
                                        "CRC-16",
                                        "CRC-16/CCITT",
                                        "CRC-32",
                                        "Adler32",
                                        "MD2",
                                        "MD4",
                                        "MD5",
                                        "RIPEMD160",
                                        "SHA-1",
                                        "SHA-256",
                                        "SHA-512",
                                        "TIGER",
                                        "SHA-384"};

namespace {

enum : quint32
{
    kSums = 0x7F,
    kCRC16 = 1u << 7,
    kCRC16CCITT = 1u << 8,
    kCRC32 = 1u << 9,
    kAdler32 = 1u << 10,
    kMD2 = 1u << 11,
    kMD4 = 1u << 12,
    kMD5 = 1u << 13,
    kRIPEMD160 = 1u << 14,
    kSHA1 = 1u << 15,
    kSHA256 = 1u << 16,
    kSHA512 = 1u << 17,
    kTiger = 1u << 18,
    kSHA384 = 1u << 19,
    kAll = 0xFFFFF
};

// Room behind a full chunk for the longest padding (one block and a 16-byte length field).
constexpr int kPadRoom = 512;

const char kInvalidRanges[] = "Invalid bytes ranges to ignore.";
const char kOutsideRanges[] = "Warning: Ranges to ignore were outside file bounds.";
const char kNoBytes[] = "No bytes for checkum. Either the file is empty, or all bytes are ignored.";

} // namespace

// The algorithm objects of one pass.
struct RChecksum::Pass
{
    Pass(const RChecksum& owner, quint32 mask, quint64 total)
        : mask(mask), total(total), crc16(owner.fCRC16Initial, owner.fCRC16Polynomial),
          crc16ccitt(owner.fCRC16CCITTInitial, owner.fCRC16CCITTPolynomial),
          crc32(owner.fCRC32Initial, owner.fCRC32Polynomial)
    {
    }

    // Feeds one chunk of length bytes (a multiple of every block size unless last) at the start of buffer, which
    // has kChunkSize + kPadRoom bytes; each algorithm pads a last chunk anew behind the data.
    void Feed(unsigned char* buffer, quint32 length, bool last);

    const quint32 mask;
    const quint64 total;
    RChecksum64 sums;
    RCRC16 crc16;
    RCRC16CCITT crc16ccitt;
    RCRC32 crc32;
    RAdler32 adler32;
    RMD2 md2;
    RMD4 md4;
    RMD5 md5;
    RRIPEMD160 ripemd160;
    RTiger tiger;
    RSHA1 sha1;
    RSHA256 sha256;
    RSHA384 sha384;
    RSHA512 sha512;
};

void RChecksum::Pass::Feed(unsigned char* buffer, quint32 length, bool last)
{
    auto* words32 = reinterpret_cast<quint32*>(buffer);
    auto* words64 = reinterpret_cast<quint64*>(buffer);
    if (mask & kSums)
        sums.ProcessBlock(buffer, length, mask);
    if (mask & kCRC16)
        crc16.ProcessBlock(buffer, length);
    if (mask & kCRC16CCITT)
        crc16ccitt.ProcessBlock(buffer, length);
    if (mask & kCRC32)
        crc32.ProcessBlock(buffer, length);
    if (mask & kAdler32)
        adler32.ProcessBlock(buffer, length);
    if (mask & kMD2) {
        if (last) {
            md2.ProcessBlock(buffer, RMD2::PadBlock(buffer, length));
            md2.FinalUpdate();
        } else {
            md2.ProcessBlock(buffer, length);
        }
    }
    if (mask & kMD4)
        md4.ProcessBlocks(words32, (last ? md4.PadBlock(buffer, length, total) : length) / RMD4::kBlockSize);
    if (mask & kMD5)
        md5.ProcessBlocks(words32, (last ? md5.PadBlock(buffer, length, total) : length) / RMD5::kBlockSize);
    if (mask & kRIPEMD160) {
        const quint32 padded = last ? ripemd160.PadBlock(buffer, length, total) : length;
        ripemd160.ProcessBlocks(words32, padded / RRIPEMD160::kBlockSize);
    }
    if (mask & kTiger)
        tiger.ProcessBlocks(words64, (last ? tiger.PadBlock(buffer, length, total) : length) / RTiger::kBlockSize);

    // The SHA family reads big-endian words: the bytes are reversed in place, and back again only when a later
    // algorithm of the family needs another word size. SHA-1 and SHA-256 pad alike, as do SHA-384 and SHA-512,
    // so each pair shares one padding and one reversal.
    const bool later64 = (mask & (kSHA384 | kSHA512)) != 0;
    if (mask & (kSHA1 | kSHA256)) {
        const quint32 padded = last ? RSHA1::PadBlock(buffer, length, total) : length;
        R_ByteReverse(words32, padded / 4);
        if (mask & kSHA1)
            sha1.ProcessBlocks(words32, padded / RSHA1::kBlockSize);
        if (mask & kSHA256)
            sha256.ProcessBlocks(words32, padded / RSHA256::kBlockSize);
        if (later64)
            R_ByteReverse(words32, padded / 4);
    }
    if (later64) {
        const quint32 padded = last ? RSHA512::PadBlock(buffer, length, total) : length;
        R_ByteReverse64(words64, padded / 8);
        if (mask & kSHA384)
            sha384.ProcessBlocks(words64, padded / RSHA512::kBlockSize);
        if (mask & kSHA512)
            sha512.ProcessBlocks(words64, padded / RSHA512::kBlockSize);
    }
}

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

int RChecksum::GetOrder(int position)
{
    switch (position) {
    case 17:
        return 19;
    case 18:
        return 17;
    case 19:
        return 18;
    default:
        return position;
    }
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
    mask &= kAll;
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

    auto pass = std::make_unique<Pass>(*this, mask, quint64(remaining));
    // 64-bit elements keep the buffer aligned for the word views of the block hashes.
    std::unique_ptr<quint64[]> storage(new quint64[(kChunkSize + kPadRoom) / 8]);
    auto* buffer = reinterpret_cast<unsigned char*>(storage.get());
    // A big file goes past the block cache, so that the pass does not evict what the views need.
    const int useCache = file->IsBigFile() ? 0 : 1;

    RProgress* progress = RProgress::FindProgress();
    if (progress)
        progress->PushProgress(remaining, true, true, false);
    auto fail = [&](int code) {
        if (progress)
            progress->PopProgress();
        Clear();
        return code;
    };

    Rint64 position = start;
    size_t next = 0;
    int chunks = 0;
    while (remaining > 0) {
        const quint32 chunk = quint32(std::min<Rint64>(remaining, kChunkSize));
        const bool last = remaining <= kChunkSize;
        quint32 filled = 0;
        while (filled < chunk) {
            const Rint64 needed = chunk - filled;
            Rint64 count = needed;
            Rint64 after = position + needed;
            if (next < skip.size() && skip[next].first < position + needed) {
                count = skip[next].first - position;
                after = skip[next].second;
                ++next;
            }
            if (count > 0 && file->ReadBytes(position, count, buffer + filled, useCache) != count)
                return fail(-1);
            filled += quint32(count);
            position = after;
        }
        pass->Feed(buffer, chunk, last);
        remaining -= chunk;
        if (progress) {
            progress->UpdateProgress(chunk);
            // Events (and with them Esc) are looked at every 16 chunks; a cancel from elsewhere counts at once.
            const bool cancelled = (++chunks % 16 == 0) ? progress->ProgressCancelled() : progress->cancelState == 1;
            if (cancelled)
                return fail(-9);
        }
    }
    if (progress)
        progress->PopProgress();

    char hex[kDigestTextSize];
    char decimal[kDigestTextSize];
    for (int listPosition = 0; listPosition < kAlgorithms; ++listPosition) {
        const int id = GetOrder(listPosition);
        if (!(mask & (1u << id)))
            continue;
        auto result = std::make_unique<RChecksumResult>();
        result->algorithm = id;
        if (id < RChecksum64::kSums) {
            result->count = 4;
            for (int precision = 0; precision < 4; ++precision) {
                hex[0] = decimal[0] = 0;
                pass->sums.GetDigest(hex, decimal, id, precision);
                result->hex[precision].reset(R_CopyStr(hex));
                result->decimal[precision].reset(R_CopyStr(decimal));
            }
        } else {
            result->count = 1;
            hex[0] = 0;
            switch (1u << id) {
            case kCRC16:
                pass->crc16.GetDigest(hex);
                break;
            case kCRC16CCITT:
                pass->crc16ccitt.GetDigest(hex);
                break;
            case kCRC32:
                pass->crc32.GetDigest(hex);
                break;
            case kAdler32:
                pass->adler32.GetDigest(hex);
                break;
            case kMD2:
                pass->md2.GetDigest(hex);
                break;
            case kMD4:
                pass->md4.GetDigest(hex);
                break;
            case kMD5:
                pass->md5.GetDigest(hex);
                break;
            case kRIPEMD160:
                pass->ripemd160.GetDigest(hex);
                break;
            case kSHA1:
                pass->sha1.GetDigest(hex);
                break;
            case kSHA256:
                pass->sha256.GetDigest(hex);
                break;
            case kSHA384:
                pass->sha384.GetDigest(hex);
                break;
            case kSHA512:
                pass->sha512.GetDigest(hex);
                break;
            default:
                pass->tiger.GetDigest(hex);
                break;
            }
            result->hex[0].reset(R_CopyStr(hex));
            const int length = int(std::strlen(hex));
            if (length % 2 == 0) {
                unsigned char bytes[kDigestTextSize / 2];
                const int count = R_HexToBinary(hex, bytes, length);
                result->decimal[0].reset(R_ConvertHexBytesToNumber(bytes, count, 10));
            }
        }
        fResults.push_back(std::move(result));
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
