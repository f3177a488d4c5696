#pragma once

#include "RToolDialog.h"
#include "RTypes.h"
#include "ui_FormOperation.h"

#include <QString>
#include <cstdio>

class TFormOperation;

// The Hex Operations dialog, created by the first operation command; null until then.
extern TFormOperation* FormOperation;

// "Hex Operations": one of the twenty operations of ROperation with its element type, operand, number base, range,
// byte order, operand step and skip, applied to the active document after the dialog closes. Its choices are
// statics, kept across showings and in the configuration. Main thread only.
class TFormOperation : public RToolDialog, public Ui_FormOperation
{
    Q_OBJECT

public:
    TFormOperation(QWidget* parent, Qt::WindowFlags flags);
    ~TFormOperation() override;

    static int fOp;
    static int fType;
    static int fFormat; // 1 decimal, 2 hexadecimal
    static int fRange;  // 0 entire file, 1 selection
    static QString fOperand;
    static QString fStep;
    static QString fSkip;
    static int fFormWidth;
    static int fFormHeight;
    static int fExpanded;

    void Setup(int op);
    void SelectOperation(int op);
    // 0 when the input is acceptable (and stored), -1 after the message of the first fault.
    int ValidateInput();
    // Runs the stored choices on the active document; the engine's result, or -1 when it did not run.
    Rint64 PerformOperation();

    // The operation of each list row, -1 for the two separators.
    int GetRowOperation(int row) const;
    int GetOperationRow(int op) const;

    static int ReadOptions(FILE* file, int version);
    static int WriteOptions(FILE* file, int version);

protected:
    void PerformAccept() override;
    void showEvent(QShowEvent* event) override;

private:
    void On_ListOps_currentRowChanged(int row);
    int TakesOperand() const;

    int fRowOfOp[20] = {};
    int fOpOfRow[22] = {};
};
