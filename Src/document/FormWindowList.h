#pragma once

#include "RHistoryList.h"
#include "RWindowList.h"
#include "ui_FormWindowList.h"

#include <QDialog>
#include <cstdio>
#include <functional>

class QAbstractButton;
class QPushButton;
class QTreeWidgetItem;
class RConfig;

// The window list's remembered size, column widths and the texts typed as offsets and size limits, stored in the
// configuration file.
class TFormWindowListOptions
{
public:
    int width = 0;  // 0: not remembered
    int height = 0; // 0: not remembered
    int columnWidths[2] = {150, -1};
    RHistoryList offsetHistory{32};
    RHistoryList sizeHistory{32};

    // Both give -1 when the stream failed or a history claims more entries than the bytes left could hold.
    int ReadOptions(FILE* file, int version);
    int WriteOptions(FILE* file, int version);
};

// One modal dialog for five uses, chosen by the mode given to Setup: 0 the window list (activate, save or close open
// documents), 1 the script to run on the active document, 2 the template to run on it (with a start offset and a
// size limit), 3 the document a script source runs on, 4 the document a template source runs on. Files are grouped
// under header items; the caller reads the choice after the dialog was accepted. Main thread only.
class TFormWindowList : public QDialog, public Ui_FormWindowList, public RWindowList
{
    Q_OBJECT

public:
    explicit TFormWindowList(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~TFormWindowList() override;

    // RWindowList.
    void Setup(int mode, int useOffset, int restore) override;
    int Exec() override;
    TFormEdit* GetSelectedEdit() const override;
    QString GetSelectedFilename() const override;
    Rint64 GetOffset() const override;
    QString GetOffsetStr() const override;
    Rint64 GetLimitSize() const override;
    QString GetLimitSizeStr() const override;

    static bool IsHeader(const QTreeWidgetItem* item);
    QTreeWidgetItem* AddParent(const QString& text);
    // Appends a file item under parent (top level without one); stores it in *found when found is still null and
    // the key equals preselect.
    QTreeWidgetItem* AddItem(const QString& key, const QString& label, QTreeWidgetItem* parent, int kind,
                             const QString& preselect, QTreeWidgetItem** found);
    void UpdateItem(QTreeWidgetItem* item, const QString& key);
    void GrabOffset();
    void GrabSize();
    void UpdateOffsetWidgetStates();
    void SaveFiles();
    void CloseFiles();
    void StoreOptions();
    static void RegisterOptions(RConfig& config);
    // Makes this dialog the window list of the Templates and Window menus' commands.
    static void RegisterFactory();

    int GetMode() const { return fMode; }
    QString GetChosenKey() const { return fChosen; }
    QPushButton* ActivateButton() const { return fActivateButton; }
    QPushButton* SaveButton() const { return fSaveButton; }
    QPushButton* CloseButton() const { return fCloseButton; }
    QPushButton* CancelButton() const { return fCancelButton; }
    QPushButton* HelpButton() const { return fHelpButton; }

    static TFormWindowListOptions fOptions;
    // Icon of a file item from the workspace panel: the item, its key and kind (0 file, 1 installed script,
    // 2 installed template). Empty until the panel exists.
    static std::function<void(QTreeWidgetItem* item, const QString& key, int kind)> fUpdateNodeIcon;

public slots:
    void on_ButtonGrabOffset_clicked();
    void on_ButtonGrabSize_clicked();
    void on_CheckOffset_clicked(bool checked);
    void on_CheckSize_clicked(bool checked);
    void on_TreeFiles_itemSelectionChanged();
    void on_ButtonBox_clicked(QAbstractButton* button);
    void On_ActivateItem();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int fMode = 0;
    QString fChosen;
    int fFirstShow = 1;
    int fOffsetAllowed = 0;
    QPushButton* fActivateButton = nullptr;
    QPushButton* fSaveButton = nullptr;
    QPushButton* fCloseButton = nullptr;
    QPushButton* fCancelButton = nullptr;
    QPushButton* fHelpButton = nullptr;
};

// The dialog once made; null before.
extern TFormWindowList* FormWindowList;
