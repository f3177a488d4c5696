#pragma once

#include <QAbstractNativeEventFilter>

// The application's native event filter: every native event goes on to the toolkit.
class RAbstractNativeEventFilter : public QAbstractNativeEventFilter
{
public:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
};
