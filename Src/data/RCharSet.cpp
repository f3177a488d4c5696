#include "RCharSet.h"

#include "RCharSetList.h"
#include "RSettingsStream.h"
#include "RUtilFile.h"
#include "RUtilNumber.h"
#include "RUtilPath.h"

#include <algorithm>
#include <cstring>
#include <oniguruma.h>

// The library declares this encoding, but builds of it often leave it out; KOI8-R stands in where it is missing.
#pragma weak OnigEncodingKOI8

namespace {

constexpr int kCharSetListSize = 33;
constexpr int kTableSize = 256;

// Look-ups of ids 0 to 32 by their real hits; entries are the list's sets, which it owns.
std::atomic<RCharSet*> R_CharSetList[kCharSetListSize];

bool StartsWith(const QString& text, const char* prefix)
{
    return text.startsWith(QLatin1String(prefix), Qt::CaseSensitive);
}

bool Is(const QString& text, const char* name)
{
    return text == QLatin1String(name);
}

OnigEncoding FindOnigEncoding(const QString& encoding, int bigEndian)
{
    struct Entry
    {
        const char* name;
        OnigEncoding onig;
    };
    static const Entry table[] = {
        {"ASCII", ONIG_ENCODING_ASCII},
        {"Windows-1252", ONIG_ENCODING_ISO_8859_1},
        {"UTF-8", ONIG_ENCODING_UTF8},
        {"Windows-1256", ONIG_ENCODING_ISO_8859_6},
        {"ISO-8859-6", ONIG_ENCODING_ISO_8859_6},
        {"Windows-1257", ONIG_ENCODING_ISO_8859_13},
        {"ISO-8859-13", ONIG_ENCODING_ISO_8859_13},
        {"GB18030", ONIG_ENCODING_GB18030},
        {"Big5", ONIG_ENCODING_BIG5},
        {"ISO-8859-5", ONIG_ENCODING_ISO_8859_5},
        {"KOI8-R", ONIG_ENCODING_KOI8_R},
        {"Windows-1250", ONIG_ENCODING_ISO_8859_2},
        {"ISO-8859-2", ONIG_ENCODING_ISO_8859_2},
        {"Windows-1253", ONIG_ENCODING_ISO_8859_7},
        {"ISO-8859-7", ONIG_ENCODING_ISO_8859_7},
        {"Windows-1255", ONIG_ENCODING_ISO_8859_8},
        {"ISO-8859-8", ONIG_ENCODING_ISO_8859_8},
        {"Shift_JIS", ONIG_ENCODING_SJIS},
        {"EUC-JP", ONIG_ENCODING_EUC_JP},
        {"EUC-KR", ONIG_ENCODING_EUC_KR},
        {"Windows-1254", ONIG_ENCODING_ISO_8859_9},
        {"ISO-8859-9", ONIG_ENCODING_ISO_8859_9},
    };
    if (Is(encoding, "UTF-16"))
        return bigEndian ? ONIG_ENCODING_UTF16_BE : ONIG_ENCODING_UTF16_LE;
    if (Is(encoding, "KOI8-U"))
        return &OnigEncodingKOI8 ? ONIG_ENCODING_KOI8 : ONIG_ENCODING_KOI8_R;
    for (const Entry& entry : table)
        if (Is(encoding, entry.name))
            return entry.onig;
    return ONIG_ENCODING_ISO_8859_1;
}

// One code point of a decoded text, or -1 for none or several.
int SingleCodePoint(const QString& text)
{
    if (text.size() == 1)
        return text[0].unicode();
    if (text.size() == 2 && text[0].isHighSurrogate() && text[1].isLowSurrogate())
        return int(QChar::surrogateToUcs4(text[0], text[1]));
    return -1;
}

} // namespace

RCharSet::RCharSet()
{
    CalculateEncodingType();
}

RCharSet::RCharSet(int id, const char* name, const char* encoding, const char* statusText, int group, int keepOnTop,
                   int limit128)
    : fName(QString::fromUtf8(name)), fID(id), fEncoding(QString::fromLatin1(encoding)), fGroup(group),
      fKeepOnTop(keepOnTop), fLimit128(limit128), fStatusText(QString::fromUtf8(statusText))
{
    CalculateEncodingType();
}

RCharSet::~RCharSet() = default;

RCharSet* RCharSet::Copy() const
{
    auto* copy = new RCharSet;
    copy->fName = fName;
    copy->fID = fID;
    copy->fEncoding = fEncoding;
    copy->fGroup = fGroup;
    copy->fKeepOnTop = fKeepOnTop;
    copy->fRecent = fRecent;
    copy->fLimit128 = fLimit128;
    copy->fStatusText = fStatusText;
    if (fTable) {
        copy->fTable.reset(new int[kTableSize]);
        std::copy(fTable.get(), fTable.get() + kTableSize, copy->fTable.get());
    }
    copy->CalculateEncodingType();
    return copy;
}

void RCharSet::CreateCustom(const RCharSet* base, int id)
{
    if (base && base->fEncoding != fEncoding) {
        fEncoding = base->fEncoding;
        ClearCodecs();
    }
    fStatusText = QStringLiteral("CUST");
    fKeepOnTop = 1;
    fGroup = 2;
    fID = id;
    fLimit128 = 0;
    CalculateEncodingType();
}

void RCharSet::SetEncoding(const QString& encoding)
{
    fEncoding = encoding;
    CalculateEncodingType();
    ClearCodecs();
}

void RCharSet::CalculateEncodingType()
{
    fFixedWidth = 1;
    fHasEndian = 0;
    fUnitSize = 1;
    fBOMType = 0;
    fLinefeedGroup = 0;
    fOnigEncoding.store(nullptr, std::memory_order_relaxed);

    const QString& e = fEncoding;
    if (StartsWith(e, "Big5") || StartsWith(e, "GB") || StartsWith(e, "EUC-") || StartsWith(e, "iscii-") ||
        Is(e, "Shift_JIS") || Is(e, "Windows-949")) {
        fFixedWidth = 0;
    } else if (Is(e, "UTF-8")) {
        fFixedWidth = 0;
        fBOMType = 3;
    } else if (StartsWith(e, "EBCDIC")) {
        fLinefeedGroup = 1;
    } else if (Is(e, "UTF-16")) {
        fFixedWidth = 0;
        fHasEndian = 1;
        fUnitSize = 2;
        fBOMType = 2;
        fLinefeedGroup = 2;
    } else if (Is(e, "UTF-32")) {
        fHasEndian = 1;
        fUnitSize = 4;
        fBOMType = 4;
    }
    CheckUsesMap();
    ClearMap();
}

void RCharSet::CheckUsesMap()
{
    fUsesMap = (fGroup == 2 && fTable) ? 1 : 0;
}

void RCharSet::ClearCodecs()
{
    std::lock_guard<std::mutex> lock(fCacheLock);
    fCodecsReady.store(false, std::memory_order_relaxed);
    fCodecs[0] = fCodecs[1] = nullptr;
}

void RCharSet::ClearMap()
{
    std::lock_guard<std::mutex> lock(fCacheLock);
    fMapReady.store(false, std::memory_order_relaxed);
    fByteTableState.store(0, std::memory_order_relaxed);
    fByteTable.reset();
    fMap.reset();
    fReverseMap.reset();
    fReverseMapLength = 0;
}

void RCharSet::RetrieveCodecs() const
{
    if (fCodecsReady.load(std::memory_order_acquire))
        return;
    std::lock_guard<std::mutex> lock(fCacheLock);
    if (fCodecsReady.load(std::memory_order_relaxed))
        return;
    auto find = [](const QByteArray& name) {
        QTextCodec* codec = name.isEmpty() ? nullptr : QTextCodec::codecForName(name);
        // Names the user typed may be unknown; they convert as Windows-1252 without a word.
        return codec ? codec : QTextCodec::codecForName("Windows-1252");
    };
    const QByteArray name = fEncoding.toLatin1();
    if (Is(fEncoding, "UTF-16") || Is(fEncoding, "UTF-32")) {
        fCodecs[0] = find(name + "LE");
        fCodecs[1] = find(name + "BE");
    } else {
        fCodecs[0] = fCodecs[1] = find(name);
    }
    fCodecsReady.store(true, std::memory_order_release);
}

QTextCodec* RCharSet::GetCodec(int bigEndian) const
{
    RetrieveCodecs();
    return fCodecs[bigEndian == 1 ? 1 : 0];
}

void RCharSet::EnsureMap() const
{
    if (fMapReady.load(std::memory_order_acquire))
        return;
    RetrieveCodecs(); // before the lock, which it takes itself
    std::lock_guard<std::mutex> lock(fCacheLock);
    if (!fMapReady.load(std::memory_order_relaxed))
        CreateMap();
}

const char16_t* RCharSet::GetByteDecodeTable() const
{
    int state = fByteTableState.load(std::memory_order_acquire);
    if (state == 0) {
        if (fUsesMap)
            EnsureMap();
        RetrieveCodecs();
        std::lock_guard<std::mutex> lock(fCacheLock);
        if (fByteTableState.load(std::memory_order_relaxed) == 0)
            CreateByteDecodeTable();
        state = fByteTableState.load(std::memory_order_relaxed);
    }
    return state == 1 ? fByteTable.get() : nullptr;
}

// Runs under fCacheLock, after RetrieveCodecs (and EnsureMap for a table set).
void RCharSet::CreateByteDecodeTable() const
{
    std::unique_ptr<char16_t[]> table(new char16_t[kTableSize]);
    bool alone = IsSingleByte() && (fUsesMap ? fMap != nullptr : fCodecs[0] != nullptr);
    for (int n = 0; alone && n < kTableSize; ++n) {
        if (fUsesMap) {
            table[n] = static_cast<char16_t>(fMap[n]);
            continue;
        }
        const char byte = static_cast<char>(n);
        QTextCodec::ConverterState state;
        const QString unit = fCodecs[0]->toUnicode(&byte, 1, &state);
        alone = unit.size() == 1 && state.remainingChars == 0;
        if (alone)
            table[n] = unit[0].unicode();
    }
    // A codec whose bytes change how the next ones read (shift states, escapes) leaves a byte pending or gives no
    // unit for it above; and the bytes read again one after the other, as a row is, with the state carried on.
    QTextCodec::ConverterState carried;
    for (int k = 0; alone && !fUsesMap && k < 2 * kTableSize; ++k) {
        const int n = k < kTableSize ? k : 2 * kTableSize - 1 - k;
        const char byte = static_cast<char>(n);
        const QString unit = fCodecs[0]->toUnicode(&byte, 1, &carried);
        alone = unit.size() == 1 && unit[0].unicode() == table[n];
    }
    if (alone)
        fByteTable = std::move(table);
    fByteTableState.store(alone ? 1 : 2, std::memory_order_release);
}

// Runs under fCacheLock, after RetrieveCodecs.
void RCharSet::CreateMap() const
{
    std::unique_ptr<int[]> map(new int[kTableSize]);
    int highest = -1;
    for (int n = 0; n < kTableSize; ++n) {
        int value = -1;
        if (fTable && fTable[n] != -1) {
            value = fTable[n];
        } else {
            const char byte = static_cast<char>(n);
            value = SingleCodePoint(fCodecs[0]->toUnicode(&byte, 1));
        }
        map[n] = value;
        if (value < 0xFFFD && value > highest)
            highest = value;
    }
    const int length = highest <= 0 ? 257 : highest + 1;
    std::unique_ptr<short[]> reverse(new short[length]);
    std::fill(reverse.get(), reverse.get() + length, short(-1));
    for (int n = 0; n < kTableSize; ++n) {
        const int v = map[n];
        if (v >= 0 && v < length && v < 0xFFFD)
            reverse[v] = static_cast<short>(n);
    }
    fMap = std::move(map);
    fReverseMap = std::move(reverse);
    fReverseMapLength = length;
    fMapReady.store(true, std::memory_order_release);
}

RCharSet* RCharSet::LocateCharSet(int id, int exact)
{
    const bool cacheable = id >= 0 && id < kCharSetListSize;
    if (cacheable)
        if (RCharSet* hit = R_CharSetList[id].load(std::memory_order_acquire))
            return hit;
    if (RCharSet* found = gCharSetList->FindCharSetByID(id)) {
        if (cacheable)
            R_CharSetList[id].store(found, std::memory_order_release);
        return found;
    }
    if (exact)
        return nullptr;
    // A fallback is never remembered under the asked id: an exact look-up of that id must still find nothing.
    if (id != 1)
        if (RCharSet* ansi = LocateCharSet(1, 1))
            return ansi;
    return gCharSetList->GetCount() > 0 ? gCharSetList->Get(0) : nullptr;
}

void RCharSet::RefreshList()
{
    for (std::atomic<RCharSet*>& entry : R_CharSetList)
        entry.store(nullptr, std::memory_order_release);
}

QString RCharSet::GetEndianText(int bigEndian)
{
    return bigEndian ? QStringLiteral(" (Big Endian)") : QStringLiteral(" (Little Endian)");
}

void RCharSet::AddToList(QList<QString>& list, int removeAmpersand, int withEndian) const
{
    const QString name = removeAmpersand ? R_RemoveAmpersand(fName) : fName;
    if (withEndian && fHasEndian) {
        list.append(name + GetEndianText(0));
        list.append(name + GetEndianText(1));
    } else {
        list.append(name);
    }
}

int RCharSet::FindInList(const QList<QString>& list, int removeAmpersand, int withEndian, int bigEndian) const
{
    QString name = removeAmpersand ? R_RemoveAmpersand(fName) : fName;
    if (withEndian && fHasEndian)
        name += GetEndianText(bigEndian);
    return int(list.indexOf(name));
}

QString RCharSet::ToUnicode(int bigEndian, const char* data, int length, QTextCodec::ConverterState* state) const
{
    if (fUsesMap) {
        EnsureMap();
        if (length < 1 || !data)
            return QString();
        QString result(length, Qt::Uninitialized);
        char16_t* out = reinterpret_cast<char16_t*>(result.data());
        const unsigned char* in = reinterpret_cast<const unsigned char*>(data);
        const int* map = fMap.get();
        for (int i = 0; i < length; ++i)
            out[i] = static_cast<char16_t>(map[in[i]]);
        return result;
    }
    QTextCodec* codec = GetCodec(bigEndian);
    if (!data || length < 1)
        return QString();
    return codec->toUnicode(data, length, state);
}

QByteArray RCharSet::FromUnicode(int bigEndian, const QChar* text, int length, QTextCodec::ConverterState* state) const
{
    if (fUsesMap) {
        EnsureMap();
        if (length < 1 || !text)
            return QByteArray();
        const char replacement = (state && (state->flags & QTextCodec::ConvertInvalidToNull)) ? '\0' : '?';
        QByteArray result(length, Qt::Uninitialized);
        char* out = result.data();
        const short* reverse = fReverseMap.get();
        const int reverseLength = fReverseMapLength;
        int invalid = 0;
        for (int i = 0; i < length; ++i) {
            const int unit = text[i].unicode();
            const short byte = unit < reverseLength ? reverse[unit] : short(-1);
            out[i] = byte >= 0 ? static_cast<char>(byte) : replacement;
            invalid += byte >= 0 ? 0 : 1;
        }
        // Counted as the codecs count them, so that callers can tell what the set cannot hold.
        if (state)
            state->invalidChars += invalid;
        return result;
    }
    QTextCodec* codec = GetCodec(bigEndian);
    if (!text || length < 1)
        return QByteArray();
    return codec->fromUnicode(text, length, state);
}

QString RCharSet::ToUnicode(const char* data, int length, int bigEndian) const
{
    if (fUsesMap)
        return ToUnicode(bigEndian, data, length, nullptr);
    // A state that keeps a leading byte-order mark as text, and whose leftover shows as one replacement.
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    QString text = ToUnicode(bigEndian, data, length, &state);
    if (state.remainingChars > 0)
        text.append(QChar::ReplacementCharacter);
    return text;
}

QByteArray RCharSet::FromUnicode(QStringView text, int bigEndian, int invalidToNull) const
{
    QTextCodec::ConverterState state(invalidToNull ? QTextCodec::IgnoreHeader | QTextCodec::ConvertInvalidToNull
                                                   : QTextCodec::IgnoreHeader);
    return FromUnicode(bigEndian, text.data(), int(text.size()), &state);
}

int RCharSet::CalculateUCS4(int code) const
{
    if (code < 0 || code >= kTableSize)
        return -1;
    if (fTable && fTable[code] != -1)
        return fTable[code];
    const char byte = static_cast<char>(code);
    return SingleCodePoint(GetCodec(0)->toUnicode(&byte, 1));
}

int RCharSet::GetBOMBytes(unsigned char* out, int bigEndian) const
{
    if (fBOMType == 2) {
        out[0] = bigEndian == 1 ? 0xFE : 0xFF;
        out[1] = bigEndian == 1 ? 0xFF : 0xFE;
        return 2;
    }
    if (fBOMType == 3) {
        out[0] = 0xEF;
        out[1] = 0xBB;
        out[2] = 0xBF;
        return 3;
    }
    return 0;
}

OnigEncoding RCharSet::GetOnigCharSet(int bigEndian) const
{
    if (Is(fEncoding, "UTF-16"))
        return FindOnigEncoding(fEncoding, bigEndian);
    OnigEncoding cached = fOnigEncoding.load(std::memory_order_acquire);
    if (!cached) {
        // Every thread computes the same answer, so a race only stores it twice.
        cached = FindOnigEncoding(fEncoding, bigEndian);
        fOnigEncoding.store(cached, std::memory_order_release);
    }
    return cached;
}

void RCharSet::AllocateTable()
{
    if (!fTable)
        fTable.reset(new int[kTableSize]);
    std::fill(fTable.get(), fTable.get() + kTableSize, -1);
    CheckUsesMap();
    ClearMap();
}

void RCharSet::ClearTable()
{
    fTable.reset();
    CheckUsesMap();
    ClearMap();
}

int RCharSet::GetTableItem(int index) const
{
    if (!fTable || index < 0 || index >= kTableSize)
        return 0;
    return fTable[index];
}

void RCharSet::SetTableItem(int index, int value)
{
    if (!fTable) {
        fTable.reset(new int[kTableSize]);
        std::fill(fTable.get(), fTable.get() + kTableSize, -1);
    }
    if (index >= 0 && index < kTableSize)
        fTable[index] = value;
    CheckUsesMap();
    ClearMap();
}

void RCharSet::CheckEmptyTable()
{
    if (!fTable)
        return;
    if (std::all_of(fTable.get(), fTable.get() + kTableSize, [](int v) { return v == -1; })) {
        fTable.reset();
        CheckUsesMap();
        ClearMap();
    }
}

int RCharSet::Import(const QString& fileName)
{
    if (!IsSingleByte())
        return -1;
    FILE* f = R_FOpen(fileName, "rb");
    if (!f)
        return -99;
    AllocateTable();
    int count = 0;
    constexpr int kLineLength = 8096;
    std::unique_ptr<char[]> line(new char[kLineLength + 1]);
    while (R_ReadLine(line.get(), kLineLength + 1, f)) {
        char* save = nullptr;
        for (char* token = strtok_r(line.get(), " \t,\n\r", &save); token;
             token = strtok_r(nullptr, " \t,\n\r", &save)) {
            int status = -1;
            Rint64 value = 0;
            if (token[0] == 'U' && token[1] == '+')
                value = R_StringToInt(token + 2, 2, &status);
            else
                value = R_StringToInt(token, 1, &status, 1);
            // -1 leaves the byte to the codec; other negative numbers and those past Unicode name no character.
            if (status != 0 || value < -1 || value > 0x10FFFF)
                continue;
            if (count < kTableSize)
                fTable[count] = static_cast<int>(value);
            ++count;
        }
    }
    std::fclose(f);
    CheckUsesMap();
    ClearMap();
    return count;
}

int RCharSet::Export(const QString& fileName) const
{
    if (!IsSingleByte())
        return -1;
    FILE* f = R_FOpen(fileName, "wb");
    if (!f)
        return -99;
    for (int row = 0; row < 16; ++row) {
        for (int column = 0; column < 16; ++column)
            std::fprintf(f, "0x%04X,", static_cast<unsigned int>(CalculateUCS4(row * 16 + column)));
        std::fputs("\r\n", f);
    }
    std::fclose(f);
    return 0;
}

int RCharSet::Write(FILE* file, int) const
{
    R_WriteString(fName, file);
    R_WriteInt(fID, file);
    R_WriteString(fEncoding, file);
    R_WriteInt(fGroup, file);
    R_WriteInt(fKeepOnTop, file);
    R_WriteInt(fRecent, file);
    R_WriteInt(fLimit128, file);
    R_WriteString(fStatusText, file);
    R_WriteInt(fTable ? kTableSize : 0, file);
    if (fTable)
        for (int n = 0; n < kTableSize; ++n)
            R_WriteInt(fTable[n], file);
    return 0;
}

int RCharSet::Read(FILE* file, int version)
{
    fName.clear();
    fID = -1;
    fEncoding.clear();
    fGroup = 0;
    fKeepOnTop = 0;
    fRecent = 0;
    fLimit128 = 0;
    fStatusText.clear();
    R_ReadString(&fName, file);
    R_ReadInt(&fID, file);
    R_ReadString(&fEncoding, file);
    R_ReadInt(&fGroup, file);
    R_ReadInt(&fKeepOnTop, file);
    R_ReadInt(&fRecent, file);
    if (version > 9009)
        R_ReadInt(&fLimit128, file);
    R_ReadString(&fStatusText, file);
    int count = 0;
    R_ReadInt(&count, file);
    if (count != 0) {
        if (!fTable)
            fTable.reset(new int[kTableSize]);
        std::fill(fTable.get(), fTable.get() + kTableSize, -1);
        for (int n = 0; n < kTableSize; ++n)
            R_ReadInt(&fTable[n], file);
    } else {
        fTable.reset();
    }
    ClearCodecs();
    CalculateEncodingType();
    return 0;
}
