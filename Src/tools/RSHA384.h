#pragma once

#include "RSHA512.h"

// SHA-384 (FIPS 180): SHA-512 from other initial values, its result cut to the first six words.
class RSHA384 : public RSHA512
{
public:
    RSHA384();

    void GetDigest(char* text) const { PrintWords(text, 6); }
};
