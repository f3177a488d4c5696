#pragma once

#include "RFileListener.h"
#include "RFileViewBase.h"

// A document window that ignores every notification, has no selection and cannot export or insert; tests
// override the few calls they watch.
class NullFileView : public RFileListener, public RFileViewBase
{
public:
    void SetDirty(bool) override {}
    int UpdateRanges(int, Rint64, Rint64) override { return 0; }
    void QueuedInvalidateRange(Rint64, Rint64) override {}
    void SetQueuedInvalidate(bool) override {}
    bool IsQueuedInvalidate() const override { return false; }
    void CheckQueuedInvalidate(bool) override {}
    void UpdateTitle() override {}
    void ApplyInterface(int) override {}
    void LocateRepositoryID() override {}
    void SetSelection(Rint64, Rint64, int, int, int) override {}
    void SetCursor(Rint64, int, int, int, int) override {}
    void UpdateMenuEditUndo() override {}
    void TriggerAutoRecovery() override {}
    void UpdateInspector() override {}
    void SetEndian(int) override {}
    Rint64 GetSelStart() const override { return 0; }
    Rint64 GetSelSize() const override { return 0; }
    int ExportToFile(RFile*, Rint64, Rint64, int, RFile*) override { return -1; }
    int InsertTempFile(RFile*, Rint64, Rint64, int, int) override { return -89; }
};
