#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <memory>

class RFile;

// One checksum pass as the checksum built-ins use it. The checksum engine lives in a higher layer; it installs a
// factory at start-up and every call makes its own pass from it, since a pass keeps its results and CRC settings.
class RChecksumPass
{
public:
    virtual ~RChecksumPass() = default;

    // A zero custom flag restores the engine's defaults whatever values are passed.
    virtual void SetupCRC16(int custom, quint16 initialValue, quint16 polynomial) = 0;
    virtual void SetupCRC16CCITT(int custom, quint16 initialValue, quint16 polynomial) = 0;
    virtual void SetupCRC32(int custom, quint32 initialValue, quint32 polynomial) = 0;

    // Computes every algorithm of mask (the CHECKSUM_ bits 1 to 0x80000) over [start, start + size) of file, leaving
    // out the ranges listed in ranges (file positions, or addresses of the file's map when virtualAddresses is 1).
    // Returns 0 or more on success, -1 on a failed read, -2 for an unreadable ranges text, -3 when no byte is left,
    // -9 when cancelled; a failure leaves no results.
    virtual int ProcessFile(quint32 mask, RFile* file, qint64 start, qint64 size, int byteOrder, const QString& ranges,
                            int virtualAddresses) = 0;

    // Results of the last pass in list order; each holds 4 texts for the sums (64, 32, 16, 8 bits) and 1 otherwise.
    virtual int GetNumResults() const = 0;
    virtual int GetResultCount(int result) const = 0;
    // Upper-case hexadecimal digest text (the 64-bit sum as "%08X %08X"); empty for an index out of range.
    virtual QByteArray GetResultHex(int result, int index) const = 0;
};

// Makes a new pass; null when none can be made. Installed once at start-up (tests install their own); null
// uninstalls. Any thread may read it.
using RChecksumPassFactory = std::unique_ptr<RChecksumPass> (*)();
void R_SetChecksumPassFactory(RChecksumPassFactory factory);
RChecksumPassFactory R_GetChecksumPassFactory();
