#pragma once

#include "RTutorialHost.h"

class TFormZyqEd;

// The main window's side of the tutorials, registered with TFormTutorial::SetHost at start-up.
class RMainTutorialHost : public RTutorialHost
{
public:
    explicit RMainTutorialHost(TFormZyqEd* window) : fWindow(window) {}

    RFile* FindFilePtr(const QString& path) override;
    void SelectFile(const QString& path) override;
    int CloseFile(RFile* file) override;
    void OpenFile(const QString& path) override;
    void ShowTutorial(int which) override;
    void ShowTemplateRepository() override;

private:
    TFormZyqEd* fWindow;
};
