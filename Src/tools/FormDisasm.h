#pragma once

#include "ui_FormDisasm.h"

#include <QDialog>
#include <cstdio>

class QAbstractButton;
class QCheckBox;
class QPushButton;
class TFormDisasm;

// The Disassembler dialog, created by the Tools command on first use; null until then.
extern TFormDisasm* FormDisasm;

// The dialog's remembered choices, kept across showings and in the configuration.
class TFormDisasmOptions
{
public:
    int width = 0; // 0: the form's own size
    int height = 0;
    int range = 1;        // 1 the selection, 0 the entire file
    int architecture = 2; // architecture id 1 to 13
    int options = 0;      // the option bits of every architecture together (they do not overlap)
    int syntax = 0;       // 0 Intel, 1 AT&T
    int splitterWidths[2] = {150, -1};

    int ReadOptions(FILE* file, int version);
    int WriteOptions(FILE* file, int version);
};

// "Disassembler": the architecture, its options, the byte order, the syntax and the range of the active document to
// disassemble. Disassembling puts one Opcode variable over the range into the document's disassembly results; the
// disassembly panel shows its instructions. Main thread only.
class TFormDisasm : public QDialog, public Ui_FormDisasm
{
    Q_OBJECT

public:
    static TFormDisasmOptions fOptions;

    TFormDisasm(QWidget* parent, Qt::WindowFlags flags);
    ~TFormDisasm() override;

    // Before every run: the list row, the document's byte order, the syntax and the range.
    void Setup();
    // After acceptance: replaces the active document's disassembly; 0.
    int PerformDisasm();
    void StoreOptions();
    // The mode word without the syntax bit: the architecture and the options it takes.
    int GetArch() const;
    void SetArch(int arch);
    void SetEndian(int endian);
    void UpdateEndian();
    void AddCheckbox(const char* text, int bit);
    void ToggleCheckbox(int index, bool checked);
    void ClearCheckboxes();

    int GetEndian() const { return fEndian; }
    int GetCheckboxCount() const { return fCheckCount; }
    QPushButton* GetDisassembleButton() const { return fButtonDisassemble; }

    void on_ButtonBox_clicked(QAbstractButton* button);
    void on_ActionHelp_triggered();
    void on_ListArch_currentRowChanged(int row);
    void on_RadioEndianLittle_clicked(bool checked);
    void on_RadioEndianBig_clicked(bool checked);
    void on_ComboSyntax_currentIndexChanged(int index);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QCheckBox* fChecks[5] = {};
    int fCheckBits[5] = {};
    int fCheckCount = 0;
    int fExclusive = 0;
    int fEndian = 0;
    int fFirstShow = 1;
    QPushButton* fButtonDisassemble = nullptr;
    QPushButton* fButtonCancel = nullptr;
    QPushButton* fButtonHelp = nullptr;
};
