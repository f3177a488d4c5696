#pragma once

#include "ROperation.h"

#include <QObject>
#include <QString>

class QAction;
class QDockWidget;
class RCharSet;
class RConfig;
class RToolsCommandsHost;
class TFormEdit;

// The Tools menu's commands on the host's active document. The window's command slots forward here
// (tools/catalogue/commands.tsv). Main thread only.
class RToolsCommands
{
public:
    explicit RToolsCommands(RToolsCommandsHost& host) : fHost(host) { fReceiver.fCommands = this; }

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
    // Upper and lower case have no operation id and sit on no menu, nor does Edit Converters (the converter list's
    // editor is not part of the program); the toolbar's Hex Operations button only opens the menu under it.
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
    // The command line's "-compare:": FILEA "::" FILEB ["::" OPTIONS], compared through the dialog's engine
    // without showing the dialog. 0 once the comparison ran, -1 when it did not.
    int CompareFromCommandLine(const QString& value);
    // The number of an option starting at position, which is left on its last character; -1 after reporting an
    // invalid or negative number. x, n and q take 32-bit values.
    static Rint64 ExtractCompareNumber(int& position, const QString& text, const QString& optionName);
    // Offers the manual after a bad compare value; returns code.
    static int ShowCompareFromCommandLineUsage(int code, const QString& detail);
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
    // Opens the character set conversion dialog and converts the active document (or its selection) as it sets up.
    void Convert();
    // Converts [start, start + size) of document from one character set and byte order into another, writes the
    // linefeed kind (0 keeps the linefeeds), replaces what the target cannot hold with replacement and handles the
    // byte-order mark (1 writes it, 0 drops one at the start of the range, -1 leaves marks alone). A whole document
    // then shows its bytes in the target set. The converter's result: negative failed, 0 nothing converted,
    // positive converted.
    int ConvertFile(TFormEdit* document, Rint64 start, Rint64 size, RCharSet* sourceSet, int sourceEndian,
                    RCharSet* targetSet, int targetEndian, int linefeedKind, int replacement, int includeBOM);

    // Starts the configured external program of exactly that name: the result of its launch, 0 when there is none.
    static int ActivateExternal(const QString& name);
    // Start-up: the external programs' argument codes read the active document's file name, cursor and selection.
    static void InstallExternalDocumentSource();

    // The docks of the tool panels, and the compare panel's commands, which the window's form makes.
    struct PanelDocks
    {
        QDockWidget* output = nullptr;
        QDockWidget* checksum = nullptr;
        QDockWidget* compare = nullptr;
        QDockWidget* histogram = nullptr;
        QDockWidget* visualize = nullptr;
        QAction* nextDifference = nullptr;
        QAction* previousDifference = nullptr;
        QAction* mergeLeft = nullptr;
        QAction* mergeRight = nullptr;
    };
    // Start-up: puts the tool panels into their docks, which delete them with themselves, and registers the option
    // blocks of the tools' dialogs and panels. Without a window, the Output panel's lines go to standard output.
    static void CreatePanels(const PanelDocks& docks, RConfig& config);
    // Start-up: the option blocks of the hex operations and sort dialogs; every sort's end then reaches
    // SortFinished, queued.
    void RegisterOperationDialogs(RConfig& config);
    // A sort ended: the Tools menu follows.
    void SortFinished();

private:
    void JoinBaseConverter();

    RToolsCommandsHost& fHost;
    // The receiver of the dialogs' and the sorts' signals: their connections end with the commands.
    struct Receiver : QObject
    {
        RToolsCommands* fCommands = nullptr;
    };
    Receiver fReceiver;
};
