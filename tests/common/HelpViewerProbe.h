#pragma once

// The real help viewer watched from outside, for the tests that drive it: which viewer processes a parent started,
// whether a viewer has taken what was written to its standard input, its window on a virtual X server, and the page
// it saved as shown when it quit (its own copy of the collection under XDG_DATA_HOME).

#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QHelpEngineCore>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStringList>
#include <QThread>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace helpprobe {

inline bool WaitUntil(const std::function<bool()>& condition, int ms)
{
    QDeadlineTimer deadline(ms);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
    return true;
}

// The process ids of the running help viewers whose parent is parent.
inline QList<qint64> ViewersOf(qint64 parent)
{
    QList<qint64> found;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        const qsizetype open = text.indexOf('(');
        const qsizetype close = text.lastIndexOf(')');
        if (open < 0 || close < 0)
            continue;
        const QList<QByteArray> fields = text.mid(close + 2).split(' ');
        // state, then the parent's id; a zombie has quit already.
        if (text.mid(open + 1, close - open - 1) == "assistant" && fields.size() > 1 && fields[0] != "Z" &&
            fields[1].toLongLong() == parent)
            found << pid;
    }
    return found;
}

// Bytes written to the process's standard input that it has not read yet; -1 when that cannot be seen.
inline int UnreadInput(qint64 pid)
{
    const QByteArray path = "/proc/" + QByteArray::number(pid) + "/fd/0";
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return -1;
    int count = -1;
    if (::ioctl(fd, FIONREAD, &count) != 0)
        count = -1;
    ::close(fd);
    return count;
}

// Whether the process has ended as its parent sees it: all of its threads gone, when a pidfd of it reads. The
// main thread shows as a zombie in /proc while the others are still ending, and the parent's QProcess may then
// still find it running.
inline bool Gone(qint64 pid)
{
    const int fd = int(::syscall(SYS_pidfd_open, pid_t(pid), 0));
    if (fd >= 0) {
        pollfd ended{fd, POLLIN, 0};
        const bool gone = ::poll(&ended, 1, 0) == 1;
        ::close(fd);
        return gone;
    }
    if (errno == ESRCH)
        return true;
    // A kernel without pidfds: the main thread's state.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray text = stat.readAll();
    const qsizetype close = text.lastIndexOf(')');
    return close < 0 || text.mid(close + 2, 1) == "Z";
}

inline QString Xdotool(const QString& display, const QStringList& arguments)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    process.setProcessEnvironment(env);
    process.start(QStringLiteral("xdotool"), arguments);
    if (!process.waitForFinished(10000) || process.exitCode() != 0) {
        process.kill();
        process.waitForFinished();
        return QString();
    }
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

// The visible windows titled exactly title.
inline QStringList Windows(const QString& display, const QString& title)
{
    return Xdotool(display, {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                             QStringLiteral("^") + QRegularExpression::escape(title) + QStringLiteral("$")})
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The window's picture as PNG bytes; empty when it cannot be taken.
inline QByteArray Picture(const QString& display, const QString& window)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    process.setProcessEnvironment(env);
    process.start(QStringLiteral("import"), {QStringLiteral("-window"), window, QStringLiteral("png:-")});
    if (!process.waitForFinished(10000) || process.exitCode() != 0)
        return QByteArray();
    return process.readAllStandardOutput();
}

// Waits until the window shows the same picture three times running: the viewer has drawn what its last command
// asked for (it applies commands that came during its start-up only once that is done, and draws after).
inline bool Settled(const QString& display, const QString& window)
{
    QByteArray last;
    int same = 0;
    return WaitUntil(
        [&] {
            const QByteArray now = Picture(display, window);
            same = !now.isEmpty() && now == last ? same + 1 : 0;
            last = now;
            return same >= 2;
        },
        30000);
}

// Asks the viewer to quit as its user would, with Ctrl+Q in its window, and waits until it has gone.
inline bool QuitViewer(const QString& display, const QString& window, qint64 pid)
{
    // Typed into the focused window, as a user types: the viewer takes no keys sent to it directly.
    return WaitUntil(
        [&] {
            Xdotool(display, {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
            Xdotool(display, {QStringLiteral("key"), QStringLiteral("ctrl+q")});
            return WaitUntil([&] { return Gone(pid); }, 2000);
        },
        20000);
}

// The pages the viewer saved as shown when it last quit, from its own copy of the collection.
inline QString LastShownPages(const QString& dataHome, const QString& collectionName)
{
    const QString cached = dataHome + QStringLiteral("/QtProject/Assistant/") + collectionName;
    if (!QFile::exists(cached))
        return QStringLiteral("(no copy of the collection at %1)").arg(cached);
    QHelpEngineCore engine(cached);
    engine.setReadOnly(true);
    if (!engine.setupData())
        return engine.error();
    return engine.customValue(QStringLiteral("LastShownPages")).toString();
}

// Variables of this process that a viewer it starts inherits, set for a test and put back when the object goes.
class ViewerEnvironment
{
public:
    ViewerEnvironment() = default;
    ~ViewerEnvironment() { Restore(); }
    ViewerEnvironment(const ViewerEnvironment&) = delete;
    ViewerEnvironment& operator=(const ViewerEnvironment&) = delete;

    void Set(const char* name, const QString& value)
    {
        fSaved.append({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
        qputenv(name, value.toLocal8Bit());
    }

    void Restore()
    {
        while (!fSaved.isEmpty()) {
            const Saved saved = fSaved.takeLast();
            if (saved.set)
                qputenv(saved.name, saved.value);
            else
                qunsetenv(saved.name);
        }
    }

private:
    struct Saved
    {
        const char* name;
        QByteArray value;
        bool set;
    };
    QList<Saved> fSaved;
};

// A virtual X server of its own: started with the display it picked, ended with the object.
class XServer
{
public:
    XServer()
    {
        fProcess.start(QStringLiteral("Xvfb"),
                       {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                        QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                        QStringLiteral("tcp"), QStringLiteral("-noreset"), QStringLiteral("-r")});
        QByteArray out;
        WaitUntil(
            [&] {
                fProcess.waitForReadyRead(50);
                out += fProcess.readAllStandardOutput();
                return out.contains('\n') || fProcess.state() == QProcess::NotRunning;
            },
            30000);
        const QByteArray number = out.trimmed();
        if (number.isEmpty())
            return;
        const QString display = QStringLiteral(":") + QString::fromLatin1(number);
        // Ready once a client can connect.
        if (WaitUntil([&] { return !Xdotool(display, {QStringLiteral("getdisplaygeometry")}).isEmpty(); }, 30000))
            fDisplay = display;
    }
    ~XServer()
    {
        if (fProcess.state() != QProcess::NotRunning) {
            fProcess.terminate();
            if (!fProcess.waitForFinished(3000)) {
                fProcess.kill();
                fProcess.waitForFinished();
            }
        }
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // Empty when the server did not come up.
    const QString& Display() const { return fDisplay; }

private:
    QProcess fProcess;
    QString fDisplay;
};

} // namespace helpprobe
