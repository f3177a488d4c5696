#include "RFindBuiltinPass.h"

#include "FormFindStrings.h"
#include "RFile.h"
#include "RFindRanges.h"
#include "RFindStrings.h"

namespace {

void TakeHits(RFindRecord* record, std::vector<RFindPass::Hit>* hits)
{
    RRangeList::Locker lock(record->fHits);
    const int count = record->fHits.GetCount();
    hits->reserve(hits->size() + size_t(count));
    const RRangeList& list = record->fHits;
    for (int i = 0; i < count; ++i)
        hits->push_back({list.Get(i)->start, list.Get(i)->size, 0});
}

} // namespace

RFindOptions RFindBuiltinPass::MakeOptions(const Options& options)
{
    RFindOptions record(0);
    record.fMatchCase = options.matchCase;
    record.fWholeWord = options.wholeWord;
    record.fMethod = options.method;
    record.fTolerance = options.tolerance;
    record.fDirection = options.down;
    if (options.wildcardLength > 0)
        record.fMaxWildcardLength = QString::number(options.wildcardLength);
    record.fPadWithZeros = options.padWithZeros;
    record.fSubdirectories = options.subdirectories;
    record.fAllOpenFiles = options.allOpenFiles;
    record.fSymbolicLinks = options.symbolicLinks;
    return record;
}

void RFindBuiltinPass::StartFind(RFile* file, const Options& options, const Data& find, int byteOrder, int charSet,
                                 Rint64 start, Rint64 size)
{
    fFind.StartFind(nullptr, MakeOptions(options), QString(), reinterpret_cast<const unsigned char*>(find.bytes.data()),
                    int(find.bytes.size()), find.type, byteOrder, charSet, start, size, file);
}

void RFindBuiltinPass::StartReplace(RFile* file, const Options& options, const Data& find, const Data& replace,
                                    int byteOrder, int charSet, Rint64 start, Rint64 size)
{
    fFind.StartReplace(nullptr, MakeOptions(options), QString(),
                       reinterpret_cast<const unsigned char*>(find.bytes.data()), int(find.bytes.size()), find.type,
                       QString(), reinterpret_cast<const unsigned char*>(replace.bytes.data()),
                       int(replace.bytes.size()), replace.type, byteOrder, charSet, start, size, file);
}

int RFindBuiltinPass::FindAll(std::vector<Hit>* hits)
{
    RFindRanges ranges;
    const int result = fFind.FindAll(&ranges, fFind.GetRangeStart());
    if (RFindRecord* record = ranges.GetRecord(0))
        TakeHits(record, hits);
    return result;
}

int RFindBuiltinPass::FindNext(int down, Rint64& position, Rint64& size)
{
    if (!fFind.IsFindExecuted())
        return RFind::kNotFound;
    return fFind.FindNext(down, position, size);
}

void RFindBuiltinPass::EnsureSearchRangeValid()
{
    // Without a document the file itself bounds the range.
    if (RFile* file = fFind.GetFile())
        fFind.ClampSearchRange(file->GetSize());
}

Rint64 RFindBuiltinPass::ReplaceAll(Rint64 start)
{
    Rint64 position = start;
    Rint64 size = 0;
    return fFind.ReplaceAll(nullptr, position, size, 0, nullptr);
}

int RFindBuiltinPass::FindInFiles(const QString& directory, const QString& masks, std::vector<FileHits>* files)
{
    RFindRanges ranges;
    fFind.SetShowFileNames(0);
    fFind.SetReadHitValues(0);
    const int result = fFind.FindInFiles(&ranges, directory, masks, 0);
    for (int i = 0; i < ranges.GetNumRecords(); ++i) {
        RFindRecord* record = ranges.GetRecord(i);
        FileHits file;
        file.fileName = record->fFileName;
        TakeHits(record, &file.hits);
        files->push_back(std::move(file));
    }
    return result;
}

int RFindBuiltinPass::FindStrings(RFile* file, Rint64 start, Rint64 size, int type, int flags, const QString& custom,
                                  int minLength, int requireZero, int byteOrder, int charSet,
                                  std::vector<std::vector<Hit>>* records)
{
    const std::unique_ptr<unsigned char[]> table = TFormFindStrings::GetMatchingCharArray(flags, custom);
    RFindRanges ranges;
    RFindStrings strings;
    const int result =
        strings.FindStrings(file, start, size, type, &ranges, table.get(), minLength, requireZero, byteOrder, charSet);
    for (int i = 0; i < ranges.GetNumRecords(); ++i) {
        records->emplace_back();
        TakeHits(ranges.GetRecord(i), &records->back());
    }
    return result;
}
