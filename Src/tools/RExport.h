#pragma once

#include "RTypes.h"

#include <QString>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

class RFile;
class RListInt;
class RProgress;
class TFormEdit;

// The Base64 alphabet and the 64 Uuencode characters (value 0 is the backquote, 1 to 63 are value + 32).
extern const char gBase64Str[65];
extern const char gUuencodeStr[65];

// Writes a byte range of a file as text in one of the export formats of gExportNames: hex, decimal and binary
// dumps, C, Java and Python arrays, Intel Hex and Motorola S-records, the editor's rows (plain, HTML, RTF),
// Base64 and Uuencoding. The range is streamed in large pieces, so files far larger than memory export in one
// pass. One object per export; main thread (the editor renderings use the view).
class RExport
{
public:
    enum : int
    {
        kHexText = 0,
        kDecText = 1,
        kBinaryText = 2,
        kCCode = 3,
        kJavaCode = 4,
        kPythonCode = 5,
        kIntel8 = 6,
        kIntel16 = 7,
        kIntel32 = 8,
        kS19 = 9,
        kS28 = 10,
        kS37 = 11,
        kAreas = 12,
        kHtml = 13,
        kRtf = 14,
        kBase64 = 15,
        kUuencode = 16,
        kNumFormats = 17
    };
    // Most colours an RTF colour table holds; later ones are left out.
    static constexpr int kMaxColors = 1024;

    RExport();
    ~RExport();
    RExport(const RExport&) = delete;
    RExport& operator=(const RExport&) = delete;

    // 0 on success; -1 the output cannot be opened, -2 past the format's address limit (nothing written) or a
    // write error at the end (see WriteFailed), -3 an unknown format, -4 an odd row in words mode, -5 Base64 or
    // Uuencode rows that are not a multiple of 3, -6 Uuencode rows above 63, -9 cancelled. bytesPerRow -1 asks
    // for the format's default; view is only needed by the editor renderings (formats 12 to 14).
    int ExportData(int format, const QString& fileName, RFile* file, TFormEdit* view, Rint64 address, Rint64 start,
                   Rint64 size, int bytesPerRow, int writeWords, int hexSpaces, int hexLinefeeds, int hexLowerCase,
                   int showStatus);
    // The hook the document's copy-as commands reach the engine through, installed for the program's life.
    static int ExportHook(int format, const QString& fileName, RFile* file, TFormEdit* view, Rint64 address,
                          Rint64 start, Rint64 size, int bytesPerRow, int writeWords, int hexSpaces, int hexLinefeeds,
                          int hexLowerCase, int showStatus);
    static void Install();
    static void Uninstall();

    // Whether the last -2 came from the stream rather than from the address limit.
    bool WriteFailed() const { return fWriteFailed; }

    // The writers, each appending one header, row or footer to out.
    void WriteCodeHeader(std::string& out, bool java, const QString& sourceName, Rint64 address, Rint64 size);
    static void WriteCodeData(std::string& out, const unsigned char* data, int count, bool last);
    static void WriteJavaCodeData(std::string& out, const unsigned char* data, int count, bool last);
    static void WriteCodeFooter(std::string& out);
    static void WritePythonHeader(std::string& out, Rint64 size, bool singleLine);
    static void WritePythonCodeData(std::string& out, const unsigned char* data, int count, bool singleLine, bool last);
    static void WriteHexTextData(std::string& out, const unsigned char* data, int count, bool spaces, bool linefeeds,
                                 bool lowerCase);
    static void WriteDecTextData(std::string& out, const unsigned char* data, int count);
    static void WriteBinaryTextData(std::string& out, const unsigned char* data, int count);
    static void WriteIntel8Data(std::string& out, const unsigned char* data, int count, Rint64 address);
    static Rint64 WriteIntel16Header(std::string& out, Rint64 address);
    static Rint64 WriteIntel32Header(std::string& out, Rint64 address);
    static Rint64 WriteIntel16Data(std::string& out, const unsigned char* data, int count, Rint64 address, Rint64 base);
    static Rint64 WriteIntel32Data(std::string& out, const unsigned char* data, int count, Rint64 address, Rint64 base);
    static void WriteIntelFooter(std::string& out);
    static void WriteMotorolaHeader(std::string& out);
    static void WriteMotorolaS19Data(std::string& out, const unsigned char* data, int count, Rint64 address);
    static void WriteMotorolaS28Data(std::string& out, const unsigned char* data, int count, Rint64 address);
    static void WriteMotorolaS37Data(std::string& out, const unsigned char* data, int count, Rint64 address);
    static void WriteMotorolaS19Footer(std::string& out);
    static void WriteMotorolaS28Footer(std::string& out);
    static void WriteMotorolaS37Footer(std::string& out);
    static void WriteBase64Data(std::string& out, const unsigned char* data, int count);
    static void WriteUuencodeHeader(std::string& out, const QString& sourceName);
    static void WriteUuencodeData(std::string& out, const unsigned char* data, int count);
    static void WriteUuencodeFooter(std::string& out);
    // One editor row of count bytes at position as the view shows it (address, first area, second area) in a
    // markup mode: 0 plain, 1 HTML, 2 RTF. A row shorter than width keeps the second area in the full rows' column.
    void WriteHexEditorAreasData(std::string& out, TFormEdit* view, Rint64 position, int count, int width, int mode);

    // The RTF colour table: the distinct display colours of the range, at most kMaxColors. -9 when cancelled.
    int BuildColorTable(TFormEdit* view, RFile* file, Rint64 start, Rint64 size, RProgress* progress);
    void AddColorToTable(int color);
    void FreeColorTable();
    const RListInt* GetColorTable() const { return fColorTable.get(); }

private:
    std::unique_ptr<RListInt> fColorTable;
    std::vector<char> fAreaText;
    bool fWriteFailed = false;
};
