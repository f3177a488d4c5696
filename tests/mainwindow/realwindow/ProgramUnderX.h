#pragma once

// The program itself started on a virtual X server in a sandbox of its own folders, driven by xdotool keys and
// watched through what can be seen: its standard output, its window title, the files it writes.

#include "BuildPaths.h"
#include "EarlierRun.h"
#include "GrabProbe.h"
#include "InstallMarker.h"
#include "RealWindow.h"
#include "RootPicture.h"
#include "XDisplay.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>

namespace realwindow {

// Deadlines that end a wait for a program that hangs; they measure nothing. The thread-sanitized build, unoptimised
// and instrumented, runs the program many times slower (the line scan of a gigabyte file as it opens, say).
#if defined(__SANITIZE_THREAD__)
inline constexpr int kSlowBuild = 6;
#else
inline constexpr int kSlowBuild = 1;
#endif
inline constexpr int kStartMs = 30000 * kSlowBuild;
inline constexpr int kStepMs = 10000 * kSlowBuild;

inline QByteArray Counting(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char(i);
    return bytes;
}

// Bytes of every value, the same for a seed on every run.
inline QByteArray RandomBytes(int size, unsigned seed)
{
    QByteArray bytes(size, '\0');
    std::mt19937 random(seed);
    for (char& c : bytes)
        c = char(random() >> 5);
    return bytes;
}

inline QByteArray ReadFile(const QString& name)
{
    return RealWindow::FileBytes(name);
}

using RealWindow::GrabDir;

// Polls until the condition holds or the deadline passes.
inline bool WaitFor(const std::function<bool()>& condition, int ms)
{
    QDeadlineTimer deadline(ms);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    return true;
}

// Shots until one shows what a step should bring (a loaded machine paints late) or the deadline passes; the last shot
// either way, for the expectation to judge.
inline QImage ShotUntil(const std::function<QImage()>& shoot, const std::function<bool(const QImage&)>& shows,
                        int ms = kStepMs)
{
    QImage shot;
    WaitFor(
        [&] {
            shot = shoot();
            return !shot.isNull() && shows(shot);
        },
        ms);
    return shot;
}

// Runs a short tool to its end; false when it failed or did not end in time. out gets its standard output.
inline bool RunTool(const QString& program, const QStringList& arguments, const QString& display,
                    QString* out = nullptr)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    if (!process.waitForFinished(kStepMs) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        process.kill();
        process.waitForFinished();
        return false;
    }
    if (out)
        *out = QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
    return true;
}

// Runs a short tool to its end; its standard output, or an empty text when it failed.
inline QString Tool(const QString& program, const QStringList& arguments, const QString& display)
{
    QString out;
    return RunTool(program, arguments, display, &out) ? out : QString();
}

// What the X clipboard holds, or with selection the X selection, as the helper prints it, line ends included; empty
// when the helper failed.
inline QByteArray ClipboardBytes(const QString& display, bool selection = false)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    process.setProcessEnvironment(env);
    process.start(buildpaths::ClipboardText(), selection ? QStringList{QStringLiteral("selection")} : QStringList());
    if (!process.waitForFinished(kStepMs)) {
        process.kill();
        process.waitForFinished();
        return QByteArray();
    }
    return process.readAllStandardOutput();
}

// The clipboard's (or the selection's) text without the white space around it.
inline QString ClipboardText(const QString& display, bool selection = false)
{
    return Tool(buildpaths::ClipboardText(), selection ? QStringList{QStringLiteral("selection")} : QStringList(),
                display);
}

// A copy reaches the clipboard a while after the keys that made it, and until then X answers with what was there
// before: whether the clipboard's (or the selection's) text comes to be one that holds accepts before the time-out.
// seen is the last text read, for a failure's message.
inline bool ClipboardComes(const QString& display, const std::function<bool(const QString&)>& holds, QString& seen,
                           bool selection = false, int ms = kStepMs)
{
    return WaitFor(
        [&] {
            seen = ClipboardText(display, selection);
            return holds(seen);
        },
        ms);
}

// The connections a case asks its displays over; they end with the case.
using XConnections = std::map<QString, std::unique_ptr<XDisplay>>;
inline XConnections*& CaseConnections()
{
    static XConnections* connections = nullptr;
    return connections;
}

// The running case's connection to the display; outside a case, one for the question.
inline XDisplay& XOn(const QString& display)
{
    static thread_local std::unique_ptr<XDisplay> once;
    if (!CaseConnections()) {
        once = std::make_unique<XDisplay>(display);
        return *once;
    }
    std::unique_ptr<XDisplay>& connection = (*CaseConnections())[display];
    if (!connection)
        connection = std::make_unique<XDisplay>(display);
    return *connection;
}

// Where the pointer rests; (-1, -1) when that cannot be read.
inline QPoint PointerAt(const QString& display)
{
    return XOn(display).Pointer();
}

// Moves the pointer to the point and clicks the button there; false when xdotool failed. Over a window,
// "mousemove --sync" waits for a move that never comes when the pointer already rests on the point, and the click
// after it is never sent: a pointer already there is not moved. A click near the place and with the button of the
// one before, within the double-click time, is one double click to the toolkit, whose second press closes the
// context menu the first of them had just opened. Stepping the pointer away in between does not end it: a program
// slower than the two moves takes in only the last of them. The toolkit measures that time between the presses'
// stamps, by the X server's clock, so such a click waits until that clock has gone on by the double-click time.
inline bool ClickAt(const QString& display, const QPoint& point, int button = 1, int clicks = 1)
{
    static struct
    {
        QString display;
        QPoint point;
        int button = 0;
        uint32_t serverTime = 0; // after the last press
    } last;
    const QStyleHints* hints = QGuiApplication::styleHints();
    const QPoint apart = point - last.point;
    const int distance = hints->mouseDoubleClickDistance();
    if (last.display == display && last.button == button && last.serverTime != 0 && std::abs(apart.x()) <= distance &&
        std::abs(apart.y()) <= distance) {
        const auto interval = uint32_t(hints->mouseDoubleClickInterval());
        WaitFor([&] { return XOn(display).ServerTime() - last.serverTime > interval; }, kStepMs);
    }
    QStringList arguments;
    if (PointerAt(display) != point)
        arguments << QStringLiteral("mousemove") << QStringLiteral("--sync") << QString::number(point.x())
                  << QString::number(point.y());
    arguments << QStringLiteral("click") << QStringLiteral("--repeat") << QString::number(clicks)
              << QStringLiteral("--delay") << QStringLiteral("80") << QString::number(button);
    const bool sent = RunTool(QStringLiteral("xdotool"), arguments, display);
    // xdotool's requests were carried out before it closed its connection.
    last = {display, point, button, XOn(display).ServerTime()};
    return sent;
}

// Types the text as keys to the window that has the keyboard, a key every delayMs.
inline void TypeText(const QString& display, const QString& text, int delayMs = 40)
{
    ASSERT_TRUE(RunTool(
        QStringLiteral("xdotool"),
        {QStringLiteral("type"), QStringLiteral("--delay"), QString::number(delayMs), QStringLiteral("--"), text},
        display))
        << "xdotool did not type " << text.toStdString();
}

// The ids of the visible windows titled name (in any case, as xdotool's search matches), one a line; empty while
// none shows.
inline QString FindNamed(const QString& display, const QString& name)
{
    XDisplay& x = XOn(display);
    QStringList ids;
    for (const QString& id : x.VisibleWindows())
        if (x.Name(id).compare(name, Qt::CaseInsensitive) == 0)
            ids << id;
    return ids.join(QLatin1Char('\n'));
}

// The ids of the visible windows whose names the pattern finds (in any case, as xdotool's search does), the root's
// empty name too, one a line; empty while none shows.
inline QString SearchVisible(const QString& display, const QString& pattern)
{
    const QRegularExpression expression(pattern, QRegularExpression::CaseInsensitiveOption);
    XDisplay& x = XOn(display);
    QStringList ids;
    for (const QString& id : x.VisibleWindows())
        if (expression.match(x.Name(id)).hasMatch())
            ids << id;
    return ids.join(QLatin1Char('\n'));
}

// The window's title; empty when it has none or is gone.
inline QString WindowName(const QString& display, const QString& id)
{
    return XOn(display).Name(id);
}

// Ends a child at the end of the test, whatever happened before. It is asked to end first, so that an X server
// removes its socket file; what does not end in time is killed.
struct ChildGuard
{
    QProcess& process;
    ~ChildGuard()
    {
        if (process.state() != QProcess::NotRunning) {
            process.terminate();
            if (!process.waitForFinished(3000)) {
                process.kill();
                process.waitForFinished();
            }
        }
    }
};

class ProgramUnderX : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A missing tool fails the test by its package's name: skipping would hide that nothing was checked.
        const struct
        {
            const char* program;
            const char* package;
        } tools[] = {{"Xvfb", "xvfb"}, {"xdotool", "xdotool"}, {"import", "imagemagick"}};
        for (const auto& tool : tools)
            ASSERT_FALSE(QStandardPaths::findExecutable(QLatin1String(tool.program)).isEmpty())
                << "'" << tool.program << "' not found: install the package " << tool.package;
        for (const char* folder : {"home", "config", "data", "cache", "tmp", "runtime", "work"})
            ASSERT_TRUE(QDir().mkpath(fSandbox.filePath(QLatin1String(folder))));
        ASSERT_TRUE(QFile::setPermissions(fSandbox.filePath(QStringLiteral("runtime")),
                                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        // The running version counts as installed, so the program starts straight into its main window.
        ASSERT_TRUE(testinstall::WriteInstallMarker(fSandbox.filePath(QStringLiteral("data"))));
        fCurrent = this;
        CaseConnections() = &fConnections;
    }

public:
    ~ProgramUnderX() override
    {
        if (fCurrent == this)
            fCurrent = nullptr;
        if (CaseConnections() == &fConnections)
            CaseConnections() = nullptr;
    }

    // The running case, whose program's twin starts after an earlier run as well; null between cases.
    static ProgramUnderX* Current() { return fCurrent; }
    bool IsFirstStart() const { return fFirstStart; }

protected:
    // Before the first start in the sandbox, unless the case asked for a true first start: what an earlier run
    // leaves, so that the program starts as a later start (no welcome wizard). Once per sandbox; a configuration
    // the case wrote first stays as it is. The run lays its window out on the program's display, as the program's
    // first start would there.
    void PrepareEarlierRun(const QString& display)
    {
        if (fFirstStart || fEarlierRunDone)
            return;
        fEarlierRunDone = true;
        const std::string failure = earlierrun::Write(SandboxEnvironment(), display);
        ASSERT_TRUE(failure.empty()) << failure;
    }

    // The variables that put a run in the sandbox's folders.
    QProcessEnvironment SandboxEnvironment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), fSandbox.filePath(QStringLiteral("home")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), fSandbox.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), fSandbox.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), fSandbox.filePath(QStringLiteral("cache")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), fSandbox.filePath(QStringLiteral("runtime")));
        env.insert(QStringLiteral("TMPDIR"), fSandbox.filePath(QStringLiteral("tmp")));
        return env;
    }

    QString Work(const QString& name) const { return fSandbox.filePath(QStringLiteral("work/") + name); }

    // The sandbox's folders and the program's names for this process too, so that a twin made here reads and writes
    // the configuration the program started afterwards reads.
    void UseSandboxFolders() const
    {
        for (const auto& [variable, folder] :
             {std::pair{"HOME", "home"}, std::pair{"XDG_CONFIG_HOME", "config"}, std::pair{"XDG_DATA_HOME", "data"},
              std::pair{"XDG_CACHE_HOME", "cache"}})
            qputenv(variable, QFile::encodeName(fSandbox.filePath(QLatin1String(folder))));
        QCoreApplication::setOrganizationName(QStringLiteral("Glimtrax"));
        QCoreApplication::setApplicationName(QStringLiteral("Zyq Editor"));
    }

    // Starts a virtual X server and returns its display name, empty when it did not come up. On a busy machine a
    // program started as soon as the server named its display could not connect to it: the server is ready when
    // a client can. It never resets: a server resets when its last client goes (the probe here, too), and a
    // connection that comes meanwhile is refused. Keys do not repeat: on a busy machine xdotool's release of a key
    // can come late enough for the server to repeat it, and a repeated Return lands in the window below a dialog it
    // closed. The screen is width x height x depth.
    QString StartServer(const QString& screen = QStringLiteral("1280x1024x24"))
    {
        fServer.start(QStringLiteral("Xvfb"),
                      {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                       QStringLiteral("0"), screen, QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                       QStringLiteral("-noreset"), QStringLiteral("-r")});
        QByteArray out;
        WaitFor(
            [&] {
                fServer.waitForReadyRead(50);
                out += fServer.readAllStandardOutput();
                return out.contains('\n') || fServer.state() == QProcess::NotRunning;
            },
            kStartMs);
        const QByteArray number = out.trimmed();
        if (number.isEmpty())
            return QString();
        const QString display = QStringLiteral(":") + QString::fromLatin1(number);
        const bool ready =
            WaitFor([&] { return RunTool(QStringLiteral("xdotool"), {QStringLiteral("getdisplaygeometry")}, display); },
                    kStartMs);
        return ready ? display : QString();
    }

    // Starts the program on the display; extra holds variables that a test sets on top of the sandbox's.
    void StartProgram(const QString& display, const QStringList& arguments,
                      const QProcessEnvironment& extra = QProcessEnvironment())
    {
        PrepareEarlierRun(display);
        QProcessEnvironment env = SandboxEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
        // Test runs may ask for the offscreen platform; this child needs the real one.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        // The X keyboard library reads its strings past their terminator when strict string checks are on.
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("strict_string_checks=0"));
        env.insert(extra);
        fProgram.setProcessEnvironment(env);
        fProgram.setWorkingDirectory(Work(QString()));
        fProgram.start(fProgramFile.isEmpty() ? QString::fromUtf8(buildpaths::Program()) : fProgramFile, arguments);
    }

    // The program's state and what it printed, for a failure message. Nothing turns the event loop while a test
    // waits here, so the process object is asked first whether the program started and what it wrote.
    std::string ProgramReport()
    {
        fProgram.waitForStarted(1000);
        fProgram.waitForReadyRead(1000);
        fOut += fProgram.readAllStandardOutput();
        return "the program's state is " + std::to_string(int(fProgram.state())) + " (error " +
               std::to_string(int(fProgram.error())) + ", exit code " + std::to_string(fProgram.exitCode()) +
               ", status " + std::to_string(int(fProgram.exitStatus())) + ") and it printed:\n" + fOut.toStdString() +
               fProgram.readAllStandardError().toStdString();
    }

    bool WaitForOutput(const QByteArray& line, int ms)
    {
        return WaitFor(
                   [&] {
                       fProgram.waitForReadyRead(50);
                       fOut += fProgram.readAllStandardOutput();
                       return fOut.contains(line) || fProgram.state() == QProcess::NotRunning;
                   },
                   ms) &&
               fOut.contains(line);
    }

    // Remembers the visible window of that title (the splash screen has a title of its own); false while none.
    // The names of the display's visible windows, for a failure's message.
    QString ShownTitles(const QString& display)
    {
        QStringList names;
        for (const QString& id : VisibleWindows(display)) {
            const QString name = WindowName(display, id);
            if (!name.isEmpty())
                names << QLatin1Char('"') + name + QLatin1Char('"');
        }
        return names.join(QStringLiteral(", "));
    }

    bool FindWindow(const QString& display, const QString& title)
    {
        for (const QString& id : VisibleWindows(display)) {
            const QString name = WindowName(display, id);
            if (name.startsWith(QLatin1String("Zyq Editor"), Qt::CaseInsensitive) && name == title) {
                fWindowId = id;
                return true;
            }
        }
        return false;
    }

    // The title of the window found.
    QString Title(const QString& display) { return WindowName(display, fWindowId); }

    void Keys(const QString& display, const QStringList& keys)
    {
        ASSERT_EQ(Tool(QStringLiteral("xdotool"),
                       QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("50")} + keys,
                       display),
                  QString());
    }

    // Whether the title of the window found comes to be title before the time-out.
    bool WaitForTitle(const QString& display, const QString& title, int ms = kStepMs)
    {
        return WaitFor([&] { return Title(display) == title; }, ms);
    }

    // The ids of the display's visible windows, the root's among them; a window destroyed while the list is made
    // is left out. Empty when the display cannot be reached.
    QStringList VisibleWindows(const QString& display) { return XOn(display).VisibleWindows(); }

    // The id of the visible window of that exact title, once one shows; empty after the time-out.
    QString WindowTitled(const QString& display, const QString& title, int ms = kStepMs)
    {
        QString found;
        WaitFor(
            [&] {
                for (const QString& id : VisibleWindows(display))
                    if (WindowName(display, id) == title)
                        found = id;
                return !found.isEmpty();
            },
            ms);
        return found;
    }

    // Whether the window is no longer visible before the time-out.
    bool WindowGone(const QString& display, const QString& window)
    {
        return WaitFor([&] { return !VisibleWindows(display).contains(window); }, kStepMs);
    }

    // Types path over what the name field of the file dialog that has the keyboard holds, and presses Return. A
    // Return that only took the path completer's suggestion leaves the dialog open with the keyboard: then once
    // more. Not when another window took the keyboard (a question the dialog asked), and not before a slow program
    // has had time to close the dialog: a second Return would land in the window below.
    void EnterPath(const QString& display, const QString& dialog, const QString& path)
    {
        Keys(display, {QStringLiteral("ctrl+a")});
        TypeText(display, path, 30);
        if (::testing::Test::HasFatalFailure())
            return;
        Keys(display, {QStringLiteral("Return")});
        if (!WaitFor([&] { return !VisibleWindows(display).contains(dialog); }, 5000) && XOn(display).Focus() == dialog)
            Keys(display, {QStringLiteral("Return")});
    }

    // The window that shows after the keys; empty when none came.
    QString NewWindowAfter(const QString& display, const QStringList& keys)
    {
        const QStringList before = VisibleWindows(display);
        Keys(display, keys);
        return NewWindowSince(display, before);
    }

    // The dialog that shows after the keys; empty when none came. A popup that shows with it (its name field's
    // completer) is a window of its own too, named after the program alone or not yet named; taken for the dialog,
    // it would be the window a caller waits to see closed.
    QString NewDialogAfter(const QString& display, const QStringList& keys)
    {
        // A window not named yet may be that popup too: it is asked again on the next round.
        return NewWindowAfterWhere(display, keys, [&](const QString& id) {
            const QString name = WindowName(display, id);
            return !name.isEmpty() && name != QLatin1String("Zyq Editor");
        });
    }

    // Writes the template results grid to csv through its context menu's export, every node opened first (Ctrl+J
    // gives the grid the keyboard; the menu's "x" expands all, "v" exports). The export dialog's id, or empty when
    // none came in three tries; the caller waits for the file.
    QString ExportResults(const QString& display, const QString& csv)
    {
        for (int attempt = 0; attempt < 3; ++attempt) {
            Focus(display);
            Keys(display, {QStringLiteral("ctrl+j")});
            QThread::msleep(300);
            if (NewWindowAfter(display, {QStringLiteral("shift+F10")}).isEmpty())
                continue;
            Keys(display, {QStringLiteral("x")});
            QThread::msleep(300);
            if (NewWindowAfter(display, {QStringLiteral("shift+F10")}).isEmpty())
                continue;
            const QString dialog = NewWindowAfter(display, {QStringLiteral("v")});
            if (dialog.isEmpty()) {
                Keys(display, {QStringLiteral("Escape")});
                continue;
            }
            Tool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), dialog}, display);
            QThread::msleep(300);
            Keys(display, {QStringLiteral("ctrl+a")});
            TypeText(display, csv, 30);
            Keys(display, {QStringLiteral("Return")});
            return dialog;
        }
        return QString();
    }

    // The window that shows after keys that choose a menu bar's entry (the menu's Alt key first), once one shows;
    // empty when none came. The menu's own popup shows first and, on a busy machine, may still be up when the
    // windows are listed; taken for the window, it would have no place, as the toolkit destroys it when it closes.
    // The entry's keys wait for that popup (OpenMenu).
    QString NewWindowAfterMenu(const QString& display, const QStringList& keys)
    {
        if (keys.size() < 2 || OpenMenu(display, keys.first()).isEmpty())
            return QString();
        return NewWindowAfterWhere(display, keys.mid(1), [&](const QString& id) { return IsPopup(display, id) == 0; });
    }

    // Whether the window is a popup (a menu, a tool tip, a completer's list): one the X server lets place itself,
    // override-redirect. 1 for a popup, 0 for another window, -1 for a window gone meanwhile.
    static int IsPopup(const QString& display, const QString& id) { return XOn(display).IsPopup(id); }

    // The popup of the main window's menu that the Alt key (alt+letter) opens, once it shows; empty, with a
    // failure, when none came. The X server hands the main window the keyboard before the program has taken it in:
    // a key sent in between is lost, nothing opens, and the entry's keys after it land in the document. The
    // popup is what tells that the key arrived. Without one in the step's time the window is given the keyboard
    // afresh (through the root window, so that the program sees it come) and the key is pressed once more.
    QString OpenMenu(const QString& display, const QString& altKey)
    {
        const auto popup = [&](const QString& id) { return IsPopup(display, id) == 1; };
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (attempt > 0) {
                const QString root = QRegularExpression(QStringLiteral("Window id: (0x[0-9a-f]+)"))
                                         .match(Tool(QStringLiteral("xwininfo"), {QStringLiteral("-root")}, display))
                                         .captured(1);
                Tool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), root},
                     display);
                Focus(display);
                WaitForKeyboard(display, fWindowId);
            }
            const QStringList before = VisibleWindows(display);
            Keys(display, {altKey});
            const QString shown = NewWindowSinceWhere(display, before, popup);
            if (!shown.isEmpty())
                return shown;
        }
        ADD_FAILURE() << altKey.toStdString() << " opened no menu; the keyboard is with "
                      << XOn(display).Focus().toStdString() << " (the main window is " << fWindowId.toStdString()
                      << ")";
        return QString();
    }

    // A main-window menu entry by its keys (alt+letter, then the entry's): the entry's keys go once the menu shows,
    // so that none lands in the document. False, with a failure, when no menu came.
    bool MenuKeys(const QString& display, const QStringList& keys)
    {
        if (keys.isEmpty() || OpenMenu(display, keys.first()).isEmpty())
            return false;
        Keys(display, keys.mid(1));
        return true;
    }

    // A window that shows after the keys and that counts, once one does; empty when none came.
    QString NewWindowAfterWhere(const QString& display, const QStringList& keys,
                                const std::function<bool(const QString& id)>& counts)
    {
        const QStringList before = VisibleWindows(display);
        Keys(display, keys);
        return NewWindowSinceWhere(display, before, counts);
    }

    // A visible window that is not one of before, once one shows; empty when none came within ms.
    QString NewWindowSince(const QString& display, const QStringList& before, int ms = kStepMs)
    {
        return NewWindowSinceWhere(
            display, before, [](const QString&) { return true; }, ms);
    }

    // A visible window that is not one of before and that counts, once one shows; empty when none came within ms.
    QString NewWindowSinceWhere(const QString& display, const QStringList& before,
                                const std::function<bool(const QString& id)>& counts, int ms = kStepMs)
    {
        QString shown;
        WaitFor(
            [&] {
                for (const QString& id : VisibleWindows(display))
                    if (!before.contains(id) && counts(id))
                        shown = id;
                return !shown.isEmpty();
            },
            ms);
        return shown;
    }

    // A visible window that is not one of before, once one shows and has the keyboard: a dialog or message box, not
    // a menu that opened on the way (a menu takes no keyboard focus, and shows under the program's name as a box
    // does). Empty when none came within ms.
    QString NewWindowWithKeyboard(const QString& display, const QStringList& before, int ms = kStepMs)
    {
        QString shown;
        WaitFor(
            [&] {
                const QString focus = XOn(display).Focus();
                if (!focus.isEmpty() && !before.contains(focus) && VisibleWindows(display).contains(focus))
                    shown = focus;
                return !shown.isEmpty();
            },
            ms);
        return shown;
    }

    // Starts the program with the arguments after -debug, waits for its start-up and its window of that title, and
    // focuses it.
    bool StartShowing(const QString& display, const QStringList& arguments, const QString& title,
                      const QProcessEnvironment& extra = QProcessEnvironment())
    {
        StartProgram(display, QStringList{QStringLiteral("-debug")} + arguments, extra);
        if (!WaitForOutput("Finished Startup", kStartMs)) {
            ADD_FAILURE() << fOut.toStdString() << fProgram.readAllStandardError().toStdString();
            return false;
        }
        if (!WaitFor([&] { return FindWindow(display, title); }, kStartMs)) {
            ADD_FAILURE() << "no window titled " << title.toStdString();
            return false;
        }
        Focus(display);
        fWindowRect = Geometry(display);
        return !fWindowRect.isEmpty();
    }

    // Starts the program on the files names (the last one current), waits for its window and focuses it.
    bool StartOn(const QString& display, const QStringList& names,
                 const QProcessEnvironment& extra = QProcessEnvironment())
    {
        return StartShowing(display, names, QStringLiteral("Zyq Editor - ") + Work(names.last()), extra);
    }

    // Starts the program again without files: the previous run's layout comes back with current (a work file's
    // name) in front. Waits for its window and focuses it.
    bool StartAgain(const QString& display, const QString& current)
    {
        return StartShowing(display, {}, QStringLiteral("Zyq Editor - ") + Work(current));
    }

    // Starts the program without files, waits for its window and focuses it.
    bool StartEmpty(const QString& display) { return StartShowing(display, {}, QStringLiteral("Zyq Editor")); }

    // No window manager: the main window takes the keyboard only when told.
    void Focus(const QString& display)
    {
        Tool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), fWindowId}, display);
    }

    // A dialog is mapped before the program moves the keyboard to it; keys sent in between reach the blocked main
    // window and are dropped (a mnemonic lost, the next letter typed into the dialog).
    bool WaitForKeyboard(const QString& display, const QString& id, int ms = kStepMs)
    {
        return WaitFor([&] { return XOn(display).Focus() == id; }, ms);
    }

    // Whether pictures of the display come to show the keyboard's frame (GrabProbe::FocusFrame) at place in the window
    // before the step's deadline; the last one is kept as grab.
    bool ShowsFrameAt(const QString& display, const QString& window, const QRect& place, const QString& grab)
    {
        const QRect placed = place.translated(Geometry(display, window).topLeft());
        const QImage shot = ShotUntil([&] { return Shot(display, grab); },
                                      [&](const QImage& image) { return GrabProbe::FocusFrame(image, placed); });
        return !shot.isNull() && GrabProbe::FocusFrame(shot, placed);
    }

    // Waits until the program itself has taken the keyboard in the window, not only the X server: keys sent in
    // between are lost. The frame on the dialog's default push button (at button, in the window) is drawn only once
    // the program activated the window; it marks the focused push button, or the default one while the focus is in
    // a field that is no push button. False, with a failure, when it never shows.
    bool TakesKeyboard(const QString& display, const QString& window, const QRect& button, const QString& grab,
                       int ms = kStepMs)
    {
        if (!WaitForKeyboard(display, window, ms)) {
            ADD_FAILURE() << "the window " << window.toStdString()
                          << " never had the keyboard; shown: " << ShownTitles(display).toStdString();
            return false;
        }
        if (!ShowsFrameAt(display, window, button, grab)) {
            ADD_FAILURE() << "the window " << window.toStdString() << " never showed the focus frame of its button at "
                          << button.x() << "," << button.y() << " (see " << grab.toStdString() << ")";
            return false;
        }
        return true;
    }

    // Keys for a window the test found: without a window manager nothing hands it the keyboard, and keys sent before
    // it has it go to the window that had it.
    void KeysTo(const QString& display, const QString& id, const QStringList& keys)
    {
        Tool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), id}, display);
        WaitForKeyboard(display, id);
        Keys(display, keys);
    }

    // What is on the screen, for a failure's message: the visible windows' names, what more adds, a picture kept as
    // name, and the program's state and output.
    std::string ScreenReport(const QString& display, const QString& name, const std::string& more = std::string())
    {
        std::string text = "windows:";
        for (const QString& id : VisibleWindows(display))
            text += " [" + WindowName(display, id).toStdString() + "]";
        Shot(display, name);
        return text + "\n" + more + (more.empty() ? "" : "\n") + ProgramReport();
    }

    // The program's main window, or the window id.
    QRect Geometry(const QString& display, const QString& id = QString())
    {
        return XOn(display).Geometry(id.isEmpty() ? fWindowId : id);
    }

    // The file as saved once it equals the expected bytes, or the last bytes seen.
    QByteArray SavedAs(const QString& path, const QByteArray& expect)
    {
        QByteArray seen;
        WaitFor(
            [&] {
                seen = ReadFile(path);
                return seen == expect;
            },
            kStepMs);
        return seen;
    }

    // The screen, kept under the name in the grab folder; taken again while the display cannot be read.
    QImage Shot(const QString& display, const QString& name)
    {
        const QString path = GrabDir() + QLatin1Char('/') + name;
        QFile::remove(path);
        QImage shot;
        WaitFor(
            [&] {
                shot = RootPicture(display);
                return !shot.isNull();
            },
            kStepMs);
        RealWindow::KeepPicture(shot, path);
        return shot;
    }

    // The lines of a message box's text: each selected by a triple click down the box's middle and read from the
    // X selection. A triple click that a loaded program takes in too slowly is a double click, which selects a
    // word: what another line holds is not a line of its own.
    QString BoxText(const QString& display, const QString& box)
    {
        Tool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), box}, display);
        QThread::msleep(200);
        const QRect r = Geometry(display, box);
        const auto selection = [&display] { return ClipboardText(display, true); };
        // What was selected before: a click beside a short text selects nothing new.
        const QString before = selection();
        QStringList lines;
        for (int y = r.top() + 12; y < r.bottom() - 40; y += 8) {
            // Down the middle, and just right of the icon for a text shorter than half the box.
            for (int x : {r.center().x(), r.left() + 80}) {
                if (!ClickAt(display, QPoint(x, y), 1, 3))
                    continue;
                QThread::msleep(100);
                const QString line = selection();
                if (!line.isEmpty() && line != before && !lines.contains(line))
                    lines << line;
            }
        }
        QStringList whole;
        for (const QString& line : lines) {
            const bool part = std::any_of(lines.cbegin(), lines.cend(), [&line](const QString& other) {
                return other != line && other.contains(line);
            });
            if (!part)
                whole << line;
        }
        return whole.join(QLatin1Char('\n'));
    }

    // Set by a case of the first start itself before the program starts: no earlier run is prepared.
    bool fFirstStart = false;
    QTemporaryDir fSandbox;
    QProcess fServer;
    QProcess fProgram;
    QByteArray fOut;
    QString fWindowId;
    // The program file StartProgram runs; empty: the built one.
    QString fProgramFile;
    QRect fWindowRect;

private:
    bool fEarlierRunDone = false;
    XConnections fConnections;
    static inline ProgramUnderX* fCurrent = nullptr;
};

} // namespace realwindow
