#include "FormFileList.h"

#include "FormWorkspace.h"
#include "RAnsweredDialog.h"
#include "RConfig.h"
#include "RConfigBlocks.h"
#include "RConfigSections.h"
#include "RMessages.h"
#include "RSettingsStream.h"
#include "RTooltipTreeWidgetItem.h"
#include "RUtilPath.h"
#include "RWindowPlacement.h"

#include <QPushButton>
#include <QShowEvent>

TFormFileList* FormFileList = nullptr;
TFormFileListOptions TFormFileList::fOptions;
std::function<void(TFormFileList*)> TFormFileList::fAnswer;

namespace {

constexpr int kOptionsFrom = 8016;
constexpr int kNameRole = Qt::UserRole;

struct ModeTexts
{
    int mode;
    const char* title;
    const char* message;
    const char* activate;
};

const ModeTexts kModes[] = {
    {100, "Restore Open Files", "The following files could not be reopened:", "&Close"},
    {101, "Save Changes", "The following files have been modified. Choose which files to save:", "&Save"},
    {103, "Repository - File Replacements",
     "This new version of Zyq Editor now stores templates and scripts in a repository. As a result the following "
     "files are now stored in a different location. The old files are still available in their previous locations "
     "and have not been deleted.",
     "&Close"},
    {105, "Deleted Files", "The following files have been deleted on disk. Choose which files to close:", "&Close"},
};

} // namespace

int TFormFileListOptions::ReadOptions(FILE* file, int version)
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
    return 0;
}

int TFormFileListOptions::WriteOptions(FILE* file, int)
{
    if (FormFileList)
        FormFileList->StoreOptions();
    return R_WriteInts({width, height, columnWidths[0], columnWidths[1]}, file) ? 0 : -1;
}

TFormFileList::TFormFileList(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    connect(CheckAll, &QCheckBox::clicked, this, &TFormFileList::on_CheckAll_clicked);
    connect(TreeFiles, &QTreeWidget::itemClicked, this, &TFormFileList::on_TreeFiles_itemClicked);
    connect(TreeFiles, &QTreeWidget::itemDoubleClicked, this, &TFormFileList::on_TreeFiles_itemDoubleClicked);
    connect(ButtonBox, &QDialogButtonBox::clicked, this, &TFormFileList::on_ButtonBox_clicked);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setWindowModality(Qt::WindowModal);
    TreeFiles->setIndentation(0);

    fActivateButton = new QPushButton(QStringLiteral("&Activate"), this);
    fKeepForLaterButton = new QPushButton(QStringLiteral("&Keep All for Later"), this);
    fDiscardButton = new QPushButton(QStringLiteral("&Discard"), this);
    fCloseButton = new QPushButton(QStringLiteral("&Close"), this);
    // Every button goes through the click rule, which may keep the dialog open: the box's own accept and reject
    // would close it behind the rule's back.
    disconnect(ButtonBox, &QDialogButtonBox::accepted, nullptr, nullptr);
    disconnect(ButtonBox, &QDialogButtonBox::rejected, nullptr, nullptr);
    ButtonBox->clear();
    ButtonBox->addButton(fActivateButton, QDialogButtonBox::YesRole);
    ButtonBox->addButton(fKeepForLaterButton, QDialogButtonBox::AcceptRole);
    ButtonBox->addButton(fDiscardButton, QDialogButtonBox::DestructiveRole);
    ButtonBox->addButton(fCloseButton, QDialogButtonBox::RejectRole);
    fActivateButton->setDefault(true);

    if (fOptions.width > 0 && fOptions.height > 0)
        resize(fOptions.width, fOptions.height);
    R_SetDialogDisplayPosition(this);
}

TFormFileList::~TFormFileList()
{
    if (FormFileList == this)
        FormFileList = nullptr;
}

void TFormFileList::Setup(int mode, QStringList names, const QString& warning)
{
    fMode = mode;
    for (const ModeTexts& texts : kModes) {
        if (texts.mode != mode)
            continue;
        setWindowTitle(QString::fromLatin1(texts.title));
        LabelMessage->setText(QString::fromLatin1(texts.message));
        fActivateButton->setText(QString::fromLatin1(texts.activate));
    }
    const bool save = mode == 101;
    fDiscardButton->setVisible(save);
    fDiscardButton->setText(QStringLiteral("&Discard All"));
    fKeepForLaterButton->setVisible(save);
    fCloseButton->setVisible(save || mode == 105);
    fCloseButton->setText(save ? QStringLiteral("&Cancel") : QStringLiteral("&Ignore All"));
    CheckOption->setVisible(save);
    CheckOption->setChecked(false);
    CheckOption->setText(QStringLiteral("Always Keep for Later"));
    CheckAll->setVisible(HasBoxes());
    CheckAll->setChecked(true);

    LabelWarning->setVisible(!warning.isEmpty());
    LabelWarning->setText(warning);

    fNames = std::move(names);
    TreeFiles->clear();
    for (const QString& name : fNames) {
        auto* item = new RTooltipTreeWidgetItem(TreeFiles);
        item->setText(0, R_GetBaseName(name));
        item->setData(0, kNameRole, name);
        item->setIcon(0, TFormWorkspace::GetFileIcon(name));
        item->setText(1, R_GetPathName(name, true));
        if (HasBoxes())
            item->setCheckState(0, Qt::Checked);
    }
    TreeFiles->scrollToTop();
}

void TFormFileList::SetKeepForLaterOffered(bool offered)
{
    if (fMode != 101)
        return;
    fKeepForLaterButton->setVisible(offered);
    CheckOption->setVisible(offered);
    if (!offered)
        CheckOption->setChecked(false);
}

QStringList TFormFileList::GetSelectedFiles() const
{
    QStringList files;
    if (!HasBoxes())
        return files;
    for (int i = 0; i < TreeFiles->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = TreeFiles->topLevelItem(i);
        if (item->checkState(0) == Qt::Checked)
            files.append(item->data(0, kNameRole).toString());
    }
    return files;
}

int TFormFileList::GetAlwaysKeepForLater() const
{
    return fMode == 101 && CheckOption->isChecked() ? 1 : 0;
}

void TFormFileList::StoreOptions()
{
    if (fFirstShow)
        return;
    fOptions.width = width();
    fOptions.height = height();
    R_SaveHeaderWidths(TreeFiles->header(), fOptions.columnWidths, 2);
}

void TFormFileList::RegisterOptions(RConfig& config)
{
    config.RegisterBlock(RConfigBlock::FormFileListOptions, R_OptionsBlock(fOptions));
}

int TFormFileList::exec()
{
    return R_ExecAnswered(this, fAnswer);
}

void TFormFileList::on_CheckAll_clicked(bool checked)
{
    for (int i = 0; i < TreeFiles->topLevelItemCount(); ++i)
        TreeFiles->topLevelItem(i)->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

void TFormFileList::on_TreeFiles_itemClicked(QTreeWidgetItem* item, int)
{
    if (fMode == 101 && item)
        emit fileSelected(item->data(0, kNameRole).toString());
}

void TFormFileList::on_TreeFiles_itemDoubleClicked(QTreeWidgetItem* item, int)
{
    if (!HasBoxes() || !item)
        return;
    item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

void TFormFileList::on_ButtonBox_clicked(QAbstractButton* button)
{
    if (GetAlwaysKeepForLater() && button != fKeepForLaterButton) {
        R_ShowError(QStringLiteral("When option '%1' is enabled, the button '%2' must be clicked.")
                        .arg(CheckOption->text(), R_RemoveAmpersand(fKeepForLaterButton->text())));
        return;
    }
    if (button == fActivateButton)
        AcceptCheck();
    else if (button == fDiscardButton)
        done(kDiscardAll);
    else if (button == fKeepForLaterButton)
        done(kKeepAllForLater);
    else if (button == fCloseButton)
        reject();
}

void TFormFileList::AcceptCheck()
{
    if (!HasBoxes() || !GetSelectedFiles().isEmpty()) {
        accept();
        return;
    }
    R_ShowError(fMode == 101 ? QStringLiteral("No files were chosen to save.")
                             : QStringLiteral("No files were chosen to close."));
}

void TFormFileList::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (fFirstShow) {
        R_ApplyHeaderWidths(TreeFiles->header(), fOptions.columnWidths, TreeFiles->width(), 2);
        fFirstShow = 0;
    }
    TreeFiles->setFocus();
}
