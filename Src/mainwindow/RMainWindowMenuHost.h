#pragma once

#include "RWindowMenuHost.h"

class TFormZyqEd;

// The main window as its Window menu's list of documents sees it: its order of activation and its selection.
class RMainWindowMenuHost : public RWindowMenuHost
{
public:
    explicit RMainWindowMenuHost(TFormZyqEd* window) : fWindow(window) {}

    TFormEdit* FirstInOrder() override;
    void SelectDocument(TFormEdit* document) override;

private:
    TFormZyqEd* fWindow;
};
