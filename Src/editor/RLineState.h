#pragma once

#include <QStringConverter>
#include <cstdint>

// The decoder state at one point of the data: a UTF-16 high surrogate waiting for its low half, and the
// character set converter's state for an incomplete multi-byte sequence. A fresh object is the zero state.
struct RLineState
{
    uint16_t pendingHighSurrogate = 0;
    QStringConverterBase::State converterState;
};
