#pragma once

#include <QtGlobal>

// MD2 (RFC 1319). Data of any length goes to ProcessBlock; at the end the caller pads with PadBlock, processes the
// padded data and calls FinalUpdate before GetDigest.
class RMD2
{
public:
    RMD2() = default;

    void ProcessBlock(const unsigned char* data, quint32 length);
    // Appends n bytes of value n (n = 16 - length mod 16); returns length + n.
    static quint32 PadBlock(unsigned char* buffer, quint32 length);
    void FinalUpdate();
    void GetDigest(char* text) const; // 32 hex digits

private:
    void Transform(const unsigned char* block);

    unsigned char fState[48] = {};
    unsigned char fChecksum[16] = {};
    unsigned char fBuffer[16] = {};
    quint32 fCount = 0;
};
