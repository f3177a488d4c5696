#pragma once

#include <QDateTime>
#include <QObject>
#include <QTimer>

class RRepositoryCommands;
class RUpdateCommandsHost;

// The update timer's work, the news request and its storage, Help > Check for New Version and the notices that new
// repository records bring. The window's command slot forwards here (tools/catalogue/commands.tsv). Main thread
// only.
class RUpdateCommands : public QObject
{
    Q_OBJECT

public:
    // Starts the update timer.
    RUpdateCommands(RUpdateCommandsHost& host, RRepositoryCommands& repository);

    // The update timer's work, every ten minutes and once start-up is done: at most once in five minutes and never
    // during a long operation; the news when due, else the repository's check, and the notices of a new version or
    // new records when no dialog is in the way.
    void TimerRun();
    // The next TimerRun runs whenever the last one was.
    void ForgetLastTimerRun() { fLastTimerRun = QDateTime(); }
    // 0 nothing done or a synchronous check succeeded, 201 a background request started, -1 the synchronous
    // request failed.
    int CheckForUpdates(int force);
    // Stores an answer that begins with the news head (length -1: up to the terminating zero); 1 when stored.
    int NewsArrived(char* data, int length);
    // Help > Check for New Version: asks the server now and says what it found.
    void CheckNewVersion();
    // 1 when it opened the repository dialog on the recent records (its option asks for that).
    int ShowNewRecords();
    bool IsNoDialogActive();

    // The address of the news request.
    static QString GetNewsAddress();
    // The clock of the update checks; tests set their own (null restores the system's).
    static void SetClock(QDateTime (*clock)());
    static QDateTime Now();

private:
    RUpdateCommandsHost& fHost;
    RRepositoryCommands& fRepository;
    QTimer fTimer;
    // The last run of the timer's work; invalid before the first.
    QDateTime fLastTimerRun;
    // Why the last check the user asked for got no news, for the message that says so.
    QString fFailure;
};
