#include "RCharSetDefaults.h"

#include "RCharSet.h"
#include "RList.h"

void R_CreateDefaultCharSets(RList* list)
{
    struct Entry
    {
        int id;
        const char* name;
        const char* encoding;
        const char* statusText;
        int group;
        int keepOnTop;
        int limit128;
    };
    static const Entry entries[] = {
        {0, "&ASCII", "Windows-1252", "ASCII", 0, 0, 1},
        {1, "ASCII+A&NSI", "Windows-1252", "ANSI", 0, 1, 0},
        {2, "ASCII+&OEM", "CP437", "OEM", 0, 0, 0},
        {3, "&EBCDIC", "EBCDIC 037", "EBC", 0, 0, 1},
        {4, "&Unicode", "UTF-16", "UNI", 0, 1, 0},
        {20, "UTF-&8", "UTF-8", "UTF8", 0, 1, 0},
        {5, "&Macintosh", "macintosh", "MAC", 0, 0, 0},
        {6, "&Arabic (Windows)", "Windows-1256", "ARA", 1, 0, 0},
        {21, "Arabic (&ISO)", "ISO-8859-6", "ARA-I", 1, 0, 0},
        {7, "&Baltic (Windows)", "Windows-1257", "BAL", 1, 0, 0},
        {22, "Ba&ltic (ISO)", "ISO-8859-13", "BAL-I", 1, 0, 0},
        {8, "Chinese (Si&mplified)", "GB18030", "CH-S", 1, 0, 0},
        {9, "&Chinese (Traditional)", "Big5", "CH-T", 1, 0, 0},
        {10, "Cy&rillic (Windows)", "Windows-1251", "CYR", 1, 0, 0},
        {23, "Cyrillic (K&OI8-R)", "KOI8-R", "CYR-R", 1, 0, 0},
        {24, "Cyrillic (KOI&8-U)", "KOI8-U", "CYR-U", 1, 0, 0},
        {25, "C&yrillic (ISO)", "ISO-8859-5", "CYR-I", 1, 0, 0},
        {11, "&Eastern Europe (Windows)", "Windows-1250", "EUR", 1, 0, 0},
        {26, "Eastern Euro&pe (ISO)", "ISO-8859-2", "EUR-I", 1, 0, 0},
        {12, "&Greek (Windows)", "Windows-1253", "GRE", 1, 0, 0},
        {27, "Greek (I&SO)", "ISO-8859-7", "GRE-I", 1, 0, 0},
        {13, "&Hebrew (Windows)", "Windows-1255", "HEB", 1, 0, 0},
        {28, "Hebre&w (ISO)", "ISO-8859-8", "HEB-I", 1, 0, 0},
        {14, "&Japanese (Shift_JIS)", "Shift_JIS", "JAP", 1, 0, 0},
        {29, "Japa&nese (EUC-JP)", "EUC-JP", "JAP-E", 1, 0, 0},
        {15, "&Korean", "EUC-KR", "KOR", 1, 0, 0},
        {17, "&Thai", "TIS-620", "THAI", 1, 0, 0},
        {18, "T&urkish (Windows)", "Windows-1254", "TURK", 1, 0, 0},
        {31, "Turkish (IS&O)", "ISO-8859-9", "TURK-I", 1, 0, 0},
        {19, "&Vietnamese", "Windows-1258", "VIET", 1, 0, 0},
    };
    for (int i = 0; i < list->GetCount(); ++i)
        delete static_cast<RCharSet*>(list->Get(i));
    list->Clear();
    for (const Entry& e : entries)
        list->Add(new RCharSet(e.id, e.name, e.encoding, e.statusText, e.group, e.keepOnTop, e.limit128));
}
