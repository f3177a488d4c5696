#include "TemplateTestDriver.h"

#include "RAppGlobals.h"
#include "RCache.h"
#include "RDataEngine.h"
#include "RFile.h"
#include "RFileFactory.h"
#include "RFunctionList.h"
#include "RMainWindowLink.h"
#include "RProgress.h"
#include "RSettings.h"

TemplateTestDriver::TemplateTestDriver()
{
    if (!gCache) {
        R_InitDataEngine();
        ownEngine = true;
    }
    savedSwapDir = gSettings->swapDir;
    gSettings->swapDir = dir.Path(QStringLiteral("swap"));
    if (!gProgressMain) {
        RProgress::CreateProgress();
        ownProgress = true;
    }
    savedSuppressErrors = gSuppressErrors;
    savedExitCode = gExitCode;
    savedErrorsOccurred = gErrorsOccurred;
    gSuppressErrors = true;
    savedWindow = R_GetMainWindowLink();
    R_SetMainWindowLink(&window);
    compile.connect = &bridge;
    // Set by the tree-walk run of the suites (LangDifferentialTreeWalk): the same results must come without
    // integer programs.
    compile.useIntegerPrograms = qEnvironmentVariableIsEmpty("ZYQ_TREE_WALK_ONLY");
    R_SetExtraFunctionLookup(R_FindTestBuiltin);
}

TemplateTestDriver::~TemplateTestDriver()
{
    R_SetExtraFunctionLookup(nullptr);
    // The compile borrows the document and its file.
    compile.Clear(1);
    compile.targetFile = nullptr;
    compile.targetDocument = nullptr;
    compile.templateDocument = nullptr;
    compile.documents.clear();
    CloseData();
    R_SetMainWindowLink(savedWindow);
    gSuppressErrors = savedSuppressErrors;
    gExitCode = savedExitCode;
    gErrorsOccurred = savedErrorsOccurred;
    if (ownProgress)
        RProgress::DestroyProgress();
    gSettings->swapDir = savedSwapDir;
    if (ownEngine)
        R_ShutdownDataEngine();
}

QString TemplateTestDriver::AddFile(const QString& name, const QByteArray& text)
{
    return dir.Write(name, text);
}

void TemplateTestDriver::SetData(const QByteArray& bytes)
{
    data = bytes;
}

void TemplateTestDriver::CloseData()
{
    document.reset();
    file.reset();
}

void TemplateTestDriver::OpenData()
{
    CloseData();
    const QString path = dir.Write(QStringLiteral("data.bin"), data);
    file.reset(RFileFactory::NewFile(RFile::kDocument, RFile::kDiskFile));
    if (file->Open(path, 0) != 0)
        ADD_FAILURE() << "could not open " << path.toStdString();
    document = std::make_unique<FakeDocument>(file.get(), path);
}

FakeDocument* TemplateTestDriver::OpenDocument()
{
    OpenData();
    return document.get();
}

TemplateRun TemplateTestDriver::Run(const QByteArray& source, const TemplateRunOptions& options)
{
    receiver.log.clear();
    receiver.errorLines.clear();
    window.statusMessages.clear();
    window.statusWarnings.clear();

    // The last run's compile still points at the old document until Compile replaces it.
    compile.Clear(1);
    OpenData();
    document->textLines = options.textLines;
    templatePath = dir.Write(options.templateName, source);
    std::vector<RDocumentLink*> openList{document.get()};
    openList.insert(openList.end(), options.otherDocuments.begin(), options.otherDocuments.end());
    ScopedDocumentList openDocuments(openList, options.activeDocument);

    TemplateRun run;
    run.compileResult = compile.Compile(templatePath, options.isScript, templatePath, document.get(), nullptr,
                                        options.byteOrder, options.permissions, options.kind, options.arguments,
                                        options.start, options.size, 0, options.skipLines);
    if (run.compileResult == 0 && options.run) {
        run.started = true;
        run.startResult = compile.Start();
    }
    run.output = receiver.PlainOutput();
    run.errorLines = receiver.errorLines;
    run.statusMessages = window.statusMessages;
    run.statusWarnings = window.statusWarnings;
    return run;
}
