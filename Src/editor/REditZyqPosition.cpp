// Going between byte positions and places on the screen, in hex and in text mode.

#include "REditZyq.h"
#include "RLinefeeds.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <vector>

void REditZyq::SetTabSize(int columns)
{
    if (columns == fTabSize)
        return;
    fTabSize = columns;
    fLayout.fTabWidth = int(columns * fLayout.fHexDigitWidth);
    if (fLayout.fTextMode) {
        if (fLayout.fLinefeeds)
            fLayout.fLinefeeds->InvalidateWordWrap();
        fLayout.fLayoutDirty = 1;
        UpdateCursorAttributes(1);
        Repaint();
    }
}

void REditZyq::ReadRowBytes(Rint64 pos, int count, unsigned char* bytes)
{
    // The widget reads document bytes only through its document's answer to OnGetHexData.
    emit OnGetHexData(Ruint64(pos), count, bytes, nullptr, nullptr);
}

double REditZyq::TextAdvance(const QString& text)
{
    if (text.size() != 1 || text[0].unicode() > 0xFF)
        return QFontMetricsF(font()).horizontalAdvance(text) - fTrailingSpace;
    FollowFont();
    double& advance = fLatinAdvances[text[0].unicode()];
    if (std::isnan(advance))
        advance = fCharMetrics->horizontalAdvance(text);
    return advance - fTrailingSpace;
}

double REditZyq::CharAdvance(QChar unit)
{
    FollowFont();
    return fCharMetrics->horizontalAdvance(unit) - fTrailingSpace;
}

void REditZyq::FollowFont()
{
    if (fCharMetrics && fCharMetricsFont == font())
        return;
    fCharMetrics.emplace(font());
    fCharMetricsFont = font();
    fLatinAdvances.fill(std::numeric_limits<double>::quiet_NaN());
    fLatinPixels.fill(-1);
    fCharPixels.clear();
}

int REditZyq::CharPixels(char32_t codePoint, const QChar* units, int count)
{
    FollowFont();
    const auto measure = [&] { return QFontMetrics(font()).horizontalAdvance(QString(units, count)); };
    if (codePoint <= 0xFF) {
        int& pixels = fLatinPixels[codePoint];
        if (pixels < 0)
            pixels = measure();
        return pixels;
    }
    if (const auto found = fCharPixels.find(codePoint); found != fCharPixels.end())
        return found->second;
    // A file of every script stays bounded: the map starts again rather than growing without end.
    if (fCharPixels.size() >= 65536)
        fCharPixels.clear();
    return fCharPixels.emplace(codePoint, measure()).first->second;
}

bool REditZyq::HasPrivateGlyph(QChar unit)
{
    return GetPrivateCharPrintable(unit) != 0;
}

int REditZyq::PosToPoint(Rint64 pos, int charIndex, int area, int& x, int& y)
{
    const int shown = fLayout.PosToPoint(pos, charIndex, area, fScrollX, x, y);
    if (shown <= 0)
        return shown;
    return x < width() ? 1 : 0;
}

double REditZyq::PosToColumn(Rint64 pos, int charIndex, int area)
{
    Rint64 line = 0, column = 0;
    int subline = 0;
    if (!fLayout.fTextMode) {
        PosToLineCol(pos, 0, line, subline, column);
        return double(column);
    }
    (void)charIndex;
    (void)area;
    // Text area x is already in document coordinates: neither the address column nor the scroll is in it.
    double x = 0.0;
    if (!PosToLineCol(pos, 0, line, subline, column) || !TextPosToPoint(pos, line, subline, x))
        return 0.0;
    return x;
}

Rint64 REditZyq::ColumnToPos(Rint64 line, int subline, double x)
{
    if (!fLayout.fTextMode)
        return line * fLayout.fBytesPerLine + Rint64(x);
    Rint64 pos = 0;
    if (!TextPointToPos(int(x), line, subline, pos))
        return -1;
    return pos;
}

int REditZyq::PointToPos(int x, int y, Rint64& pos, int& charIndex, int& area, int* rowEnd)
{
    // A drag goes on past the widget's edges; a click outside it is no position.
    if (!fMouseDragging && (x < 0 || y < 0 || x > width() || y > height()))
        return 0;
    return fLayout.PointToPos(QPoint(x, y), fScrollX, pos, charIndex, area, rowEnd);
}
