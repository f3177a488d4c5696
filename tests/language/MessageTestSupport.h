#pragma once

// A headless stand-in for the windows the interpreter talks to: the output panel as plain text, the error-line
// requests, scripted answers to questions, and the status bar.

#include "NullMainWindowLink.h"
#include "RCompile.h"
#include "RCompileConnect.h"
#include "RMainThreadCall.h"
#include "RNode.h"
#include "ROutputText.h"
#include "RSettings.h"
#include "RUtilText.h"

#include <QObject>
#include <QStringList>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

struct ErrorLineRequest
{
    int fileIndex;
    int scriptMode;
    QString fileName;
    int cancelled;
    int finalRequest;
    int line;
    int column;
    bool hasAnswer;
    int outputStart;

    bool operator==(const ErrorLineRequest& o) const
    {
        return fileIndex == o.fileIndex && scriptMode == o.scriptMode && fileName == o.fileName &&
               cancelled == o.cancelled && finalRequest == o.finalRequest && line == o.line && column == o.column &&
               hasAnswer == o.hasAnswer && outputStart == o.outputStart;
    }
    friend void PrintTo(const ErrorLineRequest& r, std::ostream* os)
    {
        *os << "(" << r.fileIndex << ", " << r.scriptMode << ", " << r.fileName.toStdString() << ", " << r.cancelled
            << ", " << r.finalRequest << ", " << r.line << ", " << r.column << ", answer " << r.hasAnswer << ", "
            << r.outputStart << ")";
    }
};

struct LogEntry
{
    QString text; // as sent
    int show;
    int html;
    int scriptMode;
    int runStart;

    QString Plain() const { return html ? R_HTMLToPlainText(text) : text; }
};

// One request to insert a file into a document; the receiver answers insertFileStatus.
struct InsertFileRequest
{
    RDocumentLink* document;
    QString fileName;
    Rint64 position;
    int force;
};

struct ScriptedAnswer
{
    int button;
    int check;
};

// One question box without a check box: its text and its buttons with their result codes.
struct MessageBoxRequest
{
    int icon;
    QString text;
    QStringList buttons;
    QList<int> results;
};

class HeadlessReceiver : public QObject
{
public:
    explicit HeadlessReceiver(RCompileConnect* connect) : bridge(connect)
    {
        Hear(connect, &RCompileConnect::onLogOutput,
             [this](const QString& text, int show, int html, int scriptMode, int runStart) {
                 log.push_back({text, show, html, scriptMode, runStart});
                 output.Append(text, html);
             });
        Hear(connect, &RCompileConnect::onFlushOutput, [this] { ++flushes; });
        Hear(connect, &RCompileConnect::onShowErrorLine,
             [this](int fileIndex, int scriptMode, const QString& fileName, int cancelled, int finalRequest, int line,
                    int column, int, int* answer, int outputStart) {
                 errorLines.push_back({fileIndex, scriptMode, fileName, cancelled, finalRequest, line, column,
                                       answer != nullptr, outputStart});
                 if (answer && finalRequest)
                     *answer = debugAnswer;
                 if (!cancelled)
                     bridge->SlotFinished();
             });
        Hear(connect, &RCompileConnect::onMessageBoxWithCheck,
             [this](int, const QString& text, const QString& checkText, int* checkResult, const QString&, int,
                    const QString&, int, const QString&, int, const QString&, int, const QString&, int* answer) {
                 questions << text;
                 checkTexts << checkText;
                 const ScriptedAnswer next = NextAnswer();
                 *answer = next.button;
                 *checkResult = next.check;
                 bridge->SlotFinished();
             });
        Hear(connect, &RCompileConnect::onMessageBox,
             [this](int icon, const QString& text, const QString& button1, int result1, const QString& button2,
                    int result2, const QString& button3, int result3, const QString& button4, int result4,
                    const QString&, int* answer) {
                 MessageBoxRequest request{icon, text, {}, {}};
                 const std::pair<const QString*, int> buttons[] = {
                     {&button1, result1}, {&button2, result2}, {&button3, result3}, {&button4, result4}};
                 for (const auto& [button, result] : buttons) {
                     if (!button->isEmpty()) {
                         request.buttons << *button;
                         request.results << result;
                     }
                 }
                 boxes.push_back(request);
                 questions << text;
                 *answer = NextAnswer().button;
                 bridge->SlotFinished();
             });
        Hear(connect, &RCompileConnect::onHelpTopic,
             [this](const QString& topic, const QString& anchor) { helpTopics << topic + "#" + anchor; });
        Hear(connect, &RCompileConnect::onInsertFile,
             [this](RDocumentLink* document, const QString& fileName, Rint64 position, int force, int* status) {
                 insertFiles.push_back({document, fileName, position, force});
                 *status = insertFileStatus;
                 bridge->SlotFinished();
             });
        Hear(connect, &RCompileConnect::onImportFile,
             [this](const QString& fileName, int format, int flags, int* result, RDocumentLink** edit) {
                 imports.push_back({fileName, format, flags});
                 *result = importResult;
                 *edit = importResult >= 0 ? importDocument : nullptr;
                 bridge->SlotFinished();
             });
        Hear(connect, &RCompileConnect::onExportFile,
             [this](int format, const QString& fileName, RFile* file, RDocumentLink* document, qint64 start,
                    qint64 size, qint64 address, int bytesPerRow, int words, int* result, int spaces, int linefeeds) {
                 exports.push_back(
                     {format, fileName, file, document, start, size, address, bytesPerRow, words, spaces, linefeeds});
                 *result = exportResult;
                 bridge->SlotFinished();
             });
        ConnectPanelAndRuns(connect);
    }

    // One import request (onImportFile) and one export request (onExportFile) as the bridge carried them.
    struct ImportRequest
    {
        QString fileName;
        int format;
        int flags;
    };
    struct ExportRequest
    {
        int format;
        QString fileName;
        RFile* file;
        RDocumentLink* document;
        qint64 start, size, address;
        int bytesPerRow, words, spaces, linefeeds;
    };

    // One request to run a template (onExecute); the receiver answers with executeTemplate, or fails it.
    struct ExecuteRequest
    {
        int runType;
        RDocumentLink* document;
        QString path;
        int step;
        QString arguments;
        int clearOutput;
    };

    // The output panel's text.
    QString PlainOutput() const
    {
        QString all;
        for (const LogEntry& entry : log)
            all += entry.Plain();
        return all;
    }

    // The next scripted answer; button 0 with the check box off when none is left.
    ScriptedAnswer NextAnswer()
    {
        if (answers.empty())
            return ScriptedAnswer{0, 0};
        const ScriptedAnswer next = answers.front();
        answers.pop_front();
        return next;
    }

    void ConnectPanelAndRuns(RCompileConnect* connect)
    {
        Hear(connect, &RCompileConnect::onOutputPanelClear, [this] {
            ++panelClears;
            output.Clear();
            bridge->SlotFinished();
        });
        Hear(connect, &RCompileConnect::onOutputPanelCopy, [this] {
            copiedTexts << output.GetText();
            bridge->SlotFinished();
        });
        Hear(connect, &RCompileConnect::onOutputPanelSave, [this](const QString& name, int* result) {
            savedFiles << name;
            *result = output.Save(name);
            bridge->SlotFinished();
        });
        Hear(connect, &RCompileConnect::onExecute,
             [this](int runType, RDocumentLink* document, const QString& path, int step, const QString& arguments,
                    int clearOutput, int* returnValue, int* status) {
                 executeRequests.push_back({runType, document, path, step, arguments, clearOutput});
                 *status = executeTemplate ? executeTemplate(document, path, returnValue) : -1;
                 bridge->SlotFinished();
             });
    }

    // Runs body with copies of the signal's arguments on the main thread: at once there, else handed over through
    // RMainThreadCall's mutex-guarded queue, so that what the interpreter thread did before the request is ordered
    // before body for race checkers too (a queued Qt connection orders it only inside uninstrumented Qt). Waiting
    // stays the bridge's own business: Post does not block.
    template <typename... A, typename Body>
    void Hear(RCompileConnect* connect, void (RCompileConnect::*signal)(A...), Body body)
    {
        QObject::connect(
            connect, signal, this,
            [this, body](A... args) { RMainThreadCall::Post(this, [body, args...] { body(args...); }); },
            Qt::DirectConnection);
    }

    RCompileConnect* bridge;
    ROutputText output; // the panel as the run's output requests leave it
    QStringList copiedTexts;
    QStringList savedFiles;
    int panelClears = 0;
    std::vector<ExecuteRequest> executeRequests;
    // Runs the template at path on the document: the run's status, with the return value stored.
    std::function<int(RDocumentLink* document, const QString& path, int* returnValue)> executeTemplate;
    std::vector<LogEntry> log;
    std::vector<MessageBoxRequest> boxes;
    std::vector<ErrorLineRequest> errorLines;
    std::deque<ScriptedAnswer> answers;
    QStringList questions;
    QStringList checkTexts;
    QStringList helpTopics;
    std::vector<InsertFileRequest> insertFiles;
    int insertFileStatus = 0;
    std::vector<ImportRequest> imports;
    int importResult = -1;
    RDocumentLink* importDocument = nullptr;
    std::vector<ExportRequest> exports;
    int exportResult = 0;
    int flushes = 0;
    int debugAnswer = 0;
};

class FakeStatusWindow : public NullMainWindowLink
{
public:
    QStringList statusWarnings;
    QStringList statusMessages;

    void ShowStatusMessage(const QString& text, int) override { statusMessages << text; }
    void ShowStatusWarning(const QString& text, int, int) override { statusWarnings << text; }
};

// A compile wired to the headless windows, with the warning settings restored afterwards.
class MessageFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        savedSettings = {gSettings->showCompileWarnings, gSettings->compileWarningMask};
        R_SetMainWindowLink(&window);
        compile.connect = &bridge;
        compile.fileName = QStringLiteral("main.bt");
        compile.scriptMode = 0;
    }
    void TearDown() override
    {
        R_SetMainWindowLink(nullptr);
        gSettings->showCompileWarnings = savedSettings.first;
        gSettings->compileWarningMask = savedSettings.second;
    }

    _node* Node(int line)
    {
        nodes.push_back(std::make_unique<_node>());
        _node* node = nodes.back().get();
        *node = _node{};
        R_SetNodeLine(node, line);
        return node;
    }

    RCompileConnect bridge;
    HeadlessReceiver receiver{&bridge};
    FakeStatusWindow window;
    RCompile compile;
    std::vector<std::unique_ptr<_node>> nodes;
    std::pair<int, int> savedSettings;
};
