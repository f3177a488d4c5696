// The built program under a virtual X server with a C file: selecting a whole word marks its other occurrence on
// screen through the highlight thread, and a part of the word marks nothing. The marks are found as the pixels that
// change between two shots in a band of the text where nothing but the other occurrence can change.

#include "ProgramUnderX.h"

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

    QString fDisplay;
};

} // namespace

TEST_F(FoldHighlightXvfb, AWholeWordSelectedMarksItsOtherOccurrenceOnScreen)
{
    const QString name = Work(QStringLiteral("words.c"));
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(Source()), Source().size());
    file.close();
    fDisplay = StartServer();
    ASSERT_FALSE(fDisplay.isEmpty()) << "Xvfb did not report its display";
    ASSERT_TRUE(StartOn(fDisplay, {QStringLiteral("words.c")}));

    // The cursor before "cat" on the first line; the screen settled (two shots alike).
    Keys(fDisplay, {QStringLiteral("ctrl+Home"), QStringLiteral("Right"), QStringLiteral("Right"),
                    QStringLiteral("Right"), QStringLiteral("Right")});
    QImage before = Shot(fDisplay, QStringLiteral("fold-highlight-before.png"));
    ShotUntil([&] { return Shot(fDisplay, QStringLiteral("fold-highlight-before.png")); },
              [&](const QImage& shot) {
                  const bool same = Changed(shot, before, Band()) == 0;
                  before = shot;
                  return same;
              });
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
