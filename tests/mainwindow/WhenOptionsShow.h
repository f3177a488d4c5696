#pragma once

#include "FormOptions.h"

#include <QTimer>
#include <functional>

// Runs the step inside the options dialog once a command has shown it (the dialog runs modally, so the step is
// posted before the command and waits in the dialog's event loop).
inline void WhenOptionsShow(QObject* context, std::function<void(TFormOptions*)> step)
{
    QTimer::singleShot(0, context, [context, step] {
        if (FormOptions && FormOptions->isVisible())
            step(FormOptions);
        else
            WhenOptionsShow(context, step);
    });
}
