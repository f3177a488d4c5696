#pragma once

class QAction;
class QMenu;
class RWindowMenuHost;

// The Window menu's numbered entries of the last activated documents, between the separator after Reset Docks and
// More Windows, refilled as the menu opens; an entry chosen brings its document forward. Main thread only.
class RWindowMenu
{
public:
    RWindowMenu(RWindowMenuHost& host, QMenu* menu, QAction* resetDocks, QAction* moreWindows)
        : fHost(host), fMenu(menu), fResetDocks(resetDocks), fMoreWindows(moreWindows)
    {
    }

    void Fill();
    // Any entry of the menu may come here: only the numbered document entries do something.
    void Choose(const QAction* action);

private:
    RWindowMenuHost& fHost;
    QMenu* fMenu;
    QAction* fResetDocks;
    QAction* fMoreWindows;
};
