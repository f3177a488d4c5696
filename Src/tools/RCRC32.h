#pragma once

#include <QtGlobal>

// Reflected CRC-32 through a 256-entry table; the polynomial in reflected form. The result is always the register
// XOR 0xFFFFFFFF, custom parameters included; with the defaults it is the CRC-32 of ISO 3309 and zlib.
class RCRC32
{
public:
    RCRC32(quint32 initialValue = 0xFFFFFFFFu, quint32 polynomial = 0xEDB88320u);

    void ProcessBlock(const unsigned char* data, quint32 length);
    void GetDigest(char* text) const; // "%08X"
    quint32 GetValue() const { return fRegister ^ 0xFFFFFFFFu; }

private:
    quint32 fRegister;
    quint32 fPolynomial;
    quint32 fTable[256];
};
