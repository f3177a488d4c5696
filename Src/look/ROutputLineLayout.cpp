#include "ROutputLineLayout.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace {

// Wide enough that no line breaks but at a line separator.
constexpr qreal kUnwrappedWidth = 1e6;

} // namespace

ROutputLineLayout::ROutputLineLayout(QTextDocument* document) : QAbstractTextDocumentLayout(document)
{
    UpdateFontMetrics();
    documentChanged(0, 0, document->characterCount());
}

void ROutputLineLayout::UpdateFontMetrics()
{
    const QFont font = document()->defaultFont();
    if (fMetricsMeasured && font == fFont)
        return;
    fFont = font;
    fMetricsMeasured = true;
    const QFontMetricsF metrics = paintDevice() ? QFontMetricsF(font, paintDevice()) : QFontMetricsF(font);
    fLineHeight = std::max<qreal>(metrics.height(), 1);
    fCharWidth = std::max<qreal>(metrics.averageCharWidth(), 1);
}

void ROutputLineLayout::LayOutLines(QTextLayout& layout) const
{
    QTextOption option = document()->defaultTextOption();
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(kUnwrappedWidth);
        line.setPosition(QPointF(0, y));
        y += fLineHeight;
    }
    layout.endLayout();
}

QPointF ROutputLineLayout::BlockTopLeft(int blockNumber) const
{
    const qreal margin = document()->documentMargin();
    return QPointF(margin, margin + FirstLine(blockNumber) * fLineHeight);
}

QTextBlock ROutputLineLayout::BlockOfLine(int line) const
{
    if (fFirstLine.size() < 2)
        return document()->firstBlock();
    const auto after = std::upper_bound(fFirstLine.begin(), fFirstLine.end() - 1, line);
    const int number = std::max(int(after - fFirstLine.begin()) - 1, 0);
    return document()->findBlockByNumber(number);
}

void ROutputLineLayout::documentChanged(int from, int, int)
{
    QTextDocument* doc = document();
    // A new default font comes as a change of the whole document.
    UpdateFontMetrics();

    // Start a block early: a removal may have joined the block at from with the one before.
    QTextBlock block = doc->findBlock(from);
    if (!block.isValid())
        block = doc->lastBlock();
    if (block.previous().isValid())
        block = block.previous();
    const int first = block.blockNumber();
    if (first == 0) {
        fLongestLine = 0;
        fWidestPainted = 0;
    }

    // Own layouts from there on hold old text or an old place.
    const auto stale = std::stable_partition(fLaidOut.begin(), fLaidOut.end(), [first](int n) { return n < first; });
    for (auto it = stale; it != fLaidOut.end(); ++it) {
        const QTextBlock laidOut = doc->findBlockByNumber(*it);
        if (laidOut.isValid())
            laidOut.layout()->clearLayout();
    }
    fLaidOut.erase(stale, fLaidOut.end());

    const int blocks = doc->blockCount();
    fFirstLine.resize(size_t(blocks) + 1);
    int line = first == 0 ? 0 : fFirstLine[size_t(first)];
    for (; block.isValid(); block = block.next()) {
        fFirstLine[size_t(block.blockNumber())] = line;
        const QString text = block.text();
        int run = 0;
        for (const QChar c : text) {
            if (c == QChar::LineSeparator) {
                fLongestLine = std::max(fLongestLine, run);
                run = 0;
                ++line;
            } else {
                ++run;
            }
        }
        fLongestLine = std::max(fLongestLine, run);
        ++line;
    }
    fFirstLine[size_t(blocks)] = line;

    const qreal margin = doc->documentMargin();
    const QSizeF size(std::max(fLongestLine * fCharWidth, fWidestPainted) + 2 * margin,
                      LineCount() * fLineHeight + 2 * margin);
    emit update(QRectF(0, margin + FirstLine(first) * fLineHeight, 1e9, 1e9));
    if (size != fSize) {
        fSize = size;
        emit documentSizeChanged(fSize);
    }
}

void ROutputLineLayout::draw(QPainter* painter, const PaintContext& context)
{
    if (LineCount() == 0)
        return;
    const qreal margin = document()->documentMargin();
    const QRectF clip = context.clip.isValid() ? context.clip : QRectF(QPointF(0, 0), fSize);
    const int firstLine = std::clamp(int(std::floor((clip.top() - margin) / fLineHeight)), 0, LineCount() - 1);
    const int lastLine = std::clamp(int(std::floor((clip.bottom() - margin) / fLineHeight)), 0, LineCount() - 1);

    painter->save();
    painter->setPen(context.palette.color(QPalette::Text));
    qreal widest = fWidestPainted;
    for (QTextBlock block = BlockOfLine(firstLine); block.isValid() && FirstLine(block.blockNumber()) <= lastLine;
         block = block.next()) {
        // A layout of its own, dropped after painting: the block's own one would keep its lines.
        QTextLayout layout(block);
        LayOutLines(layout);
        const int start = block.position();
        const int length = block.length();
        QList<QTextLayout::FormatRange> selections;
        for (const Selection& selection : context.selections) {
            const int from = std::max(selection.cursor.selectionStart() - start, 0);
            const int to = std::min(selection.cursor.selectionEnd() - start, length);
            if (from < to)
                selections.append({from, to - from, selection.format});
        }
        const QPointF at = BlockTopLeft(block.blockNumber());
        layout.draw(painter, at, selections, clip);
        if (context.cursorPosition >= start && context.cursorPosition < start + length)
            layout.drawCursor(painter, at, context.cursorPosition - start);
        for (int i = 0; i < layout.lineCount(); ++i)
            widest = std::max(widest, layout.lineAt(i).naturalTextWidth());
    }
    painter->restore();

    // A line wider than the estimate widens the document, once the paint is over.
    if (widest > fWidestPainted) {
        fWidestPainted = widest;
        const QSizeF size(std::max(fSize.width(), widest + 2 * margin), fSize.height());
        if (size != fSize) {
            fSize = size;
            QMetaObject::invokeMethod(
                this, [this] { emit documentSizeChanged(fSize); }, Qt::QueuedConnection);
        }
    }
}

int ROutputLineLayout::hitTest(const QPointF& point, Qt::HitTestAccuracy accuracy) const
{
    if (LineCount() == 0)
        return -1;
    const qreal margin = document()->documentMargin();
    const int line = int(std::floor((point.y() - margin) / fLineHeight));
    if (accuracy == Qt::ExactHit && (line < 0 || line >= LineCount()))
        return -1;
    const QTextBlock block = BlockOfLine(std::clamp(line, 0, LineCount() - 1));
    QTextLayout layout(block);
    LayOutLines(layout);
    const QTextLine hit = layout.lineAt(std::clamp(line - FirstLine(block.blockNumber()), 0, layout.lineCount() - 1));
    if (!hit.isValid())
        return block.position();
    const qreal x = point.x() - margin;
    if (accuracy == Qt::ExactHit && (x < 0 || x > hit.naturalTextWidth()))
        return -1;
    return block.position() + hit.xToCursor(x);
}

QSizeF ROutputLineLayout::documentSize() const
{
    return fSize;
}

QRectF ROutputLineLayout::frameBoundingRect(QTextFrame* frame) const
{
    return frame == document()->rootFrame() ? QRectF(QPointF(0, 0), fSize) : QRectF();
}

QRectF ROutputLineLayout::blockBoundingRect(const QTextBlock& block) const
{
    if (!block.isValid() || block.document() != document())
        return QRectF();
    const int number = block.blockNumber();
    const QPointF at = BlockTopLeft(number);
    QTextLayout* layout = block.layout();
    if (layout->lineCount() == 0) {
        LayOutLines(*layout);
        fLaidOut.push_back(number);
        ++fOwnLayoutsMade;
    }
    layout->setPosition(at);
    const qreal margin = document()->documentMargin();
    return QRectF(at, QSizeF(fSize.width() - 2 * margin, (FirstLine(number + 1) - FirstLine(number)) * fLineHeight));
}
