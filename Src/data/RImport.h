#pragma once

#include <QString>

class RFile;

// The import of text formats (hex dumps, checksummed records...) into a file. The conversion engines fill the
// hook in; until then ImportData is a null hook and callers treat that as "cannot import".
class RImport
{
public:
    // 0 success; -1, -2, -3 failures; a positive value names the line of a problem, 10,000,000 + line for a
    // checksum error, 20,000,000 + line for a length error.
    using ImportHook = int (*)(int format, const QString& file, RFile* target);

    static int ImportData(int format, const QString& file, RFile* target)
    {
        return sHook ? sHook(format, file, target) : -1;
    }
    static void SetImportHook(ImportHook hook) { sHook = hook; }

private:
    static inline ImportHook sHook = nullptr;
};
