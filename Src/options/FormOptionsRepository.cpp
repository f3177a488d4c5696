// The Repository, Permissions and Inspector/Tables pages: the update fields, the terms links and Check Status; the
// template permission table; the inspector template's choice, browsing, editing and reset.

#include "FormOptions.h"
#include "FormRepositoryTerms.h"
#include "RConfig.h"
#include "RFileDialog.h"
#include "RMessages.h"
#include "ROptionsHost.h"
#include "ROptionsInspectorPage.h"
#include "ROptionsPermissionsPage.h"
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
    for (int column = 1; column <= ROptionsPermissionsPage::kColumns; ++column)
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

void TFormOptions::on_ButtonPermissionNew_clicked()
{
    const QString file = RFileDialog::getOpenFileName(this, QStringLiteral("Select Template"),
                                                      gConfig->GetLastTemplateDir(), TemplateFilter());
    if (file.isEmpty())
        return;
    const QString folder = R_GetPathName(file, true);
    if (R_DirectoryExists(folder))
        gConfig->fLastTemplateDir = folder;
    ROptionsPermissionsPage::RetrieveTable(*this, *this);
    auto* record = new RTemplatePermissions;
    record->fFilename = file;
    fTemplatePermissions.Add(record);
    ROptionsPermissionsPage::FillTable(*this, *this);
    ROptionsPermissionsPage::SelectRow(*this, fTemplatePermissions.GetCount() - 1);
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
