// Carrying out command-line arguments: the program's own, those forwarded by later starts, and lists of files.

#include "RCommandLine.h"

#include "FormEdit.h"
#include "RAppGlobals.h"
#include "RCommandLineHost.h"
#include "RCommandLineSyntax.h"
#include "REditZyq.h"
#include "RFile.h"
#include "RFileDrive.h"
#include "RFindCommands.h"
#include "RImport.h"
#include "RList.h"
#include "RMainGlobals.h"
#include "RMessages.h"
#include "RStandardPaths.h"
#include "RStringList.h"
#include "RToolsCommands.h"
#include "RUtilCore.h"
#include "RUtilFile.h"
#include "RUtilMask.h"
#include "RUtilNumber.h"
#include "RUtilPath.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <cstdio>

namespace {

bool IsWord(const QString& argument, QLatin1String word)
{
    return argument.compare(word, Qt::CaseInsensitive) == 0;
}

bool HasPrefix(const QString& argument, QLatin1String word)
{
    return argument.startsWith(word, Qt::CaseInsensitive);
}

// After an open: whether a document with a file is the active one.
bool HasActiveFile(RCommandLineHost& host)
{
    TFormEdit* edit = host.ActiveDocument();
    return edit && edit->GetFile();
}

// Without a window nobody could answer "create it?", and a batch must not take silence for success.
int AskToCreateMissing()
{
    return gNoInterface ? 0 : 1;
}

} // namespace

int RCommandLine::Process(const QString& argument)
{
    if (!argument.startsWith(QLatin1Char('-')))
        return OpenFileArgument(argument);

    // The order of the tests matters where one word begins another ("-save" and "-save:").
    if (IsWord(argument, QLatin1String("-h")) || IsWord(argument, QLatin1String("-help")))
        return RCommandLineSyntax::Usage();
    // Start-up has acted on these already.
    if (IsWord(argument, QLatin1String("-safe")) || IsWord(argument, QLatin1String("-install")) ||
        IsWord(argument, QLatin1String("-uninstall")))
        return 0;
    if (IsWord(argument, QLatin1String("-nowarnings"))) {
        gSuppressErrors = true;
        return 0;
    }
    if (IsWord(argument, QLatin1String("-resetdocks"))) {
        gResetDocks = true;
        return 0;
    }
    if (IsWord(argument, QLatin1String("-resetall"))) {
        gResetAll = true;
        return 0;
    }
    if (IsWord(argument, QLatin1String("-exit"))) {
        if (WaitForQueuedRuns())
            fHost.Exit();
        return 0;
    }
    if (IsWord(argument, QLatin1String("-exitnoerrors"))) {
        if (WaitForQueuedRuns() && !gErrorsOccurred)
            fHost.Exit();
        return 0;
    }
    if (IsWord(argument, QLatin1String("-noui")))
        return 0;
    if (IsWord(argument, QLatin1String("-raise"))) {
        fHost.Raise();
        return 0;
    }
    if (HasPrefix(argument, QLatin1String("-debug")) || IsWord(argument, QLatin1String("-wait")))
        return 0;
    if (HasPrefix(argument, QLatin1String("-script:")))
        return RunSource(1, argument.mid(8));
    if (HasPrefix(argument, QLatin1String("-template:")))
        return RunSource(2, argument.mid(10));
    if (HasPrefix(argument, QLatin1String("-drive:")))
        return OpenDrive(argument.mid(7));
    if (HasPrefix(argument, QLatin1String("-process:")))
        return OpenProcess(argument.mid(9));
    if (IsWord(argument, QLatin1String("-readonly")))
        return SetReadOnly(false);
    if (IsWord(argument, QLatin1String("-readonlyall")))
        return SetReadOnly(true);
    if (IsWord(argument, QLatin1String("-close")))
        return Close();
    if (IsWord(argument, QLatin1String("-save")) || HasPrefix(argument, QLatin1String("-save:")))
        return Save(argument);
    if (IsWord(argument, QLatin1String("-saveall"))) {
        fHost.SaveAll();
        return 0;
    }
    if (IsWord(argument, QLatin1String("-replace")))
        return fHost.FindCommands().ReplaceFromCommandLine(QString());
    if (HasPrefix(argument, QLatin1String("-replace:")))
        return fHost.FindCommands().ReplaceFromCommandLine(argument.mid(9));
    if (IsWord(argument, QLatin1String("-compare")))
        return fHost.ToolsCommands().CompareFromCommandLine(QString());
    if (HasPrefix(argument, QLatin1String("-compare:")))
        return fHost.ToolsCommands().CompareFromCommandLine(argument.mid(9));
    if (HasPrefix(argument, QLatin1String("-cwd:"))) {
        RStandardPaths::SetCurrentDir(R_ExpandFileName(argument.mid(5)));
        return 0;
    }
    if (HasPrefix(argument, QLatin1String("-line:")))
        return fHost.FindCommands().GotoFromCommandLine(argument.mid(6), true);
    if (HasPrefix(argument, QLatin1String("-goto:")))
        return fHost.FindCommands().GotoFromCommandLine(argument.mid(6), false);
    if (HasPrefix(argument, QLatin1String("-select:")))
        return Select(argument.mid(8));
    if (HasPrefix(argument, QLatin1String("-startaddress")))
        return SetStartAddress(argument.mid(13));
    // Options handed over to other parts of the program.
    if (HasPrefix(argument, QLatin1String("-stress"))) {
        TFormEdit* edit = fHost.ActiveDocument();
        return edit ? edit->StressTest(0) : 0;
    }
    if (HasPrefix(argument, QLatin1String("-import:")))
        return Import(argument.mid(8));
    if (HasPrefix(argument, QLatin1String("-project:")))
        return OpenProject(argument.mid(9));
    if (HasPrefix(argument, QLatin1String("-finder:")))
        return fHost.DropFile(R_ExpandFileName(argument.mid(8)));
    if (IsWord(argument, QLatin1String("-opendrive"))) {
        // Without a window nobody could answer the dialog, and a batch would wait for it for ever.
        if (gNoInterface) {
            R_ShowError(QStringLiteral("Could not show the Open Drive dialog since there is no window."));
            return -1;
        }
        fHost.ShowOpenDriveDialogLater();
        return 0;
    }

    // With a window a warning; without one nobody reads it, and the batch must not end as a success.
    const QString message = QStringLiteral("Unrecognized command line argument: '") + argument + QStringLiteral("'.");
    if (gNoInterface)
        R_ShowError(message);
    else
        R_ShowWarning(message);
    return -1;
}

void RCommandLine::RunEarlyOptions(const QStringList& arguments)
{
    for (int i = 1; i < arguments.size() && !gShutdown; ++i) {
        const QString& argument = arguments[i];
        if (argument.left(11).compare(QLatin1String("-resetdocks"), Qt::CaseInsensitive) == 0 ||
            argument.left(9).compare(QLatin1String("-resetall"), Qt::CaseInsensitive) == 0 ||
            argument.left(11).compare(QLatin1String("-nowarnings"), Qt::CaseInsensitive) == 0)
            Process(argument);
    }
}

void RCommandLine::RunProgramArguments()
{
    static bool ran = false;
    if (ran)
        return;
    ran = true;
    Run(QCoreApplication::arguments());
}

void RCommandLine::Run(const QStringList& arguments)
{
    for (int i = 1; i < arguments.size() && !gShutdown; ++i)
        Process(arguments[i]);
    gCommandLineProcessed = true;
    // Read-only and Back/Forward may have changed on the way.
    fHost.UpdateMenus();
}

void RCommandLine::RunQueued()
{
    // Entries may join the queue while one is processed (a dialog turns the event loop): read it afresh each time.
    while (gExtraParams && !gExtraParams->IsEmpty() && !gShutdown) {
        const QString argument = *gExtraParams->Get(0);
        gExtraParams->Delete(0);
        Process(argument);
    }
    delete gExtraParams;
    gExtraParams = nullptr;
}

void RCommandLine::OpenFiles(const QStringList& names)
{
    if (names.isEmpty())
        return;
    RList recovery;
    for (const QString& name : names) {
        if (fHost.IsOpen(name))
            continue;
        fHost.OpenFile(name, false, 0, true, 0, &recovery);
    }
    if (!recovery.IsEmpty())
        fHost.AskRecovery(&recovery);
    fHost.SelectFile(names.last());
    fHost.ReturnFocus();
}

int RCommandLine::Select(const QString& value)
{
    TFormEdit* edit = fHost.ActiveDocument();
    if (!edit) {
        R_ShowError(QStringLiteral("Could not make selection since no file is currently open."));
        return -1;
    }
    const qsizetype colon = value.indexOf(QLatin1Char(':'));
    if (colon < 0) {
        R_ShowError(QStringLiteral("Error in making selection. No colon was found in the selection string."));
        return -1;
    }
    // Nothing before the colon selects from the cursor.
    int status = 0;
    Rint64 start = edit->GetCursorPos();
    if (colon > 0) {
        start = R_StringToInt(value.left(colon), 1, &status);
        if (status != 0) {
            R_ShowError(QStringLiteral("Could not parse selection start value."));
            return -1;
        }
    }
    const Rint64 size = R_StringToInt(value.mid(colon + 1), 1, &status);
    if (status != 0) {
        R_ShowError(QStringLiteral("Could not parse selection size value."));
        return -1;
    }
    ApplyPosition(start, size);
    return 0;
}

int RCommandLine::SetStartAddress(const QString& value)
{
    TFormEdit* edit = fHost.ActiveDocument();
    if (!edit || !edit->GetFile()) {
        R_ShowError(QStringLiteral("Could not set starting address since no file is currently open."));
        return -1;
    }
    if (!value.startsWith(QLatin1Char(':'))) {
        R_ShowError(QStringLiteral("Could not set starting address since no colon was found in the input."));
        return -1;
    }
    int status = 0;
    const Rint64 address = R_StringToInt(value.mid(1), 1, &status);
    if (status != 0) {
        R_ShowError(QStringLiteral("Invalid start address value."));
        return -1;
    }
    // A process's addresses are its own.
    if (edit->GetFile()->GetSourceKind() == RFile::kProcess) {
        R_ShowError(QStringLiteral("Cannot currently set the starting address for processes."));
        return -1;
    }
    edit->SetStartingAddress(address, 0);
    fHost.ApplyStartingAddress();
    return 0;
}

void RCommandLine::ReportFailedRunWithoutWindow()
{
    if (!gNoInterface)
        return;
    // The run's own output after its start line; its error lines say what failed and where.
    const QStringList lines = fHost.RunOutput().split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        if (line.startsWith(QLatin1String("*ERROR")))
            std::fprintf(stderr, "%s\n", line.trimmed().toLocal8Bit().constData());
    }
    std::fflush(stderr);
    if (gExitCode == 0)
        gExitCode = -100;
}

bool RCommandLine::WaitForQueuedRuns()
{
    // Cut off, a batch would lose the runs' output and their errors, and "-exitnoerrors" would take a failed run
    // for success.
    while (!gShutdown && fHost.RunsPending())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return !gShutdown;
}

void RCommandLine::ApplyPosition(Rint64 start, Rint64 size)
{
    TFormEdit* edit = fHost.ActiveDocument();
    if (!edit)
        return;
    edit->SetCursor(start, 0, -1, REditZyq::kScrollCentred, 0);
    edit->SetSelection(start, size, 1, -1, -1000000.0, -1000000.0);
}

int RCommandLine::PlaceOpened(int opened, Rint64 start, Rint64 size)
{
    if (opened < 0 || !HasActiveFile(fHost))
        return -1;
    ApplyPosition(start, size);
    return 0;
}

int RCommandLine::OpenFileArgument(const QString& argument)
{
    Rint64 start = 0;
    Rint64 size = 0;
    const QString path = RCommandLineSyntax::ParseFilePath(argument, 0, start, size);
    if (R_IsFilter(path))
        return OpenWildcard(path, start, size);
    if (fHost.OpenFile(path, true, 0, true, AskToCreateMissing(), nullptr) < 0 || !HasActiveFile(fHost))
        return -1;
    if (start > 0 || size > 0)
        ApplyPosition(start, size);
    return 0;
}

int RCommandLine::OpenWildcard(const QString& path, Rint64 start, Rint64 size)
{
    const QStringList found = R_ScanDirectory(path, 0);
    if (found.isEmpty()) {
        R_ShowError(QStringLiteral("No filenames matched the filter '") + path + QStringLiteral("'."));
        return -1;
    }
    const QString folder = R_GetPathName(path, true);
    const QString mask = R_GetBaseName(path);
    // Files with recovery data are collected and asked about once, not one question each.
    RList recovery;
    for (const QString& name : found) {
        if (!R_MatchMask(mask, name, true))
            continue;
        const int opened = fHost.OpenFile(folder + name, true, 0, true, 0, &recovery);
        if (opened >= 0 && HasActiveFile(fHost) && (start > 0 || size > 0))
            ApplyPosition(start, size);
    }
    if (!recovery.IsEmpty())
        fHost.AskRecovery(&recovery);
    return 0;
}

int RCommandLine::RunSource(int kind, const QString& value)
{
    Rint64 start = 0;
    Rint64 size = 0;
    QString arguments;
    const QString path = RCommandLineSyntax::ParseFilePath(value, kind, start, size, nullptr, &arguments);
    // A line number opens the source there for editing instead of running it.
    if (start != 0) {
        if (fHost.OpenFile(path, true, kind, false, 0, nullptr) < 0)
            return -1;
        TFormEdit* edit = fHost.ActiveDocument();
        if (!edit)
            return -1;
        edit->SetCursor(edit->LineToPos(start - 1), 0, -1, REditZyq::kScrollCentred, 0);
        return 0;
    }
    // Queued like the Run commands, so that several runs of one command line keep their order.
    return fHost.Run(kind, path, arguments);
}

int RCommandLine::OpenDrive(const QString& value)
{
    Rint64 start = 0;
    Rint64 size = 0;
    QString name = RCommandLineSyntax::ExtractStartSize(value, false, start, size);
    if (name.size() == 1)
        name = name.toUpper();
    const QChar first = name.isEmpty() ? QChar() : name.at(0);
    QString driveName;
    if ((first >= QLatin1Char('A') && first <= QLatin1Char('Z')) ||
        (first >= QLatin1Char('a') && first <= QLatin1Char('z')))
        driveName = RFileDrive::GetLogicalDriveFilename(name);
    else if (first >= QLatin1Char('0') && first <= QLatin1Char('9'))
        driveName = RFileDrive::GetPhysicalDriveFilename(name);
    if (driveName.isEmpty()) {
        R_ShowError(QStringLiteral("Could not open drive '") + name + QStringLiteral("'."));
        return -1;
    }
    return PlaceOpened(fHost.OpenFile(driveName, true, 0, true, 0, nullptr), start, size);
}

int RCommandLine::OpenProcess(const QString& value)
{
    Rint64 start = 0;
    Rint64 size = 0;
    const QString rest = RCommandLineSyntax::ExtractStartSize(value, false, start, size);
    int status = 0;
    const Rint64 number = R_StringToInt(rest, 1, &status);
    const bool byNumber = status == 0;
    return PlaceOpened(fHost.OpenProcess(byNumber ? QString() : rest, byNumber ? int(number) : -1), start, size);
}

int RCommandLine::Import(const QString& value)
{
    Rint64 start = 0;
    Rint64 size = 0;
    const QString path = RCommandLineSyntax::ParseFilePath(value, 0, start, size);
    const bool place = start > 0 || size > 0;
    if (!R_IsFilter(path)) {
        if (fHost.ImportFile(path, RImport::MatchImportType(path)) < 0)
            return -1;
        if (place)
            ApplyPosition(start, size);
        return 0;
    }
    const QStringList found = R_ScanDirectory(path, 0);
    if (found.isEmpty()) {
        R_ShowError(QStringLiteral("No import filenames matched the filter '") + path + QStringLiteral("'."));
        return -1;
    }
    const QString folder = R_GetPathName(path, true);
    for (const QString& name : found) {
        const QString file = folder + name;
        if (fHost.ImportFile(file, RImport::MatchImportType(file)) >= 0 && place)
            ApplyPosition(start, size);
    }
    return 0;
}

int RCommandLine::OpenProject(const QString& value)
{
    // A project has no position: a suffix is parsed off and dropped.
    Rint64 start = 0;
    Rint64 size = 0;
    return fHost.OpenProject(RCommandLineSyntax::ParseFilePath(value, 0, start, size));
}

int RCommandLine::SetReadOnly(bool all)
{
    TFormEdit* edit = fHost.ActiveDocument();
    if (!edit || !edit->GetFile()) {
        R_ShowError(all ? QStringLiteral("Could not set read-only for files since no files were open.")
                        : QStringLiteral("Could not set read-only for file since no file was open."));
        return -1;
    }
    // Scripts, templates and other non-documents keep their state.
    const auto makeReadOnly = [](RFile* file) {
        if (file->IsReadOnly())
            return;
        file->SetReadOnly(1);
        file->UpdateAllTitles();
    };
    if (!all) {
        makeReadOnly(edit->GetFile());
    } else {
        RFile::ForEachOpenFile([&makeReadOnly](RFile* file) {
            if (file->GetType() == RFile::kDocument)
                makeReadOnly(file);
            return true;
        });
    }
    fHost.UpdateMenus();
    return 0;
}

int RCommandLine::Close()
{
    TFormEdit* edit = fHost.ActiveDocument();
    if (!edit) {
        R_ShowError(QStringLiteral("Could not close file since no file is currently open."));
        return -1;
    }
    return fHost.CloseDocument(edit);
}

int RCommandLine::Save(const QString& argument)
{
    TFormEdit* edit = fHost.ActiveDocument();
    if (!edit) {
        R_ShowError(QStringLiteral("Could not save file since no file is currently open."));
        return -1;
    }
    // "-save" asks for the name through Save As.
    if (argument.size() == 5)
        return fHost.SaveDocumentAs(edit);
    return fHost.SaveDocument(edit, R_ExpandFileName(argument.mid(6)));
}
