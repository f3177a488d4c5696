#include "RCRC16.h"

#include "RChecksumBlock.h"
#include "RUtilNumber.h"

void RCRC16::ProcessBlock(const unsigned char* data, quint32 length)
{
    quint16 reg = fRegister;
    for (quint32 i = 0; i < length; ++i) {
        unsigned byte = data[i];
        for (int bit = 0; bit < 8; ++bit) {
            if ((reg ^ byte) & 1)
                reg = quint16((reg >> 1) ^ fPolynomial);
            else
                reg = quint16(reg >> 1);
            byte >>= 1;
        }
    }
    fRegister = reg;
}

void RCRC16::GetDigest(char* text) const
{
    R_SPrintfHex(text, kDigestTextSize, "%04X", unsigned(fRegister));
}
