#pragma once

#include <cstdio>

// The repository dialog's remembered layout: forty int32 values in this order, which is also their order in the
// configuration file.
class TFormRepositoryOptions
{
public:
    static constexpr int kCount = 40;

    TFormRepositoryOptions();

    int fWidth = 0;
    int fHeight = 0;
    int fTemplateShow = 0;
    int fTemplateSort = 0;
    int fScriptShow = 0;
    int fScriptSort = 0;
    int fTemplateSplitter[2] = {140, -1};
    int fTemplateVersionsSplitter[2] = {-1, 100};
    int fReserved1 = 0;
    int fScriptSplitter[2] = {140, -1};
    int fScriptVersionsSplitter[2] = {-1, 100};
    int fReserved2 = 0;
    int fHistoryWidths[8] = {90, 120, 120, 70, 280, 50, 100, 80};
    int fTemplateVersionWidths[8] = {100, 100, 80, 100, 280, 100, 80, 80};
    int fScriptVersionWidths[8] = {100, 100, 80, 100, 280, 100, 80, 80};

    // The values in file order.
    int* Values(int index);

    // Files up to 61 hold no block, 62 to 73 the first 16 values, later ones all 40. Both give a negative value
    // when the stream failed.
    int ReadOptions(FILE* file, int version);
    int WriteOptions(FILE* file, int version);
};
