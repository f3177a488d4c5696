#include "RFileProcess.h"

#include "RMessages.h"
#include "RProcess.h"

RFileProcess::RFileProcess(int type) : RFile(type)
{
    fSourceKind = kProcess;
}

RFileProcess::~RFileProcess() = default;

void RFileProcess::SetProcess(std::unique_ptr<RProcess> process)
{
    fProcess = std::move(process);
}

int RFileProcess::Open(const QString& name, int readOnly)
{
    fName = name;
    if (!fProcess || fProcess->GetViewSize() <= 0)
        return -99;
    RProcessSource* source = RProcess::GetSource();
    fWritable = source && source->CanReadMemory() ? 1 : 0;
    SetSize(fProcess->GetViewSize());
    return RFile::Open(name, readOnly);
}

int RFileProcess::ReadDataFromSource(unsigned char* buffer, Rint64 position, Rint64 count, Rint64* got)
{
    Rint64 done = 0;
    const int result = fProcess ? fProcess->ReadView(position, buffer, count, &done) : -1;
    if (got)
        *got = done;
    return result == 0 ? 0 : -101;
}

int RFileProcess::WriteDataToSource(const unsigned char* buffer, Rint64 position, Rint64 count, Rint64* written)
{
    Rint64 done = 0;
    const int result = fProcess ? fProcess->WriteView(position, buffer, count, &done) : -1;
    if (written)
        *written = done;
    return result == 0 ? 0 : -102;
}

int RFileProcess::OpenHandle(int forWriting, int create)
{
    if (create || !fProcess)
        return -99;
    if (forWriting && !fWritable)
        return -99;
    return 0;
}

QString RFileProcess::GetSaveAsFilename()
{
    if (!fProcess)
        return QStringLiteral("Process");
    QString name = fProcess->GetName();
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    return QStringLiteral("Process") + name + QString::number(fProcess->GetProcessID());
}

int RFileProcess::DisplayOpenError(int)
{
    R_ShowError(QStringLiteral("Could not read data from process ") + (fProcess ? fProcess->GetName() : fName) +
                QStringLiteral("."));
    return 0;
}
