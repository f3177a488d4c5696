#pragma once

#include "RProcess.h"
#include "ui_FormOpenProcess.h"

#include <QDialog>
#include <QString>
#include <QTreeWidgetItem>
#include <cstdio>
#include <memory>

class QAbstractButton;
class QPainter;
class QPushButton;
class RConfig;
class RHistoryList;

// A row of the process list: numbers compare as numbers on the id column, texts case-sensitively elsewhere.
class QProcessWidgetItem : public QTreeWidgetItem
{
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem& other) const override;
};

// Lets the user pick a running process, look at its heaps, modules and a bar picture of its memory, and choose
// which bytes to open. It opens nothing itself: Open limits a fresh copy of the process to the choice and
// accepts; the main window then takes that copy (TakeProcessToOpen). Main thread only.
class TFormOpenProcess : public QDialog, public Ui_FormOpenProcess
{
    Q_OBJECT

public:
    explicit TFormOpenProcess(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~TFormOpenProcess() override;

    // Scans afresh; 0, or -1 when no process was found.
    int Setup();
    void ClearProcesses();
    int GetNumProcesses() const { return int(fProcesses.size()); }
    RProcess* GetProcess(int index) const { return fProcesses[size_t(index)].get(); }
    RProcess* GetShownProcess() const { return fShownProcess.get(); }
    void LoadProcess(int index);
    void FillHeaps();
    void FillModules();
    // By id, else the first row whose name equals exactly, in display order; null when none.
    QTreeWidgetItem* FindProcessInGrid(int processId, const QString& name) const;
    void UpdateEnabledStates();
    int ValidateInput();
    void CalculateRangeSizes();
    void OpenProcess();
    // The limited process of the last accepted run; the caller owns it from then on.
    std::unique_ptr<RProcess> TakeProcessToOpen() { return std::move(fProcessToOpen); }
    RProcess* GetProcessToOpen() const { return fProcessToOpen.get(); }
    Rint64 GetRangeStart() const { return fRangeStart; }
    Rint64 GetRangeSize() const { return fRangeSize; }

    static QString GetOpenFilename(const RProcess* process);
    static int ReadOptions(FILE* file, int version);
    static int WriteOptions(FILE* file, int version);
    static void RegisterOptions(RConfig& config);

    // The memory bar of a box width by height pixels; DrawProcessSection is one heap's band (also the panel's).
    void PaintMemoryBar(QPainter* painter, int width, int height);
    static void DrawProcessSection(QPainter* painter, int left, int top, int right, int bottom, int flags,
                                   int selected);

    QPushButton* fButtonOpen;
    QPushButton* fButtonCancel;
    QPushButton* fButtonHelp;

    // Remembered in the configuration.
    static int fProcessSortOrder; // column, plus 0x1000 when descending
    static int fSelectedProcessID;
    static QString fSelectedProcessName;
    static int fOpenReadOnly;
    static int fOpenWriteableRange;
    static int fOpenCustomRange;
    static int fOpenHeapsOrModules;
    static QString fRangeStartText;
    static QString fRangeSizeText;
    static int fTabIndex;
    static int fFormWidth;
    static int fFormHeight;
    static int fExpanded;
    static int fProcessHeadingWidths[2];
    static int fHeapHeadingWidths[12];
    static RHistoryList* fHistoryListStart;
    static RHistoryList* fHistoryListSize;

    void on_TreeProcesses_currentItemChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    void on_TreeProcesses_itemActivated(QTreeWidgetItem* item, int column);
    void on_Tabs_currentChanged(int index);
    void on_CheckSelectedHeaps_clicked(bool checked);
    void on_CheckCustomRange_clicked(bool checked);
    void on_ComboStart_editTextChanged(const QString& text);
    void on_ComboSize_editTextChanged(const QString& text);
    void on_ButtonBox_clicked(QAbstractButton* button);
    void on_ActionHelp_triggered(bool checked);
    void on_PaintBox_paint(QWidget* box, QPainter* painter);

private:
    // Takes the live layout into the remembered options.
    void StoreOptions();
    bool IsHeapSelected(int heap) const;

    RProcessList fProcesses;
    std::unique_ptr<RProcess> fShownProcess;
    std::unique_ptr<RProcess> fProcessToOpen;
    Rint64 fRangeStart = 0;
    Rint64 fRangeSize = 0;
};

// The open-process dialog, null until first needed; it forgets itself when deleted.
extern TFormOpenProcess* FormOpenProcess;
