// The three tutorials in the program itself on a virtual X server, over a sandbox whose documents folder is empty:
// Help > Tutorials > "&Introduction to Binary Templates" shows its window centred on the main window's right edge,
// copies the sample archive into the tutorial folder and opens it so that the shipped ZIP template's rows fill
// the results; nine presses of Next reach the last page, where Next is gone, and its link opens the writing tutorial
// on its data file and template copies; the Conditional page's insert button writes the worked example into the
// template unsaved (read back through the X clipboard), Ctrl+Z takes it back, and F5 fills the data file's results;
// the repository tutorial opens no file until its third page's link opens the sample bitmap, which a user who
// removed the shipped BMP template is offered to install.

#include "GrabProbe.h"
#include "ProgramUnderX.h"

#include <QFileInfo>
#include <QHash>
#include <cmath>

namespace {

using namespace realwindow;

const QString kIntro = QStringLiteral("Tutorial - Introduction to Binary Templates");
const QString kWriting = QStringLiteral("Tutorial - Writing Binary Templates");
const QString kRepository = QStringLiteral("Tutorial - Using the Repository");
const QString kOffer = QStringLiteral("Repository - Install");

class TutorialsXvfb : public ProgramUnderX
{
protected:
    QString Copy(const char* name) const
    {
        return fSandbox.filePath(QStringLiteral("home/Documents/Glimtrax/Tutorial/")) + QLatin1String(name);
    }
    static QString Sample(const char* name)
    {
        return QFileInfo(QString::fromLocal8Bit(buildpaths::Program())).absolutePath() + QStringLiteral("/Data/") +
               QLatin1String(name);
    }
    // Where the tutorial of that size belongs: centred on the main window's right edge at its vertical middle,
    // then pulled back onto the screen's top and right edges.
    QRect Expected(const QSize& size) const
    {
        const int x = fWindowRect.left() + fWindowRect.width() - 1;
        const int y = int(std::lround((fWindowRect.top() + fWindowRect.bottom()) / 2.0));
        QRect rect(QPoint(x - size.width() / 2, y - size.height() / 2), size);
        if (rect.right() > fScreen.right())
            rect.moveRight(fScreen.right());
        if (rect.top() < fScreen.top())
            rect.moveTop(fScreen.top());
        return rect;
    }
    // The results grid's rows as the export of its context menu writes them, every node opened.
    QString ResultsCsv()
    {
        const QString csv = Work(QStringLiteral("results-%1.csv").arg(++fExports));
        const QString dialog = ExportResults(fDisplay, csv);
        if (dialog.isEmpty())
            return QString();
        WaitFor([&] { return !ReadFile(csv).isEmpty() && WindowGone(fDisplay, dialog); }, kStepMs);
        return QString::fromUtf8(ReadFile(csv));
    }
    // The middle of the first run, taller than a line of text, of pixels in column x between y0 and y1 that
    // stand out from the colour at y0.
    static QPoint PaintedRun(const QImage& shot, int x, int y0, int y1)
    {
        const QRgb background = shot.pixel(x, y0);
        const auto differs = [&](QRgb p) {
            return std::abs(qRed(p) - qRed(background)) + std::abs(qGreen(p) - qGreen(background)) +
                       std::abs(qBlue(p) - qBlue(background)) >
                   30;
        };
        int top = -1;
        for (int y = y0; y <= y1; ++y) {
            if (top < 0 && differs(shot.pixel(x, y)))
                top = y;
            else if (top >= 0 && !differs(shot.pixel(x, y))) {
                // A run as short as a line of text is not the button.
                if (y - top > 16)
                    return QPoint(x, (top + y) / 2);
                top = -1;
            }
        }
        return QPoint(-1, -1);
    }
    // A click on the tutorial's Next button, the middle one of its bottom row: the keyboard may still be with
    // the main window while it opens the samples.
    // Next, once the page it turns to shows: its text area (above the button row) changed. A click sent before the
    // last one was taken in can be lost on a loaded machine, and a count of pages then ends one short. So can the
    // first click on a tutorial just opened by a link of another: on two loaded cores it never reached the window
    // (the keyboard stayed with the main window, the page was unchanged a minute on) while a second click turned
    // it. A click that changed nothing in the whole deadline is sent once more (one taken in later still would
    // turn two pages, which the checks of the pages after show).
    bool ClickNext(const QRect& tutorial)
    {
        const QRect page = tutorial.adjusted(4, 4, -4, -60);
        // Settled first: the last turn may still be painting, which would pass for this one.
        const QImage before = Settled(page, QStringLiteral("tutorial-before-next.png"));
        if (before.isNull())
            return false;
        const auto turned = [&](const QImage& shot) {
            return GrabProbe::Mismatches(shot, page, before, page.topLeft()) > 0;
        };
        const QPoint next(tutorial.center().x(), tutorial.bottom() - 16);
        for (int click = 0; click < 2; ++click) {
            if (!ClickAt(fDisplay, next))
                return false;
            if (turned(ShotUntil([&] { return Shot(fDisplay, QStringLiteral("tutorial-after-next.png")); }, turned)))
                return true;
        }
        return false;
    }
    // The current document's whole text through Select All, Copy and the X clipboard, trimmed; the clipboard may
    // still hold an earlier copy, which the caller's next round reads anew.
    QString DocumentText()
    {
        Keys(fDisplay, {QStringLiteral("ctrl+a"), QStringLiteral("ctrl+c")});
        return ClipboardText(fDisplay);
    }
    // The picture once two shots running agree inside r: what was being painted there is done.
    QImage Settled(const QRect& r, const QString& name)
    {
        QImage previous;
        return ShotUntil([&] { return Shot(fDisplay, name); },
                         [&](const QImage& shot) {
                             const bool same = previous.size() == shot.size() &&
                                               GrabProbe::Mismatches(shot, r, previous, r.topLeft()) == 0;
                             previous = shot;
                             return same;
                         });
    }
    // The document's text once it reads expected (edits land late on a loaded machine), or the last text read.
    std::string DocumentTextBecomes(const QByteArray& expected)
    {
        const QString wanted = QString::fromLatin1(expected).trimmed();
        QString text;
        WaitFor(
            [&] {
                text = DocumentText();
                return text == wanted;
            },
            kStepMs);
        return text.toStdString();
    }
    // Pixels inside r of the picture that differ from the background colour bg.
    static int Painted(const QImage& shot, const QRect& r, QRgb background)
    {
        int count = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                count += shot.pixel(x, y) != background ? 1 : 0;
        return count;
    }

    // The middle of the first line of link text in r of the picture, found by the palette's link blue; (-1, -1) when
    // there is none.
    static QPoint FirstLink(const QImage& shot, const QRect& r)
    {
        const auto isLink = [](QRgb p) { return qBlue(p) > 150 && qBlue(p) - qRed(p) > 80; };
        for (int y = r.top(); y <= r.bottom(); ++y) {
            int first = -1, last = -1;
            for (int x = r.left(); x <= r.right(); ++x)
                if (isLink(shot.pixel(x, y))) {
                    if (first < 0)
                        first = x;
                    last = x;
                }
            if (first >= 0 && last - first > 20)
                return QPoint((first + last) / 2, y + 3);
        }
        return QPoint(-1, -1);
    }

    // A first run over the fresh sandbox installs the shipped templates; there the user deletes BMP.bt's entry on
    // the Templates page (Templates > View Installed Templates..., the entry "Image > BMP" found by typing its
    // first word, Delete, OK) and quits, so that the next start reads a list without it, as a user who removed it has
    // it.
    void RemoveBmpTemplate()
    {
        StartProgram(fDisplay, {QStringLiteral("-debug")});
        ASSERT_TRUE(WaitForOutput("Finished Startup", kStartMs)) << ProgramReport();
        ASSERT_TRUE(WaitFor([&] { return FindWindow(fDisplay, QStringLiteral("Zyq Editor")); }, kStartMs))
            << ShownTitles(fDisplay).toStdString();
        Focus(fDisplay);
        const QString options = NewWindowAfterMenu(fDisplay, {QStringLiteral("alt+l"), QStringLiteral("i")});
        ASSERT_FALSE(options.isEmpty()) << "Templates > View Installed Templates showed no dialog";
        ASSERT_TRUE(WaitForKeyboard(fDisplay, options));
        const QRect placed = Geometry(fDisplay, options);
        const QImage page = ShotUntil([&] { return Shot(fDisplay, QStringLiteral("tutorial-templates-page.png")); },
                                      [&](const QImage& shot) { return GrabProbe::CurrentRow(shot, placed).x() >= 0; });
        const QPoint row = GrabProbe::CurrentRow(page, placed);
        ASSERT_GE(row.x(), 0) << "no current row in the Templates page's list";
        ASSERT_TRUE(ClickAt(fDisplay, row));
        // The program takes the keys in turn; the pictures show each step once it is drawn.
        Keys(fDisplay,
             {QStringLiteral("i"), QStringLiteral("m"), QStringLiteral("a"), QStringLiteral("g"), QStringLiteral("e")});
        const QImage found =
            ShotUntil([&] { return Shot(fDisplay, QStringLiteral("tutorial-templates-bmp.png")); },
                      [&](const QImage& shot) { return GrabProbe::CurrentRow(shot, placed).y() != row.y(); });
        Keys(fDisplay, {QStringLiteral("alt+d")});
        ShotUntil([&] { return Shot(fDisplay, QStringLiteral("tutorial-templates-deleted.png")); },
                  [&](const QImage& shot) { return GrabProbe::Mismatches(shot, placed, found, placed.topLeft()) > 0; });
        Keys(fDisplay, {QStringLiteral("alt+o")});
        ASSERT_TRUE(WindowGone(fDisplay, options)) << "OK did not close the options dialog";
        Focus(fDisplay);
        Keys(fDisplay, {QStringLiteral("alt+f"), QStringLiteral("x")});
        ASSERT_TRUE(fProgram.waitForFinished(kStepMs)) << ProgramReport();
        fOut.clear();
    }

    // The offer as it is drawn over the main window: inside its frame the picture changed from the one before the
    // click (no blank or stale window), and the ink of its question, the entry's card and the buttons stands out
    // from its commonest colour.
    void ExpectOfferShown(const QString& offer, const QImage& before)
    {
        const QRect r = Geometry(fDisplay, offer);
        ASSERT_GT(r.width(), 200);
        ASSERT_GT(r.height(), 100);
        const QRect inside = r.adjusted(4, 4, -4, -4);
        const auto changed = [&](const QImage& image) {
            int count = 0;
            for (int y = inside.top(); y <= inside.bottom(); ++y)
                for (int x = inside.left(); x <= inside.right(); ++x)
                    count += image.pixel(x, y) != before.pixel(x, y) ? 1 : 0;
            return count;
        };
        const int area = inside.width() * inside.height();
        const QImage shot =
            ShotUntil([&] { return Shot(fDisplay, QStringLiteral("tutorial-repository-offer.png")); },
                      [&](const QImage& image) { return image.size() == before.size() && changed(image) > area / 2; });
        ASSERT_EQ(shot.size(), before.size());
        EXPECT_GT(changed(shot), area / 2) << "the offer's window is not drawn";
        QHash<QRgb, int> colours;
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x)
                ++colours[shot.pixel(x, y)];
        QRgb background = 0;
        for (auto it = colours.cbegin(); it != colours.cend(); ++it)
            if (it.value() > colours.value(background))
                background = it.key();
        int ink = 0;
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x) {
                const QRgb p = shot.pixel(x, y);
                ink += std::abs(qGray(p) - qGray(background)) > 60 ? 1 : 0;
            }
        EXPECT_GT(ink, 1000) << "the offer shows no text";
    }

    QString fDisplay;
    QRect fScreen{0, 0, 1280, 1024};
    int fExports = 0;
};

} // namespace

TEST_F(TutorialsXvfb, TheTutorialsOpenBesideTheMainWindowWithTheirSamples)
{
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    fDisplay = StartServer();
    ASSERT_FALSE(fDisplay.isEmpty()) << "Xvfb did not report its display";
    ASSERT_NO_FATAL_FAILURE(RemoveBmpTemplate());
    StartProgram(fDisplay, {QStringLiteral("-debug")});
    ASSERT_TRUE(WaitForOutput("Finished Startup", kStartMs)) << ProgramReport();
    ASSERT_TRUE(WaitFor([&] { return FindWindow(fDisplay, QStringLiteral("Zyq Editor")); }, kStartMs))
        << ShownTitles(fDisplay).toStdString();
    Focus(fDisplay);
    fWindowRect = Geometry(fDisplay);
    ASSERT_FALSE(fWindowRect.isEmpty());
    ASSERT_FALSE(QFileInfo::exists(Copy("")));

    // Help > Tutorials > Introduction to Binary Templates.
    Keys(fDisplay, {QStringLiteral("alt+h"), QStringLiteral("t"), QStringLiteral("i")});
    const QString intro = WindowTitled(fDisplay, kIntro);
    ASSERT_FALSE(intro.isEmpty()) << ShownTitles(fDisplay).toStdString() << ProgramReport();
    const QRect introRect = Geometry(fDisplay, intro);
    EXPECT_EQ(introRect, Expected(QSize(357, 370)));
    EXPECT_EQ(ReadFile(Copy("Sample.zip")), ReadFile(Sample("Sample.zip")));
    EXPECT_FALSE(ReadFile(Copy("Sample.zip")).isEmpty());
    ASSERT_TRUE(
        WaitFor([&] { return FindWindow(fDisplay, QStringLiteral("Zyq Editor - ") + Copy("Sample.zip")); }, kStepMs))
        << ShownTitles(fDisplay).toStdString();

    // The grab shows the window where the program put it: the part beyond the main window's right edge is painted,
    // the screen right of the tutorial is not.
    const QRect beyond(fWindowRect.right() + 4, introRect.top() + 4, introRect.right() - fWindowRect.right() - 8,
                       introRect.height() - 8);
    const auto root = [&](const QImage& image) { return image.pixel(fScreen.right() - 1, fScreen.bottom() - 1); };
    const QImage shot = ShotUntil([&] { return Shot(fDisplay, QStringLiteral("tutorial-intro.png")); },
                                  [&](const QImage& image) {
                                      return image.width() >= fScreen.width() &&
                                             (beyond.width() <= 4 || Painted(image, beyond, root(image)) >
                                                                         beyond.width() * beyond.height() / 2);
                                  });
    ASSERT_FALSE(shot.isNull());
    if (beyond.width() > 4) {
        EXPECT_GT(Painted(shot, beyond, root(shot)), beyond.width() * beyond.height() / 2);
        if (introRect.right() + 6 < fScreen.right()) {
            EXPECT_EQ(
                Painted(shot, QRect(introRect.right() + 3, introRect.top() + 4, 3, introRect.height() - 8), root(shot)),
                0);
        }
    }

    // The shipped ZIP template ran as the archive opened: its rows name the archive's entries.
    Focus(fDisplay);
    const QString rows = ResultsCsv();
    EXPECT_TRUE(rows.contains(QLatin1String("readme.txt"))) << rows.toStdString();
    EXPECT_TRUE(rows.contains(QLatin1String("data/numbers.txt"))) << rows.toStdString();

    // Nine presses of Next reach the last page: the button row loses Next and keeps Close.
    const QRect buttons(introRect.left() + 4, introRect.bottom() - 40, introRect.width() - 8, 36);
    QImage before;
    for (int i = 0; i < 9; ++i) {
        if (i == 8)
            before = Settled(buttons, QStringLiteral("tutorial-intro-page8.png"));
        ASSERT_TRUE(ClickNext(introRect)) << "page " << i + 1 << " of the tutorial did not turn";
    }
    ASSERT_FALSE(before.isNull());
    const auto changedIn = [&](const QImage& shot) {
        return GrabProbe::Mismatches(shot, buttons, before, buttons.topLeft());
    };
    const QImage last = ShotUntil([&] { return Shot(fDisplay, QStringLiteral("tutorial-intro-end.png")); },
                                  [&](const QImage& shot) { return changedIn(shot) > 100; });
    ASSERT_FALSE(last.isNull());
    EXPECT_GT(changedIn(last), 100) << "the button row did not change on the last page";

    // Its "Writing Binary Templates" link hides it and opens the writing tutorial on the data file and the template.
    const QPoint link = FirstLink(last, introRect.adjusted(4, 4, -4, -60));
    ASSERT_GE(link.x(), 0) << "no link on the last page";
    ASSERT_TRUE(ClickAt(fDisplay, link));
    const QString writing = WindowTitled(fDisplay, kWriting);
    ASSERT_FALSE(writing.isEmpty()) << ShownTitles(fDisplay).toStdString() << ProgramReport();
    EXPECT_TRUE(WindowGone(fDisplay, intro));
    EXPECT_EQ(Geometry(fDisplay, writing), Expected(QSize(357, 366)));
    EXPECT_EQ(ReadFile(Copy("Tutorial.dat")), ReadFile(Sample("Tutorial.dat")));
    EXPECT_EQ(ReadFile(Copy("Tutorial.bt")), ReadFile(Sample("Tutorial.bt")));

    // On the Conditional page (ten pages on) the insert button, the one focus place before Previous, writes the
    // worked example below the header: the document holds it unsaved, Ctrl+Z takes it back.
    const QRect writingRect = Geometry(fDisplay, writing);
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(ClickNext(writingRect)) << "page " << i + 1 << " of the tutorial did not turn";
    // The insert button is the one thing painted in its column right of the code box: click its middle.
    const auto insertIn = [&](const QImage& shot) {
        return PaintedRun(shot, writingRect.right() - 30, writingRect.top() + 30, writingRect.center().y());
    };
    const QImage page = ShotUntil([&] { return Shot(fDisplay, QStringLiteral("tutorial-writing-conditional.png")); },
                                  [&](const QImage& shot) { return insertIn(shot).y() >= 0; });
    ASSERT_FALSE(page.isNull());
    const QPoint insert = insertIn(page);
    ASSERT_GE(insert.y(), 0) << "no insert button on the Conditional page";
    ASSERT_TRUE(ClickAt(fDisplay, insert));
    const QByteArray header = ReadFile(Sample("Tutorial.bt"));
    const QByteArray example = "LittleEndian();\n\nstruct HEADER {\n    int fileID <format=hex>;\n    float version;\n"
                               "    int blockOffset[4];\n    string description;\n    if( version > 3.0 )\n"
                               "        int extraData;\n} headerInfo <style=sHeading1>;\n";
    Focus(fDisplay);
    EXPECT_EQ(DocumentTextBecomes(header + example), QString::fromLatin1(header + example).trimmed().toStdString());
    EXPECT_EQ(ReadFile(Copy("Tutorial.bt")), header);
    Keys(fDisplay, {QStringLiteral("ctrl+z")});
    EXPECT_EQ(DocumentTextBecomes(header), QString::fromLatin1(header).trimmed().toStdString());
    Keys(fDisplay, {QStringLiteral("ctrl+shift+z")});
    EXPECT_EQ(DocumentTextBecomes(header + example), QString::fromLatin1(header + example).trimmed().toStdString());

    // F5 runs the template on the data file it is linked to: headerInfo shows in that file's results.
    Keys(fDisplay, {QStringLiteral("F5")});
    // Ctrl+Tab walks the tabs to the data file.
    const QString dataTitle = QStringLiteral("Zyq Editor - ") + Copy("Tutorial.dat");
    for (int i = 0; i < 3 && !WaitFor([&] { return FindWindow(fDisplay, dataTitle); }, 1000); ++i) {
        Focus(fDisplay);
        Keys(fDisplay, {QStringLiteral("ctrl+Tab")});
    }
    ASSERT_TRUE(FindWindow(fDisplay, dataTitle)) << ShownTitles(fDisplay).toStdString();
    Shot(fDisplay, QStringLiteral("tutorial-writing-run.png"));
    const QString headerRows = ResultsCsv();
    EXPECT_TRUE(headerRows.contains(QLatin1String("headerInfo"))) << headerRows.toStdString();
    EXPECT_TRUE(headerRows.contains(QLatin1String("extraData"))) << headerRows.toStdString();

    // Help > Tutorials > Using the Repository opens no file and copies nothing.
    Focus(fDisplay);
    const QString title = Title(fDisplay);
    Keys(fDisplay, {QStringLiteral("alt+h"), QStringLiteral("t"), QStringLiteral("u")});
    const QString repository = WindowTitled(fDisplay, kRepository);
    ASSERT_FALSE(repository.isEmpty()) << ShownTitles(fDisplay).toStdString() << ProgramReport();
    EXPECT_EQ(Geometry(fDisplay, repository), Expected(QSize(357, 364)));
    // The program takes its input in turn: once a menu opened after the command shows, the command is done.
    Focus(fDisplay);
    const QString help = OpenMenu(fDisplay, QStringLiteral("alt+h"));
    ASSERT_FALSE(help.isEmpty());
    Keys(fDisplay, {QStringLiteral("Escape")});
    ASSERT_TRUE(WindowGone(fDisplay, help));
    EXPECT_EQ(Title(fDisplay), title);
    EXPECT_FALSE(QFileInfo::exists(Copy("Sample.bmp")));

    // Its third page's first link, "Open the file 'Sample.bmp'", copies the bitmap and opens it; no installed
    // template reads it, so the repository offers its BMP.bt.
    const QRect repositoryRect = Geometry(fDisplay, repository);
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(ClickNext(repositoryRect)) << "page " << i + 1 << " of the tutorial did not turn";
    const QRect links = repositoryRect.adjusted(4, 4, -4, -60);
    const QImage third = ShotUntil([&] { return Shot(fDisplay, QStringLiteral("tutorial-repository-install.png")); },
                                   [&](const QImage& shot) { return FirstLink(shot, links).x() >= 0; });
    const QPoint bmp = FirstLink(third, links);
    ASSERT_GE(bmp.x(), 0) << "no link on the third page";
    ASSERT_TRUE(ClickAt(fDisplay, bmp));
    QString offer;
    ASSERT_TRUE(WaitFor([&] { return !(offer = FindNamed(fDisplay, kOffer)).isEmpty(); }, kStepMs))
        << ShownTitles(fDisplay).toStdString() << ProgramReport();
    ASSERT_NO_FATAL_FAILURE(ExpectOfferShown(offer, third));
    // Escape is Ask me Later: the bitmap stays open without a template.
    Tool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), offer}, fDisplay);
    Keys(fDisplay, {QStringLiteral("Escape")});
    EXPECT_TRUE(WindowGone(fDisplay, offer));
    const QString bmpTitle = QStringLiteral("Zyq Editor - ") + Copy("Sample.bmp");
    EXPECT_TRUE(WaitFor([&] { return FindWindow(fDisplay, bmpTitle); }, kStepMs))
        << ShownTitles(fDisplay).toStdString();
    EXPECT_EQ(ReadFile(Copy("Sample.bmp")), ReadFile(Sample("Sample.bmp")));

    // Qt had nothing to warn about: no layout, widget or connection complaint on the way.
    const QByteArray errors = fProgram.readAllStandardError();
    for (const char* word : {"QLayout", "QWidget::", "QObject::", "QPixmap", "QTextBrowser", "Could not find"})
        EXPECT_FALSE(errors.contains(word)) << errors.toStdString();
}
