#pragma once

#include "RDocumentFrameLink.h"

// A main window that answers every document call with nothing: insert mode, no synchronized scrolling, the file
// still there. Test frames override only what they record.
class QuietFrame : public RDocumentFrameLink
{
public:
    void PushNavigationHistory(TFormEdit*, Rint64, int) override {}
    void UpdateNavigation(TFormEdit*, int, Rint64, Rint64) override {}
    void RemoveNavigationHistory(TFormEdit*) override {}
    void UpdateStatusBarSize() override {}
    void UpdateStatusBarPosition() override {}
    void UpdateStatusBarEndian() override {}
    void UpdateStatusBarCharSet() override {}
    int GetSynchronizing(int) override { return 0; }
    void SynchronizedScroll(REditZyq*, Rint64, Rint64, int) override {}
    void SynchronizedTemplateScroll(QWidget*, Rint64, Rint64) override {}
    void UpdateAllTemplateResults(int, QWidget*) override {}
    int GetInsertMode() override { return 1; }
    void SelectFile(TFormEdit*) override {}
    void UpdateInspector(TFormEdit*, int) override {}
    void UpdateOpenedList(TFormEdit*, const QString&) override {}
    void ShowWindowTitle(TFormEdit*, const QString&) override {}
    void UpdateBookmarkedFiles() override {}
    int CheckForDelete(RFile*) override { return 0; }
    int CheckForChange(RFile*, int) override { return -1; }
    void TriggerAutoRecovery(RFile*) override {}
};
