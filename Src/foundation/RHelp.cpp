#include "RHelp.h"

#include "RMessages.h"

#include <QFileInfo>
#include <QProcess>
#include <QStringList>

RHelp* gHelp = nullptr;

namespace {

constexpr int kStartWaitMs = 30000;
constexpr int kStopWaitMs = 3000;
constexpr char kLoadError[] = "Could not load the Zyq Editor help file. Please reinstall Zyq Editor.";

// Page names, anchors and identifiers reach the viewer's command channel (scripts can pass them): the viewer
// reads one command per line and splits a line into several commands at ";", so line breaks, other control
// characters and semicolons are dropped to keep each text inside its own command.
QString CleanArgument(const char* text)
{
    const QString in = QString::fromUtf8(text ? text : "");
    QString out;
    out.reserve(in.size());
    for (QChar c : in) {
        const QChar::Category category = c.category();
        if (category == QChar::Other_Control || category == QChar::Separator_Line ||
            category == QChar::Separator_Paragraph || c == QLatin1Char(';'))
            continue;
        out += c;
    }
    return out;
}

} // namespace

RHelp::RHelp(const QString& collectionFile, const QString& viewerProgram)
    : fCollectionFile(collectionFile), fViewerProgram(viewerProgram)
{
}

RHelp::~RHelp()
{
    if (fProcess && fProcess->state() != QProcess::NotRunning) {
        fProcess->terminate();
        fProcess->waitForFinished(kStopWaitMs);
    }
}

void RHelp::Initialize(const QString& collectionFile, const QString& viewerProgram)
{
    if (!gHelp)
        gHelp = new RHelp(collectionFile, viewerProgram);
}

void RHelp::Deinitialize()
{
    delete gHelp;
    gHelp = nullptr;
}

void RHelp::ShowContents()
{
    ShowTopic("Introduction", nullptr);
}

void RHelp::ShowTopic(const char* page, const char* anchor)
{
    if (!gHelp)
        return;
    QString url = QStringLiteral("qthelp://") + QLatin1String(kHelpNamespace) + QStringLiteral("/doc/html/") +
                  CleanArgument(page) + QStringLiteral(".htm");
    const QString mark = CleanArgument(anchor);
    if (!mark.isEmpty())
        url += QLatin1Char('#') + mark;
    gHelp->SendCommand("SetSource " + url.toUtf8() + '\n');
}

void RHelp::ShowTopicByTag(int tag)
{
    switch (tag) {
    case 1400:
        ShowTopic("WhatsNew", nullptr);
        break;
    case 1500:
        ShowTopic("PreviousVersions", nullptr);
        break;
    default:
        ShowTopic("Introduction", nullptr);
        break;
    }
}

void RHelp::ShowID(const char* id)
{
    if (!gHelp)
        return;
    gHelp->SendCommand("activateIdentifier ZyqEditor::" + CleanArgument(id).toUtf8() + '\n');
}

QString RHelp::FindViewer(const QString& programDir)
{
    QString local = programDir;
    if (!local.isEmpty() && !local.endsWith(QLatin1Char('/')))
        local += QLatin1Char('/');
    local += QStringLiteral("assistant");
    const QFileInfo info(local);
    if (info.isFile() && info.isExecutable())
        return local;
    return QString::fromLatin1(kSystemHelpViewer);
}

bool RHelp::StartViewer()
{
    if (!fProcess)
        fProcess = std::make_unique<QProcess>();
    // Picks up a viewer that has quit even when no event loop ran since.
    if (fProcess->state() == QProcess::Running)
        fProcess->waitForFinished(0);
    if (fProcess->state() == QProcess::Running)
        return true;
    // The viewer starts without its collection too, and then shows an empty window of its own.
    if (!QFileInfo(fCollectionFile).isFile()) {
        R_ShowError(QString::fromLatin1(kLoadError));
        return false;
    }
    // Its output is not read: forwarded, it cannot pile up in our buffers.
    fProcess->setProcessChannelMode(QProcess::ForwardedChannels);
    fProcess->start(fViewerProgram,
                    {QStringLiteral("-collectionFile"), fCollectionFile, QStringLiteral("-enableRemoteControl")},
                    QIODevice::ReadWrite);
    if (!fProcess->waitForStarted(kStartWaitMs)) {
        R_ShowError(QString::fromLatin1(kLoadError));
        return false;
    }
    return true;
}

void RHelp::SendCommand(const QByteArray& line)
{
    if (!StartViewer())
        return;
    fProcess->write(line);
    fProcess->waitForBytesWritten(kStopWaitMs);
}
