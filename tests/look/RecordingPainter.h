#pragma once

#include <QFont>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QTextItem>
#include <QTransform>
#include <vector>

// One drawing call as the painter handed it to its device, in device coordinates.
struct RecordedOp
{
    enum Kind
    {
        Rect,
        Line,
        Path,
        Text,
        Pixmap,
        Ellipse,
        Polygon
    };
    Kind kind;
    QRectF bounds;
    QLineF line;
    QColor pen;
    QBrush brush;
    QString text;
    QFont font;
};

// A paint device that records what is drawn on it instead of rasterising it.
class RecordingDevice : public QPaintDevice
{
public:
    RecordingDevice(int width, int height) : fEngine(this), fWidth(width), fHeight(height) {}
    ~RecordingDevice() override = default;

    QPaintEngine* paintEngine() const override { return const_cast<Engine*>(&fEngine); }
    std::vector<RecordedOp> fOps;

    std::vector<RecordedOp> OfKind(RecordedOp::Kind kind) const
    {
        std::vector<RecordedOp> out;
        for (const RecordedOp& op : fOps) {
            if (op.kind == kind)
                out.push_back(op);
        }
        return out;
    }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
            return fWidth;
        case PdmHeight:
            return fHeight;
        case PdmWidthMM:
            return fWidth * 254 / 960;
        case PdmHeightMM:
            return fHeight * 254 / 960;
        case PdmNumColors:
            return 0x7fffffff;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(m);
        }
    }

private:
    class Engine : public QPaintEngine
    {
    public:
        explicit Engine(RecordingDevice* device) : QPaintEngine(QPaintEngine::AllFeatures), fDevice(device) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        Type type() const override { return QPaintEngine::User; }
        void updateState(const QPaintEngineState& state) override
        {
            if (state.state() & DirtyPen)
                fPen = state.pen();
            if (state.state() & DirtyBrush)
                fBrush = state.brush();
            if (state.state() & DirtyTransform)
                fTransform = state.transform();
            if (state.state() & DirtyFont)
                fFont = state.font();
        }
        void drawRects(const QRectF* rects, int count) override
        {
            for (int i = 0; i < count; ++i)
                Add(RecordedOp::Rect, fTransform.mapRect(rects[i]));
        }
        void drawRects(const QRect* rects, int count) override
        {
            for (int i = 0; i < count; ++i)
                Add(RecordedOp::Rect, fTransform.mapRect(QRectF(rects[i])));
        }
        void drawLines(const QLineF* lines, int count) override
        {
            for (int i = 0; i < count; ++i) {
                RecordedOp& op = Add(RecordedOp::Line, QRectF());
                op.line = fTransform.map(lines[i]);
            }
        }
        void drawLines(const QLine* lines, int count) override
        {
            for (int i = 0; i < count; ++i) {
                RecordedOp& op = Add(RecordedOp::Line, QRectF());
                op.line = fTransform.map(QLineF(lines[i]));
            }
        }
        void drawPath(const QPainterPath& path) override { Add(RecordedOp::Path, fTransform.map(path).boundingRect()); }
        void drawEllipse(const QRectF& r) override { Add(RecordedOp::Ellipse, fTransform.mapRect(r)); }
        void drawPolygon(const QPointF* points, int count, PolygonDrawMode) override
        {
            Add(RecordedOp::Polygon, fTransform.map(QPolygonF(QList<QPointF>(points, points + count))).boundingRect());
        }
        void drawPixmap(const QRectF& r, const QPixmap&, const QRectF&) override
        {
            Add(RecordedOp::Pixmap, fTransform.mapRect(r));
        }
        void drawTextItem(const QPointF& p, const QTextItem& item) override
        {
            RecordedOp& op = Add(RecordedOp::Text, QRectF(fTransform.map(p), QSizeF(item.width(), 0)));
            op.text = item.text();
            op.font = item.font();
        }

    private:
        RecordedOp& Add(RecordedOp::Kind kind, const QRectF& bounds)
        {
            fDevice->fOps.push_back(RecordedOp{kind, bounds, QLineF(), fPen.color(), fBrush, QString(), fFont});
            return fDevice->fOps.back();
        }
        RecordingDevice* fDevice;
        QPen fPen;
        QBrush fBrush;
        QTransform fTransform;
        QFont fFont;
    };

    Engine fEngine;
    int fWidth;
    int fHeight;
};
