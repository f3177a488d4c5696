#include "RStartupFlags.h"

#include "RAppGlobals.h"
#include "RConfig.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <strings.h>

namespace {

bool StartsWith(const char* text, const char* prefix)
{
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// The decimal digits at the start of text; 0 when there are none. Saturates rather than overflowing.
int LeadingNumber(const char* text)
{
    int value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        const int digit = *text - '0';
        if (value > (INT_MAX - digit) / 10)
            return INT_MAX;
        value = value * 10 + digit;
    }
    return value;
}

void ApplyDebugArgument(const char* arg)
{
    // The seventh character is a free separator: "-debug:2", "-debug=2" and "-debug-qt" all read on from the eighth.
    const bool hasTail = std::strlen(arg) > 7;
    if (hasTail)
        gDebug = LeadingNumber(arg + 7);
    if (gDebug == 0)
        gDebug = 1;
    if (hasTail && std::strncmp(arg + 7, "qt", 2) == 0)
        qputenv("QT_DEBUG_PLUGINS", "1");
}

} // namespace

int CheckDebugFlags(int argc, char* argv[])
{
    gDebug = 0;
    gSafeMode = false;
    gInstall = false;
    gUninstall = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (StartsWith(arg, "-debug"))
            ApplyDebugArgument(arg);
        else if (StartsWith(arg, "-safe"))
            gSafeMode = true;
        else if (StartsWith(arg, "-install"))
            gInstall = true;
        else if (StartsWith(arg, "-uninstall"))
            gUninstall = true;
    }
    return 0;
}

bool CheckResetAll(int argc, char* argv[])
{
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "-resetall") == 0)
            return true;
    }
    return false;
}

bool CheckNoUserInterface(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (strcasecmp(argv[i], "-noui") == 0)
            return true;
    }
    return false;
}

void R_MessageOutput(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    const char* format = nullptr;
    switch (type) {
    case QtDebugMsg:
        format = gDebug ? "Debug: %s\n" : nullptr;
        break;
    case QtWarningMsg:
        format = gDebug ? "Warning: %s\n" : nullptr;
        break;
    case QtCriticalMsg:
        format = "Critical: %s\n";
        break;
    case QtFatalMsg:
        format = "Fatal: %s\n";
        break;
    case QtInfoMsg:
        break;
    }
    if (format) {
        const QByteArray text = message.toLatin1();
        std::fprintf(stderr, format, text.constData());
    }
    if (type == QtFatalMsg) {
        std::fflush(stdout);
        std::fflush(stderr);
        std::abort();
    }
}

int SetCustomScaleFactors()
{
    if (!gConfig || !gConfig->fCustomScaling)
        return 1;
    const int count = std::clamp(gConfig->fScreensScaled, 0, int(std::size(gConfig->fScaleFactors)));
    if (count == 0)
        return 1;
    QByteArray factors;
    for (int i = 0; i < count; ++i) {
        // A factor of 0 or below would leave the toolkit dividing by it; such a screen keeps its own size.
        const int percent = gConfig->fScaleFactors[i] > 0 ? gConfig->fScaleFactors[i] : 100;
        if (i > 0)
            factors += ';';
        // "%g", but without the C library's decimal point: the locale may already be the user's.
        factors += QByteArray::number(percent / 100.0, 'g', 6);
    }
    qputenv("QT_SCREEN_SCALE_FACTORS", factors);
    return 1;
}

void ClearCustomScaleFactors()
{
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
}

namespace {

// Whether a thread of the toolkit's pool still runs in this process, by the name the toolkit gives them.
bool PooledThreadRuns()
{
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile name(tasks.filePath(task + QStringLiteral("/comm")));
        if (name.open(QIODevice::ReadOnly) && name.readAll().trimmed() == "Thread (pooled)")
            return true;
    }
    return false;
}

} // namespace

bool R_ChecksLeaksAtExit()
{
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
}

void R_EndPooledThreads()
{
    QThreadPool::globalInstance()->waitForDone();
    if (!R_ChecksLeaksAtExit())
        return;
    // Only their exit handlers are left to run, which takes a moment. The idle threads of another pool (the name
    // lookups' own) carry the same name and stay: the bound keeps them from holding up the end for long.
    QElapsedTimer clock;
    clock.start();
    while (PooledThreadRuns() && !clock.hasExpired(2000))
        QThread::msleep(1);
}

void R_QuickExit(int status)
{
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(status);
}
