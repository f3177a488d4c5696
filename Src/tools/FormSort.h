#pragma once

#include "TSortOptions.h"
#include "ui_FormSort.h"

#include <QDialog>

class QAbstractButton;
class TFormEdit;
class TFormSort;

// The Sort dialog, created by the first Sort command; null until then.
extern TFormSort* FormSort;

// "Sort": what to sort (text lines or binary records), the direction, the range and how a line or record gives its
// key. The choices live in fOptions for the life of the program and are written with the configuration; the
// command hands a copy to the document's sort worker. Main thread only.
class TFormSort : public QDialog, public Ui_FormSort
{
    Q_OBJECT

public:
    TFormSort(QWidget* parent, Qt::WindowFlags flags);
    ~TFormSort() override;

    static TSortOptions fOptions;

    void Setup(TFormEdit* document);
    // A copy of the stored options; the range names the entire file when the document has no selection.
    TSortOptions GetOptions() const;
    int ValidateInput();
    void StoreInput(TSortOptions* options);
    void FillKeys();
    void UpdateStates();
    bool IsFixedString() const;
    // The dialog's size and group state into fOptions, once it was shown.
    void StoreOptions();

    QPushButton* ButtonSort = nullptr;
    QPushButton* ButtonCancel = nullptr;
    QPushButton* ButtonHelp = nullptr;

    static int ReadOptions(FILE* file, int version);
    static int WriteOptions(FILE* file, int version);

    void on_ButtonBox_clicked(QAbstractButton* button);
    void on_ActionHelp_triggered();

protected:
    void showEvent(QShowEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    bool HasSelection() const;

    TFormEdit* fDocument = nullptr;
    bool fFirstShow = true;
    int fTimer = 0;
};
