// Rendering into other media: the text of one area of a row, plain or marked up with its colours, and the print
// layout that exporters and the page renderer switch the widget into while they read rows.

#include "RColor.h"
#include "REditZyq.h"
#include "RLineState.h"
#include "RLinefeeds.h"
#include "RListInt.h"

#include <QGlyphRun>
#include <QPaintEngine>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Appends a piece only while room is left for it and the terminating NUL.
char* AppendPiece(char* out, const char* piece, int length, int* room)
{
    if (length <= 0 || length >= *room)
        return out;
    std::memcpy(out, piece, size_t(length));
    *room -= length;
    return out + length;
}

constexpr RColor kPaper = 0xFFFFFF;

int Red(RColor c)
{
    return c & 0xFF;
}

int Green(RColor c)
{
    return (c >> 8) & 0xFF;
}

int Blue(RColor c)
{
    return (c >> 16) & 0xFF;
}

} // namespace

char* REditZyq::GenerateColoredText(char* out, const char* text, int length, int mode, int* room, RColor fore,
                                    RColor back, const RListInt* table)
{
    if (fore < 0)
        fore = fForegroundColor;
    if (back < 0)
        back = fBackgroundColor;
    const bool foreChanged = fore != fForegroundColor;
    const bool backChanged = back != fBackgroundColor;
    if (mode == 0 || (!foreChanged && !backChanged) || (mode != 1 && mode != 2))
        return AppendPiece(out, text, length, room);

    char open[160];
    int openLength = 0;
    const char* close = "";
    char closeRtf[32];
    if (mode == 1) {
        openLength = std::snprintf(open, sizeof(open), "<font ");
        if (foreChanged)
            openLength += std::snprintf(open + openLength, sizeof(open) - size_t(openLength),
                                        "color=\"#%02X%02X%02X\" ", Red(fore), Green(fore), Blue(fore));
        if (backChanged)
            openLength +=
                std::snprintf(open + openLength, sizeof(open) - size_t(openLength),
                              "style=\"background-color: #%02X%02X%02X;\"", Red(back), Green(back), Blue(back));
        openLength += std::snprintf(open + openLength, sizeof(open) - size_t(openLength), ">");
        close = "</font>";
    } else {
        // Colour numbers are 1-based: entry 0 of the document's table is the automatic colour.
        const int foreIndex = foreChanged && table ? table->Find(fore) : -1;
        const int backIndex = backChanged && table ? table->Find(back) : -1;
        if (foreIndex >= 0)
            openLength += std::snprintf(open + openLength, sizeof(open) - size_t(openLength), "\\cf%d", foreIndex + 1);
        if (backIndex >= 0)
            openLength +=
                std::snprintf(open + openLength, sizeof(open) - size_t(openLength), "\\highlight%d", backIndex + 1);
        openLength += std::snprintf(open + openLength, sizeof(open) - size_t(openLength), " ");
        std::snprintf(closeRtf, sizeof(closeRtf), "%s%s ", foreChanged ? "\\cf0" : "",
                      backChanged ? "\\highlight0" : "");
        close = closeRtf;
    }
    out = AppendPiece(out, open, openLength, room);
    out = AppendPiece(out, text, length, room);
    return AppendPiece(out, close, int(std::strlen(close)), room);
}

void REditZyq::AreaToString(Rint64 pos, int count, int type, int mode, char* out, int room, const RListInt* table)
{
    if (!out || room <= 0)
        return;
    char* end = out;
    count = std::max(count, 0);
    const char* digits = fLowercaseHex ? "0123456789abcdef" : "0123456789ABCDEF";
    CheckArraySizes(std::max(count, 1));
    unsigned char* bytes = fRowData.get();
    RColor* fore = fRowFore.get();
    RColor* back = fRowBack.get();
    std::fill(fore, fore + count, RColor(-1));
    std::fill(back, back + count, RColor(-1));
    if (count > 0)
        emit OnGetHexData(Ruint64(pos), count, bytes, fore, back);

    end = GenerateColoredText(end, " ", 1, mode, &room, -1, -1, table);
    const auto sameColors = [&](int a, int b) { return fore[a] == fore[b] && back[a] == back[b]; };

    if (type == kAreaChar) {
        // The screen's blank stands in for what hex mode cannot show; text keeps its characters as they are.
        const int textMode = fLayout.fTextMode ? 1 : 0;
        const int unit = std::max(1, fLayout.fBytesPerChar);
        RLineState state;
        std::string run;
        QChar units[4];
        for (int i = 0; i < count; i += unit) {
            unsigned char padded[4] = {0, 0, 0, 0};
            std::memcpy(padded, bytes + i, size_t(std::min(unit, count - i)));
            const int got = ExtractByte(units, &state, padded, textMode, nullptr, textMode ? 0 : 1);
            if (got > 0) {
                const QByteArray utf8 = QString(units, got).toUtf8();
                for (char c : utf8) {
                    if (mode == 1 && (c == '&' || c == '<' || c == '>'))
                        run.append(c == '&' ? "&amp;" : c == '<' ? "&lt;" : "&gt;");
                    else if (mode == 2 && (c == '\\' || c == '{' || c == '}'))
                        run.append({'\\', c});
                    else
                        run.push_back(c);
                }
            } else if (!textMode) {
                run.push_back(' ');
            }
            const int next = i + unit;
            if (next >= count || !sameColors(i, next)) {
                end = GenerateColoredText(end, run.data(), int(run.size()), mode, &room, fore[i], back[i], table);
                run.clear();
            }
        }
        if (count == fLayout.fBytesPerLine)
            end = GenerateColoredText(end, " ", 1, mode, &room, -1, -1, table);
        *end = '\0';
        return;
    }

    const int groupSize = std::max(1, fLayout.fGroupBy);
    int group = groupSize;
    std::string run;
    char text[16];
    for (int i = 0; i < count; ++i) {
        const unsigned b = bytes[i];
        switch (type) {
        case kAreaOctal:
            run.append({char('0' + b / 64), char('0' + (b / 8) % 8), char('0' + b % 8)});
            break;
        case kAreaDecimal:
            std::snprintf(text, sizeof(text), "%03u", b);
            run.append(text);
            break;
        case kAreaBinary:
            for (int bit = 7; bit >= 0; --bit)
                run.push_back((b >> bit) & 1 ? '1' : '0');
            break;
        default:
            run.append({digits[b >> 4], digits[b & 15]});
            break;
        }
        if (--group == 0) {
            run.push_back(' ');
            group = groupSize;
        }
        if (i + 1 >= count || !sameColors(i, i + 1)) {
            end = GenerateColoredText(end, run.data(), int(run.size()), mode, &room, fore[i], back[i], table);
            run.clear();
        }
    }
    *end = '\0';
}

void REditZyq::PrintBegin(QFont* font, int bytesPerLine, int wrapWidth)
{
    // A second begin keeps the screen state of the first, so that one end restores it.
    if (!fPrintingLines) {
        fPrintState.font = this->font();
        fPrintState.bytesPerLine = fLayout.fBytesPerLine;
        fPrintState.autoWidth = fAutoWidth;
        fPrintState.topLine = fLayout.fTopLine;
        fPrintState.topSubLine = fLayout.fTopSubLine;
        fPrintState.groupBy = fLayout.fGroupBy;
        fPrintState.addressColor = fAddressColor;
        fPrintState.addressTextColor = fAddressTextColor;
        fPrintState.highlightLine = fHighlightLine;
        fPrintState.background = fBackgroundColor;
        fPrintState.foreground = fForegroundColor;
        fPrintState.wrapWidth = fLayout.fLinefeeds && wrapWidth > 0 ? fLayout.fLinefeeds->GetWrapWidth() : 0;
    }
    fPrintingLines = 1;
    SetAutoWidth(false);
    SetDataWidth(bytesPerLine);
    SetEditorFont(font);
    if (fLayout.fLinefeeds && wrapWidth > 0)
        fLayout.fLinefeeds->SetWrapWidth(
            std::max(0, int(wrapWidth - (fLayout.fAddressWidth + fLayout.fTextLeftMargin + fLayout.fSpaceWidth))));
    SetScrollY(GetNumLines(), 0, 0, 0, 0);
    SetHighlightLine(false);
    SetBackgroundColor(0xFFFFFF);
    SetForegroundColor(0x000000);
    SetAddressColor(0xFFFFFF);
    SetAddressTextColor(0x000000);
}

int REditZyq::GetHexRowWidth() const
{
    const size_t n = size_t(std::max(0, fLayout.fBytesPerLine));
    const std::vector<double>& xs =
        fLayout.fCharsPerByteRight > 0 && fLayout.fTypeRight >= 0 ? fLayout.fXRight : fLayout.fXLeft;
    return fLayout.fAddressWidth + (n < xs.size() ? int(std::ceil(xs[n])) : 0);
}

void REditZyq::PrintEnd()
{
    if (!fPrintingLines)
        return;
    SetForegroundColor(fPrintState.foreground);
    SetBackgroundColor(fPrintState.background);
    SetAutoWidth(fPrintState.autoWidth);
    SetDataWidth(fPrintState.bytesPerLine);
    SetGroupBy(fPrintState.groupBy);
    SetScrollY(fPrintState.topLine, fPrintState.topSubLine, 0, 0, 0);
    SetAddressColor(fPrintState.addressColor);
    SetAddressTextColor(fPrintState.addressTextColor);
    SetHighlightLine(fPrintState.highlightLine);
    SetEditorFont(&fPrintState.font);
    fPrintingLines = 0;
    if (fPrintState.wrapWidth > 0 && fLayout.fLinefeeds)
        fLayout.fLinefeeds->SetWrapWidth(fPrintState.wrapWidth);
    fPrintState.wrapWidth = 0;
    HideCursor();
    update();
}

namespace {

// Whether the font draws text one glyph per character, left to right (hex digits, most text), so that its glyphs
// can be looked up directly instead of through the text engine.
bool IsPlain(const QRawFont& raw, const QString& text)
{
    return raw.isValid() && std::all_of(text.begin(), text.end(), [&raw](QChar c) {
               return c.unicode() < 0x80
                          ? c == QLatin1Char(' ') || raw.supportsCharacter(c)
                          : !c.isSurrogate() && !c.isMark() && c.direction() == QChar::DirL && raw.supportsCharacter(c);
           });
}

// Appends the glyphs of plain text drawn from at.
void AppendGlyphs(const QRawFont& raw, const QString& text, QPointF at, QList<quint32>& glyphs,
                  QList<QPointF>& positions)
{
    const QList<quint32> found = raw.glyphIndexesForString(text);
    const QList<QPointF> advances = raw.advancesForGlyphIndexes(found);
    for (qsizetype i = 0; i < found.size(); ++i) {
        glyphs.push_back(found[i]);
        positions.push_back(at);
        if (i < advances.size())
            at += advances[i];
    }
}

} // namespace

const QRawFont& REditZyq::RawFontFor(const QFont& font, int dpi)
{
    if (dpi != fRawFontDpi || !(font == fRawFontOf)) {
        fRawFontOf = font;
        fRawFontDpi = dpi;
        fRawFont = QRawFont::fromFont(font);
    }
    return fRawFont;
}

void REditZyq::DrawRowText(QPainter* painter, const QPointF& at, const QString& text, bool grid)
{
    if (fGatherRowTexts) {
        fRowTexts.push_back({at, text, painter->font(), painter->pen().color()});
        return;
    }
    // Only pixels gain from it: other devices (paper, recordings) keep the characters of the text. Beyond ASCII
    // the text engine may compose a character from parts, so that is left to it.
    const QPaintEngine* engine = painter->paintEngine();
    const bool direct = grid && engine && engine->type() == QPaintEngine::Raster &&
                        std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; }) &&
                        IsPlain(RawFontFor(painter->font(), painter->device()->logicalDpiY()), text);
    if (!direct) {
        painter->drawText(at, text);
        return;
    }
    QList<quint32> glyphs;
    QList<QPointF> positions;
    AppendGlyphs(fRawFont, text, at, glyphs, positions);
    QGlyphRun run;
    run.setRawFont(fRawFont);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    painter->drawGlyphRun(QPointF(0, 0), run);
}

void REditZyq::DrawRowTexts(QPainter* painter)
{
    // The row's glyphs gathered per font and colour into one run each; text that needs shaping is laid out by the
    // text engine, as drawText would.
    struct Run
    {
        QRawFont font;
        QColor color;
        QList<quint32> glyphs;
        QList<QPointF> positions;
    };
    std::vector<Run> runs;
    auto runFor = [&runs](const QRawFont& font, const QColor& color) -> Run& {
        for (Run& r : runs)
            if (r.color == color && r.font == font)
                return r;
        runs.push_back({font, color, {}, {}});
        return runs.back();
    };
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setWrapMode(QTextOption::NoWrap);
    for (const RowText& item : fRowTexts) {
        const QRawFont& raw = RawFontFor(item.font, painter->device()->logicalDpiY());
        if (IsPlain(raw, item.text)) {
            Run& run = runFor(raw, item.color);
            AppendGlyphs(raw, item.text, item.at, run.glyphs, run.positions);
            continue;
        }
        QTextLayout layout(item.text, item.font, painter->device());
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine row = layout.createLine();
        if (row.isValid())
            row.setLineWidth(1 << 20);
        layout.endLayout();
        if (!row.isValid())
            continue;
        const QPointF origin(item.at.x(), item.at.y() - row.ascent());
        for (const QGlyphRun& part : layout.glyphRuns()) {
            Run& run = runFor(part.rawFont(), item.color);
            run.glyphs += part.glyphIndexes();
            for (const QPointF& position : part.positions())
                run.positions.push_back(position + origin);
        }
    }
    fRowTexts.clear();
    for (const Run& r : runs) {
        QGlyphRun run;
        run.setRawFont(r.font);
        run.setGlyphIndexes(r.glyphs);
        run.setPositions(r.positions);
        painter->setPen(r.color);
        painter->drawGlyphRun(QPointF(0, 0), run);
    }
}

void REditZyq::PrintLine(QPainter* painter, const QRect& rect, Rint64 line, int subline, Rint64 end)
{
    // A PDF page's cost lies in its text items, not in its glyphs: the row's texts go out as one run per colour.
    fGatherRowTexts = true;
    PrintRow(painter, rect, line, subline, end);
    fGatherRowTexts = false;
    DrawRowTexts(painter);
}

void REditZyq::PrintRow(QPainter* painter, const QRect& rect, Rint64 line, int subline, Rint64 end)
{
    Rint64 start = 0;
    Rint64 width = 0;
    int linefeedLength = 0;
    bool exists = true;
    if (fLayout.fTextMode) {
        Rint64 textWidth = 0;
        exists = fLayout.GetRowSpan(line, subline, true, start, textWidth, linefeedLength) != 0;
        width = exists ? textWidth + linefeedLength : 0;
    } else {
        start = line * fLayout.fBytesPerLine;
        width = std::max<Rint64>(0, std::min<Rint64>(fLayout.fBytesPerLine, fLayout.fDataSize - start));
        exists = line >= 0 && start < fLayout.fDataSize;
    }
    width = std::min<Rint64>(width, INT_MAX / 4);
    CheckArraySizes(int(width) + 4);
    if (line < fFirstStateLine || line >= fFirstStateLine + fNumLineStates)
        ScrollLineStates(line);

    // The sheet is white already: a white cell is not filled again, which keeps a page's drawing (and a PDF
    // file's content) down to the text and the coloured cells.
    const auto fill = [painter](const QRect& area, RColor color) {
        if ((R_MapPaletteColor(color) & 0xFFFFFF) != kPaper)
            painter->fillRect(area, R_MakeQColor(color));
    };
    const QRect address(rect.left(), rect.top(), fLayout.fAddressWidth, rect.height());
    if (!exists || start >= end) {
        fill(rect, fAddressColor);
        return;
    }
    fill(address, fAddressColor);
    SetPenColor(painter, fAddressTextColor, 255);
    DrawAddress(painter, line, subline, address, 0);

    const int count = int(start + width > end ? end - start : width);
    const QRect data(address.right() + 1, rect.top(), rect.right() - address.right(), rect.height());
    fill(data, fBackgroundColor);
    if (count > 0) {
        emit OnGetHexData(Ruint64(start), count, fRowData.get(), fRowFore.get(), fRowBack.get());
        if (!fLayout.fTextMode && fSwapLittleHexBytes && fLayout.fGroupBy > 1 && !fLayout.fEndian)
            SwapHexBytes(count, fRowData.get(), fRowFore.get(), fRowBack.get());
        const RColor foreground = R_MapPaletteColor(fForegroundColor) & 0xFFFFFF;
        for (int i = 0; i < count; ++i) {
            if (fRowBack[i] < 0)
                fRowBack[i] = fBackgroundColor;
            else if (fPrintColorMap)
                fRowBack[i] = fPrintColorMap(R_MapPaletteColor(fRowBack[i]), true);
            if (fRowFore[i] < 0) {
                fRowFore[i] = foreground;
            } else if (fPrintColorMap) {
                // The flag bits above the colour (bold, outlines) stay as they are.
                const RColor flags = fRowFore[i] & ~RColor(0xFFFFFF);
                fRowFore[i] = flags | (fPrintColorMap(fRowFore[i] & 0xFFFFFF, false) & 0xFFFFFF);
            }
            // No colour: the cell is left as the sheet is.
            if ((R_MapPaletteColor(fRowBack[i]) & 0xFFFFFF) == kPaper)
                fRowBack[i] = -1;
        }
        const int baseY = rect.bottom() + 1;
        DrawArea(painter, data.left(), baseY, count, fLayout.fTextMode ? -1 : fLayout.fTypeLeft, fLayout.fXLeft.data(),
                 data, false, start, line, subline, linefeedLength, 0, 1);
        if (!fLayout.fTextMode && fLayout.fCharsPerByteRight > 0)
            DrawArea(painter, data.left(), baseY, count, fLayout.fTypeRight, fLayout.fXRight.data(), data, false, start,
                     line, subline, 0, 0, 1);
    }
    if (!fLayout.fTextMode && fLayout.fCharsPerByteRight > 0 && fLayout.fSeparatorWidth > 0) {
        const int x = data.left() + fLayout.fLeftAreaWidth + fLayout.fSeparatorSpacing;
        painter->fillRect(QRect(x, rect.top(), fLayout.fSeparatorWidth, rect.height()), R_MakeQColor(gColorLightGray));
    }
}
