#include "RImport.h"

#include "RConfig.h"
#include "RFile.h"
#include "RImportNames.h"
#include "RImportPass.h"
#include "RMessages.h"
#include "RProgress.h"
#include "RUtilCore.h"
#include "RUtilFile.h"
#include "RUtilMask.h"
#include "RUtilNumber.h"
#include "RUtilPath.h"

#include <QFileInfo>
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

namespace {

// Lines between progress updates and cancel checks.
constexpr int kProgressLines = 100;
// Decoded bytes gathered before they are written to the target.
constexpr size_t kPendingSize = 1 << 20;

bool IsSeparator(char c, const char* separators)
{
    return c != '\0' && std::strchr(separators, c) != nullptr;
}

bool StartsWithNoCase(const char* line, int length, const char* word)
{
    const int n = int(std::strlen(word));
    if (length < n)
        return false;
    for (int i = 0; i < n; ++i) {
        if (std::tolower((unsigned char)line[i]) != word[i])
            return false;
    }
    return true;
}

// Reads count bytes as pairs of hex digits from first on; a pair that is cut off or not hex gives 0xFF. Returns
// whether every pair was whole.
bool ReadHexPairs(const char* line, int length, int first, int count, unsigned char* out)
{
    bool whole = true;
    for (int i = 0; i < count; ++i) {
        const int at = first + 2 * i;
        const int high = at < length ? R_ConvertHexChar(line[at]) : -1;
        const int low = at + 1 < length ? R_ConvertHexChar(line[at + 1]) : -1;
        if (high < 0 || low < 0) {
            whole = false;
            out[i] = 0xFF;
        } else {
            out[i] = (unsigned char)(high << 4 | low);
        }
    }
    return whole;
}

// Packs the 6-bit values of Base64 and uuencode lines into bytes, four values to three bytes.
class SextetPacker
{
public:
    explicit SextetPacker(unsigned char* out) : fOut(out) {}

    void Add(int value)
    {
        fGroup = fGroup << 6 | unsigned(value);
        if (++fSextets == 4) {
            fOut[fCount++] = (unsigned char)(fGroup >> 16);
            fOut[fCount++] = (unsigned char)(fGroup >> 8);
            fOut[fCount++] = (unsigned char)fGroup;
            fGroup = 0;
            fSextets = 0;
        }
    }

    // Ends a short group: its values move to the top of 24 bits; two give one byte, three give two. Returns
    // whether a group was open.
    bool Finish()
    {
        const bool open = fSextets > 0;
        fGroup <<= 6 * (4 - fSextets);
        if (fSextets >= 2)
            fOut[fCount++] = (unsigned char)(fGroup >> 16);
        if (fSextets >= 3)
            fOut[fCount++] = (unsigned char)(fGroup >> 8);
        fGroup = 0;
        fSextets = 0;
        return open;
    }

    int Count() const { return fCount; }

private:
    unsigned char* fOut;
    int fCount = 0;
    unsigned fGroup = 0;
    int fSextets = 0;
};

} // namespace

RImport::RImport() = default;

void RImport::Reset()
{
    fInComment = false;
    fInBraces = false;
    fInvalidLine = 0;
    fChecksumLine = 0;
    fCutShortLine = 0;
    fBase = 0;
    fLineNumber = 0;
    fLowest = -1;
    fHighestEnd = 0;
    fTotal = 0;
    fPending.clear();
    fPendingAddress = 0;
    fWriteFailed = false;
    fDefaultByte = gConfig ? gConfig->GetDefaultImportByte() & 0xFF : 0;
    fIntelWords = gConfig ? gConfig->fIntelHexAddressing : 0;
    fMotorolaWords = gConfig ? gConfig->fMotorolaAddressing : 0;
}

void RImport::RecordInvalid()
{
    if (fInvalidLine == 0)
        fInvalidLine = fLineNumber;
}

void RImport::RecordCutShort()
{
    if (fCutShortLine == 0)
        fCutShortLine = fLineNumber;
}

Rint64 RImport::ParseInteger(const char* text, int digits, int length)
{
    Rint64 value = 0;
    for (int i = 0; i < digits; ++i) {
        const int digit = i < length ? R_ConvertHexChar(text[i]) : -1;
        if (digit < 0) {
            RecordInvalid();
            return -1;
        }
        value = value << 4 | digit;
    }
    return value;
}

int RImport::ParseBase64Character(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+' || c == '*' || c == '[')
        return 62;
    if (c == '/' || c == '-' || c == ']')
        return 63;
    return -1;
}

int RImport::ParseUuencodeCharacter(char c)
{
    if (c >= ' ' && c <= '_')
        return c - ' ';
    if (c == '`')
        return 0;
    return -1;
}

bool RImport::CheckChecksum(const char* record, int prefix, int mode)
{
    const char* at = record + std::min<size_t>(size_t(prefix), std::strlen(record));
    unsigned sum = 0;
    int last = -1;
    while (std::isalnum((unsigned char)at[0]) && std::isalnum((unsigned char)at[1])) {
        if (last >= 0)
            sum += unsigned(last);
        last = std::max(R_ConvertHexChar(at[0]), 0) << 4 | std::max(R_ConvertHexChar(at[1]), 0);
        at += 2;
    }
    if (last < 0)
        return true;
    const unsigned expected = mode == 0   ? (0x100 - (sum & 0xFF)) & 0xFF
                              : mode == 1 ? (0xFF - (sum & 0xFF))
                                          : sum & 0xFF;
    return unsigned(last) == expected;
}

Rint64 RImport::TransformIntelHexAddress(Rint64 value) const
{
    return fIntelWords == 1 ? value * 2 : value;
}

Rint64 RImport::TransformMotorolaHexAddress(Rint64 value) const
{
    return fMotorolaWords == 1 ? value * 2 : value;
}

int RImport::ReadLine(FILE* stream, char* line, int format, int* linefeed, int* length)
{
    *linefeed = 0;
    *length = 0;
    if (!std::fgets(line, kLineSize + 1, stream))
        return -1;
    int n = int(std::strlen(line));
    // A NUL inside the text ends the piece early; what follows it is read as the next piece.
    if (n > 0 && line[n - 1] == '\n') {
        *linefeed = 1;
        line[--n] = '\0';
        if (n > 0 && line[n - 1] == '\r')
            line[--n] = '\0';
    } else if (n > 0 && line[n - 1] == '\r') {
        const int next = std::fgetc(stream);
        if (next == '\n') {
            *linefeed = 1;
            line[--n] = '\0';
        } else if (next != EOF) {
            std::ungetc(next, stream);
        }
    }
    if (format != kBase64 && format != kUuencode) {
        // Comments: "//" to the end of the line, "/*" up to the next "*/", which may be on a later line.
        int out = 0;
        for (int i = 0; i < n;) {
            if (fInComment) {
                if (line[i] == '*' && i + 1 < n && line[i + 1] == '/') {
                    fInComment = false;
                    i += 2;
                } else {
                    ++i;
                }
                continue;
            }
            if (line[i] == '/' && i + 1 < n && line[i + 1] == '/')
                break;
            if (line[i] == '/' && i + 1 < n && line[i + 1] == '*') {
                fInComment = true;
                i += 2;
                continue;
            }
            line[out++] = line[i++];
        }
        n = out;
        line[n] = '\0';
    }
    *length = n;
    return 0;
}

int RImport::ParseHexText(const char* line, int length, unsigned char* out, int* count, int* pending)
{
    int n = 0;
    for (int i = 0; i < length; ++i) {
        const char c = line[i];
        const int digit = R_ConvertHexChar(c);
        if (digit >= 0) {
            if (*pending < 0) {
                *pending = digit;
            } else {
                out[n++] = (unsigned char)(*pending << 4 | digit);
                *pending = -1;
            }
            continue;
        }
        if (*pending >= 0) {
            // "0x" in front of a number drops its zero.
            if (c != 'x' && c != 'X')
                out[n++] = (unsigned char)*pending;
            *pending = -1;
        }
        if (!IsSeparator(c, " ,xX\thH\n\r"))
            RecordInvalid();
    }
    *count = n;
    return 1;
}

void RImport::AddNumberByte(const std::string& token, int allowSign, unsigned char* out, int& n)
{
    int status = 0;
    const Rint64 value = R_StringToInt(token.c_str(), 1, &status, allowSign);
    if (status == 0)
        out[n++] = (unsigned char)(value & 0xFF);
    else
        RecordInvalid();
}

int RImport::ParseDecText(const char* line, int length, unsigned char* out, int* count)
{
    int n = 0;
    std::string token;
    for (int i = 0; i <= length; ++i) {
        const char c = i < length ? line[i] : ' ';
        if (!IsSeparator(c, " \t\r\n")) {
            token.push_back(c);
            continue;
        }
        if (token.empty())
            continue;
        AddNumberByte(token, 1, out, n);
        token.clear();
    }
    *count = n;
    return 1;
}

int RImport::ParseBinaryText(const char* line, int length, unsigned char* out, int* count, int* value, int* digits)
{
    int n = 0;
    for (int i = 0; i < length; ++i) {
        const char c = line[i];
        if (c == '0' || c == '1') {
            *value = (*value < 0 ? 0 : *value) << 1 | (c - '0');
            if (++*digits == 8) {
                out[n++] = (unsigned char)*value;
                *value = -1;
                *digits = 0;
            }
        } else if (!IsSeparator(c, " ,\t\r\n")) {
            RecordInvalid();
        }
    }
    *count = n;
    return 1;
}

int RImport::ParseCode(const char* line, int length, unsigned char* out, int* count)
{
    *count = 0;
    int i = 0;
    if (!fInBraces) {
        const char* brace = static_cast<const char*>(std::memchr(line, '{', size_t(length)));
        if (!brace)
            return 1;
        fInBraces = true;
        i = int(brace - line) + 1;
    }
    int n = 0;
    std::string token;
    for (; i <= length; ++i) {
        const char c = i < length ? line[i] : ',';
        if (c != ',' && c != ' ' && c != '\t') {
            token.push_back(c);
            continue;
        }
        if (token.empty())
            continue;
        const size_t close = token.find('}');
        const bool stop = close != std::string::npos;
        if (stop)
            token.resize(close);
        if (!token.empty())
            AddNumberByte(token, 0, out, n);
        token.clear();
        if (stop) {
            *count = n;
            return 0;
        }
    }
    *count = n;
    return 1;
}

bool RImport::OpenHexRecord(const char* line, int length, char mark, int prefix, int mode)
{
    if (length < 1 || line[0] != mark) {
        RecordInvalid();
        return false;
    }
    if (fChecksumLine == 0 && !CheckChecksum(line, prefix, mode))
        fChecksumLine = fLineNumber;
    return true;
}

int RImport::ParseIntel(const char* line, int length, unsigned char* out, Rint64* address, int* count)
{
    *count = 0;
    if (!OpenHexRecord(line, length, ':', 1, 0))
        return 1;
    const Rint64 bytes = ParseInteger(line + 1, 2, length - 1);
    const Rint64 offset = ParseInteger(line + 3, 4, length - 3);
    const Rint64 type = ParseInteger(line + 7, 2, length - 7);
    if (bytes < 0 || offset < 0 || type < 0)
        return 1;
    switch (type) {
    case 1:
        return 0;
    case 2:
    case 4: {
        const Rint64 value = ParseInteger(line + 9, 4, length - 9);
        if (value >= 0)
            fBase = TransformIntelHexAddress(type == 2 ? value * 16 : value * 0x10000);
        return 1;
    }
    case 0:
        break;
    default:
        return 1;
    }
    *address = fBase + TransformIntelHexAddress(offset);
    if (!ReadHexPairs(line, length, 9, int(bytes), out))
        RecordInvalid();
    *count = int(bytes);
    return 1;
}

int RImport::ParseMotorola(const char* line, int length, unsigned char* out, Rint64* address, int* count)
{
    *count = 0;
    if (!OpenHexRecord(line, length, 'S', 2, 1))
        return 1;
    const int type = length > 1 ? R_ConvertHexChar(line[1]) : -1;
    if (type < 1 || type > 3)
        return 1;
    const int addressBytes = type + 1;
    const Rint64 bytes = ParseInteger(line + 2, 2, length - 2);
    const Rint64 value = ParseInteger(line + 4, addressBytes * 2, length - 4);
    if (bytes < 0 || value < 0)
        return 1;
    const int dataLength = int(bytes) - addressBytes - 1;
    if (dataLength <= 0)
        return 1;
    *address = TransformMotorolaHexAddress(value);
    const int first = 4 + addressBytes * 2;
    if (!ReadHexPairs(line, length, first, dataLength, out))
        RecordInvalid();
    *count = dataLength;
    return 1;
}

int RImport::ValidSextet(int value)
{
    if (value >= 0)
        return value;
    RecordInvalid();
    return 0;
}

int RImport::ParseBase64(const char* line, int length, unsigned char* out, int* count)
{
    SextetPacker packer(out);
    for (int i = 0; i < length; ++i) {
        const char c = line[i];
        if (c == '=') {
            packer.Finish();
            continue;
        }
        packer.Add(ValidSextet(ParseBase64Character(c)));
    }
    if (packer.Finish())
        RecordCutShort();
    *count = packer.Count();
    return 1;
}

int RImport::ParseUuencode(const char* line, int length, unsigned char* out, int* count)
{
    *count = 0;
    if (length == 0 || StartsWithNoCase(line, length, "begin") || StartsWithNoCase(line, length, "end") ||
        (length == 1 && (line[0] == ' ' || line[0] == '`')))
        return 1;
    const int declared = ParseUuencodeCharacter(line[0]);
    if (declared < 0)
        RecordInvalid();
    SextetPacker packer(out);
    for (int i = 1; i < length; ++i)
        packer.Add(ValidSextet(ParseUuencodeCharacter(line[i])));
    if (packer.Finish())
        RecordCutShort();
    *count = declared >= 0 && declared < packer.Count() ? declared : packer.Count();
    return 1;
}

bool RImport::Flush()
{
    if (fPending.empty())
        return true;
    const Rint64 count = Rint64(fPending.size());
    const Rint64 end = fPendingAddress + count;
    const Rint64 size = fTarget->GetSize();
    if (size < end && fTarget->InsertBytes(size, end - size, nullptr, fDefaultByte, -1, 1) != end - size) {
        fWriteFailed = true;
        return false;
    }
    if (fTarget->ChangeBytes(fPendingAddress, count, fPending.data(), -1, -1) != count) {
        fWriteFailed = true;
        return false;
    }
    fPending.clear();
    return true;
}

bool RImport::WriteBytes(Rint64 address, const unsigned char* bytes, int count)
{
    if (count <= 0)
        return true;
    if (address < 0)
        return true;
    if (!fPending.empty() &&
        (address != fPendingAddress + Rint64(fPending.size()) || fPending.size() + size_t(count) > kPendingSize)) {
        if (!Flush())
            return false;
    }
    if (fPending.empty())
        fPendingAddress = address;
    fPending.insert(fPending.end(), bytes, bytes + count);
    fLowest = fLowest < 0 ? address : std::min(fLowest, address);
    fHighestEnd = std::max(fHighestEnd, address + count);
    fTotal += count;
    return true;
}

int RImport::ImportData(int format, const QString& fileName, RFile* target)
{
    Reset();
    if (format < 0 || format >= kNumFormats)
        return -3;
    if (!target)
        return -1;
    FILE* stream = R_FOpen(fileName, "r");
    if (!stream)
        return -1;
    fTarget = target;
    const Rint64 textSize = std::max<Rint64>(QFileInfo(fileName).size(), 0);
    std::setvbuf(stream, nullptr, _IOFBF, 1 << 20);

    R_ShowStatusMessage(QStringLiteral("Importing file... (press Esc to cancel)"));
    RProgress* progress = RProgress::FindProgress();
    if (progress)
        progress->PushProgress(textSize, true, true, false);

    // The sequential formats never decode to more bytes than their text, so they then only overwrite.
    const Rint64 start = target->GetSize();
    if (start == 0 && textSize > 0)
        target->InsertBytes(0, textSize, nullptr, fDefaultByte, -1, 1);

    std::vector<char> line(size_t(kLineSize) + 2);
    std::vector<unsigned char> decoded(size_t(kLineSize) + 16);
    Rint64 address = 0;
    int pending = -1;
    int binaryValue = -1;
    int binaryDigits = 0;
    int lastLine = 0;
    bool cancelled = false;
    Rint64 consumed = 0;
    for (;;) {
        ++fLineNumber;
        int linefeed = 0;
        int length = 0;
        if (ReadLine(stream, line.data(), format, &linefeed, &length) != 0) {
            if (format == kHexText && pending >= 0) {
                const unsigned char byte = (unsigned char)pending;
                WriteBytes(address, &byte, 1);
                ++address;
            }
            break;
        }
        lastLine = fLineNumber;
        int count = 0;
        int more = 1;
        if (length > 0) {
            switch (format) {
            case kHexText:
                more = ParseHexText(line.data(), length, decoded.data(), &count, &pending);
                break;
            case kDecText:
                more = ParseDecText(line.data(), length, decoded.data(), &count);
                break;
            case kBinaryText:
                more = ParseBinaryText(line.data(), length, decoded.data(), &count, &binaryValue, &binaryDigits);
                break;
            case kSourceCode:
                more = ParseCode(line.data(), length, decoded.data(), &count);
                break;
            case kIntel:
                more = ParseIntel(line.data(), length, decoded.data(), &address, &count);
                break;
            case kMotorola:
                more = ParseMotorola(line.data(), length, decoded.data(), &address, &count);
                break;
            case kBase64:
                more = ParseBase64(line.data(), length, decoded.data(), &count);
                break;
            default:
                more = ParseUuencode(line.data(), length, decoded.data(), &count);
                break;
            }
            if (count > 0 && !WriteBytes(address, decoded.data(), count))
                break;
            address += count;
        }
        if (fLineNumber % kProgressLines == 0 && progress) {
            const Rint64 at = Rint64(std::ftell(stream));
            progress->UpdateProgress(std::max<Rint64>(at - consumed, 0));
            consumed = std::max(consumed, at);
            if (progress->ProgressCancelled()) {
                cancelled = true;
                break;
            }
        }
        if (linefeed) {
            if (format == kHexText && pending >= 0) {
                const unsigned char byte = (unsigned char)pending;
                WriteBytes(address, &byte, 1);
                ++address;
            }
            pending = -1;
            // Digits left over at a line end are dropped whole.
            binaryValue = -1;
            binaryDigits = 0;
        }
        if (!more)
            break;
    }
    std::fclose(stream);
    Flush();
    if (fCutShortLine != 0 && fCutShortLine == lastLine)
        fCutShortLine = 0;
    if (progress)
        progress->PopProgress();

    const Rint64 size = target->GetSize();
    if (size > fHighestEnd)
        target->DeleteBytes(fHighestEnd, size - fHighestEnd, -1, 1);
    if (fTotal == 0 && !cancelled) {
        if (target->GetSize() > 0)
            target->DeleteBytes(0, target->GetSize(), -1, 1);
        return -2;
    }
    const bool startAtLowest = gConfig && ((format == kIntel && gConfig->fIntelStartingAddress) ||
                                           (format == kMotorola && gConfig->fMotorolaStartingAddress));
    if (startAtLowest && fLowest > 0) {
        target->DeleteBytes(0, fLowest, -1, 1);
        target->SetStartingAddress(fLowest);
    }
    if (cancelled)
        return -9;
    if (fInvalidLine != 0)
        return fInvalidLine;
    if (fCutShortLine != 0)
        return kCutShortRemark + fCutShortLine;
    if (fChecksumLine != 0)
        return kChecksumRemark + fChecksumLine;
    return 0;
}

int RImport::MatchImportType(const QString& fileName)
{
    const QString baseName = R_GetBaseName(fileName);
    for (int type = kSourceCode; type <= kUuencode; ++type) {
        const QString entry = QLatin1String(gImportNames[type]);
        const qsizetype open = entry.lastIndexOf(QLatin1Char('('));
        const qsizetype close = entry.indexOf(QLatin1Char(')'), open);
        if (open < 0 || close < 0)
            continue;
        // The filter's masks stand apart by blanks, the mask matcher's by ';'.
        const QString masks = entry.mid(open + 1, close - open - 1).replace(QLatin1Char(' '), QLatin1Char(';'));
        if (R_MatchMaskMultiple(masks, baseName, true, 1))
            return type;
    }
    return AutodetectType(fileName);
}

int RImport::AutodetectType(const QString& fileName)
{
    FILE* stream = R_FOpen(fileName, "r");
    if (!stream)
        return -1;
    RImport reader;
    std::vector<char> buffer(size_t(kLineSize) + 2);
    int result = -1;
    for (int read = 0; read < 100 && result < 0; ++read) {
        int linefeed = 0;
        int length = 0;
        if (reader.ReadLine(stream, buffer.data(), kHexText, &linefeed, &length) != 0)
            break;
        const char* line = buffer.data();
        if (length == 0)
            continue;
        auto all = [&](int from, auto test) {
            for (int i = from; i < length; ++i) {
                if (!test(i, line[i]))
                    return false;
            }
            return true;
        };
        auto hex = [](int, char c) { return R_ConvertHexChar(c) >= 0; };
        if (StartsWithNoCase(line, length, "begin") && length >= 9 && std::isdigit((unsigned char)line[6]) &&
            std::isdigit((unsigned char)line[7]) && std::isdigit((unsigned char)line[8]))
            result = kUuencode;
        else if (line[0] == ':' && length > 5 && linefeed && all(1, hex))
            result = kIntel;
        else if (line[0] == 'S' && length > 5 && linefeed && all(1, hex))
            result = kMotorola;
        else if (std::memchr(line, '{', size_t(length)))
            result = kSourceCode;
        else if (all(0, [](int i, char c) { return i % 9 == 8 ? c == ' ' : c == '0' || c == '1' || c == ' '; }))
            result = kBinaryText;
        else if (all(0, [](int i, char c) {
                     return i % 4 == 3 ? c == ' ' : (std::isdigit((unsigned char)c) || c == ' ');
                 }))
            result = kDecText;
        else if (all(0, [](int, char c) { return R_ConvertHexChar(c) >= 0 || c == ' ' || c == '\t'; }))
            result = kHexText;
        else if (length % 4 == 0 || line[length - 1] == '=')
            result = kBase64;
    }
    std::fclose(stream);
    return result;
}

int RImport::ImportHook(int format, const QString& fileName, RFile* target)
{
    RImport importer;
    return importer.ImportData(format, fileName, target);
}

void RImport::Install()
{
    RImportPass::SetImportHook(&RImport::ImportHook);
}

void RImport::Uninstall()
{
    if (RImportPass::GetImportHook() == &RImport::ImportHook)
        RImportPass::SetImportHook(nullptr);
}
