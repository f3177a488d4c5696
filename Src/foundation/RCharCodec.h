#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

// The narrow view of a character set that the number and text conversions need. The character-set list lives in a
// higher layer; it registers a locator at start-up that turns a set id into one of these.
//
// Byte order arguments: nonzero for big-endian, 0 for little-endian; sets without byte order ignore them.
class RCharCodec
{
public:
    virtual ~RCharCodec() = default;

    virtual int GetID() const = 0;
    // Bytes per code unit: 1 for 8-bit and multi-byte sets, 2 for UTF-16, 4 for UTF-32.
    virtual int GetUnitSize() const = 0;

    // Decodes the bytes in one call, with no state carried over; a length below 1 gives an empty text.
    virtual QString ToUnicode(const char* data, int length, int bigEndian) const = 0;
    // Encodes the text as it stands: no byte-order mark is added and a leading one is an ordinary character. With
    // invalidToNull each character the set cannot encode becomes a 0 byte, else the set's replacement.
    virtual QByteArray FromUnicode(QStringView text, int bigEndian, int invalidToNull) const = 0;
};

// Returns the codec for a set id, falling back as the character-set list does for unknown ids, or null when there is
// no set at all. The codec stays valid until the list is replaced (main thread only, while no conversion runs).
using RCharCodecLocator = RCharCodec* (*)(int id);

// Set once at start-up (or by a test); null removes the locator.
void R_SetCharCodecLocator(RCharCodecLocator locator);
// Null when no locator is registered or it knows no set.
RCharCodec* R_LocateCharCodec(int id);
