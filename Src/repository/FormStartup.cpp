#include "FormStartup.h"

#include "RConfig.h"
#include "RCustomRecentTreeModel.h"
#include "RHelp.h"
#include "RRepositoryItemDelegate.h"
#include "RRepositoryListModel.h"
#include "RSettingsStream.h"
#include "RStartPageHost.h"
#include "RTheme.h"
#include "RTreeViewFilesDelegate.h"
#include "RUtilInterface.h"
#include "RWindowPlacement.h"

#include <QApplication>
#include <QClipboard>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QShowEvent>

TFormStartup* FormStartup = nullptr;
RStartPageHost* TFormStartup::fHost = nullptr;

int TFormStartup::fRecentSectionHeight = 265;
int TFormStartup::fLowerSectionHeight = 140;
int TFormStartup::fNewsSectionHeight = 300;
int TFormStartup::fRepositorySectionHeight = 300;
int TFormStartup::fTipsSectionHeight = 300;
int TFormStartup::fFileColumnWidth = 200;
int TFormStartup::fStartupPageColor = 0xB8FF;
int TFormStartup::fTextColor = 0;

namespace {

// The theme's colours of the page.
constexpr int kSlotText = 48;
constexpr int kSlotBack = 49;
constexpr int kSlotFade = 50;
constexpr int kSlotPaths = 115;
constexpr int kSlotHighlight = 118;
constexpr int kGradientHeight = 60;
constexpr int kCollapsedPaneSize = 250;

QColor ThemeColor(int slot)
{
    return gTheme ? gTheme->GetQColor(slot) : QColor();
}

void SetRoleColor(QPalette& palette, QPalette::ColorRole role, const QColor& colour)
{
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, role, colour);
}

} // namespace

TFormStartup::TFormStartup(QWidget* parent) : REditPage(parent)
{
    setupUi(this);
    R_CheckHiresPixmap(LabelSwoosh, QStringLiteral(":/Icons/resources/SwooshSmall.png"));
    R_CheckHiresPixmap(LabelLogo, QStringLiteral(":/Icons/resources/ZyqLogo2.png"));

    fOptionsMenu = new QMenu(this);
    fOptionsMenu->addAction(ActionShowRecent);
    fOptionsMenu->addAction(ActionShowNews);
    fOptionsMenu->addAction(ActionShowRepository);
    fOptionsMenu->addAction(ActionShowTips);
    fOptionsMenu->addSeparator();
    fOptionsMenu->addAction(ActionShowStartupAllClosed);
    fOptionsMenu->addSeparator();
    fOptionsMenu->addAction(ActionColorChange);
    ButtonOptions->setMenu(fOptionsMenu);

    TreeRecent->setContextMenuPolicy(Qt::CustomContextMenu);
    fRecentModel = new RCustomRecentTreeModel(TreeRecent);
    TreeRecent->setModel(fRecentModel);
    TreeRecent->setHeaderHidden(true);
    TreeRecent->setItemDelegate(new RTreeViewFilesDelegate(TreeRecent));
    TreeRecent->setIndentation(10);
    TreeRecent->fSplitPosition = fFileColumnWidth;
    TreeRecent->setSelectionBehavior(QAbstractItemView::SelectRows);

    fRepositoryModel = new RRepositoryListModel(ListRepository);
    ListRepository->setModel(fRepositoryModel);
    fRepositoryDelegate = new RRepositoryItemDelegate(this);
    ListRepository->setItemDelegate(fRepositoryDelegate);

    ScrollArea->setWidget(Frame);
    ScrollArea->setWidgetResizable(true);

    for (QWidget* widget : std::initializer_list<QWidget*>{LabelRecent, LabelNews, LabelRepository, LabelTips,
                                                           TreeRecent, EditNews, EditTips})
        R_CheckFontSize(widget);

    ConnectSlots();
    ApplyColors(0);
    ShowTip(gConfig ? gConfig->fLastTip + 1 : 0);
    ShowNews();
    ShowRecentFiles();
}

TFormStartup::~TFormStartup()
{
    if (FormStartup == this)
        FormStartup = nullptr;
}

void TFormStartup::ConnectSlots()
{
    connect(ActionShowRecent, &QAction::triggered, this, &TFormStartup::on_ActionShowRecent_triggered);
    connect(ActionShowNews, &QAction::triggered, this, &TFormStartup::on_ActionShowNews_triggered);
    connect(ActionShowRepository, &QAction::triggered, this, &TFormStartup::on_ActionShowRepository_triggered);
    connect(ActionShowTips, &QAction::triggered, this, &TFormStartup::on_ActionShowTips_triggered);
    connect(ActionShowStartupAllClosed, &QAction::triggered, this,
            &TFormStartup::on_ActionShowStartupAllClosed_triggered);
    connect(ComboStartupAction, &QComboBox::currentIndexChanged, this,
            &TFormStartup::on_ComboStartupAction_currentIndexChanged);
    connect(ActionColorChange, &QAction::triggered, this, &TFormStartup::on_ActionColorChange_triggered);
    connect(ButtonNext, &QToolButton::clicked, this, &TFormStartup::on_ButtonNext_clicked);
    connect(ButtonPrevious, &QToolButton::clicked, this, &TFormStartup::on_ButtonPrevious_clicked);
    connect(EditTips, &QTextBrowser::anchorClicked, this, &TFormStartup::on_EditTips_anchorClicked);
    connect(EditNews, &QTextBrowser::anchorClicked, this, &TFormStartup::on_EditNews_anchorClicked);
    connect(TreeRecent, &QWidget::customContextMenuRequested, this,
            &TFormStartup::on_TreeRecent_customContextMenuRequested);
    connect(TreeRecent, &RTreeView::leftClicked, this, &TFormStartup::on_TreeRecent_leftClicked);
    connect(TreeRecent, &QAbstractItemView::activated, this, &TFormStartup::on_TreeRecent_activated);
    connect(ListRepository, &QAbstractItemView::activated, this, &TFormStartup::on_ListRepository_activated);
    connect(ActionRecentCopy, &QAction::triggered, this, &TFormStartup::on_ActionRecentCopy_triggered);
    connect(ActionRecentRemove, &QAction::triggered, this, &TFormStartup::on_ActionRecentRemove_triggered);
    connect(ActionRecentClear, &QAction::triggered, this, &TFormStartup::on_ActionRecentClear_triggered);
}

void TFormStartup::RegisterOptions(RConfig& config)
{
    config.RegisterBlock(RConfigBlock::FormStartup, {&TFormStartup::ReadOptions, &TFormStartup::WriteOptions});
}

int TFormStartup::ReadOptions(FILE* file, int version)
{
    if (version <= 17)
        return 0;
    const auto read = [file](int* value) { return R_ReadInt(value, file) != 0; };
    int skipped = 0;
    if (version <= 67) {
        if (!read(&fRecentSectionHeight) || !read(&fNewsSectionHeight) || !read(&fTipsSectionHeight))
            return -1;
        if (version >= 19 && !read(&fLowerSectionHeight))
            return -1;
        if (version >= 61 && !read(&skipped))
            return -1;
        return 0;
    }
    if (!read(&fRecentSectionHeight) || !read(&fNewsSectionHeight) || !read(&fRepositorySectionHeight) ||
        !read(&fTipsSectionHeight) || !read(&fLowerSectionHeight))
        return -1;
    if (version <= 80)
        return read(&skipped) ? 0 : -1;
    if (!read(&fStartupPageColor))
        return -1;
    if (version >= 82 && !read(&fTextColor))
        return -1;
    if (version >= 8017 && !read(&fFileColumnWidth))
        return -1;
    return 0;
}

int TFormStartup::WriteOptions(FILE* file, int)
{
    if (FormStartup && FormStartup->WasShown())
        FormStartup->StoreSizes();
    for (int value : {fRecentSectionHeight, fNewsSectionHeight, fRepositorySectionHeight, fTipsSectionHeight,
                      fLowerSectionHeight, fStartupPageColor, fTextColor, fFileColumnWidth})
        if (!R_WriteInt(value, file))
            return -1;
    return 0;
}

void TFormStartup::StoreSizes()
{
    const QList<int> vertical = SplitterVertical->sizes();
    if (vertical.size() >= 2) {
        fRecentSectionHeight = vertical[0];
        fLowerSectionHeight = vertical[1];
    }
    const QList<int> horizontal = SplitterHorizontal->sizes();
    if (horizontal.size() >= 3) {
        fNewsSectionHeight = horizontal[0];
        fRepositorySectionHeight = horizontal[1];
        fTipsSectionHeight = horizontal[2];
    }
    fFileColumnWidth = TreeRecent->fSplitPosition;
}

void TFormStartup::Setup()
{
    if (!gConfig)
        return;
    ActionShowRecent->setChecked(gConfig->fStartPageRecent != 0);
    ActionShowNews->setChecked(gConfig->fStartPageNews != 0);
    ActionShowRepository->setChecked(gConfig->fStartPageRepository != 0);
    ActionShowTips->setChecked(gConfig->fStartPageTips != 0);
    ActionShowStartupAllClosed->setChecked(gConfig->fStartPageAllClosed != 0);
    FrameRecent->setVisible(gConfig->fStartPageRecent != 0);
    FrameNews->setVisible(gConfig->fStartPageNews != 0);
    FrameRepository->setVisible(gConfig->fStartPageRepository != 0);
    FrameTips->setVisible(gConfig->fStartPageTips != 0);
    const QSignalBlocker blocker(ComboStartupAction);
    ComboStartupAction->setCurrentIndex(RConfig::StartupActionToIndex(gConfig->fStartupAction));
}

void TFormStartup::ShowRecentFiles()
{
    fRecentModel->Reset();
    TreeRecent->scrollToTop();
}

void TFormStartup::ShowTip(int index)
{
    if (index < 0)
        index = kNumTips - 1;
    else if (index >= kNumTips)
        index = 0;
    if (gConfig)
        gConfig->fLastTip = index;
    const RTip& tip = gTips[index];
    fTipTopic = tip.topic;
    const QString colour = ThemeColor(kSlotText).name(QColor::HexRgb);
    QString text = QStringLiteral("<font color='") + colour + QStringLiteral("'>") + QString::fromUtf8(tip.text);
    if (tip.topic)
        text += QStringLiteral(" <a style=\"text-decoration:none;\" href=\"tip\"><font color='") + colour +
                QStringLiteral("'>(More Info)</font></a>");
    text += QStringLiteral("</font>");
    EditTips->setHtml(text);
}

void TFormStartup::ApplyColors(int refresh)
{
    const QColor back = ThemeColor(kSlotBack);
    const QColor text = ThemeColor(kSlotText);
    QPalette scroll = ScrollArea->palette();
    SetRoleColor(scroll, QPalette::Window, back);
    ScrollArea->setPalette(scroll);
    ComboStartupAction->setPalette(QApplication::palette());
    ButtonOptions->setPalette(QApplication::palette());

    QPalette palette = TreeRecent->palette();
    SetRoleColor(palette, QPalette::Window, back);
    SetRoleColor(palette, QPalette::Base, back);
    SetRoleColor(palette, QPalette::WindowText, text);
    SetRoleColor(palette, QPalette::Text, text);
    for (QWidget* widget :
         std::initializer_list<QWidget*>{EditNews, EditTips, LabelRecent, ListRepository, LabelNews, LabelRepository,
                                         LabelTips, LabelStartupAction, ButtonPrevious, ButtonNext})
        widget->setPalette(palette);
    SetRoleColor(palette, QPalette::Mid, ThemeColor(kSlotPaths));
    SetRoleColor(palette, QPalette::Highlight, ThemeColor(kSlotHighlight));
    SetRoleColor(palette, QPalette::Light, ThemeColor(kSlotHighlight));
    TreeRecent->setPalette(palette);
    if (refresh) {
        ShowTip(gConfig ? gConfig->fLastTip : 0);
        ShowNews();
    }
    update();
}

void TFormStartup::EnsureSplitterShow(QSplitter* splitter, int pane)
{
    QList<int> sizes = splitter->sizes();
    if (pane < 0 || pane >= sizes.size())
        return;
    if (sizes[pane] == 0)
        sizes[pane] = kCollapsedPaneSize;
    splitter->setSizes(sizes);
}

void TFormStartup::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor back = ThemeColor(kSlotBack);
    QLinearGradient gradient(0, 0, 0, kGradientHeight);
    gradient.setColorAt(0, back);
    gradient.setColorAt(1, ThemeColor(kSlotFade));
    painter.fillRect(QRect(0, 0, width(), kGradientHeight + 1), gradient);
    painter.fillRect(QRect(0, kGradientHeight + 1, width(), height() - kGradientHeight - 1), back);
}

void TFormStartup::showEvent(QShowEvent* event)
{
    if (fFirstShow) {
        if (fRecentSectionHeight != -1) {
            SplitterVertical->setSizes({fRecentSectionHeight, fLowerSectionHeight});
            SplitterHorizontal->setSizes({fNewsSectionHeight, fRepositorySectionHeight, fTipsSectionHeight});
        }
        fFirstShow = 0;
    }
    REditPage::showEvent(event);
}

void TFormStartup::on_ActionShowRecent_triggered(bool checked)
{
    if (gConfig)
        gConfig->fStartPageRecent = checked ? 1 : 0;
    Setup();
    ShowRecentFiles();
    if (checked)
        EnsureSplitterShow(SplitterVertical, 0);
}

void TFormStartup::on_ActionShowNews_triggered(bool checked)
{
    if (gConfig)
        gConfig->fStartPageNews = checked ? 1 : 0;
    Setup();
    ShowNews();
    if (checked)
        EnsureSplitterShow(SplitterHorizontal, 0);
}

void TFormStartup::on_ActionShowRepository_triggered(bool checked)
{
    if (gConfig)
        gConfig->fStartPageRepository = checked ? 1 : 0;
    Setup();
    if (checked)
        EnsureSplitterShow(SplitterHorizontal, 1);
}

void TFormStartup::on_ActionShowTips_triggered(bool checked)
{
    if (gConfig)
        gConfig->fStartPageTips = checked ? 1 : 0;
    Setup();
    ShowTip(gConfig ? gConfig->fLastTip : 0);
    if (checked)
        EnsureSplitterShow(SplitterHorizontal, 2);
}

void TFormStartup::on_ActionShowStartupAllClosed_triggered(bool checked)
{
    if (gConfig)
        gConfig->fStartPageAllClosed = checked ? 1 : 0;
}

void TFormStartup::on_ComboStartupAction_currentIndexChanged(int index)
{
    if (gConfig && index >= 0)
        gConfig->fStartupAction = RConfig::IndexToStartupAction(index);
}

void TFormStartup::on_ActionColorChange_triggered()
{
    if (fHost)
        fHost->ShowOptions(6);
}

void TFormStartup::on_ButtonNext_clicked()
{
    ShowTip(gConfig ? gConfig->fLastTip + 1 : 0);
}

void TFormStartup::on_ButtonPrevious_clicked()
{
    ShowTip(gConfig ? gConfig->fLastTip - 1 : 0);
}

void TFormStartup::on_EditTips_anchorClicked(const QUrl&)
{
    // Whatever the link, it stands for the tip's topic.
    if (fTipTopic)
        RHelp::ShowTopic(fTipTopic, nullptr);
}

QList<QAction*> TFormStartup::RecentMenuActions(const QPoint& point)
{
    fContextIndex = TreeRecent->indexAt(point);
    QList<QAction*> actions;
    if (fContextIndex.isValid())
        actions << ActionRecentCopy << nullptr << ActionRecentRemove;
    actions << ActionRecentClear;
    return actions;
}

void TFormStartup::on_TreeRecent_customContextMenuRequested(const QPoint& point)
{
    QMenu menu(TreeRecent);
    for (QAction* action : RecentMenuActions(point)) {
        if (action)
            menu.addAction(action);
        else
            menu.addSeparator();
    }
    menu.exec(TreeRecent->viewport()->mapToGlobal(point));
}

void TFormStartup::on_ActionRecentCopy_triggered()
{
    if (fContextIndex.isValid())
        QApplication::clipboard()->setText(fContextIndex.data(Qt::DisplayRole).toString());
}

void TFormStartup::on_ActionRecentRemove_triggered()
{
    if (!fContextIndex.isValid() || !gConfig)
        return;
    const QString name = fContextIndex.data(Qt::DisplayRole).toString();
    if (gConfig->fRecentFiles.Delete(name) > 0 && fHost)
        fHost->UpdateRecentFiles();
}

void TFormStartup::on_ActionRecentClear_triggered()
{
    if (fHost)
        fHost->ClearRecentFiles();
}

void TFormStartup::on_TreeRecent_leftClicked(const QModelIndex& index)
{
    OpenRecent(index);
}

void TFormStartup::on_TreeRecent_activated(const QModelIndex& index)
{
    OpenRecent(index);
}

void TFormStartup::OpenRecent(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    const QString name = index.data(Qt::DisplayRole).toString();
    if (name == QLatin1String(RCustomRecentTreeModel::kNoneAvailable))
        return;
    if (fHost)
        fHost->ShowFile(name);
    TreeRecent->clearSelection();
}
