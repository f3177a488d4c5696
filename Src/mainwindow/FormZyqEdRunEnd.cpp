#include "FormEdit.h"
#include "FormZyqEd.h"
#include "RAppGlobals.h"
#include "RCompile.h"
#include "RFile.h"
#include "RMainGlobals.h"
#include "RMessages.h"

#include <QCoreApplication>

// What the ends of runs need of closing and ending: a page closes once its runs are stopped, and the program ends
// through its event loop.

int TFormZyqEd::CloseFile(REditPage* page, bool unlink, bool ask, bool autoStart)
{
    Q_UNUSED(unlink);
    if (!page)
        return -1;
    auto* edit = qobject_cast<TFormEdit*>(page);
    RFile* file = edit ? edit->GetFile() : nullptr;
    if (edit) {
        // Nobody is asked here about unsaved changes, so the last view of a changed file stays open.
        if (ask && file && file->IsModified() && file->GetViews().size() <= 1)
            return -1;
        RCompile* compile = edit->GetTemplate();
        if (compile && !compile->cached && ForceStopExecute(compile) < 0) {
            R_ShowError(QStringLiteral("Could not close file because template could not be stopped."));
            return -1;
        }
        if (edit->GetScript() && ForceStopExecute(edit->GetScript()) < 0) {
            R_ShowError(QStringLiteral("Could not close file because script could not be stopped."));
            return -1;
        }
        fEditOrder = edit->RemoveFromList(fEditOrder);
        if (file)
            file->RemoveView(edit);
    }
    const bool wasCurrent = gEditPage == page;
    if (wasCurrent) {
        gEditPage = nullptr;
        gEdit = nullptr;
        gFile = nullptr;
    }
    delete page;
    if (file && file->GetViews().empty()) {
        file->CloseFile();
        delete file;
    }
    if (wasCurrent && autoStart)
        SelectFirstVisibleWindow(nullptr, nullptr, -1);
    return 1;
}

int TFormZyqEd::PrepareToExit()
{
    // A run that cannot be stopped keeps the program open.
    return ForceStopExecute() < 0 ? 0 : 1;
}

void TFormZyqEd::TerminateApplication()
{
    gShutdownStarted = true;
    QCoreApplication::exit(gExitCode);
}
