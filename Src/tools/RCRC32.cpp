#include "RCRC32.h"

#include "RChecksumBlock.h"
#include "RUtilNumber.h"

RCRC32::RCRC32(quint32 initialValue, quint32 polynomial) : fRegister(initialValue), fPolynomial(polynomial)
{
    for (quint32 i = 0; i < 256; ++i) {
        quint32 value = i;
        for (int bit = 0; bit < 8; ++bit)
            value = (value & 1) ? (value >> 1) ^ fPolynomial : value >> 1;
        fTable[i] = value;
    }
}

void RCRC32::ProcessBlock(const unsigned char* data, quint32 length)
{
    quint32 reg = fRegister;
    for (quint32 i = 0; i < length; ++i)
        reg = (reg >> 8) ^ fTable[(reg ^ data[i]) & 0xFF];
    fRegister = reg;
}

void RCRC32::GetDigest(char* text) const
{
    R_SPrintfHex(text, kDigestTextSize, "%08X", GetValue());
}
