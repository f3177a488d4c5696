#include "FormOptionsNewFiles.h"

#include "RConfig.h"
#include "RDialogButtons.h"
#include "RHelp.h"
#include "RInterface.h"
#include "RNewFileOptions.h"
#include "RNewFilesInterfaceItemDelegate.h"
#include "RNewFilesNameItemDelegate.h"
#include "RNewFilesSyntaxItemDelegate.h"
#include "RNewFilesWordwrapItemDelegate.h"
#include "RSyntax.h"
#include "RUtilPath.h"
#include "RUtilText.h"
#include "RWindowPlacement.h"

#include <QHeaderView>
#include <QPushButton>

TFormOptionsNewFiles* FormOptionsNewFiles = nullptr;

namespace {

enum Column : int
{
    kColumnName = 0,
    kColumnInterface = 1,
    kColumnSyntax = 2,
    kColumnWordWrap = 3,
};

const QString kTemplateSuffix = QStringLiteral(" (Template)");
const QString kEnabled = QStringLiteral("Enabled");

} // namespace

TFormOptionsNewFiles::TFormOptionsNewFiles(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setupUi(this);
    addAction(ActionHelp);
    R_SetDialogDisplayPosition(this);
    R_SetupDialog(this);
    TreeNewFiles->setRootIsDecorated(false);
    TreeNewFiles->setItemDelegateForColumn(kColumnName, new RNewFilesNameItemDelegate(TreeNewFiles));
    TreeNewFiles->setItemDelegateForColumn(kColumnSyntax, new RNewFilesSyntaxItemDelegate(this, TreeNewFiles));
    TreeNewFiles->setItemDelegateForColumn(kColumnInterface, new RNewFilesInterfaceItemDelegate(this, TreeNewFiles));
    TreeNewFiles->setItemDelegateForColumn(kColumnWordWrap, new RNewFilesWordwrapItemDelegate(this, TreeNewFiles));
    TreeNewFiles->header()->setStretchLastSection(true);
    TreeNewFiles->header()->setSectionResizeMode(0, QHeaderView::Stretch);

    // OK goes through on_ButtonBox_clicked only, which builds the result first.
    ButtonOK = R_ReplaceDialogButtons(this, ButtonBox, tr("&OK"), &ButtonCancel, &ButtonHelp);

    connect(ButtonNew, &QPushButton::clicked, this, &TFormOptionsNewFiles::on_ButtonNew_clicked);
    connect(ButtonDelete, &QPushButton::clicked, this, &TFormOptionsNewFiles::on_ButtonDelete_clicked);
    connect(ButtonMoveUp, &QPushButton::clicked, this, &TFormOptionsNewFiles::on_ButtonMoveUp_clicked);
    connect(ButtonMoveDown, &QPushButton::clicked, this, &TFormOptionsNewFiles::on_ButtonMoveDown_clicked);
    connect(ButtonBox, &QDialogButtonBox::clicked, this, &TFormOptionsNewFiles::on_ButtonBox_clicked);
    connect(ActionHelp, &QAction::triggered, this, &TFormOptionsNewFiles::on_ActionHelp_triggered);
}

TFormOptionsNewFiles::~TFormOptionsNewFiles()
{
    ClearResult();
    if (FormOptionsNewFiles == this)
        FormOptionsNewFiles = nullptr;
}

void TFormOptionsNewFiles::ClearResult()
{
    RConfig::ClearNewFileOptions(fResult);
}

int TFormOptionsNewFiles::Setup(RList* newFiles, RList* interfaces, RList* templates, RList* syntaxes)
{
    fNewFiles = newFiles;
    fInterfaces = interfaces;
    fTemplates = templates;
    fSyntaxes = syntaxes;
    TreeNewFiles->clear();
    for (int i = 0; newFiles && i < newFiles->GetCount(); ++i) {
        const auto* entry = static_cast<const RNewFileOptions*>(newFiles->Get(i));
        auto* item = new QTreeWidgetItem(TreeNewFiles);
        item->setText(kColumnName, entry->fName);
        const RInterface* profile = interfaces ? RConfig::FindInterface(*interfaces, entry->fInterfaceID) : nullptr;
        if (profile)
            item->setText(kColumnInterface, R_RemoveAmpersand(profile->fName));
        if (entry->fSyntaxID < 0)
            item->setText(kColumnSyntax, entry->fOldSyntax.isEmpty() ? QString() : entry->fOldSyntax + kTemplateSuffix);
        else
            item->setText(kColumnSyntax, FindSyntaxID(entry->fSyntaxID));
        // Without a profile to ask, the entry's own flag shows.
        if ((!profile || !profile->IsHexInterface()) && entry->fWordWrap)
            item->setText(kColumnWordWrap, kEnabled);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        item->setData(kColumnName, Qt::UserRole, i);
    }
    return 0;
}

void TFormOptionsNewFiles::on_ButtonNew_clicked(bool)
{
    auto* item = new QTreeWidgetItem(TreeNewFiles);
    item->setText(kColumnName, QStringLiteral("New File1"));
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    if (fInterfaces && fInterfaces->GetCount() > 0)
        item->setText(kColumnInterface, R_RemoveAmpersand(static_cast<const RInterface*>(fInterfaces->Get(0))->fName));
    item->setData(kColumnName, Qt::UserRole, -1);
    TreeNewFiles->setCurrentItem(item);
}

void TFormOptionsNewFiles::on_ButtonDelete_clicked(bool)
{
    QTreeWidgetItem* current = TreeNewFiles->currentItem();
    if (!current)
        return;
    int index = TreeNewFiles->indexOfTopLevelItem(current);
    delete current;
    if (index >= TreeNewFiles->topLevelItemCount())
        --index;
    if (index < 0)
        return;
    TreeNewFiles->setCurrentItem(TreeNewFiles->topLevelItem(index));
}

void TFormOptionsNewFiles::MoveItem(int direction)
{
    QTreeWidgetItem* current = TreeNewFiles->currentItem();
    const int row = current ? TreeNewFiles->indexOfTopLevelItem(current) : -1;
    const int count = TreeNewFiles->topLevelItemCount();
    if (row < 0 || row + direction < 0 || row + direction > count - 1)
        return;
    QTreeWidgetItem* item = TreeNewFiles->takeTopLevelItem(row);
    TreeNewFiles->insertTopLevelItem(direction > 0 ? row + 1 : row - 1, item);
    TreeNewFiles->setCurrentItem(item);
}

void TFormOptionsNewFiles::on_ButtonMoveUp_clicked(bool)
{
    MoveItem(-1);
}

void TFormOptionsNewFiles::on_ButtonMoveDown_clicked(bool)
{
    MoveItem(1);
}

void TFormOptionsNewFiles::Accept()
{
    ClearResult();
    for (int row = 0; row < TreeNewFiles->topLevelItemCount(); ++row) {
        const QTreeWidgetItem* item = TreeNewFiles->topLevelItem(row);
        auto* entry = new RNewFileOptions;
        entry->fName = item->text(kColumnName);
        entry->fInterfaceID = FindInterfaceID(item->text(kColumnInterface));
        const QString syntax = item->text(kColumnSyntax);
        if (!syntax.isEmpty()) {
            entry->fSyntaxID = FindSyntax(syntax);
            if (entry->fSyntaxID <= 0 && syntax.endsWith(QStringLiteral("(Template)")))
                entry->fOldSyntax = syntax.left(syntax.size() - kTemplateSuffix.size());
        }
        entry->fRuntime = item->data(kColumnName, Qt::UserRole).toInt();
        entry->fWordWrap = item->text(kColumnWordWrap) == kEnabled ? 1 : 0;
        fResult.Add(entry);
    }
    accept();
}

int TFormOptionsNewFiles::FindInterfaceID(const QString& name) const
{
    int id = -1;
    for (int i = 0; fInterfaces && i < fInterfaces->GetCount(); ++i) {
        const auto* profile = static_cast<const RInterface*>(fInterfaces->Get(i));
        if (id == -1)
            id = profile->fID;
        if (R_RemoveAmpersand(profile->fName) == name)
            return profile->fID;
    }
    return id;
}

int TFormOptionsNewFiles::FindSyntax(const QString& name) const
{
    for (int i = 0; fSyntaxes && i < fSyntaxes->GetCount(); ++i) {
        const auto* syntax = static_cast<const RSyntax*>(fSyntaxes->Get(i));
        if (R_RemoveAmpersand(syntax->fName) == name)
            return syntax->fID;
    }
    return -1;
}

QString TFormOptionsNewFiles::FindSyntaxID(int id) const
{
    for (int i = 0; fSyntaxes && i < fSyntaxes->GetCount(); ++i) {
        const auto* syntax = static_cast<const RSyntax*>(fSyntaxes->Get(i));
        if (syntax->fID == id)
            return R_RemoveAmpersand(syntax->fName);
    }
    return QString();
}

void TFormOptionsNewFiles::on_ButtonBox_clicked(QAbstractButton* button)
{
    if (button == ButtonOK)
        Accept();
    else if (button == ButtonCancel)
        reject();
    else if (button == ButtonHelp)
        RHelp::ShowTopic("OptionsEditor", nullptr);
}

void TFormOptionsNewFiles::on_ActionHelp_triggered(bool)
{
    RHelp::ShowTopic("OptionsEditor", nullptr);
}

void TFormOptionsNewFiles::showEvent(QShowEvent*)
{
    TreeNewFiles->setFocus(Qt::OtherFocusReason);
}
