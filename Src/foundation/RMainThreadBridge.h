#pragma once

#include <QObject>
#include <QString>

// Carries the message functions' calls from worker threads to the main thread. It lives on the main thread;
// the box signals block the emitting thread until the slot has returned (so they must never be emitted on the
// main thread), the status signals are queued and return at once.
class RMainThreadBridge : public QObject
{
    Q_OBJECT

public:
    // Created on first use from any thread and moved to the application's thread; never destroyed. The main
    // window may call it at start-up so that the object is made there.
    static RMainThreadBridge* Instance();

signals:
    void onShowInfo(const QString& text);
    void onShowWarning(const QString& text);
    void onShowError(const QString& text);
    void onShowFatalError(const QString& text);
    void onShowStatusMessage(const QString& text, int hold);
    void onShowStatusWarning(const QString& text, int holdMs, int wait);
    void onShowStatusOverride(const QString& text);
    void onReplaceStatusMessage(const QString& text, int hold);
    void onClearStatusMessage();

public slots:
    void On_ShowInfo(const QString& text);
    void On_ShowWarning(const QString& text);
    void On_ShowError(const QString& text);
    void On_ShowFatalError(const QString& text);
    void On_ShowStatusMessage(const QString& text, int hold);
    void On_ShowStatusWarning(const QString& text, int holdMs, int wait);
    void On_ShowStatusOverride(const QString& text);
    void On_ReplaceStatusMessage(const QString& text, int hold);
    void On_ClearStatusMessage();

private:
    RMainThreadBridge();
};
