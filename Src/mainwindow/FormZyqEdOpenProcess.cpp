// The Open Process command: the process dialog, then the limited process it hands over opens as a document.

#include "FormOpenProcess.h"
#include "FormZyqEd.h"
#include "RDriveDialogFrame.h"
#include "RMessages.h"
#include "RProcess.h"

void TFormZyqEd::on_ActionFileOpenProcess_triggered()
{
    if (!FormOpenProcess)
        FormOpenProcess = new TFormOpenProcess(GetFrameWindow(), RDriveDialogFrame::kWindowFlags);
    if (FormOpenProcess->Setup() < 0) {
        R_ShowError(QStringLiteral("No processes could be located."));
        return;
    }
    if (FormOpenProcess->exec() != QDialog::Accepted)
        return;
    std::unique_ptr<RProcess> process = FormOpenProcess->TakeProcessToOpen();
    if (!process)
        return;
    const QString name = TFormOpenProcess::GetOpenFilename(process.get());
    MainDocumentOpen()->OpenFile(true, name, nullptr, TFormOpenProcess::fOpenReadOnly != 0, 0, true, true,
                                 process.release(), -1, -1, -1, -1, 1, -1, nullptr, 0, 1, 0);
}
