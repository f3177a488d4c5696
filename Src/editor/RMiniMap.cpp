#include "RMiniMap.h"

#include "REditZyq.h"
#include "RInterface.h"
#include "RLinefeeds.h"
#include "RScrollBar.h"
#include "RUtilCore.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <cstring>

RMiniMap* RMiniMap::fMRUHead = nullptr;
int RMiniMap::fMRUCount = 0;

namespace {

QRgb ToRgb(RColor c)
{
    return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

RColor FromRgb(int r, int g, int b)
{
    return r | g << 8 | b << 16;
}

// Colours the document hands over may be palette roles or carry flag bits in the high byte.
RColor PlainColor(RColor c)
{
    if (c == gColorNone)
        return c;
    if (c < 0)
        return R_MapPaletteColor(c) & 0xFFFFFF;
    if (R_IsStyledColor(c))
        return gColorNone;
    return c & 0xFFFFFF;
}

} // namespace

RMiniMap::RMiniMap(QWidget* parent) : REditBase(parent)
{
    setAttribute(Qt::WA_Hover);
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (qGuiApp)
        fPixelRatio = qGuiApp->devicePixelRatio();
    fLayout.fRowHeight = fScale;
    fImageRowsPerRow = 1;
    fLayout.fNumRows = (fScale + height() - 1) / fScale;
}

RMiniMap::~RMiniMap()
{
    LeaveMRU();
}

Ruint64 RMiniMap::Now() const
{
    return fClock ? fClock() : R_GetTime();
}

void RMiniMap::DropImage()
{
    fImage.reset();
}

void RMiniMap::SetBackgroundColor(int color)
{
    if (color == fBackgroundColor)
        return;
    fBackgroundColor = color;
    DropImage();
    Refresh();
}

void RMiniMap::SetForegroundColor(int color)
{
    if (color == fForegroundColor)
        return;
    fForegroundColor = color;
    DropImage();
    Refresh();
}

void RMiniMap::SetIsDark(int dark)
{
    if (dark == fIsDark)
        return;
    fIsDark = dark;
    DropImage();
    Refresh();
}

void RMiniMap::SetAndRefresh(int& field, int value)
{
    if (value == field)
        return;
    field = value;
    Refresh();
}

void RMiniMap::SetSelectionColor(int value)
{
    SetAndRefresh(fSelectionColor, value);
}

void RMiniMap::SetSelectionAlpha(int value)
{
    SetAndRefresh(fSelectionAlpha, value);
}

void RMiniMap::SetHighlightLineColor(int value)
{
    SetAndRefresh(fHighlightLineColor, value);
}

void RMiniMap::SetHighlightLineAlpha(int value)
{
    SetAndRefresh(fHighlightLineAlpha, value);
}

void RMiniMap::SetHighlightStruct(int value)
{
    SetAndRefresh(fHighlightStruct, value);
}

void RMiniMap::SetHighlightStructColor(int value)
{
    SetAndRefresh(fHighlightStructColor, value);
}

void RMiniMap::SetHighlightStructAlpha(int value)
{
    SetAndRefresh(fHighlightStructAlpha, value);
}

void RMiniMap::SetBrightness(int value)
{
    SetAndRefresh(fBrightness, value);
}

void RMiniMap::SetContrast(int value)
{
    SetAndRefresh(fContrast, value);
}

void RMiniMap::SetColorize(int value)
{
    SetAndRefresh(fColorize, value);
}

void RMiniMap::SetCustomStartColor(int color)
{
    if (color == fStartColor)
        return;
    fStartColor = color;
    if (fColorize == -1)
        Refresh();
}

void RMiniMap::SetCustomEndColor(int color)
{
    if (color == fEndColor)
        return;
    fEndColor = color;
    if (fColorize == -1)
        Refresh();
}

void RMiniMap::SetAndRepaint(int& field, int value)
{
    if (value == field)
        return;
    field = value;
    update();
}

void RMiniMap::SetHandleColor(int value)
{
    SetAndRepaint(fHandleColor, value);
}

void RMiniMap::SetHandleAlpha(int value)
{
    SetAndRepaint(fHandleAlpha, value);
}

void RMiniMap::SetHandleHighlightColor(int value)
{
    SetAndRepaint(fHandleHighlightColor, value);
}

void RMiniMap::SetHandleHighlightAlpha(int value)
{
    SetAndRepaint(fHandleHighlightAlpha, value);
}

void RMiniMap::SetScale(int scale)
{
    // A damaged profile may hold 0; the row arithmetic divides by it.
    if (scale < 1 || scale == fScale)
        return;
    fScale = scale;
    ResizeControl();
    Refresh();
}

void RMiniMap::SetDataWidth(int bytesPerRow)
{
    if (bytesPerRow < 1 || bytesPerRow == fLayout.fBytesPerLine)
        return;
    fLayout.fBytesPerLine = bytesPerRow;
    UpdateScroll();
    Refresh();
}

void RMiniMap::SetDataSize(Rint64 size)
{
    if (size == fLayout.fDataSize)
        return;
    fLayout.fDataSize = size;
    Refresh();
}

void RMiniMap::SetMouseOver(int over)
{
    if (over == fMouseOver)
        return;
    fMouseOver = over;
    if (fHandleTop != -1)
        update(GetHandleRect());
}

void RMiniMap::SetPixelRatio(double ratio)
{
    if (ratio <= 0.0 || ratio == fPixelRatio)
        return;
    fPixelRatio = ratio;
    ResizeControl();
    Refresh();
}

void RMiniMap::SetEditor(REditZyq* editor)
{
    if (editor == fEditor)
        return;
    DropImage();
    fEditor = editor;
    if (editor) {
        SetLinefeeds(editor->GetLinefeeds());
        fLayout.fLayoutDirty = 1;
        SetTextMode(editor->GetTextMode());
    }
    UpdateScroll();
    Refresh();
}

REditZyq* RMiniMap::GetEditor() const
{
    return fEditor;
}

void RMiniMap::SetScrollBar(RScrollBar* bar)
{
    fScrollBar = bar;
}

void RMiniMap::SetTextMode(int mode)
{
    if (mode == fLayout.fTextMode)
        return;
    fLayout.fTextMode = mode;
    ApplyTheme();
    ResizeControl();
    LayoutLines();
    Refresh();
}

void RMiniMap::ApplyInterface(RInterface* profile, RLinefeeds* index)
{
    if (!profile)
        return;
    SetScale(profile->fMiniMapZoom);
    SetBrightness(profile->fMiniMapBrightness);
    SetContrast(profile->fMiniMapContrast);
    SetColorize(profile->fMiniMapColorize ? profile->fMiniMapColorizeMode : 0);
    SetCustomStartColor(profile->fMiniMapStartColor);
    SetCustomEndColor(profile->fMiniMapEndColor);
    if (index != fLayout.fLinefeeds) {
        SetLinefeeds(index);
        fLayout.fLayoutDirty = 1;
        Refresh();
    }
    SetDataWidth(profile->fMiniMapBytesPerLine);
    SetTextMode(profile->fTextMode);
    SetHighlightStruct(profile->fMiniMapHighlightStruct);
}

void RMiniMap::ApplyTheme()
{
    SetIsDark(R_IsDarkTheme());
    // Without a theme every slot answers -1; the current colours then stay.
    auto slot = [this](int number, void (RMiniMap::*setter)(int)) {
        const RColor value = R_LookupThemeSlotColor(number);
        if (value >= 0)
            (this->*setter)(value);
    };
    const bool text = fLayout.fTextMode != 0;
    // Most themes leave the map's background to the editor's.
    if (const RColor back = R_LookupThemeColor(167); back != gColorNone)
        SetBackgroundColor(back);
    slot(166, &RMiniMap::SetForegroundColor);
    slot(15, &RMiniMap::SetSelectionColor);
    slot(161, &RMiniMap::SetSelectionAlpha);
    slot(text ? 169 : 170, &RMiniMap::SetHandleColor);
    slot(text ? 227 : 228, &RMiniMap::SetHandleAlpha);
    slot(text ? 229 : 230, &RMiniMap::SetHandleHighlightColor);
    slot(text ? 231 : 232, &RMiniMap::SetHandleHighlightAlpha);
    slot(233, &RMiniMap::SetHighlightLineColor);
    slot(234, &RMiniMap::SetHighlightLineAlpha);
    slot(246, &RMiniMap::SetHighlightStructColor);
    slot(247, &RMiniMap::SetHighlightStructAlpha);
}

void RMiniMap::HighlightStruct(Rint64 start, Rint64 end)
{
    fStructStart = start;
    fStructEnd = end;
}

void RMiniMap::Refresh()
{
    if (fRowFlags)
        std::fill(fRowFlags.get(), fRowFlags.get() + fNumRowFlags, 1);
    update();
}

void RMiniMap::ResizeControl()
{
    fLayout.fRowHeight = fScale;
    fImageRowsPerRow = fLayout.fTextMode ? std::max(1, int(fScale * fPixelRatio)) : 1;
    fLayout.fLayoutDirty = 1;
    fLayout.fNumRows = (fScale + height() - 1) / fScale;
    if (fImage)
        AllocateImage();
    UpdateScroll();
}

void RMiniMap::resizeEvent(QResizeEvent*)
{
    ResizeControl();
}

void RMiniMap::FollowEditorIndex()
{
    // The map lays out its rows from its editor's line index, which the document may have replaced since.
    if (fEditor && fEditor->GetLinefeeds() != fLayout.fLinefeeds) {
        SetLinefeeds(fEditor->GetLinefeeds());
        fLayout.fLayoutDirty = 1;
    }
}

void RMiniMap::UpdateScroll()
{
    if (!fEditor)
        return;
    FollowEditorIndex();
    REditZyq* editor = fEditor;
    const Rint64 rowsE = editor->GetNumRows();
    const Rint64 rowsM = fLayout.fNumRows;
    if (fLayout.fTextMode) {
        if (!fScrollBar)
            return;
        double f = 0.0;
        if (fScrollBar->GetMaximum() > 0)
            f = std::min(1.0, double(fScrollBar->GetValue()) / double(fScrollBar->GetMaximum()));
        const int h = int(f * double(rowsM - rowsE));
        Rint64 line = 0;
        int subline = 0;
        const int s =
            CalculateLineOffset(int(rowsM) - h - 1, editor->GetTopLine(), editor->GetTopSubLine(), line, subline);
        const int t = CalculateLineOffset(-(h + s), editor->GetTopLine(), editor->GetTopSubLine(), line, subline);
        const int top = h + s + t;
        SetHandle(top, top + int(rowsE));
        SetScrollY(line, subline);
        return;
    }
    // Hex mode reads the editor alone; the bar is not needed.
    const Rint64 e = std::max(1, editor->GetDataWidth());
    const Rint64 m = std::max(1, fLayout.fBytesPerLine);
    const Rint64 size = editor->GetDataSize();
    const Rint64 r = rowsE * e / m;
    const Rint64 total = (size + m - 1) / m;
    const Rint64 p = (editor->GetTopLine() * e + m - 1) / m;
    const Rint64 offset = total > 0 ? Rint64(double(p) / double(total) * double(rowsM - r)) : 0;
    Rint64 top = std::min(p - offset, total - rowsM + 1);
    top = std::max<Rint64>(0, top);
    SetHandle(int(std::clamp<Rint64>(p - top, INT_MIN / 2, INT_MAX / 2)),
              int(std::clamp<Rint64>(p - top + r, INT_MIN / 2, INT_MAX / 2)));
    SetScrollY(top, 0);
}

QRect RMiniMap::GetHandleRect() const
{
    if (fHandleTop == -1)
        return QRect();
    const int right = fLayout.fTextMode ? width() - 1 : fLayout.fBytesPerLine * fScale - 1;
    return QRect(QPoint(0, fHandleTop * fLayout.fRowHeight), QPoint(right, fHandleBottom * fLayout.fRowHeight - 1));
}

void RMiniMap::SetHandle(int top, int bottom)
{
    const int rows = int(fLayout.fNumRows);
    fHandleRows = bottom - top;
    top = std::min(top, rows);
    bottom = std::min(bottom, rows);
    if (top == bottom)
        bottom = top + 1;
    if (top == fHandleTop && bottom == fHandleBottom)
        return;
    if (fHandleTop != -1)
        update(GetHandleRect());
    fHandleTop = top;
    fHandleBottom = bottom;
    update(GetHandleRect());
}

void RMiniMap::FillRowBackground(int row)
{
    if (!fImage)
        return;
    const QRgb background = ToRgb(PlainColor(fBackgroundColor));
    const int height = fImage->height();
    for (int y = row * fImageRowsPerRow; y < std::min(height, (row + 1) * fImageRowsPerRow); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(fImage->scanLine(y));
        std::fill(line, line + fImage->width(), background);
    }
}

void RMiniMap::SetScrollY(Rint64 line, int subline)
{
    if (line < 0) {
        line = 0;
        subline = 0;
    }
    if (line == fLayout.fTopLine && subline == fLayout.fTopSubLine)
        return;
    const Rint64 rows = fLayout.fNumRows;
    Rint64 d = line - fLayout.fTopLine;
    if (d > -rows && d < rows)
        d = CalculateRowDistance(fLayout.fTopLine, fLayout.fTopSubLine, line, subline, int(rows));
    fLayout.fTopLine = line;
    fLayout.fTopSubLine = subline;
    fLayout.fLayoutDirty = 1;
    const bool partial = d != 0 && d > -rows && d < rows;
    if (fImage && fRowFlags) {
        if (partial && fNumRowFlags == rows) {
            const int n = int(rows);
            const int shift = int(std::abs(d));
            const qsizetype bytesPerLine = fImage->bytesPerLine();
            const int imageRows = fImage->height();
            const int pixelShift = std::min(imageRows, shift * fImageRowsPerRow);
            uchar* bits = fImage->bits();
            unsigned char* flags = fRowFlags.get();
            if (d > 0) {
                std::memmove(bits, bits + pixelShift * bytesPerLine, size_t((imageRows - pixelShift) * bytesPerLine));
                std::memmove(flags, flags + shift, size_t(n - shift));
                for (int r = n - shift; r < n; ++r) {
                    flags[r] = 1;
                    FillRowBackground(r);
                }
            } else {
                std::memmove(bits + pixelShift * bytesPerLine, bits, size_t((imageRows - pixelShift) * bytesPerLine));
                std::memmove(flags + shift, flags, size_t(n - shift));
                for (int r = 0; r < shift; ++r) {
                    flags[r] = 1;
                    FillRowBackground(r);
                }
            }
        } else {
            std::fill(fRowFlags.get(), fRowFlags.get() + fNumRowFlags, 1);
        }
    }
    if (partial) {
        const int dy = int(-d * fScale);
        scroll(0, dy);
        // The handle drawn before moved with the contents; both places are painted again from the clean rows.
        if (!fPaintedHandle.isNull())
            update(fPaintedHandle.translated(0, dy));
        update(GetHandleRect());
    } else {
        update();
    }
}

void RMiniMap::LeaveMRU()
{
    if (!fNext)
        return;
    if (fNext == this) {
        fMRUHead = nullptr;
    } else {
        fPrev->fNext = fNext;
        fNext->fPrev = fPrev;
        if (fMRUHead == this)
            fMRUHead = fNext;
    }
    fNext = fPrev = nullptr;
    --fMRUCount;
    fImage.reset();
    fRowFlags.reset();
    fNumRowFlags = 0;
}

void RMiniMap::AllocateImage()
{
    if (fMRUHead != this) {
        if (fNext) {
            // Unlinked without dropping the image: it only moves to the front.
            fPrev->fNext = fNext;
            fNext->fPrev = fPrev;
        } else {
            ++fMRUCount;
        }
        if (fMRUHead) {
            fNext = fMRUHead;
            fPrev = fMRUHead->fPrev;
            fPrev->fNext = this;
            fMRUHead->fPrev = this;
        } else {
            fNext = fPrev = this;
        }
        fMRUHead = this;
    }
    const int limit = fPixelRatio > 1.0 ? 10 : 20;
    while (fMRUCount > limit && fMRUHead && fMRUHead->fPrev != fMRUHead)
        fMRUHead->fPrev->LeaveMRU();
    if (!fEditor)
        return;

    const int rows = int(fLayout.fNumRows);
    QSize wanted;
    if (fLayout.fTextMode)
        wanted = QSize(int(width() * fPixelRatio), int(rows * fLayout.fRowHeight * fPixelRatio));
    else
        wanted = QSize(fLayout.fBytesPerLine, rows);
    wanted = wanted.expandedTo(QSize(1, 1));
    if (!fImage || fImage->size() != wanted) {
        auto image = std::make_unique<QImage>(wanted, QImage::Format_RGB32);
        image->fill(ToRgb(PlainColor(fBackgroundColor)));
        if (fLayout.fTextMode)
            image->setDevicePixelRatio(fPixelRatio);
        bool allDirty = true;
        if (fImage) {
            const int h = std::min(fImage->height(), image->height());
            const int w = std::min(fImage->width(), image->width());
            for (int y = 0; y < h; ++y)
                std::memcpy(image->scanLine(y), fImage->constScanLine(y), size_t(w) * sizeof(QRgb));
            allDirty = fImage->width() < image->width();
        }
        fImage = std::move(image);
        if (allDirty && fRowFlags)
            std::fill(fRowFlags.get(), fRowFlags.get() + fNumRowFlags, 1);
    }
    if (!fRowFlags || fNumRowFlags != rows) {
        auto flags = std::make_unique<unsigned char[]>(size_t(std::max(1, rows)));
        std::fill(flags.get(), flags.get() + rows, 1);
        if (fRowFlags)
            std::copy(fRowFlags.get(), fRowFlags.get() + std::min(rows, fNumRowFlags), flags.get());
        fRowFlags = std::move(flags);
        fNumRowFlags = rows;
    }
}

bool RMiniMap::IsDrawTimerActive() const
{
    return fTimer && fTimer->isActive();
}

bool RMiniMap::IsScrollTimerActive() const
{
    return fScrollTimer && fScrollTimer->isActive();
}

void RMiniMap::StartTimer()
{
    if (!fTimer) {
        fTimer = std::make_unique<QTimer>(this);
        fTimer->setInterval(10);
        connect(fTimer.get(), &QTimer::timeout, this, &RMiniMap::On_Timer_timeout);
    }
    if (!fTimer->isActive())
        fTimer->start();
}

void RMiniMap::StartScrollTimer()
{
    if (!fScrollTimer) {
        fScrollTimer = std::make_unique<QTimer>(this);
        fScrollTimer->setInterval(100);
        connect(fScrollTimer.get(), &QTimer::timeout, this, &RMiniMap::On_ScrollTimer_timeout);
    }
    fScrollTimer->start();
}

RColor RMiniMap::SchemeColor(int scheme, int b, RColor start, RColor end)
{
    const double t = b / 255.0;
    switch (scheme) {
    case 1:
        if (b == 0)
            return R_ScaleColor(0x161616, 1.0);
        if (b < 32)
            return R_ScaleColor(0xa000a0, (b - 16) / 32.0 + 1.0);
        if (b < 128)
            return R_ScaleColor(0xa0a0a0, (b - 80) / 96.0 + 1.0);
        return R_ScaleColor(0x00a000, (b - 192) / 128.0 + 1.0);
    case 2:
        return R_MakeRColor(QColor::fromHsv(int(b * 1.2), 255, 255));
    case 3:
        return R_BlendColor(FromRgb(255, 0, 0), FromRgb(255, 255, 0), t);
    case 4:
        return R_BlendColor(FromRgb(10, 83, 157), FromRgb(148, 219, 255), t);
    case 5:
        return R_BlendColor(0x000000, 0xffffff, t);
    case -1:
        return R_BlendColor(start & 0xFFFFFF, end & 0xFFFFFF, t);
    default:
        return 0x000000;
    }
}

RColor RMiniMap::ComputeBytePixel(int b, Rint64 p, RColor fore, RColor back) const
{
    Rint64 selStart = 0, selSize = 0, cursorLine = -1, e = 1;
    if (fEditor) {
        selStart = fEditor->GetSelStart();
        selSize = fEditor->GetSelSize();
        cursorLine = fEditor->GetCursorLine();
        e = std::max(1, fEditor->GetDataWidth());
    }
    RColor c = 0;
    if (fColorize) {
        c = SchemeColor(fColorize, b, fStartColor, fEndColor);
        if (fIsDark)
            c = R_BlendColor(c, 0x000000, 0.25);
        if (selSize > 0 && p >= selStart && p < selStart + selSize)
            c = R_BlendColor(c, PlainColor(fSelectionColor), fSelectionAlpha / 255.0);
    } else {
        const RColor foreground = PlainColor(fForegroundColor);
        back = PlainColor(back);
        fore = PlainColor(fore);
        if (back == gColorNone)
            c = fore == gColorNone ? foreground : R_BlendColor(foreground, fore, 0.2);
        else if (R_IsColorGrayscale(back))
            c = R_BlendColor(foreground, back, 0.2);
        else
            c = back;
        c = R_ScaleColor(c, 1.0 + (b - 128) / 255.0 * (fContrast / 255.0));
    }
    if (selSize <= 0 && cursorLine >= 0 && p >= cursorLine * e && p < cursorLine * e + e)
        c = R_BlendColor(c, PlainColor(fHighlightLineColor), fHighlightLineAlpha / 255.0);
    if (fHighlightStruct && fStructStart != -1 && p >= fStructStart && p < fStructEnd)
        c = R_BlendColor(c, PlainColor(fHighlightStructColor), fHighlightStructAlpha / 255.0);
    if (fBrightness > 0)
        c = R_BlendColor(c, 0xffffff, fBrightness / 255.0);
    else if (fBrightness < 0)
        c = R_BlendColor(c, 0x000000, -fBrightness / 255.0);
    return c;
}

void RMiniMap::paintEvent(QPaintEvent* event)
{
    FollowEditorIndex();
    QPainter painter(this);
    const QRect rect = event->rect();
    if (!fEditor) {
        painter.fillRect(rect, R_MakeQColor(PlainColor(fBackgroundColor)));
        return;
    }
    const int first = std::max(0, rect.top() / fLayout.fRowHeight);
    const int end = rect.bottom() / fLayout.fRowHeight + 1;
    if (fLayout.fTextMode)
        DrawTextMiniMap(&painter, first, end, rect);
    else
        DrawHexMiniMap(&painter, first, end, rect);
    if (fDropTopLine && rect.top() == 0)
        painter.fillRect(QRect(rect.left(), 0, rect.width(), 1), R_MakeQColor(PlainColor(fBackgroundColor)));
}

void RMiniMap::SetDropTopLine(int drop)
{
    if (drop == fDropTopLine)
        return;
    fDropTopLine = drop;
    update(0, 0, width(), 1);
}

void RMiniMap::DrawHexMiniMap(QPainter* painter, int first, int end, const QRect& rect)
{
    REditZyq* editor = fEditor;
    const Ruint64 start = Now();
    AllocateImage();
    const QColor background = R_MakeQColor(PlainColor(fBackgroundColor));
    const int m = fLayout.fBytesPerLine;
    const Rint64 size = editor->GetDataSize();
    if (int(fRowBytes.size()) < m) {
        fRowBytes.resize(size_t(m));
        fRowFore.resize(size_t(m));
        fRowBack.resize(size_t(m));
    }
    const QRgb backgroundPixel = ToRgb(PlainColor(fBackgroundColor));
    const int last = std::min({end, fNumRowFlags, fImage->height()});
    for (int i = first; i < last; ++i) {
        if (!fRowFlags[i])
            continue;
        if (Now() - start > 5) {
            StartTimer();
            break;
        }
        const Rint64 pos = (fLayout.fTopLine + i) * m;
        const int count = int(std::clamp<Rint64>(size - pos, 0, m));
        QRgb* line = reinterpret_cast<QRgb*>(fImage->scanLine(i));
        if (count > 0) {
            editor->GetHexDataWithColors(pos, count, fRowBytes.data(), fRowFore.data(), fRowBack.data(), 0);
            for (int k = 0; k < count; ++k)
                line[k] =
                    ToRgb(ComputeBytePixel(fRowBytes[size_t(k)], pos + k, fRowFore[size_t(k)], fRowBack[size_t(k)]));
        }
        std::fill(line + count, line + fImage->width(), backgroundPixel);
        fRowFlags[i] = 0;
    }
    if (last > first)
        painter->drawImage(QRect(0, first * fScale, m * fScale, (last - first) * fScale), *fImage,
                           QRect(0, first, m, last - first));
    if (end > last) {
        const int top = std::max(first, last) * fLayout.fRowHeight;
        painter->fillRect(QRect(0, top, width(), std::max(0, rect.bottom() + 1 - top)), background);
    }
    if (m * fScale < width())
        painter->fillRect(QRect(m * fScale, rect.top(), width() - m * fScale, rect.height()), background);
    DrawHandle(painter);
}

void RMiniMap::DrawTextMiniMap(QPainter* painter, int first, int end, const QRect& rect)
{
    REditZyq* editor = fEditor;
    const QColor background = R_MakeQColor(PlainColor(fBackgroundColor));
    if (!fLayout.fLinefeeds) {
        painter->fillRect(rect, background);
        if (fRowFlags)
            std::fill(fRowFlags.get(), fRowFlags.get() + fNumRowFlags, 0);
        DrawHandle(painter);
        return;
    }
    const int editorRow = std::max(1, editor->GetRowHeight());
    const int w = width() * editorRow / fScale;
    QImage line(QSize(std::max(1, int(w * fPixelRatio)), std::max(1, int(editorRow * fPixelRatio))),
                QImage::Format_RGB32);
    line.setDevicePixelRatio(fPixelRatio);
    const Ruint64 start = Now();
    if (fLayout.fLayoutDirty)
        LayoutLines();
    AllocateImage();
    const int imageWidth = fImage->width();
    const Rint64 lines = editor->GetNumLines();
    int last = std::min(end, fNumRowFlags);
    const QImage* image = fImage.get();
    const unsigned char* flags = fRowFlags.get();
    {
        QPainter linePainter(&line);
        linePainter.setFont(editor->font());
        // Drawing a line can lay the editor out again and so resize this map: its image and row flags are then
        // new, and the update that follows paints the rest.
        const auto resized = [&] { return fImage.get() != image || fRowFlags.get() != flags; };
        for (int i = first; i < last; ++i) {
            if (!fRowFlags[i])
                continue;
            Rint64 l = 0;
            int s = 0;
            RowToLine(i, l, s);
            if (Now() - start > 5) {
                StartTimer();
                break;
            }
            if (l < 0 || l >= lines) {
                FillRowBackground(i);
            } else {
                editor->DrawCell(&linePainter, l, s, QRect(QPoint(0, 0), QPoint(w - 1, editorRow - 1)), 0.0, 0);
                if (resized()) {
                    last = i;
                    update();
                    break;
                }
                const QImage scaled =
                    line.scaled(imageWidth, fImageRowsPerRow, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                        .convertToFormat(QImage::Format_RGB32);
                for (int y = 0; y < fImageRowsPerRow; ++y) {
                    const int target = i * fImageRowsPerRow + y;
                    if (target >= fImage->height())
                        break;
                    std::memcpy(fImage->scanLine(target), scaled.constScanLine(y), size_t(imageWidth) * sizeof(QRgb));
                }
            }
            fRowFlags[i] = 0;
        }
    }
    if (last > first) {
        const int top = first * fImageRowsPerRow;
        const int bottom = std::min(fImage->height(), last * fImageRowsPerRow);
        painter->drawImage(QRect(0, first * fScale, width(), (last - first) * fScale), *fImage,
                           QRect(0, top, fImage->width(), std::max(1, bottom - top)));
    }
    if (end > last) {
        const int top = std::max(first, last) * fLayout.fRowHeight;
        painter->fillRect(QRect(0, top, width(), std::max(0, rect.bottom() + 1 - top)), background);
    }
    DrawHandle(painter);
}

void RMiniMap::DrawHandle(QPainter* painter)
{
    fPaintedHandle = QRect();
    if (fHandleTop == -1)
        return;
    const int color = fMouseOver ? fHandleHighlightColor : fHandleColor;
    const int alpha = fMouseOver ? fHandleHighlightAlpha : fHandleAlpha;
    if (alpha <= 0)
        return;
    fPaintedHandle = GetHandleRect();
    painter->fillRect(fPaintedHandle, R_MakeQColor(PlainColor(color), std::min(alpha, 255)));
}

void RMiniMap::RepaintRows(int first, int end)
{
    repaint(QRect(0, first * fLayout.fRowHeight, width(), (end - first) * fLayout.fRowHeight));
}

void RMiniMap::On_Timer_timeout()
{
    if (fEditor && fRowFlags && isVisible()) {
        for (int r = 0; r < fNumRowFlags; ++r)
            if (fRowFlags[r]) {
                RepaintRows(r, fNumRowFlags);
                return;
            }
    }
    if (fTimer)
        fTimer->stop();
}

void RMiniMap::On_ScrollTimer_timeout()
{
    if (!fEditor || fMouseY == fPressY)
        return;
    const int rows = std::abs(fMouseY - fPressY) / fLayout.fRowHeight;
    const int velocity = fEditor->CalculateScrollVelocity(rows);
    fEditor->ScrollY(fMouseY < fPressY ? -velocity : velocity, 0, 0, 0, 0);
}

void RMiniMap::On_LineChanged(qlonglong oldLine, int oldSubLine, qlonglong newLine, int newSubLine)
{
    if (fLayout.fTextMode) {
        InvalidateLine(oldLine, oldSubLine, 0);
        InvalidateLine(newLine, newSubLine, 0);
        return;
    }
    if (!fEditor)
        return;
    const Rint64 e = std::max(1, fEditor->GetDataWidth());
    // A one-byte line would be an empty range.
    const Rint64 last = std::max<Rint64>(1, e - 1);
    InvalidateRange(oldLine * e, oldLine * e + last);
    InvalidateRange(newLine * e, newLine * e + last);
}

void RMiniMap::On_WrapWidthChanged()
{
    fLayout.fLayoutDirty = 1;
    Refresh();
}

Rint64 RMiniMap::GetDragSpan() const
{
    REditZyq* editor = fEditor;
    RLinefeeds* index = fLayout.fLinefeeds;
    if (fLayout.fTextMode && editor && index && index->IsLongTextFile() && index->fWordWrap) {
        // The bar counts bytes: the span ends at the sub-line one editor page above the last line.
        Rint64 line = 0, target = 0;
        int subline = 0, targetSub = 0;
        editor->GetLastLine(line, subline);
        const_cast<RMiniMap*>(this)->CalculateLineOffset(-int(editor->GetNumRows()), line, subline, target, targetSub);
        return std::max<Rint64>(0, index->GetSubLineAddress(target, targetSub));
    }
    return fScrollBar->GetMaximum() + 1 - fScrollBar->GetPageStep();
}

void RMiniMap::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || fDragging)
        return;
    const QPointF at = event->position();
    const int y = int(std::lround(at.y()));
    fPressY = fMouseY = y;
    if (!fEditor)
        return;
    REditZyq* editor = fEditor;
    fDragging = 1;
    const QRect grab = GetHandleRect().adjusted(0, -2, 0, 2);
    if (fHandleTop != -1 && grab.contains(QPoint(int(std::lround(at.x())), y))) {
        fDraggingHandle = 1;
        fPressTopLine = editor->GetTopLine();
        fPressHandleTop = fHandleTop;
        return;
    }
    Rint64 line = 0;
    int subline = 0;
    CalculateLineOffset(y / fLayout.fRowHeight - fHandleRows / 2, fLayout.fTopLine, fLayout.fTopSubLine, line, subline);
    line = std::max<Rint64>(0, line);
    if (fLayout.fTextMode)
        editor->AnimatedScrollY(line, subline, 0, 0);
    else
        editor->AnimatedScrollY(line * fLayout.fBytesPerLine / std::max(1, editor->GetDataWidth()), 0, 0, 0);
    StartScrollTimer();
}

void RMiniMap::mouseMoveEvent(QMouseEvent* event)
{
    if (!fDragging)
        return;
    const int y = int(std::lround(event->position().y()));
    if (!fDraggingHandle) {
        fMouseY = y;
        return;
    }
    if (!fScrollBar || !fEditor)
        return;
    const Rint64 m = std::max(1, fLayout.fBytesPerLine);
    Rint64 total = fLayout.fTextMode ? fScrollBar->GetMaximum() : (fEditor->GetDataSize() + m - 1) / m;
    total = std::min(total, fLayout.fNumRows);
    const Rint64 range = (total - fHandleRows) * fLayout.fRowHeight;
    const Rint64 pos = std::max<Rint64>(
        0, std::min<Rint64>(Rint64(y - fPressY) + Rint64(fPressHandleTop) * fLayout.fRowHeight, range));
    const double fraction = range > 0 ? double(pos) / double(range) : 0.0;
    fScrollBar->ChangeValue(Rint64(fraction * double(GetDragSpan())));
}

void RMiniMap::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    fDragging = 0;
    fDraggingHandle = 0;
    if (fScrollTimer)
        fScrollTimer->stop();
}

void RMiniMap::wheelEvent(QWheelEvent* event)
{
    if (fEditor)
        fEditor->WheelEvent(event);
}

bool RMiniMap::event(QEvent* event)
{
    if (event->type() == QEvent::HoverEnter)
        SetMouseOver(1);
    else if (event->type() == QEvent::HoverLeave)
        SetMouseOver(0);
    return REditBase::event(event);
}
