// The built program under a virtual X server with a C file: selecting a whole word marks its other occurrence on
// screen through the highlight thread, a part of the word marks nothing, and scrolling brings the marks of the new
// lines. The marks are found as the pixels that change between two shots in a band of the text where nothing but
// the other occurrence can change, and then by their colour.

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
