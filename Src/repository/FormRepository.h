#pragma once

#include "FormRepositoryOptions.h"
#include "ui_FormRepository.h"

#include <QDialog>
#include <QIcon>
#include <cstdint>

class QAbstractButton;
class QMenu;
class QPushButton;
class QModelIndex;
class QTreeView;
class QTreeWidget;
class QTreeWidgetItem;
class RChangeRecord;
class RRepositoryRecordModel;
class RFile;
class RInstalledRecordViewer;
class RRepositoryDialogHost;
class TFormEdit;

// The browser of the online repository: every published template and script with its card, versions and install
// commands, the update status and settings, and the history of change records. One modeless instance
// (FormRepository) lives from its first use to the end of the process and is only hidden and shown again; the
// document window also uses it unshown for its check, revert and compare commands.
//
// Main thread only.
class TFormRepository : public QDialog, public Ui_FormRepository
{
    Q_OBJECT
public:
    TFormRepository(QWidget* parent, Qt::WindowFlags flags);
    ~TFormRepository() override;

    static TFormRepositoryOptions fOptions;
    static void RegisterOptions(class RConfig& config);
    // The main window's side; null while the dialog runs alone (tests).
    static void SetHost(RRepositoryDialogHost* host) { fHost = host; }
    static RRepositoryDialogHost* GetHost() { return fHost; }
    // "View Installed Information" is shown only while a viewer is registered.
    static void SetInstalledRecordViewer(RInstalledRecordViewer* viewer);
    static RInstalledRecordViewer* GetInstalledRecordViewer() { return fViewer; }

    // ---- Pages, trees and filters (FormRepository.cpp) ----
    int GetCurrentType() const;
    QTreeView* GetCurrentTree() const;
    QTreeWidget* GetCurrentVersionsTree() const;
    int GetCurrentID() const;
    static int GetCurrentButtonCol() { return 0; }
    static int GetRepositoryIDFromItem(const QTreeWidgetItem* item);
    static int GetRepositoryIDFromItem(const QModelIndex& index);
    static QTreeWidgetItem* LocateTreeItemByText(QTreeWidget* tree, int column, const QString& text);
    // The record trees are views over a model of their own (a refill of tens of thousands of rows stays cheap):
    // the same walk over the view's model.
    static QModelIndex LocateTreeItemByText(QTreeView* tree, int column, const QString& text);
    QModelIndex LocateTreeItemByID(int id) const;
    QTreeWidgetItem* LocateTreeItemByButton(QObject* object) const;
    QTreeWidgetItem* LocateTreeItemByMenu(QObject* object) const;
    void FillTree(int type, QTreeView* tree, int show, int sort, const QString& find);
    void FillTemplateTree();
    void FillScriptTree();
    void UpdateItemState(int type, const QModelIndex& item, const RChangeRecord* record);
    // The row icon of a record's state flags: one shared icon each, so a row's icon tells its state by cache key.
    static const QIcon& RowIcon(uint32_t flags);
    void ApplyColors(QTreeView* tree, int sort);
    void ApplyColors();
    void ShowContextMenu(QTreeView* tree, const QPoint& point);
    static RRepositoryRecordModel* RecordModel(const QTreeView* tree);

    // ---- Setup, card, history, installs and settings (FormRepositoryCard.cpp) ----
    void Setup(int page, const RChangeRecord* record, int refresh);
    void Refresh();
    void ShowRecord(int type, int id);
    void FillHistoryTree();
    void Install(int install, int update, int id);
    int CloseDialog(int flag);
    void UpdateNow();
    // The card's rich text for a record of the page's type.
    static QString BuildCardText(int type, const RChangeRecord* record);
    void SetReturnToWelcome(int value) { fReturnToWelcome = value; }
    int GetReturnToWelcome() const { return fReturnToWelcome; }

    // ---- Installed files, comparisons, deletion, reset, layout (FormRepositoryFiles.cpp) ----
    QString LocateInstalledFilename(int id, int* installedID = nullptr) const;
    int FindFileToLoad(int id, QString& filename) const;
    int CheckForModifications(int id, TFormEdit* view);
    int RevertFile(int id, TFormEdit* view);
    int ShowDiffDialog(int idA, int idB, const QString& filename);
    int Diff(int idA, int idB, const QString& filename);
    int PerformDiff();
    void RequestDeletion();
    void ResetRepository();
    void StoreOptions();

signals:
    void closed();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void ConnectSignals();
    void on_TabsRepository_currentChanged(int index);
    void on_ButtonBox_clicked(QAbstractButton* button);
    void on_ActionHelp_triggered();
    void On_ButtonView_clicked();
    void On_ActionMenu_aboutToShow();
    void on_TreeHistory_itemActivated(QTreeWidgetItem* item, int column);
    void on_CheckAskToInstall_clicked(bool checked);
    void on_CheckRepositoryAskToInstall_clicked(bool checked);
    void on_CheckRepositoryUpdates_clicked(bool checked);
    void on_EditRepositoryDays_textEdited(const QString& text);
    void on_LabelRepositoryTermsUse_linkActivated();
    void on_LabelRepositoryTermsUpload_linkActivated();
    void on_ActionEdit_triggered();
    void on_ActionViewInstalled_triggered();
    void on_ActionCheckModifications_triggered();
    void on_ActionRevert_triggered();
    void on_ActionDiff_triggered();
    void on_ActionDelete_triggered();
    void on_ActionDiffVersion_triggered();
    void on_ActionDiffPrevious_triggered();
    // The installed copy of a record: its file name, the installed version's record and the open document.
    struct InstalledCopy
    {
        QString name;
        RChangeRecord* installed = nullptr;
        RFile* open = nullptr;
    };
    // Fills copy; -1 with the error shown when there is no installed version or no file.
    int LocateInstalledCopy(int id, TFormEdit* view, InstalledCopy& copy) const;
    // Whether the copy differs from the installed version: its bytes on disk or the open document's edits.
    static bool IsModified(const QString& filename, const QString& hash, RFile* open);
    // The open document of an installed copy: the view's, else the main window's, or null.
    static RFile* OpenFileOf(const QString& filename, TFormEdit* view);
    // Parses the interval field: 1 to 365, else 0.
    int ParseDays(const QString& text) const;
    QWidget* DialogParent();
    void AddVersionRow(QTreeWidget* tree, const RChangeRecord* record, QMenu*& previousMenu);

    int fInitializing = 1;
    // Set while FillTree makes a row current: it shows the card itself, once.
    int fFilling = 0;
    int fFirstShow = 1;
    int fCurrentTemplateID = 0;
    int fCurrentScriptID = 0;
    int fTemplatesShown = 0;
    int fScriptsShown = 0;
    int fHistoryShown = 0;
    int fReturnToWelcome = 0;
    QPushButton* fButtonClose = nullptr;
    QPushButton* fButtonHelp = nullptr;
    QTreeWidgetItem* fMenuItem = nullptr;
    QMenu* fContextMenu = nullptr;
    // Update Now waits with events processed; a second press meanwhile would start another request.
    int fUpdating = 0;

    static RRepositoryDialogHost* fHost;
    static RInstalledRecordViewer* fViewer;
};

// The dialog once created, else null.
extern TFormRepository* FormRepository;
