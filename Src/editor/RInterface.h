#pragma once

#include <QFont>
#include <QString>
#include <cstdio>
#include <memory>
#include <vector>

// Sort comparator over two rule ids: the second rule's place in the configuration's list minus the first's.
int HighlightCompare(int first, int second);

// A display profile ("Edit As"): the named display and editing choices an editor applies to a file. The
// configuration owns the list of profiles; documents point into it, and a change to a profile is applied to every
// editor that uses it. Main thread only.
class RInterface
{
public:
    // The defaults of a new profile; the font is the settings' base hex font.
    RInterface();
    RInterface(const RInterface&) = delete;
    RInterface& operator=(const RInterface&) = delete;

    // Forgets the active highlight rules.
    void Clear() { fHighlights.reset(); }
    void SetFont(const QFont* font) { fFont = *font; }
    void SetFont(const QFont& font) { fFont = font; }
    RInterface* Copy() const;
    void CopyMiniMapOptions(RInterface* target) const;

    int GetNumHighlights() const { return fHighlights ? int(fHighlights->size()) : 0; }
    int GetHighlight(int index) const { return (*fHighlights)[size_t(index)]; }
    int FindHighlight(int id) const;
    // Appends unless present.
    void AddHighlight(int id);
    void RemoveHighlight(int id);
    // Orders the ids from the rule that stands last in the configuration's list to the one that stands first.
    void SortHighlights();

    int IsHexInterface() const { return fTextMode == 0; }
    int IsBasicTextInterface() const;

    static int GetMiniMapMargin() { return 0; }
    static int GetMiniMapDefaultWidth(int textMode) { return textMode ? 50 : GetMiniMapMargin() + 32; }
    // Sets the fourteen mini-map options to the defaults of the mode; returns the width.
    int SetupDefaultMiniMap(int textMode);
    // With automatic bytes per row: width / zoom, cut down to a multiple of the snap (the snap when that leaves
    // nothing). Otherwise unchanged.
    void CalculateMiniMapBytesPerLine();

    // The record of the configuration file as the version has it; fields the version lacks keep what the
    // constructor gave them. Write writes exactly what Read reads at that version (older layouts only for test
    // fixtures). Read gives -1 when the stream ends inside the record or claims more highlight ids than bytes are
    // left, Write -1 when the stream failed; else 0.
    int Read(FILE* file, int version);
    int Write(FILE* file, int version) const;

    QString fName;
    QString fFileMask;
    int fVisible = 1;
    int fID = -1;
    int fStandard = 0;
    QFont fFont;
    int fUseDefaultFont = 1;
    int fAddressType = 0;
    int fAddressAutoHide = 0;
    int fTextMode = 1;
    int fBytesPerLine = 16;
    int fGroupBy = 1;
    int fSwapLittleHexBytes = 0;
    int fTypeLeft = 0;
    int fTypeRight = 1;
    int fCharSetID = 1;
    int fEndian = 0;
    int fRulerShow = 1;
    int fRulerUnits = 0;
    int fRulerShowLabels = 1;
    int fRulerShowArrows = 1;
    int fDivisionLines = 4;
    int fDivisionLinesOffset = 0;
    int fSectorLines = 0;
    int fSectorSize = 512;
    int fSectorLinesOffset = 0;
    float fTemplatePanelSize = 0.5f;
    float fTemplatePanelSizeNoTemplate = 0.0f;
    float fTemplatePanelSizeHighlighter = 0.0f;
    int fTabSize = 4;
    int fIndentSize = 4;
    int fInsertSpaces = 1;
    int fShowWhitespace = 0;
    int fSyntaxKind = 0;
    int fStatusPos = 2;
    int fStatusSize = 1;
    int fStatusSizeCommas = 1;
    int fStatusSelection = 2;
    int fStatusValue = 2;
    int fWordWrap = 2;
    int fWrapWidth = -1;
    int fWrapOnLetters = 0;
    int fShowWrapLine = 0;
    int fWriteBOM = 0;
    int fDefaultLinefeeds = 2;
    int fAutoIndent = 1;
    int fLineSpacing = 2;
    int fMatchBraces = 1;
    int fAutoHighlight = 1;
    int fAutoHighlightMatchCase = 1;
    int fAutoHighlightWholeWord = 1;
    int fSyntaxLines = 1;
    int fBeautifyMode = -1;
    int fMiniMapShow = 1;
    int fMiniMapWidth = 32;
    int fMiniMapZoom = 2;
    int fMiniMapPosition = 1;
    int fMiniMapContrast = 128;
    int fMiniMapBrightness = 0;
    int fMiniMapColorize = 0;
    int fMiniMapColorizeMode = 1;
    int fMiniMapStartColor = 0;
    int fMiniMapEndColor = 0xffffff;
    int fMiniMapBytesPerLine = 16;
    int fMiniMapAuto = 1;
    int fMiniMapSnap = 16;
    int fMiniMapHighlightStruct = 1;

private:
    int Transfer(FILE* file, bool reading, int version);

    std::unique_ptr<std::vector<int>> fHighlights; // ids of the active highlight rules; none until the first
};
