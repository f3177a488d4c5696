#include "RImportNames.h"

const char* const gImportNames[kNumImportNames] = {
    "Hex Text (*.txt)",       "Decimal Text (*.txt)",
    "Binary Text (*.txt)",    "Source Code (*.cpp *.c *.java)",
    "Intel Hex Code (*.hex)", "Motorola S-Records (*.s19 *.s28 *.s37)",
    "Base64 (*.b64)",         "Uuencoding (*.uue *.uu)",
};

const char* const gAllImportNames =
    "All Supported Import Types (*.txt *.c *.cpp *.java *.hex *.s19 *.s28 *.s37 *.b64 *.uue *.uu)";
