#include "RMainThreadBridge.h"

#include "RAssert.h"
#include "RMessages.h"

#include <QCoreApplication>

RMainThreadBridge::RMainThreadBridge()
{
    connect(this, &RMainThreadBridge::onShowStatusMessage, this, &RMainThreadBridge::On_ShowStatusMessage);
    connect(this, &RMainThreadBridge::onShowStatusWarning, this, &RMainThreadBridge::On_ShowStatusWarning);
    connect(this, &RMainThreadBridge::onShowStatusOverride, this, &RMainThreadBridge::On_ShowStatusOverride);
    connect(this, &RMainThreadBridge::onReplaceStatusMessage, this, &RMainThreadBridge::On_ReplaceStatusMessage);
    connect(this, &RMainThreadBridge::onClearStatusMessage, this, &RMainThreadBridge::On_ClearStatusMessage);
}

RMainThreadBridge* RMainThreadBridge::Instance()
{
    static RMainThreadBridge* const instance = [] {
        QCoreApplication* app = QCoreApplication::instance();
        R_ASSERT(app);
        auto* bridge = new RMainThreadBridge;
        // Made on a worker, the object is pushed to the main thread before anyone can emit through it.
        if (bridge->thread() != app->thread())
            bridge->moveToThread(app->thread());
        return bridge;
    }();
    return instance;
}

void RMainThreadBridge::On_ShowStatusMessage(const QString& text, int hold)
{
    R_ShowStatusMessage(text, hold);
}

void RMainThreadBridge::On_ShowStatusWarning(const QString& text, int holdMs, int wait)
{
    R_ShowStatusWarning(text, holdMs, wait);
}

void RMainThreadBridge::On_ShowStatusOverride(const QString& text)
{
    R_ShowStatusOverride(text);
}

void RMainThreadBridge::On_ReplaceStatusMessage(const QString& text, int hold)
{
    R_ReplaceStatusMessage(text, hold);
}

void RMainThreadBridge::On_ClearStatusMessage()
{
    R_ClearStatusMessage();
}
