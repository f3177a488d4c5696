#pragma once

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QPoint>
#include <QString>
#include <memory>

class RChannelListener;
class QFile;
class QUrl;
class QSplashScreen;
class QHttpMultiPart;
class QNetworkAccessManager;
class QNetworkReply;

// The application object. Its name and organisation form the per-user data locations. It keeps the platform's
// font and palette as they were at start, answers the version and portable-mode questions, and hands the
// desktop's requests to open a file to the main window. Main thread only.
class RApplication : public QApplication
{
    Q_OBJECT
public:
    // Takes one command-line word as if a second start had sent it ("-finder:" and a file name); the main window
    // installs it, since this layer knows no main window.
    using LoadFileHook = int (*)(const QString& text);

    static constexpr const char* kVersion = "17.0.1";

    // Without the channel the process neither takes the single-instance lock nor listens: a batch run must not
    // stand in for the user's window, which a later start would then hand its files to.
    RApplication(int& argc, char** argv, bool channel = true);
    ~RApplication() override;

    // Full path of the running program; tests may set another one.
    static QString GetApplicationFilePath();
    static void SetApplicationFilePathForTest(const QString& path);
    // True when "portable.dat" lies beside the program; asked once per program path, so removing the file while
    // the program runs changes nothing.
    static bool IsPortable();
    // The palette the application had when it was created, before any theme changed it; the application object
    // captures it, tests that run without one set it.
    static QPalette GetStartupPalette();
    static void SetStartupPalette(const QPalette& palette);

    // Captures the application's current font as both default fonts and makes sure the editor's fallback
    // monospace family "Droid Sans Mono" resolves: from the program's own font files when they are there, else
    // to the system's DejaVu Sans Mono. Nothing is installed on the system and nothing is reported.
    void InstallFonts();
    // The default fonts captured by InstallFonts (0 the current style, 1 the old style); before it, the font the
    // platform gave the application.
    QFont GetDefaultFont(int old) const;

    // "v17.0.1 (64-bit)", with " Portable" in portable mode.
    static QString GetVersionStr();
    // The word size the program was built for: "(64-bit)" or "(32-bit)".
    static QString GetVersionBitStr();
    // The administrator test of the program is R_IsAdminUser; this platform has no other.
    static int IsAdmin() { return 0; }
    static int GetDefaultVerticalDPI() { return 96; }

    // A tab was dropped outside every window at this screen point; the main window opens a floating window there.
    void TearOffTab(const QPoint& point);

    // Installs (or, with null, removes) the receiver of file-open requests and of messages from later starts;
    // requests that came before it are handed to it now, in order.
    static void SetLoadFileHook(LoadFileHook hook);
    // Hands one text to the hook, or keeps it for the hook to come.
    static void HandOverLoadRequest(const QString& text);

    // Single-instance channel. The lock "zyqeditor.lock" and the socket live in a folder private to the user:
    // $XDG_RUNTIME_DIR/zyqeditor when that variable names a folder of ours with mode 0700, else a per-user folder
    // in the temporary folder. Another user must not be able to send commands into the session, take the socket's
    // name or hold the lock, so a folder that is not ours alone disables the channel: the process then runs as
    // an instance of its own, without server.
    static constexpr const char* kServerName = "FYhnfJddWi-Bwmss-07a3";
    static constexpr const char* kLockName = "zyqeditor.lock";
    // Longer texts are no command-line argument: their bytes are answered but neither kept nor handed over.
    static constexpr int kMaxMessageLength = 1 << 20;

    // The private folder, made 0700 when missing; empty (after a line on stderr) when it is not ours alone.
    static QString PrepareChannelDir();
    // Opens the lock file and tries the lock without waiting: this process holds it afterwards when it got it,
    // when the file could not be opened or when the channel is disabled.
    void InitializeMutex();
    // Closes the lock file, which releases the lock.
    void DeinitializeMutex();
    // At termination: stops listening (the socket file goes) and releases the lock, so that a restart waiting
    // with "-wait" takes over at once.
    void Deinitialize();
    // Takes the lock and listens again after Deinitialize, when nobody else took over meanwhile; nothing while
    // it listens.
    void Reinitialize();
    // Another process holds the lock.
    bool AlreadyRunning() const { return fHoldsLock == 0; }
    // One message to the process that holds the lock; true when it answered "ack". False at once in the holder.
    // Blocks for up to about 5 s while connecting: meant for a second start, before any window exists.
    bool SendAppMessage(const QString& text);
    bool SendBringToFrontMessage();
    // The socket's full path, empty when the channel is disabled; whether this process listens on it.
    QString GetServerName() const { return fServerName; }
    bool IsListening() const;

    // The user id of the process at the other end of a connected local socket, -1 when unknown. Both ends
    // compare it with their own; tests replace it (null restores SO_PEERCRED).
    using PeerUidReader = long (*)(qintptr socketDescriptor);
    static void SetPeerUidReader(PeerUidReader reader);
    // How long a connection may take to deliver its message; tests shorten it (0 restores 5 s).
    static void SetReceiveDeadline(int milliseconds);

    // ---- HTTP transfers (RApplicationHttp.cpp), main thread only ----
    // Result codes of the synchronous transfers; the error out-argument then holds the network error, or
    // kHttpTimedOut.
    enum : int
    {
        kHttpFailed = -1,
        kHttpCancelled = -90,
        kHttpCannotOpen = -99,
        kHttpCannotWrite = -102,
        kHttpTimedOut = -87,
        // The error of a transfer that the server redirected to a host the options do not name.
        kHttpRedirectRefused = -86
    };
    static constexpr int kHttpDefaultTimeout = 20000;
    // How much of a file transfer's answer the network library holds before it waits for the file to take it.
    static constexpr qint64 kHttpFileBuffer = 1 << 20;
    // The largest answer a background transfer delivers; a longer one is cut there.
    static constexpr int kHttpDelayLimit = 0x3200000;

    // Created on first use with the system's proxy configuration; lives as long as the process.
    QNetworkAccessManager* GetNetworkAccessManager();
    // GET (no body) or POST of a multipart body, which the transfer owns from here on. Delivers into memory when
    // buffer is given (a null *buffer: *size is the limit, a new[] buffer of the bytes received is handed over;
    // reading stops at the limit), else into fileName when that is not empty. A file gets the answer as it
    // arrives, through fileName + ".part", which replaces it once the answer is whole and goes on any failure (a
    // device is written directly); memory then holds at most kHttpFileBuffer and one piece (over plain HTTP the
    // network library may let the first bytes of a fast answer past that bound). 0 delivered, -1 failed
    // or timed out, -90 cancelled by the user (nothing delivered), -99 or -102 for the target file. A second
    // synchronous transfer started while one waits is refused with -1. Every transfer follows a redirect to its
    // own host or to one that RSettings::GetRedirectHosts names, and fails on any other.
    int HttpDownload(const QString& url, QHttpMultiPart* body, char** buffer, int* size, const QString& fileName,
                     int showProgress, int* error);
    int HttpDownloadString(const QString& url, QHttpMultiPart* body, char** buffer, int* size, int showProgress,
                           int* error);
    int HttpDownloadString(const QString& url, char** buffer, int* size, int showProgress, int* error);
    int HttpDownloadFile(const QString& url, QHttpMultiPart* body, const QString& fileName, int showProgress,
                         int* error);
    int HttpDownloadFile(const QString& url, const QString& fileName, int showProgress, int* error);
    // Sends the request and returns 0 at once; the answer of the latest such request (at most kHttpDelayLimit
    // bytes; no bytes when the transfer failed) reaches the receiver's slot through HttpDownloadStringFinished,
    // which then reaches that receiver only. The slot is called during the emission and copies what it keeps.
    template <typename Receiver>
    int HttpDownloadStringDelay(const QString& url, QHttpMultiPart* body, Receiver* receiver,
                                int (Receiver::*slot)(char*, int))
    {
        StartDelayedRequest(url, body);
        disconnect(this, &RApplication::HttpDownloadStringFinished, nullptr, nullptr);
        connect(this, &RApplication::HttpDownloadStringFinished, receiver, slot, Qt::DirectConnection);
        return 0;
    }
    // The message a caller shows for a failed transfer: the file's texts for -99 and -102, the time-out and the
    // host texts, else prefix + " Error code: (n).".
    static QString HttpGetErrorMsg(int result, int error, const QString& prefix, const QString& fileName);
    // Tests shorten the wait of a synchronous transfer; 0 restores kHttpDefaultTimeout.
    static void SetHttpTimeoutForTest(int milliseconds);
    // The most answer bytes the last file transfer held in memory at once, waiting to be written.
    qint64 GetHttpFileHeldPeak() const { return fHttpFileHeldPeak; }

signals:
    void tabTearOff(const QPoint& point);
    void HttpDownloadStringFinished(char* buffer, int length);

public slots:
    // Hides and deletes the splash screen of FormSplash and clears it; nothing when there is none.
    void on_CloseSplash();
    // Takes the server's new connections. Each is read as its data arrives, into a buffer of its own, so that a
    // slow or silent sender never holds up the main thread; a complete message is answered "ack" and handed to
    // the load-file hook.
    void ReceiveUnixAppMessage();

    void On_HttpUploadProgress(qint64 sent, qint64 total);
    void On_HttpError(int code);
    // The reply's error and bytes, read from the reply that sent them.
    void On_HttpReplyError();
    void On_HttpReadyRead();
    void On_HttpFinished();
    void On_HttpFinishedDelay();
    void On_HttpReadyReadDelay();
    // Follows a redirect of the sending reply, or fails the transfer when it leads to a host not allowed.
    void On_HttpRedirected(const QUrl& url);

protected:
    // The desktop's file-open events become "-finder:" + file name for the load-file hook.
    bool event(QEvent* event) override;

private:
    void StartServer();
    // readBound > 0: the most of the answer the network library may hold unread.
    QNetworkReply* SendRequest(const QString& url, QHttpMultiPart* body, qint64 readBound = 0);
    void StartDelayedRequest(const QString& url, QHttpMultiPart* body);
    // Moves what the reply has into the memory answer, up to its limit; at the limit the wait ends.
    void TakeReplyBytes(QNetworkReply* reply);
    // Moves what the reply has into the open answer file; a failed write ends the wait.
    void TakeReplyBytesToFile(QNetworkReply* reply);
    // Opens the file a transfer writes: 0, or kHttpCannotOpen.
    int OpenHttpFile(const QString& fileName);
    // Closes the answer file; with keep, puts it in place of the target: 0 or the file result.
    int FinishHttpFile(const QString& fileName, bool keep);

    QFont fDefaultFonts[2];
    // 1 when this process holds the lock (or runs on its own), 0 when another one holds it.
    int fHoldsLock = 1;
    int fLockFd = -1;
    QString fChannelDir;
    QString fServerName;
    RChannelListener* fServer = nullptr;

    QNetworkAccessManager* fNetworkManager = nullptr; // no parent: kept to the end of the process
    QNetworkReply* fPendingDelayReply = nullptr;
    QByteArray fDelayAnswer;
    // The synchronous transfer: 0 waiting, 1 finished, -1 failed, -2 cancelled; the last network error.
    int fHttpWaitState = 0;
    int fHttpLastError = 0;
    bool fHttpBusy = false;
    // The memory answer of the running synchronous transfer and its limit (-1 without one).
    QByteArray fHttpAnswer;
    qint64 fHttpLimit = -1;
    // The file answer of the running synchronous transfer: the open file, the name it is written under, its
    // first failure (0 while none) and the seam's peak.
    std::unique_ptr<QFile> fHttpFile;
    QString fHttpFileWritten;
    int fHttpFileResult = 0;
    qint64 fHttpFileHeldPeak = 0;
};

// The application object while it exists, else null.
extern RApplication* gApplication;
// The splash screen while it is shown, else null. Its class lives with the main window; this layer closes it.
extern QSplashScreen* FormSplash;
