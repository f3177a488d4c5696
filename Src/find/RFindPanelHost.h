#pragma once

#include "RHook.h"
#include "RTypes.h"

#include <QString>

class QWidget;
class RFile;
class TFormAddBookmark;
class TFormEdit;

// What the two find result panels ask of the main window: open and select documents, name their docks, the
// import file dialog, the Search menu's clear actions and the status bar's address styles. The main window
// registers itself at start-up; without a host the panels show and import results but open nothing, addresses are
// written in plain hex or decimal and the import asks for no file. Main thread only.
class RFindPanelHost
{
public:
    virtual ~RFindPanelHost() = default;
    // The open file of that name and purpose, or null.
    virtual RFile* FindFilePtr(const QString& fileName, int purpose) = 0;
    // Makes the document the active one.
    virtual void SelectFile(TFormEdit* document) = 0;
    // Opens the file as the active document; below 0 when that failed (the failure was reported).
    virtual int OpenFile(const QString& fileName) = 0;
    // The chosen name of a CSV file to import, or empty when cancelled.
    virtual QString GetCSVImportFilename(const QString& defaultName) = 0;
    // Retitles the dock that holds widget when its title differs.
    virtual void RenameDockWidget(QWidget* widget, const QString& text) = 0;
    virtual void UpdateClearActions() = 0;
    // Cancels a running find in files and empties its list (0) or its counting list (1), with the documents' marks.
    virtual void ClearFindInFileRanges(int index) = 0;
    // The value in one of the status bar's value styles (0 hex ... 9 short decimal), without thousands separators.
    virtual QString StatusValueToString(Rint64 value, int format) = 0;
    // The bookmark dialog, made on first use; its object carries the bookmark operations.
    virtual TFormAddBookmark* AllocateBookmarkDialog() = 0;
};

inline void R_SetFindPanelHost(RFindPanelHost* host)
{
    RHook<RFindPanelHost>::instance = host;
}
inline RFindPanelHost* R_GetFindPanelHost()
{
    return RHook<RFindPanelHost>::instance;
}
