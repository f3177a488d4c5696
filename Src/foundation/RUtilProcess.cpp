#include "RUtilProcess.h"

#include "RApplication.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

std::atomic<int> gShellExecuteWaitMs{30000};

namespace {

const char* const kDisplayVariables[] = {"DISPLAY",         "XAUTHORITY",      "XDG_RUNTIME_DIR",
                                         "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_NO_SHADOW"};

bool IsOwnProgram(const QString& program)
{
    if (program.isEmpty() || !QFileInfo(program).isAbsolute())
        return false;
    return QDir::cleanPath(program) == QDir::cleanPath(RApplication::GetApplicationFilePath());
}

// "=" and NUL would make the system see a different name than the one asked for.
bool IsValidEnvName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('=')) && !name.contains(QChar(0));
}

int RunAndWait(const QString& program, const QStringList& arguments, const QString& workingDir, int* exitCode)
{
    if (exitCode)
        *exitCode = -1;
    QProcess process;
    if (!workingDir.isEmpty())
        process.setWorkingDirectory(workingDir);
    process.start(program, arguments, QIODevice::ReadWrite);
    if (!process.waitForStarted())
        return -1;
    if (!process.waitForFinished(gShellExecuteWaitMs.load())) {
        // Still running at the limit: the caller wanted its result, and a half-finished run has none.
        process.kill();
        process.waitForFinished();
        return -1;
    }
    if (process.exitStatus() != QProcess::NormalExit)
        return -1;
    if (exitCode)
        *exitCode = process.exitCode();
    return 0;
}

int RunElevated(const QString& program, const QStringList& arguments, const QString& workingDir)
{
    // Running a configured tool as root on a click would hand administrator rights to whatever the
    // configuration names; only a restart of this program itself may ask for them.
    if (!IsOwnProgram(program))
        return -1;
    const QString pkexec = QStandardPaths::findExecutable(QStringLiteral("pkexec"));
    if (pkexec.isEmpty())
        return -1;
    return QProcess::startDetached(pkexec, R_GetElevatedArguments(program, arguments), workingDir) ? 0 : -1;
}

QString StripPair(const QString& text, QChar quote)
{
    if (text.size() >= 2 && text.startsWith(quote) && text.endsWith(quote))
        return text.mid(1, text.size() - 2);
    return text;
}

} // namespace

int R_ShellExecute(const QString& program, const QString& arguments, const QString& workingDir, int wait, int* exitCode,
                   int elevate)
{
    return R_ShellExecute(program, R_SplitArguments(arguments), workingDir, wait, exitCode, elevate);
}

int R_ShellExecute(const QString& program, const QStringList& arguments, const QString& workingDir, int wait,
                   int* exitCode, int elevate)
{
    if (wait)
        return RunAndWait(program, arguments, workingDir, exitCode);
    if (elevate)
        return RunElevated(program, arguments, workingDir);
    return QProcess::startDetached(program, arguments, workingDir) ? 0 : -1;
}

QStringList R_SplitArguments(const QString& text)
{
    QStringList arguments;
    qsizetype start = 0;
    QChar quote;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char(' ')) {
            if (i > start)
                arguments << text.mid(start, i - start);
            start = i + 1;
        }
    }
    if (start < text.size())
        arguments << text.mid(start);

    for (QString& argument : arguments) {
        if (argument.size() > 2 && argument.contains(QLatin1Char(' '))) {
            argument = StripPair(argument, QLatin1Char('"'));
            argument = StripPair(argument, QLatin1Char('\''));
        }
    }
    return arguments;
}

void R_AddEnvArgument(QStringList& list, const char* name)
{
    const QString value = R_GetEnv(QString::fromLatin1(name));
    if (!value.isEmpty())
        list << QStringLiteral("%1=%2").arg(QString::fromLatin1(name), value);
}

QStringList R_GetElevatedArguments(const QString& program, const QStringList& arguments)
{
    QStringList list{QStringLiteral("env")};
    for (const char* name : kDisplayVariables)
        R_AddEnvArgument(list, name);
    list << program << arguments;
    return list;
}

QString R_GetEnv(const QString& name)
{
    if (name.size() > 510 || !IsValidEnvName(name))
        return QString();
    return qEnvironmentVariable(name.toLocal8Bit().constData());
}

int R_SetEnv(const QString& name, const QString& value)
{
    if (!IsValidEnvName(name))
        return -1;
    return qputenv(name.toLocal8Bit().constData(), value.toLocal8Bit()) ? 0 : -1;
}
