#pragma once

#include <memory>

// One algorithm's result of a checksum pass: as many texts as its table row has precisions, index = precision (64,
// 32, 16 and 8 bits for the sums). A decimal text may be missing (a hex text of odd length).
struct RChecksumResult
{
    int algorithm = 0;
    int count = 0;
    std::unique_ptr<char[]> hex[4];
    std::unique_ptr<char[]> decimal[4];
};
