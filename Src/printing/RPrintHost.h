#pragma once

#include <QRect>

class QWidget;

// What printing needs of the main window, which sits above it: the parent of its dialogs, the geometry the
// preview takes, and the cursor repair after a modal run. The main window installs itself at start-up
// (TFormPageSetup::SetHost).
class RPrintHost
{
public:
    virtual ~RPrintHost() = default;
    virtual QWidget* Window() = 0;
    virtual QRect WindowGeometry() = 0;
    virtual void FixCursor() = 0;
};
