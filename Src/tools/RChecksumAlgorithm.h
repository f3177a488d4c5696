#pragma once

#include <QtGlobal>
#include <memory>
#include <span>

class RChecksumFeeder;
struct RChecksumCRCSetup;

// The algorithm ids: the bit of a pass's mask and of the stored dialog flags, and the index of a result's name.
enum RChecksumAlgorithmId : int
{
    kAlgorithmSumUByte = 0,
    kAlgorithmSumUShortLE = 1,
    kAlgorithmSumUShortBE = 2,
    kAlgorithmSumUIntLE = 3,
    kAlgorithmSumUIntBE = 4,
    kAlgorithmSumUInt64LE = 5,
    kAlgorithmSumUInt64BE = 6,
    kAlgorithmCRC16 = 7,
    kAlgorithmCRC16CCITT = 8,
    kAlgorithmCRC32 = 9,
    kAlgorithmAdler32 = 10,
    kAlgorithmMD2 = 11,
    kAlgorithmMD4 = 12,
    kAlgorithmMD5 = 13,
    kAlgorithmRIPEMD160 = 14,
    kAlgorithmSHA1 = 15,
    kAlgorithmSHA256 = 16,
    kAlgorithmSHA512 = 17,
    kAlgorithmTiger = 18,
    kAlgorithmSHA384 = 19,
    kAlgorithmCount = 20
};

// One row of the algorithm table (RChecksumFeeder.cpp): everything the dialog, the option reader, the engine and
// the panel know of an algorithm.
struct RChecksumAlgorithm
{
    // Makes the feeder of this row for a pass over mask. A feeder may compute several rows (the seven sums share
    // one); the engine asks each row only when no feeder made so far covers its bit.
    using Factory = std::unique_ptr<RChecksumFeeder> (*)(quint32 mask, const RChecksumCRCSetup& setup);

    int id;
    // Shown in the dialog's list and the panel, and written by the panel's export.
    const char* name;
    quint32 mask;
    // Result texts of a pass, one per precision: 4 (64, 32, 16 and 8 bits) for the sums, 1 for the others.
    int precisions;
    // Place in the dialog's list and in a pass's results.
    int position;
    Factory factory;

    // The row of an id; ids are the table's indexes.
    static const RChecksumAlgorithm& Get(int id);
    static quint32 Mask(int id) { return Get(id).mask; }
    // The id at a place of the list.
    static int AtPosition(int position);
    // Every row's bit.
    static quint32 AllMask();
    static std::span<const RChecksumAlgorithm> Table();
    // Why rows do not make a table (a field missing, an id not its index, an id, mask, name or position twice),
    // or null.
    static const char* CheckTable(std::span<const RChecksumAlgorithm> rows);
};
