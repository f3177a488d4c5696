#include "RLinefeedKinds.h"

namespace {

struct LinefeedKind
{
    int width; // 1 bytes, 2 16-bit units
    int count;
    unsigned short units[2];
};

// Index is the kind.
constexpr LinefeedKind kKinds[] = {
    {1, 2, {0x0D, 0x0A}},     // 0 CR LF
    {1, 1, {0x0A, 0}},        // 1
    {1, 2, {0x0D, 0x0A}},     // 2 CR LF
    {1, 1, {0x0D, 0}},        // 3
    {1, 1, {0x15, 0}},        // 4 EBCDIC NL
    {1, 1, {0x25, 0}},        // 5 EBCDIC LF
    {1, 2, {0x0D, 0x25}},     // 6 EBCDIC CR LF
    {2, 1, {0x000A, 0}},      // 7
    {2, 1, {0x000D, 0}},      // 8
    {2, 2, {0x000D, 0x000A}}, // 9
    {2, 1, {0x0085, 0}},      // 10
    {2, 1, {0x000C, 0}},      // 11
    {2, 1, {0x2028, 0}},      // 12
    {2, 1, {0x2029, 0}},      // 13
};
constexpr int kKindCount = int(sizeof kKinds / sizeof kKinds[0]);

} // namespace

void GetLinefeedBytesToInsert(int kind, int bigEndian, unsigned char* bytes, int* length)
{
    if (kind < 0 || kind >= kKindCount) {
        *length = 0;
        return;
    }
    const LinefeedKind& k = kKinds[kind];
    int n = 0;
    for (int i = 0; i < k.count; ++i) {
        const unsigned short unit = k.units[i];
        if (k.width == 1) {
            bytes[n++] = static_cast<unsigned char>(unit);
        } else if (bigEndian == 1) {
            bytes[n++] = static_cast<unsigned char>(unit >> 8);
            bytes[n++] = static_cast<unsigned char>(unit & 0xFF);
        } else {
            bytes[n++] = static_cast<unsigned char>(unit & 0xFF);
            bytes[n++] = static_cast<unsigned char>(unit >> 8);
        }
    }
    *length = n;
}

int IsLinefeed(int charSetID, int unit, int nextUnit)
{
    if (unit == 0x0D)
        return nextUnit == 0x0A ? 2 : 1;
    if (unit == 0x0A)
        return 1;
    if (charSetID == 3)
        return unit == 0x0085 ? 1 : 0;
    if (charSetID == 4)
        return (unit == 0x000C || unit == 0x0085 || unit == 0x2028 || unit == 0x2029) ? 1 : 0;
    return 0;
}
