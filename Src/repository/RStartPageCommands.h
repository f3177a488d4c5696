#pragma once

class RRepositoryCommands;
class RStartPageCommandsHost;
class TFormStartup;

// The start page's places (View > Start Page, the title bar's button), View > Welcome and the Help menu's three
// tutorials. The start page and each tutorial window are made once; a tutorial is placed on the window's right edge
// every time its command runs, and shown only when its samples could be opened. The window's command slots forward
// here (tools/catalogue/commands.tsv). Main thread only.
class RStartPageCommands
{
public:
    RStartPageCommands(RStartPageCommandsHost& host, RRepositoryCommands& repository)
        : fHost(host), fRepository(repository)
    {
    }

    // Shows the start page: select makes it current; stackIndex 0 the main stack, n the (n - 1)-th floating one;
    // groupIndex the group that gets it as its first tab. With the tabs in the title bar it is the whole main area.
    void ShowPage(int select, int stackIndex, int groupIndex);
    void StartPage() { ShowPage(1, 0, 0); }
    // The start page when its option asks for it; the window calls it once no document is left.
    void ShowPageWhenAllClosed();
    // Moves the start page where the tab layout now puts it.
    void UpdatePageLocation();

    // The wizard, modal: page 0 the first page, 1 the next-to-last (the tabs), 2 the last (learning). A tutorial
    // chosen there starts through its Help menu entry; the install link opens the repository dialog, whose close
    // brings the wizard back on its last page.
    void ShowWelcome(int page);
    void Welcome() { ShowWelcome(0); }
    void WelcomeLastPage() { ShowWelcome(2); }

    void Tutorial();
    void TutorialWriting();
    void TutorialRepository();
    // 0 the introduction to templates, 1 writing templates, 2 using the repository.
    void ShowTutorial(int which);
    // The open tutorial windows take the new theme's pictures and colours.
    void ApplyThemeToTutorials();

private:
    // The start page, made on first use.
    TFormStartup* Page();

    RStartPageCommandsHost& fHost;
    RRepositoryCommands& fRepository;
};
