#include "RCRC16CCITT.h"

#include "RChecksumBlock.h"
#include "RUtilNumber.h"

void RCRC16CCITT::ProcessBlock(const unsigned char* data, quint32 length)
{
    quint16 reg = fRegister;
    for (quint32 i = 0; i < length; ++i) {
        unsigned v = unsigned(data[i]) << 8;
        for (int bit = 0; bit < 8; ++bit) {
            if ((reg ^ v) & 0x8000)
                reg = quint16((reg << 1) ^ fPolynomial);
            else
                reg = quint16(reg << 1);
            v <<= 1;
        }
    }
    fRegister = reg;
}

void RCRC16CCITT::GetDigest(char* text) const
{
    R_SPrintfHex(text, kDigestTextSize, "%04X", unsigned(fRegister));
}
