#pragma once

// Helpers of the tests that drive the program's windows on a real X server, in their own process or in the
// program's: keys, text and clicks sent through the X server as a user's devices send them, the files a case reads
// and writes, the window shown and exposed, pictures of the screen kept in ZYQ_GRAB_DIR, where a window or a
// view's items lie on the screen, helper programs run on the X server, and drivers that act on a dialog from inside
// its modal loop.

#include "RProgress.h"
#include "TurnEvents.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMessageBox>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QScreen>
#include <QSize>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <optional>
#include <vector>

namespace RealWindow {

// Keys through the X server, as a user's keyboard sends them.
inline bool XKeys(const QStringList& keys)
{
    return QProcess::execute(QStringLiteral("xdotool"),
                             QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("80")} +
                                 keys) == 0;
}

inline bool XType(const QString& text)
{
    return QProcess::execute(QStringLiteral("xdotool"),
                             {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("60"), text}) == 0;
}

// A click of the mouse button at a point of the screen; the pointer rests there first, so that the widget under it
// has seen it enter.
inline bool XClick(const QPoint& global, int button = 1)
{
    return QProcess::execute(QStringLiteral("xdotool"),
                             {QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y()),
                              QStringLiteral("sleep"), QStringLiteral("0.3"), QStringLiteral("click"),
                              QString::number(button)}) == 0;
}

inline QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The output of a tool run on a file or folder. The bound only ends a tool that hangs.
inline QByteArray ToolOutput(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return process.readAllStandardOutput();
}

// The window at the size (and the place, when given), shown and active, once the X server has exposed it.
inline bool ShowActive(QWidget* window, const QSize& size, std::optional<QPoint> place = std::nullopt)
{
    if (place)
        window->move(*place);
    window->resize(size);
    window->show();
    window->activateWindow();
    QElapsedTimer clock;
    clock.start();
    while (!window->windowHandle() || !window->windowHandle()->isExposed()) {
        if (clock.elapsed() > 5000)
            return false;
        TurnEvents();
    }
    return true;
}

// The progress objects the application makes at start-up, made for a test when no one has made them; those made
// here go when it does.
class StartUpProgress
{
public:
    StartUpProgress() : fOwn(!RProgress::FindProgress())
    {
        if (fOwn)
            RProgress::CreateProgress();
    }
    ~StartUpProgress()
    {
        if (fOwn)
            RProgress::DestroyProgress();
    }
    StartUpProgress(const StartUpProgress&) = delete;
    StartUpProgress& operator=(const StartUpProgress&) = delete;

private:
    bool fOwn;
};

// Keeps a picture as a PNG at zlib's fastest level (quality 80 to the toolkit): a third less time than the default
// for a tenth more bytes, and a run keeps hundreds of full screens.
inline void KeepPicture(const QImage& image, const QString& path)
{
    image.save(path, "PNG", 80);
}

// Where the pictures of a run are kept: ZYQ_GRAB_DIR, or the temporary folder outside ctest.
inline QString GrabDir()
{
    QString dir = qEnvironmentVariable("ZYQ_GRAB_DIR");
    if (dir.isEmpty())
        dir = QDir::tempPath();
    QDir().mkpath(dir);
    return dir;
}

// Where the picture of that name is kept in the grab folder; one an earlier run left there is gone first, so that a
// run that makes none leaves none.
inline QString GrabPath(const QString& name)
{
    const QString path = GrabDir() + QLatin1Char('/') + name;
    QFile::remove(path);
    return path;
}

// The widget's part of the screen as the X server shows it once the widget has painted, kept under the name in the
// grab folder.
inline QImage WidgetShot(QWidget* widget, const QString& name)
{
    QCoreApplication::processEvents();
    widget->repaint();
    QGuiApplication::sync();
    const QPoint origin = widget->mapToGlobal(QPoint(0, 0));
    const QImage image = widget->screen()
                             ->grabWindow(0, origin.x(), origin.y(), widget->width(), widget->height())
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    KeepPicture(image, GrabPath(name));
    return image;
}

// The window sized by the X server, as a user's drag of its border sizes it.
inline bool XResize(const QWidget* window, const QSize& size)
{
    return QProcess::execute(QStringLiteral("xdotool"),
                             {QStringLiteral("windowsize"), QString::number(window->winId()),
                              QString::number(size.width()), QString::number(size.height())}) == 0;
}

// Runs one of the tests' helper programs in a window of this X server to its successful end, its output passed on,
// the leak suppressions it needs given (the desktop libraries it loads keep some of their memory to the end).
// Empty when it ended well, else what went wrong.
inline QString RunOnX(const QString& program, const QStringList& arguments, const QString& leakSuppressions)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("LSAN_OPTIONS"), QStringLiteral("suppressions=") + leakSuppressions);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(program, arguments);
    if (!child.waitForFinished(120000)) {
        child.kill();
        child.waitForFinished();
        return program + QStringLiteral(" did not end");
    }
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return program + QStringLiteral(" failed (exit code %1)").arg(child.exitCode());
    return QString();
}

// The whole screen once it holds still: the repaints posted so far are drawn and two pictures taken a turn of the
// events apart agree. A screen that keeps changing (a blinking caret) gives its latest picture after ms.
inline QImage SettledScreen(int ms = 5000)
{
    const auto grab = [] {
        QGuiApplication::sync();
        return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
    };
    // A turn of the events: what they hold is handled, and what they start has 100 ms to be drawn.
    const auto turn = [] {
        QElapsedTimer turning;
        turning.start();
        while (turning.elapsed() < 100)
            TurnEvents(10);
    };
    QElapsedTimer clock;
    clock.start();
    turn();
    QImage last = grab();
    while (clock.elapsed() < ms) {
        turn();
        QImage next = grab();
        if (next == last)
            return next;
        last = std::move(next);
    }
    return last;
}

// The settled screen, kept under the name in the grab folder.
inline QImage Shot(const QString& name)
{
    const QImage shot = SettledScreen();
    KeepPicture(shot, GrabDir() + QLatin1Char('/') + name);
    return shot;
}

// The absolute rectangle xwininfo reports of a window, from its output; -1 for a field it lacks.
inline QRect XWinInfoRect(const QString& info)
{
    const auto field = [&](const char* name) {
        const QString key = QString::fromLatin1(name);
        for (const QString& line : info.split(QLatin1Char('\n'))) {
            const QString trimmed = line.trimmed();
            if (trimmed.startsWith(key))
                return trimmed.mid(key.size()).trimmed().toInt();
        }
        return -1;
    };
    return QRect(field("Absolute upper-left X:"), field("Absolute upper-left Y:"), field("Width:"), field("Height:"));
}

// The screen rectangle of a row of a view, across its whole viewport.
inline QRect RowOnScreen(const QAbstractItemView* view, int row)
{
    const QRect cell = view->visualRect(view->model()->index(row, 0));
    return QRect(view->viewport()->mapToGlobal(QPoint(0, cell.top())), QSize(view->viewport()->width(), cell.height()));
}

inline QRect CellOnScreen(const QAbstractItemView* view, int row, int column)
{
    const QRect cell = view->visualRect(view->model()->index(row, column));
    return QRect(view->viewport()->mapToGlobal(cell.topLeft()), cell.size());
}

// Runs step() every turn of a 50 ms timer until it says it is done, from inside whatever loop turns the events (a
// modal dialog's, a long job's). A step that turns the events itself is not entered again from inside them.
class Poller : public QObject
{
public:
    explicit Poller(std::function<bool()> step) : fStep(std::move(step))
    {
        connect(&fTimer, &QTimer::timeout, this, &Poller::Poll);
        fTimer.start(50);
    }

    bool done = false;

private:
    void Poll()
    {
        if (done || fBusy)
            return;
        fBusy = true;
        done = fStep();
        fBusy = false;
    }

    std::function<bool()> fStep;
    QTimer fTimer;
    bool fBusy = false;
};

// Acts on a window from inside the modal loop that shows it: window() names the window looked for (null while
// there is none); once it is visible and has the keyboard, act() runs, until it says it is done. Without a window
// manager nothing hands a new window the keyboard, so the driver does.
class WindowDriver
{
public:
    WindowDriver(std::function<QWidget*()> window, std::function<bool(QWidget*)> act)
        : fPoller([window = std::move(window), act = std::move(act)] {
              QWidget* shown = window();
              if (!shown || !shown->isVisible())
                  return false;
              if (!shown->isActiveWindow()) {
                  shown->activateWindow();
                  return false;
              }
              return act(shown);
          })
    {
    }

    bool Done() const { return fPoller.done; }

private:
    Poller fPoller;
};

// Presses Return in a dialog once it is up and has the keyboard, after act() has noted what it shows.
inline std::function<bool(QWidget*)> PressReturn(std::function<void(QWidget*)> act = {})
{
    return [act = std::move(act)](QWidget* dialog) {
        if (act)
            act(dialog);
        return XKeys({QStringLiteral("Return")});
    };
}

// Runs steps on the active modal window as the modal loops come up: each step looks whether the window is the one
// it waits for and says once it has acted; done counts the steps that have.
class ModalSteps
{
public:
    using Step = std::function<bool(QWidget*)>;

    explicit ModalSteps(std::vector<Step> steps)
        : fSteps(std::move(steps)), fDriver([] { return QApplication::activeModalWidget(); },
                                            [this](QWidget* modal) {
                                                if (fSteps[done](modal))
                                                    ++done;
                                                return done >= fSteps.size();
                                            })
    {
    }

    size_t done = 0;

private:
    std::vector<Step> fSteps;
    WindowDriver fDriver;
};

// Answers each message box with Return through the X server, once it has the keyboard, and keeps its text. The box
// answered is watched, not just its address: the next box may be made where the deleted one was.
class BoxReturner
{
public:
    BoxReturner()
        : fDriver(
              [this]() -> QWidget* {
                  auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                  return box == fLast ? nullptr : box;
              },
              [this](QWidget* box) {
                  fLast = static_cast<QMessageBox*>(box);
                  texts << fLast->text();
                  XKeys({QStringLiteral("Return")});
                  return false;
              })
    {
    }

    QStringList texts;

private:
    QPointer<QMessageBox> fLast;
    WindowDriver fDriver;
};

} // namespace RealWindow
