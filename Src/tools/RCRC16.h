#pragma once

#include <QtGlobal>

// Reflected CRC-16 through a 256-entry table; the polynomial in reflected form. With 0 / 0xA001 it is
// CRC-16/ARC. No final XOR.
class RCRC16
{
public:
    RCRC16(quint16 initialValue = 0, quint16 polynomial = 0xA001);

    void ProcessBlock(const unsigned char* data, quint32 length);
    void GetDigest(char* text) const; // "%04X"
    quint16 GetValue() const { return fRegister; }

private:
    quint16 fRegister;
    quint16 fPolynomial;
    quint16 fTable[256];
};
