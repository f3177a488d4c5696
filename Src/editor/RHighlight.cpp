#include "RHighlight.h"

#include "RMessages.h"
#include "RRangeList.h"
#include "RRecordFields.h"
#include "RSettingsStream.h"
#include "RUtilNumber.h"

#include <algorithm>

namespace {

// Theme slots of the highlight pair: hex view and text view.
constexpr int kHexHighlightFore = 27;
constexpr int kHexHighlightBack = 28;
constexpr int kTextHighlightFore = 323;
constexpr int kTextHighlightBack = 324;
constexpr unsigned char kMixedPage = 255;

bool IsSeparator(char c)
{
    return c == ' ' || c == ',';
}

} // namespace

RHighlight::RHighlight() = default;

RHighlight::~RHighlight() = default;

void RHighlight::AddRecord(RHighlightRecord* record)
{
    fRecords.emplace_back(record);
    fMapStale = 1;
}

void RHighlight::AddRecord(const QString& text, const RTextColor& color)
{
    AddRecord(new RHighlightRecord(text, color));
}

void RHighlight::InsertRecord(int index, RHighlightRecord* record)
{
    index = std::clamp(index, 0, GetNumRecords());
    fRecords.emplace(fRecords.begin() + index, record);
    fMapStale = 1;
}

void RHighlight::InsertRecord(int index, const QString& text, const RTextColor& color)
{
    InsertRecord(index, new RHighlightRecord(text, color));
}

void RHighlight::DeleteRecord(int index)
{
    if (index < 0 || index >= GetNumRecords())
        return;
    fRecords.erase(fRecords.begin() + index);
    fMapStale = 1;
}

QString RHighlight::GetRanges() const
{
    return fRecords.empty() ? QString() : fRecords.front()->fText;
}

void RHighlight::SetRanges(const QString& text)
{
    if (fRecords.empty()) {
        const RTextColor color(R_LookupThemeSlotColor(kHexHighlightFore), R_LookupThemeSlotColor(kHexHighlightBack));
        fRecords.push_back(std::make_unique<RHighlightRecord>(text, color));
    } else {
        fRecords.front()->fText = text;
    }
}

void RHighlight::SetMethod(int method)
{
    if (method == fMethod)
        return;
    fMethod = method;
    fMapStale = 1;
}

RTextColor RHighlight::GetSolidColor(int textMode) const
{
    if (fCustomColor)
        return fColor;
    return textMode ? RTextColor(R_LookupThemeSlotColor(kTextHighlightFore), R_LookupThemeSlotColor(kTextHighlightBack))
                    : RTextColor(R_LookupThemeSlotColor(kHexHighlightFore), R_LookupThemeSlotColor(kHexHighlightBack));
}

void RHighlight::SetValues(quint64 low, quint64 high, unsigned char index)
{
    // Only the part of the range inside the domain is walked.
    const quint64 last = fMethod == kMethodShorts ? 0xffff : 0xff;
    if (low > last)
        return;
    high = std::min(high, last);
    for (quint64 v = low; v <= high; ++v) {
        if (fMethod == kMethodShorts)
            (*(*fPages)[size_t(v >> 8)])[size_t(v & 0xff)] = index;
        else
            (*fMap)[size_t(v)] = index;
    }
}

int RHighlight::ApplyRanges(const QString& text, int index)
{
    const QByteArray bytes = text.toLocal8Bit();
    // Longer texts keep the tokens that end within the limit.
    const int length = int(std::min<qsizetype>(bytes.size(), kMaxTextBytes));
    const bool cut = bytes.size() > kMaxTextBytes;
    const char* data = bytes.constData();
    int error = 0;
    int at = 0;
    while (at < length) {
        while (at < length && IsSeparator(data[at]))
            ++at;
        const int start = at;
        while (at < length && !IsSeparator(data[at]))
            ++at;
        if (at == start)
            break;
        if (cut && at == length && !IsSeparator(data[length]))
            break;
        const QByteArray token(data + start, at - start);

        QByteArray lowText = token;
        QByteArray highText;
        bool isRange = false;
        int split = int(token.indexOf('-'));
        int separator = 1;
        if (split >= 0) {
            if (split + 1 < token.size() && token[split + 1] == '.')
                separator = 2;
            isRange = true;
        } else if ((split = int(token.indexOf(".."))) >= 0) {
            separator = 2;
            isRange = true;
        }
        if (isRange) {
            lowText = token.left(split);
            highText = token.mid(split + separator);
        }

        int lowStatus = 0;
        int highStatus = 0;
        const quint64 low = quint64(R_StringToInt(lowText.constData(), 1, &lowStatus));
        const quint64 high = isRange ? quint64(R_StringToInt(highText.constData(), 1, &highStatus)) : low;
        if (lowStatus || highStatus) {
            if (!error)
                error = lowStatus ? lowStatus : highStatus;
            continue;
        }
        if (low <= high)
            SetValues(low, high, static_cast<unsigned char>(index));
    }
    return error;
}

int RHighlight::CreateMap()
{
    if (!fMap)
        fMap = std::make_unique<std::array<unsigned char, 256>>();
    if (!fColors)
        fColors = std::make_unique<std::array<RTextColor, 256>>();
    fMap->fill(0);
    fColors->fill(RTextColor());
    const bool shorts = fMethod == kMethodShorts;
    if (shorts) {
        if (!fPages)
            fPages = std::make_unique<std::array<std::unique_ptr<std::array<unsigned char, 256>>, 256>>();
        // Pages kept from the last build are cleared too, or a changed rule would keep its old values.
        for (auto& page : *fPages) {
            if (page)
                page->fill(0);
            else
                page = std::make_unique<std::array<unsigned char, 256>>();
        }
    }
    ++fBuildCount;

    const int limit = shorts ? kMaxRecordsShorts : kMaxRecordsBytes;
    if (GetNumRecords() > limit)
        R_ShowStatusWarning(QStringLiteral("Too many highlight ranges in ") + fName);
    const int used = std::min(GetNumRecords(), limit);
    fColorCount = 1;
    for (int i = 0; i < used; ++i) {
        const RHighlightRecord& record = *fRecords[size_t(i)];
        const int error = ApplyRanges(record.fText, fColorCount);
        (*fColors)[size_t(fColorCount)] = fCustomColor ? fColor : record.fColor;
        ++fColorCount;
        if (error) {
            R_ShowStatusWarning(QStringLiteral("Error parsing highlight ranges ") + record.fText);
            return error;
        }
    }

    if (shorts) {
        for (size_t high = 0; high < 256; ++high) {
            auto& page = (*fPages)[high];
            const unsigned char first = (*page)[0];
            if (std::all_of(page->begin(), page->end(), [first](unsigned char v) { return v == first; })) {
                (*fMap)[high] = first;
                page.reset();
            } else {
                (*fMap)[high] = kMixedPage;
            }
        }
    }
    fMapStale = 0;
    return 0;
}

void RHighlight::ColorArea(Rint64 pos, Rint64 count, const unsigned char* bytes, RTextColor* colors, int byteOrder,
                           int solid, int textMode)
{
    if (fMethod == kMethodExpression || count <= 0)
        return;
    if (fMapStale)
        CreateMap();
    const RTextColor solidColor = solid ? GetSolidColor(textMode) : RTextColor();
    const auto& map = *fMap;
    const auto& table = *fColors;

    if (fMethod != kMethodShorts) {
        for (Rint64 i = 0; i < count; ++i) {
            const unsigned char index = map[bytes[i]];
            if (index)
                colors[i].ApplyColor(solid ? solidColor : table[index]);
        }
        return;
    }

    // Pairs start at even file positions; a byte without its partner stays as it is.
    for (Rint64 i = (pos & 1) ? 1 : 0; i + 1 < count; i += 2) {
        const unsigned value =
            byteOrder == 1 ? unsigned(bytes[i]) << 8 | bytes[i + 1] : unsigned(bytes[i + 1]) << 8 | bytes[i];
        unsigned char index = map[value >> 8];
        if (index == kMixedPage && fPages && (*fPages)[value >> 8])
            index = (*(*fPages)[value >> 8])[value & 0xff];
        else if (index == kMixedPage)
            index = 0;
        if (!index)
            continue;
        const RTextColor& color = solid ? solidColor : table[index];
        colors[i].ApplyColor(color);
        colors[i + 1].ApplyColor(color);
    }
}

RRangeList* RHighlight::CreateHighlightRanges()
{
    if (!fRanges)
        fRanges = std::make_unique<RRangeList>();
    return fRanges.get();
}

void RHighlight::ClearHighlightRanges()
{
    fRanges.reset();
}

RHighlight* RHighlight::Copy() const
{
    auto* copy = new RHighlight;
    copy->fName = fName;
    copy->fVisible = fVisible;
    copy->fID = fID;
    copy->fMethod = fMethod;
    copy->fCustomColor = fCustomColor;
    copy->fColor = fColor;
    copy->fScope = fScope;
    copy->fMatchCase = fMatchCase;
    copy->fWholeWord = fWholeWord;
    for (const auto& record : fRecords)
        copy->fRecords.push_back(std::make_unique<RHighlightRecord>(*record));
    return copy;
}

int RHighlight::Write(FILE* file, int version) const
{
    // The writer walks the reader's field list; writing changes no field.
    return const_cast<RHighlight*>(this)->Transfer(file, false, version);
}

int RHighlight::Read(FILE* file, int version)
{
    fRecords.clear();
    fMapStale = 1;
    return Transfer(file, true, version);
}

int RHighlight::Transfer(FILE* file, bool reading, int version)
{
    RRecordFields io{file, reading};
    io.String(fName);
    io.Int(fVisible);
    io.Int(fID);
    if (version > 34)
        io.Int(fMethod);
    if (version > 5) {
        io.Int(fCustomColor);
        io.Color(fColor);
    }
    if (version > 16017)
        io.Int(fScope);
    if (version > 16018) {
        io.Int(fMatchCase);
        io.Int(fWholeWord);
    }
    int count = GetNumRecords();
    io.Int(count);
    if (!io.ok || count < 0)
        return -1;
    if (reading) {
        // A damaged count ends at the first record the stream cannot hold.
        for (int i = 0; i < count && io.ok; ++i) {
            auto record = std::make_unique<RHighlightRecord>();
            io.String(record->fText);
            io.Color(record->fColor);
            if (io.ok)
                fRecords.push_back(std::move(record));
        }
    } else {
        for (auto& record : fRecords) {
            io.String(record->fText);
            io.Color(record->fColor);
        }
    }
    return io.ok ? 0 : -1;
}
