#include "RChecksumFeeder.h"

#include "RAdler32.h"
#include "RCRC16.h"
#include "RCRC16CCITT.h"
#include "RCRC32.h"
#include "RChecksum64.h"
#include "RChecksumAlgorithm.h"
#include "RChecksumBlock.h"
#include "RMD2.h"
#include "RMD4.h"
#include "RProgress.h"
#include "RRIPEMD160.h"
#include "RSequentialReader.h"
#include "RTiger.h"
#include "RUtilNumber.h"

#include <QThread>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <iterator>
#include <mutex>
#include <openssl/evp.h>
#include <thread>
#include <zlib.h>

namespace {

// The feeders' masks, from the table's ids.
constexpr quint32 Bit(int id)
{
    return 1u << id;
}

constexpr quint32 kSums = Bit(kAlgorithmSumUByte) | Bit(kAlgorithmSumUShortLE) | Bit(kAlgorithmSumUShortBE) |
                          Bit(kAlgorithmSumUIntLE) | Bit(kAlgorithmSumUIntBE) | Bit(kAlgorithmSumUInt64LE) |
                          Bit(kAlgorithmSumUInt64BE);

// Passes shorter than this run without workers unless asked for.
constexpr Rint64 kParallelBytes = Rint64(2) << 20;

// The classes of the older algorithms take 32-bit lengths.
constexpr size_t kMaxPiece = size_t(1) << 30;

template <class Step> void InPieces(const unsigned char* data, size_t length, Step step)
{
    while (length > 0) {
        const size_t piece = std::min(length, kMaxPiece);
        step(data, quint32(piece));
        data += piece;
        length -= piece;
    }
}

// The sums count words from the start of each 16 KiB block, a short last block zero-filled: the stream is cut the
// same way whatever the pieces it comes in.
class SumsFeeder final : public RChecksumFeeder
{
public:
    explicit SumsFeeder(quint32 mask) : fMask(mask) {}

    void Update(const unsigned char* data, size_t length) override
    {
        while (length > 0) {
            const size_t piece = std::min<size_t>(length, RChecksum64::kBufferSize - fFill);
            std::memcpy(fStaging + fFill, data, piece);
            fFill += piece;
            data += piece;
            length -= piece;
            if (fFill == RChecksum64::kBufferSize) {
                fSums.ProcessBlock(fStaging, RChecksum64::kBufferSize, fMask);
                fFill = 0;
            }
        }
    }
    void Finish() override
    {
        if (fFill > 0)
            fSums.ProcessBlock(fStaging, quint32(fFill), fMask);
        fFill = 0;
    }
    void GetDigest(int id, int precision, char* hex, char* decimal) const override
    {
        fSums.GetDigest(hex, decimal, id, precision);
    }
    double Cost() const override { return 0.3; }
    quint32 Mask() const override { return fMask; }

private:
    quint32 fMask;
    RChecksum64 fSums;
    size_t fFill = 0;
    alignas(8) unsigned char fStaging[RChecksum64::kBufferSize];
};

// CRC-16, CRC-16/CCITT and a CRC-32 of another polynomial: their own classes take any length.
template <class CRC> class StreamFeeder final : public RChecksumFeeder
{
public:
    StreamFeeder(CRC crc, quint32 mask, double cost) : fCRC(crc), fMask(mask), fCost(cost) {}

    void Update(const unsigned char* data, size_t length) override
    {
        InPieces(data, length, [this](const unsigned char* at, quint32 n) { fCRC.ProcessBlock(at, n); });
    }
    void Finish() override {}
    void GetDigest(int, int, char* hex, char*) const override { fCRC.GetDigest(hex); }
    double Cost() const override { return fCost; }
    quint32 Mask() const override { return fMask; }

private:
    CRC fCRC;
    quint32 fMask;
    double fCost;
};

// zlib keeps the register inverted: its value is the register XOR 0xFFFFFFFF, which is also the result.
class ZlibCRC32Feeder final : public RChecksumFeeder
{
public:
    explicit ZlibCRC32Feeder(quint32 initialValue) : fValue(~initialValue) {}

    void Update(const unsigned char* data, size_t length) override { fValue = quint32(crc32_z(fValue, data, length)); }
    void Finish() override {}
    void GetDigest(int, int, char* hex, char*) const override { R_SPrintfHex(hex, kDigestTextSize, "%08X", fValue); }
    double Cost() const override { return 0.15; }
    quint32 Mask() const override { return Bit(kAlgorithmCRC32); }

private:
    quint32 fValue;
};

class ZlibAdler32Feeder final : public RChecksumFeeder
{
public:
    void Update(const unsigned char* data, size_t length) override
    {
        fValue = quint32(adler32_z(fValue, data, length));
    }
    void Finish() override {}
    void GetDigest(int, int, char* hex, char*) const override { R_SPrintfHex(hex, kDigestTextSize, "%08X", fValue); }
    double Cost() const override { return 0.1; }
    quint32 Mask() const override { return Bit(kAlgorithmAdler32); }

private:
    quint32 fValue = 1;
};

class MD2Feeder final : public RChecksumFeeder
{
public:
    void Update(const unsigned char* data, size_t length) override
    {
        fTotal += length;
        InPieces(data, length, [this](const unsigned char* at, quint32 n) { fMD2.ProcessBlock(at, n); });
    }
    void Finish() override
    {
        // The class buffers partial blocks itself: only the pad bytes are left to give.
        unsigned char pad[32];
        const quint32 rest = quint32(fTotal % 16);
        const quint32 padded = RMD2::PadBlock(pad, rest);
        fMD2.ProcessBlock(pad + rest, padded - rest);
        fMD2.FinalUpdate();
    }
    void GetDigest(int, int, char* hex, char*) const override { fMD2.GetDigest(hex); }
    double Cost() const override { return 100.0; }
    quint32 Mask() const override { return Bit(kAlgorithmMD2); }

private:
    RMD2 fMD2;
    quint64 fTotal = 0;
};

// MD4, RIPEMD-160 and Tiger hash whole 64-byte blocks of words; a partial block waits in the tail, and blocks of
// a piece that is not aligned for the words go through a small aligned copy.
template <class Hash, typename Word> class BlockFeeder final : public RChecksumFeeder
{
public:
    BlockFeeder(quint32 mask, double cost) : fMask(mask), fCost(cost) {}

    void Update(const unsigned char* data, size_t length) override
    {
        fTotal += length;
        if (fTail > 0) {
            const size_t piece = std::min<size_t>(length, kBlock - fTail);
            std::memcpy(fTailBytes + fTail, data, piece);
            fTail += piece;
            data += piece;
            length -= piece;
            if (fTail < kBlock)
                return;
            fHash.ProcessBlocks(reinterpret_cast<const Word*>(fTailBytes), 1);
            fTail = 0;
        }
        const size_t blocks = length / kBlock;
        if (reinterpret_cast<uintptr_t>(data) % alignof(Word) == 0) {
            fHash.ProcessBlocks(reinterpret_cast<const Word*>(data), blocks);
        } else {
            for (size_t done = 0; done < blocks;) {
                const size_t run = std::min(blocks - done, sizeof(fBounce) / kBlock);
                std::memcpy(fBounce, data + done * kBlock, run * kBlock);
                fHash.ProcessBlocks(reinterpret_cast<const Word*>(fBounce), run);
                done += run;
            }
        }
        fTail = length - blocks * kBlock;
        std::memcpy(fTailBytes, data + blocks * kBlock, fTail);
    }
    void Finish() override
    {
        const quint32 padded = Hash::PadBlock(fTailBytes, quint32(fTail), fTotal);
        fHash.ProcessBlocks(reinterpret_cast<const Word*>(fTailBytes), padded / kBlock);
        fTail = 0;
    }
    void GetDigest(int, int, char* hex, char*) const override { fHash.GetDigest(hex); }
    double Cost() const override { return fCost; }
    quint32 Mask() const override { return fMask; }

private:
    static constexpr size_t kBlock = Hash::kBlockSize;
    Hash fHash;
    quint32 fMask;
    double fCost;
    quint64 fTotal = 0;
    size_t fTail = 0;
    // Room for the padding behind a partial block: one more block and the length field.
    alignas(8) unsigned char fTailBytes[3 * kBlock];
    alignas(8) unsigned char fBounce[64 * kBlock];
};

// The libcrypto digests; the printed form is the digest's bytes in order.
class EvpFeeder final : public RChecksumFeeder
{
public:
    EvpFeeder(const EVP_MD* type, quint32 mask, double cost) : fContext(EVP_MD_CTX_new()), fMask(mask), fCost(cost)
    {
        fOk = fContext && EVP_DigestInit_ex(fContext, type, nullptr) == 1;
    }
    ~EvpFeeder() override { EVP_MD_CTX_free(fContext); }
    EvpFeeder(const EvpFeeder&) = delete;
    EvpFeeder& operator=(const EvpFeeder&) = delete;

    void Update(const unsigned char* data, size_t length) override
    {
        if (fOk)
            fOk = EVP_DigestUpdate(fContext, data, length) == 1;
    }
    void Finish() override
    {
        unsigned int length = 0;
        if (fOk)
            fOk = EVP_DigestFinal_ex(fContext, fDigest, &length) == 1;
        fLength = fOk ? int(length) : 0;
    }
    void GetDigest(int, int, char* hex, char*) const override
    {
        hex[0] = 0;
        for (int i = 0; i < fLength; ++i)
            R_SPrintfHex(hex + 2 * i, kDigestTextSize - 2 * i, "%02X", unsigned(fDigest[i]));
    }
    double Cost() const override { return fCost; }
    quint32 Mask() const override { return fMask; }
    bool IsReady() const { return fOk; }

private:
    EVP_MD_CTX* fContext;
    quint32 fMask;
    double fCost;
    bool fOk = false;
    unsigned char fDigest[EVP_MAX_MD_SIZE] = {};
    int fLength = 0;
};

// The feeders of the table's rows.

std::unique_ptr<RChecksumFeeder> MakeSums(quint32 mask, const RChecksumCRCSetup&)
{
    return std::make_unique<SumsFeeder>(mask & kSums);
}

std::unique_ptr<RChecksumFeeder> MakeCRC16(quint32, const RChecksumCRCSetup& setup)
{
    return std::make_unique<StreamFeeder<RCRC16>>(RCRC16(setup.crc16Initial, setup.crc16Polynomial),
                                                  Bit(kAlgorithmCRC16), 1.5);
}

std::unique_ptr<RChecksumFeeder> MakeCRC16CCITT(quint32, const RChecksumCRCSetup& setup)
{
    return std::make_unique<StreamFeeder<RCRC16CCITT>>(RCRC16CCITT(setup.crc16CCITTInitial, setup.crc16CCITTPolynomial),
                                                       Bit(kAlgorithmCRC16CCITT), 1.5);
}

std::unique_ptr<RChecksumFeeder> MakeCRC32(quint32, const RChecksumCRCSetup& setup)
{
    // zlib knows only the usual polynomial; any initial value works with it.
    if (setup.crc32Polynomial == 0xEDB88320u)
        return std::make_unique<ZlibCRC32Feeder>(setup.crc32Initial);
    return std::make_unique<StreamFeeder<RCRC32>>(RCRC32(setup.crc32Initial, setup.crc32Polynomial),
                                                  Bit(kAlgorithmCRC32), 2.5);
}

std::unique_ptr<RChecksumFeeder> MakeAdler32(quint32, const RChecksumCRCSetup&)
{
    return std::make_unique<ZlibAdler32Feeder>();
}

std::unique_ptr<RChecksumFeeder> MakeMD2(quint32, const RChecksumCRCSetup&)
{
    return std::make_unique<MD2Feeder>();
}

std::unique_ptr<RChecksumFeeder> MakeMD4(quint32, const RChecksumCRCSetup&)
{
    return std::make_unique<BlockFeeder<RMD4, quint32>>(Bit(kAlgorithmMD4), 2.3);
}

std::unique_ptr<RChecksumFeeder> MakeRIPEMD160(quint32, const RChecksumCRCSetup&)
{
    return std::make_unique<BlockFeeder<RRIPEMD160, quint32>>(Bit(kAlgorithmRIPEMD160), 2.3);
}

std::unique_ptr<RChecksumFeeder> MakeTiger(quint32, const RChecksumCRCSetup&)
{
    return std::make_unique<BlockFeeder<RTiger, quint64>>(Bit(kAlgorithmTiger), 2.7);
}

// A libcrypto digest's row: its type, id and cost.
template <const EVP_MD* (*Type)(), int Id, int CostTenths>
std::unique_ptr<RChecksumFeeder> MakeEvp(quint32, const RChecksumCRCSetup&)
{
    return std::make_unique<EvpFeeder>(Type(), Bit(Id), CostTenths / 10.0);
}

// The algorithms, one row each, indexed by id. To add one: give it the next id in RChecksumAlgorithm.h (the stored
// flags keep their bits, so never renumber), write its feeder above (or reuse one) and a Make function, and add its
// row here with the next free bit and its place in the list. The dialog, the option reader, the engine and the
// panel read the row; ChecksumTable tests refuse a row that is incomplete or shares an id, bit, name or place.
constexpr RChecksumAlgorithm kTable[] = {
    {kAlgorithmSumUByte, "Checksum - UByte (8 bit)", Bit(kAlgorithmSumUByte), 4, 0, MakeSums},
    {kAlgorithmSumUShortLE, "Checksum - UShort (16 bit) - Little Endian", Bit(kAlgorithmSumUShortLE), 4, 1, MakeSums},
    {kAlgorithmSumUShortBE, "Checksum - UShort (16 bit) - Big Endian", Bit(kAlgorithmSumUShortBE), 4, 2, MakeSums},
    {kAlgorithmSumUIntLE, "Checksum - UInt (32 bit) - Little Endian", Bit(kAlgorithmSumUIntLE), 4, 3, MakeSums},
    {kAlgorithmSumUIntBE, "Checksum - UInt (32 bit) - Big Endian", Bit(kAlgorithmSumUIntBE), 4, 4, MakeSums},
    {kAlgorithmSumUInt64LE, "Checksum - UInt64 (64 bit) - Little Endian", Bit(kAlgorithmSumUInt64LE), 4, 5, MakeSums},
    {kAlgorithmSumUInt64BE, "Checksum - UInt64 (64 bit) - Big Endian", Bit(kAlgorithmSumUInt64BE), 4, 6, MakeSums},
    {kAlgorithmCRC16, "CRC-16", Bit(kAlgorithmCRC16), 1, 7, MakeCRC16},
    {kAlgorithmCRC16CCITT, "CRC-16/CCITT", Bit(kAlgorithmCRC16CCITT), 1, 8, MakeCRC16CCITT},
    {kAlgorithmCRC32, "CRC-32", Bit(kAlgorithmCRC32), 1, 9, MakeCRC32},
    {kAlgorithmAdler32, "Adler32", Bit(kAlgorithmAdler32), 1, 10, MakeAdler32},
    {kAlgorithmMD2, "MD2", Bit(kAlgorithmMD2), 1, 11, MakeMD2},
    {kAlgorithmMD4, "MD4", Bit(kAlgorithmMD4), 1, 12, MakeMD4},
    {kAlgorithmMD5, "MD5", Bit(kAlgorithmMD5), 1, 13, MakeEvp<EVP_md5, kAlgorithmMD5, 16>},
    {kAlgorithmRIPEMD160, "RIPEMD160", Bit(kAlgorithmRIPEMD160), 1, 14, MakeRIPEMD160},
    {kAlgorithmSHA1, "SHA-1", Bit(kAlgorithmSHA1), 1, 15, MakeEvp<EVP_sha1, kAlgorithmSHA1, 6>},
    {kAlgorithmSHA256, "SHA-256", Bit(kAlgorithmSHA256), 1, 16, MakeEvp<EVP_sha256, kAlgorithmSHA256, 5>},
    // SHA-384 comes before SHA-512 and Tiger in the list; it came late and took the last bit.
    {kAlgorithmSHA512, "SHA-512", Bit(kAlgorithmSHA512), 1, 18, MakeEvp<EVP_sha512, kAlgorithmSHA512, 20>},
    {kAlgorithmTiger, "TIGER", Bit(kAlgorithmTiger), 1, 19, MakeTiger},
    {kAlgorithmSHA384, "SHA-384", Bit(kAlgorithmSHA384), 1, 17, MakeEvp<EVP_sha384, kAlgorithmSHA384, 20>},
};
static_assert(std::size(kTable) == kAlgorithmCount, "one row per id");

} // namespace

std::span<const RChecksumAlgorithm> RChecksumAlgorithm::Table()
{
    return kTable;
}

std::vector<std::unique_ptr<RChecksumFeeder>> R_MakeChecksumFeeders(quint32 mask, const RChecksumCRCSetup& setup)
{
    std::vector<std::unique_ptr<RChecksumFeeder>> feeders;
    quint32 covered = 0;
    for (const RChecksumAlgorithm& row : kTable) {
        if (!(mask & row.mask) || (covered & row.mask))
            continue;
        feeders.push_back(row.factory(mask, setup));
        covered |= feeders.back()->Mask();
    }
    return feeders;
}

namespace {

// Whether a cancel stands. Events (and with them Esc) are looked at every few hundredths of a second, whatever
// the buffers' pace: often enough to answer a key, seldom enough to cost nothing beside fast algorithms.
class CancelCheck
{
public:
    explicit CancelCheck(RProgress* progress) : fProgress(progress), fLast(std::chrono::steady_clock::now()) {}

    bool operator()()
    {
        if (!fProgress)
            return false;
        const auto now = std::chrono::steady_clock::now();
        if (now - fLast < kEventsEvery)
            return fProgress->cancelState == 1;
        fLast = now;
        return fProgress->ProgressCancelled();
    }

private:
    static constexpr std::chrono::milliseconds kEventsEvery{40};
    RProgress* fProgress;
    std::chrono::steady_clock::time_point fLast;
};

int RunOnCaller(const std::vector<std::unique_ptr<RChecksumFeeder>>& feeders, RSequentialReader& reader,
                RProgress* progress)
{
    RSequentialReader::Span span;
    CancelCheck cancelled(progress);
    while (reader.Next(&span)) {
        for (const auto& feeder : feeders)
            feeder->Update(span.data, size_t(span.size));
        if (progress)
            progress->UpdateProgress(span.size);
        if (cancelled())
            return -9;
    }
    return reader.GetError() != 0 ? -1 : 0;
}

// The buffers handed out to the workers; each worker takes them in stream order, and the last one done with a
// buffer gives it back to the reader.
class Workers
{
public:
    Workers(RSequentialReader& reader, int capacity, int workers)
        : fReader(reader), fItems(size_t(capacity)), fWorkers(workers)
    {
    }

    // Blocks the caller only as long as the reader does: there are never more buffers out than the ring holds.
    void Publish(const RSequentialReader::Span& span)
    {
        std::lock_guard<std::mutex> guard(fLock);
        Item& item = fItems[size_t(fPublished % Rint64(fItems.size()))];
        item.span = span;
        item.pending = fWorkers;
        ++fPublished;
        fChanged.notify_all();
    }
    void End(bool stop)
    {
        std::lock_guard<std::mutex> guard(fLock);
        fEnded = true;
        fStop = stop;
        fChanged.notify_all();
    }
    void Work(const std::vector<RChecksumFeeder*>& mine)
    {
        for (Rint64 sequence = 0;; ++sequence) {
            RSequentialReader::Span span;
            {
                std::unique_lock<std::mutex> guard(fLock);
                fChanged.wait(guard, [&] { return fStop || fPublished > sequence || fEnded; });
                if (fStop || fPublished <= sequence)
                    return;
                span = fItems[size_t(sequence % Rint64(fItems.size()))].span;
            }
            for (RChecksumFeeder* feeder : mine)
                feeder->Update(span.data, size_t(span.size));
            Item& item = fItems[size_t(sequence % Rint64(fItems.size()))];
            if (item.pending.fetch_sub(1) == 1)
                fReader.Release(span);
        }
    }

private:
    struct Item
    {
        RSequentialReader::Span span;
        std::atomic<int> pending{0};
    };

    RSequentialReader& fReader;
    std::vector<Item> fItems;
    const int fWorkers;
    std::mutex fLock;
    std::condition_variable fChanged;
    Rint64 fPublished = 0;
    bool fEnded = false;
    bool fStop = false;
};

} // namespace

int R_RunChecksumFeeders(const std::vector<std::unique_ptr<RChecksumFeeder>>& feeders, RSequentialReader& reader,
                         RProgress* progress, int threads)
{
    // Short passes (the language's checksums of a few bytes) stay on the caller's thread: starting workers would
    // cost more than the hashing.
    if (threads <= 0)
        threads = reader.GetStreamSize() < kParallelBytes ? 1 : std::max(1, QThread::idealThreadCount());
    threads = std::min(threads, int(feeders.size()));
    int result = 0;
    if (threads <= 1) {
        result = RunOnCaller(feeders, reader, progress);
    } else {
        // The dearest first, each onto the thread with the least work so far.
        std::vector<RChecksumFeeder*> order;
        for (const auto& feeder : feeders)
            order.push_back(feeder.get());
        std::stable_sort(order.begin(), order.end(),
                         [](const RChecksumFeeder* a, const RChecksumFeeder* b) { return a->Cost() > b->Cost(); });
        std::vector<std::vector<RChecksumFeeder*>> shares(static_cast<size_t>(threads));
        std::vector<double> load(static_cast<size_t>(threads), 0.0);
        for (RChecksumFeeder* feeder : order) {
            const size_t least = size_t(std::min_element(load.begin(), load.end()) - load.begin());
            shares[least].push_back(feeder);
            load[least] += feeder->Cost();
        }

        Workers workers(reader, reader.GetBufferCount(), threads);
        std::vector<std::thread> pool;
        pool.reserve(size_t(threads));
        for (const auto& share : shares)
            pool.emplace_back([&workers, &share] { workers.Work(share); });
        RSequentialReader::Span span;
        CancelCheck cancelCheck(progress);
        bool cancelled = false;
        while (reader.Acquire(&span)) {
            workers.Publish(span);
            if (progress)
                progress->UpdateProgress(span.size);
            if (cancelCheck()) {
                cancelled = true;
                break;
            }
        }
        workers.End(cancelled);
        for (std::thread& thread : pool)
            thread.join();
        result = cancelled ? -9 : reader.GetError() != 0 ? -1 : 0;
    }
    if (result == 0)
        for (const auto& feeder : feeders)
            feeder->Finish();
    return result;
}
