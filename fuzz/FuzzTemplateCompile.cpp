#include "FuzzTemplateCompile.h"

#include "RAppGlobals.h"
#include "RCompile.h"
#include "RCompileConnect.h"
#include "RDataEngine.h"
#include "RDocumentLink.h"
#include "RFile.h"
#include "RFileFactory.h"
#include "RProgress.h"
#include "RQuickList.h"
#include "RRangeList.h"
#include "RSettings.h"
#include "RVariable.h"

#include <QByteArray>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// One scratch folder for the process; the include search and the configured folders all point into it, so a run
// never creates folders elsewhere.
struct Environment
{
    Environment()
    {
        gSuppressErrors = true;
        const QString path = folder.path() + QLatin1Char('/');
        gSettings->templateDir = path;
        gSettings->scriptDir = path;
        gSettings->templateReposDir = path;
        gSettings->scriptReposDir = path;
        gSettings->includeDirs.clear();
        mainPath = path + QStringLiteral("main.bt");
        includePath = path + QStringLiteral("inc.bt");
        dataPath = path + QStringLiteral("data.bin");
        gSettings->swapDir = path + QStringLiteral("swap");
        // The run reads its bytes through the file engine and reports to a progress object, as in the editor.
        R_InitDataEngine();
        if (!gProgressMain)
            RProgress::CreateProgress();
    }

    QTemporaryDir folder;
    QString mainPath;
    QString includePath;
    QString dataPath;
};

// The document a run works on: the data file, opened for writing so that scripts' edits go through undo.
class BufferDocument : public RDocumentLink
{
public:
    BufferDocument(RFile* file, const QString& fileName) : file(file), fileName(fileName) {}

    QString GetFilename() const override { return fileName; }
    RFile* GetFile() const override { return file; }
    int GetEndian() const override { return 0; }
    Rint64 GetScriptPosition() const override { return scriptPosition; }
    void SetScriptPosition(Rint64 value) override { scriptPosition = value; }
    // An include of the data file itself reads the bytes as they stand.
    int SaveToTempFile(int, QString* tempName) override
    {
        *tempName = fileName + QStringLiteral(".unsaved");
        QFile::remove(*tempName);
        return QFile::copy(fileName, *tempName) ? 0 : -4;
    }
    void TagUndoStack() override {}
    RRangeList* GetTemplateRanges(int) override { return &ranges; }
    Rint64 GetCursorPos() const override { return 0; }
    Rint64 GetSelStart() const override { return 0; }
    Rint64 GetSelSize() const override { return 0; }
    int GetCharSetID() const override { return 1; }
    // Nothing to export from a run without results views.
    int ExportTemplateResults(const QString&, int) override { return -1; }
    void CheckUndoStatus(int) override
    {
        R_CloseRunUndoStep(file, undoPosition);
        SaveUndoStatus();
    }
    void SaveUndoStatus() override { undoPosition = R_GetUndoPosition(file); }

private:
    RFile* file;
    QString fileName;
    Rint64 scriptPosition = 0;
    Ruint64 undoPosition = 0;
    RRangeList ranges;
};

BufferDocument* gOpenDocument = nullptr;

std::vector<RDocumentLink*> OpenDocuments()
{
    return gOpenDocument ? std::vector<RDocumentLink*>{gOpenDocument} : std::vector<RDocumentLink*>();
}

Environment& Env()
{
    static Environment environment;
    return environment;
}

[[noreturn]] void Fail(const char* what, const QString& detail)
{
    std::fprintf(stderr, "fuzz_template_compile: %s\n%s\n", what, detail.toLocal8Bit().constData());
    std::fflush(stderr);
    std::abort();
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        Fail("cannot write", path);
}

// Every output line of a compile, as the output panel would receive them.
struct OutputLog
{
    explicit OutputLog(RCompileConnect* bridge)
    {
        QObject::connect(bridge, &RCompileConnect::onLogOutput, bridge,
                         [this](const QString& text, int, int, int, int) { all += text; });
    }
    QString all;
};

bool HasErrorLine(const QString& output)
{
    static const QRegularExpression errorLine(QStringLiteral("\\*ERROR[^\\n]*Line -?[0-9]+"));
    return errorLine.match(output).hasMatch();
}

} // namespace

int FuzzTemplateCompile(const uint8_t* data, size_t size)
{
    Environment& env = Env();
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype split = input.indexOf(char(kSplitByte));
    const QByteArray mainText = split < 0 ? input : input.left(split);
    const QByteArray includeText = split < 0 ? QByteArray() : input.mid(split + 1);
    WriteFile(env.mainPath, mainText);
    WriteFile(env.includePath, includeText);
    QByteArray buffer = input.left(kRunBufferSize);
    buffer.append(kRunBufferSize - buffer.size(), '\0');
    WriteFile(env.dataPath, buffer);

    std::unique_ptr<RFile> file(RFileFactory::NewFile(RFile::kDocument, RFile::kDiskFile));
    if (file->Open(env.dataPath, 0) != 0)
        Fail("cannot open", env.dataPath);
    BufferDocument document(file.get(), env.dataPath);
    gOpenDocument = &document;
    R_SetDocumentListProvider(&OpenDocuments);

    RCompileConnect bridge;
    OutputLog log(&bridge);
    RCompile compile;
    compile.connect = &bridge;
    const int result =
        compile.Compile(env.mainPath, 0, env.mainPath, &document, nullptr, 0, 0, 0, QStringList(), 0, 0, 0, 0);
    if (result != 0 && result != -1 && result != -2)
        Fail("unexpected Compile result", QString::number(result));
    if (compile.running)
        Fail("Compile left the compile running", QString());
    if (result != 0 && !HasErrorLine(log.all))
        Fail("a failed compile printed no error line", log.all);

    // The same text as a watch of the compile just made; the watch borrows the compile, so it ends before the run.
    {
        RCompile watch;
        watch.connect = &bridge;
        watch.variables = std::make_unique<RQuickList>();
        auto* expression = new RVariable;
        expression->name = mainText.toStdString();
        watch.variables->Add(expression->name.c_str(), expression, true);
        const int watchResult =
            watch.Compile(QStringLiteral("watch"), 0, QString(), nullptr, &compile, 0, 0, 4, QStringList(), 0, 0, 0, 0);
        if (watchResult != 0)
            Fail("a watch compile failed as a whole", QString::number(watchResult));
        const RWatch* record = watch.GetWatch(0);
        if (!record)
            Fail("the watch has no record", QString());
        if (record->status != 0 && !record->value.startsWith(QLatin1Char('(')))
            Fail("a watch that did not parse has no error value", record->value);
    }

    // A compiled template runs on the buffer; the budget ends endless loops through the user's cancel.
    if (result == 0) {
        compile.stepBudget = kRunStepBudget;
        compile.Start();
        if (compile.running)
            Fail("Start left the compile running", QString());
        gProgressMain->cancelState.store(0);
    }
    compile.Clear(1);
    R_SetDocumentListProvider(nullptr);
    gOpenDocument = nullptr;
    return 0;
}
