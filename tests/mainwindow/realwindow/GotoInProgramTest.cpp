// The program under a virtual X server: Ctrl+G shows the go-to bar, its field moves the cursor where typed keys
// then land, Goto Again repeats the last go-to, and an unreadable value keeps the bar open.

#include "ProgramUnderX.h"

#include <QImage>

namespace {

using namespace realwindow;

bool WriteFile(const QString& name, const QByteArray& bytes)
{
    QFile file(name);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

class GotoXvfb : public ProgramUnderX
{
protected:
    // Starts the program on the file and gives its window the keyboard; the window's title.
    QString Start(const QString& display, const QString& name)
    {
        StartProgram(display, {QStringLiteral("-debug"), name});
        if (!WaitForOutput("Finished Startup", kStartMs)) {
            ADD_FAILURE() << fOut.toStdString() << fProgram.readAllStandardError().toStdString();
            return {};
        }
        const QString title = QStringLiteral("Zyq Editor - ") + Work(name);
        if (!WaitFor([&] { return FindWindow(display, title); }, kStartMs)) {
            ADD_FAILURE() << "no window titled " << title.toStdString();
            return {};
        }
        Tool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), fWindowId}, display);
        return title;
    }

    QImage Shot(const QString& display, const QString& name)
    {
        const QString path = GrabDir() + QLatin1Char('/') + name;
        QFile::remove(path);
        Tool(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), path}, display);
        return QImage(path).convertToFormat(QImage::Format_RGB32);
    }
};

// Rows of the two images that differ in more than a quarter of their width.
QList<int> WideDifferences(const QImage& a, const QImage& b)
{
    QList<int> rows;
    if (a.size() != b.size())
        return rows;
    for (int y = 0; y < a.height(); ++y) {
        int differ = 0;
        for (int x = 0; x < a.width(); ++x)
            differ += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
        if (differ > a.width() / 4)
            rows << y;
    }
    return rows;
}

TEST_F(GotoXvfb, TheBarMovesTheCursorWhereKeysThenLand)
{
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    QByteArray bytes(4096, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i & 0x0F);
    const QString data = Work(QStringLiteral("g.bin"));
    ASSERT_TRUE(WriteFile(data, bytes));

    const QString display = StartServer();
    ASSERT_FALSE(display.isEmpty()) << "Xvfb did not report its display";
    ASSERT_FALSE(Start(display, QStringLiteral("g.bin")).isEmpty());

    // Ctrl+G, a hex address and Enter; the digits typed next replace the byte there.
    const QImage before = Shot(display, QStringLiteral("goto-before.png"));
    Keys(display, {QStringLiteral("ctrl+g"), QStringLiteral("1"), QStringLiteral("F"), QStringLiteral("0"),
                   QStringLiteral("Return"), QStringLiteral("4"), QStringLiteral("2"), QStringLiteral("ctrl+s")});
    QByteArray expected = bytes;
    expected[0x1F0] = char(0x42);
    EXPECT_TRUE(WaitFor([&] { return ReadFile(data) == expected; }, kStepMs))
        << ReadFile(data).mid(0x1F0, 4).toHex().data();

    // Goto Again after the cursor moved on.
    Keys(display, {QStringLiteral("Right"), QStringLiteral("Right"), QStringLiteral("ctrl+shift+g"),
                   QStringLiteral("4"), QStringLiteral("3"), QStringLiteral("ctrl+s")});
    expected[0x1F0] = char(0x43);
    EXPECT_TRUE(WaitFor([&] { return ReadFile(data) == expected; }, kStepMs))
        << ReadFile(data).mid(0x1F0, 4).toHex().data();

    // An unreadable value leaves the bar open: its row differs across the window from the screen without it.
    Keys(display, {QStringLiteral("ctrl+g"), QStringLiteral("ctrl+a"), QStringLiteral("1"), QStringLiteral("2"),
                   QStringLiteral("G"), QStringLiteral("Return")});
    QThread::msleep(500);
    const QImage open = Shot(display, QStringLiteral("goto-bar-open.png"));
    const QList<int> rows = WideDifferences(before, open);
    EXPECT_GE(rows.size(), 12) << "the bar's row is not on the screen";
    Keys(display, {QStringLiteral("Escape")});
    QThread::msleep(500);
    const QImage closed = Shot(display, QStringLiteral("goto-bar-closed.png"));
    EXPECT_LT(WideDifferences(before, closed).size(), rows.size()) << "Escape did not hide the bar";
    EXPECT_EQ(ReadFile(data), expected);

    fProgram.terminate();
    EXPECT_TRUE(fProgram.waitForFinished(kStepMs));
}

TEST_F(GotoXvfb, ALineGotoInATextFile)
{
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    const QString text = Work(QStringLiteral("t.txt"));
    ASSERT_TRUE(WriteFile(text, QByteArray("first\nsecond\nthird\nfourth\n")));
    const QString display = StartServer();
    ASSERT_FALSE(display.isEmpty()) << "Xvfb did not report its display";
    ASSERT_FALSE(Start(display, QStringLiteral("t.txt")).isEmpty());

    Keys(display, {QStringLiteral("ctrl+g"), QStringLiteral("3"), QStringLiteral("comma"), QStringLiteral("l"),
                   QStringLiteral("Return"), QStringLiteral("X"), QStringLiteral("ctrl+s")});
    EXPECT_TRUE(WaitFor([&] { return ReadFile(text).startsWith("first\nsecond\nX"); }, kStepMs))
        << ReadFile(text).data();

    fProgram.terminate();
    EXPECT_TRUE(fProgram.waitForFinished(kStepMs));
}

} // namespace
