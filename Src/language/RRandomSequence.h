#pragma once

#include <cstdlib>

// The C library's rand() sequence with a state of its own, so that a run's seeded sequence is the one rand() gives
// for the seed on this platform, and runs on other threads, or other code drawing from rand(), never disturb it.
// glibc's rand() is random() over a 128-byte state; random_r over the same size of state yields the same numbers.
// Used by one interpreter thread at a time.
class RRandomSequence
{
public:
    RRandomSequence();
    RRandomSequence(const RRandomSequence&) = delete;
    RRandomSequence& operator=(const RRandomSequence&) = delete;

    void Seed(unsigned seed);
    int Next(); // 0 to RAND_MAX

private:
    char state[128];
    random_data data; // points into state
};
