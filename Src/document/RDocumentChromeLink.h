#pragma once

#include "RHook.h"
#include "RTypes.h"

#include <QString>

class QAction;
class RInterface;
class TFormEdit;

// What the chrome around a document (file bar, floating buttons, mini-map options, list pop-up) asks of the main
// window, apart from the frame link's run and selection calls. Every call is pure; the main window answers all of
// them through an object it registers at start-up, tests register doubles. Without one the chrome does its own part
// only. Main thread only.
class RDocumentChromeLink
{
public:
    virtual ~RDocumentChromeLink() = default;

    // Every document that uses the profile (all documents for null) applies it again.
    virtual void ApplyInterface(RInterface* profile) = 0;
    // Every document that uses the profile sizes its mini maps from it.
    virtual void ResizeAllMiniMaps(RInterface* profile) = 0;
    // The syntax of the document by name; an empty name is plain text.
    virtual void ActivateSyntax(TFormEdit* document, const QString& name, int chosen) = 0;
    // Reloads the syntax definition of a file (empty: the active document's).
    virtual void RefreshSyntax(const QString& name) = 0;
    // Every document places its floating buttons again (after a setting or run-state change).
    virtual void UpdateAllFloatingFileBars() = 0;
    // The navigation list's entry chosen in the list pop-up ("Nav:" and its index).
    virtual void JumpToNavigationItem(const QString& value) = 0;
    // A calculator document evaluates its expressions.
    virtual void EvaluateCalculator(TFormEdit* document) = 0;
    // Runs a calculator document's block from firstLine on, on the open document named targetName (none when
    // empty); the result line comes back through TFormEdit::ShowCalculatorResult when the run ends.
    virtual void RunCalculator(TFormEdit* document, const QString& targetName, Rint64 firstLine) = 0;
    // Run state: 0 idle, 1 running, 2 stopped at a break; and whether debugging is on.
    virtual int GetRunState() = 0;
    virtual int IsDebugEnabled() const = 0;
    // The window list's Save and Close: saves the document (plain save; its result, negative on failure), closes
    // it asking about unsaved changes (true when it closed).
    virtual int SaveDocument(TFormEdit* document) = 0;
    virtual bool CloseDocument(TFormEdit* document) = 0;
    // The name of a syntax definition by id as workspaces record it; empty when there is none of that id.
    virtual QString GetSyntaxName(int id) const = 0;
    // A main-window command by object name (ActionTemplateRun, ActionDebugStepOver, ...); null when unknown.
    virtual QAction* FindAction(const QString& objectName) = 0;
};

inline void R_SetDocumentChromeLink(RDocumentChromeLink* link)
{
    RHook<RDocumentChromeLink>::instance = link;
}
inline RDocumentChromeLink* R_GetDocumentChromeLink()
{
    return RHook<RDocumentChromeLink>::instance;
}
