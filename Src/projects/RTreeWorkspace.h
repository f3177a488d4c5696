#pragma once

#include "RTreeWidget.h"

#include <QIcon>
#include <QString>
#include <cstdio>
#include <memory>

class QAction;
class QMenu;
class RProject;
class RToolButton;
class RWorkspaceLink;
class RWorkspaceTreeWidgetItem;
class TFormEdit;
class TFormProjectFolder;
struct RProjectRecord;

// The tree of the Workspace panel (mode 0: open files, project, favourites, recent files, recent projects and
// files with bookmarks under six header rows) and of the Project tab (mode 1: the project and the recent projects).
// It mirrors the configuration's lists, the open pages and the loaded project; rows carry their node kind as item
// type. Sections: RTreeWorkspace.cpp (skeleton, menus, options), RTreeWorkspaceSections.cpp (open, recent,
// favourite and bookmarked files), RTreeWorkspaceProject.cpp (project rows and commands), RTreeWorkspaceDrag.cpp
// (drag and drop) and RTreeWorkspaceIcons.cpp (icons and tool tips). Main thread only.
class RTreeWorkspace : public RTreeWidget
{
    Q_OBJECT

public:
    enum : int
    {
        kNodeHeader = 0,
        kNodeOpen = 1,
        kNodeFavorite = 2,
        kNodeRecent = 3,
        kNodeBookmark = 4,
        kNodeProject = 5,
        kNodeRecentProject = 6
    };
    // The user-data role of column 0 that holds a row's sort key.
    static constexpr int kSortKeyRole = Qt::UserRole;
    static constexpr int kOptionsPage = 22;
    static inline const QString kMimeType = QStringLiteral("application/x-rtreeworkspaceitemmodeldatalist");
    static inline const QString kIconPrefix = QStringLiteral(":/Icons/resources/");

    explicit RTreeWorkspace(QWidget* parent = nullptr);
    ~RTreeWorkspace() override;

    // Set by the main window before the panels are initialised.
    static RWorkspaceLink* fLink;
    // The workspace tree painted last: where a new project folder is renamed when no tree has the focus.
    static RTreeWorkspace* fLastPainted;

    // ---- Skeleton ----
    static int GetNodeType(const QTreeWidgetItem* item);
    // The header number of one of this tree's header rows, else -1.
    int GetHeaderNodeType(const QTreeWidgetItem* item) const;
    // The header row of a number (1..6), null when the mode has none.
    QTreeWidgetItem* GetHeaderNode(int header) const;
    void Initialize(int mode, int fontFlag);
    void InitializeFileList(int mode);
    void CreateHeaderNodes(int mode);
    static void UpdateNodeVisible(QTreeWidgetItem* item, bool visible);
    void ApplyOptions();
    void ApplyColors();
    void ApplyFonts(int flag);
    void ApplyShowPathColumn(int flag);
    int ReadOptions(FILE* file, int version);
    int WriteOptions(FILE* file, int version);
    void GetSelectionInfo(int& kind, int& header, int& multiple) const;
    int GetMode() const { return fMode; }
    int GetExpanded(int header) const;
    // Builds the context menu's visibility for the current selection; the menu, not shown.
    QMenu* PrepareContextMenu();
    QMenu* GetHeaderMenu() const { return fHeaderMenu.get(); }

    // ---- Open, recent and favourite files, files with bookmarks ----
    int AddNodeSorted(QTreeWidgetItem* parent, const QString& name, int kind, int key);
    void UpdateOpenedList();
    void AddToOpenedList(const QString& caption);
    void RemoveFromOpenedList(int index);
    void UpdateOpenedList(int index, const QString& caption);
    void UpdateRecentFiles();
    void UpdateRecentFile(const QString& name);
    void UpdateRecentFileTimes();
    int FindRecentNode(const QString& name) const;
    static int DeleteRecentNode(QTreeWidgetItem* item);
    static int DeleteRecentProjectNode(QTreeWidgetItem* item);
    void UpdateRecentProjects();
    void SetSortRecentByName(int flag);
    void SetSortRecentProjectByName(int flag);
    int GetRecentLocked() const { return fRecentLock; }
    void SetRecentLocked(int flag) { fRecentLock = flag; }
    static int FindFavorite(const QString& name);
    void AddToFavorites(const QString& name);
    void RemoveFromFavorites(const QString& name);
    void UpdateFavorites();
    void UpdateBookmarks();

    // ---- Project rows ----
    RProject* GetProject() const { return fProject; }
    void UpdateProject(RProject* project);
    void UpdateProjectNodes(QTreeWidgetItem* row, RProjectRecord* record);
    void UpdateProjectNode(RProjectRecord* record);
    static QTreeWidgetItem* FindProjectNode(const RProjectRecord* record, QTreeWidgetItem* row);
    void SelectProjectNode(const RProjectRecord* record);
    void EditProjectNode(const RProjectRecord* record);
    static RProjectRecord* GetProjectRecord(const QTreeWidgetItem* item);
    static int GetProjectNodeType(const QTreeWidgetItem* item);
    RProjectRecord* GetCurrentParentNode() const;
    void SetProjectNodeOpen(QTreeWidgetItem* item, int open);
    void ColorProjectIcons();
    RToolButton* GetCloseProjectButton() const { return fCloseProjectButton; }

    // ---- Drag and drop ----
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override;
    bool dropMimeData(QTreeWidgetItem* parent, int index, const QMimeData* data, Qt::DropAction action) override;
    bool IsDragging() const { return state() == QAbstractItemView::DraggingState; }
    // The record a drag identity names in the loaded project, else null.
    RProjectRecord* FindRecordById(quint64 id) const;

    // ---- Icons and tool tips (no tree needed) ----
    static QString GetFileIconName(const QString& name);
    static QIcon GetFileIcon(const QString& name, int kind);
    static QIcon GetFavoriteFileIcon(const QString& iconName, const QString& prefix);
    // The number of favourite icons composed so far (each icon name once).
    static int GetFavoriteIconCacheSize();
    void UpdateNodeIcon(QTreeWidgetItem* item);
    static void UpdateNodeIcon(QTreeWidgetItem* item, const QString& name);
    static void UpdateNodeIcon(QTreeWidgetItem* item, int typeCode, const QString& name);
    static QString CreateToolTip(const QString& name, const QString& filter, const QString& subDirectories);

    // The actions, by their object names.
    QAction* ActionActivate;
    QAction* ActionClose;
    QAction* ActionSave;
    QAction* ActionOpen;
    QAction* ActionOpenBookmark;
    QAction* ActionOpenProject;
    QAction* ActionAddToFavorites;
    QAction* ActionAddToProject;
    QAction* ActionRemoveFromFavorites;
    QAction* ActionClearBookmarks;
    QAction* ActionProperties;
    QAction* ActionAllowDocking;
    QAction* ActionRecentSortName;
    QAction* ActionRecentSortTime;
    QAction* ActionRecentProjectSortName;
    QAction* ActionRecentProjectSortTime;
    QAction* ActionRecentRemove;
    QAction* ActionRecentClear;
    QAction* ActionRecentRemoveProject;
    QAction* ActionRecentClearProject;
    QAction* ActionProjectNew;
    QAction* ActionProjectOpen;
    QAction* ActionProjectSave;
    QAction* ActionProjectSaveAs;
    QAction* ActionProjectClose;
    QAction* ActionProjectEdit;
    QAction* ActionProjectOptions;
    QAction* ActionProjectFolderOptions;
    QAction* ActionProjectRemove;
    QAction* ActionProjectAddExistingFiles;
    QAction* ActionProjectAddExistingFolder;
    QAction* ActionProjectAddNewFolder;
    QAction* ActionProjectAddCurrentFile;
    QAction* ActionProjectAddOpenFiles;
    QAction* ActionProjectRefresh;
    QAction* ActionProjectRename;
    QAction* ActionOptions;
    QAction* ActionShowPathColumn;

public slots:
    void on_ActionActivate_triggered();
    void on_ActionClose_triggered();
    void on_ActionSave_triggered();
    void on_ActionOpen_triggered();
    void on_ActionOpenBookmark_triggered();
    void on_ActionOpenProject_triggered();
    void on_ActionAddToFavorites_triggered();
    void on_ActionAddToProject_triggered();
    void on_ActionRemoveFromFavorites_triggered();
    void on_ActionClearBookmarks_triggered();
    void on_ActionProperties_triggered();
    void on_ActionRecentRemove_triggered();
    void on_ActionRecentRemoveProject_triggered();
    void on_ActionProjectFolderOptions_triggered();
    void on_ActionProjectRemove_triggered();
    void on_ActionProjectRename_triggered();
    void on_ActionShowPathColumn_triggered(bool checked);
    void On_ContextMenu(const QPoint& position);
    void On_Header_customContextMenuRequested(const QPoint& position);
    void On_ItemDoubleClicked(QTreeWidgetItem* item, int column);
    void On_ItemActivated(QTreeWidgetItem* item, int column);
    void On_ItemExpanded(QTreeWidgetItem* item);
    void On_ItemCollapsed(QTreeWidgetItem* item);
    void On_ItemDeleted(QTreeWidgetItem* item);
    void On_ItemChanged(QTreeWidgetItem* item, int column);
    void On_ItemSelected(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    void On_CloseProjectButton_clicked();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QAction* MakeAction(const char* name, const char* icon, bool checkable = false);
    void CreateActions();
    void CreateMenus();
    void retranslateUi();
    // The expanded flag of a header row, by header number.
    int& ExpandedFlag(int header);
    void ReapplyExpanded(QTreeWidgetItem* header);
    static void DeleteChildren(QTreeWidgetItem* item);
    QTreeWidgetItem* ProjectParentRow(QTreeWidgetItem* item) const;
    QList<QTreeWidgetItem*> SelectedItemsInOrder() const;
    // The pages of the selected open-file rows, and the texts of the selected rows of a kind.
    QList<TFormEdit*> SelectedOpenPages() const;
    QStringList SelectedTexts(int kind) const;
    void ClearBookmarksOf(const QString& name);

    int fMode = 0;
    int fColumnWidths[2] = {100, 100};
    QTreeWidgetItem* fHeaders[7] = {};
    // Open Files, Favorite Files, Recent Files, Bookmarked Files, Project, Recent Projects.
    int fExpanded[6] = {1, 1, 1, 1, 1, 1};
    int fRecentLock = 0;
    int fRecentSortMode = 0;
    int fRecentProjectSortMode = 0;
    int fShowPathColumn = 0;
    RProject* fProject = nullptr;
    RToolButton* fCloseProjectButton = nullptr;
    // Pop-ups of their own, outside the window's children (whose menus are the command catalogue's); the
    // submenus are the context menu's children.
    std::unique_ptr<QMenu> fContextMenu;
    std::unique_ptr<QMenu> fHeaderMenu;
    QMenu* fAddMenu = nullptr;
    QMenu* fSortRecentMenu = nullptr;
    QMenu* fSortRecentProjectMenu = nullptr;
    TFormProjectFolder* fFolderDialog = nullptr;
    // Widget updates are off while rows are rebuilt; item changes meanwhile are not renames.
    bool fUpdatesOff = false;
};
