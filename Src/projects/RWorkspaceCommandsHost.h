#pragma once

#include <QStringList>

class REditPage;
class RFile;
class RList;
class RProject;
class RTabWidgetStack;
class TFormEdit;
struct RWorkspaceFileEntry;

// What the workspace commands need of the window whose layout they store and rebuild, which lives in a higher layer
// and hands itself over when it makes them: its tab stacks, its documents and the panels that follow a rebuild.
// Main thread only.
class RWorkspaceCommandsHost
{
public:
    virtual ~RWorkspaceCommandsHost() = default;

    // The start page's caption, the name its entry has in a layout.
    static constexpr const char* kStartPage = "Startup";

    // The current project, null when none is open.
    virtual RProject* Project() = 0;

    // The tab stacks: 0 the main window's, then each floating window's in list order; null for a floating window
    // without one.
    virtual RTabWidgetStack* Stack(int index) = 0;
    virtual int FloatingCount() = 0;
    // Adds floating windows until there are count of them.
    virtual void AddFloating(int count) = 0;
    // The page that has the focus, the selected entry of a stored layout.
    virtual REditPage* CurrentPage() = 0;
    // After a rebuild: the floating windows' titles, and the tab groups and floating windows left empty go.
    virtual void TidyStacks() = 0;

    // The open document's file of that name, or null.
    virtual RFile* DocumentFile(const QString& fileName) = 0;
    // The open document of that name, or null.
    virtual TFormEdit* FindDocument(const QString& fileName) = 0;
    // Closes every document, asking about unsaved ones when ask is set.
    virtual void CloseAll(int ask) = 0;
    // Closing the last document may have shown the start page; a layout says itself where it belongs.
    virtual void CloseStartPage() = 0;
    // Opens the entry's file at the end of its stack's group, without error boxes and past the recent list, adding
    // its recovery file to the list: the open road's result (200: it was already open), the document in edit.
    virtual int OpenEntry(const RWorkspaceFileEntry& entry, bool select, RList* recovery, TFormEdit** edit) = 0;
    virtual void ShowRecoveryDialog(RList* recovery) = 0;
    // The files that did not open, listed together in one dialog.
    virtual void ShowUnopened(const QStringList& fileNames) = 0;

    // The syntax id of a stored entry name: 0 for plain text, -1 when there is no such syntax.
    virtual int SyntaxId(const QString& name) = 0;
    // A document's syntax changed: the syntax menu and the status bar follow.
    virtual void SyntaxChanged() = 0;
    // Whether the Output panel comes forward on new text: the old setting.
    virtual int SetOutputQuiet(int quiet) = 0;
    virtual void UpdateFileMenu() = 0;
    // Writes the configuration with the layout.
    virtual void WriteConfig() = 0;
};
