#pragma once

// Compiles and runs template and script sources headless, on the calling thread, against bytes opened through the
// file engine, and collects what the run said: result codes, the output panel as plain text, the error-line
// requests and the status bar. Later suites reuse it for golden runs (source + bytes -> variable tree).

#include "FakeDocument.h"
#include "MessageTestSupport.h"
#include "RCompile.h"
#include "RCompileConnect.h"
#include "TestBuiltins.h"
#include "TestFiles.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class RFile;
class RMainWindowLink;

struct TemplateRunOptions
{
    int kind = 0; // 0 template or script, 1 calculator expression
    int isScript = 0;
    Rint64 start = 0; // data window
    Rint64 size = 0;
    int byteOrder = 0;
    QStringList arguments;
    Rint64 skipLines = 0;
    bool run = true; // run Start when Compile succeeded
    QString templateName = QStringLiteral("main.bt");
    int permissions = 0;    // the run's starting permission word
    bool textLines = false; // the run's document is shown as text lines (it has a line index)
    // Open documents after the run's own one (the run's file list), and the active document (null: the run's own).
    std::vector<RDocumentLink*> otherDocuments{};
    RDocumentLink* activeDocument = nullptr;
};

struct TemplateRun
{
    int compileResult = 0;
    bool started = false;
    int startResult = 0;
    QString output; // the output panel, HTML stripped
    std::vector<ErrorLineRequest> errorLines;
    QStringList statusMessages;
    QStringList statusWarnings;
};

class TemplateTestDriver
{
public:
    // Starts the file engine and the progress objects unless they run already, registers a headless main window
    // and suppresses message boxes; the destructor puts all of it back.
    TemplateTestDriver();
    ~TemplateTestDriver();
    TemplateTestDriver(const TemplateTestDriver&) = delete;
    TemplateTestDriver& operator=(const TemplateTestDriver&) = delete;

    // A file next to the template (an include, say); returns its full name.
    QString AddFile(const QString& name, const QByteArray& text);
    // The bytes of the document that the next runs work on.
    void SetData(const QByteArray& bytes);

    TemplateRun Run(const QByteArray& source, const TemplateRunOptions& options = TemplateRunOptions());
    // Opens the data as a fresh document without compiling anything, for tests that set a compile up by hand.
    FakeDocument* OpenDocument();
    // The template name of the last run, with its folder.
    QString TemplatePath() const { return templatePath; }
    FakeDocument* Document() const { return document.get(); }

    RTestCompile compile; // holds the variables, types and tree of the last run; runs the test built-ins
    RCompileConnect bridge;
    HeadlessReceiver receiver{&bridge};
    FakeStatusWindow window;

private:
    void OpenData();
    void CloseData();

    TestDir dir;
    QByteArray data;
    QString templatePath;
    std::unique_ptr<RFile> file;
    std::unique_ptr<FakeDocument> document;

    bool ownEngine = false;
    bool ownProgress = false;
    QString savedSwapDir;
    bool savedSuppressErrors = false;
    int savedExitCode = 0;
    bool savedErrorsOccurred = false;
    RMainWindowLink* savedWindow = nullptr;
};
