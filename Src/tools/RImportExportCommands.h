#pragma once

#include "RTypes.h"

#include <QString>
#include <memory>

class RDocumentLink;
class RFile;
class RImportExportFiles;
class RImportExportHost;
class TFormEdit;

// Insert File, Overwrite File, Import Hex and Export Hex, and the bridge's import, export and insert requests. The
// window's command slots forward here (tools/catalogue/commands.tsv). Main thread only.
class RImportExportCommands
{
public:
    explicit RImportExportCommands(RImportExportHost& host);
    ~RImportExportCommands();

    // Another file's bytes at position as one undo step; overwrite replaces what they cover and appends the rest.
    // 0, or -1 after the reported failure.
    int InsertFile(TFormEdit* window, const QString& fileName, Rint64 position, int overwrite);
    // The Insert File and Overwrite File commands: 1 when a file was chosen, 0 cancelled, -1 not allowed.
    int InsertFile(int overwrite);
    // Imports the text file as a new document named after it without the extension; the importer's result, the
    // new window (or null) in editOut.
    int ImportFile(const QString& fileName, int type, int showErrors, RDocumentLink** editOut);
    // The Import Hex and Export Hex commands on the active document.
    void ImportHex();
    void ExportHex();
    // The bridge's export: the values as RExport::ExportData takes them, lower-case hex off.
    int ExportFile(int format, const QString& fileName, RFile* file, TFormEdit* edit, Rint64 start, Rint64 size,
                   Rint64 address, int bytesPerRow, int writeWords, int hexSpaces, int hexLinefeeds);
    // Exports into a scratch file beside fileName that replaces it only on success; writeFailed tells a -2 of the
    // stream from one of the address limit.
    int ExportToReplace(int format, const QString& fileName, RFile* file, TFormEdit* view, Rint64 address, Rint64 start,
                        Rint64 size, int bytesPerRow, int writeWords, int hexSpaces, int hexLinefeeds, int hexLowerCase,
                        int showStatus, bool* writeFailed);
    // The import a file dropped on the window asks for: Intel Hex (4) or Motorola (5) when the drop settings say
    // so, else 0 (the file opens as it is).
    static int DropImportType(const QString& fileName);
    static QString GetImportFilter();
    static QString GetExportFilter();
    static QString GetFilterExtension(const QString& filter, int n);

    // The file dialogs of imports and exports and the result grids' exports, made on first use.
    RImportExportFiles* Files();

private:
    RImportExportHost& fHost;
    std::unique_ptr<RImportExportFiles> fFiles;
};
