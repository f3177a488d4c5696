#pragma once

#include <QString>

// Registers the EBCDIC 037 and CP437 codecs with Qt's codec registry, which owns them from then on. The registry
// remembers every name it has resolved, so this must run before the first look-up of any codec: right after the
// application object exists. Further calls do nothing. Main thread.
void R_InitializeCustomCodecs();

// The single-byte codecs' decoding: each byte through a table of 256 code points.
template <typename Unit> QString R_DecodeByTable(const char* data, int length, const Unit (&table)[256])
{
    if (!data || length < 1)
        return QString();
    QString result(length, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(result.data());
    const unsigned char* in = reinterpret_cast<const unsigned char*>(data);
    for (int i = 0; i < length; ++i)
        out[i] = table[in[i]];
    return result;
}
