#pragma once

#include "RRecoveryLink.h"
#include "RTypes.h"

#include <QString>
#include <cstdint>

class RFile;

// One open file with unsaved edits, or one recovery file found in the recovery folder. The manager owns it; the
// fields below are written on the main thread, and by the auto-recovery writer while it holds the manager's lock.
class RRecoveryEntry : public RRecoveryLink
{
public:
    RFile* fFile = nullptr; // not owned; null for a recovery file whose file is not open
    QString fFilename;      // the file's name with its unique id; the key of the manager's name hash
    QString fRecoveryFilename;
    Rint64 fWriteTime = 0;
    Rint64 fDiskSize = 0;
    Rint64 fCreateTime = 0;
    Rint64 fNumEdits = 0;
    Rint64 fRecoverySize = 0;
    // 0 none, 1 kept changes, 2 auto-recovery.
    uint8_t fKind = 0;
    // Why the last auto-recovery write failed: -92, -93, -99 or -102.
    int8_t fError = 0;
};
