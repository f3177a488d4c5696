// The built program under a virtual X server with C files: selecting a whole word marks its other occurrence on
// screen through the highlight thread, a part of the word marks nothing, and scrolling brings the marks of the new
// lines. The marks are found as the pixels that change between two shots in a band of the text where nothing but
// the other occurrence can change, and then by their colour. Fold guides are found as columns of one-pixel dots four
// pixels apart; a block typed into the file adds one.

#include "ProgramUnderX.h"

#include <QHash>
#include <QImage>

namespace {

using namespace realwindow;

// "cat" on the first line and again on line 16 of an otherwise empty function.
QByteArray Source()
{
    QByteArray text = "int cat = 1;\nint main() {\n";
    for (int i = 0; i < 13; ++i)
        text += "\n";
    text += "    return cat;\n}\n";
    return text;
}

// The pixels that differ between the shots inside the band.
int Changed(const QImage& a, const QImage& b, const QRect& band)
{
    int changed = 0;
    for (int y = band.top(); y <= band.bottom(); ++y)
        for (int x = band.left(); x <= band.right(); ++x)
            changed += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    return changed;
}

class FoldHighlightXvfb : public ProgramUnderX
{
protected:
    // Left half of the window (the text, away from the panels), from 40 % of its height to above the status bar:
    // line 16 lies there, line 1 with the cursor and the selection does not.
    QRect Band() const
    {
        return QRect(fWindowRect.left() + 60, fWindowRect.top() + fWindowRect.height() * 2 / 5,
                     fWindowRect.width() / 2 - 60, fWindowRect.height() * 3 / 5 - 80);
    }

    // The colour most of the pixels that changed between the shots inside the band have in the second one.
    static QRgb MostChanged(const QImage& a, const QImage& b, const QRect& band)
    {
        QHash<QRgb, int> counts;
        for (int y = band.top(); y <= band.bottom(); ++y)
            for (int x = band.left(); x <= band.right(); ++x)
                if (a.pixel(x, y) != b.pixel(x, y))
                    ++counts[b.pixel(x, y)];
        QRgb most = 0;
        int best = 0;
        for (auto it = counts.begin(); it != counts.end(); ++it)
            if (it.value() > best) {
                best = it.value();
                most = it.key();
            }
        return most;
    }
    static int Count(const QImage& image, const QRect& band, QRgb colour)
    {
        int n = 0;
        for (int y = band.top(); y <= band.bottom(); ++y)
            for (int x = band.left(); x <= band.right(); ++x)
                n += image.pixel(x, y) == colour ? 1 : 0;
        return n;
    }
    // Opens the work file in the program with the cursor before the first line's "cat", and returns a shot once the
    // screen has settled (two shots alike in the band).
    QImage OpenAtFirstCat(const QString& name, const QByteArray& bytes)
    {
        if (!WriteWork(name, bytes))
            return QImage();
        fDisplay = StartServer();
        if (fDisplay.isEmpty() || !StartOn(fDisplay, {name}))
            return QImage();
        Keys(fDisplay, {QStringLiteral("ctrl+Home"), QStringLiteral("Right"), QStringLiteral("Right"),
                        QStringLiteral("Right"), QStringLiteral("Right")});
        const QString shotName = name + QStringLiteral("-before.png");
        QImage before = Shot(fDisplay, shotName);
        ShotUntil([&] { return Shot(fDisplay, shotName); },
                  [&](const QImage& shot) {
                      const bool same = Changed(shot, before, Band()) == 0;
                      before = shot;
                      return same;
                  });
        return before;
    }
    // The columns of the rectangle that hold a dotted guide: at least minDots lone dots of one colour, each four
    // pixels below the last, with the background between them and beside them.
    static QList<int> GuideColumns(const QImage& shot, const QRect& area, int minDots = 8)
    {
        QList<int> columns;
        const QRgb back = shot.pixel(area.right(), area.bottom());
        for (int x = area.left() + 1; x < area.right(); ++x) {
            int dots = 0;
            for (int y = area.top(); y + 4 <= area.bottom(); ++y) {
                const QRgb p = shot.pixel(x, y);
                if (p == back || shot.pixel(x - 1, y) != back || shot.pixel(x + 1, y) != back)
                    continue;
                if (shot.pixel(x, y + 1) == back && shot.pixel(x, y + 2) == back && shot.pixel(x, y + 3) == back &&
                    shot.pixel(x, y + 4) == p)
                    ++dots;
            }
            if (dots >= minDots)
                columns.append(x);
        }
        return columns;
    }
    // The text of the window's left half below the ruler, over the row numbers' right edge.
    QRect TextArea() const
    {
        return QRect(fWindowRect.left() + 20, fWindowRect.top() + 110, fWindowRect.width() / 2 - 20,
                     fWindowRect.height() - 200);
    }
    // Opens the work file in the program and returns a shot once its text area holds guides columns.
    QImage OpenWithGuides(const QString& name, const QByteArray& bytes, int guides)
    {
        if (!WriteWork(name, bytes))
            return QImage();
        fDisplay = StartServer();
        if (fDisplay.isEmpty() || !StartOn(fDisplay, {name}))
            return QImage();
        return ShotUntil([&] { return Shot(fDisplay, name + QStringLiteral("-guides.png")); },
                         [&](const QImage& shot) { return GuideColumns(shot, TextArea()).size() == guides; });
    }
    bool WriteWork(const QString& name, const QByteArray& bytes)
    {
        QFile file(Work(name));
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }

    QString fDisplay;
};

} // namespace

TEST_F(FoldHighlightXvfb, AWholeWordSelectedMarksItsOtherOccurrenceOnScreen)
{
    const QImage before = OpenAtFirstCat(QStringLiteral("words.c"), Source());
    ASSERT_FALSE(before.isNull());

    // The whole word: its occurrence on line 16 is marked.
    Keys(fDisplay, {QStringLiteral("shift+Right"), QStringLiteral("shift+Right"), QStringLiteral("shift+Right")});
    const QImage whole = ShotUntil([&] { return Shot(fDisplay, QStringLiteral("fold-highlight-whole.png")); },
                                   [&](const QImage& shot) { return Changed(before, shot, Band()) > 0; });
    EXPECT_GT(Changed(before, whole, Band()), 0) << "the other cat is not marked: " << ProgramReport();
    // The mark is one word: within a row and a few characters.
    QRect marked;
    const QRect band = Band();
    for (int y = band.top(); y <= band.bottom(); ++y)
        for (int x = band.left(); x <= band.right(); ++x)
            if (before.pixel(x, y) != whole.pixel(x, y))
                marked |= QRect(x, y, 1, 1);
    EXPECT_LT(marked.height(), 40) << "marks on more than one row";
    EXPECT_LT(marked.width(), 80) << "marks wider than a word";

    // Part of the word: the mark goes.
    Keys(fDisplay, {QStringLiteral("shift+Left")});
    const QImage part = ShotUntil([&] { return Shot(fDisplay, QStringLiteral("fold-highlight-part.png")); },
                                  [&](const QImage& shot) { return Changed(before, shot, Band()) == 0; });
    EXPECT_EQ(Changed(before, part, Band()), 0) << "a part of a word still marks the other occurrence";
}

TEST_F(FoldHighlightXvfb, ScrollingBringsNewMarksIntoView)
{
    // "cat" on line 1, on line 16 and then far below, past the first screen.
    QByteArray text = Source();
    for (int i = 0; i < 60; ++i)
        text += "\n";
    for (int i = 0; i < 40; ++i)
        text += "    cat;\n";
    const QImage before = OpenAtFirstCat(QStringLiteral("scroll.c"), text);
    ASSERT_FALSE(before.isNull());
    Keys(fDisplay, {QStringLiteral("shift+Right"), QStringLiteral("shift+Right"), QStringLiteral("shift+Right")});
    const QImage marked = ShotUntil([&] { return Shot(fDisplay, QStringLiteral("fold-scroll-marked.png")); },
                                    [&](const QImage& shot) { return Changed(before, shot, Band()) > 0; });
    ASSERT_GT(Changed(before, marked, Band()), 0) << "the cat on screen is not marked";
    const QRgb mark = MostChanged(before, marked, Band());

    // The wheel scrolls the view, not the cursor: the selection stays and the lines below come into view.
    const QRect textArea(fWindowRect.left() + 60, fWindowRect.top() + 120, fWindowRect.width() / 2 - 60,
                         fWindowRect.height() - 220);
    ASSERT_TRUE(ClickAt(fDisplay, textArea.center(), 5, 25));
    const QImage scrolled = ShotUntil([&] { return Shot(fDisplay, QStringLiteral("fold-scroll-after.png")); },
                                      [&](const QImage& shot) { return Count(shot, textArea, mark) > 100; });
    EXPECT_GT(Count(scrolled, textArea, mark), 100) << "no marks on the new lines";
}

TEST_F(FoldHighlightXvfb, FoldGuidesStandAtTheBlocksColumnsAndATypedBlockAddsOne)
{
    // A function whose body holds an if-block, both with blank lines inside, and blank lines outside every block.
    QByteArray text = "int top = 1;\nint main() {\n    if (top) {\n";
    for (int i = 0; i < 6; ++i)
        text += "\n";
    text += "        top = 2;\n    }\n}\n";
    for (int i = 0; i < 40; ++i)
        text += "\n";
    const QImage shot = OpenWithGuides(QStringLiteral("guides.c"), text, 2);
    ASSERT_FALSE(shot.isNull());
    const QList<int> columns = GuideColumns(shot, TextArea());
    ASSERT_EQ(columns.size(), 2) << "the function's and the if-block's guides: " << ProgramReport();
    // The blocks begin at columns 0 and 4: the inner guide stands four blanks right of the outer one.
    const int fourBlanks = columns[1] - columns[0];
    EXPECT_GT(fourBlanks, 8);
    // The guides end with the blocks: the rows below the function's closing brace have none.
    int lowest = -1;
    for (int y = TextArea().top(); y <= TextArea().bottom(); ++y)
        if (shot.pixel(columns[0], y) != shot.pixel(TextArea().right(), TextArea().bottom()))
            lowest = y;
    EXPECT_LT(lowest, TextArea().top() + TextArea().height() / 2) << "guide dots below the last block";

    // A block typed on a blank line inside the if-block, at eight blanks, adds a guide four blanks further right
    // (whatever the indentation the closing brace gets).
    Keys(fDisplay, {QStringLiteral("ctrl+Home"), QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Down"),
                    QStringLiteral("Down")});
    ASSERT_EQ(Tool(QStringLiteral("xdotool"),
                   {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), QStringLiteral("--"),
                    QStringLiteral("        if (x) {")},
                   fDisplay),
              QString());
    Keys(fDisplay,
         {QStringLiteral("Return"), QStringLiteral("Return"), QStringLiteral("Return"), QStringLiteral("Return")});
    ASSERT_EQ(Tool(QStringLiteral("xdotool"),
                   {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), QStringLiteral("--"),
                    QStringLiteral("}")},
                   fDisplay),
              QString());
    const QImage typed = ShotUntil([&] { return Shot(fDisplay, QStringLiteral("fold-guides-typed.png")); },
                                   [&](const QImage& s) { return GuideColumns(s, TextArea(), 4).size() == 3; });
    const QList<int> after = GuideColumns(typed, TextArea(), 4);
    ASSERT_EQ(after.size(), 3) << "no guide for the typed block";
    EXPECT_EQ(after[0], columns[0]);
    EXPECT_EQ(after[1], columns[1]);
    EXPECT_NEAR(after[2] - after[1], fourBlanks, 1);
}
