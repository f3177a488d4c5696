#include "RViewCommands.h"

#include "FormEdit.h"
#include "FormMiniMapOptions.h"
#include "FormSelect.h"
#include "RCharSet.h"
#include "RConfig.h"
#include "RFile.h"
#include "RFontDialog.h"
#include "RHighlight.h"
#include "RInterface.h"
#include "RMessages.h"
#include "RUtilPath.h"
#include "RViewCommandsHost.h"

#include <QDialog>

namespace {

// The new font of a size step: 1 enlarge, -1 shrink (never below 2 points), 0 the base font's size, 2 the base font.
// A font sized in pixels keeps its size on Enlarge.
QFont StepFont(QFont font, int mode, const QFont& base)
{
    const int size = font.pointSize();
    if (mode == -1) {
        if (size > 2)
            font.setPointSize(size - 1);
    } else if (mode == 1) {
        if (size > 0)
            font.setPointSize(size + 1);
    } else if (mode == 0) {
        font.setPointSize(base.pointSize());
    } else if (mode == 2) {
        font = base;
    }
    return font;
}

QString FontText(const QFont& font)
{
    return font.family() + QLatin1Char(' ') + QString::number(font.pointSize());
}

} // namespace

RInterface* RViewCommands::ActiveProfile()
{
    TFormEdit* document = fHost.ActiveDocument();
    return document ? document->GetInterface() : nullptr;
}

bool RViewCommands::SetStatusField(int RInterface::*field, int value)
{
    RInterface* profile = ActiveProfile();
    if (!profile)
        return false;
    profile->*field = value;
    fHost.UpdateStatus(RViewCommandsHost::kStatusAll);
    fHost.UpdateViewMenu(0);
    return true;
}

void RViewCommands::SetStatusFormat(int RInterface::*field, int format)
{
    if (SetStatusField(field, format))
        fHost.ReturnFocus();
}

bool RViewCommands::SetProfileValue(int RInterface::*field, int value, int invalidate)
{
    RInterface* profile = ActiveProfile();
    if (!profile)
        return false;
    profile->*field = value;
    fHost.ApplyProfile(profile, invalidate);
    return true;
}

void RViewCommands::SetProfileSwitch(int RInterface::*field, bool checked, int part)
{
    if (!SetProfileValue(field, checked ? 1 : 0, 0))
        return;
    fHost.UpdateMenuPart(RViewCommandsHost::MenuParts(part));
    fHost.ReturnFocus();
}

bool RViewCommands::AskValue(const QString& title, const QString& prompt, Rint64 initial, Rint64 lowest, Rint64 highest,
                             int* value)
{
    fHost.SaveFocus();
    Rint64 read = 0;
    const bool accepted =
        fHost.AskNumber(title, prompt, initial, lowest, highest, &read) && read >= lowest && read <= highest;
    if (accepted)
        *value = int(read);
    fHost.ReturnFocus();
    fHost.UpdateViewMenu(0);
    return accepted;
}

void RViewCommands::AskProfileValue(int RInterface::*field, const QString& title, const QString& prompt, Rint64 lowest,
                                    Rint64 highest)
{
    RInterface* profile = ActiveProfile();
    if (!profile)
        return;
    int value = 0;
    if (AskValue(title, prompt, profile->*field, lowest, highest, &value))
        SetProfileValue(field, value, 0);
}

void RViewCommands::AskThen(const QString& title, const QString& prompt, Rint64 initial, Rint64 lowest, Rint64 highest,
                            void (RViewCommands::*set)(int))
{
    int value = 0;
    if (AskValue(title, prompt, initial, lowest, highest, &value))
        (this->*set)(value);
}

// ---- status bar formats ----

void RViewCommands::SetStatusSizeCommas(bool checked)
{
    SetStatusField(&RInterface::fStatusSizeCommas, checked ? 1 : 0);
}

// ---- hex layout ----

void RViewCommands::SetAddressFormat(int format)
{
    SetProfileValue(&RInterface::fAddressType, format, 0);
}

void RViewCommands::SetAddressesShown(bool checked)
{
    SetProfileValue(&RInterface::fAddressAutoHide, checked ? 0 : 1, 0);
}

void RViewCommands::SetWidth(int bytes)
{
    TFormEdit* document = fHost.ActiveDocument();
    RInterface* profile = ActiveProfile();
    if (!profile)
        return;
    if (profile->fName == QLatin1String("&Text")) {
        R_ShowError(QStringLiteral("Linefeeds for the 'Text' Edit As must have a non-fixed width. Choose another Edit "
                                   "As using 'View > Edit As'."));
        fHost.UpdateViewMenu(0);
        return;
    }
    if (!profile->IsHexInterface())
        return;
    if (document->GetBytesPerLine() >= 0)
        document->SetBytesPerLine(bytes);
    else
        profile->fBytesPerLine = bytes;
    fHost.ApplyProfile(profile, 0);
}

void RViewCommands::SetWidthDefault(bool checked)
{
    TFormEdit* document = fHost.ActiveDocument();
    RInterface* profile = ActiveProfile();
    if (!profile)
        return;
    document->SetBytesPerLine(checked ? -1 : profile->fBytesPerLine);
    document->ApplyInterface(0);
    fHost.UpdateViewMenu(0);
}

void RViewCommands::AskWidth()
{
    if (TFormEdit* document = fHost.ActiveDocument())
        AskThen(QStringLiteral("Custom Width"), QStringLiteral("Enter the number of bytes per row:"),
                document->GetDataWidth(), 0, 16384, &RViewCommands::SetWidth);
}

void RViewCommands::SetLeftArea(int type)
{
    SetArea(&RInterface::fTypeLeft, type, 1,
            QStringLiteral("Currently, text editing is only supported using the char data type."));
}

void RViewCommands::SetRightArea(int type)
{
    SetArea(&RInterface::fTypeRight, type, -1,
            QStringLiteral("The right area must be hidden while in text editing mode. Choose another Edit As."));
}

void RViewCommands::SetArea(int RInterface::*field, int type, int textType, const QString& refusal)
{
    TFormEdit* document = fHost.ActiveDocument();
    if (!document || !document->GetInterface())
        return;
    if (document->HasTextInterface() && type != textType) {
        R_ShowWarning(refusal);
        fHost.UpdateViewMenu(0);
        return;
    }
    SetProfileValue(field, type, 0);
}

void RViewCommands::SetGroupBy(int bytes)
{
    if (SetProfileValue(&RInterface::fGroupBy, bytes, 0))
        fHost.UpdateStatus(RViewCommandsHost::kStatusAll);
}

void RViewCommands::AskGroupBy()
{
    // A group of no bytes would leave the row layout nothing to divide by.
    if (TFormEdit* document = fHost.ActiveDocument())
        AskThen(QStringLiteral("Custom Group By"), QStringLiteral("Enter the number of bytes to group by:"),
                document->GetGroupBy(), 1, 16384, &RViewCommands::SetGroupBy);
}

void RViewCommands::SetDivisionLines(int bytes)
{
    SetProfileValue(&RInterface::fDivisionLines, bytes, 0);
}

void RViewCommands::AskDivisionLines()
{
    if (TFormEdit* document = fHost.ActiveDocument())
        AskThen(QStringLiteral("Custom Division Lines"),
                QStringLiteral("Enter the number of bytes between division lines:"), document->GetDivisionLines(), 0,
                2147483647, &RViewCommands::SetDivisionLines);
}

void RViewCommands::AskDivisionOffset()
{
    AskProfileValue(&RInterface::fDivisionLinesOffset, QStringLiteral("Custom Division Starting Offset"),
                    QStringLiteral("Enter the starting address of the division lines:"), 0, 2147483647);
}

void RViewCommands::ToggleSectorLines()
{
    if (RInterface* profile = ActiveProfile())
        SetProfileValue(&RInterface::fSectorLines, profile->fSectorLines ? 0 : 1, 0);
}

void RViewCommands::AskSectorSize()
{
    if (!ActiveProfile())
        return;
    RFile* file = fHost.ActiveDocument()->GetFile();
    if (file && file->GetSectorSize() > 0) {
        R_ShowWarning(QStringLiteral("Sector size for this drive is fixed at %1 and cannot be changed.")
                          .arg(file->GetSectorSize()));
        return;
    }
    AskProfileValue(&RInterface::fSectorSize, QStringLiteral("Custom Sector Size"),
                    QStringLiteral("Enter the number of bytes per sector:"), 1, 2147483647);
}

void RViewCommands::AskSectorOffset()
{
    if (!ActiveProfile())
        return;
    RFile* file = fHost.ActiveDocument()->GetFile();
    if (file && file->GetSectorSize() > 0) {
        R_ShowWarning(QStringLiteral("Sector offset for this drive is fixed at 0 and cannot be changed."));
        return;
    }
    AskProfileValue(&RInterface::fSectorLinesOffset, QStringLiteral("Sector Starting Offset Size"),
                    QStringLiteral("Enter the starting address of the sector lines:"), 0, 2147483647);
}

void RViewCommands::SetEndian(int bigEndian)
{
    TFormEdit* document = fHost.ActiveDocument();
    RInterface* profile = ActiveProfile();
    if (!profile)
        return;
    profile->fEndian = bigEndian;
    document->SetEndian(bigEndian);
    fHost.ApplyProfile(profile, 0);
    // Applying may run events that close documents: the active one now, if any.
    fHost.ByteOrderChanged(fHost.ActiveDocument());
    fHost.ReturnFocus();
}

void RViewCommands::ToggleEndian()
{
    fHost.HideFloatingFileBar();
    if (TFormEdit* document = fHost.ActiveDocument())
        SetEndian(document->GetEndian() ? 0 : 1);
}

void RViewCommands::ToggleRuler()
{
    if (RInterface* profile = ActiveProfile())
        SetProfileValue(&RInterface::fRulerShow, profile->fRulerShow ? 0 : 1, 0);
}

void RViewCommands::SetRulerLabels(bool checked)
{
    SetProfileValue(&RInterface::fRulerShowLabels, checked ? 1 : 0, 0);
}

void RViewCommands::SetRulerArrows(bool checked)
{
    SetProfileValue(&RInterface::fRulerShowArrows, checked ? 1 : 0, 0);
}

void RViewCommands::SetRulerUnits(int units)
{
    SetProfileValue(&RInterface::fRulerUnits, units, 0);
}

void RViewCommands::AskStartingAddress()
{
    TFormEdit* document = fHost.ActiveDocument();
    RFile* file = document ? document->GetFile() : nullptr;
    if (!file)
        return;
    if (file->GetSourceKind() == RFile::kProcess) {
        R_ShowError(QStringLiteral("Cannot currently set the starting address for processes."));
        return;
    }
    TFormSelect* dialog = fHost.StartingAddressDialog();
    dialog->Setup(TFormSelect::kStartingAddress, document->GetStartingAddress(), -1, file->GetSize());
    fHost.SaveFocus();
    const bool accepted = dialog->exec() == QDialog::Accepted;
    // The document may have closed while the dialog was open: the address goes to the active one.
    document = fHost.ActiveDocument();
    const Rint64 start = accepted && document ? dialog->GetStart() : -1;
    if (start >= 0) {
        document->SetStartingAddress(start, 0);
        fHost.StartingAddressChanged();
    }
    fHost.ReturnFocus();
}

void RViewCommands::ClearStartingAddress()
{
    if (TFormEdit* document = fHost.ActiveDocument()) {
        document->SetStartingAddress(0, 0);
        fHost.StartingAddressChanged();
    }
}

// ---- text layout ----

void RViewCommands::SetTabSize(int size)
{
    if (!SetProfileValue(&RInterface::fTabSize, size, 1))
        return;
    fHost.UpdateStatus(RViewCommandsHost::kStatusPosition);
    fHost.ReturnFocus();
}

void RViewCommands::AskTabSize()
{
    // Tab stops are taken modulo the size: a size below 1 has none.
    if (RInterface* profile = ActiveProfile())
        AskThen(QStringLiteral("Custom Tab Size"), QStringLiteral("Enter the number of characters per tab:"),
                profile->fTabSize, 1, 65535, &RViewCommands::SetTabSize);
}

void RViewCommands::SetIndentSize(int size)
{
    if (SetProfileValue(&RInterface::fIndentSize, size, 1))
        fHost.ReturnFocus();
}

void RViewCommands::AskIndentSize()
{
    if (RInterface* profile = ActiveProfile())
        AskThen(QStringLiteral("Custom Indent Size"),
                QStringLiteral("Enter the number of characters to indent when the Tab key is pressed:"),
                profile->fIndentSize, 0, 65535, &RViewCommands::SetIndentSize);
}

void RViewCommands::SetInsertTabs(bool checked)
{
    SetInsertSpaces(!checked);
}

void RViewCommands::SetInsertSpaces(bool checked)
{
    RInterface* profile = ActiveProfile();
    if (!profile)
        return;
    profile->fInsertSpaces = checked ? 1 : 0;
    fHost.UpdateViewMenu(0);
    fHost.UpdateStatus(RViewCommandsHost::kStatusTabs);
    fHost.ReturnFocus();
}

void RViewCommands::SetAutoIndent(bool checked)
{
    RInterface* profile = ActiveProfile();
    if (!profile)
        return;
    // Read when a line break is typed: nothing to re-apply.
    profile->fAutoIndent = checked ? 1 : 0;
    fHost.ReturnFocus();
}

void RViewCommands::SetWhitespace(bool checked)
{
    if (SetProfileValue(&RInterface::fShowWhitespace, checked ? 1 : 0, 1))
        fHost.ReturnFocus();
}

void RViewCommands::ToggleWordWrap()
{
    fHost.HideFloatingFileBar();
    TFormEdit* document = fHost.ActiveDocument();
    if (document && document->HasTextInterface()) {
        document->SetWordWrap(document->GetWordWrap() ? 0 : 1);
        // The editors lay their rows out again only when the profile is applied.
        document->ApplyInterface(0);
    }
    fHost.UpdateViewMenu(0);
    fHost.ReturnFocus();
}

void RViewCommands::SetWordWrapStart(int state)
{
    if (RInterface* profile = ActiveProfile()) {
        profile->fWordWrap = state;
        fHost.UpdateViewMenu(0);
    }
}

void RViewCommands::SetWrapOnLetters(int letters)
{
    SetProfileValue(&RInterface::fWrapOnLetters, letters, 0);
}

void RViewCommands::SetWrapWidth(int column)
{
    SetProfileValue(&RInterface::fWrapWidth, column, 0);
}

void RViewCommands::AskWrapWidth()
{
    if (RInterface* profile = ActiveProfile())
        AskThen(QStringLiteral("Custom Wrap Width"),
                QStringLiteral("Enter the number of the column where wrapping will occur:"),
                profile->fWrapWidth < 0 ? 80 : profile->fWrapWidth, 1, 65535, &RViewCommands::SetWrapWidth);
}

void RViewCommands::SetShowWrapLine(bool checked)
{
    SetProfileValue(&RInterface::fShowWrapLine, checked ? 1 : 0, 0);
}

void RViewCommands::SetMatchBraces(bool checked)
{
    SetProfileSwitch(&RInterface::fMatchBraces, checked, RViewCommandsHost::kListSyntax);
}

void RViewCommands::SetSyntaxLines(bool checked)
{
    SetProfileSwitch(&RInterface::fSyntaxLines, checked, RViewCommandsHost::kListHighlights);
}

void RViewCommands::SetSwapLittleHexBytes(bool checked)
{
    if (!SetProfileValue(&RInterface::fSwapLittleHexBytes, checked ? 1 : 0, 0))
        return;
    fHost.UpdateStatus(RViewCommandsHost::kStatusAll);
    RInterface* profile = ActiveProfile();
    if (checked && profile && profile->fGroupBy == 1)
        R_ShowStatusWarning(
            QStringLiteral("No bytes are swapped unless byte-grouping is used (see 'View > Group By')."));
}

void RViewCommands::SetAutoHighlight(bool checked)
{
    SetProfileSwitch(&RInterface::fAutoHighlight, checked, RViewCommandsHost::kListHighlights);
}

void RViewCommands::SetAutoHighlightMatchCase(bool checked)
{
    SetProfileSwitch(&RInterface::fAutoHighlightMatchCase, checked, RViewCommandsHost::kListHighlights);
}

void RViewCommands::SetAutoHighlightWholeWord(bool checked)
{
    SetProfileSwitch(&RInterface::fAutoHighlightWholeWord, checked, RViewCommandsHost::kListHighlights);
}

// ---- fonts and file bars ----

void RViewCommands::SetUseDefaultFont(bool checked)
{
    SetProfileValue(&RInterface::fUseDefaultFont, checked ? 1 : 0, 0);
}

void RViewCommands::ChooseFont()
{
    TFormEdit* document = fHost.ActiveDocument();
    RInterface* profile = ActiveProfile();
    if (!profile || !gConfig)
        return;
    fHost.SaveFocus();
    const bool own = profile->fUseDefaultFont == 0;
    const bool hex = document->HasHexInterface() != 0;
    QString title;
    QFont initial;
    if (own) {
        title = QStringLiteral("Change Font for Interface '%1'").arg(R_RemoveAmpersand(profile->fName));
        initial = profile->fFont;
    } else if (hex) {
        title = QStringLiteral("Change Default Hex Editor Font");
        initial = gConfig->fHexFont;
    } else {
        title = QStringLiteral("Change Default Text Editor Font");
        initial = gConfig->fTextFont;
    }
    bool ok = false;
    const QFont chosen = RFontDialog::getFont(&ok, initial, fHost.DialogParent(), title);
    if (ok) {
        // The profile may have gone while the dialog was open.
        if (own && ActiveProfile() == profile) {
            profile->SetFont(chosen);
            fHost.ApplyProfile(profile, 1);
        } else if (!own) {
            (hex ? gConfig->fHexFont : gConfig->fTextFont) = chosen;
            fHost.ApplyProfile(nullptr, 1);
        }
    }
    fHost.ReturnFocus();
}

void RViewCommands::AskLineSpacing()
{
    TFormEdit* document = fHost.ActiveDocument();
    RInterface* profile = ActiveProfile();
    if (!profile || !gConfig)
        return;
    const bool own = profile->fUseDefaultFont == 0;
    const bool hex = document->HasHexInterface() != 0;
    int* spacing = own ? &profile->fLineSpacing : hex ? &gConfig->fLineSpacingHex : &gConfig->fLineSpacingText;
    const QString title = own   ? QStringLiteral("Line Spacing")
                          : hex ? QStringLiteral("Default Hex Line Spacing")
                                : QStringLiteral("Default Text Line Spacing");
    int value = 0;
    if (!AskValue(title, QStringLiteral("Enter the extra spacing between each row of the editor in pixels:"), *spacing,
                  0, 100, &value))
        return;
    if (own && ActiveProfile() != profile)
        return;
    *spacing = value;
    fHost.ApplyProfile(own ? profile : nullptr, 1);
}

void RViewCommands::ChangeFontSize(int mode)
{
    if (!gConfig)
        return;
    if (fHost.ResultsGridFocused()) {
        gConfig->fTemplateResultsFont = StepFont(gConfig->fTemplateResultsFont, mode, gConfig->GetBaseInterfaceFont(0));
        R_ShowStatusMessage(
            QStringLiteral("Changed Template Results font to '%1'.").arg(FontText(gConfig->fTemplateResultsFont)));
        fHost.ApplyResultsFonts();
        return;
    }
    TFormEdit* document = fHost.ActiveDocument();
    RInterface* profile = ActiveProfile();
    if (!profile)
        return;
    const bool hex = document->HasHexInterface() != 0;
    const QFont base = hex ? gConfig->GetBaseHexFont(0) : gConfig->GetBaseTextFont(0);
    QString word;
    QFont font;
    if (profile->fUseDefaultFont) {
        QFont& stored = hex ? gConfig->fHexFont : gConfig->fTextFont;
        stored = StepFont(stored, mode, base);
        font = stored;
        word = hex ? QStringLiteral("default hex editor font") : QStringLiteral("default text editor font");
        fHost.ApplyProfile(nullptr, 0);
    } else {
        font = StepFont(profile->fFont, mode, base);
        profile->SetFont(font);
        word = QStringLiteral("font");
        fHost.ApplyProfile(profile, 0);
    }
    R_ShowStatusMessage(QStringLiteral("Changed %1 to '%2'.").arg(word, FontText(font)));
}

void RViewCommands::ToggleOldFileBar()
{
    TFormEdit* document = fHost.ActiveDocument();
    if (!document || !gConfig)
        return;
    int& shown = document->IsScript() || document->IsTemplate() ? gConfig->fOldFileBarScripts : gConfig->fOldFileBar;
    shown = shown ? 0 : 1;
    fHost.ApplyProfile(nullptr, 0);
    fHost.ReturnFocus();
}

void RViewCommands::SetFileBarRun(bool checked)
{
    if (!gConfig)
        return;
    gConfig->fFileBarRun = checked ? 1 : 0;
    fHost.ApplyProfile(nullptr, 0);
}

void RViewCommands::SetFileBarRepository(bool checked)
{
    if (!gConfig)
        return;
    gConfig->fFileBarRepository = checked ? 1 : 0;
    fHost.ApplyProfile(nullptr, 0);
}

void RViewCommands::SetFileBarDebug(bool checked)
{
    if (!gConfig)
        return;
    gConfig->fFileBarDebug = checked ? 1 : 0;
    fHost.ApplyProfile(nullptr, 0);
}

// ---- profiles, character sets, highlights and panels ----

void RViewCommands::ShowThrough(TFormEdit* document, RInterface* profile, int rebuild)
{
    document->SetInterface(profile, 0);
    document->ApplyInterface(0);
    fHost.CheckProfile(document);
    fHost.UpdateViewMenu(rebuild);
}

void RViewCommands::ToggleHexProfile()
{
    fHost.HideFloatingFileBar();
    TFormEdit* document = fHost.ActiveDocument();
    if (!ActiveProfile() || !gConfig)
        return;
    const bool fromHex = document->HasHexInterface() != 0;
    const int id = fromHex ? document->GetTextInterfaceID() : document->GetHexInterfaceID();
    RInterface* target = id == -1 ? nullptr : gConfig->FindInterface(id);
    if (!target)
        target = fHost.FirstProfileOfKind(fromHex ? 0 : 1);
    if (!target)
        return;
    ShowThrough(document, target, 1);
    fHost.UpdateMenuPart(RViewCommandsHost::kMenuFormat);
    fHost.ReturnFocus();
}

void RViewCommands::UseProfile(const QString& name)
{
    TFormEdit* document = fHost.ActiveDocument();
    RInterface* profile = gConfig && document ? gConfig->FindInterface(name) : nullptr;
    if (!profile)
        return;
    ShowThrough(document, profile, 0);
    fHost.UpdateMenuPart(RViewCommandsHost::kMenuFormat);
}

void RViewCommands::MakeCustomProfile()
{
    TFormEdit* document = fHost.ActiveDocument();
    RInterface* profile = ActiveProfile();
    RFile* file = document ? document->GetFile() : nullptr;
    if (!profile || !file || !gConfig)
        return;
    RInterface* copy = profile->Copy();
    copy->fStandard = 0;
    copy->fID = gConfig->fNextID++;

    const QString fullName = file->GetName();
    QString name;
    QString mask;
    const int kind = file->GetSourceKind();
    if (kind == RFile::kLogicalDrive || kind == RFile::kPhysicalDrive) {
        name = QStringLiteral("Custom");
        mask = fullName;
    } else if (kind == RFile::kProcess) {
        name = QStringLiteral("Custom");
        mask = QStringLiteral("Process:*");
    } else {
        const QString base = R_GetBaseName(fullName);
        const int dot = base.lastIndexOf(QLatin1Char('.'));
        // A name ending in a dot has no extension: it would give an empty name.
        if (dot >= 0 && dot + 1 < base.size()) {
            name = base.mid(dot + 1);
            mask = QLatin1Char('*') + base.mid(dot);
        } else {
            name = dot + 1 == base.size() && dot >= 0 ? base.left(dot) : base;
            mask = base;
        }
        if (name.isEmpty())
            name = QStringLiteral("Custom");
    }
    // A second profile of the same name could never be chosen: entries find profiles by name.
    copy->fName = gConfig->GetUniqueInterface(name);
    copy->fFileMask = mask;
    gConfig->fInterfaces.Add(copy);

    ShowThrough(document, copy, 1);
}

void RViewCommands::SetUseDefaultCharSet(bool checked)
{
    TFormEdit* document = fHost.ActiveDocument();
    if (!ActiveProfile())
        return;
    document->SetUseDefaultCharSet(checked ? 1 : 0);
    document->ApplyInterface(1);
    fHost.UpdateCharSetList(0);
    fHost.UpdateStatus(RViewCommandsHost::kStatusCharSet);
}

void RViewCommands::SetCharSet(RCharSet* set)
{
    TFormEdit* document = fHost.ActiveDocument();
    RInterface* profile = ActiveProfile();
    if (!set || !profile || !gConfig)
        return;
    if (document->GetUseDefaultCharSet()) {
        profile->fCharSetID = set->GetID();
        fHost.ApplyProfile(profile, 1);
    } else {
        document->SetCharSet(set);
        document->ApplyInterface(1);
        fHost.UpdateViewMenu(0);
    }
    gConfig->MoveCharSetToRecentTop(set);
    fHost.UpdateCharSetList(1);
    fHost.UpdateStatus(RViewCommandsHost::kStatusCharSet);
    fHost.ReturnFocus();
}

void RViewCommands::ToggleHighlight(const QString& name)
{
    TFormEdit* document = fHost.ActiveDocument();
    RInterface* profile = ActiveProfile();
    RHighlight* rule = profile && gConfig ? gConfig->FindHighlight(name) : nullptr;
    if (!rule)
        return;
    const bool inProfile = profile->FindHighlight(rule->fID) != -1;
    const bool inFile = document->FindFileHighlight(rule->fID) != -1;
    const bool on = rule->fScope == 1 ? inProfile : inFile;
    if (on) {
        // Off takes the rule out of both lists, whatever its scope.
        profile->RemoveHighlight(rule->fID);
        document->RemoveFileHighlight(rule->fID);
    } else if (rule->fScope == 1) {
        profile->AddHighlight(rule->fID);
    } else {
        document->AddFileHighlight(rule->fID);
    }
    fHost.ApplyProfile(profile, 0);
    fHost.UpdateMenuPart(RViewCommandsHost::kListHighlights);
    fHost.UpdateMenuPart(RViewCommandsHost::kClearActions);
}

void RViewCommands::ClearFileHighlights()
{
    TFormEdit* document = fHost.ActiveDocument();
    RInterface* profile = ActiveProfile();
    if (!profile)
        return;
    document->ClearFileHighlights();
    fHost.ApplyProfile(profile, 0);
    fHost.UpdateMenuPart(RViewCommandsHost::kListHighlights);
    fHost.UpdateMenuPart(RViewCommandsHost::kClearActions);
}

void RViewCommands::ToggleMiniMap()
{
    RInterface* profile = ActiveProfile();
    if (!profile)
        return;
    profile->fMiniMapShow = profile->fMiniMapShow ? 0 : 1;
    if (profile->fMiniMapShow && profile->fMiniMapWidth <= 3)
        profile->fMiniMapWidth = RInterface::GetMiniMapDefaultWidth(profile->IsHexInterface() ? 0 : 1);
    fHost.ApplyProfile(profile, 0);
}

void RViewCommands::ShowMiniMapOptions()
{
    TFormEdit* document = fHost.ActiveDocument();
    if (!ActiveProfile())
        return;
    TFormMiniMapOptions* dialog = fHost.MiniMapOptionsDialog();
    // Only the document active now hears of the changes.
    QObject::disconnect(dialog, &TFormMiniMapOptions::miniMapUpdated, nullptr, nullptr);
    QObject::connect(dialog, &TFormMiniMapOptions::miniMapUpdated, document,
                     &TFormEdit::On_MiniMapOptions_miniMapUpdated);
    dialog->Display(document->GetInterface(), nullptr, nullptr, 0, 0, nullptr);
}

void RViewCommands::ToggleTemplatePanel()
{
    TFormEdit* document = fHost.ActiveDocument();
    if (ActiveProfile())
        document->ShowTemplatePanel(document->IsTemplateVisible(1) ? 0 : 1);
    fHost.UpdateViewMenu(0);
}

void RViewCommands::ApplyProfileToDocuments(RInterface* profile, int invalidate)
{
    // By index, counting again each pass: applying may run events that open or close documents.
    for (int i = 0; i < gEditList.size(); ++i) {
        TFormEdit* document = gEditList[i];
        if (profile && document->GetInterface() != profile)
            continue;
        document->ApplyInterface(invalidate);
        fHost.CheckProfile(document);
    }
    fHost.UpdateStatus(RViewCommandsHost::kStatusProfile);
    fHost.UpdateViewMenu(0);
}
