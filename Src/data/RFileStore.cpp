#include "RFileStore.h"

int RFileStore::ReadDataFromSource(unsigned char*, Rint64, Rint64, Rint64* got)
{
    if (got)
        *got = 0;
    return -101;
}

int RFileStore::WriteDataToSource(const unsigned char*, Rint64, Rint64, Rint64* written)
{
    if (written)
        *written = 0;
    return -101;
}

int RFileStore::OpenHandle(int, int)
{
    return -101;
}
