// The viewer program with its full editor frame in a real X window over a 1 MiB file: it saves its window as a
// PNG and lists where it put each part of the frame; the PNG is probed inside those rectangles. The PNG stays in
// ZYQ_GRAB_DIR to look at.

#include "BuildPaths.h"
#include "GrabProbe.h"
#include "ViewerRun.h"

#include <QFile>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QMap>
#include <QPainter>
#include <QSet>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>

namespace {

using GrabProbe::Background;
using GrabProbe::InkColumns;
using viewerrun::GrabPath;
using viewerrun::ReadRows;
using viewerrun::RowPlace;

struct Place
{
    QRect rect;
    bool visible = false;
    QStringList extra;
};

// One run of the viewer for the whole suite; each test probes its own part of the picture.
struct Grab
{
    QTemporaryDir dir;
    QImage shot;
    QMap<QString, Place> places;
    std::vector<RowPlace> rows;
    QString failure;
};

class EditorFrameXvfb : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            return;
        sGrab = new Grab;
        RunViewer(*sGrab);
    }

    static void TearDownTestSuite()
    {
        delete sGrab;
        sGrab = nullptr;
    }

    void SetUp() override
    {
        if (!sGrab)
            GTEST_SKIP() << "needs an X server (run through ctest, which starts one)";
        ASSERT_TRUE(sGrab->failure.isEmpty()) << qPrintable(sGrab->failure);
        fShot = sGrab->shot;
        fPlaces = sGrab->places;
        fRows = sGrab->rows;
    }

    static void RunViewer(Grab& grab)
    {
        QTemporaryDir& dir = grab.dir;
        auto fail = [&grab](const QString& why) { grab.failure = why; };
        if (!dir.isValid())
            return fail(QStringLiteral("no scratch folder"));
        const QString path = dir.filePath(QStringLiteral("mebibyte.bin"));
        QByteArray bytes(1 << 20, '\0');
        for (int i = 0; i < bytes.size(); ++i)
            bytes[i] = char(i * 7 + (i >> 9));
        if (!RealWindow::WriteFile(path, bytes))
            return fail(QStringLiteral("cannot write the file"));

        const QString png = GrabPath(QStringLiteral("frame-1m.png"));
        const QString rows = dir.filePath(QStringLiteral("rows.txt"));
        const QString places = dir.filePath(QStringLiteral("places.txt"));
        // 32 bytes per line in a window too narrow for them: the horizontal bar and the corner show.
        const QString failure = RealWindow::RunOnX(
            QString::fromUtf8(buildpaths::Viewer()),
            {path, QStringLiteral("--width"), QStringLiteral("32"), QStringLiteral("--size"), QStringLiteral("720x460"),
             QStringLiteral("--grab"), png, QStringLiteral("--rows"), rows, QStringLiteral("--places"), places},
            QString::fromUtf8(buildpaths::ViewerLeakSuppressions()));
        if (!failure.isEmpty())
            return fail(failure);

        grab.shot = QImage(png).convertToFormat(QImage::Format_RGB32);
        if (grab.shot.isNull())
            return fail(QStringLiteral("no picture"));

        QFile placeList(places);
        if (!placeList.open(QIODevice::ReadOnly | QIODevice::Text))
            return fail(QStringLiteral("no place list"));
        QTextStream in(&placeList);
        while (!in.atEnd()) {
            const QStringList fields = in.readLine().split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (fields.size() < 6)
                continue;
            Place place{QRect(fields[1].toInt(), fields[2].toInt(), fields[3].toInt(), fields[4].toInt()),
                        fields[5] == QLatin1String("1"), fields.mid(6)};
            grab.places.insert(fields[0], place);
        }
        grab.rows = ReadRows(rows);
        if (grab.rows.empty())
            return fail(QStringLiteral("no row list"));
    }

    // The part's rectangle, clipped to the window.
    QRect Rect(const char* name) const { return fPlaces.value(QString::fromLatin1(name)).rect & fShot.rect(); }

    static Grab* sGrab;
    QImage fShot;
    QMap<QString, Place> fPlaces;
    std::vector<RowPlace> fRows;
};

Grab* EditorFrameXvfb::sGrab = nullptr;

TEST_F(EditorFrameXvfb, EveryPartOfTheFrameShowsInItsPlace)
{
    for (const char* name : {"FileBar", "Ruler", "Editor", "MiniMap", "ScrollBarRight", "ScrollBarBottom",
                             "ImageCorner", "ButtonChooseScript", "ButtonChooseTemplate"}) {
        ASSERT_TRUE(fPlaces.contains(QString::fromLatin1(name))) << name;
        EXPECT_TRUE(fPlaces.value(QString::fromLatin1(name)).visible) << name;
    }
    // File bar over the ruler over the editor; the map right of the editor, the vertical bar right of the map;
    // the horizontal bar below the editor, the corner right of it.
    const QRect bar = Rect("FileBar"), ruler = Rect("Ruler"), editor = Rect("Editor"), map = Rect("MiniMap");
    const QRect vertical = Rect("ScrollBarRight"), horizontal = Rect("ScrollBarBottom"), corner = Rect("ImageCorner");
    EXPECT_EQ(ruler.top(), bar.bottom() + 1);
    EXPECT_EQ(editor.top(), ruler.bottom() + 1);
    EXPECT_GT(map.left(), editor.right());
    EXPECT_GT(vertical.left(), map.right());
    EXPECT_EQ(horizontal.top(), editor.bottom() + 1);
    EXPECT_EQ(corner.left(), horizontal.right() + 1);
    EXPECT_EQ(corner.top(), horizontal.top());
    EXPECT_EQ(corner.bottom(), fShot.height() - 1);
}

TEST_F(EditorFrameXvfb, FileBarShowsTheChooseCaptionsWithTheirArrows)
{
    for (const char* name : {"ButtonEditAs", "ButtonChooseScript", "ButtonChooseTemplate", "ButtonChooseFile"}) {
        const Place place = fPlaces.value(QString::fromLatin1(name));
        ASSERT_EQ(place.extra.size(), 1) << name;
        const QRect r = place.rect & fShot.rect();
        ASSERT_EQ(r, place.rect) << name << " lies outside the window";
        const std::vector<int> ink = InkColumns(fShot, r, Background(fShot, Rect("FileBar")), 60);
        ASSERT_FALSE(ink.empty()) << name;
        // The caption, then a few pixels on, the arrow: the ink spans the caption and less than two
        // characters more.
        const int span = ink.back() - ink.front() + 1;
        const int caption = place.extra[0].toInt();
        EXPECT_GE(span, caption - 3) << name;
        EXPECT_LE(span, caption + 24) << name;
        EXPECT_GE(int(ink.size()), caption * 2 / 3) << name;
    }
}

TEST_F(EditorFrameXvfb, RulerLabelsSitOverTheHexCells)
{
    const Place editor = fPlaces.value(QStringLiteral("Editor"));
    const QRect ruler = Rect("Ruler");
    const QRgb background = Background(fShot, ruler);
    ASSERT_GE(editor.extra.size(), 32);
    int labelled = 0;
    for (int c = 0; c + 1 < 32; ++c) {
        const int x = editor.extra[c].toInt();
        const int next = editor.extra[c + 1].toInt();
        if (next + 4 > ruler.right() || x - 4 < ruler.left())
            continue;
        // A digit over the cell's centre, nothing half-way to the next one.
        const QRect over(x - 3, ruler.top() + 2, 7, ruler.height() - 4);
        const QRect between((x + next) / 2 - 1, ruler.top() + 2, 3, ruler.height() - 4);
        EXPECT_FALSE(InkColumns(fShot, over, background, 30).empty()) << "cell " << c;
        EXPECT_TRUE(InkColumns(fShot, between, background, 30).empty()) << "between cells " << c;
        ++labelled;
    }
    EXPECT_GE(labelled, 10);
}

TEST_F(EditorFrameXvfb, HexRowsShowTheirAddressesAndBytes)
{
    ASSERT_GE(fRows.size(), 3u);
    EXPECT_EQ(fRows[1].y, fRows[0].y + fRows[0].height);
    for (size_t i = 0; i < 3; ++i) {
        int ink = 0;
        const int wrong = GrabProbe::CountAddressMismatches(fShot, fRows[i].Rect(), fRows[i].text, &ink);
        EXPECT_GT(ink, 10) << qPrintable(fRows[i].text);
        EXPECT_LE(wrong, ink / 10) << qPrintable(fRows[i].text) << " differs at its computed place";
        // Right of the address column: the row's hex digits.
        const QRect cells(fRows[i].x + fRows[i].width + 2, fRows[i].y, 120, fRows[i].height);
        EXPECT_GT(InkColumns(fShot, cells, Background(fShot, cells), 60).size(), 30u);
    }
    // The probe tells rows apart: the next row's address, one digit off, misses by far more than the row's own,
    // by at least half of one digit's ink. (Counted first: the order in which an assertion evaluates its two sides
    // is the compiler's.)
    int ownInk = 0;
    int otherInk = 0;
    const int own = GrabProbe::CountAddressMismatches(fShot, fRows[1].Rect(), fRows[1].text, &ownInk);
    const int other = GrabProbe::CountAddressMismatches(fShot, fRows[1].Rect(), fRows[0].text, &otherInk);
    ASSERT_FALSE(fRows[0].text.isEmpty());
    EXPECT_GT(other, own + otherInk / int(fRows[0].text.size()) / 2)
        << "own " << own << ", other " << other << ", ink " << otherInk;
}

TEST_F(EditorFrameXvfb, MiniMapShowsTheBytesAsShadesOfItsForeground)
{
    const QRect map = Rect("MiniMap");
    ASSERT_GE(map.width(), 8);
    // The top rows: bytes of varying value without colours of their own, each a shade of grey.
    QSet<int> shades;
    int grey = 0, total = 0;
    for (int y = map.top(); y < map.top() + 20; ++y)
        for (int x = map.left(); x <= map.right(); ++x) {
            const QRgb p = fShot.pixel(x, y);
            ++total;
            if (std::abs(qRed(p) - qGreen(p)) <= 3 && std::abs(qGreen(p) - qBlue(p)) <= 6) {
                ++grey;
                shades.insert(qGreen(p));
            }
        }
    EXPECT_GE(grey, total * 9 / 10);
    EXPECT_GE(shades.size(), 10);
}

TEST_F(EditorFrameXvfb, BothBarsAndTheCornerArePainted)
{
    for (const char* name : {"ScrollBarRight", "ScrollBarBottom"}) {
        const QRect r = Rect(name);
        ASSERT_FALSE(r.isEmpty()) << name;
        // Groove and slider: more than one colour.
        QSet<QRgb> colours;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                colours.insert(fShot.pixel(x, y) & 0xFFFFFF);
        EXPECT_GE(colours.size(), 2) << name;
    }
    // The corner: one plain colour, the frame's background.
    const Place corner = fPlaces.value(QStringLiteral("ImageCorner"));
    const QRect r = Rect("ImageCorner");
    ASSERT_FALSE(r.isEmpty());
    ASSERT_EQ(corner.extra.size(), 1);
    const QRgb background = QRgb(corner.extra[0].toUInt());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            ASSERT_EQ(fShot.pixel(x, y) & 0xFFFFFF, background) << x << "," << y;
}

} // namespace
