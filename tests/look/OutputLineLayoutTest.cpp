// The output panels' line layout: where each line sits follows from its number alone, painting and hit tests agree
// with the cursor rectangles the text area asks for, and nothing stays laid out but what a cursor asked about.

#include "ROutputEdit.h"
#include "ROutputLineLayout.h"

#include <QApplication>
#include <QImage>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>
#include <memory>

namespace {

class OutputLineLayoutTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fEdit = std::make_unique<ROutputEdit>();
        fEdit->setLineWrapMode(QTextEdit::NoWrap);
        fEdit->setReadOnly(true);
        fEdit->setFont(QFont(QStringLiteral("DejaVu Sans Mono"), 10));
        QPalette colors = fEdit->palette();
        colors.setColor(QPalette::Base, Qt::white);
        colors.setColor(QPalette::Text, Qt::black);
        colors.setColor(QPalette::Highlight, QColor(0, 0, 255));
        colors.setColor(QPalette::HighlightedText, Qt::white);
        fEdit->setPalette(colors);
        fLayout = new ROutputLineLayout(fEdit->document());
        fEdit->document()->setDocumentLayout(fLayout);
        fEdit->resize(400, 200);
        fEdit->show();
        QApplication::processEvents();
    }

    // Appends at the end through a cursor of its own, as the panel does.
    void Append(const QString& text)
    {
        QTextCursor end(fEdit->document());
        end.movePosition(QTextCursor::End);
        end.insertText(text);
    }

    // Numbered lines, several to a block as the panel stores them.
    void AppendLines(int count)
    {
        for (int i = 0; i < count; ++i)
            Append(QStringLiteral("line %1").arg(i) + (i % 5 == 4 ? QChar(u'\n') : QChar::LineSeparator));
    }

    // Blocks whose own layout holds lines now.
    int BlocksLaidOut() const
    {
        int count = 0;
        for (QTextBlock block = fEdit->document()->firstBlock(); block.isValid(); block = block.next())
            count += block.layout()->lineCount() > 0;
        return count;
    }

    QImage Grab() const { return fEdit->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // Pixels of colour in a band of the viewport's rows, across the viewport.
    static int PixelsIn(const QImage& image, int top, int bottom, QRgb colour, bool dark)
    {
        int found = 0;
        for (int y = std::max(top, 0); y <= std::min(bottom, image.height() - 1); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                found += dark ? qGray(pixel) < 100 : pixel == colour;
            }
        return found;
    }

    std::unique_ptr<ROutputEdit> fEdit;
    ROutputLineLayout* fLayout = nullptr;
};

// Random appends of line ends and line separators against the lines of the plain text: the line count, each
// line's block, and the document's height.
TEST_F(OutputLineLayoutTest, LinesFollowTheTextAsItGrows)
{
    QRandomGenerator random(161);
    for (int step = 0; step < 300; ++step) {
        QString piece;
        const int length = int(random.bounded(12));
        for (int i = 0; i < length; ++i) {
            const quint32 pick = random.bounded(10);
            piece += pick == 0 ? QChar(u'\n') : pick == 1 ? QChar::LineSeparator : QChar(u'a' + pick);
        }
        Append(piece);
        const QString plain = fEdit->document()->toPlainText();
        const QStringList lines = plain.split(QLatin1Char('\n'));
        ASSERT_EQ(fLayout->LineCount(), lines.size()) << "step " << step;
        int at = 0;
        for (int line = 0; line < int(lines.size()); ++line) {
            const QTextBlock block = fLayout->BlockOfLine(line);
            ASSERT_TRUE(block.contains(at) || (at == block.position() + block.length() - 1))
                << "step " << step << " line " << line;
            at += int(lines[line].size()) + 1;
        }
        const qreal margin = fEdit->document()->documentMargin();
        ASSERT_DOUBLE_EQ(fLayout->documentSize().height(), lines.size() * fLayout->LineHeight() + 2 * margin);
    }
    fEdit->clear();
    EXPECT_EQ(fLayout->LineCount(), 1);
    EXPECT_EQ(fEdit->document()->documentLayout(), fLayout) << "clearing keeps the layout";
}

// A new font moves every line: the line height and the document's height follow it.
TEST_F(OutputLineLayoutTest, NewFontMovesTheLines)
{
    AppendLines(40);
    const qreal before = fLayout->LineHeight();
    QTextCursor tenth(fEdit->document());
    tenth.setPosition(int(fEdit->document()->toPlainText().indexOf(QStringLiteral("line 10"))));
    const int top = fEdit->cursorRect(tenth).top();
    fEdit->setFont(QFont(QStringLiteral("DejaVu Sans Mono"), 20));
    const qreal after = fLayout->LineHeight();
    EXPECT_GT(after, before * 1.5);
    const qreal margin = fEdit->document()->documentMargin();
    EXPECT_DOUBLE_EQ(fLayout->documentSize().height(), 41 * after + 2 * margin);
    EXPECT_GT(fEdit->cursorRect(tenth).top(), top + 9 * (after - before));
}

// Every position of a few lines maps to a cursor rectangle whose centre hits that position again; a point past a
// line's end hits the end of that line, not the next one.
TEST_F(OutputLineLayoutTest, HitTestsAgreeWithCursorRectangles)
{
    AppendLines(12);
    const QString plain = fEdit->document()->toPlainText();
    const auto rectOf = [&](int position) {
        QTextCursor cursor(fEdit->document());
        cursor.setPosition(position);
        return fEdit->cursorRect(cursor);
    };
    for (int line : {0, 3, 4, 5, 9}) {
        const QString text = QStringLiteral("line %1").arg(line);
        const int start = int(plain.indexOf(text));
        const int end = start + int(text.size());
        for (int position = start; position <= end; ++position)
            EXPECT_EQ(fEdit->cursorForPosition(rectOf(position).center()).position(), position) << "line " << line;
        const QPoint pastEnd(fEdit->viewport()->width() - 2, rectOf(start).center().y());
        EXPECT_EQ(fEdit->cursorForPosition(pastEnd).position(), end) << "line " << line;
    }
}

// Painting a screenful of a long text keeps no block's layout; what is drawn sits where the cursor rectangles say,
// and a selection is drawn on the selected lines only.
TEST_F(OutputLineLayoutTest, PaintsTheLinesItShowsAndKeepsNoLayout)
{
    AppendLines(2000);
    Append(QStringLiteral("\n\nlast"));
    fEdit->verticalScrollBar()->setValue(fEdit->verticalScrollBar()->maximum());
    QApplication::processEvents();
    const QTextBlock lastBlock = fEdit->document()->lastBlock();
    QTextCursor last(lastBlock);
    QTextCursor empty(lastBlock.previous());
    // Asking for a cursor rectangle lays out that block alone.
    const QRect lastRect = fEdit->cursorRect(last);
    const QRect emptyRect = fEdit->cursorRect(empty);
    ASSERT_TRUE(fEdit->viewport()->rect().contains(lastRect.center()));
    ASSERT_TRUE(fEdit->viewport()->rect().contains(emptyRect.center()));

    const int askedFor = BlocksLaidOut();
    EXPECT_EQ(askedFor, fLayout->LaidOutBlocks());
    QImage image = Grab();
    EXPECT_EQ(BlocksLaidOut(), askedFor) << "painting kept the layouts of what it drew";
    EXPECT_GT(PixelsIn(image, lastRect.top(), lastRect.bottom(), 0, true), 0) << "the last line is not drawn";
    EXPECT_EQ(PixelsIn(image, emptyRect.top() + 1, emptyRect.bottom() - 1, 0, true), 0) << "the empty line has ink";

    // Select the last block of numbered lines, before the two empty ones.
    QTextCursor selection(lastBlock.previous().previous().previous());
    selection.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    const QRect selectedRect = fEdit->cursorRect(selection);
    fEdit->setTextCursor(selection);
    image = Grab();
    const QRgb highlight = fEdit->palette().color(QPalette::Highlight).rgb();
    EXPECT_GT(PixelsIn(image, selectedRect.top() + 1, selectedRect.bottom() - 1, highlight, false), 0);
    EXPECT_EQ(PixelsIn(image, lastRect.top() + 1, lastRect.bottom() - 1, highlight, false), 0);
    EXPECT_EQ(BlocksLaidOut(), askedFor + 1) << "the selection's block alone";
}

} // namespace
