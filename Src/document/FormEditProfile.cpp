// How a document takes on an Edit As profile and pushes profile, configuration and theme into its editors,
// rulers, mini maps and panel header; the character set, word wrap and line index that go with the profile.

#include "FormEdit.h"
#include "RBreakpoints.h"
#include "RCharSet.h"
#include "RConfig.h"
#include "RDockHeader.h"
#include "RDocumentFrameLink.h"
#include "REditZyq.h"
#include "RFile.h"
#include "RInterface.h"
#include "RLinefeeds.h"
#include "RMainThreadCall.h"
#include "RMiniMap.h"
#include "RRuler.h"
#include "RScrollAreaZyq.h"
#include "RTableView.h"
#include "RTemplateGrid.h"
#include "RTheme.h"
#include "RVisualizeLink.h"

#include <QFontMetricsF>
#include <QThread>

namespace {

constexpr int kTaggedProfile = 11;

// The configuration's values, or their defaults before a configuration exists.
const RConfigSettings& Settings()
{
    static const RConfigSettings defaults;
    return gConfig ? static_cast<const RConfigSettings&>(*gConfig) : defaults;
}

RColor Slot(int slot)
{
    return gTheme ? gTheme->GetColor(slot) : gColorNone;
}

// Alpha slots hold the alpha itself (0 to 255); a slot without a value is opaque.
int Alpha(int slot)
{
    const RColor value = Slot(slot);
    return value < 0 ? 255 : (value & 0xFF);
}

// The editor options that come from the configuration and the theme; without a theme the colours stay as given.
// The profile's options (debug hints, word highlight, wrap line) and the insert mode are set where those change.
REditOptions ConfigOptions(REditOptions options)
{
    const RConfigSettings& config = Settings();
    options.fHexDisplayFormat = gSettings ? gSettings->hexDisplayFormat : 0;
    options.fWheelRows = config.fMouseWheelLines;
    options.fHomeKeyOption = config.fHomeAlwaysZero;
    options.fMiddleClickOption = config.fPasteMiddleClick;
    options.fAnimatedScrolling = config.fAnimatedScrolling;
    options.fMinimizeHScroll = config.fMinimizeHorizontalScrolling;
    if (!gTheme)
        return options;
    options.fScrollerColors[0] = Slot(235);
    options.fScrollerColors[1] = Slot(236);
    options.fScrollerColors[2] = Slot(237);
    options.fScrollerColors[3] = Alpha(238);
    options.fAddressHighlightColor = Slot(298);
    options.fAddressCursorTextColor = Slot(299);
    options.fAddressHighlightAlpha = Alpha(300);
    options.fFoldLineColor = Slot(302);
    options.fFoldLineAlpha = Alpha(303);
    return options;
}

} // namespace

int TFormEdit::HasHexInterface() const
{
    return fInterface && fInterface->IsHexInterface() ? 1 : 0;
}

int TFormEdit::HasTextInterface() const
{
    return fInterface && !fInterface->IsHexInterface() ? 1 : 0;
}

int TFormEdit::HasTaggedInterface() const
{
    return fInterfaceID == kTaggedProfile ? 1 : 0;
}

int TFormEdit::SetInterface(RInterface* profile, int reset)
{
    bool hadColumnSelection = false;
    int oldText = -1;
    if (reset || !fInterface) {
        fInterface = profile;
        if (profile)
            fEndian = profile->fEndian;
    } else {
        hadColumnSelection = fCurrentEditor && fCurrentEditor->HasColumnSelection();
        oldText = HasTextInterface();
        if (profile != fInterface)
            fInterface = profile;
    }

    if (fInterface) {
        fInterfaceID = fInterface->fID;
        if (fInterface->IsHexInterface())
            fHexInterfaceID = fInterface->fID;
        else
            fTextInterfaceID = fInterface->fID;
    } else {
        fInterfaceID = -1;
    }

    if (IsActiveDocument())
        if (RDocumentFrameLink* link = R_GetDocumentFrameLink()) {
            link->UpdateStatusBarCharSet();
            link->UpdateStatusBarInterface();
            link->UpdateStatusBarSyntax();
        }

    // A column selection means nothing in the other mode: keep only its start.
    if (hadColumnSelection && oldText != HasTextInterface() && fCurrentEditor) {
        const Rint64 start = fCurrentEditor->GetSelStart();
        SetCursor(start, 0, -1, REditZyq::kScrollCentred, 0);
        fCurrentEditor->SetSelection(start, 0, 0, -1);
    }
    return 1;
}

void TFormEdit::ApplyInterface(int invalidate)
{
    if (!RMainThreadCall::InMainThread()) {
        RMainThreadCall::Post(this, [this, invalidate] { ApplyInterface(invalidate); });
        return;
    }
    if (!fInterface)
        return;

    if (fUseDefaultCharSet)
        fCharSetID = fInterface->fCharSetID;
    fCharSet = RCharSet::LocateCharSet(fCharSetID, 0);

    LocateRepositoryID();

    if (HasTextInterface()) {
        if (fLinefeeds && !fLineEditsIndex) {
            fLinefeeds->SetCharSet(fCharSetID, fEndian);
            fLinefeeds->SetPreferredType(fInterface->fDefaultLinefeeds);
        } else {
            CreateLinefeeds();
        }
    }

    ApplyInterface(ScrollArea->Editor, ScrollArea->Ruler, ScrollArea->MiniMap, IsSplitVisible() ? 1 : 0);
    ApplyInterface(ScrollAreaTop->Editor, ScrollAreaTop->Ruler, ScrollAreaTop->MiniMap, 0);
    ResolveHighlighters();

    // A wrap width or state set while the index was made reaches the rows only through a new layout.
    if (ApplyWrapOptions() || (HasTextInterface() && fWordWrap))
        for (REditZyq* editor : {GetMainEditor(), GetSplitEditor()})
            editor->ResizeControl();

    if (IsActiveDocument())
        if (RVisualizeLink* visualize = R_GetVisualizeLink())
            visualize->Refresh(this);

    if (invalidate)
        emit onInvalidateAll(1);

    ApplyCursorSize();
    ReadBOMSize();

    if (IsActiveDocument())
        if (RDocumentFrameLink* link = R_GetDocumentFrameLink()) {
            link->UpdateStatusBarPosition();
            link->UpdateStatusBarValue();
            link->UpdateStatusBarCharSet();
            link->UpdateStatusBarLinefeeds();
            link->UpdateStatusBarTabs();
            link->UpdateStatusBarEndian();
            link->UpdateStatusBarInsert();
        }

    ResizeMiniMaps();
    ApplyFileBar();
    SetDirty(true);
    for (REditZyq* editor : {GetMainEditor(), GetSplitEditor()})
        editor->update();
}

void TFormEdit::ApplyInterface(REditZyq* editor, RRuler* ruler, RMiniMap* miniMap, int splitShown)
{
    if (!fInterface || !editor)
        return;
    RInterface* profile = fInterface;
    const int textMode = HasTextInterface();
    const RConfigSettings& config = Settings();

    // 1, 2. Font and line spacing; without a configuration the editor keeps the font it has.
    QFont font = editor->font();
    int lineSpacing = editor->GetLineSpacing();
    if (!profile->fUseDefaultFont) {
        font = profile->fFont;
        lineSpacing = profile->fLineSpacing;
    } else if (gConfig) {
        font = textMode ? config.fTextFont : config.fHexFont;
        lineSpacing = textMode ? config.fLineSpacingText : config.fLineSpacingHex;
    }
    editor->SetCharSetID(fCharSetID);
    editor->SetLinefeeds(textMode ? fLinefeeds : nullptr);
    editor->SetEditorFont(&font);
    editor->SetLineSpacing(lineSpacing);

    editor->SetAddressType(profile->fAddressType);
    editor->SetAddressAutoHide(profile->fAddressAutoHide);
    editor->SetTypeLeft(profile->fTypeLeft);
    editor->SetTypeRight(profile->fTypeRight);
    editor->SetTabSize(profile->fTabSize);
    editor->SetIndentSize(profile->fIndentSize);
    editor->SetEndian(fEndian);
    editor->SetTextMode(textMode);

    editor->SetDivisionLines(profile->fDivisionLines);
    editor->SetDivisionLinesOffset(profile->fDivisionLinesOffset);
    editor->SetShowWhitespace(profile->fShowWhitespace);
    editor->SetShowLinefeeds(config.fWhitespaceLinefeeds);
    editor->SetShowLinefeedsIfDifferent(config.fLinefeedsDifferent);
    if (gConfig) {
        int symbols[10] = {};
        gConfig->GetShowWhitespaceCharacters(symbols, 1);
        editor->SetShowWhitespaceCharacters(symbols);
    }

    const int code = IsTemplate() || IsScript() ? 1 : 0;
    editor->SetAllowAddressClick(code);
    editor->SetCanHaveBreakpoints(code);
    editor->SetMatchingBraces(profile->fMatchBraces);
    editor->SetAutoHighlight(profile->fAutoHighlight);
    REditOptions options = editor->GetOptions();
    options.fDebugHints = code && config.fDebugHints ? 1 : 0;
    options.fAutoHighlightMatchCase = profile->fAutoHighlightMatchCase;
    options.fAutoHighlightWholeWord = profile->fAutoHighlightWholeWord;
    editor->SetOptions(options);

    // With a split view the ruler sits on the upper view only.
    if (ruler) {
        ruler->SetRulerFont(&font);
        ruler->setVisible(profile->fRulerShow && !splitShown);
        ruler->SetRulerShowLabels(profile->fRulerShowLabels);
        ruler->SetRulerShowArrows(profile->fRulerShowArrows);
        ruler->SetRulerUnits(profile->fRulerUnits);
    }

    const int fileSectorSize = fFile ? fFile->GetSectorSize() : 0;
    editor->SetSectorLinesSize(fileSectorSize ? fileSectorSize : profile->fSectorSize);
    editor->SetSectorLines(profile->fSectorLines);
    editor->SetSectorLinesOffset(fileSectorSize ? 0 : profile->fSectorLinesOffset);

    // The document's own width wins over the profile's.
    if (fBytesPerLine < 0) {
        editor->SetGroupBy(profile->fGroupBy);
        if (profile->fBytesPerLine == 0) {
            editor->SetAutoWidth(true);
        } else {
            editor->SetAutoWidth(false);
            editor->SetDataWidth(profile->fBytesPerLine);
        }
    } else {
        editor->SetGroupBy(profile->fGroupBy);
        if (fBytesPerLine == 0) {
            editor->SetAutoWidth(true);
        } else {
            editor->SetAutoWidth(false);
            editor->SetDataWidth(fBytesPerLine);
        }
    }

    // The editor may have adjusted width and grouping to what it can show.
    editor->SetAddressMap(fFile ? fFile->GetAddressMap() : nullptr, 0);
    if (fBytesPerLine == -1) {
        profile->fGroupBy = editor->GetGroupBy();
        if (profile->fBytesPerLine != 0)
            profile->fBytesPerLine = editor->GetDataWidth();
    }

    editor->SetSwapLittleHexBytes(profile->fSwapLittleHexBytes);
    editor->SetColumnMode(fColumnMode);
    if (miniMap)
        miniMap->ApplyInterface(profile, textMode ? fLinefeeds : nullptr);

    if (editor->GetCursorLine() >= editor->GetNumLines()) {
        editor->UpdateCursorAttributes(1);
        editor->ScrollToCursor(0);
    }

    ApplyHighlightLineColor(editor);
}

void TFormEdit::ApplyEditorConfig()
{
    for (RScrollAreaZyq* area : {ScrollArea, ScrollAreaTop})
        ApplyEditorConfig(area->Editor, area->Ruler, area->MiniMap, area->FileBar);

    if (gConfig)
        DockHeader->setFont(gConfig->fDockHeaderFont);
    DockHeader->setFixedHeight(DockHeader->minimumSizeHint().height());
    if (!gTheme)
        return;

    DockHeader->ApplyColors(R_MakeQColor(Slot(67)));
    QPalette headerPalette = DockHeader->palette();
    headerPalette.setColor(QPalette::WindowText, R_MakeQColor(Slot(65)));
    headerPalette.setColor(QPalette::Window, R_MakeQColor(Slot(66)));
    DockHeader->setPalette(headerPalette);
    DockHeader->setAutoFillBackground(true);

    QPalette background = palette();
    background.setColor(QPalette::Window, R_MakeQColor(Slot(13)));
    background.setColor(QPalette::Button, R_MakeQColor(Slot(168)));
    for (QWidget* widget : std::initializer_list<QWidget*>{this, SplitterTop, SplitterBottom}) {
        widget->setPalette(background);
        widget->setAutoFillBackground(true);
    }

    if (fGrid) {
        fGrid->SetGridPalette(gTheme->BuildPaletteForTable());
        fGrid->SetGridLines(Slot(141) != gColorNone ? 1 : 0);
    }
    ApplyMiniMapOptionsButtonColor();
    ColorFloatingButtons();
}

void TFormEdit::ApplyEditorConfig(REditZyq* editor, RRuler* ruler, RMiniMap* miniMap, RDockHeader* header)
{
    if (!editor)
        return;
    const RConfigSettings& config = Settings();

    editor->SetLineWidth(config.fSeparatorWidth);
    editor->SetSeparatorSpacing(config.fSeparatorSpacing);
    editor->SetHighlightByte(config.fHighlightCurrentByte != 0);
    editor->SetShadowCursor(config.fShadowCursor != 0);
    editor->SetHighlightVariable(config.fHighlightVariables);
    editor->SetHighlightStruct(config.fHighlightStructs);
    editor->SetMinAddressDigitsHex(config.fAddressDigitsHex);
    editor->SetMinAddressDigitsText(config.fAddressDigitsText);
    editor->SetMinimizeAddressDigits(config.fMinimizeAddressDigits);
    editor->SetShowColonInAddress(config.fColonInAddress);
    editor->SetShowColonAfterAddress(config.fColonAfterAddress);
    editor->SetShowTypeSpecifiers(config.fTypeSpecifiers);
    editor->SetDrawTear(config.fEditorShadow);
    editor->SetAutoResizeCharArea(config.fResizeCharArea);
    editor->SetCursorHeight(config.fCaretHeight);
    editor->SetCursorStyle(config.fCaretStyle);
    editor->SetLowercaseHex(gSettings ? gSettings->lowercaseHex : 0);
    editor->SetSpaceBeforeAddresses(config.fLineNumbersSpace);
    editor->SetOptions(ConfigOptions(editor->GetOptions()));

    ApplyHighlightLineColor(editor);

    // Without a theme the editor keeps its own colours.
    if (!gTheme)
        return;
    editor->SetAddressFlat(Slot(18) == Slot(13) && Slot(19) == Slot(13) ? 1 : 0);
    editor->SetLineColor(Slot(19));
    editor->SetSeparatorColor(Slot(33));
    editor->SetWrapLineColor(Slot(145));
    editor->SetCaretColor(Slot(26));
    editor->SetInactiveCaretColor(Slot(127));
    editor->SetInactiveCaretAlpha(Alpha(239));
    editor->SetHighlightByteColor(Slot(38));
    editor->SetBackgroundColor(Slot(13));
    editor->SetBackgroundColor2(Slot(34));
    editor->SetForegroundColor(Slot(12));
    editor->SetHoverLineColor(Slot(132));
    editor->SetAddressEndColor(Slot(133));
    editor->SetSelectForeColor(Slot(14));
    editor->SetSelectBackColor(Slot(15));
    editor->SetSelectForeAlpha(Alpha(160));
    editor->SetSelectBackAlpha(Alpha(161));
    editor->SetTearColor(Slot(162));
    editor->SetTearAlpha(Alpha(163));
    editor->SetShowWhitespaceForeColor(Slot(29));
    editor->SetShowWhitespaceBackColor(Slot(30));
    editor->SetWordWrapIndicatorColor(Slot(290));
    editor->SetBreakpointForeColor(Slot(128));
    editor->SetBreakpointBackColor(Slot(129));
    editor->SetDebugLineForeColor(Slot(130));
    editor->SetDebugLineBackColor(Slot(131));
    editor->SetIMEForeColor(Slot(24));
    editor->SetIMEBackColor(Slot(25));
    editor->SetEmptyAreaColor(Slot(35));
    editor->SetDivisionColor(Slot(36));
    editor->SetSectorLinesColor(Slot(37));
    editor->SetHighlightBracketsColor(Slot(39));
    editor->SetHighlightVariableColor(Slot(242));
    editor->SetHighlightVariableAlpha(Alpha(243));
    editor->SetHighlightStructColor(Slot(244));
    editor->SetHighlightStructAlpha(Alpha(245));
    editor->SetMatchBraceForeColor(Slot(292));
    editor->SetMatchBraceBackColor(Slot(293));
    editor->SetAutoHighlightForeColor(Slot(294));
    editor->SetAutoHighlightBackColor(Slot(295));

    if (ruler) {
        ruler->SetRulerColor(Slot(21));
        ruler->SetRulerTextColor(Slot(20));
        ruler->SetRulerMarkerColor(Slot(23));
        ruler->SetRulerLineColor(Slot(22));
        ruler->SetRulerFlat(Slot(21) == Slot(13) && Slot(22) == Slot(13) ? 1 : 0);
    }
    if (header) {
        QPalette colors = header->palette();
        colors.setColor(QPalette::WindowText, R_MakeQColor(Slot(20)));
        colors.setColor(QPalette::Window, R_MakeQColor(Slot(21)));
        colors.setColor(QPalette::ButtonText, R_MakeQColor(Slot(20), 255));
        header->setPalette(colors);
    }
    if (miniMap)
        miniMap->ApplyTheme();
}

void TFormEdit::ApplyHighlightLineColor(REditZyq* editor)
{
    const RConfigSettings& config = Settings();
    const int text = editor->GetTextMode();
    editor->SetHighlightLine((text ? config.fHighlightLine : config.fHighlightLineHex) != 0);
    editor->SetHighlightLineOverlay(text || config.fHighlightLineHexOverlay);
    if (!gTheme)
        return;
    if (text) {
        editor->SetHighlightLineColor(Slot(16));
        editor->SetHighlightLineAlpha(Alpha(291));
        editor->SetAddressColor(Slot(297));
        editor->SetAddressTextColor(Slot(296));
    } else {
        editor->SetHighlightLineColor(Slot(240));
        editor->SetHighlightLineAlpha(Alpha(241));
        editor->SetAddressColor(Slot(18));
        editor->SetAddressTextColor(Slot(17));
    }
}

int TFormEdit::ApplyWrapOptions()
{
    if (!fInterface || !HasTextInterface() || !fLinefeeds)
        return 0;
    REditZyq* editor = GetMainEditor();
    const bool fixedColumn = fInterface->fWrapWidth != -1;
    int width = 0;
    if (!fixedColumn)
        // The text area is what the line numbers leave of the editor.
        width =
            int(editor->width() - editor->GetAddressWidth() - editor->GetTextLeftMargin() - editor->GetSpaceWidth());
    else
        width = int(fInterface->fWrapWidth * editor->GetCharWidth());
    width = std::max(width, 1);
    const int changed = width != fLinefeeds->GetWrapWidth() ? 1 : 0;
    if (changed)
        fLinefeeds->SetWrapWidth(width);
    fLinefeeds->SetWrapOnLetters(fInterface->fWrapOnLetters);
    for (REditZyq* each : {GetMainEditor(), GetSplitEditor()}) {
        REditOptions options = each->GetOptions();
        options.fShowWrapLine = fInterface->fShowWrapLine;
        options.fWrapAtColumn = fixedColumn ? 1 : 0;
        each->SetOptions(options);
    }
    return changed;
}

int TFormEdit::GetInsertMode()
{
    RDocumentFrameLink* link = R_GetDocumentFrameLink();
    return link ? link->GetProfileInsertMode(HasTextInterface()) : 1;
}

void TFormEdit::ApplyCursorSize()
{
    const int insert = GetInsertMode();
    const RConfigSettings& config = Settings();
    const int width = insert ? config.fCaretInsert : config.fCaretOverwrite;
    for (REditZyq* editor : {GetMainEditor(), GetSplitEditor()}) {
        editor->SetCursorWidth(width);
        REditOptions options = editor->GetOptions();
        options.fInsertMode = insert;
        editor->SetOptions(options);
    }
}

void TFormEdit::ApplyTemplateResultsFont()
{
    if (!gConfig || !fGrid)
        return;
    if (GridAuto->font() != gConfig->fTemplateResultsFont)
        fGrid->SetGridFont(gConfig->fTemplateResultsFont);
}

void TFormEdit::SetCharSet(RCharSet* set)
{
    if (set == fCharSet)
        return;
    fCharSet = set;
    fCharSetID = set ? set->GetID() : -1;
    fUseDefaultCharSet = 0;
}

void TFormEdit::SetCharSetID(int id)
{
    if (id == fCharSetID)
        return;
    fCharSetID = id;
    fCharSet = RCharSet::LocateCharSet(id, 0);
    fUseDefaultCharSet = 0;
}

void TFormEdit::RelocateCharSet()
{
    fCharSet = RCharSet::LocateCharSet(fCharSetID, 0);
}

RLinefeeds* TFormEdit::CreateLinefeeds()
{
    if ((fLinefeeds && !fLineEditsIndex) || !fFile)
        return fLinefeeds;
    auto* index = new RLinefeeds(fFile, fCharSetID, fEndian, fInterface ? fInterface->fDefaultLinefeeds : 0);
    SetLinefeeds(index);
    index->SetMeasuringEditor(GetMainEditor());
    index->SetWordWrap(fWordWrap);
    ApplyWrapOptions();
    // A big file is counted in the background; until then the last line covers the bytes not yet scanned.
    index->ScanInBackground([this] { PostLinesCounted(); });
    if (fBreakpoints)
        fBreakpoints->SetLinefeeds(index);
    if (fDetectWordWrap) {
        // Only the first index of a new document looks; later the user's choice stands.
        if (index->AutoDetectWordWrap())
            SetWordWrap(1);
        fDetectWordWrap = false;
    }
    return fLinefeeds;
}

void TFormEdit::PostLinesCounted()
{
    if (fLinesCountedPosted.exchange(true))
        return;
    RMainThreadCall::Post(this, [this] {
        fLinesCountedPosted = false;
        for (REditZyq* editor : {GetMainEditor(), GetSplitEditor()})
            if (editor)
                editor->LinesCounted();
        for (RScrollAreaZyq* area : {ScrollArea, ScrollAreaTop})
            if (area && area->MiniMap)
                area->MiniMap->update();
        if (IsActiveDocument())
            if (RDocumentFrameLink* link = R_GetDocumentFrameLink())
                link->UpdateStatusBarPosition();
    });
}

void TFormEdit::ReloadLinefeeds()
{
    if (fLinefeeds && fFile)
        fLinefeeds->ScanForLinefeeds(0, fFile->GetSize(), -1);
}

void TFormEdit::ClearLinefeeds()
{
    SetLinefeeds(nullptr);
}

void TFormEdit::SetWordWrap(int on)
{
    if (on == fWordWrap)
        return;
    fWordWrap = on;
    if (fLinefeeds) {
        fLinefeeds->SetWordWrap(on);
        fLinefeeds->InvalidateWraps();
    }
    emit onInvalidateAll(1);
    if (REditZyq* editor = fCurrentEditor) {
        editor->ResizeColumns();
        editor->ResizeControl();
        editor->UpdateCursorAttributes(1);
        editor->ScrollToCursor(0);
    }
}

void TFormEdit::SetDebugActiveLine(Rint64 line)
{
    for (REditZyq* editor : {GetMainEditor(), GetSplitEditor()})
        editor->SetDebugActiveLine(line);
}

void TFormEdit::SetDebugEnabled(int on)
{
    for (REditZyq* editor : {GetMainEditor(), GetSplitEditor()})
        editor->SetDebugEnabled(on);
}

int TFormEdit::GetDebugIsModified() const
{
    return GetMainEditor()->GetDebugIsModified();
}

void TFormEdit::SetDebugIsModified(int on)
{
    // A source edited since the run began no longer matches its statements: its breakpoints stop counting.
    if (fBreakpoints)
        fBreakpoints->SetDisabled(on);
    for (REditZyq* editor : {GetMainEditor(), GetSplitEditor()})
        editor->SetDebugIsModified(on);
}
