#pragma once

#include <QAbstractNativeEventFilter>

// The application's native event filter: it lets every native event through to the toolkit. The main window
// installs it on the application object. Main thread only.
class RAbstractNativeEventFilter : public QAbstractNativeEventFilter
{
public:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
};
