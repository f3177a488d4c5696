#pragma once

#include "RTemplatePanel.h"
#include "ui_FormBookmarks.h"

#include <cstdio>

class QMenu;
class RVariable;
class TFormBookmarks;
class TFormEdit;

// The Bookmarks panel, null until its dock is built.
extern TFormBookmarks* FormBookmarks;

// "Bookmarks": the active document's bookmarks in a results grid (their values, structures opened like template
// results), with commands to add, edit, remove, export and import them. It follows the active document and keeps
// each document's scroll position. Its column options are its own and saved with the configuration.
// Main thread only.
class TFormBookmarks : public RTemplatePanel, public Ui_FormBookmarks
{
    Q_OBJECT

public:
    TFormBookmarks(QWidget* parent, Qt::WindowFlags flags = {});
    ~TFormBookmarks() override;

    void Refresh() override;
    void SelectBookmark(int row);
    void SaveInspectorVariablesScrollState();
    void RestoreInspectorVariablesScrollState();
    // The options record; the reader also consumes a record when there is no panel (null) to apply it to.
    static int ReadOptions(FILE* file, int version, TFormBookmarks* panel);
    static int WriteOptions(FILE* file, int version, TFormBookmarks* panel);

    QMenu* GetContextMenu() const { return fContextMenu; }
    void ConfigureContextMenu();

    // Handlers, joined by typed connections in the constructor.
    void on_GridBookmarks_customContextMenuRequested(const QPoint& point);
    void on_ActionAddBookmark_triggered(bool checked);
    void on_ActionEditBookmark_triggered(bool checked);
    void on_ActionRemoveBookmark_triggered(bool checked);
    void on_ActionClearAllBookmarks_triggered(bool checked);
    void on_ActionAllowDocking_triggered(bool checked);
    void on_ActionExportCSV_triggered(bool checked);
    void on_ActionImport_triggered(bool checked);

    // The main window's Add Bookmark and Clear All Bookmarks commands, which the panel's entries run.
    static QAction* fAddBookmarkCommand;
    static QAction* fClearAllBookmarksCommand;

private:
    static void SelectBookmarkRow(TFormEdit* document, RVariable* bookmark);

    QMenu* fContextMenu = nullptr;
};
