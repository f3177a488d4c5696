#pragma once

#include "RCRC16Base.h"

// Reflected CRC-16 through a table; the polynomial in reflected form. With 0 / 0xA001 it is CRC-16/ARC.
class RCRC16 : public RCRC16Base
{
public:
    RCRC16(quint16 initialValue = 0, quint16 polynomial = 0xA001);

    void ProcessBlock(const unsigned char* data, quint32 length);
};
