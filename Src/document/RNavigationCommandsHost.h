#pragma once

#include "RTypes.h"

#include <QString>

class QWidget;
class TFormEdit;

// What the navigation history's commands need of the window that runs them, which lives in a higher layer and hands
// itself over when it makes the commands. Main thread only.
class RNavigationCommandsHost
{
public:
    // The results row with the keyboard focus when a place is recorded from one.
    struct ResultsRow
    {
        int row = -1;
        int view = 0; // 1 the document's results, 2 the variables panel, 0 another view or none
        QString text; // "name=value"
    };

    virtual ~RNavigationCommandsHost() = default;

    // The open document of the file, else null.
    virtual TFormEdit* FindDocument(const QString& fileName) = 0;
    // Opens the file as the current document: it, or null when it could not be opened.
    virtual TFormEdit* OpenDocument(const QString& fileName) = 0;
    virtual void SelectDocument(TFormEdit* document) = 0;
    // Selects the variables panel's row: false without the panel.
    virtual bool JumpToVariablesRow(int row, Rint64 position, int acceptLocal) = 0;
    virtual ResultsRow FocusedResultsRow() = 0;
    // Go Back and Go Forward follow the history.
    virtual void UpdateEditMenu() = 0;
    // The window the drop-down of places belongs to.
    virtual QWidget* ListParent() = 0;
};
