#include "FormEdit.h"
#include "RConfig.h"
#include "RDocumentChromeLink.h"
#include "RDocumentRepositoryLink.h"
#include "RFile.h"
#include "RMessages.h"
#include "RScript.h"
#include "RScrollAreaZyq.h"
#include "RTemplate.h"
#include "RToolButton.h"
#include "RUtilInterface.h"
#include "RUtilPath.h"

#include <QMenu>
#include <QMessageBox>
#include <QPointer>

namespace {

const QString kIconFolder = QStringLiteral(":/Icons/resources/");

// The icons of a state: the file bar's, then the floating button's.
struct StateIcons
{
    const char* bar;
    const char* floating;
};

StateIcons IconsOf(bool installed, bool conflict, bool update, bool modified)
{
    if (!installed)
        return {nullptr, "RepFileNone_20.png"};
    if (conflict)
        return {"RepFileConflict.png", "RepFileConflict_20.png"};
    if (update && modified)
        return {"RepFileUpdateMod.png", "RepFileUpdateMod_20.png"};
    if (update)
        return {"RepFileUpdate.png", "RepFileUpdate_20.png"};
    if (modified)
        return {"RepFileMod.png", "RepFileMod_20.png"};
    return {"RepFile.png", "RepFile_20.png"};
}

// Whether a conflict recorded for the file still shows in it: all three merge markers are there.
bool HoldsMergeMarkers(RFile* file)
{
    for (const char* marker : {"<<<<<<<", "=======", ">>>>>>>"})
        if (file->SimpleFind(marker) < 0)
            return false;
    return true;
}

} // namespace

void TFormEdit::LocateRepositoryID()
{
    const int previous = fRepositoryID;
    fRepositoryID = 0;
    fRepositoryVersion.clear();
    fRepositoryUpdate = false;
    fRepositoryModified = false;
    fRepositoryConflict = false;
    const QString filename = GetFilename();
    if (gConfig && fFile) {
        if (IsScript()) {
            if (const RScript* script = gConfig->FindScriptByFilename(filename, 1, 1))
                fRepositoryID = script->repositoryId;
        } else if (IsTemplate()) {
            if (const RTemplate* entry = gConfig->FindTemplateByFilename(filename, 1, 1))
                fRepositoryID = entry->fRepositoryID;
        }
    }
    if (fRepositoryID > 0) {
        RDocumentRepositoryLink* link = R_GetDocumentRepositoryLink();
        RDocumentRepositoryLink::Record record;
        if (!link || !link->FindRecord(fRepositoryID, 1, &record)) {
            fRepositoryID = 0;
        } else {
            fRepositoryVersion = record.version;
            fRepositoryUpdate = !record.newest;
            fRepositoryModified = !R_CheckFileSHA1(filename, record.hash);
            if (gConfig->FindRepositoryConflict(filename) >= 0) {
                fRepositoryConflict = HoldsMergeMarkers(fFile);
                if (!fRepositoryConflict) {
                    gConfig->RemoveRepositoryConflict(filename);
                    gConfig->Write();
                }
            }
        }
    } else {
        fRepositoryID = 0;
    }
    if (fRepositoryID == previous)
        UpdateRepositoryIcon();
    else
        ApplyFileBar();
}

QString TFormEdit::GetRepositoryToolTip() const
{
    QString tip = QStringLiteral("Repository Status:\n");
    if (fRepositoryID <= 0)
        return tip + QStringLiteral("File not in repository");
    tip += QStringLiteral("Installed from Repository");
    if (!fRepositoryVersion.isEmpty())
        tip += QStringLiteral(" (v") + fRepositoryVersion + QStringLiteral(")");
    if (fRepositoryConflict)
        tip += QStringLiteral("\nCONFLICT");
    if (fRepositoryModified || (fFile && fFile->IsModified()))
        tip += QStringLiteral("\nLocally Modified");
    if (fRepositoryUpdate)
        tip += QStringLiteral("\nUpdate Available");
    return tip;
}

void TFormEdit::UpdateRepositoryIcon()
{
    const bool installed = fRepositoryID > 0;
    const bool modified = fRepositoryModified || (fFile && fFile->IsModified());
    const StateIcons icons = IconsOf(installed, fRepositoryConflict, fRepositoryUpdate, modified);
    const QString tip = GetRepositoryToolTip();
    if (icons.bar) {
        RToolButton* icon = GetFileBarArea()->ButtonRepositoryIcon;
        icon->setIcon(QIcon(kIconFolder + QLatin1String(icons.bar)));
        icon->setToolTip(tip);
    }
    if (fFloatingRepository) {
        fFloatingRepository->setIcon(QIcon(kIconFolder + QLatin1String(icons.floating)));
        fFloatingRepository->setToolTip(tip);
    }
}

QMenu* TFormEdit::BuildRepositoryMenu()
{
    if (fRepositoryMenu)
        return fRepositoryMenu.get();
    fRepositoryMenu = std::make_unique<QMenu>(QStringLiteral("Repos&itory"));
    fRepositoryMenu->setObjectName(QStringLiteral("MenuRepository"));
    fRepositoryMenu->setIcon(QIcon(kIconFolder + QStringLiteral("Repository_20.png")));
    QMenu* menu = fRepositoryMenu.get();
    menu->addAction(ActionRepositoryUpdate);
    menu->addAction(ActionRepositorySubmit);
    menu->addSeparator();
    menu->addAction(ActionRepositoryCheck);
    menu->addAction(ActionRepositoryDiff);
    menu->addAction(ActionRepositoryRevert);
    menu->addAction(ActionRepositoryDelete);
    menu->addSeparator();
    menu->addAction(ActionRepositoryViewInstalled);
    menu->addAction(ActionRepositoryViewLog);
    menu->addAction(ActionRepositoryView);
    connect(menu, &QMenu::aboutToShow, this, &TFormEdit::On_RepositoryMenu_aboutToShow);
    const std::pair<QAction*, void (TFormEdit::*)()> actions[] = {
        {ActionRepositoryUpdate, &TFormEdit::on_ActionRepositoryUpdate_triggered},
        {ActionRepositorySubmit, &TFormEdit::on_ActionRepositorySubmit_triggered},
        {ActionRepositoryCheck, &TFormEdit::on_ActionRepositoryCheck_triggered},
        {ActionRepositoryDiff, &TFormEdit::on_ActionRepositoryDiff_triggered},
        {ActionRepositoryRevert, &TFormEdit::on_ActionRepositoryRevert_triggered},
        {ActionRepositoryDelete, &TFormEdit::on_ActionRepositoryDelete_triggered},
        {ActionRepositoryViewInstalled, &TFormEdit::on_ActionRepositoryViewInstalled_triggered},
        {ActionRepositoryViewLog, &TFormEdit::on_ActionRepositoryViewLog_triggered},
        {ActionRepositoryView, &TFormEdit::on_ActionRepositoryView_triggered},
    };
    for (const auto& [action, slot] : actions)
        connect(action, &QAction::triggered, this, slot);
    On_RepositoryMenu_aboutToShow();
    return menu;
}

void TFormEdit::On_RepositoryMenu_aboutToShow()
{
    const bool installed = fRepositoryID > 0;
    RDocumentRepositoryLink* link = R_GetDocumentRepositoryLink();
    for (QAction* action : {ActionRepositoryUpdate, ActionRepositoryCheck, ActionRepositoryDiff, ActionRepositoryRevert,
                            ActionRepositoryDelete, ActionRepositoryViewLog})
        action->setVisible(installed);
    // Shown once the options dialog can show the entry.
    ActionRepositoryViewInstalled->setVisible(installed && link && link->CanViewInstalled());
    ActionRepositoryView->setVisible(!installed);
}

void TFormEdit::on_ActionRepositoryUpdate_triggered()
{
    RDocumentRepositoryLink* link = R_GetDocumentRepositoryLink();
    const int before = fRepositoryID;
    RDocumentRepositoryLink::Record record;
    if (!link || before <= 0 || !link->FindRecord(before, 0, &record))
        return;
    if (record.newest) {
        R_ShowInfo(QStringLiteral("No new version could be located to install. The current file is up to date."));
        return;
    }
    const int newest = link->FindMostRecentID(before);
    if (newest < 0) {
        R_ShowInfo(QStringLiteral("Could not update file to the latest version."));
        return;
    }
    // Installing reloads or closes this document.
    QPointer<TFormEdit> self(this);
    link->Install(newest);
    if (!self || fRepositoryID == before || !link->FindRecord(fRepositoryID, 0, &record))
        return;
    R_ShowInfo(QStringLiteral("Updated to version ") + record.version + QStringLiteral("."));
    if (self)
        FocusEditor();
}

void TFormEdit::on_ActionRepositorySubmit_triggered()
{
    RDocumentRepositoryLink* link = R_GetDocumentRepositoryLink();
    if (!link || !fFile)
        return;
    if (fFile->IsModified()) {
        if (R_MessageBox(QMessageBox::Question,
                         QStringLiteral("This file must be saved before it can be submitted. Save changes to '") +
                             R_GetBaseName(GetFilename()) + QStringLiteral("'?"),
                         QStringLiteral("&Save"), QMessageBox::AcceptRole, QStringLiteral("&Cancel"),
                         QMessageBox::RejectRole) != QMessageBox::AcceptRole)
            return;
        RDocumentChromeLink* chrome = R_GetDocumentChromeLink();
        if (!chrome || chrome->SaveDocument(this) < 0 || fFile->IsModified())
            return;
    }
    link->Submit(IsScript() ? 1 : 0, this);
}

void TFormEdit::on_ActionRepositoryCheck_triggered()
{
    if (RDocumentRepositoryLink* link = R_GetDocumentRepositoryLink(); link && fRepositoryID > 0)
        link->CheckForModifications(fRepositoryID, this);
}

void TFormEdit::on_ActionRepositoryDiff_triggered()
{
    if (RDocumentRepositoryLink* link = R_GetDocumentRepositoryLink(); link && fRepositoryID > 0)
        link->Diff(fRepositoryID, GetFilename());
}

void TFormEdit::on_ActionRepositoryRevert_triggered()
{
    QPointer<TFormEdit> self(this);
    if (RDocumentRepositoryLink* link = R_GetDocumentRepositoryLink(); link && fRepositoryID > 0)
        link->RevertFile(fRepositoryID, this);
    if (self)
        FocusEditor();
}

void TFormEdit::on_ActionRepositoryDelete_triggered()
{
    RDocumentRepositoryLink* link = R_GetDocumentRepositoryLink();
    if (!link)
        return;
    RDocumentRepositoryLink::Record record;
    if (!link->FindRecord(fRepositoryID, 0, &record)) {
        R_ShowError(QStringLiteral("Could not locate repository ID '") + QString::number(fRepositoryID) +
                    QStringLiteral("'."));
        return;
    }
    link->RequestDelete(IsScript() ? 1 : 0, record.name);
}

void TFormEdit::on_ActionRepositoryViewInstalled_triggered()
{
    if (RDocumentRepositoryLink* link = R_GetDocumentRepositoryLink(); link && link->CanViewInstalled())
        link->ViewInstalled(IsScript() ? 1 : 0, GetFilename());
}

void TFormEdit::on_ActionRepositoryViewLog_triggered()
{
    if (RDocumentRepositoryLink* link = R_GetDocumentRepositoryLink(); link && fRepositoryID > 0)
        link->ShowRepositoryDialog(IsScript() ? 1 : 0, fRepositoryID);
}

void TFormEdit::on_ActionRepositoryView_triggered()
{
    if (RDocumentRepositoryLink* link = R_GetDocumentRepositoryLink())
        link->ShowRepositoryDialog(IsScript() ? 1 : 0, 0);
}

void TFormEdit::On_ButtonRepositoryIcon_Clicked()
{
    on_ActionRepositoryViewLog_triggered();
}
