#pragma once

#include "ui_FormFileList.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <functional>

class QAbstractButton;
class QPushButton;
class QTreeWidgetItem;
class RConfig;

// The file-list dialog's remembered size and column widths, stored in the configuration file.
struct TFormFileListOptions
{
    int width = 0;                   // 0: not remembered
    int height = 0;                  // 0: not remembered
    int columnWidths[2] = {175, -1}; // "File", "Path"; negative takes the rest of the tree's width

    // Both give a negative value when the stream failed. Files before 8016 have no block.
    int ReadOptions(FILE* file, int version);
    int WriteOptions(FILE* file, int version);
};

// The modal list of files that a caller shows with a mode (100 files not reopened, 101 modified files to save,
// 103 files moved to the repository, 105 files deleted on disk) and reads back how it was closed and which rows were
// ticked. The dialog changes no file. One instance for the life of the process. Main thread only.
class TFormFileList : public QDialog, public Ui_FormFileList
{
    Q_OBJECT

public:
    // Results of exec() besides 1 (act on the ticked files) and 0 (cancel).
    static constexpr int kDiscardAll = 50;
    static constexpr int kKeepAllForLater = 51;

    explicit TFormFileList(QWidget* parent = nullptr);
    ~TFormFileList() override;

    void Setup(int mode, QStringList names, const QString& warning);
    // After Setup of mode 101: without a recovery manager there is no keeping for later, so neither its button nor
    // its option is shown.
    void SetKeepForLaterOffered(bool offered);
    // The full names of the ticked rows, in row order; empty in the modes without boxes.
    QStringList GetSelectedFiles() const;
    // 1 in mode 101 with "Always Keep for Later" ticked.
    int GetAlwaysKeepForLater() const;
    // Copies the shown dialog's size and column widths into fOptions; nothing before the first showing.
    void StoreOptions();
    static void RegisterOptions(RConfig& config);

    // Runs the modal loop, or the test answer when one is installed.
    int exec() override;

    // Tests answer in place of a user: called with the dialog shown (not modal) instead of the modal loop; a
    // dialog the answer leaves open is then closed as by the window's close button.
    static std::function<void(TFormFileList*)> fAnswer;

    static TFormFileListOptions fOptions;

    int GetMode() const { return fMode; }
    QPushButton* ActivateButton() const { return fActivateButton; }
    QPushButton* KeepForLaterButton() const { return fKeepForLaterButton; }
    QPushButton* DiscardButton() const { return fDiscardButton; }
    QPushButton* CloseButton() const { return fCloseButton; }

signals:
    void fileSelected(const QString& name);

public slots:
    void on_CheckAll_clicked(bool checked);
    void on_TreeFiles_itemClicked(QTreeWidgetItem* item, int column);
    void on_TreeFiles_itemDoubleClicked(QTreeWidgetItem* item, int column);
    void on_ButtonBox_clicked(QAbstractButton* button);

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool HasBoxes() const { return fMode == 101 || fMode == 105; }
    void AcceptCheck();

    int fMode = 0;
    QStringList fNames;
    int fFirstShow = 1;
    QPushButton* fActivateButton = nullptr;
    QPushButton* fKeepForLaterButton = nullptr;
    QPushButton* fDiscardButton = nullptr;
    QPushButton* fCloseButton = nullptr;
};

// The dialog once TFormZyqEd::AllocateFileListDialog has made it; null before.
extern TFormFileList* FormFileList;
