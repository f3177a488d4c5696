#pragma once

#include <QtGlobal>

// The program's names for fixed-width integers; the same types as Qt's, so Qt sizes and positions pass as they are.
using Rint64 = qint64;
using Ruint64 = quint64;

// A colour value: red in the low byte, then green and blue; the top byte is alpha or a marker.
// Negative values are special (-1 none, -2 to -5 palette roles), see RColor.h.
using RColor = int;
