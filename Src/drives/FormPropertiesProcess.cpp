#include "FormPropertiesProcess.h"

#include "RDriveDialogFrame.h"
#include "RFileProcess.h"
#include "RProcess.h"
#include "RUtilCore.h"

#include <QPushButton>

TFormPropertiesProcess* FormPropertiesProcess = nullptr;

TFormPropertiesProcess::TFormPropertiesProcess(QWidget* parent, Qt::WindowFlags flags)
    : TFormPropertiesBase(parent, flags)
{
    setupUi(this);
    fButtonOK = RDriveDialogFrame::Setup(this, ActionHelp, ButtonBox, tr("&OK"), nullptr, &fButtonHelp);
    connect(ButtonBox, &QDialogButtonBox::clicked, this, &TFormPropertiesProcess::on_ButtonBox_clicked);
    connect(ActionHelp, &QAction::triggered, this, &TFormPropertiesProcess::on_ActionHelp_triggered);
}

TFormPropertiesProcess::~TFormPropertiesProcess()
{
    if (FormPropertiesProcess == this)
        FormPropertiesProcess = nullptr;
}

TFormPropertiesProcess::ByteCounts TFormPropertiesProcess::CountBytes(const RProcess* process)
{
    ByteCounts counts;
    if (!process)
        return counts;
    for (int i = 0; i < process->GetNumHeaps(); ++i) {
        const RProcessHeap* heap = process->GetHeap(i);
        const int flags = heap->flags;
        const bool free = (flags & RProcessHeap::kFree) != 0;
        if (free)
            counts.unallocated += heap->size;
        if ((flags & RProcessHeap::kGuarded) || (!(flags & RProcessHeap::kCounted) && !free))
            counts.noAccess += heap->size;
        if (heap->IsWriteable())
            counts.readWrite += heap->size;
        else if (flags & RProcessHeap::kRead)
            counts.readOnly += heap->size;
    }
    counts.totalReadable = Ruint64(process->GetViewSize());
    return counts;
}

void TFormPropertiesProcess::UpdateProperties(RFile* file)
{
    fFile = file;
    fFilename = file ? file->GetName() : QString();
    auto* processFile = dynamic_cast<RFileProcess*>(file);
    const RProcess* process = processFile ? processFile->GetProcess() : nullptr;
    const ByteCounts counts = CountBytes(process);
    auto number = [](Ruint64 value) { return R_GetFileSizeCommaStr(Rint64(value)); };
    EditProcessName->setText(process ? process->GetName() : fFilename);
    EditHeaps->setText(number(Ruint64(process ? process->GetNumHeaps() : 0)));
    EditModules->setText(number(Ruint64(process ? process->GetNumModules() : 0)));
    EditUnallocatedBytes->setText(number(counts.unallocated));
    EditNoAccessBytes->setText(number(counts.noAccess));
    EditReadOnlyBytes->setText(number(counts.readOnly));
    EditReadWriteBytes->setText(number(counts.readWrite));
    EditTotalProcess->setText(number(counts.totalReadable));
}

void TFormPropertiesProcess::on_ButtonBox_clicked(QAbstractButton* button)
{
    if (button == fButtonOK)
        accept();
    else if (button == fButtonHelp)
        on_ActionHelp_triggered(false);
}
