#pragma once

#include <QtGlobal>

// Adler-32 (RFC 1950): sum A from 1 in the low half, sum B in the high half.
class RAdler32
{
public:
    RAdler32() = default;

    void ProcessBlock(const unsigned char* data, quint32 length);
    void GetDigest(char* text) const; // "%08X"
    quint32 GetValue() const { return fValue; }

private:
    quint32 fValue = 1;
};
