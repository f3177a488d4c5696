#pragma once

#include <cstdio>

// The options dialog's remembered layout: its size, the splitter between the page list and the pages, and the
// column widths of the colour tree. One instance, TFormOptions::fOptions, stored among the configuration's form
// blocks. Main thread only.
struct TFormOptionsOptions
{
    // 0 keeps the form's own size.
    int fWidth = 0;
    int fHeight = 0;
    // The page list and the page area; -1 takes the rest of the width.
    int fSplitterWidths[2] = {140, -1};
    int fColumnWidths[6] = {200, 60, 60, 60, 60, 120};

    // Both return 0, or -1 when the file ended or failed. Writing first takes the open dialog's layout.
    int ReadOptions(FILE* file, int version);
    int WriteOptions(FILE* file, int version);
};
