#pragma once

#include <QString>

class RFile;

// The way down to the import engine (RImport, above the document) for the clipboard's paste-from commands: the
// engine installs its reader at start-up. Without it every import answers -1, "cannot import".
class RImportPass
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
    static ImportHook GetImportHook() { return sHook; }

private:
    static inline ImportHook sHook = nullptr;
};
