#pragma once

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QTextBlock>
#include <vector>

class QTextLayout;

// A document layout for text that is only appended to and never wraps, every line one font height tall (the output
// panels): a line's place follows from its number, so nothing is laid out but what is painted or asked about. The
// stock layout keeps the lines of every block it ever laid out, which for a million printed lines weighs as much as
// their text again.
//
// Lines are the document's blocks and, within a block, the runs between line separators. What a paint or a hit test
// lays out is dropped at once; a block's own layout (which cursor moves and cursor rectangles read) is laid out only
// when asked for through blockBoundingRect. The width is an estimate from the longest line's characters, widened by
// every line painted.
//
// Main thread only, as the document it lays out.
class ROutputLineLayout : public QAbstractTextDocumentLayout
{
    Q_OBJECT

public:
    explicit ROutputLineLayout(QTextDocument* document);

    void draw(QPainter* painter, const PaintContext& context) override;
    int hitTest(const QPointF& point, Qt::HitTestAccuracy accuracy) const override;
    int pageCount() const override { return 1; }
    QSizeF documentSize() const override;
    QRectF frameBoundingRect(QTextFrame* frame) const override;
    QRectF blockBoundingRect(const QTextBlock& block) const override;

    // Lines of the whole document, and the first line of a block by its number.
    int LineCount() const { return fFirstLine.empty() ? 0 : fFirstLine.back(); }
    int FirstLine(int blockNumber) const { return fFirstLine[size_t(blockNumber)]; }
    qreal LineHeight() const { return fLineHeight; }
    // The block holding a line (clamped to the document's lines).
    QTextBlock BlockOfLine(int line) const;
    // How many blocks have a layout of their own laid out now, and how many times one was laid out in all: a block
    // layout cleared keeps the room its lines took.
    int LaidOutBlocks() const { return int(fLaidOut.size()); }
    int OwnLayoutsMade() const { return fOwnLayoutsMade; }

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override;

private:
    // Lays layout out as one line per line separator, a line height apart, from y 0.
    void LayOutLines(QTextLayout& layout) const;
    QPointF BlockTopLeft(int blockNumber) const;
    void UpdateFontMetrics();

    // fFirstLine[b] is the first line of block b; one more entry holds the line count.
    std::vector<int> fFirstLine;
    int fLongestLine = 0; // characters of the longest line
    QFont fFont;          // the font the metrics below are of
    bool fMetricsMeasured = false;
    qreal fLineHeight = 1;
    qreal fCharWidth = 1;
    qreal fWidestPainted = 0;
    QSizeF fSize;
    // Numbers of the blocks whose own layouts blockBoundingRect laid out.
    mutable std::vector<int> fLaidOut;
    mutable int fOwnLayoutsMade = 0;
};
