#pragma once

#include "RChecksumAlgorithm.h"
#include "RChecksumPass.h"
#include "RChecksumResult.h"
#include "RTypes.h"

#include <QString>
#include <memory>
#include <vector>

class RFile;
class RRangeList;

// Computes any set of the twenty checksum and hash algorithms over a byte range of a file in one sequential pass
// past the block cache, optionally leaving out byte ranges listed as text, and keeps the results as text. The
// algorithms run side by side on worker threads over the same buffers. Used from one thread at a time: the main
// thread for a document's own object, the interpreter thread for the built-ins' temporary ones.
class RChecksum : public RChecksumPass
{
public:
    static constexpr int kAlgorithms = kAlgorithmCount;

    RChecksum();
    ~RChecksum() override;
    RChecksum(const RChecksum&) = delete;
    RChecksum& operator=(const RChecksum&) = delete;

    // Frees the results and the ignored ranges.
    void Clear();
    // The algorithm id at a position of the list shown to the user (the table's order).
    static int GetOrder(int position) { return RChecksumAlgorithm::AtPosition(position); }

    void SetupCRC16(int custom, quint16 initialValue, quint16 polynomial) override;
    void SetupCRC16CCITT(int custom, quint16 initialValue, quint16 polynomial) override;
    void SetupCRC32(int custom, quint32 initialValue, quint32 polynomial) override;

    // Reads the ignored ranges ("10", "5-9", "53Fh..542h", separated by spaces or commas; ends included) clipped to
    // [start, start + size); returns the number of ignored bytes in the area, or -2 after an error message.
    Rint64 IdentifyRanges(RFile* file, const QString& ranges, Rint64 start, Rint64 size, int virtualAddresses);
    // Replaces the results with those of mask's algorithms over [start, start + size) less the ignored ranges.
    // 0 on success; -1 when the file is missing or a read comes back short, -2 for a bad ranges text, -3 when no
    // byte is left, -9 when cancelled; every failure leaves no results.
    int ProcessFile(quint32 mask, RFile* file, qint64 start, qint64 size, int byteOrder, const QString& ranges,
                    int virtualAddresses) override;

    int GetNumResults() const override { return int(fResults.size()); }
    const RChecksumResult* GetResult(int index) const;
    int GetResultCount(int result) const override;
    QByteArray GetResultHex(int result, int index) const override;

    int GetCustomCRC16() const { return fCustomCRC16; }
    int GetCustomCRC16CCITT() const { return fCustomCRC16CCITT; }
    int GetCustomCRC32() const { return fCustomCRC32; }
    // Threads the algorithms of a pass may use: 0 as many as the processor has, 1 none besides the caller's.
    void SetThreads(int threads) { fThreads = threads; }
    // Null unless the last pass had a ranges text.
    const RRangeList* GetIgnoredRanges() const { return fIgnored.get(); }

private:
    std::vector<std::unique_ptr<RChecksumResult>> fResults;
    std::unique_ptr<RRangeList> fIgnored;
    int fThreads = 0;
    int fCustomCRC16 = 0;
    int fCustomCRC16CCITT = 0;
    int fCustomCRC32 = 0;
    quint16 fCRC16Initial = 0;
    quint16 fCRC16CCITTInitial = 0xFFFF;
    quint32 fCRC32Initial = 0xFFFFFFFFu;
    quint16 fCRC16Polynomial = 0xA001;
    quint16 fCRC16CCITTPolynomial = 0x1021;
    quint32 fCRC32Polynomial = 0xEDB88320u;
};
