#pragma once

#include <QObject>
#include <QQueue>
#include <QString>

class QLocalSocket;
class QSocketNotifier;
class QTimer;

// The listening end of the single-instance channel: a local stream socket at a path, with the part of
// QLocalServer's interface that the application object uses. Unlike QLocalServer it keeps listening whatever
// accepting fails with: with no descriptor left (EMFILE, ENFILE) it pauses for kRetryPauseMs and tries again,
// and its socket file stays until close; kReserveDescriptors it holds back come free meanwhile. It holds at
// most kMaxConnections accepted connections open at once (handed out or waiting); one more is closed as soon as
// it is accepted, so that connections nobody finishes cannot use up the process's descriptors. Main thread only.
class RChannelListener : public QObject
{
    Q_OBJECT
public:
    static constexpr int kMaxConnections = 64;
    static constexpr int kRetryPauseMs = 100;
    // What the rest of the process may open while accepting has used up the others: a file handed over, a pipe,
    // a thread's wake-up descriptor, a directory read by the file system model's thread.
    static constexpr int kReserveDescriptors = 8;

    explicit RChannelListener(QObject* parent = nullptr);
    ~RChannelListener() override;

    // Binds the socket at path with mode 0600 and listens. False with the errno kept for addressInUse when not.
    bool listen(const QString& path);
    // The last listen failed because something lies at the path already.
    bool addressInUse() const { return fAddressInUse; }
    bool isListening() const { return fFd >= 0; }
    // Stops listening and removes the socket file, if it is still the one this listener made.
    void close();

    bool hasPendingConnections() const { return !fPending.isEmpty(); }
    // The next accepted connection, a child of this listener, or null. It counts against kMaxConnections until
    // it is disconnected or destroyed.
    QLocalSocket* nextPendingConnection();
    // Accepted connections still open, waiting ones included.
    int heldConnections() const { return fHeld; }

signals:
    void newConnection();

private:
    void AcceptAll();
    // A few descriptors held back while listening and given up when accepting runs out of them.
    void TakeReserve();
    void ReleaseReserve();

    int fFd = -1;
    QString fPath;
    unsigned long long fDevice = 0; // of the socket file made
    unsigned long long fInode = 0;
    bool fAddressInUse = false;
    int fReserve[kReserveDescriptors];
    int fHeld = 0;
    QSocketNotifier* fNotifier = nullptr;
    QTimer* fRetry = nullptr;
    QQueue<QLocalSocket*> fPending;
};
