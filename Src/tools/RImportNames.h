#pragma once

// The import formats as the import dialog's filter entries, in the file dialog's form "Name (*.a *.b)": masks
// apart by blanks, which is all the dialog splits them at. An import type is an index into gImportNames: 0 hex,
// 1 decimal and 2 binary text, 3 source code, 4 Intel Hex, 5 Motorola S-records, 6 Base64, 7 Uuencoding.
constexpr int kNumImportNames = 8;
extern const char* const gImportNames[kNumImportNames];
// The filter entry that offers every supported import type at once.
extern const char* const gAllImportNames;
