// The status bar's fields filled from the active document.

#include "FormEdit.h"
#include "RCharSet.h"
#include "RConfig.h"
#include "REditZyq.h"
#include "RFile.h"
#include "RInterface.h"
#include "RLinefeeds.h"
#include "RStatusBar.h"
#include "RStatusBarHost.h"
#include "RStatusLabel.h"
#include "RUtilPath.h"

#include <cmath>

namespace {

bool IsWideCharSet(const RCharSet* set)
{
    return set && set->fUnitSize > 1;
}

// The text view's line index, or null in a hex view.
RLinefeeds* TextLinefeeds(TFormEdit* document)
{
    return document && document->IsTextMode() ? document->GetLinefeeds() : nullptr;
}

const char* LinefeedKindText(int kind)
{
    switch (kind) {
    case 1:
    case 5:
    case 7:
        return "LF";
    case 2:
    case 6:
    case 9:
        return "CRLF";
    case 3:
    case 8:
        return "CR";
    case 4:
    case 10:
        return "NEL";
    case 11:
        return "FF";
    case 12:
        return "LS";
    case 13:
        return "PS";
    default:
        return "";
    }
}

} // namespace

QString RStatusBar::StatusLinefeedText(int kind)
{
    return QString::fromLatin1(LinefeedKindText(kind));
}

void RStatusBar::UpdateStatusBar()
{
    UpdateStatusBarPosition();
    UpdateStatusBarValue();
    UpdateStatusBarSize();
    UpdateStatusBarOffset();
    UpdateStatusBarInterface();
    UpdateStatusBarSyntax();
    UpdateStatusBarCharSet();
    UpdateStatusBarLinefeeds();
    UpdateStatusBarTabs();
    UpdateStatusBarReload();
    UpdateStatusBarRecovery();
    UpdateStatusBarClipboard();
    UpdateStatusBarEndian();
    UpdateStatusBarInsert();
}

void RStatusBar::UpdateStatusBarPosition()
{
    char text[kTextBufferSize];
    const int length = WritePositionNumber(text, true);
    if (length >= 0) {
        SetStatusBarText(kStatusPosition, text, length);
    } else {
        QString prefix;
        SetStatusBarLabel(kStatusPosition, GetStatusBarPositionText(prefix, true), QString());
    }
    // The Find Results grid follows the cursor to the hit under it.
    if (gEdit)
        fHost.CursorShown(gEdit->GetCursorPos());
}

void RStatusBar::UpdateStatusBarValue()
{
    TFormEdit* document = gEdit;
    const RInterface* profile = document ? document->GetInterface() : nullptr;
    RFile* file = document ? document->GetFile() : nullptr;
    if (!profile || !file) {
        SetStatusBarLabel(kStatusValue, QString(), QString());
        return;
    }
    const Rint64 selSize = document->GetSelSize();
    if (selSize > 0) {
        REditZyq* editor = document->GetCurrentEditor();
        const Rint64 selStart = document->GetSelStart();
        QString text;
        if (editor && editor->HasColumnSelection()) {
            const long long lines = editor->PosToLine(selStart + selSize) - editor->PosToLine(selStart) + 1;
            const double width = editor->GetColumnWidth();
            const int columns =
                document->IsTextMode() ? int(std::lround(width / editor->GetCharWidthForSize(1))) : int(width);
            text = QStringLiteral("%1 lines, %2 cols").arg(lines).arg(columns);
        } else {
            const int format = profile->fStatusSelection;
            char buffer[kTextBufferSize] = {};
            if (format == 4 && TextLinefeeds(document)) {
                const long long lines = document->PosToLine(selStart + selSize - 1) - document->PosToLine(selStart) + 1;
                if (lines > 1) {
                    text = QStringLiteral("%1 lines").arg(lines);
                } else {
                    StatusValueToString(buffer, selSize, 2, 0);
                    text = QString::fromLatin1(buffer) + QStringLiteral(" bytes");
                }
            } else {
                StatusValueToString(buffer, selSize, format == 4 ? 2 : format, 0);
                text = QString::fromLatin1(buffer);
            }
        }
        SetStatusBarLabel(kStatusValue, QStringLiteral("Sel: ") + text, QString());
        return;
    }
    const Rint64 position = document->GetCursorPos();
    const int format = profile->fStatusValue;
    // Past the last byte there is nothing to read.
    if (position < 0 || position >= file->GetSize() || format == 7) {
        SetStatusBarLabel(kStatusValue, QString(), QString());
        return;
    }
    unsigned char byte = 0;
    if (file->ReadBytes(position, 1, &byte, 1) != 1) {
        SetStatusBarLabel(kStatusValue, QString(), QString());
        return;
    }
    char text[kTextBufferSize];
    SetStatusBarText(kStatusValue, text, WriteStatusByteText(text, byte, format, "Val: "));
}

void RStatusBar::UpdateStatusBarSize()
{
    if (!gEdit || !gEdit->GetFile() || !gEdit->GetInterface()) {
        SetStatusBarLabel(kStatusSize, QString(), QString());
        return;
    }
    RFile* file = gEdit->GetFile();
    QString text = QStringLiteral("Size: ") + GetStatusBarSizeText();
    if (file->GetSize() != file->GetSizeAtOpen())
        text += QLatin1Char('*');
    SetStatusBarLabel(kStatusSize, text, QString());
}

void RStatusBar::UpdateStatusBarOffset()
{
    const bool shown = gEdit && gEdit->GetStartingAddress() > 0;
    SetStatusBarLabel(kStatusOffset, shown ? QStringLiteral("OFFSET") : QString(), QString());
}

void RStatusBar::UpdateStatusBarInterface()
{
    const RInterface* profile = gEdit ? gEdit->GetInterface() : nullptr;
    SetStatusBarLabel(kStatusInterface, profile ? R_RemoveAmpersand(profile->fName) : QString(), QString());
    // A document that switches between hex and text leaves the find bar's types behind.
    fHost.ProfileShown();
}

void RStatusBar::UpdateStatusBarSyntax()
{
    if (!gEdit || !gEdit->IsTextMode()) {
        SetStatusBarLabel(kStatusSyntax, QString(), QString());
        return;
    }
    const int id = gEdit->GetSyntaxID();
    QString text = id >= 0 ? fHost.SyntaxName(id) : QString();
    if (text.isEmpty()) {
        const QString active = gEdit->GetActiveTemplate();
        text = active.isEmpty() ? QStringLiteral("Plain") : R_GetBaseNameNoExt(active) + QStringLiteral("(Template)");
    }
    SetStatusBarLabel(kStatusSyntax, text, QString());
}

void RStatusBar::UpdateStatusBarCharSet()
{
    const RCharSet* set = gEdit ? gEdit->GetCharSet() : nullptr;
    if (!set) {
        SetStatusBarLabel(kStatusCharSet, QString(), QString());
        return;
    }
    QString text = set->fStatusText;
    if (gEdit->GetBOMSize() > 0)
        text += QStringLiteral("+B");
    SetStatusBarLabel(kStatusCharSet, text, QString());
}

void RStatusBar::UpdateStatusBarLinefeeds()
{
    RLinefeeds* linefeeds = TextLinefeeds(gEdit);
    const QString text = linefeeds ? StatusLinefeedText(linefeeds->GetLinefeedTypeOrDefault()) : QString();
    SetStatusBarLabel(kStatusLinefeeds, text, QString());
}

void RStatusBar::UpdateStatusBarTabs()
{
    RStatusLabel* label = fStatusLabels[kStatusTabs];
    const RInterface* profile = gEdit ? gEdit->GetInterface() : nullptr;
    RLinefeeds* linefeeds = TextLinefeeds(gEdit);
    // The gap closes the group that ends with the last visible one of Tabs and Endian.
    if (label && gEdit)
        label->fRightInset = !gEdit->IsTextMode() || IsWideCharSet(gEdit->GetCharSet()) ? 0 : 18;
    if (!profile || !linefeeds) {
        SetStatusBarLabel(kStatusTabs, QString(), QString());
        return;
    }
    const QString text =
        (profile->fInsertSpaces ? QStringLiteral("SPC%1") : QStringLiteral("TAB%1")).arg(profile->fTabSize);
    SetStatusBarLabel(kStatusTabs, text, QString());
}

void RStatusBar::UpdateStatusBarEndian()
{
    const RInterface* profile = gEdit ? gEdit->GetInterface() : nullptr;
    if (!profile || (gEdit->IsTextMode() && !IsWideCharSet(gEdit->GetCharSet()))) {
        SetStatusBarLabel(kStatusEndian, QString(), QString());
        return;
    }
    QString text;
    if (gEdit->GetEndian() != 0)
        text = QStringLiteral("BIG");
    else if (profile->fSwapLittleHexBytes && !gEdit->IsTextMode() && gEdit->GetGroupBy() > 1)
        text = QStringLiteral("LIT<>");
    else
        text = QStringLiteral("LIT");
    SetStatusBarLabel(kStatusEndian, text, QString());
}

void RStatusBar::UpdateStatusBarReload()
{
    if (!fReloadingModifiedFiles) {
        SetStatusBarLabel(kStatusReload, QString(), QString());
        return;
    }
    SetStatusBarLabel(kStatusReload, QString(),
                      IsStatusBarDarkThemed() ? QStringLiteral("ManageReload.png")
                                              : QStringLiteral("ManageReloadLt.png"));
}

void RStatusBar::UpdateStatusBarRecovery()
{
    RFile* file = gEdit ? gEdit->GetFile() : nullptr;
    if (!file || !gConfig || !gConfig->fRecoveryOn) {
        if (fRecoveryState != 0) {
            fRecoveryState = 0;
            SetStatusBarLabel(kStatusRecovery, QString(), QString());
        }
        return;
    }
    const int state = file->GetRecoveryState();
    if (state == fRecoveryState)
        return;
    fRecoveryState = state;
    const bool dark = IsStatusBarDarkThemed();
    QString icon;
    switch (state) {
    case 1:
        icon = dark ? QStringLiteral("RecoveryPend.png") : QStringLiteral("RecoveryPendLt.png");
        break;
    case 2:
    case 3:
        icon = dark ? QStringLiteral("Recovery.png") : QStringLiteral("RecoveryLt.png");
        break;
    case 4:
        icon = QStringLiteral("RecoveryError.png");
        break;
    default:
        break;
    }
    SetStatusBarLabel(kStatusRecovery, QString(), icon);
}

void RStatusBar::UpdateStatusBarClipboard()
{
    const int index = fHost.ClipboardIndex();
    if (index >= 1 && index <= 9)
        SetStatusBarLabel(kStatusClipboard, QString::number(index), QString());
    else
        SetStatusBarLabel(kStatusClipboard, QString(),
                          IsStatusBarDarkThemed() ? QStringLiteral("Clipboard.png")
                                                  : QStringLiteral("ClipboardLt.png"));
}

void RStatusBar::UpdateStatusBarInsert()
{
    const bool hex = gEdit && !gEdit->IsTextMode();
    const int insert = fHost.InsertMode(hex);
    SetStatusBarLabel(kStatusInsert, insert ? QStringLiteral("INS") : QStringLiteral("OVR"), QString());
}
