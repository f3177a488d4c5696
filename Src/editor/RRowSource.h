#pragma once

#include "RTypes.h"

#include <QChar>
#include <QString>

// What the row layout asks its owner for when it works on the characters of a row: the row's bytes, and the widths
// of characters as the font draws them. The editor answers from its document and font; a test from a byte array and
// fixed widths, so text positions and row scans run without a widget.
//
// To add one: implement all four and hand the object to RRowLayout::fSource for the layout's lifetime.
//
// Called on the layout's thread (the main thread for the editor).
class RRowSource
{
public:
    virtual ~RRowSource() = default;

    // Fills bytes with count document bytes from pos; count is never more than the row asked for.
    virtual void ReadRowBytes(Rint64 pos, int count, unsigned char* bytes) = 0;
    // The width in pixels of text as drawn (the layout passes printable characters only).
    virtual double TextAdvance(const QString& text) = 0;
    // The width of one code unit alone, as the word-wrap break search measures it (called for every character).
    virtual double CharAdvance(QChar unit) = 0;
    // Whether the font has a glyph for a private-use character (U+E000 to U+F8FF).
    virtual bool HasPrivateGlyph(QChar unit) = 0;
};
