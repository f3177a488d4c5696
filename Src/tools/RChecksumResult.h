#pragma once

#include <memory>

// One algorithm's result of a checksum pass. The sums (ids 0 to 6) hold four texts, index = precision (64, 32, 16
// and 8 bits); every other algorithm holds one. A decimal text may be missing (a hex text of odd length).
struct RChecksumResult
{
    int algorithm = 0;
    int count = 0;
    std::unique_ptr<char[]> hex[4];
    std::unique_ptr<char[]> decimal[4];
};
