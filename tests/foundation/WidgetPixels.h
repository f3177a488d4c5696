#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QWidget>
#include <cstdlib>

// Pixel probes for widget tests: renders at one device pixel per pixel, compares colours with a tolerance for
// anti-aliasing.

inline QImage Grab(QWidget& widget)
{
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

inline int ColorDistance(const QColor& a, const QColor& b)
{
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

inline QColor PixelAt(const QImage& image, int x, int y)
{
    return image.pixelColor(x, y);
}

// The pixels in which two renders of the same size differ.
struct PixelDiff
{
    QRect box; // bounding box, empty when none differ
    int count = 0;
    QColor darkest, brightest; // taken from the second image
};

inline PixelDiff Diff(const QImage& a, const QImage& b)
{
    PixelDiff diff;
    int darkest = 256, brightest = -1;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) == b.pixel(x, y))
                continue;
            ++diff.count;
            diff.box |= QRect(x, y, 1, 1);
            const QColor c = b.pixelColor(x, y);
            if (c.value() < darkest) {
                darkest = c.value();
                diff.darkest = c;
            }
            if (c.value() > brightest) {
                brightest = c.value();
                diff.brightest = c;
            }
        }
    }
    return diff;
}

// Whether some pixel of the second render, where it differs from the first, is within the tolerance of a colour.
inline bool DiffHasColor(const QImage& a, const QImage& b, const QColor& color, int tolerance)
{
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y) && ColorDistance(b.pixelColor(x, y), color) <= tolerance)
                return true;
        }
    }
    return false;
}
