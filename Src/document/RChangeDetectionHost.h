#pragma once

#include <QString>
#include <QStringList>

class RFile;
class RListUInt64;
class RRecoveryHook;
class TFormEdit;

// What the checks of open files against the disk need of the window, which lives in a higher layer and hands itself
// over when it makes them. Main thread only; the calls that ask the user run nested event loops.
class RChangeDetectionHost
{
public:
    virtual ~RChangeDetectionHost() = default;

    // One choice per changed file in the list of several: the values a remembered choice keeps in the file.
    enum Choice : int
    {
        kReloadAlways = 1,
        kIgnoreAlways = 2,
        kReloadOnce = 3,
        kIgnoreOnce = 4
    };

    // The open document of that name; null when none is.
    virtual RFile* FindDocument(const QString& name) = 0;
    // Closes the document without a save question: -1 when it stayed open.
    virtual int CloseDocument(RFile* file) = 0;
    // True, after saying why, while a run or an operation holds the file.
    virtual bool RefuseWhileBusy(RFile* file, const QString& action) = 0;
    // The lists of several files changed or deleted on disk, with note under them. choices holds one kReloadOnce
    // per name and comes back with the user's choice for each; the deleted list gives the names to close, none
    // when cancelled.
    virtual void AskChangedFiles(const QStringList& names, RListUInt64* choices, const QString& note) = 0;
    virtual QStringList AskDeletedFiles(const QStringList& names, const QString& note) = 0;
    // The open project's file is checked with the documents.
    virtual void CheckProjectForChange() = 0;
    // While some document remembers a choice, the status bar says so and the remembered reloads run on a timer.
    virtual void SetReloadingModifiedFiles(int on) = 0;
    // After a reload: each view's profile still fits the bytes, the undo menu and the status bar follow.
    virtual void CheckValidInterface(TFormEdit* view) = 0;
    virtual void UpdateUndoMenu() = 0;
    virtual void UpdateStatusBar(RFile* file) = 0;
    // Crash recovery, which forgets a reloaded file's journal; null without one.
    virtual RRecoveryHook* Recovery() = 0;
};
