#pragma once

#include <QRect>

class QWidget;

// What printing needs of the main window, which sits above it: the parent of its dialogs, the geometry the
// preview takes, the cursor repair after a modal run and the keyboard focus around the File menu's printing
// commands. The main window installs itself at start-up (TFormPageSetup::SetHost) and hands itself to
// RPrintCommands.
class RPrintHost
{
public:
    virtual ~RPrintHost() = default;
    virtual QWidget* Window() = 0;
    virtual QRect WindowGeometry() = 0;
    virtual void FixCursor() = 0;
    virtual void SaveFocus() = 0;
    virtual void ReturnFocus() = 0;
};
