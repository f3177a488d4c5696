#pragma once

// The variable tree of a finished run as text, one line per variable, depth first, for golden comparisons:
//   <indent>name#duplicate type start=S size=N count=C [bits=W@O] flags value
// flags are L (local), H (hidden), B (big-endian) or "-"; values are shown for scalars and arrays (at most 16
// elements, then "..."); structures show none.

#include <QString>

class RCompile;

QString DumpVariableTree(RCompile& compile);

// Compares a dump with its expected text. With ZYQ_REWRITE_DUMPS set in the environment a mismatch prints the actual
// dump as a raw string literal to paste into the table, instead of only failing.
bool DumpMatches(const QString& actual, const QString& expected, const char* caseName);
