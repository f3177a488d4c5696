#pragma once

#include "RNavigationCommandsHost.h"

class TFormZyqEd;

// The main window as the navigation history's commands see it: its documents, the variables panel, the results
// row with the focus, the Edit menu and the drop-down's parent.
class RMainNavigationHost : public RNavigationCommandsHost
{
public:
    explicit RMainNavigationHost(TFormZyqEd* window) : fWindow(window) {}

    TFormEdit* FindDocument(const QString& fileName) override;
    TFormEdit* OpenDocument(const QString& fileName) override;
    void SelectDocument(TFormEdit* document) override;
    bool JumpToVariablesRow(int row, Rint64 position, int acceptLocal) override;
    ResultsRow FocusedResultsRow() override;
    void UpdateEditMenu() override;
    QWidget* ListParent() override;

private:
    TFormZyqEd* fWindow;
};
