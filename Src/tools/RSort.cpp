#include "RSort.h"

#include "FormEdit.h"
#include "RCharSet.h"
#include "RFile.h"
#include "RFileFactory.h"
#include "RInterface.h"
#include "RLinefeeds.h"
#include "RMainThreadCall.h"
#include "RMessages.h"
#include "RProgress.h"
#include "RSortChunk.h"
#include "RTypeNames.h"
#include "RUtilCharBuffer.h"
#include "RUtilNumber.h"
#include "RUtilText.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

namespace {

constexpr Rint64 kDefaultChunkEstimate = 50000000;
constexpr Rint64 kMaxLineKey = 250000;
constexpr Rint64 kMinBuffer = 8096;
constexpr Rint64 kStringKeyScan = 16192;
constexpr Rint64 kReadWindow = 1 << 20;
constexpr size_t kOutputFlush = 1 << 20;
constexpr size_t kMaxChunkCapacity = 50000;
constexpr int kUndoSort = 58;
constexpr int kCompareString = 0;
constexpr int kCompareValue = 1;
constexpr int kCompareDouble = 2;

std::atomic<Rint64> sChunkEstimate{kDefaultChunkEstimate};
std::atomic<void (*)()> sMergeStepHook{nullptr};

bool IsSortSpace(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 9 && u <= 13) || u == 32 || u == 0x85 || u == 0xA0 || c.isSpace();
}

int SortLog2Ceil(Rint64 n)
{
    int bits = 0;
    while ((Rint64(1) << bits) < n)
        ++bits;
    return bits;
}

} // namespace

// What the sort reads of the document window, gathered on the main thread when it starts.
struct RSort::Context
{
    RFile* file = nullptr;
    RCharSet* charSet = nullptr;
    int endian = 0;
    int tabWidth = 4;
    bool lineIndex = false;
    Rint64 fileSize = 0;
    Rint64 start = 0;
    Rint64 size = 0;
    bool hadSelection = false;
    bool cursorAtStart = false;
    Rint64 firstLine = 0;
    Rint64 endLine = 0;
    Rint64 count = 0;
    Rint64 leftover = 0; // bytes of the range after the last whole record
    unsigned char linefeed[8] = {};
    int linefeedCount = 0;
    bool locked = false;
};

RSort::RSort(RDocumentLink* document, const TSortOptions& options)
    : fDocument(document), fEdit(dynamic_cast<TFormEdit*>(document)), fOptions(std::make_unique<TSortOptions>(options))
{
}

template <class Task> bool RSort::OnMainThread(Task&& task)
{
    if (!fEdit) {
        task();
        return true;
    }
    return RMainThreadCall::Run(fEdit, task);
}

RSort::~RSort()
{
    Clear();
}

void RSort::Clear()
{
    fChunks.clear();
    fBuffer.clear();
    fBuffer.shrink_to_fit();
    fWindow.clear();
    fWindow.shrink_to_fit();
    fWindowStart = -1;
    fOutput.clear();
    fLastKept.reset();
}

void RSort::SetMergeStepHook(void (*hook)())
{
    sMergeStepHook.store(hook);
}

void RSort::SetChunkEstimateLimit(Rint64 limit)
{
    sChunkEstimate.store(limit > 0 ? limit : kDefaultChunkEstimate);
}

// ---- Line keys ----

QString RSort::CutStringAtColumn(const QString& line, int column, int tabWidth)
{
    if (column < 2)
        return line;
    const int t = std::max(tabWidth, 1);
    int c = 1;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (c >= column)
            return line.mid(i);
        if (line[i] == QLatin1Char('\t'))
            c = c + t - ((c - 1) % t);
        else
            ++c;
    }
    return QString();
}

QString RSort::FormDelimiter(int kind, const QString& custom)
{
    switch (kind) {
    case 0:
        return QStringLiteral(",");
    case 1:
        return QStringLiteral(";");
    case 2:
        return QStringLiteral("\t");
    case 3:
        return QStringLiteral("|");
    case 4:
        return QStringLiteral(" ");
    default:
        break;
    }
    if (custom.isEmpty())
        return QString();
    // The text is the body of a C string literal: escapes stand for their characters.
    const QByteArray literal = "\"" + custom.toUtf8() + "\"";
    int length = 0;
    char* made = R_MakeCStr(literal.constData(), &length);
    if (!made)
        return custom;
    QString result = QString::fromUtf8(made, length);
    delete[] made;
    return result;
}

QString RSort::ParseDelimiter(const QString& line, int kind, const QString& custom, int field, int quotes,
                              QStringList* list)
{
    const QString delimiter = FormDelimiter(kind, custom);
    if (delimiter.isEmpty() || field < 0)
        return line;
    if (!quotes) {
        const QStringList fields = line.split(delimiter, Qt::KeepEmptyParts, Qt::CaseSensitive);
        if (list)
            *list = fields;
        return field < fields.size() ? fields[field] : QString();
    }
    QString current;
    QString result;
    bool found = false;
    bool inQuotes = false;
    int index = 0;
    const qsizetype n = line.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = line[i];
        if (c == QLatin1Char('"')) {
            if (inQuotes && i + 1 < n && line[i + 1] == QLatin1Char('"')) {
                current += QLatin1Char('"');
                i += 2;
                continue;
            }
            inQuotes = !inQuotes;
            ++i;
            continue;
        }
        if (!inQuotes && QStringView(line).mid(i).startsWith(delimiter)) {
            if (list)
                list->append(current);
            else if (index == field) {
                result = current;
                found = true;
                break;
            }
            current.clear();
            ++index;
            i += delimiter.size();
            continue;
        }
        current += c;
        ++i;
    }
    if (found)
        return result;
    if (list && !current.isEmpty())
        list->append(current);
    if (list)
        return field < list->size() ? list->at(field) : QString();
    return index == field ? current : QString();
}

QString RSort::RemoveQuotes(const QString& text)
{
    QString result;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && text[i] != QLatin1Char('"'))
        result += text[i++];
    if (i >= n)
        return result;
    ++i;
    while (i < n) {
        if (text[i] == QLatin1Char('"')) {
            if (i + 1 < n && text[i + 1] == QLatin1Char('"')) {
                result += QLatin1Char('"');
                i += 2;
                continue;
            }
            break;
        }
        result += text[i++];
    }
    return result;
}

double RSort::StringToNumber(const QString& text, bool* ok)
{
    if (ok)
        *ok = false;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && IsSortSpace(text[i]))
        ++i;
    if (i >= n)
        return 0;
    bool negative = false;
    if (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    if (i + 1 < n && text[i] == QLatin1Char('0') &&
        (text[i + 1] == QLatin1Char('x') || text[i + 1] == QLatin1Char('X'))) {
        i += 2;
        Ruint64 value = 0;
        bool digits = false;
        for (; i < n; ++i) {
            const QChar c = text[i];
            int digit = -1;
            if (c.isDigit())
                digit = c.digitValue();
            else if (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
                digit = c.unicode() - 'a' + 10;
            else if (c >= QLatin1Char('A') && c <= QLatin1Char('F'))
                digit = c.unicode() - 'A' + 10;
            if (digit < 0)
                break;
            value = value * 16 + Ruint64(digit);
            digits = true;
        }
        if (!digits)
            return 0;
        if (ok)
            *ok = true;
        return negative ? -double(value) : double(value);
    }
    QString run = negative ? QStringLiteral("-") : QString();
    bool digits = false;
    bool dot = false;
    bool exponent = false;
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (c.isDigit()) {
            run += QChar(u'0' + c.digitValue());
            digits = true;
        } else if (c == QLatin1Char('.') && !dot && !exponent) {
            run += c;
            dot = true;
        } else if ((c == QLatin1Char('e') || c == QLatin1Char('E')) && digits && !exponent) {
            // Only an exponent with digits of its own belongs to the number.
            qsizetype j = i + 1;
            if (j < n && (text[j] == QLatin1Char('+') || text[j] == QLatin1Char('-')))
                ++j;
            if (j >= n || !text[j].isDigit())
                break;
            run += QLatin1Char('e');
            if (j > i + 1)
                run += text[i + 1];
            i = j - 1;
            exponent = true;
        } else {
            break;
        }
    }
    if (!digits)
        return 0;
    bool converted = false;
    const double value = run.toDouble(&converted);
    if (ok)
        *ok = converted;
    return converted ? value : 0;
}

// ---- The job ----

bool RSort::Cancelled() const
{
    return fProgress && fProgress->ProgressCancelled();
}

int RSort::Finish(int result)
{
    emit onSortFinished(fOptions->fBinaryRecords, result);
    return result;
}

int RSort::Prepare(Rint64 start, Rint64 size)
{
    Context& c = *fContext;
    c.file = fDocument->GetFile();
    if (!c.file)
        return -1;
    c.lineIndex = fDocument->HasLineIndex();
    c.endian = fDocument->GetEndian();
    c.linefeed[0] = '\n';
    c.linefeedCount = 1;
    if (fEdit) {
        c.charSet = fEdit->GetCharSet();
        if (const RInterface* profile = fEdit->GetInterface())
            c.tabWidth = profile->fTabSize;
    }
    c.fileSize = c.file->GetSize();
    const bool lines = fOptions->fBinaryRecords == 0;
    if (fOptions->fSortRange == 2) {
        c.start = std::clamp<Rint64>(start, 0, c.fileSize);
        c.size = std::clamp<Rint64>(size, 0, c.fileSize - c.start);
    } else if (fOptions->fSortRange == 1 && fDocument->GetSelSize() > 0) {
        c.start = fDocument->GetSelStart();
        c.size = fDocument->GetSelSize();
        c.hadSelection = true;
        c.cursorAtStart = fDocument->GetCursorPos() == c.start;
        if (lines && c.lineIndex && fEdit)
            fEdit->ExpandRangeByLines(&c.start, &c.size);
    } else {
        c.start = 0;
        c.size = c.fileSize;
    }
    if (lines && c.lineIndex && fEdit) {
        if (RLinefeeds* linefeeds = fEdit->GetLinefeeds())
            linefeeds->GetLinefeedBytesToInsert(c.linefeed, &c.linefeedCount);
    }
    return 0;
}

const unsigned char* RSort::ReadAt(Rint64 position, Rint64 length, bool sequential)
{
    if (length <= 0)
        return fBuffer.data();
    const bool useCache = !fContext->file->IsBigFile();
    if (sequential) {
        // Lines and records read one after another come from one large read.
        if (fWindowStart < 0 || position < fWindowStart || position + length > fWindowStart + Rint64(fWindow.size())) {
            const Rint64 want = std::min(std::max(length, kReadWindow), fContext->fileSize - position);
            fWindow.resize(size_t(std::max<Rint64>(want, 0)));
            if (want < length || fContext->file->ReadBytes(position, want, fWindow.data(), useCache ? 1 : 0) != want) {
                fWindowStart = -1;
                return nullptr;
            }
            fWindowStart = position;
        }
        return fWindow.data() + (position - fWindowStart);
    }
    if (Rint64(fBuffer.size()) < length)
        fBuffer.resize(size_t(length));
    if (fContext->file->ReadBytes(position, length, fBuffer.data(), useCache ? 1 : 0) != length)
        return nullptr;
    return fBuffer.data();
}

QString RSort::LineKey(RSortRecord* entry, const unsigned char* bytes, Rint64 length)
{
    const Context& c = *fContext;
    QString key;
    (void)entry;
    if (bytes && length > 0) {
        key = c.charSet ? c.charSet->ToUnicode(reinterpret_cast<const char*>(bytes), int(length), c.endian)
                        : QString::fromLatin1(reinterpret_cast<const char*>(bytes), int(length));
    }
    const TSortOptions& o = *fOptions;
    if (o.fUseColumn && o.fStartColumn > 1)
        key = CutStringAtColumn(key, o.fStartColumn, c.tabWidth);
    if (!o.fCaseSensitive)
        key = key.toUpper();
    if (o.fIgnoreLeadingSpace) {
        qsizetype i = 0;
        while (i < key.size() && IsSortSpace(key[i]))
            ++i;
        key.remove(0, i);
    }
    if (o.fUseDelimiter)
        key = ParseDelimiter(key, o.fDelimiterType, o.fCustomDelimiter, o.fKeyField, o.fHandleQuotes, nullptr);
    else if (o.fHandleQuotes && key.startsWith(QLatin1Char('"')))
        key = RemoveQuotes(key);
    return key;
}

void RSort::ReadRecord(RSortRecord* entry, bool sequential)
{
    const Context& c = *fContext;
    entry->fFlags |= RSortRecord::kFlagLoaded;
    if (fOptions->fBinaryRecords) {
        const Rint64 position = c.start + entry->fNumber * fRecordSize + fKeyOffset;
        const int type = fOptions->fKeyType;
        if (type < TSortOptions::kKeyFixedString) {
            entry->fValue = RVariant(type);
            entry->fValue.data.uq = 0;
            if (position >= 0 && position + fKeySize <= c.fileSize) {
                if (const unsigned char* bytes = ReadAt(position, fKeySize, sequential))
                    entry->fValue.ReadFromByteArray(bytes, int(fKeySize), c.endian);
            }
            return;
        }
        Rint64 length;
        if (type == TSortOptions::kKeyFixedString)
            length = fKeySize;
        else if (type == TSortOptions::kKeyFixedWString)
            length = fKeySize * 2;
        else if (fKeyOffset >= 0 && fKeyOffset < fRecordSize)
            length = fRecordSize - fKeyOffset;
        else
            length = std::min(c.fileSize - position, kStringKeyScan);
        entry->fString.clear();
        if (position < 0 || length <= 0 || position + length > c.fileSize)
            return;
        const unsigned char* bytes = ReadAt(position, length, sequential);
        if (!bytes)
            return;
        const bool wide = type == TSortOptions::kKeyFixedWString || type == TSortOptions::kKeyZeroWString;
        if (type == TSortOptions::kKeyZeroString || type == TSortOptions::kKeyZeroWString)
            length = R_AutoStringLength(bytes, int(std::min<Rint64>(length, 0x7FFFFFFF)), wide ? 2 : 1);
        if (wide)
            entry->fString = R_ConvertUNICODEToQString(bytes, int(length), c.endian);
        else if (length > 0)
            entry->fString = c.charSet
                                 ? c.charSet->ToUnicode(reinterpret_cast<const char*>(bytes), int(length), c.endian)
                                 : QString::fromLatin1(reinterpret_cast<const char*>(bytes), int(length));
        return;
    }

    int linefeedWidth = 0;
    const Rint64 address = fDocument->GetTextLineAddress(entry->fNumber);
    const Rint64 width = fDocument->GetTextLineWidth(entry->fNumber, &linefeedWidth);
    Rint64 length = std::max<Rint64>(width - linefeedWidth, 0);
    if (length > kMaxLineKey) {
        length = kMaxLineKey;
        entry->fFlags |= RSortRecord::kFlagLongLine;
    }
    const unsigned char* bytes = address >= 0 ? ReadAt(address, length, sequential) : nullptr;
    const QString key = LineKey(entry, bytes, bytes ? length : 0);
    if (fCompareKind == kCompareDouble)
        entry->fDouble = StringToNumber(key);
    else
        entry->fString = key;
}

int RSort::CompareKeys(const RSortRecord* a, const RSortRecord* b) const
{
    switch (fCompareKind) {
    case kCompareString: {
        const int r = a->fString.compare(b->fString, Qt::CaseSensitive);
        return r < 0 ? -1 : r > 0 ? 1 : 0;
    }
    case kCompareValue: {
        const int r = a->fValue.Compare(&b->fValue);
        return r == -2 ? 0 : r;
    }
    default:
        return a->fDouble < b->fDouble ? -1 : a->fDouble > b->fDouble ? 1 : 0;
    }
}

int RSort::CompareRecords(const RSortRecord* a, const RSortRecord* b) const
{
    const int r = CompareKeys(a, b);
    return fOptions->fDescending ? -r : r;
}

bool RSort::MergeSort(std::vector<std::unique_ptr<RSortRecord>>& entries)
{
    const size_t n = entries.size();
    if (n < 2)
        return !Cancelled();
    std::vector<RSortRecord*> from(n);
    for (size_t i = 0; i < n; ++i)
        from[i] = entries[i].release();
    std::vector<RSortRecord*> to(n);
    bool cancelled = false;
    for (size_t width = 1; width < n && !cancelled; width *= 2) {
        for (size_t left = 0; left < n; left += 2 * width) {
            const size_t middle = std::min(left + width, n);
            const size_t right = std::min(left + 2 * width, n);
            size_t i = left, j = middle, k = left;
            // Ties take the left run: stable in both directions.
            while (i < middle && j < right)
                to[k++] = CompareRecords(from[i], from[j]) <= 0 ? from[i++] : from[j++];
            while (i < middle)
                to[k++] = from[i++];
            while (j < right)
                to[k++] = from[j++];
            if (fProgress)
                fProgress->UpdateProgress(Rint64(right - left));
            if (Cancelled()) {
                // The pass is left half done: copy the rest so every entry is owned again.
                for (size_t rest = right; rest < n; ++rest)
                    to[rest] = from[rest];
                cancelled = true;
                break;
            }
        }
        from.swap(to);
    }
    for (size_t i = 0; i < n; ++i)
        entries[i].reset(from[i]);
    return !cancelled;
}

int RSort::ReadChunk(Rint64* next, Rint64 end)
{
    auto chunk = std::make_unique<RSortChunk>();
    chunk->fEntries.reserve(size_t(std::min<Rint64>(Rint64(kMaxChunkCapacity), end - *next)));
    const Rint64 limit = sChunkEstimate.load();
    Rint64 estimate = 0;
    while (*next < end && !Cancelled()) {
        auto entry = std::make_unique<RSortRecord>();
        entry->fNumber = fOptions->fBinaryRecords ? *next : fContext->firstLine + *next;
        ReadRecord(entry.get(), true);
        if (fCompareKind == kCompareString)
            estimate += 2 * entry->fString.size() + 4;
        else if (fCompareKind == kCompareDouble)
            estimate += 4;
        else
            estimate += fKeySize + 8;
        chunk->fEntries.push_back(std::move(entry));
        ++*next;
        if (fProgress)
            fProgress->UpdateProgress(1);
        if (estimate > limit - 1)
            break;
    }
    fChunks.push_back(std::move(chunk));
    return 0;
}

int RSort::FlushOutput(RFile* scratch, Rint64* writePosition)
{
    if (fOutput.empty())
        return 0;
    const Rint64 n = Rint64(fOutput.size());
    const Rint64 room = scratch->GetSize() - *writePosition;
    // Linefeeds added to a last line without one can make the output longer than the range.
    if (n > room && scratch->InsertBytes(scratch->GetSize(), n - room, nullptr, 0, 1) != n - room)
        return -1;
    if (scratch->ChangeBytes(*writePosition, n, fOutput.data(), -1, 1) != n)
        return -1;
    *writePosition += n;
    fOutput.clear();
    return 0;
}

int RSort::WriteRecord(RSortRecord* entry, RFile* scratch, Rint64* writePosition, Rint64* deleted)
{
    const Context& c = *fContext;
    const TSortOptions& o = *fOptions;
    const bool lines = o.fBinaryRecords == 0;
    if (lines && (o.fRemoveDuplicates || (o.fRemoveEmptyLines && fCompareKind == kCompareString)) &&
        !(entry->fFlags & RSortRecord::kFlagLoaded))
        ReadRecord(entry, false);
    if (lines && o.fRemoveDuplicates) {
        const bool isLong = fCompareKind == kCompareString && (entry->fFlags & RSortRecord::kFlagLongLine);
        if (fLastKept && !isLong && !fLastKeptLong && CompareKeys(entry, fLastKept.get()) == 0) {
            ++*deleted;
            return 0;
        }
        if (!fLastKept)
            fLastKept = std::make_unique<RSortRecord>();
        fLastKept->fString = entry->fString;
        fLastKept->fDouble = entry->fDouble;
        fLastKeptLong = isLong;
    }
    if (lines && o.fRemoveEmptyLines && fCompareKind == kCompareString && entry->fString.isEmpty()) {
        ++*deleted;
        return 0;
    }
    Rint64 position;
    Rint64 width;
    int linefeedWidth = 0;
    if (lines) {
        position = fDocument->GetTextLineAddress(entry->fNumber);
        width = fDocument->GetTextLineWidth(entry->fNumber, &linefeedWidth);
    } else {
        position = c.start + entry->fNumber * fRecordSize;
        width = fRecordSize;
    }
    if (width <= 0 || position < 0)
        return 0;
    if (fLinefeedPending) {
        fOutput.insert(fOutput.end(), c.linefeed, c.linefeed + c.linefeedCount);
        fLinefeedPending = false;
    }
    for (Rint64 done = 0; done < width;) {
        const Rint64 piece = std::min<Rint64>(width - done, std::max<Rint64>(Rint64(fBuffer.size()), kMinBuffer));
        const unsigned char* bytes = ReadAt(position + done, piece, false);
        if (!bytes)
            return -1;
        fOutput.insert(fOutput.end(), bytes, bytes + piece);
        done += piece;
        if (fOutput.size() >= kOutputFlush && FlushOutput(scratch, writePosition) != 0)
            return -1;
    }
    if (lines) {
        fLinefeedPending = linefeedWidth == 0;
        fLastLinefeedWidth = linefeedWidth;
        if (linefeedWidth == 0)
            fRangeEndsWithoutLinefeed = true;
    }
    return 0;
}

int RSort::WriteChunks(Rint64* deleted, int undoFlag)
{
    Context& c = *fContext;
    const bool lines = fOptions->fBinaryRecords == 0;
    // The part of the range the entries cover: whole lines, or the whole records.
    Rint64 partStart = c.start;
    Rint64 partSize = c.count * fRecordSize;
    if (lines) {
        partStart = c.count > 0 ? fDocument->GetTextLineAddress(c.firstLine) : c.start;
        const Rint64 end =
            c.endLine >= fDocument->GetTextNumLines() ? c.fileSize : fDocument->GetTextLineAddress(c.endLine);
        partSize = std::max<Rint64>(end - partStart, 0);
    }
    std::unique_ptr<RFile> scratch(RFileFactory::NewFile(RFile::kTemporary, RFile::kDiskFile));
    if (!scratch || (partSize > 0 && scratch->InsertBytes(0, partSize, nullptr, 0, 1) != partSize))
        return -1;
    Rint64 writePosition = 0;
    fOutput.clear();
    fOutput.reserve(kOutputFlush + size_t(kMinBuffer));
    if (fBuffer.size() < size_t(kMinBuffer))
        fBuffer.resize(size_t(kMinBuffer));
    const bool many = fChunks.size() > 1;
    for (;;) {
        RSortChunk* best = nullptr;
        for (auto& chunk : fChunks) {
            if (chunk->fNext >= chunk->fEntries.size())
                continue;
            RSortRecord* head = chunk->fEntries[chunk->fNext].get();
            if (!best) {
                best = chunk.get();
                if (!many)
                    break;
            }
            if (!(head->fFlags & RSortRecord::kFlagLoaded))
                ReadRecord(head, false);
            RSortRecord* bestHead = best->fEntries[best->fNext].get();
            if (!(bestHead->fFlags & RSortRecord::kFlagLoaded))
                ReadRecord(bestHead, false);
            // A tie goes to the earlier chunk: equal keys keep their file order.
            if (best != chunk.get() && CompareRecords(head, bestHead) < 0)
                best = chunk.get();
        }
        if (!best)
            break;
        RSortRecord* entry = best->fEntries[best->fNext].get();
        if (WriteRecord(entry, scratch.get(), &writePosition, deleted) != 0)
            return -1;
        entry->Flush();
        ++best->fNext;
        if (fProgress)
            fProgress->UpdateProgress(10);
        if (void (*hook)() = sMergeStepHook.load())
            hook();
        if (Cancelled())
            return -90;
    }
    if (FlushOutput(scratch.get(), &writePosition) != 0)
        return -1;
    // The range's last line had no linefeed: neither has the line written last.
    if (fRangeEndsWithoutLinefeed && !fLinefeedPending)
        writePosition -= std::min<Rint64>(fLastLinefeedWidth, writePosition);
    if (scratch->GetSize() > writePosition &&
        scratch->DeleteBytes(writePosition, scratch->GetSize() - writePosition, 1) <= 0)
        return -1;

    // The replacement belongs to the main thread, where the user's edits happen: between the end of the lock and
    // the swap nothing can slip in.
    int result = -90;
    RFile* handed = scratch.release();
    const bool ran = OnMainThread([&] {
        if (Cancelled())
            return;
        if (c.locked) {
            c.file->UnlockEditsForOperation(RFile::kOperationSort);
            c.locked = false;
        }
        RFile* taken = handed;
        handed = nullptr;
        const int replaced = fEdit ? fEdit->InsertTempFile(taken, partStart, partSize, kUndoSort, undoFlag)
                                   : c.file->InsertTempFile(taken, partStart, partSize, kUndoSort);
        result = replaced == 0 ? 0 : -1;
    });
    if (handed)
        delete handed;
    if (!ran)
        return -90;
    if (result == 0) {
        c.start = partStart;
        c.size = writePosition + (lines ? 0 : c.leftover);
    }
    return result;
}

int RSort::Sort(Rint64 start, Rint64 size, int undoFlag)
{
    Clear();
    fContext = std::make_unique<Context>();
    fLastKeptLong = false;
    fLinefeedPending = false;
    fRangeEndsWithoutLinefeed = false;
    fLastLinefeedWidth = 0;
    Context& c = *fContext;
    int prepared = -1;
    if (!OnMainThread([&] { prepared = Prepare(start, size); }) || prepared != 0)
        return Finish(-1);
    const TSortOptions& o = *fOptions;
    const bool lines = o.fBinaryRecords == 0;
    if (lines && !c.lineIndex)
        return Finish(-1);

    if (!lines) {
        int status = 0;
        fRecordSize = R_StringToInt(o.fRecordSize, 1, &status, 0);
        if (status != 0 || fRecordSize <= 0)
            return Finish(-1);
        fKeyOffset = R_StringToInt(o.fKeyOffset, 1, &status, 1);
        if (status != 0)
            fKeyOffset = 0;
        if (o.fKeyType >= 0 && o.fKeyType < TSortOptions::kKeyFixedString) {
            fCompareKind = kCompareValue;
            fKeySize = gTypeSizes[o.fKeyType];
        } else if (o.fKeyType == TSortOptions::kKeyFixedString || o.fKeyType == TSortOptions::kKeyFixedWString) {
            fCompareKind = kCompareString;
            fKeySize = R_StringToInt(o.fKeySize, 1, &status, 0);
            if (status != 0 || fKeySize < 0)
                fKeySize = 0;
        } else if (o.fKeyType == TSortOptions::kKeyZeroString || o.fKeyType == TSortOptions::kKeyZeroWString) {
            fCompareKind = kCompareString;
            fKeySize = 0;
        } else {
            return Finish(-1);
        }
        c.count = c.size / fRecordSize;
        c.leftover = c.size % fRecordSize;
    } else {
        fCompareKind = o.fNumericSort ? kCompareDouble : kCompareString;
        const Rint64 numLines = fDocument->GetTextNumLines();
        c.firstLine = c.size > 0 ? std::max<Rint64>(fDocument->GetTextLineNumber(c.start), 0) : 0;
        if (c.start + c.size >= c.fileSize) {
            c.endLine = numLines;
        } else {
            // A range that ends inside a line takes that whole line.
            const Rint64 end = c.start + c.size;
            c.endLine = fDocument->GetTextLineNumber(end);
            if (c.endLine < 0)
                c.endLine = numLines;
            else if (fDocument->GetTextLineAddress(c.endLine) < end)
                c.endLine = std::min(c.endLine + 1, numLines);
        }
        c.count = c.size > 0 ? std::max<Rint64>(c.endLine - c.firstLine, 0) : 0;
        // A file's empty last line (after its last linefeed) holds nothing to sort.
        if (c.count > 0 && c.endLine == numLines && fDocument->GetTextLineWidth(numLines - 1, nullptr) == 0) {
            --c.endLine;
            --c.count;
        }
    }

    const Rint64 total = c.count > 0 ? c.count * 11 + c.count * SortLog2Ceil(c.count) : 0;
    fProgress = RProgress::StartProgress(total, true, true, true);
    c.file->LockEditsForOperation(RFile::kOperationSort);
    c.locked = true;

    fBuffer.resize(size_t(kMinBuffer));
    Rint64 next = 0;
    int result = 0;
    while (next < c.count && !Cancelled()) {
        ReadChunk(&next, c.count);
        if (!MergeSort(fChunks.back()->fEntries))
            break;
        if (next < c.count || fChunks.size() > 1) {
            for (auto& entry : fChunks.back()->fEntries)
                entry->Flush();
        }
    }
    fWindow.clear();
    fWindow.shrink_to_fit();
    fWindowStart = -1;
    Rint64 deleted = 0;
    if (Cancelled()) {
        result = -90;
    } else {
        if (fProgress)
            fProgress->position.store(c.count * SortLog2Ceil(c.count) + c.count);
        result = WriteChunks(&deleted, undoFlag);
    }
    if (fProgress)
        fProgress->PopProgress(true);
    if (c.locked) {
        c.file->UnlockEditsForOperation(RFile::kOperationSort);
        c.locked = false;
    }
    fChunks.clear();
    if (result == -90 || result == -1)
        return Finish(result);

    if (o.fSortRange != 2 && fEdit) {
        if (c.hadSelection) {
            fEdit->SetSelectionQueued(c.start, c.size, 1);
            fEdit->SetCursorQueued(c.cursorAtStart ? c.start : c.start + c.size, 0, -1, 2, 0);
        } else {
            fEdit->SetCursorQueued(c.start, 0, -1, 2, 0);
        }
    }
    QString message;
    if (o.fBinaryRecords) {
        message = QStringLiteral("Sorted %1 records").arg(c.count);
        if (c.leftover > 0)
            message += QStringLiteral(", ") + QStringLiteral("skipped %1 bytes").arg(c.leftover);
    } else {
        message = QStringLiteral("Sorted %1 lines").arg(c.count);
        if (deleted > 0)
            message += QStringLiteral(", ") + QStringLiteral("deleted %1 lines").arg(deleted);
    }
    R_ShowStatusMessage(message + QStringLiteral("."));
    return Finish(0);
}
