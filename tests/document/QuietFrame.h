#pragma once

#include "RDocumentFrameLink.h"

// A main window that answers every document call with nothing: insert mode, no synchronized scrolling, the file
// still there, no clipboard and no panels. Test frames override only what they record.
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
    void UpdateStatusBarValue() override {}
    void UpdateStatusBarInterface() override {}
    void UpdateStatusBarSyntax() override {}
    void UpdateStatusBarLinefeeds() override {}
    void UpdateStatusBarTabs() override {}
    void UpdateStatusBarInsert() override {}
    int GetProfileInsertMode(int) override { return GetInsertMode(); }
    void On_EditorContextMenu(const QPoint&, int) override {}
    void On_EditorAddressClicked(Rint64) override {}
    QString GetDebugHint(TFormEdit*, Rint64, Rint64, Rint64) override { return QString(); }
    void UpdateMenuEditUndo() override {}
    void UpdateMenuEditCopy() override {}
    bool QueuesMenuEditUndo() const override { return false; }
    RClipboard* GetClipboard() override { return nullptr; }
    void RefreshFindResults() override {}
    void RefreshFindInFiles() override {}
    void RefreshCompare() override {}
    void RefreshBreakpoints() override {}
    void RefreshBookmarks() override {}
    void RefreshVariables() override {}
    RFindRanges* GetFindInFileRanges(int) override { return nullptr; }
    void UpdateMenuView(int) override {}
    int GetTemplateResultsChecked() override { return -1; }
    void ApplyAllInterfaces() override {}
    int RunTemplate(int, int) override { return -1; }
    int RunScript(int, int) override { return -1; }
    void TemplateChangeOffset() override {}
    void TemplateClearOffset() override {}
    void ActivateTemplate(TFormEdit*, TFormEdit*, const QString&, int) override {}
    void ActivateScript(TFormEdit*, TFormEdit*, const QString&, int) override {}
};
