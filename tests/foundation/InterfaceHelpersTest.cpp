#include "RUtilInterface.h"
#include "TestFiles.h"

#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDesktopServices>
#include <QDir>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QUrl>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <map>

namespace {

// Stand-ins for the look-and-feel widgets that the helpers find by class name.
class RSplitterButton : public QWidget
{
    Q_OBJECT
};

class RLineEditSearch : public QLineEdit
{
    Q_OBJECT
};

// Records the links the desktop was asked to open.
class LinkRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void Open(const QUrl& url) { opened << url; }
};

// Counts the paint events of the widgets it watches.
class PaintCounter : public QObject
{
public:
    void Watch(QWidget* widget)
    {
        widget->installEventFilter(this);
        fCounts[widget] = 0;
    }
    int Count(QWidget* widget) const { return fCounts.at(widget); }
    void Reset()
    {
        for (auto& entry : fCounts)
            entry.second = 0;
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            auto it = fCounts.find(object);
            if (it != fCounts.end())
                ++it->second;
        }
        return false;
    }

private:
    std::map<QObject*, int> fCounts;
};

void Settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

QFont TestFont()
{
    return QFont(QStringLiteral("DejaVu Sans"), 10);
}

} // namespace

TEST(InterfaceHelpersShorten, LongPathLosesMiddleFolders)
{
    const QFont font = TestFont();
    const QFontMetrics metrics(font);
    const QString path = QStringLiteral("/home/user/projects/alpha/beta/gamma/file.bin");
    auto width = [&](const char* text) { return metrics.horizontalAdvance(QString::fromLatin1(text)); };

    // Folders go one at a time from the middle outwards, and never the file name.
    struct Case
    {
        int width;
        const char* expected;
    };
    const Case cases[] = {
        {metrics.horizontalAdvance(path), "/home/user/projects/alpha/beta/gamma/file.bin"},
        {width("/home/user/projects/.../beta/gamma/file.bin"), "/home/user/projects/.../beta/gamma/file.bin"},
        {width("/home/user/.../beta/gamma/file.bin"), "/home/user/.../beta/gamma/file.bin"},
        {width("/home/user/.../gamma/file.bin"), "/home/user/.../gamma/file.bin"},
        {width("/home/.../gamma/file.bin"), "/home/.../gamma/file.bin"},
        {width("/home/.../file.bin"), "/home/.../file.bin"},
        {width("/.../file.bin"), "/.../file.bin"},
        {30, "/.../file.bin"},
        {24, "/home/user/projects/alpha/beta/gamma/file.bin"},
    };
    for (const Case& c : cases) {
        const QString shortened = R_ShortenFilename(path, font, c.width);
        EXPECT_EQ(shortened, QString::fromLatin1(c.expected)) << "width " << c.width;
        EXPECT_TRUE(shortened.endsWith(QLatin1String("/file.bin")));
    }
    // Any width that can hold the shortest form gets a text that fits.
    for (int w = width("/.../file.bin"); w <= metrics.horizontalAdvance(path); ++w)
        EXPECT_LE(metrics.horizontalAdvance(R_ShortenFilename(path, font, w)), w) << w;

    // -1 takes the width of count average characters.
    const int count = 20;
    EXPECT_EQ(R_ShortenFilename(path, font, -1, count),
              R_ShortenFilename(path, font, metrics.averageCharWidth() * count, 0));
    EXPECT_NE(R_ShortenFilename(path, font, -1, count), path);
}

TEST(InterfaceHelpersShorten, ColonCutOnlyAfterTheFifthCharacter)
{
    const QFont font = TestFont();
    const QFontMetrics metrics(font);
    auto width = [&](const char* text) { return metrics.horizontalAdvance(QString::fromLatin1(text)); };
    struct Case
    {
        const char* path;
        int width;
        const char* expected;
    };
    const Case cases[] = {
        // A label before the colon: the rest goes.
        {"Process: a running program with a long name", width("Process:..."), "Process:..."},
        {"Label: /x/y/z", width("Label:..."), "Label:..."},
        // Still too wide after the cut: the folders before the colon shorten as well.
        {"/mnt/data/archive/item:stream", width("/mnt/.../item:..."), "/mnt/.../item:..."},
        // A drive letter or a short scheme is never cut at its colon.
        {"C:/first/second/third/fourth/file.bin", width("C:/.../file.bin"), "C:/.../file.bin"},
        {"smb:/server/share/folder/file.bin", width("smb:/.../file.bin"), "smb:/.../file.bin"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(R_ShortenFilename(QString::fromLatin1(c.path), font, c.width), QString::fromLatin1(c.expected))
            << c.path;
}

TEST(InterfaceHelpersShorten, TextKeepsTheLongestPrefixThatFits)
{
    const QFont font = TestFont();
    const QFontMetrics metrics(font);
    const QString ellipsis = metrics.inFontUcs4(0x2026) ? QString(QChar(0x2026)) : QStringLiteral("...");
    const QString text = QStringLiteral("Histogram of the selected bytes");
    const int full = metrics.horizontalAdvance(text);
    const int dots = metrics.horizontalAdvance(ellipsis);

    EXPECT_EQ(R_ShortenString(text, font, full), text);
    EXPECT_EQ(R_ShortenString(QString(), font, 0), QString());
    for (int w : {-5, 0, 1, dots - 1, dots})
        EXPECT_EQ(R_ShortenString(text, font, w), ellipsis) << w;

    // Every width, on plain text and on text of surrogate pairs, which are never cut in two.
    const QString pairs = QStringLiteral("a\U0001F600b\U0001F600\U0001F600cd\U0001F600e");
    for (const QString& sample : {text, pairs}) {
        const int sampleFull = metrics.horizontalAdvance(sample);
        for (int w = dots + 1; w < sampleFull; ++w) {
            const QString shortened = R_ShortenString(sample, font, w);
            ASSERT_TRUE(shortened.endsWith(ellipsis)) << w;
            const int kept = int(shortened.size() - ellipsis.size());
            ASSERT_TRUE(sample.startsWith(shortened.left(kept))) << w;
            ASSERT_FALSE(kept > 0 && sample.at(kept - 1).isHighSurrogate()) << w;
            // The kept characters fit beside the ellipsis; one more would reach the width.
            EXPECT_LT(metrics.horizontalAdvance(shortened), w) << w;
            const int next = kept + (sample.at(kept).isHighSurrogate() ? 2 : 1);
            EXPECT_GE(metrics.horizontalAdvance(sample.left(next) + ellipsis), w) << w;
        }
    }

    struct Case
    {
        const char* text;
        int count;
        const char* expected;
    };
    const Case cases[] = {{"abc", 4, "abc"}, {"abcd", 4, "abcd..."}, {"abcdef", 4, "abcd..."}, {"", 1, ""}};
    for (const Case& c : cases)
        EXPECT_EQ(R_CheckLongString(QString::fromLatin1(c.text), c.count), QString::fromLatin1(c.expected));
}

TEST(InterfaceHelpersCsv, FieldsQuotesAndEmptyCells)
{
    struct Case
    {
        const char* line;
        QStringList fields;
    };
    const Case cases[] = {
        {"a,\"say \"\"hi\"\"\",\"x,y\",,  spaced ,end", {"a", "say \"hi\"", "x,y", "", "  spaced ", "end"}},
        {"\"unterminated, still one", {"unterminated, still one"}},
        {"\"\",\"\"\"\"", {"", "\""}},
        {"caf\xc3\xa9,1\r\n", {QString::fromUtf8("caf\xc3\xa9"), "1"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        const int length = int(std::strlen(c.line));
        QStringList fields;
        int position = 0;
        for (int guard = 0; guard < 20; ++guard) {
            const bool atEnd = position >= length || c.line[position] == '\r' || c.line[position] == '\n';
            if (atEnd)
                break;
            fields << R_ExtractCSVString(c.line, &position);
        }
        EXPECT_EQ(fields, c.fields) << c.line;
    }
    // A trailing comma leaves an empty last field to read.
    int position = 2;
    EXPECT_EQ(R_ExtractCSVString("a,", &position), QString());
    EXPECT_EQ(position, 2);
}

TEST(InterfaceHelpersCsv, NumbersAndLineCells)
{
    struct Case
    {
        const char* cell;
        bool withLine;
        Rint64 value;
        int status;
        Rint64 line; // 99 when it must stay untouched
    };
    const Case cases[] = {
        {"Line 12 (34)", true, 34, 0, 12},
        {"Line 12(34)", true, 34, 0, 12},
        {"17", true, 17, 0, 0},
        {"0x10 bytes", true, 16, 0, 0},
        {"20h", true, 32, 0, 0},
        {"Line 5", true, -1, 0, 5},
        {"Line 5 (oops)", true, 0, -2, 99},
        {"Line 12 (34)", false, 0, -2, 99},
        {" 17", true, 17, 0, 0},
        {"-3", true, 0, -2, 0},
        {"", true, 0, -1, 0},
    };
    for (const Case& c : cases) {
        int status = 42;
        Rint64 line = 99;
        const Rint64 value = R_ExtractCSVNumber(QString::fromLatin1(c.cell), &status, c.withLine ? &line : nullptr);
        EXPECT_EQ(value, c.value) << c.cell;
        EXPECT_EQ(status, c.status) << c.cell;
        EXPECT_EQ(line, c.line) << c.cell;
    }
    EXPECT_EQ(R_ExtractCSVNumber(QStringLiteral("8"), nullptr), 8);
}

TEST(InterfaceHelpersChars, ClassesForWordSelection)
{
    struct Case
    {
        char32_t c;
        int type;
    };
    const Case cases[] = {
        {U'_', 0},      {U'a', 0},      {U'Z', 0},      {U'7', 1},      {U'\t', 2},     {U'\r', 2},
        {U' ', 2},      {U'+', 3},      {U'\0', 3},     {U'\x7F', 3},   {U'\u00A0', 2}, {U'\u0085', 2},
        {U'\u00E9', 0}, {U'\u0663', 1}, {U'\u2003', 2}, {U'\u3000', 2}, {U'\u00D7', 3}, {U'\U0001D400', 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(R_GetCharType(c.c), c.type) << "U+" << std::hex << unsigned(c.c);
        EXPECT_EQ(R_GetCharType(c.c, 1), c.type <= 1 ? 4 : c.type) << "U+" << std::hex << unsigned(c.c);
    }
    EXPECT_EQ(R_GetCharType(QChar(u'7'), 1), 4);
}

TEST(InterfaceHelpersSha1, HashesWholeFilesAndRefusesUnreadableOnes)
{
    TestDir dir;
    const QString empty = dir.Write(QStringLiteral("empty"), QByteArray());
    EXPECT_EQ(R_CalculateFileSHA1(empty), QStringLiteral("da39a3ee5e6b4b0d3255bfef95601890afd80709"));
    EXPECT_TRUE(R_CheckFileSHA1(empty, QStringLiteral("DA39A3EE5E6B4B0D3255BFEF95601890AFD80709")));
    EXPECT_FALSE(R_CheckFileSHA1(empty, QString()));

    QByteArray big(10 * 1024 * 1024, '\0');
    quint32 seed = 12345;
    for (char& byte : big) {
        seed = seed * 1103515245u + 12345u;
        byte = char(seed >> 24);
    }
    const QString bigFile = dir.Write(QStringLiteral("big.bin"), big);
    QProcess sha1sum;
    sha1sum.start(QStringLiteral("sha1sum"), {bigFile});
    ASSERT_TRUE(sha1sum.waitForFinished(60000));
    const QString expected = QString::fromLatin1(sha1sum.readAllStandardOutput().left(40));
    ASSERT_EQ(expected.size(), 40);
    EXPECT_EQ(R_CalculateFileSHA1(bigFile), expected);
    EXPECT_TRUE(R_CheckFileSHA1(bigFile, expected.toUpper()));
    EXPECT_FALSE(R_CheckFileSHA1(bigFile, QString(expected).replace(0, 1, expected.at(0) == u'0' ? u'1' : u'0')));

    // Neither a missing file nor a folder can be read: no hash, and no match even with an empty expectation.
    for (const QString& unreadable : {dir.Path(QStringLiteral("missing")), dir.Path(QString())}) {
        EXPECT_TRUE(R_CalculateFileSHA1(unreadable).isNull()) << unreadable.toStdString();
        EXPECT_FALSE(R_CheckFileSHA1(unreadable, QString())) << unreadable.toStdString();
        EXPECT_FALSE(R_CheckFileSHA1(unreadable, QStringLiteral(""))) << unreadable.toStdString();
    }
}

TEST(InterfaceHelpersBrowser, OnlyWebAndMailLinksOpen)
{
    LinkRecorder recorder;
    const char* schemes[] = {"http", "https", "mailto", "file", "ftp", "javascript", "data", "smb"};
    for (const char* scheme : schemes)
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &recorder, "Open");

    struct Case
    {
        const char* url;
        bool opens;
    };
    const Case cases[] = {
        {"https://example.com/news?id=1", true},
        {"http://example.com", true},
        {"HTTPS://example.com/", true},
        {"mailto:support@example.com", true},
        {"file:///etc/passwd", false},
        {"ftp://example.com/file", false},
        {"javascript:alert(1)", false},
        {"data:text/html,<b>x</b>", false},
        {"smb://server/share", false},
        {"/usr/bin/xterm", false},
        {"example.com", false},
        {"http://", false},
        {"", false},
    };
    for (const Case& c : cases) {
        recorder.opened.clear();
        EXPECT_EQ(R_OpenBrowser(QString::fromLatin1(c.url)), c.opens) << c.url;
        EXPECT_EQ(recorder.opened.size(), c.opens ? 1 : 0) << c.url;
    }
    for (const char* scheme : schemes)
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

TEST(InterfaceHelpersWidgets, ForceUpdateRepaintsViewsBarsAndButtons)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* area = new QScrollArea;
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* button = new QPushButton(QStringLiteral("OK"));
    auto* splitterButton = new RSplitterButton;
    splitterButton->setMinimumSize(10, 10);
    auto* label = new QLabel(QStringLiteral("static"));
    for (QWidget* w : QList<QWidget*>{area, button, splitterButton, label})
        layout->addWidget(w);
    window.resize(300, 400);
    window.show();
    Settle();

    PaintCounter counter;
    for (QWidget* w : QList<QWidget*>{area->viewport(), area->verticalScrollBar(), area->horizontalScrollBar(), button,
                                      splitterButton, label})
        counter.Watch(w);

    R_ForceUpdate(&window);
    Settle();
    EXPECT_GT(counter.Count(area->viewport()), 0);
    EXPECT_GT(counter.Count(area->verticalScrollBar()), 0);
    EXPECT_GT(counter.Count(area->horizontalScrollBar()), 0);
    EXPECT_GT(counter.Count(button), 0);
    EXPECT_GT(counter.Count(splitterButton), 0);
    EXPECT_EQ(counter.Count(label), 0);

    // A scroll area itself: its own parts only.
    counter.Reset();
    R_ForceUpdate(area);
    Settle();
    EXPECT_GT(counter.Count(area->viewport()), 0);
    EXPECT_GT(counter.Count(area->verticalScrollBar()), 0);
    EXPECT_EQ(counter.Count(button), 0);
    EXPECT_EQ(counter.Count(splitterButton), 0);
}

TEST(InterfaceHelpersWidgets, FixPalettesKeepsTheBaseOfInputs)
{
    QWidget window;
    QPalette palette = window.palette();
    palette.setColor(QPalette::Active, QPalette::Base, Qt::white);
    palette.setColor(QPalette::Inactive, QPalette::Base, Qt::yellow);
    palette.setColor(QPalette::Disabled, QPalette::Base, Qt::gray);
    window.setPalette(palette);
    auto* combo = new QComboBox(&window);
    auto* spin = new QSpinBox(&window);
    auto* search = new RLineEditSearch;
    search->setParent(&window);
    auto* plain = new QLineEdit(&window);

    R_FixPalettes(&window);
    for (QWidget* w : QList<QWidget*>{combo, spin, search}) {
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            EXPECT_EQ(w->palette().color(group, QPalette::Base), QColor(Qt::white))
                << w->metaObject()->className() << " group " << int(group);
    }
    EXPECT_EQ(plain->palette().color(QPalette::Disabled, QPalette::Base), QColor(Qt::gray));
    EXPECT_EQ(window.palette().color(QPalette::Disabled, QPalette::Base), QColor(Qt::gray));
}

TEST(InterfaceHelpersWidgets, HiresPixmapShowsTheImageAtItsSize)
{
    TestDir dir;
    QImage image(10, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString path = dir.Path(QStringLiteral("logo.png"));
    ASSERT_TRUE(image.save(path));
    QImage twice(20, 16, QImage::Format_RGB32);
    twice.fill(Qt::blue);
    ASSERT_TRUE(twice.save(dir.Path(QStringLiteral("logo@2x.png"))));

    QLabel label;
    R_CheckHiresPixmap(&label, path);
    const QPixmap shown = label.pixmap();
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.deviceIndependentSize().toSize(), QSize(10, 8));

    QLabel untouched(QStringLiteral("text"));
    R_CheckHiresPixmap(&untouched, dir.Path(QStringLiteral("missing.png")));
    EXPECT_TRUE(untouched.pixmap().isNull());
    EXPECT_EQ(untouched.text(), QStringLiteral("text"));
}

TEST(InterfaceHelpersWidgets, PressOnTheOpeningButtonClosesTheFrame)
{
    QWidget frame;
    frame.setGeometry(200, 200, 100, 100);
    QPushButton button(QStringLiteral("v"));
    button.setGeometry(100, 100, 40, 20);
    frame.show();
    button.show();
    Settle();

    const QPoint inside = button.mapToGlobal(QPoint(5, 5));
    const QPoint outside = button.mapToGlobal(QPoint(45, 5));
    auto press = [](const QPoint& global) {
        return QMouseEvent(QEvent::MouseButtonPress, QPointF(0, 0), QPointF(global), Qt::LeftButton, Qt::LeftButton,
                           Qt::NoModifier);
    };

    QMouseEvent away = press(outside);
    EXPECT_EQ(R_CheckCloseFrameByButton(&frame, &away, &button), 0);
    EXPECT_EQ(R_CheckCloseFrameByButton(&frame, nullptr, &button), 0);
    QMouseEvent on = press(inside);
    EXPECT_EQ(R_CheckCloseFrameByButton(&frame, &on, nullptr), 0);
    Settle();
    EXPECT_TRUE(frame.isVisible());

    EXPECT_EQ(R_CheckCloseFrameByButton(&frame, &on, &button), 1);
    EXPECT_TRUE(frame.isVisible());
    Settle();
    EXPECT_FALSE(frame.isVisible());
}

#include "InterfaceHelpersTest.moc"
