#pragma once

class RPrintHost;

// File > Print, Print Preview and Page Setup on the current document (gEdit), each with the keyboard focus given
// back after its dialogs. The window's command slots forward here (tools/catalogue/commands.tsv). Main thread only.
class RPrintCommands
{
public:
    explicit RPrintCommands(RPrintHost& host) : fHost(host) {}

    // Straight to the print dialog; the page setup dialog is made for its settings but not shown.
    void Print();
    void PrintPreview();
    void PageSetup();

private:
    RPrintHost& fHost;
};
