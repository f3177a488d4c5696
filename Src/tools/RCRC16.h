#pragma once

#include <QtGlobal>

// Reflected CRC-16, bit by bit; the polynomial in reflected form. With 0 / 0xA001 it is CRC-16/ARC. No final XOR.
class RCRC16
{
public:
    RCRC16(quint16 initialValue = 0, quint16 polynomial = 0xA001) : fRegister(initialValue), fPolynomial(polynomial) {}

    void ProcessBlock(const unsigned char* data, quint32 length);
    void GetDigest(char* text) const; // "%04X"
    quint16 GetValue() const { return fRegister; }

private:
    quint16 fRegister;
    quint16 fPolynomial;
};
