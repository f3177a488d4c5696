#pragma once

#include <QtGlobal>
#include <memory>
#include <vector>

class RProgress;
class RSequentialReader;

// The parameters of the three CRCs that can be customised.
struct RChecksumCRCSetup
{
    quint16 crc16Initial = 0;
    quint16 crc16Polynomial = 0xA001;
    quint16 crc16CCITTInitial = 0xFFFF;
    quint16 crc16CCITTPolynomial = 0x1021;
    quint32 crc32Initial = 0xFFFFFFFFu;
    quint32 crc32Polynomial = 0xEDB88320u;
};

// One algorithm of a checksum pass (or the seven plain sums together) fed the stream in pieces of any length.
// A feeder is used by one thread at a time; different feeders run on different threads over the same bytes.
class RChecksumFeeder
{
public:
    virtual ~RChecksumFeeder() = default;

    virtual void Update(const unsigned char* data, size_t length) = 0;
    // Once, after the last Update.
    virtual void Finish() = 0;
    // The result texts of algorithm id (precision 0 to 3 for the sums, else 0); decimal only for the sums, hex and
    // decimal hold kDigestTextSize bytes.
    virtual void GetDigest(int id, int precision, char* hex, char* decimal) const = 0;
    // Rough nanoseconds per byte, to spread the feeders over threads.
    virtual double Cost() const = 0;
    // The algorithm ids it computes.
    virtual quint32 Mask() const = 0;
};

// The feeders for the algorithms in mask (bit i = algorithm id i): CRC-32 and Adler-32 through zlib, MD5 and the
// SHA family through libcrypto, the others on the project's own code.
std::vector<std::unique_ptr<RChecksumFeeder>> R_MakeChecksumFeeders(quint32 mask, const RChecksumCRCSetup& setup);

// Feeds the reader's whole stream to every feeder and finishes them: each feeder's state stays on one worker
// thread, the buffers are shared read-only, and the calling thread keeps the progress (one update per buffer) and
// looks for a cancel. threads 0 takes as many as the processor has; 1 feeds everything on the calling thread.
// 0, -1 when a read failed, -9 when cancelled.
int R_RunChecksumFeeders(const std::vector<std::unique_ptr<RChecksumFeeder>>& feeders, RSequentialReader& reader,
                         RProgress* progress, int threads = 0);
