#pragma once

#include "ui_FormOptionsWarnings.h"

#include <QDialog>

class QAbstractButton;
class QPushButton;
class QShowEvent;

// "Configure Warnings": one ticked row per bit 0 to 6 of the compiler's warning mask. OK hands back a mask with
// every bit set but those of the unticked rows, so that bits no row shows stay on. One instance for the process
// (FormOptionsWarnings), made by the options dialog. Main thread only.
class TFormOptionsWarnings : public QDialog, private Ui_FormOptionsWarnings
{
    Q_OBJECT

public:
    static constexpr int kNumRows = 7;

    TFormOptionsWarnings(QWidget* parent, Qt::WindowFlags flags);
    ~TFormOptionsWarnings() override;

    // Ticks row i while bit i of the mask is set. Returns 0.
    int Setup(unsigned int mask);
    void GetWarnings(unsigned int* mask) const;
    QTreeWidget* GetTree() const { return TreeWarnings; }

    QPushButton* ButtonOK = nullptr;
    QPushButton* ButtonCancel = nullptr;
    QPushButton* ButtonHelp = nullptr;

public slots:
    void on_ButtonBox_clicked(QAbstractButton* button);
    void on_ActionHelp_triggered(bool checked = false);

protected:
    void showEvent(QShowEvent* event) override;
};

extern TFormOptionsWarnings* FormOptionsWarnings;
