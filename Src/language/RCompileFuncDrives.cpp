#include "RBuiltinText.h"
#include "RCompile.h"
#include "RCompileConnect.h"
#include "RDocumentLink.h"
#include "RFile.h"
#include "RFileProcess.h"
#include "RList.h"
#include "RProcess.h"

using namespace rbuiltin;

namespace {

RVariant* Arg(RList* args, int index)
{
    return static_cast<RVariant*>(args->Get(index));
}

void AddDefault(RList* args, int position, const RVariant& value)
{
    if (args->GetCount() == position)
        args->Add(new RVariant(value));
}

} // namespace

RProcess* RCompile::GetCurProcess() const
{
    auto* file = dynamic_cast<RFileProcess*>(targetFile);
    return file ? file->GetProcess() : nullptr;
}

RVariant RCompile::OpenLogicalDrive(_node* node, RList* args)
{
    CheckScript(node);
    CheckArguments(node, args, nullptr, 1, kChar, -1, -1, -1, -1, 0);
    const char letter = char(Arg(args, 0)->data.c);
    const QString name = QStringLiteral("Drive ") + QChar::fromLatin1(letter) + QLatin1Char(':');
    RDocumentLink* opened = nullptr;
    int status = -1;
    if (connect) {
        // Templates and the on-load script run; a second view or a revert is asked about; errors are shown.
        emit connect->onOpenFile(true, name, &opened, &status, false, 0, true, true, nullptr, -1, -1, -1, 1);
        connect->WaitForSlot();
    }
    return RVariant(kInt, OpenedDrive(opened, status));
}

RVariant RCompile::OpenPhysicalDrive(_node* node, RList* args)
{
    CheckScript(node);
    CheckArguments(node, args, nullptr, 1, kInt, -1, -1, -1, -1, 0);
    const QString name = QStringLiteral("Physical Drive ") + QString::number(Arg(args, 0)->data.i) + QLatin1Char(':');
    RDocumentLink* opened = nullptr;
    int status = -1;
    if (connect) {
        emit connect->onOpenFile(true, name, &opened, &status, false, 0, true, true, nullptr, -1, -1, -1, 1);
        connect->WaitForSlot();
    }
    return RVariant(kInt, OpenedDrive(opened, status));
}

int RCompile::OpenedDrive(RDocumentLink* opened, int status)
{
    if (status < 0 || !opened) {
        DoSelectEdit(nullptr);
        return status < 0 ? status : -1;
    }
    DoSelectEdit(opened);
    if (DoFindFile(opened) < 0) {
        documents.push_back(opened);
        if (status != 200)
            runOpenedDocuments.push_back(opened);
    }
    return status;
}

int RCompile::OpenProcessRequest(const QString& name, int processId, int onlyWriteable)
{
    RDocumentLink* opened = nullptr;
    int status = -1;
    if (connect) {
        // Active, not read-only, templates but no on-load script, shown errors.
        emit connect->onOpenProcess(1, name, &opened, processId, QString(), false, true, false, onlyWriteable ? 1 : 0,
                                    -1, -1, -1, -1, &status);
        connect->WaitForSlot();
    }
    return OpenedDrive(opened, status);
}

RVariant RCompile::OpenProcessById(_node* node, RList* args)
{
    CheckScript(node);
    AddDefault(args, 1, RVariant(kInt, 1));
    CheckArguments(node, args, nullptr, 2, kInt, kInt, -1, -1, -1, 0);
    return RVariant(kInt, OpenProcessRequest(QString(), Arg(args, 0)->data.i, Arg(args, 1)->data.i));
}

RVariant RCompile::OpenProcessByName(_node* node, RList* args)
{
    CheckScript(node);
    AddDefault(args, 1, RVariant(kInt, 1));
    CheckArguments(node, args, nullptr, 2, RVariant::kString, kInt, -1, -1, -1, 0);
    const QString name = Arg(args, 0)->ToQStringFromUTF8();
    return RVariant(kInt, OpenProcessRequest(name, -1, Arg(args, 1)->data.i));
}

RVariant RCompile::IsDrive(_node* node, RList* args)
{
    CheckFile(node);
    CheckArguments(node, args, nullptr, 0, -1, -1, -1, -1, -1, 0);
    const int kind = targetFile->GetSourceKind();
    return RVariant(kInt, kind == RFile::kLogicalDrive || kind == RFile::kPhysicalDrive ? 1 : 0);
}

RVariant RCompile::IsLogicalDrive(_node* node, RList* args)
{
    CheckFile(node);
    CheckArguments(node, args, nullptr, 0, -1, -1, -1, -1, -1, 0);
    return RVariant(kInt, targetFile->GetSourceKind() == RFile::kLogicalDrive ? 1 : 0);
}

RVariant RCompile::IsPhysicalDrive(_node* node, RList* args)
{
    CheckFile(node);
    CheckArguments(node, args, nullptr, 0, -1, -1, -1, -1, -1, 0);
    return RVariant(kInt, targetFile->GetSourceKind() == RFile::kPhysicalDrive ? 1 : 0);
}

RVariant RCompile::IsProcess(_node* node, RList* args)
{
    CheckFile(node);
    CheckArguments(node, args, nullptr, 0, -1, -1, -1, -1, -1, 0);
    return RVariant(kInt, targetFile->GetSourceKind() == RFile::kProcess ? 1 : 0);
}

RVariant RCompile::GetSectorSize(_node* node, RList* args)
{
    CheckFile(node);
    CheckArguments(node, args, nullptr, 0, -1, -1, -1, -1, -1, 0);
    const int kind = targetFile->GetSourceKind();
    if ((kind == RFile::kLogicalDrive || kind == RFile::kPhysicalDrive) && targetFile->GetSectorSize() > 0)
        return RVariant(kInt, targetFile->GetSectorSize());
    return RVariant(kInt, targetDocument ? targetDocument->GetInterfaceSectorSize() : 512);
}

RVariant RCompile::ProcessGetNumHeaps(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, 0, -1, -1, -1, -1, -1, 0);
    const RProcess* process = GetCurProcess();
    return RVariant(kInt, process ? process->GetNumHeaps() : 0);
}

const RProcessHeap* RCompile::HeapArgument(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, 1, kInt, -1, -1, -1, -1, 0);
    const RProcess* process = GetCurProcess();
    const int index = Arg(args, 0)->data.i;
    if (!process || index < 0 || index >= process->GetNumHeaps())
        return nullptr;
    return process->GetHeap(index);
}

RVariant RCompile::ProcessGetHeapStartAddress(_node* node, RList* args)
{
    const RProcessHeap* heap = HeapArgument(node, args);
    return RVariant(kInt64, heap ? Rint64(heap->startAddress) : Rint64(-1));
}

RVariant RCompile::ProcessGetHeapLocalAddress(_node* node, RList* args)
{
    const RProcessHeap* heap = HeapArgument(node, args);
    return RVariant(kInt64, heap ? heap->localStart : Rint64(-1));
}

RVariant RCompile::ProcessGetHeapSize(_node* node, RList* args)
{
    const RProcessHeap* heap = HeapArgument(node, args);
    return RVariant(kInt, heap ? int(unsigned(heap->size & 0xFFFFFFFFu)) : -1);
}

RVariant RCompile::ProcessGetHeapModule(_node* node, RList* args)
{
    const RProcessHeap* heap = HeapArgument(node, args);
    QString name;
    if (heap)
        GetCurProcess()->GetHeapModuleInfo(heap, name);
    return MakeWString(name);
}

RVariant RCompile::ProcessHeapToLocalAddress(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, 1, kInt64, -1, -1, -1, -1, 0);
    const RProcess* process = GetCurProcess();
    return RVariant(kInt64, process ? process->MapPhysicalAddressToLocal(Arg(args, 0)->data.q) : Rint64(-1));
}

RVariant RCompile::ProcessLocalToHeapAddress(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, 1, kInt64, -1, -1, -1, -1, 0);
    const RProcess* process = GetCurProcess();
    return RVariant(kInt64, process ? process->MapLocalAddressToPhysical(Arg(args, 0)->data.q) : Rint64(-1));
}
