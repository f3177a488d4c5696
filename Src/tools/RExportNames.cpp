#include "RExportNames.h"

const char* const gExportNames[kNumExportNames] = {
    "Hex Text (*.txt)",
    "Decimal Text (*.txt)",
    "Binary Text (*.txt)",
    "C Code (*.cpp;*.c)",
    "Java Code (*.java)",
    "Python Code (*.py)",
    "Intel 8-Bit Hex Code (*.hex)",
    "Intel 16-Bit Hex Code (*.hex)",
    "Intel 32-Bit Hex Code (*.hex)",
    "Motorola S19 Records (*.s19)",
    "Motorola S28 Records (*.s28)",
    "Motorola S37 Records (*.s37)",
    "Hex Editor Areas (*.txt)",
    "Web Page (HTML) (*.html;*.htm)",
    "Rich Text Format (RTF) (*.rtf)",
    "Base64 (*.b64)",
    "Uuencoding (*.uue;*.uu)",
};
