#pragma once

#include "RHook.h"

#include <QList>
#include <QMessageBox>
#include <QString>

class QAction;
class RFile;
class RFind;

// What the find bar asks of the main window: its find object (the last search, repeated by Find Next while the
// bar is hidden), its Find command, the status bar's highlight, the Search menu's clear actions, open files by
// name, the tool tips of its Search actions, the two actions of the Find All menu, the question asked before a
// Replace in Files and the clearing of earlier Find in Files results. The main window registers itself at
// start-up; without a host the bar keeps its own find object and asks nothing. Main thread only.
//
// To add a call: declare it here pure, answer it in RMainPanelHost and in the find tests' host.
class RFindBarHost
{
public:
    virtual ~RFindBarHost() = default;
    virtual RFind* GetFindObject() = 0;
    // The Search menu's Find command: shows the bar in find mode when a document is active.
    virtual void RunFindCommand() = 0;
    virtual void SetHighlightStatusBar(int highlight) = 0;
    virtual void UpdateClearActions() = 0;
    // The open file of that name and purpose, or null.
    virtual RFile* FindFilePtr(const QString& fileName, int purpose) = 0;
    // The tool tip of the main window's action of that object name (it names the current shortcut).
    virtual QString GetActionToolTip(const QString& actionName) = 0;
    // The actions of the Find All button's menu, in order.
    virtual QList<QAction*> GetFindAllMenuActions() = 0;
    // A question with a check box; the role of the pressed button, 1 when closed without one.
    virtual int AskWithCheck(QMessageBox::Icon icon, const QString& text, const QString& checkText, int* checked,
                             const QString& button1, int role1, const QString& button2, int role2) = 0;
    // Cancels a running Find in Files and empties its list (0) or its counting list (1).
    virtual void ClearFindInFileRanges(int index) = 0;
};

inline void R_SetFindBarHost(RFindBarHost* host)
{
    RHook<RFindBarHost>::instance = host;
}
inline RFindBarHost* R_GetFindBarHost()
{
    return RHook<RFindBarHost>::instance;
}
