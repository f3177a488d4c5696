#pragma once

#include "ui_FormModified.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <functional>

class QAbstractButton;
class QPushButton;
class QTreeWidgetItem;
class RConfig;
class RListUInt64;

// The modified-files dialog's remembered size and column widths, stored in the configuration file.
struct TFormModifiedOptions
{
    int width = 0;                        // 0: not remembered
    int height = 0;                       // 0: not remembered
    int columnWidths[3] = {175, 210, -1}; // "File", "Path", "Always"; negative takes the rest of the tree's width

    // Both give a negative value when the stream failed. Files before 13000 have no block.
    int ReadOptions(FILE* file, int version);
    int WriteOptions(FILE* file, int version);
};

// The modal list of open files changed on disk. Mode 100 asks which to reload now and whether to remember the
// choice; mode 101 manages the remembered choices. The dialog changes no file: the caller reads one choice code
// per row (GetStatus) and acts on it. One instance for the life of the process. Main thread only.
class TFormModified : public QDialog, public Ui_FormModified
{
    Q_OBJECT

public:
    // Choice codes of GetStatus.
    enum
    {
        kReloadAlways = 1, // reload now and always reload later changes
        kIgnoreAlways = 2, // do not reload and always ignore (mode 101: keep the remembered choice)
        kReloadOnce = 3,   // reload this time only
        kIgnoreOnce = 4    // do not reload this time (mode 101: forget the remembered choice)
    };

    explicit TFormModified(QWidget* parent = nullptr);
    ~TFormModified() override;

    // status: one entry per name; in mode 101 the remembered choices (1 or 2), which the "Always" texts show, in
    // mode 100 not read. It is not owned and must outlive the showing. warning is shown under the list when set.
    void Setup(int mode, QStringList names, RListUInt64* status, const QString& warning);
    // One choice code per row, in row order; cancelled: the dialog was not accepted (mode 101 always passes 1).
    void GetStatus(RListUInt64* list, int cancelled) const;
    // The full names of the rows whose reload box is ticked, in row order.
    QStringList GetSelectedFiles() const;
    void UpdateAlwaysText();
    // Copies the shown dialog's size and the first two column widths into fOptions; nothing before the first
    // showing.
    void StoreOptions();
    static void RegisterOptions(RConfig& config);

    // Runs the modal loop, or the test answer when one is installed.
    int exec() override;
    // The caller's status list is not read after the showing.
    void done(int result) override;

    // Tests answer in place of a user: called with the dialog shown (not modal) instead of the modal loop; a
    // dialog the answer leaves open is then closed as by the window's close button.
    static std::function<void(TFormModified*)> fAnswer;

    static TFormModifiedOptions fOptions;

    int GetMode() const { return fMode; }
    QPushButton* ActivateButton() const { return fActivateButton; }
    QPushButton* CloseButton() const { return fCloseButton; }
    QPushButton* HelpButton() const { return fHelpButton; }

public slots:
    void on_CheckAll_clicked(bool checked);
    void on_CheckAlways_clicked(bool checked);
    void on_TreeFiles_itemDoubleClicked(QTreeWidgetItem* item, int column);
    void on_TreeFiles_itemChanged(QTreeWidgetItem* item, int column);
    void on_TreeFiles_itemClicked(QTreeWidgetItem* item, int column);
    void on_ButtonBox_clicked(QAbstractButton* button);
    void on_ActionHelp_triggered(bool checked);

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool IsReloadTicked(const QTreeWidgetItem* item) const;
    void AcceptCheck();

    int fMode = 0;
    QStringList fNames;
    int fFirstShow = 1;
    RListUInt64* fStatus = nullptr;
    QPushButton* fActivateButton = nullptr;
    QPushButton* fCloseButton = nullptr;
    QPushButton* fHelpButton = nullptr;
    // Set while the "Always" texts are rewritten: those edits change items too.
    bool fUpdatingTexts = false;
};

// The dialog once TFormZyqEd::AllocateModifiedDialog has made it; null before.
extern TFormModified* FormModified;
