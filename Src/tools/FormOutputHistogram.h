#pragma once

#include "RResultPanel.h"
#include "RTypes.h"
#include "ui_FormOutputHistogram.h"

#include <QRect>
#include <cstdio>

class QMenu;
class QPainter;
class RHistogram;
class RHistogramTableModel;
class TFormOutputHistogram;

// The Histogram panel, created with the main window's docks; null before and after.
extern TFormOutputHistogram* FormOutputHistogram;

// Where the entropy graph lies in its box.
struct REntropyBox
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int frameRight = 0;
    int frameTop = 0;
};

// The "Histogram" dock panel: the active document's histogram results as a bar chart, a grid of buckets (sorting
// only maps rows to buckets anew) and the entropy graph of the blocks, which explains the blocks under the mouse
// and selects their bytes on a click. It holds no results of its own. The geometry of both graphs lives in the
// static functions below, which need no painting. Main thread only.
class TFormOutputHistogram : public RResultPanel, public Ui_FormOutputHistogram
{
    Q_OBJECT

public:
    static constexpr int kColumns = 5;

    explicit TFormOutputHistogram(QWidget* parent = nullptr);
    ~TFormOutputHistogram() override;

    void Initialize();
    void ApplyFonts();
    void Refresh() override;
    void On_GridHistogram_Refresh();
    void FocusGrid();
    void ApplySplitterWidths();
    // The bucket a grid row shows, after the sort indicator; -1 without results.
    int GetHistogramIndex(int row) const;
    QString GetHistogramCell(int column, int row) const;
    int GetRowCount() const;
    void GetEntropyBox(int* left, int* top, int* right, int* bottom, int* frameRight, int* frameTop) const;

    // The active document's results; null without a document or results.
    static const RHistogram* ActiveHistogram();

    // Geometry for a paint box of the given size. The bar of a bucket (inclusive corners), empty when it has no
    // count or the chart is too small to draw.
    static REntropyBox EntropyBoxFor(int width, int height);
    static QRect GetBarRect(const RHistogram& histogram, int bucket, int width, int height);
    // The blocks drawn in the column under x (start -1 for none), as hovering highlights them.
    static void GetHighlightAt(const RHistogram& histogram, QPoint point, int width, int height, Rint64* start,
                               Rint64* count);
    // Whether the address axis writes its text at position i (0 start, 1 middle, 2 end) for a plot this wide.
    static bool ShowsAddress(int position, int span);
    // Left edge of block j in the entropy graph.
    static double BlockX(const REntropyBox& box, double blockWidth, Rint64 block);

    // The option block; the reader also consumes a block when there is no panel (null) to apply it to.
    static int ReadOptions(FILE* file, int version, TFormOutputHistogram* panel);
    static int WriteOptions(FILE* file, int version, TFormOutputHistogram* panel);

    void on_PaintBoxHistogram_paint(QWidget* box, QPainter* painter);
    void on_PaintBoxEntropy_paint(QWidget* box, QPainter* painter);
    void on_PaintBoxEntropy_hover(QPoint point);
    void on_PaintBoxEntropy_mousePress(QPoint point);
    void on_SplitterHistogram_splitterMoved(int pos, int index);
    void On_GridHistogram_currentChanged();
    void on_GridHistogram_customContextMenuRequested(const QPoint& point);
    void On_Header_customContextMenuRequested(const QPoint& point);
    void on_ActionExportCSV_triggered();
    void on_ActionClear_triggered();
    void on_ActionAllowDocking_triggered(bool checked);

    int chartWidth = 200;
    int gridWidth = 500;
    int columnWidths[kColumns] = {100, 100, 100, 100, 100};
    int sorting = 0;
    int selectBy = 0;
    int wheelSelects = 0;
    int histogramShown = 0;
    int entropyShown = 0;
    Rint64 highlightStart = -1;
    Rint64 highlightCount = 0;

    QMenu* GetContextMenu() const { return contextMenu; }
    QString GetToolTipText() const { return fToolTip; }

private:
    void CreateContextMenu();
    void ConfigureContextMenu();

    RHistogramTableModel* fModel = nullptr;
    QMenu* contextMenu = nullptr;
    QMenu* displayFormatMenu = nullptr;
    // The last tip shown, empty when hidden.
    QString fToolTip;
};
