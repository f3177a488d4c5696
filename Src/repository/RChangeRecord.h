#pragma once

#include <QString>
#include <cstdint>

// One change of the online repository's catalogue: a published version of a template or script, a withdrawal or
// a comment. Owned by RRepository's record list; the field names are the database's element names.
class RChangeRecord
{
public:
    enum : uint8_t
    {
        kTemplate = 0,
        kScript = 1,
        kComment = 2,
        kDelete = 3,
        kKill = 4
    };
    // Derived by RRepository::CalculateFlags; never read from the file.
    enum : uint32_t
    {
        kLatest = 0x01,
        kInstalled = 0x02,
        kUpdateAvailable = 0x04,
        kIgnored = 0x08,
        kNew = 0x10,
        kWithdrawn = 0x20
    };

    int id = 0;
    uint8_t type = kTemplate;
    QString authors;
    QString filename;
    QString description;
    QString version;
    QString category;
    QString filemask;
    QString idbytes;
    QString updatesversion;
    QString requiresversion;
    QString hash;
    QString diffhash;
    QString date;
    QString comment;
    QString changeauthor;
    uint32_t flags = 0;
};
