#pragma once

#include "RTypes.h"

#include <QString>

class RFile;
class TFormEdit;

// The way down to the export engine (RExport, above the document) for the document's copy-as commands: the
// engine installs its writer at start-up. Without it every export answers -1. The arguments are the export
// engine's: format, output name, source file, view, first address, start, size, bytes per row, words, hex-text
// spaces, line feeds and lower case, status message.
class RExportPass
{
public:
    using ExportHook = int (*)(int format, const QString& fileName, RFile* file, TFormEdit* view, Rint64 address,
                               Rint64 start, Rint64 size, int bytesPerRow, int writeWords, int hexSpaces,
                               int hexLinefeeds, int hexLowerCase, int showStatus);

    static int ExportData(int format, const QString& fileName, RFile* file, TFormEdit* view, Rint64 address,
                          Rint64 start, Rint64 size, int bytesPerRow, int writeWords, int hexSpaces, int hexLinefeeds,
                          int hexLowerCase, int showStatus)
    {
        return sHook ? sHook(format, fileName, file, view, address, start, size, bytesPerRow, writeWords, hexSpaces,
                             hexLinefeeds, hexLowerCase, showStatus)
                     : -1;
    }
    static void SetExportHook(ExportHook hook) { sHook = hook; }

private:
    static inline ExportHook sHook = nullptr;
};
