// The whole program on a virtual X server, used for a minute as a new user would: a 1 MiB binary file and a text
// file, typing in each, moving with keys and the mouse, the editor's context menu, a template run from the
// Templates menu, every top-level menu opened once, both documents closed and the program left through File > Exit.
// Every message Qt prints goes to standard error in a form of its own; none may be a warning, and none may tell of
// a connection that was not made.

#include "ProgramUnderX.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <functional>

namespace {

using namespace realwindow;

// Each of Qt's messages in the child starts with this and its type.
constexpr char kPattern[] = "QtMessage %{type}: %{message}";

// An xdotool action; its output, or "failed" so that a failed action never reads as a quiet success.
QString Xdotool(const QStringList& arguments, const QString& display)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    process.setProcessEnvironment(env);
    process.start(QStringLiteral("xdotool"), arguments);
    if (!process.waitForFinished(kStepMs) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        process.kill();
        process.waitForFinished();
        return QStringLiteral("failed");
    }
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

// The lines of the child's standard error that are Qt warnings or worse, or that tell of a lost connection.
QStringList BadLines(const QByteArray& errors)
{
    static const char* const kConnectionWords[] = {"QObject::connect", "No such signal", "No such slot",
                                                   "connectSlotsByName"};
    QStringList bad;
    for (const QByteArray& line : errors.split('\n')) {
        bool isBad = line.startsWith("QtMessage warning") || line.startsWith("QtMessage critical") ||
                     line.startsWith("QtMessage fatal");
        for (const char* word : kConnectionWords)
            isBad = isBad || line.contains(word);
        if (isBad)
            bad.append(QString::fromLocal8Bit(line));
    }
    return bad;
}

class WiringInProgram : public ProgramUnderX
{
protected:
    // The program with every Qt message marked by its type on standard error.
    void StartMarkedProgram(const QString& display, const QStringList& arguments)
    {
        QProcessEnvironment extra;
        extra.insert(QStringLiteral("QT_LOGGING_RULES"), QString());
        extra.insert(QStringLiteral("QT_MESSAGE_PATTERN"), QLatin1String(kPattern));
        StartProgram(display, arguments, extra);
    }

    void Drain()
    {
        fProgram.waitForReadyRead(20);
        fOut += fProgram.readAllStandardOutput();
        fErr += fProgram.readAllStandardError();
    }

    // Keys with a pause between them, and the program's output read meanwhile.
    void Keys(const QString& display, const QStringList& keys)
    {
        EXPECT_EQ(Xdotool(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("80")} + keys,
                          display),
                  QString())
            << keys.join(QLatin1Char(' ')).toStdString();
        Settle();
    }

    // A mouse click at a place of the main window.
    void Click(const QString& display, int x, int y, int button)
    {
        EXPECT_EQ(Xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), fWindowId, QString::number(x),
                           QString::number(y), QStringLiteral("click"), QString::number(button)},
                          display),
                  QString());
        Settle();
    }

    // Ctrl+W until the title shows what the close leads to, within a step's time.
    bool CloseUntil(const QString& display, const std::function<bool(const QString&)>& closed)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < kStepMs) {
            Keys(display, {QStringLiteral("ctrl+w")});
            if (WaitFor([&] { return closed(Title(display)); }, 2000))
                return true;
        }
        return false;
    }

    // Lets the program paint and answer what it was sent.
    void Settle()
    {
        WaitFor(
            [&] {
                Drain();
                return false;
            },
            300);
    }

    QByteArray fErr;
};

TEST_F(WiringInProgram, AMinuteOfUseLeavesNoQtWarning)
{
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    {
        QFile binary(Work(QStringLiteral("b.bin")));
        ASSERT_TRUE(binary.open(QIODevice::WriteOnly));
        QByteArray bytes(1 << 20, '\0');
        for (int i = 0; i < bytes.size(); ++i)
            bytes[i] = char(i * 13 + (i >> 10));
        binary.write(bytes);
        QFile text(Work(QStringLiteral("t.txt")));
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        for (int i = 0; i < 200; ++i)
            text.write(QByteArray("line ") + QByteArray::number(i) + " of a plain text file\n");
        QFile header(Work(QStringLiteral("hdr.bt")));
        ASSERT_TRUE(header.open(QIODevice::WriteOnly));
        header.write("struct HDR { uchar magic[4]; uint count; uchar rest[8]; } hdr;\n");
    }

    const QString display = StartServer();
    ASSERT_FALSE(display.isEmpty()) << "Xvfb did not report its display";
    StartMarkedProgram(display, {QStringLiteral("-debug"), QStringLiteral("t.txt"), QStringLiteral("b.bin"),
                                 QStringLiteral("-template:hdr.bt")});
    ASSERT_TRUE(WaitFor(
        [&] {
            Drain();
            return fOut.contains("Finished Startup") || fProgram.state() == QProcess::NotRunning;
        },
        kStartMs))
        << fErr.toStdString();
    const QString binaryTitle = QStringLiteral("Zyq Editor - ") + Work(QStringLiteral("b.bin"));
    ASSERT_TRUE(WaitFor([&] { return FindWindow(display, binaryTitle); }, kStartMs))
        << "no window titled " << binaryTitle.toStdString() << "\n"
        << fErr.toStdString();
    ASSERT_EQ(Xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), fWindowId}, display), QString());

    // The binary file: hex digits, keys that move, the mouse in the data and the editor's context menu.
    Keys(display, {QStringLiteral("4"), QStringLiteral("2"), QStringLiteral("Right"), QStringLiteral("Down"),
                   QStringLiteral("Next"), QStringLiteral("ctrl+End"), QStringLiteral("ctrl+Home")});
    Click(display, 420, 300, 1);
    Click(display, 420, 320, 3);
    Keys(display, {QStringLiteral("Escape")});
    // A template run from the Templates menu.
    Keys(display, {QStringLiteral("alt+l"), QStringLiteral("r")});
    WaitFor(
        [&] {
            Drain();
            return false;
        },
        1500);

    // The text file: characters, a new line, moves and the mouse.
    Keys(display, {QStringLiteral("ctrl+Tab")});
    Keys(display, {QStringLiteral("h"), QStringLiteral("i"), QStringLiteral("Return"), QStringLiteral("Left"),
                   QStringLiteral("Up"), QStringLiteral("End"), QStringLiteral("Home"), QStringLiteral("ctrl+End")});
    Click(display, 400, 260, 1);
    Click(display, 400, 280, 3);
    Keys(display, {QStringLiteral("Escape")});

    // Every top-level menu once.
    for (const char* accelerator : {"f", "e", "s", "d", "v", "o", "i", "l", "g", "p", "t", "w", "h"})
        Keys(display, {QStringLiteral("alt+") + QLatin1String(accelerator), QStringLiteral("Escape")});

    // Both documents saved and closed. A close while the save still writes is refused with a status warning (a
    // loaded machine may take longer than the pause between keys), so Ctrl+W is pressed again until the title
    // shows the close; a refused close leaves the title as it was, an accepted one changes it at once.
    Keys(display, {QStringLiteral("ctrl+s")});
    EXPECT_TRUE(CloseUntil(display, [&](const QString& title) { return title.startsWith(binaryTitle); }))
        << Title(display).toStdString();
    Keys(display, {QStringLiteral("ctrl+s")});
    EXPECT_TRUE(CloseUntil(display, [&](const QString& title) { return title == QLatin1String("Zyq Editor"); }))
        << Title(display).toStdString();
    Keys(display, {QStringLiteral("alt+f"), QStringLiteral("x")});
    EXPECT_TRUE(WaitFor(
        [&] {
            Drain();
            return fProgram.state() == QProcess::NotRunning;
        },
        kStepMs))
        << "the program did not end after File > Exit";
    Drain();

    const QStringList bad = BadLines(fErr);
    EXPECT_TRUE(bad.isEmpty()) << bad.join(QLatin1Char('\n')).toStdString();
}

} // namespace
