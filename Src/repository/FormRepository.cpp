#include "FormRepository.h"

#include "RChangeRecord.h"
#include "RConfig.h"
#include "RDialogButtons.h"
#include "RHelp.h"
#include "RInstalledRecordViewer.h"
#include "RRepository.h"
#include "RRepositoryRecordModel.h"
#include "RTheme.h"
#include "RUtilInterface.h"
#include "RUtilText.h"
#include "RWindowPlacement.h"

#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>

TFormRepository* FormRepository = nullptr;
TFormRepositoryOptions TFormRepository::fOptions;
RRepositoryDialogHost* TFormRepository::fHost = nullptr;
RInstalledRecordViewer* TFormRepository::fViewer = nullptr;

namespace {

constexpr int kIDRole = RRepositoryRecordModel::kIDRole;

void AddMenuButton(QToolButton* button, QMenu* menu)
{
    button->setMenu(menu);
    button->setPopupMode(QToolButton::MenuButtonPopup);
}

} // namespace

TFormRepository::TFormRepository(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setupUi(this);
    addAction(ActionHelp);
    R_SetupDialog(this);
    fFirstShow = 1;
    fInitializing = 1;

    TabsRepository->addTab(tr("Templates"));
    TabsRepository->addTab(tr("Scripts"));
    TabsRepository->addTab(tr("Status"));
    TabsRepository->addTab(tr("History"));
    TabsRepository->setExpanding(false);
    TabsRepository->setShape(QTabBar::RoundedSouth);

    fContextMenu = new QMenu(this);
    fContextMenu->addAction(ActionInstall);
    fContextMenu->addAction(ActionUninstall);
    fContextMenu->addAction(ActionUpdate);

    LabelScript->viewport()->setAutoFillBackground(false);
    LabelTemplate->viewport()->setAutoFillBackground(false);
    LabelScript->setOpenLinks(false);
    LabelTemplate->setOpenLinks(false);

    for (QToolButton* button : {ButtonTemplateUninstall, ButtonScriptUninstall}) {
        auto* menu = new QMenu(this);
        menu->addAction(ActionEdit);
        menu->addSeparator();
        menu->addAction(ActionCheckModifications);
        menu->addAction(ActionDiff);
        menu->addAction(ActionRevert);
        menu->addAction(ActionDelete);
        menu->addSeparator();
        menu->addAction(ActionViewInstalled);
        AddMenuButton(button, menu);
    }
    auto* updateMenu = new QMenu(this);
    updateMenu->addAction(ActionResetRepository);
    AddMenuButton(ButtonRepositoryUpdateNow, updateMenu);
    ActionViewInstalled->setVisible(fViewer != nullptr);

    fButtonClose = R_ReplaceDialogButtons(this, ButtonBox, tr("&Close"), nullptr, &fButtonHelp);

    const int height = ButtonRepositoryUpdateNow->minimumSizeHint().height();
    LabelRecent->setMinimumHeight(height);
    LabelRepositoryLocal->setMinimumHeight(height);

    if (fOptions.fWidth > 0 && fOptions.fHeight > 0)
        resize(fOptions.fWidth, fOptions.fHeight);
    R_SetDialogDisplayPosition(this);

    TreeTemplates->setModel(new RRepositoryRecordModel(tr("Template"), TreeTemplates));
    TreeScripts->setModel(new RRepositoryRecordModel(tr("Script"), TreeScripts));
    ConnectSignals();
    ComboTemplateSort->setCurrentIndex(fOptions.fTemplateSort);
    ComboScriptSort->setCurrentIndex(fOptions.fScriptSort);

    for (QTreeView* tree : {static_cast<QTreeView*>(TreeTemplates), static_cast<QTreeView*>(TreeScripts),
                            static_cast<QTreeView*>(TreeTemplateVersions), static_cast<QTreeView*>(TreeScriptVersions),
                            static_cast<QTreeView*>(TreeHistory)})
        tree->setIndentation(0);
    for (QTreeView* tree : {TreeTemplates, TreeScripts}) {
        tree->setRootIsDecorated(false);
        tree->setContextMenuPolicy(Qt::CustomContextMenu);
        // Every row is one line of the same font: the view need not measure tens of thousands of them.
        tree->setUniformRowHeights(true);
    }
    fInitializing = 0;
}

TFormRepository::~TFormRepository()
{
    if (FormRepository == this)
        FormRepository = nullptr;
}

void TFormRepository::SetInstalledRecordViewer(RInstalledRecordViewer* viewer)
{
    fViewer = viewer;
    if (FormRepository)
        FormRepository->ActionViewInstalled->setVisible(viewer != nullptr);
}

void TFormRepository::ConnectSignals()
{
    connect(TabsRepository, &QTabBar::currentChanged, this, &TFormRepository::on_TabsRepository_currentChanged);
    connect(ButtonBox, &QDialogButtonBox::clicked, this, &TFormRepository::on_ButtonBox_clicked);
    connect(ActionHelp, &QAction::triggered, this, &TFormRepository::on_ActionHelp_triggered);

    const auto fillTemplates = [this] {
        if (!fInitializing)
            FillTemplateTree();
    };
    const auto fillScripts = [this] {
        if (!fInitializing)
            FillScriptTree();
    };
    connect(ComboTemplateShow, &QComboBox::currentIndexChanged, this, fillTemplates);
    connect(ComboTemplateSort, &QComboBox::currentIndexChanged, this, fillTemplates);
    connect(EditTemplateFind, &QLineEdit::textEdited, this, fillTemplates);
    connect(ComboScriptShow, &QComboBox::currentIndexChanged, this, fillScripts);
    connect(ComboScriptSort, &QComboBox::currentIndexChanged, this, fillScripts);
    connect(EditScriptFind, &QLineEdit::textEdited, this, fillScripts);

    for (int type : {0, 1}) {
        QTreeView* tree = type == 1 ? TreeScripts : TreeTemplates;
        connect(tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this, type](const QModelIndex& current) {
                    if (current.isValid() && !fFilling)
                        ShowRecord(type, GetRepositoryIDFromItem(current));
                });
        connect(tree, &QTreeView::customContextMenuRequested, this,
                [this, tree](const QPoint& point) { ShowContextMenu(tree, point); });
    }
    connect(TreeHistory, &QTreeWidget::itemActivated, this, &TFormRepository::on_TreeHistory_itemActivated);

    for (QToolButton* button : {ButtonTemplateInstall, ButtonScriptInstall})
        connect(button, &QToolButton::clicked, this, [this] { Install(1, 0, -1); });
    for (QToolButton* button : {ButtonTemplateUninstall, ButtonScriptUninstall})
        connect(button, &QToolButton::clicked, this, [this] { Install(0, 0, -1); });
    for (QToolButton* button : {ButtonTemplateUpdate, ButtonScriptUpdate})
        connect(button, &QToolButton::clicked, this, [this] { Install(1, 1, -1); });
    connect(ActionInstall, &QAction::triggered, this, [this] { Install(1, 0, -1); });
    connect(ActionUninstall, &QAction::triggered, this, [this] { Install(0, 0, -1); });
    connect(ActionUpdate, &QAction::triggered, this, [this] { Install(1, 1, -1); });
    connect(ActionInstallVersion, &QAction::triggered, this, [this] {
        if (fMenuItem && GetRepositoryIDFromItem(fMenuItem) > 0)
            Install(1, 0, GetRepositoryIDFromItem(fMenuItem));
    });

    connect(CheckAskToInstall, &QCheckBox::clicked, this, &TFormRepository::on_CheckAskToInstall_clicked);
    connect(CheckRepositoryAskToInstall, &QCheckBox::clicked, this,
            &TFormRepository::on_CheckRepositoryAskToInstall_clicked);
    connect(CheckRepositoryTermsUse, &QCheckBox::clicked, this, [](bool checked) {
        if (gConfig)
            gConfig->fRepositoryTermsUse = checked;
    });
    connect(CheckRepositoryTermsUpload, &QCheckBox::clicked, this, [](bool checked) {
        if (gConfig)
            gConfig->fRepositoryTermsUpload = checked;
    });
    connect(CheckRepositoryUpdates, &QCheckBox::clicked, this, &TFormRepository::on_CheckRepositoryUpdates_clicked);
    connect(EditRepositoryDays, &QLineEdit::textEdited, this, &TFormRepository::on_EditRepositoryDays_textEdited);
    connect(LabelRepositoryTermsUse, &QLabel::linkActivated, this,
            &TFormRepository::on_LabelRepositoryTermsUse_linkActivated);
    connect(LabelRepositoryTermsUpload, &QLabel::linkActivated, this,
            &TFormRepository::on_LabelRepositoryTermsUpload_linkActivated);
    connect(ButtonRepositoryUpdateNow, &QToolButton::clicked, this, &TFormRepository::UpdateNow);

    connect(ActionEdit, &QAction::triggered, this, &TFormRepository::on_ActionEdit_triggered);
    connect(ActionViewInstalled, &QAction::triggered, this, &TFormRepository::on_ActionViewInstalled_triggered);
    connect(ActionCheckModifications, &QAction::triggered, this,
            &TFormRepository::on_ActionCheckModifications_triggered);
    connect(ActionRevert, &QAction::triggered, this, &TFormRepository::on_ActionRevert_triggered);
    connect(ActionDiff, &QAction::triggered, this, &TFormRepository::on_ActionDiff_triggered);
    connect(ActionDelete, &QAction::triggered, this, &TFormRepository::on_ActionDelete_triggered);
    connect(ActionDiffVersion, &QAction::triggered, this, &TFormRepository::on_ActionDiffVersion_triggered);
    connect(ActionDiffPrevious, &QAction::triggered, this, &TFormRepository::on_ActionDiffPrevious_triggered);
    connect(ActionResetRepository, &QAction::triggered, this, &TFormRepository::ResetRepository);
}

int TFormRepository::GetCurrentType() const
{
    return TabsRepository->currentIndex() == 0 ? 0 : 1;
}

QTreeView* TFormRepository::GetCurrentTree() const
{
    return GetCurrentType() == 1 ? TreeScripts : TreeTemplates;
}

QTreeWidget* TFormRepository::GetCurrentVersionsTree() const
{
    return GetCurrentType() == 1 ? TreeScriptVersions : TreeTemplateVersions;
}

int TFormRepository::GetCurrentID() const
{
    return GetCurrentType() == 1 ? fCurrentScriptID : fCurrentTemplateID;
}

int TFormRepository::GetRepositoryIDFromItem(const QTreeWidgetItem* item)
{
    return item ? item->data(0, kIDRole).toInt() : 0;
}

int TFormRepository::GetRepositoryIDFromItem(const QModelIndex& index)
{
    return index.isValid() ? index.siblingAtColumn(0).data(kIDRole).toInt() : 0;
}

RRepositoryRecordModel* TFormRepository::RecordModel(const QTreeView* tree)
{
    return qobject_cast<RRepositoryRecordModel*>(tree->model());
}

QTreeWidgetItem* TFormRepository::LocateTreeItemByText(QTreeWidget* tree, int column, const QString& text)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->text(column) == text)
            return *it;
    return nullptr;
}

QModelIndex TFormRepository::LocateTreeItemByText(QTreeView* tree, int column, const QString& text)
{
    const QAbstractItemModel* model = tree->model();
    // Depth first, children right after their parent.
    QList<QModelIndex> pending{QModelIndex()};
    while (!pending.isEmpty()) {
        const QModelIndex parent = pending.takeLast();
        for (int row = model->rowCount(parent) - 1; row >= 0; --row)
            pending << model->index(row, 0, parent);
        if (parent.isValid() && parent.siblingAtColumn(column).data(Qt::DisplayRole).toString() == text)
            return parent.siblingAtColumn(column);
    }
    return {};
}

QModelIndex TFormRepository::LocateTreeItemByID(int id) const
{
    return RecordModel(GetCurrentTree())->IndexOfID(id);
}

QTreeWidgetItem* TFormRepository::LocateTreeItemByButton(QObject* object) const
{
    if (!object)
        return nullptr;
    QTreeWidget* tree = GetCurrentVersionsTree();
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if (tree->itemWidget(*it, GetCurrentButtonCol()) == object)
            return *it;
    return nullptr;
}

QTreeWidgetItem* TFormRepository::LocateTreeItemByMenu(QObject* object) const
{
    if (!object)
        return nullptr;
    QTreeWidget* tree = GetCurrentVersionsTree();
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        auto* button = qobject_cast<QToolButton*>(tree->itemWidget(*it, GetCurrentButtonCol()));
        if (button && button->menu() == object)
            return *it;
    }
    return nullptr;
}

void TFormRepository::On_ActionMenu_aboutToShow()
{
    fMenuItem = LocateTreeItemByMenu(sender());
}

void TFormRepository::FillTemplateTree()
{
    FillTree(0, TreeTemplates, ComboTemplateShow->currentIndex(), ComboTemplateSort->currentIndex(),
             EditTemplateFind->text());
}

void TFormRepository::FillScriptTree()
{
    FillTree(1, TreeScripts, ComboScriptShow->currentIndex(), ComboScriptSort->currentIndex(), EditScriptFind->text());
}

void TFormRepository::FillTree(int type, QTreeView* tree, int show, int sort, const QString& find)
{
    RRepositoryRecordModel* model = RecordModel(tree);
    // Neighbours under a category row, so that a record leaving the list hands the selection on in its category.
    QString nextText;
    QString previousText;
    bool hasNext = false;
    bool hasPrevious = false;
    if (const QModelIndex current = tree->currentIndex(); current.isValid() && current.parent().isValid()) {
        if (const QModelIndex next = current.siblingAtRow(current.row() + 1); next.isValid()) {
            nextText = next.data().toString();
            hasNext = true;
        }
        if (current.row() > 0) {
            previousText = current.siblingAtRow(current.row() - 1).data().toString();
            hasPrevious = true;
        }
    }

    const int currentID = type == 1 ? fCurrentScriptID : fCurrentTemplateID;
    int byID = -1;
    int byNext = -1;
    int byPrevious = -1;
    int first = -1;
    model->BeginFill();
    if (gRepository) {
        int count = 0;
        if (type == 1) {
            gRepository->BuildScriptList(show, sort, find);
            count = gRepository->GetNumScriptRecords();
        } else {
            gRepository->BuildTemplateList(show, sort, find);
            count = gRepository->GetNumTemplateRecords();
        }
        for (int i = 0; i < count; ++i) {
            const RChangeRecord* record =
                type == 1 ? gRepository->GetScriptRecord(i) : gRepository->GetTemplateRecord(i);
            const int position = model->Add(record, sort == 0);
            if (byID < 0 && record->id == currentID)
                byID = position;
            if (byNext < 0 && hasNext && record->filename == nextText)
                byNext = position;
            if (byPrevious < 0 && hasPrevious && record->filename == previousText)
                byPrevious = position;
            if (first < 0)
                first = position;
        }
    }
    model->EndFill();
    ApplyColors(tree, sort);
    if (sort == 0)
        tree->expandAll();

    // Row positions in the model, -1 where no row qualified.
    const int chosen = byID >= 0 ? byID : byNext >= 0 ? byNext : byPrevious >= 0 ? byPrevious : first;
    const QModelIndex row = model->IndexAt(chosen);
    if (row.isValid()) {
        // Making the row current would show its card; shown once, below.
        fFilling = 1;
        tree->setCurrentIndex(row);
        fFilling = 0;
    }
    ShowRecord(type, GetRepositoryIDFromItem(row));
}

void TFormRepository::UpdateItemState(int type, const QModelIndex& item, const RChangeRecord* record)
{
    (void)type;
    if (!item.isValid())
        return;
    if (!record && gRepository)
        record = gRepository->FindChangeRecord(GetRepositoryIDFromItem(item), 0);
    if (!record)
        return;
    // Rows are never bold: the model gives them none.
    if (auto* model = qobject_cast<RRepositoryRecordModel*>(const_cast<QAbstractItemModel*>(item.model())))
        model->SetFlags(item, record->flags);
}

const QIcon& TFormRepository::RowIcon(uint32_t flags)
{
    return RRepositoryRecordModel::RowIcon(flags);
}

void TFormRepository::ApplyColors(QTreeView* tree, int sort)
{
    if (sort != 0)
        return;
    QColor text(Qt::black);
    QColor back(235, 235, 235);
    if (gTheme && !(gTheme->fNative & RTheme::kNativeDialogs)) {
        text = gTheme->GetQColor(225);
        back = gTheme->GetQColor(226);
    }
    RecordModel(tree)->SetTopLevelColors(text, back);
}

void TFormRepository::ApplyColors()
{
    ApplyColors(TreeTemplates, ComboTemplateSort->currentIndex());
    ApplyColors(TreeScripts, ComboScriptSort->currentIndex());
    for (QFrame* line : {LineTemplates, LineScripts}) {
        QPalette palette = line->palette();
        palette.setColor(QPalette::All, QPalette::WindowText, RTheme::GetLineColor());
        line->setPalette(palette);
    }
    R_FixPalettes(this);
}

void TFormRepository::ShowContextMenu(QTreeView* tree, const QPoint& point)
{
    const QModelIndex item = tree->indexAt(point);
    if (!item.isValid() || GetRepositoryIDFromItem(item) < 1 || !gRepository)
        return;
    const RChangeRecord* record = gRepository->FindChangeRecord(GetRepositoryIDFromItem(item), 0);
    if (!record)
        return;
    const bool installed = record->flags & RChangeRecord::kInstalled;
    ActionInstall->setVisible(!installed);
    ActionUninstall->setVisible(installed);
    ActionUpdate->setVisible(installed && (record->flags & RChangeRecord::kUpdateAvailable));
    fContextMenu->popup(tree->viewport()->mapToGlobal(point));
}

void TFormRepository::on_TabsRepository_currentChanged(int index)
{
    if (index >= 0 && index < StackRepository->count())
        StackRepository->setCurrentIndex(index);
    if (index == 0)
        fTemplatesShown = 1;
    else if (index == 1)
        fScriptsShown = 1;
    else if (index == 3)
        fHistoryShown = 1;
    if (index < 0)
        return;
    setWindowTitle(QStringLiteral("Repository - ") + TabsRepository->tabText(index));
}

void TFormRepository::on_ButtonBox_clicked(QAbstractButton* button)
{
    if (button == fButtonClose)
        CloseDialog(0);
    else if (button == fButtonHelp)
        RHelp::ShowTopic("RepositoryDialog", nullptr);
}

void TFormRepository::on_ActionHelp_triggered()
{
    RHelp::ShowTopic("RepositoryDialog", nullptr);
}
