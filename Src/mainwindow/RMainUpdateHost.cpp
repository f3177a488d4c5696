#include "RMainUpdateHost.h"

#include "FormZyqEd.h"
#include "FormZyqEdWindow.h"
#include "RApplication.h"
#include "RFloatingDockWindow.h"

#include <QApplication>
#include <QSplashScreen>

bool RMainUpdateHost::IsNoDialogActive()
{
    QWidget* active = QApplication::activeWindow();
    if (!active)
        return false;
    return active == FormZyqEdWindow || active == fWindow->window() || active == FormSplash ||
           qobject_cast<RFloatingDockWindow*>(active) != nullptr;
}

void RMainUpdateHost::ReturnFocus()
{
    fWindow->RestoreFocus(1);
}
