#pragma once

#include "RHistoryList.h"

#include <cstdio>
#include <memory>

// What the live-folder dialog remembers between runs: its size, the directory and filter histories and the
// sub-folder box a new live folder starts with.
class TFormProjectFolderOptions
{
public:
    static constexpr int kHistorySize = 64;

    TFormProjectFolderOptions();

    int width = 0;  // 0: not remembered
    int height = 0; // 0: not remembered
    std::unique_ptr<RHistoryList> directories;
    std::unique_ptr<RHistoryList> filters;
    int includeSubFolders = 1;

    // Both give a negative value when the stream failed. Files of 13012 and before have no block.
    int ReadOptions(FILE* file, int version);
    int WriteOptions(FILE* file, int version);
};
