#pragma once

class REditCommandsHost;

// The Select menu's commands: each hands the host's active document one of its selection operations and, for most,
// gives the focus back to it afterwards. The window's command slots forward here (tools/catalogue/commands.tsv).
// Main thread only.
class RSelectCommands
{
public:
    explicit RSelectCommands(REditCommandsHost& host) : fHost(host) {}

    // A text panel with the focus selects its own text.
    void SelectAll();
    void SelectWord();
    void SelectLine();
    void SelectRange();
    // Widens the selection to the syntax tree's or the template's next enclosing node.
    void Expand();
    void Reverse();
    // end 0 marks (or goes to) the selection's start, 1 its end.
    void Mark(int end);
    void GotoMark(int end);
    // forward 1 moves the selection forward by its own size, 0 back.
    void Move(int forward);
    void ToggleColumnMode();

private:
    REditCommandsHost& fHost;
};
