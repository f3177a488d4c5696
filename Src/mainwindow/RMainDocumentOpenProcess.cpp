// The document opener's processes: a process opens by its name and id, as a recent entry or the Process list
// names it, and a source that is gone says so.

#include "FormOpenProcess.h"
#include "FormOutputProcess.h"
#include "RConfig.h"
#include "RMainDocumentOpen.h"
#include "RMessages.h"
#include "RProcess.h"
#include "RRecentSources.h"

#include <memory>

namespace {

// "name (id)", the name alone, or the id alone when there is no name: how the process errors name a process.
QString ProcessLabel(const QString& name, int id)
{
    if (name.isEmpty())
        return QString::number(id);
    return id == -1 ? name : name + QStringLiteral(" (") + QString::number(id) + QLatin1Char(')');
}

} // namespace

int RMainDocumentOpen::OpenProcess(bool select, const QString& processName, int processID, const QString& fullName,
                                   bool readOnly, bool runTemplates, bool runScripts, int writeableRange,
                                   int stackIndex, int groupIndex, int duplicateMode, int revertMode, int showErrors,
                                   TFormEdit** editOut)
{
    if (editOut)
        *editOut = nullptr;
    QString name = processName;
    int id = processID;
    // The name of one process, as documents and recent entries carry it.
    QString entryName;
    // "Process: <name> (<id>)": the name runs to the last " (", so that names with blanks open again.
    static const QString prefix = QStringLiteral("Process: ");
    if (fullName.startsWith(prefix)) {
        const QString rest = fullName.mid(prefix.size());
        const int open = rest.lastIndexOf(QStringLiteral(" ("));
        if (open >= 0 && rest.endsWith(QLatin1Char(')'))) {
            name = rest.left(open);
            bool valid = false;
            const int number = rest.mid(open + 2, rest.size() - open - 3).toInt(&valid, 10);
            id = valid && number >= 0 ? number : -1;
            if (!valid && name.isEmpty()) {
                R_ShowError(QStringLiteral("Could not open process."));
                return -1;
            }
            if (id != -1)
                entryName = fullName;
        } else {
            name = rest;
        }
    }
    if (name.isEmpty() && id == -1) {
        R_ShowError(QStringLiteral("Could not open process."));
        return -1;
    }

    RProcessList list = RProcess::ScanForProcesses();
    RProcess* match = id != -1 ? RProcess::MatchProcessID(list, id) : nullptr;
    if (!entryName.isEmpty()) {
        // Ids are handed out again: another program under the id, or the name now running under another id, is
        // not the process the name stands for.
        RRecentSources::Record record;
        const bool known = RRecentSources::Find(entryName, &record);
        if (!match || match->GetName().compare(name, Qt::CaseInsensitive) != 0 ||
            (known && RRecentSources::ProcessIdentity(*match) != record.identity)) {
            ReportSourceGone(QStringLiteral("The process ") + ProcessLabel(name, id) +
                                 QStringLiteral(" is no longer running."),
                             entryName);
            return -1;
        }
        readOnly = readOnly || (known && record.readOnly);
    }
    if (!match && !name.isEmpty())
        match = RProcess::MatchProcessName(list, name);
    if (!match) {
        R_ShowError(QStringLiteral("Could not load process ") + ProcessLabel(name, id) + QLatin1Char('.'));
        return -1;
    }
    std::unique_ptr<RProcess> process;
    for (auto& entry : list)
        if (entry.get() == match)
            process = std::move(entry);
    list.clear();
    name = process->GetName();
    id = process->GetProcessID();

    if (writeableRange == -1)
        writeableRange = TFormOpenProcess::fOpenWriteableRange;
    process->ReadHeapsAndModules();
    process->LimitProcessByFlags(writeableRange ? 7 : 1);
    if (process->GetNumHeaps() == 0 && process->GetNumModules() == 0) {
        R_ShowError(QStringLiteral("Could not read data from process ") + ProcessLabel(name, id) + QLatin1Char('.'));
        return -1;
    }
    if (FormOutputProcess)
        FormOutputProcess->Refresh();
    const QString openName = TFormOpenProcess::GetOpenFilename(process.get());
    return OpenFile(select, openName, nullptr, readOnly, 0, runTemplates, runScripts, process.release(), stackIndex,
                    groupIndex, duplicateMode, revertMode, showErrors, 0, editOut, 0, 1, 0);
}

void RMainDocumentOpen::ReportSourceGone(const QString& text, const QString& name)
{
    if (!gConfig || gConfig->fRecentFiles.Find(name) < 0) {
        R_ShowError(text);
        return;
    }
    int check = 0;
    const int answer =
        fAsk(QMessageBox::Warning, text + QStringLiteral(" Would you like to remove it from the Recent Files list?"),
             QString(), &check, QStringLiteral("&Remove"), QMessageBox::AcceptRole, QStringLiteral("&Keep"),
             QMessageBox::RejectRole, QString(), -1, QString(), -1);
    if (answer != QMessageBox::AcceptRole)
        return;
    gConfig->fRecentFiles.Delete(name);
    RRecentSources::Forget(name);
    UpdateRecentFiles();
}
