#pragma once

#include <QObject>
#include <QString>

// Carries the status-bar message functions' calls from worker threads to the main thread. It lives on the main
// thread; the signals are queued and return at once (boxes, which wait, go through RMainThreadCall).
class RMainThreadBridge : public QObject
{
    Q_OBJECT

public:
    // Created on first use from any thread and moved to the application's thread; never destroyed. The main
    // window may call it at start-up so that the object is made there.
    static RMainThreadBridge* Instance();

signals:
    void onShowStatusMessage(const QString& text, int hold);
    void onShowStatusWarning(const QString& text, int holdMs, int wait);
    void onShowStatusOverride(const QString& text);
    void onReplaceStatusMessage(const QString& text, int hold);
    void onClearStatusMessage();

public slots:
    void On_ShowStatusMessage(const QString& text, int hold);
    void On_ShowStatusWarning(const QString& text, int holdMs, int wait);
    void On_ShowStatusOverride(const QString& text);
    void On_ReplaceStatusMessage(const QString& text, int hold);
    void On_ClearStatusMessage();

private:
    RMainThreadBridge();
};
