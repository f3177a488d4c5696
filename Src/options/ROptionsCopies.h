#pragma once

#include "RCustomMenu.h"
#include "RList.h"
#include "RToolBarList.h"
#include "RTreeWidgetState.h"

#include <QFont>
#include <QHash>
#include <QString>
#include <array>
#include <memory>

class RCharSet;

// What the options dialog edits in place of the configuration while it is open: the working copies of the lists
// and of the settings no single widget shows, which OK writes back, and the requests the caller carries out once
// the dialog closed. The pages read and write these and their form; of the dialog itself the list pages know only
// its list machinery (ROptionsEntryLists). Main thread only.
struct ROptionsCopies
{
    // The nine fonts in the order Setup copies them.
    enum Font : int
    {
        kFontApplication,
        kFontDefaultHex,
        kFontDefaultText,
        kFontWorkspace,
        kFontInspector,
        kFontOutput,
        kFontOutputPanel,
        kFontTemplateResults,
        kFontDockHeader,
        kNumFonts,
    };

    // The lists, each of the entries its comment names.
    RList fScripts;             // RScript*
    RList fTemplates;           // RTemplate*
    RList fTemplatePermissions; // RTemplatePermissions*
    RList fSyntaxes;            // RSyntax*
    RList fInterfaces;          // RInterface*
    RList fCharSets;            // RCharSet*
    RList fNewFileOptions;      // RNewFileOptions*
    RList fExternals;           // RExternal*
    RList fHighlights;          // RHighlight*
    RList fHotkeys;             // RHotkey*
    RCustomMenuList fCustomMenus;
    std::unique_ptr<RToolBarList> fToolBars;

    // The Edit As IDs for created and for opened files.
    int fCreatingInterfaceID = 0;
    int fOpeningInterfaceID = 0;
    // The ID each working set had when Setup copied it; OK follows sets whose ID the user changed.
    QHash<const RCharSet*, int> fCharSetSetupIDs;

    std::array<QFont, kNumFonts> fFonts;
    int fLineSpacingText = 2;
    int fLineSpacingHex = 2;
    int fWhitespaceChars[10] = {};
    unsigned int fWarningMask = 0xFFFFFFFFu;
    // The screens the scaling rows are shown for.
    int fScreenCount = 1;
    // Whether a page changed the live theme since Setup, so that Cancel puts back the theme Setup found.
    int fThemeTouched = 0;

    // How the command trees were scrolled and opened, for their next rebuild.
    RTreeWidgetState fToolbarTreeState;
    RTreeWidgetState fMenuTreeState;
    RTreeWidgetState fHotkeyTreeState;

    // What the caller does once the dialog closed: nothing, restart with every setting reset, restart without
    // writing the configuration (after an import), plain restart.
    enum Restart : int
    {
        kRestartNone = 0,
        kRestartResetAll = 100,
        kRestartImported = 101,
        kRestartNeeded = 102,
    };

    // Requests the caller carries out after the dialog closed; Setup clears them.
    int fRestartRequest = kRestartNone;
    QString fFileToOpen;
    int fRepositoryRequest = 0;
    int fRepositoryRecord = -1;
};
