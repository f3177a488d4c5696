#pragma once

// A step may leave work queued on this thread's event loop, as a posted call or a zero timer; what a test reads
// afterwards must come after that work.

#include <QMetaObject>
#include <QObject>
#include <QTest>
#include <QTimer>

// Turns this thread's events until a posted call and a zero timer, both queued now, have run: each kind runs in the
// order it was queued, so what was queued before has run by then. False when that took longer than ms.
inline bool EventsCaughtUp(int ms = 5000)
{
    QObject context;
    bool posted = false;
    bool fired = false;
    QMetaObject::invokeMethod(
        &context, [&posted] { posted = true; }, Qt::QueuedConnection);
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &context, [&fired] { fired = true; });
    timer.start(0);
    return QTest::qWaitFor([&] { return posted && fired; }, ms);
}
