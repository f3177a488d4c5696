#pragma once

#include <QMetaObject>

class QString;
class RChangeRecord;
class RRepositoryCommandsHost;

// The Template and Script Repository commands, Help's repository status and history, and the update checks of the
// repository (gRepository). The window's command slots forward here (tools/catalogue/commands.tsv). Main thread
// only.
class RRepositoryCommands
{
public:
    explicit RRepositoryCommands(RRepositoryCommandsHost& host) : fHost(host) {}
    ~RRepositoryCommands();
    RRepositoryCommands(const RRepositoryCommands&) = delete;
    RRepositoryCommands& operator=(const RRepositoryCommands&) = delete;

    // Opens the dialog (made once) on a page (0 templates, 1 scripts, -2 status, -3 history) or a record, without
    // blocking; fromWelcome brings the welcome page back when it closes.
    void ShowDialog(int page, const RChangeRecord* record, int fromWelcome);
    void TemplateRepository() { ShowDialog(0, nullptr, 0); }
    void ScriptRepository() { ShowDialog(1, nullptr, 0); }
    void RepositoryStatus() { ShowDialog(-2, nullptr, 0); }
    void RepositoryHistory() { ShowDialog(-3, nullptr, 0); }
    // Opens a repository file; one in the repository's temporary folder opens read-only.
    void ShowFile(const QString& filename);
    // Forced: at once and synchronously. 0, the update's code, or 201 when an unforced update went to the
    // background; 1 when nothing was due; -1 without a repository.
    int CheckForUpdate(int force);
    // The records newer than the last seen id; the last seen id moves on to the newest.
    int CheckForNewRecords();

private:
    void DialogClosed();

    RRepositoryCommandsHost& fHost;
    QMetaObject::Connection fClosed;
};
