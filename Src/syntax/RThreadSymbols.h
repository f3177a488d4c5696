#pragma once

#include "RWorkQueue.h"

#include <functional>

class TFormEdit;

// The background scanner of documents' symbol tables after a parse: mode 1 fills fold tables from their syntax's
// fold map (gThreadFold), mode 0 symbol tables from its symbol map (gThreadSymbols). Newest document first.
//
// Threads: StartFindSymbols and StopFindSymbols on the main thread; the scans on this thread, holding the
// document's syntax lock, its syntax-tree lock and the syntax's own lock for reading, in that order. Results reach
// the window through the document's queued onInvalidateRange.
class RThreadSymbols : public RWorkQueueThread<TFormEdit>
{
public:
    explicit RThreadSymbols(int mode) : fMode(mode) {}
    ~RThreadSymbols() override { WaitIdle(); }

    void StartFindSymbols(TFormEdit* document) { Queue(document); }
    // Removes the document from the queue; returns once no scan of it runs.
    void StopFindSymbols(TFormEdit* document) { Unqueue(document); }
    // 1, or 0 when the document has no table of this mode.
    int ScanForSymbols(TFormEdit* document);
    int GetMode() const { return fMode; }
    // Called before each scan (a test's seam to hold a scan while the document changes).
    void SetBeforeScanHook(std::function<void(TFormEdit*)> hook) { fBeforeScan = std::move(hook); }

protected:
    void Process(TFormEdit* document) override;

private:
    int fMode;
    std::function<void(TFormEdit*)> fBeforeScan;
};

// The fold scanner (mode 1) or the symbol scanner (mode 0), kept in the foundation's gThreadFold and gThreadSymbols
// (which pick their progress objects); created on first use when asked to.
RThreadSymbols* R_ThreadSymbols(int mode, bool create);

// Installs the documents' fold and symbol tables, their scanners and the fold guides (start-up).
void R_InstallSymbolTables();
