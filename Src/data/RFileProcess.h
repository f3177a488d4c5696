#pragma once

#include "RFile.h"

#include <memory>

class RProcess;

// A document over the memory of a running process (source kind 3): its bytes are the view of a limited
// RProcess, read and written through the installed process source. The size is fixed.
//
// Threads: reads run under the byte lock of the reading file; the process record is set before Open and not
// changed after, so readers need no lock of their own.
class RFileProcess : public RFile
{
public:
    explicit RFileProcess(int type);
    ~RFileProcess() override;

    // Takes the process to open; call before Open.
    void SetProcess(std::unique_ptr<RProcess> process);
    RProcess* GetProcess() const { return fProcess.get(); }

    // 0, or -99 without a process or with an empty view.
    int Open(const QString& name, int readOnly) override;
    bool HasValidHandle() override { return fProcess != nullptr; }
    int ReadDataFromSource(unsigned char* buffer, Rint64 position, Rint64 count, Rint64* got) override;
    int WriteDataToSource(const unsigned char* buffer, Rint64 position, Rint64 count, Rint64* written) override;
    int OpenHandle(int forWriting, int create) override;
    int SetEndOfFile(Rint64) override { return 0; }
    QString GetSaveAsFilename() override;
    int DisplayOpenError(int code) override;

private:
    std::unique_ptr<RProcess> fProcess;
};
