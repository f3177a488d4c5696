#pragma once

#include "RTypes.h"

class QMenu;
class QString;

// What the status bar needs of the frame window that owns it, which lives in a higher layer: the menus and commands
// behind its fields and the panels that follow what the fields show. Field numbers are RStatusBar's. Main thread
// only.
class RStatusBarHost
{
public:
    virtual ~RStatusBarHost() = default;

    // The menu a click on the field opens, or null; asked once, when the fields are made.
    virtual QMenu* FieldMenu(int field) = 0;
    // The field's menu is about to open: the frame puts its commands in it (Position, Value, Size, Offset, Edit As
    // and Character Set).
    virtual void FillFieldMenu(int field, QMenu* menu) = 0;
    // A click on the Endian, Insert or Reload field runs the frame's command for it.
    virtual void FieldClicked(int field) = 0;
    // The shortcut of the command a click on the field runs, as the menus show it; empty for none.
    virtual QString FieldShortcut(int field) = 0;
    // The display name of the syntax of that id; empty when there is none.
    virtual QString SyntaxName(int id) = 0;
    // 1 insert, 0 overwrite, for the hex or the text views.
    virtual int InsertMode(bool hex) = 0;
    // The clipboard in use: 0 the system clipboard, 1 to 9 the numbered ones.
    virtual int ClipboardIndex() = 0;
    // The active document's cursor moved to position: the Find Results grid follows it.
    virtual void CursorShown(Rint64 position) = 0;
    // The active document shows another profile: the find bar drops the types it cannot search for.
    virtual void ProfileShown() = 0;
    // The Auto-Recovery field's tool tip for the active document.
    virtual QString RecoveryToolTip() = 0;
    // Reloading modified files went on or off: the frame checks the files while it is on.
    virtual void ReloadingChanged(bool on) = 0;
    // Rewrites every line end of the active document as that linefeed kind, then hands the focus back to the
    // document. Above 0 when the document changed.
    virtual int ConvertLinefeeds(int kind) = 0;
};
