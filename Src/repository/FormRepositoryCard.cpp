#include "FormRepository.h"
#include "FormRepositoryTerms.h"
#include "RChangeRecord.h"
#include "RConfig.h"
#include "RMessages.h"
#include "RRepository.h"
#include "RRepositoryDialogHost.h"
#include "RRepositoryFrame.h"
#include "RUtilNumber.h"
#include "RUtilText.h"
#include "RWindowPlacement.h"

#include <QHeaderView>
#include <QMenu>
#include <QShowEvent>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>

namespace {

constexpr int kIDRole = Qt::UserRole;
// The number parser's decimal default; "0x" and the other markers still pick their base.
constexpr int kDecimal = 1;

bool IsInstalledVersion(const RChangeRecord* record)
{
    if (!gConfig)
        return false;
    return record->type == RChangeRecord::kScript ? gConfig->FindScriptByRepositoryID(record->id) != nullptr
                                                  : gConfig->FindTemplateByRepositoryID(record->id) != nullptr;
}

} // namespace

QWidget* TFormRepository::DialogParent()
{
    RRepositoryFrame* frame = gRepository ? gRepository->GetFrame() : nullptr;
    QWidget* parent = frame ? frame->GetDialogParent() : nullptr;
    return parent ? parent : this;
}

void TFormRepository::Setup(int page, const RChangeRecord* record, int refresh)
{
    TreeTemplates->header()->setStretchLastSection(true);
    if (refresh && gConfig) {
        CheckRepositoryAskToInstall->setChecked(gConfig->fRepositoryAskInstall);
        CheckRepositoryTermsUse->setChecked(gConfig->fRepositoryTermsUse);
        CheckRepositoryTermsUpload->setChecked(gConfig->fRepositoryTermsUpload);
        CheckRepositoryUpdates->setChecked(gConfig->fCheckRepository);
        EditRepositoryDays->setEnabled(gConfig->fCheckRepository);
        EditRepositoryDays->setText(QString::number(gConfig->fRepositoryDays));
        if (gRepository) {
            LabelRepositoryUpdatesDate->setText(gRepository->GetLastUpdateDateStr());
            LabelRepositoryLocalDate->setText(gRepository->GetLastLocalRepositoryDateStr() + QStringLiteral(" (ID ") +
                                              QString::number(gRepository->GetLocalID()) + QStringLiteral(")"));
            LabelRecentDate->setText(gRepository->GetLatestDateStr() + QStringLiteral(" (ID ") +
                                     gRepository->GetLatestIDStr() + QStringLiteral(")"));
        }
        const int recentFrom = gConfig->fPreviousLatestRecord;
        LabelHistoryRecent->setVisible(recentFrom >= 1 && gRepository && recentFrom < gRepository->GetLatestID());
        CheckHistoryShowDialog->setChecked(gConfig->fShowRepositoryDialog);
    }
    FillTemplateTree();
    FillScriptTree();
    FillHistoryTree();

    bool shown = false;
    if (record && (record->type == RChangeRecord::kTemplate || record->type == RChangeRecord::kScript)) {
        const bool script = record->type == RChangeRecord::kScript;
        QTreeView* tree = script ? TreeScripts : TreeTemplates;
        QLineEdit* find = script ? EditScriptFind : EditTemplateFind;
        QComboBox* show = script ? ComboScriptShow : ComboTemplateShow;
        const auto fill = [this, script] { script ? FillScriptTree() : FillTemplateTree(); };
        QModelIndex item = LocateTreeItemByText(tree, 0, record->filename);
        if (!item.isValid() && !find->text().isEmpty()) {
            find->clear();
            fill();
            item = LocateTreeItemByText(tree, 0, record->filename);
        }
        if (!item.isValid() && show->currentIndex() != 0) {
            // The handler would refill once more; the explicit fill below is the one that counts.
            fInitializing = 1;
            show->setCurrentIndex(0);
            fInitializing = 0;
            fill();
            item = LocateTreeItemByText(tree, 0, record->filename);
        }
        if (item.isValid()) {
            tree->setCurrentIndex(item);
            TabsRepository->setCurrentIndex(script ? 1 : 0);
            (script ? fScriptsShown : fTemplatesShown) = 1;
            shown = true;
        }
    }
    if (record && !shown) {
        const QString id = QString::number(record->id);
        for (int i = 0; i < TreeHistory->topLevelItemCount(); ++i)
            if (TreeHistory->topLevelItem(i)->text(6) == id) {
                TreeHistory->setCurrentItem(TreeHistory->topLevelItem(i));
                break;
            }
        TabsRepository->setCurrentIndex(3);
        fHistoryShown = 1;
    } else if (!record) {
        if (page == 0) {
            TabsRepository->setCurrentIndex(0);
            fTemplatesShown = 1;
        } else if (page == 1) {
            TabsRepository->setCurrentIndex(1);
            fScriptsShown = 1;
        } else if (page == -2) {
            TabsRepository->setCurrentIndex(2);
        } else {
            TabsRepository->setCurrentIndex(3);
            fHistoryShown = 1;
        }
    }
    on_TabsRepository_currentChanged(TabsRepository->currentIndex());
    ApplyColors();
}

void TFormRepository::Refresh()
{
    static const int kPages[4] = {0, 1, -2, -3};
    const int tab = TabsRepository->currentIndex();
    Setup(tab >= 0 && tab < 4 ? kPages[tab] : -3, nullptr, 1);
}

QString TFormRepository::BuildCardText(int type, const RChangeRecord* record)
{
    const bool installed = record->flags & RChangeRecord::kInstalled;
    const char* icon = type == 1 ? (installed ? "script_repository_20.png" : "script_20.png")
                                 : (installed ? "template_repository_20.png" : "template_20.png");
    // Every field is the server's text: escaped, so that markup in a name or date shows as written.
    QString text =
        QStringLiteral("<img src=\":/Icons/resources/") + QString::fromLatin1(icon) + QStringLiteral("\" /> ") +
        QStringLiteral("<font size='+3'>") + R_HTMLFromPlainText(record->filename) + QStringLiteral("</font><br><br>") +
        R_HTMLFromPlainText(record->description) + QStringLiteral("<ul><li>Authors: ") +
        R_HTMLFromPlainText(record->authors) + QStringLiteral("<li>Category: ") + R_HTMLFromPlainText(record->category);
    if (!record->filemask.isEmpty())
        text += QStringLiteral("<li>File Mask: ") + R_HTMLFromPlainText(record->filemask);
    if (!record->idbytes.isEmpty())
        text += QStringLiteral("<li>ID Bytes: ") + R_HTMLFromPlainText(record->idbytes);
    text += QStringLiteral("<li>Updated: ") + R_HTMLFromPlainText(record->date) + QStringLiteral("</ul>");
    if (installed) {
        text += QStringLiteral("Status: Installed");
        if (record->flags & RChangeRecord::kUpdateAvailable)
            text += QStringLiteral(", Update Available");
        text += QStringLiteral("<br>");
    }
    return text;
}

void TFormRepository::AddVersionRow(QTreeWidget* tree, const RChangeRecord* record, QMenu*& previousMenu)
{
    auto* row = new QTreeWidgetItem(tree);
    row->setData(0, kIDRole, record->id);
    QString version = record->version;
    if (IsInstalledVersion(record))
        version += QStringLiteral(" (Installed)");
    row->setText(1, version);
    row->setText(2, record->date);
    row->setText(3, record->changeauthor);
    row->setText(4, record->comment);
    row->setText(5, record->requiresversion);
    row->setText(6, QString::number(record->id));

    auto* button = new QToolButton;
    button->setText(tr("View"));
    button->setPopupMode(QToolButton::MenuButtonPopup);
    auto* menu = new QMenu(this);
    menu->addAction(ActionInstallVersion);
    menu->addSeparator();
    menu->addAction(ActionDiffVersion);
    button->setMenu(menu);
    connect(button, &QToolButton::clicked, this, &TFormRepository::On_ButtonView_clicked);
    connect(menu, &QMenu::aboutToShow, this, &TFormRepository::On_ActionMenu_aboutToShow);
    tree->setItemWidget(row, GetCurrentButtonCol(), button);
    // Every row but the oldest can compare with the next older one.
    if (previousMenu)
        previousMenu->addAction(ActionDiffPrevious);
    previousMenu = menu;
}

void TFormRepository::ShowRecord(int type, int id)
{
    (type == 1 ? fCurrentScriptID : fCurrentTemplateID) = id;
    const bool script = type == 1;
    QToolButton* install = script ? ButtonScriptInstall : ButtonTemplateInstall;
    QToolButton* uninstall = script ? ButtonScriptUninstall : ButtonTemplateUninstall;
    QToolButton* update = script ? ButtonScriptUpdate : ButtonTemplateUpdate;
    QTextBrowser* card = script ? LabelScript : LabelTemplate;
    QTreeWidget* versions = script ? TreeScriptVersions : TreeTemplateVersions;
    for (QToolButton* button : {install, uninstall, update})
        button->setMinimumSize(100, 24);

    const RChangeRecord* record = gRepository ? gRepository->FindChangeRecord(id, 0) : nullptr;
    // The version menus are parented to the dialog; they go with their rows.
    const auto clearVersions = [this, versions] {
        for (QTreeWidgetItemIterator it(versions); *it; ++it)
            if (auto* button = qobject_cast<QToolButton*>(versions->itemWidget(*it, GetCurrentButtonCol())))
                if (QMenu* menu = button->menu()) {
                    if (fMenuItem == *it)
                        fMenuItem = nullptr;
                    menu->deleteLater();
                }
        versions->clear();
    };
    if (!record) {
        for (QToolButton* button : {install, uninstall, update})
            button->hide();
        card->clear();
        if (!script)
            CheckAskToInstall->hide();
        clearVersions();
        return;
    }
    card->setHtml(BuildCardText(type, record));
    const bool installed = record->flags & RChangeRecord::kInstalled;
    install->setVisible(!installed);
    uninstall->setVisible(installed);
    update->setVisible(installed && (record->flags & RChangeRecord::kUpdateAvailable));

    clearVersions();
    QMenu* previousMenu = nullptr;
    const std::vector<RChangeRecord*>& named = gRepository->GetRecordsNamed(record->filename);
    for (auto it = named.rbegin(); it != named.rend(); ++it) {
        const RChangeRecord* version = *it;
        if (!(version->flags & RChangeRecord::kWithdrawn) &&
            (version->type == RChangeRecord::kTemplate || version->type == RChangeRecord::kScript))
            AddVersionRow(versions, version, previousMenu);
    }

    if (!script) {
        if (installed) {
            CheckAskToInstall->hide();
        } else {
            CheckAskToInstall->setChecked(!(record->flags & RChangeRecord::kIgnored));
            CheckAskToInstall->setEnabled(CheckRepositoryAskToInstall->isChecked());
            CheckAskToInstall->show();
        }
    }
}

void TFormRepository::FillHistoryTree()
{
    TreeHistory->setUpdatesEnabled(false);
    TreeHistory->clear();
    if (!gRepository) {
        TreeHistory->setUpdatesEnabled(true);
        return;
    }
    static const QIcon kScript(QStringLiteral(":/Icons/resources/script_16.png"));
    static const QIcon kTemplate(QStringLiteral(":/Icons/resources/template_16.png"));
    const int recentFrom = gConfig ? gConfig->fPreviousLatestRecord : 0;
    QList<QTreeWidgetItem*> rows;
    rows.reserve(gRepository->GetNumChangeRecords());
    for (int i = gRepository->GetNumChangeRecords() - 1; i >= 0; --i) {
        const RChangeRecord* record = gRepository->GetChangeRecord(i);
        auto* row = new QTreeWidgetItem;
        row->setText(0, record->date);
        row->setText(1, record->filename);
        if (record->filename.endsWith(QStringLiteral(".zsc"), Qt::CaseInsensitive))
            row->setIcon(1, kScript);
        else if (record->filename.endsWith(QStringLiteral(".bt"), Qt::CaseInsensitive))
            row->setIcon(1, kTemplate);
        row->setText(2, RRepository::GetChangeRecordOp(record));
        row->setText(3, record->version);
        const bool comment = !record->updatesversion.isEmpty() || record->type == RChangeRecord::kDelete;
        row->setText(4, comment ? record->comment : record->description);
        row->setText(5, record->requiresversion);
        row->setText(6, QString::number(record->id));
        if (recentFrom > 0 && record->id > recentFrom) {
            QFont bold = TreeHistory->font();
            bold.setWeight(QFont::Bold);
            for (int c = 0; c < 7; ++c)
                row->setFont(c, bold);
        }
        rows << row;
    }
    TreeHistory->addTopLevelItems(rows);
    TreeHistory->setUpdatesEnabled(true);
}

void TFormRepository::Install(int install, int update, int id)
{
    const int type = GetCurrentType();
    const int shown = GetCurrentID();
    if (id == -1)
        id = shown;
    if (id == 0 || !LocateTreeItemByID(shown).isValid() || !gRepository)
        return;
    const auto act = [&] {
        if (install)
            gRepository->Install(id, 1, update, nullptr);
        else
            gRepository->Uninstall(id, 1);
    };
    if (CheckRepositoryTermsUse->isChecked()) {
        act();
    } else if (install) {
        if (!TFormRepositoryTerms::AskToAcceptTerms(0, DialogParent()))
            return;
        CheckRepositoryTermsUse->setChecked(true);
        if (gConfig)
            gConfig->fRepositoryTermsUse = 1;
        act();
    } else {
        act();
    }
    UpdateItemState(type, LocateTreeItemByID(shown), nullptr);
    ShowRecord(type, shown);
    if (fHost) {
        if (type == 0)
            fHost->UpdateMenuTemplates(1);
        else
            fHost->UpdateMenuScripts(1);
    }
    if (gConfig)
        gConfig->Write();
    if ((type == 0 ? ComboTemplateShow : ComboScriptShow)->currentIndex() != 0)
        type == 0 ? FillTemplateTree() : FillScriptTree();
    activateWindow();
}

void TFormRepository::On_ButtonView_clicked()
{
    QTreeWidgetItem* row = LocateTreeItemByButton(sender());
    const int id = GetRepositoryIDFromItem(row);
    if (id <= 0 || !gRepository)
        return;
    QString path;
    // A copy in the temporary folder: viewed read-only, never run.
    if (gRepository->CheckFileDownloaded(id, path, 1, 1) >= 0 && CloseDialog(1) == 0 && fHost)
        fHost->ShowRepositoryFile(path);
}

void TFormRepository::on_TreeHistory_itemActivated(QTreeWidgetItem* item, int)
{
    if (!item || !gRepository)
        return;
    bool ok = false;
    const int id = item->text(item->columnCount() - 1).toInt(&ok, 10);
    if (!ok || id < 1)
        return;
    if (const RChangeRecord* record = gRepository->FindChangeRecord(id, 0))
        Setup(-1, record, 0);
}

void TFormRepository::on_CheckAskToInstall_clicked(bool checked)
{
    if (fCurrentTemplateID != 0 && gRepository)
        gRepository->Ignore(fCurrentTemplateID, !checked);
}

void TFormRepository::on_CheckRepositoryAskToInstall_clicked(bool checked)
{
    if (gConfig)
        gConfig->fRepositoryAskInstall = checked;
    ShowRecord(0, GetRepositoryIDFromItem(TreeTemplates->currentIndex()));
}

void TFormRepository::on_LabelRepositoryTermsUse_linkActivated()
{
    if (TFormRepositoryTerms::AskToAcceptTerms(0, DialogParent()))
        CheckRepositoryTermsUse->setChecked(true);
}

void TFormRepository::on_LabelRepositoryTermsUpload_linkActivated()
{
    if (TFormRepositoryTerms::AskToAcceptTerms(1, DialogParent()))
        CheckRepositoryTermsUpload->setChecked(true);
}

void TFormRepository::on_CheckRepositoryUpdates_clicked(bool checked)
{
    EditRepositoryDays->setEnabled(checked);
    if (gConfig)
        gConfig->fCheckRepository = checked;
}

int TFormRepository::ParseDays(const QString& text) const
{
    int status = 0;
    const Rint64 value = R_StringToInt(text.trimmed(), kDecimal, &status);
    return status == 0 && value >= 1 && value <= 365 ? int(value) : 0;
}

void TFormRepository::on_EditRepositoryDays_textEdited(const QString& text)
{
    if (const int days = ParseDays(text); days > 0 && gConfig)
        gConfig->fRepositoryDays = days;
}

void TFormRepository::UpdateNow()
{
    if (fUpdating || !fHost || !gRepository)
        return;
    fUpdating = 1;
    ButtonRepositoryUpdateNow->setEnabled(false);
    const int result = fHost->CheckForRepositoryUpdate(1);
    fUpdating = 0;
    ButtonRepositoryUpdateNow->setEnabled(true);
    if (result == 0) {
        const int count = fHost->CheckForRepositoryNewRecords();
        FillTemplateTree();
        FillScriptTree();
        FillHistoryTree();
        const int recentFrom = gConfig ? gConfig->fPreviousLatestRecord : 0;
        LabelHistoryRecent->setVisible(recentFrom > 0 && recentFrom < gRepository->GetLatestID());
        LabelRecentDate->setText(gRepository->GetLatestDateStr() + QStringLiteral(" (ID ") +
                                 gRepository->GetLatestIDStr() + QStringLiteral(")"));
        if (count < 1) {
            R_ShowInfo(QStringLiteral("The repository is up to date. No new records were downloaded."));
        } else if (R_MessageBox(QMessageBox::Information,
                                QStringLiteral("The repository has been updated with ") + QString::number(count) +
                                    QStringLiteral(" new records. Would you like to view them now?"),
                                QStringLiteral("&View"), QMessageBox::AcceptRole, QStringLiteral("&Cancel"),
                                QMessageBox::RejectRole) == QMessageBox::AcceptRole) {
            TabsRepository->setCurrentIndex(3);
        }
    }
    LabelRepositoryUpdatesDate->setText(gRepository->GetLastUpdateDateStr());
}

int TFormRepository::CloseDialog(int flag)
{
    if (flag)
        fReturnToWelcome = 0;
    const int days = ParseDays(EditRepositoryDays->text());
    if (days == 0) {
        R_ShowError(QStringLiteral("Number of days between updates must be an integer between 1 and 365."));
        TabsRepository->setCurrentIndex(2);
        EditRepositoryDays->setFocus();
        return -1;
    }
    if (gConfig) {
        gConfig->fRepositoryAskInstall = CheckRepositoryAskToInstall->isChecked();
        gConfig->fRepositoryTermsUse = CheckRepositoryTermsUse->isChecked();
        gConfig->fRepositoryTermsUpload = CheckRepositoryTermsUpload->isChecked();
        gConfig->fCheckRepository = CheckRepositoryUpdates->isChecked();
        gConfig->fRepositoryDays = days;
        gConfig->fShowRepositoryDialog = CheckHistoryShowDialog->isChecked();
    }
    hide();
    return 0;
}

void TFormRepository::showEvent(QShowEvent* event)
{
    if (fFirstShow) {
        const int width = SplitterTemplate->sizeHint().width();
        R_ApplySplitterWidths(SplitterTemplate, fOptions.fTemplateSplitter, width, 2);
        R_ApplySplitterWidths(SplitterScript, fOptions.fScriptSplitter, width, 2);
        const int height = SplitterTemplateVersions->sizeHint().height();
        R_ApplySplitterWidths(SplitterTemplateVersions, fOptions.fTemplateVersionsSplitter, height, 2);
        R_ApplySplitterWidths(SplitterScriptVersions, fOptions.fScriptVersionsSplitter, height, 2);
        R_ApplyHeaderWidths(TreeHistory->header(), fOptions.fHistoryWidths, TreeHistory->width(), 8);
        R_ApplyHeaderWidths(TreeTemplateVersions->header(), fOptions.fTemplateVersionWidths,
                            TreeTemplateVersions->width(), 8);
        R_ApplyHeaderWidths(TreeScriptVersions->header(), fOptions.fScriptVersionWidths, TreeScriptVersions->width(),
                            8);
        fFirstShow = 0;
    }
    QDialog::showEvent(event);
    TreeTemplates->setFocus();
}

void TFormRepository::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    emit closed();
}
