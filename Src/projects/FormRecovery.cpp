#include "FormRecovery.h"

#include "RColor.h"
#include "RConfig.h"
#include "RConfigBlocks.h"
#include "RConfigSections.h"
#include "RDialogButtons.h"
#include "RFile.h"
#include "RHelp.h"
#include "RList.h"
#include "RListInt.h"
#include "RMessages.h"
#include "RRecoveryEntry.h"
#include "RRecoveryManager.h"
#include "RUtilCore.h"
#include "RUtilPath.h"
#include "RUtilText.h"
#include "RWindowPlacement.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

QPointer<TFormRecovery> FormRecovery;
TFormRecoveryOptions TFormRecovery::fOptions;

namespace {

constexpr int kEntryRole = Qt::UserRole + 1;

QLabel* ValueLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(QStringLiteral("value"), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QFrame* WarningFrame(QWidget* parent, const char* name, QLabel** text, const char* textName)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    auto* layout = new QHBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* icon = new QLabel(frame);
    icon->setPixmap(QPixmap(QStringLiteral(":/Icons/resources/RecoveryWarn.png")));
    layout->addWidget(icon);
    *text = new QLabel(QStringLiteral("Warning"), frame);
    (*text)->setObjectName(QString::fromLatin1(textName));
    (*text)->setWordWrap(true);
    layout->addWidget(*text, 1);
    return frame;
}

} // namespace

TFormRecovery::TFormRecovery(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    BuildForm();
    auto* help = new QAction(QStringLiteral("Help"), this);
    help->setObjectName(QStringLiteral("ActionHelp"));
    help->setShortcut(QKeySequence(Qt::Key_F1));
    addAction(help);
    connect(help, &QAction::triggered, this, [] { RHelp::ShowTopic("Recovery", nullptr); });
    TreeFiles->setIndentation(0);
    TreeFiles->header()->setStretchLastSection(false);
    TreeFiles->setItemDelegate(new RRecoveryItemDelegate(TreeFiles));

    fButtonRecover =
        R_ReplaceDialogButtons(this, ButtonBox, QStringLiteral("&Recover Selected"), nullptr, &fButtonHelp);
    fButtonDiscard = ButtonBox->addButton(QStringLiteral("&Discard All"), QDialogButtonBox::DestructiveRole);
    fButtonOpen = ButtonBox->addButton(QStringLiteral("&Open Selected"), QDialogButtonBox::ActionRole);
    connect(ButtonBox, &QDialogButtonBox::clicked, this,
            [this](QAbstractButton* button) { on_ButtonBox_clicked(qobject_cast<QPushButton*>(button)); });
    connect(ButtonBox, &QDialogButtonBox::rejected, this, [this] { done(0); });
    connect(TreeFiles, &QTreeWidget::currentItemChanged, this, &TFormRecovery::on_TreeFiles_currentItemChanged);
    connect(TreeFiles, &QTreeWidget::itemChanged, this, &TFormRecovery::on_TreeFiles_itemChanged);
    connect(TreeFiles, &QTreeWidget::itemDoubleClicked, this, &TFormRecovery::on_TreeFiles_itemDoubleClicked);
    connect(ComboView, &QComboBox::currentIndexChanged, this, &TFormRecovery::on_ComboView_currentIndexChanged);
    connect(CheckAll, &QCheckBox::clicked, this, &TFormRecovery::on_CheckAll_clicked);
    if (fOptions.width > 0 && fOptions.height > 0)
        resize(fOptions.width, fOptions.height);
    else
        resize(551, 490);
    R_SetDialogDisplayPosition(this);
}

void TFormRecovery::BuildForm()
{
    setObjectName(QStringLiteral("FormRecovery"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    CheckAll = new QCheckBox(this);
    CheckAll->setObjectName(QStringLiteral("CheckAll"));
    top->addWidget(CheckAll);
    LabelMessage = new QLabel(QStringLiteral("Message"), this);
    LabelMessage->setObjectName(QStringLiteral("LabelMessage"));
    LabelMessage->setWordWrap(true);
    top->addWidget(LabelMessage, 1);
    layout->addLayout(top);
    FrameWarningTop = WarningFrame(this, "FrameWarningTop", &LabelWarningTop, "LabelWarningTop");
    layout->addWidget(FrameWarningTop);

    FrameView = new QFrame(this);
    FrameView->setObjectName(QStringLiteral("FrameView"));
    auto* view = new QHBoxLayout(FrameView);
    view->setContentsMargins(0, 0, 0, 0);
    auto* labelView = new QLabel(QStringLiteral("View:"), FrameView);
    labelView->setObjectName(QStringLiteral("LabelView"));
    view->addWidget(labelView);
    ComboView = new QComboBox(FrameView);
    ComboView->setObjectName(QStringLiteral("ComboView"));
    ComboView->addItems(
        {QStringLiteral("All Files"), QStringLiteral("Auto-Recovery"), QStringLiteral("Keep Changes For Later")});
    view->addWidget(ComboView);
    view->addStretch(1);
    layout->addWidget(FrameView);

    TreeFiles = new QTreeWidget(this);
    TreeFiles->setObjectName(QStringLiteral("TreeFiles"));
    TreeFiles->setHeaderLabels({QStringLiteral("File"), QStringLiteral("Recovery Type"),
                                QStringLiteral("Recovery Created"), QStringLiteral("Edits"),
                                QStringLiteral("Recovery Size")});
    TreeFiles->setFrameShape(QFrame::StyledPanel);
    layout->addWidget(TreeFiles, 1);

    GroupInfo = new QGroupBox(QStringLiteral("File Info"), this);
    GroupInfo->setObjectName(QStringLiteral("GroupInfo"));
    auto* grid = new QGridLayout(GroupInfo);
    auto caption = [&](int row, const char* name, const char* text, QLabel* value) {
        auto* label = new QLabel(QString::fromLatin1(text), GroupInfo);
        label->setObjectName(QString::fromLatin1(name));
        grid->addWidget(label, row, 0);
        grid->addWidget(value, row, 1);
    };
    LabelFileValue = ValueLabel(GroupInfo, "LabelFileValue");
    LabelSizeValue = ValueLabel(GroupInfo, "LabelSizeValue");
    LabelModifiedValue = ValueLabel(GroupInfo, "LabelModifiedValue");
    LabelRecoveryFileValue = ValueLabel(GroupInfo, "LabelRecoveryFileValue");
    LabelRecoverySizeValue = ValueLabel(GroupInfo, "LabelRecoverySizeValue");
    LabelRecoveryCreatedValue = ValueLabel(GroupInfo, "LabelRecoveryCreatedValue");
    LabelUndoHistoryValue = ValueLabel(GroupInfo, "LabelUndoHistoryValue");
    caption(0, "LabelFile", "Original File:", LabelFileValue);
    caption(1, "LabelSize", "Original Size:", LabelSizeValue);
    caption(2, "LabelModified", "Original Modified:", LabelModifiedValue);
    FrameWarning = WarningFrame(GroupInfo, "FrameWarning", &LabelWarning, "LabelWarning");
    grid->addWidget(FrameWarning, 3, 0, 1, 2);
    caption(4, "LavelRecoveryFile", "Recovery File:", LabelRecoveryFileValue);
    caption(5, "LabelRecoverySize", "Recovery Size:", LabelRecoverySizeValue);
    caption(6, "LabelRecoveryCreated", "Recovery Created:", LabelRecoveryCreatedValue);
    caption(7, "LabelUndoHistory", "Undo History:", LabelUndoHistoryValue);
    grid->setColumnStretch(1, 1);
    layout->addWidget(GroupInfo);

    GroupCache = new QGroupBox(QStringLiteral("Cache Info"), this);
    GroupCache->setObjectName(QStringLiteral("GroupCache"));
    auto* cache = new QGridLayout(GroupCache);
    cache->addWidget(new QLabel(QStringLiteral("Keep Changes for Later Cache:"), GroupCache), 0, 0);
    LabelCacheKeepValue = ValueLabel(GroupCache, "LabelCacheKeepValue");
    cache->addWidget(LabelCacheKeepValue, 0, 1);
    cache->addWidget(new QLabel(QStringLiteral("Auto-Recovery Cache:"), GroupCache), 1, 0);
    LabelCacheAutoValue = ValueLabel(GroupCache, "LabelCacheAutoValue");
    cache->addWidget(LabelCacheAutoValue, 1, 1);
    cache->setColumnStretch(1, 1);
    layout->addWidget(GroupCache);

    CheckOption = new QCheckBox(QStringLiteral("Option"), this);
    CheckOption->setObjectName(QStringLiteral("CheckOption"));
    layout->addWidget(CheckOption);
    ButtonBox = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    ButtonBox->setObjectName(QStringLiteral("ButtonBox"));
    layout->addWidget(ButtonBox);
    setTabOrder(ComboView, TreeFiles);
    setTabOrder(TreeFiles, CheckOption);
    setTabOrder(CheckOption, CheckAll);
}

QString TFormRecovery::FormatDate(Rint64 milliseconds)
{
    if (milliseconds == 0)
        return QString();
    return QDateTime::fromMSecsSinceEpoch(milliseconds, Qt::UTC)
        .toLocalTime()
        .toString(QStringLiteral("MMMM d, yyyy 'at' h:mm AP"));
}

QString TFormRecovery::FormatSize(Rint64 size)
{
    QString text = R_GetFileSizeCommaStr(size) + QStringLiteral(" bytes");
    if (size > 1024)
        text += QStringLiteral(" (") + R_GetFileSizeShortStr(size, 1) + u')';
    return text;
}

QString TFormRecovery::FormCacheInfo(Rint64 used, Rint64 limit, int count)
{
    return QStringLiteral("Used %1 of %2").arg(R_GetFileSizeShortStr(used), R_GetFileSizeShortStr(limit)) +
           QStringLiteral(" (%1 Files)").arg(count);
}

void TFormRecovery::Setup(int mode, RRecoveryManager* manager, RList* files, RFile* current)
{
    fCurrentFile = current;
    fMode = mode;
    fManager = manager;
    fFileList = files;
    CheckAll->setChecked(false);
    CheckAll->hide();
    CheckOption->hide();
    const QString color = R_IsDarkTheme() ? QStringLiteral("#ffab00") : QStringLiteral("#c38300");
    LabelWarningTop->setText(
        QStringLiteral("<font color='#color'>Warning: Some files have been modified since their recovery files have "
                       "been created. Changes for these files can still be applied but may produce unexpected "
                       "results.</font>")
            .replace(QStringLiteral("#color"), color));
    LabelWarning->setText(
        QStringLiteral(
            "<font color='#color'>Warning: File has been modified since the recovery file was created.</font>")
            .replace(QStringLiteral("#color"), color));
    FrameView->setVisible(mode != kModeRecover);
    {
        const QSignalBlocker block(ComboView);
        ComboView->setCurrentIndex(mode == kModeAuto ? 1 : mode == kModeKept ? 2 : 0);
    }
    int anyAuto = 0;
    int anyKept = 0;
    int anyModified = 0;
    FillList(&anyAuto, &anyKept, &anyModified, true);
    QString title;
    QString message;
    if (mode == kModeRecover) {
        title = QStringLiteral("Recover Changes");
        if (anyAuto)
            message += QStringLiteral(
                "Zyq Editor appears to have closed unexpectedly. The following unsaved changes can be recovered: ");
        if (anyKept)
            message += QStringLiteral("Changes marked as 'Keep for Later' are being recovered.");
        fButtonRecover->setText(QStringLiteral("&Recover Selected"));
        fButtonDiscard->setText(QStringLiteral("&Discard All"));
        fButtonOpen->setText(QString());
    } else {
        title = QStringLiteral("Manage Recovery Files");
        fButtonRecover->setText(QStringLiteral("&Close"));
        fButtonDiscard->setText(QStringLiteral("&Delete Selected"));
        fButtonOpen->setText(QStringLiteral("&Open Selected"));
    }
    setWindowTitle(title);
    LabelMessage->setText(message);
    LabelMessage->setVisible(!message.isEmpty());
    fButtonOpen->setVisible(!fButtonOpen->text().isEmpty());
    FrameWarningTop->setVisible(mode == kModeRecover && anyModified);
    GroupCache->setVisible(mode != kModeRecover);
    ShowCacheInfo();
}

void TFormRecovery::FillList(int* anyAuto, int* anyKept, int* anyModified, bool selectCurrent)
{
    const QSignalBlocker block(TreeFiles);
    TreeFiles->clear();
    const int count = fFileList ? fFileList->GetCount() : (fManager ? fManager->GetNumEntries() : 0);
    QTreeWidgetItem* chosen = nullptr;
    RFile* current = fCurrentFile;
    for (int i = 0; i < count; ++i) {
        RRecoveryEntry* entry = nullptr;
        QString name;
        bool modified = false;
        if (fFileList) {
            auto* file = static_cast<RFile*>(fFileList->Get(i));
            entry = file ? static_cast<RRecoveryEntry*>(file->GetRecoveryEntry()) : nullptr;
            if (!entry)
                continue;
            name = file->GetName();
            modified = fManager->IsFileModified(entry) != 0;
            if (modified)
                *anyModified = 1;
        } else {
            entry = fManager->GetEntry(i);
            if (!entry)
                continue;
            const bool isAuto = RRecoveryManager::IsAutoRecovery(entry) != 0;
            if ((fMode == kModeAuto && !isAuto) || (fMode == kModeKept && isAuto))
                continue;
            name = entry->fFile ? entry->fFile->GetName() : entry->fFilename;
        }
        if (entry->fRecoveryFilename.isEmpty())
            continue;
        const bool isAuto = RRecoveryManager::IsAutoRecovery(entry) != 0;
        (isAuto ? *anyAuto : *anyKept) = 1;
        auto* item = new QTreeWidgetItem(TreeFiles);
        // A never-saved document is recorded with its unique id, which is no name for the user.
        name = RFile::ParseUID(name, nullptr);
        item->setText(0, name.mid(name.lastIndexOf(u'/') + 1));
        item->setText(1, isAuto ? QStringLiteral("Auto-Recovery") : QStringLiteral("Keep Changes for Later"));
        item->setText(2, entry->fCreateTime > 0 ? FormatDate(entry->fCreateTime) : QString());
        item->setText(3, entry->fNumEdits > 0 ? QString::number(entry->fNumEdits) : QString());
        item->setText(4, R_GetFileSizeShortStr(entry->fRecoverySize));
        item->setData(0, Qt::UserRole, i);
        item->setData(0, kEntryRole, QVariant::fromValue<quintptr>(quintptr(entry)));
        if (fMode == kModeRecover) {
            item->setCheckState(0, Qt::Checked);
            if (modified)
                item->setIcon(0, QIcon(QStringLiteral(":/Icons/resources/RecoveryWarn.png")));
        } else if (selectCurrent && !chosen && current && entry->fFile == current) {
            chosen = item;
        }
    }
    TreeFiles->setSelectionMode(fMode == kModeRecover ? QAbstractItemView::SingleSelection
                                                      : QAbstractItemView::ExtendedSelection);
    TreeFiles->scrollToTop();
    if (!chosen)
        chosen = TreeFiles->topLevelItem(0);
    TreeFiles->setCurrentItem(chosen);
    ShowFileInfo(chosen);
}

RRecoveryEntry* TFormRecovery::EntryOf(QTreeWidgetItem* item) const
{
    if (!item || !fManager)
        return nullptr;
    const int position = item->data(0, Qt::UserRole).toInt();
    if (fFileList) {
        if (position < 0 || position >= fFileList->GetCount())
            return nullptr;
        auto* file = static_cast<RFile*>(fFileList->Get(position));
        return file ? static_cast<RRecoveryEntry*>(file->GetRecoveryEntry()) : nullptr;
    }
    // The row's own entry, as long as the manager still holds it.
    auto* entry = reinterpret_cast<RRecoveryEntry*>(item->data(0, kEntryRole).value<quintptr>());
    for (int i = 0; i < fManager->GetNumEntries(); ++i) {
        if (fManager->GetEntry(i) == entry)
            return entry;
    }
    return nullptr;
}

void TFormRecovery::ShowFileInfo(QTreeWidgetItem* item)
{
    RRecoveryEntry* entry = EntryOf(item);
    GroupInfo->setVisible(entry != nullptr);
    if (!entry)
        return;
    const bool undo = fMode != kModeRecover || item->checkState(0) == Qt::Checked;
    const QString shown = RFile::ParseUID(entry->fFilename, nullptr);
    GroupInfo->setTitle(R_GetBaseName(shown) + QStringLiteral(" Info:"));
    LabelFileValue->setText(shown);
    QString size = FormatSize(entry->fDiskSize);
    QString modified = FormatDate(entry->fWriteTime);
    if (RFile* file = entry->fFile) {
        if (file->GetSizeAtOpen() != entry->fDiskSize)
            size += QStringLiteral(" -> ") + FormatSize(file->GetSizeAtOpen());
        if (file->GetWriteTimestamp() != entry->fWriteTime)
            modified += QStringLiteral(" -> ") + FormatDate(file->GetWriteTimestamp());
    }
    LabelSizeValue->setText(size);
    LabelModifiedValue->setText(modified);
    FrameWarning->setVisible(fManager->IsFileModified(entry) != 0);
    LabelRecoveryFileValue->setText(R_GetBaseName(entry->fRecoveryFilename));
    LabelRecoverySizeValue->setText(FormatSize(entry->fRecoverySize) + QStringLiteral(" - ") +
                                    QString::number(entry->fNumEdits) + QStringLiteral(" Edits"));
    LabelRecoveryCreatedValue->setText(FormatDate(entry->fCreateTime));
    LabelUndoHistoryValue->setText(undo ? QStringLiteral("Available (Use undo/redo to step through changes)")
                                        : QStringLiteral("Discard"));
}

void TFormRecovery::ShowCacheInfo()
{
    if (fMode == kModeRecover || !fManager)
        return;
    LabelCacheKeepValue->setText(
        FormCacheInfo(fManager->GetKeepUsed(), fManager->GetKeepLimit(), fManager->GetKeepCount()));
    LabelCacheAutoValue->setText(
        FormCacheInfo(fManager->GetAutoUsed(), fManager->GetAutoLimit(), fManager->GetAutoCount()));
}

int TFormRecovery::GetSelectedFiles(RListInt* flags) const
{
    const int rows = TreeFiles->topLevelItemCount();
    int checked = 0;
    if (flags)
        flags->SetCount(fFileList ? fFileList->GetCount() : rows);
    for (int i = 0; i < rows; ++i) {
        QTreeWidgetItem* item = TreeFiles->topLevelItem(i);
        const bool on = item->checkState(0) == Qt::Checked;
        checked += on ? 1 : 0;
        // Flags follow the file list, which rows without recovery data skip.
        const int position = fFileList ? item->data(0, Qt::UserRole).toInt() : i;
        if (flags && position >= 0 && position < flags->GetCount())
            flags->Set(position, on ? 1 : 0);
    }
    return checked;
}

QStringList TFormRecovery::GetSelectedFilenames() const
{
    QStringList names;
    const QList<QTreeWidgetItem*> selected = TreeFiles->selectedItems();
    for (qsizetype i = selected.size() - 1; i >= 0; --i) {
        if (RRecoveryEntry* entry = EntryOf(selected[i]))
            names.append(entry->fFilename);
    }
    return names;
}

void TFormRecovery::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (fFirstShow) {
        R_ApplyHeaderWidths(TreeFiles->header(), fOptions.columnWidths, TreeFiles->width(),
                            TFormRecoveryOptions::kColumns);
        fFirstShow = 0;
    }
    TreeFiles->setFocus();
}

void TFormRecovery::on_TreeFiles_currentItemChanged(QTreeWidgetItem* current, QTreeWidgetItem*)
{
    if (current)
        ShowFileInfo(current);
}

void TFormRecovery::on_TreeFiles_itemChanged(QTreeWidgetItem* item, int)
{
    if (item == TreeFiles->currentItem())
        ShowFileInfo(item);
}

void TFormRecovery::on_TreeFiles_itemDoubleClicked(QTreeWidgetItem* item, int)
{
    if (fMode == kModeRecover && item)
        item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

void TFormRecovery::on_ComboView_currentIndexChanged(int index)
{
    if (fMode == kModeRecover)
        return;
    fMode = index == 1 ? kModeAuto : index == 2 ? kModeKept : kModeAll;
    int anyAuto = 0;
    int anyKept = 0;
    int anyModified = 0;
    FillList(&anyAuto, &anyKept, &anyModified, false);
}

void TFormRecovery::on_CheckAll_clicked(bool checked)
{
    for (int i = 0; i < TreeFiles->topLevelItemCount(); ++i)
        TreeFiles->topLevelItem(i)->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

void TFormRecovery::on_ButtonBox_clicked(QPushButton* button)
{
    if (button == fButtonRecover)
        AcceptDialog();
    else if (button == fButtonDiscard && fMode == kModeRecover)
        done(kResultDiscardAll);
    else if (button == fButtonDiscard)
        DeleteSelected();
    else if (button == fButtonOpen)
        OpenSelected();
    else if (button == fButtonHelp)
        RHelp::ShowTopic("Recovery", nullptr);
}

void TFormRecovery::AcceptDialog()
{
    if (fMode != kModeRecover || GetSelectedFiles(nullptr) > 0) {
        done(1);
        return;
    }
    R_ShowError(QStringLiteral("No files were chosen to recover."));
}

void TFormRecovery::OpenSelected()
{
    if (!TreeFiles->selectedItems().isEmpty()) {
        done(kResultOpen);
        return;
    }
    R_ShowError(QStringLiteral("No recovery files were selected for open."));
}

void TFormRecovery::DeleteSelected()
{
    const QList<QTreeWidgetItem*> selected = TreeFiles->selectedItems();
    if (selected.isEmpty()) {
        R_ShowError(QStringLiteral("No recovery files were selected for deletion."));
        return;
    }
    // Entries first, for every row, before any goes.
    std::vector<std::pair<QTreeWidgetItem*, RRecoveryEntry*>> rows;
    for (qsizetype i = selected.size() - 1; i >= 0; --i)
        rows.emplace_back(selected[i], EntryOf(selected[i]));
    for (auto& [item, entry] : rows) {
        if (entry) {
            fManager->DeleteRecoveryFile(entry);
            fManager->DeleteEntry(entry);
        }
        delete item;
    }
    ShowCacheInfo();
    ShowFileInfo(TreeFiles->currentItem());
}

void TFormRecovery::StoreOptions()
{
    if (fFirstShow)
        return;
    fOptions.width = width();
    fOptions.height = height();
    R_SaveHeaderWidths(TreeFiles->header(), fOptions.columnWidths, TFormRecoveryOptions::kColumns);
}

void TFormRecovery::RegisterOptions(RConfig& config)
{
    config.RegisterBlock(RConfigBlock::FormRecoveryOptions, R_OptionsBlock(fOptions));
}
