#pragma once

#include <string>

// An open row remembered across a re-run: found again near its old index by name and level.
struct RSavedOpenNode
{
    std::string name; // a copy: the variable it came from dies with the run
    int level = 0;
    int index = 0;
};
