#include "RAdler32.h"

#include "RChecksumBlock.h"
#include "RUtilNumber.h"

namespace {
constexpr quint32 kModulus = 65521;
// Bytes after which both sums still fit in 32 bits, so the modulo waits until then.
constexpr quint32 kRun = 3800;
} // namespace

void RAdler32::ProcessBlock(const unsigned char* data, quint32 length)
{
    quint32 a = fValue & 0xFFFF;
    quint32 b = fValue >> 16;
    while (length > 0) {
        const quint32 run = length < kRun ? length : kRun;
        for (quint32 i = 0; i < run; ++i) {
            a += data[i];
            b += a;
        }
        a %= kModulus;
        b %= kModulus;
        data += run;
        length -= run;
    }
    fValue = (b << 16) | a;
}

void RAdler32::GetDigest(char* text) const
{
    R_SPrintfHex(text, kDigestTextSize, "%08X", fValue);
}
