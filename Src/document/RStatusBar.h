#pragma once

#include "RTextAdvanceCache.h"
#include "RTypes.h"

#include <QObject>
#include <QString>

class QPoint;
class QProgressBar;
class QStatusBar;
class QToolButton;
class RStatusBarHost;
class RStatusLabel;

// The frame window's status bar: fifteen fields filled from the active document (gEdit), the message field's holds,
// warnings and overrides, and the progress bar of long operations. The frame makes it on its status bar once the
// fields' menus exist and reaches the commands behind the fields through the host.
// Main thread only; other threads reach it through RMainThreadBridge and the two refresh signals below.
//
// To add a field: a number before kNumStatusFields (the fields sit in the bar in this order), its tool tip in
// UpdateStatusBarToolTips, an UpdateStatusBar* that sets its text through SetStatusBarLabel, called from
// UpdateStatusBar; its menu or click, if any, comes from the host.
class RStatusBar : public QObject
{
    Q_OBJECT

public:
    enum
    {
        kStatusMessage = 0,
        kStatusPosition,
        kStatusValue,
        kStatusSize,
        kStatusOffset,
        kStatusInterface,
        kStatusSyntax,
        kStatusCharSet,
        kStatusLinefeeds,
        kStatusTabs,
        kStatusEndian,
        kStatusReload,
        kStatusRecovery,
        kStatusClipboard,
        kStatusInsert,
        kNumStatusFields
    };
    // The size of the buffers the number texts are written into.
    static constexpr int kTextBufferSize = 256;

    // Builds the fifteen fields on bar; the host's field menus exist before.
    RStatusBar(QStatusBar* bar, RStatusBarHost& host);
    ~RStatusBar() override;

    // ---- Number texts ----
    // Writes the value in a status-bar format code into buffer (callers pass kTextBufferSize bytes); codes 5 and 6
    // use the active view's sector size. Writes nothing for code 7 and for codes outside 0 to 9.
    static void StatusValueToString(char* buffer, Rint64 value, int format, int commas);
    // The same with the sector size given; a size below 1 writes codes 5 and 6 as codes 0 and 1 do. The length
    // written.
    static int StatusValueToString(char* buffer, int bufferSize, Rint64 value, int format, int commas,
                                   Rint64 sectorSize);
    // The Value field's text for one byte in a value format (0, 1, 2 or 10) after lead; lead alone (empty without
    // one) for any other format.
    static QString StatusByteText(int byte, int format, const char* lead = "");
    // The Linefeeds field's name of a linefeed kind; empty for none and unknown kinds.
    static QString StatusLinefeedText(int kind);
    // The Position text of the active document; prefix becomes "Pos", "Start" or empty. Labelled: the field's
    // whole text, "prefix: text" (the text alone without a prefix).
    static QString GetStatusBarPositionText(QString& prefix, bool labelled = false);
    // The Size text of the active file.
    static QString GetStatusBarSizeText();

    // ---- Fields ----
    RStatusLabel* GetStatusLabel(int index) const;
    // The icon a field shows, by its resource name; empty for none.
    QString GetStatusIconName(int index) const;
    // Text and icon (a name under the icon resources, or empty) of one field, with its width and visibility.
    void SetStatusBarLabel(int index, const QString& text, const QString& iconName);
    void CheckStatusPanelSizes();
    void UpdateStatusBarToolTips();
    // Every field, from the active document.
    void UpdateStatusBar();
    void UpdateStatusBarPosition();
    void UpdateStatusBarValue();
    void UpdateStatusBarSize();
    void UpdateStatusBarOffset();
    void UpdateStatusBarInterface();
    void UpdateStatusBarSyntax();
    void UpdateStatusBarCharSet();
    void UpdateStatusBarLinefeeds();
    void UpdateStatusBarTabs();
    void UpdateStatusBarEndian();
    void UpdateStatusBarReload();
    void UpdateStatusBarRecovery();
    void UpdateStatusBarClipboard();
    void UpdateStatusBarInsert();
    void SetReloadingModifiedFiles(int on);
    int IsStatusBarDarkThemed() const;
    // The theme's colours for the message's warnings and the fields' hover, and the icons of the theme's shade.
    void ApplyTheme();
    // A field's menu is about to open: the Linefeeds field lists the conversions of the document's character set,
    // the others take the host's commands.
    void FieldMenuAboutToShow(int field);

    // ---- Messages: holds, warnings and overrides of field 0 ----
    void ShowStatusMessage(const QString& text, int hold);
    void ShowStatusWarning(const QString& text, int holdMs, int respectHold);
    // Shown in place of the message until an empty override gives the message back.
    void ShowStatusOverride(const QString& text);
    const QString& GetStatusOverride() const { return fStatusOverride; }
    void ReplaceStatusMessage(const QString& text, int hold);
    // Replaces the message through any hold with text as a plain message, no warning.
    void ReplaceWithPlainMessage(const QString& text);
    void ClearStatusMessage();
    QString GetStatusMessage() const;
    bool GetHighlightStatusBar() const;
    void SetHighlightStatusBar(int highlight);
    void ProjectShowStatusMessage(int count, int folders, int removed);
    // The clock of the message holds, milliseconds; null restores R_GetTime. For tests.
    using StatusClock = Ruint64 (*)();
    static void SetStatusClock(StatusClock clock);

    // ---- Progress of long operations in place of the Size, Offset and Edit As fields ----
    bool IsProgressVisible() const { return fProgressVisible != 0; }
    void SetProgressVisible(int show, int cancel);
    // Shows, hides and fills the bar from the running operations' progress.
    void On_UpdateProgressBar();
    // 1 after asking the main thread's running operation to stop, else 0.
    int DoCancel();
    QProgressBar* GetProgressBar() const { return fProgressBar; }
    QToolButton* GetProgressCancelButton() const { return fProgressCancel; }

    // Set while a save writes: its progress on the main thread offers Cancel on the bar.
    int fSaveCancel = 0;

signals:
    // Queued from other threads: refresh Size and Value (the argument is not read), or the character set.
    void onUpdateStatusBar(int flag);
    void onUpdateStatusBarCharSet();

public slots:
    void On_UpdateStatusBar(int flag);
    void On_UpdateStatusBarCharSet();
    void On_ButtonProgressCancel_clicked();

private:
    // StatusByteText into buffer (kTextBufferSize bytes); the length, 0 for none.
    static int WriteStatusByteText(char* buffer, int byte, int format, const char* lead);
    // The number forms of GetStatusBarPositionText into buffer (kTextBufferSize bytes): the length, 0 for none,
    // -1 for the line forms, which only the QString one writes.
    static int WritePositionNumber(char* buffer, bool labelled);
    // SetStatusBarLabel without an icon for a Latin-1 text, in a string of the field's own once the field has let
    // go of it: Position and Value change on every cursor move.
    void SetStatusBarText(int index, const char* text, int length);
    // Shows the field's text (fStatusTexts) and icon, measuring its width when changed or its inset did.
    void ShowFieldText(int index, RStatusLabel* label, bool changed);
    void ConvertLinefeeds(const QString& name);

    QStatusBar* fBar;
    RStatusBarHost& fHost;
    RStatusLabel* fStatusLabels[kNumStatusFields] = {};
    QString fStatusIcons[kNumStatusFields];
    // The text each field was last given, and a string SetStatusBarText writes the next one into.
    QString fStatusTexts[kNumStatusFields];
    QString fSpareTexts[kNumStatusFields];
    // The trailing gap each field was last measured with; -1 before the first measure.
    int fStatusInsets[kNumStatusFields] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    // Widths of the Position and Value texts, estimated so that most cursor moves shape nothing.
    RTextAdvanceCache fStatusAdvances;
    int fRecoveryState = 0;
    int fReloadingModifiedFiles = 0;
    QString fStatusMessage;
    int fStatusWarning = 0;
    // Unsigned 32-bit so that the hold survives the clock wrapping.
    quint32 fStatusHoldStart = 0;
    int fStatusHoldLength = 0;
    QString fStatusOverride;
    QProgressBar* fProgressBar = nullptr;
    QToolButton* fProgressCancel = nullptr;
    int fProgressVisible = 0;
    int fCancelVisible = 0;
};
