#include "FormExplorer.h"

#include "RColor.h"
#include "RConfig.h"
#include "RMessages.h"
#include "RSettingsStream.h"
#include "RThemeSlotNames.h"
#include "RUtilCore.h"
#include "RWindowPlacement.h"

#include <QDir>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>

TFormExplorer* FormExplorer = nullptr;
std::function<void(const QString& name)> TFormExplorer::fShowFile;

namespace {

// Set while the panel fills its combos or loads a directory, so that the combo signals raised meanwhile do
// nothing.
int gUpdating = 0;

class UpdatingGuard
{
public:
    UpdatingGuard() : fOuter(gUpdating) { gUpdating = 1; }
    ~UpdatingGuard() { gUpdating = fOuter; }
    UpdatingGuard(const UpdatingGuard&) = delete;
    UpdatingGuard& operator=(const UpdatingGuard&) = delete;

private:
    int fOuter;
};

// Files from this version on hold the panel's block; from the second one on also the root history.
constexpr int kExplorerVersion = 8011;
constexpr int kRootHistoryVersion = 8020;

void SetThemeRole(QPalette& palette, QPalette::ColorRole role, int slot)
{
    const RColor color = R_LookupThemeSlotColor(slot);
    if (color != -1)
        palette.setColor(QPalette::All, role, R_MakeQColor(color));
}

} // namespace

TFormExplorer::TFormExplorer(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags)
{
    setupUi(this);
    fRootHistory.Add(kNoRoot);
    TreeExplorer->setContextMenuPolicy(Qt::CustomContextMenu);
    TreeExplorer->header()->setStyleSheet(QStringLiteral(" "));
    for (QComboBox* combo : {ComboDir, ComboFilter, ComboRoot})
        combo->setMinimumWidth(5);
    ApplyColors(palette());
    // Not a child: the main window's menus are its catalogue's alone.
    fMenu = std::make_unique<QMenu>();
    fMenu->addAction(ActionExplorerOpen);
    fMenu->addSeparator();
    fMenu->addAction(ActionAllowDocking);

    connect(TreeExplorer, &QWidget::customContextMenuRequested, this, &TFormExplorer::On_ExplorerContextMenu);
    connect(ComboRoot->lineEdit(), &QLineEdit::returnPressed, this, &TFormExplorer::On_ComboRoot_returnPressed);
    connect(ActionExplorerOpen, &QAction::triggered, this, &TFormExplorer::on_ActionExplorerOpen_triggered);
    connect(ActionAllowDocking, &QAction::triggered, this, &TFormExplorer::on_ActionAllowDocking_triggered);
    connect(ComboFilter, &QComboBox::activated, this, &TFormExplorer::on_ComboFilter_activated);
    connect(ComboRoot, &QComboBox::activated, this, &TFormExplorer::on_ComboRoot_activated);
    connect(ComboDir, &QComboBox::activated, this, &TFormExplorer::on_ComboDir_activated);
    connect(ComboDir, &QComboBox::currentTextChanged, this, &TFormExplorer::on_ComboDir_currentTextChanged);
    connect(TreeExplorer, &QTreeView::activated, this, &TFormExplorer::on_TreeExplorer_activated);
    connect(TreeExplorer, &QTreeView::expanded, this, &TFormExplorer::on_TreeExplorer_expanded);
    TreeExplorer->installEventFilter(this);
    TreeExplorer->viewport()->installEventFilter(this);
    for (QScrollBar* bar : {TreeExplorer->verticalScrollBar(), TreeExplorer->horizontalScrollBar()})
        connect(bar, &QScrollBar::sliderPressed, this, [this] { fScrollTarget = QPersistentModelIndex(); });
}

TFormExplorer::~TFormExplorer()
{
    TreeExplorer->setModel(nullptr);
    if (FormExplorer == this)
        FormExplorer = nullptr;
}

void TFormExplorer::Initialize(int headerHeight)
{
    {
        UpdatingGuard guard;
        fFilterHistory.AddToCombo(ComboFilter, 0);
        fDirectoryHistory.AddToCombo(ComboDir, 0);
        fRootHistory.AddToCombo(ComboRoot, 0);
        if (ComboRoot->currentText() == kNoRoot)
            ComboRoot->clearEditText();
    }
    ApplyFonts(headerHeight);
}

void TFormExplorer::ApplyFonts(int headerHeight)
{
    if (gConfig && gConfig->fWorkspaceFont != font())
        setFont(gConfig->fWorkspaceFont);
    R_FixupHeaderFonts(TreeExplorer->header(), TreeExplorer->font(), headerHeight);
}

void TFormExplorer::ApplyColors(const QPalette& palette)
{
    QPalette colors = palette;
    SetThemeRole(colors, QPalette::WindowText, RSlot::ExplorerFore);
    SetThemeRole(colors, QPalette::Window, RSlot::ExplorerBack);
    setPalette(colors);
    SetThemeRole(colors, QPalette::Text, RSlot::ExplorerFore);
    SetThemeRole(colors, QPalette::Base, RSlot::ExplorerBack);
    TreeExplorer->setPalette(colors);
    for (QComboBox* combo : {ComboDir, ComboFilter, ComboRoot})
        ApplyColorsToCombo(combo, colors);
}

void TFormExplorer::ApplyColorsToCombo(QComboBox* combo, const QPalette& palette)
{
    QPalette colors = palette;
    SetThemeRole(colors, QPalette::WindowText, RSlot::ExplorerFieldsFore);
    SetThemeRole(colors, QPalette::Text, RSlot::ExplorerFieldsFore);
    SetThemeRole(colors, QPalette::Window, RSlot::ExplorerFieldsBack);
    SetThemeRole(colors, QPalette::Base, RSlot::ExplorerFieldsBack);
    combo->setPalette(colors);
    if (combo->lineEdit())
        combo->lineEdit()->setPalette(colors);
}

int TFormExplorer::ReadOptions(FILE* file, int version)
{
    if (version < kExplorerVersion)
        return 0;
    R_DockReadStatus(file, this, 0, false);
    if (fDirectoryHistory.Read(file) < 0 || fFilterHistory.Read(file) < 0)
        return -1;
    if (version >= kRootHistoryVersion && fRootHistory.Read(file) < 0)
        return -1;
    if (!R_ReadInts(fColumnWidths, file))
        return -1;
    return 0;
}

int TFormExplorer::WriteOptions(FILE* file, int)
{
    if (fModel) {
        for (int i = 0; i < 4; ++i)
            fColumnWidths[i] = TreeExplorer->header()->sectionSize(i);
    }
    R_DockWriteStatus(file, this, 0);
    if (fDirectoryHistory.Write(file) < 0 || fFilterHistory.Write(file) < 0 || fRootHistory.Write(file) < 0)
        return -1;
    return R_WriteInts(fColumnWidths, file) ? 0 : -1;
}

void TFormExplorer::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
}

void TFormExplorer::paintEvent(QPaintEvent* event)
{
    if (!fModel)
        CreateModel();
    QWidget::paintEvent(event);
}

bool TFormExplorer::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
        fScrollTarget = QPersistentModelIndex();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void TFormExplorer::CreateModel()
{
    fModel = std::make_unique<QFileSystemModel>();
    // Rows come in, and are sorted, after the view has laid itself out.
    connect(fModel.get(), &QFileSystemModel::directoryLoaded, this, &TFormExplorer::On_RowsArrived,
            Qt::QueuedConnection);
    connect(fModel.get(), &QAbstractItemModel::rowsInserted, this, &TFormExplorer::On_RowsArrived,
            Qt::QueuedConnection);
    // Rows that go away above the folder pull it up just as arriving ones push it down.
    connect(fModel.get(), &QAbstractItemModel::rowsRemoved, this, &TFormExplorer::On_RowsArrived, Qt::QueuedConnection);
    connect(fModel.get(), &QAbstractItemModel::layoutChanged, this, &TFormExplorer::On_RowsArrived,
            Qt::QueuedConnection);
    fModel->setRootPath(QString());
    fModel->setNameFilterDisables(false);
    TreeExplorer->setModel(fModel.get());
    TreeExplorer->header()->setStretchLastSection(false);
    fModel->setFilter(QDir::AllDirs | QDir::Files | QDir::Drives | QDir::Hidden | QDir::NoDotAndDotDot);
    for (int i = 0; i < 4; ++i) {
        if (fColumnWidths[i] != -1)
            TreeExplorer->header()->resizeSection(i, fColumnWidths[i]);
    }
    if (fDirectoryHistory.GetCount() > 0 && R_DirectoryExists(fDirectoryHistory.Get(0)))
        LoadDirectory(fDirectoryHistory.Get(0), true, false);
    ComboFilter->setEditText(QStringLiteral("*"));
    ComboRoot->clearEditText();
}

void TFormExplorer::LoadDirectory(const QString& path, bool select, bool warn)
{
    if (gUpdating)
        return;
    UpdatingGuard guard;
    if (R_DirectoryExists(path)) {
        fDirectoryHistory.Add(path);
        fDirectoryHistory.AddToCombo(ComboDir, 0);
        if (select && fModel) {
            const QModelIndex index = fModel->index(path);
            if (index.isValid()) {
                TreeExplorer->setCurrentIndex(index);
                TreeExplorer->expand(index);
                TreeExplorer->scrollTo(index, QAbstractItemView::PositionAtTop);
                fScrollTarget = index;
            }
        }
    } else if (warn) {
        R_ShowWarning(tr("Directory '") + path + tr("' could not be found."));
    }
}

void TFormExplorer::LoadRoot(const QString& text)
{
    fRootHistory.Add(text.isEmpty() ? kNoRoot : text);
    {
        UpdatingGuard guard;
        fRootHistory.AddToCombo(ComboRoot, 0);
        ComboRoot->setCurrentIndex(0);
    }
    const QString root = text == kNoRoot ? QString() : text;
    if (!fModel)
        CreateModel();
    const QModelIndex index = fModel->setRootPath(root);
    if (root.isEmpty() || index.isValid()) {
        LoadDirectory(root, false, false);
        R_ClearStatusMessage();
    } else {
        R_ShowStatusWarning(tr("Invalid root directory '") + root + tr("'."));
    }
    TreeExplorer->setRootIndex(index);
    ComboRoot->setEditText(root);
}

QStringList TFormExplorer::SplitFilter(const QString& text)
{
    const QString delimiters = QStringLiteral(",; ");
    QStringList patterns;
    int start = 0;
    for (;;) {
        const int at = R_FirstDelimiter(text, delimiters, start);
        const QString piece = at < 0 ? text.mid(start) : text.mid(start, at - start);
        if (at >= 0 || !piece.isEmpty())
            patterns << (piece == QStringLiteral("*.*") ? QStringLiteral("*") : piece);
        if (at < 0)
            return patterns;
        start = at + 1;
    }
}

void TFormExplorer::LoadFilter(const QString& text)
{
    if (text.isEmpty())
        return;
    fFilterHistory.Add(text);
    {
        UpdatingGuard guard;
        fFilterHistory.AddToCombo(ComboFilter, 0);
        ComboFilter->setCurrentIndex(0);
    }
    if (fModel)
        fModel->setNameFilters(SplitFilter(text));
}

void TFormExplorer::Show(const QString& path)
{
    if (!path.isEmpty() && fShowFile)
        fShowFile(path);
}

void TFormExplorer::on_ComboFilter_activated(int)
{
    LoadFilter(ComboFilter->currentText());
}

void TFormExplorer::on_ComboRoot_activated(int index)
{
    LoadRoot(ComboRoot->itemText(index));
}

void TFormExplorer::On_ComboRoot_returnPressed()
{
    // A text reaches LoadRoot through the combo's activation; an empty one activates nothing.
    if (ComboRoot->currentText().isEmpty())
        LoadRoot(QString());
}

void TFormExplorer::on_ComboDir_activated(int)
{
    if (!gUpdating)
        LoadDirectory(ComboDir->currentText(), true, true);
}

void TFormExplorer::on_ComboDir_currentTextChanged(const QString& text)
{
    if (!gUpdating && text != ComboDir->currentText())
        LoadDirectory(ComboDir->currentText(), true, true);
}

void TFormExplorer::on_TreeExplorer_activated(const QModelIndex& index)
{
    if (fModel && !fModel->isDir(index))
        Show(fModel->filePath(index));
}

void TFormExplorer::on_TreeExplorer_expanded(const QModelIndex& index)
{
    if (!fModel)
        return;
    const QString path = fModel->filePath(index);
    if (!path.isEmpty())
        LoadDirectory(path, false, false);
}

void TFormExplorer::On_RowsArrived()
{
    if (fScrollTarget.isValid())
        TreeExplorer->scrollTo(fScrollTarget, QAbstractItemView::PositionAtTop);
}

void TFormExplorer::on_ActionExplorerOpen_triggered()
{
    if (fModel && TreeExplorer->currentIndex().isValid())
        Show(fModel->filePath(TreeExplorer->currentIndex()));
}

void TFormExplorer::On_ExplorerContextMenu(const QPoint& position)
{
    ActionAllowDocking->setVisible(true);
    R_DockUpdateActions(this, ActionAllowDocking, nullptr);
    fMenu->popup(TreeExplorer->viewport()->mapToGlobal(position));
}

void TFormExplorer::on_ActionAllowDocking_triggered(bool checked)
{
    R_DockSetAllowDocking(this, checked);
}
