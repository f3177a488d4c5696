#include "FormWindowList.h"

#include "FormEdit.h"
#include "RConfig.h"
#include "RConfigBlocks.h"
#include "RConfigSections.h"
#include "RDialogButtons.h"
#include "RDocumentChromeLink.h"
#include "RHelp.h"
#include "RMessages.h"
#include "RNoFocusDelegate.h"
#include "RScript.h"
#include "RSettingsStream.h"
#include "RTemplate.h"
#include "RTemplateCommands.h"
#include "RTooltipTreeWidgetItem.h"
#include "RUtilInterface.h"
#include "RUtilNumber.h"
#include "RUtilPath.h"
#include "RWindowPlacement.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QTreeWidgetItemIterator>

TFormWindowList* FormWindowList = nullptr;
TFormWindowListOptions TFormWindowList::fOptions;
std::function<void(QTreeWidgetItem*, const QString&, int)> TFormWindowList::fUpdateNodeIcon;

namespace {

constexpr int kOptionsFrom = 8016;
constexpr int kHistoriesFrom = 11012;
constexpr int kKeyRole = Qt::UserRole;
const char kFolderIcon[] = ":/Icons/resources/folder_open_16.png";

bool IsOpen(const QString& name)
{
    for (TFormEdit* edit : gEditList)
        if (edit->GetFilename() == name)
            return true;
    return false;
}

// "0x" and upper-case digits, as the offsets are typed.
QString HexText(Rint64 value)
{
    return QStringLiteral("0x") + QString::number(quint64(value), 16).toUpper();
}

} // namespace

int TFormWindowListOptions::ReadOptions(FILE* file, int version)
{
    if (version < kOptionsFrom)
        return 0;
    int values[4] = {};
    if (!R_ReadInts(values, file))
        return -1;
    width = values[0];
    height = values[1];
    columnWidths[0] = values[2];
    columnWidths[1] = values[3];
    if (version < kHistoriesFrom)
        return 0;
    if (offsetHistory.ReadBounded(file) < 0 || sizeHistory.ReadBounded(file) < 0)
        return -1;
    return 0;
}

int TFormWindowListOptions::WriteOptions(FILE* file, int)
{
    if (FormWindowList)
        FormWindowList->StoreOptions();
    if (!R_WriteInts({width, height, columnWidths[0], columnWidths[1]}, file))
        return -1;
    if (offsetHistory.Write(file) < 0 || sizeHistory.Write(file) < 0)
        return -1;
    return 0;
}

TFormWindowList::TFormWindowList(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setupUi(this);
    TreeFiles->setItemDelegate(new RNoFocusDelegate(TreeFiles));
    connect(ButtonGrabOffset, &QToolButton::clicked, this, &TFormWindowList::on_ButtonGrabOffset_clicked);
    connect(ButtonGrabSize, &QToolButton::clicked, this, &TFormWindowList::on_ButtonGrabSize_clicked);
    connect(CheckOffset, &QCheckBox::clicked, this, &TFormWindowList::on_CheckOffset_clicked);
    connect(CheckSize, &QCheckBox::clicked, this, &TFormWindowList::on_CheckSize_clicked);
    connect(TreeFiles, &QTreeWidget::itemSelectionChanged, this, &TFormWindowList::on_TreeFiles_itemSelectionChanged);
    connect(TreeFiles, &QTreeWidget::activated, this, &TFormWindowList::On_ActivateItem);
    // Return in the tree chooses once: the tree would pass the key on to the default button as well.
    TreeFiles->installEventFilter(this);
    connect(ButtonBox, &QDialogButtonBox::clicked, this, &TFormWindowList::on_ButtonBox_clicked);

    // A typed offset or size goes to the history on a choice, not into the list on Return.
    ComboOffset->setInsertPolicy(QComboBox::NoInsert);
    ComboSize->setInsertPolicy(QComboBox::NoInsert);
    // Every button goes through on_ButtonBox_clicked, which may keep the dialog open.
    fActivateButton =
        R_ReplaceDialogButtons(this, ButtonBox, QStringLiteral("&Activate"), &fCancelButton, &fHelpButton);
    fSaveButton = ButtonBox->addButton(QStringLiteral("&Save File(s)"), QDialogButtonBox::AcceptRole);
    fCloseButton = ButtonBox->addButton(QStringLiteral("Close &File(s)"), QDialogButtonBox::AcceptRole);

    if (fOptions.width > 0 && fOptions.height > 0)
        resize(fOptions.width, fOptions.height);
    R_SetDialogDisplayPosition(this);
    if (!FormWindowList)
        FormWindowList = this;
}

TFormWindowList::~TFormWindowList()
{
    if (FormWindowList == this)
        FormWindowList = nullptr;
}

bool TFormWindowList::IsHeader(const QTreeWidgetItem* item)
{
    return item && item->data(0, kKeyRole).typeId() == QMetaType::Int && item->data(0, kKeyRole).toInt() == 1;
}

QTreeWidgetItem* TFormWindowList::AddParent(const QString& text)
{
    auto* item = new QTreeWidgetItem(TreeFiles);
    item->setText(0, text);
    item->setIcon(0, QIcon(QString::fromLatin1(kFolderIcon)));
    item->setData(0, kKeyRole, 1);
    return item;
}

QTreeWidgetItem* TFormWindowList::AddItem(const QString& key, const QString& label, QTreeWidgetItem* parent, int kind,
                                          const QString& preselect, QTreeWidgetItem** found)
{
    QTreeWidgetItem* item = parent ? new RTooltipTreeWidgetItem(parent) : new RTooltipTreeWidgetItem(TreeFiles);
    UpdateItem(item, key);
    if (!label.isEmpty())
        item->setText(0, label);
    if (fUpdateNodeIcon)
        fUpdateNodeIcon(item, key, kind);
    if (found && !*found && !preselect.isNull() && key == preselect)
        *found = item;
    return item;
}

void TFormWindowList::UpdateItem(QTreeWidgetItem* item, const QString& key)
{
    item->setText(0, R_GetBaseName(key));
    item->setText(1, R_GetPathName(key, true));
    item->setData(0, kKeyRole, key);
}

void TFormWindowList::Setup(int mode, int useOffset, int restore)
{
    fMode = mode;
    TFormEdit* active = gEdit;
    const QString name = active ? R_GetBaseName(active->GetFilename()) : QString();
    fOffsetAllowed = mode == 2 || mode == 4 ? 1 : 0;

    QString title;
    QString preselect;
    switch (mode) {
    case 1:
        title = active ? QStringLiteral("Select Script to run on '") + name + QStringLiteral("':")
                       : QStringLiteral("Select Script to run:");
        preselect = active ? active->GetActiveScript() : QString();
        break;
    case 2:
        title = QStringLiteral("Select Template to run on '") + name + QStringLiteral("':");
        preselect = active ? active->GetActiveTemplate() : QString();
        break;
    case 3:
        title = QStringLiteral("Select File to run Script '") + name + QStringLiteral("' on");
        preselect = active ? active->GetFileTargetName() : QString();
        break;
    case 4:
        title = QStringLiteral("Select File to run Template '") + name + QStringLiteral("' on:");
        preselect = active ? active->GetFileTargetName() : QString();
        break;
    default:
        title = QStringLiteral("Window List");
        break;
    }
    setWindowTitle(title);
    fActivateButton->setText(mode == 0 ? QStringLiteral("&Activate") : QStringLiteral("&Run"));
    fActivateButton->setEnabled(true);
    fSaveButton->setVisible(mode == 0);
    fCloseButton->setVisible(mode == 0);

    TreeFiles->clear();
    QTreeWidgetItem* found = nullptr;
    QTreeWidgetItem* header = nullptr;
    for (TFormEdit* edit : gEditList) {
        const bool offered = mode == 1   ? edit->IsScript() != 0
                             : mode == 2 ? edit->IsTemplate() != 0
                             : mode == 4 ? edit->IsTemplate() == 0
                                         : true;
        if (!offered)
            continue;
        if (!header && mode != 0)
            header = AddParent(mode == 1   ? QStringLiteral("Open Scripts")
                               : mode == 2 ? QStringLiteral("Open Templates")
                                           : QStringLiteral("Run on File"));
        const QString key = mode == 0 ? edit->GetCaption() : edit->GetFilename();
        AddItem(key, QString(), header, 0, preselect, &found);
    }
    TreeFiles->sortItems(0, Qt::AscendingOrder);
    TreeFiles->setSortingEnabled(false);
    TreeFiles->setSelectionMode(mode == 0 ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);

    if ((mode == 1 || mode == 2) && gConfig) {
        QTreeWidgetItem* installed =
            AddParent(mode == 1 ? QStringLiteral("Installed Scripts") : QStringLiteral("Installed Templates"));
        const RList& records = mode == 1 ? gConfig->fScripts : gConfig->fTemplates;
        for (int i = 0; i < records.GetCount(); ++i) {
            if (mode == 1) {
                const auto* record = static_cast<RScript*>(records.Get(i));
                AddItem(record->GetFullFilename(), record->name, installed, 1, preselect, &found);
            } else {
                const auto* record = static_cast<RTemplate*>(records.Get(i));
                AddItem(record->GetFullFilename(), record->fName, installed, 2, preselect, &found);
            }
        }
        QTreeWidgetItem* recent = nullptr;
        const char* extension = mode == 1 ? ".zsc" : ".bt";
        for (int i = 0; i < gConfig->fRecentFiles.GetCount(); ++i) {
            const QString file = gConfig->fRecentFiles.Get(i);
            if (!file.endsWith(QLatin1String(extension), Qt::CaseInsensitive) || IsOpen(file))
                continue;
            if (!recent)
                recent = AddParent(mode == 1 ? QStringLiteral("Recent Scripts") : QStringLiteral("Recent Templates"));
            AddItem(file, QString(), recent, 0, QString(), nullptr);
        }
    }
    TreeFiles->expandAll();
    // Without a match the first file stands ready: a header cannot be chosen, and Return would only be refused.
    QTreeWidgetItem* current = found;
    for (QTreeWidgetItemIterator it(TreeFiles); !current && *it; ++it)
        if (!IsHeader(*it))
            current = *it;
    if (!current)
        current = TreeFiles->topLevelItem(0);
    if (current)
        TreeFiles->setCurrentItem(current);

    fOptions.offsetHistory.AddToCombo(ComboOffset, 0);
    fOptions.sizeHistory.AddToCombo(ComboSize, 0);
    ComboOffset->setEditText(QString());
    ComboSize->setEditText(QString());

    CheckOffset->setChecked(fOffsetAllowed && useOffset);
    const bool selection = active && active->GetSelSize() > 0;
    CheckSize->setChecked(active && !active->GetTemplateLimitSizeText().isEmpty() && selection);
    if (fOffsetAllowed && useOffset && active) {
        if (restore) {
            ComboOffset->setEditText(active->GetTemplateStartText());
            ComboSize->setEditText(active->GetTemplateLimitSizeText());
            CheckSize->setChecked(!active->GetTemplateLimitSizeText().isEmpty());
        } else {
            GrabOffset();
            if (selection)
                GrabSize();
        }
    }
    if (fOffsetAllowed && active) {
        ButtonGrabOffset->setToolTip(selection ? QStringLiteral("Get Selection Start")
                                               : QStringLiteral("Get Cursor Position"));
        ButtonGrabSize->setToolTip(QStringLiteral("Get Selection Size"));
    }
    UpdateOffsetWidgetStates();
    R_FixPalettes(this);
}

int TFormWindowList::Exec()
{
    return exec() == QDialog::Accepted ? 1 : 0;
}

void TFormWindowList::GrabOffset()
{
    TFormEdit* active = gEdit;
    if (!active)
        return;
    const Rint64 at = active->GetSelSize() > 0 ? active->GetVirtualSelStart() : active->GetVirtualCursorPos();
    ComboOffset->setEditText(HexText(at));
}

void TFormWindowList::GrabSize()
{
    TFormEdit* active = gEdit;
    if (!active || active->GetSelSize() <= 0)
        return;
    ComboSize->setEditText(HexText(active->GetSelSize()));
}

void TFormWindowList::UpdateOffsetWidgetStates()
{
    const bool offsetOn = CheckOffset->isChecked() && fOffsetAllowed;
    const bool sizeOn = CheckSize->isChecked() && fOffsetAllowed;
    FrameOffset->setVisible(fOffsetAllowed != 0);
    CheckOffset->setVisible(fOffsetAllowed != 0);
    for (QWidget* widget :
         std::initializer_list<QWidget*>{CheckSize, ComboOffset, ComboSize, ButtonGrabOffset, ButtonGrabSize})
        widget->setVisible(offsetOn);
    ComboSize->setEnabled(sizeOn);
    ButtonGrabSize->setEnabled(sizeOn && gEdit && gEdit->GetSelSize() > 0);
    const QString text = CheckOffset->text();
    if (offsetOn && !text.contains(QLatin1Char(':')))
        CheckOffset->setText(text + QLatin1Char(':'));
    else if (!offsetOn && text.contains(QLatin1Char(':')))
        CheckOffset->setText(text.left(text.size() - 1));
}

QString TFormWindowList::GetOffsetStr() const
{
    return CheckOffset->isChecked() ? ComboOffset->currentText() : QString();
}

QString TFormWindowList::GetLimitSizeStr() const
{
    return CheckOffset->isChecked() && CheckSize->isChecked() ? ComboSize->currentText() : QString();
}

Rint64 TFormWindowList::GetOffset() const
{
    const QString text = GetOffsetStr();
    if (text.isEmpty())
        return 0;
    int status = 0;
    const Rint64 value = R_StringToInt(text, 1, &status);
    if (status < 0 || value < 0)
        return -1;
    return gEdit ? gEdit->VirtualToLocalAddress(value) : value;
}

Rint64 TFormWindowList::GetLimitSize() const
{
    const QString text = GetLimitSizeStr();
    if (text.isEmpty())
        return 0;
    int status = 0;
    const Rint64 value = R_StringToInt(text, 1, &status);
    if (status < 0 || value <= 0)
        return -1;
    return value;
}

TFormEdit* TFormWindowList::GetSelectedEdit() const
{
    if (fChosen.isEmpty())
        return nullptr;
    for (TFormEdit* edit : gEditList)
        if (edit->GetCaption() == fChosen)
            return edit;
    // The choosers' keys are file names.
    for (TFormEdit* edit : gEditList)
        if (edit->GetFilenameWithViewNumber() == fChosen || edit->GetFilename() == fChosen)
            return edit;
    return nullptr;
}

QString TFormWindowList::GetSelectedFilename() const
{
    TFormEdit* edit = GetSelectedEdit();
    return edit ? edit->GetFilename() : fChosen;
}

void TFormWindowList::On_ActivateItem()
{
    QTreeWidgetItem* item = TreeFiles->currentItem();
    if (!item) {
        R_ShowError(QStringLiteral("Please select a file from the list."));
        return;
    }
    if (IsHeader(item))
        return;
    if (GetOffset() < 0) {
        R_ShowError(QStringLiteral("Please enter a valid offset."));
        ComboOffset->setFocus();
        return;
    }
    if (GetLimitSize() < 0) {
        R_ShowError(QStringLiteral("Please enter a valid size limit."));
        ComboSize->setFocus();
        return;
    }
    if (CheckOffset->isChecked() && !ComboOffset->currentText().isEmpty())
        fOptions.offsetHistory.Add(ComboOffset->currentText());
    if (CheckSize->isChecked() && !ComboSize->currentText().isEmpty())
        fOptions.sizeHistory.Add(ComboSize->currentText());
    fChosen = item->data(0, kKeyRole).toString();
    if ((fMode == 1 || fMode == 2) && gConfig && !IsOpen(fChosen)) {
        if (fMode == 1) {
            if (const RScript* record = gConfig->FindScript(fChosen))
                fChosen = record->GetFullFilename();
        } else if (const RTemplate* record = gConfig->FindTemplate(fChosen)) {
            fChosen = record->GetFullFilename();
        }
    }
    accept();
}

void TFormWindowList::on_ButtonBox_clicked(QAbstractButton* button)
{
    if (button == fActivateButton) {
        if (IsHeader(TreeFiles->currentItem()) || !TreeFiles->currentItem())
            R_ShowError(QStringLiteral("Please select a file from the list."));
        else
            On_ActivateItem();
    } else if (button == fSaveButton) {
        SaveFiles();
    } else if (button == fCloseButton) {
        CloseFiles();
    } else if (button == fCancelButton) {
        reject();
    } else if (button == fHelpButton) {
        if (fMode == 0)
            RHelp::ShowTopic("MenuWindow", "windowlist");
        else
            RHelp::ShowTopic("Running", nullptr);
    }
}

void TFormWindowList::on_TreeFiles_itemSelectionChanged()
{
    if (fMode != 0)
        return;
    const int count = int(TreeFiles->selectedItems().size());
    fSaveButton->setEnabled(count >= 1);
    fCloseButton->setEnabled(count >= 1);
    fActivateButton->setEnabled(count == 1);
}

namespace {

TFormEdit* PageOf(const QString& caption)
{
    for (TFormEdit* edit : gEditList)
        if (edit->GetCaption() == caption)
            return edit;
    return nullptr;
}

} // namespace

void TFormWindowList::SaveFiles()
{
    RDocumentChromeLink* chrome = R_GetDocumentChromeLink();
    if (fMode != 0 || !chrome)
        return;
    for (QTreeWidgetItem* item : TreeFiles->selectedItems()) {
        TFormEdit* page = PageOf(item->data(0, kKeyRole).toString());
        if (!page)
            continue;
        QPointer<TFormEdit> guard = page;
        chrome->SaveDocument(page);
        if (guard)
            UpdateItem(item, guard->GetCaption());
    }
}

void TFormWindowList::CloseFiles()
{
    RDocumentChromeLink* chrome = R_GetDocumentChromeLink();
    if (fMode != 0 || !chrome)
        return;
    for (QTreeWidgetItem* item : TreeFiles->selectedItems()) {
        TFormEdit* page = PageOf(item->data(0, kKeyRole).toString());
        if (page && chrome->CloseDocument(page))
            delete item;
    }
}

void TFormWindowList::StoreOptions()
{
    if (fFirstShow)
        return;
    fOptions.width = width();
    fOptions.height = height();
    R_SaveHeaderWidths(TreeFiles->header(), fOptions.columnWidths, 2);
}

void TFormWindowList::RegisterOptions(RConfig& config)
{
    config.RegisterBlock(RConfigBlock::FormWindowListOptions, R_OptionsBlock(fOptions));
}

void TFormWindowList::on_ButtonGrabOffset_clicked()
{
    GrabOffset();
    ComboOffset->setFocus();
}

void TFormWindowList::on_ButtonGrabSize_clicked()
{
    GrabSize();
    ComboSize->setFocus();
}

void TFormWindowList::on_CheckOffset_clicked(bool checked)
{
    UpdateOffsetWidgetStates();
    if (checked)
        ComboOffset->setFocus();
}

void TFormWindowList::on_CheckSize_clicked(bool checked)
{
    UpdateOffsetWidgetStates();
    if (checked)
        ComboSize->setFocus();
}

bool TFormWindowList::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == TreeFiles && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            On_ActivateItem();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFormWindowList::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (fFirstShow) {
        R_ApplyHeaderWidths(TreeFiles->header(), fOptions.columnWidths, TreeFiles->width(), 2);
        fFirstShow = 0;
    }
    TreeFiles->setFocus();
}

void TFormWindowList::RegisterFactory()
{
    RTemplateCommands::fCreateWindowList = [](QWidget* parent, Qt::WindowFlags flags) -> std::unique_ptr<RWindowList> {
        return std::make_unique<TFormWindowList>(parent, flags);
    };
}
