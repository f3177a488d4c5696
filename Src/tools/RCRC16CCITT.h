#pragma once

#include "RCRC16Base.h"

// Non-reflected CRC-16 through a table; the polynomial in normal form. With 0xFFFF / 0x1021 it is
// CRC-16/CCITT-FALSE.
class RCRC16CCITT : public RCRC16Base
{
public:
    RCRC16CCITT(quint16 initialValue = 0xFFFF, quint16 polynomial = 0x1021);

    void ProcessBlock(const unsigned char* data, quint32 length);
};
