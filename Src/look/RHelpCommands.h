#pragma once

class QString;
class RHelpCommandsHost;

// The Help menu's release notes, the maker's web pages, the support form and the about box. The window's command
// slots forward here (tools/catalogue/commands.tsv). Main thread only.
class RHelpCommands
{
public:
    explicit RHelpCommands(RHelpCommandsHost& host) : fHost(host) {}

    // The help on what the user is pointing at, else the contents.
    void Topics();
    void ReleaseNotes();
    // The maker's pages: its home, the program's page, the forum, the support page and the support form.
    void MakerPage();
    void Homepage();
    void SupportForum();
    void SupportWeb();
    void SupportEmail();
    void About();

    // A page under the maker's web address; empty without one (the web entries are disabled then).
    static QString GetWebPage(const char* page);
    // The support form with this version's subject.
    static QString GetSupportFormAddress();

private:
    RHelpCommandsHost& fHost;
};
