#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QStringView>
#include <array>
#include <optional>
#include <vector>

// Estimates the advance width of short texts in one font from the cached advances of single characters and of
// adjacent pairs (kerning), so that a text that changes on every cursor move need not be shaped each time. Pairs
// model the shaping of Latin text fully except for ligatures, all of which begin with 'f' in the common fonts: texts
// holding one are left to shaping. Callers that must agree with QFontMetrics::horizontalAdvance shape a text
// whenever its estimate lies within kTolerance of a value that decides something. Main thread only.
class RTextAdvanceCache
{
public:
    // How far an estimate may lie from the unrounded shaped advance: sums of fractions, with ample room.
    static constexpr qreal kTolerance = 0.5;

    // The estimated unrounded advance of text in font; false when text is too long or holds an 'f' or a character
    // outside printable ASCII, whose width only shaping tells.
    bool Estimate(const QFont& font, QStringView text, qreal& width);

private:
    static constexpr int kFirst = 0x20;
    static constexpr int kCount = 0x7F - kFirst;
    // Longer texts are shaped: a status field's texts are short.
    static constexpr qsizetype kMaxLength = 64;

    void Reset(const QFont& font);
    float Advance(int index);
    float Step(int first, int second);

    QFont fFont;
    bool fValid = false;
    std::optional<QFontMetricsF> fMetrics;
    // NaN until measured.
    std::array<float, kCount> fAdvances{};
    // The advance of the second character of each ordered pair with the pair's kerning; NaN until measured.
    std::vector<float> fSteps;
};
