#include "FormModified.h"

#include "FormWorkspace.h"
#include "RAnsweredDialog.h"
#include "RConfig.h"
#include "RConfigBlocks.h"
#include "RConfigSections.h"
#include "RDialogButtons.h"
#include "RHelp.h"
#include "RListUInt64.h"
#include "RMessages.h"
#include "RSettingsStream.h"
#include "RTooltipTreeWidgetItem.h"
#include "RUtilPath.h"
#include "RWindowPlacement.h"

#include <QPushButton>
#include <QShowEvent>

TFormModified* FormModified = nullptr;
TFormModifiedOptions TFormModified::fOptions;
std::function<void(TFormModified*)> TFormModified::fAnswer;

namespace {

constexpr int kOptionsFrom = 13000;
constexpr int kNameRole = Qt::UserRole;
constexpr int kFileColumn = 0;
constexpr int kAlwaysColumn = 2;

bool IsChecked(const QTreeWidgetItem* item, int column)
{
    return item->data(column, Qt::CheckStateRole).isValid() && item->checkState(column) == Qt::Checked;
}

Qt::CheckState Toggled(const QTreeWidgetItem* item, int column)
{
    return item->checkState(column) == Qt::Checked ? Qt::Unchecked : Qt::Checked;
}

} // namespace

int TFormModifiedOptions::ReadOptions(FILE* file, int version)
{
    if (version < kOptionsFrom)
        return 0;
    int values[5] = {};
    if (!R_ReadInts(values, file))
        return -1;
    width = values[0];
    height = values[1];
    for (int i = 0; i < 3; ++i)
        columnWidths[i] = values[2 + i];
    return 0;
}

int TFormModifiedOptions::WriteOptions(FILE* file, int)
{
    if (FormModified)
        FormModified->StoreOptions();
    return R_WriteInts({width, height, columnWidths[0], columnWidths[1], columnWidths[2]}, file) ? 0 : -1;
}

TFormModified::TFormModified(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    connect(CheckAll, &QCheckBox::clicked, this, &TFormModified::on_CheckAll_clicked);
    connect(CheckAlways, &QCheckBox::clicked, this, &TFormModified::on_CheckAlways_clicked);
    connect(TreeFiles, &QTreeWidget::itemDoubleClicked, this, &TFormModified::on_TreeFiles_itemDoubleClicked);
    connect(TreeFiles, &QTreeWidget::itemChanged, this, &TFormModified::on_TreeFiles_itemChanged);
    connect(TreeFiles, &QTreeWidget::itemClicked, this, &TFormModified::on_TreeFiles_itemClicked);
    connect(ButtonBox, &QDialogButtonBox::clicked, this, &TFormModified::on_ButtonBox_clicked);
    connect(ActionHelp, &QAction::triggered, this, &TFormModified::on_ActionHelp_triggered);
    addAction(ActionHelp);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setWindowModality(Qt::WindowModal);
    TreeFiles->setIndentation(0);

    // The activate button goes through the accept check, which may keep the dialog open.
    fActivateButton = R_ReplaceDialogButtons(this, ButtonBox, QStringLiteral("&Activate"), nullptr, &fHelpButton);
    fCloseButton = ButtonBox->addButton(QStringLiteral("&Close"), QDialogButtonBox::RejectRole);

    if (fOptions.width > 0 && fOptions.height > 0)
        resize(fOptions.width, fOptions.height);
    R_SetDialogDisplayPosition(this);
}

TFormModified::~TFormModified()
{
    if (FormModified == this)
        FormModified = nullptr;
}

void TFormModified::Setup(int mode, QStringList names, RListUInt64* status, const QString& warning)
{
    fMode = mode;
    fStatus = status;
    const bool manage = mode == 101;
    if (manage) {
        setWindowTitle(QStringLiteral("Manage Reloading Modified Files"));
        LabelMessage->setText(
            QStringLiteral("Choose which files to automatically reload or ignore when modified on disk:"));
        fActivateButton->setText(QStringLiteral("&OK"));
        fCloseButton->setText(QStringLiteral("&Cancel"));
    } else {
        setWindowTitle(QStringLiteral("Reload Modified Files"));
        LabelMessage->setText(
            QStringLiteral("The following files have been modified on disk. Choose which files to reload:"));
        fActivateButton->setText(QStringLiteral("&Reload"));
        fCloseButton->setText(QStringLiteral("&Ignore All"));
    }
    fCloseButton->setVisible(true);
    fHelpButton->setVisible(true);

    LabelWarning->setVisible(!warning.isEmpty());
    LabelWarning->setText(warning);

    CheckAll->setChecked(true);
    CheckAll->setVisible(!manage);
    CheckAlways->setChecked(manage);

    fNames = std::move(names);
    fUpdatingTexts = true;
    TreeFiles->clear();
    for (const QString& name : fNames) {
        auto* item = new RTooltipTreeWidgetItem(TreeFiles);
        item->setText(kFileColumn, R_GetBaseName(name));
        item->setData(kFileColumn, kNameRole, name);
        item->setIcon(kFileColumn, TFormWorkspace::GetFileIcon(name));
        item->setText(1, R_GetPathName(name, true));
        item->setText(kAlwaysColumn, QStringLiteral("Always"));
        if (manage) {
            item->setCheckState(kAlwaysColumn, Qt::Checked);
        } else {
            item->setCheckState(kFileColumn, Qt::Checked);
            item->setCheckState(kAlwaysColumn, Qt::Unchecked);
        }
    }
    fUpdatingTexts = false;
    TreeFiles->scrollToTop();
    UpdateAlwaysText();
}

bool TFormModified::IsReloadTicked(const QTreeWidgetItem* item) const
{
    return fMode != 101 && IsChecked(item, kFileColumn);
}

void TFormModified::GetStatus(RListUInt64* list, int cancelled) const
{
    if (!list)
        return;
    const int rows = TreeFiles->topLevelItemCount();
    list->SetCount(rows);
    for (int i = 0; i < rows; ++i) {
        const QTreeWidgetItem* item = TreeFiles->topLevelItem(i);
        const bool reload = IsReloadTicked(item);
        const bool always = IsChecked(item, kAlwaysColumn);
        int code;
        if (cancelled)
            code = !reload && always ? kIgnoreAlways : kIgnoreOnce;
        else if (reload)
            code = always ? kReloadAlways : kReloadOnce;
        else
            code = always ? kIgnoreAlways : kIgnoreOnce;
        list->Set(i, Ruint64(code));
    }
}

QStringList TFormModified::GetSelectedFiles() const
{
    QStringList files;
    for (int i = 0; i < TreeFiles->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = TreeFiles->topLevelItem(i);
        if (IsReloadTicked(item))
            files.append(item->data(kFileColumn, kNameRole).toString());
    }
    return files;
}

void TFormModified::UpdateAlwaysText()
{
    const bool wasUpdating = fUpdatingTexts;
    fUpdatingTexts = true;
    for (int i = 0; i < TreeFiles->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = TreeFiles->topLevelItem(i);
        bool reload;
        if (fMode == 101)
            reload = fStatus && i < fStatus->GetCount() && fStatus->Get(i) == Ruint64(kReloadAlways);
        else
            reload = IsReloadTicked(item);
        const QString text = reload ? QStringLiteral("Always Reload") : QStringLiteral("Always Ignore");
        if (item->text(kAlwaysColumn) != text)
            item->setText(kAlwaysColumn, text);
    }
    fUpdatingTexts = wasUpdating;
}

void TFormModified::StoreOptions()
{
    if (fFirstShow)
        return;
    fOptions.width = width();
    fOptions.height = height();
    R_SaveHeaderWidths(TreeFiles->header(), fOptions.columnWidths, 2);
}

void TFormModified::RegisterOptions(RConfig& config)
{
    config.RegisterBlock(RConfigBlock::FormModifiedOptions, R_OptionsBlock(fOptions));
}

int TFormModified::exec()
{
    return R_ExecAnswered(this, fAnswer);
}

void TFormModified::done(int result)
{
    fStatus = nullptr;
    QDialog::done(result);
}

void TFormModified::on_CheckAll_clicked(bool checked)
{
    fUpdatingTexts = true;
    for (int i = 0; i < TreeFiles->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = TreeFiles->topLevelItem(i);
        if (item->data(kFileColumn, Qt::CheckStateRole).isValid())
            item->setCheckState(kFileColumn, checked ? Qt::Checked : Qt::Unchecked);
    }
    fUpdatingTexts = false;
    UpdateAlwaysText();
}

void TFormModified::on_CheckAlways_clicked(bool checked)
{
    for (int i = 0; i < TreeFiles->topLevelItemCount(); ++i)
        TreeFiles->topLevelItem(i)->setCheckState(kAlwaysColumn, checked ? Qt::Checked : Qt::Unchecked);
}

void TFormModified::on_TreeFiles_itemDoubleClicked(QTreeWidgetItem* item, int)
{
    if (!item)
        return;
    const int column = fMode == 101 ? kAlwaysColumn : kFileColumn;
    if (item->data(column, Qt::CheckStateRole).isValid())
        item->setCheckState(column, Toggled(item, column));
    UpdateAlwaysText();
}

void TFormModified::on_TreeFiles_itemChanged(QTreeWidgetItem*, int)
{
    // A reload box ticked by mouse shows its row's new text at once.
    if (!fUpdatingTexts)
        UpdateAlwaysText();
}

void TFormModified::on_TreeFiles_itemClicked(QTreeWidgetItem*, int) {}

void TFormModified::on_ButtonBox_clicked(QAbstractButton* button)
{
    if (button == fActivateButton)
        AcceptCheck();
    else if (button == fCloseButton)
        reject();
    else if (button == fHelpButton)
        on_ActionHelp_triggered(false);
}

void TFormModified::on_ActionHelp_triggered(bool)
{
    if (fMode == 101)
        RHelp::ShowTopic("StatusBar", "managereload");
    else
        RHelp::ShowTopic("UsingTextEditor", "reload");
}

void TFormModified::AcceptCheck()
{
    if (fMode == 100 && GetSelectedFiles().isEmpty()) {
        R_ShowError(QStringLiteral("No files were chosen to reload."));
        return;
    }
    accept();
}

void TFormModified::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (fFirstShow) {
        R_ApplyHeaderWidths(TreeFiles->header(), fOptions.columnWidths, TreeFiles->width(), 3);
        fFirstShow = 0;
    }
    TreeFiles->setFocus();
}
