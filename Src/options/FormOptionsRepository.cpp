// The Repository, Permissions and Inspector/Tables pages: the update fields, the terms links and Check Status; the
// template permission table; the inspector template's choice, browsing, editing and reset.

#include "FormOptions.h"
#include "FormRepositoryTerms.h"
#include "RConfig.h"
#include "RFileDialog.h"
#include "RMessages.h"
#include "ROptionsHost.h"
#include "ROptionsInspectorPage.h"
#include "ROptionsRepositoryPage.h"
#include "RPermissionItemDelegate.h"
#include "RRepository.h"
#include "RStandardPaths.h"
#include "RTemplatePermissions.h"
#include "RUtilCore.h"
#include "RUtilFile.h"
#include "RUtilPath.h"

#include <QTreeWidget>

namespace {

const char* const kDefaultInspectorTemplate = "($TEMPLATE_REPOS_DIR)/Inspector.bt";
const char* const kInspectorFile = "Inspector.bt";

// The table's columns 1 to 3 by their allow bit; the deny bit is the next one up.
constexpr int kPermissionColumns = 3;
constexpr int kAllowBits[kPermissionColumns] = {0x1, 0x10, 0x100};

QString PermissionWord(int permissions, int allow)
{
    if (permissions & allow)
        return QStringLiteral("Allow");
    if (permissions & (allow << 1))
        return QStringLiteral("Deny");
    return QStringLiteral("Ask");
}

QString TemplateFilter()
{
    ROptionsHost* host = TFormOptions::GetHost();
    return host ? host->GetListFileFilter(TFormOptions::kListTemplate) : QStringLiteral("All Files (*)");
}

} // namespace

void TFormOptions::SetupRepositoryPages()
{
    ComboDateFormat->addItems(
        {QStringLiteral("MM/dd/yyyy"), QStringLiteral("yyyy-MM-dd"), QStringLiteral("dd/MM/yyyy")});
    ComboTimeFormat->addItems({QStringLiteral("hh:mm:ss"), QStringLiteral("hh:mm:ss ap")});
    ListPermissions->setTextElideMode(Qt::ElideLeft);
    for (int column = 1; column <= kPermissionColumns; ++column)
        ListPermissions->setItemDelegateForColumn(column, new RPermissionItemDelegate(ListPermissions));

    connect(CheckRepositoryUpdates, &QCheckBox::clicked, this, &TFormOptions::on_CheckRepositoryUpdates_clicked);
    connect(ButtonRepositoryStatus, &QPushButton::clicked, this, &TFormOptions::on_ButtonRepositoryStatus_clicked);
    connect(LabelRepositoryTermsUse, &QLabel::linkActivated, this,
            &TFormOptions::on_LabelRepositoryTermsUse_linkActivated);
    connect(LabelRepositoryTermsUpload, &QLabel::linkActivated, this,
            &TFormOptions::on_LabelRepositoryTermsUpload_linkActivated);
    connect(ButtonPermissionNew, &QPushButton::clicked, this, &TFormOptions::on_ButtonPermissionNew_clicked);
    connect(ButtonPermissionDelete, &QPushButton::clicked, this, &TFormOptions::on_ButtonPermissionDelete_clicked);
    connect(ButtonPermissionMoveUp, &QPushButton::clicked, this, &TFormOptions::on_ButtonPermissionMoveUp_clicked);
    connect(ButtonPermissionMoveDown, &QPushButton::clicked, this, &TFormOptions::on_ButtonPermissionMoveDown_clicked);
    connect(RadioInspectorAuto, &QRadioButton::clicked, this, &TFormOptions::on_RadioInspectorAuto_clicked);
    connect(RadioInspectorCustom, &QRadioButton::clicked, this, &TFormOptions::on_RadioInspectorCustom_clicked);
    connect(ButtonInspectorCustomBrowse, &QToolButton::clicked, this,
            &TFormOptions::on_ButtonInspectorCustomBrowse_clicked);
    connect(ButtonInspectorCustomEdit, &QPushButton::clicked, this,
            &TFormOptions::on_ButtonInspectorCustomEdit_clicked);
}

// ---- Repository page ----

void TFormOptions::on_CheckRepositoryUpdates_clicked()
{
    ROptionsRepositoryPage::UpdateDaysEnabled(*this);
}

void TFormOptions::on_ButtonRepositoryStatus_clicked()
{
    if (!AskToLeave(gConfig->fAskRepositoryStatus))
        return;
    fRepositoryRequest = 1;
    ApplyOptions(1);
}

void TFormOptions::AskRepositoryTerms(int kind, QCheckBox* box)
{
    QWidget* parent = parentWidget() ? parentWidget() : this;
    if (TFormRepositoryTerms::AskToAcceptTerms(kind, parent))
        box->setChecked(true);
}

void TFormOptions::on_LabelRepositoryTermsUse_linkActivated(const QString&)
{
    AskRepositoryTerms(0, CheckRepositoryTermsUse);
}

void TFormOptions::on_LabelRepositoryTermsUpload_linkActivated(const QString&)
{
    AskRepositoryTerms(1, CheckRepositoryTermsUpload);
}

// ---- Permissions page: one row per working record, the cells holding words until OK ----

void TFormOptions::FillPermissionList()
{
    const int count = fTemplatePermissions.GetCount();
    while (ListPermissions->topLevelItemCount() > count)
        delete ListPermissions->takeTopLevelItem(ListPermissions->topLevelItemCount() - 1);
    while (ListPermissions->topLevelItemCount() < count) {
        auto* row = new QTreeWidgetItem(ListPermissions);
        row->setFlags(row->flags() | Qt::ItemIsEditable);
    }
    for (int i = 0; i < count; ++i) {
        const auto* record = static_cast<const RTemplatePermissions*>(fTemplatePermissions.Get(i));
        QTreeWidgetItem* row = ListPermissions->topLevelItem(i);
        row->setText(0, record->fFilename);
        for (int column = 0; column < kPermissionColumns; ++column)
            row->setText(column + 1, PermissionWord(record->fPermissions, kAllowBits[column]));
    }
}

void TFormOptions::SelectPermission(int index)
{
    const int count = ListPermissions->topLevelItemCount();
    if (count == 0) {
        ListPermissions->setCurrentItem(nullptr);
        return;
    }
    if (index < 0 || index >= count)
        index = 0;
    ListPermissions->clearSelection();
    ListPermissions->setCurrentItem(ListPermissions->topLevelItem(index));
}

int TFormOptions::GetSelectedPermission() const
{
    for (int i = 0; i < ListPermissions->topLevelItemCount(); ++i) {
        if (ListPermissions->topLevelItem(i)->isSelected())
            return i;
    }
    return -1;
}

void TFormOptions::RetrievePermissions()
{
    const int count = std::min(ListPermissions->topLevelItemCount(), fTemplatePermissions.GetCount());
    for (int i = 0; i < count; ++i) {
        const QTreeWidgetItem* row = ListPermissions->topLevelItem(i);
        auto* record = static_cast<RTemplatePermissions*>(fTemplatePermissions.Get(i));
        record->fFilename = row->text(0);
        int permissions = 0;
        for (int column = 0; column < kPermissionColumns; ++column) {
            const QString word = row->text(column + 1);
            if (word == QLatin1String("Allow"))
                permissions |= kAllowBits[column];
            else if (word == QLatin1String("Deny"))
                permissions |= kAllowBits[column] << 1;
        }
        record->fPermissions = permissions;
    }
}

void TFormOptions::on_ButtonPermissionNew_clicked()
{
    const QString file = RFileDialog::getOpenFileName(this, QStringLiteral("Select Template"),
                                                      gConfig->GetLastTemplateDir(), TemplateFilter());
    if (file.isEmpty())
        return;
    const QString folder = R_GetPathName(file, true);
    if (R_DirectoryExists(folder))
        gConfig->fLastTemplateDir = folder;
    RetrievePermissions();
    auto* record = new RTemplatePermissions;
    record->fFilename = file;
    fTemplatePermissions.Add(record);
    FillPermissionList();
    SelectPermission(fTemplatePermissions.GetCount() - 1);
}

void TFormOptions::on_ButtonPermissionDelete_clicked()
{
    DoListDeleteItem();
}

void TFormOptions::on_ButtonPermissionMoveUp_clicked()
{
    DoListMoveItemUp();
}

void TFormOptions::on_ButtonPermissionMoveDown_clicked()
{
    DoListMoveItemDown();
}

// ---- Inspector/Tables page ----

void TFormOptions::on_RadioInspectorAuto_clicked()
{
    ROptionsInspectorPage::CheckInspectorEnabledStates(*this);
}

void TFormOptions::on_RadioInspectorCustom_clicked()
{
    ROptionsInspectorPage::CheckInspectorEnabledStates(*this);
    if (EditInspectorCustom->text() != QLatin1String(kDefaultInspectorTemplate) || !gRepository)
        return;
    if (R_FileExists(gConfig->GetTemplateReposDir(1) + QLatin1String(kInspectorFile)))
        return;
    RetrieveSelectedItems();
    gRepository->InstallBuiltinFile(0, QLatin1String(kInspectorFile), &fTemplates, nullptr, 0);
    // The install may have put the entry anywhere in the list: the row shown follows the selected entry.
    const int selected = fSelectedTemplate ? fTemplates.Find(fSelectedTemplate) : 0;
    FillList(kListTemplate);
    SetSelectedItem(kListTemplate, selected);
}

void TFormOptions::on_ButtonInspectorCustomBrowse_clicked()
{
    QString folder = gConfig->fLastDir;
    if (!EditInspectorCustom->text().isEmpty()) {
        QString expanded;
        R_ExpandEnv(EditInspectorCustom->text(), &expanded);
        folder = R_GetPathName(expanded, true);
    }
    if (SelectFile(EditInspectorCustom, QStringLiteral("Select Custom Template"), TemplateFilter(), folder))
        gConfig->fLastDir = folder;
}

void TFormOptions::on_ButtonInspectorCustomEdit_clicked()
{
    if (!AskToLeave(gConfig->fAskEditInspector))
        return;
    QString expanded;
    if (R_ExpandEnv(EditInspectorCustom->text(), &expanded) != 0) {
        fFileToOpen.clear();
        return;
    }
    // Unlike the other Edit buttons, a missing file is the main window's to report.
    fFileToOpen = expanded;
    ApplyOptions(1);
}
