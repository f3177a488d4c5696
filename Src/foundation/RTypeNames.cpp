#include "RTypeNames.h"

#include <cstdint>

const char* const gTypeNames[kTypeCount] = {
    "Signed Byte",  "Unsigned Byte",  "Signed Short", "Unsigned Short", "Signed Int", "Unsigned Int",
    "Signed Int64", "Unsigned Int64", "Float",        "Double",         "DOSDATE",    "DOSTIME",
    "FILETIME",     "OLETIME",        "time_t",       "Half Float",     "time64_t",   "Opcode",
};

const int gTypeSizes[kTypeCount] = {1, 1, 2, 2, 4, 4, 8, 8, 4, 8, 2, 2, 8, 8, 4, 2, 8, 4};

const Rint64 gTypeMin[kIntegerTypeCount] = {INT8_MIN, 0, INT16_MIN, 0, INT32_MIN, 0, INT64_MIN, 0};

const Ruint64 gTypeMax[kIntegerTypeCount] = {INT8_MAX,  UINT8_MAX,  INT16_MAX, UINT16_MAX,
                                             INT32_MAX, UINT32_MAX, INT64_MAX, UINT64_MAX};
