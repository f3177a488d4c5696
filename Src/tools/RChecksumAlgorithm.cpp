#include "RChecksumAlgorithm.h"

#include <cstring>

const RChecksumAlgorithm& RChecksumAlgorithm::Get(int id)
{
    return Table()[size_t(id)];
}

int RChecksumAlgorithm::AtPosition(int position)
{
    for (const RChecksumAlgorithm& row : Table())
        if (row.position == position)
            return row.id;
    return -1;
}

quint32 RChecksumAlgorithm::AllMask()
{
    quint32 mask = 0;
    for (const RChecksumAlgorithm& row : Table())
        mask |= row.mask;
    return mask;
}

const char* RChecksumAlgorithm::CheckTable(std::span<const RChecksumAlgorithm> rows)
{
    const int count = int(rows.size());
    for (int i = 0; i < count; ++i) {
        const RChecksumAlgorithm& row = rows[size_t(i)];
        if (!row.name || !*row.name)
            return "a row has no name";
        if (row.mask == 0 || (row.mask & (row.mask - 1)) != 0)
            return "a row's mask is not one bit";
        if (row.precisions < 1 || row.precisions > 4)
            return "a row has no precision";
        if (row.position < 0 || row.position >= count)
            return "a row's place is outside the list";
        if (!row.factory)
            return "a row has no factory";
        for (int j = 0; j < i; ++j) {
            const RChecksumAlgorithm& other = rows[size_t(j)];
            if (other.id == row.id)
                return "two rows share an id";
            if (other.mask == row.mask)
                return "two rows share a mask";
            if (std::strcmp(other.name, row.name) == 0)
                return "two rows share a name";
            if (other.position == row.position)
                return "two rows share a place";
        }
        // Results and stored names are looked up by id.
        if (row.id != i)
            return "an id is not its row's index";
    }
    return nullptr;
}
