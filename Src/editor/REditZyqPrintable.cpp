// Which decoded characters can be drawn, what replaces the others, and the symbols drawn for whitespace.

#include "RColor.h"
#include "REditZyq.h"

#include <QFontMetrics>
#include <QPainter>
#include <cmath>

namespace {

constexpr char16_t kPrivateFirst = 0xE000;
constexpr int kPrivateCount = 0xF8FF - 0xE000 + 1;

// Entry of the symbol table for a linefeed kind (1 to 13).
int SymbolOfKind(int kind)
{
    switch (kind) {
    case 1:
    case 5:
    case 7:
        return 2;
    case 2:
    case 6:
    case 9:
        return 3;
    case 3:
    case 8:
        return 4;
    case 4:
    case 10:
        return 5;
    case 11:
        return 6;
    case 12:
        return 7;
    case 13:
        return 8;
    default:
        return 0;
    }
}

bool IsSpaceLike(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x0A && u <= 0x0D) || u == 0x20 || u == 0x85 || u == 0xA0 || c.isSpace();
}

} // namespace

int REditZyq::ConvertToPrintableCharacter(QChar* out, const QChar* units, int count, int textMode)
{
    if (count == 1 && units[0].unicode() == 0xAD) {
        out[0] = QLatin1Char('-');
        return 1;
    }
    if (IsPrintable(units, count, textMode)) {
        for (int i = 0; i < count; ++i)
            out[i] = units[i];
        return count;
    }
    out[0] = textMode ? textBlankChar : hexBlankChar;
    return 1;
}

int REditZyq::GetPrivateCharPrintable(QChar unit)
{
    if (!IsPrivateChar(unit))
        return 0;
    if (!fPrivateChars)
        fPrivateChars = std::make_unique<uint8_t[]>(kPrivateCount); // zeroed: nothing known yet
    uint8_t& entry = fPrivateChars[unit.unicode() - kPrivateFirst];
    if (entry == 0)
        entry = QFontMetrics(font()).inFont(unit) ? 1 : 2;
    return entry == 1 ? 1 : 0;
}

void REditZyq::ClearPrivateCharPrintableTable()
{
    fPrivateChars.reset();
}

void REditZyq::SetShowWhitespaceCharacters(const int* symbols)
{
    const bool wrapSymbolChanged = symbols[9] != fWhitespaceSymbols[9];
    for (int i = 0; i < 10; ++i)
        fWhitespaceSymbols[i] = symbols[i];
    if (wrapSymbolChanged)
        ResizeAddressColumn();
}

void REditZyq::DrawWhitespace(QPainter* painter, QRectF& rect, double x, double baseline, double width, int rightLimit,
                              RColor background, int tab, int linefeedKind)
{
    if (fShowWhitespaceBackColor >= 0 && background < 0) {
        rect.setLeft(x);
        rect.setWidth(width);
        painter->fillRect(rect, R_MakeQColor(R_MapPaletteColor(fShowWhitespaceBackColor), 255));
    }
    if (x >= rightLimit)
        return;
    painter->setPen(R_MakeQColor(R_MapPaletteColor(fShowWhitespaceForeColor), 255));
    const int entry = linefeedKind != 0 ? SymbolOfKind(linefeedKind) : tab ? 1 : 0;
    const char16_t symbol = char16_t(fWhitespaceSymbols[entry] & 0xFFFF);
    // A dot sits at mid-height rather than on the baseline.
    const double y = symbol == 0x2E ? baseline - rect.height() / 8.0 : baseline;
    painter->drawText(QPointF(x, y), QString(QChar(symbol)));
}

void REditZyq::CalculateFirstNonWhitespace(double& x, double startX, const QString& text)
{
    double at = startX;
    for (const QChar c : text) {
        if (c == QLatin1Char('\t')) {
            if (fLayout.fTabWidth > 0)
                at += fLayout.fTabWidth - std::fmod(at - fLayout.fTextLeftMargin, double(fLayout.fTabWidth));
        } else if (IsSpaceLike(c)) {
            at += fLayout.fSpaceWidth;
        } else {
            x = at;
            return;
        }
    }
}
