#pragma once

#include "RChecksumBlock.h"
#include "RUtilNumber.h"

#include <QtGlobal>

// What the two CRC-16 forms share: the register, the polynomial, the 256-entry table that the derived constructor
// fills in its bit order, and the printed value. No final XOR.
class RCRC16Base
{
public:
    void GetDigest(char* text) const { R_SPrintfHex(text, kDigestTextSize, "%04X", unsigned(fRegister)); }
    quint16 GetValue() const { return fRegister; }

protected:
    RCRC16Base(quint16 initialValue, quint16 polynomial) : fRegister(initialValue), fPolynomial(polynomial) {}

    quint16 fRegister;
    quint16 fPolynomial;
    quint16 fTable[256];
};
