#pragma once

// A row layout built from numbers and a line index, no widget: its row bytes come from the test's byte array and
// every UTF-16 unit is 8 pixels wide, so text x positions are plain arithmetic.

#include "LinefeedsFixture.h"
#include "RRowLayout.h"
#include "RRowSource.h"

#include <algorithm>
#include <cstring>

constexpr int kUtf8Set = 20;

class FixedWidthRowSource : public RRowSource
{
public:
    static constexpr double kUnitWidth = 8.0;

    QByteArray fBytes;

    void ReadRowBytes(Rint64 pos, int count, unsigned char* bytes) override
    {
        const Rint64 n = std::clamp<Rint64>(fBytes.size() - pos, 0, count);
        std::memcpy(bytes, fBytes.constData() + pos, size_t(n));
        std::memset(bytes + n, 0, size_t(count - n));
    }
    double TextAdvance(const QString& text) override { return kUnitWidth * double(text.size()); }
    double CharAdvance(QChar) override { return kUnitWidth; }
    bool HasPrivateGlyph(QChar) override { return false; }
};

class RowLayout : public LinefeedsFixture
{
protected:
    static constexpr double kMargin = 3.0; // the text origin, so a result that forgets it shows

    // Hex mode over size bytes, 16 per row, a 20-row view of 15-pixel rows.
    void Hex(Rint64 size)
    {
        fLayout.fRowHeight = 15;
        fLayout.fNumRows = 20;
        fLayout.SetBytesPerLine(16);
        fLayout.SetDataSize(size);
    }

    // Decoding with a character set, by its id.
    void UseCharSet(int charSet)
    {
        fLayout.fCharSet = RCharSet::LocateCharSet(charSet, 0);
        ASSERT_NE(fLayout.fCharSet, nullptr);
        fLayout.fBytesPerChar = std::max(1, fLayout.fCharSet->GetUnitSize());
    }

    // Text mode over the bytes in a character set; lines longer than maxLength bytes are cut into rows of that
    // many. Tab stops every 4 characters.
    void Text(const QByteArray& bytes, int maxLength = 8096, int charSet = kAnsiSet)
    {
        fIndex = Index(OpenBytes(bytes), charSet);
        fIndex->SetMaxLineLength(maxLength);
        fSource.fBytes = bytes;
        fLayout.fRowHeight = 15;
        fLayout.fNumRows = 20;
        fLayout.fLinefeeds = fIndex;
        fLayout.fTextMode = 1;
        fLayout.fSource = &fSource;
        UseCharSet(charSet);
        fLayout.fCharWidth = FixedWidthRowSource::kUnitWidth;
        fLayout.fHexDigitWidth = FixedWidthRowSource::kUnitWidth;
        fLayout.fTextLeftMargin = kMargin;
        fLayout.fTabWidth = int(4 * FixedWidthRowSource::kUnitWidth);
        fLayout.SetDataSize(bytes.size());
    }

    static const unsigned char* U(const char* s) { return reinterpret_cast<const unsigned char*>(s); }

    RRowLayout fLayout;
    FixedWidthRowSource fSource;
    RLinefeeds* fIndex = nullptr;
};
