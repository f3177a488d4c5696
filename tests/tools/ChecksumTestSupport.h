#pragma once

// Shared by the checksum tests: every non-sum algorithm run over bytes held in memory, in one piece, through its
// class's own operations.

#include "RAdler32.h"
#include "RCRC16.h"
#include "RCRC16CCITT.h"
#include "RCRC32.h"
#include "RChecksumAlgorithm.h"
#include "RChecksumBlock.h"
#include "RMD2.h"
#include "RMD4.h"
#include "RMD5.h"
#include "RRIPEMD160.h"
#include "RSHA1.h"
#include "RSHA256.h"
#include "RSHA384.h"
#include "RSHA512.h"
#include "RTiger.h"

#include <QByteArray>
#include <cstring>
#include <vector>

// Pads the message in a buffer of its own, reverses the words for the SHA family and hashes every block.
template <class Hash, typename Word> QByteArray BlockDigest(const QByteArray& data, bool bigEndian)
{
    std::vector<quint64> storage(size_t(data.size()) / 8 + 64);
    auto* buffer = reinterpret_cast<unsigned char*>(storage.data());
    std::memcpy(buffer, data.constData(), size_t(data.size()));
    Hash hash;
    const quint32 padded = hash.PadBlock(buffer, quint32(data.size()), quint64(data.size()));
    if (bigEndian) {
        if constexpr (sizeof(Word) == 4)
            R_ByteReverse(reinterpret_cast<quint32*>(buffer), padded / 4);
        else
            R_ByteReverse64(reinterpret_cast<quint64*>(buffer), padded / 8);
    }
    hash.ProcessBlocks(reinterpret_cast<const Word*>(buffer), padded / Hash::kBlockSize);
    char text[kDigestTextSize] = {};
    hash.GetDigest(text);
    return QByteArray(text);
}

template <class Stream> QByteArray StreamDigest(Stream&& stream, const QByteArray& data)
{
    stream.ProcessBlock(reinterpret_cast<const unsigned char*>(data.constData()), quint32(data.size()));
    char text[kDigestTextSize] = {};
    stream.GetDigest(text);
    return QByteArray(text);
}

inline QByteArray MD2Digest(const QByteArray& data)
{
    QByteArray padded = data;
    padded.resize(data.size() + 16);
    auto* bytes = reinterpret_cast<unsigned char*>(padded.data());
    padded.resize(RMD2::PadBlock(bytes, quint32(data.size())));
    RMD2 md2;
    md2.ProcessBlock(reinterpret_cast<const unsigned char*>(padded.constData()), quint32(padded.size()));
    md2.FinalUpdate();
    char text[kDigestTextSize] = {};
    md2.GetDigest(text);
    return QByteArray(text);
}

// The digest text of any algorithm but the sums with default parameters.
inline QByteArray Digest(int id, const QByteArray& data)
{
    switch (id) {
    case kAlgorithmCRC16:
        return StreamDigest(RCRC16(), data);
    case kAlgorithmCRC16CCITT:
        return StreamDigest(RCRC16CCITT(), data);
    case kAlgorithmCRC32:
        return StreamDigest(RCRC32(), data);
    case kAlgorithmAdler32:
        return StreamDigest(RAdler32(), data);
    case kAlgorithmMD2:
        return MD2Digest(data);
    case kAlgorithmMD4:
        return BlockDigest<RMD4, quint32>(data, false);
    case kAlgorithmMD5:
        return BlockDigest<RMD5, quint32>(data, false);
    case kAlgorithmRIPEMD160:
        return BlockDigest<RRIPEMD160, quint32>(data, false);
    case kAlgorithmSHA1:
        return BlockDigest<RSHA1, quint32>(data, true);
    case kAlgorithmSHA256:
        return BlockDigest<RSHA256, quint32>(data, true);
    case kAlgorithmSHA512:
        return BlockDigest<RSHA512, quint64>(data, true);
    case kAlgorithmTiger:
        return BlockDigest<RTiger, quint64>(data, false);
    case kAlgorithmSHA384:
        return BlockDigest<RSHA384, quint64>(data, true);
    default:
        return QByteArray();
    }
}
