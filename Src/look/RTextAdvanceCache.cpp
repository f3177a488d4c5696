#include "RTextAdvanceCache.h"

#include <QString>
#include <cmath>
#include <limits>

namespace {

constexpr float kUnmeasured = std::numeric_limits<float>::quiet_NaN();

} // namespace

void RTextAdvanceCache::Reset(const QFont& font)
{
    fFont = font;
    fValid = true;
    fMetrics.emplace(font);
    fAdvances.fill(kUnmeasured);
    fSteps.assign(size_t(kCount) * kCount, kUnmeasured);
}

float RTextAdvanceCache::Advance(int index)
{
    float& advance = fAdvances[size_t(index)];
    if (std::isnan(advance))
        advance = float(fMetrics->horizontalAdvance(QChar(char16_t(kFirst + index))));
    return advance;
}

float RTextAdvanceCache::Step(int first, int second)
{
    float& step = fSteps[size_t(first) * kCount + size_t(second)];
    if (std::isnan(step)) {
        const QChar pair[2] = {QChar(char16_t(kFirst + first)), QChar(char16_t(kFirst + second))};
        step = float(fMetrics->horizontalAdvance(QString(pair, 2))) - Advance(first);
    }
    return step;
}

bool RTextAdvanceCache::Estimate(const QFont& font, QStringView text, qreal& width)
{
    if (text.size() > kMaxLength)
        return false;
    if (!fValid || !(font == fFont))
        Reset(font);
    qreal sum = 0;
    int previous = -1;
    for (const QChar c : text) {
        const int index = int(c.unicode()) - kFirst;
        if (index < 0 || index >= kCount || c == QLatin1Char('f'))
            return false;
        float step = previous < 0 ? fAdvances[size_t(index)] : fSteps[size_t(previous) * kCount + size_t(index)];
        if (std::isnan(step))
            step = previous < 0 ? Advance(index) : Step(previous, index);
        sum += step;
        previous = index;
    }
    width = sum;
    return true;
}
