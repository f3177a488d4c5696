#pragma once

// Shared by the message tests: a fake main window and a closer for the modal boxes they raise.

#include "RAppGlobals.h"
#include "RFrameWindow.h"
#include "RMainWindowLink.h"
#include "RMessages.h"
#include "RProgress.h"
#include "RSettings.h"
#include "RUtilCore.h"
#include "TurnEvents.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <thread>
#include <vector>

// Stands in for the main window: records what reaches its status bar and on which thread.
class FakeMainWindow : public RMainWindowLink
{
public:
    struct Call
    {
        QString what;
        QString text;
        int a = 0;
        int b = 0;
        bool onMainThread = false;

        bool operator==(const Call& o) const { return what == o.what && text == o.text && a == o.a && b == o.b; }
        friend void PrintTo(const Call& c, std::ostream* os)
        {
            *os << c.what.toStdString() << "(\"" << c.text.toStdString() << "\", " << c.a << ", " << c.b << ")";
        }
    };

    QObject object;
    QWidget* frame = nullptr;
    std::vector<Call> calls;
    QString shownText = QStringLiteral("Ready");
    bool highlighted = true;
    int titleBarMasks = -1;

    QObject* GetObject() override { return &object; }
    QWidget* GetFrameWindow() override { return frame; }
    void ShowStatusMessage(const QString& text, int hold) override { Record("message", text, hold); }
    void ShowStatusWarning(const QString& text, int holdMs, int wait) override
    {
        Record("warning", text, holdMs, wait);
    }
    void ShowStatusOverride(const QString& text) override { Record("override", text); }
    void ReplaceStatusMessage(const QString& text, int hold) override { Record("replace", text, hold); }
    void ClearStatusMessage() override { Record("clear", QString()); }
    QString GetStatusMessage() override { return shownText; }
    bool GetHighlightStatusBar() override { return highlighted; }
    void SaveFocus() override {}
    void RestoreFocus(int) override {}
    bool IsProgressVisible() override { return false; }
    void On_UpdateProgressBar() override {}
    void EnableTitleBarMasks(bool on) override { titleBarMasks = on ? 1 : 0; }

private:
    void Record(const char* what, const QString& text, int a = 0, int b = 0)
    {
        calls.push_back({QString::fromLatin1(what), text, a, b, QThread::currentThread() == qApp->thread()});
    }
};

// What a message box showed when the closer found it.
struct SeenBox
{
    QString text;
    QString title;
    QString labelText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    Qt::TextFormat labelFormat = Qt::AutoText;
    bool selectable = false;
    bool onTop = false;
    QWidget* parent = nullptr;
    QRect geometry;
    bool waitCursor = false;
    int pauseCount = -1;
    bool workerReturned = false;
};

using BoxAction = std::function<void(QMessageBox*)>;

inline void PressEsc(QMessageBox* box)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(box, &press);
}

inline BoxAction Press(const QString& buttonText)
{
    return [buttonText](QMessageBox* box) {
        for (QAbstractButton* button : box->buttons()) {
            if (button->text() == buttonText) {
                button->click();
                return;
            }
        }
        ADD_FAILURE() << "no button " << buttonText.toStdString();
        PressEsc(box);
    };
}

// Closes every modal message box that appears while it lives, from zero-delay timers of the main thread's
// event loop (which the box's own modal loop turns). The action runs one posted event after the box is found, so
// that the box's own first deferred layout pass has happened.
class BoxCloser
{
public:
    explicit BoxCloser(BoxAction action = PressEsc) : fAction(std::move(action)) { Arm(0); }

    std::function<void(SeenBox&)> onSeen; // extra recording, run before the action
    std::vector<SeenBox> seen;

private:
    void Arm(int ms)
    {
        QTimer::singleShot(ms, &fContext, [this] { Poll(); });
    }

    void Poll()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || box == fHandled) {
            Arm(1);
            return;
        }
        fHandled = box;
        QTimer::singleShot(0, box, [this, box] {
            SeenBox s;
            s.text = box->text();
            s.title = box->windowTitle();
            s.icon = box->icon();
            for (QAbstractButton* button : box->buttons())
                s.buttons << button->text();
            if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
                s.labelText = label->text();
                s.labelFormat = label->textFormat();
            }
            s.selectable = box->textInteractionFlags().testFlag(Qt::TextSelectableByMouse);
            s.onTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            s.parent = box->parentWidget();
            s.geometry = box->geometry();
            s.waitCursor = R_IsWaitCursorShown();
            if (onSeen)
                onSeen(s);
            seen.push_back(s);
            fAction(box);
            Arm(0);
        });
    }

    BoxAction fAction;
    QObject fContext;
    QPointer<QMessageBox> fHandled;
};

// A worker on a plain std::thread: joining it orders its writes before the test's reads in a way that
// ThreadSanitizer sees, which QThread's own waiting (inside the uninstrumented Qt library) does not show it.
class Worker
{
public:
    explicit Worker(std::function<void()> body)
        : fThread([this, body = std::move(body)] {
              body();
              fDone = true;
          })
    {
    }
    ~Worker()
    {
        if (fThread.joinable())
            fThread.join();
    }
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    // Blocks this thread without turning its events, as QThread::wait would. False when the worker is still
    // running after the time-out.
    bool WaitBlocking(int timeoutMs)
    {
        QDeadlineTimer deadline(timeoutMs);
        while (!fDone && !deadline.hasExpired())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return Join();
    }

    // The only way to wait for a worker that may show a box: turn the main thread's events meanwhile.
    bool WaitThroughEventLoop(int timeoutMs = 60000)
    {
        QDeadlineTimer deadline(timeoutMs);
        while (!fDone && !deadline.hasExpired())
            TurnEvents();
        return Join();
    }

private:
    bool Join()
    {
        if (!fDone)
            return false;
        fThread.join();
        return true;
    }

    std::atomic<bool> fDone{false};
    std::thread fThread;
};

class MessagesFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fSavedSuppress = gSuppressErrors;
        fSavedExitCode = gExitCode;
        fSavedStyle = gSettings->floatingTabGroupStyle;
        gSuppressErrors = false;
        gExitCode = 0;
    }

    void TearDown() override
    {
        // Nothing queued by one test may reach the next one's window.
        QCoreApplication::sendPostedEvents();
        R_SetMainWindowLink(nullptr);
        gSuppressErrors = fSavedSuppress;
        gExitCode = fSavedExitCode;
        gSettings->floatingTabGroupStyle = fSavedStyle;
    }

    void Register() { R_SetMainWindowLink(&fWindow); }

    FakeMainWindow fWindow;

private:
    bool fSavedSuppress = false;
    int fSavedExitCode = 0;
    int fSavedStyle = 0;
};
