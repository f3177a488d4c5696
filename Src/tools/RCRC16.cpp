#include "RCRC16.h"

RCRC16::RCRC16(quint16 initialValue, quint16 polynomial) : RCRC16Base(initialValue, polynomial)
{
    for (unsigned i = 0; i < 256; ++i) {
        quint16 value = quint16(i);
        for (int bit = 0; bit < 8; ++bit)
            value = (value & 1) ? quint16((value >> 1) ^ fPolynomial) : quint16(value >> 1);
        fTable[i] = value;
    }
}

void RCRC16::ProcessBlock(const unsigned char* data, quint32 length)
{
    quint16 reg = fRegister;
    for (quint32 i = 0; i < length; ++i)
        reg = quint16((reg >> 8) ^ fTable[(reg ^ data[i]) & 0xFF]);
    fRegister = reg;
}
