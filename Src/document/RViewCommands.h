#pragma once

#include "RInterface.h"
#include "RTypes.h"

class QString;
class RCharSet;
class RViewCommandsHost;
class TFormEdit;

// The View menu's commands that set up the active document's editors: what they show and how (status bar formats,
// hex and text layout, fonts, profiles, character sets, highlights, panels). Most write a setting of the document's
// profile, which reaches every document of that profile. The window's command slots forward here
// (tools/catalogue/commands.tsv). Main thread only.
class RViewCommands
{
public:
    explicit RViewCommands(RViewCommandsHost& host) : fHost(host) {}

    // The status bar's number formats, as RInterface's fStatus* fields code them.
    void SetStatusPosition(int format) { SetStatusFormat(&RInterface::fStatusPos, format); }
    void SetStatusSize(int format) { SetStatusFormat(&RInterface::fStatusSize, format); }
    void SetStatusSelection(int format) { SetStatusFormat(&RInterface::fStatusSelection, format); }
    void SetStatusValue(int format) { SetStatusFormat(&RInterface::fStatusValue, format); }
    void SetStatusSizeCommas(bool checked);

    // Hex layout. The Ask* commands take their number from the one-integer dialog.
    void SetAddressFormat(int format);
    void SetAddressesShown(bool checked);
    // 0 automatic width; the document's own width, when it has one, takes the value instead of the profile.
    void SetWidth(int bytes);
    void SetWidthDefault(bool checked);
    void AskWidth();
    // A text document takes only a char left area and a hidden right area (-1).
    void SetLeftArea(int type);
    void SetRightArea(int type);
    void SetGroupBy(int bytes);
    void AskGroupBy();
    void SetDivisionLines(int bytes);
    void AskDivisionLines();
    void AskDivisionOffset();
    void ToggleSectorLines();
    void AskSectorSize();
    void AskSectorOffset();
    // 0 little, 1 big endian.
    void SetEndian(int bigEndian);
    void ToggleEndian();
    void ToggleRuler();
    void SetRulerLabels(bool checked);
    void SetRulerArrows(bool checked);
    // 0 hex, 1 decimal.
    void SetRulerUnits(int units);
    void AskStartingAddress();
    void ClearStartingAddress();

    // Text layout.
    void SetTabSize(int size);
    void AskTabSize();
    void SetIndentSize(int size);
    void AskIndentSize();
    void SetInsertTabs(bool checked);
    void SetInsertSpaces(bool checked);
    void SetAutoIndent(bool checked);
    void SetWhitespace(bool checked);
    // Inverts the word wrap of a document shown through a text profile; a hex document is left alone.
    void ToggleWordWrap();
    // The state new documents of the profile start with (0 automatic, 1 on, 2 off): open documents keep theirs.
    void SetWordWrapStart(int state);
    void SetWrapOnLetters(int letters);
    // -1 wraps at the window's edge.
    void SetWrapWidth(int column);
    void AskWrapWidth();
    void SetShowWrapLine(bool checked);
    void SetMatchBraces(bool checked);
    void SetSyntaxLines(bool checked);

    // Profile switches of the hex view and of automatic highlighting.
    void SetSwapLittleHexBytes(bool checked);
    void SetAutoHighlight(bool checked);
    void SetAutoHighlightMatchCase(bool checked);
    void SetAutoHighlightWholeWord(bool checked);

    // Profiles, character sets, highlights and the document's panels.
    // Switches between the document's hex and text profiles (the first of the other kind when it has none).
    void ToggleHexProfile();
    // The document shows itself through the profile of that name (nothing when there is none).
    void UseProfile(const QString& name);
    // The document reads its bytes in that character set: its profile's when it follows the profile, else its own.
    void SetCharSet(RCharSet* set);
    // A highlight rule on or off for the document: a rule of profile scope in its profile, others in the document;
    // off takes it out of both.
    void ToggleHighlight(const QString& name);
    // The document takes a copy of its profile named after its file's extension, as the profile of such files.
    void MakeCustomProfile();
    void SetUseDefaultCharSet(bool checked);
    // The highlight rules of the document's own (not its profile's) go.
    void ClearFileHighlights();
    void ToggleMiniMap();
    void ShowMiniMapOptions();
    void ToggleTemplatePanel();
    // Every document shown through the profile (all when null) applies it again and is checked against it; then the
    // status bar's profile field and the View menu follow once.
    void ApplyProfileToDocuments(RInterface* profile, int invalidate);

    // Fonts and file bars.
    void SetUseDefaultFont(bool checked);
    void ChooseFont();
    void AskLineSpacing();
    // 1 enlarge, -1 shrink, 0 reset the size, 2 reset the font; the template results font when a results grid has
    // the focus.
    void ChangeFontSize(int mode);
    // Shows or hides the file bar of the active document's kind (templates and scripts, or all others).
    void ToggleOldFileBar();
    void SetFileBarRun(bool checked);
    void SetFileBarRepository(bool checked);
    void SetFileBarDebug(bool checked);

private:
    // The active document's profile, or null.
    RInterface* ActiveProfile();
    // Writes one status bar field of the active document's profile: false without a document.
    bool SetStatusField(int RInterface::*field, int value);
    // A status bar format from the menu: the focus goes back to the document.
    void SetStatusFormat(int RInterface::*field, int format);
    // Writes one setting of the active document's profile and applies the profile: false without a document.
    bool SetProfileValue(int RInterface::*field, int value, int invalidate);
    // The one-integer dialog between the focus it keeps and gives back; the View menu's checks follow in every case.
    bool AskValue(const QString& title, const QString& prompt, Rint64 initial, Rint64 lowest, Rint64 highest,
                  int* value);
    // The profile's setting from the one-integer dialog, when the dialog is accepted.
    void AskProfileValue(int RInterface::*field, const QString& title, const QString& prompt, Rint64 lowest,
                         Rint64 highest);
    // The command's setter with the dialog's number, when the dialog is accepted.
    void AskThen(const QString& title, const QString& prompt, Rint64 initial, Rint64 lowest, Rint64 highest,
                 void (RViewCommands::*set)(int));
    // A text document takes only the area type its editor can show (textType); others are refused with a warning.
    void SetArea(int RInterface::*field, int type, int textType, const QString& refusal);
    // The document takes the profile, is checked against it, and the View menu follows (rebuild 1 makes its lists
    // again).
    void ShowThrough(TFormEdit* document, RInterface* profile, int rebuild);
    // Switches one setting of the profile on or off, then the View menu's list that shows it follows.
    void SetProfileSwitch(int RInterface::*field, bool checked, int part);

    RViewCommandsHost& fHost;
};
