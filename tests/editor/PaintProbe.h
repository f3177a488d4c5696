#pragma once

// Helpers of the painting tests: the widget painted into an image, colours as the widget paints them, a paint
// device that records every text run drawn on it, and a document stand-in's colour overrides.

#include "EditorViewFixture.h"
#include "RColor.h"

#include <QImage>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QPoint>
#include <QTextItem>
#include <map>
#include <vector>

inline QColor Q(RColor c)
{
    return R_MakeQColor(R_MapPaletteColor(c));
}

// Records the text runs drawn on it; everything else is dropped.
class TextProbeEngine : public QPaintEngine
{
public:
    struct Run
    {
        QString text;
        QPointF at;
    };
    TextProbeEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawRects(const QRectF*, int) override {}
    void drawRects(const QRect*, int) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
    void drawLines(const QLineF*, int) override {}
    void drawPoints(const QPointF*, int) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        QTransform transform = painter()->transform();
        runs.push_back({item.text(), transform.map(p)});
    }
    Type type() const override { return QPaintEngine::User; }
    std::vector<Run> runs;
};

class TextProbe : public QPaintDevice
{
public:
    explicit TextProbe(QSize size) : fSize(size) {}
    QPaintEngine* paintEngine() const override { return &fEngine; }
    std::vector<TextProbeEngine::Run>& Runs() { return fEngine.runs; }
    // The runs whose baseline lies in the pixel rows [top, top + height).
    std::vector<TextProbeEngine::Run> RunsIn(int top, int height) const
    {
        std::vector<TextProbeEngine::Run> found;
        for (const auto& run : fEngine.runs)
            if (run.at.y() >= top && run.at.y() < top + height)
                found.push_back(run);
        return found;
    }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return fSize.width();
        case PdmHeight:
            return fSize.height();
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return INT_MAX;
        default:
            return QPaintDevice::metric(metric);
        }
    }

private:
    QSize fSize;
    mutable TextProbeEngine fEngine;
};

class PaintView : public EditorView
{
protected:
    void SetUp() override
    {
        EditorView::SetUp();
        fEditor->SetFocusOverride(0);
        fEditor->SetShadowCursor(false);
    }

    // Colours the document gives to single bytes, laid over the test adapter's answer.
    void Colour(Rint64 pos, RColor fore, RColor back)
    {
        if (!fColouring) {
            fColouring = true;
            QObject::connect(fEditor.get(), &REditZyq::OnGetHexData,
                             [this](Ruint64 at, int width, uchar*, RColor* f, RColor* b) {
                                 if (!f || !b)
                                     return; // a request for bytes alone
                                 for (const auto& [p, c] : fColours)
                                     if (p >= Rint64(at) && p < Rint64(at) + width) {
                                         f[p - Rint64(at)] = c.first;
                                         b[p - Rint64(at)] = c.second;
                                     }
                             });
        }
        fColours[pos] = {fore, back};
    }

    QImage Paint()
    {
        QImage image(fEditor->size(), QImage::Format_RGB32);
        image.fill(Qt::magenta);
        fEditor->render(&image);
        return image;
    }

    // Every layer of every row drawn on a probe that records the text runs.
    std::unique_ptr<TextProbe> Probe()
    {
        auto probe = std::make_unique<TextProbe>(fEditor->size());
        QPainter painter(probe.get());
        painter.setFont(fEditor->font());
        int first = 0, end = 0;
        fEditor->CalculateRowsForRectangle(fEditor->rect(), first, end);
        int drawCursor = 0;
        fEditor->DrawEditor(&painter, first, end, drawCursor, fEditor->rect(), QRegion(fEditor->rect()));
        return probe;
    }

    int RowTop(int row) const { return fEditor->RowToPixel(row); }
    // A pixel in the gap after byte i of a row (group size 1), on the row's top line, free of glyphs.
    QPoint Gap(int row, int i) const
    {
        const double* xs = fEditor->GetXPositions(0);
        return QPoint(int(fEditor->GetAddressWidth() + (xs[i] + 2 * fEditor->GetHexDigitWidth() + xs[i + 1]) / 2),
                      RowTop(row));
    }
    // A pixel inside byte i's hex cell on the row's top line.
    QPoint Cell(int row, int i, int area = 0) const
    {
        return QPoint(int(fEditor->GetAddressWidth() + fEditor->GetXPositions(area)[i] + 2), RowTop(row));
    }

    bool fColouring = false;
    std::map<Rint64, std::pair<RColor, RColor>> fColours;
};

// An editor whose pointer is wherever the test puts it.
class PointedEditor : public REditZyq
{
public:
    explicit PointedEditor(QPoint mouse) : fMouse(mouse) {}
    QPoint GetMousePosition() const override { return fMouse; }
    QPoint fMouse;
};

// A painting view, 800 x 400, over an editor whose pointer the test sets.
class PointedPaintView : public PaintView
{
protected:
    void SetUpPointed(QPoint mouse)
    {
        PaintView::SetUp();
        auto editor = std::make_unique<PointedEditor>(mouse);
        fPointed = editor.get();
        fEditor = std::move(editor);
        fEditor->resize(800, 400);
        QFont font = TestFont();
        fEditor->SetEditorFont(&font);
        fEditor->SetCharSetID(kAnsiSet);
        fEditor->ResizeColumns();
        fEditor->ResizeControl();
        fEditor->SetFocusOverride(0);
        fEditor->SetShadowCursor(false);
    }

    PointedEditor* fPointed = nullptr;
};
