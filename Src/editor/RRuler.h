#pragma once

#include "RColor.h"
#include "RTypes.h"

#include <QFrame>
#include <QPointer>
#include <QString>

class QPainter;
class REditZyq;

// The strip above an editor widget that shows column positions: text columns with a number every 16 or 10 columns,
// or one digit or tick per byte cell of each hex area. It marks the cursor's column and the column under the
// mouse, and only reads the editor's layout. Main thread only.
class RRuler : public QFrame
{
    Q_OBJECT

public:
    explicit RRuler(QWidget* parent = nullptr);

    // Each stores a changed value and repaints when visible.
    void SetRulerColor(RColor color);
    void SetRulerTextColor(RColor color);
    void SetRulerMarkerColor(RColor color);
    void SetRulerLineColor(RColor color);
    void SetRulerUnits(int units);
    void SetRulerShowArrows(int on);
    void SetRulerFlat(int on);
    void SetEditor(REditZyq* editor);
    // Labels change the height as well.
    void SetRulerShowLabels(int on);
    void SetRulerFont(QFont* font);
    void ResizeRuler();

    void SetPenColor(QPainter* painter, RColor color);
    // Text mode: the cursor's display column; hex mode: its byte's index in its row.
    int GetCursorColumn();
    int GetHoverColumn() const { return fHoverColumn; }
    void UpdateHoverPos(const QPoint& p);
    // The tool tip's text for the current hover and cursor columns.
    QString GetToolTipText();
    void ShowToolTip(const QPoint& global);
    void DrawRulerTicks(QPainter* painter, double x0, int charsPerCell, const double* cellX, const QRect& rect);

    RColor GetRulerColor() const { return fRulerColor; }
    RColor GetRulerTextColor() const { return fTextColor; }
    RColor GetRulerMarkerColor() const { return fMarkerColor; }
    RColor GetRulerLineColor() const { return fLineColor; }
    int GetRulerUnits() const { return fUnits; }
    int GetRulerShowLabels() const { return fShowLabels; }
    int GetRulerShowArrows() const { return fShowArrows; }
    int GetRulerFlat() const { return fFlat; }
    REditZyq* GetEditor() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    void Changed();
    void DrawTick(QPainter* painter, int x, int height, const QRect& rect);
    void DrawTextTicks(QPainter* painter, double x0, const QRect& rect);
    void DrawHexTicks(QPainter* painter, double x0, int charsPerCell, const double* cellX, const QRect& rect);
    void DrawCursorArrow(QPainter* painter, int cx);

    RColor fRulerColor = -2;
    RColor fTextColor = -3;
    RColor fMarkerColor = gColorBlack;
    RColor fLineColor = gColorBlack;
    int fUnits = 0;
    int fShowLabels = 1;
    int fShowArrows = 0;
    QPointer<REditZyq> fEditor;
    int fHoverColumn = -1;
    int fFlat = 0;
};
