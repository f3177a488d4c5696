#pragma once

#include "ROperation.h"

#include <QObject>

class RToolsCommandsHost;

// The Tools menu's commands on the host's active document. The window's command slots forward here
// (tools/catalogue/commands.tsv). Main thread only.
class RToolsCommands
{
public:
    explicit RToolsCommands(RToolsCommandsHost& host) : fHost(host) {}

    // Runs the Hex Operations dialog for the operation (ROperation's ids) on the active document.
    void PerformHexOperation(int op);
    void Assign() { PerformHexOperation(kOpAssign); }
    void Add() { PerformHexOperation(kOpAdd); }
    void Subtract() { PerformHexOperation(kOpSubtract); }
    void Multiply() { PerformHexOperation(kOpMultiply); }
    void Divide() { PerformHexOperation(kOpDivide); }
    void Negate() { PerformHexOperation(kOpNegate); }
    void Modulus() { PerformHexOperation(kOpModulus); }
    void SetMinimum() { PerformHexOperation(kOpSetMinimum); }
    void SetMaximum() { PerformHexOperation(kOpSetMaximum); }
    void SwapBytes() { PerformHexOperation(kOpSwapBytes); }
    void BinaryAnd() { PerformHexOperation(kOpBinaryAnd); }
    void BinaryOr() { PerformHexOperation(kOpBinaryOr); }
    void BinaryXor() { PerformHexOperation(kOpBinaryXor); }
    void BinaryInvert() { PerformHexOperation(kOpBinaryInvert); }
    void ShiftLeft() { PerformHexOperation(kOpShiftLeft); }
    void ShiftRight() { PerformHexOperation(kOpShiftRight); }
    void BlockShiftLeft() { PerformHexOperation(kOpBlockShiftLeft); }
    void BlockShiftRight() { PerformHexOperation(kOpBlockShiftRight); }
    void RotateLeft() { PerformHexOperation(kOpRotateLeft); }
    void RotateRight() { PerformHexOperation(kOpRotateRight); }
    // Upper and lower case have no operation id and sit on no menu; the toolbar's Hex Operations button only opens
    // the menu under it.
    void NoOperation() {}
    // Opens the sort dialog and starts the sort it sets up; during a sort, stops it.
    void Sort();

    // Makes the compare dialog once; its requests to show and refresh panels go to the host.
    void AllocateCompareDialog();
    // Opens the compare dialog and runs the comparison it sets up; the commands below act on the compare panel.
    void CompareFiles();
    void ClearComparison();
    void NextDifference();
    void PreviousDifference();
    void MergeLeft();
    void MergeRight();
    // Opens the checksum dialog on the active document; the checksum panel shows what it calculated.
    void CheckSum();
    // Opens the histogram dialog and counts the active document's bytes (or selection) as it sets up; the
    // histogram panel shows the counts.
    void Histogram();
    // Opens the disassembler dialog on the active document; the disassembly panel takes the keyboard when it ran.
    void Disassemble();
    // Runs the active calculator document; else makes the open one (or a new one) the active document.
    void Calculator();
    // Shows or hides the base converter as the menu's check says; at start-up, shows it when it was open at the
    // last exit. The menu's check follows the window as it hides.
    void BaseConverter();
    void ShowBaseConverterAtStart();

private:
    void JoinBaseConverter();

    RToolsCommandsHost& fHost;
    // The receiver of the dialogs' signals: their connections end with the commands.
    QObject fReceiver;
};
