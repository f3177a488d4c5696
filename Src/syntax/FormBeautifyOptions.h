#pragma once

#include <QString>
#include <cstdio>

class RConfig;

// What the beautify dialog remembers: its window state and one option text per beautify mode, which the Beautify
// and Beautify Again commands use. One instance (TFormBeautify::fOptions) for the life of the process; main thread.
class TFormBeautifyOptions
{
public:
    static constexpr int kModeCount = 8;
    // Files before this version hold no beautify block.
    static constexpr int kFirstVersion = 17000;

    TFormBeautifyOptions();

    // The configuration block: six integers, the last options file, the count 8 and the eight option texts.
    int ReadOptions(FILE* file, int version);
    int WriteOptions(FILE* file, int version);
    static void RegisterOptions(RConfig& config);

    int fWidth = 0;
    int fHeight = 0;
    int fAdvancedExpanded = 0;
    int fShowPreview = 1;
    int fSplitterWidths[2] = {150, -1};
    // Not stored: the large-range question comes back at every start.
    int fAskLargeFiles = 1;
    QString fLastOptionsFile;
    QString fModeOptions[kModeCount];
    QString fDefaultOptions[kModeCount];
};
