#include "RInterface.h"

#include "RRecordFields.h"
#include "RSettings.h"
#include "RSettingsStream.h"
#include "RStreamBytes.h"
#include "RWindowPlacement.h"

#include <algorithm>

RInterface::RInterface() : fFont(gSettings->GetBaseHexFont(0)) {}

RInterface* RInterface::Copy() const
{
    auto* copy = new RInterface;
    copy->fName = fName;
    copy->fFileMask = fFileMask;
    copy->fVisible = fVisible;
    copy->fID = fID;
    copy->fStandard = fStandard;
    copy->fFont = fFont;
    copy->fUseDefaultFont = fUseDefaultFont;
    copy->fAddressType = fAddressType;
    copy->fAddressAutoHide = fAddressAutoHide;
    copy->fTextMode = fTextMode;
    copy->fBytesPerLine = fBytesPerLine;
    copy->fGroupBy = fGroupBy;
    copy->fSwapLittleHexBytes = fSwapLittleHexBytes;
    copy->fTypeLeft = fTypeLeft;
    copy->fTypeRight = fTypeRight;
    copy->fCharSetID = fCharSetID;
    copy->fEndian = fEndian;
    copy->fRulerShow = fRulerShow;
    copy->fRulerUnits = fRulerUnits;
    copy->fRulerShowLabels = fRulerShowLabels;
    copy->fRulerShowArrows = fRulerShowArrows;
    copy->fDivisionLines = fDivisionLines;
    copy->fDivisionLinesOffset = fDivisionLinesOffset;
    copy->fSectorLines = fSectorLines;
    copy->fSectorSize = fSectorSize;
    copy->fSectorLinesOffset = fSectorLinesOffset;
    copy->fTemplatePanelSize = fTemplatePanelSize;
    copy->fTemplatePanelSizeNoTemplate = fTemplatePanelSizeNoTemplate;
    copy->fTemplatePanelSizeHighlighter = fTemplatePanelSizeHighlighter;
    copy->fTabSize = fTabSize;
    copy->fIndentSize = fIndentSize;
    copy->fInsertSpaces = fInsertSpaces;
    copy->fShowWhitespace = fShowWhitespace;
    copy->fSyntaxKind = fSyntaxKind;
    copy->fStatusPos = fStatusPos;
    copy->fStatusSize = fStatusSize;
    copy->fStatusSizeCommas = fStatusSizeCommas;
    copy->fStatusSelection = fStatusSelection;
    copy->fStatusValue = fStatusValue;
    copy->fWordWrap = fWordWrap;
    copy->fWrapWidth = fWrapWidth;
    copy->fWrapOnLetters = fWrapOnLetters;
    copy->fShowWrapLine = fShowWrapLine;
    copy->fWriteBOM = fWriteBOM;
    copy->fDefaultLinefeeds = fDefaultLinefeeds;
    copy->fAutoIndent = fAutoIndent;
    copy->fLineSpacing = fLineSpacing;
    copy->fMatchBraces = fMatchBraces;
    copy->fAutoHighlight = fAutoHighlight;
    copy->fAutoHighlightMatchCase = fAutoHighlightMatchCase;
    copy->fAutoHighlightWholeWord = fAutoHighlightWholeWord;
    copy->fSyntaxLines = fSyntaxLines;
    copy->fBeautifyMode = fBeautifyMode;
    CopyMiniMapOptions(copy);
    for (int i = 0; i < GetNumHighlights(); ++i)
        copy->AddHighlight(GetHighlight(i));
    return copy;
}

void RInterface::CopyMiniMapOptions(RInterface* target) const
{
    target->fMiniMapShow = fMiniMapShow;
    target->fMiniMapWidth = fMiniMapWidth;
    target->fMiniMapZoom = fMiniMapZoom;
    target->fMiniMapPosition = fMiniMapPosition;
    target->fMiniMapContrast = fMiniMapContrast;
    target->fMiniMapBrightness = fMiniMapBrightness;
    target->fMiniMapColorize = fMiniMapColorize;
    target->fMiniMapColorizeMode = fMiniMapColorizeMode;
    target->fMiniMapStartColor = fMiniMapStartColor;
    target->fMiniMapEndColor = fMiniMapEndColor;
    target->fMiniMapBytesPerLine = fMiniMapBytesPerLine;
    target->fMiniMapAuto = fMiniMapAuto;
    target->fMiniMapSnap = fMiniMapSnap;
    target->fMiniMapHighlightStruct = fMiniMapHighlightStruct;
}

int RInterface::FindHighlight(int id) const
{
    if (!fHighlights)
        return -1;
    const auto at = std::find(fHighlights->begin(), fHighlights->end(), id);
    return at == fHighlights->end() ? -1 : int(at - fHighlights->begin());
}

void RInterface::AddHighlight(int id)
{
    if (!fHighlights)
        fHighlights = std::make_unique<std::vector<int>>();
    if (FindHighlight(id) < 0)
        fHighlights->push_back(id);
}

void RInterface::RemoveHighlight(int id)
{
    const int index = FindHighlight(id);
    if (index >= 0)
        fHighlights->erase(fHighlights->begin() + index);
}

int HighlightCompare(int first, int second)
{
    return gSettings ? gSettings->FindHighlightIndex(second) - gSettings->FindHighlightIndex(first) : 0;
}

void RInterface::SortHighlights()
{
    if (fHighlights)
        std::stable_sort(fHighlights->begin(), fHighlights->end(),
                         [](int a, int b) { return HighlightCompare(a, b) < 0; });
}

int RInterface::IsBasicTextInterface() const
{
    return fName == QLatin1String("E&BCDIC") || fName == QLatin1String("UTF-&8") ||
           fName == QLatin1String("&Unicode") || fName == QLatin1String("&Text");
}

int RInterface::SetupDefaultMiniMap(int textMode)
{
    fMiniMapShow = 1;
    fMiniMapWidth = GetMiniMapDefaultWidth(textMode);
    fMiniMapZoom = 2;
    fMiniMapPosition = 1;
    fMiniMapContrast = 128;
    fMiniMapBrightness = 0;
    fMiniMapColorize = 0;
    fMiniMapColorizeMode = 1;
    fMiniMapStartColor = 0;
    fMiniMapEndColor = 0xffffff;
    fMiniMapBytesPerLine = 16;
    fMiniMapAuto = 1;
    fMiniMapSnap = 16;
    fMiniMapHighlightStruct = 1;
    return fMiniMapWidth;
}

void RInterface::CalculateMiniMapBytesPerLine()
{
    if (!fMiniMapAuto || fMiniMapZoom <= 0)
        return;
    int bytes = fMiniMapWidth / fMiniMapZoom;
    if (fMiniMapSnap > 0)
        bytes -= bytes % fMiniMapSnap;
    fMiniMapBytesPerLine = bytes <= 0 ? fMiniMapSnap : bytes;
}

int RInterface::Read(FILE* file, int version)
{
    Clear();
    return Transfer(file, true, version);
}

int RInterface::Write(FILE* file, int version) const
{
    // The writer walks the reader's field list; writing never changes a field.
    return const_cast<RInterface*>(this)->Transfer(file, false, version);
}

int RInterface::Transfer(FILE* file, bool reading, int version)
{
    RRecordFields io{file, reading};
    io.String(fName);
    io.String(fFileMask);
    io.Int(fVisible);
    io.Int(fID);
    io.Int(fStandard);
    io.Font(fFont);
    io.Int(fAddressType);
    if (version > 10006)
        io.Int(fAddressAutoHide);
    io.Int(fTextMode);
    io.Int(fBytesPerLine);
    io.Int(fGroupBy);
    io.Int(fTypeLeft);
    io.Int(fTypeRight);
    int reserved = 0;
    io.Int(reserved);
    io.Int(fCharSetID);
    // Set 16 was merged into 15.
    if (reading && fCharSetID == 16)
        fCharSetID = 15;
    io.Int(fEndian);
    io.Int(fRulerShow);
    io.Int(fRulerUnits);
    if (version > 9999)
        io.Int(fRulerShowLabels);
    else if (reading)
        fRulerShowLabels = fTextMode == 0 ? 1 : 0;
    if (version > 10000)
        io.Int(fRulerShowArrows);
    io.Int(fDivisionLines);
    io.Int(fDivisionLinesOffset);
    io.Int(fSectorLines);
    io.Int(fSectorSize);
    io.Int(fSectorLinesOffset);
    io.Int(fTabSize);
    io.Int(fIndentSize);
    io.Int(fInsertSpaces);
    io.Float(fTemplatePanelSize);
    io.Float(fTemplatePanelSizeNoTemplate);
    io.Int(fStatusPos);
    io.Int(fStatusSize);
    if (version > 11000)
        io.Int(fStatusSizeCommas);
    io.Int(fStatusSelection);
    if (version > 11000 && version != 11001)
        io.Int(fStatusValue);
    io.Int(fSyntaxKind);
    if (version > 16)
        io.Int(fUseDefaultFont);
    if (version > 30) {
        io.Int(fWordWrap);
        io.Int(fWrapWidth);
        io.Int(fWrapOnLetters);
    }
    if (version > 11009)
        io.Int(fShowWrapLine);
    if (version > 14000)
        io.Int(fAutoIndent);
    if (version > 14013)
        io.Int(fLineSpacing);
    if (version > 15005)
        io.Int(fMatchBraces);
    if (version > 15006)
        io.Int(fAutoHighlight);
    if (version > 16021) {
        io.Int(fAutoHighlightMatchCase);
        io.Int(fAutoHighlightWholeWord);
    }
    if (version > 15013)
        io.Int(fSyntaxLines);
    if (version > 35)
        io.Int(fSwapLittleHexBytes);
    if (version > 40)
        io.Int(fWriteBOM);
    if (version > 50)
        io.Int(fShowWhitespace);
    if (version > 56)
        io.Int(fDefaultLinefeeds);
    if (version > 9000)
        io.Float(fTemplatePanelSizeHighlighter);
    if (version > 16999)
        io.Int(fBeautifyMode);
    if (version > 12003) {
        for (int* field : {&fMiniMapShow, &fMiniMapWidth, &fMiniMapZoom, &fMiniMapPosition, &fMiniMapContrast,
                           &fMiniMapBrightness, &fMiniMapColorize, &fMiniMapColorizeMode, &fMiniMapStartColor,
                           &fMiniMapEndColor, &fMiniMapBytesPerLine, &fMiniMapAuto, &fMiniMapSnap})
            io.Int(*field);
    } else if (reading && version < 12000) {
        SetupDefaultMiniMap(fTextMode);
    }
    if (version > 14008)
        io.Int(fMiniMapHighlightStruct);

    int count = GetNumHighlights();
    io.Int(count);
    if (!reading) {
        for (int i = 0; i < count; ++i) {
            int id = GetHighlight(i);
            io.Int(id);
        }
        return io.ok ? 0 : -1;
    }
    if (!io.ok || count < 0 || Rint64(count) * 4 > R_StreamBytesLeft(file))
        return -1;
    for (int i = 0; i < count && io.ok; ++i) {
        int id = 0;
        io.Int(id);
        if (io.ok)
            AddHighlight(id);
    }
    return io.ok ? 0 : -1;
}
