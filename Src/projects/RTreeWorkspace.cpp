// The workspace tree's skeleton: columns, header rows, options block, colours and fonts, the context menus and
// the dispatch of activation, expansion and deletion.

#include "RTreeWorkspace.h"

#include "FormEdit.h"
#include "RConfig.h"
#include "RMessages.h"
#include "RProject.h"
#include "RSettingsStream.h"
#include "RTheme.h"
#include "RToolButton.h"
#include "RTreeWorkspaceFilesDelegate.h"
#include "RWindowPlacement.h"
#include "RWorkspaceLink.h"
#include "RWorkspaceTreeWidgetItem.h"

#include <QAction>
#include <QDockWidget>
#include <QHeaderView>
#include <QMenu>
#include <algorithm>
#include <iterator>
#include <vector>

RWorkspaceLink* RTreeWorkspace::fLink = nullptr;
RTreeWorkspace* RTreeWorkspace::fLastPainted = nullptr;

namespace {

// The header rows top to bottom: number, title, whether mode 1 has it, whether it takes drops, and the index of
// its show setting in the configuration's section settings.
struct HeaderRow
{
    int header;
    const char* title;
    bool inProjectTab;
    bool drops;
};
constexpr HeaderRow kHeaderRows[] = {{1, "Open Files", false, true},      {5, "Project", true, true},
                                     {2, "Favorite Files", false, true},  {3, "Recent Files", false, false},
                                     {6, "Recent Projects", true, false}, {4, "Bookmarked Files", false, false}};

constexpr int kExpandedProjectVersion = 13011;
constexpr int kSpareIntVersion = 8016;
constexpr int kColumnsVersion = 11006;
constexpr int kShowPathVersion = 15011;
constexpr int kMaxColumns = 2;

void SkipInts(FILE* file, int count)
{
    int ignored = 0;
    for (int i = 0; i < count; ++i)
        R_ReadInt(&ignored, file);
}

void SkipStringList(FILE* file)
{
    QList<QString> ignored;
    R_ReadStringList(&ignored, file);
}

bool HoldsLiveFolder(const RProject& project)
{
    std::vector<const RProjectRecord*> pending;
    for (int i = 0; i < project.GetNumRecords(nullptr); ++i)
        pending.push_back(project.GetRecord(i, nullptr));
    while (!pending.empty()) {
        const RProjectRecord* record = pending.back();
        pending.pop_back();
        if (record->kind == RProjectRecord::kLiveFolder)
            return true;
        for (int i = 0; i < record->GetNumChildren(); ++i)
            pending.push_back(record->GetChild(i));
    }
    return false;
}

} // namespace

RTreeWorkspace::RTreeWorkspace(QWidget* parent) : RTreeWidget(parent)
{
    QHeaderView* head = header();
    head->show();
    head->setMinimumSectionSize(3);
    head->setSectionsClickable(false);
    head->setContextMenuPolicy(Qt::CustomContextMenu);
    head->setStyleSheet(QStringLiteral(" "));
    setColumnCount(2);
    setHeaderLabels({QStringLiteral("Files"), QStringLiteral("Path")});

    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::WheelFocus);
    setTextElideMode(Qt::ElideNone);
    setRootIsDecorated(false);
    setIndentation(10);
    setEditTriggers(QAbstractItemView::SelectedClicked);
    setItemDelegate(new RTreeWorkspaceFilesDelegate(this));
    setContextMenuPolicy(Qt::CustomContextMenu);
    setDragEnabled(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    viewport()->setAcceptDrops(true);

    fCloseProjectButton = new RToolButton(viewport());
    fCloseProjectButton->hide();
    fCloseProjectButton->setToolTip(QStringLiteral("Close Project"));
    fCloseProjectButton->showX = 1;
    // The button's own fill, in the Window colour ColorProjectIcons sets.
    fCloseProjectButton->transparent = 0;
    connect(fCloseProjectButton, &QAbstractButton::released, this, &RTreeWorkspace::On_CloseProjectButton_clicked);

    setColumnHidden(1, true);

    connect(this, &QWidget::customContextMenuRequested, this, &RTreeWorkspace::On_ContextMenu);
    connect(this, &QTreeWidget::itemDoubleClicked, this, &RTreeWorkspace::On_ItemDoubleClicked);
    connect(this, &QTreeWidget::itemActivated, this, &RTreeWorkspace::On_ItemActivated);
    connect(this, &QTreeWidget::itemExpanded, this, &RTreeWorkspace::On_ItemExpanded);
    connect(this, &QTreeWidget::itemCollapsed, this, &RTreeWorkspace::On_ItemCollapsed);
    connect(this, &RTreeWidget::itemDeleted, this, &RTreeWorkspace::On_ItemDeleted);
    connect(this, &QTreeWidget::itemChanged, this, &RTreeWorkspace::On_ItemChanged);
    connect(this, &QTreeWidget::currentItemChanged, this, &RTreeWorkspace::On_ItemSelected);
    connect(head, &QWidget::customContextMenuRequested, this, &RTreeWorkspace::On_Header_customContextMenuRequested);

    CreateActions();
    retranslateUi();
    CreateMenus();
}

RTreeWorkspace::~RTreeWorkspace()
{
    if (fLastPainted == this)
        fLastPainted = nullptr;
}

QAction* RTreeWorkspace::MakeAction(const char* name, const char* icon, bool checkable)
{
    auto* action = new QAction(this);
    action->setObjectName(QLatin1String(name));
    if (icon)
        action->setIcon(QIcon(kIconPrefix + QLatin1String(icon)));
    action->setCheckable(checkable);
    return action;
}

void RTreeWorkspace::CreateActions()
{
    auto run = [this](QAction* action, RWorkspaceLink::Command command) {
        connect(action, &QAction::triggered, this, [command] {
            if (fLink)
                fLink->RunCommand(command);
        });
    };
    auto add = [this](QAction* action, RWorkspaceLink::AddCommand command) {
        connect(action, &QAction::triggered, this, [this, command] {
            if (fLink)
                fLink->ProjectAdd(command, fProject, GetCurrentParentNode());
        });
    };
    ActionActivate = MakeAction("ActionActivate", "activate_20.png");
    connect(ActionActivate, &QAction::triggered, this, &RTreeWorkspace::on_ActionActivate_triggered);
    ActionClose = MakeAction("ActionClose", "close_file_20.png");
    connect(ActionClose, &QAction::triggered, this, &RTreeWorkspace::on_ActionClose_triggered);
    ActionSave = MakeAction("ActionSave", "save_20.png");
    connect(ActionSave, &QAction::triggered, this, &RTreeWorkspace::on_ActionSave_triggered);
    ActionOpen = MakeAction("ActionOpen", "open_document_20.png");
    connect(ActionOpen, &QAction::triggered, this, &RTreeWorkspace::on_ActionOpen_triggered);
    ActionOpenBookmark = MakeAction("ActionOpenBookmark", "open_document_20.png");
    connect(ActionOpenBookmark, &QAction::triggered, this, &RTreeWorkspace::on_ActionOpenBookmark_triggered);
    ActionOpenProject = MakeAction("ActionOpenProject", "open_document_20.png");
    connect(ActionOpenProject, &QAction::triggered, this, &RTreeWorkspace::on_ActionOpenProject_triggered);
    ActionAddToFavorites = MakeAction("ActionAddToFavorites", "favorites_add_20.png");
    connect(ActionAddToFavorites, &QAction::triggered, this, &RTreeWorkspace::on_ActionAddToFavorites_triggered);
    ActionAddToProject = MakeAction("ActionAddToProject", "project_add_20.png");
    connect(ActionAddToProject, &QAction::triggered, this, &RTreeWorkspace::on_ActionAddToProject_triggered);
    ActionRemoveFromFavorites = MakeAction("ActionRemoveFromFavorites", "favorites_remove_20.png");
    connect(ActionRemoveFromFavorites, &QAction::triggered, this,
            &RTreeWorkspace::on_ActionRemoveFromFavorites_triggered);
    ActionClearBookmarks = MakeAction("ActionClearBookmarks", nullptr);
    connect(ActionClearBookmarks, &QAction::triggered, this, &RTreeWorkspace::on_ActionClearBookmarks_triggered);
    ActionProperties = MakeAction("ActionProperties", "properties_20.png");
    connect(ActionProperties, &QAction::triggered, this, &RTreeWorkspace::on_ActionProperties_triggered);
    ActionAllowDocking = MakeAction("ActionAllowDocking", nullptr, true);
    connect(ActionAllowDocking, &QAction::triggered, this,
            [this](bool checked) { R_DockSetAllowDocking(parentWidget(), checked); });
    ActionRecentSortName = MakeAction("ActionRecentSortName", nullptr, true);
    connect(ActionRecentSortName, &QAction::triggered, this, [this] { SetSortRecentByName(1); });
    ActionRecentSortTime = MakeAction("ActionRecentSortTime", nullptr, true);
    connect(ActionRecentSortTime, &QAction::triggered, this, [this] { SetSortRecentByName(0); });
    ActionRecentProjectSortName = MakeAction("ActionRecentProjectSortName", nullptr, true);
    connect(ActionRecentProjectSortName, &QAction::triggered, this, [this] { SetSortRecentProjectByName(1); });
    ActionRecentProjectSortTime = MakeAction("ActionRecentProjectSortTime", nullptr, true);
    connect(ActionRecentProjectSortTime, &QAction::triggered, this, [this] { SetSortRecentProjectByName(0); });
    ActionRecentRemove = MakeAction("ActionRecentRemove", nullptr);
    connect(ActionRecentRemove, &QAction::triggered, this, &RTreeWorkspace::on_ActionRecentRemove_triggered);
    ActionRecentClear = MakeAction("ActionRecentClear", nullptr);
    run(ActionRecentClear, RWorkspaceLink::kClearRecentFiles);
    ActionRecentRemoveProject = MakeAction("ActionRecentRemoveProject", nullptr);
    connect(ActionRecentRemoveProject, &QAction::triggered, this,
            &RTreeWorkspace::on_ActionRecentRemoveProject_triggered);
    ActionRecentClearProject = MakeAction("ActionRecentClearProject", nullptr);
    run(ActionRecentClearProject, RWorkspaceLink::kClearRecentProjects);
    ActionProjectNew = MakeAction("ActionProjectNew", "project_new_20.png");
    run(ActionProjectNew, RWorkspaceLink::kProjectNew);
    ActionProjectOpen = MakeAction("ActionProjectOpen", "project_open_20.png");
    run(ActionProjectOpen, RWorkspaceLink::kProjectOpen);
    ActionProjectSave = MakeAction("ActionProjectSave", "project_save_20.png");
    run(ActionProjectSave, RWorkspaceLink::kProjectSave);
    ActionProjectSaveAs = MakeAction("ActionProjectSaveAs", "project_save_as_20.png");
    run(ActionProjectSaveAs, RWorkspaceLink::kProjectSaveAs);
    ActionProjectClose = MakeAction("ActionProjectClose", "project_close_20.png");
    run(ActionProjectClose, RWorkspaceLink::kProjectClose);
    ActionProjectEdit = MakeAction("ActionProjectEdit", "project_edit_20.png");
    run(ActionProjectEdit, RWorkspaceLink::kProjectEdit);
    ActionProjectOptions = MakeAction("ActionProjectOptions", "project_edit_20.png");
    run(ActionProjectOptions, RWorkspaceLink::kProjectOptions);
    ActionProjectFolderOptions = MakeAction("ActionProjectFolderOptions", "project_folder_20.png");
    connect(ActionProjectFolderOptions, &QAction::triggered, this,
            &RTreeWorkspace::on_ActionProjectFolderOptions_triggered);
    ActionProjectRemove = MakeAction("ActionProjectRemove", "project_remove_20.png");
    connect(ActionProjectRemove, &QAction::triggered, this, &RTreeWorkspace::on_ActionProjectRemove_triggered);
    ActionProjectAddExistingFiles = MakeAction("ActionProjectAddExistingFiles", nullptr);
    add(ActionProjectAddExistingFiles, RWorkspaceLink::kAddExistingFiles);
    ActionProjectAddExistingFolder = MakeAction("ActionProjectAddExistingFolder", nullptr);
    add(ActionProjectAddExistingFolder, RWorkspaceLink::kAddExistingFolder);
    ActionProjectAddNewFolder = MakeAction("ActionProjectAddNewFolder", nullptr);
    add(ActionProjectAddNewFolder, RWorkspaceLink::kAddNewFolder);
    ActionProjectAddCurrentFile = MakeAction("ActionProjectAddCurrentFile", nullptr);
    add(ActionProjectAddCurrentFile, RWorkspaceLink::kAddCurrentFile);
    ActionProjectAddOpenFiles = MakeAction("ActionProjectAddOpenFiles", nullptr);
    add(ActionProjectAddOpenFiles, RWorkspaceLink::kAddOpenFiles);
    ActionProjectRefresh = MakeAction("ActionProjectRefresh", "project_refresh_20.png");
    connect(ActionProjectRefresh, &QAction::triggered, this, [this] {
        if (fProject && fLink)
            fLink->RunCommand(RWorkspaceLink::kProjectRefresh);
    });
    ActionProjectRename = MakeAction("ActionProjectRename", nullptr);
    connect(ActionProjectRename, &QAction::triggered, this, &RTreeWorkspace::on_ActionProjectRename_triggered);
    ActionOptions = MakeAction("ActionOptions", nullptr);
    run(ActionOptions, RWorkspaceLink::kWorkspaceOptions);
    ActionShowPathColumn = MakeAction("ActionShowPathColumn", nullptr, true);
    connect(ActionShowPathColumn, &QAction::triggered, this, &RTreeWorkspace::on_ActionShowPathColumn_triggered);
}

void RTreeWorkspace::retranslateUi()
{
    auto tr = [](const char* text) { return QCoreApplication::translate("FormWorkspace", text); };
    ActionActivate->setText(tr("&Activate"));
    ActionClose->setText(tr("&Close"));
    ActionSave->setText(tr("&Save"));
    ActionOpen->setText(tr("&Open"));
    ActionOpenBookmark->setText(tr("&Open"));
    ActionOpenProject->setText(tr("&Open Project"));
    ActionAddToFavorites->setText(tr("Add to &Favorites"));
    ActionAddToProject->setText(tr("Add to Project"));
    ActionRemoveFromFavorites->setText(tr("&Remove from Favorites"));
    ActionClearBookmarks->setText(tr("Clear &Bookmarks"));
    ActionProperties->setText(tr("&Properties..."));
    ActionAllowDocking->setText(tr("Allow &Docking"));
    ActionRecentSortName->setText(tr("By &Name"));
    ActionRecentSortTime->setText(tr("By &Time"));
    ActionRecentProjectSortName->setText(tr("By &Name"));
    ActionRecentProjectSortTime->setText(tr("By &Time"));
    ActionRecentRemove->setText(tr("&Remove from Recent Files"));
    ActionRecentClear->setText(tr("&Clear Recent Files List"));
    ActionRecentRemoveProject->setText(tr("&Remove from Recent Projects"));
    ActionRecentClearProject->setText(tr("&Clear Recent Projects List"));
    ActionProjectNew->setText(tr("&New Project/Workspace..."));
    ActionProjectOpen->setText(tr("&Open Project/Workspace..."));
    ActionProjectSave->setText(tr("&Save Project"));
    ActionProjectSaveAs->setText(tr("Sa&ve Project As..."));
    ActionProjectClose->setText(tr("&Close Project"));
    ActionProjectEdit->setText(tr("&Edit Project..."));
    ActionProjectOptions->setText(tr("Pro&ject Options..."));
    ActionProjectFolderOptions->setText(tr("Fo&lder Options..."));
    ActionProjectRemove->setText(tr("&Remove from Project"));
    ActionProjectAddExistingFiles->setText(tr("&Existing Files..."));
    ActionProjectAddExistingFolder->setText(tr("Existing &Folder..."));
    ActionProjectAddNewFolder->setText(tr("&New Folder"));
    ActionProjectAddCurrentFile->setText(tr("&Current File"));
    ActionProjectAddOpenFiles->setText(tr("&All Open Files"));
    ActionProjectRefresh->setText(tr("Ref&resh Folders"));
    ActionProjectRename->setText(tr("Re&name"));
    ActionOptions->setText(tr("Workspace Op&tions..."));
    ActionShowPathColumn->setText(tr("Show Pat&h Column"));
}

void RTreeWorkspace::CreateMenus()
{
    fContextMenu = std::make_unique<QMenu>();
    fAddMenu = new QMenu(QStringLiteral("&Add to Project..."), fContextMenu.get());
    fAddMenu->setIcon(QIcon(kIconPrefix + QStringLiteral("project_add_20.png")));
    fAddMenu->addActions({ActionProjectAddExistingFiles, ActionProjectAddExistingFolder, ActionProjectAddNewFolder});
    fAddMenu->addSeparator();
    fAddMenu->addActions({ActionProjectAddCurrentFile, ActionProjectAddOpenFiles});
    fSortRecentMenu = new QMenu(QStringLiteral("&Sort Recent Files"), fContextMenu.get());
    fSortRecentMenu->addActions({ActionRecentSortTime, ActionRecentSortName});
    fSortRecentProjectMenu = new QMenu(QStringLiteral("&Sort Recent Projects"), fContextMenu.get());
    fSortRecentProjectMenu->addActions({ActionRecentProjectSortTime, ActionRecentProjectSortName});

    QMenu* m = fContextMenu.get();
    m->addActions({ActionActivate, ActionClose, ActionSave, ActionOpen, ActionOpenBookmark, ActionOpenProject,
                   ActionProjectNew, ActionProjectOpen});
    m->addMenu(fAddMenu);
    m->addActions({ActionProjectFolderOptions, ActionProjectOptions});
    m->addSeparator();
    m->addActions({ActionAddToFavorites, ActionAddToProject, ActionRemoveFromFavorites, ActionProjectSave,
                   ActionProjectSaveAs, ActionProjectClose, ActionProjectEdit});
    m->addSeparator();
    m->addActions({ActionProjectRemove, ActionProjectRefresh, ActionProjectRename, ActionClearBookmarks});
    m->addMenu(fSortRecentMenu);
    m->addMenu(fSortRecentProjectMenu);
    m->addSeparator();
    m->addActions(
        {ActionProperties, ActionRecentRemove, ActionRecentClear, ActionRecentRemoveProject, ActionRecentClearProject});
    m->addSeparator();
    m->addActions({ActionShowPathColumn, ActionOptions, ActionAllowDocking});

    fHeaderMenu = std::make_unique<QMenu>();
    fHeaderMenu->addAction(ActionShowPathColumn);
}

int RTreeWorkspace::GetNodeType(const QTreeWidgetItem* item)
{
    return item ? item->type() : 0;
}

int RTreeWorkspace::GetHeaderNodeType(const QTreeWidgetItem* item) const
{
    if (!item || item->type() != kNodeHeader)
        return -1;
    for (int header = 1; header <= 6; ++header) {
        if (fHeaders[header] == item)
            return header;
    }
    return -1;
}

QTreeWidgetItem* RTreeWorkspace::GetHeaderNode(int header) const
{
    return header >= 1 && header <= 6 ? fHeaders[header] : nullptr;
}

int& RTreeWorkspace::ExpandedFlag(int header)
{
    return fExpanded[header - 1];
}

int RTreeWorkspace::GetExpanded(int header) const
{
    return header >= 1 && header <= 6 ? fExpanded[header - 1] : 0;
}

void RTreeWorkspace::ReapplyExpanded(QTreeWidgetItem* header)
{
    const int number = GetHeaderNodeType(header);
    if (number > 0)
        header->setExpanded(ExpandedFlag(number) != 0);
}

void RTreeWorkspace::DeleteChildren(QTreeWidgetItem* item)
{
    qDeleteAll(item->takeChildren());
}

void RTreeWorkspace::Initialize(int mode, int fontFlag)
{
    fMode = mode;
    R_ApplyHeaderWidths(header(), fColumnWidths, width(), kMaxColumns);
    ApplyShowPathColumn(fShowPathColumn);
    InitializeFileList(mode);
    ApplyFonts(fontFlag);
    ApplyOptions();
}

void RTreeWorkspace::InitializeFileList(int mode)
{
    CreateHeaderNodes(mode);
    for (int header = 1; header <= 6; ++header) {
        if (fHeaders[header]) {
            UpdateNodeIcon(fHeaders[header]);
            fHeaders[header]->setExpanded(ExpandedFlag(header) != 0);
        }
    }
    UpdateOpenedList();
    UpdateFavorites();
    UpdateRecentFiles();
    UpdateBookmarks();
    UpdateRecentProjects();
    if (fHeaders[kNodeOpen])
        scrollToItem(fHeaders[kNodeOpen]);
}

void RTreeWorkspace::CreateHeaderNodes(int mode)
{
    // Header rows are made once; a second initialisation starts over.
    clear();
    std::fill(std::begin(fHeaders), std::end(fHeaders), nullptr);
    for (const HeaderRow& row : kHeaderRows) {
        if (mode == 1 && !row.inProjectTab)
            continue;
        auto* item = new RWorkspaceTreeWidgetItem(kNodeHeader);
        item->setText(0, QLatin1String(row.title));
        if (!row.drops)
            item->setFlags(item->flags() & ~Qt::ItemIsDropEnabled);
        addTopLevelItem(item);
        fHeaders[row.header] = item;
    }
    UpdateProject(fProject);
}

void RTreeWorkspace::UpdateNodeVisible(QTreeWidgetItem* item, bool visible)
{
    if (item && item->isHidden() == visible)
        item->setHidden(!visible);
}

void RTreeWorkspace::ApplyOptions()
{
    if (!gConfig)
        return;
    if (fMode == 0) {
        for (int i = 0; i < 6; ++i)
            UpdateNodeVisible(fHeaders[kHeaderRows[i].header], gConfig->fWorkspaceSections[i] != 0);
        if (gConfig->fWorkspaceFileOrder != fRecentSortMode)
            UpdateRecentFiles();
    }
    if (gConfig->fWorkspaceProjectOrder != fRecentProjectSortMode)
        UpdateRecentProjects();
}

void RTreeWorkspace::ApplyColors()
{
    if (!gTheme)
        return;
    QPalette palette = gTheme->BuildPaletteForTable();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Text, gTheme->GetQColor(75));
        palette.setColor(group, QPalette::Base, gTheme->GetQColor(76));
        palette.setColor(group, QPalette::Light, gTheme->GetQColor(119));
        palette.setColor(group, QPalette::Mid, gTheme->GetQColor(120));
    }
    setPalette(palette);
}

void RTreeWorkspace::ApplyFonts(int flag)
{
    if (gConfig && font() != gConfig->fWorkspaceFont)
        setFont(gConfig->fWorkspaceFont);
    R_FixupHeaderFonts(header(), font(), flag);
}

void RTreeWorkspace::ApplyShowPathColumn(int flag)
{
    setColumnHidden(1, flag == 0);
}

int RTreeWorkspace::ReadOptions(FILE* file, int version)
{
    R_DockReadStatus(file, parentWidget(), 0, false);
    SkipInts(file, 1);
    SkipStringList(file);
    SkipInts(file, 1);
    SkipStringList(file);
    SkipInts(file, 5);
    for (int header : {1, 2, 3, 4})
        R_ReadInt(&ExpandedFlag(header), file);
    if (version >= kExpandedProjectVersion) {
        R_ReadInt(&ExpandedFlag(5), file);
        R_ReadInt(&ExpandedFlag(6), file);
    }
    if (version > kSpareIntVersion)
        SkipInts(file, 1);
    if (version > kColumnsVersion) {
        int count = 0;
        R_ReadInt(&count, file);
        for (int i = 0; i < count; ++i) {
            int width = 0;
            // A damaged count ends with the stream.
            if (!R_ReadInt(&width, file))
                break;
            if (i < kMaxColumns)
                fColumnWidths[i] = width;
        }
    }
    if (version > kShowPathVersion)
        R_ReadInt(&fShowPathColumn, file);
    if (version > kColumnsVersion)
        SkipInts(file, 2);
    return 0;
}

int RTreeWorkspace::WriteOptions(FILE* file, int version)
{
    Q_UNUSED(version);
    R_SaveHeaderWidths(header(), fColumnWidths, kMaxColumns);
    R_DockWriteStatus(file, parentWidget(), 0);
    R_WriteInt(0, file);
    R_WriteInt(0, file);
    R_WriteInt(0, file);
    R_WriteInt(0, file);
    for (int i = 0; i < 5; ++i)
        R_WriteInt(0, file);
    for (int header : {1, 2, 3, 4, 5, 6})
        R_WriteInt(ExpandedFlag(header), file);
    R_WriteInt(0, file);
    R_WriteInt(kMaxColumns, file);
    for (int width : fColumnWidths)
        R_WriteInt(width, file);
    R_WriteInt(fShowPathColumn, file);
    R_WriteInt(0, file);
    R_WriteInt(0, file);
    return 0;
}

QList<QTreeWidgetItem*> RTreeWorkspace::SelectedItemsInOrder() const
{
    return selectedItems();
}

void RTreeWorkspace::GetSelectionInfo(int& kind, int& headerNumber, int& multiple) const
{
    kind = -1;
    headerNumber = -1;
    multiple = 0;
    const QList<QTreeWidgetItem*> selection = SelectedItemsInOrder();
    for (QTreeWidgetItem* item : selection) {
        const int type = GetNodeType(item);
        if (type <= 0)
            continue;
        if (kind == -1) {
            kind = type;
        } else if (type == kind) {
            multiple = 1;
        } else {
            kind = -1;
            break;
        }
    }
    for (QTreeWidgetItem* item : selection) {
        const int number = GetHeaderNodeType(item);
        if (number <= 0)
            continue;
        if (headerNumber == -1) {
            headerNumber = number;
        } else if (number != headerNumber) {
            headerNumber = -1;
            return;
        }
    }
    if (headerNumber > 0 && kind > 0)
        multiple = 1;
}

QMenu* RTreeWorkspace::PrepareContextMenu()
{
    int k = 0;
    int h = 0;
    int m = 0;
    GetSelectionInfo(k, h, m);
    const bool p = fProject != nullptr;
    const bool c = k == kNodeProject || h == kNodeProject;
    const RProjectRecord* r = GetProjectRecord(currentItem());
    const bool folderLike = r && (r->kind == RProjectRecord::kFolder || r->kind == RProjectRecord::kLiveFolder);
    const bool hasLive = p && HoldsLiveFolder(*fProject);
    const QList<QAction*> entries = fContextMenu->actions();
    auto show = [](QAction* action, bool visible) { action->setVisible(visible); };
    show(ActionActivate, k == 1 && !m);
    show(ActionClose, k == 1);
    show(ActionSave, k == 1);
    show(ActionOpen, k == 2 || k == 3);
    show(ActionOpenBookmark, k == 4);
    show(ActionOpenProject, k == 6 && !m);
    show(ActionProjectNew, c && !p);
    show(ActionProjectOpen, c && !p);
    show(fAddMenu->menuAction(), c && p && !m);
    show(ActionProjectFolderOptions, r && r->kind == RProjectRecord::kLiveFolder && !m);
    show(ActionProjectOptions, c && p);
    show(ActionAddToFavorites, k == 1 || k == 3 || k == 4);
    show(ActionAddToProject, k >= 1 && k <= 4 && p);
    show(ActionRemoveFromFavorites, k == 2);
    show(ActionProjectSave, c && p);
    show(ActionProjectSaveAs, c && p);
    show(ActionProjectClose, c && p);
    show(ActionProjectEdit, c && p && !fProject->fUntitled);
    show(ActionProjectRemove, k == 5);
    show(ActionProjectRefresh, c && p && hasLive);
    show(ActionProjectRename, c && p && folderLike && !m);
    show(ActionClearBookmarks, k == 4);
    show(fSortRecentMenu->menuAction(), k == 3 || h == 3);
    show(fSortRecentProjectMenu->menuAction(), k == 6 || h == 6);
    show(ActionProperties, k == 1);
    show(ActionRecentRemove, k == 3);
    show(ActionRecentClear, k == 3 || h == 3);
    show(ActionRecentRemoveProject, k == 6);
    show(ActionRecentClearProject, k == 6 || h == 6);
    // The separators: the first two and the last always, the one before Properties with a row or Recent Files.
    int separator = 0;
    for (QAction* entry : entries) {
        if (entry->isSeparator())
            entry->setVisible(++separator != 3 || k > 0 || h == 3);
    }
    ActionShowPathColumn->setChecked(fShowPathColumn != 0);
    ActionOptions->setEnabled(fLink && fLink->CanRunCommand(RWorkspaceLink::kWorkspaceOptions));
    R_DockUpdateActions(parentWidget(), ActionAllowDocking, nullptr);
    const int byName = gConfig ? gConfig->fWorkspaceFileOrder : 0;
    ActionRecentSortName->setChecked(byName != 0);
    ActionRecentSortTime->setChecked(byName == 0);
    const int projectsByName = gConfig ? gConfig->fWorkspaceProjectOrder : 0;
    ActionRecentProjectSortName->setChecked(projectsByName != 0);
    ActionRecentProjectSortTime->setChecked(projectsByName == 0);
    ActionProjectAddCurrentFile->setEnabled(gEdit != nullptr);
    return fContextMenu.get();
}

void RTreeWorkspace::On_ContextMenu(const QPoint& position)
{
    PrepareContextMenu()->popup(viewport()->mapToGlobal(position));
}

void RTreeWorkspace::On_Header_customContextMenuRequested(const QPoint& position)
{
    ActionShowPathColumn->setChecked(fShowPathColumn != 0);
    fHeaderMenu->popup(header()->mapToGlobal(position));
}

void RTreeWorkspace::on_ActionShowPathColumn_triggered(bool checked)
{
    fShowPathColumn = checked ? 1 : 0;
    ApplyShowPathColumn(fShowPathColumn);
    if (checked && columnWidth(1) <= 0)
        setColumnWidth(1, 100);
}

void RTreeWorkspace::On_ItemExpanded(QTreeWidgetItem* item)
{
    if (!item)
        return;
    const int number = GetHeaderNodeType(item);
    if (number > 0) {
        ExpandedFlag(number) = 1;
        UpdateNodeIcon(item);
    } else {
        SetProjectNodeOpen(item, 1);
    }
}

void RTreeWorkspace::On_ItemCollapsed(QTreeWidgetItem* item)
{
    if (!item)
        return;
    const int number = GetHeaderNodeType(item);
    if (number > 0) {
        ExpandedFlag(number) = 0;
        UpdateNodeIcon(item);
    } else {
        SetProjectNodeOpen(item, 0);
    }
}

void RTreeWorkspace::On_ItemDoubleClicked(QTreeWidgetItem* item, int)
{
    const int number = GetHeaderNodeType(item);
    if (number <= 0 || item->childCount() > 0)
        return;
    if (ExpandedFlag(number))
        On_ItemCollapsed(item);
    else
        On_ItemExpanded(item);
}

void RTreeWorkspace::On_ItemActivated(QTreeWidgetItem* item, int)
{
    switch (GetNodeType(item)) {
    case kNodeOpen:
        on_ActionActivate_triggered();
        break;
    case kNodeFavorite:
    case kNodeRecent:
        on_ActionOpen_triggered();
        break;
    case kNodeBookmark:
        on_ActionOpenBookmark_triggered();
        break;
    case kNodeProject:
        if (GetProjectNodeType(item) == RProjectRecord::kFile)
            on_ActionOpen_triggered();
        break;
    case kNodeRecentProject:
        on_ActionOpenProject_triggered();
        break;
    default:
        break;
    }
}

void RTreeWorkspace::On_ItemDeleted(QTreeWidgetItem*)
{
    int k = 0;
    int h = 0;
    int m = 0;
    GetSelectionInfo(k, h, m);
    if (k <= 0 || h > 0) {
        R_ShowStatusMessage(QStringLiteral("Could not delete."));
        return;
    }
    R_ClearStatusMessage();
    switch (k) {
    case kNodeOpen:
        on_ActionClose_triggered();
        break;
    case kNodeFavorite:
        on_ActionRemoveFromFavorites_triggered();
        break;
    case kNodeRecent:
        on_ActionRecentRemove_triggered();
        break;
    case kNodeBookmark:
        on_ActionClearBookmarks_triggered();
        break;
    case kNodeProject:
        on_ActionProjectRemove_triggered();
        break;
    case kNodeRecentProject:
        on_ActionRecentRemoveProject_triggered();
        break;
    default:
        break;
    }
}

void RTreeWorkspace::paintEvent(QPaintEvent* event)
{
    fLastPainted = this;
    RTreeWidget::paintEvent(event);
}
