#include "RSHA384.h"

namespace {

// The first 64 bits of the fractional parts of the square roots of the ninth to sixteenth primes.
constexpr quint64 kSHA384Initial[8] = {
    0xCBBB9D5DC1059ED8ULL, 0x629A292A367CD507ULL, 0x9159015A3070DD17ULL, 0x152FECD8F70E5939ULL,
    0x67332667FFC00B31ULL, 0x8EB44A8768581511ULL, 0xDB0C2E0D64F98FA7ULL, 0x47B5481DBEFA4FA4ULL,
};

} // namespace

RSHA384::RSHA384() : RSHA512(kSHA384Initial) {}
