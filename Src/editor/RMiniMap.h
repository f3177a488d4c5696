#pragma once

#include "RColor.h"
#include "REditBase.h"
#include "RTypes.h"

#include <QImage>
#include <QPointer>
#include <QRect>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QTimer;
class REditZyq;
class RInterface;
class RLinefeeds;
class RScrollBar;

// The overview strip beside an editor: in hex mode one pixel block per byte coloured by value and the editor's
// colours, in text mode the editor's rows shrunk to a few pixels. A translucent handle marks the rows the editor
// shows; clicking scrolls the editor there, dragging the handle scrolls it continuously, holding the button off
// the handle keeps scrolling. Drawn rows are cached in an image; only the 20 most recently drawn maps keep one
// (10 on a high-density screen). Each paint draws for about 5 ms and leaves the rest to a 10 ms timer.
//
// Main thread only; the most-recently-used list is shared by every map.
class RMiniMap : public REditBase
{
    Q_OBJECT

public:
    explicit RMiniMap(QWidget* parent = nullptr);
    ~RMiniMap() override;

    // Colours that define the image drop it; the others only mark rows.
    void SetBackgroundColor(int color);
    void SetForegroundColor(int color);
    void SetIsDark(int dark);
    void SetSelectionColor(int color);
    void SetSelectionAlpha(int alpha);
    void SetHighlightLineColor(int color);
    void SetHighlightLineAlpha(int alpha);
    void SetHighlightStruct(int on);
    void SetHighlightStructColor(int color);
    void SetHighlightStructAlpha(int alpha);
    void SetBrightness(int brightness);
    void SetContrast(int contrast);
    void SetColorize(int scheme);
    void SetCustomStartColor(int color);
    void SetCustomEndColor(int color);
    // The handle is drawn over the image; these repaint without touching it.
    void SetHandleColor(int color);
    void SetHandleAlpha(int alpha);
    void SetHandleHighlightColor(int color);
    void SetHandleHighlightAlpha(int alpha);
    // Zoom (row height in pixels) and bytes per map row; values below 1 are ignored.
    void SetScale(int scale);
    void SetDataWidth(int bytesPerRow);
    void SetDataSize(Rint64 size);
    void SetMouseOver(int over);
    // While buttons float above the map, its first pixel row is left in the background colour so that the map
    // starts cleanly below the room kept for them.
    void SetDropTopLine(int drop);
    int GetDropTopLine() const { return fDropTopLine; }
    // A changed device pixel ratio (screen change); the geometry follows.
    void SetPixelRatio(double ratio);

    void SetEditor(REditZyq* editor);
    REditZyq* GetEditor() const;
    // The 64-bit bar that scrolls the editor: the map follows it in text mode and drives it while dragged.
    void SetScrollBar(RScrollBar* bar);
    void SetTextMode(int mode) override;
    void ApplyInterface(RInterface* profile, RLinefeeds* index);
    void ApplyTheme();
    void HighlightStruct(Rint64 start, Rint64 end);
    void Refresh();
    void UpdateScroll();
    // Takes the editor's line index when the map still holds another (a replaced one).
    void FollowEditorIndex();
    void ResizeControl();
    void AllocateImage();
    QRect GetHandleRect() const;

    // The pixel of byte b at position p with the colours the editor gave it (0xBBGGRR, -1 none); 0xBBGGRR.
    RColor ComputeBytePixel(int b, Rint64 p, RColor fore, RColor back) const;
    static RColor SchemeColor(int scheme, int b, RColor start, RColor end);

    // The millisecond clock of the drawing budget; null restores R_GetTime. For tests and benchmarks.
    void SetClock(std::function<Ruint64()> clock) { fClock = std::move(clock); }

    int GetScale() const { return fScale; }
    double GetPixelRatio() const { return fPixelRatio; }
    int GetImageRowsPerRow() const { return fImageRowsPerRow; }
    int GetHandleTop() const { return fHandleTop; }
    int GetHandleBottom() const { return fHandleBottom; }
    int GetHandleRows() const { return fHandleRows; }
    int GetBrightness() const { return fBrightness; }
    int GetContrast() const { return fContrast; }
    int GetColorize() const { return fColorize; }
    int GetBackgroundColor() const { return fBackgroundColor; }
    int GetForegroundColor() const { return fForegroundColor; }
    int GetIsDark() const { return fIsDark; }
    int GetSelectionColor() const { return fSelectionColor; }
    int GetSelectionAlpha() const { return fSelectionAlpha; }
    int GetHandleColor() const { return fHandleColor; }
    int GetHandleAlpha() const { return fHandleAlpha; }
    int GetHandleHighlightColor() const { return fHandleHighlightColor; }
    int GetHandleHighlightAlpha() const { return fHandleHighlightAlpha; }
    int GetHighlightLineColor() const { return fHighlightLineColor; }
    int GetHighlightLineAlpha() const { return fHighlightLineAlpha; }
    int GetHighlightStructColor() const { return fHighlightStructColor; }
    int GetHighlightStructAlpha() const { return fHighlightStructAlpha; }
    int GetHighlightStruct() const { return fHighlightStruct; }
    // The structure outlined by HighlightStruct, start and end.
    std::pair<Rint64, Rint64> GetHighlightStructRange() const { return {fStructStart, fStructEnd}; }
    int GetMouseOver() const { return fMouseOver; }
    int IsDragging() const { return fDragging; }
    int IsDraggingHandle() const { return fDraggingHandle; }
    Rint64 GetPressTopLine() const { return fPressTopLine; }
    bool HasImage() const { return fImage != nullptr; }
    const QImage* GetImage() const { return fImage.get(); }
    bool IsRowDirty(int row) const { return fRowFlags && row >= 0 && row < fNumRowFlags && fRowFlags[row]; }
    int GetNumRowFlags() const { return fNumRowFlags; }
    bool IsDrawTimerActive() const;
    bool IsScrollTimerActive() const;
    bool IsInMRUList() const { return fNext != nullptr; }
    static int GetMRUCount() { return fMRUCount; }

public slots:
    void On_Timer_timeout();
    void On_ScrollTimer_timeout();
    void On_LineChanged(qlonglong oldLine, int oldSubLine, qlonglong newLine, int newSubLine);
    void On_WrapWidthChanged();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void SetAndRefresh(int& field, int value);
    void SetAndRepaint(int& field, int value);
    void SetHandle(int top, int bottom);
    void SetScrollY(Rint64 line, int subline);
    void DropImage();
    void LeaveMRU();
    void StartTimer();
    void StartScrollTimer();
    void FillRowBackground(int row);
    Ruint64 Now() const;
    void DrawHexMiniMap(QPainter* painter, int first, int end, const QRect& rect);
    void DrawTextMiniMap(QPainter* painter, int first, int end, const QRect& rect);
    void DrawHandle(QPainter* painter);
    void RepaintRows(int first, int end);
    Rint64 GetDragSpan() const;

    int fBackgroundColor = 0;
    int fForegroundColor = 0x808080;
    int fIsDark = 0;
    int fSelectionColor = 0xff0000;
    int fSelectionAlpha = 255;
    int fHandleColor = 0x6c5743;
    int fHandleAlpha = 4;
    int fHandleHighlightColor = 0xffffff;
    int fHandleHighlightAlpha = 48;
    int fHighlightLineColor = 0;
    int fHighlightLineAlpha = 18;
    int fHighlightStructColor = 0;
    int fHighlightStructAlpha = 18;
    int fScale = 3;
    double fPixelRatio = 1.0;
    int fImageRowsPerRow = 1;
    QPointer<REditZyq> fEditor;
    int fMouseOver = 0;
    int fDragging = 0;
    int fPressY = 0;
    int fMouseY = 0;
    int fDraggingHandle = 0;
    int fHandleTop = -1;
    int fHandleBottom = -1;
    int fHandleRows = 0;
    Rint64 fPressTopLine = 0;
    int fPressHandleTop = 0;
    int fBrightness = 128;
    int fContrast = 64;
    int fColorize = 0;
    int fStartColor = 0;
    int fEndColor = 0;
    std::unique_ptr<QImage> fImage;
    std::unique_ptr<QTimer> fTimer;
    std::unique_ptr<QTimer> fScrollTimer;
    QPointer<RScrollBar> fScrollBar;
    int fHighlightStruct = 0;
    int fDropTopLine = 0;
    Rint64 fStructStart = -1;
    Rint64 fStructEnd = -1;
    RMiniMap* fNext = nullptr;
    RMiniMap* fPrev = nullptr;

    std::function<Ruint64()> fClock;
    QRect fPaintedHandle; // where the last paint drew the handle; a contents scroll moves it
    // One row's bytes and colours, reused by every hex drawing.
    std::vector<uchar> fRowBytes;
    std::vector<RColor> fRowFore;
    std::vector<RColor> fRowBack;

    static RMiniMap* fMRUHead;
    static int fMRUCount;
};
