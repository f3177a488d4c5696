#pragma once

#include "RTypes.h"

class QString;
class QWidget;
class RFile;
class RMainWindowLink;
class TFormEdit;

// What Insert File, Import and Export need of the window that runs them, which lives in a higher layer and hands
// itself over when it makes the commands. Main thread only.
class RImportExportHost
{
public:
    virtual ~RImportExportHost() = default;

    // The document the commands act on; null when none is open.
    virtual TFormEdit* ActiveDocument() = 0;
    // The parent of the file dialogs and the export dialog, the keyboard focus around them and the link through
    // which the table exports' dialogs save it.
    virtual QWidget* DialogParent() = 0;
    virtual void SaveFocus() = 0;
    virtual void ReturnFocus() = 0;
    virtual RMainWindowLink& WindowLink() = 0;
    // The open file of that name and purpose (RFile's kinds); null when none is.
    virtual RFile* FindOpenFile(const QString& name, int purpose) = 0;
    // name, or a free name made from it when an open document has it already.
    virtual QString FreeDocumentName(const QString& name) = 0;
    // An imported file shown as a new, active document; null when no window could be made.
    virtual TFormEdit* ShowNewDocument(RFile* file) = 0;
    // After an insert: the view's profile still fits its bytes and the undo menu names the step.
    virtual void CheckValidInterface(TFormEdit* view) = 0;
    virtual void UpdateUndoMenu() = 0;
    // The import kind a file's name tells (RImport's types).
    virtual int MatchImportType(const QString& fileName) = 0;
};
