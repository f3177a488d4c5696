#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

class QProcess;

// The host part of every help URL: the namespace under which the help collection registers its pages and keyword
// identifiers.
inline constexpr char kHelpNamespace[] = "com.zyqeditor.manual";
// Where Debian's Qt 6 help viewer lives when none is installed beside the program.
inline constexpr char kSystemHelpViewer[] = "/usr/lib/qt6/bin/assistant";

// Opens the manual in the external help viewer, started on first use with the help collection and remote control
// on, and then steered by one-line commands on its standard input. A viewer that cannot start shows an error on
// each attempt; one that has quit is started again by the next command. Main thread only.
class RHelp
{
public:
    RHelp(const QString& collectionFile, const QString& viewerProgram);
    ~RHelp();
    RHelp(const RHelp&) = delete;
    RHelp& operator=(const RHelp&) = delete;

    // Creates gHelp once; later calls do nothing. Until then every show function does nothing.
    static void Initialize(const QString& collectionFile, const QString& viewerProgram);
    // Stops the viewer and destroys gHelp.
    static void Deinitialize();

    static void ShowContents();
    // anchor may be null or empty.
    static void ShowTopic(const char* page, const char* anchor);
    // 1400 "WhatsNew", 1500 "PreviousVersions", any other tag "Introduction".
    static void ShowTopicByTag(int tag);
    static void ShowID(const char* id);

    // The viewer program: "assistant" in the program folder when there is one, else the system's.
    static QString FindViewer(const QString& programDir);

private:
    bool StartViewer();
    void SendCommand(const QByteArray& line);

    QString fCollectionFile;
    QString fViewerProgram;
    std::unique_ptr<QProcess> fProcess;
};

extern RHelp* gHelp;
