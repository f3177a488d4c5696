#pragma once

#include <QtGlobal>

// Non-reflected CRC-16 through a 256-entry table; the polynomial in normal form. With 0xFFFF / 0x1021 it is
// CRC-16/CCITT-FALSE. No final XOR.
class RCRC16CCITT
{
public:
    RCRC16CCITT(quint16 initialValue = 0xFFFF, quint16 polynomial = 0x1021);

    void ProcessBlock(const unsigned char* data, quint32 length);
    void GetDigest(char* text) const; // "%04X"
    quint16 GetValue() const { return fRegister; }

private:
    quint16 fRegister;
    quint16 fPolynomial;
    quint16 fTable[256];
};
