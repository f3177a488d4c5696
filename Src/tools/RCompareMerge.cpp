// Services built on a comparison: the three-way merge of two versions derived from one base, and the "BDIF" patch
// files that describe one version as edits of another.

#include "RCompare.h"
#include "RFile.h"
#include "RMessages.h"
#include "RProgress.h"
#include "RSettingsStream.h"
#include "RUtilFile.h"

#include <QCoreApplication>
#include <algorithm>
#include <atomic>
#include <cstring>

namespace {

constexpr Rint64 kChunk = 65536;
// A patch record's count is 32 bits: longer stretches become several records of one kind.
constexpr Rint64 kMaxPatchRecord = 0x7FFFFFFF;
std::atomic<Rint64> sPatchRecordLimit{kMaxPatchRecord};

const char kConflictStart[] = "<<<<<<<\n";
const char kConflictMiddle[] = "\n=======\n";
const char kConflictEnd[] = "\n>>>>>>>";

// Closes a stdio stream when it goes out of scope.
struct StreamCloser
{
    FILE* stream = nullptr;
    ~StreamCloser()
    {
        if (stream)
            std::fclose(stream);
    }
};

int AppendText(RFile* output, const char* text)
{
    const Rint64 length = Rint64(std::strlen(text));
    return output->InsertBytes(output->GetSize(), length, reinterpret_cast<const unsigned char*>(text), 0, -1) == length
               ? 0
               : -1;
}

// Copies count bytes between streams through buffer (a null output only reads); false when any came up short.
bool CopyStream(FILE* input, FILE* output, Rint64 count, unsigned char* buffer)
{
    while (count > 0) {
        const size_t piece = size_t(std::min(count, kChunk));
        if (std::fread(buffer, 1, piece, input) != piece)
            return false;
        if (output && std::fwrite(buffer, 1, piece, output) != piece)
            return false;
        count -= Rint64(piece);
    }
    return true;
}

} // namespace

void RCompare::SetPatchRecordLimit(Rint64 bytes)
{
    sPatchRecordLimit.store(bytes > 0 ? std::min(bytes, kMaxPatchRecord) : kMaxPatchRecord);
}

int RCompare::MergeInsertBytes(Rint64 position, Rint64 length, RFile* source, RFile* destination)
{
    unsigned char* buffer = fWindows[0].bytes.get();
    while (length > 0) {
        const Rint64 piece = std::min(length, kChunk);
        if (source->ReadBytes(position, piece, buffer, 1) != piece ||
            destination->InsertBytes(destination->GetSize(), piece, buffer, 0, -1) != piece)
            return -1;
        position += piece;
        length -= piece;
    }
    return 0;
}

int RCompare::MergeInsertBytes(Rint64 position, Rint64 length, RFile* source, FILE* destination)
{
    unsigned char* buffer = fWindows[0].bytes.get();
    while (length > 0) {
        const Rint64 piece = std::min(length, kChunk);
        if (source->ReadBytes(position, piece, buffer, 1) != piece ||
            std::fwrite(buffer, 1, size_t(piece), destination) != size_t(piece))
            return -1;
        position += piece;
        length -= piece;
    }
    return 0;
}

int RCompare::MergeCompareRange(RFile* file1, RFile* file2, Rint64 position1, Rint64 length1, Rint64 position2,
                                Rint64 length2)
{
    if (length1 != length2)
        return 0;
    unsigned char* first = fWindows[0].bytes.get();
    unsigned char* second = fWindows[1].bytes.get();
    while (length1 > 0) {
        const Rint64 piece = std::min(length1, kChunk);
        if (file1->ReadBytes(position1, piece, first, 1) != piece ||
            file2->ReadBytes(position2, piece, second, 1) != piece)
            return 0;
        if (std::memcmp(first, second, size_t(piece)) != 0)
            return 0;
        position1 += piece;
        position2 += piece;
        length1 -= piece;
    }
    return 1;
}

int RCompare::MergeOutput(RFile* base, RFile* b, RFile* c, RFile* output, Rint64* positions, Rint64 lengthBase,
                          Rint64 lengthB, Rint64 lengthC, bool takeC, int* conflicts)
{
    if (lengthBase <= 0 && lengthB <= 0 && lengthC <= 0)
        return 0;
    lengthBase = std::max<Rint64>(lengthBase, 0);
    lengthB = std::max<Rint64>(lengthB, 0);
    lengthC = std::max<Rint64>(lengthC, 0);
    int result = 0;
    bool decided = takeC;
    RFile* taken = c;
    Rint64 takenPosition = positions[2];
    Rint64 takenLength = lengthC;
    if (!decided) {
        const bool sameB = MergeCompareRange(b, base, positions[1], lengthB, positions[0], lengthBase) != 0;
        const bool sameC = MergeCompareRange(c, base, positions[2], lengthC, positions[0], lengthBase) != 0;
        if (sameB && !sameC) {
            decided = true;
        } else if (sameC && !sameB) {
            decided = true;
            taken = b;
            takenPosition = positions[1];
            takenLength = lengthB;
        } else if (MergeCompareRange(b, c, positions[1], lengthB, positions[2], lengthC)) {
            decided = true;
        }
    }
    if (decided) {
        result = MergeInsertBytes(takenPosition, takenLength, taken, output);
    } else {
        if (AppendText(output, kConflictStart) || MergeInsertBytes(positions[1], lengthB, b, output) ||
            AppendText(output, kConflictMiddle) || MergeInsertBytes(positions[2], lengthC, c, output) ||
            AppendText(output, kConflictEnd))
            result = -1;
        ++*conflicts;
    }
    positions[0] += lengthBase;
    positions[1] += lengthB;
    positions[2] += lengthC;
    if (fProgress)
        fProgress->UpdateProgress(lengthBase);
    return result;
}

int RCompare::Merge(RFile* base, RFile* b, RFile* c, RFile* output, int* conflicts, Rint64 lookahead,
                    Rint64 minMatchLength, Rint64 quickMatch, int ignoreCase)
{
    *conflicts = 0;
    RCompare withB;
    RCompare withC;
    int failed = withB.CompareFiles(kSynchronize, base, b, 0, base->GetSize(), 0, b->GetSize(), lookahead,
                                    minMatchLength, quickMatch, ignoreCase, 0);
    if (failed >= 0)
        failed = withC.CompareFiles(kSynchronize, base, c, 0, base->GetSize(), 0, c->GetSize(), lookahead,
                                    minMatchLength, quickMatch, ignoreCase, 0);
    if (failed < 0) {
        if (failed != kErrorCancelled)
            R_ShowError(QCoreApplication::translate("RCompare",
                                                    "Could not complete merge because the file comparison failed."));
        return failed;
    }
    if (!AllocateWindows(kChunk))
        return kErrorMemory;
    withB.SimplifyToMatchesOnly();
    withC.SimplifyToMatchesOnly();
    const std::vector<RCompareRecord>& kept = withB.GetRecords();
    const std::vector<RCompareRecord>& keptC = withC.GetRecords();

    fProgress = RProgress::FindProgress();
    if (fProgress)
        fProgress->PushProgress(base->GetSize(), true, true, false);
    bool cancelled = false;
    int result = 0;
    Rint64 positions[3] = {0, 0, 0};
    size_t i = 0;
    size_t j = 0;
    while (result == 0 && positions[0] < base->GetSize() && i < kept.size() && j < keptC.size()) {
        if (Cancelled()) {
            cancelled = true;
            break;
        }
        const RCompareRecord& s = kept[i];
        const RCompareRecord& r = keptC[j];
        if (r.startA >= s.EndA()) {
            ++i;
            continue;
        }
        if (r.EndA() <= s.startA) {
            ++j;
            continue;
        }
        // Both kept this stretch of the base: what lies before it is decided three ways, the stretch is copied.
        const Rint64 overlap = std::max(s.startA, r.startA);
        const Rint64 length = std::min(s.EndA(), r.EndA()) - overlap;
        const Rint64 inB = s.startB + (overlap - s.startA);
        const Rint64 inC = r.startB + (overlap - r.startA);
        result = MergeOutput(base, b, c, output, positions, overlap - positions[0], inB - positions[1],
                             inC - positions[2], false, conflicts);
        if (result == 0)
            result = MergeOutput(base, b, c, output, positions, length, length, length, true, conflicts);
        if (overlap + length == s.EndA())
            ++i;
        if (overlap + length == r.EndA())
            ++j;
    }
    if (!cancelled && result == 0)
        result = MergeOutput(base, b, c, output, positions, base->GetSize() - positions[0], b->GetSize() - positions[1],
                             c->GetSize() - positions[2], false, conflicts);
    if (fProgress)
        fProgress->PopProgress();
    fProgress = nullptr;
    FreeWindows();
    if (cancelled)
        return kErrorCancelled;
    return result < 0 ? kErrorRead : 0;
}

int RCompare::OutputBinaryDiff(const QString& fileName)
{
    StreamCloser file{R_FOpen(fileName, "wb")};
    if (!file.stream)
        return -1;
    if (!AllocateWindows(kChunk))
        return -1;
    const Rint64 limit = sPatchRecordLimit.load();
    auto pieces = [limit](Rint64 size) { return size <= 0 ? Rint64(0) : (size + limit - 1) / limit; };
    // Every record becomes as many records of its kind as its longer side needs.
    Rint64 count = 0;
    for (const RCompareRecord& record : fRecords)
        count += record.kind == RCompareRecord::kDifference ? std::max(pieces(record.sizeA), pieces(record.sizeB))
                 : record.kind == RCompareRecord::kOnlyInB  ? pieces(record.sizeB)
                                                            : pieces(record.sizeA);
    bool ok = count <= 0x7FFFFFFF && std::fwrite("BDIF", 1, 4, file.stream) == 4 && R_WriteInt(1, file.stream) &&
              R_WriteInt(int(count), file.stream);
    for (const RCompareRecord& record : fRecords) {
        Rint64 sizeA = std::max<Rint64>(record.sizeA, 0);
        Rint64 sizeB = std::max<Rint64>(record.sizeB, 0);
        Rint64 startB = record.startB;
        while (ok && (record.kind == RCompareRecord::kOnlyInB      ? sizeB > 0
                      : record.kind == RCompareRecord::kDifference ? (sizeA > 0 || sizeB > 0)
                                                                   : sizeA > 0)) {
            const Rint64 pieceA = std::min(sizeA, limit);
            const Rint64 pieceB = std::min(sizeB, limit);
            switch (record.kind) {
            case RCompareRecord::kMatch:
                ok = std::fwrite("CP", 1, 2, file.stream) == 2 && R_WriteInt(int(pieceA), file.stream);
                sizeA -= pieceA;
                break;
            case RCompareRecord::kOnlyInA:
                ok = std::fwrite("RM", 1, 2, file.stream) == 2 && R_WriteInt(int(pieceA), file.stream);
                sizeA -= pieceA;
                break;
            case RCompareRecord::kOnlyInB:
                ok = std::fwrite("IN", 1, 2, file.stream) == 2 && R_WriteInt(int(pieceB), file.stream) &&
                     MergeInsertBytes(startB, pieceB, fFiles[1], file.stream) == 0;
                sizeB -= pieceB;
                startB += pieceB;
                break;
            default:
                ok = std::fwrite("DF", 1, 2, file.stream) == 2 && R_WriteInt(int(pieceA), file.stream) &&
                     R_WriteInt(int(pieceB), file.stream) &&
                     MergeInsertBytes(startB, pieceB, fFiles[1], file.stream) == 0;
                sizeA -= pieceA;
                sizeB -= pieceB;
                startB += pieceB;
                break;
            }
        }
    }
    FreeWindows();
    if (std::fclose(file.stream) != 0)
        ok = false;
    file.stream = nullptr;
    return ok ? 0 : -1;
}

int RCompare::ApplyBinaryDiff(const QString& patchName, const QString& oldName, const QString& outputName)
{
    StreamCloser old{R_FOpen(oldName, "rb")};
    StreamCloser patch{R_FOpen(patchName, "rb")};
    if (!old.stream || !patch.stream)
        return -1;
    char tag[4] = {};
    int version = 0;
    if (std::fread(tag, 1, 4, patch.stream) != 4 || std::memcmp(tag, "BDIF", 4) != 0 ||
        !R_ReadInt(&version, patch.stream) || version != 1)
        return -1;
    StreamCloser output{R_FOpen(outputName, "wb")};
    if (!output.stream)
        return -1;
    std::unique_ptr<unsigned char[]> buffer(new (std::nothrow) unsigned char[kChunk]);
    int count = 0;
    if (!buffer || !R_ReadInt(&count, patch.stream) || count < 0)
        return -1;
    // Every count must be served in full: a cut or lying patch ends the work instead of writing a short file.
    for (int i = 0; i < count; ++i) {
        char kind[2] = {};
        int first = 0;
        if (std::fread(kind, 1, 2, patch.stream) != 2 || !R_ReadInt(&first, patch.stream) || first < 0)
            return -1;
        bool ok = false;
        if (std::memcmp(kind, "CP", 2) == 0) {
            ok = CopyStream(old.stream, output.stream, first, buffer.get());
        } else if (std::memcmp(kind, "RM", 2) == 0) {
            ok = CopyStream(old.stream, nullptr, first, buffer.get());
        } else if (std::memcmp(kind, "IN", 2) == 0) {
            ok = CopyStream(patch.stream, output.stream, first, buffer.get());
        } else if (std::memcmp(kind, "DF", 2) == 0) {
            int second = 0;
            ok = R_ReadInt(&second, patch.stream) && second >= 0 &&
                 CopyStream(old.stream, nullptr, first, buffer.get()) &&
                 CopyStream(patch.stream, output.stream, second, buffer.get());
        }
        if (!ok)
            return -1;
    }
    const bool closed = std::fclose(output.stream) == 0;
    output.stream = nullptr;
    return closed ? 0 : -1;
}
