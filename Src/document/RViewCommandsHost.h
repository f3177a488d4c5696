#pragma once

#include "RTypes.h"

class QString;
class QWidget;
class RInterface;
class TFormEdit;
class TFormMiniMapOptions;
class TFormSelect;

// What the View menu's editor commands need of the window that runs them, which lives in a higher layer and hands
// itself over when it makes the commands. Main thread only.
class RViewCommandsHost
{
public:
    virtual ~RViewCommandsHost() = default;

    // The status bar fields a command may change.
    enum StatusFields : int
    {
        kStatusAll = 0,
        kStatusPosition = 1,
        kStatusTabs = 2,
        kStatusCharSet = 3,
        kStatusProfile = 4
    };
    // The menu parts that follow a profile's switches: the View menu's lists, the Format menu, and the entries
    // that clear highlights.
    enum MenuParts : int
    {
        kListSyntax = 0,
        kListHighlights = 1,
        kMenuFormat = 2,
        kClearActions = 3
    };

    // The document the commands act on; null when none is open.
    virtual TFormEdit* ActiveDocument() = 0;
    // The parent of the commands' dialogs.
    virtual QWidget* DialogParent() = 0;
    // Keeps the focused widget before a dialog, and gives the keyboard focus back to the document after a command.
    virtual void SaveFocus() = 0;
    virtual void ReturnFocus() = 0;
    // The View menu's checks follow the active document; rebuild 1 makes its lists again.
    virtual void UpdateViewMenu(int rebuild) = 0;
    virtual void UpdateMenuPart(MenuParts part) = 0;
    // The View menu's character set list; rebuild 1 makes it again, its recent sets first.
    virtual void UpdateCharSetList(int rebuild) = 0;
    virtual void UpdateStatus(StatusFields fields) = 0;
    // Every document of the profile (all when null) applies it again, then the View menu follows.
    virtual void ApplyProfile(RInterface* profile, int invalidate) = 0;
    // A document that took another profile falls back to hex when its text profile cannot show it.
    virtual void CheckProfile(TFormEdit* document) = 0;
    // The first profile of the kind (0 hex, 1 text), for a document that has none of that kind yet.
    virtual RInterface* FirstProfileOfKind(int kind) = 0;
    // Hides the floating file bar a toolbar command may have been clicked on.
    virtual void HideFloatingFileBar() = 0;

    // The one-integer dialog: true with *value when a number was accepted (the dialog keeps it in its range).
    virtual bool AskNumber(const QString& title, const QString& prompt, Rint64 initial, Rint64 lowest, Rint64 highest,
                           Rint64* value) = 0;
    // The window's starting address dialog, made on first use; and what follows a document's new starting address
    // (the status bar, the panels that show addresses).
    virtual TFormSelect* StartingAddressDialog() = 0;
    virtual void StartingAddressChanged() = 0;
    // The active document (null when none is left) reads its numbers in another byte order: the status bar, the
    // inspector and the find bar's bytes follow.
    virtual void ByteOrderChanged(TFormEdit* document) = 0;

    // The window's mini map options dialog, made on first use.
    virtual TFormMiniMapOptions* MiniMapOptionsDialog() = 0;

    // True when a template results grid has the keyboard focus: the font size commands then step the results font.
    virtual bool ResultsGridFocused() = 0;
    // Every template results grid takes the configuration's results font.
    virtual void ApplyResultsFonts() = 0;
};
