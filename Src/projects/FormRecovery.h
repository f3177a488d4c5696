#pragma once

#include "FormRecoveryOptions.h"
#include "RTypes.h"

#include <QDialog>
#include <QItemDelegate>
#include <QPointer>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class RConfig;
class RFile;
class RList;
class RListInt;
class RRecoveryEntry;
class RRecoveryManager;

// Draws no focus rectangle in the recovery list.
class RRecoveryItemDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    using QItemDelegate::QItemDelegate;

protected:
    void drawFocus(QPainter*, const QStyleOptionViewItem&, const QRect&) const override {}
};

// The one dialog for recovery data: mode 100 asks which files being opened get their changes replayed; modes 101 to
// 103 manage the recovery files (all, auto-recovery, kept changes). Main thread only. Each row keeps its entry (or,
// in mode 100, its file), so rows still act on their own entries after others were deleted.
class TFormRecovery : public QDialog
{
    Q_OBJECT

public:
    enum : int
    {
        kModeRecover = 100,
        kModeAll = 101,
        kModeAuto = 102,
        kModeKept = 103
    };
    enum : int
    {
        kResultDiscardAll = 50,
        kResultOpen = 51
    };

    explicit TFormRecovery(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

    // current: the current document's file, whose row the manage modes make current.
    void Setup(int mode, RRecoveryManager* manager, RList* files, RFile* current = nullptr);
    int GetSelectedFiles(RListInt* flags) const;
    QStringList GetSelectedFilenames() const;

    // Copies the size and the column widths into fOptions once the dialog has been shown; before that the
    // remembered values stay.
    void StoreOptions();
    static void RegisterOptions(RConfig& config);
    static TFormRecoveryOptions fOptions;

    static QString FormatDate(Rint64 milliseconds);
    static QString FormatSize(Rint64 size);
    static QString FormCacheInfo(Rint64 used, Rint64 limit, int count);

    // The form's widgets, by their object names.
    QCheckBox* CheckAll;
    QLabel* LabelMessage;
    QFrame* FrameWarningTop;
    QLabel* LabelWarningTop;
    QFrame* FrameView;
    QComboBox* ComboView;
    QTreeWidget* TreeFiles;
    QGroupBox* GroupInfo;
    QLabel* LabelFileValue;
    QLabel* LabelSizeValue;
    QLabel* LabelModifiedValue;
    QFrame* FrameWarning;
    QLabel* LabelWarning;
    QLabel* LabelRecoveryFileValue;
    QLabel* LabelRecoverySizeValue;
    QLabel* LabelRecoveryCreatedValue;
    QLabel* LabelUndoHistoryValue;
    QGroupBox* GroupCache;
    QLabel* LabelCacheKeepValue;
    QLabel* LabelCacheAutoValue;
    QCheckBox* CheckOption;
    QDialogButtonBox* ButtonBox;
    QPushButton* fButtonRecover;
    QPushButton* fButtonDiscard;
    QPushButton* fButtonOpen;
    QPushButton* fButtonHelp;

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void on_TreeFiles_currentItemChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    void on_TreeFiles_itemChanged(QTreeWidgetItem* item, int column);
    void on_TreeFiles_itemDoubleClicked(QTreeWidgetItem* item, int column);
    void on_ComboView_currentIndexChanged(int index);
    void on_CheckAll_clicked(bool checked);
    void on_ButtonBox_clicked(QPushButton* button);

private:
    void BuildForm();
    void FillList(int* anyAuto, int* anyKept, int* anyModified, bool selectCurrent);
    RRecoveryEntry* EntryOf(QTreeWidgetItem* item) const;
    void ShowFileInfo(QTreeWidgetItem* item);
    void ShowCacheInfo();
    void AcceptDialog();
    void OpenSelected();
    void DeleteSelected();

    int fMode = kModeRecover;
    RList* fFileList = nullptr;
    int fFirstShow = 1;
    RRecoveryManager* fManager = nullptr;
    RFile* fCurrentFile = nullptr;
};

// The one recovery dialog, made on first use with the main window as parent.
extern QPointer<TFormRecovery> FormRecovery;
