#pragma once

#include <memory>

class RMainCommandLineHost;
class RMainDriveHost;
class RMainFileDropHost;
class RMainWindowMenuHost;
class RMainImportExportHost;
class RMainChangeHost;
class RMainStatusHost;
class RMainViewHost;
class RMainListMenus;
class RMainToolBarHost;
class RMainRepositoryFrame;
class RMainRepositoryDialogHost;
class RMainRepositoryHost;
class RMainStartPageHost;
class RMainWelcomeHost;
class RMainSyntaxDocuments;
class RMainPrintHost;
class RMainFormatHost;
class RMainFindHost;
class RMainProjectHost;
class RMainToolsHost;
class RMainOptionsHost;
class RMainWorkspaceHost;
class RMainBridgeLink;
class RMainChromeLink;
class RMainRunHost;
class RMainTemplateHost;
class RMainResultRelaysHost;
class RMainEditHost;
class RMainNavigationHost;
class RMainThemeHost;
class RMainDebugHost;
class RMainTutorialHost;
class RMainHelpHost;
class RMainUpdateHost;

// The window's side of the rooms: one adapter per room, answering what that room asks of the window. The window
// makes each as it builds its room; they go after the rooms the window declares itself but before the command
// table's rooms (TFormZyqEdRoomSlots), which must not call their host as they go.
struct RMainHosts
{
    std::unique_ptr<RMainCommandLineHost> fCommandLineHost;
    std::unique_ptr<RMainDriveHost> fDriveHost;
    std::unique_ptr<RMainFileDropHost> fFileDropHost;
    std::unique_ptr<RMainWindowMenuHost> fWindowMenuHost;
    std::unique_ptr<RMainImportExportHost> fImportExportHost;
    std::unique_ptr<RMainChangeHost> fChangeHost;
    std::unique_ptr<RMainStatusHost> fStatusHost;
    std::unique_ptr<RMainViewHost> fViewHost;
    std::unique_ptr<RMainListMenus> fListMenus;
    std::unique_ptr<RMainToolBarHost> fToolBarHost;
    std::unique_ptr<RMainRepositoryFrame> fRepositoryFrame;
    std::unique_ptr<RMainRepositoryDialogHost> fRepositoryDialogHost;
    std::unique_ptr<RMainRepositoryHost> fRepositoryHost;
    std::unique_ptr<RMainStartPageHost> fStartPageHost;
    std::unique_ptr<RMainWelcomeHost> fWelcomeHost;
    std::unique_ptr<RMainSyntaxDocuments> fSyntaxDocuments;
    std::unique_ptr<RMainPrintHost> fPrintHost;
    std::unique_ptr<RMainFormatHost> fFormatHost;
    std::unique_ptr<RMainFindHost> fFindHost;
    std::unique_ptr<RMainProjectHost> fProjectHost;
    std::unique_ptr<RMainToolsHost> fToolsHost;
    std::unique_ptr<RMainOptionsHost> fOptionsHost;
    std::unique_ptr<RMainWorkspaceHost> fWorkspaceHost;
    std::unique_ptr<RMainBridgeLink> fBridgeLink;
    std::unique_ptr<RMainChromeLink> fChromeLink;
    std::unique_ptr<RMainRunHost> fRunHost;
    std::unique_ptr<RMainTemplateHost> fTemplateHost;
    std::unique_ptr<RMainResultRelaysHost> fResultRelaysHost;
    std::unique_ptr<RMainEditHost> fEditHost;
    std::unique_ptr<RMainNavigationHost> fNavigationHost;
    std::unique_ptr<RMainThemeHost> fThemeHost;
    std::unique_ptr<RMainDebugHost> fDebugHost;
    std::unique_ptr<RMainTutorialHost> fTutorialHost;
    std::unique_ptr<RMainHelpHost> fHelpHost;
    std::unique_ptr<RMainUpdateHost> fUpdateHost;

    // Out of line, where every adapter's type is complete; the members keep the struct from being copied.
    RMainHosts();
    ~RMainHosts();
};
