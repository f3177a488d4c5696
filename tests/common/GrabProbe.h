#pragma once

// Probes of a window picture grabbed in a real X session: colours that stand out from a rectangle's background,
// and an address cell compared with the address drawn again in the editor's test font.

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QMap>
#include <QPainter>
#include <QRect>
#include <QString>
#include <algorithm>
#include <cstdlib>
#include <vector>

namespace GrabProbe {

inline bool Differs(QRgb a, QRgb b, int threshold)
{
    return std::abs(qRed(a) - qRed(b)) > threshold || std::abs(qGreen(a) - qGreen(b)) > threshold ||
           std::abs(qBlue(a) - qBlue(b)) > threshold;
}

// The most frequent colour of the rectangle: what lies behind the text.
inline QRgb Background(const QImage& shot, const QRect& r)
{
    QMap<QRgb, int> counts;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            ++counts[shot.pixel(x, y) & 0xFFFFFF];
    QRgb best = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            best = it.key();
        }
    return best;
}

// The greatest distance of a pixel of the rectangle from its background: how strongly its text is drawn.
inline int Contrast(const QImage& shot, const QRect& r)
{
    const QRgb back = Background(shot, r);
    int most = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb p = shot.pixel(x, y);
            most = std::max(most, std::abs(qRed(p) - qRed(back)) + std::abs(qGreen(p) - qGreen(back)) +
                                      std::abs(qBlue(p) - qBlue(back)));
        }
    return most;
}

// Pixels of the rectangle that stand out from the background.
inline int Ink(const QImage& shot, const QRect& r, QRgb background, int threshold = 60)
{
    int ink = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (Differs(shot.pixel(x, y), background, threshold))
                ++ink;
    return ink;
}

// The middle of the first wide run of the highlight colour in the right three quarters of r, a dialog with a page
// list down its left side: the current row of a list on the page; (-1, -1) when there is none.
inline QPoint CurrentRow(const QImage& shot, const QRect& r)
{
    const auto marked = [](QRgb p) { return qBlue(p) > 120 && qBlue(p) - qRed(p) > 60; };
    for (int y = r.top() + 30; y <= r.bottom(); ++y) {
        int run = 0;
        for (int x = r.left() + r.width() / 4; x <= r.right(); ++x) {
            run = marked(shot.pixel(x, y)) ? run + 1 : 0;
            if (run > 150)
                return QPoint(x - run / 2, y + 4);
        }
    }
    return QPoint(-1, -1);
}

// Whether the widget at r is drawn with the keyboard's frame: a line of the selection's blue along its top or
// bottom edge. A program draws it only in its active window: on a text field once the field has the focus, on a
// dialog's push button while it is the default one (the focused push button, else the dialog's default).
inline bool FocusFrame(const QImage& shot, const QRect& r)
{
    const auto marked = [](QRgb p) { return qBlue(p) > 120 && qBlue(p) - qRed(p) > 60; };
    const QRect edges = r.intersected(shot.rect());
    for (int y :
         {edges.top(), edges.top() + 1, edges.top() + 2, edges.bottom() - 2, edges.bottom() - 1, edges.bottom()}) {
        int count = 0;
        for (int x = edges.left(); x <= edges.right(); ++x)
            count += marked(shot.pixel(x, y)) ? 1 : 0;
        if (!edges.isEmpty() && count > edges.width() / 2)
            return true;
    }
    return false;
}

// Pixels of the rectangle that differ between the two pictures, the rectangle placed at a in one and at b in other.
inline int Mismatches(const QImage& one, const QRect& a, const QImage& other, const QPoint& b)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (Differs(one.pixel(a.x() + x, a.y() + y), other.pixel(b.x() + x, b.y() + y), 40))
                ++count;
    return count;
}

// Columns of the rectangle holding a pixel that stands out from the background.
inline std::vector<int> InkColumns(const QImage& shot, const QRect& r, QRgb background, int threshold)
{
    std::vector<int> columns;
    for (int x = r.left(); x <= r.right(); ++x)
        for (int y = r.top(); y <= r.bottom(); ++y)
            if (Differs(shot.pixel(x, y), background, threshold)) {
                columns.push_back(x);
                break;
            }
    return columns;
}

// Pixels of an address cell (cell's rectangle in the shot) that differ from the expected text drawn on the cell's
// own background in DejaVu Sans Mono 10, placed as the address column places it: right-aligned 2 pixels from its
// edge, baseline above the descent. The cell's last column is the line along the column's edge and is skipped.
// ink counts the pixels the expected text covers.
inline int CountAddressMismatches(const QImage& shot, const QRect& cell, const QString& text, int* ink)
{
    const QColor background = shot.pixelColor(cell.x() + 1, cell.y() + 1);
    QImage expected(cell.width(), cell.height(), QImage::Format_RGB32);
    expected.fill(background);
    {
        QPainter painter(&expected);
        QFont font(QStringLiteral("DejaVu Sans Mono"), 10);
        painter.setFont(font);
        painter.setPen(Qt::black);
        const QFontMetricsF metrics(font);
        const int baseline = int(cell.height() - 1 - (metrics.descent() - 1.0) - 2 / 2);
        const int x = int(cell.width() - 2 - metrics.horizontalAdvance(text));
        painter.drawText(QPointF(x, baseline), text);
    }
    int mismatches = 0;
    *ink = 0;
    for (int y = 0; y < cell.height(); ++y)
        for (int x = 0; x < cell.width() - 1; ++x) {
            const QRgb want = expected.pixel(x, y);
            if (want != background.rgb())
                ++*ink;
            if (Differs(want, shot.pixel(cell.x() + x, cell.y() + y), 40))
                ++mismatches;
        }
    return mismatches;
}

} // namespace GrabProbe
