// Carrying out command-line arguments: the program's own, those forwarded by later starts, and lists of files.

#include "FormEdit.h"
#include "FormOutput.h"
#include "FormZyqEd.h"
#include "FormZyqEdWindow.h"
#include "RAppGlobals.h"
#include "RCompileConnectBase.h"
#include "RCompileThread.h"
#include "REditZyq.h"
#include "RFile.h"
#include "RFileDrive.h"
#include "RMainGlobals.h"
#include "RMessages.h"
#include "RRunControl.h"
#include "RStandardPaths.h"
#include "RStringList.h"
#include "RUtilCore.h"
#include "RUtilFile.h"
#include "RUtilMask.h"
#include "RUtilNumber.h"
#include "RUtilPath.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>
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

// Without a window nobody could answer "create it?", and a batch must not take silence for success.
int AskToCreateMissing()
{
    return gNoInterface ? 0 : 1;
}

// The runs an earlier argument queued end before an exit: cut off, a batch would lose their output and their
// errors, and "-exitnoerrors" would take a failed run for success. False when a run ended the program itself.
bool WaitForQueuedRuns(const TFormZyqEd& window)
{
    while (!gShutdown && (window.IsCompileQueued() || window.IsCompileRunning()))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return !gShutdown;
}

} // namespace

int TFormZyqEd::ProcessCommandLine(const QString& argument)
{
    if (!argument.startsWith(QLatin1Char('-')))
        return OpenFileFromCommandLine(argument);

    // The order of the tests matters where one word begins another ("-save" and "-save:").
    if (IsWord(argument, QLatin1String("-h")) || IsWord(argument, QLatin1String("-help")))
        return Usage();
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
    if (IsWord(argument, QLatin1String("-exit")))
        return WaitForQueuedRuns(*this) ? ExitFromCommandLine() : 0;
    if (IsWord(argument, QLatin1String("-exitnoerrors")))
        return WaitForQueuedRuns(*this) && !gErrorsOccurred ? ExitFromCommandLine() : 0;
    if (IsWord(argument, QLatin1String("-noui")))
        return 0;
    if (IsWord(argument, QLatin1String("-raise"))) {
        if (FormZyqEdWindow) {
            if (FormZyqEdWindow->isMinimized())
                FormZyqEdWindow->showNormal();
            FormZyqEdWindow->raise();
            FormZyqEdWindow->activateWindow();
        }
        return 0;
    }
    if (HasPrefix(argument, QLatin1String("-debug")) || IsWord(argument, QLatin1String("-wait")))
        return 0;
    if (HasPrefix(argument, QLatin1String("-script:")))
        return RunSourceFromCommandLine(1, argument.mid(8));
    if (HasPrefix(argument, QLatin1String("-template:")))
        return RunSourceFromCommandLine(2, argument.mid(10));
    if (HasPrefix(argument, QLatin1String("-drive:")))
        return OpenDriveFromCommandLine(argument.mid(7));
    if (HasPrefix(argument, QLatin1String("-process:")))
        return OpenProcessFromCommandLine(argument.mid(9));
    if (IsWord(argument, QLatin1String("-readonly")))
        return SetReadOnlyFromCommandLine(false);
    if (IsWord(argument, QLatin1String("-readonlyall")))
        return SetReadOnlyFromCommandLine(true);
    if (IsWord(argument, QLatin1String("-close"))) {
        if (!gEdit) {
            R_ShowError(QStringLiteral("Could not close file since no file is currently open."));
            return -1;
        }
        return CloseFile(gEdit, true, true, true);
    }
    if (IsWord(argument, QLatin1String("-save")) || HasPrefix(argument, QLatin1String("-save:"))) {
        if (!gEdit) {
            R_ShowError(QStringLiteral("Could not save file since no file is currently open."));
            return -1;
        }
        if (argument.size() == 5)
            return SaveFile(gEdit, kSaveAs, 0, 0);
        return SaveFile(gEdit, R_ExpandFileName(argument.mid(6)), kSaveAs, 0, 0);
    }
    if (IsWord(argument, QLatin1String("-saveall"))) {
        on_ActionFileSaveAll_triggered();
        return 0;
    }
    if (IsWord(argument, QLatin1String("-replace")))
        return ProcessReplaceFromCommandLine(QString());
    if (HasPrefix(argument, QLatin1String("-replace:")))
        return ProcessReplaceFromCommandLine(argument.mid(9));
    if (IsWord(argument, QLatin1String("-compare")))
        return ProcessCompareFromCommandLine(QString());
    if (HasPrefix(argument, QLatin1String("-compare:")))
        return ProcessCompareFromCommandLine(argument.mid(9));
    if (HasPrefix(argument, QLatin1String("-cwd:"))) {
        RStandardPaths::SetCurrentDir(R_ExpandFileName(argument.mid(5)));
        return 0;
    }
    if (HasPrefix(argument, QLatin1String("-line:")))
        return ProcessGotoFromCommandLine(argument.mid(6), true);
    if (HasPrefix(argument, QLatin1String("-goto:")))
        return ProcessGotoFromCommandLine(argument.mid(6), false);
    if (HasPrefix(argument, QLatin1String("-select:")))
        return ProcessSelectFromCommandLine(argument.mid(8));
    if (HasPrefix(argument, QLatin1String("-startaddress")))
        return ProcessStartAddressFromCommandLine(argument.mid(13));
    // Options handed over to other parts of the program.
    if (HasPrefix(argument, QLatin1String("-stress")))
        return gEdit ? gEdit->StressTest(0) : 0;
    if (HasPrefix(argument, QLatin1String("-import:")))
        return ImportFromCommandLine(argument.mid(8));
    if (HasPrefix(argument, QLatin1String("-project:")))
        return ProjectFromCommandLine(argument.mid(9));
    if (HasPrefix(argument, QLatin1String("-finder:")))
        return DragDropFile(R_ExpandFileName(argument.mid(8)), nullptr);
    if (IsWord(argument, QLatin1String("-opendrive"))) {
        // Without a window nobody could answer the dialog, and a batch would wait for it for ever.
        if (gNoInterface) {
            R_ShowError(QStringLiteral("Could not show the Open Drive dialog since there is no window."));
            return -1;
        }
        QTimer::singleShot(10, this, &TFormZyqEd::On_ShowOpenDriveDialog);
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

void TFormZyqEd::RunCommandLineParams()
{
    static bool ran = false;
    if (ran)
        return;
    ran = true;
    RunCommandLineParams(QCoreApplication::arguments());
}

void TFormZyqEd::RunCommandLineParams(const QStringList& arguments)
{
    for (int i = 1; i < arguments.size() && !gShutdown; ++i)
        ProcessCommandLine(arguments[i]);
    gCommandLineProcessed = true;
    // Read-only and Back/Forward may have changed on the way.
    UpdateMenuEdit();
}

void TFormZyqEd::CheckExtraParams()
{
    // Entries may join the queue while one is processed (a dialog turns the event loop): read it afresh each time.
    while (gExtraParams && !gExtraParams->IsEmpty() && !gShutdown) {
        const QString argument = *gExtraParams->Get(0);
        gExtraParams->Delete(0);
        ProcessCommandLine(argument);
    }
    delete gExtraParams;
    gExtraParams = nullptr;
}

void TFormZyqEd::OpenFiles(const QStringList& names)
{
    if (names.isEmpty())
        return;
    RList recovery;
    for (const QString& name : names) {
        if (FindFilePtr(name, 0))
            continue;
        OpenFile(false, name, &recovery, false, 0, true, true, nullptr, -1, -1, -1, -1, 1, -1, nullptr, 0, 1);
    }
    if (!recovery.IsEmpty())
        ShowRecoveryDialog(&recovery);
    SelectFile(names.last());
    RestoreFocus(1);
}

void TFormZyqEd::ApplyCommandLinePosition(Rint64 start, Rint64 size)
{
    if (!gEdit)
        return;
    gEdit->SetCursor(start, 0, -1, REditZyq::kScrollCentred, 0);
    gEdit->SetSelection(start, size, 1, -1, -1000000.0, -1000000.0);
}

int TFormZyqEd::OpenFileFromCommandLine(const QString& argument)
{
    Rint64 start = 0;
    Rint64 size = 0;
    const QString path = ParseFilePath(argument, 0, start, size);
    if (R_IsFilter(path))
        return OpenWildcardFromCommandLine(path, start, size);
    const int opened = OpenFile(true, path, nullptr, false, 0, true, true, nullptr, -1, -1, -1, -1, 1, -1, nullptr,
                                AskToCreateMissing(), 1);
    if (opened < 0 || !gFile)
        return -1;
    if (start > 0 || size > 0)
        ApplyCommandLinePosition(start, size);
    return 0;
}

int TFormZyqEd::OpenWildcardFromCommandLine(const QString& path, Rint64 start, Rint64 size)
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
        const int opened = OpenFile(true, folder + name, &recovery, false, 0, true, true, nullptr, -1, -1, -1, -1, 1,
                                    -1, nullptr, 0, 1);
        if (opened >= 0 && gFile && (start > 0 || size > 0))
            ApplyCommandLinePosition(start, size);
    }
    if (!recovery.IsEmpty())
        ShowRecoveryDialog(&recovery);
    return 0;
}

int TFormZyqEd::RunSourceFromCommandLine(int kind, const QString& value)
{
    Rint64 start = 0;
    Rint64 size = 0;
    QString arguments;
    const QString path = ParseFilePath(value, kind, start, size, nullptr, &arguments);
    // A line number opens the source there for editing instead of running it.
    if (start != 0) {
        const int opened =
            OpenFile(true, path, nullptr, false, kind, true, false, nullptr, -1, -1, -1, -1, 1, -1, nullptr, 0, 1);
        if (opened < 0 || !gEdit)
            return -1;
        gEdit->SetCursor(gEdit->LineToPos(start - 1), 0, -1, REditZyq::kScrollCentred, 0);
        return 0;
    }
    // Queued like the Run commands, so that several runs of one command line keep their order.
    return RunEngine()->Execute(kind, gEdit, path, 0, arguments, 1, nullptr, 1, -1, -1, 0);
}

int TFormZyqEd::OpenDriveFromCommandLine(const QString& value)
{
    Rint64 start = 0;
    Rint64 size = 0;
    QString name = ExtractStartSize(value, false, start, size);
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
    const int opened =
        OpenFile(true, driveName, nullptr, false, 0, true, true, nullptr, -1, -1, -1, -1, 1, -1, nullptr, 0, 1);
    if (opened < 0 || !gFile)
        return -1;
    ApplyCommandLinePosition(start, size);
    return 0;
}

int TFormZyqEd::OpenProcessFromCommandLine(const QString& value)
{
    Rint64 start = 0;
    Rint64 size = 0;
    const QString rest = ExtractStartSize(value, false, start, size);
    int status = 0;
    const Rint64 number = R_StringToInt(rest, 1, &status);
    const bool byNumber = status == 0;
    TFormEdit* opened = nullptr;
    const int result = OpenProcess(true, byNumber ? QString() : rest, byNumber ? int(number) : -1, QString(), false,
                                   true, true, -1, -1, -1, -1, -1, 1, &opened);
    if (result < 0 || !gFile)
        return -1;
    ApplyCommandLinePosition(start, size);
    return 0;
}

int TFormZyqEd::SetReadOnlyFromCommandLine(bool all)
{
    if (!gEdit || !gEdit->GetFile()) {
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
        makeReadOnly(gEdit->GetFile());
    } else {
        RFile::ForEachOpenFile([&makeReadOnly](RFile* file) {
            if (file->GetType() == RFile::kDocument)
                makeReadOnly(file);
            return true;
        });
    }
    UpdateMenuEdit();
    return 0;
}

int TFormZyqEd::ExitFromCommandLine()
{
    if (!gSafeMode && fRunControl)
        fRunControl->RunScriptOnShutdown();
    gShutdown = true;
    TerminateApplication();
    return 0;
}

void TFormZyqEd::ReportFailedRunWithoutWindow()
{
    if (!gNoInterface)
        return;
    // The interpreter posts its output; what it posted so far lands first.
    if (RCompileThread* thread = GetCompileThread())
        QCoreApplication::sendPostedEvents(thread->GetReceiver(), QEvent::MetaCall);
    // The run's own output after its start line; its error lines say what failed and where.
    const QStringList lines = FormOutput ? FormOutput->GetRunOutput().split(QLatin1Char('\n')) : QStringList();
    for (const QString& line : lines) {
        if (line.startsWith(QLatin1String("*ERROR")))
            std::fprintf(stderr, "%s\n", line.trimmed().toLocal8Bit().constData());
    }
    std::fflush(stderr);
    if (gExitCode == 0)
        gExitCode = -100;
}
