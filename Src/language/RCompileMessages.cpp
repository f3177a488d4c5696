#include "ERuntimeError.h"
#include "RCompile.h"
#include "RCompileConnect.h"
#include "RMessages.h"
#include "RNode.h"
#include "RProgress.h"
#include "RSettings.h"
#include "RThemeColorNames.h"
#include "RUtilText.h"

#include <QFileInfo>
#include <QMessageBox>
#include <cstdarg>

QString RCompile::FormatMessage(const char* format, va_list args) const
{
    QString text = QString::vasprintf(format, args);
    text.truncate(kMessageLimit);
    return text;
}

bool RCompile::RunCancelled() const
{
    RProgress* progress = RProgress::FindProgress();
    return progress && progress->cancelState.load() != 0;
}

void RCompile::Output(int show, int flags, const QString& text)
{
    if (inspectorRun || loadTarget || customFunction) {
        const QString firstLine = R_HTMLToPlainText(text.section(QLatin1Char('\n'), 0, 0));
        if (inspectorRun && !bookmarkRun) {
            R_ShowStatusWarning(QStringLiteral("Inspector template: ") + firstLine);
            return;
        }
        if (loadTarget) {
            const QString name =
                gCompileNameHooks.variableName ? gCompileNameHooks.variableName(loadTarget) : QString();
            if (bookmarkRun) {
                R_ShowStatusWarning(QStringLiteral("Defining bookmark '") + name + QStringLiteral("': ") + firstLine);
                return;
            }
            if (flags & kOutputStatusEcho)
                R_ShowStatusWarning(QStringLiteral("Defining variable '") + name + QStringLiteral("': ") + firstLine);
        } else if (customFunction) {
            const QString function =
                gCompileNameHooks.functionName ? gCompileNameHooks.functionName(customFunction) : QString();
            if (functionRow) {
                const QString view = gCompileNameHooks.rowViewName ? gCompileNameHooks.rowViewName(functionRow)
                                                                   : GetVariableViewName(functionRow, 0, nullptr, 0, 0);
                if (flags & kOutputStatusEcho) {
                    if (!function.isEmpty())
                        R_ShowStatusWarning(QStringLiteral("Function '") + function + QStringLiteral("' for '") + view +
                                            QStringLiteral("': ") + firstLine);
                    else
                        R_ShowStatusWarning(QStringLiteral("Expression for '") + view + QStringLiteral("': ") +
                                            firstLine);
                }
                if (show != 0)
                    return;
            } else if ((flags & kOutputStatusEcho) && show == 0) {
                if (!function.isEmpty())
                    R_ShowStatusWarning(QStringLiteral("Function '") + function + QStringLiteral("': ") + firstLine);
                else
                    R_ShowStatusWarning(QStringLiteral("Expression: ") + firstLine);
            }
        }
    }
    if (!connect)
        return;
    QString line = text;
    if (flags & kOutputLineBreak)
        line += (flags & kOutputHtml) ? QStringLiteral("<br>\n") : QStringLiteral("\n");
    emit connect->onLogOutput(line, show ? 0 : -1, flags & kOutputHtml ? 1 : 0, scriptMode,
                              flags & kOutputRunStart ? 1 : 0);
}

void RCompile::OutputVa(int show, int flags, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const QString text = FormatMessage(format, args);
    va_end(args);
    Output(show, flags, text);
}

void RCompile::ShowError(int line, int column, const QString& message, int* answer)
{
    if (watchRun) {
        parseError = message;
        return;
    }
    // The run's announcement goes first, once, so an error never appears without it.
    if (!inspectorRun && !loadTarget && !customFunction)
        ShowStartupMessage();
    if (connect)
        emit connect->onFlushOutput();

    int sourceLine = 0;
    int fileIndex = 0;
    MapLine(line, &sourceLine, &fileIndex);
    const bool inInclude = fileIndex > 0 && fileIndex < int(includeFiles.size());
    QString where = QStringLiteral("*ERROR ");
    if (inInclude)
        where += QStringLiteral("(") + includeFiles[size_t(fileIndex)].fileName + QStringLiteral(") ");
    where += QStringLiteral("Line ") + QString::number(sourceLine);
    if (column >= 0)
        where += QStringLiteral("(") + QString::number(column) + QStringLiteral(")");
    // Built by concatenation: the message may hold '%' and must never act as a format.
    const QString html = QStringLiteral("<span style=\"background-color:") + R_GetThemeColorName(kThemeColorErrorBack) +
                         QStringLiteral(";\"><font color=\"") + R_GetThemeColorName(kThemeColorErrorText) +
                         QStringLiteral("\">") + where + QStringLiteral(": ") + message +
                         QStringLiteral("</font></span> \n");
    Output(1, kOutputHtml | kOutputLineBreak | kOutputStatusEcho, html);

    if (customFunction || loadTarget || inspectorRun || !connect)
        return;
    const int cancelled = RunCancelled() ? 1 : 0;
    if (inInclude) {
        const int includeLine = includeFiles[size_t(fileIndex)].mainLine + 1;
        emit connect->onShowErrorLine(0, scriptMode, fileName, cancelled, 0, includeLine, -1, 0, nullptr, 0);
        if (!cancelled)
            connect->WaitForSlot();
        emit connect->onShowErrorLine(1, scriptMode, includeFiles[size_t(fileIndex)].fileName, cancelled, 1, sourceLine,
                                      -1, 0, answer, outputStart);
    } else {
        emit connect->onShowErrorLine(0, scriptMode, fileName, cancelled, 1, sourceLine, -1, 0, answer, outputStart);
    }
    if (!cancelled)
        connect->WaitForSlot();
}

void RCompile::RuntimeError(const _node* node, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    QString message = FormatMessage(format, args);
    va_end(args);

    int line = R_NodeLine(node);
    if (sizeofNode) {
        message = QStringLiteral("An error occurred computing sizeof this struct or union.");
        line = R_NodeLine(sizeofNode);
    }
    int answer = 0;
    const bool cancelled = RunCancelled();
    ShowError(line, -1, message, cancelled ? nullptr : &answer);
    if (answer == 1) {
        CheckBreakpoint(node, 1);
        R_ShowStatusMessage(QStringLiteral("Stopped."));
    }
    throw ERuntimeError(parseError);
}

_node* RCompile::ParseError(const _node* node, const char* format, ...)
{
    ShowStartupMessage();
    va_list args;
    va_start(args, format);
    const QString message = FormatMessage(format, args);
    va_end(args);
    ShowError(R_NodeLine(node), -1, message, nullptr);
    return nullptr;
}

void RCompile::ParseError(int line, int column, const QString& text)
{
    ShowStartupMessage();
    ShowError(line, column, text == QLatin1String("parse error") ? QStringLiteral("Syntax error.") : text, nullptr);
}

void RCompile::ShowWarning(int line, const QString& text)
{
    if (connect)
        emit connect->onFlushOutput();
    int sourceLine = 0;
    int fileIndex = 0;
    MapLine(line, &sourceLine, &fileIndex);
    QString where = QStringLiteral("*WARNING ");
    if (fileIndex > 0 && fileIndex < int(includeFiles.size()))
        where += QStringLiteral("(") + includeFiles[size_t(fileIndex)].fileName + QStringLiteral(") ");
    where += QStringLiteral("Line ") + QString::number(sourceLine);
    const QString html = QStringLiteral("</font><span style=\"background-color:") +
                         R_GetThemeColorName(kThemeColorWarningBack) + QStringLiteral(";\"><font color=\"") +
                         R_GetThemeColorName(kThemeColorWarningText) + QStringLiteral("\">") + where +
                         QStringLiteral(": ") + text + QStringLiteral("</font></span><font color=\"") +
                         R_GetThemeColorName(kThemeColorText) + QStringLiteral("\"> \n");
    Output(1, kOutputHtml | kOutputLineBreak, html);
}

void RCompile::Warn(int line, int number, int kind, const QString& text)
{
    Q_UNUSED(number);
    if (!gSettings->showCompileWarnings || !gSettings->GetShowCompileWarningType(kind))
        return;
    if (warningCount < kWarningLimit)
        ShowWarning(line, text);
    else if (warningCount == kWarningLimit)
        ShowWarning(line, QStringLiteral("Too many warnings to display."));
    ++warningCount;
}

void RCompile::Warn(const _node* node, int kind, const char* format, ...)
{
    // Checked before formatting so that a switched-off kind costs nothing.
    if (!gSettings->showCompileWarnings || !gSettings->GetShowCompileWarningType(kind))
        return;
    va_list args;
    va_start(args, format);
    const QString text = FormatMessage(format, args);
    va_end(args);
    Warn(R_NodeLine(node), 0, kind, text);
}

void RCompile::ShowOptimizeWarning(const _node* node)
{
    Warn(node, kWarnOptimize, "%s",
         "Optimizing array of structures may cause incorrect results. Use &lt;optimize=true|false&gt; to override.");
    if (!gSettings->showCompileWarnings || !gSettings->GetShowCompileWarningType(kWarnOptimizeQuestion) || !connect)
        return;

    const QString name = QFileInfo(fileName).fileName();
    const QString text =
        QStringLiteral("Warning: Template '") + name +
        QStringLiteral("' has detected that optimizing an array of structures may cause incorrect results. Use "
                       "&lt;optimize=false&gt; after the variable to turn off optimizations or use "
                       "&lt;optimize=true&gt; to disable this message.");
    int answer = 0;
    int check = 0;
    emit connect->onMessageBoxWithCheck(int(QMessageBox::Warning), text,
                                        QStringLiteral("Do not show this message again"), &check,
                                        QStringLiteral("&Continue"), 0, QStringLiteral("&Show Code"), 1,
                                        QStringLiteral("&More Information..."), 4, QString(), -1, QString(), &answer);
    connect->WaitForSlot();
    if (answer == 1 || answer == 4) {
        if (RProgress* progress = RProgress::FindProgress())
            progress->cancelState.store(1);
        if (answer == 4)
            emit connect->onHelpTopic(QStringLiteral("ArraysDuplicates"), QStringLiteral("optimizing"));
        RuntimeError(node, "%s", "Optimizing array of structures may cause incorrect results.");
    }
    if (check)
        gSettings->SetShowCompileWarningType(kWarnOptimizeQuestion, 0);
}

void RCompile::ShowStartupMessage()
{
    if (startupMessage.isEmpty())
        return;
    const QString text = startupMessage;
    startupMessage.clear();
    Output(0, kOutputHtml | kOutputRunStart, text);
}
