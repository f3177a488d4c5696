#pragma once

// The export formats as the export dialog's type list and file-dialog filter entries; an export type is an index
// into gExportNames (0 hex, 1 decimal, 2 binary text, 3 C, 4 Java, 5 Python, 6 to 8 Intel Hex of 8, 16 and 32
// bits, 9 to 11 Motorola S19, S28 and S37, 12 editor areas, 13 HTML, 14 RTF, 15 Base64, 16 Uuencoding).
constexpr int kNumExportNames = 17;
extern const char* const gExportNames[kNumExportNames];

#include <QString>

// The first extension of entry n (0 first) of a ";;"-separated filter text, with its dot ("C Code (*.cpp *.c)"
// gives ".cpp"; masks apart by ';' too), or an empty text when the entry has no plain "*.ext" pattern.
QString R_GetFilterExtension(const QString& filter, int n);
// Every export entry, joined by ";;".
QString R_GetExportFilter();
