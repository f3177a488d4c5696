#pragma once

// The variable tree of a finished run as text, one line per variable, depth first, for golden comparisons:
//   <indent>name#duplicate type start=S size=N count=C [bits=W@O] flags value
// flags are L (local), H (hidden), B (big-endian) or "-"; values are shown for scalars and arrays (at most 16
// elements, then "..."); structures show none.

#include <QString>
#include <ostream>

class RCompile;
struct TemplateRun;

QString DumpVariableTree(RCompile& compile);

// Compares a dump with its expected text. With ZYQ_REWRITE_DUMPS set in the environment a mismatch prints the actual
// dump as a raw string literal to paste into the table, instead of only failing.
bool DumpMatches(const QString& actual, const QString& expected, const char* caseName);

// The checks of a golden case after a run: it compiled, Start gave startResult, the tree matches dump, and the output
// holds message (or is empty when message is "").
void ExpectGoldenRun(RCompile& compile, const TemplateRun& run, const char* caseName, int startResult, const char* dump,
                     const char* message);

// One golden case of a table: a source run on bytes written as hex, and the tree and message it must give.
struct GoldenCase
{
    const char* name;
    const char* source;
    const char* hex;
    const char* dump;
    const char* message;
    int startResult;
};

void PrintTo(const GoldenCase& c, std::ostream* os);
