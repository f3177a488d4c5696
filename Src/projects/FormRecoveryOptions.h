#pragma once

#include <cstdio>

// What the recovery dialog remembers between runs: its size and the widths of its five columns ("File",
// "Recovery Type", "Recovery Created", "Edits", "Recovery Size").
class TFormRecoveryOptions
{
public:
    static constexpr int kColumns = 5;

    int width = 0;  // 0: not remembered
    int height = 0; // 0: not remembered
    int columnWidths[kColumns] = {175, 128, 180, 50, 120};

    // Both give a negative value when the stream failed. Files before 17011 have no block; a block with more
    // widths than columns keeps the first ones.
    int ReadOptions(FILE* file, int version);
    int WriteOptions(FILE* file, int version);
};
