#pragma once

#include "RFormatCommandsHost.h"

class QString;
class TFormEdit;

// The Format menu's commands: each hands the host's active document to the text formatter or to one of its own
// edits, which report in the status bar themselves. Commands that only make sense on text do nothing in a hex view.
// And the View menu's syntax commands: the active document's syntax and its grammar file.
// The window's command slots forward here (tools/catalogue/commands.tsv). Main thread only.
class RFormatCommands
{
public:
    explicit RFormatCommands(RFormatCommandsHost& host) : fHost(host) {}

    void DeleteLeftWord();
    void DeleteRightWord();
    void DeleteLine();
    void DeleteBlankLines();
    void DeleteToEndOfLine();
    void Uppercase();
    void Lowercase();
    void Capitalize();
    void Tabify();
    void Untabify();
    void Comment();
    void Uncomment();
    void Indent();
    void Unindent();
    void Trim();
    void Duplicate();
    void MoveLinesUp();
    void MoveLinesDown();
    // The dialog, made on first use (FormBeautify) and kept; Beautify Again asks before a large range.
    void Beautify();
    void BeautifyAgain();
    // Makes the dialog now, as the first Beautify would (a benchmark leaves its making out of its figures).
    void AllocateBeautifyDialog();

    // The document shows the syntax a View menu entry names (none when empty); chosen 1 when the user picked it.
    void ActivateSyntax(TFormEdit* document, const QString& name, int chosen);
    void ActivateSyntax(const QString& name, int chosen) { ActivateSyntax(fHost.ActiveDocument(), name, chosen); }
    void ClearSyntax();
    void UseSuggestedSyntax();
    // Builds the active document's syntax again from its grammar file (the document's own file when it is one).
    void RefreshActiveSyntax();
    void EditSyntaxFile();
    // The syntax tree of the selection, or of the whole document, in the output panel.
    void PrintSyntaxTree();
    // The syntax whose grammar file has that name builds again and every document of it repaints; the active
    // document's file when empty.
    void RefreshSyntax(const QString& fileName);

    // The table's test-only command: proves that a row and a function here make a working menu entry.
    void Probe() { ++fProbeCalls; }
    int ProbeCalls() const { return fProbeCalls; }

private:
    // ask 1 (the command) asks before a large range, 0 (after the dialog) does not.
    void BeautifyActive(int ask);

    RFormatCommandsHost& fHost;
    int fProbeCalls = 0;
};
