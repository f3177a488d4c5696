#pragma once

#include <cstdio>

// What the project options dialog remembers between runs: its size and the boxes a new project starts with.
class TFormProjectOptions
{
public:
    int width = 0;  // 0: not remembered
    int height = 0; // 0: not remembered
    int includeWorkspace = 1;
    int relativePaths = 1;
    int autoSave = 1;

    // Both give a negative value when the stream failed. Files of 13014 and before have no block.
    int ReadOptions(FILE* file, int version);
    int WriteOptions(FILE* file, int version);
};
