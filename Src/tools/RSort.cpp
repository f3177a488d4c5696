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
#include "RSettings.h"
#include "RSortChunk.h"
#include "RTypeNames.h"
#include "RUtilCharBuffer.h"
#include "RUtilNumber.h"
#include "RUtilText.h"

#include <QDir>
#include <QTemporaryFile>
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

    void Lock()
    {
        file->LockEditsForOperation(RFile::kOperationSort);
        locked = true;
    }
    void Unlock()
    {
        if (!locked)
            return;
        file->UnlockEditsForOperation(RFile::kOperationSort);
        locked = false;
    }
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
        // Lines and records read one after another come from one large read, past the cache: one pass over the
        // range would only fill it.
        if (fWindowStart < 0 || position < fWindowStart || position + length > fWindowStart + Rint64(fWindow.size())) {
            const Rint64 want = std::min(std::max(length, kReadWindow), fContext->fileSize - position);
            fWindow.resize(size_t(std::max<Rint64>(want, 0)));
            if (want < length || fContext->file->ReadBytes(position, want, fWindow.data(), 0) != want) {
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

// The part of the range the entries cover: whole lines, or the whole records.
void RSort::PartOfRange(Rint64* partStart, Rint64* partSize) const
{
    const Context& c = *fContext;
    *partStart = c.start;
    *partSize = c.count * fRecordSize;
    if (fOptions->fBinaryRecords == 0) {
        *partStart = c.count > 0 ? fDocument->GetTextLineAddress(c.firstLine) : c.start;
        const Rint64 end =
            c.endLine >= fDocument->GetTextNumLines() ? c.fileSize : fDocument->GetTextLineAddress(c.endLine);
        *partSize = std::max<Rint64>(end - *partStart, 0);
    }
}

std::unique_ptr<RFile> RSort::NewOutputScratch(Rint64* partStart, Rint64* partSize)
{
    PartOfRange(partStart, partSize);
    // Sized like the range it replaces, so that writing the sorted lines mostly overwrites.
    std::unique_ptr<RFile> scratch(RFileFactory::NewFile(RFile::kTemporary, RFile::kDiskFile));
    if (!scratch || (*partSize > 0 && scratch->InsertBytes(0, *partSize, nullptr, 0, 1) != *partSize))
        return nullptr;
    return scratch;
}

int RSort::WriteChunks(Rint64* deleted, int undoFlag)
{
    Rint64 partStart = 0;
    Rint64 partSize = 0;
    std::unique_ptr<RFile> scratch = NewOutputScratch(&partStart, &partSize);
    if (!scratch)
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
    return ReplaceRange(std::move(scratch), writePosition, partStart, partSize, undoFlag);
}

int RSort::ReplaceRange(std::unique_ptr<RFile> scratch, Rint64 writePosition, Rint64 partStart, Rint64 partSize,
                        int undoFlag)
{
    Context& c = *fContext;
    const bool lines = fOptions->fBinaryRecords == 0;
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
        c.Unlock();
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

// ---- Lines compared as bytes ----

namespace {

constexpr Rint64 kSortHeldLine = 1 << 20;    // longer lines keep only their key in a chunk
constexpr Rint64 kSortRunBuffer = 1 << 20;   // read ahead of each sorted run while merging
constexpr size_t kSortRunHeader = 8 + 4 + 2; // width, key length, linefeed width, long flag
constexpr Rint64 kSortCheckEvery = 1024;     // lines between progress updates and cancel checks

// One line of a chunk: where its bytes are, and its first key bytes as a number for a cheap first comparison.
struct SortLineEntry
{
    Ruint64 prefix = 0; // the key's first 8 bytes, big-endian, zero padded
    Rint64 offset = 0;  // of the bytes held in the chunk
    Rint64 address = 0; // in the file, for a line held only in part
    Rint64 width = 0;   // with the linefeed
    quint32 keyLength = 0;
    unsigned char linefeedWidth = 0;
    bool held = false; // the whole line is in the chunk
    bool isLong = false;
};

// rank: each byte's place in the order of its character, or null where that is the byte itself.
Ruint64 SortKeyPrefix(const unsigned char* key, Rint64 length, const unsigned char* rank)
{
    Ruint64 value = 0;
    for (int i = 0; i < 8; ++i)
        value = (value << 8) | (i < length ? (rank ? rank[key[i]] : key[i]) : 0u);
    return value;
}

int SortCompareKeyBytes(Ruint64 prefixA, const unsigned char* a, Rint64 lengthA, Ruint64 prefixB,
                        const unsigned char* b, Rint64 lengthB, const unsigned char* rank)
{
    if (prefixA != prefixB)
        return prefixA < prefixB ? -1 : 1;
    const Rint64 n = std::min(lengthA, lengthB);
    if (n > 8 && !rank) {
        const int r = std::memcmp(a + 8, b + 8, size_t(n - 8));
        if (r != 0)
            return r < 0 ? -1 : 1;
    } else {
        for (Rint64 i = 8; i < n; ++i) {
            if (a[i] != b[i])
                return rank[a[i]] < rank[b[i]] ? -1 : 1;
        }
    }
    return lengthA < lengthB ? -1 : lengthA > lengthB ? 1 : 0;
}

} // namespace

struct RSort::LineChunk
{
    std::vector<SortLineEntry> entries;
    std::vector<unsigned char> bytes;
};

// A sorted chunk written to a scratch file, read back through one buffer while merging.
struct RSort::LineRun
{
    QTemporaryFile file;
    std::vector<unsigned char> buffer;
    size_t position = 0;
    size_t end = 0;
    Rint64 unread = 0; // bytes of the file not yet in the buffer
    // The head line
    Rint64 width = 0;
    Rint64 keyLength = 0;
    int linefeedWidth = 0;
    bool isLong = false;
    Ruint64 prefix = 0;

    // At least count bytes from position on in the buffer.
    bool Ensure(size_t count)
    {
        if (end - position >= count)
            return true;
        std::memmove(buffer.data(), buffer.data() + position, end - position);
        end -= position;
        position = 0;
        if (buffer.size() < count)
            buffer.resize(count);
        while (end < count && unread > 0) {
            const qint64 n = file.read(reinterpret_cast<char*>(buffer.data() + end),
                                       qint64(std::min<Rint64>(Rint64(buffer.size() - end), unread)));
            if (n <= 0)
                return false;
            end += size_t(n);
            unread -= n;
        }
        return end - position >= count;
    }

    // Reads the next line's header and key: false at the end or on a read failure.
    bool Next(const unsigned char* rank)
    {
        if (position == end && unread == 0)
            return false;
        if (!Ensure(kSortRunHeader))
            return false;
        const unsigned char* p = buffer.data() + position;
        quint32 length = 0;
        std::memcpy(&width, p, 8);
        std::memcpy(&length, p + 8, 4);
        linefeedWidth = p[12];
        isLong = p[13] != 0;
        keyLength = length;
        position += kSortRunHeader;
        if (!Ensure(size_t(keyLength)))
            return false;
        prefix = SortKeyPrefix(Key(), keyLength, rank);
        return true;
    }

    const unsigned char* Key() const { return buffer.data() + position; }
};

bool RSort::LinesCompareAsBytes()
{
    fRank.clear();
    const TSortOptions& o = *fOptions;
    if (o.fBinaryRecords || o.fNumericSort || !o.fCaseSensitive || o.fIgnoreLeadingSpace || o.fUseDelimiter ||
        o.fHandleQuotes || (o.fUseColumn && o.fStartColumn > 1))
        return false;
    const RCharSet* charSet = fContext->charSet;
    if (!charSet)
        return true;
    // Bytes order as their characters when each byte is one character of its own: rank them by it.
    char all[256];
    for (int i = 0; i < 256; ++i)
        all[i] = char(i);
    const QString text = charSet->ToUnicode(all, 256, fContext->endian);
    if (text.size() != 256)
        return false;
    std::vector<int> order(256);
    for (int i = 0; i < 256; ++i)
        order[size_t(i)] = i;
    std::sort(order.begin(), order.end(), [&](int a, int b) { return text[a].unicode() < text[b].unicode(); });
    bool identity = true;
    fRank.assign(256, 0);
    for (int place = 0; place < 256; ++place) {
        const int byte = order[size_t(place)];
        if (place > 0 && text[byte] == text[order[size_t(place - 1)]]) {
            fRank.clear();
            return false;
        }
        fRank[size_t(byte)] = (unsigned char)place;
        identity = identity && byte == place;
    }
    if (identity)
        fRank.clear();
    return true;
}

int RSort::ReadLineChunk(Rint64* next, Rint64 end, LineChunk* chunk)
{
    chunk->entries.clear();
    chunk->bytes.clear();
    const Rint64 limit = sChunkEstimate.load();
    Rint64 estimate = 0;
    Rint64 counted = 0;
    while (*next < end) {
        const Rint64 line = fContext->firstLine + *next;
        SortLineEntry entry;
        int linefeedWidth = 0;
        const Rint64 address = fDocument->GetTextLineAddress(line);
        const Rint64 width = fDocument->GetTextLineWidth(line, &linefeedWidth);
        if (address >= 0 && width > 0) {
            Rint64 keyLength = std::max<Rint64>(width - linefeedWidth, 0);
            if (keyLength > kMaxLineKey) {
                keyLength = kMaxLineKey;
                entry.isLong = true;
            }
            entry.held = width <= kSortHeldLine;
            const Rint64 hold = entry.held ? width : keyLength;
            const unsigned char* bytes = ReadAt(address, hold, true);
            if (!bytes)
                return -1;
            entry.offset = Rint64(chunk->bytes.size());
            entry.address = address;
            entry.width = width;
            entry.keyLength = quint32(keyLength);
            entry.linefeedWidth = (unsigned char)linefeedWidth;
            entry.prefix = SortKeyPrefix(bytes, keyLength, Rank());
            chunk->bytes.insert(chunk->bytes.end(), bytes, bytes + hold);
            estimate += hold;
        }
        chunk->entries.push_back(entry);
        estimate += Rint64(sizeof(SortLineEntry));
        ++*next;
        if (++counted % kSortCheckEvery == 0) {
            if (fProgress)
                fProgress->UpdateProgress(kSortCheckEvery);
            if (Cancelled())
                return -90;
        }
        if (estimate > limit - 1)
            break;
    }
    if (fProgress)
        fProgress->UpdateProgress(counted % kSortCheckEvery);
    return Cancelled() ? -90 : 0;
}

void RSort::SortLineChunk(LineChunk* chunk)
{
    const unsigned char* bytes = chunk->bytes.data();
    const unsigned char* rank = Rank();
    auto compare = [bytes, rank](const SortLineEntry& a, const SortLineEntry& b) {
        return SortCompareKeyBytes(a.prefix, bytes + a.offset, a.keyLength, b.prefix, bytes + b.offset, b.keyLength,
                                   rank);
    };
    // Stable: equal keys keep their file order in both directions.
    if (fOptions->fDescending)
        std::stable_sort(chunk->entries.begin(), chunk->entries.end(),
                         [&](const SortLineEntry& a, const SortLineEntry& b) { return compare(a, b) > 0; });
    else
        std::stable_sort(chunk->entries.begin(), chunk->entries.end(),
                         [&](const SortLineEntry& a, const SortLineEntry& b) { return compare(a, b) < 0; });
    if (fProgress) {
        const Rint64 n = Rint64(chunk->entries.size());
        fProgress->UpdateProgress(n * SortLog2Ceil(n));
    }
}

int RSort::WriteLineRun(const LineChunk& chunk, LineRun* run)
{
    QString dir = gSettings ? gSettings->GetSwapDirectory(1) : QString();
    if (dir.isEmpty())
        dir = QDir::tempPath() + QLatin1Char('/');
    run->file.setFileTemplate(dir + QStringLiteral("zyqsort-XXXXXX"));
    if (!run->file.open())
        return -1;
    std::vector<unsigned char> out;
    out.reserve(size_t(kOutputFlush) + kSortRunHeader);
    auto flush = [&]() {
        if (!out.empty() &&
            run->file.write(reinterpret_cast<const char*>(out.data()), qint64(out.size())) != qint64(out.size()))
            return false;
        out.clear();
        return true;
    };
    for (const SortLineEntry& e : chunk.entries) {
        unsigned char header[kSortRunHeader];
        const quint32 keyLength = e.keyLength;
        std::memcpy(header, &e.width, 8);
        std::memcpy(header + 8, &keyLength, 4);
        header[12] = e.linefeedWidth;
        header[13] = e.isLong ? 1 : 0;
        out.insert(out.end(), header, header + kSortRunHeader);
        if (e.held) {
            out.insert(out.end(), chunk.bytes.begin() + e.offset, chunk.bytes.begin() + e.offset + e.width);
        } else {
            for (Rint64 done = 0; done < e.width;) {
                const Rint64 piece = std::min<Rint64>(e.width - done, kReadWindow);
                const unsigned char* bytes = ReadAt(e.address + done, piece, false);
                if (!bytes)
                    return -1;
                out.insert(out.end(), bytes, bytes + piece);
                done += piece;
                if (out.size() >= kOutputFlush && !flush())
                    return -1;
            }
        }
        if (out.size() >= kOutputFlush && !flush())
            return -1;
    }
    if (!flush() || !run->file.flush() || !run->file.seek(0))
        return -1;
    run->unread = run->file.size();
    run->buffer.resize(size_t(std::clamp<Rint64>(run->unread, Rint64(kSortRunHeader), kSortRunBuffer)));
    if (Cancelled())
        return -90;
    return run->Next(Rank()) || run->unread == 0 ? 0 : -1;
}

bool RSort::KeepLine(const unsigned char* key, Rint64 keyLength, bool isLong, Rint64* deleted)
{
    const TSortOptions& o = *fOptions;
    if (o.fRemoveDuplicates) {
        if (fHasLastKey && !isLong && !fLastKeptLong && Rint64(fLastKey.size()) == keyLength &&
            (keyLength == 0 || std::memcmp(fLastKey.data(), key, size_t(keyLength)) == 0)) {
            ++*deleted;
            return false;
        }
        fLastKey.assign(key, key + keyLength);
        fHasLastKey = true;
        fLastKeptLong = isLong;
    }
    if (o.fRemoveEmptyLines && keyLength == 0) {
        ++*deleted;
        return false;
    }
    return true;
}

void RSort::BeginLine()
{
    if (fLinefeedPending) {
        fOutput.insert(fOutput.end(), fContext->linefeed, fContext->linefeed + fContext->linefeedCount);
        fLinefeedPending = false;
    }
}

int RSort::PutLineBytes(const unsigned char* bytes, Rint64 count, RFile* scratch, Rint64* writePosition)
{
    fOutput.insert(fOutput.end(), bytes, bytes + count);
    return fOutput.size() >= kOutputFlush ? FlushOutput(scratch, writePosition) : 0;
}

void RSort::EndLine(int linefeedWidth)
{
    fLinefeedPending = linefeedWidth == 0;
    fLastLinefeedWidth = linefeedWidth;
    if (linefeedWidth == 0)
        fRangeEndsWithoutLinefeed = true;
}

// After each line written: false when the sort was cancelled.
bool RSort::MergeStep(Rint64 written)
{
    void (*hook)() = sMergeStepHook.load();
    if (hook)
        hook();
    if (!hook && written % kSortCheckEvery != 0)
        return true;
    if (fProgress)
        fProgress->UpdateProgress(hook ? 10 : 10 * kSortCheckEvery);
    return !Cancelled();
}

int RSort::SortLinesAsBytes(Rint64* deleted, int undoFlag)
{
    Context& c = *fContext;
    LineChunk chunk;
    std::vector<std::unique_ptr<LineRun>> runs;
    Rint64 next = 0;
    bool single = false;
    while (next < c.count) {
        const int read = ReadLineChunk(&next, c.count, &chunk);
        if (read != 0)
            return read;
        SortLineChunk(&chunk);
        if (Cancelled())
            return -90;
        if (runs.empty() && next >= c.count) {
            single = true;
            break;
        }
        auto run = std::make_unique<LineRun>();
        const int written = WriteLineRun(chunk, run.get());
        if (written != 0)
            return written;
        runs.push_back(std::move(run));
    }
    if (!single) {
        chunk.entries = std::vector<SortLineEntry>();
        chunk.bytes = std::vector<unsigned char>();
    }
    fWindow.clear();
    fWindow.shrink_to_fit();
    fWindowStart = -1;
    if (fProgress)
        fProgress->position.store(c.count * SortLog2Ceil(c.count) + c.count);

    Rint64 partStart = 0;
    Rint64 partSize = 0;
    std::unique_ptr<RFile> scratch = NewOutputScratch(&partStart, &partSize);
    if (!scratch)
        return -1;
    Rint64 writePosition = 0;
    fOutput.clear();
    fOutput.reserve(kOutputFlush + size_t(kReadWindow));
    Rint64 written = 0;

    if (single) {
        const unsigned char* bytes = chunk.bytes.data();
        for (const SortLineEntry& e : chunk.entries) {
            if (KeepLine(bytes + e.offset, e.keyLength, e.isLong, deleted) && e.width > 0) {
                BeginLine();
                if (e.held) {
                    if (PutLineBytes(bytes + e.offset, e.width, scratch.get(), &writePosition) != 0)
                        return -1;
                } else {
                    for (Rint64 done = 0; done < e.width;) {
                        const Rint64 piece = std::min<Rint64>(e.width - done, kReadWindow);
                        const unsigned char* from = ReadAt(e.address + done, piece, false);
                        if (!from || PutLineBytes(from, piece, scratch.get(), &writePosition) != 0)
                            return -1;
                        done += piece;
                    }
                }
                EndLine(e.linefeedWidth);
            }
            if (!MergeStep(++written))
                return -90;
        }
    } else {
        // A heap of the runs by their head lines; a tie goes to the earlier run, which holds the earlier lines.
        const bool descending = fOptions->fDescending;
        const unsigned char* rank = Rank();
        auto after = [&](size_t a, size_t b) {
            const LineRun& x = *runs[a];
            const LineRun& y = *runs[b];
            int r = SortCompareKeyBytes(x.prefix, x.Key(), x.keyLength, y.prefix, y.Key(), y.keyLength, rank);
            if (descending)
                r = -r;
            return r > 0 || (r == 0 && a > b);
        };
        std::vector<size_t> heap;
        for (size_t i = 0; i < runs.size(); ++i) {
            if (runs[i]->unread > 0 || runs[i]->position < runs[i]->end)
                heap.push_back(i);
        }
        std::make_heap(heap.begin(), heap.end(), after);
        while (!heap.empty()) {
            std::pop_heap(heap.begin(), heap.end(), after);
            const size_t index = heap.back();
            LineRun& run = *runs[index];
            const bool keep = KeepLine(run.Key(), run.keyLength, run.isLong, deleted) && run.width > 0;
            if (keep)
                BeginLine();
            for (Rint64 done = 0; done < run.width;) {
                if (!run.Ensure(1))
                    return -1;
                const Rint64 piece = std::min<Rint64>(run.width - done, Rint64(run.end - run.position));
                if (keep && PutLineBytes(run.buffer.data() + run.position, piece, scratch.get(), &writePosition) != 0)
                    return -1;
                run.position += size_t(piece);
                done += piece;
            }
            if (keep)
                EndLine(run.linefeedWidth);
            if (run.Next(rank))
                std::push_heap(heap.begin(), heap.end(), after);
            else if (run.position != run.end || run.unread != 0)
                return -1;
            else
                heap.pop_back();
            if (!MergeStep(++written))
                return -90;
        }
    }
    chunk = LineChunk();
    runs.clear();
    return ReplaceRange(std::move(scratch), writePosition, partStart, partSize, undoFlag);
}

int RSort::Sort(Rint64 start, Rint64 size, int undoFlag)
{
    Clear();
    fContext = std::make_unique<Context>();
    fLastKeptLong = false;
    fLastKey.clear();
    fHasLastKey = false;
    fLinefeedPending = false;
    fRangeEndsWithoutLinefeed = false;
    fLastLinefeedWidth = 0;
    Context& c = *fContext;
    int prepared = -1;
    // The file is locked in the same main-thread turn that read the range, so that no edit of the user's comes
    // between: it would go into bytes the sort is about to replace.
    const bool ran = OnMainThread([&] {
        prepared = Prepare(start, size);
        if (prepared == 0)
            c.Lock();
    });
    const auto fail = [&c, this] {
        c.Unlock();
        return Finish(-1);
    };
    if (!ran || prepared != 0)
        return fail();
    const TSortOptions& o = *fOptions;
    const bool lines = o.fBinaryRecords == 0;
    if (lines && !c.lineIndex)
        return fail();

    if (!lines) {
        int status = 0;
        fRecordSize = R_StringToInt(o.fRecordSize, 1, &status, 0);
        if (status != 0 || fRecordSize <= 0)
            return fail();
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
            return fail();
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

    fBuffer.resize(size_t(kMinBuffer));
    int result = 0;
    Rint64 deleted = 0;
    if (lines && LinesCompareAsBytes()) {
        result = Cancelled() ? -90 : SortLinesAsBytes(&deleted, undoFlag);
    } else {
        Rint64 next = 0;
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
        if (Cancelled()) {
            result = -90;
        } else {
            if (fProgress)
                fProgress->position.store(c.count * SortLog2Ceil(c.count) + c.count);
            result = WriteChunks(&deleted, undoFlag);
        }
    }
    if (fProgress)
        fProgress->PopProgress(true);
    c.Unlock();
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
