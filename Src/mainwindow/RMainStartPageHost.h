#pragma once

#include "RStartPageCommandsHost.h"
#include "RStartPageHost.h"

class TFormZyqEd;

// The main window's side of the start page, registered with TFormStartup::SetHost at start-up, and of the start
// page's, welcome and tutorial commands (RStartPageCommands): the page's places among the documents.
class RMainStartPageHost : public RStartPageHost, public RStartPageCommandsHost
{
public:
    explicit RMainStartPageHost(TFormZyqEd* window) : fWindow(window) {}

    void ShowFile(const QString& name) override;
    void UpdateRecentFiles() override;
    void ClearRecentFiles() override;
    void ShowOptions(int page) override;
    void ShowRepositoryDialog(int page, const RChangeRecord* record, int fromWelcome) override;
    void ShowTutorial(int which) override;
    QWidget* GetMainWindow() override;

    QWidget* DialogParent() override;
    QRect FrameGeometry() override;
    void TriggerTutorial(int which) override;
    void ReturnFocus() override;
    void ShowTitle() override;
    QWidget* PageParent() override;
    bool TabsInTitleBar() override;
    REditPage* FindTab(const QString& caption) override;
    bool IsCurrentTab(REditPage* tab) override;
    void CloseTab(REditPage* tab) override;
    void SelectTab(REditPage* tab) override;
    void InsertTab(REditPage* page, bool select, int stackIndex, int groupIndex) override;
    void CoverDocuments(QWidget* page) override;
    bool AreDocumentsCovered() override;

private:
    TFormZyqEd* fWindow;
};
