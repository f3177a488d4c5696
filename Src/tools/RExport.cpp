#include "RExport.h"

#include "FormEdit.h"
#include "RColor.h"
#include "REditZyq.h"
#include "RExportPass.h"
#include "RFile.h"
#include "RInterface.h"
#include "RLinefeeds.h"
#include "RListInt.h"
#include "RMessages.h"
#include "RProgress.h"
#include "RSequentialReader.h"
#include "RUtilFile.h"
#include "RUtilPath.h"

#include <QFile>
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

const char gBase64Str[65] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
const char gUuencodeStr[65] = "`!\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_";

namespace {

constexpr char kUpper[] = "0123456789ABCDEF";
constexpr char kLower[] = "0123456789abcdef";
// Pieces read from the file at once, and the output written at once.
constexpr Rint64 kReadPiece = 1 << 20;
constexpr size_t kFlushSize = 1 << 20;

void AppendByte(std::string& out, unsigned char value)
{
    const char text[2] = {kUpper[value >> 4], kUpper[value & 0xF]};
    out.append(text, 2);
}

void AppendFormat(std::string& out, const char* format, auto... values)
{
    char text[512];
    const int length = std::snprintf(text, sizeof(text), format, values...);
    if (length > 0)
        out.append(text, size_t(std::min<int>(length, sizeof(text) - 1)));
}

// A record: count, address of addressBytes bytes, optional type, data, checksum (two's complement for Intel,
// one's complement for Motorola).
void AppendRecord(std::string& out, const char* prefix, int countField, Ruint64 address, int addressBytes,
                  int recordType, const unsigned char* data, int count, bool intel)
{
    // The record's length is known before it is written: one resize, then the digits go straight in (two appends
    // a byte were most of an export's time).
    const size_t prefixLength = std::strlen(prefix);
    const int fields = 1 + addressBytes + (recordType >= 0 ? 1 : 0) + count + 1;
    const size_t start = out.size();
    out.resize(start + prefixLength + 2 * size_t(fields) + 1);
    char* at = out.data() + start;
    std::memcpy(at, prefix, prefixLength);
    at += prefixLength;
    unsigned sum = 0;
    const auto put = [&](unsigned char value) {
        sum += value;
        at[0] = kUpper[value >> 4];
        at[1] = kUpper[value & 0xF];
        at += 2;
    };
    put((unsigned char)countField);
    for (int i = addressBytes - 1; i >= 0; --i)
        put((unsigned char)(address >> (8 * i)));
    if (recordType >= 0)
        put((unsigned char)recordType);
    for (int i = 0; i < count; ++i)
        put(data[i]);
    put(intel ? (unsigned char)(0x100 - (sum & 0xFF)) : (unsigned char)(0xFF - (sum & 0xFF)));
    *at = '\n';
}

std::string LocalName(const QString& name)
{
    return QFile::encodeName(name).toStdString();
}

bool IsCode(int format)
{
    return format == RExport::kCCode || format == RExport::kJavaCode;
}

bool IsRecords(int format)
{
    return format >= RExport::kIntel8 && format <= RExport::kS37;
}

// The address type that shows no address column.
constexpr int kAddressNone = 7;
// The area text buffer holds at least this much, as the editor's row texts are sized.
constexpr size_t kAreaTextRoom = 16384;

bool IsAreas(int format)
{
    return format >= RExport::kAreas && format <= RExport::kRtf;
}

Rint64 AddressLimit(int format)
{
    switch (format) {
    case RExport::kIntel8:
    case RExport::kS19:
        return 0x10000;
    case RExport::kIntel16:
        return 0x100000;
    case RExport::kS28:
        return 0x1000000;
    case RExport::kIntel32:
    case RExport::kS37:
        return 0x100000000LL;
    default:
        return -1;
    }
}

void AppendEscaped(std::string& out, char c, int mode)
{
    if (mode == 1 && (c == '&' || c == '<' || c == '>'))
        out.append(c == '&' ? "&amp;" : c == '<' ? "&lt;" : "&gt;");
    else if (mode == 2 && (c == '\\' || c == '{' || c == '}')) {
        out.push_back('\\');
        out.push_back(c);
    } else
        out.push_back(c);
}

} // namespace

RExport::RExport() = default;

RExport::~RExport() = default;

void RExport::FreeColorTable()
{
    fColorTable.reset();
}

void RExport::AddColorToTable(int color)
{
    if (!fColorTable || fColorTable->GetCount() >= kMaxColors || fColorTable->Find(color) >= 0)
        return;
    fColorTable->Add(color);
}

int RExport::BuildColorTable(TFormEdit* view, RFile* file, Rint64 start, Rint64 size, RProgress* progress)
{
    fColorTable = std::make_unique<RListInt>();
    if (!view || !file || size <= 0)
        return 0;
    R_ShowStatusMessage(QStringLiteral("Building color table... (press Esc to cancel)"));
    if (progress)
        progress->PushProgress(size, true, true, false);
    unsigned char bytes[16];
    RTextColor colors[16];
    int pieces = 0;
    for (Rint64 position = start; position < start + size; position += 16) {
        const Rint64 count = std::min<Rint64>(16, start + size - position);
        const Rint64 got = file->ReadBytes(position, count, bytes, 1);
        if (got <= 0)
            break;
        view->ApplyColors(position, got, bytes, colors);
        for (Rint64 i = 0; i < got; ++i) {
            if (colors[i].fore >= 0)
                AddColorToTable(int(colors[i].fore));
            if (colors[i].back >= 0)
                AddColorToTable(int(colors[i].back));
        }
        if (progress) {
            progress->UpdateProgress(got);
            const bool cancelled =
                (++pieces % 4096 == 0) ? progress->ProgressCancelled() : progress->cancelState.load() == 1;
            if (cancelled) {
                progress->PopProgress();
                FreeColorTable();
                return -9;
            }
        }
    }
    if (progress)
        progress->PopProgress();
    return 0;
}

void RExport::WriteCodeHeader(std::string& out, bool java, const QString& sourceName, Rint64 address, Rint64 size)
{
    const std::string dashes = "//" + std::string(60, '-');
    out.append(dashes).push_back('\n');
    out.append("//-----------       Created with Zyq Editor        -----------\n");
    // The third banner line carries a short text of our own, centred in 48 columns.
    const std::string note = "binary data export";
    const size_t left = (48 - note.size()) / 2;
    out.append("//------").append(left, ' ').append(note).append(48 - left - note.size(), ' ').append("------\n");
    out.append("//\n");
    out.append("// File    : ").append(LocalName(sourceName)).push_back('\n');
    AppendFormat(out, "// Address : %lld (0x%llX)\n", (long long)address, (unsigned long long)address);
    AppendFormat(out, "// Size    : %lld (0x%llX)\n", (long long)size, (unsigned long long)size);
    out.append(dashes).push_back('\n');
    if (java)
        out.append("byte hexData[] = {\n");
    else
        AppendFormat(out, "unsigned char hexData[%d] = {\n", int(size));
}

void RExport::WriteCodeData(std::string& out, const unsigned char* data, int count, bool last)
{
    out.append("    ");
    for (int i = 0; i < count; ++i) {
        out.append("0x");
        AppendByte(out, data[i]);
        if (i + 1 < count)
            out.append(", ");
    }
    out.append(last ? " \n" : ",\n");
}

void RExport::WriteJavaCodeData(std::string& out, const unsigned char* data, int count, bool last)
{
    out.append("    ");
    for (int i = 0; i < count; ++i) {
        out.append("(byte)0x");
        AppendByte(out, data[i]);
        if (i + 1 < count)
            out.append(", ");
    }
    out.append(last ? " \n" : ",\n");
}

void RExport::WriteCodeFooter(std::string& out)
{
    out.append("};\n");
}

void RExport::WritePythonHeader(std::string& out, Rint64 size, bool singleLine)
{
    AppendFormat(out, "# Copy as Python - from Zyq Editor - byte count: %lld (0x%llX)\n", (long long)size,
                 (unsigned long long)size);
    out.append(singleLine ? "buffer = " : "buffer = b''.join([\n");
}

void RExport::WritePythonCodeData(std::string& out, const unsigned char* data, int count, bool singleLine, bool last)
{
    if (!singleLine)
        out.append("    ");
    out.append("b'");
    for (int i = 0; i < count; ++i) {
        out.append("\\x");
        AppendByte(out, data[i]);
    }
    out.append(singleLine ? "'\n" : last ? "'])\n" : "',\n");
}

void RExport::WriteHexTextData(std::string& out, const unsigned char* data, int count, bool spaces, bool linefeeds,
                               bool lowerCase)
{
    const char* digits = lowerCase ? kLower : kUpper;
    for (int i = 0; i < count; ++i) {
        const char text[3] = {digits[data[i] >> 4], digits[data[i] & 0xF], ' '};
        out.append(text, spaces && i + 1 < count ? 3 : 2);
    }
    if (linefeeds)
        out.push_back('\n');
}

void RExport::WriteDecTextData(std::string& out, const unsigned char* data, int count)
{
    for (int i = 0; i < count; ++i) {
        char text[8];
        int length = 0;
        const unsigned value = data[i];
        if (value >= 100)
            text[length++] = char('0' + value / 100);
        if (value >= 10)
            text[length++] = char('0' + value / 10 % 10);
        text[length++] = char('0' + value % 10);
        while (length < 3)
            text[length++] = ' ';
        text[length++] = i + 1 < count ? ' ' : '\n';
        out.append(text, size_t(length));
    }
}

void RExport::WriteBinaryTextData(std::string& out, const unsigned char* data, int count)
{
    for (int i = 0; i < count; ++i) {
        char text[9];
        for (int bit = 0; bit < 8; ++bit)
            text[bit] = (data[i] & (0x80 >> bit)) ? '1' : '0';
        text[8] = i + 1 < count ? ' ' : '\n';
        out.append(text, 9);
    }
}

void RExport::WriteIntel8Data(std::string& out, const unsigned char* data, int count, Rint64 address)
{
    AppendRecord(out, ":", count, Ruint64(address) & 0xFFFF, 2, 0, data, count, true);
}

Rint64 RExport::WriteIntel16Header(std::string& out, Rint64 address)
{
    const Rint64 base = address & ~Rint64(0xF);
    const unsigned char segment[2] = {(unsigned char)(base >> 12), (unsigned char)(base >> 4)};
    AppendRecord(out, ":", 2, 0, 2, 2, segment, 2, true);
    return base;
}

Rint64 RExport::WriteIntel32Header(std::string& out, Rint64 address)
{
    const Rint64 base = address & ~Rint64(0xFFFF);
    const unsigned char upper[2] = {(unsigned char)(base >> 24), (unsigned char)(base >> 16)};
    AppendRecord(out, ":", 2, 0, 2, 4, upper, 2, true);
    return base;
}

Rint64 RExport::WriteIntel16Data(std::string& out, const unsigned char* data, int count, Rint64 address, Rint64 base)
{
    if (address - base > 0xFFFF)
        base = WriteIntel16Header(out, address);
    AppendRecord(out, ":", count, Ruint64(address - base) & 0xFFFF, 2, 0, data, count, true);
    return base;
}

Rint64 RExport::WriteIntel32Data(std::string& out, const unsigned char* data, int count, Rint64 address, Rint64 base)
{
    if (address - base > 0xFFFF)
        base = WriteIntel32Header(out, address);
    AppendRecord(out, ":", count, Ruint64(address) & 0xFFFF, 2, 0, data, count, true);
    return base;
}

void RExport::WriteIntelFooter(std::string& out)
{
    out.append(":00000001FF\n");
}

void RExport::WriteMotorolaHeader(std::string& out)
{
    out.append("S00600004844521B\n");
}

void RExport::WriteMotorolaS19Data(std::string& out, const unsigned char* data, int count, Rint64 address)
{
    AppendRecord(out, "S1", count + 3, Ruint64(address), 2, -1, data, count, false);
}

void RExport::WriteMotorolaS28Data(std::string& out, const unsigned char* data, int count, Rint64 address)
{
    AppendRecord(out, "S2", count + 4, Ruint64(address), 3, -1, data, count, false);
}

void RExport::WriteMotorolaS37Data(std::string& out, const unsigned char* data, int count, Rint64 address)
{
    AppendRecord(out, "S3", count + 5, Ruint64(address), 4, -1, data, count, false);
}

void RExport::WriteMotorolaS19Footer(std::string& out)
{
    out.append("S9030000FC\n");
}

void RExport::WriteMotorolaS28Footer(std::string& out)
{
    out.append("S804000000FB\n");
}

void RExport::WriteMotorolaS37Footer(std::string& out)
{
    out.append("S70500000000FA\n");
}

void RExport::WriteBase64Data(std::string& out, const unsigned char* data, int count)
{
    const size_t at = out.size();
    out.resize(at + size_t((count + 2) / 3) * 4 + 1);
    char* text = out.data() + at;
    int i = 0;
    for (; i + 3 <= count; i += 3) {
        const unsigned group = unsigned(data[i]) << 16 | unsigned(data[i + 1]) << 8 | data[i + 2];
        *text++ = gBase64Str[group >> 18];
        *text++ = gBase64Str[(group >> 12) & 0x3F];
        *text++ = gBase64Str[(group >> 6) & 0x3F];
        *text++ = gBase64Str[group & 0x3F];
    }
    if (i < count) {
        const unsigned group = unsigned(data[i]) << 16 | (i + 1 < count ? unsigned(data[i + 1]) << 8 : 0);
        *text++ = gBase64Str[group >> 18];
        *text++ = gBase64Str[(group >> 12) & 0x3F];
        *text++ = i + 1 < count ? gBase64Str[(group >> 6) & 0x3F] : '=';
        *text++ = '=';
    }
    *text++ = '\n';
    out.resize(size_t(text - out.data()));
}

void RExport::WriteUuencodeHeader(std::string& out, const QString& sourceName)
{
    out.append("begin 644 ").append(LocalName(R_GetBaseName(sourceName))).push_back('\n');
}

void RExport::WriteUuencodeData(std::string& out, const unsigned char* data, int count)
{
    out.push_back(gUuencodeStr[count & 0x3F]);
    int i = 0;
    for (; i + 3 <= count; i += 3) {
        const unsigned group = unsigned(data[i]) << 16 | unsigned(data[i + 1]) << 8 | data[i + 2];
        const char text[4] = {gUuencodeStr[group >> 18], gUuencodeStr[(group >> 12) & 0x3F],
                              gUuencodeStr[(group >> 6) & 0x3F], gUuencodeStr[group & 0x3F]};
        out.append(text, 4);
    }
    if (i < count) {
        // The missing bytes count as zero, whose character is the backquote.
        const unsigned group = unsigned(data[i]) << 16 | (i + 1 < count ? unsigned(data[i + 1]) << 8 : 0);
        const char text[4] = {gUuencodeStr[group >> 18], gUuencodeStr[(group >> 12) & 0x3F],
                              gUuencodeStr[(group >> 6) & 0x3F], '`'};
        out.append(text, 4);
    }
    out.push_back('\n');
}

void RExport::WriteUuencodeFooter(std::string& out)
{
    out.append("`\nend\n");
}

void RExport::WriteHexEditorAreasData(std::string& out, TFormEdit* view, Rint64 position, int count, int width,
                                      int mode)
{
    const RInterface* profile = view->GetInterface();
    const int typeLeft = profile ? profile->fTypeLeft : REditZyq::kAreaHex;
    const int typeRight = profile ? profile->fTypeRight : -1;
    if (!profile || profile->fAddressType != kAddressNone) {
        char address[512] = {};
        view->AddressToString(-1, position, address);
        for (const char* c = address; *c; ++c)
            AppendEscaped(out, *c, mode);
    }
    // Plain, a byte takes at most eight binary digits and a group space (or an escaped character); marked up, it
    // may also open and close a run of its own. So the text of a long line is never cut short.
    const size_t perByte = mode == 0 ? 10 : 96;
    const size_t room = std::max<size_t>(kAreaTextRoom, size_t(std::max(count, width)) * perByte + 256);
    if (fAreaText.size() < room)
        fAreaText.resize(room);
    const RListInt* table = mode == 2 ? fColorTable.get() : nullptr;
    char* text = fAreaText.data();
    view->AreaToString(position, count, typeLeft, mode, text, int(room), table);
    out.append(text);
    if (count < width && position >= width) {
        // A short row's next area starts where the full rows' does: measured on the full row just before it.
        view->AreaToString(position - width, width, typeLeft, 0, text, int(room), nullptr);
        const size_t full = std::strlen(text);
        view->AreaToString(position, count, typeLeft, 0, text, int(room), nullptr);
        const size_t own = std::strlen(text);
        if (full > own)
            out.append(full - own, ' ');
    }
    if (typeRight >= 0) {
        view->AreaToString(position, count, typeRight, mode, text, int(room), table);
        out.append(text);
    }
    out.append(mode == 2 ? "\\par\n" : "\n");
}

int RExport::ExportData(int format, const QString& fileName, RFile* file, TFormEdit* view, Rint64 address, Rint64 start,
                        Rint64 size, int bytesPerRow, int writeWords, int hexSpaces, int hexLinefeeds, int hexLowerCase,
                        int showStatus)
{
    fWriteFailed = false;
    if (format < 0 || format >= kNumFormats)
        return -3;
    if (!file || start < 0 || size < 0)
        return -1;
    const bool words = IsRecords(format) && writeWords;
    if (words) {
        if (bytesPerRow >= 1 && bytesPerRow % 2 != 0)
            return -4;
        address /= 2;
        start /= 2;
        size /= 2;
    }
    // The editor renderings are made by the view.
    if (IsAreas(format) && !view)
        return -1;
    RLinefeeds* linefeeds = IsAreas(format) && view->HasTextInterface() ? view->GetLinefeeds() : nullptr;
    const Rint64 limit = AddressLimit(format);
    if (limit > 0 && address + size > limit)
        return -2;

    FILE* stream = R_FOpen(fileName, "w");
    if (!stream)
        return -1;

    if (bytesPerRow == -1) {
        if (format == kBase64 || format == kUuencode) {
            std::fclose(stream);
            return -5;
        }
        bytesPerRow = IsCode(format) ? 8 : 16;
    }
    if (format == kBase64 || format == kUuencode) {
        // The longer row is told first: its message says what to change.
        if (format == kUuencode && bytesPerRow > 63) {
            std::fclose(stream);
            return -6;
        }
        if (bytesPerRow < 1 || bytesPerRow % 3 != 0) {
            std::fclose(stream);
            return -5;
        }
    }
    if (bytesPerRow < 1) {
        std::fclose(stream);
        return -1;
    }
    const bool singleLine = bytesPerRow >= size;

    std::string out;
    out.reserve(kFlushSize + 4096);
    bool failed = false;
    auto flush = [&](bool always) {
        if ((always || out.size() >= kFlushSize) && !out.empty()) {
            if (std::fwrite(out.data(), 1, out.size(), stream) != out.size())
                failed = true;
            out.clear();
        }
    };

    RProgress* progress = RProgress::FindProgress();
    Rint64 base = 0;
    switch (format) {
    case kCCode:
    case kJavaCode:
        WriteCodeHeader(out, format == kJavaCode, file->GetName(), address, size);
        break;
    case kPythonCode:
        WritePythonHeader(out, size, singleLine);
        break;
    case kIntel16:
        base = WriteIntel16Header(out, address);
        break;
    case kIntel32:
        base = WriteIntel32Header(out, address);
        break;
    case kS19:
    case kS28:
    case kS37:
        WriteMotorolaHeader(out);
        break;
    case kHtml:
        out.append("<html>\n<body>\n<pre>\n");
        break;
    case kRtf:
        out.append("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fmodern\\fprq1\\fcharset0 Courier "
                   "New;}}\n");
        if (BuildColorTable(view, file, start, size, progress) == -9) {
            std::fclose(stream);
            return -9;
        }
        if (fColorTable && fColorTable->GetCount() > 0) {
            out.append("{\\colortbl ;");
            for (int i = 0; i < fColorTable->GetCount(); ++i) {
                const QColor color = R_MakeQColor(fColorTable->Get(i));
                AppendFormat(out, "\\red%d\\green%d\\blue%d;", color.red(), color.green(), color.blue());
            }
            out.append("}\n");
        }
        out.append("\\viewkind4\\uc1\\pard\\f0\\fs20 ");
        break;
    case kUuencode:
        WriteUuencodeHeader(out, file->GetName());
        break;
    default:
        break;
    }

    // The editor lays its rows out with the export's width until the export ends, however it ends.
    struct PrintScope
    {
        TFormEdit* view = nullptr;
        ~PrintScope()
        {
            if (view)
                view->PrintEnd();
        }
    } printScope;
    if (IsAreas(format)) {
        const RInterface* profile = view->GetInterface();
        REditZyq* editor = view->GetCurrentEditor();
        QFont font = profile && !profile->fUseDefaultFont ? profile->fFont : editor ? editor->font() : QFont();
        view->PrintBegin(&font, bytesPerRow, 0);
        printScope.view = view;
    }

    if (showStatus)
        R_ShowStatusMessage(QStringLiteral("Exporting file... (press Esc to cancel)"));
    if (progress)
        progress->PushProgress(size, true, true, false);
    const int markup = format == kHtml ? 1 : format == kRtf ? 2 : 0;

    // In words mode the positions count 16-bit words; the bytes are read at twice the position.
    const Rint64 unit = words ? 2 : 1;
    const Rint64 byteStart = start * unit;
    const Rint64 byteEnd = (start + size) * unit;
    const Rint64 piece = linefeeds ? kReadPiece : std::max<Rint64>(bytesPerRow, kReadPiece / bytesPerRow * bytesPerRow);
    // Lines are read one by one; fixed rows come from a sequential pass past the block cache, in pieces of whole
    // rows.
    std::vector<unsigned char> buffer(linefeeds ? size_t(piece + 16) : 0);
    const int useCache = file->IsBigFile() ? 0 : 1;
    std::unique_ptr<RSequentialReader> reader;
    RSequentialReader::Span span;
    if (!linefeeds) {
        RSequentialReader::Options options;
        options.bufferSize = piece;
        reader = std::make_unique<RSequentialReader>(file, byteStart, byteEnd - byteStart,
                                                     std::vector<std::pair<Rint64, Rint64>>(), options);
    }
    // Rows past the lines counted so far would be one row over the bytes not yet counted.
    if (linefeeds)
        linefeeds->WaitForLinesThrough(byteEnd);
    Rint64 position = byteStart;
    int pieces = 0;
    bool cancelled = false;
    while (position < byteEnd && !failed) {
        if (linefeeds) {
            // One row per text line, without its line end, clipped to the range.
            int linefeedWidth = 0;
            const Rint64 line = linefeeds->GetLineNumber(position);
            const Rint64 lineStart = linefeeds->GetLineAddress(line);
            const Rint64 lineWidth = linefeeds->GetLineWidth(line, &linefeedWidth);
            const Rint64 contentEnd = lineStart + lineWidth - linefeedWidth;
            const Rint64 count = std::max<Rint64>(std::min(byteEnd - position, contentEnd - position), 0);
            if (Rint64(buffer.size()) < count + 16)
                buffer.resize(size_t(count + 16));
            if (count > 0 && file->ReadBytes(position, count, buffer.data(), useCache) != count) {
                failed = true;
                break;
            }
            // A range that starts inside a line end gives no row for it.
            if (position <= contentEnd)
                WriteHexEditorAreasData(out, view, position, int(count), int(count), markup);
            const Rint64 step =
                std::max<Rint64>(position + count >= contentEnd ? lineStart + lineWidth - position : count, 1);
            position += step;
            if (progress)
                progress->UpdateProgress(step);
        } else {
            const Rint64 want = std::min(byteEnd - position, piece);
            if (!reader->Next(&span) || span.size != want) {
                failed = true;
                break;
            }
            for (Rint64 offset = 0; offset < want; offset += bytesPerRow) {
                const int count = int(std::min<Rint64>(bytesPerRow, want - offset));
                const unsigned char* row = span.data + offset;
                const bool last = position + offset + count >= byteEnd;
                switch (format) {
                case kHexText:
                    WriteHexTextData(out, row, count, hexSpaces, hexLinefeeds, hexLowerCase);
                    break;
                case kDecText:
                    WriteDecTextData(out, row, count);
                    break;
                case kBinaryText:
                    WriteBinaryTextData(out, row, count);
                    break;
                case kCCode:
                    WriteCodeData(out, row, count, last);
                    break;
                case kJavaCode:
                    WriteJavaCodeData(out, row, count, last);
                    break;
                case kPythonCode:
                    WritePythonCodeData(out, row, count, singleLine, last);
                    break;
                case kIntel8:
                    WriteIntel8Data(out, row, count, address);
                    break;
                case kIntel16:
                    base = WriteIntel16Data(out, row, count, address, base);
                    break;
                case kIntel32:
                    base = WriteIntel32Data(out, row, count, address, base);
                    break;
                case kS19:
                    WriteMotorolaS19Data(out, row, count, address);
                    break;
                case kS28:
                    WriteMotorolaS28Data(out, row, count, address);
                    break;
                case kS37:
                    WriteMotorolaS37Data(out, row, count, address);
                    break;
                case kBase64:
                    WriteBase64Data(out, row, count);
                    break;
                case kUuencode:
                    WriteUuencodeData(out, row, count);
                    break;
                default:
                    WriteHexEditorAreasData(out, view, position + offset, count, bytesPerRow, markup);
                    break;
                }
                address += count / unit;
                flush(false);
            }
            position += want;
            if (progress)
                progress->UpdateProgress(want / unit);
        }
        flush(false);
        if (progress) {
            cancelled = (++pieces % (linefeeds ? 4096 : 4) == 0) ? progress->ProgressCancelled()
                                                                 : progress->cancelState.load() == 1;
            if (cancelled)
                break;
        }
    }
    if (cancelled || (failed && position < byteEnd)) {
        flush(true);
        std::fclose(stream);
        if (progress)
            progress->PopProgress();
        FreeColorTable();
        if (cancelled)
            return -9;
        fWriteFailed = true;
        return -2;
    }

    switch (format) {
    case kCCode:
    case kJavaCode:
        WriteCodeFooter(out);
        break;
    case kIntel8:
    case kIntel16:
    case kIntel32:
        WriteIntelFooter(out);
        break;
    case kS19:
        WriteMotorolaS19Footer(out);
        break;
    case kS28:
        WriteMotorolaS28Footer(out);
        break;
    case kS37:
        WriteMotorolaS37Footer(out);
        break;
    case kHtml:
        out.append("</pre>\n</body>\n</html>\n");
        break;
    case kRtf:
        out.append("}\n");
        FreeColorTable();
        break;
    case kUuencode:
        WriteUuencodeFooter(out);
        break;
    default:
        break;
    }
    flush(true);
    if (progress)
        progress->PopProgress();
    const bool streamError = std::fflush(stream) != 0 || std::ferror(stream) != 0;
    const bool closeError = std::fclose(stream) != 0;
    if (failed || streamError || closeError) {
        fWriteFailed = true;
        return -2;
    }
    return 0;
}

int RExport::ExportHook(int format, const QString& fileName, RFile* file, TFormEdit* view, Rint64 address, Rint64 start,
                        Rint64 size, int bytesPerRow, int writeWords, int hexSpaces, int hexLinefeeds, int hexLowerCase,
                        int showStatus)
{
    RExport exporter;
    return exporter.ExportData(format, fileName, file, view, address, start, size, bytesPerRow, writeWords, hexSpaces,
                               hexLinefeeds, hexLowerCase, showStatus);
}

void RExport::Install()
{
    RExportPass::SetExportHook(&RExport::ExportHook);
}

void RExport::Uninstall()
{
    RExportPass::SetExportHook(nullptr);
}
