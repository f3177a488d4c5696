#pragma once

#include "RHook.h"

#include <QString>
#include <QStringList>

class QWidget;
class TFormEdit;

// What the compare dialog and the compare panel ask of the main window: opening and placing documents, the
// scrolling modes of the Window menu and the recent files. The main window registers itself at start-up
// (R_SetCompareHost); without one the dialog locates only documents that are already open. Main thread only.
class RCompareHost
{
public:
    virtual ~RCompareHost() = default;
    // Opens the file as a new document and makes it the active one; null when the open failed (reported).
    virtual TFormEdit* OpenCompareFile(const QString& fileName, bool readOnly) = 0;
    // A second document window of the file shown in document, made current.
    virtual TFormEdit* CreateSecondWindow(TFormEdit* document) = 0;
    virtual void SelectDocument(TFormEdit* document) = 0;
    // Puts a into the first tab group and b (when not null) into the second, made when there is only one; the
    // groups stand one above the other when horizontal is set, else side by side.
    virtual void TileDocuments(TFormEdit* a, TFormEdit* b, bool horizontal) = 0;
    virtual int GetSynchronize() const = 0;
    // Turns Window > Synchronize Scrolling on or off as the menu command does.
    virtual void SetSynchronize(int on) = 0;
    // Sets the mode for a moment without the menu's side effects (a selection made by the panel).
    virtual void SetSynchronizeQuietly(int on) = 0;
    virtual int GetSynchronizeTemplate() const = 0;
    virtual void SetSynchronizeTemplate(int on) = 0;
    virtual void UpdateClearActions() = 0;
    virtual QStringList GetRecentFiles() const = 0;
    // The open dialog's filter and start folder; a chosen file's folder becomes the start folder.
    virtual QString GetOpenFilter() const = 0;
    virtual QString GetOpenDirectory() const = 0;
    virtual void SetOpenDirectory(const QString& directory) = 0;
    virtual QWidget* GetMainWidget() = 0;
};

inline void R_SetCompareHost(RCompareHost* host)
{
    RHook<RCompareHost>::instance = host;
}
inline RCompareHost* R_GetCompareHost()
{
    return RHook<RCompareHost>::instance;
}
