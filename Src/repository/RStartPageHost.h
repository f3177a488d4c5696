#pragma once

#include <QString>

class QWidget;
class RChangeRecord;

// What the start page and the new-version notice need of the main window, which registers itself at start-up
// (TFormStartup::SetHost): opening files, the recent-files list, the options and repository dialogs and the
// tutorials. Main thread only.
class RStartPageHost
{
public:
    virtual ~RStartPageHost() = default;
    // Brings the file forward: its first view when it is open, else it is opened.
    virtual void ShowFile(const QString& name) = 0;
    // Refreshes every view of the recent-files list.
    virtual void UpdateRecentFiles() = 0;
    // Asks, then empties the recent-files list.
    virtual void ClearRecentFiles() = 0;
    // The options dialog at a page.
    virtual void ShowOptions(int page) = 0;
    // The repository dialog at a page (0 templates, -3 recent updates) or on a record.
    virtual void ShowRepositoryDialog(int page, const RChangeRecord* record, int fromWelcome) = 0;
    // 0 the introduction to templates, 1 writing templates, 2 using the repository.
    virtual void ShowTutorial(int which) = 0;
    // The parent of the notice.
    virtual QWidget* GetMainWindow() = 0;
};
