#pragma once

class RInterface;
class RViewCommandsHost;

// The View menu's commands that set up the active document's editors: what they show and how (status bar formats,
// hex and text layout, fonts, profiles, character sets, highlights). Most write a setting of the document's profile,
// which reaches every document of that profile. The window's command slots forward here
// (tools/catalogue/commands.tsv). Main thread only.
class RViewCommands
{
public:
    explicit RViewCommands(RViewCommandsHost& host) : fHost(host) {}

    // The status bar's number formats, as RInterface's fStatus* fields code them.
    void SetStatusPosition(int format);
    void SetStatusSize(int format);
    void SetStatusSelection(int format);
    void SetStatusValue(int format);
    void SetStatusSizeCommas(bool checked);

private:
    // Writes one status bar field of the active document's profile: false without a document.
    bool SetStatusField(int RInterface::*field, int value);

    RViewCommandsHost& fHost;
};
