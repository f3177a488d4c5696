#include "RChecksum.h"
#include "RChecksumAlgorithm.h"
#include "RChecksumFeeder.h"

#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::vector<RChecksumAlgorithm> Rows()
{
    const auto table = RChecksumAlgorithm::Table();
    return std::vector<RChecksumAlgorithm>(table.begin(), table.end());
}

TEST(ChecksumTable, ShippedTableIsWhole)
{
    EXPECT_EQ(nullptr, RChecksumAlgorithm::CheckTable(RChecksumAlgorithm::Table()));
    EXPECT_EQ(size_t(kAlgorithmCount), RChecksumAlgorithm::Table().size());
    // Stored dialog flags and the language's masks hold bit i for id i.
    for (const RChecksumAlgorithm& row : RChecksumAlgorithm::Table())
        EXPECT_EQ(1u << row.id, row.mask) << row.name;
    EXPECT_EQ(0xFFFFFu, RChecksumAlgorithm::AllMask());
    // Every place of the list names a row.
    for (int position = 0; position < kAlgorithmCount; ++position)
        EXPECT_EQ(position, RChecksumAlgorithm::Get(RChecksumAlgorithm::AtPosition(position)).position);
    EXPECT_EQ(-1, RChecksumAlgorithm::AtPosition(kAlgorithmCount));
}

// Each row's factory makes a feeder of its own bit, and a pass over every bit gets each from one feeder.
TEST(ChecksumTable, FactoriesCoverTheirRowsOnce)
{
    for (const RChecksumAlgorithm& row : RChecksumAlgorithm::Table()) {
        const auto feeder = row.factory(row.mask, RChecksumCRCSetup());
        ASSERT_NE(nullptr, feeder) << row.name;
        EXPECT_EQ(row.mask, feeder->Mask()) << row.name;
    }
    quint32 covered = 0;
    for (const auto& feeder : R_MakeChecksumFeeders(RChecksumAlgorithm::AllMask(), RChecksumCRCSetup())) {
        EXPECT_EQ(0u, covered & feeder->Mask());
        covered |= feeder->Mask();
    }
    EXPECT_EQ(RChecksumAlgorithm::AllMask(), covered);
}

struct BrokenCase
{
    const char* name;
    std::function<void(std::vector<RChecksumAlgorithm>&)> spoil;
    const char* error;
};

// A row appended as a newcomer would, with one thing forgotten or copied from another row.
RChecksumAlgorithm NewRow(const std::vector<RChecksumAlgorithm>& rows)
{
    RChecksumAlgorithm row = rows[kAlgorithmMD5];
    row.id = int(rows.size());
    row.name = "New";
    row.mask = 1u << row.id;
    row.position = int(rows.size());
    return row;
}

const BrokenCase kBroken[] = {
    BrokenCase{"NoName", [](auto& rows) { rows[kAlgorithmCRC16].name = nullptr; }, "a row has no name"},
    BrokenCase{"EmptyName", [](auto& rows) { rows[kAlgorithmMD2].name = ""; }, "a row has no name"},
    BrokenCase{"NoMask", [](auto& rows) { rows[kAlgorithmTiger].mask = 0; }, "a row's mask is not one bit"},
    BrokenCase{"TwoBits", [](auto& rows) { rows[kAlgorithmSHA1].mask |= 1u << 25; }, "a row's mask is not one bit"},
    BrokenCase{"NoPrecision", [](auto& rows) { rows[kAlgorithmSumUIntLE].precisions = 0; }, "a row has no precision"},
    BrokenCase{"TooManyPrecisions", [](auto& rows) { rows[kAlgorithmSumUByte].precisions = 5; },
               "a row has no precision"},
    BrokenCase{"NoFactory", [](auto& rows) { rows[kAlgorithmSHA384].factory = nullptr; }, "a row has no factory"},
    BrokenCase{"PlaceOutside",
               [](auto& rows) {
                   rows.push_back(NewRow(rows));
                   rows.back().position = int(rows.size());
               },
               "a row's place is outside the list"},
    BrokenCase{"SharedId",
               [](auto& rows) {
                   rows.push_back(NewRow(rows));
                   rows.back().id = kAlgorithmCRC32;
               },
               "two rows share an id"},
    BrokenCase{"SharedMask",
               [](auto& rows) {
                   rows.push_back(NewRow(rows));
                   rows.back().mask = rows[kAlgorithmSHA256].mask;
               },
               "two rows share a mask"},
    BrokenCase{"SharedName",
               [](auto& rows) {
                   rows.push_back(NewRow(rows));
                   rows.back().name = "SHA-256";
               },
               "two rows share a name"},
    BrokenCase{"SharedPlace",
               [](auto& rows) {
                   rows.push_back(NewRow(rows));
                   rows.back().position = rows[kAlgorithmSHA384].position;
               },
               "two rows share a place"},
    BrokenCase{"IdNotIndex", [](auto& rows) { std::swap(rows[kAlgorithmMD4].id, rows[kAlgorithmMD5].id); },
               "an id is not its row's index"},
};

TEST(ChecksumTable, RefusesBrokenRows)
{
    for (const BrokenCase& c : kBroken) {
        std::vector<RChecksumAlgorithm> rows = Rows();
        c.spoil(rows);
        const char* error = RChecksumAlgorithm::CheckTable(rows);
        ASSERT_NE(nullptr, error) << c.name;
        EXPECT_STREQ(c.error, error) << c.name;
    }
}

} // namespace
